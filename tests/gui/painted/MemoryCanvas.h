#pragma once

#include "gui/draw/DrawingSupport.h"
#include "gui/painted/Painted.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdlib>
#include <string>

/// A white memory bitmap with a drawing context, on which painted elements are laid out and
/// drawn as a canvas would: each scope at its own position.
class MemoryCanvas {
public:
    explicit MemoryCanvas(wxSize size = wxSize(200, 100)) : m_bitmap(size.x, size.y, 24)
    {
        m_dc.SelectObject(m_bitmap);
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
        m_context.dc = &m_dc;
        m_context.translation = 0.0;
        m_drawing.setDrawingContext(&m_context);
    }

    wxDC* dc() { return &m_dc; }
    /// The drawing object over the bitmap, as a canvas hands it to its elements.
    DrawingSupport& drawing() { return m_drawing; }

    /// Lays the item out at the origin within `outer`.
    LayoutResult layout(LayoutSupport& item, Boundaries outer = Boundaries::NULL_BOUNDARIES,
                        double scale = 1.0, ElementStyle style = ELEMENT_STYLE_NORMAL)
    {
        return item.layout(scale, style, &m_dc, outer, Boundaries::NULL_BOUNDARIES,
                           LayoutMode::Force);
    }

    /// Draws the exposed scope `id` of `painted` with its top-left corner at `at`.
    void draw(Painted& painted, ScopeId id, wxPoint at) { painted.draw(&m_drawing, at, id); }

    /// Draws every scope of a layout result at its place.
    void drawAll(const LayoutResult& result)
    {
        for (const PaintedScope& scope : result.getScopes()) {
            if (Painted* painted = scope.getPainted()) {
                painted->draw(&m_drawing, result.getPosition() + scope.getRect().GetPosition(),
                              scope.getId());
            }
        }
    }

    wxImage image()
    {
        m_dc.SelectObject(wxNullBitmap);
        wxImage result = m_bitmap.ConvertToImage();
        m_dc.SelectObject(m_bitmap);
        return result;
    }

    /// The pixel as "r,g,b", readable in a failure.
    static std::string at(const wxImage& image, int x, int y)
    {
        return rgb(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
    }
    static std::string rgb(const wxColour& colour)
    {
        return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," +
               std::to_string(colour.Blue());
    }
    /// Whether the pixel is `colour` within `tolerance` per channel (edges of smoothed shapes).
    static bool near(const wxImage& image, int x, int y, const wxColour& colour, int tolerance = 16)
    {
        return std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
               std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
               std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance;
    }
    /// Whether any pixel of `rect` has `colour`.
    static bool contains(const wxImage& image, const wxRect& rect, const wxColour& colour)
    {
        for (int y = rect.y; y < rect.GetBottom() + 1; ++y) {
            for (int x = rect.x; x < rect.GetRight() + 1; ++x) {
                if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                    image.GetBlue(x, y) == colour.Blue()) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
    DrawingSupportContext m_context;
    DrawingSupport m_drawing;
};

/// A red square image.
inline const char* redSquareSvg()
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
           "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";
}
