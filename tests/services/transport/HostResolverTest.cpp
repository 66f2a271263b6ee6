// Name resolution of the service clients: a lookup that never answers holds neither a request
// past its deadline nor a stop, and the thread it runs on ends by itself once it does answer;
// the server's name still names it in the request and in the certificate check.
#include "services/transport/HostResolver.h"

#include "services/transport/Q7RestClient.h"
#include "services/transport/TransportTestSupport.h"
#include "support/service/TestService.h"

#include <Poco/Exception.h>
#include <Poco/Net/NetException.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace hostresolver {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using transporttest::thrownStatus;

/// A lookup that hangs until released, as a resolver whose server never answers; the threads
/// left inside it hold the gate, never the test.
struct HangingGate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    int entered = 0;

    void release()
    {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

/// A proxy on the loopback address that opens one CONNECT tunnel to 127.0.0.1 at the port asked
/// for, whatever name is asked for, and remembers the target it was given.
class TunnellingProxy {
public:
    TunnellingProxy()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serveOne(); });
    }
    ~TunnellingProxy()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    int port() const { return m_port; }
    std::string target() const
    {
        const std::lock_guard lock(m_mutex);
        return m_target;
    }

private:
    void serveOne()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        std::string head;
        char byte = 0;
        while (head.find("\r\n\r\n") == std::string::npos && ::read(client, &byte, 1) == 1) {
            head += byte;
        }
        const std::string line = head.substr(0, head.find(' ', 8));
        const std::string target = line.size() > 8 ? line.substr(8) : std::string();
        {
            const std::lock_guard lock(m_mutex);
            m_target = target;
        }
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port =
            htons(static_cast<std::uint16_t>(std::stoi(target.substr(target.rfind(':') + 1))));
        if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const std::string answer = "HTTP/1.1 200 Connection established\r\n\r\n";
            (void)!::write(client, answer.data(), answer.size());
            relay(client, server);
        }
        ::close(server);
        ::close(client);
    }
    static void relay(int one, int other)
    {
        pollfd fds[2] = {{one, POLLIN, 0}, {other, POLLIN, 0}};
        char buffer[16384];
        while (::poll(fds, 2, 5000) > 0) {
            for (int index = 0; index < 2; ++index) {
                if ((fds[index].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                    continue;
                }
                const ssize_t count = ::read(fds[index].fd, buffer, sizeof buffer);
                if (count <= 0 ||
                    ::write(fds[1 - index].fd, buffer, static_cast<std::size_t>(count)) != count) {
                    return;
                }
            }
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::string m_target;
};

class HostResolverTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Q7RestClient::setExtraCaFile(TestCertificates::get().caFile); }

    void TearDown() override
    {
        m_gate->release();
        HostResolver::setLookup({});
        // The threads left behind end once the resolver answers.
        const auto until = Clock::now() + 5s;
        while (HostResolver::getRunningLookupCount() > 0 && Clock::now() < until) {
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_EQ(HostResolver::getRunningLookupCount(), 0);
    }

    void installHangingLookup()
    {
        HostResolver::setLookup([gate = m_gate](const std::string&) -> std::string {
            std::unique_lock lock(gate->mutex);
            ++gate->entered;
            gate->opened.wait(lock, [&] { return gate->open; });
            throw Poco::TimeoutException("resolver gave up");
        });
    }

    static std::unique_ptr<Q7RestClient> clientTo(const std::string& url,
                                                  const TestService& service)
    {
        auto client =
            std::make_unique<Q7RestClient>(service.user(), service.password(), "2026.2.0");
        client->initSession(url);
        client->setRetryPause(1ms);
        return client;
    }

    std::shared_ptr<HangingGate> m_gate = std::make_shared<HangingGate>();
};

// A hang is the resolver's own time-out (half a minute and more) or forever; a loaded machine
// adds a second at most.
constexpr auto DEADLINE = 800ms;
constexpr auto SLACK = 3s;

/// Runs the request on a worker, stops it from this thread once `waiting` says so, and returns
/// the status it ended with; the stop ends it promptly.
int stoppedStatus(Q7RestClient& client, const std::string& url,
                  const std::function<bool()>& waiting)
{
    int status = 0;
    std::thread worker([&] { status = thrownStatus([&] { client.resourceGetUrl(url); }); });
    while (!waiting()) {
        std::this_thread::sleep_for(2ms);
    }
    const auto stopAt = Clock::now();
    client.requestStop();
    worker.join();
    EXPECT_LT(Clock::now() - stopAt, SLACK);
    return status;
}

TEST_F(HostResolverTest, AHangingLookupEndsTheRequestByItsDeadlineAndAtAStop)
{
    installHangingLookup();
    TestService service(TestService::Options{.tls = false});
    const std::string url = "http://localhost:" + std::to_string(service.port());

    auto client = clientTo(url, service);
    client->setTimeout(DEADLINE);
    testing::internal::CaptureStdout();
    const auto started = Clock::now();
    EXPECT_EQ(thrownStatus([&] { client->resourceGetUrl(url + TestService::ROOT); }), 503);
    const auto byDeadline = Clock::now() - started;
    EXPECT_GE(byDeadline, DEADLINE - 50ms);
    EXPECT_LT(byDeadline, DEADLINE + SLACK);

    auto stopped = clientTo(url, service);
    EXPECT_EQ(stoppedStatus(*stopped, url + TestService::ROOT,
                            [&] {
                                const std::lock_guard lock(m_gate->mutex);
                                return m_gate->entered >= 2;
                            }),
              Q7RestClient::abortedRequestResponse().getStatusCode());
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(service.requests().empty());
    // Both lookups still wait in the resolver; the requests are long over.
    EXPECT_EQ(HostResolver::getRunningLookupCount(), 2);
}

TEST_F(HostResolverTest, TheResolvedAddressIsDialledAndTheNameKeptForTheRequestAndCertificate)
{
    std::vector<std::string> asked;
    std::mutex askedMutex;
    HostResolver::setLookup([&](const std::string& host) {
        const std::lock_guard lock(askedMutex);
        asked.push_back(host);
        return std::string("127.0.0.1");
    });
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        TestService service(TestService::Options{.tls = tls});
        const std::string url =
            std::string(tls ? "https" : "http") + "://localhost:" + std::to_string(service.port());
        auto client = clientTo(url, service);
        testing::internal::CaptureStdout();
        // Two requests of one session: one lookup.
        EXPECT_NO_THROW(client->resourceGetUrl(url + TestService::ROOT));
        EXPECT_NO_THROW(client->resourceGetUrl(url + TestService::ROOT));
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(service.requests().size(), 2U);
        EXPECT_EQ(service.requests()[0].header("Host"),
                  "localhost:" + std::to_string(service.port()));
    }
    const std::lock_guard lock(askedMutex);
    EXPECT_EQ(asked, (std::vector<std::string>{"localhost", "localhost"}));
}

TEST_F(HostResolverTest, ThroughAProxyTheProxyIsGivenTheNameAndAStalledProxyIsCut)
{
    // The server's name is the proxy's to resolve: a lookup here would hang.
    installHangingLookup();
    TestService service;
    const std::string url = "https://localhost:" + std::to_string(service.port());
    {
        TunnellingProxy proxy;
        auto client = clientTo(url, service);
        client->setProxy("127.0.0.1:" + std::to_string(proxy.port()));
        testing::internal::CaptureStdout();
        EXPECT_NO_THROW(client->resourceGetUrl(url + TestService::ROOT));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(proxy.target(), "localhost:" + std::to_string(service.port()));
        ASSERT_EQ(service.requests().size(), 1U);
    }

    // A proxy that accepts and never answers holds neither the deadline nor a stop.
    TestService silent(TestService::connecting(TestService::Connections::STALL));
    auto timed = clientTo(url, service);
    timed->setProxy("127.0.0.1:" + std::to_string(silent.port()));
    timed->setTimeout(DEADLINE);
    testing::internal::CaptureStdout();
    const auto started = Clock::now();
    EXPECT_EQ(thrownStatus([&] { timed->resourceGetUrl(url + TestService::ROOT); }), 503);
    EXPECT_LT(Clock::now() - started, DEADLINE + SLACK);

    auto stopped = clientTo(url, service);
    stopped->setProxy("127.0.0.1:" + std::to_string(silent.port()));
    // The stop comes while the proxy's connection waits for an answer that never comes.
    const auto stopFrom = Clock::now() + 300ms;
    EXPECT_EQ(
        stoppedStatus(*stopped, url + TestService::ROOT, [&] { return Clock::now() >= stopFrom; }),
        Q7RestClient::abortedRequestResponse().getStatusCode());
    testing::internal::GetCapturedStdout();
    const std::lock_guard lock(m_gate->mutex);
    EXPECT_EQ(m_gate->entered, 0);
}

TEST_F(HostResolverTest, NumericAddressesNeedNoLookupAndFailuresReachTheCaller)
{
    installHangingLookup();
    const auto deadline = Clock::now() + 5s;
    EXPECT_EQ(HostResolver::resolve("127.0.0.1", deadline), "127.0.0.1");
    EXPECT_EQ(HostResolver::resolve("::1", deadline), "::1");
    EXPECT_EQ(HostResolver::getRunningLookupCount(), 0);
    HostResolver::setLookup([](const std::string& host) -> std::string {
        throw Poco::Net::HostNotFoundException(host);
    });
    EXPECT_THROW(HostResolver::resolve("nowhere.test", deadline), Poco::Net::HostNotFoundException);
}

}  // namespace hostresolver
