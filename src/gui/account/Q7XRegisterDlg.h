#pragma once

#include "gui/account/Q7XPasswordFormDlg.h"

class Q7XClient;
struct Q7XEventSlotData;

/// The dialog in which a user creates an account of the online service: the e-mail address and
/// the password, each typed twice, the password checked live against the service's policy, and
/// the box to keep the access in the desktop keyring (shown only where one is available,
/// unticked at every registration). Closed with 5100, `getCredentials` and
/// `hasToStoreCredentials` tell the coordinator what to register. While it is shown, a logout
/// of the session empties it, and a failed login resets a busy cursor.
class Q7XRegisterDlg : public Q7XPasswordFormDlg {
public:
    static constexpr int REGISTER_ID = 193;

    /// Built and connected, hidden. Without a client, the process-wide session is followed.
    static Q7XRegisterDlg* create(wxTopLevelWindow* parent, Q7XClient* client = nullptr);
    ~Q7XRegisterDlg() override;

    /// A known address goes into both e-mail fields, so it counts as confirmed.
    void setEmail(const wxString& address);

private:
    Q7XRegisterDlg(wxTopLevelWindow* parent, Q7XClient* client);

    SlotResult onLoginFailed(Q7XEventSlotData data);
    SlotResult onLoggedOut(Q7XEventSlotData data);

    Q7XClient* m_client;
};
