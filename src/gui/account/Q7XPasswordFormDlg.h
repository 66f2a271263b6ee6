#pragma once

#include "gui/dialogs/Q7DialogBase.h"
#include "services/transport/Credentials.h"

#include <wx/dialog.h>

#include <boost/signals2/connection.hpp>

#include <memory>

class PasswordPolicyLiveCheck;
class PasswordPolicyPanel;
class Q7Button;
class Q7ExtendedLabel;
class Q7TextCtrl;
class wxBoxSizer;
class wxFocusEvent;

/// The common form of the registration and password-loss dialogs: an e-mail address (typed
/// twice when `confirmEmail`), a new password typed twice and checked live against the
/// service's policy, the optional store-credentials box and the submit button. It makes no
/// service call: closed with 5100 it holds the typed `Credentials`, which wipe themselves;
/// every close empties the fields by overwriting them. Main thread only.
class Q7XPasswordFormDlg : public wxDialog, public Q7DialogBase {
public:
    /// The text keys and ids in which the two forms differ.
    struct Form {
        const char* titleKey;
        const char* headerKey;
        const char* passwordCaptionKey;
        const char* submitKey;
        int submitId;
        const char* validationFailedKey;
        bool confirmEmail;
    };

    static constexpr int EMAIL_ID = 199;
    static constexpr int PASSWORD_ID = 201;
    static constexpr int VERIFY_EMAIL_ID = 206;
    static constexpr int VERIFY_PASSWORD_ID = 207;

    ~Q7XPasswordFormDlg() override;

    /// Shows or hides the box (and re-lays the dialog out when it is on screen).
    void showStoreCredentialsCheckBox(bool show);
    void setHasToStoreCredentials(bool store);
    bool hasToStoreCredentials() const;
    /// Set by a successful submission, empty otherwise.
    const Credentials& getCredentials() const { return m_credentials; }

    Q7TextCtrl* getEmailField() const { return m_emailField; }
    Q7TextCtrl* getVerifyEmailField() const { return m_verifyEmailField; }
    Q7TextCtrl* getPasswordField() const { return m_passwordField; }
    Q7TextCtrl* getVerifyPasswordField() const { return m_verifyPasswordField; }
    Q7ExtendedLabel* getEmailMismatchHint() const { return m_emailMismatchHint; }
    Q7ExtendedLabel* getPasswordMismatchHint() const { return m_passwordMismatchHint; }
    PasswordPolicyPanel* getPolicyPanel() const { return m_policyPanel; }
    Q7Button* getStoreCredentialsCheckBox() const { return m_storeCredentialsCheckBox; }
    Q7Button* getSubmitButton() const { return m_submitButton; }
    Q7Button* getCloseButton() const { return m_closeButton; }
    const PasswordPolicyLiveCheck& getPolicyCheck() const { return *m_policyCheck; }

protected:
    Q7XPasswordFormDlg(wxTopLevelWindow* parent, const Form& form);

    void createComponents();
    void layoutComponents();
    void connectComponents();
    void disconnectComponents();

    void beforeOpen() override;
    void beforeClose() override;

    /// Puts the address into the e-mail field (and its confirmation) without text events.
    void putEmail(const wxString& address);
    void updateEmailMatchHint();
    void updatePasswordMatchHint();
    void updateSubmitButtonState();
    void validatePasswordPolicyNow();
    void validateAndSubmit();
    /// Both e-mail fields non-empty and equal; with one field only, that it is non-empty.
    bool emailsMatchAndNotEmpty() const;
    /// Both password fields non-empty and equal.
    bool passwordsMatchOrIncomplete() const;
    /// Empties the fields (overwriting them) and the credentials, hides the hints.
    void emptyFields();

private:
    Q7ExtendedLabel* createHint(const char* key);
    void addRow(wxBoxSizer* sizer, wxWindow* window, const BaseSize<int>& bottom);
    /// Shows the hint exactly when both texts are non-empty and differ.
    void updateMatchHint(Q7ExtendedLabel* hint, Q7TextCtrl* first, Q7TextCtrl* second);
    static bool sameAndNotEmpty(const Q7TextCtrl* first, const Q7TextCtrl* second);

    void onSubmitButton(wxCommandEvent& event);
    void onEmailChanged(wxCommandEvent& event);
    void onVerifyEmailChanged(wxCommandEvent& event);
    void onEnterPressed(wxCommandEvent& event);
    void onPasswordChanged(wxCommandEvent& event);
    void onVerifyPasswordChanged(wxCommandEvent& event);
    void onPasswordFocusLost(wxFocusEvent& event);
    SlotResult onCloseButton(Q7ButtonActionSlotData data);

    Form m_form;
    Credentials m_credentials;
    Q7ExtendedLabel* m_headerLabel = nullptr;
    Q7Button* m_closeButton = nullptr;
    Q7ExtendedLabel* m_emailCaption = nullptr;
    Q7TextCtrl* m_emailField = nullptr;
    Q7ExtendedLabel* m_verifyEmailCaption = nullptr;
    Q7TextCtrl* m_verifyEmailField = nullptr;
    Q7ExtendedLabel* m_emailMismatchHint = nullptr;
    Q7ExtendedLabel* m_passwordCaption = nullptr;
    Q7TextCtrl* m_passwordField = nullptr;
    Q7ExtendedLabel* m_verifyPasswordCaption = nullptr;
    Q7TextCtrl* m_verifyPasswordField = nullptr;
    Q7ExtendedLabel* m_passwordMismatchHint = nullptr;
    PasswordPolicyPanel* m_policyPanel = nullptr;
    Q7Button* m_storeCredentialsCheckBox = nullptr;
    Q7Button* m_submitButton = nullptr;
    std::unique_ptr<PasswordPolicyLiveCheck> m_policyCheck;
    boost::signals2::connection m_closeConnection;
    bool m_connected = false;
};
