#pragma once

#include "gui/scaling/ElementStyle.h"

#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <set>

/// Rounds to the nearest integer, halves away from zero (7 / 2 -> 4, -3.5 -> -4). Values beyond
/// the int range are clamped to it; NaN gives 0.
int roundHalfAwayFromZero(double value);

/// A size (int, wxSize, wxPoint, wxRect) or a text (wxString) with one standard value and
/// optional values of its own for particular element styles. `get` picks the value of one style;
/// there is no fallback to a neighbouring style, only to the standard value.
///
/// A plain value type: a change to one copy never shows in another. Copies share their per-style
/// values until one of them sets a value (painted elements copy the shared base-size constants by
/// the thousand, and a copy then takes no memory of its own). Every operation works during static
/// initialisation (the shared base-size constants are built then). Instantiated for int,
/// wxSize, wxPoint, wxRect and wxString only.
template <typename T> class BaseSize : public wxObject {
public:
    /// A value with this standard value and no per-style values. Implicit, so that a plain
    /// number can be passed wherever a BaseSize<int> is expected.
    BaseSize(const T& standard) : m_standard(standard) {}
    BaseSize(const BaseSize& other) = default;
    BaseSize& operator=(const BaseSize& other) = default;
    ~BaseSize() override = default;

    /// Sets (inserts or replaces) the value of `style`; returns this object for chaining.
    BaseSize& set(ElementStyle style, const T& value)
    {
        // Copied before the change: other copies may share the values.
        auto changed =
            m_overrides ? std::make_shared<Overrides>(*m_overrides) : std::make_shared<Overrides>();
        (*changed)[style] = value;
        m_overrides = std::move(changed);
        return *this;
    }
    BaseSize& normal(const T& value) { return set(ELEMENT_STYLE_NORMAL, value); }
    BaseSize& small(const T& value) { return set(ELEMENT_STYLE_SMALL, value); }
    BaseSize& xsmall(const T& value) { return set(ELEMENT_STYLE_EXTRA_SMALL, value); }

    /// Replaces the standard value; the per-style values stay.
    void setStandard(const T& value) { m_standard = value; }

    /// The value of `style`: its own value when it has one, else the standard value.
    T get(const ElementStyle& style) const
    {
        if (!m_overrides) {
            return m_standard;
        }
        const auto found = m_overrides->find(style);
        return found == m_overrides->end() ? m_standard : found->second;
    }
    T getStandard() const { return m_standard; }

    /// The styles that have a value of their own, ascending.
    std::set<ElementStyle> getStyles() const
    {
        std::set<ElementStyle> styles;
        if (m_overrides) {
            for (const auto& entry : *m_overrides) {
                styles.insert(entry.first);
            }
        }
        return styles;
    }
    bool isStyled() const { return m_overrides && !m_overrides->empty(); }

private:
    using Overrides = std::map<ElementStyle, T>;

    T m_standard;
    /// Null without per-style values; never changed in place, since copies may share it.
    std::shared_ptr<const Overrides> m_overrides;
};

/// The union of the styles that have values of their own in any of the operands.
std::set<ElementStyle> uniteStyles(const BaseSize<int>& a, const BaseSize<int>& b,
                                   const BaseSize<int>& c = BaseSize<int>(-1),
                                   const BaseSize<int>& d = BaseSize<int>(-1));

// Arithmetic on BaseSize<int>, applied to the standard values and to every style that has a
// value of its own in either operand (each operand contributes get(style)). A quotient is rounded
// half away from zero; a divisor of 0 gives 0.
BaseSize<int> operator+(const BaseSize<int>& a, const BaseSize<int>& b);
BaseSize<int> operator-(const BaseSize<int>& a, const BaseSize<int>& b);
BaseSize<int> operator*(const BaseSize<int>& a, const BaseSize<int>& b);
BaseSize<int> operator/(const BaseSize<int>& a, const BaseSize<int>& b);
BaseSize<int> operator/(const BaseSize<int>& a, int n);

// Conversions between the instantiations, combined style by style in the same way.
BaseSize<wxSize> toWxBaseSize(const BaseSize<int>& width, const BaseSize<int>& height);
BaseSize<wxPoint> toWxBasePoint(const BaseSize<int>& x, const BaseSize<int>& y);
BaseSize<wxRect> toWxBaseRect(const BaseSize<int>& x, const BaseSize<int>& y,
                              const BaseSize<int>& width, const BaseSize<int>& height);
BaseSize<int> getX(const BaseSize<wxSize>& size);
BaseSize<int> getY(const BaseSize<wxSize>& size);
BaseSize<int> getX(const BaseSize<wxPoint>& point);
BaseSize<int> getY(const BaseSize<wxPoint>& point);

/// Concatenation, standard with standard and style by style.
BaseSize<wxString> operator+(const BaseSize<wxString>& a, const BaseSize<wxString>& b);
// Texts have no difference, product or quotient: each gives the empty text without per-style
// values.
BaseSize<wxString> operator-(const BaseSize<wxString>& a, const BaseSize<wxString>& b);
BaseSize<wxString> operator*(const BaseSize<wxString>& a, const BaseSize<wxString>& b);
BaseSize<wxString> operator/(const BaseSize<wxString>& a, const BaseSize<wxString>& b);

// Rectangle helpers: every component (x, y, width, height) by itself. Division truncates toward
// zero; a divisor of 0 gives the empty rectangle at 0, 0.
wxRect operator*(const wxRect& rect, int n);
wxRect operator/(const wxRect& rect, int n);
wxRect operator-(const wxRect& rect, int n);
wxRect operator-(const wxRect& rect, const wxRect& other);

extern template class BaseSize<int>;
extern template class BaseSize<wxSize>;
extern template class BaseSize<wxPoint>;
extern template class BaseSize<wxRect>;
extern template class BaseSize<wxString>;
