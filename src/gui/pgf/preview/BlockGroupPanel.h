#pragma once

#include "gui/painted/LayoutResult.h"
#include "gui/painted/PaintedPanel.h"

class PaintedBoxSizer;

/// A run of consecutive painted blocks (of one or several documents) in a vertical box. A
/// `DirtyOnly` layout of a clean group returns its last layout unchanged, so that an edit lays
/// out only the group that holds the edited block. Main thread only.
class BlockGroupPanel : public PaintedPanel {
public:
    explicit BlockGroupPanel(unsigned long expectedBlockCount);
    ~BlockGroupPanel() override;
    BlockGroupPanel(const BlockGroupPanel&) = delete;
    BlockGroupPanel& operator=(const BlockGroupPanel&) = delete;

    /// A group of the same expected size without blocks.
    BlockGroupPanel* clone() const override;
    unsigned long getExpectedBlockCount() const { return m_expectedBlockCount; }
    PaintedBoxSizer* getBoxSizer() const { return m_box; }
    /// How many layouts really ran (a reused one does not count).
    int getLayoutCount() const { return m_layoutCount; }

protected:
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;

private:
    unsigned long m_expectedBlockCount;
    PaintedBoxSizer* m_box = nullptr;
    LayoutResult m_cachedLayout;
    int m_layoutCount = 0;
};
