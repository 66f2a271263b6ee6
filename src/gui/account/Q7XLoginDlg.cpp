/*
 * Builds a borderless modal form for an e-mail address and a password and turns a valid entry into
 * credentials. The factory creates the controls first, because layout and event binding both use
 * them. Its owner may preset fields before an open; beforeOpen drops old credentials and picks the
 * focus from those presets. The login button and Enter both end in validateAndLogin, which either
 * closes the dialog with ok or calls the submit handler and leaves it open in its working state.
 * The links and the close button just close it, each with its own result.
 */
#include "gui/account/Q7XLoginDlg.h"

#include "gui/account/ServiceDialogSupport.h"
#include "gui/controls/EmailValidator.h"
#include "gui/controls/NonEmptyValidator.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/wxPGFComponent.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "services/transcription/Q7XClient.h"
#include "settings/PreferenceManager.h"

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

const BaseSize<wxSize> CHECKBOX_IMAGE_SIZE_BASE(wxSize(20, 20));

}  // namespace

Q7XLoginDlg* Q7XLoginDlg::create(wxTopLevelWindow* parent)
{
    auto* dialog = new Q7XLoginDlg(parent);
    dialog->createComponents();
    dialog->layoutComponents();
    dialog->connectComponents();
    return dialog;
}

Q7XLoginDlg::Q7XLoginDlg(wxTopLevelWindow* parent)
    : wxDialog(parent, wxID_ANY, languageStringOrKey("Q7X_LOGIN"), wxDefaultPosition, wxDefaultSize,
               wxBORDER_NONE | wxSTAY_ON_TOP, "dialog"),
      Q7DialogBase(this)
{
    setModal(true);
    setCenterAlways(true);
    setCloseOnEscape(true);
    setMoveable(true);
}

// Runs while the child windows still exist, because the wxWindow base destructor deletes them
// after this body. So the handlers can still be unbound here, and the password field is emptied
// even when the dialog is destroyed without a close.
Q7XLoginDlg::~Q7XLoginDlg()
{
    disconnectComponents();
    m_passwordField->reset();
}

void Q7XLoginDlg::createComponents()
{
    wxPanel* content = getContentPanel();
    m_closeButton = servicedialog::createCloseButton(*this);
    m_emailLabel = createCaptionLabel(languageStringOrKey("Q7X_ACCOUNT_EMAIL"));
    m_emailField = createTextCtrl(EMAIL_FIELD_ID);
    // SetValidator stores a clone, so a temporary is enough.
    m_emailField->getTextCtrl()->SetValidator(EmailValidator());
    m_passwordLabel = createCaptionLabel(languageStringOrKey("Q7X_PASSWORD"));
    // wxTE_PROCESS_ENTER makes the control send wxEVT_TEXT_ENTER; without it the binding in
    // connectComponents would not fire and Enter would not log in.
    m_passwordField = new Q7TextCtrl(content, PASSWORD_FIELD_ID, wxString(),
                                     wxTE_PASSWORD | wxTE_PROCESS_ENTER | wxBORDER_NONE);
    m_passwordField->setHeightBase(BUTTON_HEIGHT_BASE);
    m_passwordField->getTextCtrl()->SetValidator(NonEmptyValidator());
    // A toggle button serves as the check box: its selected state is the answer and the toggle
    // image shows it. hasToStoreCredentials reads that state without asking whether the box is
    // visible.
    m_storeBox = Q7Button::createImageLabelButton(
        content, wxID_ANY, languageStringOrKey("Q7X_STORE_CREDENTIALS"),
        THEME_SERVICE_IMAGE_LABEL_BUTTON, ImageResources::CHECKBOX_WHITE, CHECKBOX_IMAGE_SIZE_BASE);
    m_storeBox->enableToggleButton(true);
    m_storeBox->setToggleImg(ImageResources::CHECKBOX_CHECKED_WHITE);
    m_storeBox->Show(false);
    m_loginButton = createButton(LOGIN_BUTTON_ID, languageStringOrKey("Q7X_DO_LOGIN"),
                                 THEME_SERVICE_FILLED_BUTTON);
    m_workingLabel = createCaptionLabel(languageStringOrKey("Q7X_LOGIN_WORKING"));
    m_workingLabel->Show(false);
    m_passwordLostLink =
        servicedialog::createLink(content, wxID_ANY, languageStringOrKey("Q7X_PASSWORD_LOST"),
                                  DIALOG_SECONDARY_TEXT_CLR, *wxWHITE);
    m_noAccountText = servicedialog::createLink(
        content, wxID_ANY, languageStringOrKey("Q7X_NO_ACCOUNT"), *wxWHITE, wxNullColour);
    m_registerLink =
        servicedialog::createLink(content, REGISTER, languageStringOrKey("Q7X_REGISTER"),
                                  Q7X_LINK_ON_DARK_BG_CLR, Q7X_LINK_HOVER_ON_DARK_BG_CLR);
}

// Stacks the rows in one vertical sizer. Items are added without a border width: the wxTOP and
// wxBOTTOM flags name the sides, and addScalableBorderItem gets the margin in base units instead
// of fixed pixels.
void Q7XLoginDlg::layoutComponents()
{
    getStyles()->setScaledWidth(servicedialog::DIALOG_WIDTH_BASE);

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(servicedialog::createHeadline(*this, languageStringOrKey("Q7X_ACCOUNT")), 0,
                wxALIGN_CENTER_VERTICAL);
    header->AddStretchSpacer();
    header->Add(m_closeButton, 0, wxALIGN_CENTER_VERTICAL);
    addScalableBorderItem(column->Add(header, 0, wxEXPAND | wxBOTTOM), ITEM_HEIGHT_BASE);
    addScalableBorderItem(column->Add(m_emailLabel, 0, wxEXPAND | wxBOTTOM),
                          DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    addScalableBorderItem(column->Add(m_emailField, 0, wxEXPAND | wxBOTTOM), DIALOG_ROW_SPACE_BASE);
    addScalableBorderItem(column->Add(m_passwordLabel, 0, wxEXPAND | wxBOTTOM),
                          DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    column->Add(m_passwordField, 0, wxEXPAND);
    addScalableBorderItem(column->Add(m_storeBox, 0, wxTOP | wxBOTTOM), DIALOG_ROW_SPACE_BASE);
    addScalableSpacer(column, ITEM_HEIGHT_BASE);
    auto* loginRow = new wxBoxSizer(wxHORIZONTAL);
    loginRow->Add(m_loginButton, 1);
    column->Add(loginRow, 0, wxEXPAND);
    addScalableBorderItem(column->Add(m_workingLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP),
                          DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    addScalableSpacer(column, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    auto* lostRow = new wxBoxSizer(wxHORIZONTAL);
    // The stretch spacer takes the free width and so pushes the link to the right edge.
    lostRow->AddStretchSpacer();
    lostRow->Add(m_passwordLostLink, 0);
    column->Add(lostRow, 0, wxEXPAND);
    addScalableSpacer(column, DIALOG_ROW_SPACE_BASE);
    auto* registerRow = new wxBoxSizer(wxHORIZONTAL);
    registerRow->Add(m_noAccountText, 0);
    addScalableSpacer(registerRow, BUTTON_SPACE_BASE);
    registerRow->Add(m_registerLink, 0);
    column->Add(registerRow, 0);
    getContentPanel()->SetSizer(column);

    setPadding(ITEM_HEIGHT_BASE);
    for (wxPGFComponent* component : {m_passwordLostLink, m_noAccountText, m_registerLink}) {
        component->updatePPI();
    }
    updatePPI();
}

void Q7XLoginDlg::connectComponents()
{
    // Bound to the button's id, so clicks on other buttons in the dialog do not start a login.
    Bind(wxEVT_BUTTON, &Q7XLoginDlg::onLogin, this, LOGIN_BUTTON_ID);
    Bind(wxEVT_CHAR_HOOK, &Q7XLoginDlg::onQuitKey, this);
    m_passwordField->getTextCtrl()->Bind(wxEVT_TEXT_ENTER, &Q7XLoginDlg::onLogin, this);
    // The client is a shared instance, so this slot has to be removed before the dialog dies;
    // otherwise a later logout would call into a deleted object.
    Q7XClient::getInstance()->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &Q7XLoginDlg::onLoggedOut,
                                              this);
    // Only these two texts act on a click; m_noAccountText gets no action.
    m_passwordLostLink->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK,
                                              &Q7XLoginDlg::onPasswordLost, this);
    m_registerLink->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &Q7XLoginDlg::onRegister,
                                          this);
    m_closeButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED, &Q7XLoginDlg::onClose, this);
}

// Mirrors connectComponents entry by entry. Unbind finds a handler only by the same event type,
// method, object and id that Bind received, so a change there needs the same change here.
void Q7XLoginDlg::disconnectComponents()
{
    Unbind(wxEVT_BUTTON, &Q7XLoginDlg::onLogin, this, LOGIN_BUTTON_ID);
    Unbind(wxEVT_CHAR_HOOK, &Q7XLoginDlg::onQuitKey, this);
    m_passwordField->getTextCtrl()->Unbind(wxEVT_TEXT_ENTER, &Q7XLoginDlg::onLogin, this);
    Q7XClient::getInstance()->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &Q7XLoginDlg::onLoggedOut,
                                                 this);
    m_passwordLostLink->disconnect(Q7CanvasAction::LEFT_CLICK, &Q7XLoginDlg::onPasswordLost, this);
    m_registerLink->disconnect(Q7CanvasAction::LEFT_CLICK, &Q7XLoginDlg::onRegister, this);
    m_closeButton->disconnect(Q7ButtonAction::PRESSED, &Q7XLoginDlg::onClose, this);
}

void Q7XLoginDlg::showStoreCredentialsCheckBox(bool show)
{
    m_storeBox->Show(show);
    // The box's label is never cut: the dialog grows to it where a language needs that.
    servicedialog::fitWidthTo(*this, m_storeBox, ITEM_HEIGHT_BASE);
}

void Q7XLoginDlg::setHasToStoreCredentials(bool store)
{
    m_storeBox->setSelected(store);
}

bool Q7XLoginDlg::hasToStoreCredentials() const
{
    return m_storeBox->isSelected();
}

void Q7XLoginDlg::setCredentials(const Credentials& credentials)
{
    m_emailField->changeValue(wxString::FromUTF8(credentials.getUser()));
    // The plain text is needed just long enough to fill the field, then the local string is wiped.
    wxString password = credentials.getPassword().GetAsString();
    m_passwordField->changeValue(password);
    SecretValue::WipeString(password);
    // Tells the next beforeOpen to keep the password, which it would otherwise empty.
    m_preset = true;
}

void Q7XLoginDlg::setEmail(const wxString& email)
{
    m_emailField->changeValue(email);
    // An empty address clears the field but does not count as a preset, so the next open focuses
    // the e-mail field.
    m_emailPreset = !email.empty();
}

wxString Q7XLoginDlg::getEmail() const
{
    return m_emailField->GetValue();
}

// Presets hold for one open. After setCredentials the first open keeps the password and focuses
// the login button; a second open without new presets empties the password and focuses the e-mail
// field. If both setters were called, m_preset wins over m_emailPreset.
void Q7XLoginDlg::beforeOpen()
{
    m_credentials = Credentials();
    // Re-enables the controls that a submitted login left disabled, since closing does not reset
    // the working state.
    showWorking(false);
    if (m_preset) {
        setFocusWindowAfterShow(m_loginButton);
        m_preset = false;
    } else {
        setFocusWindowAfterShow(m_emailPreset ? m_passwordField->getTextCtrl()
                                              : m_emailField->getTextCtrl());
        m_passwordField->reset();
    }
    m_emailPreset = false;
    relayout();
}

// Empties the password alone: the address stays readable through getEmail, and m_credentials stays
// for the caller to fetch.
void Q7XLoginDlg::beforeClose()
{
    m_passwordField->reset();
}

void Q7XLoginDlg::showWorking(bool working)
{
    // Without a change of state there is nothing to enable, show or lay out again.
    if (working == m_working) {
        return;
    }
    m_working = working;
    // The element type is spelled out because the pointers have different classes, from which a
    // plain braced list could not deduce one type.
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{m_emailField, m_passwordField, m_storeBox, m_loginButton,
                                          m_passwordLostLink, m_registerLink}) {
        control->Enable(!working);
    }
    m_workingLabel->Show(working);
    relayout();
}

void Q7XLoginDlg::onLogin(wxCommandEvent& /*event*/)
{
    if (!m_working) {
        validateAndLogin();
    }
}

void Q7XLoginDlg::onQuitKey(wxKeyEvent& event)
{
    wxFrame* frame = quitKeyTarget(GetParent(), event);
    // A null target means the key is not for quitting. Skip passes it on; a char hook that does
    // not skip keeps the key from the focused field.
    if (frame == nullptr) {
        event.Skip();
        return;
    }
    close(wxID_CANCEL);
    // Queued instead of sent, so the main window handles the command later from the event loop and
    // not nested inside this handler. wxQueueEvent takes ownership of the new event.
    wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, wxID_EXIT));
}

void Q7XLoginDlg::validateAndLogin()
{
    if (!servicedialog::validateTextFields(*this)) {
        servicedialog::notifyHidden(*this, languageStringOrKey("Q7X_LOGIN_VALIDATION_FAILED"));
        return;
    }
    // The address goes on as typed: the service decides about case and blanks.
    const wxString email = m_emailField->GetValue();
    wxString password = m_passwordField->GetValue();
    m_credentials = Credentials(email.utf8_string(), SecretValue(password));
    SecretValue::WipeString(password);
    // Without a handler the result travels through the close: the caller reads getCredentials
    // after ok.
    if (!m_submit) {
        ok();
        return;
    }
    // The close button keeps the focus and Escape keeps working: both cancel.
    m_closeButton->SetFocus();
    // The working state is set before the handler runs, and the handler call is the last
    // statement, so nothing here touches the dialog's state after a handler that closes it.
    showWorking(true);
    m_submit(m_credentials, hasToStoreCredentials());
}

// Drops both copies of the entry, the stored credentials and the field's text, whether or not the
// dialog is open.
SlotResult Q7XLoginDlg::onLoggedOut(Q7XEventSlotData /*data*/)
{
    m_credentials = Credentials();
    m_passwordField->reset();
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XLoginDlg::onPasswordLost(Q7CanvasActionSlotData /*data*/)
{
    close(PASSWORD_LOST);
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XLoginDlg::onRegister(Q7CanvasActionSlotData /*data*/)
{
    close(REGISTER);
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XLoginDlg::onClose(Q7ButtonActionSlotData /*data*/)
{
    // Also reachable during a submitted login, because showWorking leaves the close button
    // enabled.
    cancel();
    return SlotResult::NEXT_SLOT;
}
