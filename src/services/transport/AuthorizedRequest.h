#pragma once

#include <Poco/Net/HTTPRequest.h>

#include <string>

/// A request that carries the user's Basic authorization. The header is written straight into
/// the request's own copy, so no other copy of the encoded password is made, and the request
/// wipes that copy when it goes, whether the request succeeded, was refused or failed.
class AuthorizedRequest : public Poco::Net::HTTPRequest {
public:
    using Poco::Net::HTTPRequest::HTTPRequest;
    ~AuthorizedRequest() override;
    AuthorizedRequest(const AuthorizedRequest&) = delete;
    AuthorizedRequest& operator=(const AuthorizedRequest&) = delete;

    /// Sets "Authorization: Basic" with the Base64 of "user:password".
    void authorize(const std::string& user, const std::string& password);
    /// Overwrites the header's value with zeros and removes it.
    void wipeAuthorization();
};
