/*
 * Builds and combines sizes that may differ per element style. Binary operators go through
 * `combine`, which computes the standard value first and then every style in the union from
 * `uniteStyles`; single-operand functions go through `component`. Integer quotients of BaseSize
 * pass through `divideRounded` into `roundHalfAwayFromZero`, while the plain wxRect helpers at the
 * end use ordinary int arithmetic. Nothing here keeps state between calls.
 */
#include "gui/scaling/BaseSize.h"

#include <cmath>
#include <limits>

// The header declares these five as extern, which stops other translation units from instantiating
// them implicitly; dropping one here can leave its users with unresolved symbols at link time.
template class BaseSize<int>;
template class BaseSize<wxSize>;
template class BaseSize<wxPoint>;
template class BaseSize<wxRect>;
template class BaseSize<wxString>;

int roundHalfAwayFromZero(double value)
{
    // The largest double below one half: adding one half would round 0.49999999999999994 up.
    constexpr double almostHalf = 0.49999999999999994;
    // NaN must be caught first: it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // The offset takes the sign of the value, so truncation rounds outwards: 3.5 becomes 4.0 and
    // -3.5 becomes -4.0, while 3.4 becomes about 3.9 and truncates to 3.
    const double rounded = std::trunc(value + std::copysign(almostHalf, value));
    // Clamped before the cast, because converting a double outside the int range to int is
    // undefined.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}

namespace {

int divideRounded(int a, int b)
{
    if (b == 0) {
        return 0;
    }
    // Divides as doubles, so the fraction survives until rounding (7 / 2 is 3.5, giving 4) and the
    // lowest int divided by -1 is clamped instead of overflowing.
    return roundHalfAwayFromZero(static_cast<double>(a) / static_cast<double>(b));
}

// R must be named by the caller, since it appears only in the result. A style set in one operand
// meets the other's standard value: 10 with small 8, plus a plain 3, gives 13 with small 11.
template <typename R, typename Op>
BaseSize<R> combine(const BaseSize<int>& a, const BaseSize<int>& b, Op op)
{
    BaseSize<R> result(op(a.getStandard(), b.getStandard()));
    for (const ElementStyle style : uniteStyles(a, b)) {
        result.set(style, op(a.get(style), b.get(style)));
    }
    return result;
}

template <typename S, typename Op> BaseSize<int> component(const BaseSize<S>& value, Op op)
{
    BaseSize<int> result(op(value.getStandard()));
    for (const ElementStyle style : value.getStyles()) {
        result.set(style, op(value.get(style)));
    }
    return result;
}

}  // namespace

std::set<ElementStyle> uniteStyles(const BaseSize<int>& a, const BaseSize<int>& b,
                                   const BaseSize<int>& c, const BaseSize<int>& d)
{
    std::set<ElementStyle> styles = a.getStyles();
    // The defaults of `c` and `d` carry no styles, so a call with two operands adds nothing for
    // them.
    for (const BaseSize<int>* value : {&b, &c, &d}) {
        // Held in a variable because `getStyles` returns a new set each time; begin and end from
        // two calls would belong to different sets.
        const auto more = value->getStyles();
        styles.insert(more.begin(), more.end());
    }
    return styles;
}

BaseSize<int> operator+(const BaseSize<int>& a, const BaseSize<int>& b)
{
    return combine<int>(a, b, [](int x, int y) { return x + y; });
}

BaseSize<int> operator-(const BaseSize<int>& a, const BaseSize<int>& b)
{
    return combine<int>(a, b, [](int x, int y) { return x - y; });
}

BaseSize<int> operator*(const BaseSize<int>& a, const BaseSize<int>& b)
{
    return combine<int>(a, b, [](int x, int y) { return x * y; });
}

BaseSize<int> operator/(const BaseSize<int>& a, const BaseSize<int>& b)
{
    return combine<int>(a, b, divideRounded);
}

BaseSize<int> operator/(const BaseSize<int>& a, int n)
{
    // The divisor is the same for every style: 7 with small 5, divided by 2, gives 4 with small 3.
    return component(a, [n](int x) { return divideRounded(x, n); });
}

BaseSize<wxSize> toWxBaseSize(const BaseSize<int>& width, const BaseSize<int>& height)
{
    return combine<wxSize>(width, height, [](int w, int h) { return wxSize(w, h); });
}

BaseSize<wxPoint> toWxBasePoint(const BaseSize<int>& x, const BaseSize<int>& y)
{
    return combine<wxPoint>(x, y, [](int px, int py) { return wxPoint(px, py); });
}

BaseSize<wxRect> toWxBaseRect(const BaseSize<int>& x, const BaseSize<int>& y,
                              const BaseSize<int>& width, const BaseSize<int>& height)
{
    BaseSize<wxRect> result(
        wxRect(x.getStandard(), y.getStandard(), width.getStandard(), height.getStandard()));
    for (const ElementStyle style : uniteStyles(x, y, width, height)) {
        result.set(style, wxRect(x.get(style), y.get(style), width.get(style), height.get(style)));
    }
    return result;
}

BaseSize<int> getX(const BaseSize<wxSize>& size)
{
    return component(size, [](const wxSize& s) { return s.GetWidth(); });
}

BaseSize<int> getY(const BaseSize<wxSize>& size)
{
    return component(size, [](const wxSize& s) { return s.GetHeight(); });
}

BaseSize<int> getX(const BaseSize<wxPoint>& point)
{
    return component(point, [](const wxPoint& p) { return p.x; });
}

BaseSize<int> getY(const BaseSize<wxPoint>& point)
{
    return component(point, [](const wxPoint& p) { return p.y; });
}

BaseSize<wxString> operator+(const BaseSize<wxString>& a, const BaseSize<wxString>& b)
{
    BaseSize<wxString> result(a.getStandard() + b.getStandard());
    // The union is built by hand because `uniteStyles` accepts only BaseSize<int>.
    std::set<ElementStyle> styles = a.getStyles();
    const auto more = b.getStyles();
    styles.insert(more.begin(), more.end());
    for (const ElementStyle style : styles) {
        result.set(style, a.get(style) + b.get(style));
    }
    return result;
}

BaseSize<wxString> operator-(const BaseSize<wxString>&, const BaseSize<wxString>&)
{
    return BaseSize<wxString>(wxString());
}

BaseSize<wxString> operator*(const BaseSize<wxString>&, const BaseSize<wxString>&)
{
    return BaseSize<wxString>(wxString());
}

BaseSize<wxString> operator/(const BaseSize<wxString>&, const BaseSize<wxString>&)
{
    return BaseSize<wxString>(wxString());
}

wxRect operator*(const wxRect& rect, int n)
{
    return wxRect(rect.x * n, rect.y * n, rect.width * n, rect.height * n);
}

wxRect operator/(const wxRect& rect, int n)
{
    if (n == 0) {
        return wxRect(0, 0, 0, 0);
    }
    // Int division, unlike the rounding of BaseSize: a width of 7 divided by 2 gives 3, not 4.
    return wxRect(rect.x / n, rect.y / n, rect.width / n, rect.height / n);
}

wxRect operator-(const wxRect& rect, int n)
{
    // The extent shrinks along with the position: x 10 and width 50, minus 5, give x 5 and width
    // 45, so the right edge moves from 60 to 50.
    return wxRect(rect.x - n, rect.y - n, rect.width - n, rect.height - n);
}

wxRect operator-(const wxRect& rect, const wxRect& other)
{
    return wxRect(rect.x - other.x, rect.y - other.y, rect.width - other.width,
                  rect.height - other.height);
}
