/*
 * Keeps rendered bitmaps per SVG image, so that a repeated request costs a lookup instead of a
 * rendering. Both getters build a key from the request, try the cache, render through
 * `Q7ImageUtils` on a miss and store only valid results. Constructors and the destructor maintain
 * a shared list of live resources, from which the global count is summed.
 */
#include "Q7ImageResource.h"

#include "gui/images/Q7ImageUtils.h"

#include <algorithm>
#include <cstdint>

namespace {

// The list is complete before the first resource's constructor returns, so it is destroyed after
// resources with static lifetime, whose destructors still use it.
std::vector<Q7ImageResource*>& allInstances()
{
    // Built on first use: the built-in images register during static initialisation.
    static std::vector<Q7ImageResource*> instances;
    return instances;
}

/// The red, green, blue and alpha components; 0 for an invalid colour.
std::uint32_t packed(const wxColour& colour)
{
    // Opaque red packs to 0xFF0000FF. Fully transparent black packs to 0 as well, so it compares
    // equal to an invalid colour.
    return colour.IsOk() ? (static_cast<std::uint32_t>(colour.Red()) << 24) |
                               (static_cast<std::uint32_t>(colour.Green()) << 16) |
                               (static_cast<std::uint32_t>(colour.Blue()) << 8) | colour.Alpha()
                         : 0U;
}

}  // namespace

bool Q7ImageResource::BitmapKey::operator==(const BitmapKey& other) const
{
    if (withAlpha != other.withAlpha || opacity != other.opacity || width != other.width ||
        height != other.height) {
        return false;
    }
    // With alpha the background plays no part in the rendering, so differing colours must not
    // split the entry.
    if (withAlpha) {
        return true;
    }
    return packed(colour) == packed(other.colour);
}

// Must give equal keys equal hashes, so it skips the colour exactly where `operator==` does. For
// 16 by 16 at 100 percent with alpha it is 16 ^ 32 ^ 200 ^ 4 = 252.
std::size_t Q7ImageResource::BitmapKeyHash::operator()(const BitmapKey& key) const
{
    auto value = static_cast<std::uint64_t>(static_cast<std::int64_t>(key.width)) ^
                 (static_cast<std::uint64_t>(static_cast<std::int64_t>(key.height)) << 1) ^
                 (static_cast<std::uint64_t>(static_cast<std::int64_t>(key.opacity)) << 1) ^
                 (static_cast<std::uint64_t>(key.withAlpha ? 1 : 0) << 2);
    if (!key.withAlpha) {
        const std::uint32_t rgba = packed(key.colour);
        // The colour's alpha is left out: backgrounds that differ only there share a hash and are
        // told apart by `operator==`.
        value ^= (static_cast<std::uint64_t>((rgba >> 24) & 0xFF) << 3) ^
                 (static_cast<std::uint64_t>((rgba >> 16) & 0xFF) << 4) ^
                 (static_cast<std::uint64_t>((rgba >> 8) & 0xFF) << 5);
    }
    return static_cast<std::size_t>(value);
}

Q7ImageResource::Q7ImageResource() : Q7ImageResource(std::string())
{
}

// A capacity of 0 or less becomes 1, which also keeps a negative number from turning into a huge
// unsigned one.
Q7ImageResource::Q7ImageResource(std::string svg, long capacity)
    : m_svg(std::move(svg)), m_cache(capacity > 0 ? static_cast<std::size_t>(capacity) : 1)
{
    allInstances().push_back(this);
}

Q7ImageResource::~Q7ImageResource()
{
    auto& instances = allInstances();
    // Keeps the order of the remaining resources; the search is linear in their number.
    instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
}

wxBitmap Q7ImageResource::getBitmapWithAlpha(const wxSize& size, int opacity)
{
    // The colour is a placeholder, ignored by comparison and hash when the last field is true.
    const BitmapKey key{size.x, size.y, opacity, wxColour(), true};
    if (const wxBitmap* cached = m_cache.find(key)) {
        return *cached;
    }
    wxBitmap bitmap = Q7ImageUtils::renderBitmapWithAlpha(m_svg, size, opacity);
    if (bitmap.IsOk()) {
        m_cache.add(key, bitmap);
    }
    return bitmap;
}

wxBitmap Q7ImageResource::getBitmapWithoutAlpha(const wxSize& size, int opacity,
                                                const wxColour& background)
{
    const BitmapKey key{size.x, size.y, opacity, background, false};
    if (const wxBitmap* cached = m_cache.find(key)) {
        return *cached;
    }
    wxBitmap bitmap = Q7ImageUtils::renderBitmapWithoutAlpha(m_svg, size, opacity, background);
    if (!bitmap.IsOk()) {
        // The fallback is stored under the key without alpha, so later requests for this
        // background get it without trying to compose again.
        bitmap = Q7ImageUtils::renderBitmapWithAlpha(m_svg, size, opacity);
    }
    if (bitmap.IsOk()) {
        m_cache.add(key, bitmap);
    }
    return bitmap;
}

std::size_t Q7ImageResource::getGlobalCacheCount()
{
    std::size_t count = 0;
    for (const Q7ImageResource* resource : allInstances()) {
        count += resource->getCacheCount();
    }
    return count;
}

// Returns the live list itself, so creating or destroying a resource while iterating over it
// invalidates the iterators.
const std::vector<Q7ImageResource*>& Q7ImageResource::getAllInstances()
{
    return allInstances();
}
