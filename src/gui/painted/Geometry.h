#pragma once

#include "gui/painted/Boundaries.h"

#include <wx/defs.h>
#include <wx/gdicmn.h>

#include <initializer_list>

/// Size and rectangle helpers of the painted layout. Extents of -1 mean unlimited; the limited
/// minimum of two extents is their minimum with -1 losing to any other value.
namespace geometry {

/// Component-wise maximum starting from (0, 0): never negative.
wxPoint imax(std::initializer_list<wxPoint> points);
/// Component-wise limited minimum: -1 only when every value of that component is -1.
wxSize imin(std::initializer_list<wxSize> sizes);
/// Component-wise maximum starting from (-1, -1).
wxSize imax(std::initializer_list<wxSize> sizes);

/// Per axis the larger of the inner extent and `min`, limited by the outer extent.
wxSize calcSize(const Boundaries& outer, const Boundaries& inner, const wxSize& min);
/// Position: the larger of inner and outer, at least 0; size: `calcSize`.
wxRect calcRect(const Boundaries& outer, const Boundaries& inner, const wxSize& min);
wxRect calcRect(const Boundaries& outer, const Boundaries& inner,
                std::initializer_list<wxSize> min);
Boundaries calcBoundaries(const Boundaries& outer, const Boundaries& inner, const wxSize& min);
Boundaries calcBoundaries(const Boundaries& outer, const Boundaries& inner,
                          std::initializer_list<wxSize> min);

bool isPointLeftOfRectMiddle(const wxPoint& p, const wxRect& r);
bool isPointTopOfRectMiddle(const wxPoint& p, const wxRect& r);
double calcDistance(const wxPoint& p, const wxPoint& q);

/// `r` shrunk by `m` on every side; a rectangle too small for its margins collapses to a zero
/// extent in its middle, never to a negative one.
wxRect createInnerRect(const wxRect& r, int m);
wxRect createInnerRect(const wxRect& r, int left, int top, int right, int bottom);
wxRect createOuterRect(const wxRect& r, int m);
/// Moves `rect` within `ref` by the horizontal and vertical alignment bits of `a`; a rect larger
/// than `ref` on an axis stays at ref's start there.
void alignRect(const wxRect& ref, wxRect& rect, wxAlignment a);

/// width / height; 0 when either is -1 or the height is 0.
double calcAspectRatio(const wxSize& s);
/// A size of about the same area with the given aspect ratio.
wxSize adjustSizeToAspectRatio(const wxSize& s, double ratio);
wxSize adjustSizeToAspectRatioWithMinimum(const wxSize& s, double ratio, const wxSize& min);
wxRect addRectSize(const wxRect& r, const wxSize& s);

}  // namespace geometry
