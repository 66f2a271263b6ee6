// The partial extents of the drawing context's Pango layout, character by character.
#include "gui/editor/ShapedExtents.h"

#ifdef __WXGTK__

#include <pango/pangocairo.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Gives back the one reference that creating the layout returned; the unique pointer skips the
// call when it holds null.
struct LayoutUnref {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutUnref>;

/// A fresh layout of `text` as the context measures it: of its cairo context, in the font's
/// description; null where the context lays out no text of its own.
Layout layoutOf(wxDC& dc, const wxFont& font, const wxScopedCharBuffer& utf8)
{
    wxGraphicsContext* context = dc.GetGraphicsContext();
    // The native context is a `cairo_t` just under the Cairo renderer, so the cast below depends
    // on this test. Empty text is turned away here too, which spares the callers a layout without
    // characters.
    if (context == nullptr || context->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer() ||
        !font.IsOk() || utf8.length() == 0) {
        return nullptr;
    }
    auto* cairo = static_cast<cairo_t*>(context->GetNativeContext());
    const wxNativeFontInfo* info = font.GetNativeFontInfo();
    if (cairo == nullptr || info == nullptr || info->description == nullptr) {
        return nullptr;
    }
    Layout layout(pango_cairo_create_layout(cairo));
    pango_layout_set_font_description(layout.get(), info->description);
    pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.length()));
    return layout;
}

}  // namespace

std::optional<double> shapedBaseline(wxDC& dc, const wxFont& font, const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const Layout layout = layoutOf(dc, font, utf8);
    if (!layout) {
        return std::nullopt;
    }
    // Pango counts in units of 1/1024 pixel: a baseline of 12800 units becomes 12.5. The fraction
    // is kept, not rounded.
    return static_cast<double>(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
}

std::optional<std::vector<int>> shapedPartialExtents(wxDC& dc, const wxFont& font,
                                                     const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const Layout layout = layoutOf(dc, font, utf8);
    if (!layout) {
        return std::nullopt;
    }
    // The character that begins at each byte of the text.
    std::vector<int> characterAt(utf8.length() + 1, -1);
    int characters = 0;
    for (const char* p = utf8.data(); p < utf8.data() + utf8.length(); p = g_utf8_next_char(p)) {
        characterAt[static_cast<std::size_t>(p - utf8.data())] = characters++;
    }
    // One entry past the last byte lets the last cluster find its character count by the same
    // subtraction as the others.
    characterAt[utf8.length()] = characters;
    // The result is indexed by the characters of `text`, so a different count of UTF-8 characters
    // would put widths on the wrong ones.
    if (characters != static_cast<int>(text.length())) {
        return std::nullopt;
    }
    // The clusters by their first byte, with their widths.
    std::vector<std::pair<int, int>> clusters;
    PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
    do {
        PangoRectangle rect;
        pango_layout_iter_get_cluster_extents(iter, nullptr, &rect);
        clusters.emplace_back(pango_layout_iter_get_index(iter), rect.width);
    } while (pango_layout_iter_next_cluster(iter));
    pango_layout_iter_free(iter);
    // The iterator goes through clusters in the order they are seen, which for right-to-left text
    // runs against the byte order. Sorted by first byte, each cluster ends where the next one
    // begins.
    std::sort(clusters.begin(), clusters.end());

    std::vector<int> extents(static_cast<std::size_t>(characters), 0);
    long long pen = 0;
    for (std::size_t k = 0; k < clusters.size(); ++k) {
        const auto from = static_cast<std::size_t>(clusters[k].first);
        const std::size_t to = k + 1 < clusters.size()
                                   ? static_cast<std::size_t>(clusters[k + 1].first)
                                   : utf8.length();
        // Two clusters with the same first byte, or one that starts in the middle of a character,
        // cannot be shared out; the whole result is given up.
        if (from >= to || to > utf8.length() || characterAt[from] < 0) {
            return std::nullopt;
        }
        const int first = characterAt[from];
        const int count = characterAt[to] - first;
        if (count <= 0) {
            return std::nullopt;
        }
        // A line or paragraph separator, which the layout draws nothing for, follows the
        // cluster before it without a share of its width.
        const auto separator = [&text](int character) {
            const auto c = text[static_cast<std::size_t>(character)].GetValue();
            return c == L'\n' || c == L'\r' || c == 0x2028 || c == 0x2029;
        };
        // Counts the characters that take a part of the width. A cluster of separators alone has
        // no shares, and the division below is then skipped.
        int shares = 0;
        for (int c = first; c < first + count; ++c) {
            shares += separator(c) ? 0 : 1;
        }
        int share = 0;
        for (int c = first; c < first + count; ++c) {
            share += separator(c) ? 0 : 1;
            // A cluster of three characters, 30720 units wide and starting at pen 0, gives 10240,
            // 20480 and 30720 units, so 10, 20 and 30 pixels. Rounding is done on the sum from the
            // start of the text, so that rounding errors do not add up along it.
            extents[static_cast<std::size_t>(c)] = PANGO_PIXELS(
                pen +
                (shares == 0 ? 0 : static_cast<long long>(clusters[k].second) * share / shares));
        }
        pen += clusters[k].second;
    }
    return extents;
}

#else

std::optional<double> shapedBaseline(wxDC&, const wxFont&, const wxString&)
{
    return std::nullopt;
}

std::optional<std::vector<int>> shapedPartialExtents(wxDC&, const wxFont&, const wxString&)
{
    return std::nullopt;
}

#endif
