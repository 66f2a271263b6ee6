#include "app/mainframe/MainFrameHooks.h"

#include "app/mainframe/MainFrame.h"

#include "data/DataItemType.h"
#include "data/DocumentRegistry.h"
#include "data/Passage.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/frame/StatusController.h"
#include "gui/ppi/PPISupport.h"
#include "gui/utils/TimerHold.h"
#include "import/ProjectLoadHooks.h"
#include "utils/MainThread.h"
#include "utils/MainWindowId.h"
#include "utils/QuitState.h"

#include <wx/evtloop.h>

#include <vector>

/// Lets the window paint, lay out and answer the window manager, without user input, timers or
/// the work queued for the main thread: those wait until the read has ended, so that nothing
/// sees the project half read. The toolkit's yield runs every source of the main loop, the
/// timers among them: their handlers are held until then (`TimerHold`). A quit signal that
/// comes meanwhile begins the quit, which the work sees at its next step. Also before the main
/// loop runs (a project named at start-up). While a project opens, the main window first takes
/// the user's keys and clicks out of the queue (`MainFrame::takeInputWhileOpening`). True when
/// the user asked to quit meanwhile.
bool paintPendingWindows()
{
    if (!MainThread::isCurrent()) {
        return false;
    }
    auto* main = dynamic_cast<MainFrame*>(wxWindow::FindWindowById(::MAIN_WINDOW_ID));
    bool quit =
        main != nullptr && (main->takeInputWhileOpening() || main->takeInputDuringLongWork());
    const TimerHold timers;
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive()) {
        active->YieldFor(wxEVT_CATEGORY_UI);
    } else {
        wxGUIEventLoop startup;
        const wxEventLoopActivator activate(&startup);
        startup.YieldFor(wxEVT_CATEGORY_UI);
    }
    // The yield keeps the input that came meanwhile aside and puts it back into the queue at
    // its end: taken now, so that none of it reaches a window once the work has ended.
    if (main != nullptr && main->takeInputDuringLongWork()) {
        quit = true;
    }
    return quit || (main != nullptr && QuitState::isUnderWay());
}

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
    LongWork::setHooks(createMainFrameLongWorkHooks());
    AppHooks hooks = AppHooks::get();
    hooks.logGuiResourceInfo = [] { PPISupport::logGUIResourceInfo(); };
    hooks.projectCounts = [] { return countActiveProject(); };
    AppHooks::set(std::move(hooks));
}
