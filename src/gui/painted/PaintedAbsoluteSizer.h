#pragma once

#include "gui/painted/PaintedSizer.h"

/// Places each item at the left and top of its own `Styles`, relative to the sizer; the sizer's
/// content reaches from its origin to the right-most and bottom-most edge (-1 with no item).
class PaintedAbsoluteSizer : public PaintedSizer {
public:
    explicit PaintedAbsoluteSizer(int expectedItemCount);
    PaintedAbsoluteSizer(const PaintedAbsoluteSizer& other);

    static PaintedAbsoluteSizer* create(int expectedItemCount);
    PaintedAbsoluteSizer* clone() const override;

    using PaintedSizer::addPainted;
    /// Adds the element and stores `position` as its scaled left and top.
    void addPainted(Painted* painted, const BaseSize<wxPoint>& position);

protected:
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
};
