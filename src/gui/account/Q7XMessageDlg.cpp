/*
 * Shows a list of service messages as one HTML page in a fixed-size dialog with a mark-as-read box
 * and an OK button. The factory creates the controls, lays them out, connects the two buttons and
 * only then fills the view, since each later step uses controls made by the first. The messages
 * are turned into a single string by pageOf and are not kept. OK and the close button differ just
 * in the result they close with; the state of the box is read separately by the caller.
 */
#include "gui/account/Q7XMessageDlg.h"

#include "data/Q7XMessage.h"
#include "gui/account/Q7XServiceHtmlView.h"
#include "gui/account/ServiceDialogParts.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/draw/ScrollBar.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"

#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

// Used for both width and height, so the dialog is square: 600 base units a side, or 500 for the
// xsmall size.
const BaseSize<int> NEWS_DIALOG_SIZE = BaseSize<int>(600).xsmall(500);

}  // namespace

Q7XMessageDlg* Q7XMessageDlg::create(wxTopLevelWindow* parent,
                                     const std::list<Q7XMessage>& messages)
{
    auto* dialog = new Q7XMessageDlg(parent);
    dialog->createComponents();
    dialog->layoutComponents();
    dialog->connectComponents();
    dialog->setMessages(messages);
    return dialog;
}

Q7XMessageDlg::Q7XMessageDlg(wxTopLevelWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxBORDER_NONE | wxSTAY_ON_TOP, "dialog"),
      Q7DialogBase(this)
{
    ServiceDialogParts::setUp(*this);
}

// The buttons are disconnected before tearDown, the counterpart of the setUp call in the
// constructor.
Q7XMessageDlg::~Q7XMessageDlg()
{
    disconnectComponents();
    ServiceDialogParts::tearDown(*this);
}

// Reads the live control, so ask before the dialog is destroyed. The answer does not depend on how
// the dialog was closed: a ticked box still gives true after a cancel.
bool Q7XMessageDlg::isMarkAsRead() const
{
    return m_markAsReadCheckBox->isSelected();
}

void Q7XMessageDlg::createComponents()
{
    wxPanel* content = getContentPanel();
    m_closeButton = ServiceDialogParts::createCloseButton(content);
    m_htmlView = new Q7XServiceHtmlView(content, wxID_ANY, wxBORDER_NONE);
    // Gives the scroll bar the panel's background, so that it does not stand out beside the page.
    m_htmlView->getScrollBar()->SetBackgroundColour(content->GetBackgroundColour());
    m_markAsReadCheckBox = ServiceDialogParts::createCheckBox(
        content, languageStringOrKey("Q7X_MARK_MESSAGES_AS_READ"),
        THEME_SERVICE_IMAGE_LABEL_BUTTON);
    m_okButton = Q7Button::createLabelButton(content, languageStringOrKey("OK"),
                                             THEME_SERVICE_FILLED_BUTTON);
}

void Q7XMessageDlg::layoutComponents()
{
    getStyles()->setScaledWidth(NEWS_DIALOG_SIZE);
    getStyles()->setScaledHeight(NEWS_DIALOG_SIZE);
    wxPanel* content = getContentPanel();

    auto* column = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(column, ITEM_HEIGHT_BASE);
    ServiceDialogParts::addHeaderRow(*this, column, m_closeButton);

    auto* caption = new Q7ExtendedLabel(content, languageStringOrKey("Q7X_NEWS"));
    caption->setFont(FONT_33);
    caption->setTextColor(DIALOG_TEXT_CLR);
    // The caption may use the dialog's width less its left and right margins: on a 600 wide dialog
    // that is 600 minus twice the item height, all scaled alike.
    caption->defineBestSize(ScalingSizes<int>::scale(NEWS_DIALOG_SIZE) -
                            2 * ScalingSizes<int>::scale(ITEM_HEIGHT_BASE));
    addScalableBorderItem(column->Add(caption, 0, wxLEFT | wxRIGHT), ITEM_HEIGHT_BASE);
    ServiceDialogParts::addHtmlRow(*this, column, m_htmlView);

    addScalableBorderItem(column->Add(m_markAsReadCheckBox, 0, wxLEFT), ITEM_HEIGHT_BASE);
    addScalableSpacer(column, ITEM_HEIGHT_BASE);
    addScalableBorderItem(column->Add(m_okButton, 0, wxEXPAND | wxLEFT | wxRIGHT),
                          ITEM_HEIGHT_BASE);
    addScalableSpacer(column, ITEM_HEIGHT_BASE);
    content->SetSizer(column);
    updatePPI();
}

void Q7XMessageDlg::connectComponents()
{
    m_closeButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED, &Q7XMessageDlg::onCloseButton,
                                         this);
    m_okButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED, &Q7XMessageDlg::onOkButton, this);
}

void Q7XMessageDlg::disconnectComponents()
{
    m_closeButton->disconnect(Q7ButtonAction::PRESSED, &Q7XMessageDlg::onCloseButton, this);
    m_okButton->disconnect(Q7ButtonAction::PRESSED, &Q7XMessageDlg::onOkButton, this);
}

// Keeps the order of the list and wraps each message in a block of its own. An empty list gives
// just the empty page frame.
std::string Q7XMessageDlg::pageOf(const std::list<Q7XMessage>& messages)
{
    // The service's markup stays markup; the view fetches nothing it names.
    std::string page = "<html><body>";
    for (const Q7XMessage& message : messages) {
        page += "<div><p><strong>" + message.getDate() + "</strong></p><h3>" + message.getTitle() +
                "</h3><p>" + message.getMessage() + "</p></div>";
    }
    return page + "</body></html>";
}

// Needs m_htmlView, so it can run only after createComponents. Each call passes a complete page,
// not an addition to the one before.
void Q7XMessageDlg::setMessages(const std::list<Q7XMessage>& messages)
{
    m_htmlView->SetPage(Converter::str2wxstr(pageOf(messages)));
    Layout();
}

SlotResult Q7XMessageDlg::onCloseButton(Q7ButtonActionSlotData /*data*/)
{
    cancel();
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XMessageDlg::onOkButton(Q7ButtonActionSlotData /*data*/)
{
    ok();
    return SlotResult::NEXT_SLOT;
}
