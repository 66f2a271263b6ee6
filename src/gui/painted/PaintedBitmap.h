#pragma once

#include "gui/painted/Painted.h"

#include <wx/bitmap.h>

/// A fixed bitmap from built-in XPM data, in a normal and a high-resolution variant; the
/// hosting window's content scale picks the size it takes. The bitmaps are made on first use.
/// Its clones are plain elements without bitmap.
class PaintedBitmap : public Painted {
public:
    /// `xpm` and `xpmHighResolution` are built-in data (not owned); `window` (may be null)
    /// gives the content scale.
    PaintedBitmap(const char* const* xpm, const char* const* xpmHighResolution, wxWindow* window);

protected:
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
    void useDraw(const InnerScope& scope) override;

private:
    static void make(wxBitmap& bitmap, const char* const* xpm);

    const char* const* m_xpm;
    const char* const* m_xpmHighResolution;
    wxBitmap m_bitmap;
    wxBitmap m_bitmapHighResolution;
    wxWeakRef<wxWindow> m_window;
};
