/*
 * Writes streamed AI answers to the end of documents, with one state per document that records
 * where the response and its content start. Frames may wait until an unknown model has been looked
 * up; then handleParsed dispatches them by kind. Text goes through writeText, which renews the
 * range locks after writing, while control messages begin, end or fail the answer. An ended answer
 * is completed at once or, with m_endsInSteps, by later doPendingWork calls. Event listeners may
 * drop the state, so it is looked up again after events.
 */
#include "services/ai/DefaultStreamMessageHandler.h"

#include "commands/DocumentCommand.h"
#include "commands/StylingCommand.h"
#include "data/AIMetaInfo.h"
#include "data/DataLock.h"
#include "data/DataLockRegistry.h"
#include "data/Document.h"
#include "data/DocumentUtils.h"
#include "data/LLM.h"
#include "services/ai/DocMessageUtil.h"
#include "services/ai/LLMManager.h"
#include "services/ai/MarkdownStyleProcessor.h"
#include "services/transport/Q7Error.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <Poco/Net/NetException.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

constexpr std::chrono::milliseconds LOCK_WAIT{1000};

DocMessageUtil* messages()
{
    return DocMessageUtil::getInstance();
}

}  // namespace

DefaultStreamMessageHandler::~DefaultStreamMessageHandler()
{
    // Answers still under way would otherwise leave their locks in the registry with nobody left
    // to release them.
    for (const auto& [document, state] : m_states) {
        unlock(document, 0);
    }
}

DefaultStreamMessageHandler::MessageState*
DefaultStreamMessageHandler::findState(const std::shared_ptr<Document>& document)
{
    const auto found = m_states.find(document);
    return found == m_states.end() ? nullptr : &found->second;
}

const DefaultStreamMessageHandler::MessageState*
DefaultStreamMessageHandler::findState(const std::shared_ptr<Document>& document) const
{
    const auto found = m_states.find(document);
    return found == m_states.end() ? nullptr : &found->second;
}

// Callers treat a state with a negative responseStart as not started yet, and fill it in
// themselves.
DefaultStreamMessageHandler::MessageState&
DefaultStreamMessageHandler::findOrCreateState(const std::shared_ptr<Document>& document)
{
    return m_states[document];
}

// Takes the document out of both the states and the queue of ending answers, which have to agree.
// Pointers and references to the state are invalid afterwards, so callers copy what they still
// need, usually the model, first.
void DefaultStreamMessageHandler::eraseState(const std::shared_ptr<Document>& document)
{
    m_states.erase(document);
    std::erase(m_ending, document);
}

bool DefaultStreamMessageHandler::isEnding(const std::shared_ptr<Document>& document) const
{
    const MessageState* state = findState(document);
    return state != nullptr && state->ending;
}

bool DefaultStreamMessageHandler::hasPendingWork(const std::shared_ptr<Document>& document) const
{
    return isEnding(document) || holdsFrames(document);
}

bool DefaultStreamMessageHandler::hasState(const std::shared_ptr<Document>& document) const
{
    return findState(document) != nullptr;
}

bool DefaultStreamMessageHandler::holdsFrames(const std::shared_ptr<Document>& document) const
{
    return m_held.count(document) != 0;
}

std::optional<int> DefaultStreamMessageHandler::getResponseContentStart(
    const std::shared_ptr<Document>& document) const
{
    const MessageState* state = findState(document);
    if (state == nullptr || state->contentStart < 0) {
        return std::nullopt;
    }
    return state->contentStart;
}

void DefaultStreamMessageHandler::raise(StreamMessageHandlerEvent event,
                                        const std::shared_ptr<Document>& document,
                                        const std::shared_ptr<LLM>& llm,
                                        const std::shared_ptr<Q7Error>& error)
{
    notify(event, AIEventData{document, error, llm});
}

std::shared_ptr<LLM> DefaultStreamMessageHandler::lookUpLLM(const std::optional<int>& id)
{
    if (!id) {
        return nullptr;
    }
    // An id that is not in the list and an entry without a model both come out as null.
    return LLMManager::getInstance()->doFindLLM(*id).value_or(nullptr);
}

void DefaultStreamMessageHandler::prepareResponse(const std::shared_ptr<Document>& document,
                                                  const std::shared_ptr<LLM>& llm)
{
    MessageState& state = findOrCreateState(document);
    // A repeated call keeps the positions and the model of the first one.
    if (state.responseStart >= 0) {
        return;
    }
    // The status message stands in the content, so it has to go before the length is taken as the
    // response's start.
    messages()->removeTemporaryMessage(document);
    state.responseStart = document->getContentLength();
    // Both positions are equal here; a handler that writes a label moves contentStart on behind
    // it.
    state.contentStart = state.responseStart;
    state.llm = llm;
}

void DefaultStreamMessageHandler::handleRawMessage(const std::shared_ptr<Document>& document,
                                                   const std::string& frame)
{
    if (!document || isEnding(document)) {
        return;  // an answer that ended (at its cap, say) takes nothing more
    }
    // Once one frame waits for its model, later ones queue behind it, or the answer's text would
    // arrive before its beginning.
    if (const auto held = m_held.find(document); held != m_held.end()) {
        held->second.frames.push_back(frame);
        return;
    }
    if (const std::optional<int> id = unknownModelOf(document, frame)) {
        holdUntilModelsRefreshed(document, *id, frame);
        return;
    }
    handleFrame(document, frame);
}

std::optional<int>
DefaultStreamMessageHandler::unknownModelOf(const std::shared_ptr<Document>& document,
                                            const std::string& frame) const
{
    // Only the first frame of an answer that was not prepared with its model looks one up.
    const MessageState* state = findState(document);
    if (state != nullptr && state->responseStart >= 0) {
        return std::nullopt;
    }
    AIMessageParser::ParseResult result;
    try {
        result = m_parser.parse(frame);
    } catch (const std::exception&) {
        return std::nullopt;  // refused when it is handled
    }
    if (result.kind != AIMessageParser::MessageKind::CONTROL || !result.controlMessage ||
        !result.controlMessage->llmId) {
        return std::nullopt;
    }
    const StreamControlCode code = result.controlMessage->code;
    // The end of a stream needs no model, and an unknown code is ignored when handled, so neither
    // is worth a wait.
    if (code == StreamControlCode::END_OF_STREAM || code == StreamControlCode::UNKNOWN) {
        return std::nullopt;
    }
    const int id = *result.controlMessage->llmId;
    if (LLMManager::getInstance()->doFindLLM(id)) {
        return std::nullopt;
    }
    return id;
}

void DefaultStreamMessageHandler::holdUntilModelsRefreshed(
    const std::shared_ptr<Document>& document, int id, const std::string& frame)
{
    // The number tells this hold from a later one on the same document. If hold 4 is cleaned up
    // and hold 5 begins, the late callback of 4 finds 5 and leaves its frames alone.
    const unsigned hold = ++m_lastHold;
    // Stored before the lookup starts, so that a callback arriving at once already finds the
    // frames.
    m_held[document] = HeldFrames{hold, {frame}};
    // The weak pointer keeps a late callback from touching a destroyed handler. The found model is
    // not used: the frames are released either way and look the id up themselves.
    LLMManager::getInstance()->findLLMAsync(id,
                                            [this, alive = std::weak_ptr<int>(m_alive), document,
                                             hold](const std::shared_ptr<LLM>& /*found*/) {
                                                if (!alive.expired()) {
                                                    releaseHeldFrames(document, hold);
                                                }
                                            });
}

void DefaultStreamMessageHandler::releaseHeldFrames(const std::shared_ptr<Document>& document,
                                                    unsigned hold)
{
    const auto held = m_held.find(document);
    if (held == m_held.end() || held->second.hold != hold) {
        return;  // cleaned up meanwhile
    }
    // The frames are moved out and the entry erased before any is handled, so that calls made by
    // listeners meanwhile no longer see a hold. They go to handleFrame rather than
    // handleRawMessage, so an id that is still unknown is not held a second time.
    const std::vector<std::string> frames = std::move(held->second.frames);
    m_held.erase(held);
    for (const std::string& frame : frames) {
        if (isEnding(document)) {
            break;
        }
        handleFrame(document, frame);
    }
}

// Joins neighbouring text frames so that they cost one insert, one lock renewal and one event:
// "Hel" and "lo" are written as "Hello". A frame that cannot be joined first has the run before it
// written, which keeps the order of the stream.
void DefaultStreamMessageHandler::handleRawMessages(const std::shared_ptr<Document>& document,
                                                    const std::vector<std::string>& frames)
{
    if (!document) {
        return;
    }
    // The run of mergeable frames not written yet: plain tokens, or chunks of one style list.
    std::string run;
    std::optional<std::vector<std::string>> runStyles;
    bool haveRun = false;
    const auto writeRun = [&] {
        if (!haveRun) {
            return;
        }
        haveRun = false;
        AIMessageParser::ParseResult merged;
        if (runStyles) {
            merged.kind = AIMessageParser::MessageKind::STYLED_CHUNK;
            merged.styledChunk = AIMessageParser::StyledTextChunk{std::move(run), *runStyles};
        } else {
            merged.kind = AIMessageParser::MessageKind::TEXT;
            merged.text = std::move(run);
        }
        // A moved-from string has an unspecified value; clearing it gives the next run a defined
        // start.
        run.clear();
        runStyles.reset();
        handleParsed(document, [&merged] { return merged; });
    };
    for (const std::string& frame : frames) {
        if (isEnding(document)) {
            break;  // the answer ended inside the run (at its cap): the rest goes unread
        }
        // An earlier frame of this batch may have started a hold. From then on frames have to join
        // its queue instead of being merged and written past it.
        if (m_held.count(document) != 0) {
            writeRun();
            handleRawMessage(document, frame);
            continue;
        }
        AIMessageParser::ParseResult result;
        bool parsed = true;
        try {
            result = m_parser.parse(frame);
        } catch (const std::exception&) {
            parsed = false;  // refused when it is handled
        }
        if (parsed && result.kind == AIMessageParser::MessageKind::TEXT && result.text) {
            if (haveRun && runStyles) {
                writeRun();
            }
            run += *result.text;
            haveRun = true;
            continue;
        }
        if (parsed && result.kind == AIMessageParser::MessageKind::STYLED_CHUNK &&
            result.styledChunk) {
            // BOLD followed by BOLD goes on with the run. BOLD followed by ITALIC, or a styled
            // chunk after plain text, closes it, since a run is written with a single style list.
            if (haveRun && (!runStyles || *runStyles != result.styledChunk->styles)) {
                writeRun();
            }
            if (!haveRun) {
                runStyles = result.styledChunk->styles;
            }
            run += result.styledChunk->text;
            haveRun = true;
            continue;
        }
        // Control frames and frames that do not parse end the run, so the text before them is in
        // the document when they take effect.
        writeRun();
        handleRawMessage(document, frame);
    }
    writeRun();
}

void DefaultStreamMessageHandler::handleFrame(const std::shared_ptr<Document>& document,
                                              const std::string& frame)
{
    // Parsing is passed on as a function so that it runs inside handleParsed's try block, where a
    // malformed frame is reported like any other refusal.
    handleParsed(document, [this, &frame] { return m_parser.parse(frame); });
}

void DefaultStreamMessageHandler::handleParsed(
    const std::shared_ptr<Document>& document,
    const std::function<AIMessageParser::ParseResult()>& parse)
{
    try {
        const AIMessageParser::ParseResult result = parse();
        switch (result.kind) {
        case AIMessageParser::MessageKind::STYLED_CHUNK:
            handleStyledTextChunk(document, *result.styledChunk);
            break;
        case AIMessageParser::MessageKind::TEXT:
            handleTextChunk(document, *result.text);
            break;
        case AIMessageParser::MessageKind::CONTROL:
            handleControlMessage(document, *result.controlMessage);
            break;
        }
    } catch (const Poco::Net::MessageException& refusal) {
        std::shared_ptr<LLM> llm;
        // A malformed message ends the answer: its locks and state go before the error is raised.
        // Without a state the error is still raised, with a null model.
        if (MessageState* state = findState(document)) {
            llm = state->llm;
            unlock(document, state->responseStart);
            eraseState(document);
        }
        auto error = std::make_shared<WebSocketError>(Q7ErrorReason::RESPONSE_MALFORMED, -1);
        error->setMessage(wxString(Converter::str2wstrReplacing(refusal.displayText())));
        error->setCurrentException();
        raise(StreamMessageHandlerEvent::AFTER_ERROR_HANDLING, document, llm, error);
    } catch (...) {
        // An answer that failed half-written must not leave the editor locked.
        if (findState(document) != nullptr) {
            unlock(document, 0);
            eraseState(document);
        }
        throw;
    }
}

// Drops the answer without an event or a note; text already written stays. A model lookup still
// running finds its frames gone and does nothing.
void DefaultStreamMessageHandler::forceCleanup(const std::shared_ptr<Document>& document)
{
    m_held.erase(document);
    if (MessageState* state = findState(document)) {
        unlock(document, state->responseStart);
        eraseState(document);
    }
}

void DefaultStreamMessageHandler::handleTextChunk(const std::shared_ptr<Document>& document,
                                                  const std::string& text)
{
    writeText(document, text, nullptr);
}

void DefaultStreamMessageHandler::handleStyledTextChunk(
    const std::shared_ptr<Document>& document, const AIMessageParser::StyledTextChunk& chunk)
{
    // Remembers that the service styles this answer itself, which switches off the Markdown pass
    // at the end.
    if (MessageState* state = findState(document)) {
        state->styledChunkReceived = true;
    }
    writeText(document, chunk.text, &chunk.styles);
}

void DefaultStreamMessageHandler::writeText(const std::shared_ptr<Document>& document,
                                            const std::string& text,
                                            const std::vector<std::string>* styles)
{
    messages()->removeTemporaryMessage(document);
    MessageState* state = findState(document);
    // Text that arrives without a state, after a cleanup for instance, is not written; locks left
    // on the document are released.
    if (state == nullptr) {
        unlock(document, 0);
        return;
    }
    const int position = document->getContentLength();
    // Compares positions instead of counting frames. With contentStart 50 the token written at 50
    // is the first, and after "Hi" the next one starts at 52. A chunk that writes nothing, such as
    // a lone newline held back, leaves the following one first again.
    const bool first = position == state->contentStart;
    std::wstring converted = state->cut ? std::wstring() : Converter::str2wstrReplacing(text);
    std::vector<int> paragraphStarts = handleNewlineConversion(document, converted);
    const int written = state->contentStart >= 0 ? position - state->contentStart : 0;
    // The service's styles cover its own text, not the note.
    std::size_t styled = converted.size();
    // The sum is formed as long long so that a huge chunk cannot overflow it. With 10 characters
    // of room left, a chunk of 25 keeps its first 10.
    if (!state->cut && written + static_cast<long long>(converted.size()) > MAX_ANSWER_CHARACTERS) {
        // The rest of a runaway answer would only grow the document and the editor's work on it.
        const std::size_t kept =
            static_cast<std::size_t>(std::max(0, MAX_ANSWER_CHARACTERS - written));
        converted.resize(kept);
        styled = kept;
        // Paragraph starts in the removed tail would point past the text. A start equal to kept
        // stays, since the paragraph sign before it, at kept - 1, is still there.
        std::erase_if(paragraphStarts, [kept](int start) {
            return start < 0 || static_cast<std::size_t>(start) > kept;
        });
        // The note is a paragraph of its own.
        if (converted.empty() || converted.back() != PAR_CHAR) {
            converted += PAR_CHAR;
            paragraphStarts.push_back(static_cast<int>(converted.size()));
        }
        converted += cutNote();
        state->cut = true;
        // Nothing follows the note, so a held-back newline has no text left to go in front of.
        state->newlinePending = false;
        wxLogWarning("An AI answer was cut at %d characters", MAX_ANSWER_CHARACTERS);
    }
    if (!converted.empty()) {
        DocumentCommand::createInsertPlainTextCommand(document, position, converted,
                                                      paragraphStarts)
            ->fireAndForget();
        if (styles != nullptr && styled > 0) {
            const Range range(position, static_cast<int>(styled));
            for (const std::string& name : *styles) {
                applyServerStyle(document, range, name);
            }
        }
    }
    // Copied before the event, because a listener may erase the state and leave the pointer
    // dangling.
    const std::shared_ptr<LLM> llm = state->llm;
    const int responseStart = state->responseStart;
    // True once per answer: the end handled below sets ending.
    const bool cutNow = state->cut && !state->ending;
    raise(first ? StreamMessageHandlerEvent::FIRST_TOKEN_RECEIVED
                : StreamMessageHandlerEvent::TOKEN_RECEIVED,
          document, llm);
    // The locks are taken anew so that they grow over the text just written, unless a listener has
    // dropped the answer meanwhile.
    if (findState(document) != nullptr) {
        lock(document, responseStart);
    }
    if (cutNow && findState(document) != nullptr) {
        // The rest of a runaway answer is not read: its stream is stopped, and the answer ends
        // at the note as at the end of its stream.
        notifyAnswerCut(document);
        handleEndOfStream(document);
    }
}

std::wstring DefaultStreamMessageHandler::cutNote()
{
    // The translated text serves as the format string and receives the limit as an int, so its
    // placeholder has to be %d, as in the fallback.
    wxString note = languageString("AI_ANSWER_CUT");
    if (note.IsEmpty()) {
        note = "[The answer was cut here: it is longer than %d characters.]";
    }
    return wxString::Format(note, MAX_ANSWER_CHARACTERS).ToStdWstring();
}

std::wstring DefaultStreamMessageHandler::interruptionNote()
{
    const wxString note = languageString("AI_ANSWER_INTERRUPTED");
    return note.IsEmpty() ? std::wstring(L"[The answer was interrupted when q7 closed.]")
                          : note.ToStdWstring();
}

// Closes a running answer with a visible note and tells whether there was one. An answer whose end
// had already come is completed normally, with its event; for one cut off in the middle no event
// is raised.
bool DefaultStreamMessageHandler::interruptAnswer(const std::shared_ptr<Document>& document)
{
    m_held.erase(document);
    MessageState* state = findState(document);
    if (state == nullptr) {
        return false;
    }
    if (state->ending) {
        // The whole answer came; what is left of its styling is not waited for.
        state->markdownFrom = -1;
        completeAnswer(document);
        return true;
    }
    messages()->removeTemporaryMessage(document);
    const int position = document->getContentLength();
    // Compares with contentStart, so a speaker label alone does not count as text of the answer.
    const bool textCame = state->contentStart >= 0 && position > state->contentStart;
    std::wstring note = interruptionNote();
    std::vector<int> paragraphStarts;
    // After text the note gets a paragraph of its own: the sign is put at offset 0 and the
    // paragraph starts at 1. With no text yet, the note stays on the line of whatever precedes it,
    // and a space separates the two where needed.
    if (textCame && !document->isParSign(position - 1)) {
        note.insert(note.begin(), PAR_CHAR);
        paragraphStarts.push_back(1);
    } else if (!textCame && position > 0 && !document->isParSign(position - 1) &&
               !document->isUnicodeWhitespace(position - 1)) {
        note.insert(note.begin(), L' ');
    }
    DocumentCommand::createInsertPlainTextCommand(document, position, note, paragraphStarts)
        ->fireAndForget();
    unlock(document, state->responseStart);
    eraseState(document);
    return true;
}

std::vector<int>
DefaultStreamMessageHandler::handleNewlineConversion(const std::shared_ptr<Document>& document,
                                                     std::wstring& text)
{
    MessageState* state = findState(document);
    if (state == nullptr) {
        return {};
    }
    // A paragraph break may be split between frames. For "a\n" and then "\nb" the first call
    // returns "a" and holds the newline back; the second puts it in front, sees "\n\nb" and finds
    // one paragraph start.
    if (state->newlinePending) {
        text.insert(text.begin(), L'\n');
        state->newlinePending = false;
    }
    text = DocumentUtils::transform(text).trimWhitespaceBeforeNewlines().result();
    std::vector<int> paragraphStarts = DocumentUtils::convertDoubleNewlineToParaStart(text);
    // Whether this newline is single or the first half of a double one shows only with the next
    // text. One still pending when the answer ends is not written.
    if (!text.empty() && text.back() == L'\n') {
        text.pop_back();
        state->newlinePending = true;
    }
    return paragraphStarts;
}

void DefaultStreamMessageHandler::applyServerStyle(const std::shared_ptr<Document>& document,
                                                   const Range& range, const std::string& name)
{
    const auto add = [&](Style style) {
        StylingCommand::createAddCommand(document, range, style)->fireAndForget();
    };
    if (name == "BOLD") {
        add(Style::BOLD);
    } else if (name == "ITALIC") {
        add(Style::ITALIC);
    } else if (name == "STRIKETHROUGH") {
        add(Style::STRIKETHROUGH);
    } else if (name.size() == 9 && name.compare(0, 8, "HEADING_") == 0 && name[8] >= '1' &&
               name[8] <= '6') {
        // HEADING_1 to HEADING_6 all look the same here, bold and underlined. Anything else, such
        // as HEADING_7 or HEADING_10, is logged as unknown.
        add(Style::BOLD);
        add(Style::UNDERLINE);
    } else {
        wxLogWarning("Unknown server style: %s", wxString(Converter::str2wstrReplacing(name)));
    }
}

void DefaultStreamMessageHandler::handleControlMessage(
    const std::shared_ptr<Document>& document, const AIMessageParser::StreamControlMessage& message)
{
    switch (message.code) {
    case StreamControlCode::BEGIN_OF_STREAM: {
        const MessageState* before = findState(document);
        // Read before ensureInitialized, which sets responseStart and would make any answer look
        // prepared. A prepared answer already has its place, so the status goes on the same line.
        const bool prepared = before != nullptr && before->responseStart >= 0;
        ensureInitialized(document, message);
        messages()->placeTemporaryStatusMessage(AIStatus::PROCESSING_RESPONSE, document,
                                                prepared ? DocMessagePlacement::SAME_LINE
                                                         : DocMessagePlacement::NEW_PARAGRAPH);
        // Looked up anew for each event, since a listener of the first one may have dropped the
        // state.
        const auto model = [&] {
            const MessageState* state = findState(document);
            return state != nullptr ? state->llm : nullptr;
        };
        raise(StreamMessageHandlerEvent::BEFORE_BEGIN_OF_STREAM_HANDLING, document, model());
        handleBeginOfStream(document, message);
        raise(StreamMessageHandlerEvent::AFTER_BEGIN_OF_STREAM_HANDLING, document, model());
        break;
    }
    case StreamControlCode::END_OF_STREAM:
        messages()->removeTemporaryMessage(document);
        handleEndOfStream(document);
        break;
    case StreamControlCode::THINKING: {
        MessageState& state = ensureInitialized(document, message);
        // Thinking can be announced before the stream begins. An answer initialised just now has
        // neither a begin nor a label, and the status then gets its own paragraph.
        const bool sameLine = state.beginReceived || state.contentStart > state.responseStart;
        const std::shared_ptr<LLM> llm = state.llm;
        messages()->placeTemporaryStatusMessage(AIStatus::THINKING, document,
                                                sameLine ? DocMessagePlacement::SAME_LINE
                                                         : DocMessagePlacement::NEW_PARAGRAPH);
        raise(StreamMessageHandlerEvent::THINKING_STARTED, document, llm);
        break;
    }
    // Cancellation and both kinds of error take the same way out; whether an event follows depends
    // on the message carrying an error code.
    case StreamControlCode::STREAM_CANCELLED:
    case StreamControlCode::API_ERROR:
    case StreamControlCode::BROKER_ERROR:
        messages()->removeTemporaryMessage(document);
        handleStreamError(document, message);
        break;
    case StreamControlCode::UNKNOWN:
        break;
    }
}

DefaultStreamMessageHandler::MessageState&
DefaultStreamMessageHandler::ensureInitialized(const std::shared_ptr<Document>& document,
                                               const AIMessageParser::StreamControlMessage& message)
{
    MessageState& state = findOrCreateState(document);
    // Fills in what prepareResponse would have set, except contentStart, which stays unset until
    // the stream begins. A failed model lookup does not overwrite a model the state already has.
    if (state.responseStart < 0) {
        messages()->removeTemporaryMessage(document);
        state.responseStart = document->getContentLength();
        if (std::shared_ptr<LLM> llm = lookUpLLM(message.llmId)) {
            state.llm = std::move(llm);
        }
    }
    return state;
}

void DefaultStreamMessageHandler::handleBeginOfStream(
    const std::shared_ptr<Document>& document,
    const AIMessageParser::StreamControlMessage& /*message*/)
{
    if (MessageState* state = findState(document)) {
        state->beginReceived = true;
        // Still negative only if the response was not prepared; a contentStart placed behind a
        // label must be kept.
        if (state->contentStart < 0) {
            state->contentStart = state->responseStart;
        }
    }
}

void DefaultStreamMessageHandler::handleEndOfStream(const std::shared_ptr<Document>& document)
{
    MessageState* state = findState(document);
    // Without an answer the end is still announced, so that listeners waiting for it are told.
    if (state == nullptr) {
        raise(StreamMessageHandlerEvent::AFTER_END_OF_STREAM_HANDLING, document, nullptr);
        unlock(document, 0);
        return;
    }
    // A second end must not queue the document again or complete the answer twice.
    if (state->ending) {
        return;
    }
    // Set before any styling, because from here on isEnding makes the handler refuse further
    // frames for this document.
    state->ending = true;
    if (!m_endsInSteps) {
        if (markdownAtEnd) {
            processMarkdown(document);
        }
        // Looked up again because the styling changes the document and the state may be gone by
        // now.
        if (findState(document) != nullptr) {
            completeAnswer(document);
        }
        return;
    }
    const bool styled = markdownAtEnd && state->contentStart >= 0 && !state->styledChunkReceived;
    // -1 stands for no Markdown left to apply. Such an answer is queued all the same, and the next
    // doPendingWork that reaches it completes it.
    state->markdownFrom = styled ? state->contentStart : -1;
    // The baseline by which doPendingWork recognises changes made by others between two steps.
    state->revision = document->getContentRevision();
    m_ending.push_back(document);
}

void DefaultStreamMessageHandler::completeAnswer(const std::shared_ptr<Document>& document)
{
    MessageState* state = findState(document);
    if (state == nullptr) {
        return;
    }
    // The order matters: the locks go while responseStart can still be read, the model is copied,
    // the state is erased, and the event comes last so that listeners find the document free.
    unlock(document, state->responseStart);
    const std::shared_ptr<LLM> llm = state->llm;
    eraseState(document);
    raise(StreamMessageHandlerEvent::AFTER_END_OF_STREAM_HANDLING, document, llm);
}

void DefaultStreamMessageHandler::doPendingWork(const std::function<bool()>& mayGoOn)
{
    // A step of Markdown should take about this long, so that several fit a turn.
    constexpr auto STEP = std::chrono::milliseconds(3);
    constexpr int MIN_STEP_CHARS = 1024;
    constexpr int MAX_STEP_CHARS = 1 << 20;
    // At least one round runs whatever mayGoOn says. A continue jumps to the mayGoOn test at the
    // bottom, so dropping or completing an answer also counts as a round. The front answer is
    // finished before the next one gets a turn.
    do {
        if (m_ending.empty()) {
            return;
        }
        const std::shared_ptr<Document> document = m_ending.front();
        MessageState* state = findState(document);
        if (state == nullptr || !state->ending) {
            m_ending.erase(m_ending.begin());
            continue;
        }
        // A change by someone else may have shifted the text, and markdownFrom would then point to
        // the wrong place. The largest int means that nothing changed since the stored revision.
        if (state->markdownFrom >= 0 &&
            document->getFirstChangeSince(state->revision) != std::numeric_limits<int>::max()) {
            wxLogWarning("An AI answer changed while its Markdown was applied: the rest of it "
                         "stays as it came");
            state->markdownFrom = -1;
        }
        if (state->markdownFrom < 0) {
            // Erasing the state also takes the document out of m_ending, so the next round sees
            // the next answer at the front.
            completeAnswer(document);
            continue;
        }
        const auto started = std::chrono::steady_clock::now();
        stepMarkdown(document, *state, m_markdownStepChars);
        const auto took = std::chrono::steady_clock::now() - started;
        // Adapts the step to the speed measured. STEP / 2 is 1 ms in whole milliseconds: a step
        // below that turns 4096 characters into 8192, one above 3 ms into 2048, and anything
        // between leaves the size alone.
        if (took < STEP / 2) {
            m_markdownStepChars = std::min(MAX_STEP_CHARS, m_markdownStepChars * 2);
        } else if (took > STEP) {
            m_markdownStepChars = std::max(MIN_STEP_CHARS, m_markdownStepChars / 2);
        }
        // Takes the step's own edits into the baseline, or the next round would mistake them for a
        // foreign change.
        if (MessageState* after = findState(document)) {
            after->revision = document->getContentRevision();
        }
    } while (mayGoOn());
}

void DefaultStreamMessageHandler::stepMarkdown(const std::shared_ptr<Document>& document,
                                               MessageState& state, int chars)
{
    const int length = document->getContentLength();
    const int from = state.markdownFrom;
    if (from < 0 || from >= length) {
        state.markdownFrom = -1;
        return;
    }
    // Markdown never reaches over a line break: a step ends at one, or at the end.
    const std::wstring& content = document->getContent();
    // Added as long long, since from plus the step size could exceed an int. The loop then extends
    // the step to the end of its line, so a long line makes the step longer than asked for.
    int to = static_cast<int>(std::min<long long>(length, static_cast<long long>(from) + chars));
    while (to < length && content[static_cast<std::size_t>(to)] != L'\n' &&
           content[static_cast<std::size_t>(to)] != PAR_CHAR) {
        ++to;
    }
    const int removed = MarkdownStyleProcessor().process(document, from, to);
    // Removed markers shift the line break back. With a break at 160 and 4 characters removed it
    // now stands at 156, and the next step starts at 157. Had 160 been the end of the content, 157
    // would lie past the new length of 156 and the styling would be done.
    const int next = to - removed + 1;
    state.markdownFrom = next < document->getContentLength() ? next : -1;
}

void DefaultStreamMessageHandler::processMarkdown(const std::shared_ptr<Document>& document)
{
    const MessageState* state = findState(document);
    if (state != nullptr && state->contentStart >= 0 && !state->styledChunkReceived) {
        // Starts at contentStart, so a speaker label in front of the answer is not read as
        // Markdown.
        MarkdownStyleProcessor().process(document, state->contentStart);
    }
}

void DefaultStreamMessageHandler::handleStreamError(
    const std::shared_ptr<Document>& document, const AIMessageParser::StreamControlMessage& message)
{
    std::shared_ptr<LLM> llm;
    // The model comes from the running answer if there is one, otherwise from the id in the
    // message. Text received before the error stays in the document.
    if (MessageState* state = findState(document)) {
        unlock(document, state->responseStart);
        llm = state->llm;
        eraseState(document);
    } else {
        unlock(document, 0);
        llm = lookUpLLM(message.llmId);
    }
    // Without an error code the answer ends here and no error event is raised.
    if (!message.errorCode) {
        return;
    }
    auto error = std::make_shared<AIWebSocketError>(
        Converter::str2wstrReplacing(message.errorMessage.value_or("No message")),
        Converter::str2wstrReplacing(*message.errorCode),
        Converter::str2wstrReplacing(message.responseCode));
    error->setRetryAfterSeconds(message.retryAfterSeconds);
    raise(StreamMessageHandlerEvent::AFTER_ERROR_HANDLING, document, llm, error);
}

void DefaultStreamMessageHandler::lock(const std::shared_ptr<Document>& document, int start) const
{
    const int length = document->getContentLength() - start;
    // The old locks go first, also when nothing is left to lock. Otherwise each written chunk
    // would add another set over a slightly longer range.
    unlock(document, start);
    if (length <= 0) {
        return;  // an empty range guards nothing and could never be released by range
    }
    const Range range(start, length);
    const StyleRangeLock style(document->getId(), range, getLockOwner());
    const CodingRangeLock coding(document->getId(), range, getLockOwner());
    const CommentRangeLock comment(document->getId(), range, getLockOwner());
    // The main thread must not wait without end: another writer's conflicting lock on the
    // answer is logged and the answer streams on unlocked.
    if (!DataLockRegistry::tryAddLocksFor({style, coding, comment}, LOCK_WAIT)) {
        wxLogWarning("The range locks of an AI answer could not be taken");
    }
}

void DefaultStreamMessageHandler::unlock(const std::shared_ptr<Document>& document, int start) const
{
    // To the largest end, not the content's: the content may have shrunk since the locks were
    // taken, and only this handler's locks on the document are released.
    const int from = std::max(start, 0);
    // Start and length add up to exactly the largest int: from 50 the length is that value minus
    // 50, which avoids overflow. A start that was never set is negative and counts as 0.
    const Range range(from, std::numeric_limits<int>::max() - from);
    DataLockRegistry::releaseLocksInConflict(
        StyleRangeLock(document->getId(), range, getLockOwner()));
    DataLockRegistry::releaseLocksInConflict(
        CodingRangeLock(document->getId(), range, getLockOwner()));
    DataLockRegistry::releaseLocksInConflict(
        CommentRangeLock(document->getId(), range, getLockOwner()));
}
