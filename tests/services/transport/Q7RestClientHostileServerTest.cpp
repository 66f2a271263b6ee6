// The REST client against servers that stall, trickle, refuse, send too much or cannot prove
// who they are: every request ends by its total deadline, a stop cuts it at any stage, and a
// refused certificate says so.
#include "services/transport/Q7ErrorUtil.h"
#include "services/transport/Q7RestClient.h"

#include "lang/TextTables.h"
#include "services/transport/HostResolver.h"
#include "services/transport/TransportTestSupport.h"
#include "settings/PreferenceManager.h"
#include "support/service/TestService.h"

#include <Poco/Net/NetException.h>
#include <gtest/gtest.h>
#include <wx/log.h>

#include <chrono>
#include <thread>

namespace restdeadline {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string ROOT = TestService::ROOT;

using transporttest::thrownStatus;

// Each test runs a local TestService that behaves in a chosen way and a client against it. The
// checks combine the status of the thrown error, the answer the client keeps, the retry lines on
// standard output and the requests the service saw.
class Q7RestClientHostileServerTest : public testing::Test {
protected:
    // Runs once before the first test. The setting is static, and without this CA file the client
    // would refuse the services' own test certificates.
    static void SetUpTestSuite() { Q7RestClient::setExtraCaFile(TestCertificates::get().caFile); }

    static std::unique_ptr<Q7RestClient> makeClient(const TestService& service)
    {
        auto client =
            std::make_unique<Q7RestClient>(service.user(), service.password(), "2026.2.0");
        client->initSession(service.baseUrl());
        client->setRetryPause(1ms);
        // The client hands out this answer when no connection comes about, so finding its body
        // later shows that the fallback was used.
        client->setConnectionErrorResponse(RestResponse(503, R"({"reason": "Q7CE01"})"));
        return client;
    }
};

// A freeze is many times the deadline (per read, per attempt); a loaded machine adds a second or
// two at most.
constexpr auto DEADLINE = 1500ms;
constexpr auto SLACK = 3s;

TEST_F(Q7RestClientHostileServerTest, EveryRequestEndsByItsDeadlineWhateverTheServerDoes)
{
    // options shape how the service treats its connections; rootFault, where present, spoils a GET
    // of ROOT on a service that is otherwise normal.
    struct Case {
        const char* name;
        TestService::Options options;
        std::optional<ScriptedFault> rootFault;
    };
    TestService::Options plainTrickle;
    plainTrickle.tls = false;
    plainTrickle.trickle = 100ms;
    TestService::Options tlsTrickle;
    tlsTrickle.trickle = 100ms;
    const Case cases[] = {
        // Accepts the connection and never starts TLS, or answers the connection and never the
        // request.
        {"stalled connection", TestService::connecting(TestService::Connections::STALL), {}},
        {"stalled request", {}, ScriptedFault::stall()},
        // One byte every 100 ms: every read succeeds, the whole answer would take half a minute.
        {"trickle over http", plainTrickle, {}},
        {"trickle over https", tlsTrickle, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TestService service(row.options);
        if (row.rootFault) {
            service.addFault("GET", ROOT, *row.rootFault);
        }
        auto client = makeClient(service);
        client->setTimeout(DEADLINE);
        const auto started = Clock::now();
        testing::internal::CaptureStdout();
        EXPECT_EQ(thrownStatus([&] { client->resourceGetUrl(ROOT); }), 503);
        const std::string out = testing::internal::GetCapturedStdout();
        const auto took = Clock::now() - started;
        // With 1.5 s and 3 s of slack the request may take up to 4.5 s. The lower bound of 1.4 s
        // catches the opposite error, a request that failed early for another reason than the
        // time-out.
        EXPECT_LT(took, DEADLINE + SLACK);
        EXPECT_GE(took, DEADLINE - 100ms);
        // The time-out used the whole deadline: no second attempt.
        EXPECT_EQ(out.find("retries 4"), std::string::npos) << out;
        EXPECT_FALSE(client->isServiceAvailable());
        EXPECT_EQ(client->getResponseString(), R"({"reason": "Q7CE01"})");
    }
}

TEST_F(Q7RestClientHostileServerTest, ProbeHasItsOwnShorterDeadline)
{
    TestService service(TestService::connecting(TestService::Connections::STALL));
    auto client = makeClient(service);
    // Were the probe bound by this value, it would run far past the 4.5 s allowed below.
    client->setTimeout(20s);
    client->setProbeTimeout(DEADLINE);
    const auto started = Clock::now();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(client->testSession());
    testing::internal::GetCapturedStdout();
    EXPECT_LT(Clock::now() - started, DEADLINE + SLACK);
    EXPECT_EQ(client->getTimeout(), 20s);
}

TEST_F(Q7RestClientHostileServerTest, QuickFailuresAreRetriedWithinTheDeadline)
{
    // Refused connections fail at once: the client's five tries of a request (one and four
    // retries, a pause between each) fit into the deadline.
    TestService refusing(TestService::connecting(TestService::Connections::REFUSE));
    auto client = makeClient(refusing);
    // Four pauses of 50 ms add up to 200 ms, so 10 s leaves room for all five tries.
    client->setTimeout(10s);
    client->setRetryPause(50ms);
    testing::internal::CaptureStdout();
    EXPECT_EQ(thrownStatus([&] { client->resourceGetUrl(ROOT); }), 503);
    std::string out = testing::internal::GetCapturedStdout();
    // The count runs down from 4, so retries 1 belongs to the last try.
    EXPECT_NE(out.find("retries 1"), std::string::npos) << out;

    // With pauses longer than the deadline allows, the attempts stop at the deadline.
    client->setTimeout(DEADLINE);
    // Tries fall at about 0 s and 1 s; the next would be due at 2 s, after the 1.5 s deadline, so
    // the count never gets down to retries 3.
    client->setRetryPause(1s);
    const auto started = Clock::now();
    testing::internal::CaptureStdout();
    EXPECT_EQ(thrownStatus([&] { client->resourceGetUrl(ROOT); }), 503);
    out = testing::internal::GetCapturedStdout();
    EXPECT_LT(Clock::now() - started, DEADLINE + SLACK);
    EXPECT_EQ(out.find("retries 3"), std::string::npos) << out;
}

TEST_F(Q7RestClientHostileServerTest, StopCutsTheConnectionAndTheHandshake)
{
    // The stalled service never answers the TLS handshake: only the stop can end it early.
    TestService service(TestService::connecting(TestService::Connections::STALL));
    auto client = makeClient(service);
    client->setTimeout(60s);
    // requestStop has to come from a second thread, because the request blocks this one. The loop
    // waits until the service has recorded the client, and the further 50 ms let the client settle
    // into the handshake, so the stop meets a request under way.
    std::thread stopper([&] {
        while (service.requests().empty()) {
            std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(50ms);
        client->requestStop();
    });
    const auto started = Clock::now();
    testing::internal::CaptureStdout();
    const int status = thrownStatus([&] { client->resourceGetUrl(ROOT); });
    testing::internal::GetCapturedStdout();
    // The thread uses client and service by reference, so it has to end before they are destroyed;
    // a std::thread destroyed unjoined would also end the program.
    stopper.join();
    EXPECT_EQ(status, 499);
    EXPECT_LT(Clock::now() - started, SLACK);
}

TEST_F(Q7RestClientHostileServerTest, AnswersLongerThanTheLimitAreRefusedWithoutRetry)
{
    TestService service;
    auto client = makeClient(service);
    // The root is read first because config is later asked for by its relation, not by its
    // address.
    ASSERT_TRUE(client->resourceGet("/"));
    const std::string large(Q7RestClient::DEFAULT_MAX_RESPONSE_BYTES + 1, 'x');
    const struct {
        const char* name;
        ScriptedFault fault;
    } cases[] = {
        {"declared length", ScriptedFault::answer(200, large)},
        // Trickled answers declare their length too; the client refuses before reading.
        {"trickled", ScriptedFault::trickle(1ms)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The trickled case takes its body from this resource, while the other fault brings its
        // own.
        service.setResource(ROOT + "/config", large);
        service.clearLog();
        service.addFault("GET", ROOT + "/config", row.fault);
        testing::internal::CaptureStdout();
        // 502 rather than 503 shows that the size ended the request. At one byte per millisecond
        // the 8 MB body would need over two hours, so waiting for it would run into the time-out
        // instead.
        EXPECT_EQ(thrownStatus([&] { client->resourceGet(hal::rel::config); }), 502);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Answer refused"), std::string::npos) << out.substr(0, 300);
        EXPECT_EQ(service.requestsFor(ROOT + "/config").size(), 1U);
        EXPECT_TRUE(Q7RestError(client->getResponseStatusCode(), client->getResponseString())
                        .hasReason(Q7ErrorReason::RESPONSE_MALFORMED))
            << "the server answered: no lost connection";
        service.clearFaults();
        ASSERT_TRUE(client->resourceGet("/"));
    }

    // A client allowed more reads it.
    client->setMaxResponseBytes(large.size());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(client->resourceGet(hal::rel::config));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(client->getResponseString().size(), large.size());
}

TEST_F(Q7RestClientHostileServerTest, AnAnswerThatIsNotHttpSaysTheServiceAnswered)
{
    const transporttest::EnglishTexts english;
    TestService service;
    auto client = makeClient(service);
    // The explicit length in the binary row keeps the zero byte inside the string; without it the
    // text would stop there.
    const struct {
        const char* name;
        ScriptedFault fault;
    } cases[] = {
        {"binary bytes",
         ScriptedFault::garbage(std::string("\x16\x03\x01\0\xff garbage\r\n\r\n", 18))},
        {"a text line", ScriptedFault::garbage("Welcome to the captive portal\r\n\r\n")},
        {"a broken status line", ScriptedFault::garbage("HTTP/1.1 twohundred OK\r\n\r\n{}")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        service.clearLog();
        service.addFault("GET", ROOT, row.fault);
        testing::internal::CaptureStdout();
        // An answer that cannot be read gives 502 and leaves the service marked as available,
        // whereas a stall or a dropped connection gives 503.
        EXPECT_EQ(thrownStatus([&] { client->resourceGetUrl(ROOT); }), 502);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(service.requestsFor(ROOT).size(), 1U) << "the same answer would come again";
        EXPECT_TRUE(client->isServiceAvailable());
        Q7RestError error(client->getResponseStatusCode(), client->getResponseString());
        EXPECT_TRUE(error.hasReason(Q7ErrorReason::RESPONSE_MALFORMED)) << out.substr(0, 300);
        EXPECT_FALSE(Q7ErrorUtil::isCertificateRefusal(error));
        Q7ErrorUtil::i18n(error, "Q7X_");
        EXPECT_EQ(error.getTitle(), english.text("Q7X_RESPONSE_MALFORMED_TITLE"));
        EXPECT_EQ(error.getMessage(), english.text("Q7X_RESPONSE_MALFORMED_MESSAGE"));
        EXPECT_FALSE(error.getMessage().Contains("internet connection"));
        service.clearFaults();
    }
    // A dropped connection stays a connection that failed.
    service.addFault("GET", ROOT, ScriptedFault::drop());
    testing::internal::CaptureStdout();
    EXPECT_EQ(thrownStatus([&] { client->resourceGetUrl(ROOT); }), 503);
    testing::internal::GetCapturedStdout();
}

TEST_F(Q7RestClientHostileServerTest, AnAnswerOverTheLimitIsRefusedAtOnceWithItsSizeAndTheLimit)
{
    const transporttest::EnglishTexts english;
    TestService service;
    auto client = makeClient(service);
    constexpr std::size_t LIMIT = Q7RestClient::DEFAULT_MAX_RESPONSE_BYTES;
    // The sizes are rounded to one decimal, so a body one byte over also reads as 8.0 MB, and half
    // as much again gives 8.0 + 4.0 = 12.0 MB. The last row shows that the limit itself still
    // passes.
    const struct {
        const char* name;
        std::size_t bytes;
        std::string message;  // empty: taken
    } cases[] = {
        {"one byte over", LIMIT + 1,
         "The service answered with 8.0 MB, more than the 8.0 MB that q7 takes of one answer."},
        {"half as much again", LIMIT + LIMIT / 2,
         "The service answered with 12.0 MB, more than the 8.0 MB that q7 takes of one answer."},
        {"at the limit", LIMIT, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        service.clearLog();
        service.addFault("GET", ROOT, ScriptedFault::answer(200, std::string(row.bytes, 'x')));
        testing::internal::CaptureStdout();
        const int status = thrownStatus([&] { client->resourceGetUrl(ROOT); });
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(service.requestsFor(ROOT).size(), 1U) << "the same answer would come again";
        if (row.message.empty()) {
            // thrownStatus gives 0 when the request throws nothing.
            EXPECT_EQ(status, 0);
            EXPECT_EQ(client->getLastResponse().getBody().size(), row.bytes);
        } else {
            EXPECT_EQ(status, 502);
            EXPECT_TRUE(client->isServiceAvailable());
            Q7RestError error(client->getResponseStatusCode(), client->getResponseString());
            EXPECT_TRUE(error.hasReason(Q7ErrorReason::RESPONSE_MALFORMED)) << out.substr(0, 300);
            Q7ErrorUtil::i18n(error, "Q7X_");
            // The reason is the same as for an answer that is not HTTP, but the texts are more
            // specific, so i18n must choose by more than the reason.
            EXPECT_EQ(error.getTitle(), english.text("Q7X_RESPONSE_TOO_LARGE_TITLE"));
            EXPECT_TRUE(error.getMessage().StartsWith(row.message)) << error.getMessage();
            EXPECT_TRUE(error.getMessage().Contains("Asking again will not help"));
        }
        service.clearFaults();
    }
}

TEST_F(Q7RestClientHostileServerTest, ACertificateForAnotherHostNameIsRefusedByThatName)
{
    const transporttest::EnglishTexts english;
    TestService service;
    // The name leads to the service, whose certificate names only 127.0.0.1 and localhost.
    const HostResolver::Lookup previous = HostResolver::setLookup([](const std::string& host) {
        return host == "other.q7.test" ? std::string("127.0.0.1") : host;
    });
    // makeClient would use the service's own base address, whose host the certificate does name;
    // this test needs the other name with the same port.
    auto client = std::make_unique<Q7RestClient>(service.user(), service.password(), "2026.2.0");
    client->initSession("https://other.q7.test:" + std::to_string(service.port()));
    client->setRetryPause(1ms);
    client->setConnectionErrorResponse(RestResponse(503, R"({"reason": "Q7CE01"})"));
    const transporttest::LogCapture log;
    testing::internal::CaptureStdout();
    EXPECT_EQ(thrownStatus([&] { client->resourceGetUrl(ROOT); }), 503);
    const std::string out = testing::internal::GetCapturedStdout();
    HostResolver::setLookup(previous);
    EXPECT_EQ(out.find("retries 4"), std::string::npos) << "a refusal is not retried";
    // The certificate is checked before the request goes out, so user name and password do not
    // reach the wrong host.
    EXPECT_TRUE(service.requests().empty()) << "nothing was sent";
    EXPECT_NE(log.text().find("not made out for the host name \"other.q7.test\""),
              std::string::npos)
        << log.text();

    Q7RestError error(client->getResponseStatusCode(), client->getResponseString());
    // The canned answer holds nothing but Q7CE01, which alone is no certificate refusal. The
    // client must have put the cause into the body, since the error is built from status and body
    // only.
    EXPECT_TRUE(Q7ErrorUtil::isCertificateRefusal(error));
    Q7ErrorUtil::i18n(error, "Q7X_");
    EXPECT_EQ(error.getTitle(), english.text("Q7X_CERTIFICATE_HOST_MISMATCH_TITLE"));
    EXPECT_EQ(error.getMessage(), english.text("Q7X_CERTIFICATE_HOST_MISMATCH_MESSAGE"));
    EXPECT_TRUE(error.getMessage().Contains("another host name"));
}

TEST_F(Q7RestClientHostileServerTest, OldTlsAndSuitesWithoutForwardSecrecyAreRefused)
{
    TestService::Options tls11;
    tls11.onlyTls11 = true;
    // OpenSSL may need security level 0 before the service can speak TLS 1.1; otherwise the
    // service itself would fail and the client's refusal would not be tested.
    tls11.ciphers = "ALL:@SECLEVEL=0";
    // RSA key exchange: whoever records the traffic and later learns the server's key reads it.
    TestService::Options staticKeys;
    // These suites need an RSA key, and TLS 1.2 has to be forced: TLS 1.3 has no such key exchange
    // and would connect regardless of this list.
    staticKeys.rsaKey = true;
    staticKeys.ciphers = "AES128-GCM-SHA256:AES256-GCM-SHA384";
    staticKeys.onlyTls12 = true;
    for (const TestService::Options& options : {tls11, staticKeys}) {
        TestService service(options);
        auto client = makeClient(service);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(client->testSession());
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(service.requests().empty());
    }
    // The default service offers what the client wants, with an RSA key too.
    TestService modern;
    // The counter-check: the same kind of client connects to a modern service, and the RSA key
    // alone is not what was refused above.
    EXPECT_TRUE(makeClient(modern)->testSession());
    TestService::Options rsa;
    rsa.rsaKey = true;
    TestService modernRsa(rsa);
    EXPECT_TRUE(makeClient(modernRsa)->testSession());
}

TEST_F(Q7RestClientHostileServerTest, RefusedCertificateSaysSoAndLogsWhy)
{
    PreferenceManager english("lang");
    english.SetPreferences(buildTextTable("en"));
    // The global pointer is put back in the last line. The checks here are all EXPECT, which go on
    // after a failure; an ASSERT would return early and leave it pointing at a destroyed object.
    PreferenceManager* const previousTexts = std::exchange(languagePrefs, &english);
    TestService untrusted(TestService::Options{.untrustedCertificate = true});
    auto client = makeClient(untrusted);
    const transporttest::LogCapture log;
    testing::internal::CaptureStdout();
    EXPECT_EQ(thrownStatus([&] { client->resourceGetUrl(ROOT); }), 503);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("retries 4"), std::string::npos) << "a refusal is not retried";
    EXPECT_FALSE(client->isServiceAvailable());
    EXPECT_NE(log.text().find("was refused: unable to get local issuer certificate"),
              std::string::npos)
        << log.text();
    EXPECT_NE(log.text().find("q7 test CA untrusted"), std::string::npos) << log.text();

    Q7RestError error(client->getResponseStatusCode(), client->getResponseString());
    EXPECT_TRUE(error.hasReason(Q7ErrorReason::Q7CE01));
    EXPECT_TRUE(Q7ErrorUtil::isCertificateRefusal(error));
    Q7ErrorUtil::i18n(error, "Q7X_");
    EXPECT_EQ(error.getTitle(), english.GetPref("Q7X_CERTIFICATE_REFUSED_TITLE"));
    EXPECT_EQ(error.getMessage(), english.GetPref("Q7X_CERTIFICATE_REFUSED_MESSAGE"));
    // Guards against i18n falling back to the general texts of Q7CE01, the reason both kinds of
    // failure share.
    EXPECT_NE(error.getTitle(), english.GetPref("Q7X_Q7CE01_TITLE"));

    // An unreachable server keeps the texts of a connection that cannot be made.
    Q7RestError unreachable(503, Q7ErrorUtil::createConnectionErrorResponse().getBody());
    EXPECT_FALSE(Q7ErrorUtil::isCertificateRefusal(unreachable));
    Q7ErrorUtil::i18n(unreachable, "Q7X_");
    EXPECT_EQ(unreachable.getTitle(), english.GetPref("Q7X_Q7CE01_TITLE"));
    languagePrefs = previousTexts;
}

}  // namespace restdeadline
