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
    : PreferencePanel(parent), m_client(client != nullptr ? client : Q7XClient::getInstance()),
      m_requests(*this, "ChangePasswordPreferencePanel::submit")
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
    if (m_verificationDlg != nullptr) {
        m_verificationDlg->Destroy();
    }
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
        m_submitButton->Enable(!m_submitting && m_client->isLoggedIn() &&
                               passwordsMatchAndNotEmpty() && m_liveCheck->allowsSubmit());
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
    if (!m_client->isLoggedIn() || m_submitting) {
        return;
    }
    if (m_feedbackBanner != nullptr) {
        m_feedbackBanner->hideFeedback();
    }
    wxString first = m_newPasswordField->getValue();
    wxString second = m_verifyPasswordField->getValue();
    const bool acceptable = !first.empty() && first == second && m_liveCheck->allowsSubmit();
    if (!acceptable) {
        SecretValue::WipeString(first);
        SecretValue::WipeString(second);
        MessageDlg::notify(Q7DialogBase::resolveDialogParent(this),
                           text("Q7X_PASSWORD_LOSS_VALIDATION_FAILED"), wxString());
        return;
    }
    auto secret = std::make_shared<const SecretValue>(first);
    SecretValue::WipeString(first);
    SecretValue::WipeString(second);
    m_submitting = true;
    updateSubmitButtonState();
    requestUpdate(std::move(secret));
}

void ChangePasswordPreferencePanel::finishSubmit()
{
    m_submitting = false;
    updateSubmitButtonState();
}

void ChangePasswordPreferencePanel::requestUpdate(Secret newPassword)
{
    static constexpr Q7XEvent REFUSALS[] = {
        Q7XEvent::USER_CREDENTIALS_UPDATE_PASSWORD_POLICY_VIOLATED,
        Q7XEvent::USER_CREDENTIALS_UPDATE_TOO_MANY_REQUESTS,
        Q7XEvent::USER_CREDENTIALS_UPDATE_FAILED};
    for (Q7XEvent event : REFUSALS) {
        m_client->clearErrors(event);
    }
    Q7XClient* client = m_client;
    const Credentials changed(client->getUserCredentials().getUser(), *newPassword);
    m_requests.run<std::optional<UserCredentialsStatusDto>>(
        [client, changed] { return client->requestUserCredentialsUpdate(changed); },
        [this, newPassword](std::optional<UserCredentialsStatusDto> answer,
                            const CallErrors& errors) {
            if (answer) {
                askCode(newPassword, answer->hasSecurityCode
                                         ? accountpages::codeLengthOf(answer->securityCode)
                                         : accountpages::DEFAULT_CODE_LENGTH);
                return;
            }
            const wxString fallback = text("PREF_CHANGE_PASSWORD_FAILED");
            bool shown = false;
            for (Q7XEvent event : REFUSALS) {
                if (errors.has(event)) {
                    showLatestError(errors, event, fallback);
                    shown = true;
                    break;
                }
            }
            if (!shown) {
                showFeedback(fallback, false);
            }
            finishSubmit();
        });
}

void ChangePasswordPreferencePanel::askCode(Secret newPassword, unsigned int codeLength)
{
    if (m_verificationDlg == nullptr) {
        m_verificationDlg = Q7XVerificationDlg::create(Q7DialogBase::resolveDialogParent(this));
    }
    const wxString email = wxString::FromUTF8(m_client->getUserCredentials().getUser());
    const int action =
        m_verificationDlg->open(email, codeLength, text("PREF_CHANGE_PASSWORD_VERIFY_TITLE"));
    if (action == Q7XVerificationDlg::RESEND) {
        requestUpdate(std::move(newPassword));
        return;
    }
    if (action == accountpages::CODE_CANCELLED) {
        showFeedback(text("PREF_CHANGE_PASSWORD_CONFIRMATION_CANCELLED"), false);
    }
    if (action != accountpages::CODE_CONFIRMED) {
        finishSubmit();
        return;
    }
    confirmCode(std::move(newPassword), codeLength,
                m_verificationDlg->getSecurityCode().utf8_string());
}

void ChangePasswordPreferencePanel::confirmCode(Secret newPassword, unsigned int codeLength,
                                                const std::string& code)
{
    static constexpr Q7XEvent REFUSALS[] = {Q7XEvent::USER_CREDENTIALS_UPDATE_CODE_EXPIRED,
                                            Q7XEvent::USER_CREDENTIALS_UPDATE_PROCESS_NOT_STARTED,
                                            Q7XEvent::USER_CREDENTIALS_UPDATE_TOO_MANY_REQUESTS,
                                            Q7XEvent::USER_CREDENTIALS_UPDATE_FAILED};
    m_client->clearErrors(Q7XEvent::USER_CREDENTIALS_UPDATE_CODE_WRONG);
    for (Q7XEvent event : REFUSALS) {
        m_client->clearErrors(event);
    }
    Q7XClient* client = m_client;
    m_requests.run<bool>(
        [client, code] {
            return client->confirmUserCredentialsUpdate(accountpages::securityCodeOf(code));
        },
        [this, newPassword, codeLength](bool accepted, const CallErrors& errors) {
            if (const auto wrong = errors.latest(Q7XEvent::USER_CREDENTIALS_UPDATE_CODE_WRONG)) {
                MessageDlg::notifyQ7Error(Q7DialogBase::resolveDialogParent(this), *wrong);
                askCode(newPassword, codeLength);
                return;
            }
            const wxString fallback = text("PREF_CHANGE_PASSWORD_FAILED");
            for (Q7XEvent event : REFUSALS) {
                if (errors.has(event)) {
                    showLatestError(errors, event, fallback);
                    finishSubmit();
                    return;
                }
            }
            if (!accepted) {
                showFeedback(fallback, false);
                finishSubmit();
                return;
            }
            syncStoredCredentialsAfterPasswordChange();
            resetForm();
            finishSubmit();
            showFeedback(text("Q7X_PASSWORD_LOSS_SUCCESSFUL_MESSAGE"), true);
        });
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

void ChangePasswordPreferencePanel::showLatestError(const CallErrors& errors, Q7XEvent event,
                                                    const wxString& fallbackText)
{
    const std::optional<Q7RestError> error = errors.latest(event);
    showFeedback(error ? wxString(error->getMessage()) : fallbackText, false);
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
