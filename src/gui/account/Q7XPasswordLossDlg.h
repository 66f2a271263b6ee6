#pragma once

#include "gui/account/Q7XPasswordFormDlg.h"

/// The dialog in which a user who lost the password enters the account's e-mail address and a
/// new password, typed twice and checked live against the service's policy, and chooses whether
/// the access is kept in the desktop keyring. Closed with 5100, `getCredentials` holds the
/// address and the new password for the coordinator's reset request.
class Q7XPasswordLossDlg : public Q7XPasswordFormDlg {
public:
    static constexpr int SUBMIT_ID = 191;

    /// Built and connected, hidden.
    static Q7XPasswordLossDlg* create(wxTopLevelWindow* parent);

    /// Puts the address in and moves the first focus to the new password.
    void setEmail(const wxString& address);

private:
    explicit Q7XPasswordLossDlg(wxTopLevelWindow* parent);
};
