/*
 * Checks the Basic authorization header that AuthorizedRequest builds and wipes, and that a
 * refused login leaves no encoded credentials in Poco's pooled HTTP buffers. The first test
 * compares the header with the one Poco's HTTPBasicCredentials produces. The second lets a
 * Q7RestClient run into a 401 from a local RefusingServer, then searches the pool's buffers for
 * part of the encoded value, first while the client lives and again after it is destroyed.
 */
#include "services/transport/AuthorizedRequest.h"
#include "services/transport/Q7RestClient.h"

#include <Poco/Base64Encoder.h>
#include <Poco/Net/HTTPBasicCredentials.h>
#include <Poco/Net/HTTPBufferAllocator.h>
#include <Poco/Net/NetException.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

/// A server on 127.0.0.1 that refuses every request with 401 in one short answer, written on
/// plain sockets: it leaves nothing in the HTTP library's buffers.
class RefusingServer {
public:
    // The zeroed address leaves the port at 0, so the system picks a free one and getsockname
    // reads it back for url(). The thread starts last because serve() needs the listener.
    RefusingServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_listener, 4);
        socklen_t length = sizeof(address);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // The shutdown wakes the accept that serve() blocks in; accept then fails, serve() returns and
    // the join can finish.
    ~RefusingServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    RefusingServer(const RefusingServer&) = delete;
    RefusingServer& operator=(const RefusingServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    void serve()
    {
        while (true) {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            std::string request;
            std::array<char, 1024> chunk{};
            // The blank line that ends the header can be split across two reads, so all the text
            // gathered so far is searched each time. A closed or failed connection also ends the
            // loop.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::read(connection, chunk.data(), chunk.size());
                if (got <= 0) {
                    break;
                }
                request.append(chunk.data(), static_cast<std::size_t>(got));
            }
            // The request text contains the authorization header, and its memory returns to the
            // heap of this same process. A new pool buffer could be carved from there
            // uninitialised, and freeBuffersHolding would then count the server's copy.
            std::fill(request.begin(), request.end(), '\0');
            const std::string answer = "HTTP/1.1 401 Unauthorized\r\nContent-Length: 2\r\n"
                                       "Connection: close\r\n\r\n{}";
            ::write(connection, answer.data(), answer.size());
            ::close(connection);
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

/// How many free buffers of the HTTP library's pool hold `needle`.
int freeBuffersHolding(const std::string& needle)
{
    using Pool = Poco::Net::HTTPBufferAllocator;
    // Every buffer stays taken until the counting is over. Handing each one back at once would let
    // the pool give out the same buffer 64 times.
    std::vector<char*> taken;
    int holding = 0;
    for (int i = 0; i < 64; ++i) {
        char* buffer = Pool::allocate(Pool::BUFFER_SIZE);
        taken.push_back(buffer);
        // The comparison adds 0 or 1. Passing the length makes the search cover the whole buffer
        // instead of stopping at the first zero byte.
        holding += std::string(buffer, Pool::BUFFER_SIZE).find(needle) != std::string::npos;
    }
    for (char* buffer : taken) {
        Pool::deallocate(buffer, Pool::BUFFER_SIZE);
    }
    return holding;
}

}  // namespace

TEST(AuthorizedRequestTest, TheHeaderIsTheStandardBasicFormAndLeavesWithTheRequest)
{
    struct Case {
        std::string user;
        std::string password;
    };
    // Every length modulo three, an empty user and password, bytes beyond ASCII and a colon in
    // the password.
    const Case cases[] = {
        {"", ""},
        {"a", ""},
        {"ann@example.org", "s3cr3t"},
        {"ann@example.org", "s3cr3t!"},
        {"ann@example.org", "s3cr3t!?"},
        {"j\xc3\xbcrgen", "p\xc3\xa4:ss\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user + ":" + c.password);
        Poco::Net::HTTPRequest expected;
        Poco::Net::HTTPBasicCredentials(c.user, c.password).authenticate(expected);

        AuthorizedRequest request(Poco::Net::HTTPRequest::HTTP_GET, "/");
        request.authorize(c.user, c.password);
        EXPECT_EQ(request.get(Poco::Net::HTTPRequest::AUTHORIZATION),
                  expected.get(Poco::Net::HTTPRequest::AUTHORIZATION));

        request.wipeAuthorization();
        EXPECT_FALSE(request.has(Poco::Net::HTTPRequest::AUTHORIZATION));
    }
}

TEST(AuthorizedRequestTest, ARefusedRequestLeavesItsHeaderInNoBufferOfTheHttpLibrary)
{
    RefusingServer server;
    const std::string user = "ann@example.org";
    const std::string password = "s3cr3t-of-a-refused-login";
    std::ostringstream encoded;
    Poco::Base64Encoder encoder(encoded);
    // Poco's encoder breaks its output into lines by default; a length of 0 keeps the value in one
    // piece, as it stands in a header.
    encoder.rdbuf()->setLineLength(0);
    encoder << user << ":" << password;
    // Closing writes the last incomplete group and its padding, so the text is complete only from
    // here on.
    encoder.close();
    // Half of the encoded value is enough to find a copy.
    const std::string needle = encoded.str().substr(0, encoded.str().size() / 2);
    // An empty needle would be found in every buffer. Here 15 + 1 + 25 = 41 bytes encode to 56
    // characters, so the needle has 28.
    ASSERT_GT(needle.size(), 10U);

    std::unique_ptr<Q7RestClient> client =
        Q7RestClient::createClientToCustomServer(server.url(), user, password, "2026.2.0");
    client->setMaxRetries(1);
    // Text still waiting in stdout's buffer would otherwise end up in the capture and be dropped
    // with it.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    EXPECT_THROW(client->resourceGetUrl(server.url() + "/q7recognition/resources/myuser"),
                 Poco::Net::HTTPException);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(client->getResponseStatusCode(), 401);
    EXPECT_EQ(freeBuffersHolding(needle), 0) << "while the client that was refused lives";
    // Any pool buffer the client still held goes back to the pool here, so the second search can
    // reach it too.
    client.reset();
    EXPECT_EQ(freeBuffersHolding(needle), 0) << "after the client";
}
