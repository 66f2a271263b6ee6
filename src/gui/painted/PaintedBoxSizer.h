#pragma once

#include "gui/painted/PaintedSizer.h"

#include <wx/defs.h>

/// Lays its items out in one row (wxHORIZONTAL) or column (wxVERTICAL): fixed items take their
/// own size, stretch items (position 0, proportion above 0) share the room left, expanding items
/// grow across the box, `getScaledSpace` separates neighbours, and the others are aligned across
/// by their layout alignment. A `DirtyOnly` layout lays out only dirty items when every
/// displayed item flows, does not stretch and was laid out before. Another orientation gives an
/// empty result.
class PaintedBoxSizer : public PaintedSizer {
public:
    PaintedBoxSizer(int expectedItemCount, wxOrientation orientation);
    PaintedBoxSizer(Styles* styles, int expectedItemCount, wxOrientation orientation);
    PaintedBoxSizer(const PaintedBoxSizer& other);

    static PaintedBoxSizer* create(int expectedItemCount, wxOrientation orientation);
    /// With `exposeFullScope` the box's own full scope takes part in hit-testing.
    static PaintedBoxSizer* create(Styles* styles, int expectedItemCount, wxOrientation orientation,
                                   bool exposeFullScope);

    PaintedBoxSizer* clone() const override;
    wxOrientation getOrientation() const { return m_orientation; }

    /// Every displayed item has position 0, no proportion and a last result with a dimension.
    bool supportsDirtyOnlyFastPath() const;
    void applyHorizontalCrossAxisAlignment(int largest, const Boundaries& outer);
    void applyVerticalCrossAxisAlignment(int largest, const Boundaries& outer);

protected:
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;

private:
    struct Pass;

    LayoutResult layoutFull(Pass& pass);
    LayoutResult layoutDirtyOnly(Pass& pass);
    /// Lays expanding items out again at the target cross size; returns the main-size change.
    int expandItems(Pass& pass, int crossTarget, LayoutMode mode);
    void applyCrossAxisAlignment(bool horizontal, int largest, const Boundaries& outer);
    /// Calls `function(item, object)` for each displayed item up to the first invalid result.
    template <class F> void forEachPlacedItem(F&& function);

    wxOrientation m_orientation;
};
