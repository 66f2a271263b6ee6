/*
 * Shows an error's title and message above a scrolling, bulleted list of its details. `notify`
 * picks this dialog only if the details contain a non-empty line and otherwise hands over to the
 * base class. The constructor builds the labels once, and `relayout` sizes them: the base class
 * lays out the message first, and the list is then wrapped and measured against the resulting
 * width. A null `m_list` marks a dialog without details.
 */
#include "gui/jobs/Q7XFailuresDlg.h"

#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/MessageText.h"
#include "gui/popups/Q7ScrollPanel.h"
#include "gui/popups/ScrollPanelWindow.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "services/transport/Q7Error.h"

#include <wx/arrstr.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace {

constexpr int FAILURES_SCROLLBAR_ID = 321;
const BaseSize<int> FAILURE_LINE_GAP_BASE(3);
const BaseSize<int> FAILURE_BULLET_GAP_BASE(5);
// The -1 leaves the height open, so only the width has a minimum.
const BaseSize<wxSize> FAILURES_MIN_SIZE_BASE =
    BaseSize<wxSize>(wxSize(640, -1)).xsmall(wxSize(480, -1));

Q7ExtendedLabel* listLabel(wxWindow* parent, const wxString& text)
{
    auto* label = new Q7ExtendedLabel(parent, text);
    label->setFont(FONT_33);
    label->setTextColor(DIALOG_TEXT_CLR);
    label->setMultiline(true);
    return label;
}

std::vector<wxString> detailLines(const Q7Error& error)
{
    std::vector<wxString> lines;
    // The '\0' switches off `wxSplit`'s escape character, a backslash by default, so that
    // backslashes in the details stay as they are.
    for (const wxString& item : wxSplit(error.getDetails(), '\n', '\0')) {
        if (!item.empty()) {
            lines.push_back(item);
        }
    }
    return lines;
}

}  // namespace

Q7XFailuresDlg::Q7XFailuresDlg(wxTopLevelWindow* parent, const Q7Error& error)
    : MessageDlg(parent, wxString(), INFO)
{
    // These three are kept as pointers and read anew in each `relayout`, not copied as numbers
    // here.
    m_lineGap = addScalableSize(FAILURE_LINE_GAP_BASE);
    m_bulletGap = addScalableSize(FAILURE_BULLET_GAP_BASE);
    m_barWidth = addScalableSize(FILTER_SCROLLBAR_WIDTH);
    setMinSize(FAILURES_MIN_SIZE_BASE);
    const bool hasTitle = !error.getTitle().empty();
    if (hasTitle) {
        addLabel(error.getTitle(), FONT_6, ZERO_BASE, false);
    }
    if (!error.getMessage().empty()) {
        addLabel(error.getMessage(), FONT_33,
                 hasTitle ? MESSAGE_DIALOG_LABEL_MARGIN_TOP : ZERO_BASE, false);
    }
    const std::vector<wxString> lines = detailLines(error);
    if (lines.empty()) {
        // `m_list` stays null, which `relayout` checks before it touches the list.
        return;
    }
    m_list =
        new Q7ScrollPanel(getControlPanel(), wxID_ANY, FAILURES_SCROLLBAR_ID, wxDefaultPosition,
                          wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    m_list->setScrollBarWidth(FILTER_SCROLLBAR_WIDTH, FILTER_SCROLLBAR_PICKER_WIDTH);
    m_list->SetBackgroundColour(GetBackgroundColour());
    wxWindow* content = m_list->getContentPanel();
    auto* rows = new wxBoxSizer(wxVERTICAL);
    for (const wxString& line : lines) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        Q7ExtendedLabel* bullet = listLabel(content, wxString::FromUTF8("\xE2\x80\xA2"));
        // Undoes the multiline setting of `listLabel`; `relayout` takes the height of one text
        // line from the bullets.
        bullet->setMultiline(false);
        m_bullets.push_back(bullet);
        addScalableSpacer(row, FAILURE_BULLET_GAP_BASE);
        row->Add(bullet, 0);
        addScalableSpacer(row, FAILURE_BULLET_GAP_BASE);
        Q7ExtendedLabel* item = listLabel(content, MessageText::sanitize(line));
        m_items.push_back(item);
        row->Add(item, 1);
        // The item was already added, so this holds from the second row on. `relayout` counts the
        // gaps in the same way, and both must agree or the list's height is off.
        if (m_items.size() > 1) {
            addScalableSpacer(rows, FAILURE_LINE_GAP_BASE);
        }
        rows->Add(row, 0, wxEXPAND);
        addToDragArea(item);
    }
    content->SetSizer(rows);
    addControl(m_list, MESSAGE_DIALOG_LABEL_MARGIN_TOP, wxSizerFlags(0).Expand());
}

Q7XFailuresDlg::~Q7XFailuresDlg() = default;

void Q7XFailuresDlg::notify(wxTopLevelWindow* parent, const Q7Error& error)
{
    // The same split as in the constructor, so a dialog opened from here has a list.
    if (detailLines(error).empty()) {
        MessageDlg::notifyQ7Error(parent, error);
        return;
    }
    Q7XFailuresDlg dialog(parent, error);
    dialog.open(wxString());
}

void Q7XFailuresDlg::relayout()
{
    if (m_list != nullptr) {
        // The message finds its shape without the list; the list then takes its width.
        addShrinkable(m_list, 0);
        m_list->SetMinSize(wxSize(1, 0));
        m_list->SetMaxSize(wxSize(-1, 0));
    }
    MessageDlg::relayout();
    if (m_list == nullptr) {
        return;
    }
    // Valid only after the base layout above, which settles the width of the panel.
    const int width = getControlPanel()->GetClientSize().x;
    int bulletWidth = 0;
    int lineHeight = 0;
    for (Q7ExtendedLabel* bullet : m_bullets) {
        bulletWidth = std::max(bulletWidth, bullet->GetBestSize().x);
        lineHeight = std::max(lineHeight, bullet->GetBestSize().y);
    }
    // Takes off the bullet, the gap on each side of it and the scroll bar: 640 - 6 - 2 x 5 - 10 =
    // 614. The floor of 40 keeps the wrapping width positive in a very narrow panel.
    const int textWidth = std::max(width - bulletWidth - 2 * *m_bulletGap - *m_barWidth, 40);
    int whole = 0;
    int visible = 0;
    int lines = 0;
    for (Q7ExtendedLabel* item : m_items) {
        item->defineBestSize(textWidth);
        const int height = item->GetBestSize().y + (lines > 0 ? *m_lineGap : 0);
        whole += height;
        // Counts details, not wrapped lines: an item that wraps onto three lines still counts
        // once. With 20 items of height 18 and a gap of 3, `visible` is 18 + 11 x 21 = 249 and
        // `whole` is 417.
        if (lines < MAX_VISIBLE_LINES) {
            visible += height;
        }
        ++lines;
    }
    // On a screen too low for the dialog the list gives up its height first, down to three lines
    // of text, before the texts above it scroll.
    const int height = std::min(whole, visible);
    // Equal minimum and maximum pin the list to this size and lift the zero height limit set
    // before the base layout.
    m_list->SetMinSize(wxSize(width, height));
    m_list->SetMaxSize(wxSize(width, height));
    m_list->SetSize(wxSize(width, height));
    // Replaces the lower limit of 0 set above; a list shorter than three lines keeps its full
    // height as the limit.
    addShrinkable(m_list, std::min(whole, 3 * lineHeight));
    // Fitted only now that the list has its final size; the work area check follows because it
    // needs the dialog's full height.
    Fit();
    fitIntoWorkArea();
    m_list->refresh();
}
