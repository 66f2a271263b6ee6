// The font options of a paint target over Cairo, the layer under wxGTK's graphics context.
#include "gui/editorwindow/OffscreenText.h"

#ifdef __WXGTK__

#include <cairo.h>
#include <wx/dc.h>
#include <wx/graphics.h>

namespace {

cairo_t* cairoOf(wxDC& dc)
{
    wxGraphicsContext* context = dc.GetGraphicsContext();
    return context != nullptr ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
}

}  // namespace

void OffscreenText::matchFontOptions(wxDC& window, wxDC& offscreen)
{
    cairo_t* from = cairoOf(window);
    cairo_t* to = cairoOf(offscreen);
    if (from == nullptr || to == nullptr) {
        return;
    }
    // What a layout on the window takes: its target's options with the context's own over them.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(from), options);
    cairo_font_options_t* own = cairo_font_options_create();
    cairo_get_font_options(from, own);
    cairo_font_options_merge(options, own);
    cairo_set_font_options(to, options);
    cairo_font_options_destroy(own);
    cairo_font_options_destroy(options);
}

#endif
