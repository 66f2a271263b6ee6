#pragma once

#include "gui/painted/PaintedSizer.h"

#include <optional>

/// Flows its items left to right into lines no wider than the outer width, starting a new line
/// when an item would not fit (never before a line's first item) and after every forced break
/// (`PaintedChar::isForceBreak`). The inner boundaries act as a minimum size. In a `DirtyOnly`
/// layout only dirty items and items never laid out are measured again.
class PaintedWrapSizer : public PaintedSizer {
public:
    explicit PaintedWrapSizer(int expectedItemCount);
    PaintedWrapSizer(const PaintedWrapSizer& other);

    static PaintedWrapSizer* create(int expectedItemCount);
    PaintedWrapSizer* clone() const override;

    /// The laid-out rectangle of item `index`; none past the end, for an invalid result or one
    /// without a dimension.
    std::optional<wxRect> getItemRect(std::size_t index) const;
    static bool shouldReuseLayout(const PaintedSizerItem& item, LayoutSupport* object,
                                  LayoutMode mode);
    static bool isForceBreak(LayoutSupport* object);

protected:
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
};
