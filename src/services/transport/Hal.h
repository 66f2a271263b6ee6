#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// A HAL relation name; a relation that is not cacheable never enters the link cache, nor does
/// any path that contains it.
struct HalRel {
    HalRel() = default;
    HalRel(std::string relationName, bool isCacheable)
        : name(std::move(relationName)), cacheable(isCacheable)
    {
    }

    std::string name;
    bool cacheable = false;
};

/// A path of relations from the service root.
class HalPath {
public:
    HalPath() = default;
    explicit HalPath(std::vector<HalRel> relations) : m_relations(std::move(relations)) {}

    HalPath& append(const HalRel& relation)
    {
        m_relations.push_back(relation);
        return *this;
    }

    const std::vector<HalRel>& relations() const { return m_relations; }
    std::size_t size() const { return m_relations.size(); }
    bool empty() const { return m_relations.empty(); }
    const HalRel& operator[](std::size_t index) const { return m_relations[index]; }
    void clear() { m_relations.clear(); }
    /// Relations [first, first + count).
    HalPath sub(std::size_t first, std::size_t count) const;

private:
    std::vector<HalRel> m_relations;
};

/// The relations of the service, named as the service names them in its "_links".
namespace hal::rel {
extern const HalRel root;
extern const HalRel documents;
extern const HalRel myuser;
extern const HalRel users;
extern const HalRel advs;
extern const HalRel agb;
extern const HalRel validAgb;
extern const HalRel valid;
extern const HalRel addresses;
extern const HalRel credentials;
extern const HalRel cancellation;
extern const HalRel quota;
extern const HalRel voucher;
extern const HalRel llms;
extern const HalRel i18n;
extern const HalRel models;
extern const HalRel config;
extern const HalRel validatePassword;
extern const HalRel dialogs;
extern const HalRel aiQueryWebSocket;
extern const HalRel aiDialogsWebSocket;
extern const HalRel aiDialogStatus;
extern const HalRel aiQueryStatus;
extern const HalRel jobs;
extern const HalRel messages;
extern const HalRel defaultOpts;
extern const HalRel bookings;
extern const HalRel self;
extern const HalRel securityCode;
}  // namespace hal::rel

/// Fixed paths from the service root.
namespace hal::path {
HalPath config();
HalPath myuser();
HalPath languageModels();
HalPath documents();
HalPath documentsAdvsValid();
}  // namespace hal::path

/// The hrefs learnt for HAL paths, so that a client can jump straight to a deep resource.
/// Thread-safe; one cache may be shared by several clients.
class HalLinkCache {
public:
    /// The relation names joined by 0x1F; empty for the empty path.
    static std::string keyOf(const HalPath& path);
    static bool allSegmentsCacheable(const HalPath& path);

    std::optional<std::string> resolve(const HalPath& path) const;
    /// Ignored for an empty path, an empty href or a path with a relation that is not cacheable.
    void remember(const HalPath& path, const std::string& href);
    /// Removes the path's entry and those of every path below it.
    void invalidate(const HalPath& path);
    void clear();
    std::size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_hrefs;
};
