#pragma once

#include "services/transport/DTOMapper.h"

#include <map>
#include <optional>
#include <string>

struct HalRel;

/// The path of the service root on every server.
inline constexpr const char* SERVICE_ROOT_PATH = "/q7recognition/resources";

/// One answer of a service: status, body as received, headers with lower-case names and the
/// HAL links of the body. Every answer links "/" to the service root, so a client can always go
/// back to the root; a body that is not a JSON object (an HTML error page) only has that link.
class RestResponse {
public:
    using HeaderMap = std::map<std::string, std::string>;

    RestResponse(int statusCode, std::string body);
    RestResponse(int statusCode, std::string body, const HeaderMap& headers);

    int getStatusCode() const { return m_statusCode; }
    const std::string& getBody() const { return m_body; }
    const LinkMap& getLinkMap() const { return m_linkMap; }
    const HeaderMap& getHeaders() const { return m_headers; }

    /// The value of the header of that name in any letter case.
    std::optional<std::string> getHeader(const std::string& name) const;
    /// "Retry-After" read as a decimal number (as `std::stoi` reads it); empty when absent, in
    /// date form or out of range.
    std::optional<int> getRetryAfterSeconds() const;
    /// The href of a relation, empty when the answer has no such link.
    std::string getResourceUrl(const std::string& relation) const;
    std::string getResourceUrl(const HalRel& relation) const;

    /// Replaces the headers; of two names that differ only in case the later one wins.
    void setHeaders(const HeaderMap& headers);
    static std::string normalizeHeaderName(const std::string& name);
    /// One line per link on standard output.
    void printLinkMap() const;

private:
    void readLinks();

    int m_statusCode;
    LinkMap m_linkMap;
    HeaderMap m_headers;
    std::string m_body;
};
