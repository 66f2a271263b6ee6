#include "gui/editor/EditorTextSizes.h"

#include "gui/editor/ShapedExtents.h"
#include "gui/utils/InterchangeableDigits.h"
#include "gui/utils/TextSizeCache.h"
#include "utils/Converter.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace {

/// A font with the font part of its keys. Holding a copy of the font keeps its data shared, so
/// any later change of the caller's font detaches it: the same font data means the same font.
struct KeyedFont {
    wxFont font;
    TextCacheKey key;
};

/// The fonts keyed last, the most recent first. A layout pass measures in a handful of fonts
/// (the zoomed base font and its styled forms), while asking a font for its face name converts
/// it twice and costs more than the lookup.
std::array<KeyedFont, 4> recentFonts;

const TextCacheKey& fontPartOf(wxDC& dc, const wxFont& font)
{
    const double scale = resolutionScaleOf(dc);
    const double contentScale = dc.GetContentScaleFactor();
    auto found = std::find_if(recentFonts.begin(), recentFonts.end(), [&](const KeyedFont& k) {
        return k.font.IsOk() && k.font.IsSameAs(font) && k.key.scale == scale &&
               k.key.contentScale == contentScale;
    });
    if (found == recentFonts.end()) {
        found = std::prev(recentFonts.end());
        found->font = font;
        found->key = TextSizeCache::makeKey(font, scale, contentScale, wxString());
        // The shared key knows no strikethrough; these caches are the editor's own, so they may
        // widen it.
        found->key.underlined |= font.GetStrikethrough() ? 2 : 0;
    }
    std::rotate(recentFonts.begin(), found, std::next(found));
    return recentFonts.front().key;
}

/// The context's key of `text` in `font`, as the extent caches key it. The key is one reused
/// object, valid until the next call: a lookup that hits allocates nothing.
const TextCacheKey& keyOf(wxDC& dc, const wxFont& font, const wxString& text)
{
    static TextCacheKey key;
    const TextCacheKey& fontPart = fontPartOf(dc, font);
    if (key.faceName != fontPart.faceName) {
        key.faceName = fontPart.faceName;
    }
    key.pointSize = fontPart.pointSize;
    key.style = fontPart.style;
    key.weight = fontPart.weight;
    key.underlined = fontPart.underlined;
    key.scale = fontPart.scale;
    key.contentScale = fontPart.contentScale;
    key.text.clear();
    if (!appendUtf8(key.text, text)) {
        key.text = Converter::wxstr2str(text);
    }
    return key;
}

/// Fonts derived from a base font, the most recent first; `variant` tells the derivation (a
/// point size, or -1 for the bold form). The copy of the base keeps its data shared, as above.
struct DerivedFont {
    wxFont base;
    int variant = 0;
    wxFont derived;
};

template <typename Derive> wxFont derivedFont(const wxFont& base, int variant, Derive derive)
{
    static std::array<DerivedFont, 4> recent;
    auto found = std::find_if(recent.begin(), recent.end(), [&](const DerivedFont& d) {
        return d.base.IsOk() && d.base.IsSameAs(base) && d.variant == variant;
    });
    if (found == recent.end()) {
        if (!base.IsOk()) {
            wxFont font(base);
            derive(font);
            return font;
        }
        found = std::prev(recent.end());
        found->base = base;
        found->variant = variant;
        found->derived = base;
        derive(found->derived);
    }
    std::rotate(recent.begin(), found, std::next(found));
    return recent.front().derived;
}

/// Partial extents of the words that end lines or hold the caret: far fewer than the words.
using PartialCache = FastLRUCache<TextCacheKey, std::vector<int>, TextCacheKeyHash>;
constexpr std::size_t PARTIAL_CAPACITY = 20000;
/// Ascents of the runs in fonts other than the editor's own: those of other scripts and emoji.
constexpr std::size_t ASCENT_CAPACITY = 20000;

}  // namespace

wxFont EditorTextSizes::sizedFont(const wxFont& base, int pointSize)
{
    return derivedFont(base, pointSize,
                       [pointSize](wxFont& font) { font.SetPointSize(pointSize); });
}

wxFont EditorTextSizes::boldFont(const wxFont& font)
{
    return derivedFont(font, -1, [](wxFont& f) { f.SetWeight(wxFONTWEIGHT_BOLD); });
}

void EditorTextSizes::selectFont(wxDC& dc, const wxFont& font)
{
    if (!dc.GetFont().IsOk() || !dc.GetFont().IsSameAs(font)) {
        dc.SetFont(font);
    }
}

TextSizeCache& EditorTextSizes::getCache()
{
    static TextSizeCache cache(CAPACITY);
    return cache;
}

wxSize EditorTextSizes::getTextExtent(wxDC& dc, const wxFont& font, const wxString& text)
{
    const TextCacheKey& key = keyOf(dc, font, text);
    TextSizeCache& cache = getCache();
    if (const wxSize* cached = cache.find(key)) {
        return *cached;
    }
    EditorTextSizes::selectFont(dc, font);
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent(text, &width, &height);
    return cache.add(key, wxSize(width, height));
}

double EditorTextSizes::getTextAscent(wxDC& dc, const wxFont& font, const wxString& text)
{
    using AscentCache = FastLRUCache<TextCacheKey, double, TextCacheKeyHash>;
    static AscentCache cache(ASCENT_CAPACITY);
    const TextCacheKey& key = keyOf(dc, font, text);
    if (const double* cached = cache.find(key)) {
        return *cached;
    }
    if (std::optional<double> baseline = shapedBaseline(dc, font, text)) {
        return cache.add(key, *baseline);
    }
    EditorTextSizes::selectFont(dc, font);
    wxCoord width = 0;
    wxCoord height = 0;
    wxCoord descent = 0;
    dc.GetTextExtent(text, &width, &height, &descent);
    return cache.add(key, static_cast<double>(height - descent));
}

wxSize EditorTextSizes::getNumberTextExtent(wxDC& dc, const wxFont& font, const wxString& text)
{
    // The thousands of distinct timestamps of a transcript share a few entries.
    const wxString form =
        InterchangeableDigits::get().measuredForm(dc, font, fontPartOf(dc, font), text);
    return getTextExtent(dc, font, form);
}

namespace {

/// The cached partial extents of `text`, measured on a miss; null when the context cannot tell.
const std::vector<int>* partialExtents(wxDC& dc, const wxFont& font, const wxString& text)
{
    static PartialCache cache(PARTIAL_CAPACITY);
    const TextCacheKey& key = keyOf(dc, font, text);
    const std::vector<int>* extents = cache.find(key);
    if (extents == nullptr) {
        EditorTextSizes::selectFont(dc, font);
        // The context's own gives a width for each cluster of glyphs, not each character.
        if (std::optional<std::vector<int>> shaped = shapedPartialExtents(dc, font, text)) {
            return &cache.add(key, std::move(*shaped));
        }
        wxArrayInt measured;
        if (!dc.GetPartialTextExtents(text, measured)) {
            return nullptr;
        }
        extents = &cache.add(key, std::vector<int>(measured.begin(), measured.end()));
    }
    return extents;
}

}  // namespace

int EditorTextSizes::getPartialWidth(wxDC& dc, const wxFont& font, const wxString& text, int n)
{
    const std::vector<int>* extents = partialExtents(dc, font, text);
    if (extents == nullptr || n < 1 || static_cast<std::size_t>(n) > extents->size()) {
        return 0;
    }
    return (*extents)[static_cast<std::size_t>(n) - 1];
}

std::vector<int> EditorTextSizes::getPartialWidths(wxDC& dc, const wxFont& font,
                                                   const wxString& text)
{
    const std::vector<int>* extents = partialExtents(dc, font, text);
    return extents != nullptr ? *extents : std::vector<int>();
}
