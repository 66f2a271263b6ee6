#include "services/ai/AIStreamingClient.h"

#include "services/transport/ClientFactory.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7WebSocketClient.h"
#include "services/transport/TranscriptionSession.h"

#include "services/ai/AIDocumentFixture.h"
#include "support/service/TestService.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <boost/signals2/trackable.hpp>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string WS_PATH = "/q7recognition/ws/aiquery";

struct Seen {
    AIStreamingClientEvent event;
    AIStreamingClientEventData data;
};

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

bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        wxTheApp->ProcessPendingEvents();
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

void pumpFor(std::chrono::milliseconds time)
{
    pumpUntil([] { return false; }, time);
}

class AIStreamingClientTest : public AIDocumentFixture {
protected:
    static void SetUpTestSuite()
    {
        Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
        ClientFactory::setClientTuning([](Q7RestClient& client) {
            client.setRetryPause(1ms);
            client.setMaxRetries(1);
        });
    }
    static void TearDownTestSuite() { ClientFactory::setClientTuning(nullptr); }

    AIStreamingClientTest()
    {
        service.setResource(
            TestService::ROOT,
            TestService::halBody({{"self", TestService::ROOT}, {"aiQueryWebSocket", WS_PATH}}));
        AI::getInstance()->getServerConfig().clearServers();
        AI::getInstance()->getServerConfig().addServer(service.baseUrl());
        AppCredentialsProvider::getInstance()->setUserCredentials(
            Credentials(service.user(), SecretValue(wxString::FromUTF8(service.password()))));
        TranscriptionSession::install(session);
        auto& events = streaming.observeable();
        events.connect(AIStreamingClientEvent::ERROR_RESPONSE, &StreamRecorder::onError, &recorder);
        events.connect(AIStreamingClientEvent::MESSAGE_SENT, &StreamRecorder::onSent, &recorder);
        events.connect(AIStreamingClientEvent::RAW_MESSAGE_RECEIVED, &StreamRecorder::onRaw,
                       &recorder);
        testing::internal::CaptureStdout();
    }
    ~AIStreamingClientTest() override
    {
        testing::internal::GetCapturedStdout();
        streaming.removeDocument(document);
        wxTheApp->ProcessPendingEvents();
        TranscriptionSession::install(nullptr);
        AI::getInstance()->getServerConfig().clearServers();
        AppCredentialsProvider::getInstance()->clearUserCredentials();
    }

    static void connect(const std::shared_ptr<Q7WebSocketClient>& client)
    {
        client->setReceiveTimeout(50ms);
        client->resourceGet("/");
        client->open("aiQueryWebSocket");
    }

    /// Answers every message with the given frames.
    void answerWith(std::vector<WebSocketFrame> frames)
    {
        WebSocketScript script;
        script.respond = [frames](const std::string&) { return frames; };
        service.setWebSocket(WS_PATH, script);
    }

    TestService service;
    std::shared_ptr<CountingSession> session = std::make_shared<CountingSession>();
    AIStreamingClient streaming;
    StreamRecorder recorder;
    std::shared_ptr<Document> document = textOf(L"Text");
};

TEST_F(AIStreamingClientTest, MessagesOfTheAnswerArriveInOrderAndTheConnectionIsReused)
{
    answerWith(
        {WebSocketFrame::text("one"), WebSocketFrame::text("two"), WebSocketFrame::text("three")});
    streaming.send(document, "request", &AIStreamingClientTest::connect);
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

    service.clearLog();
    streaming.send(document, "again", &AIStreamingClientTest::connect);
    ASSERT_TRUE(pumpUntil(
        [&] { return recorder.count(AIStreamingClientEvent::RAW_MESSAGE_RECEIVED) == 6; }));
    EXPECT_TRUE(service.requests().empty());
    EXPECT_EQ(service.webSocketMessages(), (std::vector<std::string>{"request", "again"}));
    EXPECT_EQ(recorder.count(AIStreamingClientEvent::ERROR_RESPONSE), 0U);
}

TEST_F(AIStreamingClientTest, NobodyLoggedInIsOneErrorAndNothingSent)
{
    AppCredentialsProvider::getInstance()->clearUserCredentials();
    service.setWebSocket(WS_PATH, {});
    streaming.send(document, "request", &AIStreamingClientTest::connect);
    ASSERT_TRUE(pumpUntil([&] { return !recorder.seen.empty(); }));
    pumpFor(50ms);
    ASSERT_EQ(recorder.seen.size(), 1U);
    const auto& error = recorder.seen[0].data.error;
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->hasReason(Q7ErrorReason::Q7CE00));
    EXPECT_EQ(error->getMessage(), "AI needs login");
    ASSERT_NE(streaming.findInfo(document), nullptr);
    EXPECT_FALSE(streaming.findInfo(document)->client);
    EXPECT_TRUE(service.webSocketMessages().empty());
}

TEST_F(AIStreamingClientTest, TermsRefusalIsStoredWithoutEventAndClearedOnTheNextAttempt)
{
    service.setWebSocket(WS_PATH, {});
    service.addFault(
        "GET", WS_PATH,
        ScriptedFault::answer(403, TestService::errorBody("Q7E15", "Terms", "Confirm.")).once());
    auto& info = streaming.findOrCreateWebSocketClient(document, &AIStreamingClientTest::connect);
    EXPECT_FALSE(info.client);
    ASSERT_TRUE(info.termsError);
    EXPECT_EQ(info.termsError->getStatusCode(), 403);
    pumpFor(50ms);
    EXPECT_TRUE(recorder.seen.empty());

    auto& again = streaming.findOrCreateWebSocketClient(document, &AIStreamingClientTest::connect);
    EXPECT_FALSE(again.termsError);
    EXPECT_TRUE(again.client);
}

TEST_F(AIStreamingClientTest, UnreachableServiceReportsTheLostConnectionOnce)
{
    AI::getInstance()->getServerConfig().clearServers();
    AI::getInstance()->getServerConfig().addServer("https://127.0.0.1:1");
    streaming.send(document, "request", &AIStreamingClientTest::connect);
    ASSERT_TRUE(pumpUntil([&] { return !recorder.seen.empty(); }));
    pumpFor(50ms);
    ASSERT_EQ(recorder.seen.size(), 1U);
    ASSERT_TRUE(recorder.seen[0].data.error);
    EXPECT_TRUE(recorder.seen[0].data.error->hasReason(Q7ErrorReason::Q7CE01));
    EXPECT_EQ(session->lost, 1);
}

TEST_F(AIStreamingClientTest, ReceiveFailureDropsTheClientInsideItsOwnDelivery)
{
    answerWith({WebSocketFrame::text(std::string(2000, 'x'))});
    streaming.send(document, "request", &AIStreamingClientTest::connect);
    ASSERT_TRUE(
        pumpUntil([&] { return recorder.count(AIStreamingClientEvent::ERROR_RESPONSE) == 1; }));
    EXPECT_TRUE(
        recorder.seen.back().data.error->hasReason(Q7ErrorReason::WS_RCV_FAILED_BY_EXCEPTION));
    EXPECT_FALSE(streaming.findInfo(document)->client);

    answerWith({WebSocketFrame::text("fine")});
    service.clearLog();
    streaming.send(document, "again", &AIStreamingClientTest::connect);
    ASSERT_TRUE(pumpUntil(
        [&] { return recorder.count(AIStreamingClientEvent::RAW_MESSAGE_RECEIVED) == 1; }));
    EXPECT_EQ(service.requestsFor(WS_PATH).size(), 1U);
}

TEST_F(AIStreamingClientTest, ServerCloseKeepsTheClientAndAnEntryCanBeRemoved)
{
    answerWith({WebSocketFrame::close(1011, "broken")});
    streaming.send(document, "request", &AIStreamingClientTest::connect);
    ASSERT_TRUE(
        pumpUntil([&] { return recorder.count(AIStreamingClientEvent::ERROR_RESPONSE) == 1; }));
    EXPECT_TRUE(recorder.seen.back().data.error->hasReason(Q7ErrorReason::WS_CLOSED_BY_ERROR));
    EXPECT_TRUE(streaming.findInfo(document)->client);

    EXPECT_TRUE(streaming.removeDocument(document));
    EXPECT_EQ(streaming.findInfo(document), nullptr);
    EXPECT_FALSE(streaming.invalidateWebSocketClient(document));
}

}  // namespace
