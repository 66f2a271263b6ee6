#include "gui/table/Table.h"

#include "data/Code.h"
#include "data/Memoable.h"
#include "gui/styles/Colours.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int ROW_HEIGHT = 32;
constexpr int HEADER_WIDTH = 180;
constexpr int COLUMN_WIDTH = 120;

template <typename Weak> std::vector<wxString> liveNames(const std::list<Weak>& items)
{
    std::vector<wxString> names;
    for (const auto& weak : items) {
        if (const auto item = weak.lock()) {
            names.emplace_back(item->getName());
        }
    }
    return names;
}

}  // namespace

Table::Table(wxWindow* parent, const Type& type)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      m_type(type)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(EDITOR_BG_CLR);
}

Table::~Table() = default;

void Table::createComponents()
{
}

void Table::layoutComponents()
{
}

void Table::connectComponents()
{
    Bind(wxEVT_PAINT, &Table::onPaint, this);
}

void Table::initComponents()
{
    Refresh();
}

void Table::applyFilter()
{
    ++m_applyCount;
    Refresh();
}

void Table::update()
{
    TableFilterData copy(getFilterData());
    FilterData::Texts texts;
    for (const auto& text : copy.getTexts()) {
        if (!text.expired()) {
            texts.push_back(text);
        }
    }
    FilterData::Codes codes;
    for (const auto& code : copy.getCodes()) {
        if (!code.expired()) {
            codes.push_back(code);
        }
    }
    FilterData::Groups groups;
    for (const auto& group : copy.getGroups()) {
        if (!group.expired()) {
            groups.push_back(group);
        }
    }
    FilterData::AIDialogs dialogs;
    for (const auto& dialog : copy.getAIDialogs()) {
        if (!dialog.expired()) {
            dialogs.push_back(dialog);
        }
    }
    copy.setTexts(texts);
    copy.setGroups(groups);
    copy.setAIDialogs(dialogs);
    copy.setCodes(codes);
    setFilterData(copy);
}

void Table::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const FilterData held = getFilterData();
    const std::vector<wxString> columns = liveNames(held.getCodes());
    const std::vector<wxString> rows =
        m_type == CODES_CODES ? columns : liveNames(held.getTextAndGroups());
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetPen(wxPen(SELECTIVE_VIEW_AREA_FILTER_SPLITTER_CLR));
    dc.SetTextForeground(*wxBLACK);
    const int width = HEADER_WIDTH + COLUMN_WIDTH * static_cast<int>(columns.size());
    const int height = ROW_HEIGHT * (1 + static_cast<int>(rows.size()));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const wxRect cell(HEADER_WIDTH + COLUMN_WIDTH * static_cast<int>(c), 0, COLUMN_WIDTH,
                          ROW_HEIGHT);
        dc.DrawLabel(columns[c], cell.Deflate(6, 0), wxALIGN_CENTER_VERTICAL | wxALIGN_LEFT);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const wxRect cell(0, ROW_HEIGHT * (1 + static_cast<int>(r)), HEADER_WIDTH, ROW_HEIGHT);
        dc.DrawLabel(rows[r], cell.Deflate(6, 0), wxALIGN_CENTER_VERTICAL | wxALIGN_LEFT);
    }
    if (columns.empty() && rows.empty()) {
        return;
    }
    for (int r = 0; r <= static_cast<int>(rows.size()) + 1; ++r) {
        dc.DrawLine(0, r * ROW_HEIGHT, width, r * ROW_HEIGHT);
    }
    dc.DrawLine(0, 0, 0, height);
    for (int c = 0; c <= static_cast<int>(columns.size()); ++c) {
        const int x = HEADER_WIDTH + c * COLUMN_WIDTH;
        dc.DrawLine(x, 0, x, height);
    }
}
