/*
 * Routes lock and progress calls from the project readers to one replaceable hook object. `get`
 * looks up the registered object on each call, so a change made by `set` applies from the next
 * call on. `LoadProgress` turns counts into percentages and passes them to that object until its
 * destructor ends the message.
 */
#include "import/ProjectLoadHooks.h"

#include "utils/LongWork.h"

#include <utility>

namespace {

std::unique_ptr<ProjectLoadHooks>& registeredLoadHooks()
{
    static std::unique_ptr<ProjectLoadHooks> hooks;
    return hooks;
}

}  // namespace

ProjectLoadHooks::~ProjectLoadHooks() = default;

void ProjectLoadHooks::showProgress(const wxString&, int)
{
}

void ProjectLoadHooks::endProgress(const wxString&)
{
}

ProjectLoadHooks& ProjectLoadHooks::get()
{
    static ProjectLoadHooks defaults;
    return registeredLoadHooks() ? *registeredLoadHooks() : defaults;
}

std::unique_ptr<ProjectLoadHooks> ProjectLoadHooks::set(std::unique_ptr<ProjectLoadHooks> hooks)
{
    return std::exchange(registeredLoadHooks(), std::move(hooks));
}

LoadProgress::LoadProgress(wxString text, bool show) : m_text(std::move(text)), m_show(show)
{
    if (m_show) {
        m_shown = 0;
        ProjectLoadHooks::get().showProgress(m_text, 0);
    }
}

LoadProgress::~LoadProgress()
{
    if (m_show) {
        ProjectLoadHooks::get().endProgress(m_text);
    }
}

void LoadProgress::update(int done, int total)
{
    int percent = 0;
    // The product is formed in 64 bits so that large counts cannot overflow; 3 of 200 gives 300 /
    // 200, hence 1.
    if (total > 0 && done <= total) {
        percent = static_cast<int>(static_cast<long long>(done) * 100 / total);
    }
    // A repeated or smaller percentage stops here, so a falling count cannot move the line
    // backwards.
    if (percent > m_shown && percent <= 100) {
        m_shown = percent;
        if (m_show) {
            ProjectLoadHooks::get().showProgress(m_text, percent);
            // The read goes on between two percentages: the window shows each step meanwhile.
            LongWork::paceCurrent();
        }
    }
}
