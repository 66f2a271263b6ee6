#pragma once

#include "gui/accountprefs/AccountPageRequests.h"
#include "gui/preferences/PreferencePanel.h"

#include <wx/string.h>

#include <string>

class FeedbackBanner;
class Q7Button;
class Q7RestError;
class Q7XClient;
class Q7XVerificationDlg;
struct Q7XEventSlotData;

/// The cancellation of the online-service account: the consequences in three paragraphs and one
/// red button. A click starts the cancellation at the service, which mails a security code; the
/// code dialog then runs until the service accepts the code, the user gives up or the service
/// refuses. The service's calls run on a worker, the button disabled and the busy cursor over
/// the page meanwhile. The account counts as cancelled only when the service accepted the code;
/// the client's logout follows. Failures show in the banner. Main thread only.
class CancellationPreferencePanel : public PreferencePanel {
public:
    /// `client`: the transcription service's client (the process-wide one when null).
    static CancellationPreferencePanel* create(wxWindow* parent, Q7XClient* client = nullptr);
    ~CancellationPreferencePanel() override;

    /// Banner hidden, button by the login state; on every selection of the page.
    void reloadData();
    void onButton(wxCommandEvent& event) override;
    /// Starts the cancellation flow, which goes on as the service answers; false when it cannot
    /// start (nobody logged in, a flow runs).
    bool submit();
    /// Whether the cancellation flow runs.
    bool isSubmitting() const { return m_submitting; }

    FeedbackBanner* getFeedbackBanner() const { return m_feedbackBanner; }
    Q7Button* getSubmitButton() const { return m_submitButton; }

private:
    CancellationPreferencePanel(wxWindow* parent, Q7XClient* client);

    void buildUi();
    void addParagraph(const wxString& textKey);
    void connectFormEvents();
    void disconnectFormEvents();
    void updateSubmitButtonState();
    /// Asks the service to start; then the code dialog, or the failure and the end.
    void requestStart();
    void askCode(unsigned int codeLength);
    void confirmCode(unsigned int codeLength, const std::string& code);
    void finishSubmit();
    void showFailureFeedback(const wxString& textKey);
    void showFailureFeedback(const Q7RestError& error);
    void showFailureText(const wxString& text);

    SlotResult onLoggedOut(Q7XEventSlotData data);

    Q7XClient* m_client;
    FeedbackBanner* m_feedbackBanner = nullptr;
    Q7Button* m_submitButton = nullptr;
    int m_submitButtonId = -1;
    Q7XVerificationDlg* m_verificationDlg = nullptr;
    bool m_submitting = false;
    AccountPageRequests m_requests;
};
