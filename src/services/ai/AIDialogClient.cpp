/*
 * Runs AI dialogs as sequences held in one map from dialog to sequence; a dialog is busy exactly
 * while it has an entry there. A start registers the entry, waits for any preparation, picks the
 * models and sends a request to the first; the end of an answer or a skipped model moves on to the
 * next, and the last one removes the entry. Errors from preparation, connection and streaming meet
 * in one handler that either aborts the sequence or skips the model. Callbacks look the sequence
 * up again before acting, so one that arrives after a cancel does nothing. Listeners hear of
 * progress through queued events.
 */
#include "services/ai/AIDialogClient.h"

#include "commands/CommandChain.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "commands/StylingCommand.h"
#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Document.h"
#include "data/DocumentUtils.h"
#include "data/LLM.h"
#include "data/MetaInfoRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "services/ai/AIDialogSequence.h"
#include "services/ai/AIStreamingClient.h"
#include "services/ai/AnswerStreamHandlers.h"
#include "services/ai/Conversation.h"
#include "services/ai/DocMessageUtil.h"
#include "services/ai/LLMManager.h"
#include "services/ai/TermsConfirmation.h"
#include "services/transport/Hal.h"
#include "services/transport/Q7ErrorUtil.h"
#include "services/transport/Q7WebSocketClient.h"
#include "services/transport/StatusManager.h"
#include "services/transport/TranscriptionSession.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <Poco/Net/NetException.h>
#include <jansson.h>
#include <wx/event.h>

// Carries a Q7AIDlgClientEvent in the event's int and an AIEventData as its payload; `notify`
// packs both and `onEvent` unpacks them, so the two must change together.
wxDEFINE_EVENT(Q7AI_DLGCLIENT_CLIENT_EVENT, wxThreadEvent);

namespace {

// Caps how many models answer one prompt: with five dialog models on offer, the first three in the
// manager's order are taken.
constexpr std::size_t MAX_DIALOG_LLMS = 3;
const std::wstring AI_DIALOG_SOURCE = L"AI Dialog";

// Returns a reference to the static pointer, not a copy, so that `getInstance` can fill it and
// `resetInstance` can null it. Nothing is locked here, which is why access has to stay on the main
// thread.
AIDialogClient*& dialogClientInstance()
{
    static AIDialogClient* client = nullptr;
    return client;
}

// Null for a null dialog and for a dialog without a text, so callers test only the result.
std::shared_ptr<Document> dialogText(const std::shared_ptr<AIDialog>& dialog)
{
    return dialog ? std::static_pointer_cast<Document>(dialog->getDialogText()) : nullptr;
}

std::wstring tableText(const char* key)
{
    return languageString(key).ToStdWstring();
}

/// "AI_ERROR_LLM_DOES_NOT_ANSWER" with the model's name.
std::wstring doesNotAnswer(const LLM& llm)
{
    return wxString::Format(languageString("AI_ERROR_LLM_DOES_NOT_ANSWER"),
                            Converter::str2wxstr(llm.name))
        .ToStdWstring();
}

/// The error's description, with the model when known.
std::wstring defaultErrorText(const Q7Error& error, const std::shared_ptr<LLM>& llm)
{
    std::string described = error.toString().utf8_string();
    if (llm) {
        described += " by " + llm->toString();
    }
    return Converter::str2wstrReplacing(described);
}

bool isReasonOf(Q7ErrorReason reason, std::initializer_list<Q7ErrorReason> reasons)
{
    return std::find(reasons.begin(), reasons.end(), reason) != reasons.end();
}

// Tests the error's tag set as a bit mask, unlike the exact comparison with `getTagValue`. An
// error with tag set 6 matches a type of value 4, since 6 & 4 is 4, although its own tag value may
// be another one.
bool hasErrorTypeBit(const Q7Error& error, Q7ErrorType type)
{
    return (error.getTagSet() & static_cast<std::uint64_t>(type)) != 0;
}

}  // namespace

AIDialogClient* AIDialogClient::getInstance()
{
    if (dialogClientInstance() == nullptr) {
        dialogClientInstance() = new AIDialogClient();
    }
    return dialogClientInstance();
}

AIDialogClient* AIDialogClient::getInstanceIfCreated()
{
    return dialogClientInstance();
}

// Afterwards `getInstanceIfCreated` gives null and the next `getInstance` builds a fresh client.
// Pointers obtained earlier dangle, so callers must not keep them across a reset.
void AIDialogClient::resetInstance()
{
    delete dialogClientInstance();
    dialogClientInstance() = nullptr;
}

// Both constructors install an AIDialogStreamMessageHandler. `prepareLLMResponse` and
// `handleSuspendedLLM` cast the message handler to that type without a check, so another handler
// type here would break them.
AIDialogClient::AIDialogClient()
    : RegistryActionObserveable(6), AIStreamingSupport(new AIDialogStreamMessageHandler)
{
    connectComponents();
}

AIDialogClient::AIDialogClient(AIStreamingClient* client)
    : RegistryActionObserveable(6), AIStreamingSupport(client, new AIDialogStreamMessageHandler)
{
    connectComponents();
}

// Disconnects first, so that neither a queued event nor a dialog deletion can call into the object
// once its members are gone.
AIDialogClient::~AIDialogClient()
{
    disconnectComponents();
    m_sequences.clear();
}

void AIDialogClient::connectComponents()
{
    // Makes a repeated call harmless: a second binding would survive the single Unbind in
    // `disconnectComponents` and leave a handler pointing at a deleted client.
    if (m_connected) {
        return;
    }
    if (wxEvtHandler* handler = getEventHandler()) {
        handler->Bind(Q7AI_DLGCLIENT_CLIENT_EVENT, &AIDialogClient::onEvent, this);
    }
    AIDialogRegistry::actions.connect(AIDialogAction::BEFORE_DELETE,
                                      &AIDialogClient::onBeforeDialogDeleted, this,
                                      Subscription::forActive(true));
    m_connected = true;
}

void AIDialogClient::disconnectComponents()
{
    if (!m_connected) {
        return;
    }
    if (wxEvtHandler* handler = getEventHandler()) {
        // Unbind finds the binding only by the same event type, method and object as in
        // `connectComponents`; any difference would leave it in place.
        handler->Unbind(Q7AI_DLGCLIENT_CLIENT_EVENT, &AIDialogClient::onEvent, this);
    }
    AIDialogRegistry::actions.disconnect(AIDialogAction::BEFORE_DELETE,
                                         &AIDialogClient::onBeforeDialogDeleted, this);
    m_connected = false;
}

bool AIDialogClient::isDialogBusy(const std::shared_ptr<AIDialog>& dialog) const
{
    return dialog && m_sequences.count(dialog) != 0;
}

std::shared_ptr<AIDialogSequence>
AIDialogClient::findSequence(const std::shared_ptr<AIDialog>& dialog) const
{
    const auto found = m_sequences.find(dialog);
    return found == m_sequences.end() ? nullptr : found->second;
}

// Compares ids rather than pointers, so another Document object with the same id still finds its
// sequence. The map is keyed by dialog, hence the linear scan.
std::shared_ptr<AIDialogSequence>
AIDialogClient::findSequence(const std::shared_ptr<Document>& document) const
{
    if (!document) {
        return nullptr;
    }
    for (const auto& [dialog, sequence] : m_sequences) {
        const auto text = dialogText(dialog);
        if (text && text->getId() == document->getId()) {
            return sequence;
        }
    }
    return nullptr;
}

// Takes the ids of the first dialog models and compares them with the stored ids as lists, so a
// change of order alone counts as a change. Stored {4, 7} against wanted {4, 7, 9} places the
// message and stores the new list; an empty stored list is filled silently. The result is empty
// when the manager has no dialog model, which `beginSequence` turns into an error.
std::list<std::shared_ptr<LLM>>
AIDialogClient::determineRoundtripLLMs(const std::shared_ptr<AIDialog>& dialog)
{
    LLMManager* manager = LLMManager::getInstance();
    std::list<int> wanted;
    for (const auto& llm : manager->getLLMs(LLMType::DIALOG, std::nullopt)) {
        if (wanted.size() == MAX_DIALOG_LLMS) {
            break;
        }
        wanted.push_back(llm->id);
    }
    const std::list<int> stored = dialog->getLLMsToUse();
    if (stored != wanted) {
        if (!stored.empty()) {
            DocMessageUtil::getInstance()->placePermanentInfoMessage(
                tableText("AI_DIALOG_CONFIG_CHANGED"), dialogText(dialog),
                DocMessagePlacement::NEW_PARAGRAPH);
        }
        dialog->setLLMsToUse(wanted);
    }
    std::list<std::shared_ptr<LLM>> llms;
    // The ids were taken from the list just above: none is unknown, so none needs a refresh.
    for (const int id : dialog->getLLMsToUse()) {
        if (const auto llm = manager->doFindLLM(id); llm && *llm) {
            llms.push_back(*llm);
        }
    }
    return llms;
}

void AIDialogClient::startSequence(const std::shared_ptr<AIDialog>& dialog,
                                   const std::wstring& prompt)
{
    if (m_recording) {
        // Recorded before the text is checked, so the record also holds prompts for dialogs that
        // have no text and never start.
        m_started.push_back(Sequence{dialog, prompt});
    }
    const std::shared_ptr<Document> text = dialogText(dialog);
    if (!text) {
        return;
    }
    DocMessageUtil::getInstance()->removeTemporaryMessage(text);
    auto sequence = std::make_shared<AIDialogSequence>(dialog, prompt);
    // Registered before the preparation, which makes the dialog busy at once and lets a cancel
    // take effect during the wait. `emplace` does not replace an existing entry, so the caller
    // must ensure the dialog is not busy.
    m_sequences.emplace(dialog, sequence);
    // Shared between the connection function, which may fill it on a worker, and the main thread,
    // which reads it afterwards. The shared pointer keeps the string alive until both are done.
    auto createdId = std::make_shared<std::string>();
    // True means that preparation is under way and the callback goes on later; false means that
    // nothing is awaited and the sequence begins right here. In the callback the pointer
    // comparison matters: after a cancel the lookup gives null, and after a cancel plus a new
    // start it gives a different sequence, so the old one stays dead in both cases.
    if (prepareFirst(text, dialogConnection(dialog, createdId), true, [this, sequence, createdId] {
            adoptCreatedDialogId(sequence->getDialog(), *createdId);
            if (findSequence(sequence->getDialog()) == sequence) {
                beginSequence(sequence);
            }
        })) {
        return;
    }
    beginSequence(sequence);
}

// Builds the function that takes a fresh client to the dialog WebSocket. A known id leads straight
// from the root to the open call; without one, the dialog is created first. Only status 201 fills
// `createdId`; with any other status it stays empty and `adoptCreatedDialogId` then changes
// nothing.
std::function<void(const std::shared_ptr<Q7WebSocketClient>&)>
AIDialogClient::dialogConnection(const std::shared_ptr<AIDialog>& dialog,
                                 const std::shared_ptr<std::string>& createdId)
{
    // Made on a worker: the dialog is read here, on the main thread, and a new id is handed
    // back in `createdId` instead of being set by the worker.
    return [knownId = dialog->getDlgId(),
            createdId](const std::shared_ptr<Q7WebSocketClient>& client) {
        client->resourceGet("/");
        if (knownId.empty()) {
            client->resourcePost(hal::rel::dialogs, std::string());
            if (client->getLastResponse().getStatusCode() == 201) {
                *createdId = client->getStringValue("id");
            }
            // The WebSocket's link stands in the root, not in the answer to the POST.
            client->resourceGet("/");
        }
        client->open(hal::rel::aiDialogsWebSocket.name);
    };
}

// Takes the id only while the dialog has none, so calling it twice, or with an id from a second
// connection, cannot replace the id already in use.
void AIDialogClient::adoptCreatedDialogId(const std::shared_ptr<AIDialog>& dialog,
                                          const std::string& createdId)
{
    if (!createdId.empty() && dialog && dialog->getDlgId().empty()) {
        dialog->setDlgId(createdId);
    }
}

// Runs on the main thread, directly from `startSequence` or from its preparation callback. It
// first raises a failure kept from the preparation and sends it down the same path as a streaming
// error, then chooses the models and sends the first request. No model has been picked when these
// early errors are reported, so they carry a null model.
void AIDialogClient::beginSequence(const std::shared_ptr<AIDialogSequence>& sequence)
{
    const std::shared_ptr<AIDialog> dialog = sequence->getDialog();
    const std::shared_ptr<Document> text = dialogText(dialog);
    if (!text) {
        return;
    }
    try {
        throwPreparedModelFailure();
    } catch (const Poco::Net::HTTPException& exception) {
        auto error = std::make_shared<Q7RestError>(exception.code(), exception.message());
        // Lost connectivity is reported to the session and then still goes through `handleError`,
        // so the dialog's sequence is ended as well. The maintenance case returns early instead
        // and keeps the sequence registered.
        if (error->hasReason(Q7ErrorReason::Q7CE01)) {
            TranscriptionSession::get()->handleConnectivityLost();
        } else if (Q7ErrorUtil::isMaintenanceError(*error)) {
            // The session logs out; the dialog stays busy until the user cancels.
            TranscriptionSession::get()->handleMaintenance(*error, std::nullopt);
            return;
        }
        handleError(AIEventData{text, error, nullptr});
        return;
    } catch (const Poco::Net::MessageException&) {
        handleError(AIEventData{
            text, std::make_shared<Q7RestError>(Q7ErrorReason::RESPONSE_MALFORMED), nullptr});
        return;
    }
    const auto llms = determineRoundtripLLMs(dialog);
    if (llms.empty()) {
        handleError(AIEventData{
            text, std::make_shared<AIApplicationError>(Q7ErrorReason::NO_LLMS_OF_TYPE), nullptr});
        return;
    }
    // `start` has to come before `sendRequest`, which reads the current model from the sequence
    // and uses it without a null check.
    const std::shared_ptr<LLM> first = sequence->start(llms);
    notify(Q7AIDlgClientEvent::SEQUENCE_STARTED, AIEventData{text, nullptr, first});
    sendRequest(sequence, true);
}

// Builds the JSON for the current model from the original text, if there is one, the dialog text
// so far, and the pending prompt as a last user contribution. The prompt is added separately
// because it is not yet in the dialog text when this is called.
std::string AIDialogClient::requestMessage(const AIDialogSequence& sequence) const
{
    const std::shared_ptr<AIDialog>& dialog = sequence.getDialog();
    Conversation conversation;
    if (dialog->getOriginal()) {
        conversation.addText(dialog->getOriginal(), &Conversation::interviewOriginSelector,
                             &Conversation::personNameRangeModifier, 1, true);
    }
    conversation.addText(dialog->getDialogText(),
                         Conversation::dialogOriginSelector(
                             [dialog](const std::wstring& name) { return dialog->isLLM(name); }),
                         &Conversation::personNameRangeModifier, std::nullopt, false);
    // With an empty prompt the request consists of the existing texts alone, without an empty user
    // turn at its end.
    if (!sequence.getRequestUserPrompt().empty()) {
        conversation.addContribution(Conversation::Contribution{
            OriginType::USER, dialog->getUserName(), sequence.getRequestUserPrompt() + PAR_SIGN});
    }
    // `json_object_set_new` takes over the reference to each value, so the single `json_decref`
    // below releases the whole tree. The values must not be released on their own.
    json_t* object = json_object();
    json_object_set_new(object, "dialogId", json_string(dialog->getDlgId().c_str()));
    json_object_set_new(object, "llmId", json_integer(sequence.getActualLLM()->id));
    json_object_set_new(object, "conversation", conversation.toJson());
    std::string message = Converter::json2str(object);
    json_decref(object);
    return message;
}

// Sends the pending prompt to the sequence's current model. The method may leave early and be
// entered again from the top, once a connection is prepared or the terms are accepted, so the
// prompt is written into the document only on the paths that do not come back. `mayConfirmTerms`
// is false on the retry after acceptance, which keeps a repeated terms error from asking the user
// again and again.
void AIDialogClient::sendRequest(const std::shared_ptr<AIDialogSequence>& sequence,
                                 bool mayConfirmTerms)
{
    const std::shared_ptr<AIDialog> dialog = sequence->getDialog();
    const std::shared_ptr<Document> text = dialogText(dialog);
    const std::shared_ptr<LLM> llm = sequence->getActualLLM();
    const std::wstring prompt = sequence->getRequestUserPrompt();
    DocMessageUtil::getInstance()->removeTemporaryMessage(text);
    std::shared_ptr<Person> person;
    // Done before the preparation below, possibly twice for one request. That is harmless, since
    // the second pass finds the person by name.
    if (!prompt.empty()) {
        person = findOrCreateUserPerson(dialog, text);
    }
    // A suspended model needs no connection. The prompt is still appended, so that the document
    // shows the question above the message about the missing answer.
    if (llm->suspensionStatus != LlmSuspensionStatus::NONE) {
        appendUserPromptToDialog(text, prompt, person);
        handleSuspendedLLM(sequence);
        return;
    }
    auto createdId = std::make_shared<std::string>();
    // As in `startSequence`, true means that the callback re-enters this method later, and only if
    // the same sequence is still registered. Up to this point nothing has been inserted into the
    // dialog text, so the second pass does not duplicate anything.
    if (prepareFirst(text, dialogConnection(dialog, createdId), false,
                     [this, sequence, mayConfirmTerms, createdId] {
                         adoptCreatedDialogId(sequence->getDialog(), *createdId);
                         if (findSequence(sequence->getDialog()) == sequence) {
                             sendRequest(sequence, mayConfirmTerms);
                         }
                     })) {
        return;
    }
    AIStreamingClient::DocumentWebSocketInfo& info =
        getStreamingClient()->findOrCreateWebSocketClient(text,
                                                          dialogConnection(dialog, createdId));
    // The connection function may have run inside the call above. The id must reach the dialog
    // before `requestMessage` reads it, or the request would go out with an empty dialog id.
    adoptCreatedDialogId(dialog, *createdId);
    if (!info.client) {
        // Copied because `info` refers to an entry owned by the streaming client, while the value
        // is still needed through the confirmation that follows.
        const std::optional<Q7RestError> termsError = info.termsError;
        if (mayConfirmTerms && termsError && termsError->getReasonStr() == "Q7E15") {
            if (TermsConfirmation::get().confirmAGBFromError(*termsError, nullptr, true, false) ==
                TermsConfirmation::ACCEPTED) {
                sendRequest(sequence, false);
                return;
            }
            // Declined terms end the sequence without an error text in the document; listeners get
            // REQUEST_ABORTED with a null error.
            cancelRequest(text);
            notify(Q7AIDlgClientEvent::REQUEST_ABORTED, AIEventData{text, nullptr, llm});
            return;
        }
        if (termsError) {
            handleError(AIEventData{text, std::make_shared<Q7RestError>(*termsError), llm});
        }
        return;
    }
    // Must be built before the prompt is appended: the message contains the dialog text plus the
    // prompt, so the other order would send the prompt twice.
    const std::string message = requestMessage(*sequence);
    appendUserPromptToDialog(text, prompt, person);
    // Follows the prompt, so that the model's turn is set up below the user's. It also has to
    // precede `send`, because the handler needs the sequence before the first piece of the answer
    // arrives.
    prepareLLMResponse(sequence);
    DocMessageUtil::getInstance()->placeTemporaryStatusMessage(AIStatus::WAITING_FOR_RESPONSE, text,
                                                               DocMessagePlacement::SAME_LINE);
    getStreamingClient()->send(text, message, [](const std::shared_ptr<Q7WebSocketClient>&) {});
}

// Looks for a person of the text with exactly the user's name and creates one by command if there
// is none. The command's result is not used, so the new person is picked up as the project's most
// recent one, which relies on the lookup following immediately. The last fallback builds a Person
// directly, so the result is never null.
std::shared_ptr<Person>
AIDialogClient::findOrCreateUserPerson(const std::shared_ptr<AIDialog>& dialog,
                                       const std::shared_ptr<Document>& text)
{
    const std::wstring name = dialog->getUserName();
    for (const auto& person : PersonRegistry::getPersons(text)) {
        if (person && person->getName() == name) {
            return person;
        }
    }
    PersonCommand::createNewPersonCommand(name, text)->fireAndForget();
    if (auto recent = PersonRegistry::getRecent(text->getProject())) {
        return recent;
    }
    return std::make_shared<Person>(name, text, text->getProject());
}

void AIDialogClient::appendUserPromptToDialog(const std::shared_ptr<Document>& text,
                                              const std::wstring& prompt,
                                              const std::shared_ptr<Person>& person)
{
    if (prompt.empty()) {
        return;
    }
    // May lengthen the text, so `start` is measured only afterwards.
    AIDialogStreamMessageHandler::ensureContributionStartsOnNewParagraph(text);
    const int start = text->getContentLength();
    DocumentCommand::createInsertPlainTextCommand(text, start, PERSON_STRING, {})->fireAndForget();
    // The person's range covers one character, the first of the inserted mark: with `start` at 120
    // it is Range(120, 1). Without a person the mark stays unassigned.
    if (person) {
        CommandChain chain(text->getProject(), -1);
        PersonRangeSteps::chainInsertPersonRange(chain, person, text, Range(start, 1),
                                                 MergeIntent{1, 1});
        chain.fire();
    }
    // Bold runs from `start` to the current end. It is applied before the prompt is inserted, so
    // the range takes in the mark and not the prompt; moving it down would make the whole turn
    // bold.
    StylingCommand::createInsertCommand(text, Range(start, text->getContentLength() - start),
                                        Style::BOLD)
        ->fireAndForget();
    DocumentCommand::createInsertPlainTextCommand(text, text->getContentLength(), prompt,
                                                  DocumentUtils::getParagraphSeparators(prompt))
        ->fireAndForget();
    DocumentCommand::createInsertPlainLineBreakCommand(text, text->getContentLength())
        ->fireAndForget();
}

// The handler must know the sequence before `prepareResponse` opens the model's turn, so the two
// calls keep this order. The cast relies on the handler type set in the constructors.
void AIDialogClient::prepareLLMResponse(const std::shared_ptr<AIDialogSequence>& sequence)
{
    const auto text = dialogText(sequence->getDialog());
    auto* handler = static_cast<AIDialogStreamMessageHandler*>(getMessageHandler());
    handler->addDialogSequence(text, sequence);
    handler->prepareResponse(text, sequence->getActualLLM());
}

void AIDialogClient::doOnBeginResponse(const AIEventData& data)
{
    notify(Q7AIDlgClientEvent::BEGIN_RESPONSE, AIEventData{data.document, nullptr, data.llm});
}

// Finishes one model's answer. The meta info comes first because it reads the current model and
// the start of its answer from the sequence, and `continueOrFinishSequence` moves both on. The
// success flag is also set before going on: it decides whether a later failure or cancel keeps the
// user's prompt in the document.
void AIDialogClient::doOnEndResponse(const AIEventData& data)
{
    if (!data.document) {
        return;
    }
    createMetaInfo(data.document);
    const auto sequence = findSequence(data.document);
    if (!sequence) {
        return;
    }
    sequence->setAnyLLMSucceeded(true);
    notify(Q7AIDlgClientEvent::END_RESPONSE,
           AIEventData{data.document, nullptr, sequence->getActualLLM()});
    continueOrFinishSequence(sequence);
}

// Marks the text from the start of the answer to the document's end with the model that wrote it.
// An answer starting at 300 in a text of 450 gives Range(300, 150). A negative start means that no
// answer content was begun, and nothing is marked.
void AIDialogClient::createMetaInfo(const std::shared_ptr<Document>& text)
{
    const auto sequence = findSequence(text);
    if (!sequence || sequence->getActualResponseContentStart() < 0) {
        return;
    }
    const int start = sequence->getActualResponseContentStart();
    const auto metaInfo = MetaInfoRegistry::createAndInsertAIMetaInfo(
        sequence->getActualLLM(), sequence->getDialog()->getProject());
    PersonRangeSteps::fireNewMetaInfoRange(
        metaInfo, text, Range(start, text->getContentLength() - start), MergeIntent{1, 1});
}

void AIDialogClient::continueOrFinishSequence(const std::shared_ptr<AIDialogSequence>& sequence)
{
    // Kept before `nextLLM` advances the sequence, so that REQUEST_FINISHED names the model that
    // ran last.
    const std::shared_ptr<LLM> last = sequence->getActualLLM();
    if (sequence->nextLLM()) {
        sendRequest(sequence, true);
        return;
    }
    // Removed before the event is queued, so a listener of REQUEST_FINISHED finds the dialog free
    // and may start the next prompt.
    m_sequences.erase(sequence->getDialog());
    notify(Q7AIDlgClientEvent::REQUEST_FINISHED,
           AIEventData{dialogText(sequence->getDialog()), nullptr, last});
}

// Gives a suspended model a turn in the document without sending anything: the response is
// prepared and closed again at once, the handler forgets the sequence, and an LLM_SUSPENDED error
// goes to `handleError`, which skips the model. That in turn leads to the next model, so several
// suspended ones in a row are passed over one by one.
void AIDialogClient::handleSuspendedLLM(const std::shared_ptr<AIDialogSequence>& sequence)
{
    const auto text = dialogText(sequence->getDialog());
    prepareLLMResponse(sequence);
    auto* handler = static_cast<AIDialogStreamMessageHandler*>(getMessageHandler());
    handler->forceCleanup(text);
    handler->removeDialogSequence(text);
    const std::shared_ptr<LLM> llm = sequence->getActualLLM();
    auto error = std::make_shared<AIApplicationError>(Q7ErrorReason::LLM_SUSPENDED);
    error->setMessage(llm ? doesNotAnswer(*llm) : tableText("AI_ERROR_NO_LLM_ANSWERED"));
    handleError(AIEventData{text, error, llm});
}

void AIDialogClient::onStreamingError(const AIEventData& data)
{
    handleError(data);
}

// Decides what a failure means for the sequence. `abortSequence` is for failures that end it as a
// whole, `skipLLM` for those that concern the current model only. Errors without a document, or
// for a dialog whose sequence is already gone, are dropped before anything is logged.
void AIDialogClient::handleError(const AIEventData& data)
{
    if (!data.document || !data.error) {
        return;
    }
    const auto sequence = findSequence(data.document);
    if (!sequence) {
        return;
    }
    const std::shared_ptr<LLM> llm = sequence->getActualLLM();
    // Both models must be known for this test, so an error without a model counts as one of the
    // current model.
    if (data.llm && llm && data.llm != llm) {
        return;  // from a model the sequence has already left
    }
    const std::shared_ptr<Document> text = dialogText(sequence->getDialog());
    const Q7Error& error = *data.error;
    Q7ErrorUtil::logError(AI_DIALOG_SOURCE, data.error, llm);
    refreshLLMsIfRemoteSuspensionLikely(data.error);
    // The model can be null for errors raised before `start`; the texts then leave out its name.
    const std::wstring fallback = defaultErrorText(error, llm);
    const std::wstring notAnswered = llm ? doesNotAnswer(*llm) : fallback;
    // Uses the dialog's own text, which may be a different object from `data.document` with the
    // same id. It also holds the model, so the event stays complete after the sequence has been
    // removed.
    const AIEventData aborted{text, data.error, llm};
    const Q7ErrorReason reason = error.getReason();
    const Q7ErrorType type = error.getTagValue();

    if (type == Q7ErrorType::AIApplicationError && reason == Q7ErrorReason::NO_LLMS_OF_TYPE) {
        abortSequence(sequence, text, aborted, tableText("AI_ERROR_NO_MATCHING_LLM"));
    } else if (type == Q7ErrorType::RestError) {
        const auto& restError = static_cast<const Q7RestError&>(error);
        if (Q7ErrorUtil::isMaintenanceError(restError)) {
            // Stays empty when the error has no request context or client; the status manager then
            // gets no waiting time.
            std::optional<int> retry;
            const auto& context = restError.getRequestContext();
            if (context && context->client) {
                retry = context->client->getLastResponse().getRetryAfterSeconds();
            }
            StatusManager::getInstance()->reportAIDialogUnavailable(restError, retry);
        }
        abortSequence(
            sequence, text, aborted,
            Q7ErrorUtil::formattedMessageFor(error, "Q7X_", "AI_ERROR_TECHNICAL_PROBLEMS"));
    } else if (type == Q7ErrorType::WebSocketError) {
        // A failing connection is not tied to one model, so the sequence ends instead of trying
        // the next. The other WebSocket errors below skip the current model, and differ only in
        // the message shown.
        if (isReasonOf(reason, {Q7ErrorReason::WS_CONNECT_FAILED, Q7ErrorReason::WS_HOST_NOT_FOUND,
                                Q7ErrorReason::WS_RCV_FAILED_BY_EXCEPTION,
                                Q7ErrorReason::WS_SEND_FAILED_BY_EXCEPTION})) {
            abortSequence(sequence, text, aborted, tableText("AI_ERROR_CHECK_INTERNET_CONNECTION"));
        } else if (Q7ErrorUtil::isClosedWithErrorCode(error)) {
            skipLLM(sequence, text, tableText("AI_ERROR_ANSWER_ENDED_WITH_ERROR"));
        } else if (isReasonOf(reason, {Q7ErrorReason::WS_CLOSED_BY_ERROR, Q7ErrorReason::WS_TIMEOUT,
                                       Q7ErrorReason::RESPONSE_MALFORMED})) {
            skipLLM(sequence, text, notAnswered);
        } else {
            skipLLM(sequence, text, fallback);
        }
    } else if (type == Q7ErrorType::AIApplicationError && reason == Q7ErrorReason::LLM_SUSPENDED) {
        // Reached through `handleSuspendedLLM`. The text is built anew here from the model's name,
        // not taken from the message set on the error.
        skipLLM(sequence, text, notAnswered);
    } else if (hasErrorTypeBit(error, Q7ErrorType::AIWebSocketError)) {
        const auto* aiError = dynamic_cast<const AIWebSocketError*>(&error);
        // Stays UNKNOWN when the error has the type bit but is not an AIWebSocketError object; the
        // reason alone then decides.
        const BrokerResponseCode code =
            aiError ? aiError->getBrokerResponseCode() : BrokerResponseCode::UNKNOWN;
        // Tested before the broker code, so the order matters: a CONTEXT_LENGTH_EXCEEDED with
        // API_ERROR aborts with the error's own message, although API_ERROR by itself would skip
        // the model.
        if (isReasonOf(reason, {Q7ErrorReason::BAD_REQUEST, Q7ErrorReason::CONTEXT_LENGTH_EXCEEDED,
                                Q7ErrorReason::CONTENT_POLICY_VIOLATION,
                                Q7ErrorReason::CONTENT_GENERATION_CANCELLED,
                                Q7ErrorReason::RATE_LIMIT_EXCEEDED})) {
            abortSequence(sequence, text, aborted, error.getFormattedMessage().ToStdWstring());
        } else if ((code == BrokerResponseCode::BROKER_ERROR &&
                    isReasonOf(reason,
                               {Q7ErrorReason::NOT_FOUND, Q7ErrorReason::NO_ACTIVE_KEY,
                                Q7ErrorReason::INCORRECT_API_KEY, Q7ErrorReason::ENGINE_OVERLOADED,
                                Q7ErrorReason::SERVER_ERROR,
                                Q7ErrorReason::SERVICE_UNAVAILABLE})) ||
                   code == BrokerResponseCode::API_ERROR) {
            skipLLM(sequence, text, notAnswered);
        } else {
            skipLLM(sequence, text, fallback);
        }
    } else {
        abortSequence(sequence, text, aborted, tableText("AI_ERROR_TECHNICAL_PROBLEMS"));
    }
}

void AIDialogClient::abortSequence(const std::shared_ptr<AIDialogSequence>& /*sequence*/,
                                   const std::shared_ptr<Document>& text, const AIEventData& data,
                                   const std::wstring& message)
{
    // Comes before the message, since the cleanup in `doRequestCancelled` deletes up to the end of
    // the text and could take a message placed earlier with it.
    cancelRequest(text);
    DocMessageUtil::getInstance()->placeTemporaryErrorMessage(message, text,
                                                              DocMessagePlacement::SAME_LINE);
    notify(Q7AIDlgClientEvent::REQUEST_ABORTED, data);
}

// Drops the model's partial answer and goes on. If models A, B and C are asked and B fails, B's
// turn gets a permanent message and C is asked next. If none has answered and none is left, the
// user's turn is deleted too, the prompt is given back, and a temporary message says that no model
// answered. That case also ends in `continueOrFinishSequence`, with REQUEST_FINISHED rather than
// REQUEST_ABORTED.
void AIDialogClient::skipLLM(const std::shared_ptr<AIDialogSequence>& sequence,
                             const std::shared_ptr<Document>& text, const std::wstring& message)
{
    cleanupContent(text, sequence->getActualResponseContentStart());
    if (sequence->isAnyLLMSucceeded() || sequence->hasNextLLM()) {
        DocMessageUtil::getInstance()->placePermanentErrorMessage(message, text,
                                                                  DocMessagePlacement::SAME_LINE);
    } else {
        cleanupContent(text, sequence->getUserPromptOffset());
        restoreUserPrompt(sequence->getDialog());
        DocMessageUtil::getInstance()->placeTemporaryErrorMessage(
            tableText("AI_ERROR_NO_LLM_ANSWERED"), text, DocMessagePlacement::SAME_LINE);
    }
    continueOrFinishSequence(sequence);
}

void AIDialogClient::cancelSequence(const std::shared_ptr<AIDialog>& dialog)
{
    // Cancels are recorded even when the dialog has no running sequence.
    if (m_recording) {
        m_cancelled.push_back(dialog);
    }
    const auto sequence = findSequence(dialog);
    if (!sequence) {
        return;
    }
    // Read before `cancelRequest`, because the event still needs the model and the text after the
    // sequence has left the map.
    const std::shared_ptr<LLM> llm = sequence->getActualLLM();
    const auto text = dialogText(dialog);
    cancelRequest(text);
    m_sequences.erase(dialog);  // also when the dialog lost its text
    notify(Q7AIDlgClientEvent::SEQUENCE_CANCELLED, AIEventData{text, nullptr, llm});
}

void AIDialogClient::cancelAllSequences()
{
    // Collects the dialogs first, since `cancelSequence` erases from the map and would invalidate
    // an iterator running over it.
    std::vector<std::shared_ptr<AIDialog>> dialogs;
    dialogs.reserve(m_sequences.size());
    for (const auto& [dialog, sequence] : m_sequences) {
        dialogs.push_back(dialog);
    }
    for (const std::shared_ptr<AIDialog>& dialog : dialogs) {
        cancelSequence(dialog);
    }
}

// Brings the document back to its last complete state. After at least one answer, only the current
// model's contribution is cut off and the prompt with the earlier answers stays. Without any
// answer, everything from the prompt on goes and the prompt is restored for the user. Erasing the
// entry makes a second call find nothing.
void AIDialogClient::doRequestCancelled(const std::shared_ptr<Document>& document)
{
    const auto sequence = findSequence(document);
    if (!sequence) {
        return;
    }
    if (sequence->isAnyLLMSucceeded()) {
        cleanupContent(document, sequence->getActualContributionStart());
    } else {
        cleanupContent(document, sequence->getUserPromptOffset());
        restoreUserPrompt(sequence->getDialog());
    }
    m_sequences.erase(sequence->getDialog());
}

// With a text of 200 characters, position 150 deletes Range(150, 50). A null text counts as length
// 0, so no position qualifies and no command is created.
void AIDialogClient::cleanupContent(const std::shared_ptr<Document>& text, int position)
{
    const int length = text ? text->getContentLength() : 0;
    if (position >= 0 && position < length) {
        DocumentCommand::createDeleteContentCommand(text, Range(position, length - position))
            ->fireAndForget();
    }
}

void AIDialogClient::restoreUserPrompt(const std::shared_ptr<AIDialog>& dialog)
{
    const auto& prompt = dialog ? dialog->getUserPrompt() : nullptr;
    const std::shared_ptr<Project> project = prompt ? prompt->getProject() : nullptr;
    // The check keeps this from undoing some other edit, such as one the user made in the prompt
    // after it was cleared; in that case nothing is restored.
    if (project && CommandRegistry::undoHasContext(project, 1)) {
        CommandRegistry::undo(project);
    }
}

void AIDialogClient::showErrorMessage(const std::shared_ptr<Document>& text,
                                      const std::wstring& message)
{
    DocumentCommand::createInsertPlainTextCommand(text, text->getContentLength(), message, {})
        ->fireAndForget();
}

// Only dialogs of the active project are handled. The request is cancelled before the entry is
// erased, because `doRequestCancelled` finds the sequence through the map. Returning NEXT_SLOT
// lets the other subscribers of the deletion run.
SlotResult AIDialogClient::onBeforeDialogDeleted(AIDialogActionData data)
{
    if (data.item && data.item->getProject() == Project::getActiveProject()) {
        if (const auto text = dialogText(data.item)) {
            cancelRequest(text);
        }
        m_sequences.erase(data.item);
    }
    return SlotResult::NEXT_SLOT;
}

void AIDialogClient::notify(Q7AIDlgClientEvent event, const AIEventData& data)
{
    wxEvtHandler* handler = getEventHandler();
    // Without an event handler the event is dropped, not delivered directly.
    if (handler == nullptr) {
        return;
    }
    auto* posted = new wxThreadEvent(Q7AI_DLGCLIENT_CLIENT_EVENT);
    posted->SetInt(static_cast<int>(event));
    posted->SetPayload(data);
    // `QueueEvent` takes ownership of the event, so it must be allocated on the heap and neither
    // used nor deleted after this.
    handler->QueueEvent(posted);
}

void AIDialogClient::onEvent(wxThreadEvent& event)
{
    AIEventData data = event.GetPayload<AIEventData>();
    // Names the base class because a plain `notify` would call this class's own version, which
    // queues the event again and would never reach the listeners.
    RegistryActionObserveable::notify(static_cast<Q7AIDlgClientEvent>(event.GetInt()), data);
}

void AIDialogClient::setBusy(const std::shared_ptr<AIDialog>& dialog, bool busy)
{
    if (!dialog) {
        return;
    }
    if (busy) {
        // The sequence is never started, so nothing is sent. An entry that is already there stays
        // as it is.
        m_sequences.emplace(dialog, std::make_shared<AIDialogSequence>(dialog, std::wstring()));
    } else {
        m_sequences.erase(dialog);
    }
}

// Drops running sequences without cancelling requests, cleaning documents or queuing events, and
// leaves the recording switched as it was.
void AIDialogClient::reset()
{
    m_started.clear();
    m_cancelled.clear();
    m_sequences.clear();
}

// Clears both lists in either direction: switching on starts with an empty record, and switching
// off discards it, so results have to be read before that.
void AIDialogClient::recordRequests(bool record)
{
    m_recording = record;
    m_started.clear();
    m_cancelled.clear();
}
