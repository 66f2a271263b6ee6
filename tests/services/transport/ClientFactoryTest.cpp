/*
 * Exercises how ClientFactory chooses a server from a ServerConfiguration: a server that does not
 * answer goes to the back of the list, and the first that answers stays in front. The tests see
 * this in the order left in the configuration, in the requests TestService logs and in
 * isServiceAvailable on the returned client. Further cases cover rejected input, the proxy
 * preference and WebSocket clients.
 */
#include "services/transport/ClientFactory.h"

#include "settings/PreferenceManager.h"
#include "support/service/TestService.h"
#include "utils/Definitions.h"

#include <Poco/Net/ServerSocket.h>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Port 0 makes the system choose a free port. The socket closes on return, so the URL names a port
// that nobody listens on any more.
std::string unreachableUrl()
{
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    return "http://127.0.0.1:" + std::to_string(socket.address().port());
}

std::vector<std::string> servers(const ServerConfiguration& configuration)
{
    const std::list<std::string> list = configuration.getServers();
    return {list.begin(), list.end()};
}

class ClientFactoryTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Both settings are static and apply beyond a single test. The tuning keeps cases with
        // dead servers short, and TearDownTestSuite removes it so that later suites run without
        // it.
        Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
        ClientFactory::setClientTuning([](Q7RestClient& client) {
            client.setRetryPause(1ms);
            client.setProbeTimeout(2s);
        });
    }
    static void TearDownTestSuite() { ClientFactory::setClientTuning(nullptr); }

    Credentials credentials() const
    {
        return Credentials(service.user(), SecretValue(wxString::FromUTF8(service.password())));
    }

    // Takes the configuration by reference because the factory reorders it and the tests inspect
    // that order afterwards.
    std::shared_ptr<Q7RestClient> create(ServerConfiguration& configuration)
    {
        testing::internal::CaptureStdout();
        auto client = ClientFactory::createRestClient(configuration, credentials(), "de");
        testing::internal::GetCapturedStdout();
        return client;
    }

    TestService service;
};

TEST(ServerConfigurationTest, MovePrimaryToBack)
{
    ServerConfiguration configuration;
    // With no server or just one, the move must leave the list as it is; with A, B, C it yields B,
    // C, A.
    configuration.movePrimaryServerToBack();
    EXPECT_TRUE(configuration.getServers().empty());
    configuration.addServer("A");
    configuration.movePrimaryServerToBack();
    EXPECT_EQ(servers(configuration), (std::vector<std::string>{"A"}));
    configuration.addServer("B");
    configuration.addServer("C");
    configuration.movePrimaryServerToBack();
    EXPECT_EQ(servers(configuration), (std::vector<std::string>{"B", "C", "A"}));
    configuration.clearServers();
    EXPECT_TRUE(configuration.getServers().empty());
}

TEST_F(ClientFactoryTest, FailsOverToTheFirstServerThatAnswers)
{
    const std::string a = unreachableUrl();
    const std::string b = service.baseUrl();
    ServerConfiguration configuration;
    configuration.addServer(a);
    configuration.addServer(b);
    auto client = create(configuration);
    ASSERT_TRUE(client);
    EXPECT_TRUE(client->isServiceAvailable());
    EXPECT_EQ(servers(configuration), (std::vector<std::string>{b, a}));
    // The attempt on A reaches no server, so the log holds just the probe of B.
    EXPECT_EQ(service.requests().size(), 1U);
    EXPECT_EQ(service.requests()[0].header("Accept-Language"), "de");

    // The next client probes B first.
    service.clearLog();
    ASSERT_TRUE(create(configuration)->isServiceAvailable());
    EXPECT_EQ(servers(configuration), (std::vector<std::string>{b, a}));
    // B now leads the list and answers, so A is not tried and the order stays the same.
    EXPECT_EQ(service.requests().size(), 1U);
}

TEST_F(ClientFactoryTest, NoServerAnswersRotatesBackToTheFirstOrder)
{
    const std::vector<std::string> urls = {unreachableUrl(), unreachableUrl(), unreachableUrl()};
    ServerConfiguration configuration;
    for (const std::string& url : urls) {
        configuration.addServer(url);
    }
    auto client = create(configuration);
    // A client is returned even when nobody answered; the failure shows in its availability and
    // its response text.
    ASSERT_TRUE(client);
    EXPECT_FALSE(client->isServiceAvailable());
    // Three failures rotate the list three times: 1,2,3 becomes 2,3,1, then 3,1,2, then 1,2,3
    // again.
    EXPECT_EQ(servers(configuration), urls);
    EXPECT_NE(client->getResponseString().find("Q7CE01"), std::string::npos);

    ServerConfiguration single;
    single.addServer(urls[0]);
    EXPECT_FALSE(create(single)->isServiceAvailable());
    EXPECT_EQ(servers(single), std::vector<std::string>{urls[0]});
}

TEST_F(ClientFactoryTest, ServerErrorsCountAsAnsweredButNot503)
{
    const struct {
        int status;
        bool available;
    } cases[] = {{404, true}, {500, true}, {503, false}};
    for (const auto& row : cases) {
        // All rows share one service, so the fault of the previous row has to go before the next
        // is added.
        service.clearFaults();
        service.addFault("GET", TestService::ROOT, ScriptedFault::answer(row.status, "{}"));
        ServerConfiguration configuration;
        configuration.addServer(service.baseUrl());
        EXPECT_EQ(create(configuration)->isServiceAvailable(), row.available) << row.status;
    }
}

TEST_F(ClientFactoryTest, IncompleteCredentialsOrNoServersMakeNoClient)
{
    ServerConfiguration configuration;
    configuration.addServer(service.baseUrl());
    EXPECT_FALSE(
        ClientFactory::createRestClient(configuration, Credentials(service.user(), {}), "en"));
    EXPECT_FALSE(ClientFactory::createRestClient(
        configuration, Credentials("", SecretValue(wxString("p"))), "en"));
    // The empty log shows that incomplete credentials are turned down before any server is probed.
    EXPECT_TRUE(service.requests().empty());
    ServerConfiguration empty;
    EXPECT_FALSE(ClientFactory::createRestClient(empty, credentials(), "en"));
}

TEST_F(ClientFactoryTest, ProxyPreferenceIsUsedForTheProbe)
{
    PreferenceManager prefs("prefs");
    // mainPrefs is global and points at a local object until it is restored. The restore comes
    // before the first ASSERT, which could leave the test early.
    PreferenceManager* previous = mainPrefs;
    mainPrefs = &prefs;
    TestService proxy(TestService::Options{.tls = false});
    preferenceMap proxySetting;
    proxySetting[PREFID_PROXY] = wxString::Format("127.0.0.1:%d", proxy.port());
    prefs.SetPreferences(proxySetting);
    ServerConfiguration configuration;
    // This address differs from the proxy's in host and port, so a request logged by the proxy got
    // there through the preference.
    configuration.addServer("http://127.0.0.2:" + std::to_string(proxy.port() + 1));
    create(configuration);
    mainPrefs = previous;
    ASSERT_EQ(proxy.requests().size(), 1U);
    // A plain HTTP request sent to a proxy names the full URL in its request line, while a direct
    // one names only the path. Searching with rfind from position 0 tests for a prefix.
    EXPECT_EQ(proxy.requests()[0].target.rfind("http://127.0.0.2:", 0), 0U);
}

TEST_F(ClientFactoryTest, MalformedServerUrlReachesTheCaller)
{
    ServerConfiguration configuration;
    configuration.addServer("not a url");
    // Calls the factory directly: an exception passing through create() would leave the stdout
    // capture switched on.
    EXPECT_THROW(ClientFactory::createRestClient(configuration, credentials(), "en"),
                 std::invalid_argument);
}

}  // namespace

namespace {

TEST_F(ClientFactoryTest, WebSocketClientsFailOverToo)
{
    const std::string a = unreachableUrl();
    ServerConfiguration configuration;
    configuration.addServer(a);
    configuration.addServer(service.baseUrl());
    testing::internal::CaptureStdout();
    auto client = ClientFactory::createWebSocketClient(configuration, credentials(), "fr");
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(client);
    EXPECT_TRUE(client->isServiceAvailable());
    EXPECT_EQ(servers(configuration), (std::vector<std::string>{service.baseUrl(), a}));
    // Creating the client only probes for a server; the WebSocket is not connected yet.
    EXPECT_FALSE(client->isConnected());
}

}  // namespace
