#pragma once

#include "gui/scaling/ScalingSupport.h"

class Styles;

/// Holds the style record of a window or painted item: its own record, or a shared one that the
/// adopting window rescales and deletes. Main thread only.
class StylesSupport : public virtual ScalingSupport {
public:
    /// Owns a new default record.
    StylesSupport();
    /// Uses `styles`; owns it unless it is shared.
    explicit StylesSupport(Styles* styles);
    /// Takes over the other's factor and element style and owns a clone of its record.
    StylesSupport(const StylesSupport& other);
    StylesSupport& operator=(const StylesSupport&) = delete;
    /// Deletes the record unless it is shared.
    ~StylesSupport() override;

    Styles* getStyles() const { return m_styles; }
    /// Replaces the record only when both the current and the given record are shared.
    void setSharedStyles(Styles* styles);

    /// Stores factor and element style, then rescales the record unless it is shared.
    void scale(double factor, ElementStyle style) override;

private:
    Styles* m_styles;
};
