/*
 * Sizes and draws a bitmap built from XPM data. useLayout picks one variant by the window's
 * content scale and asks for its size, or for 0 by 0 when that variant cannot be made. useDraw
 * paints the background first and the bitmap over it, at the scope's top left.
 */
#include "gui/painted/PaintedBitmap.h"

#include "gui/painted/Geometry.h"

#include <cmath>

namespace {

constexpr int PGF_BIT_BITMAP = 4;

}  // namespace

PaintedBitmap::PaintedBitmap(const char* const* xpm, const char* const* xpmHighResolution,
                             wxWindow* window)
    : m_xpm(xpm), m_xpmHighResolution(xpmHighResolution), m_window(window)
{
    setTag(pgfTypeBit(PGF_BIT_BITMAP), PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_BITMAP));
}

void PaintedBitmap::make(wxBitmap& bitmap, const char* const* xpm)
{
    // A bitmap that is already valid is kept, so repeated layouts and draws do not convert the XPM
    // data again; null data leaves the bitmap invalid.
    if (!bitmap.IsOk() && xpm != nullptr) {
        bitmap = wxBitmap(xpm);
    }
}

LayoutResult PaintedBitmap::useLayout(double, ElementStyle, wxDC*, Boundaries& outer,
                                      Boundaries& inner, LayoutMode)
{
    wxSize size(0, 0);
    const wxWindow* window = m_window.get();
    if (window != nullptr && window->GetContentScaleFactor() > 1.0) {
        make(m_bitmapHighResolution, m_xpmHighResolution);
        if (m_bitmapHighResolution.IsOk()) {
            const double factor = getScaleFactor();
            // A 33 pixel wide bitmap at factor 2 gives 16.5, which lround turns into 17.
            size =
                wxSize(static_cast<int>(std::lround(m_bitmapHighResolution.GetWidth() / factor)),
                       static_cast<int>(std::lround(m_bitmapHighResolution.GetHeight() / factor)));
        }
    } else {
        make(m_bitmap, m_xpm);
        if (m_bitmap.IsOk()) {
            size = m_bitmap.GetSize();
        }
    }
    return LayoutResult(geometry::calcBoundaries(outer, inner, size));
}

void PaintedBitmap::useDraw(const InnerScope& scope)
{
    Painted::useDraw(scope);
    if (getDc() == nullptr) {
        return;
    }
    // A device without a graphics context draws the normal bitmap, which a layout on a
    // high-resolution window did not need to make.
    make(m_bitmap, m_xpm);
    drawBitmap(scope.getRect().GetTopLeft(), m_bitmap, m_bitmapHighResolution);
}
