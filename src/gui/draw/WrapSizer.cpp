/*
 * Flows items into rows and places them, with `collectRows` deciding the breaks for measuring and
 * layout alike. `CalcMin` adds up the rows at the sizer's current width and refreshes the items'
 * cached sizes. `RecalcSizes` positions the items from that cache, so it relies on `CalcMin`
 * having run first, as in `wxSizer::Layout`.
 */
#include "WrapSizer.h"

#include <algorithm>

wxIMPLEMENT_ABSTRACT_CLASS(WrapSizer, wxSizer);

WrapSizer::WrapSizer(int alignment) : m_alignment(alignment)
{
}

void WrapSizer::setGaps(int hGap, int vGap)
{
    m_hGap = hGap;
    m_vGap = vGap;
}

void WrapSizer::setAlignment(int alignment)
{
    m_alignment = alignment;
}

std::vector<WrapSizer::Row> WrapSizer::collectRows(int width, bool useCachedSizes) const
{
    std::vector<Row> rows;
    Row row;
    for (wxSizerItem* item : m_children) {
        if (!item->IsShown()) {
            continue;
        }
        const wxSize size = useCachedSizes ? item->GetMinSizeWithBorder() : item->CalcMin();
        // The gap counts towards the fit: at width 100 and gap 5, items of 40 and 40 make 85, and
        // a third of 30 would make 120, so it starts a new row.
        if (!row.items.empty() && row.width + size.x + m_hGap > width) {
            rows.push_back(std::move(row));
            row = Row();
        }
        row.items.push_back(item);
        row.width = row.width == 0 ? size.x : row.width + m_hGap + size.x;
        row.height = std::max(row.height, size.y);
    }
    if (!row.items.empty()) {
        rows.push_back(std::move(row));
    }
    return rows;
}

// A row of 85 in width 100 starts at 15 when right-aligned, at 7 when centred (integer division).
int WrapSizer::getRowStartX(int width, int rowWidth) const
{
    if ((m_alignment & wxALIGN_RIGHT) != 0) {
        return std::max(width - rowWidth, 0);
    }
    if ((m_alignment & wxALIGN_CENTER_HORIZONTAL) != 0) {
        return std::max((width - rowWidth) / 2, 0);
    }
    return 0;
}

wxSize WrapSizer::CalcMin()
{
    if (m_children.IsEmpty()) {
        return wxSize(0, 0);
    }
    const std::vector<Row> rows = collectRows(m_size.x, false);
    wxSize minimum(0, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        minimum.x = std::max(minimum.x, rows[i].width);
        // No gap follows the last row: heights 20 and 30 with gap 5 give 55.
        minimum.y += rows[i].height + (i + 1 < rows.size() ? m_vGap : 0);
    }
    return minimum;
}

void WrapSizer::RecalcSizes()
{
    if (m_children.IsEmpty()) {
        return;
    }
    int y = m_position.y;
    for (const Row& row : collectRows(m_size.x, true)) {
        int x = m_position.x + getRowStartX(m_size.x, row.width);
        for (wxSizerItem* item : row.items) {
            const wxSize size = item->GetMinSizeWithBorder();
            item->SetDimension(wxPoint(x, y), size);
            x += size.x + m_hGap;
        }
        y += row.height + m_vGap;
    }
}
