/*
 * Runs a form for an e-mail address and a new password typed twice, with an optional second e-mail
 * field, and yields credentials once everything agrees. A Form value supplies the texts, the
 * submit id and the choice of that second field. The controls must be created, laid out and
 * connected in that order before an open. Text events then refresh the mismatch hints and the
 * submit button, while the policy check judges the password and reports back through a callback.
 * Submitting checks everything again, stores the credentials and closes with ok; a refusal empties
 * the passwords and keeps the dialog open.
 */
#include "gui/account/Q7XPasswordFormDlg.h"

#include "gui/account/PasswordPolicyLiveCheck.h"
#include "gui/account/PasswordPolicyPanel.h"
#include "gui/account/ServiceDialogSupport.h"
#include "gui/controls/EmailValidator.h"
#include "gui/controls/NonEmptyValidator.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/images/ImageResources.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "security/SecretValue.h"
#include "settings/PreferenceManager.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

const BaseSize<wxSize> FORM_CHECKBOX_IMAGE_SIZE(wxSize(20, 20));
// FromUTF8 needs the bytes of this literal to be UTF-8, so the compiler's execution character set
// has to be UTF-8.
const wxString FORM_HINT_MARK = wxString::FromUTF8("\u2717");

/// The text of a field, compared and wiped at once.
class FormFieldText {
public:
    explicit FormFieldText(const Q7TextCtrl* field) : m_text(field->GetValue()) {}
    // Wiping in the destructor covers every way out of the comparing function, including an early
    // return.
    ~FormFieldText() { SecretValue::WipeString(m_text); }
    // Not copyable, so the text does not spread into a second object.
    FormFieldText(const FormFieldText&) = delete;
    FormFieldText& operator=(const FormFieldText&) = delete;
    const wxString& get() const { return m_text; }

private:
    wxString m_text;
};

}  // namespace

// The title comes from the parameter and not from m_form, because base classes are initialised
// before members. No control exists after the constructor; createComponents makes them.
Q7XPasswordFormDlg::Q7XPasswordFormDlg(wxTopLevelWindow* parent, const Form& form)
    : wxDialog(parent, wxID_ANY, languageStringOrKey(form.titleKey), wxDefaultPosition,
               wxDefaultSize, wxBORDER_NONE | wxSTAY_ON_TOP),
      Q7DialogBase(this), m_form(form)
{
    setModal(true);
    setCenterAlways(true);
    setCloseOnEscape(true);
    setMoveable(true);
}

Q7XPasswordFormDlg::~Q7XPasswordFormDlg()
{
    disconnectComponents();
    // Released after the handlers that call it are unbound, and while the panel, the field and the
    // members its callback uses are still there.
    m_policyCheck.reset();
}

Q7ExtendedLabel* Q7XPasswordFormDlg::createHint(const char* key)
{
    auto* hint =
        new Q7ExtendedLabel(getContentPanel(), FORM_HINT_MARK + " " + languageStringOrKey(key));
    hint->setFont(FONT_4);
    hint->setTextColor(DIALOG_VALIDATION_ERROR_CLR);
    // Starts hidden; updateMatchHint shows it once two filled fields differ.
    hint->Hide();
    return hint;
}

void Q7XPasswordFormDlg::createComponents()
{
    wxPanel* content = getContentPanel();
    m_headerLabel = servicedialog::createHeadline(*this, languageStringOrKey(m_form.headerKey));
    m_closeButton = servicedialog::createCloseButton(*this);

    m_emailCaption = createCaptionLabel(languageStringOrKey("Q7X_EMAIL"));
    m_emailField = createTextCtrl(EMAIL_ID);
    m_emailField->getTextCtrl()->SetValidator(EmailValidator());
    setFocusWindowAfterShow(m_emailField);
    // Without confirmation these three members are not created, and the other methods take a null
    // m_verifyEmailField or m_emailMismatchHint as the sign of that.
    if (m_form.confirmEmail) {
        m_verifyEmailCaption = createCaptionLabel(languageStringOrKey("Q7X_VERIFY_EMAIL"));
        m_verifyEmailField = createTextCtrl(VERIFY_EMAIL_ID);
        m_verifyEmailField->getTextCtrl()->SetValidator(EmailValidator());
        m_emailMismatchHint = createHint("Q7X_EMAILS_DO_NOT_MATCH");
    }

    // wxTE_PROCESS_ENTER is required for wxEVT_TEXT_ENTER, which connectComponents binds on the
    // confirmation field.
    const long passwordStyle = wxTE_PROCESS_ENTER | wxTE_PASSWORD | wxBORDER_NONE;
    m_passwordCaption = createCaptionLabel(languageStringOrKey(m_form.passwordCaptionKey));
    m_passwordField = new Q7TextCtrl(content, PASSWORD_ID, wxString(), passwordStyle);
    m_passwordField->setHeightBase(BUTTON_HEIGHT_BASE);
    m_passwordField->getTextCtrl()->SetValidator(NonEmptyValidator());
    m_verifyPasswordCaption = createCaptionLabel(languageStringOrKey("Q7X_VERIFY_PASSWORD"));
    m_verifyPasswordField = new Q7TextCtrl(content, VERIFY_PASSWORD_ID, wxString(), passwordStyle);
    m_verifyPasswordField->setHeightBase(BUTTON_HEIGHT_BASE);
    m_verifyPasswordField->getTextCtrl()->SetValidator(NonEmptyValidator());
    m_passwordMismatchHint = createHint("Q7X_PASSWORDS_DO_NOT_MATCH");

    m_policyPanel = new PasswordPolicyPanel(content);
    // Created after the panel and the password field it works on. The callback uses
    // m_submitButton, which is made further down, so it must not run before createComponents has
    // finished.
    m_policyCheck =
        std::make_unique<PasswordPolicyLiveCheck>(m_policyPanel, m_passwordField, [this] {
            updateSubmitButtonState();
            relayout();
        });

    m_storeCredentialsCheckBox = Q7Button::createImageLabelButton(
        content, wxID_ANY, languageStringOrKey("Q7X_STORE_CREDENTIALS"),
        THEME_SERVICE_IMAGE_LABEL_BUTTON, ImageResources::CHECKBOX_WHITE, FORM_CHECKBOX_IMAGE_SIZE);
    m_storeCredentialsCheckBox->enableToggleButton(true);
    m_storeCredentialsCheckBox->setToggleImg(ImageResources::CHECKBOX_CHECKED_WHITE);
    m_storeCredentialsCheckBox->Hide();

    // The id given here has to be the one connectComponents binds, or a click would not reach
    // onSubmitButton.
    m_submitButton = createButton(m_form.submitId, languageStringOrKey(m_form.submitKey),
                                  THEME_SERVICE_FILLED_BUTTON);
}

void Q7XPasswordFormDlg::addRow(wxBoxSizer* sizer, wxWindow* window, const BaseSize<int>& bottom)
{
    addScalableBorderItem(sizer->Add(window, 0, wxEXPAND | wxBOTTOM, 0), bottom);
}

// The policy panel sits between the password and its confirmation, and each hint follows the field
// it refers to. Sizers give hidden windows no room, so a hidden hint leaves no gap, and showing
// one needs a new layout.
void Q7XPasswordFormDlg::layoutComponents()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(m_headerLabel, 0, wxALIGN_CENTER_VERTICAL);
    header->AddStretchSpacer(1);
    header->Add(m_closeButton, 0, wxALIGN_CENTER_VERTICAL);
    addScalableBorderItem(sizer->Add(header, 0, wxEXPAND | wxBOTTOM, 0), ITEM_HEIGHT_BASE);

    addRow(sizer, m_emailCaption, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    addRow(sizer, m_emailField, DIALOG_ROW_SPACE_BASE);
    if (m_form.confirmEmail) {
        addRow(sizer, m_verifyEmailCaption, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
        addRow(sizer, m_verifyEmailField, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
        addRow(sizer, m_emailMismatchHint, DIALOG_ROW_SPACE_BASE);
    }
    addRow(sizer, m_passwordCaption, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    addRow(sizer, m_passwordField, DIALOG_ROW_SPACE_BASE);
    addRow(sizer, m_policyPanel, DIALOG_ROW_SPACE_BASE);
    addRow(sizer, m_verifyPasswordCaption, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    addRow(sizer, m_verifyPasswordField, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    addRow(sizer, m_passwordMismatchHint, DIALOG_ROW_SPACE_BASE);
    addScalableBorderItem(sizer->Add(m_storeCredentialsCheckBox, 0, wxTOP | wxBOTTOM, 0),
                          DIALOG_ROW_SPACE_BASE);
    addScalableSpacer(sizer, ITEM_HEIGHT_BASE);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_submitButton, 1, wxEXPAND);
    sizer->Add(buttons, 0, wxEXPAND);
    getContentPanel()->SetSizer(sizer);

    getStyles()->setScaledWidth(servicedialog::DIALOG_WIDTH_BASE);
    setPadding(ITEM_HEIGHT_BASE);
    updatePPI();
    relayout();
}

void Q7XPasswordFormDlg::connectComponents()
{
    // A second call returns here; binding twice would run the handlers twice for each event.
    if (m_connected) {
        return;
    }
    m_connected = true;
    Bind(wxEVT_BUTTON, &Q7XPasswordFormDlg::onSubmitButton, this, m_form.submitId);
    m_emailField->getTextCtrl()->Bind(wxEVT_TEXT, &Q7XPasswordFormDlg::onEmailChanged, this);
    if (m_verifyEmailField != nullptr) {
        m_verifyEmailField->getTextCtrl()->Bind(wxEVT_TEXT,
                                                &Q7XPasswordFormDlg::onVerifyEmailChanged, this);
    }
    // Enter submits from the confirmation field, the last one to fill in; the first password field
    // has no such binding.
    m_verifyPasswordField->getTextCtrl()->Bind(wxEVT_TEXT_ENTER,
                                               &Q7XPasswordFormDlg::onEnterPressed, this);
    m_passwordField->getTextCtrl()->Bind(wxEVT_TEXT, &Q7XPasswordFormDlg::onPasswordChanged, this);
    m_verifyPasswordField->getTextCtrl()->Bind(wxEVT_TEXT,
                                               &Q7XPasswordFormDlg::onVerifyPasswordChanged, this);
    m_passwordField->getTextCtrl()->Bind(wxEVT_KILL_FOCUS, &Q7XPasswordFormDlg::onPasswordFocusLost,
                                         this);
    // The returned connection is kept, and disconnectComponents ends it through that object
    // instead of naming the method again.
    m_closeConnection = m_closeButton->connectQ7ButtonAction(
        Q7ButtonAction::PRESSED, &Q7XPasswordFormDlg::onCloseButton, this);
}

void Q7XPasswordFormDlg::disconnectComponents()
{
    // While nothing is connected this returns before touching a field, so repeated calls do no
    // harm.
    if (!m_connected) {
        return;
    }
    m_connected = false;
    Unbind(wxEVT_BUTTON, &Q7XPasswordFormDlg::onSubmitButton, this, m_form.submitId);
    m_emailField->getTextCtrl()->Unbind(wxEVT_TEXT, &Q7XPasswordFormDlg::onEmailChanged, this);
    if (m_verifyEmailField != nullptr) {
        m_verifyEmailField->getTextCtrl()->Unbind(wxEVT_TEXT,
                                                  &Q7XPasswordFormDlg::onVerifyEmailChanged, this);
    }
    m_verifyPasswordField->getTextCtrl()->Unbind(wxEVT_TEXT_ENTER,
                                                 &Q7XPasswordFormDlg::onEnterPressed, this);
    m_passwordField->getTextCtrl()->Unbind(wxEVT_TEXT, &Q7XPasswordFormDlg::onPasswordChanged,
                                           this);
    m_verifyPasswordField->getTextCtrl()->Unbind(
        wxEVT_TEXT, &Q7XPasswordFormDlg::onVerifyPasswordChanged, this);
    m_passwordField->getTextCtrl()->Unbind(wxEVT_KILL_FOCUS,
                                           &Q7XPasswordFormDlg::onPasswordFocusLost, this);
    m_closeConnection.disconnect();
}

void Q7XPasswordFormDlg::showStoreCredentialsCheckBox(bool show)
{
    m_storeCredentialsCheckBox->Show(show);
    // The box's label is never cut: the dialog grows to it where a language needs that.
    servicedialog::fitWidthTo(*this, m_storeCredentialsCheckBox, ITEM_HEIGHT_BASE);
}

void Q7XPasswordFormDlg::setHasToStoreCredentials(bool store)
{
    m_storeCredentialsCheckBox->setSelected(store);
}

bool Q7XPasswordFormDlg::hasToStoreCredentials() const
{
    return m_storeCredentialsCheckBox->isSelected();
}

// The fields are filled through changeValue, not by typing, so the hint and the button are
// refreshed here explicitly and do not depend on a text event. Both e-mail fields get the same
// address and therefore match; an empty address leaves the submit button disabled.
void Q7XPasswordFormDlg::putEmail(const wxString& address)
{
    m_emailField->changeValue(address);
    if (m_verifyEmailField != nullptr) {
        m_verifyEmailField->changeValue(address);
    }
    updateEmailMatchHint();
    updateSubmitButtonState();
}

// Leaves the e-mail fields alone, so an address set by putEmail before the open survives.
// Credentials of an earlier open are dropped, so a cancelled dialog yields none.
void Q7XPasswordFormDlg::beforeOpen()
{
    m_policyCheck->reset();
    m_credentials = Credentials();
    if (m_emailMismatchHint != nullptr) {
        m_emailMismatchHint->Hide();
    }
    m_passwordMismatchHint->Hide();
    updateSubmitButtonState();
    // The field is empty: the service's answer lists all rules.
    validatePasswordPolicyNow();
    relayout();
}

// Empties the fields but not m_credentials, which the caller still has to read after ok. The check
// is stopped before the field it watches is emptied.
void Q7XPasswordFormDlg::beforeClose()
{
    m_policyCheck->stop();
    m_emailField->reset();
    if (m_verifyEmailField != nullptr) {
        m_verifyEmailField->reset();
        // Exists whenever the second e-mail field does, as createComponents makes them together.
        m_emailMismatchHint->Hide();
    }
    m_passwordField->reset();
    m_verifyPasswordField->reset();
    m_passwordMismatchHint->Hide();
}

// Goes further than beforeClose by dropping the credentials too, and closes nothing. With the
// address empty, the final update leaves the submit button disabled.
void Q7XPasswordFormDlg::emptyFields()
{
    m_credentials = Credentials();
    m_emailField->reset();
    if (m_verifyEmailField != nullptr) {
        m_verifyEmailField->reset();
    }
    m_passwordField->reset();
    m_verifyPasswordField->reset();
    updateEmailMatchHint();
    updatePasswordMatchHint();
    updateSubmitButtonState();
}

// True for "abc" and "abc"; false for "abc" and "abd", for "abc" and an empty field, and for two
// empty fields. The comparison is case-sensitive.
bool Q7XPasswordFormDlg::sameAndNotEmpty(const Q7TextCtrl* first, const Q7TextCtrl* second)
{
    const FormFieldText a(first);
    const FormFieldText b(second);
    return !a.get().empty() && !b.get().empty() && a.get() == b.get();
}

bool Q7XPasswordFormDlg::emailsMatchAndNotEmpty() const
{
    // With a single e-mail field there is nothing to compare, so a filled field is enough.
    if (m_verifyEmailField == nullptr) {
        return !m_emailField->isEmpty();
    }
    return sameAndNotEmpty(m_emailField, m_verifyEmailField);
}

// Gives false while either field is empty, so the submit button stays disabled until both
// passwords are filled and equal.
bool Q7XPasswordFormDlg::passwordsMatchOrIncomplete() const
{
    return sameAndNotEmpty(m_passwordField, m_verifyPasswordField);
}

void Q7XPasswordFormDlg::updateMatchHint(Q7ExtendedLabel* hint, Q7TextCtrl* first,
                                         Q7TextCtrl* second)
{
    // Must come before the fields are read: in a form without e-mail confirmation the second field
    // is null along with the hint.
    if (hint == nullptr) {
        return;
    }
    const FormFieldText a(first);
    const FormFieldText b(second);
    // An unfinished pair is no mismatch: "abc" beside an empty field shows nothing, "abc" beside
    // "ab" shows the hint.
    const bool show = !a.get().empty() && !b.get().empty() && a.get() != b.get();
    // Lays out only on a change, since this runs on each text event. Typing "abc" to confirm "abc"
    // causes two layouts: "a" shows the hint, "ab" changes nothing and "abc" hides it.
    if (hint->IsShown() != show) {
        hint->Show(show);
        relayout();
    }
}

void Q7XPasswordFormDlg::updateEmailMatchHint()
{
    updateMatchHint(m_emailMismatchHint, m_emailField, m_verifyEmailField);
}

void Q7XPasswordFormDlg::updatePasswordMatchHint()
{
    updateMatchHint(m_passwordMismatchHint, m_passwordField, m_verifyPasswordField);
}

void Q7XPasswordFormDlg::updateSubmitButtonState()
{
    // All three conditions must hold. The two passwords are read last, and only if the first two
    // pass.
    m_submitButton->Enable(emailsMatchAndNotEmpty() && m_policyCheck->allowsSubmit() &&
                           passwordsMatchOrIncomplete());
}

void Q7XPasswordFormDlg::validatePasswordPolicyNow()
{
    m_policyCheck->validatePasswordPolicyNow();
}

// Repeats the checks behind the submit button, because Enter in the confirmation field gets here
// without looking at the button's state.
void Q7XPasswordFormDlg::validateAndSubmit()
{
    const bool valid = servicedialog::validateTextFields(*this);
    wxString password = m_passwordField->GetValue();
    wxString confirmation = m_verifyPasswordField->GetValue();
    // Two empty passwords would compare equal, so refusing them is up to validateTextFields.
    const bool accepted = valid &&
                          (m_verifyEmailField == nullptr ||
                           m_emailField->GetValue() == m_verifyEmailField->GetValue()) &&
                          password == confirmation && m_policyCheck->allowsSubmit();
    if (accepted) {
        // Has to happen before the wipe below, which destroys the text it reads.
        m_credentials = Credentials(m_emailField->GetValue().utf8_string(), SecretValue(password));
    }
    // Both local copies are wiped whether the entry was accepted or not, and before ok closes the
    // dialog.
    SecretValue::WipeString(password);
    SecretValue::WipeString(confirmation);
    if (accepted) {
        ok();
        return;
    }
    servicedialog::notifyHidden(*this, languageStringOrKey(m_form.validationFailedKey));
    // After a refusal the user types both passwords again while the address stays. The two updates
    // then hide the mismatch hint and disable the button.
    m_passwordField->reset();
    m_verifyPasswordField->reset();
    updatePasswordMatchHint();
    updateSubmitButtonState();
}

void Q7XPasswordFormDlg::onSubmitButton(wxCommandEvent&)
{
    validateAndSubmit();
}

void Q7XPasswordFormDlg::onEmailChanged(wxCommandEvent& event)
{
    updateEmailMatchHint();
    updateSubmitButtonState();
    event.Skip();
}

void Q7XPasswordFormDlg::onVerifyEmailChanged(wxCommandEvent& event)
{
    // The shared handler also skips the event, so it is not skipped again here.
    onEmailChanged(event);
}

void Q7XPasswordFormDlg::onEnterPressed(wxCommandEvent&)
{
    validateAndSubmit();
}

void Q7XPasswordFormDlg::onPasswordChanged(wxCommandEvent& event)
{
    // The check hears of the new text first, because updateSubmitButtonState asks it for
    // allowsSubmit.
    m_policyCheck->onPasswordChanged();
    updatePasswordMatchHint();
    updateSubmitButtonState();
    event.Skip();
}

// The policy check is not told, since it watches the first password field.
void Q7XPasswordFormDlg::onVerifyPasswordChanged(wxCommandEvent& event)
{
    updatePasswordMatchHint();
    updateSubmitButtonState();
    event.Skip();
}

void Q7XPasswordFormDlg::onPasswordFocusLost(wxFocusEvent& event)
{
    m_policyCheck->onPasswordFocusLost();
    // wxWidgets expects focus events to be skipped, so that the native control can finish its own
    // focus handling.
    event.Skip();
}

SlotResult Q7XPasswordFormDlg::onCloseButton(Q7ButtonActionSlotData)
{
    cancel();
    return SlotResult::NEXT_SLOT;
}
