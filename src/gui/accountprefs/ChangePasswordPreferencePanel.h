#pragma once

#include "gui/preferences/PreferencePanel.h"
#include "utils/EnumNames.h"

#include <wx/string.h>

#include <memory>

class FeedbackBanner;
class PasswordPolicyLiveCheck;
class PasswordPolicyPanel;
class PasswordPolicyWorker;
class Q7Button;
class Q7LabeledTextCtrl;
class Q7XClient;
class SecretValue;
class wxFocusEvent;
struct Q7XEventSlotData;

/// A new password for the online-service account, typed twice and checked live against the
/// service's policy (on the joined policy worker). A submit starts the change at the service,
/// which mails a security code; the code dialog then runs until the service accepts the code,
/// the user gives up or the service refuses. After a confirmed change the kept credentials
/// follow the new password. The password leaves the fields once, as a secret value, and the
/// copies read are wiped. Main thread only.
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
    /// The change flow.
    void submit();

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
    bool requestUpdate(const SecretValue& newPassword, unsigned int& codeLength);
    bool runVerification(const SecretValue& newPassword, unsigned int codeLength);
    void syncStoredCredentialsAfterPasswordChange();
    void showLatestError(Q7XEvent event, const wxString& fallbackText);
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
};
