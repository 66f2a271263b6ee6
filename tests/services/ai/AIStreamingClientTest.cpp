/*
 * Runs AIStreamingClient against a scripted local service and checks which events reach its
 * observers and when a connection is reused, dropped or kept. A test first scripts the WebSocket
 * path, then calls send with the fixture's connect function, and pumps the main thread until the
 * recorder holds the expected events. Checks made before a pump would miss whatever is still
 * queued. What the client keeps for a document is read through findInfo, and the service's logs
 * show whether a new handshake took place.
 */
#include "services/ai/AIStreamingClient.h"

#include "services/transport/ClientFactory.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7WebSocketClient.h"
#include "services/transport/TranscriptionSession.h"

#include "services/ai/AIServiceFixture.h"
#include "support/service/TestService.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <boost/signals2/trackable.hpp>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The path the root's aiQueryWebSocket link leads to, so scripts, faults and log queries set on it
// meet the connection that connectQuery opens.
const std::string CLIENT_WS_PATH = AIServiceFixture::QUERY_WS;

struct Seen {
    AIStreamingClientEvent event;
    AIStreamingClientEventData data;
};

// Keeps the events in the order of delivery. The three slots differ only in the tag they pass to
// record, because the event data is stored without its kind otherwise.
struct StreamRecorder : boost::signals2::trackable {
    SlotResult onError(AIStreamingClientEventData data)
    {
        return record(AIStreamingClientEvent::ERROR_RESPONSE, data);
    }
    SlotResult onSent(AIStreamingClientEventData data)
    {
        return record(AIStreamingClientEvent::MESSAGE_SENT, data);
    }
    SlotResult onRaw(AIStreamingClientEventData data)
    {
        return record(AIStreamingClientEvent::RAW_MESSAGE_RECEIVED, data);
    }
    SlotResult record(AIStreamingClientEvent event, const AIStreamingClientEventData& data)
    {
        seen.push_back({event, data});
        return SlotResult::NEXT_SLOT;
    }
    std::size_t count(AIStreamingClientEvent event) const
    {
        return static_cast<std::size_t>(std::count_if(
            seen.begin(), seen.end(), [event](const Seen& s) { return s.event == event; }));
    }
    std::vector<Seen> seen;
};

struct CountingSession : TranscriptionSession {
    void handleConnectivityLost() override { ++lost; }
    int lost = 0;
};

// The condition never holds, so the pump runs for the whole time and its false result is dropped.
// Tests use it after an expected event, to give an unwanted second one the chance to arrive.
void pumpFor(std::chrono::milliseconds time)
{
    pumpUntil([] { return false; }, time);
}

class AIStreamingClientTest : public AIServiceFixture {
protected:
    AIStreamingClientTest()
    {
        TranscriptionSession::install(session);
        // Only these three kinds are connected, so the size of recorder.seen says nothing about
        // other events the client may raise.
        auto& events = streaming.observeable();
        events.connect(AIStreamingClientEvent::ERROR_RESPONSE, &StreamRecorder::onError, &recorder);
        events.connect(AIStreamingClientEvent::MESSAGE_SENT, &StreamRecorder::onSent, &recorder);
        events.connect(AIStreamingClientEvent::RAW_MESSAGE_RECEIVED, &StreamRecorder::onRaw,
                       &recorder);
    }
    // This body runs before the members and the base fixture go, so the entry is removed while the
    // test service still exists. A test may already have removed the document; the result is
    // ignored here.
    ~AIStreamingClientTest() override
    {
        streaming.removeDocument(document);
        TranscriptionSession::install(nullptr);
    }

    /// Answers every message with the given frames.
    void answerWith(std::vector<WebSocketFrame> frames)
    {
        WebSocketScript script;
        // The frames are captured by value because the script outlives this call. The message text
        // is ignored: two sends with three frames each give six raw messages.
        script.respond = [frames](const std::string&) { return frames; };
        service.setWebSocket(CLIENT_WS_PATH, script);
    }

    std::shared_ptr<CountingSession> session = std::make_shared<CountingSession>();
    AIStreamingClient streaming;
    StreamRecorder recorder;
    std::shared_ptr<Document> document = textOf(L"Text");
};

TEST_F(AIStreamingClientTest, MessagesOfTheAnswerArriveInOrderAndTheConnectionIsReused)
{
    answerWith(
        {WebSocketFrame::text("one"), WebSocketFrame::text("two"), WebSocketFrame::text("three")});
    streaming.send(document, "request", &AIServiceFixture::connectQuery);
    ASSERT_TRUE(pumpUntil(
        [&] { return recorder.count(AIStreamingClientEvent::RAW_MESSAGE_RECEIVED) == 3; }));
    ASSERT_EQ(recorder.seen.front().event, AIStreamingClientEvent::MESSAGE_SENT);
    std::vector<std::string> raw;
    for (const Seen& seen : recorder.seen) {
        EXPECT_EQ(seen.data.document, document);
        EXPECT_FALSE(seen.data.error);
        if (seen.event == AIStreamingClientEvent::RAW_MESSAGE_RECEIVED) {
            raw.push_back(seen.data.rawMessage);
        }
    }
    EXPECT_EQ(raw, (std::vector<std::string>{"one", "two", "three"}));

    // Only the request log is emptied here; the WebSocket messages stay, which is why both texts
    // are expected below.
    service.clearLog();
    streaming.send(document, "again", &AIServiceFixture::connectQuery);
    ASSERT_TRUE(pumpUntil(
        [&] { return recorder.count(AIStreamingClientEvent::RAW_MESSAGE_RECEIVED) == 6; }));
    // A new connection would need a handshake request, so an empty log proves that the second
    // message used the first connection.
    EXPECT_TRUE(service.requests().empty());
    EXPECT_EQ(service.webSocketMessages(), (std::vector<std::string>{"request", "again"}));
    EXPECT_EQ(recorder.count(AIStreamingClientEvent::ERROR_RESPONSE), 0U);
}

TEST_F(AIStreamingClientTest, NobodyLoggedInIsOneErrorAndNothingSent)
{
    AppCredentialsProvider::getInstance()->clearUserCredentials();
    // The path is served, so the missing login is what stops the connection.
    service.setWebSocket(CLIENT_WS_PATH, {});
    streaming.send(document, "request", &AIServiceFixture::connectQuery);
    ASSERT_TRUE(pumpUntil([&] { return !recorder.seen.empty(); }));
    pumpFor(50ms);
    ASSERT_EQ(recorder.seen.size(), 1U);
    const auto& error = recorder.seen[0].data.error;
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->hasReason(Q7ErrorReason::Q7CE00));
    EXPECT_EQ(error->getMessage(), "AI needs login");
    // The failed attempt still leaves an entry for the document, only without a client.
    ASSERT_NE(streaming.findInfo(document), nullptr);
    EXPECT_FALSE(streaming.findInfo(document)->client);
    EXPECT_TRUE(service.webSocketMessages().empty());
}

TEST_F(AIStreamingClientTest, TermsRefusalIsStoredWithoutEventAndClearedOnTheNextAttempt)
{
    service.setWebSocket(CLIENT_WS_PATH, {});
    // The fault answers just the first handshake with 403; the second attempt reaches the script
    // and connects.
    service.addFault(
        "GET", CLIENT_WS_PATH,
        ScriptedFault::answer(403, TestService::errorBody("Q7E15", "Terms", "Confirm.")).once());
    auto& info = streaming.findOrCreateWebSocketClient(document, &AIServiceFixture::connectQuery);
    EXPECT_FALSE(info.client);
    ASSERT_TRUE(info.termsError);
    EXPECT_EQ(info.termsError->getStatusCode(), 403);
    // The refusal was readable straight after the call; pumping shows that no event was queued
    // besides.
    pumpFor(50ms);
    EXPECT_TRUE(recorder.seen.empty());

    auto& again = streaming.findOrCreateWebSocketClient(document, &AIServiceFixture::connectQuery);
    EXPECT_FALSE(again.termsError);
    EXPECT_TRUE(again.client);
}

TEST_F(AIStreamingClientTest, UnreachableServiceReportsTheLostConnectionOnce)
{
    // The fixture registered the running test service, which must go first so that only the
    // unreachable server is left.
    AI::getInstance()->getServerConfig().clearServers();
    AI::getInstance()->getServerConfig().addServer("https://127.0.0.1:1");
    streaming.send(document, "request", &AIServiceFixture::connectQuery);
    ASSERT_TRUE(pumpUntil([&] { return !recorder.seen.empty(); }));
    pumpFor(50ms);
    ASSERT_EQ(recorder.seen.size(), 1U);
    ASSERT_TRUE(recorder.seen[0].data.error);
    EXPECT_TRUE(recorder.seen[0].data.error->hasReason(Q7ErrorReason::Q7CE01));
    EXPECT_EQ(session->lost, 1);
}

TEST_F(AIStreamingClientTest, ReceiveFailureDropsTheClientInsideItsOwnDelivery)
{
    // A single frame of 2000 characters is expected to end as a receive failure, not as a raw
    // message, while the four characters of the later answer pass.
    answerWith({WebSocketFrame::text(std::string(2000, 'x'))});
    streaming.send(document, "request", &AIServiceFixture::connectQuery);
    ASSERT_TRUE(
        pumpUntil([&] { return recorder.count(AIStreamingClientEvent::ERROR_RESPONSE) == 1; }));
    EXPECT_TRUE(
        recorder.seen.back().data.error->hasReason(Q7ErrorReason::WS_RCV_FAILED_BY_EXCEPTION));
    EXPECT_FALSE(streaming.findInfo(document)->client);

    answerWith({WebSocketFrame::text("fine")});
    service.clearLog();
    streaming.send(document, "again", &AIServiceFixture::connectQuery);
    ASSERT_TRUE(pumpUntil(
        [&] { return recorder.count(AIStreamingClientEvent::RAW_MESSAGE_RECEIVED) == 1; }));
    // One handshake shows that the dropped client was replaced; a reused connection would have
    // logged none.
    EXPECT_EQ(service.requestsFor(CLIENT_WS_PATH).size(), 1U);
}

TEST_F(AIStreamingClientTest, ServerCloseKeepsTheClientAndAnEntryCanBeRemoved)
{
    answerWith({WebSocketFrame::close(1011, "broken")});
    streaming.send(document, "request", &AIServiceFixture::connectQuery);
    ASSERT_TRUE(
        pumpUntil([&] { return recorder.count(AIStreamingClientEvent::ERROR_RESPONSE) == 1; }));
    EXPECT_TRUE(recorder.seen.back().data.error->hasReason(Q7ErrorReason::WS_CLOSED_BY_ERROR));
    // Unlike the receive failure, a close sent by the server raises the error but leaves the
    // client in the entry.
    EXPECT_TRUE(streaming.findInfo(document)->client);

    EXPECT_TRUE(streaming.removeDocument(document));
    EXPECT_EQ(streaming.findInfo(document), nullptr);
    EXPECT_FALSE(streaming.invalidateWebSocketClient(document));
}

TEST_F(AIStreamingClientTest, DroppingAConnectionToASilentServerLeavesTheWaitToACloser)
{
    // The server answers nothing, and the receive thread waits out a long time-out each turn:
    // closing the connection waits for it.
    WebSocketScript silent;
    silent.respond = [](const std::string&) { return std::vector<WebSocketFrame>{}; };
    service.setWebSocket(CLIENT_WS_PATH, silent);
    // Must be set before send, which creates the client. It replaces the suite's tuning as a
    // whole.
    ClientFactory::setClientTuning([](Q7RestClient& client) {
        if (auto* webSocket = dynamic_cast<Q7WebSocketClient*>(&client)) {
            webSocket->setReceiveTimeout(std::chrono::milliseconds(3000));
        }
    });
    streaming.send(document, "request", &AIServiceFixture::connectQuery);
    ASSERT_TRUE(
        pumpUntil([&] { return recorder.count(AIStreamingClientEvent::MESSAGE_SENT) == 1; }));

    const auto started = std::chrono::steady_clock::now();
    // Waiting here for the receive thread could take up to 3000 ms and break the 1000 ms bound
    // below.
    EXPECT_TRUE(streaming.removeDocument(document));
    // The close waits up to the receive time-out (seconds); handing it over takes a fraction.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1000ms);
    // The shut-down waits for every closer thread.
    streaming.joinClosedConnections();
    EXPECT_EQ(streaming.closingConnectionCount(), 0U);
    // Restores the suite's tuning, which is shared by all tests; later clients would otherwise
    // keep the long time-out.
    SetUpTestSuite();
}

}  // namespace
