#pragma once

#include "gui/utils/FastLRUCache.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <cstddef>
#include <string>
#include <vector>

/// An SVG image with its own cache of rendered bitmaps (at most the capacity given at
/// construction, 50 unless given; least recently used evicted first). A bitmap is rendered once
/// per (size, opacity, kind, background) and then served from the cache; a failed rendering is
/// not cached. Bitmaps are reference-counted, so a returned bitmap stays valid after eviction.
///
/// Every live resource is listed in `allInstances` (for the diagnostics of cached bitmaps).
/// Main thread only.
class Q7ImageResource {
public:
    /// The key of a rendered bitmap. The background colour counts only without alpha.
    struct BitmapKey {
        int width = -1;
        int height = -1;
        int opacity = 100;
        wxColour colour;
        bool withAlpha = true;

        bool operator==(const BitmapKey& other) const;
    };
    struct BitmapKeyHash {
        std::size_t operator()(const BitmapKey& key) const;
    };

    static constexpr long DEFAULT_CAPACITY = 50;

    /// An empty SVG text.
    Q7ImageResource();
    explicit Q7ImageResource(std::string svg, long capacity = DEFAULT_CAPACITY);
    Q7ImageResource(const Q7ImageResource&) = delete;
    Q7ImageResource& operator=(const Q7ImageResource&) = delete;
    ~Q7ImageResource();

    /// The bitmap with alpha at `size` (one side may be -1, see `Q7ImageUtils`) and `opacity`
    /// percent; the null bitmap when it cannot be rendered (callers test `IsOk`).
    wxBitmap getBitmapWithAlpha(const wxSize& size, int opacity);
    /// The bitmap composed onto `background`; when that cannot be rendered, the bitmap with
    /// alpha (cached under the same key when valid).
    wxBitmap getBitmapWithoutAlpha(const wxSize& size, int opacity, const wxColour& background);

    const std::string& getSvg() const { return m_svg; }
    std::size_t getCacheCount() const { return m_cache.size(); }
    /// The bitmaps cached by all live resources.
    static std::size_t getGlobalCacheCount();
    /// Every live resource, in order of construction.
    static const std::vector<Q7ImageResource*>& getAllInstances();

private:
    std::string m_svg;
    FastLRUCache<BitmapKey, wxBitmap, BitmapKeyHash> m_cache;
};
