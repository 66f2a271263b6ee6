/*
 * Runs whole AI dialog sequences through AIDialogClient: a prompt is sent, up to three models
 * answer in turn over a web socket, and the dialog text, the prompt and the emitted events are
 * compared with what is expected. Scripted frames per model decide whether it answers, fails,
 * stalls or stays open to be cancelled. Everything is asynchronous, so a test sends, pumps the
 * event loop until the awaited event is the newest one, and only then looks at the texts. The
 * recorded events must be cleared before a second sequence in the same test, and the client keeps
 * its connection from prompt to prompt unless the document is removed from the streaming client.
 */
#include "services/ai/AIDialogClient.h"

#include "commands/CommandBundle.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/LLM.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "services/ai/AIDialogSequence.h"
#include "services/ai/AIStreamingClient.h"
#include "services/ai/LLMManager.h"
#include "services/ai/TermsConfirmation.h"
#include "services/transport/StatusManager.h"
#include "services/transport/TransportFaultInjector.h"
#include "utils/Definitions.h"

#include "services/ai/AIServiceFixture.h"
#include "support/service/AIStreamScripts.h"
#include "support/service/LlmsResource.h"

#include <gtest/gtest.h>

#include <boost/signals2/trackable.hpp>

namespace ai_dialog_test {

using namespace std::chrono_literals;
using E = Q7AIDlgClientEvent;

// Records the client's events with their data in order of arrival, so a test can compare the whole
// course of a sequence and not just its end.
struct DialogEvents : boost::signals2::trackable {
    explicit DialogEvents(AIDialogClient& client)
    {
        for (const E event : {E::BEGIN_RESPONSE, E::END_RESPONSE, E::REQUEST_ABORTED,
                              E::SEQUENCE_CANCELLED, E::REQUEST_FINISHED, E::SEQUENCE_STARTED}) {
            client.signal(event).connect([this, event](AIEventData data) {
                seen.emplace_back(event, data);
                return SlotResult::NEXT_SLOT;
            });
        }
    }
    // Drops the data, which leaves a plain list of events that can be compared with an expected
    // one.
    std::vector<E> events() const
    {
        std::vector<E> list;
        for (const auto& [event, data] : seen) {
            list.push_back(event);
        }
        return list;
    }
    // Grows over all sequences of a test until it is cleared; lastIs() looks at its last entry.
    std::vector<std::pair<E, AIEventData>> seen;
};

// Answers the question about the terms without a window. The count shows how often the client
// asked, the answer is what the user would have chosen.
struct CountingTerms : TermsConfirmation {
    int confirmAGBFromError(const Q7RestError&, wxWindow*, bool, bool) override
    {
        ++asked;
        return answer;
    }
    int asked = 0;
    int answer = ACCEPTED;
};

class AIDialogClientTest : public AIServiceFixture {
protected:
    AIDialogClientTest()
    {
        // Four models are offered although a sequence uses three. With the order given here these
        // are 1, 2 and 3, and Dan shows that the list is cut.
        llms.setModels({LlmsResource::model(1, "Ava", "DIALOG", 1),
                        LlmsResource::model(2, "Bea", "DIALOG", 2),
                        LlmsResource::model(3, "Cid", "DIALOG", 3),
                        LlmsResource::model(4, "Dan", "DIALOG", 4)});
        service.setResource(TestService::ROOT, rootBody());  // the models' resource replaced it
        service.setRoute(
            "POST", std::string(TestService::ROOT) + "/dialogs",
            [](const LoggedRequest&) { return ScriptedFault::answer(201, R"({"id": "dlg-42"})"); });
        // The manager is a singleton, so models left from an earlier test must go before this one
        // loads its own.
        LLMManager::getInstance()->setLLMs({});
        answers.serve(service, DIALOG_WS);
        // Gives each message a text that can be recognised in the dialog. "%s" takes the model's
        // name, so a failing model 2 yields "[Unfortunately, Bea did not respond]".
        for (const auto& [key, value] :
             {std::pair{"AI_ERROR_LLM_DOES_NOT_ANSWER", "[Unfortunately, %s did not respond]"},
              std::pair{"AI_ERROR_NO_LLM_ANSWERED", "[No response from the LLMs.]"},
              std::pair{"AI_ERROR_NO_MATCHING_LLM", "[No suitable LLM found.]"},
              std::pair{"AI_ERROR_CHECK_INTERNET_CONNECTION", "[No connection.]"},
              std::pair{"AI_ERROR_TECHNICAL_PROBLEMS", "[That did not work.]"},
              std::pair{"AI_DIALOG_CONFIG_CHANGED", "New settings."},
              std::pair{"AI_ERROR_ANSWER_ENDED_WITH_ERROR", "[Ended with an error.]"}}) {
            languagePrefs->Add(key, value, false);
        }
        TermsConfirmation::install(terms);
        // By default each model answers "Answer N." with its own id, so a test only replaces the
        // frames of the model it wants to fail.
        for (int id : {1, 2, 3, 4}) {
            answers.set(id, ai_stream::answer({"Answer " + std::to_string(id) + "."}, id));
        }
        // Kept in a member because the destructor has to remove the command stack of this same
        // project.
        promptProject = dialog->getUserPrompt()->getProject();
        CommandRegistry::createCommandStack(promptProject);
    }
    ~AIDialogClientTest() override
    {
        // The service's connections read the answers, which go before the service does.
        service.stop();
        client.getStreamingClient()->removeDocument(text());
        CommandRegistry::removeCommandStack(promptProject);
        // Terms and models are held outside the fixture, so they are reset here or the next test
        // would find them.
        TermsConfirmation::install(nullptr);
        LLMManager::getInstance()->setLLMs({});
    }

    std::shared_ptr<Document> text() const { return dialog->getDialogText(); }
    /// Types the prompt into the prompt document and clears it as the view does.
    void send(const std::wstring& prompt)
    {
        const auto promptText = dialog->getUserPrompt();
        // Goes through commands on the prompt's own project, which is why the constructor has to
        // create a command stack for it.
        DocumentCommand::createInsertPlainTextCommand(promptText, 0, prompt, {})->fireAndForget();
        CommandBundle bundle(1, promptText->getProject());
        bundle.addCommand(DocumentCommand::createDeleteContentCommand(
            promptText, Range(0, promptText->getContentLength())));
        bundle.executeCommands();
        // The prompt document is already empty at this point, so a prompt found there after a
        // sequence was put back by the client.
        client.startSequence(dialog, prompt);
    }
    // Waits until the newest recorded event is the given one and returns false when the limit
    // passes first. Without clearing the events before a further sequence, the final event of the
    // last one would satisfy this at once.
    bool lastIs(E event, std::chrono::milliseconds limit = 10s)
    {
        return pumpUntil([&] { return !events.seen.empty() && events.seen.back().first == event; },
                         limit);
    }
    /// The texts the AI meta information ranges of the dialog text cover, with their model.
    std::vector<std::pair<int, std::wstring>> answersByModel() const
    {
        std::vector<std::pair<int, std::wstring>> found;
        for (const auto& range : PassageRegistry::getMetaInfoRanges(text())) {
            // Ranges with other kinds of meta information are left out by the cast. The text is
            // cut by the range's own start and length, so a range that is too long or too short
            // shows up in the comparison.
            if (auto info = std::dynamic_pointer_cast<AIMetaInfo>(range->getMetaInfo())) {
                found.emplace_back(info->getModelId(), text()->getContent().substr(
                                                           range->getStart(), range->getLength()));
            }
        }
        return found;
    }
    /// Empties the dialog text and the prompt between the cases of a table.
    void cleanupAll()
    {
        // Each case of a table expects the text to start with its own prompt, so nothing of the
        // case before may remain in it.
        AIDialogClient::cleanupContent(text(), 0);
        AIDialogClient::cleanupContent(dialog->getUserPrompt(), 0);
        events.seen.clear();
    }
    std::wstring prompt() const { return dialog->getUserPrompt()->getContent(); }

    LlmsResource llms{service};
    ai_stream::ModelAnswers answers;
    AIDialogClient client;
    // Has to be declared after the client, since it connects to the client's signals while it is
    // constructed.
    DialogEvents events{client};
    std::shared_ptr<CountingTerms> terms = std::make_shared<CountingTerms>();
    std::shared_ptr<AIDialog> dialog = AIDialogRegistry::create(L"d", project, -1, false);
    std::shared_ptr<Project> promptProject;
};

// Stands in the dialog text before the question and before each answer or failure notice, so
// expected texts are built with it.
const std::wstring MARK = PERSON_STRING;

TEST_F(AIDialogClientTest, ThreeModelsAnswerInTurnEachMarkedWithItsModel)
{
    send(L"What stands out?");
    EXPECT_TRUE(client.isDialogBusy(dialog));
    ASSERT_TRUE(lastIs(E::REQUEST_FINISHED));
    EXPECT_EQ(
        events.events(),
        (std::vector<E>{E::SEQUENCE_STARTED, E::BEGIN_RESPONSE, E::END_RESPONSE, E::BEGIN_RESPONSE,
                        E::END_RESPONSE, E::BEGIN_RESPONSE, E::END_RESPONSE, E::REQUEST_FINISHED}));
    // The first event carries the first model of the sequence and the last event the model that
    // answered last.
    EXPECT_EQ(events.seen.front().second.llm->id, 1);
    EXPECT_EQ(events.seen.back().second.llm->id, 3);
    for (const auto& [event, data] : events.seen) {
        EXPECT_EQ(data.document, text());
        EXPECT_FALSE(data.error);
    }
    EXPECT_FALSE(client.isDialogBusy(dialog));
    // The client notes the models it used in the dialog; a later change against this list is what
    // gets announced.
    EXPECT_EQ(dialog->getLLMsToUse(), (std::list<int>{1, 2, 3}));
    EXPECT_EQ(dialog->getDlgId(), "dlg-42");
    const std::wstring content = text()->getContent();
    // Each contribution is one paragraph: mark, text, paragraph sign. The question comes first,
    // then the answers in the order of the models.
    EXPECT_EQ(content, MARK + L"What stands out?" + PAR_SIGN + MARK + L"Answer 1." + PAR_SIGN +
                           MARK + L"Answer 2." + PAR_SIGN + MARK + L"Answer 3." + PAR_SIGN);
    // A range covers the answer and its paragraph sign but not the mark before it, and the
    // question has no such range.
    EXPECT_EQ(answersByModel(),
              (std::vector<std::pair<int, std::wstring>>{{1, L"Answer 1." + PAR_SIGN},
                                                         {2, L"Answer 2." + PAR_SIGN},
                                                         {3, L"Answer 3." + PAR_SIGN}}));

    // Only the first request carries the prompt; all name the dialog.
    const auto messages = service.webSocketMessages();
    ASSERT_EQ(messages.size(), 3U);
    EXPECT_NE(messages[0].find(R"("dialogId": "dlg-42")"), std::string::npos);
    // The prompt is sent with U+2029, the Unicode paragraph separator, at its end.
    EXPECT_NE(messages[0].find("What stands out?\u2029"), std::string::npos);
    // Each later request hands on the answer given just before: the second carries "Answer 1.",
    // the third "Answer 2.".
    EXPECT_NE(messages[1].find("Answer 1."), std::string::npos);
    EXPECT_NE(messages[1].find(R"("llmId": 2)"), std::string::npos);
    EXPECT_NE(messages[2].find("Answer 2."), std::string::npos);

    // The next prompt reuses the connection and the dialog's id.
    const auto handshakes = service.requestsFor(DIALOG_WS).size();
    const auto posts = service.requestsFor(std::string(TestService::ROOT) + "/dialogs").size();
    events.seen.clear();
    send(L"And then?");
    ASSERT_TRUE(lastIs(E::REQUEST_FINISHED));
    EXPECT_EQ(service.requestsFor(DIALOG_WS).size(), handshakes);
    EXPECT_EQ(service.requestsFor(std::string(TestService::ROOT) + "/dialogs").size(), posts);
    // The models are the same as for the first prompt, so no change may be announced.
    EXPECT_EQ(text()->getContent().find(L"New settings."), std::wstring::npos);
}

TEST_F(AIDialogClientTest, ChangedDialogModelsAreAnnouncedOnce)
{
    // The dialog remembers 4, 1, 2 while the service now leads to 1, 2, 3. This difference
    // triggers the notice, and the stored list is then replaced.
    dialog->setLLMsToUse(std::list<int>{4, 1, 2});
    send(L"Q");
    ASSERT_TRUE(lastIs(E::REQUEST_FINISHED));
    EXPECT_EQ(dialog->getLLMsToUse(), (std::list<int>{1, 2, 3}));
    const std::wstring content = text()->getContent();
    // Searching backwards from position 0 can match only there, so this checks that the text
    // begins with the bracketed notice, ahead of the question.
    EXPECT_EQ(content.rfind(L"[New settings.]" + PAR_SIGN, 0), 0U) << content;
    events.seen.clear();
    send(L"R");
    ASSERT_TRUE(lastIs(E::REQUEST_FINISHED));
    const std::wstring after = text()->getContent();
    // First and last occurrence are at the same place, so the second prompt has added no further
    // notice.
    EXPECT_EQ(after.find(L"New settings."), after.rfind(L"New settings."));
}

TEST_F(AIDialogClientTest, WithoutDialogModelsThePromptReturns)
{
    // The only model left is not of type DIALOG, so the list is not empty but offers nothing for a
    // dialog.
    llms.setModels({LlmsResource::model(7, "Ava", "IMPULSE", 1)});
    // Setting the models has replaced the root resource again, so the fixture's root body must be
    // put back, as in the constructor.
    service.setResource(TestService::ROOT, rootBody());
    send(L"Q");
    ASSERT_TRUE(lastIs(E::REQUEST_ABORTED));
    // The sequence ends before it has started: no SEQUENCE_STARTED comes first, only the abort
    // with its error.
    EXPECT_EQ(events.events(), std::vector<E>{E::REQUEST_ABORTED});
    EXPECT_TRUE(events.seen.back().second.error->hasReason(Q7ErrorReason::NO_LLMS_OF_TYPE));
    EXPECT_EQ(prompt(), L"Q");
    // The notice stands alone, without mark or question, because the prompt went back to its own
    // document.
    EXPECT_EQ(text()->getContent(), L"[No suitable LLM found.]");
    EXPECT_FALSE(client.isDialogBusy(dialog));
}

// One way in which model 2 can fail: the frames it sends, whether they end the whole sequence or
// only skip the model, and the notice expected in the second case. For an aborting case the
// message is not looked at.
struct FailureCase {
    const char* name;
    std::vector<WebSocketFrame> frames;
    bool aborted;
    std::wstring message;
};

TEST_F(AIDialogClientTest, FailuresOfTheSecondModelAbortOrSkipIt)
{
    // The kind of error decides how far it reaches. Of two errors with the same first code, the
    // exceeded rate limit aborts everything, while the overloaded engine costs only model 2 its
    // turn. A close with code 1011 after the first token also skips the model but has a notice of
    // its own.
    const std::vector<FailureCase> cases{
        {"rate limit",
         {ai_stream::error("BROKER_ERROR", "RATE_LIMIT_EXCEEDED", "Slow down")},
         true,
         L""},
        {"engine overloaded",
         {ai_stream::error("BROKER_ERROR", "ENGINE_OVERLOADED", "Busy")},
         false,
         L"[Unfortunately, Bea did not respond]"},
        {"api error",
         {ai_stream::error("API_ERROR", "SOMETHING", "Provider")},
         false,
         L"[Unfortunately, Bea did not respond]"},
        {"refused frame",
         {ai_stream::begin(2), ai_stream::refused()},
         false,
         L"[Unfortunately, Bea did not respond]"},
        {"closed by the service with an error code",
         {ai_stream::begin(2), ai_stream::token("Half"), WebSocketFrame::close(1011)},
         false,
         L"[Ended with an error.]"},
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        client.getStreamingClient()->removeDocument(text());
        cleanupAll();
        answers.set(2, failure.frames);
        send(L"Q");
        ASSERT_TRUE(lastIs(failure.aborted ? E::REQUEST_ABORTED : E::REQUEST_FINISHED));
        const std::wstring content = text()->getContent();
        // Model 1 has answered before the failure in every case, and its answer must survive both
        // the abort and the skip.
        EXPECT_EQ(content.rfind(MARK + L"Q" + PAR_SIGN + MARK + L"Answer 1.", 0), 0U) << content;
        EXPECT_FALSE(client.isDialogBusy(dialog));
        if (failure.aborted) {
            // Only model 1 came to its end: model 2 failed and model 3 was not asked, hence a
            // single END_RESPONSE.
            EXPECT_EQ(std::ranges::count(events.events(), E::END_RESPONSE), 1);
            EXPECT_EQ(events.seen.back().second.llm->id, 2);
            EXPECT_TRUE(events.seen.back().second.error);
            EXPECT_EQ(content.find(L"Answer 3."), std::wstring::npos);
        } else {
            // The notice takes the place of the missing answer, directly after the mark, and model
            // 3 still gets its turn.
            EXPECT_NE(content.find(MARK + failure.message), std::wstring::npos) << content;
            EXPECT_NE(content.find(L"Answer 3."), std::wstring::npos);
        }
    }
}

TEST_F(AIDialogClientTest, WhenNoModelAnswersThePromptReturnsAndTheSequenceFinishes)
{
    // SERVER_ERROR only skips a model, so the sequence goes through all three and ends with
    // REQUEST_FINISHED rather than with an abort.
    for (int id : {1, 2, 3}) {
        answers.set(id, {ai_stream::error("BROKER_ERROR", "SERVER_ERROR", "Down")});
    }
    send(L"Q");
    ASSERT_TRUE(lastIs(E::REQUEST_FINISHED));
    EXPECT_EQ(events.events(), (std::vector<E>{E::SEQUENCE_STARTED, E::REQUEST_FINISHED}));
    EXPECT_EQ(prompt(), L"Q");
    const std::wstring content = text()->getContent();
    // The question must not stand in both places: as it returned to the prompt, its paragraph is
    // gone from the dialog text.
    EXPECT_EQ(content.find(L"Q" + PAR_SIGN), std::wstring::npos) << content;
    EXPECT_NE(content.find(L"[No response from the LLMs.]"), std::wstring::npos) << content;
}

TEST_F(AIDialogClientTest, ASuspendedModelIsSkippedWithoutARequest)
{
    // Ava is listed first but marked TOO_SLOW. She gets the notice of a model that did not
    // respond, and Bea's answer follows.
    llms.setModels({LlmsResource::model(1, "Ava", "DIALOG", 1, "ACTIVE", "TOO_SLOW"),
                    LlmsResource::model(2, "Bea", "DIALOG", 2)});
    service.setResource(TestService::ROOT, rootBody());
    send(L"Q");
    ASSERT_TRUE(lastIs(E::REQUEST_FINISHED));
    const std::wstring content = text()->getContent();
    EXPECT_EQ(content, MARK + L"Q" + PAR_SIGN + MARK + L"[Unfortunately, Ava did not respond]" +
                           PAR_SIGN + MARK + L"Answer 2." + PAR_SIGN)
        << content;
    // One message for two models: the suspended one was skipped without being asked.
    EXPECT_EQ(service.webSocketMessages().size(), 1U);
}

TEST_F(AIDialogClientTest, CancellingDuringTheFirstOrALaterModel)
{
    // The frames stop after one token without an end, so the answer stays open until it is
    // cancelled.
    answers.set(1, {ai_stream::begin(1), ai_stream::token("Half")});
    send(L"Q");
    ASSERT_TRUE(lastIs(E::BEGIN_RESPONSE));
    // BEGIN_RESPONSE comes before the token. Waiting for the text makes sure that there is a
    // partial answer to be taken back.
    pumpUntil([&] { return text()->getContent().find(L"Half") != std::wstring::npos; });
    client.cancelSequence(dialog);
    ASSERT_TRUE(lastIs(E::SEQUENCE_CANCELLED));
    // No model had finished, so the whole exchange is undone: the question returns to the prompt
    // and the dialog text is empty.
    EXPECT_EQ(prompt(), L"Q");
    EXPECT_EQ(text()->getContent(), L"");
    EXPECT_FALSE(client.isDialogBusy(dialog));

    answers.set(1, ai_stream::answer({"Answer 1."}, 1));
    answers.set(2, {ai_stream::begin(2), ai_stream::token("Half")});
    events.seen.clear();
    send(L"R");
    ASSERT_TRUE(
        pumpUntil([&] { return text()->getContent().find(L"Half") != std::wstring::npos; }));
    client.cancelSequence(dialog);
    ASSERT_TRUE(lastIs(E::SEQUENCE_CANCELLED));
    EXPECT_EQ(events.seen.back().second.llm->id, 2);
    // With one whole answer in place, the question and that answer stay, only the partial answer
    // of model 2 is removed, and the prompt remains empty.
    EXPECT_EQ(text()->getContent(), MARK + L"R" + PAR_SIGN + MARK + L"Answer 1." + PAR_SIGN);
    EXPECT_EQ(prompt(), L"");
}

TEST_F(AIDialogClientTest, CancellingAllWhenTheProgramEndsKeepsTheLastWholeAnswer)
{
    // Names the model that is interrupted, the dialog text that must remain and the model ranges
    // in it. Interrupting model 3, for example, keeps the question and the answers 1 and 2.
    struct Case {
        int cutModel;
        std::wstring kept;
        std::vector<std::pair<int, std::wstring>> answers;
    };
    const Case cases[] = {
        {1, L"", {}},
        {2,
         MARK + L"Q" + PAR_SIGN + MARK + L"Answer 1." + PAR_SIGN,
         {{1, L"Answer 1." + PAR_SIGN}}},
        {3,
         MARK + L"Q" + PAR_SIGN + MARK + L"Answer 1." + PAR_SIGN + MARK + L"Answer 2." + PAR_SIGN,
         {{1, L"Answer 1." + PAR_SIGN}, {2, L"Answer 2." + PAR_SIGN}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutModel);
        cleanupAll();
        // Models other than the interrupted one answer in full; that one sends a single token and
        // then nothing, so the sequence is still running when it is cancelled.
        for (int id : {1, 2, 3}) {
            answers.set(id, id == c.cutModel
                                ? std::vector<WebSocketFrame>{ai_stream::begin(id),
                                                              ai_stream::token("Answer21 from")}
                                : ai_stream::answer({"Answer " + std::to_string(id) + "."}, id));
        }
        send(L"Q");
        ASSERT_TRUE(pumpUntil(
            [&] { return text()->getContent().find(L"Answer21 from") != std::wstring::npos; }));
        // Taken while the interrupted model is streaming. Pending events are processed after the
        // cancellation, and the count must not grow, or the next model would have been asked after
        // all.
        const std::size_t sent = service.webSocketMessages().size();
        client.cancelAllSequences();
        ASSERT_TRUE(lastIs(E::SEQUENCE_CANCELLED));
        EXPECT_FALSE(client.isDialogBusy(dialog));
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        EXPECT_EQ(service.webSocketMessages().size(), sent);
        EXPECT_EQ(text()->getContent(), c.kept);
        // Checks the ranges as well as the text, since a range left over from the removed partial
        // answer would not show in the text.
        EXPECT_EQ(answersByModel(), c.answers);
    }
}

TEST_F(AIDialogClientTest, ATimeOutSkipsTheModel)
{
    // Only the first limit is short, because model 2 does not even begin; the next two would apply
    // after a begin, as the test of the stalling phases shows.
    timeouts(150, 2000, 2000, 60000);
    answers.set(2, {});  // never begins
    send(L"Q");
    ASSERT_TRUE(lastIs(E::REQUEST_FINISHED));
    const std::wstring content = text()->getContent();
    EXPECT_NE(content.find(MARK + L"[Unfortunately, Bea did not respond]"), std::wstring::npos)
        << content;
    EXPECT_NE(content.find(L"Answer 3."), std::wstring::npos);
}

TEST_F(AIDialogClientTest, TermsAreConfirmedOnceAndTheRequestRetried)
{
    const std::string body = TestService::errorBody("Q7E15", "Terms", "Confirm the terms.");
    // The fault refuses one handshake only. After the terms are accepted the retry meets no fault,
    // and the sequence completes with a single question to the user.
    service.addFault("GET", DIALOG_WS, ScriptedFault::answer(403, body).once());
    send(L"Q");
    ASSERT_TRUE(lastIs(E::REQUEST_FINISHED));
    EXPECT_EQ(terms->asked, 1);

    // The connection of the first prompt would be reused, and the refused handshake below would
    // then not take place.
    client.getStreamingClient()->removeDocument(text());
    events.seen.clear();
    terms->asked = 0;
    terms->answer = TermsConfirmation::REFUSED;
    // Stays in force, unlike the fault above, but a user who declines leads to no further attempt.
    service.addFault("GET", DIALOG_WS, ScriptedFault::answer(403, body));
    const std::wstring before = text()->getContent();
    send(L"R");
    ASSERT_TRUE(lastIs(E::REQUEST_ABORTED));
    EXPECT_EQ(terms->asked, 1);
    // Declining is the user's decision and not a failure: the abort has no error, the prompt comes
    // back and the dialog text is as before.
    EXPECT_FALSE(events.seen.back().second.error);
    EXPECT_EQ(prompt(), L"R");
    EXPECT_EQ(text()->getContent(), before);
}

TEST_F(AIDialogClientTest, MaintenanceMarksTheAIDialogServiceUnavailable)
{
    // Loads the models while the root still answers normally, before the maintenance is put on it.
    LLMManager::getInstance()->updateLLMsIfNecessary();
    // The status is kept in a singleton, so an earlier test could have left the service marked
    // unavailable.
    StatusManager::getInstance()->reset();
    service.addFault("GET", TestService::ROOT, ScriptedFault::maintenance(120));
    send(L"Q");
    ASSERT_TRUE(lastIs(E::REQUEST_ABORTED));
    const ServiceStatus status = StatusManager::getInstance()->getAIDialogStatus();
    EXPECT_FALSE(status.available);
    // The 120 given to the maintenance answer must arrive unchanged as the time to wait.
    EXPECT_EQ(status.retryAfterSeconds, 120);
    EXPECT_EQ(prompt(), L"Q");
}

TEST_F(AIDialogClientTest, DeletingTheDialogCancelsSilently)
{
    Project::setActiveProject(project);
    // Begins without a token or an end, so the sequence is still open when the dialog is deleted.
    answers.set(1, {ai_stream::begin(1)});
    send(L"Q");
    ASSERT_TRUE(lastIs(E::BEGIN_RESPONSE));
    // From here on anything recorded would come from the deletion, which must not emit an event.
    events.seen.clear();
    client.getStreamingClient()->removeDocument(text());
    AIDialogRegistry::remove(dialog);
    EXPECT_FALSE(client.isDialogBusy(dialog));
    // The condition is always false, so this simply runs the event loop for 100 ms and gives late
    // events the chance to arrive before the check.
    pumpUntil([] { return false; }, 100ms);
    EXPECT_TRUE(events.seen.empty());
    Project::setActiveProject(nullptr);
}

TEST_F(AIDialogClientTest, EachPhaseThatStallsSkipsTheModel)
{
    // The limits are the other way round than in ATimeOutSkipsTheModel: beginning has plenty of
    // time, while the two limits after it are short, one case stalling while thinking and one
    // while streaming.
    timeouts(2000, 150, 150, 60000);
    const std::vector<std::pair<const char*, std::vector<WebSocketFrame>>> stalls{
        {"thinking", {ai_stream::begin(2), ai_stream::thinking()}},
        {"streaming", {ai_stream::begin(2), ai_stream::token("Half")}},
    };
    for (const auto& [phase, frames] : stalls) {
        SCOPED_TRACE(phase);
        client.getStreamingClient()->removeDocument(text());
        cleanupAll();
        answers.set(2, frames);
        send(L"Q");
        ASSERT_TRUE(lastIs(E::REQUEST_FINISHED));
        const std::wstring content = text()->getContent();
        EXPECT_NE(content.find(MARK + L"[Unfortunately, Bea did not respond]"), std::wstring::npos)
            << content;
        // The token already shown must be taken out again before the notice takes its place.
        EXPECT_EQ(content.find(L"Half"), std::wstring::npos);
        EXPECT_NE(content.find(L"Answer 3."), std::wstring::npos);
    }
}

TEST_F(AIDialogClientTest, MaintenanceAtTheDialogWebSocketAbortsWithTheServiceUnavailable)
{
    StatusManager::getInstance()->reset();
    TransportFaultInjector::getInstance()->toggleAIDialogMaintenance();
    send(L"Q");
    // The connection is made on a worker: the maintenance lasts until the answer is there.
    const bool aborted = lastIs(E::REQUEST_ABORTED);
    // This second toggle ends the maintenance. It comes before the assertion, because a failing
    // ASSERT_TRUE leaves the test and the injector, a singleton, would stay in maintenance for
    // later tests.
    TransportFaultInjector::getInstance()->toggleAIDialogMaintenance();
    ASSERT_TRUE(aborted);
    EXPECT_EQ(events.seen.back().second.error->getReasonStr(), "Q7S01");
    EXPECT_FALSE(StatusManager::getInstance()->getAIDialogStatus().available);
    EXPECT_EQ(prompt(), L"Q");
    EXPECT_FALSE(client.isDialogBusy(dialog));
}

TEST_F(AIDialogClientTest, TermsRefusedAgainAfterConfirmationAbortWithTheTermsError)
{
    const std::string body = TestService::errorBody("Q7E15", "Terms", "Confirm the terms.");
    // The fault is not limited to one use, so the retry after the accepted terms is refused once
    // more.
    service.addFault("GET", DIALOG_WS, ScriptedFault::answer(403, body));
    send(L"Q");
    ASSERT_TRUE(lastIs(E::REQUEST_ABORTED));
    // The client asks only once per request. A second refusal ends the sequence with the terms
    // error, in contrast to a user who declines, where no error is given.
    EXPECT_EQ(terms->asked, 1);
    EXPECT_EQ(events.seen.back().second.error->getReasonStr(), "Q7E15");
    EXPECT_EQ(prompt(), L"Q");
}

TEST_F(AIDialogClientTest, PreparedOnAWorkerTheSequenceRunsAsEverWithoutARequestOnTheMainThread)
{
    // Has to exist before the prompt is sent, so that no request of the sequence escapes its
    // record of the main thread.
    const MainThreadRequests onWorkers;
    send(L"What stands out?");
    // The models, the dialog at the service and the connection are made on the worker; the
    // dialog is busy meanwhile.
    EXPECT_TRUE(client.isDialogBusy(dialog));
    // SEQUENCE_STARTED is emitted only after the preparation, so no event can be there yet
    // although the dialog is busy.
    EXPECT_TRUE(events.seen.empty());
    ASSERT_TRUE(lastIs(E::REQUEST_FINISHED));
    EXPECT_EQ(
        events.events(),
        (std::vector<E>{E::SEQUENCE_STARTED, E::BEGIN_RESPONSE, E::END_RESPONSE, E::BEGIN_RESPONSE,
                        E::END_RESPONSE, E::BEGIN_RESPONSE, E::END_RESPONSE, E::REQUEST_FINISHED}));
    EXPECT_EQ(dialog->getDlgId(), "dlg-42");
    EXPECT_EQ(answersByModel().size(), 3U);
    EXPECT_NE(service.webSocketMessages().front().find(R"("dialogId": "dlg-42")"),
              std::string::npos);
    EXPECT_EQ(onWorkers.requestsOnTheMainThread(), std::vector<std::string>{});
}

TEST_F(AIDialogClientTest, PreparedOnAWorkerASequenceCancelledWhileItsServiceStallsEndsThere)
{
    const MainThreadRequests onWorkers;
    // The request for the models gets no answer, which holds the worker in its first step.
    service.addFault("GET", LlmsResource::path(), ScriptedFault::stall());
    const auto started = std::chrono::steady_clock::now();
    send(L"Q");
    // Sending must return at once, however long the service takes, as the stalled request is the
    // worker's and not the main thread's.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
    // Waits until the request has reached the service, so the cancellation meets a worker in the
    // middle of it and not one that has yet to start.
    ASSERT_TRUE(pumpUntil([&] { return !service.requestsFor(LlmsResource::path()).empty(); }));
    client.cancelSequence(dialog);
    EXPECT_FALSE(client.isDialogBusy(dialog));
    const auto stopping = std::chrono::steady_clock::now();
    // Must come back within three seconds even though the request would still be waiting for its
    // answer.
    AIStreamingSupport::shutdown({&client});
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 3s);
    pumpUntil([] { return false; }, 100ms);
    // After the loop has run for another 100 ms the cancelled sequence must not have gone on to
    // the web socket.
    EXPECT_TRUE(service.webSocketMessages().empty());
    EXPECT_EQ(onWorkers.requestsOnTheMainThread(), std::vector<std::string>{});
}

}  // namespace ai_dialog_test
