/*
 * Stacks painted blocks vertically and keeps the result of the last layout for reuse. A changed
 * block must leave its group dirty, or a DirtyOnly pass hands back the old layout.
 */
#include "gui/pgf/preview/BlockGroupPanel.h"

#include "gui/painted/LayoutMode.h"
#include "gui/painted/PGFItemType.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/pgf/preview/PaintedBlock.h"

BlockGroupPanel::BlockGroupPanel(unsigned long expectedBlockCount)
    : m_expectedBlockCount(expectedBlockCount)
{
    setTag(pgfTypeBit(PGF_BIT_BLOCK_GROUP),
           PGF_SET_PANEL | (std::uint64_t{1} << PGF_BIT_BLOCK_GROUP));
    m_box = PaintedBoxSizer::create(static_cast<int>(expectedBlockCount), wxVERTICAL);
    setSizer(m_box);
}

BlockGroupPanel::~BlockGroupPanel() = default;

BlockGroupPanel* BlockGroupPanel::clone() const
{
    return new BlockGroupPanel(m_expectedBlockCount);
}

LayoutResult BlockGroupPanel::useLayout(double scale, ElementStyle elementStyle, wxDC* dc,
                                        Boundaries& outer, Boundaries& inner, LayoutMode mode)
{
    // Scale and boundaries are not compared here, so a change of either needs another mode or a
    // dirty group. A reused result leaves outer and inner untouched.
    if (mode == LayoutMode::DirtyOnly && !isDirty() && m_cachedLayout.isValid()) {
        return m_cachedLayout;
    }
    ++m_layoutCount;
    m_cachedLayout = PaintedPanel::useLayout(scale, elementStyle, dc, outer, inner, mode);
    return m_cachedLayout;
}
