/*
 * Feeds raw broker frames, as JSON control messages, styled chunks or plain tokens, to the stream
 * handlers and checks the document that results: its text, character styles, locks, undo state and
 * events. Most tests take the same path: a text is made, the handler prepares a response for it,
 * frames go in through feed, and END_OF_STREAM closes the answer. While an answer is streaming the
 * handler keeps state and locks for its document, and both must be gone however the answer ends.
 * An EventLog connected before the frames arrive copies what an observer sees at each event. The
 * tests share the LLMManager singleton, so the fixture resets it before and after each one.
 */
#include "services/ai/AIDialogSequence.h"
#include "services/ai/AnswerStreamHandlers.h"
#include "services/ai/DefaultStreamMessageHandler.h"

#include "commands/DocumentCommand.h"
#include "services/ai/DocMessageUtil.h"
#include "services/ai/LLMManager.h"

#include "AIDocumentFixture.h"
#include "commands/AIDialogCommand.h"
#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/PassageRegistry.h"
#include "services/ai/AIServiceFixture.h"
#include "services/transport/Q7Error.h"

#include <boost/signals2/trackable.hpp>

#include <stdexcept>

namespace {

using StreamEvent = StreamMessageHandlerEvent;

/// Every event of a handler, with the state seen when it came.
struct EventLog : boost::signals2::trackable {
    // The content is copied because the document pointer leads to the live text, which goes on
    // changing after the event.
    struct Entry {
        StreamEvent event;
        std::shared_ptr<Document> document;
        std::shared_ptr<Q7Error> error;
        std::shared_ptr<LLM> llm;
        std::wstring content;
        bool locked = false;
    };

    // Call this before the first frame, since events that fired earlier are not replayed.
    void listen(StreamMessageHandler& handler)
    {
        handler.connect(StreamEvent::BEFORE_BEGIN_OF_STREAM_HANDLING, &EventLog::before, this);
        handler.connect(StreamEvent::AFTER_BEGIN_OF_STREAM_HANDLING, &EventLog::after, this);
        handler.connect(StreamEvent::THINKING_STARTED, &EventLog::thinking, this);
        handler.connect(StreamEvent::FIRST_TOKEN_RECEIVED, &EventLog::first, this);
        handler.connect(StreamEvent::TOKEN_RECEIVED, &EventLog::token, this);
        handler.connect(StreamEvent::AFTER_END_OF_STREAM_HANDLING, &EventLog::end, this);
        handler.connect(StreamEvent::AFTER_ERROR_HANDLING, &EventLog::failed, this);
    }
    SlotResult record(StreamEvent event, const AIEventData& data)
    {
        // The probe covers the text from 0 to its full length, so the log needs no knowledge of
        // where the answer lies. Without a document the test is skipped and the entry counts as
        // not locked.
        const bool locked = data.document && DataLockRegistry::testLock(CodingRangeLock(
                                                 data.document->getId(),
                                                 Range(0, data.document->getContentLength())));
        entries.push_back({event, data.document, data.error, data.llm,
                           data.document ? data.document->getContent() : L"", locked});
        return SlotResult::NEXT_SLOT;
    }
    // Each event gets a slot of its own, which adds the matching event value before handing the
    // data to record.
    SlotResult before(AIEventData d)
    {
        return record(StreamEvent::BEFORE_BEGIN_OF_STREAM_HANDLING, d);
    }
    SlotResult after(AIEventData d)
    {
        return record(StreamEvent::AFTER_BEGIN_OF_STREAM_HANDLING, d);
    }
    SlotResult thinking(AIEventData d) { return record(StreamEvent::THINKING_STARTED, d); }
    SlotResult first(AIEventData d) { return record(StreamEvent::FIRST_TOKEN_RECEIVED, d); }
    SlotResult token(AIEventData d) { return record(StreamEvent::TOKEN_RECEIVED, d); }
    SlotResult end(AIEventData d) { return record(StreamEvent::AFTER_END_OF_STREAM_HANDLING, d); }
    SlotResult failed(AIEventData d) { return record(StreamEvent::AFTER_ERROR_HANDLING, d); }

    // Reduces the log to the kinds of event in order of arrival, so that a test can compare the
    // whole sequence at once and notice a missing, extra or swapped event.
    std::vector<StreamEvent> events() const
    {
        std::vector<StreamEvent> result;
        for (const Entry& entry : entries) {
            result.push_back(entry.event);
        }
        return result;
    }

    // In order of arrival. Tests with several phases clear it in between, so that indexes start at
    // 0 again.
    std::vector<Entry> entries;
};

// Builds a control frame: control("BEGIN_OF_STREAM", "\"llmId\": 5") gives {"responseCode":
// "BEGIN_OF_STREAM", "llmId": 5}. Nothing is escaped, so the second argument must be finished JSON
// members without a leading comma.
std::string control(const std::string& code, const std::string& more = {})
{
    return R"({"responseCode": ")" + code + "\"" + (more.empty() ? "" : ", " + more) + "}";
}

class StreamHandlersTest : public AIDocumentFixture {
protected:
    StreamHandlersTest()
    {
        model = std::make_shared<LLM>();
        model->id = 5;
        model->name = "Model A";
        // The manager is a singleton, so it is emptied before the list is set. After that, id 5 is
        // the one model a frame can name without a lookup.
        LLMManager::getInstance()->reset();
        LLMManager::getInstance()->setLLMs({model});
    }
    ~StreamHandlersTest() override { LLMManager::getInstance()->reset(); }

    // Hands the frames over in order, then waits until the handler holds none back, so the caller
    // can check the document straight away. It returns void because ASSERT_TRUE needs that; a
    // failed wait therefore ends feed but not the calling test.
    void feed(StreamMessageHandler& handler, const std::shared_ptr<Document>& document,
              const std::vector<std::string>& frames)
    {
        for (const std::string& frame : frames) {
            handler.handleRawMessage(document, frame);
        }
        // A model missing from the list is looked up on a worker first (here it fails: no
        // user is signed in).
        if (auto* writer = dynamic_cast<DefaultStreamMessageHandler*>(&handler)) {
            ASSERT_TRUE(pumpUntil([&] { return !writer->holdsFrames(document); }));
        }
    }
    // The cast to an unsigned type lets the count be compared with literals such as 3U without
    // mixing signs.
    static std::size_t lockCount(const std::shared_ptr<Document>& document)
    {
        return static_cast<std::size_t>(DataLockRegistry::getLockCount(document->getId()));
    }

    // Events are compared with this by pointer, so a test passes only if the handler reports this
    // very object and not an equal copy.
    std::shared_ptr<LLM> model;
    // As a member it outlives the handlers, which are local to the tests and connect to it.
    EventLog log;
};

}  // namespace

TEST_F(StreamHandlersTest, APlainAnswerStreamsUnderLocksAndIsStyledAtItsEnd)
{
    const auto text = textOf(L"Question\u2029");
    DefaultStreamMessageHandler handler;
    log.listen(handler);
    handler.prepareResponse(text, model);
    // Question has 8 letters and the paragraph separator is the ninth character, so the answer
    // begins at offset 9.
    EXPECT_EQ(handler.getResponseContentStart(text), 9);
    DocMessageUtil::getInstance()->placeTemporaryStatusMessage(AIStatus::WAITING_FOR_RESPONSE, text,
                                                               DocMessagePlacement::SAME_LINE);

    // Each status replaces the one before: the waiting message placed above gives way to the
    // thinking message and that to the processing message, so only one is left in the text.
    feed(handler, text, {control("THINKING"), control("BEGIN_OF_STREAM", R"("llmId": 5)")});
    EXPECT_EQ(text->getContent(), L"Question\u2029[Processing response...]");
    // The Markdown marks stay in the text while it streams. The two line feeds arrive in different
    // frames and still become a single paragraph separator.
    feed(handler, text, {"Some **bold** ", "and\n", "\nmore"});
    EXPECT_EQ(text->getContent(), L"Question\u2029Some **bold** and\u2029more");
    EXPECT_TRUE(styleLocked(text, Range(9, 1)));
    // The last character is tested as well, because the locks have to grow with each token.
    EXPECT_TRUE(styleLocked(text, Range(text->getContentLength() - 1, 1)));
    EXPECT_FALSE(styleLocked(text, Range(0, 9))) << "the question stays free";
    EXPECT_EQ(lockCount(text), 3U) << "style, coding and comment lock, renewed in place";

    feed(handler, text, {control("END_OF_STREAM")});
    EXPECT_EQ(text->getContent(), L"Question\u2029Some bold and\u2029more");
    // One code per character: 9 for the question with its separator, then 14 for "Some bold and"
    // and its separator, with the 1s on the four letters of bold, then 4 for "more".
    EXPECT_EQ(stylesOf(text), "000000000"
                              "00000111100000"
                              "0000");
    EXPECT_EQ(lockCount(text), 0U);
    EXPECT_FALSE(handler.hasState(text));
    // The answer marks the project as changed but leaves no step on the undo stack.
    EXPECT_FALSE(canUndo());
    EXPECT_TRUE(project->isDirty());

    // Three tokens give one FIRST_TOKEN_RECEIVED and two TOKEN_RECEIVED. The thinking event comes
    // before the begin events because its frame came first.
    EXPECT_EQ(log.events(),
              (std::vector<StreamEvent>{
                  StreamEvent::THINKING_STARTED, StreamEvent::BEFORE_BEGIN_OF_STREAM_HANDLING,
                  StreamEvent::AFTER_BEGIN_OF_STREAM_HANDLING, StreamEvent::FIRST_TOKEN_RECEIVED,
                  StreamEvent::TOKEN_RECEIVED, StreamEvent::TOKEN_RECEIVED,
                  StreamEvent::AFTER_END_OF_STREAM_HANDLING}));
    EXPECT_EQ(log.entries[0].content, L"Question\u2029[Thinking...]\u2029")
        << "a paragraph of its own";
    // The THINKING frame carries no llmId, yet its event names the model too: it was given to
    // prepareResponse.
    for (const auto& entry : log.entries) {
        EXPECT_EQ(entry.llm, model);
        EXPECT_EQ(entry.document, text);
        EXPECT_FALSE(entry.error);
    }
    EXPECT_FALSE(log.entries.back().locked) << "released before the end is announced";
}

// With ends in steps the end of an answer waits for the steps of its Markdown, which a change
// of the text by the user ends where it stands; the answer ends after the last step.
TEST_F(StreamHandlersTest, AnEndInStepsStylesTheAnswerLineByLineAndEndsAfterTheLast)
{
    struct Case {
        const char* name;
        bool userTypes;
        // The expected text once the filler has been cut out again.
        std::wstring content;
    };
    // In the second case the user types after the first step. By then the marks around b are gone,
    // while those around d have not been reached and stay in the text.
    const Case cases[] = {
        {"steps to the end", false, L"Q\u2029a b\u2029c d"},
        {"the user types meanwhile", true, L"Qx\u2029a b\u2029c *d*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = textOf(L"Q\u2029");
        DefaultStreamMessageHandler handler;
        handler.setEndsInSteps(true);
        EventLog events;
        events.listen(handler);
        handler.prepareResponse(text, model);
        // Lines of some twenty thousand characters: a step takes about one of them.
        const std::wstring filler(20000, L'x');
        const std::string fill(filler.begin(), filler.end());
        // END_OF_STREAM is already among these frames, but in this mode it only queues the work.
        // State and pending work remain, and the end event has not fired.
        feed(handler, text,
             {control("BEGIN_OF_STREAM"), "a **b** " + fill + "\n\nc *d* " + fill,
              control("END_OF_STREAM")});
        EXPECT_TRUE(handler.hasPendingWork());
        EXPECT_TRUE(handler.hasPendingWork(text));
        EXPECT_TRUE(handler.hasState(text));
        EXPECT_NE(events.events().back(), StreamEvent::AFTER_END_OF_STREAM_HANDLING);
        handler.doPendingWork([] { return false; });  // one step
        EXPECT_TRUE(handler.hasPendingWork());
        if (c.userTypes) {
            // The insertion lies at offset 1, before the answer, so any change of the text ends
            // the steps and not just one inside the answer.
            DocumentCommand::createInsertPlainTextCommand(text, 1, L"x", {})->fireAndForget();
        }
        // With a predicate that answers true the call goes on until no work is left, and only then
        // is the end announced and the state dropped.
        handler.doPendingWork([] { return true; });
        EXPECT_FALSE(handler.hasPendingWork());
        EXPECT_FALSE(handler.hasState(text));
        EXPECT_EQ(events.events().back(), StreamEvent::AFTER_END_OF_STREAM_HANDLING);
        std::wstring content = text->getContent();
        for (std::size_t at = content.find(filler); at != std::wstring::npos;
             at = content.find(filler)) {
            // Takes the space before the filler along: "a b " followed by the filler becomes "a
            // b". Each pass shortens the text, so the search ends when no filler is left.
            content.erase(at > 0 ? at - 1 : at, filler.size() + 1);
        }
        EXPECT_EQ(content, c.content);
        EXPECT_EQ(lockCount(text), 0U);
    }
}

TEST_F(StreamHandlersTest, LineFeedsBecomeParagraphsAcrossChunks)
{
    struct Case {
        std::vector<std::string> tokens;
        std::wstring content;
    };
    // One line feed stays a line feed and two become one paragraph separator, even when split
    // between chunks as in "one\n" and "\ntwo". Spaces before a line feed are dropped, but the one
    // ending "word " survives. Carriage returns vanish, and a line feed at the very end leaves
    // nothing behind.
    const Case cases[] = {
        {{"\n", "a"}, L"\na"},
        {{"word ", "second"}, L"word second"},
        {{"one\n", "\ntwo"}, L"one\u2029two"},
        {{"a  \nb"}, L"a\nb"},
        {{"end\n"}, L"end"},
        {{"x\r\n\r\ny"}, L"x\u2029y"},
    };
    for (const Case& c : cases) {
        const auto text = textOf(L"");
        DefaultStreamMessageHandler handler;
        EventLog events;
        events.listen(handler);
        handler.prepareResponse(text, model);
        feed(handler, text, c.tokens);
        feed(handler, text, {control("END_OF_STREAM")});
        // The first token names the failing case, so a case needs at least one token.
        EXPECT_EQ(text->getContent(), c.content) << c.tokens.front();
    }
    // A first token of a lone line feed writes nothing: the next one is first again.
    const auto text = textOf(L"");
    DefaultStreamMessageHandler handler;
    log.listen(handler);
    handler.prepareResponse(text, model);
    feed(handler, text, {"\n", "a", "b"});
    // No BEGIN_OF_STREAM was sent, so the begin events are missing here, although the tokens are
    // handled all the same.
    EXPECT_EQ(log.events(), (std::vector<StreamEvent>{StreamEvent::FIRST_TOKEN_RECEIVED,
                                                      StreamEvent::FIRST_TOKEN_RECEIVED,
                                                      StreamEvent::TOKEN_RECEIVED}));
}

// Once a chunk has brought its own styles, the asterisks of a later plain token are ordinary text
// and survive the end of the stream. GLOW beside STRIKETHROUGH does not stop its chunk from being
// written.
TEST_F(StreamHandlersTest, StyledChunksSwitchMarkdownOff)
{
    const auto text = textOf(L"");
    DefaultStreamMessageHandler handler;
    feed(handler, text,
         {control("BEGIN_OF_STREAM"), R"({"text": "Head", "styles": ["HEADING_2", "ITALIC"]})",
          R"({"text": "x", "styles": ["STRIKETHROUGH", "GLOW"]})", " *plain*",
          control("END_OF_STREAM")});
    EXPECT_EQ(text->getContent(), L"Headx *plain*");
    // Four codes for "Head", one for "x" and eight unstyled ones for " *plain*", whose asterisks
    // count as characters.
    EXPECT_EQ(stylesOf(text), "7777"
                              "8"
                              "00000000");
}

TEST_F(StreamHandlersTest, AnAnswerWithoutPreparationStartsInANewParagraph)
{
    const auto text = textOf(L"Before");
    DefaultStreamMessageHandler handler;
    log.listen(handler);
    // Neither prepareResponse nor a frame has come yet, so there is no start to report.
    EXPECT_FALSE(handler.getResponseContentStart(text));
    feed(handler, text, {control("BEGIN_OF_STREAM", R"("llmId": 5)")});
    // The message stands in a paragraph of its own. The first token removes it with its closing
    // separator, and the separator after "Before" stays as the opening break of the answer.
    EXPECT_EQ(text->getContent(), L"Before\u2029[Processing response...]\u2029");
    feed(handler, text, {"Answer", control("END_OF_STREAM")});
    EXPECT_EQ(text->getContent(), L"Before\u2029Answer") << "after the opening break";
    // No model was prepared, so this one was found through the llmId of the BEGIN_OF_STREAM frame.
    EXPECT_EQ(log.entries.back().llm, model);
}

TEST_F(StreamHandlersTest, EveryWayAnAnswerEndsReleasesItsLocks)
{
    // The last entry is valid JSON but an array, which the handler refuses; that ends the answer
    // just as an error frame does.
    const std::vector<std::pair<std::string, std::vector<std::string>>> endings = {
        {"end of stream", {control("END_OF_STREAM")}},
        {"error", {control("API_ERROR", R"("errorCode": "SERVER_ERROR")")}},
        {"cancelled without code", {control("STREAM_CANCELLED")}},
        {"refused frame", {R"(["no"])"}},
    };
    for (const auto& [name, frames] : endings) {
        SCOPED_TRACE(name);
        const auto text = textOf(L"Q");
        DefaultStreamMessageHandler handler;
        handler.prepareResponse(text, model);
        feed(handler, text, {control("BEGIN_OF_STREAM"), "part"});
        // Shows that locks were held at all, without which the zero below would prove nothing.
        EXPECT_EQ(lockCount(text), 3U);
        feed(handler, text, frames);
        EXPECT_EQ(lockCount(text), 0U);
        EXPECT_FALSE(handler.hasState(text));
        // A token that arrives after the end must not start a new answer in the document.
        feed(handler, text, {"late"});
        EXPECT_EQ(text->getContent().find(L"late"), std::wstring::npos) << "dropped";
    }
    // Clean-up on cancel, without any event.
    const auto text = textOf(L"Q");
    DefaultStreamMessageHandler handler;
    log.listen(handler);
    handler.prepareResponse(text, model);
    feed(handler, text, {"part"});
    // Drops the events of the token, so that an empty log afterwards shows that forceCleanup
    // itself announces nothing.
    log.entries.clear();
    handler.forceCleanup(text);
    EXPECT_EQ(lockCount(text), 0U);
    EXPECT_TRUE(log.entries.empty());
}

// The exception of an observer reaches the caller of handleRawMessage, but the locks and the state
// must be gone by then, or the document would stay locked with no stream left to free it.
TEST_F(StreamHandlersTest, AnExceptionWhileAFrameIsWrittenReleasesTheLocks)
{
    struct Throwing : boost::signals2::trackable {
        SlotResult fail(AIEventData) { throw std::runtime_error("observer failed"); }
    } throwing;
    const auto text = textOf(L"Q");
    DefaultStreamMessageHandler handler;
    handler.prepareResponse(text, model);
    feed(handler, text, {"one"});
    EXPECT_EQ(lockCount(text), 3U);
    // Connected only after the first token, so the locks are already held when the second one
    // makes the observer throw.
    handler.connect(StreamEvent::TOKEN_RECEIVED, &Throwing::fail, &throwing);
    EXPECT_THROW(handler.handleRawMessage(text, "two"), std::runtime_error);
    EXPECT_EQ(lockCount(text), 0U);
    EXPECT_FALSE(handler.hasState(text));
}

TEST_F(StreamHandlersTest, ErrorsAreReported)
{
    const auto text = textOf(L"Q");
    DefaultStreamMessageHandler handler;
    log.listen(handler);
    handler.prepareResponse(text, model);
    // The error arrives while the thinking message is still showing and before any token, so the
    // message is all there is to remove.
    feed(handler, text,
         {control("THINKING"),
          control("BROKER_ERROR",
                  R"("errorCode": "RATE_LIMIT_EXCEEDED", "retryAfterSeconds": 30)")});
    EXPECT_EQ(text->getContent(), L"Q\u2029") << "the temporary message is removed";
    ASSERT_EQ(log.events(), (std::vector<StreamEvent>{StreamEvent::THINKING_STARTED,
                                                      StreamEvent::AFTER_ERROR_HANDLING}));
    // The log stores the base type, so the cast also checks which kind of error was made. The raw
    // pointer borrows from the log entry and must not be used after entries is cleared.
    const auto* error = dynamic_cast<const AIWebSocketError*>(log.entries[1].error.get());
    ASSERT_NE(error, nullptr);
    // The frame has no message of its own, so a fixed text takes its place.
    EXPECT_EQ(error->getMessage(), "No message");
    EXPECT_EQ(error->getReason(), Q7ErrorReason::RATE_LIMIT_EXCEEDED);
    EXPECT_EQ(error->getBrokerResponseCode(), BrokerResponseCode::BROKER_ERROR);
    EXPECT_EQ(error->getRetryAfterSeconds(), 30);
    EXPECT_EQ(log.entries[1].llm, model);

    // A refused frame: a malformed-response error with POCO's display text.
    log.entries.clear();
    handler.prepareResponse(text, model);
    // The text member makes this a styled chunk, but its value is a number, so the frame is
    // refused.
    feed(handler, text, {R"({"text": 3})"});
    ASSERT_EQ(log.events(), std::vector<StreamEvent>{StreamEvent::AFTER_ERROR_HANDLING});
    const auto* refused = dynamic_cast<const WebSocketError*>(log.entries[0].error.get());
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->getReason(), Q7ErrorReason::RESPONSE_MALFORMED);
    EXPECT_EQ(refused->getErrorCode(), -1);
    EXPECT_EQ(refused->getMessage(),
              "Malformed message: Missing or invalid 'text' field in styled chunk");
    // The exception that caused the refusal travels with the error.
    EXPECT_TRUE(refused->getException());

    // An error without state names the model of its llmId.
    log.entries.clear();
    // The refused frame ended the answer before, and nothing is prepared here. The end is still
    // announced without state, but has no model to name.
    feed(handler, text,
         {control("API_ERROR", R"("errorCode": "X", "llmId": 5)"), control("END_OF_STREAM")});
    EXPECT_EQ(log.events(), (std::vector<StreamEvent>{StreamEvent::AFTER_ERROR_HANDLING,
                                                      StreamEvent::AFTER_END_OF_STREAM_HANDLING}));
    EXPECT_EQ(log.entries[0].llm, model);
    EXPECT_FALSE(log.entries[1].llm);
}

TEST_F(StreamHandlersTest, InvalidUtf8FromTheServiceIsReplaced)
{
    const auto text = textOf(L"");
    DefaultStreamMessageHandler handler;
    handler.prepareResponse(text, model);
    // \xC3 opens a two-byte sequence that "(" cannot continue, so the byte is replaced and the
    // bracket kept. \xED\xA0\x80 would encode a surrogate, which UTF-8 forbids, and its three
    // bytes become one replacement character.
    feed(handler, text, {"ok \xC3(", "\xED\xA0\x80!", control("END_OF_STREAM")});
    EXPECT_EQ(text->getContent(), L"ok \uFFFD(\uFFFD!");
}

// State belongs to a document, not to the handler. The line feed waiting in the first text must
// survive the token of the second, and ending the second must leave the locks of the first alone.
TEST_F(StreamHandlersTest, TwoDocumentsStreamSeparately)
{
    const auto first = textOf(L"");
    const auto second = textOf(L"");
    DefaultStreamMessageHandler handler;
    handler.prepareResponse(first, model);
    handler.prepareResponse(second, nullptr);
    feed(handler, first, {"a\n"});
    feed(handler, second, {"b"});
    feed(handler, first, {"\nc"});
    feed(handler, second, {control("END_OF_STREAM")});
    EXPECT_EQ(lockCount(first), 3U);
    EXPECT_EQ(lockCount(second), 0U);
    feed(handler, first, {control("END_OF_STREAM")});
    EXPECT_EQ(first->getContent(), L"a\u2029c");
    EXPECT_EQ(second->getContent(), L"b");
}

TEST_F(StreamHandlersTest, DialogAnswersAreSpeakerTurnsOfTheModel)
{
    const auto dialogText = textOf(L"You asked");
    AIDialogStreamMessageHandler handler;
    log.listen(handler);
    auto sequence = std::make_shared<AIDialogSequence>(nullptr, L"prompt");
    // Comes before prepareResponse, which writes the positions of the new turn into the sequence.
    handler.addDialogSequence(dialogText, sequence);
    handler.prepareResponse(dialogText, model);
    EXPECT_EQ(dialogText->getContent(), L"You asked\u2029" + PERSON_STRING);
    // "You asked" takes offsets 0 to 8 and the separator 9, so the speaker mark is at 10 and the
    // answer starts at 11.
    EXPECT_EQ(sequence->getActualContributionStart(), 10);
    EXPECT_EQ(sequence->getActualResponseContentStart(), 11);
    EXPECT_TRUE(styleLocked(dialogText, Range(10, 1))) << "the mark lies inside the locks";

    feed(handler, dialogText,
         {control("BEGIN_OF_STREAM", R"("llmId": 5)"), "An *answer*\n", control("END_OF_STREAM")});
    EXPECT_EQ(dialogText->getContent(), L"You asked\u2029" + PERSON_STRING + L"An answer\u2029");
    // Nine codes for the question, one for the separator, one for the mark, then ten for "An
    // answer" and its closing separator, with the 2s on the six letters of answer.
    EXPECT_EQ(stylesOf(dialogText), "000000000"
                                    "0"
                                    "h"
                                    "0002222220");
    const auto persons = PersonRegistry::getPersons(dialogText);
    ASSERT_EQ(persons.size(), 1U);
    EXPECT_EQ(persons.front()->getName(), L"Model A");
    // The person hangs on the mark at offset 10, which ties the turn to its speaker.
    EXPECT_EQ(PersonRegistry::getPerson(dialogText, 10), persons.front());
    EXPECT_EQ(lockCount(dialogText), 0U);
    EXPECT_FALSE(canUndo());
    EXPECT_NE(log.entries.at(0).content.find(L"Processing"), std::wstring::npos)
        << "the processing message is placed";
    EXPECT_EQ(log.entries.at(1).content.find(L"Processing"), std::wstring::npos)
        << "and removed at once";

    // A second answer of the same model reuses its person; the document ended with a break.
    handler.prepareResponse(dialogText, model);
    // Id 9 is not in the model list. The turn still goes to the person of the prepared model, so
    // no second person appears.
    feed(handler, dialogText,
         {control("BEGIN_OF_STREAM", R"("llmId": 9)"), "Again", control("END_OF_STREAM")});
    EXPECT_EQ(PersonRegistry::getPersons(dialogText).size(), 1U);
    // No extra separator is put before the second mark, since the text already ended with one. The
    // closing separator is added even though "Again" had no line feed.
    EXPECT_EQ(dialogText->getContent(), L"You asked\u2029" + PERSON_STRING + L"An answer\u2029" +
                                            PERSON_STRING + L"Again\u2029");
}

// Without prepareResponse the mark is set when BEGIN_OF_STREAM arrives. Id 77 is not in the list
// and its lookup fails, so the person is called Unknown.
TEST_F(StreamHandlersTest, ADialogAnswerBegunByTheServiceGetsItsMarkThen)
{
    const auto dialogText = textOf(L"");
    AIDialogStreamMessageHandler handler;
    feed(handler, dialogText, {control("BEGIN_OF_STREAM", R"("llmId": 77)")});
    EXPECT_EQ(dialogText->getContent(), PERSON_STRING);
    EXPECT_EQ(PersonRegistry::getPersons(dialogText).front()->getName(), L"Unknown");
    feed(handler, dialogText, {"Hi", control("END_OF_STREAM")});
    EXPECT_EQ(dialogText->getContent(), PERSON_STRING + L"Hi\u2029");
}

TEST_F(StreamHandlersTest, ImpulseAnswersBeginWithTheEmphasisedModelName)
{
    const auto impulse = textOf(L"You: Why?\u2029");
    AIImpulsStreamMessageHandler handler;
    handler.prepareResponse(impulse, model);
    EXPECT_EQ(impulse->getContent(), L"You: Why?\u2029Model A: ");
    // "You: Why?" and its separator take 10 characters and the prefix "Model A: " takes 9, so the
    // answer proper starts at 19.
    EXPECT_EQ(handler.getResponseContentStart(impulse), 19);
    EXPECT_TRUE(styleLocked(impulse, Range(10, 1))) << "locked from the prefix on";
    feed(handler, impulse, {control("BEGIN_OF_STREAM"), "Because.", control("END_OF_STREAM")});
    EXPECT_EQ(impulse->getContent(), L"You: Why?\u2029Model A: Because.");
    // Ten codes for the question, nine for the name prefix including colon and space, eight for
    // "Because.".
    EXPECT_EQ(stylesOf(impulse), "0000000000"
                                 "hhhhhhhhh"
                                 "00000000");

    const auto unknown = textOf(L"");
    // The same handler serves a second document. Without a model the prefix falls back to Unknown.
    handler.prepareResponse(unknown, nullptr);
    EXPECT_EQ(unknown->getContent(), L"Unknown: ");
}

TEST_F(StreamHandlersTest, AnotherWritersLockDoesNotHoldTheAnswerUp)
{
    const auto text = textOf(L"Q");
    DefaultStreamMessageHandler handler;
    handler.prepareResponse(text, model);
    // Covers the whole text and the place where the answer will go, and is there before the first
    // token.
    DataLockRegistry::addLock(StyleRangeLock(text->getId(), Range(0, 100), 1));
    feed(handler, text, {"answer"});
    EXPECT_EQ(text->getContent(), L"Qanswer");
    // The answer is written without locks of its own here; otherwise the count would be higher.
    EXPECT_EQ(lockCount(text), 1U) << "the other writer's lock only";
    feed(handler, text, {control("END_OF_STREAM")});
    // The end of the answer must leave a lock alone that the handler did not set.
    EXPECT_EQ(lockCount(text), 1U);
}

TEST_F(StreamHandlersTest, TheContentStartIsKnownOnceTheAnswerBegins)
{
    const auto text = textOf(L"Q");
    DefaultStreamMessageHandler handler;
    feed(handler, text, {control("THINKING")});
    EXPECT_TRUE(handler.hasState(text));
    EXPECT_FALSE(handler.getResponseContentStart(text)) << "thinking, not begun";
    EXPECT_EQ(text->getContent(), L"Q\u2029[Thinking...]\u2029");
    feed(handler, text, {control("BEGIN_OF_STREAM")});
    // The start is offset 1, right behind Q, so it lies before the opening separator and not at
    // the message after it.
    EXPECT_EQ(handler.getResponseContentStart(text), 1);
    EXPECT_EQ(text->getContent(), L"Q\u2029[Processing response...]")
        << "on the same line once begun";
    feed(handler, text, {control("UNKNOWN"), control("END_OF_STREAM")});
    // The start is forgotten with the end of the stream, so a caller has to fetch it earlier.
    EXPECT_FALSE(handler.getResponseContentStart(text));
}

TEST_F(StreamHandlersTest, TheSequenceKeepsWhereTheUsersTurnBegins)
{
    AIDialogCommand::executeNewAIDialog(L"Dialog", project, -1);
    const auto dialog = AIDialogRegistry::getRecent(project);
    ASSERT_TRUE(dialog);
    const auto dialogText = dialog->getDialogText();
    // Has to happen before the sequence is built, which takes its prompt offset from the text:
    // "Earlier" has 7 letters, hence 7.
    DocumentCommand::createInsertPlainTextCommand(dialogText, 0, L"Earlier", {})->fireAndForget();
    const auto sequence = std::make_shared<AIDialogSequence>(dialog, L"Why?");
    EXPECT_EQ(sequence->getUserPromptOffset(), 7);
    EXPECT_EQ(sequence->getDialog(), dialog);
    EXPECT_EQ(sequence->start({model}), model);

    AIDialogStreamMessageHandler handler;
    handler.addDialogSequence(dialogText, sequence);
    handler.prepareResponse(dialogText, model);
    feed(handler, dialogText, {"Because", control("END_OF_STREAM")});
    // The separator takes offset 7, the mark 8, and the answer starts at 9.
    EXPECT_EQ(sequence->getActualContributionStart(), 8);
    EXPECT_EQ(sequence->getActualResponseContentStart(), 9);
    EXPECT_EQ(sequence->getUserPromptOffset(), 7) << "stays while the document grows";
    // The prompt "Why?" is missing from the text, as neither the sequence nor the handler writes
    // it here.
    EXPECT_EQ(dialogText->getContent(), L"Earlier\u2029" + PERSON_STRING + L"Because\u2029");
}
