/*
 * Builds and runs a modal-style terms dialog in separate steps: `create` constructs it, makes the
 * controls, lays them out, connects their events and loads the terms. The check box is the gate of
 * the flow, since the accept button is enabled only while the box is selected; accepting ends in
 * `ok` and the close button in `cancel`. The links open pages through `ServiceBrowser` and leave
 * the dialog open. The link to the changes exists in update mode only, so the code that styles,
 * connects or disconnects it tests the pointer first.
 */
#include "gui/account/Q7XAcceptAgbDlg.h"

#include "gui/account/Q7XServiceHtmlView.h"
#include "gui/account/ServiceBrowser.h"
#include "gui/account/ServiceDialogParts.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/PaintedLabel.h"
#include "gui/painted/wxPGFComponent.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"

#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

const BaseSize<int> DIALOG_WIDTH = BaseSize<int>(610).xsmall(510);
const BaseSize<int> DIALOG_HEIGHT = BaseSize<int>(800).xsmall(600);
const BaseSize<int> CHANGES_LINK_HEIGHT(28);
const BaseSize<int> PRIVACY_LINK_MARGIN_TOP(2);

wxPGFComponent* createLink(wxWindow* parent, const wxString& textKey)
{
    return wxPGFComponent::create(parent, wxID_ANY,
                                  new PaintedLabel(languageStringOrKey(textKey), wxString()));
}

}  // namespace

// The order of the steps matters: the layout places controls that must exist, and it also creates
// the changes link, so connecting has to follow it. The terms come last because `setAgbs` writes
// into the terms view. The constructor is private, so a dialog cannot be made without these steps.
Q7XAcceptAgbDlg* Q7XAcceptAgbDlg::create(wxTopLevelWindow* parent, const std::string& agbs,
                                         bool updateMode)
{
    auto* dialog = new Q7XAcceptAgbDlg(parent, updateMode);
    dialog->createComponents();
    dialog->layoutComponents();
    dialog->connectComponents();
    dialog->setAgbs(agbs);
    return dialog;
}

Q7XAcceptAgbDlg::Q7XAcceptAgbDlg(wxTopLevelWindow* parent, bool updateMode)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
               "dialog"),
      Q7DialogBase(this), m_updateMode(updateMode)
{
    ServiceDialogParts::setUp(*this);
}

Q7XAcceptAgbDlg::~Q7XAcceptAgbDlg()
{
    // The handlers are bound to this object, so they are disconnected first, while the controls
    // and the object's members still exist.
    disconnectComponents();
    ServiceDialogParts::tearDown(*this);
}

void Q7XAcceptAgbDlg::createComponents()
{
    wxPanel* content = getContentPanel();
    m_messageLabel = new Q7ExtendedLabel(
        content,
        languageStringOrKey(m_updateMode ? "Q7X_ACCEPT_AGB_UPDATE" : "Q7X_ACCEPT_AGB_FIRST_TIME"));
    m_messageLabel->setMultiline(true);
    // The dialog is created with `wxBORDER_NONE` and so has no title bar to move it by; the
    // message text serves as a handle instead.
    addToDragArea(m_messageLabel);

    m_closeButton = ServiceDialogParts::createCloseButton(content);

    m_termsView = new Q7XServiceHtmlView(content, wxID_ANY, wxBORDER_NONE);
    m_termsView->getScrollBar()->SetBackgroundColour(content->GetBackgroundColour());

    m_acceptCheckBox = ServiceDialogParts::createCheckBox(
        content, languageStringOrKey("Q7X_I_ACCEPT_AGB"), THEME_SERVICE_IMAGE_LABEL_BUTTON);
    setFocusWindowAfterShow(m_acceptCheckBox);

    m_acceptButton = Q7Button::createLabelButton(content, languageStringOrKey("Q7X_ACCEPT"),
                                                 THEME_SERVICE_FILLED_BUTTON);
    // Matches the check box, which the user has not ticked yet; from here on `onAcceptCheckBox`
    // keeps the two in step.
    m_acceptButton->Enable(false);

    m_privacyLink = createLink(content, "Q7X_PRIVACY_POLICY");
}

void Q7XAcceptAgbDlg::layoutComponents()
{
    getStyles()->setScaledWidth(DIALOG_WIDTH);
    getStyles()->setScaledHeight(DIALOG_HEIGHT);

    auto* column = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(column, ITEM_HEIGHT_BASE);
    ServiceDialogParts::addHeaderRow(*this, column, m_closeButton);
    // `Add` names only the sides of the border. Its width is given as a base size to
    // `addScalableBorderItem`, which takes the sizer item that `Add` returns.
    addScalableBorderItem(column->Add(m_messageLabel, 0, wxEXPAND | wxLEFT | wxRIGHT),
                          ITEM_HEIGHT_BASE);
    // The link is created here and not in `createComponents`, since it belongs to update mode
    // alone. In first-time mode `m_changesLink` stays null, which later code uses as its test.
    if (m_updateMode) {
        addScalableSpacer(column, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
        m_changesLink = createLink(getContentPanel(), "Q7X_AGB_CHANGES");
        addScalableBorderItem(column->Add(m_changesLink, 0, wxLEFT), ITEM_HEIGHT_BASE);
    }
    ServiceDialogParts::addHtmlRow(*this, column, m_termsView);

    // The box's text and the link read as one sentence.
    auto* acceptRow = new wxBoxSizer(wxHORIZONTAL);
    addScalableBorderItem(acceptRow->Add(m_acceptCheckBox, 0, wxLEFT), ITEM_HEIGHT_BASE);
    acceptRow->Add(m_privacyLink, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(acceptRow, 0);
    addScalableSpacer(column, ITEM_HEIGHT_BASE);
    addScalableBorderItem(column->Add(m_acceptButton, 0, wxEXPAND | wxLEFT | wxRIGHT),
                          ITEM_HEIGHT_BASE);
    addScalableSpacer(column, ITEM_HEIGHT_BASE);
    getContentPanel()->SetSizer(column);

    m_messageLabel->setFont(FONT_33);
    m_messageLabel->setTextColor(DIALOG_TEXT_CLR);
    // The message wraps within the dialog's width less its left and right border, each
    // `ITEM_HEIGHT_BASE` wide. Both values are scaled before the subtraction, so they are in the
    // same unit. A change of the label's border in the column above needs the same change here.
    m_messageLabel->defineBestSize(ScalingSizes<int>::scale(DIALOG_WIDTH) -
                                   2 * ScalingSizes<int>::scale(ITEM_HEIGHT_BASE));
    if (m_changesLink != nullptr) {
        m_changesLink->getStyles()
            ->setFont(FONT_4)
            .setForegroundColor(MANAGER_HEADLINE_TEXT_CLR)
            .setForegroundColorHovered(*wxWHITE)
            .setScaledHeight(CHANGES_LINK_HEIGHT)
            .setCursor(wxCursor(wxCURSOR_HAND));
        m_changesLink->updatePPI();
    }
    m_privacyLink->getStyles()
        ->setFont(FONT_3)
        .setForegroundColor(Q7X_LINK_ON_DARK_BG_CLR)
        .setForegroundColorHovered(Q7X_LINK_HOVER_ON_DARK_BG_CLR)
        .setScaledHeight(BUTTON_HEIGHT_BASE)
        .setScaledMarginTop(PRIVACY_LINK_MARGIN_TOP)
        .setCursor(wxCursor(wxCURSOR_HAND));
    m_privacyLink->updatePPI();
    updatePPI();
}

void Q7XAcceptAgbDlg::connectComponents()
{
    m_closeButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED, &Q7XAcceptAgbDlg::onCloseButton,
                                         this);
    m_acceptCheckBox->connectQ7ButtonAction(Q7ButtonAction::PRESSED,
                                            &Q7XAcceptAgbDlg::onAcceptCheckBox, this);
    m_acceptButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED, &Q7XAcceptAgbDlg::onAcceptButton,
                                          this);
    if (m_changesLink != nullptr) {
        m_changesLink->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK,
                                             &Q7XAcceptAgbDlg::onChanges, this);
    }
    m_privacyLink->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK,
                                         &Q7XAcceptAgbDlg::onPrivacyPolicy, this);
}

// Mirrors `connectComponents`: each connection made there needs its counterpart here with the same
// action, method and object.
void Q7XAcceptAgbDlg::disconnectComponents()
{
    m_closeButton->disconnect(Q7ButtonAction::PRESSED, &Q7XAcceptAgbDlg::onCloseButton, this);
    m_acceptCheckBox->disconnect(Q7ButtonAction::PRESSED, &Q7XAcceptAgbDlg::onAcceptCheckBox, this);
    m_acceptButton->disconnect(Q7ButtonAction::PRESSED, &Q7XAcceptAgbDlg::onAcceptButton, this);
    if (m_changesLink != nullptr) {
        m_changesLink->disconnect(Q7CanvasAction::LEFT_CLICK, &Q7XAcceptAgbDlg::onChanges, this);
    }
    m_privacyLink->disconnect(Q7CanvasAction::LEFT_CLICK, &Q7XAcceptAgbDlg::onPrivacyPolicy, this);
}

void Q7XAcceptAgbDlg::setAgbs(const std::string& agbs)
{
    // The terms arrive as UTF-8 bytes and are converted to a `wxString` for the view. Calling this
    // again replaces the page but leaves the check box and the accept button as they are.
    m_termsView->SetPage(Converter::str2wxstr(agbs));
    Layout();
}

SlotResult Q7XAcceptAgbDlg::onCloseButton(Q7ButtonActionSlotData /*data*/)
{
    cancel();
    return SlotResult::NEXT_SLOT;
}

// Follows the box in both directions, so clearing the tick disables the accept button again.
SlotResult Q7XAcceptAgbDlg::onAcceptCheckBox(Q7ButtonActionSlotData /*data*/)
{
    // A toggle button has switched its state before it reports the press.
    m_acceptButton->Enable(m_acceptCheckBox->isSelected());
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XAcceptAgbDlg::onAcceptButton(Q7ButtonActionSlotData /*data*/)
{
    ok();
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XAcceptAgbDlg::onChanges(Q7CanvasActionSlotData /*data*/)
{
    // The address is looked up like a text of the interface, under its own key, so it is changed
    // in the language strings and not here.
    ServiceBrowser::open(this, languageStringOrKey("Q7X_AGB_CHANGES_URI"));
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XAcceptAgbDlg::onPrivacyPolicy(Q7CanvasActionSlotData /*data*/)
{
    ServiceBrowser::open(this, languageStringOrKey("Q7X_PRIVACY_POLICY_URI"));
    return SlotResult::NEXT_SLOT;
}
