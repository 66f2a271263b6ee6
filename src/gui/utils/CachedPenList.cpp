/*
 * Serves pens from a shared cache keyed by colour, width and style, building one only when the
 * lookup misses.
 */
#include "CachedPenList.h"

std::size_t PenKeyHash::operator()(const PenKey& key) const
{
    // An invalid colour counts as 0 in each channel. Channels 10, 20, 30 with width 2 and style
    // value 0 give 10 ^ 40 ^ 4 ^ 120 = 94.
    const std::size_t red = key.colour.IsOk() ? key.colour.Red() : 0;
    const std::size_t green = key.colour.IsOk() ? key.colour.Green() : 0;
    const std::size_t blue = key.colour.IsOk() ? key.colour.Blue() : 0;
    const auto width = static_cast<std::size_t>(key.width);
    const auto style = static_cast<std::size_t>(key.style);
    return red ^ (green << 1) ^ (width << 1) ^ (blue << 2) ^ (style << 2);
}

CachedPenList* CachedPenList::getInstance()
{
    static CachedPenList instance(CACHE_LIMIT);
    return &instance;
}

wxPen* CachedPenList::findOrCreatePen(const wxColour& colour, int width, wxPenStyle style)
{
    const PenKey key{colour, width, style};
    if (wxPen* cached = find(key)) {
        return cached;
    }
    return &add(key, wxPen(colour, width, style));
}
