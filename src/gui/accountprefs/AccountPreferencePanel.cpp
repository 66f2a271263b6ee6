#include "gui/accountprefs/AccountPreferencePanel.h"

#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/account/Q7XVerificationDlg.h"
#include "gui/accountprefs/AccountPageSupport.h"
#include "gui/controls/EmailValidator.h"
#include "gui/controls/FeedbackBanner.h"
#include "gui/controls/NonEmptyValidator.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7LabeledTextCtrl.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "services/account/dto/SecurityCode.h"
#include "services/transcription/Q7XClient.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <initializer_list>

namespace {

/// The fields that must not be empty, in the order their hints are checked.
constexpr std::array<AccountPreferencePanel::Field, 7> REQUIRED_ORDER = {
    AccountPreferencePanel::LAST_NAME, AccountPreferencePanel::FIRST_NAME,
    AccountPreferencePanel::STREET,    AccountPreferencePanel::ZIP_CODE,
    AccountPreferencePanel::CITY,      AccountPreferencePanel::COUNTRY,
    AccountPreferencePanel::EMAIL};

std::string lowerUtf8(const wxString& text)
{
    return text.Lower().utf8_string();
}

}  // namespace

AccountPreferencePanel::AccountPreferencePanel(wxWindow* parent, Q7XClient* client)
    : ServerBackedPreferencePanel(parent, client),
      m_requests(*this, "AccountPreferencePanel::submit")
{
}

AccountPreferencePanel* AccountPreferencePanel::create(wxWindow* parent, Q7XClient* client)
{
    auto* page = new AccountPreferencePanel(parent, client);
    page->buildUi();
    page->connectFormEvents();
    return page;
}

AccountPreferencePanel::~AccountPreferencePanel()
{
    disconnectFormEvents();
    if (m_verificationDlg != nullptr) {
        m_verificationDlg->Destroy();
    }
}

// Building

AccountPreferencePanel::FieldWidgets
AccountPreferencePanel::addField(const wxString& label, int layout, bool required, bool isEmail)
{
    wxBoxSizer* row = addPanel(-1, false);
    FieldWidgets field;
    field.labeled = new Q7LabeledTextCtrl(row->GetContainingWindow(), label,
                                          static_cast<Q7LabeledTextCtrl::Layout>(layout));
    field.input = field.labeled->getInput();
    if (isEmail) {
        field.input->getTextCtrl()->SetValidator(EmailValidator());
    } else if (required) {
        field.input->getTextCtrl()->SetValidator(NonEmptyValidator());
    }
    field.required = required;
    field.isEmail = isEmail;
    row->Add(field.labeled, 0, wxEXPAND);
    return field;
}

AccountPreferencePanel::FieldWidgets
AccountPreferencePanel::addInputField(const wxString& labelKey, bool required, bool isEmail)
{
    return addField(text(labelKey), Q7LabeledTextCtrl::LABEL_LEFT, required, isEmail);
}

AccountPreferencePanel::FieldWidgets AccountPreferencePanel::addWideInputField(bool required,
                                                                               bool isEmail)
{
    return addField(wxString(), Q7LabeledTextCtrl::WIDE, required, isEmail);
}

void AccountPreferencePanel::buildUi()
{
    addCategory(-1, "PREF_NAV_ACCOUNT", wxNullColour);
    m_feedbackBanner = addFeedbackBanner();
    addSubCategory(-1, "Q7X_EMAIL");
    m_fields[EMAIL] = addWideInputField(true, true);
    addSubCategory(-1, "PREF_ACCOUNT_ADDRESS");
    m_fields[LAST_NAME] = addInputField("PREF_ACCOUNT_LAST_NAME", true, false);
    m_fields[FIRST_NAME] = addInputField("PREF_ACCOUNT_FIRST_NAME", true, false);
    m_fields[INSTITUTION] = addInputField("PREF_ACCOUNT_INSTITUTION_OPTIONAL", false, false);
    m_fields[STREET] = addInputField("PREF_ACCOUNT_STREET", true, false);
    m_fields[ZIP_CODE] = addInputField("PREF_ACCOUNT_ZIP_CODE", true, false);
    m_fields[CITY] = addInputField("PREF_ACCOUNT_CITY", true, false);
    m_fields[COUNTRY] = addInputField("PREF_ACCOUNT_COUNTRY", true, false);
    m_submitButtonId = wxIdManager::ReserveId(1);
    m_submitButton = addButton(m_submitButtonId, "PREF_ACCOUNT_SAVE_BUTTON");
    m_submitButton->Disable();
    updatePPI();
}

void AccountPreferencePanel::connectFormEvents()
{
    for (FieldWidgets& field : m_fields) {
        if (field.input != nullptr) {
            field.input->getTextCtrl()->Bind(wxEVT_TEXT, &AccountPreferencePanel::onTextChanged,
                                             this);
        }
    }
    Q7XClient* client = getClient();
    client->connectQ7XEvent(Q7XEvent::LOGGED_IN, &AccountPreferencePanel::onLoggedIn, this);
    client->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &AccountPreferencePanel::onLoggedOut, this);
    client->connectQ7XEvent(Q7XEvent::USER_ADDRESS_CHANGED,
                            &AccountPreferencePanel::onUserAddressChanged, this);
}

void AccountPreferencePanel::disconnectFormEvents()
{
    for (FieldWidgets& field : m_fields) {
        if (field.input != nullptr) {
            field.input->getTextCtrl()->Unbind(wxEVT_TEXT, &AccountPreferencePanel::onTextChanged,
                                               this);
        }
    }
    Q7XClient* client = getClient();
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_IN, &AccountPreferencePanel::onLoggedIn, this);
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &AccountPreferencePanel::onLoggedOut, this);
    client->disconnectQ7XEvent(Q7XEvent::USER_ADDRESS_CHANGED,
                               &AccountPreferencePanel::onUserAddressChanged, this);
}

// The data cycle

bool AccountPreferencePanel::requestClientData()
{
    resetValidationInteraction();
    Q7XClient* client = getClient();
    if (!client->isLoggedIn()) {
        m_userRequested = false;
        return false;
    }
    m_user = client->getUser();
    wxString email = wxString::FromUTF8(client->getUserCredentials().getUser());
    m_email = lowerUtf8(email.Trim().Trim(false));
    m_userRequested = true;
    client->requestUserAddressAsync();
    return true;
}

bool AccountPreferencePanel::applyClientData()
{
    Q7XClient* client = getClient();
    if (!m_userRequested || !client->hasUserAddressLoaded()) {
        return false;
    }
    m_address = client->getUserAddress().value_or(AddressDto());
    m_address.street2.clear();
    m_address.state.clear();
    m_applyingData = true;
    applyDataToForm();
    m_applyingData = false;
    setFormEnabled(true);
    updateSubmitButtonState();
    return true;
}

void AccountPreferencePanel::clearClientView()
{
    m_applyingData = true;
    clearForm();
    m_userRequested = false;
    m_applyingData = false;
    setFormEnabled(false);
    updateSubmitButtonState();
}

void AccountPreferencePanel::writeField(Field field, const std::string& utf8)
{
    if (m_fields[field].input != nullptr) {
        m_fields[field].input->getTextCtrl()->ChangeValue(wxString::FromUTF8(utf8));
    }
}

void AccountPreferencePanel::applyDataToForm()
{
    writeField(LAST_NAME, m_user.lastName);
    writeField(FIRST_NAME, m_user.firstName);
    writeField(INSTITUTION, m_address.organization);
    writeField(STREET, m_address.street1);
    writeField(ZIP_CODE, m_address.zipCode);
    writeField(CITY, m_address.city);
    writeField(COUNTRY, m_address.country);
    writeField(EMAIL, m_email);
}

void AccountPreferencePanel::clearForm()
{
    for (FieldWidgets& field : m_fields) {
        if (field.input != nullptr) {
            field.input->getTextCtrl()->ChangeValue(wxString());
        }
        clearFieldError(field);
        field.touched = false;
    }
    m_validationInteraction = false;
}

void AccountPreferencePanel::resetValidationInteraction()
{
    m_validationInteraction = false;
    for (FieldWidgets& field : m_fields) {
        field.touched = false;
    }
}

void AccountPreferencePanel::setFormEnabled(bool enabled)
{
    for (FieldWidgets& field : m_fields) {
        if (field.input != nullptr) {
            field.input->Enable(enabled);
        }
    }
    if (!enabled && m_submitButton != nullptr) {
        m_submitButton->Disable();
    }
}

// Validation and the submit button

wxString AccountPreferencePanel::trimmedValue(const FieldWidgets& field)
{
    if (field.input == nullptr) {
        return wxString();
    }
    wxString value = field.input->getTextCtrl()->GetValue();
    return value.Trim().Trim(false);
}

std::string AccountPreferencePanel::trimmedUtf8(const FieldWidgets& field)
{
    return trimmedValue(field).utf8_string();
}

bool AccountPreferencePanel::emailPassesValidator() const
{
    const FieldWidgets& field = m_fields[EMAIL];
    if (field.input == nullptr) {
        return false;
    }
    wxTextCtrl* native = field.input->getTextCtrl();
    wxValidator* validator = native->GetValidator();
    return validator == nullptr || validator->Validate(native);
}

bool AccountPreferencePanel::isFormValid() const
{
    for (Field field : REQUIRED_ORDER) {
        if (trimmedValue(m_fields[field]).empty()) {
            return false;
        }
    }
    return emailPassesValidator();
}

void AccountPreferencePanel::refreshValidationDisplay(bool force)
{
    for (Field index : REQUIRED_ORDER) {
        const FieldWidgets& field = m_fields[index];
        if (!field.required || !trimmedValue(field).empty()) {
            clearFieldError(field);
        } else if (force || m_validationInteraction || field.touched) {
            showFieldError(field, "PREF_ACCOUNT_REQUIRED_HINT");
        }
    }
    const FieldWidgets& email = m_fields[EMAIL];
    if (!trimmedValue(email).empty() && !emailPassesValidator() &&
        (force || m_validationInteraction || email.touched)) {
        showFieldError(email, "PREF_ACCOUNT_INVALID_EMAIL_HINT");
    }
}

UserDto AccountPreferencePanel::createTargetUser() const
{
    UserDto target = m_user;
    target.firstName = trimmedUtf8(m_fields[FIRST_NAME]);
    target.lastName = trimmedUtf8(m_fields[LAST_NAME]);
    return target;
}

AddressDto AccountPreferencePanel::createTargetAddress() const
{
    AddressDto target;
    target.street1 = trimmedUtf8(m_fields[STREET]);
    target.zipCode = trimmedUtf8(m_fields[ZIP_CODE]);
    target.country = trimmedUtf8(m_fields[COUNTRY]);
    target.city = trimmedUtf8(m_fields[CITY]);
    target.organization = trimmedUtf8(m_fields[INSTITUTION]);
    return target;
}

std::string AccountPreferencePanel::createTargetEmail() const
{
    return lowerUtf8(trimmedValue(m_fields[EMAIL]));
}

bool AccountPreferencePanel::differsFromLoaded() const
{
    const UserDto user = createTargetUser();
    return user.firstName != m_user.firstName || user.lastName != m_user.lastName ||
           !(createTargetAddress() == m_address) || createTargetEmail() != m_email;
}

void AccountPreferencePanel::updateSubmitButtonState()
{
    if (m_submitButton == nullptr) {
        return;
    }
    const bool enabled = !m_submitting && getClient()->isLoggedIn() && m_userRequested &&
                         isFormValid() && differsFromLoaded();
    m_submitButton->Enable(enabled);
}

AccountPreferencePanel::FieldWidgets* AccountPreferencePanel::findFieldByInput(wxObject* object)
{
    auto* native = dynamic_cast<wxTextCtrl*>(object);
    for (FieldWidgets& field : m_fields) {
        if (native != nullptr && field.input != nullptr && field.input->getTextCtrl() == native) {
            return &field;
        }
    }
    return nullptr;
}

void AccountPreferencePanel::onTextChanged(wxCommandEvent& event)
{
    event.Skip();
    if (m_applyingData) {
        return;
    }
    if (FieldWidgets* field = findFieldByInput(event.GetEventObject())) {
        field->touched = true;
    }
    refreshValidationDisplay(false);
    updateSubmitButtonState();
}

// Submitting

void AccountPreferencePanel::onButton(wxCommandEvent& event)
{
    if (event.GetId() != m_submitButtonId) {
        PreferencePanel::onButton(event);
        return;
    }
    if (m_submitting) {
        return;
    }
    m_validationInteraction = true;
    refreshValidationDisplay(true);
    wxTopLevelWindow* top = Q7DialogBase::resolveDialogParent(this);
    if (!isFormValid()) {
        MessageDlg::notify(top, text("PREF_ACCOUNT_VALIDATION_FAILED"), wxString());
        return;
    }
    if (!getClient()->isLoggedIn() || !m_userRequested) {
        return;
    }
    Submit submit;
    submit.user = createTargetUser();
    submit.address = createTargetAddress();
    submit.email = createTargetEmail();
    submit.userDiffers =
        submit.user.firstName != m_user.firstName || submit.user.lastName != m_user.lastName;
    submit.addressDiffers = !(submit.address == m_address);
    submit.emailDiffers = submit.email != m_email;
    if (!submit.userDiffers && !submit.addressDiffers && !submit.emailDiffers) {
        updateSubmitButtonState();
        return;
    }
    m_submitting = true;
    setFormEnabled(false);
    submitUser(std::move(submit));
}

void AccountPreferencePanel::finishSubmit(bool succeeded)
{
    m_submitting = false;
    refreshFromServer();
    if (succeeded) {
        showUpdateSuccessFeedback();
    }
}

void AccountPreferencePanel::refreshFromServer()
{
    m_applyingData = true;
    clearForm();
    const bool loggedIn = getClient()->isLoggedIn();
    m_applyingData = false;
    setFormEnabled(false);
    if (loggedIn) {
        requestClientData();
        applyAvailableClientData();
    } else {
        m_userRequested = false;
        updateSubmitButtonState();
    }
}

void AccountPreferencePanel::submitUser(Submit submit)
{
    if (!submit.userDiffers) {
        submitAddress(std::move(submit));
        return;
    }
    Q7XClient* client = getClient();
    client->clearErrors(Q7XEvent::Q7REC_ERROR);
    const UserDto target = submit.user;
    m_requests.run<UserDto>(
        [client, target] {
            client->updateUser(target);
            return client->getUser();
        },
        [this, submit](UserDto current, const CallErrors& errors) {
            if (current.firstName != submit.user.firstName ||
                current.lastName != submit.user.lastName) {
                showLatestError(errors, Q7XEvent::Q7REC_ERROR,
                                text("PREF_ACCOUNT_UPDATE_USER_FAILED"));
                finishSubmit(false);
                return;
            }
            m_user = current;
            m_applyingData = true;
            writeField(FIRST_NAME, m_user.firstName);
            writeField(LAST_NAME, m_user.lastName);
            m_applyingData = false;
            submitAddress(submit);
        });
}

void AccountPreferencePanel::submitAddress(Submit submit)
{
    if (!submit.addressDiffers) {
        submitEmail(std::move(submit));
        return;
    }
    Q7XClient* client = getClient();
    accountpages::clearErrors(*client, {Q7XEvent::USER_ADDRESS_VALIDATION_FAILED,
                                        Q7XEvent::USER_ADDRESS_ALREADY_EXISTS,
                                        Q7XEvent::USER_ADDRESS_FAILED});
    const AddressDto target = submit.address;
    m_requests.run<std::optional<AddressDto>>(
        [client, target] { return client->saveUserAddress(target); },
        [this, submit](std::optional<AddressDto> saved, const CallErrors& errors) {
            if (!saved) {
                showAddressFailure(errors);
                finishSubmit(false);
                return;
            }
            m_address = *saved;
            m_address.street2.clear();
            m_address.state.clear();
            m_applyingData = true;
            writeField(INSTITUTION, m_address.organization);
            writeField(STREET, m_address.street1);
            writeField(ZIP_CODE, m_address.zipCode);
            writeField(CITY, m_address.city);
            writeField(COUNTRY, m_address.country);
            m_applyingData = false;
            submitEmail(submit);
        });
}

void AccountPreferencePanel::showAddressFailure(const CallErrors& errors)
{
    const wxString fallback = text("PREF_ACCOUNT_UPDATE_ADDRESS_FAILED");
    for (Q7XEvent event : {Q7XEvent::USER_ADDRESS_VALIDATION_FAILED, Q7XEvent::USER_ADDRESS_FAILED,
                           Q7XEvent::USER_ADDRESS_ALREADY_EXISTS}) {
        if (errors.has(event)) {
            showLatestError(errors, event, fallback);
            return;
        }
    }
    showFailureFeedback(fallback);
}

void AccountPreferencePanel::showEmailStartFailure(const CallErrors& errors)
{
    const wxString fallback = text("PREF_ACCOUNT_UPDATE_EMAIL_FAILED");
    for (Q7XEvent event : {Q7XEvent::USER_CREDENTIALS_UPDATE_EMAIL_NOT_POSSIBLE,
                           Q7XEvent::USER_CREDENTIALS_UPDATE_TOO_MANY_REQUESTS,
                           Q7XEvent::USER_CREDENTIALS_UPDATE_FAILED}) {
        if (errors.has(event)) {
            showLatestError(errors, event, fallback);
            return;
        }
    }
    showFailureFeedback(fallback);
}

void AccountPreferencePanel::submitEmail(Submit submit)
{
    if (!submit.emailDiffers) {
        finishSubmit(true);
        return;
    }
    submit.codeLength = accountpages::DEFAULT_CODE_LENGTH;
    requestEmailCode(std::move(submit), [this](Submit asked) { askEmailCode(std::move(asked)); });
}

void AccountPreferencePanel::requestEmailCode(Submit submit, std::function<void(Submit)> next)
{
    Q7XClient* client = getClient();
    accountpages::clearErrors(*client, {Q7XEvent::USER_CREDENTIALS_UPDATE_EMAIL_NOT_POSSIBLE,
                                        Q7XEvent::USER_CREDENTIALS_UPDATE_FAILED,
                                        Q7XEvent::USER_CREDENTIALS_UPDATE_TOO_MANY_REQUESTS});
    const std::string email = submit.email;
    m_requests.run<std::optional<UserCredentialsStatusDto>>(
        [client, email] {
            return client->requestUserCredentialsUpdate(Credentials(email, SecretValue()));
        },
        [this, submit, next](std::optional<UserCredentialsStatusDto> answer,
                             const CallErrors& errors) mutable {
            if (!answer) {
                showEmailStartFailure(errors);
                finishSubmit(false);
                return;
            }
            if (answer->hasSecurityCode) {
                submit.codeLength = accountpages::codeLengthOf(answer->securityCode);
            }
            next(std::move(submit));
        });
}

void AccountPreferencePanel::askEmailCode(Submit submit)
{
    if (m_verificationDlg == nullptr) {
        m_verificationDlg = Q7XVerificationDlg::create(Q7DialogBase::resolveDialogParent(this));
    }
    const int action = m_verificationDlg->open(wxString::FromUTF8(submit.email), submit.codeLength,
                                               text("Q7X_VERIFY_EMAIL"));
    if (action == Q7XVerificationDlg::RESEND) {
        requestEmailCode(std::move(submit),
                         [this](Submit asked) { askEmailCode(std::move(asked)); });
        return;
    }
    if (action == accountpages::CODE_CANCELLED) {
        showFailureFeedback(text("PREF_ACCOUNT_EMAIL_CONFIRMATION_CANCELLED"));
    }
    if (action != accountpages::CODE_CONFIRMED) {
        finishSubmit(false);
        return;
    }
    confirmEmailCode(std::move(submit), m_verificationDlg->getSecurityCode().utf8_string());
}

void AccountPreferencePanel::confirmEmailCode(Submit submit, const std::string& code)
{
    Q7XClient* client = getClient();
    accountpages::clearErrors(*client, {Q7XEvent::USER_CREDENTIALS_UPDATE_CODE_WRONG,
                                        Q7XEvent::USER_CREDENTIALS_UPDATE_CODE_EXPIRED,
                                        Q7XEvent::USER_CREDENTIALS_UPDATE_PROCESS_NOT_STARTED,
                                        Q7XEvent::USER_CREDENTIALS_UPDATE_TOO_MANY_REQUESTS,
                                        Q7XEvent::USER_CREDENTIALS_UPDATE_FAILED});
    m_requests.run<bool>(
        [client, code] {
            return client->confirmUserCredentialsUpdate(accountpages::securityCodeOf(code));
        },
        [this, submit](bool confirmed, const CallErrors& errors) {
            wxTopLevelWindow* top = Q7DialogBase::resolveDialogParent(this);
            if (const auto wrong = errors.latest(Q7XEvent::USER_CREDENTIALS_UPDATE_CODE_WRONG)) {
                MessageDlg::notifyQ7Error(top, *wrong);
                askEmailCode(submit);
                return;
            }
            if (const auto expired =
                    errors.latest(Q7XEvent::USER_CREDENTIALS_UPDATE_CODE_EXPIRED)) {
                MessageDlg::notifyQ7Error(top, *expired);
                requestEmailCode(submit, [this](Submit asked) { askEmailCode(std::move(asked)); });
                return;
            }
            const wxString fallback = text("PREF_ACCOUNT_UPDATE_EMAIL_FAILED");
            for (Q7XEvent event : {Q7XEvent::USER_CREDENTIALS_UPDATE_PROCESS_NOT_STARTED,
                                   Q7XEvent::USER_CREDENTIALS_UPDATE_TOO_MANY_REQUESTS,
                                   Q7XEvent::USER_CREDENTIALS_UPDATE_FAILED}) {
                if (errors.has(event)) {
                    showLatestError(errors, event, fallback);
                    finishSubmit(false);
                    return;
                }
            }
            if (!confirmed) {
                showFailureFeedback(fallback);
                finishSubmit(false);
                return;
            }
            m_email = submit.email;
            keepStoredCredentialsInStep();
            m_applyingData = true;
            writeField(EMAIL, m_email);
            m_applyingData = false;
            finishSubmit(true);
        });
}

void AccountPreferencePanel::keepStoredCredentialsInStep()
{
    if (mainPrefs == nullptr || !mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS)) {
        return;
    }
    const Credentials current = getClient()->getUserCredentials();
    if (current.isOk()) {
        Q7XAccountCoordinator::getInstance()->storeCredentials(current);
    }
}

// Feedback

void AccountPreferencePanel::showLatestError(const CallErrors& errors, Q7XEvent event,
                                             const wxString& fallbackText)
{
    const std::optional<Q7RestError> error = errors.latest(event);
    showFailureFeedback(error ? wxString(error->getMessage()) : fallbackText);
}

void AccountPreferencePanel::showFailureFeedback(const wxString& message)
{
    accountpages::showOutcome(*this, m_feedbackBanner, message, FeedbackBanner::Severity::FAILED);
}

void AccountPreferencePanel::showUpdateSuccessFeedback()
{
    accountpages::showOutcome(*this, m_feedbackBanner, text("PREF_ACCOUNT_UPDATE_SUCCESS"),
                              FeedbackBanner::Severity::SUCCESS);
}

void AccountPreferencePanel::showFieldError(const FieldWidgets& field, const wxString& key)
{
    if (field.labeled != nullptr) {
        field.labeled->setErrorText(text(key));
    }
}

void AccountPreferencePanel::clearFieldError(const FieldWidgets& field)
{
    if (field.labeled != nullptr) {
        field.labeled->clearErrorText();
    }
}

// Client events

SlotResult AccountPreferencePanel::onLoggedIn(Q7XEventSlotData)
{
    invalidateClientData(true);
    return SlotResult::NEXT_SLOT;
}

SlotResult AccountPreferencePanel::onLoggedOut(Q7XEventSlotData)
{
    clearClientData();
    if (m_feedbackBanner != nullptr) {
        m_feedbackBanner->hideFeedback();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult AccountPreferencePanel::onUserAddressChanged(Q7XEventSlotData)
{
    if (IsShownOnScreen()) {
        applyAvailableClientData();
    }
    return SlotResult::NEXT_SLOT;
}
