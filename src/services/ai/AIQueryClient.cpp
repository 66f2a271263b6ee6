/*
 * Sends a conversation to one language model over a web socket per document and follows the answer
 * until it ends, fails or is cancelled. The prompt and the typed form choose a model and end in
 * the `sendQuery` overload that takes one, which checks it, gets the connection, prepares the
 * document and sends. `m_queryStates` holds one entry per document from then on, and the stream
 * callbacks use it to find the model and to ignore documents without a query. Whichever path ends
 * a query erases its entry. Events go through the event handler's queue and reach the listeners
 * from `onEvent`.
 */
#include "services/ai/AIQueryClient.h"

#include "commands/PersonRangeSteps.h"
#include "data/AIMetaInfo.h"
#include "data/Document.h"
#include "data/LLM.h"
#include "data/MetaInfoRegistry.h"
#include "services/ai/AIStreamingClient.h"
#include "services/ai/AnswerStreamHandlers.h"
#include "services/ai/DocMessageUtil.h"
#include "services/ai/LLMManager.h"
#include "services/ai/TermsConfirmation.h"
#include "services/transport/Q7ErrorUtil.h"
#include "services/transport/Q7WebSocketClient.h"
#include "services/transport/StatusManager.h"
#include "services/transport/TranscriptionSession.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"

#include <Poco/Net/NetException.h>
#include <jansson.h>
#include <wx/event.h>

wxDEFINE_EVENT(Q7AI_QUERYCLIENT_CLIENT_EVENT, wxThreadEvent);

namespace {

// Returns a reference to the pointer, so that creating and resetting can assign it.
AIQueryClient*& instance()
{
    static AIQueryClient* client = nullptr;
    return client;
}

// Handed to both `prepareFirst` and `findOrCreateWebSocketClient`, so that a connection is opened
// the same way on either path.
void connectQuery(const std::shared_ptr<Q7WebSocketClient>& client)
{
    client->resourceGet("/");
    client->open("aiQueryWebSocket");
}

}  // namespace

AIQueryClient* AIQueryClient::getInstance()
{
    if (instance() == nullptr) {
        instance() = new AIQueryClient();
    }
    return instance();
}

AIQueryClient* AIQueryClient::getInstanceIfCreated()
{
    return instance();
}

void AIQueryClient::resetInstance()
{
    // Deleting null does nothing, so a reset without a client is allowed; the next `getInstance`
    // builds a new one.
    delete instance();
    instance() = nullptr;
}

AIQueryClient::AIQueryClient()
    : RegistryActionObserveable(5), AIStreamingSupport(new AIImpulsStreamMessageHandler)
{
    // `notify` only queues on this handler; without the binding no event would get to `onEvent`
    // and the listeners.
    getEventHandler()->Bind(Q7AI_QUERYCLIENT_CLIENT_EVENT, &AIQueryClient::onEvent, this);
}

AIQueryClient::AIQueryClient(AIStreamingClient* client)
    : RegistryActionObserveable(5), AIStreamingSupport(client, new AIImpulsStreamMessageHandler)
{
    getEventHandler()->Bind(Q7AI_QUERYCLIENT_CLIENT_EVENT, &AIQueryClient::onEvent, this);
}

AIQueryClient::~AIQueryClient()
{
    // The binding holds a bare `this`, so it has to go before the object does. The handler may
    // already be gone by then.
    if (wxEvtHandler* handler = getEventHandler()) {
        handler->Unbind(Q7AI_QUERYCLIENT_CLIENT_EVENT, &AIQueryClient::onEvent, this);
    }
}

std::string AIQueryClient::requestMessage(const LLM& llm, const Conversation& conversation)
{
    json_t* object = json_object();
    // `json_object_set_new` takes over the reference of the value, so releasing the outer object
    // at the end frees the members too.
    json_object_set_new(object, "llmId", json_integer(llm.id));
    json_object_set_new(object, "conversation", conversation.toJson());
    std::string message = Converter::json2str(object);
    json_decref(object);
    return message;
}

bool AIQueryClient::loadModels(const std::shared_ptr<Document>& document)
{
    // A failure thrown here becomes an event and the result false; exceptions of types not caught
    // below pass on to the caller.
    try {
        throwPreparedModelFailure();
        return true;
    } catch (const Poco::Net::HTTPException& exception) {
        auto error = std::make_shared<Q7RestError>(exception.code(), exception.message());
        // Lost connectivity is reported to the session and still posted as an error of this query,
        // whereas maintenance goes to the session alone and returns without an event.
        if (error->hasReason(Q7ErrorReason::Q7CE01)) {
            TranscriptionSession::get()->handleConnectivityLost();
        } else if (Q7ErrorUtil::isMaintenanceError(*error)) {
            TranscriptionSession::get()->handleMaintenance(*error, std::nullopt);
            return false;
        }
        postError(document, error);
    } catch (const Poco::Net::MessageException&) {
        postError(document, std::make_shared<Q7RestError>(Q7ErrorReason::RESPONSE_MALFORMED));
    }
    return false;
}

std::shared_ptr<LLM> AIQueryClient::sendQuery(const std::shared_ptr<Document>& document,
                                              const std::wstring& prompt, bool shortImpulse,
                                              bool mayConfirmTerms)
{
    // Recorded before any check, so a query that is refused later is listed as well. The record
    // holds the document weakly and does not keep it alive.
    if (m_recording) {
        m_sent.push_back(Query{document, prompt, shortImpulse});
    }
    // The lambda copies its values because the reference parameters may be gone when it runs; the
    // copied pointer keeps the document alive until then. True means the lambda does the sending,
    // so nothing may be sent here.
    if (prepareFirst(document, &connectQuery, true, [=, this] {
            sendPreparedPrompt(document, prompt, shortImpulse, mayConfirmTerms);
        })) {
        return nullptr;
    }
    return sendPreparedPrompt(document, prompt, shortImpulse, mayConfirmTerms);
}

std::shared_ptr<LLM> AIQueryClient::sendPreparedPrompt(const std::shared_ptr<Document>& document,
                                                       const std::wstring& prompt,
                                                       bool shortImpulse, bool mayConfirmTerms)
{
    if (!loadModels(document)) {
        return nullptr;
    }
    const LLMManager::LLMList models = LLMManager::getInstance()->getLLMs(
        shortImpulse ? LLMType::IMPULSE_SHORT : LLMType::IMPULSE, std::nullopt);
    // `front` on an empty list is undefined, so this check must stay ahead of the send.
    if (models.empty()) {
        postError(document, std::make_shared<AIApplicationError>(Q7ErrorReason::NO_LLMS_OF_TYPE));
        return nullptr;
    }
    Conversation conversation;
    // The prompt becomes a conversation of a single user contribution, so both forms share one
    // request format.
    conversation.addContribution(
        Conversation::Contribution{OriginType::USER, languageString("YOU").ToStdWstring(), prompt});
    return sendQuery(document, models.front(), conversation, mayConfirmTerms);
}

std::shared_ptr<LLM> AIQueryClient::sendQuery(const std::shared_ptr<Document>& document,
                                              const Conversation& conversation, LLMType type,
                                              std::optional<LLMCategory> category)
{
    if (m_recording) {
        m_conversations.push_back(ConversationQuery{document, conversation, type, category});
    }
    // As with the prompt form, everything is captured by value for a later run, including the
    // whole conversation.
    if (prepareFirst(document, &connectQuery, true, [=, this] {
            sendPreparedConversation(document, conversation, type, category);
        })) {
        return nullptr;
    }
    return sendPreparedConversation(document, conversation, type, category);
}

std::shared_ptr<LLM>
AIQueryClient::sendPreparedConversation(const std::shared_ptr<Document>& document,
                                        const Conversation& conversation, LLMType type,
                                        std::optional<LLMCategory> category)
{
    if (!loadModels(document)) {
        return nullptr;
    }
    const LLMManager::LLMList models = LLMManager::getInstance()->getLLMs(type, category);
    if (models.empty()) {
        postError(document, std::make_shared<AIApplicationError>(Q7ErrorReason::NO_LLMS_OF_TYPE));
        return nullptr;
    }
    // This form has no parameter for the terms, so it always allows asking the user about them.
    return sendQuery(document, models.front(), conversation, true);
}

std::shared_ptr<LLM> AIQueryClient::sendQuery(const std::shared_ptr<Document>& document,
                                              const std::shared_ptr<LLM>& llm,
                                              const Conversation& conversation,
                                              bool mayConfirmTerms)
{
    if (!llm) {
        postError(document, std::make_shared<AIApplicationError>(Q7ErrorReason::NO_LLMS_OF_TYPE));
        return nullptr;
    }
    // Checked before any connection is made. The error names the model in its text and also
    // carries it in the event.
    if (llm->suspensionStatus != LlmSuspensionStatus::NONE) {
        auto error = std::make_shared<AIApplicationError>(Q7ErrorReason::LLM_SUSPENDED);
        error->setMessage(wxString::Format(languageString("AI_ERROR_LLM_DOES_NOT_ANSWER"),
                                           Converter::str2wxstr(llm->name)));
        postError(document, error, llm);
        return nullptr;
    }
    // The lambda enters this same overload again, so the model is checked anew once the
    // preparation is done. The returned model then means accepted, not yet sent.
    if (prepareFirst(document, &connectQuery, false,
                     [=, this] { sendQuery(document, llm, conversation, mayConfirmTerms); })) {
        return llm;
    }
    AIStreamingClient::DocumentWebSocketInfo& info =
        getStreamingClient()->findOrCreateWebSocketClient(document, &connectQuery);
    if (!info.client) {
        // A copy, because `info` refers to the streaming client's own entry, which may change
        // while the user is being asked.
        const std::optional<Q7RestError> termsError = info.termsError;
        if (mayConfirmTerms && termsError && termsError->getReasonStr() == "Q7E15") {
            switch (
                TermsConfirmation::get().confirmAGBFromError(*termsError, nullptr, true, false)) {
            case TermsConfirmation::ACCEPTED:
                // The retry passes false, so the user is asked at most once per query; if the
                // server still demands the terms, that error is posted below.
                return sendQuery(document, llm, conversation, false);
            case TermsConfirmation::REFUSED:
                postError(document, std::make_shared<AIApplicationError>(
                                        Q7ErrorReason::TERMS_AND_CONDITIONS_NOT_CONFIRMED));
                return nullptr;
            // An outcome other than accepted or refused ends the query without an event.
            default:
                return nullptr;
            }
        }
        if (termsError) {
            postError(document, std::make_shared<Q7RestError>(*termsError));
        }
        return nullptr;
    }
    const std::string message = requestMessage(*llm, conversation);
    // The entry has to exist before the first frame comes, since the response callbacks ignore a
    // document without one. A further query on the same document overwrites it.
    QueryState& state = m_queryStates[document];
    state.llm = llm;
    notify(Q7AIQueryClientEvent::REQUEST_STARTED, AIEventData{document, nullptr, llm});
    getMessageHandler()->prepareResponse(document, llm);
    if (auto* handler = dynamic_cast<DefaultStreamMessageHandler*>(getMessageHandler())) {
        // Asked for after `prepareResponse`, which sets up the answer in the document. It is -1
        // when the handler is of another type or knows no start.
        state.responseContentStart = handler->getResponseContentStart(document).value_or(-1);
    }
    DocMessageUtil::getInstance()->placeTemporaryStatusMessage(
        AIStatus::WAITING_FOR_RESPONSE, document, DocMessagePlacement::SAME_LINE);
    // Sent last, so the entry, the document and the status message are in place before an answer
    // can arrive.
    getStreamingClient()->send(document, message, [](const std::shared_ptr<Q7WebSocketClient>&) {});
    return llm;
}

void AIQueryClient::cancelQuery(const std::shared_ptr<Document>& document)
{
    const auto found = m_queryStates.find(document);
    if (found == m_queryStates.end()) {
        return;
    }
    // Copied first, because `doRequestCancelled` erases the entry and the event still needs the
    // model.
    const std::shared_ptr<LLM> llm = found->second.llm;
    cancelRequest(document);
    notify(Q7AIQueryClientEvent::REQUEST_CANCELLED, AIEventData{document, nullptr, llm});
}

void AIQueryClient::cancelAllQueries()
{
    // The documents are copied out because ending a query erases its map entry, which would
    // invalidate the iterator of a loop over the map.
    std::vector<std::shared_ptr<Document>> documents;
    documents.reserve(m_queryStates.size());
    for (const auto& [document, state] : m_queryStates) {
        documents.push_back(document);
    }
    for (const std::shared_ptr<Document>& document : documents) {
        interruptQuery(document);
    }
}

void AIQueryClient::interruptQuery(const std::shared_ptr<Document>& document)
{
    const auto found = m_queryStates.find(document);
    if (found == m_queryStates.end()) {
        return;
    }
    // A copy by value, since the entry may be erased by the calls below while its model and start
    // are still needed.
    const QueryState state = found->second;
    // The text that came stays, ended by the note or completed when it had come whole; frames
    // that had not been written yet go with the connection.
    auto* handler = dynamic_cast<DefaultStreamMessageHandler*>(getMessageHandler());
    // Completing a whole answer can run `doOnEndResponse`, which marks it and erases the entry.
    // The count is therefore tested after the call, so that the same text is not marked twice.
    if (handler != nullptr && handler->interruptAnswer(document) &&
        m_queryStates.count(document) != 0) {
        markAnswer(document, state);
    }
    // Must be read before `cancelRequest`, which may remove the entry itself; read afterwards, a
    // cancelled query could pass for a finished one and its event would be lost.
    const bool ended = m_queryStates.count(document) == 0;
    cancelRequest(document);
    if (!ended) {
        notify(Q7AIQueryClientEvent::REQUEST_CANCELLED, AIEventData{document, nullptr, state.llm});
    }
}

void AIQueryClient::markAnswer(const std::shared_ptr<Document>& document, const QueryState& state)
{
    // With a start of 12 and a content length of 40 the range is 12 with length 28. An unknown
    // start of -1 becomes 0 and marks the whole document; an empty answer gets no meta
    // information.
    const int start = std::max(state.responseContentStart, 0);
    const int length = document->getContentLength() - start;
    if (length > 0) {
        const auto metaInfo =
            MetaInfoRegistry::createAndInsertAIMetaInfo(state.llm, document->getProject());
        PersonRangeSteps::fireNewMetaInfoRange(metaInfo, document, Range(start, length),
                                               MergeIntent{1, 1});
    }
}

void AIQueryClient::doRequestCancelled(const std::shared_ptr<Document>& document)
{
    // Erasing a document without an entry does nothing, so this may follow a query that has
    // already ended.
    m_queryStates.erase(document);
}

void AIQueryClient::doOnBeginResponse(const AIEventData& data)
{
    if (!data.document) {
        return;
    }
    const auto found = m_queryStates.find(data.document);
    if (found != m_queryStates.end()) {
        // The incoming data need not name the model, so the event is built anew with the one from
        // the entry.
        notify(Q7AIQueryClientEvent::BEGIN_RESPONSE,
               AIEventData{data.document, nullptr, found->second.llm});
    }
}

void AIQueryClient::doOnEndResponse(const AIEventData& data)
{
    // An end of no query (a late frame of a query that ended) marks nothing.
    const auto found = data.document ? m_queryStates.find(data.document) : m_queryStates.end();
    if (found == m_queryStates.end()) {
        return;
    }
    const QueryState state = found->second;
    markAnswer(data.document, state);
    // The event is only queued here, so listeners run after the erase below and find no query for
    // the document any more.
    notify(Q7AIQueryClientEvent::REQUEST_FINISHED, AIEventData{data.document, nullptr, state.llm});
    m_queryStates.erase(data.document);
}

std::shared_ptr<LLM> AIQueryClient::takeQuery(const std::shared_ptr<Document>& document)
{
    const auto found = m_queryStates.find(document);
    if (found == m_queryStates.end()) {
        return nullptr;
    }
    // The model is taken out before the erase, which ends the life of the entry `found` points to.
    std::shared_ptr<LLM> llm = found->second.llm;
    m_queryStates.erase(found);
    return llm;
}

void AIQueryClient::onStreamingError(const AIEventData& data)
{
    if (!data.document) {
        return;
    }
    // Done before looking for a query, so an error that arrives after its query ended still counts
    // here.
    refreshLLMsIfRemoteSuspensionLikely(data.error);
    // A REST error is posted even when the document has no query, then with a null model. Other
    // errors are posted only for a running query, so late ones are dropped.
    if (const auto* restError = dynamic_cast<const Q7RestError*>(data.error.get())) {
        if (Q7ErrorUtil::isMaintenanceError(*restError)) {
            std::optional<int> retry;
            const auto& context = restError->getRequestContext();
            if (context && context->client) {
                // The wait time comes from the last response of the client that failed; it stays
                // empty when the error has no context or client.
                retry = context->client->getLastResponse().getRetryAfterSeconds();
            }
            StatusManager::getInstance()->reportAIQueryUnavailable(*restError, retry);
        }
        postError(data.document, data.error, takeQuery(data.document));
        return;
    }
    if (hasQuery(data.document)) {
        const std::shared_ptr<LLM> llm = takeQuery(data.document);
        postError(data.document, data.error, llm);
    }
}

void AIQueryClient::postError(const std::shared_ptr<Document>& document,
                              std::shared_ptr<Q7Error> error, std::shared_ptr<LLM> llm)
{
    notify(Q7AIQueryClientEvent::ERROR_RESPONSE,
           AIEventData{document, std::move(error), std::move(llm)});
}

void AIQueryClient::notify(Q7AIQueryClientEvent event, const AIEventData& data)
{
    wxEvtHandler* handler = getEventHandler();
    // Without a handler the event is dropped, as nothing could deliver it.
    if (handler == nullptr) {
        return;
    }
    auto* posted = new wxThreadEvent(Q7AI_QUERYCLIENT_CLIENT_EVENT);
    posted->SetInt(static_cast<int>(event));
    posted->SetPayload(data);
    // `QueueEvent` takes ownership of the event, so it must not be deleted or used afterwards. Its
    // payload shares the document, error and model, keeping them alive until delivery.
    handler->QueueEvent(posted);
}

void AIQueryClient::onEvent(wxThreadEvent& event)
{
    AIEventData data = event.GetPayload<AIEventData>();
    // The qualified name matters: a plain `notify` would be this class's own, which would queue
    // the event again without end instead of calling the listeners.
    RegistryActionObserveable::notify(static_cast<Q7AIQueryClientEvent>(event.GetInt()), data);
}
