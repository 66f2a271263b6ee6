#include "services/transport/Q7WebSocketClient.h"
#include "services/transport/TransportFaultInjector.h"

#include "services/transport/TransportTestSupport.h"
#include "support/service/TestService.h"

#include <Poco/Net/NetException.h>
#include <gtest/gtest.h>
#include <wx/app.h>

#include <boost/signals2/trackable.hpp>

#include <chrono>
#include <functional>
#include <list>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Delivery {
    Q7WSEvent event;
    std::list<std::string> messages;
    std::optional<Q7Error> error;
    std::thread::id thread;
    int errorCode = -1;
};

/// Records every delivery; `onDelivery` runs inside the slot.
struct WsRecorder : boost::signals2::trackable {
    SlotResult onReceived(Q7WSEventData data) { return record(Q7WSEvent::MSG_RECEIVED, data); }
    SlotResult onSent(Q7WSEventData data) { return record(Q7WSEvent::MSG_SENDED, data); }
    SlotResult onError(Q7WSEventData data) { return record(Q7WSEvent::WS_ERROR, data); }
    SlotResult record(Q7WSEvent event, const Q7WSEventData& data)
    {
        deliveries.push_back({event, data.sender->getReceivedMsgs(), data.error,
                              std::this_thread::get_id(), data.errorCode});
        if (onDelivery) {
            onDelivery(event);
        }
        return SlotResult::NEXT_SLOT;
    }
    std::size_t count(Q7WSEvent event) const
    {
        std::size_t found = 0;
        for (const Delivery& delivery : deliveries) {
            found += delivery.event == event ? 1 : 0;
        }
        return found;
    }

    std::vector<Delivery> deliveries;
    std::function<void(Q7WSEvent)> onDelivery;
};

/// Delivers the queued events on this (the main) thread until `condition` holds.
bool pumpUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

template <class Action> int thrownCode(Action action)
{
    try {
        action();
    } catch (const Poco::Exception& exception) {
        return exception.code();
    }
    return 0;
}

const std::string WS_PATH = "/q7recognition/ws/aiquery";
/// A path without a WebSocket behind it: its answers are ordinary ones.
const std::string SLOW_PATH = "/q7recognition/ws/slow";

class Q7WebSocketClientTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Q7RestClient::setExtraCaFile(TestCertificates::get().caFile); }

    void SetUp() override
    {
        std::string wss = service.baseUrl();
        wss.replace(0, 5, "wss");
        service.setResource(TestService::ROOT,
                            TestService::halBody({{"self", TestService::ROOT},
                                                  {"aiQueryWebSocket", wss + WS_PATH},
                                                  {"aiDialogWebSocket", WS_PATH},
                                                  {"elsewhere", "wss://other.example:443/ws"},
                                                  {"slow", SLOW_PATH},
                                                  {"plain", "ws://127.0.0.1:1" + WS_PATH}}));
        client = Q7WebSocketClient::create(service.baseUrl(), service.user(), service.password(),
                                           "2026.2.0");
        client->setReceiveTimeout(50ms);
        auto& events = client->observeable();
        events.connect(Q7WSEvent::MSG_RECEIVED, &WsRecorder::onReceived, &recorder);
        events.connect(Q7WSEvent::MSG_SENDED, &WsRecorder::onSent, &recorder);
        events.connect(Q7WSEvent::WS_ERROR, &WsRecorder::onError, &recorder);
        ASSERT_TRUE(client->resourceGet("/"));
    }

    void TearDown() override
    {
        if (client) {
            client->close();
        }
        wxAppConsole::GetInstance()->ProcessPendingEvents();
    }

    /// Opens with a script and waits for its error, or for `messages` messages.
    void openWith(WebSocketScript script)
    {
        service.setWebSocket(WS_PATH, std::move(script));
        client->open("aiQueryWebSocket");
    }

    TestService service;
    WsRecorder recorder;
    std::shared_ptr<Q7WebSocketClient> client;
};

TEST_F(Q7WebSocketClientTest, SendAndReceiveOnTheMainThread)
{
    openWith({});
    ASSERT_TRUE(client->isConnected());
    client->send("hello");
    ASSERT_TRUE(pumpUntil([&] { return recorder.count(Q7WSEvent::MSG_RECEIVED) == 1; }));
    EXPECT_EQ(recorder.count(Q7WSEvent::MSG_SENDED), 1U);
    EXPECT_EQ(recorder.deliveries.back().messages, std::list<std::string>{"echo:hello"});
    for (const Delivery& delivery : recorder.deliveries) {
        EXPECT_EQ(delivery.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(service.webSocketMessages(), std::vector<std::string>{"hello"});

    const auto handshake = service.requestsFor(WS_PATH);
    ASSERT_EQ(handshake.size(), 1U);
    EXPECT_EQ(handshake[0].header("Upgrade"), "websocket");
    EXPECT_EQ(handshake[0].header("Sec-WebSocket-Version"), "13");
    EXPECT_EQ(handshake[0].header("Sec-WebSocket-Key").size(), 24U);
    EXPECT_EQ(handshake[0].header("Accept-Language"), "en");
    EXPECT_FALSE(handshake[0].header("Authorization").empty());
}

TEST_F(Q7WebSocketClientTest, RelativeHrefStaysOnTheSessionHost)
{
    service.setWebSocket(WS_PATH, {});
    client->open("aiDialogWebSocket");
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(client->getWebSocketUrl().rfind("wss://127.0.0.1:", 0), 0U);
}

TEST_F(Q7WebSocketClientTest, HandshakeFailures)
{
    auto refused = Q7WebSocketClient::create(service.baseUrl(), service.user(), service.password(),
                                             "2026.2.0");
    ASSERT_TRUE(refused->resourceGet("/"));
    const std::string body = TestService::errorBody("Q7E15", "Terms", "Confirm the terms.");
    service.addFault("GET", WS_PATH, ScriptedFault::answer(403, body));
    EXPECT_EQ(thrownCode([&] { refused->open("aiQueryWebSocket"); }), 403);
    EXPECT_EQ(refused->getResponseStatusCode(), 403);
    EXPECT_EQ(refused->getResponseString(), body);
    EXPECT_FALSE(refused->isConnected());
}

TEST_F(Q7WebSocketClientTest, HandshakeAnswersThatCannotBeReadEndAsTheRestClientsDo)
{
    constexpr std::size_t CAP = 64 * 1024;
    struct Case {
        const char* name;
        const char* relation;
        std::string path;
        std::optional<ScriptedFault> fault;
        bool wrongAccept;
        int status;
        const char* reason;
        const char* logged;
    };
    service.setResource(SLOW_PATH, "{}");
    const std::vector<Case> cases{
        {"a refusal with a body beyond the cap", "aiQueryWebSocket", WS_PATH,
         ScriptedFault::answer(400, std::string(16 * CAP, '[')), false, 502, "RESPONSE_MALFORMED",
         "longer than 65536 bytes"},
        {"random bytes", "aiQueryWebSocket", WS_PATH,
         ScriptedFault::garbage(std::string("\x16\x03\x01\0\xff\x9c zq\r\n\r\n", 13)), false, 502,
         "RESPONSE_MALFORMED", "was refused"},
        {"101 with a wrong accept value", "aiQueryWebSocket", WS_PATH, std::nullopt, true, 502,
         "RESPONSE_MALFORMED", "Sec-WebSocket-Accept"},
        // Refusals without the service's error body read as answers that could not be read.
        {"502 page of a front server", "aiQueryWebSocket", WS_PATH,
         ScriptedFault::html(502, "<html><body><h1>502 Bad Gateway</h1></body></html>"), false, 502,
         "RESPONSE_MALFORMED", "carried no error of the service"},
        {"503 without a body", "aiQueryWebSocket", WS_PATH, ScriptedFault::answer(503, ""), false,
         503, "RESPONSE_MALFORMED", "carried no error of the service"},
        {"400 in plain text", "aiQueryWebSocket", WS_PATH,
         ScriptedFault::plainText(400, "Bad Request"), false, 400, "RESPONSE_MALFORMED",
         "carried no error of the service"},
        {"an answer trickled past the deadline", "slow", SLOW_PATH, ScriptedFault::trickle(150ms),
         false, 504, "Q7CE05", "no answer in time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.clearFaults();
        auto opened = Q7WebSocketClient::create(service.baseUrl(), service.user(),
                                                service.password(), "2026.2.0");
        opened->setMaxResponseBytes(CAP);
        opened->setTimeout(1s);
        ASSERT_TRUE(opened->resourceGet("/"));
        service.setWebSocket(WS_PATH, WebSocketScript{{}, c.wrongAccept, true, {}, {}});
        if (c.fault) {
            service.addFault("GET", c.path, *c.fault);
        }
        const transporttest::LogCapture log;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(thrownCode([&] { opened->open(c.relation); }), c.status);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 15s) << "the deadline holds";
        EXPECT_FALSE(opened->isConnected());
        const Q7RestError error(opened->getResponseStatusCode(), opened->getResponseString());
        EXPECT_EQ(error.getReasonStr(), c.reason);
        EXPECT_LT(opened->getResponseString().size(), 4096U) << "no refusal body is kept";
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
    }
}

TEST_F(Q7WebSocketClientTest, OtherHostsAndWeakerSchemesAreRefusedBeforeConnecting)
{
    for (const char* relation : {"elsewhere", "plain"}) {
        service.clearLog();
        EXPECT_EQ(thrownCode([&] { client->open(relation); }), 1) << relation;
        EXPECT_TRUE(service.requests().empty()) << relation;
        EXPECT_FALSE(client->isConnected());
    }
}

TEST_F(Q7WebSocketClientTest, FrameSizesKindsAndBatches)
{
    // Only text frames carry messages: the others are dropped, the first with a log line that
    // names it, the rest counted when the connection ends.
    const transporttest::LogCapture log;
    WebSocketScript script;
    script.frames = {WebSocketFrame::text(std::string(1024, 'a')),
                     {0x01, "first half"},    // text without FIN
                     {0x80, "second half"},   // continuation with FIN
                     {0x89, "x"},             // ping
                     {0x89, ""},              // empty ping
                     {0x8A, "p"},             // pong
                     {0x82, "binary"},        // binary
                     {0x02, "binary start"},  // binary without FIN
                     {0x80, "binary end"},    // its continuation
                     {0x80, "orphan"},        // a continuation of no message
                     {0xC1, "compressed"},    // text with a reserved bit
                     {0x83, "unknown"},       // a reserved opcode
                     WebSocketFrame::text("last"),
                     WebSocketFrame::close(1000)};
    openWith(script);
    std::list<std::string> all;
    ASSERT_TRUE(pumpUntil([&] {
        all.clear();
        for (const Delivery& delivery : recorder.deliveries) {
            all.insert(all.end(), delivery.messages.begin(), delivery.messages.end());
        }
        return all.size() == 4 && !client->isConnected();
    }));
    // All four arrived before the first delivery or in turns; together they are in order.
    EXPECT_EQ(
        all, (std::list<std::string>{std::string(1024, 'a'), "first half", "second half", "last"}));
    wxLog::FlushActive();  // the receive thread's lines
    EXPECT_NE(log.text().find("was dropped: a ping of 1 bytes"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("9 WebSocket frames that were no text of the answer were dropped"),
              std::string::npos)
        << log.text();

    client->close();
    recorder.deliveries.clear();
    openWith(WebSocketScript{{WebSocketFrame::text(std::string(1025, 'b'))}, false, false, {}, {}});
    ASSERT_TRUE(pumpUntil([&] { return recorder.count(Q7WSEvent::WS_ERROR) == 1; }));
    const Delivery& failed = recorder.deliveries.back();
    ASSERT_TRUE(failed.error.has_value());
    EXPECT_TRUE(failed.error->hasReason(Q7ErrorReason::WS_RCV_FAILED_BY_EXCEPTION));
    EXPECT_TRUE(failed.error->matchesType(Q7ErrorType::WebSocketError));
    EXPECT_FALSE(client->isConnected());
}

TEST_F(Q7WebSocketClientTest, MessagesBeforeTheMainThreadRunsComeInOneBatch)
{
    openWith(WebSocketScript{
        {WebSocketFrame::text("1"), WebSocketFrame::text("2"), WebSocketFrame::text("3")},
        false,
        false,
        {},
        {}});
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (client->getIncomingCountForTests() < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(pumpUntil([&] { return recorder.count(Q7WSEvent::MSG_RECEIVED) >= 1; }));
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    // One event for the run, not one per frame.
    ASSERT_EQ(recorder.count(Q7WSEvent::MSG_RECEIVED), 1U);
    EXPECT_EQ(recorder.deliveries[0].messages, (std::list<std::string>{"1", "2", "3"}));
}

TEST_F(Q7WebSocketClientTest, CloseCodes)
{
    const struct {
        WebSocketFrame frame;
        const wchar_t* message;
        int code;
    } cases[] = {
        {WebSocketFrame::close(1008, "bye"),
         L"bye - WebSocket closed by error: 1008 (WS_POLICY_VIOLATION)", 1008},
        {WebSocketFrame::close(std::nullopt),
         L"WebSocket closed by error: 1005 (WS_RESERVED_NO_STATUS_CODE)", 1005},
        {WebSocketFrame::close(4000), L"WebSocket closed by error: 4000", 4000},
        {WebSocketFrame::close(1011), L"WebSocket closed by error: 1011 (WS_UNEXPECTED_CONDITION)",
         1011},
    };
    for (const auto& row : cases) {
        client->close();
        recorder.deliveries.clear();
        openWith(WebSocketScript{{row.frame}, false, false, {}, {}});
        ASSERT_TRUE(pumpUntil([&] { return recorder.count(Q7WSEvent::WS_ERROR) == 1; }));
        const auto& error = recorder.deliveries.back().error;
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->hasReason(Q7ErrorReason::WS_CLOSED_BY_ERROR));
        EXPECT_EQ(error->getMessage().ToStdWstring(), row.message);
        EXPECT_EQ(recorder.deliveries.back().errorCode, row.code) << "the code goes with it";
        EXPECT_FALSE(client->isConnected());
    }
}

TEST_F(Q7WebSocketClientTest, NormalCloseThenSendReconnects)
{
    openWith(WebSocketScript{{WebSocketFrame::close(1000)}, false, true, {}, {}});
    ASSERT_TRUE(pumpUntil([&] { return !client->isConnected(); }));
    std::this_thread::sleep_for(20ms);
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_TRUE(recorder.deliveries.empty());

    service.setWebSocket(WS_PATH, {});
    client->send("again");
    ASSERT_TRUE(pumpUntil([&] { return recorder.count(Q7WSEvent::MSG_RECEIVED) == 1; }));
    EXPECT_EQ(service.requestsFor(WS_PATH).size(), 2U);
    EXPECT_EQ(recorder.deliveries.back().messages, std::list<std::string>{"echo:again"});
}

TEST_F(Q7WebSocketClientTest, MissingRelationAndRepeatedClose)
{
    client->open("noSuchRelation");
    EXPECT_FALSE(client->isConnected());
    EXPECT_TRUE(client->getWebSocketUrl().empty());
    client->close();
    client->close();
    auto never = std::make_shared<Q7WebSocketClient>("u", "p", "v");
    never->close();
}

TEST_F(Q7WebSocketClientTest, InjectedMaintenanceRefusesTheUpgrade)
{
    TransportFaultInjector* injector = TransportFaultInjector::getInstance();
    injector->toggleAIQueryMaintenance();
    const int code = thrownCode([&] { client->open("aiQueryWebSocket"); });
    injector->toggleAIQueryMaintenance();
    EXPECT_EQ(code, 503);
    EXPECT_EQ(client->getLastResponse().getRetryAfterSeconds(), 10);
    EXPECT_NE(client->getResponseString().find("AI Query maintenance"), std::string::npos);
    EXPECT_TRUE(service.requestsFor(WS_PATH).empty());
}

TEST_F(Q7WebSocketClientTest, ReleasedInsideItsOwnEventLivesUntilTheDeliveryReturns)
{
    openWith({});
    std::weak_ptr<Q7WebSocketClient> watch = client;
    bool returned = false;
    recorder.onDelivery = [&](Q7WSEvent event) {
        if (event == Q7WSEvent::MSG_RECEIVED) {
            client->close();
            client.reset();
            // Still alive: the delivery holds it.
            EXPECT_FALSE(watch.expired());
            returned = true;
        }
    };
    client->send("bye");
    ASSERT_TRUE(pumpUntil([&] { return returned; }));
    EXPECT_TRUE(watch.expired());
    wxAppConsole::GetInstance()->ProcessPendingEvents();
}

}  // namespace
