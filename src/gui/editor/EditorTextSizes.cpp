#include "gui/editor/EditorTextSizes.h"

#include "gui/utils/TextSizeCache.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <vector>

namespace {

/// The context's key of `text` in `font`, as the extent cache keys it.
TextCacheKey keyOf(wxDC& dc, const wxFont& font, const wxString& text)
{
    const double scale = dc.GetPPI().x / 96.0;
    const double contentScale = dc.GetContentScaleFactor();
    TextCacheKey key = TextSizeCache::makeKey(font, scale, contentScale, text);
    // The shared key knows no strikethrough; these caches are the editor's own, so they may
    // widen it.
    key.underlined |= font.GetStrikethrough() ? 2 : 0;
    return key;
}

/// Partial extents of the words that end lines or hold the caret: far fewer than the words.
using PartialCache = FastLRUCache<TextCacheKey, std::vector<int>, TextCacheKeyHash>;
constexpr std::size_t PARTIAL_CAPACITY = 20000;

}  // namespace

TextSizeCache& EditorTextSizes::getCache()
{
    static TextSizeCache cache(CAPACITY);
    return cache;
}

wxSize EditorTextSizes::getTextExtent(wxDC& dc, const wxFont& font, const wxString& text)
{
    const TextCacheKey key = keyOf(dc, font, text);
    TextSizeCache& cache = getCache();
    if (const wxSize* cached = cache.find(key)) {
        return *cached;
    }
    dc.SetFont(font);
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent(text, &width, &height);
    return cache.add(key, wxSize(width, height));
}

int EditorTextSizes::getPartialWidth(wxDC& dc, const wxFont& font, const wxString& text, int n)
{
    static PartialCache cache(PARTIAL_CAPACITY);
    const TextCacheKey key = keyOf(dc, font, text);
    const std::vector<int>* extents = cache.find(key);
    if (extents == nullptr) {
        dc.SetFont(font);
        wxArrayInt measured;
        if (!dc.GetPartialTextExtents(text, measured)) {
            return 0;
        }
        extents = &cache.add(key, std::vector<int>(measured.begin(), measured.end()));
    }
    if (n < 1 || static_cast<std::size_t>(n) > extents->size()) {
        return 0;
    }
    return (*extents)[static_cast<std::size_t>(n) - 1];
}
