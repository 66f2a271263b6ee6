#pragma once

#include "gui/painted/Painted.h"

/// An element that is nothing but its background: a box of its styles' size (the default item
/// layout) filled in its styles' background colour. Backgrounds, separator lines and fillers.
class PaintedArea : public Painted {
public:
    /// On the default styles.
    PaintedArea();
    explicit PaintedArea(const wxColour& background);
    /// A box of the scaled `size`.
    PaintedArea(const BaseSize<wxSize>& size, const wxColour& background);
    /// On `styles` (adopted unless shared).
    explicit PaintedArea(Styles* styles);
    PaintedArea(const PaintedArea& other);

    PaintedArea* clone() const override;

private:
    void tag();
};
