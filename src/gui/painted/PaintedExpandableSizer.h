#pragma once

#include "gui/painted/PaintedSizer.h"

/// Stacks all items on the same spot; expanding items grow to the largest item's size.
class PaintedExpandableSizer : public PaintedSizer {
public:
    explicit PaintedExpandableSizer(int expectedItemCount);
    PaintedExpandableSizer(const PaintedExpandableSizer& other);

    static PaintedExpandableSizer* create(int expectedItemCount);
    PaintedExpandableSizer* clone() const override;

protected:
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
};
