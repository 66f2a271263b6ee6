#include "app/mainframe/MainFrameHooks.h"

#include "data/DataItemType.h"
#include "data/DocumentRegistry.h"
#include "data/Passage.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/frame/StatusController.h"
#include "gui/ppi/PPISupport.h"
#include "import/ProjectLoadHooks.h"

#include <vector>

namespace {

class MainFrameProjectLoadHooks : public ProjectLoadHooks {
public:
    void addLock() override
    {
        // The locker is kept even without a main window, so that every `removeLock` finds its
        // partner; it names no window, so it blocks no input.
        m_lockers.push_back(std::make_unique<MainLockStack::MainLocker>());
        if (MainLockStack* stack = MainLockStack::find()) {
            stack->addLock(m_lockers.back().get());
        }
    }
    void removeLock() override
    {
        if (m_lockers.empty()) {
            return;
        }
        if (MainLockStack* stack = MainLockStack::find()) {
            stack->removeLock(m_lockers.back().get());
        }
        m_lockers.pop_back();
    }
    void showProgress(const wxString& text, int percent) override
    {
        StatusController::getInstance()->setStatusText(text, -1, percent, wxNullColour);
    }
    void endProgress(const wxString& text) override
    {
        // As a progress message ends: full bar, gone after half a second.
        StatusController::getInstance()->setStatusText(text, 500, 100, wxNullColour);
    }

private:
    std::vector<std::unique_ptr<MainLockStack::MainLocker>> m_lockers;
};

}  // namespace

std::unique_ptr<ProjectLoadHooks> createMainFrameProjectLoadHooks()
{
    return std::make_unique<MainFrameProjectLoadHooks>();
}

ProjectCounts countActiveProject()
{
    ProjectCounts counts;
    const std::shared_ptr<Project> project = Project::getActiveProject();
    if (project == nullptr) {
        return counts;
    }
    counts.codes = project->getCodes().size();
    counts.texts = DocumentRegistry::getAllTexts(project).size();
    counts.comments = static_cast<int>(PassageRegistry::getComments(project).size());
    counts.codings = static_cast<int>(
        PassageRegistry::getPassages(project, TypeFilter<Passage>::exact(DataItemType::CODING))
            .size());
    return counts;
}

void registerMainFrameHooks()
{
    ProjectLoadHooks::set(createMainFrameProjectLoadHooks());
    AppHooks hooks = AppHooks::get();
    hooks.logGuiResourceInfo = [] { PPISupport::logGUIResourceInfo(); };
    hooks.projectCounts = [] { return countActiveProject(); };
    AppHooks::set(std::move(hooks));
}
