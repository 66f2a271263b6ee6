#include "gui/account/Q7XRegisterDlg.h"

#include "gui/draw/CursorManager.h"
#include "services/transcription/Q7XClient.h"

namespace {

constexpr Q7XPasswordFormDlg::Form REGISTER_FORM{"Q7X_DO_REGISTER",
                                                 "Q7X_ACCOUNT",
                                                 "Q7X_PASSWORD",
                                                 "Q7X_DO_REGISTER",
                                                 193,
                                                 "Q7X_REGISTER_VALIDATION_FAILED",
                                                 true};

}  // namespace

Q7XRegisterDlg* Q7XRegisterDlg::create(wxTopLevelWindow* parent, Q7XClient* client)
{
    auto* dialog =
        new Q7XRegisterDlg(parent, client != nullptr ? client : Q7XClient::getInstance());
    dialog->createComponents();
    dialog->layoutComponents();
    dialog->connectComponents();
    dialog->m_client->connectQ7XEvent(Q7XEvent::LOGIN_FAILED, &Q7XRegisterDlg::onLoginFailed,
                                      dialog);
    dialog->m_client->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &Q7XRegisterDlg::onLoggedOut, dialog);
    return dialog;
}

Q7XRegisterDlg::Q7XRegisterDlg(wxTopLevelWindow* parent, Q7XClient* client)
    : Q7XPasswordFormDlg(parent, REGISTER_FORM), m_client(client)
{
}

Q7XRegisterDlg::~Q7XRegisterDlg()
{
    m_client->disconnectQ7XEvent(Q7XEvent::LOGIN_FAILED, &Q7XRegisterDlg::onLoginFailed, this);
    m_client->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &Q7XRegisterDlg::onLoggedOut, this);
}

void Q7XRegisterDlg::setEmail(const wxString& address)
{
    putEmail(address);
}

SlotResult Q7XRegisterDlg::onLoginFailed(Q7XEventSlotData)
{
    if (IsShown()) {
        CursorManager::getInstance()->forceReset();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XRegisterDlg::onLoggedOut(Q7XEventSlotData)
{
    emptyFields();
    return SlotResult::NEXT_SLOT;
}
