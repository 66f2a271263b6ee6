#pragma once

#include "gui/accountprefs/AccountPageRequests.h"
#include "gui/preferences/PreferencePanel.h"
#include "utils/EnumNames.h"

#include <wx/string.h>

#include <memory>
#include <string>

class FeedbackBanner;
class PasswordPolicyLiveCheck;
class PasswordPolicyPanel;
class PasswordPolicyWorker;
class Q7Button;
class Q7LabeledTextCtrl;
class Q7XClient;
class Q7XVerificationDlg;
class SecretValue;
class wxFocusEvent;
struct Q7XEventSlotData;

/// A new password for the online-service account, typed twice and checked live against the
/// service's policy (on the joined policy worker). A submit starts the change at the service,
/// which mails a security code; the code dialog then runs until the service accepts the code,
/// the user gives up or the service refuses. The service's calls run on a worker, the button
/// disabled and the busy cursor over the page meanwhile. After a confirmed change the kept
/// credentials follow the new password. The password leaves the fields once, as a secret value, and
/// the copies read are wiped. Main thread only.
class ChangePasswordPreferencePanel : public PreferencePanel {
public:
    /// `client`: the process-wide client when null; `worker`: the process-wide policy worker when
    /// null.
    static ChangePasswordPreferencePanel* create(wxWindow* parent, Q7XClient* client = nullptr,
                                                 PasswordPolicyWorker* worker = nullptr);
    ~ChangePasswordPreferencePanel() override;

    /// An empty form without banner; on every selection of the page.
    void reloadData();
    void onButton(wxCommandEvent& event) override;
    /// Starts the change flow; it goes on as the service answers.
    void submit();
    /// Whether the change flow runs.
    bool isSubmitting() const { return m_submitting; }

    FeedbackBanner* getFeedbackBanner() const { return m_feedbackBanner; }
    Q7LabeledTextCtrl* getNewPasswordField() const { return m_newPasswordField; }
    Q7LabeledTextCtrl* getVerifyPasswordField() const { return m_verifyPasswordField; }
    PasswordPolicyPanel* getPolicyPanel() const { return m_policyPanel; }
    Q7Button* getSubmitButton() const { return m_submitButton; }
    PasswordPolicyLiveCheck* getLiveCheck() const { return m_liveCheck.get(); }

private:
    ChangePasswordPreferencePanel(wxWindow* parent, Q7XClient* client);

    void buildUi(PasswordPolicyWorker* worker);
    Q7LabeledTextCtrl* addPasswordField(const wxString& labelKey);
    void connectFormEvents();
    void disconnectFormEvents();
    void updateSubmitButtonState();
    void resetForm();
    void updatePasswordMatchHint();
    bool passwordsMatchAndNotEmpty() const;
    using Secret = std::shared_ptr<const SecretValue>;
    /// Asks the service for a code; then the code dialog, or the refusal and the end.
    void requestUpdate(Secret newPassword);
    void askCode(Secret newPassword, unsigned int codeLength);
    void confirmCode(Secret newPassword, unsigned int codeLength, const std::string& code);
    void finishSubmit();
    void syncStoredCredentialsAfterPasswordChange();
    void showLatestError(const CallErrors& errors, Q7XEvent event, const wxString& fallbackText);
    void showFeedback(const wxString& text, bool success);

    void onPasswordChanged(wxCommandEvent& event);
    void onVerifyPasswordChanged(wxCommandEvent& event);
    void onPasswordFocusLost(wxFocusEvent& event);
    void onEnterPressed(wxCommandEvent& event);
    SlotResult onLoggedOut(Q7XEventSlotData data);

    Q7XClient* m_client;
    FeedbackBanner* m_feedbackBanner = nullptr;
    Q7LabeledTextCtrl* m_newPasswordField = nullptr;
    Q7LabeledTextCtrl* m_verifyPasswordField = nullptr;
    PasswordPolicyPanel* m_policyPanel = nullptr;
    Q7Button* m_submitButton = nullptr;
    int m_submitButtonId = -1;
    std::unique_ptr<PasswordPolicyLiveCheck> m_liveCheck;
    Q7XVerificationDlg* m_verificationDlg = nullptr;
    bool m_submitting = false;
    AccountPageRequests m_requests;
};
