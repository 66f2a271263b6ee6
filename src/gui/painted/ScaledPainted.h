#pragma once

#include "gui/painted/Painted.h"
#include "gui/scaling/ScalingSizes.h"

/// A painted element with a registry of element-specific scaled values of type T (int or
/// wxSize): subclasses register base sizes and read their cells, which follow every scaling.
template <typename T> class ScaledPainted : public Painted, public ScalingSizes<T> {
public:
    ScaledPainted() = default;
    explicit ScaledPainted(Styles* styles) : Painted(styles) {}
    /// Copies the element with an empty registry: the subclass's copy registers its own
    /// scaled values again, since it holds their cells.
    ScaledPainted(const ScaledPainted& other)
        : TypedObjectBase(other), ScalingSupport(other), Painted(other), ScalingSizes<T>()
    {
    }

    using ScalingSizes<T>::scale;

    void scale(double factor, ElementStyle style) override
    {
        Painted::scale(factor, style);
        ScalingSizes<T>::scale(factor, style);
    }
};

/// `Painted` plus a registry of scaled ints (the base of the entity rows).
class IntScaledPainted : public ScaledPainted<int> {
public:
    using ScaledPainted<int>::ScaledPainted;
    IntScaledPainted* clone() const override { return new IntScaledPainted(*this); }
};

/// `Painted` plus a registry of scaled sizes (the base of the option rows).
class WxSizeScaledPainted : public ScaledPainted<wxSize> {
public:
    using ScaledPainted<wxSize>::ScaledPainted;
    WxSizeScaledPainted* clone() const override { return new WxSizeScaledPainted(*this); }
};
