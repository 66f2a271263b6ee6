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
#include "utils/LongWork.h"
#include "utils/MainThread.h"
#include "utils/MainWindowId.h"
#include "utils/QuitState.h"
#include "utils/SafeThread.h"

#include <wx/evtloop.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

/// How often the window gets to paint while a file is parsed aside (the main thread waits
/// meanwhile), and while the project is filled on the main thread (each paint there delays the
/// filling, a pause longer than a tenth of a second shows).
constexpr std::chrono::milliseconds PAINT_PERIOD_ASIDE{15};
constexpr std::chrono::milliseconds PAINT_PERIOD_FILLING{50};

}  // namespace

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
        // The read goes on between two percentages: the window shows each step meanwhile.
        if (paintNow() || quitAsked()) {
            throw LoadInterrupted();
        }
    }
    void endProgress(const wxString& text) override
    {
        // As a progress message ends: full bar, gone after half a second. Called as the
        // progress goes, so a quit asked for now is seen at the next step.
        StatusController::getInstance()->setStatusText(text, 500, 100, wxNullColour);
        paintNow();
    }
    void answerWhenDue() override
    {
        // Also a quit taken by a paint between two steps ends the filling at the next one.
        if (paintNow() || quitAsked()) {
            throw LoadInterrupted();
        }
    }
    void letWindowPaint() override
    {
        // A quit asked for now is kept for the steps, which look at it between them, and for
        // the end of the load, which closes the window.
        paintPendingWindows();
        m_lastPaint = std::chrono::steady_clock::now();
    }
    void runAside(const std::function<void()>& work, std::atomic<bool>* stop) override
    {
        if (quitAsked()) {
            throw LoadInterrupted();
        }
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::exception_ptr failure;
        std::thread worker;
        try {
            worker = SafeThread::create("ProjectLoader::parse", [&] {
                try {
                    work();
                } catch (...) {
                    failure = std::current_exception();
                }
                const std::lock_guard<std::mutex> lock(mutex);
                done = true;
                ended.notify_all();
            });
        } catch (const std::system_error&) {
            // Without a thread the window waits.
            work();
            return;
        }
        // A window shown just before (the start with a project) gets its first paint now
        // rather than after the first period. A quit under way already ends the work at once.
        bool quit = paintPendingWindows() || quitAsked();
        const auto stopWhenQuit = [&quit, stop] {
            if (quit && stop != nullptr) {
                // The work ends at its next step; the window paints until it has.
                stop->store(true);
            }
        };
        stopWhenQuit();
        std::unique_lock<std::mutex> lock(mutex);
        while (!ended.wait_for(lock, PAINT_PERIOD_ASIDE, [&done] { return done; })) {
            lock.unlock();
            quit = paintPendingWindows() || quit || quitAsked();
            stopWhenQuit();
            lock.lock();
        }
        lock.unlock();
        // The worker reads what this frame holds: a quit waits for it.
        worker.join();
        if (quit) {
            throw LoadInterrupted();
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

private:
    /// Whether the main window quits: the quit key or the window's close taken while the
    /// project opens, a quit signal, the quit key in a dialog. (Without a main window a reader
    /// reads on: the quit has ended the window it was for.)
    static bool quitAsked()
    {
        const auto* main = dynamic_cast<MainFrame*>(wxWindow::FindWindowById(::MAIN_WINDOW_ID));
        const LongWork* work = LongWork::current();
        return (main != nullptr && (main->isQuitAskedWhileOpening() || QuitState::isUnderWay())) ||
               (work != nullptr && work->isStopped());
    }

    /// Lets the window paint the progress, at most once per period; true when the user asked
    /// to quit.
    bool paintNow()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastPaint < PAINT_PERIOD_FILLING) {
            return false;
        }
        const bool quit = paintPendingWindows();
        m_lastPaint = std::chrono::steady_clock::now();
        return quit;
    }

    std::vector<std::unique_ptr<MainLockStack::MainLocker>> m_lockers;
    std::chrono::steady_clock::time_point m_lastPaint;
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
