#pragma once

#include "gui/utils/FastLRUCache.h"

#include <wx/brush.h>
#include <wx/colour.h>

#include <cstddef>

/// The key of a cached brush: colour (compared with the GUI library's colour equality) and style.
struct BrushKey {
    wxColour colour;
    wxBrushStyle style = wxBRUSHSTYLE_SOLID;

    bool operator==(const BrushKey& other) const
    {
        return colour == other.colour && style == other.style;
    }
};

struct BrushKeyHash {
    /// red ^ (green << 1) ^ (style << 1) ^ (blue << 2) on the channel values 0 to 255.
    std::size_t operator()(const BrushKey& key) const;
};

/// The process-wide cache of brushes (at most 200), through which own drawing gets its brushes.
/// Main thread only.
class CachedBrushList : public FastLRUCache<BrushKey, wxBrush, BrushKeyHash> {
public:
    static constexpr std::size_t CACHE_LIMIT = 200;

    /// The instance, created on first use and destroyed at exit.
    static CachedBrushList* getInstance();

    /// The cached brush of `colour` and `style`, created with exactly these on first use. The
    /// pointer stays valid until the entry is evicted; copy the brush to keep it longer.
    wxBrush* findOrCreateBrush(const wxColour& colour, wxBrushStyle style = wxBRUSHSTYLE_SOLID);

    explicit CachedBrushList(std::size_t capacity = CACHE_LIMIT) : FastLRUCache(capacity) {}
};
