/*
 * Turns a raw answer into something clients can navigate: construction parses the body once for
 * its HAL links, and header names are lower-cased both when stored and when looked up. Lookups of
 * absent links or headers give an empty result instead of throwing.
 */
#include "services/transport/RestResponse.h"

#include "services/transport/Hal.h"

#include <jansson.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <vector>

RestResponse::RestResponse(int statusCode, std::string body)
    : m_statusCode(statusCode), m_linkMap{{"/", SERVICE_ROOT_PATH}}, m_body(std::move(body))
{
    readLinks();
}

RestResponse::RestResponse(int statusCode, std::string body, const HeaderMap& headers)
    : RestResponse(statusCode, std::move(body))
{
    setHeaders(headers);
}

void RestResponse::readLinks()
{
    if (m_body.empty()) {
        return;
    }
    json_error_t error;
    // The explicit length lets the parser take the body without relying on a terminating null. A
    // parse failure leaves just the root link.
    json_t* json = json_loadb(m_body.data(), m_body.size(), 0, &error);
    if (json == nullptr) {
        return;
    }
    // Members obtained here are borrowed from `json`, so the single `json_decref` at the end
    // releases the whole tree; strings must be copied before it.
    const json_t* links = json_is_object(json) ? json_object_get(json, "_links") : nullptr;
    if (json_is_object(links)) {
        // Taken in name order; the first link of another form ends the reading.
        std::vector<std::string> names;
        const char* name = nullptr;
        const json_t* value = nullptr;
        json_object_foreach(const_cast<json_t*>(links), name, value)
        {
            names.emplace_back(name);
        }
        std::sort(names.begin(), names.end());
        for (const std::string& relation : names) {
            const json_t* link = json_object_get(links, relation.c_str());
            const json_t* href = json_is_object(link) ? json_object_get(link, "href") : nullptr;
            if (href == nullptr) {
                // Links already read stay. With "a" and "c" valid and "b" lacking an href, "a" is
                // stored and "c" is not.
                break;
            }
            if (json_is_string(href)) {
                // Assignment replaces an existing entry, so a body that links "/" itself overrides
                // the preset root path.
                m_linkMap[relation] =
                    std::string(json_string_value(href), json_string_length(href));
            } else if (json_is_integer(href)) {
                m_linkMap[relation] = std::to_string(json_integer_value(href));
            } else {
                break;
            }
        }
    }
    json_decref(json);
}

std::optional<std::string> RestResponse::getHeader(const std::string& name) const
{
    const auto found = m_headers.find(normalizeHeaderName(name));
    if (found == m_headers.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<int> RestResponse::getRetryAfterSeconds() const
{
    const auto value = getHeader("Retry-After");
    if (!value) {
        return std::nullopt;
    }
    try {
        // Leading digits suffice: "120" gives 120 and "12x" gives 12, while a date starting with a
        // weekday name throws `std::invalid_argument`. That and `std::out_of_range` both derive
        // from `std::logic_error`.
        return std::stoi(*value, nullptr, 10);
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

std::string RestResponse::getResourceUrl(const std::string& relation) const
{
    const auto found = m_linkMap.find(relation);
    return found == m_linkMap.end() ? std::string() : found->second;
}

std::string RestResponse::getResourceUrl(const HalRel& relation) const
{
    return getResourceUrl(relation.name);
}

void RestResponse::setHeaders(const HeaderMap& headers)
{
    m_headers.clear();
    for (const auto& [name, value] : headers) {
        // The source map is sorted by byte value, capitals first, so "retry-after" overwrites
        // "Retry-After".
        m_headers[normalizeHeaderName(name)] = value;
    }
}

std::string RestResponse::normalizeHeaderName(const std::string& name)
{
    std::string normalized = name;
    for (char& character : normalized) {
        // `std::tolower` is undefined for negative values, which a plain char above 127 can be;
        // hence the unsigned cast.
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return normalized;
}

void RestResponse::printLinkMap() const
{
    for (const auto& [name, href] : m_linkMap) {
        std::printf("Resource: '%s' links to: %s\n", name.c_str(), href.c_str());
    }
}
