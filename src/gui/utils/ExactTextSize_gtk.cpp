// The drawing context's text layout without its rounding to pixels, on GTK: a fresh Pango layout
// of the context's cairo context with the font's description, as the context measures, with
// glyph positions left unrounded.
#include "gui/utils/ExactTextSize.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/graphics.h>

#ifdef __WXGTK__

#include <gtk/gtk.h>
#include <pango/pangocairo.h>
#include <wx/fontutil.h>

std::optional<wxSize> exactTextSize(wxDC& dc, const wxFont& font, const wxString& text)
{
    if (!font.IsOk()) {
        return std::nullopt;
    }
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (gc == nullptr || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer()) {
        return std::nullopt;
    }
    auto* cr = static_cast<cairo_t*>(gc->GetNativeContext());
    GdkScreen* screen = gdk_screen_get_default();
    if (cr == nullptr || screen == nullptr ||
        static_cast<float>(gdk_screen_get_resolution(screen) / 96.0) != 1.0f) {
        return std::nullopt;
    }
    const wxNativeFontInfo* info = font.GetNativeFontInfo();
    if (info == nullptr || info->description == nullptr) {
        return std::nullopt;
    }
    const wxScopedCharBuffer utf8 = text.utf8_str();
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // The context's layouts place glyphs at whole pixels, which hides a kerning of less than
    // half a pixel between two glyphs alone that a longer text adds up.
    pango_context_set_round_glyph_positions(pango_layout_get_context(layout), FALSE);
    pango_layout_context_changed(layout);
    pango_layout_set_font_description(layout, info->description);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout, &width, &height);
    g_object_unref(layout);
    return wxSize(width, height);
}

#else

std::optional<wxSize> exactTextSize(wxDC&, const wxFont&, const wxString&)
{
    return std::nullopt;
}

#endif
