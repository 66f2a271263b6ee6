#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// jansson's document type (declared as `typedef struct json_t {...} json_t`).
struct json_t;
class Q7RestClient;

/// HAL relation name to href.
using LinkMap = std::map<std::string, std::string>;

/// The readers behind `DTOMapper`, shared by every record type.
namespace dto {
/// Fills `links` from the client's last answer and hands its parsed body (null when the body
/// is not JSON) to `deserialize`; the document is released afterwards.
void readFromClient(const Q7RestClient& client, LinkMap& links,
                    const std::function<void(json_t*)>& deserialize);
LinkMap readLinks(const json_t* json);
std::string readString(const json_t* json, const char* name, const std::string& fallback);
int readInt(const json_t* json, const char* name, int fallback);
/// Overwrites the text of a string member of an object: a secret that a document copied.
void wipeStringMember(json_t* json, const char* name);
}  // namespace dto

/// The base of the service's JSON records (T is the record class): reading a record from a
/// client's last answer, the record's HAL links and typed readers with defaults.
template <class T> class DTOMapper {
public:
    virtual ~DTOMapper() = default;

    /// Fills the record from a parsed body; `json` is null when the body was not JSON, and the
    /// record then keeps its defaults. Takes its own reference to any part it keeps.
    virtual void deserializeJson(json_t* json) = 0;
    /// Called first by `fromDTO`.
    virtual void beforeDeserializeFromClient(const std::shared_ptr<Q7RestClient>& /*client*/) {}
    /// The record as compact JSON.
    virtual std::string serialize() const = 0;

    /// Fills this record from the client's last answer: its links (those of the body when it
    /// has any, else the answer's link map with the root) and its body.
    void fromDTO(const std::shared_ptr<Q7RestClient>& client)
    {
        beforeDeserializeFromClient(client);
        dto::readFromClient(*client, links, [this](json_t* json) { deserializeJson(json); });
    }

    template <class... Args>
    static T createFromDTO(const std::shared_ptr<Q7RestClient>& client, Args&&... args)
    {
        T record(std::forward<Args>(args)...);
        record.fromDTO(client);
        return record;
    }

    static LinkMap readLinks(const json_t* json) { return dto::readLinks(json); }
    static std::string readString(const json_t* json, const char* name, const std::string& fallback)
    {
        return dto::readString(json, name, fallback);
    }
    static int readInt(const json_t* json, const char* name, int fallback)
    {
        return dto::readInt(json, name, fallback);
    }

    /// The href of the relation "self", empty when the record has none.
    std::optional<std::string> getSelf() const
    {
        const auto found = links.find("self");
        if (found == links.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    LinkMap links;

protected:
    DTOMapper() = default;
    DTOMapper(const DTOMapper&) = default;
    DTOMapper(DTOMapper&&) noexcept = default;
    DTOMapper& operator=(const DTOMapper&) = default;
    DTOMapper& operator=(DTOMapper&&) noexcept = default;
};
