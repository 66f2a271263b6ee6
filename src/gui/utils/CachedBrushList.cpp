/*
 * Serves brushes from a shared cache keyed by colour and style, building one only when the lookup
 * misses.
 */
#include "CachedBrushList.h"

std::size_t BrushKeyHash::operator()(const BrushKey& key) const
{
    // An invalid colour counts as 0 in each channel. Channels 10, 20, 30 with style value 0 give
    // 10 ^ 40 ^ 120 = 90.
    const std::size_t red = key.colour.IsOk() ? key.colour.Red() : 0;
    const std::size_t green = key.colour.IsOk() ? key.colour.Green() : 0;
    const std::size_t blue = key.colour.IsOk() ? key.colour.Blue() : 0;
    const auto style = static_cast<std::size_t>(key.style);
    return red ^ (green << 1) ^ (style << 1) ^ (blue << 2);
}

CachedBrushList* CachedBrushList::getInstance()
{
    static CachedBrushList instance(CACHE_LIMIT);
    return &instance;
}

wxBrush* CachedBrushList::findOrCreateBrush(const wxColour& colour, wxBrushStyle style)
{
    const BrushKey key{colour, style};
    if (wxBrush* cached = find(key)) {
        return cached;
    }
    return &add(key, wxBrush(colour, style));
}
