#include "gui/accountprefs/ChangePasswordPreferencePanel.h"

#include "gui/account/PasswordPolicyLiveCheck.h"
#include "gui/account/PasswordPolicyPanel.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/account/Q7XVerificationDlg.h"
#include "gui/accountprefs/AccountPageSupport.h"
#include "gui/controls/FeedbackBanner.h"
#include "gui/controls/NonEmptyValidator.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7LabeledTextCtrl.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "security/SecretValue.h"
#include "services/transcription/Q7XClient.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

ChangePasswordPreferencePanel::ChangePasswordPreferencePanel(wxWindow* parent, Q7XClient* client)
    : PreferencePanel(parent), m_client(client != nullptr ? client : Q7XClient::getInstance())
{
}

ChangePasswordPreferencePanel* ChangePasswordPreferencePanel::create(wxWindow* parent,
                                                                     Q7XClient* client,
                                                                     PasswordPolicyWorker* worker)
{
    auto* page = new ChangePasswordPreferencePanel(parent, client);
    page->buildUi(worker);
    page->connectFormEvents();
    page->updateSubmitButtonState();
    return page;
}

ChangePasswordPreferencePanel::~ChangePasswordPreferencePanel()
{
    if (m_liveCheck) {
        m_liveCheck->stop();
    }
    disconnectFormEvents();
}

Q7LabeledTextCtrl* ChangePasswordPreferencePanel::addPasswordField(const wxString& labelKey)
{
    wxBoxSizer* row = addPanel(-1, false);
    auto* field = new Q7LabeledTextCtrl(row->GetContainingWindow(), text(labelKey),
                                        Q7LabeledTextCtrl::LABEL_LEFT, wxTE_PASSWORD);
    field->getInput()->getTextCtrl()->SetValidator(NonEmptyValidator());
    row->Add(field, 0, wxEXPAND);
    return field;
}

void ChangePasswordPreferencePanel::buildUi(PasswordPolicyWorker* worker)
{
    addCategory(-1, "PREF_CHANGE_PASSWORD_HEADLINE", wxNullColour);
    m_feedbackBanner = addFeedbackBanner();
    m_newPasswordField = addPasswordField("PREF_CHANGE_PASSWORD_NEW_LABEL");
    m_verifyPasswordField = addPasswordField("PREF_CHANGE_PASSWORD_VERIFY_LABEL");
    wxBoxSizer* row = addPanel(-1, false);
    m_policyPanel = new PasswordPolicyPanel(row->GetContainingWindow());
    m_policyPanel->Hide();
    row->Add(m_policyPanel, 0, wxEXPAND);
    m_submitButtonId = wxIdManager::ReserveId(1);
    m_submitButton = addButton(m_submitButtonId, "PREF_CHANGE_PASSWORD_SUBMIT_BUTTON");
    m_submitButton->Disable();
    m_liveCheck = std::make_unique<PasswordPolicyLiveCheck>(
        m_policyPanel, m_newPasswordField->getInput(),
        [this] {
            updateSubmitButtonState();
            Layout();
        },
        worker);
    updatePPI();
}

void ChangePasswordPreferencePanel::connectFormEvents()
{
    wxTextCtrl* password = m_newPasswordField->getInput()->getTextCtrl();
    password->Bind(wxEVT_TEXT, &ChangePasswordPreferencePanel::onPasswordChanged, this);
    password->Bind(wxEVT_KILL_FOCUS, &ChangePasswordPreferencePanel::onPasswordFocusLost, this);
    password->Bind(wxEVT_TEXT_ENTER, &ChangePasswordPreferencePanel::onEnterPressed, this);
    wxTextCtrl* verify = m_verifyPasswordField->getInput()->getTextCtrl();
    verify->Bind(wxEVT_TEXT, &ChangePasswordPreferencePanel::onVerifyPasswordChanged, this);
    verify->Bind(wxEVT_TEXT_ENTER, &ChangePasswordPreferencePanel::onEnterPressed, this);
    m_client->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &ChangePasswordPreferencePanel::onLoggedOut,
                              this);
}

void ChangePasswordPreferencePanel::disconnectFormEvents()
{
    if (m_newPasswordField != nullptr) {
        wxTextCtrl* password = m_newPasswordField->getInput()->getTextCtrl();
        password->Unbind(wxEVT_TEXT, &ChangePasswordPreferencePanel::onPasswordChanged, this);
        password->Unbind(wxEVT_KILL_FOCUS, &ChangePasswordPreferencePanel::onPasswordFocusLost,
                         this);
        password->Unbind(wxEVT_TEXT_ENTER, &ChangePasswordPreferencePanel::onEnterPressed, this);
    }
    if (m_verifyPasswordField != nullptr) {
        wxTextCtrl* verify = m_verifyPasswordField->getInput()->getTextCtrl();
        verify->Unbind(wxEVT_TEXT, &ChangePasswordPreferencePanel::onVerifyPasswordChanged, this);
        verify->Unbind(wxEVT_TEXT_ENTER, &ChangePasswordPreferencePanel::onEnterPressed, this);
    }
    m_client->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &ChangePasswordPreferencePanel::onLoggedOut,
                                 this);
}

bool ChangePasswordPreferencePanel::passwordsMatchAndNotEmpty() const
{
    if (m_newPasswordField == nullptr || m_verifyPasswordField == nullptr) {
        return false;
    }
    const wxString first = m_newPasswordField->getValue();
    const wxString second = m_verifyPasswordField->getValue();
    return !first.empty() && first.length() == second.length() && first.compare(second) == 0;
}

void ChangePasswordPreferencePanel::updateSubmitButtonState()
{
    if (m_submitButton != nullptr) {
        m_submitButton->Enable(m_client->isLoggedIn() && passwordsMatchAndNotEmpty() &&
                               m_liveCheck->allowsSubmit());
    }
}

void ChangePasswordPreferencePanel::updatePasswordMatchHint()
{
    if (m_newPasswordField == nullptr || m_verifyPasswordField == nullptr) {
        return;
    }
    const wxString first = m_newPasswordField->getValue();
    const wxString second = m_verifyPasswordField->getValue();
    if (!first.empty() && !second.empty() && first != second) {
        m_verifyPasswordField->setErrorText(text("Q7X_PASSWORDS_DO_NOT_MATCH"));
    } else {
        m_verifyPasswordField->clearErrorText();
    }
}

void ChangePasswordPreferencePanel::onPasswordChanged(wxCommandEvent& event)
{
    m_liveCheck->onPasswordChanged();
    updatePasswordMatchHint();
    updateSubmitButtonState();
    event.Skip();
}

void ChangePasswordPreferencePanel::onVerifyPasswordChanged(wxCommandEvent& event)
{
    updatePasswordMatchHint();
    updateSubmitButtonState();
    event.Skip();
}

void ChangePasswordPreferencePanel::onPasswordFocusLost(wxFocusEvent& event)
{
    m_liveCheck->onPasswordFocusLost();
    event.Skip();
}

void ChangePasswordPreferencePanel::onEnterPressed(wxCommandEvent&)
{
    submit();
}

void ChangePasswordPreferencePanel::onButton(wxCommandEvent& event)
{
    if (event.GetId() == m_submitButtonId) {
        submit();
        return;
    }
    PreferencePanel::onButton(event);
}

void ChangePasswordPreferencePanel::resetForm()
{
    m_liveCheck->reset();
    for (Q7LabeledTextCtrl* field : {m_newPasswordField, m_verifyPasswordField}) {
        if (field != nullptr) {
            // Overwrites the text before emptying it; no text event, so no check starts.
            field->getInput()->reset();
            field->clearErrorText();
        }
    }
    if (m_policyPanel != nullptr) {
        m_policyPanel->Hide();
    }
    if (m_feedbackBanner != nullptr) {
        m_feedbackBanner->hideFeedback();
    }
    Layout();
}

void ChangePasswordPreferencePanel::reloadData()
{
    resetForm();
    updateSubmitButtonState();
}

void ChangePasswordPreferencePanel::submit()
{
    if (!m_client->isLoggedIn()) {
        return;
    }
    if (m_feedbackBanner != nullptr) {
        m_feedbackBanner->hideFeedback();
    }
    wxString first = m_newPasswordField->getValue();
    wxString second = m_verifyPasswordField->getValue();
    const bool acceptable = !first.empty() && first == second && m_liveCheck->allowsSubmit();
    wxTopLevelWindow* top = Q7DialogBase::resolveDialogParent(this);
    if (!acceptable) {
        SecretValue::WipeString(first);
        SecretValue::WipeString(second);
        MessageDlg::notify(top, text("Q7X_PASSWORD_LOSS_VALIDATION_FAILED"), wxString());
        return;
    }
    const SecretValue secret(first);
    SecretValue::WipeString(first);
    SecretValue::WipeString(second);
    const auto scope = Q7XAccountCoordinator::getInstance()->scopedConnectivityParent(top);
    unsigned int codeLength = accountpages::DEFAULT_CODE_LENGTH;
    if (!requestUpdate(secret, codeLength) || !runVerification(secret, codeLength)) {
        return;
    }
    syncStoredCredentialsAfterPasswordChange();
    resetForm();
    updateSubmitButtonState();
    showFeedback(text("Q7X_PASSWORD_LOSS_SUCCESSFUL_MESSAGE"), true);
}

bool ChangePasswordPreferencePanel::requestUpdate(const SecretValue& newPassword,
                                                  unsigned int& codeLength)
{
    const Q7XEvent refusals[] = {Q7XEvent::USER_CREDENTIALS_UPDATE_PASSWORD_POLICY_VIOLATED,
                                 Q7XEvent::USER_CREDENTIALS_UPDATE_TOO_MANY_REQUESTS,
                                 Q7XEvent::USER_CREDENTIALS_UPDATE_FAILED};
    for (Q7XEvent event : refusals) {
        m_client->clearErrors(event);
    }
    const Credentials changed(m_client->getUserCredentials().getUser(), newPassword);
    if (const auto answer = m_client->requestUserCredentialsUpdate(changed)) {
        if (answer->hasSecurityCode) {
            codeLength = accountpages::codeLengthOf(answer->securityCode);
        }
        return true;
    }
    const wxString fallback = text("PREF_CHANGE_PASSWORD_FAILED");
    for (Q7XEvent event : refusals) {
        if (!m_client->getErrors(event).empty()) {
            showLatestError(event, fallback);
            return false;
        }
    }
    showFeedback(fallback, false);
    return false;
}

bool ChangePasswordPreferencePanel::runVerification(const SecretValue& newPassword,
                                                    unsigned int codeLength)
{
    wxTopLevelWindow* top = Q7DialogBase::resolveDialogParent(this);
    const wxString email = wxString::FromUTF8(m_client->getUserCredentials().getUser());
    Q7XVerificationDlg* dialog = Q7XVerificationDlg::create(top);
    const wxString fallback = text("PREF_CHANGE_PASSWORD_FAILED");
    bool confirmed = false;
    while (true) {
        const int action =
            dialog->open(email, codeLength, text("PREF_CHANGE_PASSWORD_VERIFY_TITLE"));
        if (action == Q7XVerificationDlg::RESEND) {
            if (!requestUpdate(newPassword, codeLength)) {
                break;
            }
            continue;
        }
        if (action == accountpages::CODE_CANCELLED) {
            showFeedback(text("PREF_CHANGE_PASSWORD_CONFIRMATION_CANCELLED"), false);
            break;
        }
        if (action != accountpages::CODE_CONFIRMED) {
            break;
        }
        const Q7XEvent refusals[] = {Q7XEvent::USER_CREDENTIALS_UPDATE_CODE_EXPIRED,
                                     Q7XEvent::USER_CREDENTIALS_UPDATE_PROCESS_NOT_STARTED,
                                     Q7XEvent::USER_CREDENTIALS_UPDATE_TOO_MANY_REQUESTS,
                                     Q7XEvent::USER_CREDENTIALS_UPDATE_FAILED};
        m_client->clearErrors(Q7XEvent::USER_CREDENTIALS_UPDATE_CODE_WRONG);
        for (Q7XEvent event : refusals) {
            m_client->clearErrors(event);
        }
        SecurityCode code;
        code.securityCode = dialog->getSecurityCode().utf8_string();
        const bool accepted = m_client->confirmUserCredentialsUpdate(code);
        if (const auto wrong = m_client->getErrors(Q7XEvent::USER_CREDENTIALS_UPDATE_CODE_WRONG);
            !wrong.empty()) {
            MessageDlg::notifyQ7Error(top, wrong.back());
            continue;
        }
        bool refused = false;
        for (Q7XEvent event : refusals) {
            if (!m_client->getErrors(event).empty()) {
                showLatestError(event, fallback);
                refused = true;
                break;
            }
        }
        if (!refused) {
            if (accepted) {
                confirmed = true;
            } else {
                showFeedback(fallback, false);
            }
        }
        break;
    }
    dialog->Destroy();
    return confirmed;
}

void ChangePasswordPreferencePanel::syncStoredCredentialsAfterPasswordChange()
{
    Q7XAccountCoordinator* coordinator = Q7XAccountCoordinator::getInstance();
    if (mainPrefs == nullptr || !mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS)) {
        coordinator->deleteCredentials();
        return;
    }
    if (!coordinator->storeCredentials(m_client->getUserCredentials())) {
        mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, false);
    }
}

void ChangePasswordPreferencePanel::showLatestError(Q7XEvent event, const wxString& fallbackText)
{
    const std::list<Q7RestError> errors = m_client->getErrors(event);
    showFeedback(errors.empty() ? fallbackText : wxString(errors.back().getMessage()), false);
}

void ChangePasswordPreferencePanel::showFeedback(const wxString& message, bool success)
{
    accountpages::showOutcome(*this, m_feedbackBanner, message,
                              success ? FeedbackBanner::Severity::SUCCESS
                                      : FeedbackBanner::Severity::FAILED);
}

SlotResult ChangePasswordPreferencePanel::onLoggedOut(Q7XEventSlotData)
{
    resetForm();
    updateSubmitButtonState();
    return SlotResult::NEXT_SLOT;
}
