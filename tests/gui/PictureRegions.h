#pragma once

// Where a picture of a window shows what: the pixels of a colour or of ink (anything that stands
// out from a background) inside a rectangle, their bounds and the bands of rows they fill (the
// lines of a text). For window tests that check what a saved picture must show.
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace pictureregions {

using PixelTest = std::function<bool(const wxColour&)>;

/// Pixels of exactly that colour.
inline PixelTest exactly(const wxColour& colour)
{
    return [colour](const wxColour& pixel) { return pixel == colour; };
}

/// Pixels that differ from `background` by more than `tolerance` in a channel: text, lines and
/// marks on it, without the faint edges of their smoothing.
inline PixelTest inkOn(const wxColour& background, int tolerance = 48)
{
    return [background, tolerance](const wxColour& pixel) {
        return std::abs(pixel.Red() - background.Red()) > tolerance ||
               std::abs(pixel.Green() - background.Green()) > tolerance ||
               std::abs(pixel.Blue() - background.Blue()) > tolerance;
    };
}

/// `within` clipped to the picture; the whole picture for an empty rectangle.
inline wxRect clipped(const wxImage& picture, const wxRect& within)
{
    const wxRect whole(0, 0, picture.GetWidth(), picture.GetHeight());
    return within.IsEmpty() ? whole : within.Intersect(whole);
}

inline wxColour pixelAt(const wxImage& picture, const wxPoint& point)
{
    return {picture.GetRed(point.x, point.y), picture.GetGreen(point.x, point.y),
            picture.GetBlue(point.x, point.y)};
}

/// How many pixels inside `within` pass `test`.
inline int countOf(const wxImage& picture, const PixelTest& test, const wxRect& within = {})
{
    const wxRect area = clipped(picture, within);
    int count = 0;
    for (int y = area.y; y < area.GetBottom() + 1; ++y) {
        for (int x = area.x; x < area.GetRight() + 1; ++x) {
            count += test(pixelAt(picture, {x, y})) ? 1 : 0;
        }
    }
    return count;
}

/// The smallest rectangle that holds every pixel inside `within` that passes `test`; empty when
/// none does.
inline wxRect boundsOf(const wxImage& picture, const PixelTest& test, const wxRect& within = {})
{
    const wxRect area = clipped(picture, within);
    wxRect bounds;
    for (int y = area.y; y < area.GetBottom() + 1; ++y) {
        for (int x = area.x; x < area.GetRight() + 1; ++x) {
            if (test(pixelAt(picture, {x, y}))) {
                bounds = bounds.IsEmpty() ? wxRect(x, y, 1, 1) : bounds.Union(wxRect(x, y, 1, 1));
            }
        }
    }
    return bounds;
}

/// The bands of consecutive rows inside `within` that hold a pixel passing `test`, top first, as
/// (first row, last row): the lines of a text.
inline std::vector<std::pair<int, int>> rowBands(const wxImage& picture, const PixelTest& test,
                                                 const wxRect& within = {})
{
    const wxRect area = clipped(picture, within);
    std::vector<std::pair<int, int>> bands;
    for (int y = area.y; y < area.GetBottom() + 1; ++y) {
        bool any = false;
        for (int x = area.x; x < area.GetRight() + 1 && !any; ++x) {
            any = test(pixelAt(picture, {x, y}));
        }
        if (!any) {
            continue;
        }
        if (!bands.empty() && bands.back().second == y - 1) {
            bands.back().second = y;
        } else {
            bands.emplace_back(y, y);
        }
    }
    return bands;
}

}  // namespace pictureregions
