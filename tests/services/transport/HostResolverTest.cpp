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

#include <chrono>
#include <condition_variable>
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

TEST_F(HostResolverTest, AHangingLookupEndsTheRequestByItsDeadlineAndAtAStop)
{
    installHangingLookup();
    TestService service(TestService::Options{.tls = false});
    const std::string url = "http://localhost:" + std::to_string(service.port());

    auto client = clientTo(url, service);
    client->setTimeout(DEADLINE);
    testing::internal::CaptureStdout();
    auto started = Clock::now();
    EXPECT_EQ(thrownStatus([&] { client->resourceGetUrl(url + TestService::ROOT); }), 503);
    const auto byDeadline = Clock::now() - started;
    EXPECT_GE(byDeadline, DEADLINE - 50ms);
    EXPECT_LT(byDeadline, DEADLINE + SLACK);

    auto stopped = clientTo(url, service);
    int status = 0;
    started = Clock::now();
    std::thread worker(
        [&] { status = thrownStatus([&] { stopped->resourceGetUrl(url + TestService::ROOT); }); });
    while (true) {
        {
            const std::lock_guard lock(m_gate->mutex);
            if (m_gate->entered >= 2) {
                break;
            }
        }
        std::this_thread::sleep_for(2ms);
    }
    const auto stopAt = Clock::now();
    stopped->requestStop();
    worker.join();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, Q7RestClient::abortedRequestResponse().getStatusCode());
    EXPECT_LT(Clock::now() - stopAt, SLACK);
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
