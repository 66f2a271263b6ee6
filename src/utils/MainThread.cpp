#include "utils/MainThread.h"

#include "utils/ExceptionLogging.h"
#include "utils/LogManager.h"
#include "utils/ThreadName.h"

#include <wx/app.h>
#include <wx/thread.h>

#include <memory>
#include <string>
#include <utility>

bool MainThread::isCurrent()
{
    return wxThread::IsMain();
}

bool MainThread::expect(const char* what)
{
    if (isCurrent()) {
        return true;
    }
    LogManager::getInstance()->log(std::string(what) + " called off the main thread (thread " +
                                   gThreadName + "); refused");
    return false;
}

bool MainThread::post(std::function<void()> work)
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (app == nullptr || !wxAppConsole::IsMainLoopRunning()) {
        return false;
    }
    // The queue copies what it is given, and this thread may drop its copies after the main
    // thread ran the work: share one slot and take the work out of it on the main thread, so
    // that whatever the work captured is destroyed there. The application's queue has its own
    // lock, which makes this the one step that is safe on any thread.
    auto slot = std::make_shared<std::function<void()>>(std::move(work));
    app->CallAfter([slot]() mutable {
        const std::function<void()> function = std::exchange(*slot, nullptr);
        slot.reset();
        try {
            function();
        } catch (...) {
            ExceptionLogging::logDeferredCallException();
        }
    });
    return true;
}
