/*
 * Turns one agreement record into a borderless modal dialog. `create` runs the constructor, then
 * builds the controls, arranges them in sizers and connects the two buttons; this order matters
 * because layout and connecting use the pointers that building sets. The format methods read the
 * dialog's own copy of the record and deliver the label texts during layout. An agreement with an
 * empty text gets no HTML view, and both layout and the final page load test for that. The buttons
 * end the dialog through `cancel` or `ok`, and the destructor takes back what was connected and
 * registered.
 */
#include "gui/accountprefs/AvvDetailsDlg.h"

#include "gui/account/Q7XServiceHtmlView.h"
#include "gui/accountprefs/HtmlUtils.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/draw/ScrollBar.h"
#include "gui/images/ImageResources.h"
#include "gui/preferences/PreferencePanel.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "services/transcription/DateUtils.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

const BaseSize<int> AVV_DIALOG_WIDTH = BaseSize<int>(610).xsmall(510);
const BaseSize<int> AVV_DIALOG_HEIGHT = BaseSize<int>(700).xsmall(560);
constexpr int HTML_MIN_HEIGHT = 200;
constexpr Theme OK_BUTTON_THEME = 4;

// Bytes that are not valid UTF-8 give an empty string, so the format methods treat such a field
// like a missing one.
wxString utf8(const std::string& text)
{
    return wxString::FromUTF8(text);
}

/// `line` followed by `next`, a blank between them when both hold text.
wxString joined(const wxString& line, const wxString& next)
{
    if (next.empty()) {
        return line;
    }
    return line.empty() ? next : line + " " + next;
}

}  // namespace

AvvDetailsDlg* AvvDetailsDlg::create(wxTopLevelWindow* parent, const AvvDto& avv)
{
    auto* dialog = new AvvDetailsDlg(parent, avv);
    dialog->createComponents();
    dialog->layoutComponents();
    dialog->connectComponents();
    return dialog;
}

AvvDetailsDlg::AvvDetailsDlg(wxTopLevelWindow* parent, const AvvDto& avv)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
               "dialog"),
      Q7DialogBase(this), m_avv(avv)
{
    setModal(true);
    setCenterAlways(true);
    setCloseOnEscape(true);
    setMoveable(true);
    setBackgroundColour(*wxWHITE);
    setPadding(BaseSize<int>(1));
    // Undone in the destructor, so the registration does not outlive the dialog.
    ScrollBar::addIgnorable(this);
}

// The buttons are child windows, which the wxWidgets base class destroys after this body; their
// pointers are therefore still valid here.
AvvDetailsDlg::~AvvDetailsDlg()
{
    disconnectComponents();
    ScrollBar::removeIgnorable(this);
}

void AvvDetailsDlg::createComponents()
{
    wxPanel* content = getContentPanel();
    m_closeButton = Q7Button::createImageButton(
        content, CLOSE_BUTTON_ID, ImageResources::CLOSE_DARK, DIALOG_CLOSE_BUTTON_IMAGE_SIZE);
    m_closeButton->SetToolTip(PreferencePanel::text("CANCEL"));
    m_okButton =
        Q7Button::createLabelButton(content, -1, PreferencePanel::text("OK"), OK_BUTTON_THEME);
    if (!m_avv.html.empty()) {
        // The agreement comes from the service: shown without loading anything it names.
        m_htmlView = new Q7XServiceHtmlView(content, wxID_ANY, wxBORDER_SIMPLE);
        m_htmlView->getScrollBar()->SetBackgroundColour(content->GetBackgroundColour());
        // The width of -1 leaves the width to the sizer; just the height has a lower bound.
        m_htmlView->SetMinSize(wxSize(-1, HTML_MIN_HEIGHT));
    }
}

void AvvDetailsDlg::addPlainLabel(wxBoxSizer* sizer, const wxString& text)
{
    auto* label = new Q7ExtendedLabel(getContentPanel(), text);
    label->setFont(FONT_33);
    label->setMultiline(true);
    sizer->Add(label, 0, wxEXPAND);
}

void AvvDetailsDlg::addSpacing(wxBoxSizer* sizer)
{
    addScalableSpacer(sizer, DIALOG_ROW_SPACE_BASE);
}

void AvvDetailsDlg::layoutComponents()
{
    getStyles()->setScaledWidth(AVV_DIALOG_WIDTH);
    getStyles()->setScaledHeight(AVV_DIALOG_HEIGHT);
    wxPanel* content = getContentPanel();

    auto* column = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(column, ITEM_HEIGHT_BASE);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(header, ITEM_HEIGHT_BASE);
    auto* heading = new Q7ExtendedLabel(content, formatHeading());
    heading->setFont(FONT_2);
    heading->setTextColor(LABEL_CLR);
    heading->setMultiline(true);
    // The dialog is created with wxBORDER_NONE and so has no title bar; the heading serves as a
    // handle for moving it.
    addToDragArea(heading);
    header->Add(heading, 0);
    // Takes the free width, which pushes the close button to the right edge.
    header->AddStretchSpacer(1);
    header->Add(m_closeButton, 0);
    addScalableSpacer(header, ITEM_HEIGHT_BASE);
    addScalableBorderItem(column->Add(header, 0, wxEXPAND | wxBOTTOM), ITEM_HEIGHT_BASE);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(body, ITEM_HEIGHT_BASE);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    addPlainLabel(texts, formatStatus());
    addSpacing(texts);
    addPlainLabel(texts, formatAddressBlock());
    addSpacing(texts);
    addPlainLabel(texts, PreferencePanel::text("AVV_DETAILS_DATA_SUBJECTS_LABEL") + " " +
                             utf8(m_avv.dataSubjects));
    addSpacing(texts);
    addPlainLabel(texts, PreferencePanel::text("AVV_DETAILS_DATA_NATURE_LABEL") + " " +
                             utf8(m_avv.dataNature));
    // Proportion 1 gives the texts the width that the two side margins leave, and the multiline
    // labels wrap inside it.
    body->Add(texts, 1, wxEXPAND);
    addScalableSpacer(body, ITEM_HEIGHT_BASE);
    column->Add(body, 0, wxEXPAND);
    addSpacing(column);

    if (m_htmlView != nullptr) {
        auto* htmlRow = new wxBoxSizer(wxHORIZONTAL);
        addScalableSpacer(htmlRow, ITEM_HEIGHT_BASE);
        htmlRow->Add(m_htmlView, 1, wxEXPAND);
        // The view's scroll bar stands in the right margin.
        addScalableSpacer(htmlRow, ITEM_HEIGHT_BASE - SCROLLBAR_DEFAULT_WIDTH);
        // The agreement text takes all height the other rows leave. Without a view the stretch
        // spacer below does the same, so the OK button stays at the bottom in both cases.
        column->Add(htmlRow, 1, wxEXPAND);
        addSpacing(column);
    } else {
        column->AddStretchSpacer(1);
    }
    addScalableBorderItem(column->Add(m_okButton, 0, wxEXPAND | wxLEFT | wxRIGHT),
                          ITEM_HEIGHT_BASE);
    addScalableSpacer(column, ITEM_HEIGHT_BASE);
    content->SetSizer(column);
    if (m_htmlView != nullptr) {
        m_htmlView->SetPage(utf8(m_avv.html));
    }
    updatePPI();
}

void AvvDetailsDlg::connectComponents()
{
    m_closeButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED, &AvvDetailsDlg::onCloseButton,
                                         this);
    m_okButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED, &AvvDetailsDlg::onOkButton, this);
}

// Both pointers start as null, so the tests allow for a dialog destroyed before its buttons were
// made.
void AvvDetailsDlg::disconnectComponents()
{
    if (m_closeButton != nullptr) {
        m_closeButton->disconnect(Q7ButtonAction::PRESSED, &AvvDetailsDlg::onCloseButton, this);
    }
    if (m_okButton != nullptr) {
        m_okButton->disconnect(Q7ButtonAction::PRESSED, &AvvDetailsDlg::onOkButton, this);
    }
}

// Ends the dialog as cancelled, while the OK button ends it as confirmed. The dialog edits
// nothing, so no data depends on which of the two it was.
SlotResult AvvDetailsDlg::onCloseButton(Q7ButtonActionSlotData)
{
    cancel();
    return SlotResult::NEXT_SLOT;
}

SlotResult AvvDetailsDlg::onOkButton(Q7ButtonActionSlotData)
{
    ok();
    return SlotResult::NEXT_SLOT;
}

wxString AvvDetailsDlg::formatHeading() const
{
    const wxString prefix = PreferencePanel::text("AVV_DATE_PREFIX");
    // Without a contract date the prefix stands alone, with no trailing blank.
    if (m_avv.dateContract.empty()) {
        return prefix;
    }
    // The preferences may be absent; `formatDate` then gets an empty language.
    const std::string language =
        mainPrefs != nullptr ? mainPrefs->GetPref(PREFID_LANGUAGE).utf8_string() : std::string();
    return prefix + " " + utf8(DateUtils::formatDate(m_avv.dateContract, language));
}

// The emptiness tests look at the stripped texts, not at the raw fields. "Valid" and "since May"
// give "Valid: since May"; if one of them is empty the other stands without the colon, and two
// empty texts give an empty label.
wxString AvvDetailsDlg::formatStatus() const
{
    const wxString title = HtmlUtils::stripForLabel(m_avv.extendedStatusTitle);
    const wxString detail = HtmlUtils::stripForLabel(m_avv.extendedStatusDetail);
    if (!title.empty() && !detail.empty()) {
        return title + ": " + detail;
    }
    return title.empty() ? detail : title;
}

// Empty lines vanish together with their line feed. With no name, the organisation "Org", street
// "Road 1", zip code "12345", city "Town" and country "Land", the block is "Org", "Road 1" and
// "12345 Town Land" on three lines.
wxString AvvDetailsDlg::formatAddressBlock() const
{
    wxString block;
    const auto addLine = [&block](const wxString& line, bool lineFeed) {
        if (!line.empty()) {
            block += line;
            if (lineFeed) {
                block += "\n";
            }
        }
    };
    addLine(joined(utf8(m_avv.firstName), utf8(m_avv.lastName)), true);
    addLine(utf8(m_avv.organization), true);
    addLine(joined(utf8(m_avv.street1), utf8(m_avv.street2)), true);
    // The nested `joined` skips empty parts: without a zip code, "Town" and "Land" give "Town
    // Land" with no leading blank.
    addLine(joined(joined(utf8(m_avv.zipCode), utf8(m_avv.city)), utf8(m_avv.country)), false);
    return block;
}
