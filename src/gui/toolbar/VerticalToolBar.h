#pragma once

#include "gui/toolbar/ToolBar.h"

/// The narrow tool bar shown while the left panel is collapsed: the same buttons, popups, flags
/// and handlers as `ToolBar`, stacked in one column. It computes no sizes of its own: the sync
/// controller hands it the horizontal bar's icon widths through `updateButtons`, and breakpoint
/// changes leave it alone. Main thread only.
class VerticalToolBar : public ToolBar {
public:
    VerticalToolBar(wxWindow* parent, int id);

    void updateSizes() override {}
    void onBreakpointChange(const BreakpointEvent&) override {}
    /// Square buttons of `squareWidth` (undo and redo too, with smaller images); centres the
    /// first button in a headline's height. `rectWidth` is not used.
    void updateButtons(const double& squareWidth, const double& rectWidth) override;
    void layoutComponents() override;

    wxSizerItem* getTopSpacer() const { return m_topSpacer; }
    /// The large, small and tiny spacers of the column, in order from the top.
    const std::vector<wxSizerItem*>& getColumnSpacers() const { return m_columnSpacers; }

private:
    wxSizerItem* m_topSpacer = nullptr;
    std::vector<wxSizerItem*> m_columnSpacers;
};
