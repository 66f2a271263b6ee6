#include "services/ai/AIQueryClient.h"

#include "data/AIMetaInfo.h"
#include "data/LLM.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "services/ai/AIStreamingClient.h"
#include "services/ai/LLMManager.h"
#include "services/ai/TermsConfirmation.h"
#include "services/transport/StatusManager.h"
#include "services/transport/TranscriptionSession.h"
#include "services/transport/TransportFaultInjector.h"

#include "services/ai/AIServiceFixture.h"
#include "support/service/AIStreamScripts.h"
#include "support/service/LlmsResource.h"

#include <gtest/gtest.h>

#include <boost/signals2/trackable.hpp>

namespace {

using namespace std::chrono_literals;
using E = Q7AIQueryClientEvent;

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

class AIQueryClientTest : public AIServiceFixture {
protected:
    AIQueryClientTest()
    {
        llms.setModels({LlmsResource::model(7, "Ava", "IMPULSE", 1),
                        LlmsResource::model(8, "Bea", "IMPULSE_SHORT", 2),
                        LlmsResource::model(9, "Cid", "IMPULSE_SHORT", 3, "ACTIVE", "TOO_SLOW")});
        service.setResource(TestService::ROOT, rootBody());  // the models' resource replaced it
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
        client.getStreamingClient()->removeDocument(document);
        TermsConfirmation::install(nullptr);
        LLMManager::getInstance()->setLLMs({});
    }

    std::shared_ptr<LLM> model(int id) { return *LLMManager::getInstance()->doFindLLM(id); }
    bool finished(std::size_t count = 1)
    {
        return pumpUntil([&] { return events.seen.size() >= count; });
    }
    const AIEventData& last() const { return events.seen.back().second; }
    /// Waits until the last event delivered is `event`.
    bool lastIs(E event, std::chrono::milliseconds limit = 10s)
    {
        return pumpUntil([&] { return !events.seen.empty() && events.seen.back().first == event; },
                         limit);
    }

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
    const auto llm = client.sendQuery(document, L"What stands out?", false);
    ASSERT_TRUE(llm);
    EXPECT_EQ(llm->id, 7);
    ASSERT_TRUE(finished(3));
    EXPECT_EQ(events.events(),
              (std::vector<E>{E::REQUEST_STARTED, E::BEGIN_RESPONSE, E::REQUEST_FINISHED}));
    for (const auto& [event, data] : events.seen) {
        EXPECT_EQ(data.llm, llm);
        EXPECT_EQ(data.document, document);
    }
    EXPECT_EQ(document->getContent(), L"Ava: Look at the school.");
    const std::string styles = stylesOf(document);
    EXPECT_EQ(styles.substr(0, 5), std::string(5, styles[0]));  // the name emphasised
    EXPECT_NE(styles[0], '0');
    EXPECT_EQ(styles.substr(5), std::string(19, '0'));

    const auto ranges = PassageRegistry::getMetaInfoRanges(document);
    ASSERT_EQ(ranges.size(), 1U);
    EXPECT_EQ(ranges.front()->getRange(), Range(5, 19));
    const auto meta = std::dynamic_pointer_cast<AIMetaInfo>(ranges.front()->getMetaInfo());
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->getModelId(), 7);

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
    LLMManager::getInstance()->updateLLMsIfNecessary();
    EXPECT_FALSE(client.sendQuery(document, Conversation{}, LLMType::DIALOG, std::nullopt));
    ASSERT_TRUE(finished());
    EXPECT_EQ(events.events(), std::vector<E>{E::ERROR_RESPONSE});
    EXPECT_TRUE(last().error->hasReason(Q7ErrorReason::NO_LLMS_OF_TYPE));

    EXPECT_FALSE(client.sendQuery(document, model(9), Conversation{}));
    ASSERT_TRUE(finished(2));
    EXPECT_TRUE(last().error->hasReason(Q7ErrorReason::LLM_SUSPENDED));
    EXPECT_EQ(last().error->getMessage(), "[Cid is currently unreachable]");
    EXPECT_EQ(last().llm, model(9));
    EXPECT_TRUE(service.webSocketMessages().empty());
    EXPECT_TRUE(document->getContent().empty());
}

TEST_F(AIQueryClientTest, TermsAreConfirmedOnceAndTheQueryRetriedOnce)
{
    const std::string body = TestService::errorBody("Q7E15", "Terms", "Confirm the terms.");
    answers.set(8, ai_stream::answer({"Yes"}, 8));

    service.addFault("GET", QUERY_WS, ScriptedFault::answer(403, body).once());
    EXPECT_TRUE(client.sendQuery(document, L"Q", true));
    EXPECT_EQ(terms->asked, 1);
    ASSERT_TRUE(finished(3));
    EXPECT_EQ(events.events().back(), E::REQUEST_FINISHED);
    client.getStreamingClient()->removeDocument(document);

    // Still refused after the confirmation: the terms error, no second dialog.
    events.seen.clear();
    terms->asked = 0;
    service.addFault("GET", QUERY_WS, ScriptedFault::answer(403, body));
    EXPECT_FALSE(client.sendQuery(document, L"Q", true));
    EXPECT_EQ(terms->asked, 1);
    ASSERT_TRUE(finished());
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
    EXPECT_FALSE(client.sendQuery(document, L"Q", true));
    pumpUntil([] { return false; }, 100ms);
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(AIQueryClientTest, MaintenanceMarksTheAIQueryServiceUnavailableWithItsRetryAfter)
{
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
    TransportFaultInjector::getInstance()->toggleAIQueryMaintenance();
    EXPECT_FALSE(client.sendQuery(document, L"Q", false));
    TransportFaultInjector::getInstance()->toggleAIQueryMaintenance();
    ASSERT_TRUE(finished());
    EXPECT_EQ(events.events(), std::vector<E>{E::ERROR_RESPONSE});
    EXPECT_EQ(last().error->getReasonStr(), "Q7S01");
    EXPECT_FALSE(StatusManager::getInstance()->getAIQueryStatus().available);
    EXPECT_EQ(StatusManager::getInstance()->getAIQueryStatus().retryAfterSeconds, 10);
    StatusManager::getInstance()->reset();
}

TEST_F(AIQueryClientTest, ATimeOutEndsTheQueryWithItsModel)
{
    timeouts(200, 60000, 60000, 300000);
    const auto llm = client.sendQuery(document, L"Q", false);
    ASSERT_TRUE(lastIs(E::ERROR_RESPONSE, 5s));
    EXPECT_TRUE(last().error->hasReason(Q7ErrorReason::WS_TIMEOUT));
    EXPECT_EQ(last().llm, llm);
    EXPECT_FALSE(client.hasQuery(document));
}

TEST_F(AIQueryClientTest, CancellingARunningQueryReportsItsModel)
{
    answers.set(7, {ai_stream::begin(7), ai_stream::token("Half")});
    client.cancelQuery(document);  // none runs: nothing
    const auto llm = client.sendQuery(document, L"Q", false);
    ASSERT_TRUE(lastIs(E::BEGIN_RESPONSE));
    client.cancelQuery(document);
    ASSERT_TRUE(finished(3));
    EXPECT_EQ(events.events(),
              (std::vector<E>{E::REQUEST_STARTED, E::BEGIN_RESPONSE, E::REQUEST_CANCELLED}));
    EXPECT_EQ(last().llm, llm);
    EXPECT_FALSE(client.getStreamingClient()->findInfo(document)->client);
}

TEST_F(AIQueryClientTest, ALikelyRemoteSuspensionQueuesOneModelListRefresh)
{
    answers.set(7, {ai_stream::begin(7), ai_stream::error("API_ERROR", "SERVER_ERROR", "Down")});
    client.sendQuery(document, L"Q", false);
    const std::size_t reads = service.requestsFor(LlmsResource::path()).size();
    ASSERT_TRUE(lastIs(E::ERROR_RESPONSE));
    ASSERT_TRUE(
        pumpUntil([&] { return service.requestsFor(LlmsResource::path()).size() == reads + 1; }));
    pumpUntil([] { return false; }, 100ms);
    EXPECT_EQ(service.requestsFor(LlmsResource::path()).size(), reads + 1);
}

}  // namespace
