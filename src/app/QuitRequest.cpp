#include "QuitRequest.h"

#include "AppHooks.h"
#include "MainWindowLink.h"

#include "gui/utils/MainLoopCall.h"
#include "utils/QuitState.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include <utility>

QuitRequest::QuitRequest(std::function<MainWindowLink*()> mainWindow)
    : m_mainWindow(std::move(mainWindow)), m_alive(std::make_shared<bool>(true))
{
}

QuitRequest::~QuitRequest() = default;

void QuitRequest::request()
{
    if (m_inProgress) {
        wxLogMessage("A quit is under way already; the request changes nothing");
        return;
    }
    MainWindowLink* mainWindow = m_mainWindow();
    if (mainWindow == nullptr) {
        return;
    }
    // From now on every wait ends and no question opens but the close's own.
    QuitState::begin();
    if (mainWindow->handQuitToRunningWork()) {
        // The long work under way ends at its next step (a save the user asked for finishes),
        // and the window then closes as a quit from outside closes it.
        return;
    }
    if (MainLoopCall::isYielding()) {
        // Inside the paint between two steps of work (an opening's filling, inside which the
        // toolkit dispatches the signal): the work ends at its next step, and the request goes
        // on from the main loop, once the project is whole again. Nothing is copied, cancelled
        // or closed from inside the step.
        m_waitsForMainLoop = true;
        MainLoopCall::run([alive = std::weak_ptr<bool>(m_alive), this] {
            if (alive.lock()) {
                m_waitsForMainLoop = false;
                request();
            }
        });
        return;
    }
    // The AI answers still streaming are cancelled first, so that the copy holds no cut
    // contribution.
    mainWindow->cancelAIRequests();
    mainWindow->writeRecoveryCopy();
    if (mainWindow->isClosing()) {
        wxLogMessage("The main window is closing already; the request changes nothing");
        return;
    }
    m_inProgress = true;
    struct QuitEnd {
        bool& inProgress;
        ~QuitEnd() { inProgress = false; }
    } end{m_inProgress};
    cancelModalDialogs();
    closeMainWindowFromMainLoop();
}

void QuitRequest::closeMainWindowFromMainLoop()
{
    if (wxTheApp == nullptr) {
        return;
    }
    // A dialog's own loop that is still unwinding would destroy the window, and the dialog with
    // it, at its next idle time: the window closes from the main loop.
    m_waitsForMainLoop = true;
    MainLoopCall::run([alive = std::weak_ptr<bool>(m_alive), this] {
        if (!alive.lock()) {
            return;
        }
        m_waitsForMainLoop = false;
        MainWindowLink* mainWindow = m_mainWindow();
        if (mainWindow == nullptr || mainWindow->isClosing()) {
            return;
        }
        mainWindow->getWindow()->Close(true);
        // The closed window is destroyed, and the loop ended, at the next idle time, which a
        // program waiting for input would not reach by itself.
        wxWakeUpIdle();
    });
}

void QuitRequest::cancelModalDialogs()
{
    if (const auto& cancel = AppHooks::get().cancelWaitingDialogs) {
        cancel();
    }
}
