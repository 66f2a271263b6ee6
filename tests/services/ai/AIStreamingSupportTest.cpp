#include "services/ai/AIStreamingSupport.h"

#include "data/DocumentRegistry.h"
#include "data/DocumentRegistryObserver.h"
#include "services/ai/AIStreamingClient.h"
#include "services/ai/DefaultStreamMessageHandler.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/Q7WebSocketClient.h"

#include "services/ai/AIServiceFixture.h"
#include "support/service/AIStreamScripts.h"
#include "support/service/TestService.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Phase = AIStreamingSupport::TimeoutPhase;

/// Records the hooks the base calls.
class RecordingSupport : public AIStreamingSupport {
public:
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<Q7Error>> errors;

protected:
    void doRequestCancelled(const std::shared_ptr<Document>& /*document*/) override
    {
        calls.emplace_back("cancelled");
    }
    void doOnBeginResponse(const AIEventData& /*data*/) override { calls.emplace_back("begin"); }
    void doOnEndResponse(const AIEventData& /*data*/) override { calls.emplace_back("end"); }
    void onStreamingError(const AIEventData& data) override
    {
        calls.emplace_back("error");
        errors.push_back(data.error);
    }
};

class AIStreamingSupportTest : public AIServiceFixture {
protected:
    AIStreamingSupportTest() { answers.serve(service, QUERY_WS); }
    ~AIStreamingSupportTest() override
    {
        // The service's connections read the answers, which go before the service does.
        service.stop();
        support.getStreamingClient()->removeDocument(document);
    }

    void request()
    {
        support.getStreamingClient()->send(document, R"({"llmId": 1})",
                                           &AIServiceFixture::connectQuery);
    }
    bool connected() const
    {
        const auto* info = support.getStreamingClient()->findInfo(document);
        return info != nullptr && info->client;
    }
    std::optional<Phase> phase() const
    {
        const auto state = support.getTimeoutState(document);
        return state ? std::optional<Phase>(state->phase) : std::nullopt;
    }

    ai_stream::ModelAnswers answers;
    RecordingSupport support;
    std::shared_ptr<Document> document = textOf(L"Text");
};

TEST_F(AIStreamingSupportTest, AnAnswerPassesItsPhasesAndLeavesTheConnectionIdle)
{
    answers.set(1, ai_stream::answer({"Hello", " world"}));
    request();
    ASSERT_TRUE(pumpUntil([&] { return support.calls.size() == 2; }));
    EXPECT_EQ(support.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(phase(), Phase::IDLE);
    EXPECT_TRUE(connected());
    EXPECT_NE(document->getContent().find(L"Hello world"), std::wstring::npos);
}

TEST_F(AIStreamingSupportTest, EachPhaseEndsAfterItsTimeOutWithItsName)
{
    struct Case {
        std::vector<WebSocketFrame> frames;
        const char* phase;
    };
    const std::vector<Case> cases{
        {{}, "WAITING_FOR_BEGIN"},
        {{ai_stream::begin()}, "STREAMING"},
        {{ai_stream::begin(), ai_stream::token("Some")}, "STREAMING"},
        {{ai_stream::begin(), ai_stream::thinking()}, "THINKING"},
    };
    for (const Case& c : cases) {
        // Only the phase under test is short.
        const std::string name = c.phase;
        timeouts(name == "WAITING_FOR_BEGIN" ? 200 : 60000, name == "THINKING" ? 200 : 60000,
                 name == "STREAMING" ? 200 : 60000, 300000);
        support.calls.clear();
        support.errors.clear();
        answers.set(1, c.frames);
        request();
        ASSERT_TRUE(pumpUntil([&] { return !support.errors.empty(); }, 5s)) << name;
        ASSERT_TRUE(support.errors[0]);
        EXPECT_TRUE(support.errors[0]->hasReason(Q7ErrorReason::WS_TIMEOUT));
        EXPECT_TRUE(support.errors[0]->matchesType(Q7ErrorType::WebSocketError));
        EXPECT_EQ(support.errors[0]->getMessage(), wxString("Timeout in phase: ") + c.phase);
        EXPECT_FALSE(phase());
        EXPECT_FALSE(connected());
    }
}

/// Holds each message's sent report back on the client's send thread until the test has seen
/// its answer handled: a busy machine may preempt that thread between writing and reporting.
std::atomic<bool> g_answerHandled{false};

void reportSentAfterTheAnswer(Q7RestClient& client)
{
    AIServiceFixture::tuning(client);
    if (auto* webSocket = dynamic_cast<Q7WebSocketClient*>(&client)) {
        webSocket->setBeforeSentReportForTests([] {
            const auto limit = std::chrono::steady_clock::now() + 10s;
            while (!g_answerHandled.load() && std::chrono::steady_clock::now() < limit) {
                std::this_thread::sleep_for(1ms);
            }
        });
    }
}

TEST_F(AIStreamingSupportTest, AnAnswerHandledBeforeItsRequestIsReportedSentKeepsItsPhase)
{
    struct Case {
        std::vector<WebSocketFrame> frames;
        const char* handled;
        Phase phase;
    };
    const std::vector<Case> cases{
        {{ai_stream::begin()}, "begin", Phase::STREAMING},
        {ai_stream::answer({"Done"}), "end", Phase::IDLE},
    };
    ClientFactory::setClientTuning(&reportSentAfterTheAnswer);
    struct RestoreTuning {
        ~RestoreTuning() { ClientFactory::setClientTuning(&AIServiceFixture::tuning); }
    } restore;
    // Waiting for the begin is long: a late report that took the answer back would be seen.
    timeouts(60000, 60000, 200, 300000);
    for (const Case& c : cases) {
        support.calls.clear();
        support.errors.clear();
        g_answerHandled = false;
        answers.set(1, c.frames);
        request();
        ASSERT_TRUE(pumpUntil([&] {
            return std::find(support.calls.begin(), support.calls.end(), c.handled) !=
                   support.calls.end();
        })) << c.handled;
        g_answerHandled = true;
        const auto* info = support.getStreamingClient()->findInfo(document);
        ASSERT_TRUE(info != nullptr);
        ASSERT_TRUE(pumpUntil([&] {
            return info->sendsUnreported == 0 && info->sendsReportedEarly == 0;
        })) << c.handled
            << ": the client's own report of the message came";
        EXPECT_EQ(phase(), c.phase) << c.handled;
        if (c.phase == Phase::STREAMING) {
            ASSERT_TRUE(pumpUntil([&] { return !support.errors.empty(); }, 5s));
            EXPECT_EQ(support.errors[0]->getMessage(), wxString("Timeout in phase: STREAMING"));
        } else {
            EXPECT_TRUE(connected());
            EXPECT_TRUE(support.errors.empty());
        }
    }
}

TEST_F(AIStreamingSupportTest, AnIdleConnectionClosesSilently)
{
    timeouts(60000, 60000, 60000, 200);
    answers.set(1, ai_stream::answer({"Done"}));
    request();
    ASSERT_TRUE(pumpUntil([&] { return support.calls.size() == 2; }));
    ASSERT_TRUE(pumpUntil([&] { return !connected(); }, 5s));
    EXPECT_FALSE(phase());
    EXPECT_EQ(support.calls, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(AIStreamingSupportTest, CancellingDropsConnectionAndRecord)
{
    answers.set(1, {ai_stream::begin(), ai_stream::token("Partial")});
    request();
    ASSERT_TRUE(pumpUntil([&] { return phase() == Phase::STREAMING; }));
    support.cancelRequest(document);
    EXPECT_FALSE(phase());
    EXPECT_FALSE(connected());
    EXPECT_EQ(support.calls.back(), "cancelled");

    // Also without a request.
    support.cancelRequest(textOf(L"Other"));
    EXPECT_EQ(support.calls.back(), "cancelled");
}

TEST_F(AIStreamingSupportTest, StreamErrorsAndRefusedFramesReachTheClient)
{
    answers.set(1, {ai_stream::begin(), ai_stream::error("API_ERROR", "SERVER_ERROR", "Down")});
    request();
    ASSERT_TRUE(pumpUntil([&] { return !support.errors.empty(); }));
    EXPECT_TRUE(AIStreamingSupport::indicatesRemoteLLMSuspension(support.errors[0]));
    EXPECT_FALSE(phase());

    support.errors.clear();
    answers.set(1, {ai_stream::begin(), ai_stream::refused()});
    request();
    ASSERT_TRUE(pumpUntil([&] { return !support.errors.empty(); }));
    EXPECT_FALSE(AIStreamingSupport::indicatesRemoteLLMSuspension(support.errors[0]));
    EXPECT_FALSE(phase());
}

TEST_F(AIStreamingSupportTest, ReceiveFailureIsReportedOnlyDuringARequest)
{
    answers.set(1, {ai_stream::begin(), ai_stream::token(std::string(2000, 'x'))});
    request();
    ASSERT_TRUE(pumpUntil([&] { return !support.errors.empty(); }));
    EXPECT_TRUE(support.errors[0]->hasReason(Q7ErrorReason::WS_RCV_FAILED_BY_EXCEPTION));

    support.errors.clear();
    answers.set(1,
                {ai_stream::begin(), ai_stream::end(), ai_stream::token(std::string(2000, 'x'))});
    request();
    ASSERT_TRUE(pumpUntil([&] { return !connected(); }));
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_TRUE(support.errors.empty());
}

TEST_F(AIStreamingSupportTest, ShutdownStopsTheCheckersAndClosesTheConnections)
{
    RecordingSupport idle;
    timeouts(60000, 60000, 60000, 300000);
    answers.set(1, {ai_stream::begin(), ai_stream::token("Partial")});
    request();
    ASSERT_TRUE(pumpUntil([&] { return phase() == Phase::STREAMING; }));
    ASSERT_TRUE(support.isTimeoutThreadRunning());

    // The checkers pause a second between checks; a stop wakes them, so the end of the process
    // does not wait for their pause.
    std::this_thread::sleep_for(50ms);
    const auto stopping = std::chrono::steady_clock::now();
    AIStreamingSupport::shutdown({&support, nullptr, &idle});
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 900ms);
    EXPECT_FALSE(support.isTimeoutThreadRunning());
    EXPECT_FALSE(idle.isTimeoutThreadRunning());
    EXPECT_FALSE(connected()) << "the connection's threads are joined";
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_TRUE(support.errors.empty()) << "the cut-off answer is not reported";
}

/// Counts the insertions into one document's content.
class InsertCounter : public DocumentRegistryObserver {
public:
    explicit InsertCounter(std::shared_ptr<Document> document) : m_document(std::move(document))
    {
        DocumentRegistry::enregisterObserver(*this, false);
    }
    ~InsertCounter() override { DocumentRegistry::deregisterObserver(*this); }
    InsertCounter(const InsertCounter&) = delete;
    InsertCounter& operator=(const InsertCounter&) = delete;

    void afterUpdateDocument(DocumentChangeEvent event) override
    {
        const bool insert =
            event.getMode() == EditMode::INSERT || event.getMode() == EditMode::INSERT_UNSTYLED;
        if (event.getDocument() == m_document.get() && insert &&
            event.getProperty() == DocumentProperty::CONTENT) {
            ++inserts;
        }
    }

    int inserts = 0;

private:
    std::shared_ptr<Document> m_document;
};

class AIStreamingBurstTest : public AIStreamingSupportTest {
protected:
    /// Sends the request and waits, without handing the main thread a turn, until `frames`
    /// frames have reached the connection: the burst of a fast model.
    void requestAndAwaitBurst(std::size_t frames)
    {
        timeouts(60000, 60000, 60000, 300000);
        request();
        const auto* info = support.getStreamingClient()->findInfo(document);
        ASSERT_TRUE(info != nullptr && info->client);
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (info->client->getIncomingCountForTests() < frames &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_EQ(info->client->getIncomingCountForTests(), frames);
    }
    /// The inserts into the document that an answer of `frames` costs, each frame handed over
    /// in a turn of its own.
    int insertsOfAnAnswer(std::vector<WebSocketFrame> frames)
    {
        answers.set(1, std::move(frames));
        const InsertCounter counter(document);
        const std::size_t before = support.calls.size();
        request();
        EXPECT_TRUE(pumpUntil([&] { return support.calls.size() == before + 2; }));
        return counter.inserts;
    }
};

TEST_F(AIStreamingBurstTest, ABurstOfTenThousandFramesIsAFewInsertsAndArrivesWhole)
{
    constexpr int TOKENS = 10000;
    std::vector<std::string> tokens;
    std::wstring whole;
    std::size_t bytes = 0;
    for (int i = 0; i < TOKENS; ++i) {
        tokens.push_back("w" + std::to_string(i) + " ");
        bytes += tokens.back().size();
        whole += L"w" + std::to_wstring(i) + L" ";
    }
    whole.pop_back();  // the space before the end of the answer
    const int oneToken =
        insertsOfAnAnswer({ai_stream::begin(), ai_stream::token("w"), ai_stream::end()});
    answers.set(1, ai_stream::answer(tokens));
    InsertCounter counter(document);
    requestAndAwaitBurst(TOKENS + 2);
    ASSERT_TRUE(pumpUntil([&] { return support.calls.size() == 4; }));
    EXPECT_EQ(support.calls, (std::vector<std::string>{"begin", "end", "begin", "end"}));
    // The frames that came together go in slices of some thousand bytes at least, not one by
    // one (however fast or slow this build writes them).
    EXPECT_LE(counter.inserts, oneToken + static_cast<int>(bytes / 4096) + 1);
    EXPECT_NE(document->getContent().find(whole), std::wstring::npos);
}

TEST_F(AIStreamingSupportTest, AnAnswerThatCameIsNotTimedOutWhileItWaitsToBeWritten)
{
    // The stream's time-out passes while the whole rest of the answer waits on the connection
    // for a main thread that is busy: the model did answer, so the answer is written whole.
    timeouts(60000, 60000, 300, 300000);
    std::atomic<bool> released{false};
    WebSocketScript script;
    script.respond = [](const std::string&) {
        return std::vector<WebSocketFrame>{ai_stream::begin(), ai_stream::token("All "),
                                           ai_stream::token("of it."), ai_stream::end()};
    };
    script.afterFrame = [&released](std::size_t sent) {
        while (sent == 1 && !released.load()) {
            std::this_thread::sleep_for(1ms);
        }
    };
    service.setWebSocket(QUERY_WS, script);
    request();
    ASSERT_TRUE(pumpUntil([&] { return phase() == Phase::STREAMING; }));
    released = true;
    const auto* info = support.getStreamingClient()->findInfo(document);
    ASSERT_TRUE(info != nullptr && info->client);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (info->client->getIncomingCount() < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    // The checker, a second apart, sees the phase expired meanwhile and posts its time-out,
    // which the main thread handles before the hand-over timer writes the rest.
    const std::size_t posted = support.getPostedTimeouts();
    const auto checked = std::chrono::steady_clock::now() + 20s;
    while (support.getPostedTimeouts() == posted && std::chrono::steady_clock::now() < checked) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_GT(support.getPostedTimeouts(), posted) << "the checker never saw the phase expire";
    ASSERT_TRUE(pumpUntil([&] { return support.calls.size() == 2 || !support.errors.empty(); }));
    EXPECT_EQ(support.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_TRUE(support.errors.empty());
    EXPECT_NE(document->getContent().find(L"All of it."), std::wstring::npos);
}

TEST_F(AIStreamingBurstTest, RunsOfTokensAndStylesStayInOrderAroundControlFrames)
{
    const int oneToken =
        insertsOfAnAnswer({ai_stream::begin(), ai_stream::token("w"), ai_stream::end()});
    answers.set(1,
                {ai_stream::begin(), ai_stream::token("Plain "), ai_stream::token("text "),
                 ai_stream::styled("bold ", "BOLD"), ai_stream::styled("more", "BOLD"),
                 ai_stream::styled(" it", "ITALIC"), ai_stream::token(" end."), ai_stream::end()});
    InsertCounter counter(document);
    requestAndAwaitBurst(8);
    ASSERT_TRUE(pumpUntil([&] { return support.calls.size() == 4; }));
    EXPECT_EQ(counter.inserts, oneToken + 3) << "plain, bold, italic, plain";
    EXPECT_NE(document->getContent().find(L"Plain text bold more it end."), std::wstring::npos);
}

TEST_F(AIStreamingBurstTest, ARunawayAnswerIsCutWithANoteItsStreamStoppedAndTheAnswerEnds)
{
    constexpr int MAX = DefaultStreamMessageHandler::MAX_ANSWER_CHARACTERS;
    // Frames of 1000 characters (within the receive buffer), well past the cap, and no end:
    // the answer ends at the cut and its connection is closed, the rest never read.
    const std::string chunk(1000, 'x');
    std::vector<WebSocketFrame> frames{ai_stream::begin()};
    for (int i = 0; i < MAX / 1000 + 20; ++i) {
        frames.push_back(ai_stream::token(chunk));
    }
    answers.set(1, frames);
    const std::size_t before = document->getContent().size();
    requestAndAwaitBurst(frames.size());
    ASSERT_TRUE(pumpUntil([&] { return support.calls.size() == 2; }));
    EXPECT_EQ(support.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(phase(), Phase::IDLE);
    EXPECT_FALSE(connected()) << "the stream is stopped at the cut";
    const std::wstring content = document->getContent();
    const std::wstring note = DefaultStreamMessageHandler::cutNote();
    ASSERT_NE(content.find(note), std::wstring::npos);
    EXPECT_NE(note.find(std::to_wstring(MAX)), std::wstring::npos);
    const std::wstring answer = content.substr(before);
    // The cap counts from the answer's start, which may open with a paragraph break.
    const auto kept = std::count(answer.begin(), answer.end(), L'x');
    EXPECT_LE(kept, MAX);
    EXPECT_GE(kept, MAX - 2);
    // The note is a paragraph of its own at the end of the answer.
    EXPECT_EQ(content.substr(content.size() - note.size() - 1), std::wstring(1, PAR_CHAR) + note);
    EXPECT_LT(answer.size(), MAX + note.size() + 8);
}

/// Records the frames of each hand-over; `onHandOver` and `onStep` (the steps of an end, of
/// which `endSteps` follow a hand-over with the end) run for each.
class HandOverRecorder : public StreamMessageHandler {
public:
    void prepareResponse(const std::shared_ptr<Document>&, const std::shared_ptr<LLM>&) override {}
    void handleRawMessage(const std::shared_ptr<Document>&, const std::string& frame) override
    {
        handOvers.push_back({frame});
    }
    void handleRawMessages(const std::shared_ptr<Document>&,
                           const std::vector<std::string>& frames) override
    {
        handOvers.push_back(frames);
        if (onHandOver) {
            onHandOver(frames);
        }
        if (!frames.empty() && frames.back() == ai_stream::end().payload) {
            stepsLeft = endSteps;
        }
    }
    bool hasPendingWork() const override { return stepsLeft > 0; }
    void doPendingWork(const std::function<bool()>& mayGoOn) override
    {
        do {
            --stepsLeft;
            ++stepsDone;
            if (onStep) {
                onStep();
            }
        } while (stepsLeft > 0 && mayGoOn());
    }
    void forceCleanup(const std::shared_ptr<Document>&) override {}
    void handleBeginOfStream(const std::shared_ptr<Document>&,
                             const AIMessageParser::StreamControlMessage&) override
    {
    }
    void handleEndOfStream(const std::shared_ptr<Document>&) override {}
    void processMarkdown(const std::shared_ptr<Document>&) override {}

    std::vector<std::vector<std::string>> handOvers;
    std::function<void(const std::vector<std::string>&)> onHandOver;
    std::function<void()> onStep;
    int endSteps = 0;
    int stepsLeft = 0;
    int stepsDone = 0;
};

/// A hand-over timer that fires when the test says so, and the delays it was started with.
class ManualHandOverTimer : public AIStreamingSupport::HandOverTimer {
public:
    void start(std::chrono::milliseconds delay, std::function<void()> call) override
    {
        delays.push_back(delay);
        m_call = std::move(call);
    }
    void stop() override { m_call = nullptr; }
    bool isRunning() const override { return static_cast<bool>(m_call); }
    void fire()
    {
        if (const std::function<void()> call = std::exchange(m_call, nullptr)) {
            call();
        }
    }

    std::vector<std::chrono::milliseconds> delays;

private:
    std::function<void()> m_call;
};

class PacedSupport : public AIStreamingSupport {
public:
    explicit PacedSupport(HandOverRecorder* recorder) : AIStreamingSupport(recorder) {}

protected:
    void doRequestCancelled(const std::shared_ptr<Document>&) override {}
    void onStreamingError(const AIEventData&) override {}
};

class AIStreamingPacingTest : public AIDocumentFixture {
protected:
    AIStreamingPacingTest()
    {
        auto owned = std::make_unique<ManualHandOverTimer>();
        timer = owned.get();
        support.setHandOverPacing([this] { return now; }, std::move(owned));
    }

    /// A delivery of the connection at `at` ms, then a turn of the main loop.
    void receive(int at, const std::string& frame)
    {
        now = std::chrono::steady_clock::time_point(std::chrono::milliseconds(at));
        AIStreamingClientEventData data;
        data.document = document;
        data.rawMessage = frame;
        support.getStreamingClient()->observeable().notify(
            AIStreamingClientEvent::RAW_MESSAGE_RECEIVED, data);
        wxAppConsole::GetInstance()->ProcessPendingEvents();
    }

    HandOverRecorder* recorder = new HandOverRecorder;  // owned by the support
    PacedSupport support{recorder};
    ManualHandOverTimer* timer = nullptr;
    std::chrono::steady_clock::time_point now;
    std::shared_ptr<Document> document = textOf(L"Text");
};

// Text that trickles in goes to the handler at most once per interval, through the timer; a
// control frame goes at once with all before it, so the end of an answer is never held back.
TEST_F(AIStreamingPacingTest, TricklingTextIsHandedOverOncePerIntervalAndTheEndAtOnce)
{
    using Frames = std::vector<std::string>;
    const std::string begin = ai_stream::begin().payload;
    const std::string end = ai_stream::end().payload;
    struct Step {
        const char* what;
        int at;
        /// The frame received; empty: the timer fires.
        std::string frame;
        std::vector<Frames> handOvers;
        bool timerWaits;
    };
    const Step steps[] = {
        {"the begin goes at once", 0, begin, {{begin}}, false},
        {"a token soon after waits", 10, "a ", {{begin}}, true},
        {"and the next one with it", 30, "b ", {{begin}}, true},
        {"the timer hands both over", 50, "", {{begin}, {"a ", "b "}}, false},
        {"a token after the interval goes at once",
         120,
         "c ",
         {{begin}, {"a ", "b "}, {"c "}},
         false},
        {"a token soon after waits again", 130, "d ", {{begin}, {"a ", "b "}, {"c "}}, true},
        {"the end goes at once with it",
         140,
         end,
         {{begin}, {"a ", "b "}, {"c "}, {"d ", end}},
         false},
        {"nothing is left for the timer",
         200,
         "",
         {{begin}, {"a ", "b "}, {"c "}, {"d ", end}},
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.frame.empty()) {
            now = std::chrono::steady_clock::time_point(std::chrono::milliseconds(step.at));
            timer->fire();
            wxAppConsole::GetInstance()->ProcessPendingEvents();
        } else {
            receive(step.at, step.frame);
        }
        EXPECT_EQ(recorder->handOvers, step.handOvers);
        EXPECT_EQ(timer->isRunning(), step.timerWaits);
    }
    // Each wait lasts until the interval since the last hand-over is over.
    EXPECT_EQ(timer->delays, (std::vector<std::chrono::milliseconds>{40ms, 40ms}));
}

// A burst that came at once goes to the handler in turns that stay within the budget, each
// followed by a pause of the main loop; the end is handed over after all its text, and the
// steps of the end go in the following turns.
TEST_F(AIStreamingPacingTest, ABurstGoesInTurnsWithinTheBudgetAndItsEndInStepsAfterItsText)
{
    using namespace std::chrono;
    // Writing costs a millisecond per thousand bytes, each step of the end three.
    recorder->onHandOver = [this](const std::vector<std::string>& frames) {
        std::size_t bytes = 0;
        for (const std::string& frame : frames) {
            bytes += frame.size();
        }
        now += microseconds(static_cast<long long>(bytes));
    };
    recorder->onStep = [this] { now += 3ms; };
    recorder->endSteps = 5;
    const std::string begin = ai_stream::begin().payload;
    const std::string end = ai_stream::end().payload;
    const std::string token(1000, 'x');
    constexpr int TOKENS = 100;
    AIStreamingClientEventData data;
    data.document = document;
    for (int i = 0; i < TOKENS + 2; ++i) {
        data.rawMessage = i == 0 ? begin : i == TOKENS + 1 ? end : token;
        support.getStreamingClient()->observeable().notify(
            AIStreamingClientEvent::RAW_MESSAGE_RECEIVED, data);
    }
    std::vector<nanoseconds> turns;
    auto started = now;
    wxAppConsole::GetInstance()->ProcessPendingEvents();  // the begin asks for a turn at once
    turns.push_back(now - started);
    while (timer->isRunning()) {
        EXPECT_EQ(timer->delays.back(), AIStreamingSupport::TURN_PAUSE);
        started = now;
        timer->fire();
        turns.push_back(now - started);
    }
    // No turn went past its budget by more than one slice of at most 5,000 bytes (5 ms).
    for (const nanoseconds turn : turns) {
        EXPECT_LE(turn, AIStreamingSupport::TURN_BUDGET + 5ms);
    }
    EXPECT_GE(turns.size(), 10U) << "a hundred milliseconds of work in turns";
    std::vector<std::string> handed;
    for (const auto& handOver : recorder->handOvers) {
        handed.insert(handed.end(), handOver.begin(), handOver.end());
    }
    ASSERT_EQ(handed.size(), static_cast<std::size_t>(TOKENS + 2));
    EXPECT_EQ(handed.front(), begin);
    EXPECT_EQ(handed.back(), end);
    EXPECT_EQ(recorder->handOvers.back().back(), end) << "the end closes the last hand-over";
    EXPECT_EQ(recorder->stepsDone, 5);
    EXPECT_FALSE(recorder->hasPendingWork());
}

TEST(AIStreamingSupportSuspension, OnlyApiErrorsOfTheFourReasons)
{
    struct Case {
        std::wstring reason;
        std::wstring responseCode;
        bool suspension;
    };
    for (const Case& c : std::vector<Case>{{L"NOT_FOUND", L"API_ERROR", true},
                                           {L"ENGINE_OVERLOADED", L"API_ERROR", true},
                                           {L"SERVER_ERROR", L"API_ERROR", true},
                                           {L"SERVICE_UNAVAILABLE", L"API_ERROR", true},
                                           {L"SERVER_ERROR", L"BROKER_ERROR", false},
                                           {L"RATE_LIMITED", L"API_ERROR", false}}) {
        auto error = std::make_shared<AIWebSocketError>(L"m", c.reason, c.responseCode);
        EXPECT_EQ(AIStreamingSupport::indicatesRemoteLLMSuspension(error), c.suspension)
            << c.reason << " " << c.responseCode;
    }
    EXPECT_FALSE(AIStreamingSupport::indicatesRemoteLLMSuspension(nullptr));
    EXPECT_FALSE(AIStreamingSupport::indicatesRemoteLLMSuspension(
        std::make_shared<WebSocketError>(Q7ErrorReason::SERVER_ERROR, -1)));
}

}  // namespace
