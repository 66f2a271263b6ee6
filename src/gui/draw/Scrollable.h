#pragma once

#include <wx/gdicmn.h>

/// What a `ScrollBar` needs of the content it scrolls: the visible part and the whole content in
/// pixels, and a way to show the content from a pixel offset on. A vertical bar reads the
/// heights, a horizontal bar the widths. The bar itself only reads the sizes; the content calls
/// `scroll` from its own handler of the bar's `wxEVT_SCROLLBAR`.
class Scrollable {
public:
    virtual ~Scrollable() = default;

    /// The visible part of the content, in pixels.
    virtual wxSize getScrollViewSize() = 0;
    /// The whole content, in pixels.
    virtual wxSize getScrollSize() = 0;
    /// Shows the content from `position` (pixels along the bar's orientation) on.
    virtual void scroll(int position) = 0;
};
