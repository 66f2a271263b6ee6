#include "QuitRequest.h"

#include "AppHooks.h"
#include "MainWindowLink.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include <utility>

QuitRequest::QuitRequest(std::function<MainWindowLink*()> mainWindow)
    : m_mainWindow(std::move(mainWindow))
{
}

QuitRequest::~QuitRequest()
{
    if (m_closeWhenIdle && wxTheApp != nullptr) {
        wxTheApp->Unbind(wxEVT_IDLE, &QuitRequest::onIdleClose, this);
    }
}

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
    if (wxEventLoopBase::GetActive() != wxTheApp->GetMainLoop()) {
        if (!m_closeWhenIdle) {
            m_closeWhenIdle = true;
            wxTheApp->Bind(wxEVT_IDLE, &QuitRequest::onIdleClose, this);
        }
        wxWakeUpIdle();
        return;
    }
    MainWindowLink* mainWindow = m_mainWindow();
    if (mainWindow == nullptr || mainWindow->isClosing()) {
        return;
    }
    mainWindow->getWindow()->Close(true);
    // The closed window is destroyed, and the loop ended, at the next idle time, which a
    // program waiting for input would not reach by itself.
    wxWakeUpIdle();
}

void QuitRequest::onIdleClose(wxIdleEvent& event)
{
    event.Skip();
    if (wxEventLoopBase::GetActive() != wxTheApp->GetMainLoop()) {
        return;
    }
    m_closeWhenIdle = false;
    wxTheApp->Unbind(wxEVT_IDLE, &QuitRequest::onIdleClose, this);
    closeMainWindowFromMainLoop();
}

void QuitRequest::cancelModalDialogs()
{
    if (const auto& cancel = AppHooks::get().cancelWaitingDialogs) {
        cancel();
    }
}
