#pragma once

#include "gui/dialogs/Q7DialogBase.h"
#include "services/transport/Credentials.h"

#include <wx/dialog.h>

#include <functional>

class Q7Button;
class Q7ExtendedLabel;
class Q7TextCtrl;
class wxCommandEvent;
class wxPGFComponent;
class wxTopLevelWindow;
struct Q7ButtonActionSlotData;
struct Q7CanvasActionSlotData;
struct Q7XEventSlotData;

/// The modal dialog in which the user enters the e-mail address and password of the online
/// account, with a box to keep the access in the desktop keyring and links to a lost password
/// and to a new account. It makes no service call: `open` returns 5100 after both fields passed
/// validation (login button or Enter in the password field), 5101 after the close button or
/// Escape, `PASSWORD_LOST` or `REGISTER` after a click on a link.
///
/// With a submit handler the dialog stays open after a validated login: it hands the credentials
/// to the handler and shows that the login is working (the fields, the box, the links and the
/// login button disabled, "Q7X_LOGIN_WORKING" under the button) until its owner closes it; the
/// close button and Escape still close it (5101), which cancels the login.
///
/// The password lives in the password field only while the dialog is open: every close and a
/// logout empty the field, and a validated password leaves the dialog only inside the
/// credentials of `getCredentials`, which are empty unless the last close was 5100 or the login
/// was submitted. Main thread only.
class Q7XLoginDlg : public wxDialog, public Q7DialogBase {
public:
    static constexpr int EMAIL_FIELD_ID = 199;
    static constexpr int PASSWORD_FIELD_ID = 201;
    static constexpr int LOGIN_BUTTON_ID = 189;
    /// The close actions (and the register link's window id).
    static constexpr int PASSWORD_LOST = 202;
    static constexpr int REGISTER = 203;

    /// The dialog, built and not shown; the caller ends it with `Destroy()`.
    static Q7XLoginDlg* create(wxTopLevelWindow* parent);
    ~Q7XLoginDlg() override;

    /// The store-credentials box is hidden after `create`.
    void showStoreCredentialsCheckBox(bool show);
    void setHasToStoreCredentials(bool store);
    bool hasToStoreCredentials() const;
    /// Fills both fields (no text event); the next open then focuses the login button.
    void setCredentials(const Credentials& credentials);
    /// Fills the e-mail field alone (no text event); the next open then focuses the password.
    void setEmail(const wxString& email);
    /// The validated credentials of the last close with 5100; empty otherwise.
    Credentials getCredentials() const { return m_credentials; }
    /// The e-mail field's text, whatever closed the dialog.
    wxString getEmail() const;

    /// Receives a validated login instead of a close with 5100.
    using SubmitHandler = std::function<void(const Credentials& credentials, bool keep)>;
    void setSubmitHandler(SubmitHandler handler) { m_submit = std::move(handler); }
    /// Whether a submitted login is working (until the next open, also after a close).
    bool isWorking() const { return m_working; }
    Q7ExtendedLabel* getWorkingLabel() const { return m_workingLabel; }

    Q7TextCtrl* getEmailField() const { return m_emailField; }
    Q7TextCtrl* getPasswordField() const { return m_passwordField; }
    Q7Button* getStoreCredentialsBox() const { return m_storeBox; }
    Q7Button* getLoginButton() const { return m_loginButton; }
    Q7Button* getCloseButton() const { return m_closeButton; }
    wxPGFComponent* getPasswordLostLink() const { return m_passwordLostLink; }
    wxPGFComponent* getRegisterLink() const { return m_registerLink; }

protected:
    void beforeOpen() override;
    void beforeClose() override;

private:
    explicit Q7XLoginDlg(wxTopLevelWindow* parent);

    void createComponents();
    void layoutComponents();
    void connectComponents();
    void disconnectComponents();

    void onLogin(wxCommandEvent& event);
    /// The main window's quit key quits from here too: the dialog closes as cancelled (which
    /// cancels a running sign-in) and the main window's quit command follows.
    void onQuitKey(wxKeyEvent& event);
    void validateAndLogin();
    void showWorking(bool working);
    SlotResult onLoggedOut(Q7XEventSlotData data);
    SlotResult onPasswordLost(Q7CanvasActionSlotData data);
    SlotResult onRegister(Q7CanvasActionSlotData data);
    SlotResult onClose(Q7ButtonActionSlotData data);

    Credentials m_credentials;
    Q7ExtendedLabel* m_emailLabel = nullptr;
    Q7ExtendedLabel* m_passwordLabel = nullptr;
    Q7TextCtrl* m_emailField = nullptr;
    Q7TextCtrl* m_passwordField = nullptr;
    Q7Button* m_storeBox = nullptr;
    Q7Button* m_loginButton = nullptr;
    Q7Button* m_closeButton = nullptr;
    wxPGFComponent* m_passwordLostLink = nullptr;
    wxPGFComponent* m_noAccountText = nullptr;
    wxPGFComponent* m_registerLink = nullptr;
    Q7ExtendedLabel* m_workingLabel = nullptr;
    SubmitHandler m_submit;
    bool m_working = false;
    bool m_preset = false;
    bool m_emailPreset = false;
};
