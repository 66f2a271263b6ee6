/*
 * Drives an AIQueryClient against a scripted test service and reads the outcome from the client's
 * events, the document's text and the frames the service received. A query leaves sendQuery() for
 * a worker that loads the model list and opens the WebSocket; the events arrive later, while the
 * test pumps, so the tests wait with finished() or lastIs() before they check. Faults scripted for
 * the model list, the service root or the handshake stop a query at a chosen stage. The model
 * list, the service status and the terms confirmation are process-wide, so the tests set them up
 * and put them back.
 */
#include "services/ai/AIQueryClient.h"

#include "data/AIMetaInfo.h"
#include "data/LLM.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "services/ai/AIStreamingClient.h"
#include "services/ai/AnswerStreamHandlers.h"
#include "services/ai/DefaultStreamMessageHandler.h"
#include "services/ai/DocMessageUtil.h"
#include "services/ai/LLMManager.h"
#include "services/ai/TermsConfirmation.h"
#include "services/transport/StatusManager.h"
#include "services/transport/TranscriptionSession.h"
#include "services/transport/TransportFaultInjector.h"

#include "services/ai/AIServiceFixture.h"
#include "support/service/AIStreamScripts.h"
#include "support/service/LlmsResource.h"

#include <gtest/gtest.h>

#include <atomic>

#include <boost/signals2/trackable.hpp>

namespace {

using namespace std::chrono_literals;
using E = Q7AIQueryClientEvent;

// Records the client's events with their data in the order of delivery. A slot is handed only the
// data, so each one captures the event it was connected for.
struct QueryEvents : boost::signals2::trackable {
    explicit QueryEvents(AIQueryClient& client)
    {
        for (const E event : {E::REQUEST_STARTED, E::BEGIN_RESPONSE, E::REQUEST_FINISHED,
                              E::REQUEST_CANCELLED, E::ERROR_RESPONSE}) {
            client.signal(event).connect([this, event](AIEventData data) {
                seen.emplace_back(event, data);
                return SlotResult::NEXT_SLOT;
            });
        }
    }
    // Leaves out the data, so that a whole course of events can be compared with one list.
    std::vector<E> events() const
    {
        std::vector<E> list;
        for (const auto& [event, data] : seen) {
            list.push_back(event);
        }
        return list;
    }
    std::vector<std::pair<E, AIEventData>> seen;
};

// Takes the place of the terms dialog: it checks that it is asked for Q7E15 as an update without a
// new login, counts the calls and returns `answer`, which tests set to REFUSED to play a user who
// declines.
struct CountingTerms : TermsConfirmation {
    int confirmAGBFromError(const Q7RestError& error, wxWindow*, bool update, bool relogin) override
    {
        ++asked;
        EXPECT_EQ(error.getReasonStr(), "Q7E15");
        EXPECT_TRUE(update);
        EXPECT_FALSE(relogin);
        return answer;
    }
    int asked = 0;
    int answer = ACCEPTED;
};

// Sets up three models and their scripted answers for the tests below. No model has the type
// DIALOG, which the tests of a missing type depend on.
class AIQueryClientTest : public AIServiceFixture {
protected:
    AIQueryClientTest()
    {
        // sendQuery() with false picks model 7 and with true model 8. Model 9 is of the short type
        // too, but is suspended as TOO_SLOW.
        llms.setModels({LlmsResource::model(7, "Ava", "IMPULSE", 1),
                        LlmsResource::model(8, "Bea", "IMPULSE_SHORT", 2),
                        LlmsResource::model(9, "Cid", "IMPULSE_SHORT", 3, "ACTIVE", "TOO_SLOW")});
        service.setResource(TestService::ROOT, rootBody());  // the models' resource replaced it
        // The manager is a singleton and may still hold models from an earlier test; emptied, it
        // makes the first query load the list from the service.
        LLMManager::getInstance()->setLLMs({});
        answers.serve(service, QUERY_WS);
        for (const auto& [key, value] :
             {std::pair{"YOU", "You"},
              std::pair{"AI_ERROR_LLM_DOES_NOT_ANSWER", "[%s is currently unreachable]"}}) {
            languagePrefs->Add(key, value, false);
        }
        TermsConfirmation::install(terms);
    }
    ~AIQueryClientTest() override
    {
        // The service's connections read the answers, which go before the service does.
        service.stop();
        client.getStreamingClient()->removeDocument(document);
        TermsConfirmation::install(nullptr);
        LLMManager::getInstance()->setLLMs({});
    }

    // Dereferences the lookup's result unchecked, so the list must already be loaded and contain
    // the id.
    std::shared_ptr<LLM> model(int id) { return *LLMManager::getInstance()->doFindLLM(id); }
    // Waits for at least `count` events since `seen` was last cleared. Further ones are not ruled
    // out, so tests that need an exact course also compare events() or the size.
    bool finished(std::size_t count = 1)
    {
        return pumpUntil([&] { return events.seen.size() >= count; });
    }
    // Needs at least one recorded event, so call it after finished() or lastIs() has succeeded.
    const AIEventData& last() const { return events.seen.back().second; }
    /// Waits until the last event delivered is `event`.
    bool lastIs(E event, std::chrono::milliseconds limit = 10s)
    {
        return pumpUntil([&] { return !events.seen.empty() && events.seen.back().first == event; },
                         limit);
    }

    // The order of the members matters: the resource is built on the base's service, and the
    // events connect to the client declared just before them.
    LlmsResource llms{service};
    ai_stream::ModelAnswers answers;
    AIQueryClient client;
    QueryEvents events{client};
    std::shared_ptr<CountingTerms> terms = std::make_shared<CountingTerms>();
    std::shared_ptr<Document> document = textOf(L"");
};

TEST_F(AIQueryClientTest, AnImpulseStreamsAfterTheModelNameAndIsMarkedWithItsModel)
{
    answers.set(7, ai_stream::answer({"Look at", " the school."}, 7));
    // The model list and the connection are made on a worker first: the model comes with
    // the events.
    EXPECT_FALSE(client.sendQuery(document, L"What stands out?", false));
    ASSERT_TRUE(finished(3));
    EXPECT_EQ(events.events(),
              (std::vector<E>{E::REQUEST_STARTED, E::BEGIN_RESPONSE, E::REQUEST_FINISHED}));
    const std::shared_ptr<LLM> llm = events.seen.front().second.llm;
    ASSERT_TRUE(llm);
    EXPECT_EQ(llm->id, 7);
    for (const auto& [event, data] : events.seen) {
        EXPECT_EQ(data.llm, llm);
        EXPECT_EQ(data.document, document);
    }
    // "Ava: " takes 5 characters and the answer 19, the numbers the checks of the styles and the
    // range below use.
    EXPECT_EQ(document->getContent(), L"Ava: Look at the school.");
    const std::string styles = stylesOf(document);
    // Only evenness over the name and a style other than plain are required, so the test does not
    // depend on which emphasis is used.
    EXPECT_EQ(styles.substr(0, 5), std::string(5, styles[0]));  // the name emphasised
    EXPECT_NE(styles[0], '0');
    EXPECT_EQ(styles.substr(5), std::string(19, '0'));

    const auto ranges = PassageRegistry::getMetaInfoRanges(document);
    ASSERT_EQ(ranges.size(), 1U);
    // Start and length: the mark covers the 19 characters of the answer and leaves out the name
    // before it.
    EXPECT_EQ(ranges.front()->getRange(), Range(5, 19));
    const auto meta = std::dynamic_pointer_cast<AIMetaInfo>(ranges.front()->getMetaInfo());
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->getModelId(), 7);

    // The speaker is the text stored under YOU in the language table, and exactly one message goes
    // out for the query.
    EXPECT_EQ(service.webSocketMessages(),
              std::vector<std::string>{
                  R"({"llmId": 7, "conversation": [{"originType": "USER", "speaker": "You", )"
                  R"("content": "What stands out?"}]})"});
    EXPECT_FALSE(client.hasQuery(document));
    // The prompt and the transcript text went out and are not kept.
    EXPECT_TRUE(client.getSentQueries().empty());
    EXPECT_TRUE(client.getSentConversations().empty());
}

TEST_F(AIQueryClientTest, ModelsThatCannotAnswerAreRefusedBeforeSending)
{
    // Loaded up front because model(9) below reads the list directly.
    LLMManager::getInstance()->updateLLMsIfNecessary();
    EXPECT_FALSE(client.sendQuery(document, Conversation{}, LLMType::DIALOG, std::nullopt));
    ASSERT_TRUE(finished());
    EXPECT_EQ(events.events(), std::vector<E>{E::ERROR_RESPONSE});
    EXPECT_TRUE(last().error->hasReason(Q7ErrorReason::NO_LLMS_OF_TYPE));

    EXPECT_FALSE(client.sendQuery(document, model(9), Conversation{}));
    ASSERT_TRUE(finished(2));
    EXPECT_TRUE(last().error->hasReason(Q7ErrorReason::LLM_SUSPENDED));
    // The %s of the language text has been replaced by the model's name.
    EXPECT_EQ(last().error->getMessage(), "[Cid is currently unreachable]");
    EXPECT_EQ(last().llm, model(9));
    // Both refusals come before anything is sent, and neither leaves text in the document.
    EXPECT_TRUE(service.webSocketMessages().empty());
    EXPECT_TRUE(document->getContent().empty()) << wxString(document->getContent()).utf8_string();
}

TEST_F(AIQueryClientTest, TermsAreConfirmedOnceAndTheQueryRetriedOnce)
{
    const std::string body = TestService::errorBody("Q7E15", "Terms", "Confirm the terms.");
    answers.set(8, ai_stream::answer({"Yes"}, 8));

    // With once() only the first handshake is refused, so the retry after the confirmation
    // succeeds. The refused attempt adds no event: the three awaited ones are those of a normal
    // answer.
    service.addFault("GET", QUERY_WS, ScriptedFault::answer(403, body).once());
    client.sendQuery(document, L"Q", true);
    ASSERT_TRUE(finished(3));
    EXPECT_EQ(terms->asked, 1);
    EXPECT_EQ(events.events().back(), E::REQUEST_FINISHED);
    EXPECT_EQ(last().llm, model(8));
    // An open connection would be used again by the next query; dropping the document forces a new
    // handshake, where the next fault can strike.
    client.getStreamingClient()->removeDocument(document);

    // Still refused after the confirmation: the terms error, no second dialog.
    events.seen.clear();
    terms->asked = 0;
    // Without once() this fault stays for the rest of the test, so the retry here and the queries
    // further down are refused too.
    service.addFault("GET", QUERY_WS, ScriptedFault::answer(403, body));
    EXPECT_FALSE(client.sendQuery(document, L"Q", true));
    ASSERT_TRUE(finished());
    EXPECT_EQ(terms->asked, 1);
    EXPECT_TRUE(last().error->matchesType(Q7ErrorType::RestError));
    EXPECT_EQ(last().error->getReasonStr(), "Q7E15");

    // Refused by the user.
    events.seen.clear();
    terms->answer = TermsConfirmation::REFUSED;
    EXPECT_FALSE(client.sendQuery(document, L"Q", true));
    ASSERT_TRUE(finished());
    EXPECT_TRUE(last().error->hasReason(Q7ErrorReason::TERMS_AND_CONDITIONS_NOT_CONFIRMED));

    // The default confirmation fails quietly.
    events.seen.clear();
    TermsConfirmation::install(nullptr);
    // No event will come in this part, so the arrival of a new handshake is the sign that the
    // query has got as far as the refusal.
    const std::size_t handshakes = service.requestsFor(QUERY_WS).size();
    EXPECT_FALSE(client.sendQuery(document, L"Q", true));
    ASSERT_TRUE(pumpUntil([&] { return service.requestsFor(QUERY_WS).size() > handshakes; }));
    // The condition is never true, so this simply pumps for 100 ms and gives a late event the
    // chance to show up.
    pumpUntil([] { return false; }, 100ms);
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(AIQueryClientTest, MaintenanceMarksTheAIQueryServiceUnavailableWithItsRetryAfter)
{
    // The list is loaded before the fault is set, so that this load cannot run into the
    // maintenance itself.
    LLMManager::getInstance()->updateLLMsIfNecessary();
    StatusManager::getInstance()->reset();
    service.addFault("GET", TestService::ROOT, ScriptedFault::maintenance(120));
    EXPECT_FALSE(client.sendQuery(document, L"Q", false));
    ASSERT_TRUE(finished());
    EXPECT_EQ(events.events(), std::vector<E>{E::ERROR_RESPONSE});
    const ServiceStatus status = StatusManager::getInstance()->getAIQueryStatus();
    EXPECT_FALSE(status.available);
    EXPECT_EQ(status.retryAfterSeconds, 120);

    // The same through the fault injector, at the WebSocket's handshake.
    service.clearFaults();
    StatusManager::getInstance()->reset();
    events.seen.clear();
    // The first call switches the maintenance on, the second one off again.
    TransportFaultInjector::getInstance()->toggleAIQueryMaintenance();
    EXPECT_FALSE(client.sendQuery(document, L"Q", false));
    // The handshake is made on a worker: the maintenance lasts until its answer is there.
    const bool answered = finished();
    // Switched off before the assertion, because a failing ASSERT_TRUE leaves the test at once and
    // the maintenance would stay on for the tests after it.
    TransportFaultInjector::getInstance()->toggleAIQueryMaintenance();
    ASSERT_TRUE(answered);
    EXPECT_EQ(events.events(), std::vector<E>{E::ERROR_RESPONSE});
    EXPECT_EQ(last().error->getReasonStr(), "Q7S01");
    EXPECT_FALSE(StatusManager::getInstance()->getAIQueryStatus().available);
    // The 10 seconds come with the injected maintenance; the reset above has removed the 120 of
    // the scripted one.
    EXPECT_EQ(StatusManager::getInstance()->getAIQueryStatus().retryAfterSeconds, 10);
    // The status outlives the test, so the unavailability must not be left behind.
    StatusManager::getInstance()->reset();
}

TEST_F(AIQueryClientTest, ATimeOutEndsTheQueryWithItsModel)
{
    // The first limit is far below the others, and no answer is scripted for model 7, so it is the
    // one that runs out.
    timeouts(200, 60000, 60000, 300000);
    client.sendQuery(document, L"Q", false);
    // Waits for the kind of event instead of a number, as other events may come before the error.
    ASSERT_TRUE(lastIs(E::ERROR_RESPONSE, 5s));
    EXPECT_TRUE(last().error->hasReason(Q7ErrorReason::WS_TIMEOUT));
    EXPECT_EQ(last().llm, model(7));
    EXPECT_FALSE(client.hasQuery(document));
}

TEST_F(AIQueryClientTest, CancellingARunningQueryReportsItsModel)
{
    // The script has no end frame, so the query is still running when it is cancelled.
    answers.set(7, {ai_stream::begin(7), ai_stream::token("Half")});
    client.cancelQuery(document);  // none runs: nothing
    client.sendQuery(document, L"Q", false);
    ASSERT_TRUE(lastIs(E::BEGIN_RESPONSE));
    client.cancelQuery(document);
    ASSERT_TRUE(finished(3));
    EXPECT_EQ(events.events(),
              (std::vector<E>{E::REQUEST_STARTED, E::BEGIN_RESPONSE, E::REQUEST_CANCELLED}));
    EXPECT_EQ(last().llm, model(7));
    // The document's entry is still found after the cancelling, but it no longer has a connection.
    EXPECT_FALSE(client.getStreamingClient()->findInfo(document)->client);
}

TEST_F(AIQueryClientTest, TheProgramsEndLeavesARunningAnswerWithItsNoteAndItsModel)
{
    // What came of an answer stays as the model's, ended by a note that it was interrupted:
    // nothing is kept as if it were whole.
    const std::wstring note = DefaultStreamMessageHandler::interruptionNote();
    // `before` is the event to wait for before the interruption, and `content` is the whole text
    // expected after it. The note gets a paragraph of its own only if some answer text stands
    // before it.
    struct Case {
        const char* name;
        std::vector<WebSocketFrame> frames;
        E before;
        std::wstring content;
    };
    const Case cases[] = {
        {"in the middle of the answer",
         {ai_stream::begin(7), ai_stream::token("Half of"), ai_stream::token(" it")},
         E::BEGIN_RESPONSE,
         L"Ava: Half of it\u2029" + note},
        {"before the answer began", {}, E::REQUEST_STARTED, L"Ava: " + note},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document = textOf(L"");
        events.seen.clear();
        answers.set(7, c.frames);
        client.sendQuery(document, L"Q", false);
        ASSERT_TRUE(lastIs(c.before));
        // BEGIN_RESPONSE is reported before the tokens are written. Without waiting for the last
        // one, the text at the moment of the interruption would depend on timing.
        if (c.before == E::BEGIN_RESPONSE) {
            ASSERT_TRUE(pumpUntil(
                [&] { return document->getContent().find(L" it") != std::wstring::npos; }));
        }
        client.cancelAllQueries();
        // Checked without pumping in between: the note must be in the text when cancelAllQueries()
        // returns, as a closing program may not process further events. The cancel event is
        // awaited only afterwards.
        EXPECT_EQ(document->getContent(), c.content);
        EXPECT_FALSE(client.hasQuery(document));
        ASSERT_TRUE(lastIs(E::REQUEST_CANCELLED));
        const auto ranges = PassageRegistry::getMetaInfoRanges(document);
        ASSERT_EQ(ranges.size(), 1U);
        // The mark runs from behind "Ava: " to the end of the text, so the note counts as part of
        // the model's passage. In the first case that is 10 characters of answer, the paragraph
        // sign and the note.
        EXPECT_EQ(ranges.front()->getRange(), Range(5, static_cast<int>(c.content.size()) - 5));
        const auto meta = std::dynamic_pointer_cast<AIMetaInfo>(ranges.front()->getMetaInfo());
        ASSERT_TRUE(meta);
        EXPECT_EQ(meta->getModelId(), 7);
        EXPECT_FALSE(client.getStreamingClient()->findInfo(document)->client);
        client.getStreamingClient()->removeDocument(document);
    }
}

TEST_F(AIQueryClientTest, ALikelyRemoteSuspensionQueuesOneModelListRefresh)
{
    // The model begins its answer and then reports a server error, which is what sets off the
    // refresh.
    answers.set(7, {ai_stream::begin(7), ai_stream::error("API_ERROR", "SERVER_ERROR", "Down")});
    LLMManager::getInstance()->updateLLMsIfNecessary();  // the query's own load counts not
    const std::size_t reads = service.requestsFor(LlmsResource::path()).size();
    client.sendQuery(document, L"Q", false);
    ASSERT_TRUE(lastIs(E::ERROR_RESPONSE));
    // Stops at the first additional read. The 100 ms after it would let a second one arrive, so
    // only the later comparison proves that a single refresh was made.
    ASSERT_TRUE(
        pumpUntil([&] { return service.requestsFor(LlmsResource::path()).size() == reads + 1; }));
    pumpUntil([] { return false; }, 100ms);
    EXPECT_EQ(service.requestsFor(LlmsResource::path()).size(), reads + 1);
}

}  // namespace

namespace {

// The window's side: a call that waits for the service takes its deadline (seconds); one that
// hands the wait to a worker returns in well under this even on a loaded machine.
constexpr auto AT_ONCE = 500ms;

// Covers two impulses in a row: the first needs the model list and a connection, the second finds
// both in place.
TEST_F(AIQueryClientTest, PreparedOnAWorkerAnImpulseMakesNoRequestOnTheMainThreadAndStreamsAsEver)
{
    // Created before the first query, so that the check at the end covers every request of the
    // test.
    const MainThreadRequests onWorkers;
    answers.set(7, ai_stream::answer({"Look at", " the school."}, 7));
    client.sendQuery(document, L"What stands out?", false);
    // The models and the connection are made on the worker; meanwhile the impulse says it waits.
    EXPECT_EQ(document->getContent(), DocMessageUtil::getInstance()->getLocalizedStatusMessage(
                                          AIStatus::WAITING_FOR_RESPONSE));
    // The waiting text is gone by now: the final content below holds only the name and the answer.
    ASSERT_TRUE(finished(3));
    EXPECT_EQ(events.events(),
              (std::vector<E>{E::REQUEST_STARTED, E::BEGIN_RESPONSE, E::REQUEST_FINISHED}));
    EXPECT_EQ(events.seen.front().second.llm->id, 7);
    EXPECT_EQ(document->getContent(), L"Ava: Look at the school.");

    // The next impulse of the document goes out on its open connection at once.
    events.seen.clear();
    // The other model is answered over the same connection, so a connection is tied to the
    // document and not to a model.
    answers.set(8, ai_stream::answer({"Again."}, 8));
    client.sendQuery(document, L"More?", true);
    // sendQuery() returns before any event is delivered, even with the connection open; they come
    // with the pumping below.
    EXPECT_EQ(events.seen.size(), 0U);
    ASSERT_TRUE(finished(3));
    EXPECT_EQ(events.seen.back().second.llm->id, 8);
    // One handshake for two queries shows that the connection was used again.
    EXPECT_EQ(service.requestsFor(QUERY_WS).size(), 1U);
    EXPECT_EQ(onWorkers.requestsOnTheMainThread(), std::vector<std::string>{});
}

TEST_F(AIQueryClientTest, PreparedOnAWorkerFailuresAreAnsweredAsOnTheMainThread)
{
    const MainThreadRequests onWorkers;
    // Each row breaks one of the two requests made in the preparation, and the error must carry
    // that answer's status and a reason.
    struct Case {
        const char* name;
        std::string path;
        ScriptedFault fault;
        const char* reason;
    };
    const Case cases[] = {
        {"models refused", LlmsResource::path(),
         ScriptedFault::answer(500, R"({"reason": "Q7E99"})"), "Q7E99"},
        {"handshake refused", QUERY_WS, ScriptedFault::answer(500, R"({"reason": "Q7E98"})"),
         "Q7E98"},
        // A front server's page instead of the service's error: the sentence of an answer that
        // could not be read, never an empty message.
        {"models refused by a front server", LlmsResource::path(),
         ScriptedFault::html(502, "<html><h1>502 Bad Gateway</h1></html>"), "RESPONSE_MALFORMED"},
        {"handshake refused by a front server", QUERY_WS,
         ScriptedFault::html(502, "<html><h1>502 Bad Gateway</h1></html>"), "RESPONSE_MALFORMED"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        service.clearFaults();
        // Drops the connection along with the document's entry, so that the rows about the
        // handshake do make one.
        client.getStreamingClient()->removeDocument(document);
        LLMManager::getInstance()->setLLMs({});  // every query loads the model list first
        service.addFault("GET", row.path, row.fault);
        events.seen.clear();
        client.sendQuery(document, L"Q", false);
        ASSERT_TRUE(lastIs(E::ERROR_RESPONSE));
        // The pointer looks into the recorded event, so it is valid only until `seen` is cleared
        // for the next row.
        const auto* error = dynamic_cast<const Q7RestError*>(last().error.get());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->getReasonStr(), row.reason);
        EXPECT_EQ(error->getStatusCode(), row.fault.status);
        // The error is the only event: a query that fails in its preparation never reports
        // REQUEST_STARTED.
        EXPECT_EQ(events.seen.size(), 1U);
    }

    // Terms refused at the handshake are confirmed on the main thread and the query prepared
    // again.
    service.clearFaults();
    client.getStreamingClient()->removeDocument(document);
    answers.set(8, ai_stream::answer({"Yes"}, 8));
    // once() lets the second preparation through, so one confirmation is enough to reach the
    // answer.
    service.addFault(
        "GET", QUERY_WS,
        ScriptedFault::answer(403, TestService::errorBody("Q7E15", "Terms", "Confirm the terms."))
            .once());
    events.seen.clear();
    client.sendQuery(document, L"Q", true);
    ASSERT_TRUE(finished(3));
    EXPECT_EQ(terms->asked, 1);
    EXPECT_EQ(events.events().back(), E::REQUEST_FINISHED);
    EXPECT_EQ(onWorkers.requestsOnTheMainThread(), std::vector<std::string>{});
}

/// Counts the logouts for a lost connection.
struct LogoutCountingSession : TranscriptionSession {
    void handleConnectivityLost() override { ++lost; }
    // Atomic, so that the count stays well defined if the loss is reported on another thread than
    // the one reading it.
    std::atomic<int> lost{0};
};

/// The fixture's tuning with deadlines of under a second.
void shortDeadlines(Q7RestClient& client)
{
    // The fixture's tuning goes first, so that the two short deadlines set after it are the ones
    // that hold.
    AIServiceFixture::tuning(client);
    client.setTimeout(700ms);
    client.setProbeTimeout(700ms);
}

// After a stalled list the service root tells the two cases apart: if it still answers, the query
// fails with Q7CE05 and the session stays; if it stalls as well, the reason is Q7CE01 and the
// session is reported lost.
TEST_F(AIQueryClientTest, AStalledModelListEndsTheSessionOnlyWhenTheServiceNoLongerAnswers)
{
    const auto session = std::make_shared<LogoutCountingSession>();
    TranscriptionSession::install(session);
    ClientFactory::setClientTuning(&shortDeadlines);
    // A local guard, so that the tuning and the session are put back even when a failing ASSERT
    // leaves the test early.
    struct Restore {
        ~Restore()
        {
            ClientFactory::setClientTuning(&AIServiceFixture::tuning);
            TranscriptionSession::install(nullptr);
        }
    } restore;
    struct Case {
        const char* name;
        std::vector<std::string> stalled;
        const char* reason;
        bool endsSession;
    };
    const std::vector<Case> cases{
        {"only the model list stalls", {LlmsResource::path()}, "Q7CE05", false},
        {"the whole service stalls", {LlmsResource::path(), TestService::ROOT}, "Q7CE01", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.clearFaults();
        session->lost = 0;
        client.getStreamingClient()->removeDocument(document);
        for (const std::string& path : c.stalled) {
            service.addFault("GET", path, ScriptedFault::stall());
        }
        events.seen.clear();
        client.sendQuery(document, L"Q", false);
        // More than one deadline of 700 ms can pass before the error arrives, so the limit is well
        // above their sum.
        ASSERT_TRUE(lastIs(E::ERROR_RESPONSE, 20s));
        const auto* error = dynamic_cast<const Q7RestError*>(last().error.get());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->getReasonStr(), c.reason);
        // Only whether the loss was reported matters here, not how often.
        EXPECT_EQ(session->lost.load() > 0, c.endsSession);
    }
}

TEST_F(AIQueryClientTest, PreparedOnAWorkerAStalledServiceNeitherHoldsTheCallerNorTheShutDown)
{
    const MainThreadRequests onWorkers;
    // The request never gets its answer, so the preparation is still under way when the shutdown
    // begins.
    service.addFault("GET", LlmsResource::path(), ScriptedFault::stall());
    const auto started = std::chrono::steady_clock::now();
    client.sendQuery(document, L"What stands out?", false);
    EXPECT_LT(std::chrono::steady_clock::now() - started, AT_ONCE);
    // Waits until the request has reached the service; otherwise the shutdown might find no fetch
    // to cut off.
    ASSERT_TRUE(pumpUntil([&] { return !service.requestsFor(LlmsResource::path()).empty(); }));
    EXPECT_TRUE(client.getStreamingClient()->isPreparing());

    const auto stopping = std::chrono::steady_clock::now();
    AIStreamingSupport::shutdown({&client});
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 3s) << "the stalled fetch was cut";
    pumpUntil([] { return false; }, 100ms);
    // A preparation ended by the shutdown reports neither an error nor a cancellation.
    EXPECT_TRUE(events.seen.empty());
    EXPECT_FALSE(client.getStreamingClient()->isPreparing());
    EXPECT_EQ(onWorkers.requestsOnTheMainThread(), std::vector<std::string>{});
}

TEST_F(AIQueryClientTest, EveryQueryRefusedBeforeSendingTakesItsWaitingMessageAway)
{
    const MainThreadRequests onWorkers;
    const std::string terms403 = TestService::errorBody("Q7E15", "Terms", "Confirm the terms.");
    // `setUp` and `send` are functions so that they run within the row's turn, after the state has
    // been cleared. The suspended model's row needs this, since model(9) can be looked up only
    // once the list is loaded.
    struct Case {
        const char* name;
        // False leaves the loading to the query's worker, true loads the list beforehand, so a
        // refusal is tried on both ways through sendQuery().
        bool modelsLoaded;
        std::function<void()> setUp;
        std::function<void()> send;
        /// The reason's code from the service, or the name of q7's own reason.
        const char* reason;
        std::optional<Q7ErrorReason> ownReason = std::nullopt;
    };
    const Case cases[] = {
        {"no model of the type, the list loaded first", false, [] {},
         [&] { client.sendQuery(document, Conversation{}, LLMType::DIALOG, std::nullopt); }, "",
         Q7ErrorReason::NO_LLMS_OF_TYPE},
        {"no model of the type, the list there", true, [] {},
         [&] { client.sendQuery(document, Conversation{}, LLMType::DIALOG, std::nullopt); }, "",
         Q7ErrorReason::NO_LLMS_OF_TYPE},
        {"a suspended model", true, [] {},
         [&] { client.sendQuery(document, model(9), Conversation{}); }, "",
         Q7ErrorReason::LLM_SUSPENDED},
        {"the model list refused", false,
         [&] {
             service.addFault("GET", LlmsResource::path(),
                              ScriptedFault::answer(500, R"({"reason": "Q7E99"})"));
         },
         [&] { client.sendQuery(document, L"Q", false); }, "Q7E99"},
        {"the handshake refused", true,
         [&] {
             service.addFault("GET", QUERY_WS,
                              ScriptedFault::answer(500, R"({"reason": "Q7E98"})"));
         },
         [&] { client.sendQuery(document, L"Q", false); }, "Q7E98"},
        {"the terms refused by the user", true,
         [&] {
             terms->answer = TermsConfirmation::REFUSED;
             service.addFault("GET", QUERY_WS, ScriptedFault::answer(403, terms403));
         },
         [&] { client.sendQuery(document, L"Q", true); }, "",
         Q7ErrorReason::TERMS_AND_CONDITIONS_NOT_CONFIRMED},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        service.clearFaults();
        client.getStreamingClient()->removeDocument(document);
        LLMManager::getInstance()->setLLMs({});
        if (row.modelsLoaded) {
            // This load runs on the main thread on purpose. The allowance ends with the block, so
            // the query sent afterwards is checked strictly again.
            const RequestThreadCheck::Allowance direct;
            LLMManager::getInstance()->updateLLMs();
        }
        // The row with the refused terms changes this answer, so it is set again for each row,
        // before setUp().
        terms->answer = TermsConfirmation::ACCEPTED;
        row.setUp();
        events.seen.clear();
        row.send();
        ASSERT_TRUE(lastIs(E::ERROR_RESPONSE));
        // Exactly one error per refused query, with no start reported before it.
        EXPECT_EQ(events.seen.size(), 1U);
        if (row.ownReason) {
            EXPECT_TRUE(last().error->hasReason(*row.ownReason));
        } else {
            EXPECT_EQ(last().error->getReasonStr(), row.reason);
        }
        EXPECT_EQ(document->getContent(), L"") << "no waiting message is left";
        // The service's record is not cleared between the rows, so this also covers the rows
        // before.
        EXPECT_TRUE(service.webSocketMessages().empty());
    }
    EXPECT_EQ(onWorkers.requestsOnTheMainThread(), std::vector<std::string>{});
}

// Feeds frames straight to a stream handler, without a query client, while the list in memory does
// not yet contain the model they name.
TEST_F(AIQueryClientTest, AnAnswerNamingAModelAddedAtTheServiceWaitsForTheListNotTheWindow)
{
    {
        const RequestThreadCheck::Allowance direct;
        LLMManager::getInstance()->updateLLMs();
    }
    const MainThreadRequests onWorkers;
    // Only the service learns of model 12; the manager keeps the list loaded above until a frame
    // makes it ask again.
    llms.setModels(
        {LlmsResource::model(7, "Ava", "IMPULSE", 1), LlmsResource::model(12, "Dee", "DIALOG", 2)});
    // Setting the models replaced the root resource, so its body has to be put back.
    service.setResource(TestService::ROOT, rootBody());
    // The delay of one second is twice AT_ONCE, so waiting for the list on the calling thread
    // would exceed the limit checked below.
    service.addFault("GET", LlmsResource::path(), ScriptedFault::delayed(1s).once());
    AIDialogStreamMessageHandler handler;
    struct Begun : boost::signals2::trackable {
        std::vector<std::shared_ptr<LLM>> models;
        SlotResult onBegin(AIEventData data)
        {
            models.push_back(data.llm);
            return SlotResult::NEXT_SLOT;
        }
    } listener;
    const std::vector<std::shared_ptr<LLM>>& begun = listener.models;
    handler.connect(StreamMessageHandlerEvent::AFTER_BEGIN_OF_STREAM_HANDLING, &Begun::onBegin,
                    &listener);
    const auto started = std::chrono::steady_clock::now();
    for (const std::string& frame :
         {std::string(R"({"responseCode": "BEGIN_OF_STREAM", "llmId": 12})"), std::string("Hello"),
          std::string(R"({"responseCode": "END_OF_STREAM"})")}) {
        // All three frames, the end included, are handed over before the list can arrive, so the
        // handler has to keep them and work them off in order later.
        handler.handleRawMessage(document, frame);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, AT_ONCE);
    EXPECT_TRUE(handler.holdsFrames(document));
    EXPECT_EQ(document->getContent(), L"") << "nothing written before the model is known";
    ASSERT_TRUE(pumpUntil([&] { return !handler.holdsFrames(document); }));
    // The held begin frame is handled exactly once, now with the model found.
    ASSERT_EQ(begun.size(), 1U);
    ASSERT_TRUE(begun.front());
    EXPECT_EQ(begun.front()->name, "Dee");
    // In this handler's text the speaker is a person placeholder instead of a written name; the
    // name is checked at the document's person below.
    EXPECT_EQ(document->getContent(), PERSON_STRING + L"Hello\u2029");
    const auto persons = PersonRegistry::getPersons(document);
    ASSERT_EQ(persons.size(), 1U);
    EXPECT_EQ(persons.front()->getName(), L"Dee");
    EXPECT_EQ(onWorkers.requestsOnTheMainThread(), std::vector<std::string>{});
}

}  // namespace
