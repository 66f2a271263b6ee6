// The text-run painter over Pango and Cairo, the layer under wxGTK's graphics context.
#include "gui/editor/TextRunPainter.h"

#ifdef __WXGTK__

#include "gui/utils/GuiUtils.h"

#include <pango/pangocairo.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

/// Runs kept per font before that font's runs are dropped and collected anew: a view of
/// 1,200 × 800 shows some hundreds of words, and a layout takes about a kilobyte.
constexpr std::size_t MAX_RUNS_PER_FONT = 2048;
/// Fonts (with their conditions) kept before all are dropped; an editor uses a handful.
constexpr std::size_t MAX_FONTS = 64;

struct LayoutUnref {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutUnref>;

struct FontDescriptionFree {
    void operator()(PangoFontDescription* description) const
    {
        pango_font_description_free(description);
    }
};

/// What a fresh layout takes from the Cairo context it is made for: the font options of the
/// context and its target, and the transformation without its offset. A run laid out under the
/// same conditions is the run the context would lay out now.
struct Conditions {
    unsigned long options = 0;
    double xx = 1;
    double yx = 0;
    double xy = 0;
    double yy = 1;

    bool operator==(const Conditions&) const = default;
};

Conditions conditionsOf(cairo_t* cairo)
{
    Conditions conditions;
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cairo), options);
    cairo_font_options_t* own = cairo_font_options_create();
    cairo_get_font_options(cairo, own);
    cairo_font_options_merge(options, own);
    conditions.options = cairo_font_options_hash(options);
    cairo_font_options_destroy(own);
    cairo_font_options_destroy(options);
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo, &matrix);
    conditions.xx = matrix.xx;
    conditions.yx = matrix.yx;
    conditions.xy = matrix.xy;
    conditions.yy = matrix.yy;
    return conditions;
}

/// The kept runs of one font under one set of conditions, as the context would lay them out:
/// the font's Pango description and its underline and strike-through attributes.
struct FontRuns {
    std::unique_ptr<PangoFontDescription, FontDescriptionFree> description;
    bool underlined = false;
    bool struck = false;
    Conditions conditions;
    std::unordered_map<std::wstring, LayoutPtr> runs;
};

std::vector<FontRuns>& fonts()
{
    // Kept for the program's life: dropping layouts after the toolkit ended is not safe.
    static auto* kept = new std::vector<FontRuns>();
    return *kept;
}

FontRuns* runsOf(const wxFont& font, const Conditions& conditions)
{
    const wxNativeFontInfo* info = font.GetNativeFontInfo();
    if (info == nullptr || info->description == nullptr) {
        return nullptr;
    }
    const bool underlined = font.GetUnderlined();
    const bool struck = font.GetStrikethrough();
    for (FontRuns& each : fonts()) {
        if (each.underlined == underlined && each.struck == struck &&
            each.conditions == conditions &&
            pango_font_description_equal(each.description.get(), info->description) != 0) {
            return &each;
        }
    }
    if (fonts().size() >= MAX_FONTS) {
        fonts().clear();
    }
    FontRuns added;
    added.description.reset(pango_font_description_copy(info->description));
    added.underlined = underlined;
    added.struck = struck;
    added.conditions = conditions;
    fonts().push_back(std::move(added));
    return &fonts().back();
}

}  // namespace

void TextRunPainter::draw(wxDC& dc, const wxString& text, const wxPoint& at, double down)
{
    wxGraphicsContext* context = dc.GetGraphicsContext();
    // What the context would not draw as the DC does goes the plain way (see GuiUtils).
    if (context == nullptr || context->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer() ||
        text.empty() || text.find('\n') != wxString::npos ||
        dc.GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT || dc.GetLogicalFunction() != wxCOPY ||
        !dc.GetFont().IsOk()) {
        GuiUtils::drawText(dc, text, wxPoint(at.x, at.y + static_cast<int>(std::lround(down))));
        return;
    }
    auto* cairo = static_cast<cairo_t*>(context->GetNativeContext());
    FontRuns* font = cairo != nullptr ? runsOf(dc.GetFont(), conditionsOf(cairo)) : nullptr;
    if (font == nullptr) {
        GuiUtils::drawText(dc, text, wxPoint(at.x, at.y + static_cast<int>(std::lround(down))));
        return;
    }
    const std::wstring key = text.ToStdWstring();
    auto found = font->runs.find(key);
    if (found == font->runs.end()) {
        const wxScopedCharBuffer utf8 = text.utf8_str();
        if (utf8.length() == 0) {
            return;
        }
        if (font->runs.size() >= MAX_RUNS_PER_FONT) {
            font->runs.clear();
        }
        LayoutPtr layout(pango_cairo_create_layout(cairo));
        pango_layout_set_font_description(layout.get(), font->description.get());
        pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.length()));
        dc.GetFont().GTKSetPangoAttrs(layout.get());
        found = font->runs.emplace(key, std::move(layout)).first;
    }
    const wxColour colour = dc.GetTextForeground();
    cairo_set_source_rgba(cairo, colour.Red() / 255.0, colour.Green() / 255.0,
                          colour.Blue() / 255.0, colour.Alpha() / 255.0);
    cairo_move_to(cairo, at.x, at.y + down);
    pango_cairo_show_layout(cairo, found->second.get());
}

int TextRunPainter::keptRuns()
{
    std::size_t count = 0;
    for (const FontRuns& each : fonts()) {
        count += each.runs.size();
    }
    return static_cast<int>(count);
}

#endif
