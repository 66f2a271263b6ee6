#pragma once

#include "gui/scaling/ElementStyle.h"

inline constexpr double MIN_SCALE_FACTOR = 1.0;
inline constexpr double MAX_SCALE_FACTOR = 8.0;

/// The display scale factor and element style of a scaled object. The virtual base of every
/// scaled value registry, so that an object built from several registries has one factor and one
/// element style for all of them. Main thread only.
class ScalingSupport {
public:
    ScalingSupport() = default;
    ScalingSupport(const ScalingSupport&) = default;
    ScalingSupport& operator=(const ScalingSupport&) = default;
    virtual ~ScalingSupport() = default;

    /// Stores the factor, limited to MIN_SCALE_FACTOR..MAX_SCALE_FACTOR (NaN counts as the
    /// minimum), and the element style. Registries override it to recompute their values.
    virtual void scale(double factor, ElementStyle style);

    /// 1.0 until `scale` is called; always within 1 to 8.
    double getScaleFactor() const { return m_scaleFactor; }
    /// ELEMENT_STYLE_NORMAL until `scale` is called.
    ElementStyle getElementStyle() const { return m_elementStyle; }

private:
    double m_scaleFactor = 1.0;
    ElementStyle m_elementStyle = ELEMENT_STYLE_NORMAL;
};
