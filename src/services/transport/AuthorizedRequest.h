#pragma once

#include <Poco/Net/HTTPRequest.h>

#include <ios>
#include <istream>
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

    /// The HTTP library writes the header lines through buffers of a process-wide pool and
    /// gives them back as they are, so a header survives in a free buffer or in the next stream
    /// that takes it. `wipeStreamBuffer` zeroes the buffer of one of its request or answer
    /// streams (a request stream once flushed, an answer stream once read); `wipeFreeStreamBuffers`
    /// zeroes the free buffers of the pool.
    static void wipeStreamBuffer(std::ios& stream);
    static void wipeFreeStreamBuffers();

    /// Wipes an answer stream's buffer and the pool's free buffers when it goes, however the
    /// reading of the answer ended.
    class AnswerWipe {
    public:
        explicit AnswerWipe(std::istream& in) : m_in(in) {}
        ~AnswerWipe()
        {
            wipeStreamBuffer(m_in);
            wipeFreeStreamBuffers();
        }
        AnswerWipe(const AnswerWipe&) = delete;
        AnswerWipe& operator=(const AnswerWipe&) = delete;

    private:
        std::istream& m_in;
    };
};
