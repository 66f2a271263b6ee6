#pragma once

#include "gui/utils/FastLRUCache.h"

#include <wx/colour.h>
#include <wx/pen.h>

#include <cstddef>

/// The key of a cached pen: colour (compared with the GUI library's colour equality), width and
/// style.
struct PenKey {
    wxColour colour;
    int width = 1;
    wxPenStyle style = wxPENSTYLE_SOLID;

    bool operator==(const PenKey& other) const
    {
        return colour == other.colour && width == other.width && style == other.style;
    }
};

struct PenKeyHash {
    /// red ^ (green << 1) ^ (width << 1) ^ (blue << 2) ^ (style << 2) on the channel values.
    std::size_t operator()(const PenKey& key) const;
};

/// The process-wide cache of pens (at most 200), through which own drawing gets its pens.
/// Main thread only.
class CachedPenList : public FastLRUCache<PenKey, wxPen, PenKeyHash> {
public:
    static constexpr std::size_t CACHE_LIMIT = 200;

    /// The instance, created on first use and destroyed at exit.
    static CachedPenList* getInstance();

    /// The cached pen of `colour`, `width` and `style`, created with exactly these on first use.
    /// The pointer stays valid until the entry is evicted; copy the pen to keep it longer.
    wxPen* findOrCreatePen(const wxColour& colour, int width = 1,
                           wxPenStyle style = wxPENSTYLE_SOLID);

    explicit CachedPenList(std::size_t capacity = CACHE_LIMIT) : FastLRUCache(capacity) {}
};
