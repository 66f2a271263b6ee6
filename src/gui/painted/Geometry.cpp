/*
 * Works out sizes and positions for the painted layout and keeps no state. The calcRect and
 * calcBoundaries variants all lead to calcSize, which weighs what an item must take against what
 * it may take. There -1 stands for no limit, so limitedMin replaces a plain std::min, which would
 * pick it as the smallest value. The remaining functions compare, shrink, grow, align and reshape.
 */
#include "gui/painted/Geometry.h"

#include "gui/scaling/BaseSize.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace geometry {

namespace {

int limitedMin(int a, int b)
{
    if (a == -1) {
        return b;
    }
    if (b == -1) {
        return a;
    }
    return std::min(a, b);
}

/// Near margin, far margin and inner extent of one axis.
struct AxisCut {
    int nearMargin;
    int extent;
};

// Margins that fit are kept. Otherwise they share the extent in proportion and nothing is left
// inside: an extent of 20 with margins 10 and 30 gives a near margin of 20 * 10 / 40 = 5 and an
// inner extent of 0.
AxisCut cutAxis(int extent, int nearMargin, int farMargin)
{
    const int e = std::max(extent, 0);
    // 64 bits, since the sum of two large int margins could overflow.
    const std::int64_t both = std::int64_t{nearMargin} + farMargin;
    if (both <= e) {
        return {nearMargin, static_cast<int>(e - both)};
    }
    std::int64_t nearPart = both > 0 ? std::int64_t{e} * nearMargin / both : 0;
    // One negative margin could push the share outside the extent.
    nearPart = std::clamp<std::int64_t>(nearPart, 0, e);
    return {static_cast<int>(nearPart), 0};
}

}  // namespace

wxPoint imax(std::initializer_list<wxPoint> points)
{
    wxPoint result(0, 0);
    for (const wxPoint& p : points) {
        result.x = std::max(result.x, p.x);
        result.y = std::max(result.y, p.y);
    }
    return result;
}

wxSize imin(std::initializer_list<wxSize> sizes)
{
    // -1 is the neutral start: the first limited value replaces it, and an empty list stays
    // unlimited.
    wxSize result(-1, -1);
    for (const wxSize& s : sizes) {
        result.x = limitedMin(result.x, s.x);
        result.y = limitedMin(result.y, s.y);
    }
    return result;
}

wxSize imax(std::initializer_list<wxSize> sizes)
{
    wxSize result(-1, -1);
    for (const wxSize& s : sizes) {
        result.x = std::max(result.x, s.x);
        result.y = std::max(result.y, s.y);
    }
    return result;
}

wxSize calcSize(const Boundaries& outer, const Boundaries& inner, const wxSize& min)
{
    // With an outer width of 100, an inner one of 120 and a minimum of 20 the result is 100; with
    // an unlimited outer width it is 120.
    return wxSize(limitedMin(outer.width, std::max(inner.width, min.x)),
                  limitedMin(outer.height, std::max(inner.height, min.y)));
}

wxRect calcRect(const Boundaries& outer, const Boundaries& inner, const wxSize& min)
{
    // The 0 turns an unset position of -1 into the origin.
    return wxRect(wxPoint(std::max({inner.x, outer.x, 0}), std::max({inner.y, outer.y, 0})),
                  calcSize(outer, inner, min));
}

wxRect calcRect(const Boundaries& outer, const Boundaries& inner, std::initializer_list<wxSize> min)
{
    return calcRect(outer, inner, imax(min));
}

Boundaries calcBoundaries(const Boundaries& outer, const Boundaries& inner, const wxSize& min)
{
    return Boundaries(calcRect(outer, inner, min));
}

Boundaries calcBoundaries(const Boundaries& outer, const Boundaries& inner,
                          std::initializer_list<wxSize> min)
{
    return Boundaries(calcRect(outer, inner, min));
}

bool isPointLeftOfRectMiddle(const wxPoint& p, const wxRect& r)
{
    return p.x < r.x + r.width / 2;
}

bool isPointTopOfRectMiddle(const wxPoint& p, const wxRect& r)
{
    return p.y < r.y + r.height / 2;
}

double calcDistance(const wxPoint& p, const wxPoint& q)
{
    return std::hypot(static_cast<double>(p.x - q.x), static_cast<double>(p.y - q.y));
}

wxRect createInnerRect(const wxRect& r, int m)
{
    return createInnerRect(r, m, m, m, m);
}

wxRect createInnerRect(const wxRect& r, int left, int top, int right, int bottom)
{
    const AxisCut h = cutAxis(r.width, left, right);
    const AxisCut v = cutAxis(r.height, top, bottom);
    return wxRect(r.x + h.nearMargin, r.y + v.nearMargin, h.extent, v.extent);
}

wxRect createOuterRect(const wxRect& r, int m)
{
    return wxRect(r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m);
}

void alignRect(const wxRect& ref, wxRect& rect, wxAlignment a)
{
    // Each mask below covers both alignment bits of its axis; with neither bit set the rect stays
    // left or top.
    const int bits = static_cast<int>(a);
    rect.x = ref.x;
    if (ref.width >= rect.width) {
        if ((bits & 0x300) == wxALIGN_RIGHT) {
            rect.x = ref.x + ref.width - rect.width;
        } else if ((bits & 0x300) == wxALIGN_CENTER_HORIZONTAL) {
            rect.x = ref.x + (ref.width - rect.width) / 2;
        }
    }
    rect.y = ref.y;
    if (ref.height >= rect.height) {
        if ((bits & 0xC00) == wxALIGN_BOTTOM) {
            rect.y = ref.y + ref.height - rect.height;
        } else if ((bits & 0xC00) == wxALIGN_CENTER_VERTICAL) {
            rect.y = ref.y + (ref.height - rect.height) / 2;
        }
    }
}

double calcAspectRatio(const wxSize& s)
{
    if (s.x == -1 || s.y == -1 || s.y == 0) {
        return 0.0;
    }
    return static_cast<double>(s.x) / s.y;
}

wxSize adjustSizeToAspectRatio(const wxSize& s, double ratio)
{
    // Sizes without an area or a usable ratio cannot be reshaped.
    if (s.x <= 0 || s.y <= 0 || !(ratio > 0.0) || !std::isfinite(ratio)) {
        return s;
    }
    if (static_cast<double>(s.x) / s.y == ratio) {
        return s;
    }
    // Multiplying the width and dividing the height by k keeps the area: 10 x 10 at ratio 3 gives
    // k = 1.73 and, rounded, 17 x 6.
    const double k = std::sqrt(s.y * ratio / s.x);
    int w = roundHalfAwayFromZero(s.x * k);
    int h = roundHalfAwayFromZero(s.y / k);
    // Rounding shifts the ratio, so the side that is now too long is cut: 17 / 6 is below 3, hence
    // the height becomes floor(17 / 3) = 5.
    if (h > 0 && static_cast<double>(w) / h > ratio) {
        w = static_cast<int>(std::floor(h * ratio));
    } else if (h > 0 && static_cast<double>(w) / h < ratio) {
        h = static_cast<int>(std::floor(w / ratio));
    }
    return wxSize(w, h);
}

wxSize adjustSizeToAspectRatioWithMinimum(const wxSize& s, double ratio, const wxSize& min)
{
    const wxSize a = adjustSizeToAspectRatio(s, ratio);
    if (a.x >= min.x && a.y >= min.y) {
        return a;
    }
    const wxSize m = adjustSizeToAspectRatio(min, ratio);
    return adjustSizeToAspectRatio(wxSize(std::max(a.x, m.x), std::max(a.y, m.y)), ratio);
}

wxRect addRectSize(const wxRect& r, const wxSize& s)
{
    return wxRect(r.x, r.y, r.width + s.x, r.height + s.y);
}

}  // namespace geometry
