/*
 * Follows the AI clients' events for two purposes: knowing which documents still wait for an
 * answer, and telling the user when a query fails. The first controller keeps two sets of document
 * ids, filled by start events and emptied by end events, deletions and the general cancel. The
 * second turns an error into text and places it in the document concerned. A query error reaches
 * both, as their slots pass the event on. Each connects in its constructor, so its getInstance
 * must have been called before the first request for it to notice anything.
 */
#include "controllers/wiring/AIRequestControllers.h"

#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/LLM.h"
#include "data/LanguageText.h"
#include "data/Project.h"
#include "data/Subscription.h"
#include "services/ai/AIDialogClient.h"
#include "services/ai/AIQueryClient.h"
#include "services/ai/DocMessageUtil.h"
#include "services/transport/Q7Error.h"
#include "services/transport/Q7ErrorUtil.h"

#include <wx/string.h>

// The object is created on first use and held by a plain pointer, so its destructor does not run
// by itself at program end.
AIRequestController* AIRequestController::getInstance()
{
    static AIRequestController* const instance = new AIRequestController();
    return instance;
}

AIRequestController::AIRequestController()
{
    connectComponents();
}

AIRequestController::~AIRequestController()
{
    DocumentRegistry::deregisterObserver(*this);
}

// Queries and dialog sequences each have one start event and three end events. Each end event
// needs its connection: if one were left out, an id could stay in its set and hasActiveRequests
// would go on answering true.
void AIRequestController::connectComponents()
{
    DocumentRegistry::enregisterObserver(*this, true);
    AIQueryClient* queries = AIQueryClient::getInstance();
    queries->connect(Q7AIQueryClientEvent::REQUEST_STARTED, &AIRequestController::onQueryStarted,
                     this);
    queries->connect(Q7AIQueryClientEvent::REQUEST_FINISHED, &AIRequestController::onQueryFinished,
                     this);
    queries->connect(Q7AIQueryClientEvent::REQUEST_CANCELLED,
                     &AIRequestController::onQueryCancelled, this);
    queries->connect(Q7AIQueryClientEvent::ERROR_RESPONSE, &AIRequestController::onQueryError,
                     this);
    AIDialogClient* dialogs = AIDialogClient::getInstance();
    dialogs->connect(Q7AIDlgClientEvent::SEQUENCE_STARTED,
                     &AIRequestController::onDialogSequenceStarted, this);
    dialogs->connect(Q7AIDlgClientEvent::REQUEST_FINISHED,
                     &AIRequestController::onDialogSequenceFinished, this);
    dialogs->connect(Q7AIDlgClientEvent::SEQUENCE_CANCELLED,
                     &AIRequestController::onDialogSequenceCancelled, this);
    dialogs->connect(Q7AIDlgClientEvent::REQUEST_ABORTED,
                     &AIRequestController::onDialogSequenceAborted, this);
    AIDialogRegistry::actions.connect(AIDialogAction::BEFORE_DELETE,
                                      &AIRequestController::onBeforeAIDialogDeleted, this,
                                      Subscription::forActive(true));
}

// Inserting an id that is already there changes nothing. Two starts on document 7 followed by one
// finish therefore leave 7 inactive.
void AIRequestController::markQueryActive(const AIEventData& data)
{
    if (data.document) {
        const std::lock_guard lock(m_requestMutex);
        m_activeQueries.insert(data.document->getId());
    }
}

// Erasing an absent id does nothing, so an end event may arrive late, after the document's
// deletion or cancelActiveRequests has already removed the id.
void AIRequestController::markQueryInactive(const AIEventData& data)
{
    if (data.document) {
        const std::lock_guard lock(m_requestMutex);
        m_activeQueries.erase(data.document->getId());
    }
}

// Dialogs have their own set, so a query that ends on the same document does not clear its running
// dialog sequence.
void AIRequestController::markDialogActive(const AIEventData& data)
{
    if (data.document) {
        const std::lock_guard lock(m_requestMutex);
        m_activeDialogs.insert(data.document->getId());
    }
}

void AIRequestController::markDialogInactive(const AIEventData& data)
{
    if (data.document) {
        const std::lock_guard lock(m_requestMutex);
        m_activeDialogs.erase(data.document->getId());
    }
}

bool AIRequestController::hasActiveRequests() const
{
    // One lock covers both tests, so the answer describes a single moment.
    const std::lock_guard lock(m_requestMutex);
    return !m_activeQueries.empty() || !m_activeDialogs.empty();
}

void AIRequestController::cancelActiveRequests()
{
    // Asks for a client only if it exists; a client that was never created has nothing to cancel
    // and need not be built while the program closes.
    if (AIDialogClient* dialogs = AIDialogClient::getInstanceIfCreated()) {
        dialogs->cancelAllSequences();
    }
    if (AIQueryClient* queries = AIQueryClient::getInstanceIfCreated()) {
        queries->cancelAllQueries();
    }
    // The cancellations' notices come through the main loop, which the close that asked for
    // this does not wait for: it drops the queued events. Nothing runs any more from here on.
    AIRequestController* controller = getInstance();
    // Locked only after both cancel calls. The slots lock this same non-recursive mutex, so a
    // notice delivered during a cancel call would otherwise block on it.
    const std::lock_guard lock(controller->m_requestMutex);
    controller->m_activeQueries.clear();
    controller->m_activeDialogs.clear();
}

void AIRequestController::beforeDeleteDocument(Document* document)
{
    // The id may be in either set, so both are cleared; otherwise a deleted document could go on
    // counting as active.
    if (document != nullptr) {
        const std::lock_guard lock(m_requestMutex);
        m_activeQueries.erase(document->getId());
        m_activeDialogs.erase(document->getId());
    }
}

SlotResult AIRequestController::onQueryStarted(AIEventData data)
{
    markQueryActive(data);
    return SlotResult::NEXT_SLOT;
}

SlotResult AIRequestController::onQueryFinished(AIEventData data)
{
    markQueryInactive(data);
    return SlotResult::NEXT_SLOT;
}

SlotResult AIRequestController::onQueryCancelled(AIEventData data)
{
    markQueryInactive(data);
    return SlotResult::NEXT_SLOT;
}

// An error ends the query just as a finish does. Showing it is left to AIQueryClientGUIController,
// which listens to the same event.
SlotResult AIRequestController::onQueryError(AIEventData data)
{
    markQueryInactive(data);
    return SlotResult::NEXT_SLOT;
}

SlotResult AIRequestController::onDialogSequenceStarted(AIEventData data)
{
    markDialogActive(data);
    return SlotResult::NEXT_SLOT;
}

SlotResult AIRequestController::onDialogSequenceFinished(AIEventData data)
{
    markDialogInactive(data);
    return SlotResult::NEXT_SLOT;
}

SlotResult AIRequestController::onDialogSequenceCancelled(AIEventData data)
{
    markDialogInactive(data);
    return SlotResult::NEXT_SLOT;
}

SlotResult AIRequestController::onDialogSequenceAborted(AIEventData data)
{
    markDialogInactive(data);
    return SlotResult::NEXT_SLOT;
}

SlotResult AIRequestController::onBeforeAIDialogDeleted(AIDialogActionData data)
{
    const auto& dialog = data.item;
    // Dialogs outside the active project and dialogs without a text are passed over. The tests
    // come before the lock, which then covers just the erase.
    if (!dialog || !dialog->getDialogText() ||
        dialog->getProject() != Project::getActiveProject()) {
        return SlotResult::NEXT_SLOT;
    }
    const std::lock_guard lock(m_requestMutex);
    // The set holds document ids, so the id of the dialog's text is erased, not that of the
    // dialog.
    m_activeDialogs.erase(dialog->getDialogText()->getId());
    return SlotResult::NEXT_SLOT;
}

AIQueryClientGUIController* AIQueryClientGUIController::getInstance()
{
    static AIQueryClientGUIController* const instance = new AIQueryClientGUIController();
    return instance;
}

AIQueryClientGUIController::AIQueryClientGUIController()
{
    connectComponents();
}

AIQueryClientGUIController::~AIQueryClientGUIController()
{
    disconnectComponents();
}

// Disconnects first so that a repeated call still leaves one connection. With two, one error would
// be logged and placed in the document twice.
void AIQueryClientGUIController::connectComponents()
{
    AIQueryClient::getInstance()->disconnect(Q7AIQueryClientEvent::ERROR_RESPONSE,
                                             &AIQueryClientGUIController::onError, this);
    AIQueryClient::getInstance()->connect(Q7AIQueryClientEvent::ERROR_RESPONSE,
                                          &AIQueryClientGUIController::onError, this);
}

// Errors are no longer logged or shown by this class until connectComponents is called again.
void AIQueryClientGUIController::disconnectComponents()
{
    AIQueryClient::getInstance()->disconnect(Q7AIQueryClientEvent::ERROR_RESPONSE,
                                             &AIQueryClientGUIController::onError, this);
}

namespace {

// `llm` must not be null, which callers test first. The language text serves as the format string
// and takes the model's name, converted from UTF-8, as its one argument.
std::wstring modelDoesNotAnswer(const std::shared_ptr<LLM>& llm)
{
    return wxString::Format(wxString(languageText("AI_ERROR_LLM_DOES_NOT_ANSWER")),
                            wxString::FromUTF8(llm->name))
        .ToStdWstring();
}

/// The error's own class among those the messages tell apart; `Error` for any other.
Q7ErrorType exactErrorType(const Q7Error& error)
{
    for (Q7ErrorType type :
         {Q7ErrorType::AIApplicationError, Q7ErrorType::WebSocketError, Q7ErrorType::RestError}) {
        // Compares the exact class, so an AIWebSocketError is not reported as a WebSocketError
        // here. It comes out as `Error`, and errorText handles it after its first switch.
        if (error.matchesExactType(type)) {
            return type;
        }
    }
    return Q7ErrorType::Error;
}

}  // namespace

std::wstring AIQueryClientGUIController::errorText(const AIEventData& data)
{
    const auto& error = data.error;
    if (!error) {
        return languageText("AI_ERROR_TECHNICAL_PROBLEMS");
    }
    // The error's own text, used where neither a language text nor the model's name fits.
    const std::wstring fallback = error->toString().ToStdWstring();
    const Q7ErrorReason reason = error->getReason();
    using R = Q7ErrorReason;
    // Errors of exactly these three classes are settled inside this switch. The others leave it by
    // the default case and are then tested by base class.
    switch (exactErrorType(*error)) {
    case Q7ErrorType::AIApplicationError:
        switch (reason) {
        case R::NO_LLMS_OF_TYPE:
            return languageText("AI_ERROR_NO_MATCHING_LLM");
        // The message needs the model's name; without a model the error's own formatted message
        // stands in.
        case R::LLM_SUSPENDED:
            return data.llm ? modelDoesNotAnswer(data.llm)
                            : error->getFormattedMessage().ToStdWstring();
        case R::TERMS_AND_CONDITIONS_NOT_CONFIRMED:
            return languageText("AI_ERROR_TERMS_AND_CONDITIONS_NOT_CONFIRMED");
        default:
            return languageText("AI_ERROR_TECHNICAL_PROBLEMS");
        }
    case Q7ErrorType::WebSocketError:
        switch (reason) {
        case R::WS_CONNECT_FAILED:
        case R::WS_HOST_NOT_FOUND:
        case R::WS_RCV_FAILED_BY_EXCEPTION:
        case R::WS_SEND_FAILED_BY_EXCEPTION:
            return languageText("AI_ERROR_CHECK_INTERNET_CONNECTION");
        case R::WS_CLOSED_BY_ERROR:
            // A close that carries an error code means the answer broke off with an error. Other
            // closes are put down to the model not answering, if the model is known.
            if (Q7ErrorUtil::isClosedWithErrorCode(*error)) {
                return languageText("AI_ERROR_ANSWER_ENDED_WITH_ERROR");
            }
            return data.llm ? modelDoesNotAnswer(data.llm) : fallback;
        case R::WS_TIMEOUT:
            return data.llm ? modelDoesNotAnswer(data.llm) : fallback;
        case R::RESPONSE_MALFORMED:
            return languageText("AI_ERROR_TECHNICAL_PROBLEMS");
        default:
            return fallback;
        }
    case Q7ErrorType::RestError:
        return Q7ErrorUtil::formattedMessageFor(*error, "Q7X_", "AI_ERROR_TECHNICAL_PROBLEMS");
    default:
        break;
    }
    // Reached by derived classes only. For example, QUOTA_EXCEEDED in an AIWebSocketError passes
    // the first switch as `Error`, matches both tests here and gives the text that the model does
    // not answer, or the fallback without a model.
    if (error->matchesType(Q7ErrorType::AIWebSocketError) &&
        error->matchesType(Q7ErrorType::WebSocketError)) {
        switch (reason) {
        case R::NOT_FOUND:
        case R::NO_ACTIVE_KEY:
        case R::INCORRECT_API_KEY:
        case R::QUOTA_EXCEEDED:
        case R::ENGINE_OVERLOADED:
        case R::SERVER_ERROR:
        case R::SERVICE_UNAVAILABLE:
            return data.llm ? modelDoesNotAnswer(data.llm) : fallback;
        // For these reasons the error's own message is shown instead of blaming the model.
        case R::BAD_REQUEST:
        case R::CONTEXT_LENGTH_EXCEEDED:
        case R::CONTENT_POLICY_VIOLATION:
        case R::CONTENT_GENERATION_CANCELLED:
        case R::RATE_LIMIT_EXCEEDED:
            return error->getFormattedMessage().ToStdWstring();
        default: {
            // For the remaining reasons the broker's response code decides: API_ERROR together
            // with a known model names the model, and anything else gives the fallback. The cast
            // may yield null, so it is tested before use.
            const auto* stream = dynamic_cast<const AIWebSocketError*>(error.get());
            return stream != nullptr &&
                           stream->getBrokerResponseCode() == BrokerResponseCode::API_ERROR &&
                           data.llm
                       ? modelDoesNotAnswer(data.llm)
                       : fallback;
        }
        }
    }
    // Plain WebSocketError objects have returned above, so this catches other classes derived from
    // it.
    if (error->matchesType(Q7ErrorType::WebSocketError)) {
        return fallback;
    }
    // Also the result for classes derived from AIApplicationError or RestError that are not web
    // socket errors, since the first switch takes exact matches only.
    return languageText("AI_ERROR_TECHNICAL_PROBLEMS");
}

SlotResult AIQueryClientGUIController::onError(AIEventData data)
{
    // Without a document there is no place for the message, and the error is not logged here
    // either.
    if (!data.document) {
        return SlotResult::NEXT_SLOT;
    }
    // The log receives the error itself, while the document gets the readable text. A null error
    // still produces a message, because errorText has a text for that case.
    Q7ErrorUtil::logError(L"AI Query", data.error, data.llm);
    DocMessageUtil::getInstance()->placePermanentErrorMessage(errorText(data), data.document,
                                                              DocMessagePlacement::SAME_LINE);
    return SlotResult::NEXT_SLOT;
}
