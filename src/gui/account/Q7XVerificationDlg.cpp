#include "gui/account/Q7XVerificationDlg.h"

#include "gui/account/ServiceDialogSupport.h"
#include "gui/controls/NonEmptyValidator.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/painted/wxPGFComponent.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "services/transcription/Q7XClient.h"
#include "settings/PreferenceManager.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

Q7XVerificationDlg* Q7XVerificationDlg::create(wxTopLevelWindow* parent)
{
    auto* dialog = new Q7XVerificationDlg(parent);
    dialog->createComponents();
    dialog->layoutComponents();
    dialog->connectComponents();
    return dialog;
}

Q7XVerificationDlg::Q7XVerificationDlg(wxTopLevelWindow* parent)
    : wxDialog(parent, wxID_ANY, languageStringOrKey("Q7X_ACCOUNT"), wxDefaultPosition,
               wxDefaultSize, wxBORDER_NONE | wxSTAY_ON_TOP, "dialog"),
      Q7DialogBase(this)
{
    setModal(true);
    setCenterAlways(true);
    setCloseOnEscape(true);
    setMoveable(true);
}

Q7XVerificationDlg::~Q7XVerificationDlg()
{
    disconnectComponents();
}

void Q7XVerificationDlg::createComponents()
{
    m_closeButton = servicedialog::createCloseButton(*this);
    m_noticeLabel = createCaptionLabel(languageStringOrKey("Q7X_EMAIL_SENT"));
    m_lineLabel = createCaptionLabel(wxString());
    m_codeLabel = createCaptionLabel(languageStringOrKey("Q7X_REQUEST_CODE"));
    m_codeField = createTextCtrl(CODE_FIELD_ID);
    m_codeField->getTextCtrl()->SetValidator(NonEmptyValidator());
    m_confirmButton = createButton(CONFIRM_BUTTON_ID, languageStringOrKey("Q7X_DO_CONFIRM"),
                                   THEME_SERVICE_FILLED_BUTTON);
    m_resendLink = servicedialog::createLink(getContentPanel(), wxID_ANY,
                                             languageStringOrKey("Q7X_RESEND_CODE"),
                                             MANAGER_HEADLINE_TEXT_CLR, *wxWHITE);
    m_headline = servicedialog::createHeadline(*this, languageStringOrKey("Q7X_ACCOUNT"));
    // Typing starts in the code field.
    setFocusWindowAfterShow(m_codeField->getTextCtrl());
}

void Q7XVerificationDlg::layoutComponents()
{
    getStyles()->setScaledWidth(servicedialog::DIALOG_WIDTH_BASE);

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(m_headline, 0, wxALIGN_CENTER_VERTICAL);
    header->AddStretchSpacer();
    header->Add(m_closeButton, 0, wxALIGN_CENTER_VERTICAL);
    addScalableBorderItem(column->Add(header, 0, wxEXPAND | wxBOTTOM), ITEM_HEIGHT_BASE);
    addScalableBorderItem(column->Add(m_noticeLabel, 0, wxEXPAND | wxBOTTOM),
                          DIALOG_ROW_SPACE_BASE);
    addScalableBorderItem(column->Add(m_lineLabel, 0, wxEXPAND | wxBOTTOM), ITEM_HEIGHT_BASE);
    addScalableBorderItem(column->Add(m_codeLabel, 0, wxEXPAND | wxBOTTOM), DIALOG_ROW_SPACE_BASE);
    addScalableBorderItem(column->Add(m_codeField, 0, wxEXPAND | wxBOTTOM), DIALOG_ROW_SPACE_BASE);
    auto* confirmRow = new wxBoxSizer(wxHORIZONTAL);
    confirmRow->Add(m_confirmButton, 1);
    column->Add(confirmRow, 0, wxEXPAND);
    addScalableSpacer(column, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    auto* resendRow = new wxBoxSizer(wxHORIZONTAL);
    resendRow->AddStretchSpacer();
    resendRow->Add(m_resendLink, 0);
    column->Add(resendRow, 0, wxEXPAND);
    getContentPanel()->SetSizer(column);

    setPadding(ITEM_HEIGHT_BASE);
    m_resendLink->updatePPI();
    updatePPI();
}

void Q7XVerificationDlg::connectComponents()
{
    Bind(wxEVT_BUTTON, &Q7XVerificationDlg::onConfirm, this, CONFIRM_BUTTON_ID);
    m_codeField->getTextCtrl()->Bind(wxEVT_TEXT_ENTER, &Q7XVerificationDlg::onConfirm, this);
    Q7XClient::getInstance()->connectQ7XEvent(Q7XEvent::LOGGED_OUT,
                                              &Q7XVerificationDlg::onLoggedOut, this);
    m_resendLink->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &Q7XVerificationDlg::onResend,
                                        this);
    m_closeButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED, &Q7XVerificationDlg::onClose,
                                         this);
}

void Q7XVerificationDlg::disconnectComponents()
{
    Unbind(wxEVT_BUTTON, &Q7XVerificationDlg::onConfirm, this, CONFIRM_BUTTON_ID);
    m_codeField->getTextCtrl()->Unbind(wxEVT_TEXT_ENTER, &Q7XVerificationDlg::onConfirm, this);
    Q7XClient::getInstance()->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT,
                                                 &Q7XVerificationDlg::onLoggedOut, this);
    m_resendLink->disconnect(Q7CanvasAction::LEFT_CLICK, &Q7XVerificationDlg::onResend, this);
    m_closeButton->disconnect(Q7ButtonAction::PRESSED, &Q7XVerificationDlg::onClose, this);
}

int Q7XVerificationDlg::open(const wxString& line, unsigned int codeLength, const wxString& title)
{
    setTitle(title);
    m_codeField->reset();
    m_codeField->getTextCtrl()->SetMaxLength(codeLength);
    m_lineLabel->setLabel(line, true);
    return Q7DialogBase::open(wxDefaultPosition);
}

wxString Q7XVerificationDlg::getSecurityCode() const
{
    return m_codeField->GetValue();
}

void Q7XVerificationDlg::setTitle(const wxString& title)
{
    m_headline->setLabel(title, true);
}

void Q7XVerificationDlg::beforeOpen()
{
    relayout();
}

void Q7XVerificationDlg::onConfirm(wxCommandEvent& /*event*/)
{
    validateAndConfirm();
}

void Q7XVerificationDlg::validateAndConfirm()
{
    if (!servicedialog::validateTextFields(*this)) {
        servicedialog::notifyHidden(*this,
                                    languageStringOrKey("Q7X_REQUEST_CODE_VALIDATION_FAILED"));
        return;
    }
    // The code stays in the field for `getSecurityCode`.
    ok();
}

SlotResult Q7XVerificationDlg::onLoggedOut(Q7XEventSlotData /*data*/)
{
    setTitle(languageStringOrKey("Q7X_SPEECH_RECOGNITION"));
    m_codeField->reset();
    m_lineLabel->setLabel(wxString(), true);
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XVerificationDlg::onResend(Q7CanvasActionSlotData /*data*/)
{
    close(RESEND);
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XVerificationDlg::onClose(Q7ButtonActionSlotData /*data*/)
{
    cancel();
    return SlotResult::NEXT_SLOT;
}
