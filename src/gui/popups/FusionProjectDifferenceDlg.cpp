/*
 * Builds a message dialog with a headline, an explanation and a scrolling table for each list that
 * has entries. The constructor creates the controls; `updateSizes` later fixes the width of the
 * name columns and the height of the tables, and `relayout` stretches the message texts to the
 * width the tables need. `m_nameLabels` gathers the names of both tables and `m_nameTitles` the
 * titles above them, so that all get the same width. The two lists are held by reference and
 * counted again at each size update.
 */
#include "gui/popups/FusionProjectDifferenceDlg.h"

#include "data/AIDialog.h"
#include "data/Text.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/popups/Q7ScrollPanel.h"
#include "gui/popups/ScrollPanelWindow.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "settings/PreferenceManager.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

const BaseSize<int> ROW_GAP_BASE(2);
const BaseSize<int> COLUMN_GAP_BASE(5);
const BaseSize<int> NAME_WIDTH_BASE(250);
const BaseSize<wxSize> MIN_TEXT_SIZE_BASE(wxSize(400, -1));
constexpr int TABLE_SCROLLBAR_ID = 319;

wxString text(const char* key)
{
    // Without loaded preferences the key itself is shown.
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
}

/// A name: one line, cut with an ellipsis at its maximal width.
Q7ExtendedLabel* nameLabel(wxWindow* parent, const wxString& name)
{
    auto* label = new Q7ExtendedLabel(parent, name);
    label->setFont(FONT_30);
    label->setTextColor(TEXT_CLR_ON_DARK_BG);
    label->setMultiline(true);
    label->setMaxLines(1);
    label->SetToolTip(name);
    return label;
}

/// A title or description, wrapped to the width its column gets.
Q7ExtendedLabel* wrappingLabel(wxWindow* parent, const wxString& text)
{
    auto* label = new Q7ExtendedLabel(parent, text);
    label->setFont(FONT_30);
    label->setTextColor(TEXT_CLR_ON_DARK_BG);
    label->setMultiline(true);
    return label;
}

}  // namespace

FusionProjectDifferenceDlg::FusionProjectDifferenceDlg(wxTopLevelWindow* parent,
                                                       const TextDifferences& textDifferences,
                                                       const DialogDifferences& dialogDifferences)
    : MessageDlg(parent, wxEmptyString, CUSTOM), m_textDifferences(textDifferences),
      m_dialogDifferences(dialogDifferences)
{
    // The pointers are kept and read only when sizes are updated, so the values current at that
    // time are used, not those at construction.
    m_rowGap = addScalableSize(ROW_GAP_BASE);
    m_nameWidth = addScalableSize(NAME_WIDTH_BASE);
    setMinSize(MIN_TEXT_SIZE_BASE);
    addOkButton();
    addCancelButton();
    setFocusButtonAfterShow(wxID_OK);
    addLabel(text("FUSION_PROJECT_DIFFERENCE_HEADLINE"), FONT_6, ZERO_BASE, false);
    addLabel(text("FUSION_PROJECT_DIFFERENCE_DLG"), FONT_33, MESSAGE_DIALOG_LABEL_MARGIN_TOP,
             false);
    // An empty list gets neither titles nor a table. Its pointer stays null, which
    // `updateScrollPanelSize` accepts.
    if (!m_textDifferences.empty()) {
        m_textTable = addTable(m_textDifferences, text("TEXT"), text("FUSION_PROJECT_DIFFERENCES"));
    }
    if (!m_dialogDifferences.empty()) {
        m_dialogTable =
            addTable(m_dialogDifferences, text("AI_DIALOG"), text("FUSION_PROJECT_DIFFERENCES"));
    }
}

FusionProjectDifferenceDlg::~FusionProjectDifferenceDlg() = default;

void FusionProjectDifferenceDlg::addHeader(const wxString& nameTitle,
                                           const wxString& differenceTitle)
{
    auto* header = new wxPanel(getControlPanel(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    header->SetBackgroundColour(GetBackgroundColour());
    // The title row repeats the column structure of the rows in `addTable`: a fixed name, the same
    // gap, then a stretching description. A change to one of them needs the same change in the
    // other, or the titles no longer stand over their columns.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    Q7ExtendedLabel* nameColumnTitle = wrappingLabel(header, nameTitle);
    // Remembered so that `updateSizes` can give the title the width of the names below it.
    m_nameTitles.push_back(nameColumnTitle);
    row->Add(nameColumnTitle, 0, wxEXPAND);
    addScalableSpacer(row, COLUMN_GAP_BASE);
    row->Add(wrappingLabel(header, differenceTitle), 1, wxEXPAND);
    // The titles stand over the columns, not over the table's scroll bar.
    addScalableSpacer(row, FILTER_SCROLLBAR_WIDTH);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND);
    header->SetSizer(column);
    addControl(header, MESSAGE_DIALOG_CONTROL_MARGIN_TOP, wxSizerFlags(0).Expand());
}

template <typename Item>
Q7ScrollPanel* FusionProjectDifferenceDlg::addTable(
    const std::list<std::pair<std::shared_ptr<Item>, wxString>>& pairs, const wxString& nameTitle,
    const wxString& differenceTitle)
{
    addHeader(nameTitle, differenceTitle);
    auto* table =
        new Q7ScrollPanel(getControlPanel(), wxID_ANY, TABLE_SCROLLBAR_ID, wxDefaultPosition,
                          wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    table->setScrollBarWidth(FILTER_SCROLLBAR_WIDTH, FILTER_SCROLLBAR_PICKER_WIDTH);
    table->SetBackgroundColour(GetBackgroundColour());
    // The rows are children of the content panel, which is the part that scrolls, and not of the
    // table itself.
    wxWindow* content = table->getContentPanel();
    auto* rows = new wxBoxSizer(wxVERTICAL);
    bool first = true;
    for (const auto& [item, description] : pairs) {
        // A null item still gets a row, with an empty name, so the number of rows stays equal to
        // the size of the list from which the table height is computed.
        const wxString itemName = item != nullptr ? wxString(item->getName()) : wxString();
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        Q7ExtendedLabel* name = nameLabel(content, itemName);
        m_nameLabels.push_back(name);
        row->Add(name, 0);
        addScalableSpacer(row, COLUMN_GAP_BASE);
        row->Add(wrappingLabel(content, description), 1);
        // The gap goes in front of each row except the first, so n rows have n - 1 gaps, as
        // `tableHeight` assumes.
        if (!first) {
            addScalableSpacer(rows, ROW_GAP_BASE);
        }
        first = false;
        rows->Add(row, 0, wxEXPAND);
    }
    content->SetSizer(rows);
    table->SetBackgroundColour(GetBackgroundColour());
    addControl(table, MESSAGE_DIALOG_CONTROL_MARGIN_TOP, wxSizerFlags(0).Expand());
    return table;
}

int FusionProjectDifferenceDlg::tableHeight(int rows, int rowHeight, int rowGap)
{
    if (rows <= 0) {
        return 0;
    }
    // The cap counts row heights without gaps. With rows of 20 and gaps of 2, 3 rows give 60 + 4 =
    // 64, below the cap of 220; 20 rows would give 400 + 38 = 438 and are held at 220.
    return std::min(MAX_VISIBLE_ROWS * rowHeight, rows * rowHeight + (rows - 1) * rowGap);
}

void FusionProjectDifferenceDlg::updateScrollPanelSize(Q7ScrollPanel* table, int rows,
                                                       int rowHeight)
{
    if (table == nullptr) {
        return;
    }
    const int height = tableHeight(rows, rowHeight, *m_rowGap);
    // Equal minimum and maximum heights pin the table, so the sizers cannot stretch or shrink it
    // vertically, while -1 leaves the width to them. `SetSize` applies the height at once and
    // keeps the present width.
    table->SetMinSize(wxSize(-1, height));
    table->SetMaxSize(wxSize(-1, height));
    table->SetSize(wxSize(table->GetSize().x, height));
}

void FusionProjectDifferenceDlg::updateSizes()
{
    // The name columns have one fixed width, so the titles stand over the names and a long
    // description cannot widen the name column (a proportional column would grow with it).
    for (const auto* labels : {&m_nameLabels, &m_nameTitles}) {
        for (Q7ExtendedLabel* label : *labels) {
            label->SetMinSize(wxSize(*m_nameWidth, -1));
            label->SetMaxSize(wxSize(*m_nameWidth, -1));
        }
    }
    // `front()` must not be called on an empty vector, which is the case when both lists are
    // empty.
    if (!m_nameLabels.empty()) {
        // The first name serves as the measure for the rows of both tables, since names are
        // limited to one line. It is measured after the loop above has set the label widths.
        const int rowHeight = m_nameLabels.front()->GetBestSize().y;
        updateScrollPanelSize(m_textTable, static_cast<int>(m_textDifferences.size()), rowHeight);
        updateScrollPanelSize(m_dialogTable, static_cast<int>(m_dialogDifferences.size()),
                              rowHeight);
    }
    // The base runs last, so that its layout works with the sizes set above.
    MessageDlg::updateSizes();
}

void FusionProjectDifferenceDlg::relayout()
{
    // The base layout has to come first: the control panel's width read below results from it.
    MessageDlg::relayout();
    // The message wraps its texts for a pleasant shape of its own; the tables may make the
    // dialog wider, and the texts then take that width instead of leaving empty lines below.
    const int width = getControlPanel()->GetSize().x;
    bool widened = false;
    for (Q7ExtendedLabel* label : getLabels()) {
        // Only narrower texts are changed. In a panel 600 wide a label of 420 is set to 600, while
        // one of 650 keeps its shape.
        if (label->GetBestSize().x < width) {
            label->defineBestSize(width);
            widened = true;
        }
    }
    // A wider text may need fewer lines, so the dialog is fitted again, but only if a label
    // changed.
    if (widened) {
        Fit();
    }
}
