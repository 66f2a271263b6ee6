#pragma once

#include "gui/dnd/DropIndicator.h"
#include "gui/dnd/PaintedLineDropIndicator.h"

#include <memory>

/// The common steps of the insertion-line indicators: the line's thickness, and laying the line
/// out alone at a corner as the canvas's drop indicator area.
class LineDropIndicatorBase : public DropIndicator {
public:
    explicit LineDropIndicatorBase(Q7Canvas* canvas);
    ~LineDropIndicatorBase() override;

    PaintedLineDropIndicator& getLine() const { return *m_line; }

protected:
    /// The thickness of the line on the canvas, for its element style and scale.
    int thickness() const;
    /// Sizes the line (width by thickness unless `height` is given), lays it out alone with its
    /// top-left corner at `corner`, shows its scope moved by `shift` as the canvas's drop
    /// indicator area and refreshes the canvas.
    void showLine(const wxPoint& corner, int width, const wxPoint& shift = wxPoint(0, 0));
    /// Lays the line out at its last size.
    void showLineAtLastSize(const wxPoint& corner);

private:
    std::unique_ptr<PaintedLineDropIndicator> m_line;
};

/// The line of the search filter, the selective filters and the analysis table: placed from the
/// neighbour and the list sizer's orientation (horizontal for a list that is no box sizer); the
/// indicator position is ignored.
class LineDropIndicator : public LineDropIndicatorBase {
public:
    using LineDropIndicatorBase::LineDropIndicatorBase;
    void updateIndicator(const DropPosition& position, wxDragResult result) override;
};

/// The code system's line: from the indicator position to the neighbour row's right end.
class CodeManagerLineDropIndicator : public LineDropIndicatorBase {
public:
    using LineDropIndicatorBase::LineDropIndicatorBase;
    void updateIndicator(const DropPosition& position, wxDragResult result) override;
};

/// The text substitutions panel's line: at the indicator position, as wide as the neighbour.
class MnemonicManagerDropIndicator : public LineDropIndicatorBase {
public:
    using LineDropIndicatorBase::LineDropIndicatorBase;
    void updateIndicator(const DropPosition& position, wxDragResult result) override;
};

/// The line of the texts, groups and AI dialogs panels: at the indicator position, as wide as
/// the neighbour, moved right by the neighbour row's indent (and collapse arrow below level 0).
class TextManagerLineDropIndicator : public LineDropIndicatorBase {
public:
    using LineDropIndicatorBase::LineDropIndicatorBase;
    void updateIndicator(const DropPosition& position, wxDragResult result) override;
};
