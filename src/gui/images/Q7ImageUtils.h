#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <string>

/// Parsing, size calculation and rasterising of SVG texts into the GUI library's images, with
/// the toolkit's own SVG rasteriser. Images are drawn in the colours of their SVG text. Every
/// failure logs an error (or the warning "bg color not set") and gives the null bitmap; nothing
/// throws. Main thread only.
class Q7ImageUtils {
public:
    Q7ImageUtils() = delete;

    /// The SVG rendered at `size` with alpha, every alpha value scaled by `opacity` percent
    /// (truncated). One side of `size` may be -1: it is derived from the other through the
    /// image's aspect ratio (rounded up).
    static wxBitmap renderBitmapWithAlpha(const std::string& svg, const wxSize& size, int opacity);
    /// The same, composed onto `background` without alpha; the null bitmap when `background`
    /// is not valid.
    static wxBitmap renderBitmapWithoutAlpha(const std::string& svg, const wxSize& size,
                                             int opacity, const wxColour& background);

    /// True when the width or the height is positive; otherwise logs
    /// "renderSize (%d,%d) not supported".
    static bool validateRenderSize(const wxSize& size);
    /// The nominal size (x width, y height) of the SVG in pixels at 96 dots per inch: the root
    /// element's width and height attributes (units px, pt, pc, mm, cm, in), each falling back to
    /// the `viewBox`. (0, 0) when the text has no `svg` element or no size can be found.
    static wxRealPoint getSvgSize(const std::string& svg);
    /// The target size of a request for an image of `imageSize`: a side of -1 is derived from
    /// the other side (ceiling of aspect x height, or of width / aspect). (0, 0) for an image
    /// without positive width and height, (-1, -1) when both requested sides are -1.
    static wxSize calculateRenderSize(const wxRealPoint& imageSize, const wxSize& size);
    /// The SVG rasterised at exactly `size` as RGBA (straight alpha); scaled to the target
    /// width. The invalid image when the text cannot be rasterised.
    static wxImage rasterizeSvg(const std::string& svg, const wxSize& size);
    /// `rgba` with every alpha value multiplied by `opacity` / 100 (integer, truncated).
    static wxImage createImageWithAlpha(const wxImage& rgba, int opacity);
    /// `rgba` composed onto `background`: with m = alpha / 255 x opacity / 100 each channel
    /// becomes c x m + b x (1 - m), truncated.
    static wxImage createImageWithBackground(const wxImage& rgba, int opacity,
                                             const wxColour& background);

private:
    static wxImage renderImage(const std::string& svg, const wxSize& size);
};
