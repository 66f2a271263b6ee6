/*
 * Runs the REST client against a local test service that logs its requests and can be told to
 * answer wrongly, late or not at all. A test sets resources or faults on the service, makes a call
 * on the client, then compares the status, the stored answer, the navigation position and the
 * request log. Relations are looked up in the links of the last answer, so most tests fetch the
 * root first. The file of extra authorities is static in the client and outlives a test. Calls
 * expected to print run between a stdout capture and its release, and gtest allows one such
 * capture at a time.
 */
#include "services/transport/Q7RestClient.h"

#include "services/transport/Q7Error.h"

#include "services/transport/TransportTestSupport.h"
#include "support/TempDir.h"
#include "support/service/TestService.h"

#include <Poco/Base64Encoder.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/String.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string ROOT = TestService::ROOT;

// Builds the Authorization value that the service should have received. For user "u" and password
// "p" the text "u:p" becomes "Basic dTpw". The prefix is six characters long, which the test of
// the dumps relies on when it cuts it off.
std::string basic(const std::string& user, const std::string& password)
{
    std::ostringstream encoded;
    Poco::Base64Encoder encoder(encoded);
    encoder << user << ":" << password;
    // Closing writes the last, incomplete group of three bytes with its padding. Without it the
    // end of the text could be missing from the stream.
    encoder.close();
    return "Basic " + encoded.str();
}

using transporttest::thrownStatus;

/// A port on this machine where nothing listens.
int closedPort()
{
    // Port 0 lets the system pick a free port. The socket closes when the function returns, so the
    // number is known to have been free at that moment but is not reserved.
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    return socket.address().port();
}

// Gives each test its own service and a client already pointed at it. The members are destroyed in
// reverse order, so the fixture gives up its client before the service goes.
class Q7RestClientTest : public testing::Test {
protected:
    // The service answers over TLS with a certificate of the test CA, so the authority must be
    // known before the first session is opened. The setting is static, hence once per suite; the
    // derived fixture inherits the call.
    static void SetUpTestSuite() { Q7RestClient::setExtraCaFile(TestCertificates::get().caFile); }

    // Also used for a second client on the same service and for one on a dead address. The pause
    // between retries is cut to a millisecond so that tests which run through all retries stay
    // quick.
    std::shared_ptr<Q7RestClient> makeClient(const std::string& url)
    {
        auto client =
            std::make_shared<Q7RestClient>(service.user(), service.password(), "2026.2.0");
        client->initSession(url);
        client->setRetryPause(1ms);
        return client;
    }

    void SetUp() override { client = makeClient(service.baseUrl()); }

    TestService service;
    std::shared_ptr<Q7RestClient> client;
};

// One request must both answer the call and teach the cache where the root lies. The position of
// the root reads as an empty path, although the cache is asked with a path that holds the root
// relation.
TEST_F(Q7RestClientTest, RootIsFetchedAndLearnt)
{
    auto cache = std::make_shared<HalLinkCache>();
    client->setLinkCache(cache);
    ASSERT_TRUE(client->resourceGet("/"));
    EXPECT_TRUE(client->getCurrentHalPath().empty());
    EXPECT_TRUE(client->isServiceAvailable());
    EXPECT_EQ(cache->resolve(HalPath().append(hal::rel::root)), ROOT);

    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1U);
    const LoggedRequest& request = requests[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, ROOT);
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_EQ(request.header("Accept-Language"), "en");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Content-Length"), "0");
    EXPECT_EQ(Poco::toLower(request.header("Connection")), "close");
    EXPECT_EQ(request.header("Host"), "127.0.0.1:" + std::to_string(service.port()));
    EXPECT_EQ(request.header("Authorization"), basic(service.user(), service.password()));
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test. What follows the opening bracket is left open.
    EXPECT_EQ(request.header("User-Agent").rfind("q7/2026.2.0 (", 0), 0U);
}

// A relation that the last answer does not link to gives false, not an exception. That holds
// before any answer exists as well as after a root without "jobs", and in both cases nothing is
// sent: the one logged request is the root.
TEST_F(Q7RestClientTest, MissingRelationSendsNothing)
{
    EXPECT_FALSE(client->resourceGet("jobs"));
    EXPECT_TRUE(service.requests().empty());
    ASSERT_TRUE(client->resourceGet("/"));
    EXPECT_FALSE(client->resourceGet("jobs"));
    EXPECT_EQ(service.requests().size(), 1U);
}

TEST_F(Q7RestClientTest, ErrorAnswersAreThrownWithoutRetry)
{
    // An error answer keeps the service's own error body; any other body (a front server's
    // page, plain text, nothing, a runaway text) is not kept: the answer carries the sentence of
    // an answer that could not be read instead.
    const transporttest::EnglishTexts english;
    ASSERT_TRUE(client->resourceGet("/"));
    // The rows separate three results: the status thrown, whether the service still counts as
    // available, and whose body is kept. A 503 makes it unavailable with or without a body, while
    // 400, 404, 500 and 502 do not. The last row sends 7 << 20 = 7340032 bytes with status 400 and
    // must come out as 502, because the answer could not be read to its end.
    const struct {
        const char* name;
        ScriptedFault fault;
        int status;
        bool available;
        bool serviceBody;
    } cases[] = {
        {"404", ScriptedFault::answer(404, TestService::errorBody("NOT_FOUND", "N", "D")), 404,
         true, true},
        {"503 of the server", ScriptedFault::maintenance(10), 503, false, true},
        {"502 page of a front server",
         ScriptedFault::html(502, "<html><head><title>502 Bad Gateway</title></head><body><h1>"
                                  "Bad Gateway</h1><hr><center>nginx</center></body></html>"),
         502, true, false},
        {"503 without a body", ScriptedFault::answer(503, ""), 503, false, false},
        {"400 in plain text", ScriptedFault::plainText(400, "Bad Request"), 400, true, false},
        {"JSON that is no error of the service", ScriptedFault::answer(500, "[]"), 500, true,
         false},
        {"400 in plain text of 7 MB", ScriptedFault::plainText(400, std::string(7 << 20, 'x')), 502,
         true, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The log is emptied for each row so that the count below means this call alone. It must
        // stay at one: an error answer is final, unlike a dropped connection, which is tried
        // again.
        service.clearLog();
        service.addFault("GET", ROOT + "/config", row.fault);
        testing::internal::CaptureStdout();
        EXPECT_EQ(thrownStatus([&] { client->resourceGet(hal::rel::config); }), row.status);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("ERROR on HTTP-Request: " + std::to_string(row.status)),
                  std::string::npos);
        EXPECT_EQ(client->getResponseStatusCode(), row.status);
        EXPECT_EQ(client->isServiceAvailable(), row.available);
        EXPECT_EQ(service.requests().size(), 1U);
        if (row.serviceBody) {
            EXPECT_EQ(client->getResponseString(), row.fault.body);
        } else {
            // An error is built again from the stored status and text, which proves that the
            // replacement sentence is itself a body from which the reason and the message can be
            // read.
            const Q7RestError error(client->getResponseStatusCode(), client->getResponseString());
            EXPECT_TRUE(error.hasReason(Q7ErrorReason::RESPONSE_MALFORMED));
            EXPECT_EQ(error.getMessage(), english.text("Q7X_RESPONSE_MALFORMED_MESSAGE"));
            EXPECT_LT(client->getResponseString().size(), 4096U) << "no refusal body is kept";
        }
        // The fault is not limited to one use, so it must be removed by hand. The last answer is
        // now a refusal without the root's links, so the client has to return to the root before
        // the next row can find "config".
        service.clearFaults();
        ASSERT_TRUE(client->navigateToRoot());
    }
    // The waiting time is read after the exception, so the refused answer must still be stored as
    // the last response. The status itself was checked in the table and is ignored here.
    const auto retryAfter = [&] {
        service.addFault("GET", ROOT + "/config", ScriptedFault::maintenance(10));
        testing::internal::CaptureStdout();
        thrownStatus([&] { client->resourceGet(hal::rel::config); });
        testing::internal::GetCapturedStdout();
        return client->getLastResponse().getRetryAfterSeconds();
    };
    EXPECT_EQ(retryAfter(), 10);
}

// A success status is enough for the call to succeed, whatever the body is. The HTML holds no
// links, so the single entry in the link map does not come from the body.
TEST_F(Q7RestClientTest, NonJsonSuccessIsAnOrdinaryAnswer)
{
    ASSERT_TRUE(client->resourceGet("/"));
    service.addFault("GET", ROOT + "/config", ScriptedFault::html(200, "<p>plain</p>"));
    ASSERT_TRUE(client->resourceGet(hal::rel::config));
    EXPECT_EQ(client->getResponseString(), "<p>plain</p>");
    EXPECT_EQ(client->getLastResponse().getLinkMap().size(), 1U);
}

TEST_F(Q7RestClientTest, RoutesAnswerPerMethodAndRequest)
{
    const std::string path = std::string(ROOT) + "/myuser";
    service.setResource(ROOT, TestService::halBody({{"myuser", path}}));
    service.setResource(path, TestService::halBody({{"self", path}}, R"("name": "get")"));
    // The route answers PUT alone; a GET of the same path still gets the resource set above. The
    // request body is placed inside the answer, so {"a": 1} returns as {"echo": {"a": 1}} and
    // shows that it arrived unchanged.
    service.setRoute("PUT", path, [](const LoggedRequest& request) {
        return ScriptedFault::answer(201, R"({"echo": )" + request.body + "}");
    });
    ASSERT_TRUE(client->resourceGet("/"));
    ASSERT_TRUE(client->resourcePut("myuser", R"({"a": 1})"));
    EXPECT_EQ(client->getResponseStatusCode(), 201);
    EXPECT_NE(client->getResponseString().find(R"("echo": {"a": 1})"), std::string::npos);
    // The answer to the PUT carries no links, so "myuser" can be found again only from the root.
    ASSERT_TRUE(client->navigateToRoot());
    ASSERT_TRUE(client->resourceGet("myuser"));
    EXPECT_NE(client->getResponseString().find(R"("name": "get")"), std::string::npos);
}

TEST_F(Q7RestClientTest, UnreachableServerEndsInTheConnectionErrorAfterEveryRetry)
{
    auto unreachable = makeClient("http://127.0.0.1:" + std::to_string(closedPort()));
    // This answer takes the place of the one that never came: its status is thrown and its body is
    // stored, as the checks below show.
    unreachable->setConnectionErrorResponse(RestResponse(503, R"({"reason": "Q7CE01"})"));
    testing::internal::CaptureStdout();
    // The address is given directly because no root answer can be had, and so there are no links
    // to follow.
    EXPECT_EQ(thrownStatus([&] { unreachable->resourceGetUrl(ROOT); }), 503);
    const std::string out = testing::internal::GetCapturedStdout();
    std::string counts;
    // Collects the digit behind each "retries ", which is eight characters long. Messages counting
    // down from 5 to 1 give "54321", which fixes the default number of retries as well as their
    // order. It reads one digit, so it suits counts below ten.
    for (std::size_t at = out.find("retries "); at != std::string::npos;
         at = out.find("retries ", at + 1)) {
        counts += out.substr(at + 8, 1);
    }
    EXPECT_EQ(counts, "54321");
    EXPECT_EQ(unreachable->getResponseString(), R"({"reason": "Q7CE01"})");
    EXPECT_FALSE(unreachable->isServiceAvailable());

    unreachable->setMaxRetries(0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(thrownStatus([&] { unreachable->resourceGetUrl(ROOT); }), 503);
    const std::string once = testing::internal::GetCapturedStdout();
    // Looks for a second mention after the first, so one message is allowed. With no message at
    // all the first search gives npos, npos + 1 wraps to 0, and the second search finds nothing
    // either.
    EXPECT_EQ(once.find("retries", once.find("retries") + 1), std::string::npos);
}

TEST_F(Q7RestClientTest, DroppedConnectionIsRetried)
{
    // The fault is used up by the first attempt, so the retry gets the ordinary answer. The
    // dropped request is logged too, which makes two.
    service.addFault("GET", ROOT, ScriptedFault::drop().once());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(client->resourceGet("/"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(service.requests().size(), 2U);
}

// The delay of 3 s applies to the retry as well, so both attempts run out at 200 ms. One retry
// instead of the default five keeps the test short. No connection error answer is set here, so 503
// is also the client's own default.
TEST_F(Q7RestClientTest, AnswerPastTheTimeOutIsAConnectionError)
{
    client->setTimeout(200ms);
    client->setMaxRetries(1);
    service.addFault("GET", ROOT, ScriptedFault::delayed(3s));
    testing::internal::CaptureStdout();
    EXPECT_EQ(thrownStatus([&] { client->resourceGet("/"); }), 503);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(client->isServiceAvailable());
}

// A stop requested while nothing is running also ends the next call, before anything is sent. It
// has its own status, 499, and leaves the service available, because the stop says nothing about
// the service.
TEST_F(Q7RestClientTest, StoppedClientAnswersAborted)
{
    ASSERT_TRUE(client->resourceGet("/"));
    service.clearLog();
    client->requestStop();
    testing::internal::CaptureStdout();
    EXPECT_EQ(thrownStatus([&] { client->resourceGet(hal::rel::config); }), 499);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Request aborted (stop requested)"),
              std::string::npos);
    EXPECT_NE(client->getResponseString().find(R"("reason":"Q7CE07")"), std::string::npos);
    EXPECT_TRUE(client->isServiceAvailable());
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Q7RestClientTest, StopFromAnotherThreadCutsARunningRequest)
{
    service.addFault("GET", ROOT, ScriptedFault::delayed(20s));
    const auto started = std::chrono::steady_clock::now();
    // Waiting for the log entry ensures that the request has reached the service, and the further
    // 20 ms give the client time to be waiting for the answer. An earlier stop would test the case
    // of a client stopped beforehand instead.
    std::thread stopper([this] {
        while (service.requests().empty()) {
            std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(20ms);
        client->requestStop();
    });
    testing::internal::CaptureStdout();
    const int status = thrownStatus([&] { client->resourceGet("/"); });
    testing::internal::GetCapturedStdout();
    // The thread uses the service and the client of the fixture, so it must end before they are
    // destroyed. Destroying a thread that was not joined would also end the process.
    stopper.join();
    EXPECT_EQ(status, 499);
    // The bound is half of the 20 s delay, so it holds only if the wait was really cut short, with
    // ample room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST_F(Q7RestClientTest, QueryParametersInKeyOrderUnencoded)
{
    ASSERT_TRUE(client->resourceGet("/"));
    // The parameters are given with pageSize first and must be sent with pageNumber first, so the
    // order follows the keys and not the call.
    ASSERT_TRUE(client->resourceGet("config", {{"pageSize", "20"}, {"pageNumber", "1"}}));
    EXPECT_EQ(service.requests().back().target, ROOT + "/config?pageNumber=1&pageSize=20");
}

// Each reader accepts its own JSON type and converts nothing. The string "true" is no boolean and
// gives false, 3.0 is no integer and gives 0, and the boolean true is no string and gives an empty
// text. The value 12345678901 is above 2147483647 and so needs the 64-bit reader.
TEST_F(Q7RestClientTest, ValueReaders)
{
    service.setResource(ROOT + "/config",
                        R"({"s": "true", "n": 3.0, "i": 12345678901, "b": true, "t": "x"})");
    ASSERT_TRUE(client->resourceGet("/"));
    ASSERT_TRUE(client->resourceGet("config"));
    EXPECT_FALSE(client->getBoolValue("s"));
    EXPECT_TRUE(client->getBoolValue("b"));
    EXPECT_EQ(client->getIntegerValue("n"), 0);
    EXPECT_EQ(client->getInt64Value("i"), 12345678901);
    EXPECT_EQ(client->getStringValue("t"), "x");
    EXPECT_EQ(client->getStringValue("b"), "");
}

// Adds a link cache and a small tree: the root leads to the user, and the user to the documents.
// The user is served under two addresses, the one the root links to and its own self link "/u/7",
// so the log shows which of them a walk used.
class HalNavigationTest : public Q7RestClientTest {
protected:
    void SetUp() override
    {
        Q7RestClientTest::SetUp();
        cache = std::make_shared<HalLinkCache>();
        client->setLinkCache(cache);
        const std::string user =
            TestService::halBody({{"self", "/u/7"}, {"documents", "/u/7/docs"}});
        service.setResource(ROOT + "/myuser", user);
        service.setResource("/u/7", user);
        service.setResource("/u/7/docs", TestService::halBody({{"self", "/u/7/docs"}}));
    }

    HalPath myDocuments() const
    {
        return HalPath()
            .append(hal::rel::root)
            .append(hal::rel::myuser)
            .append(hal::rel::documents);
    }

    std::shared_ptr<HalLinkCache> cache;
};

// Without cached links the path costs three requests: root, user, documents. A second client that
// shares the cache has no position of its own yet, but goes straight to "/u/7/docs".
TEST_F(HalNavigationTest, WalkLearnsThenCacheAnswersWithOneRequest)
{
    ASSERT_TRUE(client->resourceGet(myDocuments()));
    EXPECT_EQ(service.requests().size(), 3U);
    // The key leaves out the root and joins the other relations with the character 0x1f. The
    // literal is split because "d" is a hex digit: in one piece, the escape would swallow it and
    // read as \x1fd.
    EXPECT_EQ(HalLinkCache::keyOf(client->getCurrentHalPath()), std::string("myuser\x1f"
                                                                            "documents"));
    EXPECT_EQ(cache->resolve(myDocuments()), "/u/7/docs");

    auto other = makeClient(service.baseUrl());
    other->setLinkCache(cache);
    service.clearLog();
    ASSERT_TRUE(other->resourceGet(myDocuments()));
    ASSERT_EQ(service.requests().size(), 1U);
    EXPECT_EQ(service.requests()[0].path, "/u/7/docs");

    // Already there: nothing is fetched again when the target is not cached.
    cache->clear();
    service.clearLog();
    ASSERT_TRUE(other->resourceGet(myDocuments()));
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(HalNavigationTest, AfterARefusedRequestTheWalkStartsAgainFromTheRoot)
{
    // Without a cache the walk depends on the links of answers alone, so each step it takes shows
    // up in the log.
    client->setLinkCache(nullptr);
    const HalPath myuser = HalPath().append(hal::rel::root).append(hal::rel::myuser);
    ASSERT_TRUE(client->resourceGet(myuser));
    service.addFault("POST", "/u/7/docs", ScriptedFault::answer(400, "{}").once());
    testing::internal::CaptureStdout();
    EXPECT_EQ(thrownStatus([&] { client->resourcePost(hal::rel::documents, "{}"); }), 400);
    testing::internal::GetCapturedStdout();
    service.clearLog();
    // The position is still "myuser", but the last answer is the refusal.
    ASSERT_TRUE(client->resourcePost(myuser, hal::rel::documents, "{}"));
    std::vector<std::string> paths;
    for (const LoggedRequest& request : service.requests()) {
        paths.push_back(request.method + " " + request.path);
    }
    // The refusal "{}" offers no "documents" link, so trusting the position alone would find
    // nothing to post to. The root and the user are fetched again, and then the POST goes out
    // once.
    EXPECT_EQ(paths, (std::vector<std::string>{"GET " + ROOT, "GET " + ROOT + "/myuser",
                                               "POST /u/7/docs"}));
}

// The cached "/gone" fails, so the client fetches the root and walks down again. The entry for the
// user is still good, which is why the log shows "/u/7" and not the address the root links to. The
// failed entry is learnt anew, and the entry below it is dropped because it was found through the
// dead address.
TEST_F(HalNavigationTest, StaleCachedHrefFallsBackToTheRoot)
{
    cache->remember(myDocuments(), "/gone");
    HalPath below = myDocuments();
    below.append(hal::rel::advs);
    cache->remember(below, "/gone/advs");
    cache->remember(hal::path::myuser(), "/u/7");
    testing::internal::CaptureStdout();
    const bool reached = client->resourceGet(myDocuments());
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(reached);
    std::vector<std::string> paths;
    for (const LoggedRequest& request : service.requests()) {
        paths.push_back(request.path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"/gone", ROOT, "/u/7", "/u/7/docs"}));
    EXPECT_FALSE(cache->resolve(below).has_value());
    EXPECT_EQ(cache->resolve(myDocuments()), "/u/7/docs");
}

// A 500 says nothing about whether the address is right. The error therefore reaches the caller
// without a new walk, and the cache keeps its entry.
TEST_F(HalNavigationTest, OtherFailuresOfACachedHrefPassOn)
{
    cache->remember(myDocuments(), "/broken");
    service.addFault("GET", "/broken", ScriptedFault::answer(500, "{}"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(thrownStatus([&] { client->resourceGet(myDocuments()); }), 500);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(cache->resolve(myDocuments()).has_value());
}

// The relation constant "documents" is not learnt either, because it was reached through a step
// given as a plain string.
TEST_F(HalNavigationTest, PlainStringRelationsAreNeverLearnt)
{
    ASSERT_TRUE(client->resourceGet("/"));
    ASSERT_TRUE(client->resourceGet("myuser"));
    ASSERT_TRUE(client->resourceGet(hal::rel::documents));
    EXPECT_EQ(cache->size(), 1U);  // the root alone
}

TEST_F(HalNavigationTest, WritesSetTheResultPath)
{
    service.setResource(ROOT + "/myuser", TestService::halBody({{"self", ROOT + "/myuser"}}));
    ASSERT_TRUE(client->resourceGet("/"));
    // The test service answers every method of a known path as a GET.
    ASSERT_TRUE(client->resourcePost(hal::rel::myuser, R"({"a": 1})", hal::path::myuser()));
    EXPECT_EQ(HalLinkCache::keyOf(client->getCurrentHalPath()), "myuser");
    EXPECT_EQ(service.requests().back().method, "POST");
    EXPECT_EQ(service.requests().back().body, R"({"a": 1})");
    ASSERT_TRUE(client->navigateToRoot());
    ASSERT_TRUE(client->resourcePost(hal::rel::myuser, "{}"));
    EXPECT_TRUE(client->getCurrentHalPath().empty());
}

// Two forms are understood: host:port and user:password@host:port. A missing port, a port that is
// no number, a missing host or a user without a password empties all four parts, so a caller never
// gets half a proxy.
TEST(Q7RestClientProxyTest, ProxyStrings)
{
    const struct {
        const char* proxy;
        Q7RestClient::ProxyParts parts;
    } cases[] = {{"proxy.example:3128", {"", "", "proxy.example", "3128"}},
                 {"u:p@proxy.example:3128", {"u", "p", "proxy.example", "3128"}},
                 {"proxy.example", {}},
                 {"proxy.example:port", {}},
                 {":3128", {}},
                 {"u@proxy.example:3128", {}}};
    for (const auto& row : cases) {
        const auto parts = Q7RestClient::extractProxyString(row.proxy);
        EXPECT_EQ(parts.user, row.parts.user) << row.proxy;
        EXPECT_EQ(parts.password, row.parts.password) << row.proxy;
        EXPECT_EQ(parts.host, row.parts.host) << row.proxy;
        EXPECT_EQ(parts.port, row.parts.port) << row.proxy;
    }
}

// A test service without TLS plays the proxy, and the client is pointed at a port where nothing
// should listen, so success means that the request took the detour. A plain HTTP proxy needs the
// whole URL in the request line, which is what the last check looks for.
TEST(Q7RestClientProxyTest, RequestsGoThroughTheProxy)
{
    TestService proxy(TestService::Options{.tls = false});
    Q7RestClient client(proxy.user(), proxy.password(), "2026.2.0");
    client.initSession("http://127.0.0.2:" + std::to_string(closedPort()));
    client.setProxy("127.0.0.1:" + std::to_string(proxy.port()));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(client.testSession());
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(proxy.requests().size(), 1U);
    EXPECT_EQ(proxy.requests()[0].target.rfind("http://127.0.0.2:", 0), 0U);
}

TEST(Q7RestClientSafetyTest, PlainUrlsOnlyToLoopback)
{
    Q7RestClient client("u", "p", "v");
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {{"http://127.0.0.1:8080", true},      {"http://127.10.0.3:8080", true},
                 {"http://localhost:8080", true},      {"ws://[::1]:8080", true},
                 {"http://192.168.1.5:8080", false},   {"http://service.example:8080", false},
                 {"ws://128.0.0.1:80", false},         {"http://user:pw@127.0.0.1:8080", false},
                 {"https://service.example", false},   {"ftp://127.0.0.1:21", false},
                 {"https://service.example:443", true}};
    testing::internal::CaptureStdout();
    for (const auto& row : cases) {
        if (row.accepted) {
            EXPECT_NO_THROW(client.initSession(row.url)) << row.url;
        } else {
            try {
                client.initSession(row.url);
                ADD_FAILURE() << row.url << " accepted";
            } catch (const std::invalid_argument& error) {
                // The refusal must not repeat the password from the URL. An exception of another
                // type is not caught here and fails the test.
                EXPECT_EQ(std::string(error.what()).find("pw"), std::string::npos);
            }
        }
    }
    testing::internal::GetCapturedStdout();
}

TEST(Q7RestClientSafetyTest, UntrustedCertificateFailsCleanly)
{
    Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
    TestService untrusted(TestService::Options{.untrustedCertificate = true});
    Q7RestClient client(untrusted.user(), untrusted.password(), "2026.2.0");
    client.initSession(untrusted.baseUrl());
    client.setRetryPause(1ms);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(client.testSession());
    testing::internal::GetCapturedStdout();
    // The TLS handshake fails before any HTTP is sent, so neither a request nor its Authorization
    // header reaches this service.
    EXPECT_TRUE(untrusted.requests().empty());

    // The same client side trusts the test CA's own server.
    TestService trusted;
    Q7RestClient good(trusted.user(), trusted.password(), "2026.2.0");
    good.initSession(trusted.baseUrl());
    EXPECT_TRUE(good.testSession());
    // By name too: the certificate names localhost.
    Q7RestClient byName(trusted.user(), trusted.password(), "2026.2.0");
    byName.initSession("https://localhost:" + std::to_string(trusted.port()));
    EXPECT_TRUE(byName.testSession());
}

TEST(Q7RestClientSafetyTest, ExtraTrustedAuthoritiesFollowWhatTheirFileHolds)
{
    // Sessions share their TLS settings; a file of trusted authorities written anew in place is
    // taken up by the next session, in both directions.
    const TempDir folder;
    const boost::filesystem::path certificates =
        boost::filesystem::path(TestCertificates::get().caFile).parent_path();
    // The authority files lie beside the shared CA file and are named after their chain, so
    // "untrusted" reads untrusted-ca.pem.
    const auto authoritiesOf = [&](const std::string& chain) {
        std::ifstream file((certificates / (chain + "-ca.pem")).string(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    // Makes a new client for each question, because the authorities are taken up when a session is
    // opened. The output is captured since a refused connection is expected in half of the calls.
    const auto connects = [](const TestService& service) {
        Q7RestClient client(service.user(), service.password(), "2026.2.0");
        client.initSession(service.baseUrl());
        client.setRetryPause(1ms);
        testing::internal::CaptureStdout();
        const bool connected = client.testSession();
        testing::internal::GetCapturedStdout();
        return connected;
    };
    TestService trusted;
    TestService untrusted(TestService::Options{.untrustedCertificate = true});
    const std::string authorities =
        folder.writeFile("authorities.pem", authoritiesOf("trusted")).string();
    Q7RestClient::setExtraCaFile(authorities);
    EXPECT_TRUE(connects(trusted));
    EXPECT_FALSE(connects(untrusted));

    // The file keeps its name and setExtraCaFile is not called again, so the new content alone
    // must change the result. The first authority has to be lost as well, not merely joined by the
    // second.
    folder.writeFile("authorities.pem", authoritiesOf("untrusted"));
    EXPECT_TRUE(connects(untrusted));
    EXPECT_FALSE(connects(trusted));
    // The setting is static and would otherwise still name a file in the temporary folder after
    // this test.
    Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
}

TEST(Q7RestClientSafetyTest, DumpsHideCredentials)
{
    Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
    TestService service;
    // The service answers a POST to a known path as it would a GET, so this password is in the
    // dumped response while the other one is in the dumped request.
    service.setResource(ROOT + "/config", R"({"password": "from-the-server", "x": 1})");
    Q7RestClient client(service.user(), service.password(), "2026.2.0");
    client.initSession(service.baseUrl());
    client.setPrintRequest(true);
    client.setPrintResponses(true);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(client.resourceGet("/"));
    ASSERT_TRUE(client.resourcePost("config", R"({"email": "a@b.example", "password": "s3cr3t"})"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Request Header"), std::string::npos);
    EXPECT_NE(out.find("Response Header"), std::string::npos);
    // The address must still be readable: the dump hides the secret fields and not the whole body.
    EXPECT_NE(out.find("a@b.example"), std::string::npos);
    EXPECT_EQ(out.find("s3cr3t"), std::string::npos);
    EXPECT_EQ(out.find("from-the-server"), std::string::npos);
    EXPECT_EQ(out.find(service.password()), std::string::npos);
    const std::string authorization = basic(service.user(), service.password());
    // Skips the six characters of "Basic " and looks for the encoded credentials alone, since they
    // can be decoded as easily with the prefix as without it.
    EXPECT_EQ(out.find(authorization.substr(6)), std::string::npos);
    EXPECT_EQ(Q7RestClient::redactUrl("https://u:pw@host.example:443/x"),
              "https://host.example:443/x");
}

TEST(Q7RestClientSafetyTest, LiveInstancesAreCounted)
{
    // Other clients in the process may still be alive, so the count is compared with its value at
    // the start and not with zero. The inner block ends the client's life before the last check.
    const int before = Q7RestClient::getLiveInstanceCountForTests();
    {
        Q7RestClient client("u", "p", "v");
        EXPECT_EQ(Q7RestClient::getLiveInstanceCountForTests(), before + 1);
    }
    EXPECT_EQ(Q7RestClient::getLiveInstanceCountForTests(), before);
}

}  // namespace
