/*
 * Defines the relation constants, a few fixed paths built from them, and the cache that maps a
 * path to a learnt href. The cache flattens a path into one string key, so that looking up,
 * storing and dropping whole subtrees become string operations on a single map. The mutex guards
 * that map, while the static helpers touch only their argument and need no lock.
 */
#include "services/transport/Hal.h"

namespace {
// Keeps the joined names apart: without a separator the relations "a", "bc" and "ab", "c" would
// share the key "abc".
constexpr char KEY_SEPARATOR = '\x1f';
}

// The caller keeps first + count within size(), as nothing is checked here. For root, documents,
// advs, valid, sub(1, 2) gives documents, advs.
HalPath HalPath::sub(std::size_t first, std::size_t count) const
{
    const auto begin = m_relations.begin() + static_cast<std::ptrdiff_t>(first);
    return HalPath(std::vector<HalRel>(begin, begin + static_cast<std::ptrdiff_t>(count)));
}

namespace hal::rel {
const HalRel root{"/", true};
const HalRel documents{"documents", true};
const HalRel myuser{"myuser", true};
const HalRel users{"users", true};
const HalRel advs{"advs", true};
const HalRel agb{"agb", true};
const HalRel validAgb{"validAgb", true};
const HalRel valid{"valid", true};
const HalRel addresses{"addresses", true};
const HalRel credentials{"credentials", true};
const HalRel cancellation{"cancellation", true};
const HalRel quota{"quota", true};
const HalRel voucher{"voucher", true};
const HalRel llms{"llms", true};
const HalRel i18n{"i18n", true};
const HalRel models{"models", true};
const HalRel config{"config", true};
const HalRel validatePassword{"validatePassword", true};
const HalRel dialogs{"dialogs", true};
const HalRel aiQueryWebSocket{"aiQueryWebSocket", true};
// Cache keys use the string, not the constant's name; the spellings differ here and in the two
// status relations below.
const HalRel aiDialogsWebSocket{"aiDialogWebSocket", true};
const HalRel aiDialogStatus{"aidialogStatus", true};
const HalRel aiQueryStatus{"aiqueryStatus", true};
const HalRel jobs{"jobs", true};
const HalRel messages{"messages", true};
const HalRel defaultOpts{"defaultOpts", true};
const HalRel bookings{"bookings", true};
// The flag false makes remember ignore every path that contains this relation.
const HalRel self{"self", false};
const HalRel securityCode{"securityCode", false};
}  // namespace hal::rel

namespace hal::path {
// Each call copies the relation constants into a new path, so it must not run from another file's
// static initialiser, which may come before theirs.
HalPath config()
{
    return HalPath().append(rel::root).append(rel::config);
}
HalPath myuser()
{
    return HalPath().append(rel::root).append(rel::myuser);
}
HalPath languageModels()
{
    return HalPath().append(rel::root).append(rel::i18n).append(rel::models);
}
HalPath documents()
{
    return HalPath().append(rel::root).append(rel::documents);
}
HalPath documentsAdvsValid()
{
    return HalPath().append(rel::root).append(rel::documents).append(rel::advs).append(rel::valid);
}
}  // namespace hal::path

std::string HalLinkCache::keyOf(const HalPath& path)
{
    std::string key;
    for (std::size_t index = 0; index < path.size(); ++index) {
        if (index > 0) {
            key += KEY_SEPARATOR;
        }
        key += path[index].name;
    }
    return key;
}

bool HalLinkCache::allSegmentsCacheable(const HalPath& path)
{
    for (const HalRel& relation : path.relations()) {
        if (!relation.cacheable) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> HalLinkCache::resolve(const HalPath& path) const
{
    if (path.empty()) {
        return std::nullopt;
    }
    const std::lock_guard lock(m_mutex);
    const auto found = m_hrefs.find(keyOf(path));
    if (found == m_hrefs.end()) {
        return std::nullopt;
    }
    // The href is copied while the lock is held, so a later invalidate cannot affect the caller's
    // result.
    return found->second;
}

void HalLinkCache::remember(const HalPath& path, const std::string& href)
{
    if (path.empty() || href.empty() || !allSegmentsCacheable(path)) {
        return;
    }
    const std::lock_guard lock(m_mutex);
    m_hrefs[keyOf(path)] = href;
}

void HalLinkCache::invalidate(const HalPath& path)
{
    if (path.empty()) {
        return;
    }
    const std::lock_guard lock(m_mutex);
    // The mutex is not recursive; keyOf can be called under it because it takes no lock.
    const std::string key = keyOf(path);
    for (auto entry = m_hrefs.begin(); entry != m_hrefs.end();) {
        const std::string& other = entry->first;
        // A shared prefix is not enough: the separator must follow it. Dropping root, valid thus
        // removes root, valid, self-contained children of that path, but leaves root, validAgb
        // alone.
        const bool below = other.size() > key.size() && other.compare(0, key.size(), key) == 0 &&
                           other[key.size()] == KEY_SEPARATOR;
        if (other == key || below) {
            // erase hands back the next entry; incrementing the erased iterator would be
            // undefined.
            entry = m_hrefs.erase(entry);
        } else {
            ++entry;
        }
    }
}

void HalLinkCache::clear()
{
    const std::lock_guard lock(m_mutex);
    m_hrefs.clear();
}

std::size_t HalLinkCache::size() const
{
    const std::lock_guard lock(m_mutex);
    return m_hrefs.size();
}
