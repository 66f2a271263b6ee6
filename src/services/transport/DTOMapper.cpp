/*
 * Turns a client's last JSON answer into links and typed values for the record classes.
 * readFromClient parses the body, settles which links the record gets and lends the document to a
 * callback; the other functions work on single members of such a document. In the readers a null
 * document, a missing member or an unusable type gives the fallback or an empty map.
 */
#include "services/transport/DTOMapper.h"

#include "services/transport/Q7RestClient.h"
#include "utils/StringUtils.h"

#include <jansson.h>

#include <limits>
#include <stdexcept>

namespace dto {

void readFromClient(const Q7RestClient& client, LinkMap& links,
                    const std::function<void(json_t*)>& deserialize)
{
    links = client.getLastResponse().getLinkMap();
    const std::string body = client.getResponseString();
    json_error_t error;
    // With flags 0 jansson accepts only an object or an array at the top level, so a body that is
    // just 42 also ends in deserialize(nullptr).
    json_t* json = json_loadb(body.data(), body.size(), 0, &error);
    if (json == nullptr) {
        deserialize(nullptr);
        return;
    }
    LinkMap bodyLinks = readLinks(json);
    if (!bodyLinks.empty()) {
        // Links of the body replace the whole map taken from the response; the two are not merged.
        links = std::move(bodyLinks);
    }
    try {
        deserialize(json);
    } catch (...) {
        json_decref(json);
        throw;
    }
    json_decref(json);
}

LinkMap readLinks(const json_t* json)
{
    LinkMap links;
    const json_t* halLinks = json_is_object(json) ? json_object_get(json, "_links") : nullptr;
    if (!json_is_object(halLinks)) {
        return links;
    }
    const char* name = nullptr;
    const json_t* value = nullptr;
    json_object_foreach(const_cast<json_t*>(halLinks), name, value)
    {
        // A relation whose value is an array of link objects is skipped, because href is looked up
        // in an object only.
        const json_t* href = json_is_object(value) ? json_object_get(value, "href") : nullptr;
        if (json_is_string(href)) {
            links[name] = std::string(json_string_value(href), json_string_length(href));
        }
    }
    return links;
}

std::string readString(const json_t* json, const char* name, const std::string& fallback)
{
    const json_t* member = json_is_object(json) ? json_object_get(json, name) : nullptr;
    if (!json_is_string(member)) {
        return fallback;
    }
    return {json_string_value(member), json_string_length(member)};
}

int readInt(const json_t* json, const char* name, int fallback)
{
    const json_t* member = json_is_object(json) ? json_object_get(json, name) : nullptr;
    if (json_is_integer(member)) {
        // A value beyond 32 bits is unreadable like an out-of-range numeric string; it must
        // not wrap around into a plausible number.
        const json_int_t value = json_integer_value(member);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return fallback;
        }
        return static_cast<int>(value);
    }
    if (json_is_string(member)) {
        try {
            // Leading digits are enough: "12 MB" gives 12. "abc" throws invalid_argument and
            // "3000000000" out_of_range, both of them logic_error types.
            return std::stoi(json_string_value(member), nullptr, 10);
        } catch (const std::logic_error&) {
            return fallback;
        }
    }
    return fallback;
}

void wipeStringMember(json_t* json, const char* name)
{
    json_t* member = json_is_object(json) ? json_object_get(json, name) : nullptr;
    if (json_is_string(member)) {
        // Writes into the document's own buffer, so this has to run before the document is
        // released.
        StringUtils::secureZero(const_cast<char*>(json_string_value(member)),
                                json_string_length(member));
    }
}

}  // namespace dto
