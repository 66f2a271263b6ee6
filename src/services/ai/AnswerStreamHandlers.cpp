/*
 * Puts a speaker label in front of a streamed answer, on top of what the base handler does. In
 * both handlers the base first records where the response starts; the label is then written at the
 * document's end and contentStart is moved behind it, so contentStart > responseStart marks an
 * answer that has its label. The dialog handler can write the label at two moments, when the
 * response is prepared or when the stream begins. A dialog sequence has to be registered before
 * these calls to learn the turn's positions.
 */
#include "services/ai/AnswerStreamHandlers.h"

#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "commands/StylingCommand.h"
#include "data/Document.h"
#include "data/LLM.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Text.h"
#include "services/ai/AIDialogSequence.h"
#include "services/ai/DocMessageUtil.h"
#include "services/ai/LLMManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <wx/log.h>

namespace {

const std::wstring UNKNOWN_NAME = L"Unknown";

/// Emphasis, then bold, over the range.
void emphasise(const std::shared_ptr<Document>& document, const Range& range)
{
    StylingCommand::createAddCommand(document, range, Style::EMPHASIS)->fireAndForget();
    StylingCommand::createAddCommand(document, range, Style::BOLD)->fireAndForget();
}

}  // namespace

void AIDialogStreamMessageHandler::addDialogSequence(const std::shared_ptr<Document>& document,
                                                     std::shared_ptr<AIDialogSequence> sequence)
{
    m_dialogSequences[document] = std::move(sequence);
}

void AIDialogStreamMessageHandler::removeDialogSequence(const std::shared_ptr<Document>& document)
{
    m_dialogSequences.erase(document);
}

// The pointer belongs to the map and is good until the entry is removed or replaced. Null is a
// normal result: the answer then streams without reporting positions.
AIDialogSequence*
AIDialogStreamMessageHandler::findSequence(const std::shared_ptr<Document>& document) const
{
    const auto found = m_dialogSequences.find(document);
    return found == m_dialogSequences.end() ? nullptr : found->second.get();
}

std::wstring AIDialogStreamMessageHandler::resolveLLMName(const std::shared_ptr<LLM>& llm)
{
    return llm ? Converter::str2wstrReplacing(llm->name) : UNKNOWN_NAME;
}

std::wstring
AIDialogStreamMessageHandler::resolveLLMName(const AIMessageParser::StreamControlMessage& message)
{
    if (!message.llmId) {
        return UNKNOWN_NAME;
    }
    // The lookup can come back empty or hold a null model, so both layers are tested before the
    // name is read.
    if (const auto llm = LLMManager::getInstance()->doFindLLM(*message.llmId); llm && *llm) {
        return resolveLLMName(*llm);
    }
    wxLogError("Failed to find LLM for id %d", *message.llmId);
    return UNKNOWN_NAME;
}

void AIDialogStreamMessageHandler::ensureContributionStartsOnNewParagraph(
    const std::shared_ptr<Document>& document)
{
    const int length = document->getContentLength();
    // With a content of length 12 the last character sits at index 11, and the break goes in at
    // 12. The length test keeps an empty document from asking for index -1.
    if (length > 0 && !document->isParSign(length - 1)) {
        DocumentCommand::createInsertPlainLineBreakCommand(document, length)->fireAndForget();
    }
}

void AIDialogStreamMessageHandler::ensureLLMPersonAndPrefix(
    const std::shared_ptr<Document>& document, const std::wstring& name)
{
    const auto text = std::dynamic_pointer_cast<Text>(document);
    if (!text) {
        return;
    }
    std::shared_ptr<Person> person;
    // People are matched by name, so a later answer of the same model joins the person made for
    // the first one. The first match wins.
    for (const auto& candidate : PersonRegistry::getPersons(document)) {
        if (candidate && candidate->getName() == name) {
            person = candidate;
            break;
        }
    }
    if (!person) {
        PersonCommand::createNewPersonCommand(name, document)->fireAndForget();
        // The create command hands nothing back here, so the new person is fetched as the
        // project's most recent one. Creating another person between these two lines would attach
        // the mark to the wrong speaker.
        person = PersonRegistry::getRecent(document->getProject());
    }
    // Taken before the insert, because both the person range and the styling below start where the
    // mark begins.
    const int position = document->getContentLength();
    DocumentCommand::createInsertPlainTextCommand(document, position, PERSON_STRING, {})
        ->fireAndForget();
    if (person) {
        CommandChain chain(document->getProject(), -1);
        PersonRangeSteps::chainInsertPersonRange(chain, person, document, Range(position, 1),
                                                 MergeIntent{1, 1});
        chain.fire();
    }
    emphasise(document, Range(position, document->getContentLength() - position));
}

void AIDialogStreamMessageHandler::prepareResponse(const std::shared_ptr<Document>& document,
                                                   const std::shared_ptr<LLM>& llm)
{
    // Has to come before the base call, which takes the content length as responseStart: the break
    // then belongs to what precedes the turn.
    ensureContributionStartsOnNewParagraph(document);
    DefaultStreamMessageHandler::prepareResponse(document, llm);
    MessageState* state = findState(document);
    // A second call finds contentStart already behind the label and must not write another one.
    if (state == nullptr || state->contentStart > state->responseStart) {
        return;
    }
    AIDialogSequence* sequence = findSequence(document);
    if (sequence != nullptr) {
        sequence->setActualContributionStart(state->responseStart);
    }
    ensureLLMPersonAndPrefix(document, resolveLLMName(llm));
    // Everything up to here is label. With responseStart 120 and a mark of one character,
    // contentStart becomes 121, and the answer's text is counted and styled from there.
    state->contentStart = document->getContentLength();
    if (sequence != nullptr) {
        sequence->setActualResponseContentStart(state->contentStart);
    }
    lock(document, state->responseStart);
}

void AIDialogStreamMessageHandler::handleBeginOfStream(
    const std::shared_ptr<Document>& document, const AIMessageParser::StreamControlMessage& message)
{
    // The status message was placed at the end just before this call. It has to go before
    // positions are read from the content length, or they would include it.
    DocMessageUtil::getInstance()->removeTemporaryMessage(document);
    DefaultStreamMessageHandler::handleBeginOfStream(document, message);
    MessageState* state = findState(document);
    if (state == nullptr) {
        return;
    }
    // True when the response was not prepared beforehand: the base has just set contentStart to
    // responseStart. A prepared answer has its label already, and a message without a model id
    // gets none.
    if (state->contentStart <= state->responseStart && message.llmId) {
        ensureContributionStartsOnNewParagraph(document);
        ensureLLMPersonAndPrefix(document, resolveLLMName(message));
        state->contentStart = document->getContentLength();
        lock(document, state->responseStart);
    }
    if (AIDialogSequence* sequence = findSequence(document)) {
        sequence->setActualContributionStart(state->responseStart);
        sequence->setActualResponseContentStart(state->contentStart);
    }
}

void AIDialogStreamMessageHandler::completeAnswer(const std::shared_ptr<Document>& document)
{
    MessageState* state = findState(document);
    if (state == nullptr) {
        return;
    }
    unlock(document, state->responseStart);
    DocumentCommand::createInsertPlainLineBreakCommand(document, document->getContentLength())
        ->fireAndForget();
    // Copied because eraseState destroys the state it is read from. The event comes last, so
    // listeners find the document free of this answer and its sequence.
    const std::shared_ptr<LLM> llm = state->llm;
    eraseState(document);
    removeDialogSequence(document);
    raise(StreamMessageHandlerEvent::AFTER_END_OF_STREAM_HANDLING, document, llm);
}

void AIImpulsStreamMessageHandler::prepareResponse(const std::shared_ptr<Document>& document,
                                                   const std::shared_ptr<LLM>& llm)
{
    DefaultStreamMessageHandler::prepareResponse(document, llm);
    MessageState* state = findState(document);
    if (state == nullptr || state->contentStart > state->responseStart) {
        return;
    }
    const int position = document->getContentLength();
    // A null model gives "Unknown: ", 9 characters. At position 10 the styles then cover 10 to 19
    // and contentStart becomes 19.
    const std::wstring prefix = resolveLLMName(llm) + L": ";
    DocumentCommand::createInsertPlainTextCommand(document, position, prefix, {})->fireAndForget();
    emphasise(document, Range(position, static_cast<int>(prefix.size())));
    state->contentStart = document->getContentLength();
    lock(document, state->responseStart);
}
