/*
 * Keeps one WebSocket connection per document and turns what happens on it into queued events for
 * observers. A request goes through `send`, which reuses or makes the connection;
 * `prepareOnWorker` can do the slow network part beforehand and hand its outcome to the same
 * `adoptConnection`. Answers and errors return through the `onWS...` slots, are queued by `notify`
 * and reach the observers in `onEvent`, while reports of sent messages skip the queue. Workers
 * touch only their own attempt, because `m_clients` and the counters in its entries have no lock.
 * Dropped connections close on separate threads, which must be joined before destruction ends.
 */
#include "services/ai/AIStreamingClient.h"

#include "data/DocumentRegistry.h"
#include "services/ai/LLMManager.h"
#include "services/transport/BackgroundFetch.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7ErrorUtil.h"
#include "services/transport/Q7WebSocketClient.h"
#include "services/transport/TranscriptionSession.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/PendingEvents.h"
#include "utils/SafeThread.h"

#include <Poco/Net/NetException.h>
#include <wx/event.h>
#include <wx/log.h>

#include <atomic>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

// Carries every queued notification: the event's int holds the `AIStreamingClientEvent`, its
// payload the `AIStreamingClientEventData`. `notify` packs them and `onEvent` unpacks them, so the
// two must change together.
wxDEFINE_EVENT(AI_STREAM_CLIENT_EVENT, wxThreadEvent);

namespace {

/// The status of the stand-in answer for a request that got no answer in time.
constexpr int NO_ANSWER_IN_TIME_STATUS = 504;

// Callers use this inside a catch block, since the error also records the exception being handled
// at that moment.
WebSocketError networkError(Q7ErrorReason reason, const Poco::Exception& exception)
{
    WebSocketError error(reason, exception.code());
    error.setMessage(Converter::str2wxstr(exception.displayText()));
    error.setCurrentException();
    return error;
}

std::shared_ptr<Q7Error> generalError(const std::wstring& message)
{
    auto error = std::make_shared<Q7Error>(Q7ErrorReason::Q7CE00);
    error->setMessage(message);
    return error;
}

/// The error of the client's last answer, made while logged in.
Q7RestError answerError(const std::shared_ptr<Q7WebSocketClient>& client)
{
    return Q7RestError(client->getResponseStatusCode(), client->getResponseString())
        .withRequestContext({REQUEST_CONTEXT_LOGGED_IN, client});
}

}  // namespace

/// What one connection attempt found, kept for the main thread.
struct AIStreamingClient::ConnectAttempt {
    // Null although `created` is true means that nobody is logged in, which `adoptConnection`
    // reports differently from an exception.
    std::shared_ptr<Q7WebSocketClient> client;
    /// `createClient` ran without throwing.
    bool created = false;
    /// What `createClient` or the connection threw.
    std::exception_ptr failure;
};

/// One worker's preparation; the document and the continuation stay on the main thread.
struct AIStreamingClient::Preparation {
    BackgroundFetch fetch{"AIStreamingClient::prepare"};
    std::shared_ptr<Document> document;
    Prepared then;
    // Set on the main thread once the result is being applied. The object stays in
    // `m_preparations` after that, until a later `prepareOnWorker` sweeps it or `stopPreparations`
    // clears the list.
    bool done = false;
};

/// A dropped connection while its close frame goes out and its threads end, which waits for
/// the server: on a thread of its own, so that a silent server cannot hold the main thread. The
/// client itself is released on the main thread, where its event handler lives.
struct AIStreamingClient::Closing {
    std::shared_ptr<Q7WebSocketClient> client;
    std::thread thread;
    // The closer thread's last write; once the main thread reads true, joining that thread no
    // longer waits for the server.
    std::atomic<bool> closed{false};
};

AIStreamingClient::AIStreamingClient(CredentialsProvider* provider)
    : m_eventHandler(std::make_unique<wxEvtHandler>()),
      m_credentialsProvider(provider != nullptr ? provider : AppCredentialsProvider::getInstance())
{
    m_eventHandler->Bind(AI_STREAM_CLIENT_EVENT, &AIStreamingClient::onEvent, this);
    DocumentRegistry::enregisterObserver(*this, true);
}

AIStreamingClient::~AIStreamingClient()
{
    // The order matters. Workers use `this`, so they stop first; dropping the connections then
    // starts closer threads, which are joined next. Only after that are the events still queued
    // discarded and the handler destroyed, so that none of them is delivered to a half-destroyed
    // object.
    stopPreparations();
    dropAllConnections();
    joinClosedConnections();
    m_eventHandler->Unbind(AI_STREAM_CLIENT_EVENT, &AIStreamingClient::onEvent, this);
    discardPendingEvents(*m_eventHandler);
    m_eventHandler.reset();
    DocumentRegistry::deregisterObserver(*this);
}

// A running preparation is not stopped here, only emptied: its result later finds no document,
// closes the connection it made and calls nobody. The raw pointer is exchanged for the registered
// `shared_ptr` because `m_clients` is keyed by that.
void AIStreamingClient::beforeDeleteDocument(Document* document)
{
    for (const auto& prep : m_preparations) {
        if (prep->document.get() == document) {
            prep->document.reset();
            prep->then = nullptr;
        }
    }
    if (const std::shared_ptr<Document> registered = DocumentRegistry::getDocument(document)) {
        removeDocument(registered);
    }
}

// Also runs on workers, through `attemptConnection` and `checkedModelFailure`, so an override must
// not rely on being on the main thread.
std::shared_ptr<Q7WebSocketClient> AIStreamingClient::createClient()
{
    const std::optional<Credentials> credentials = m_credentialsProvider->getUserCredentials();
    if (!credentials) {
        return nullptr;
    }
    const std::string locale =
        mainPrefs != nullptr ? Converter::wxstr2str(mainPrefs->GetPref(PREFID_LANGUAGE)) : "";
    return ClientFactory::createWebSocketClient(AI::getInstance()->getServerConfig(), *credentials,
                                                locale);
}

// Leaves one of five outcomes: `created` false with a failure; no client; a client whose service
// is unavailable, with `connect` never called; a client with the failure `connect` threw; or a
// connected client. Nothing is reported here, because this may run on a worker; `adoptConnection`
// tells the outcomes apart.
AIStreamingClient::ConnectAttempt
AIStreamingClient::attemptConnection(const ConnectFunction& connect)
{
    ConnectAttempt attempt;
    try {
        attempt.client = createClient();
    } catch (...) {
        attempt.failure = std::current_exception();
        return attempt;
    }
    attempt.created = true;
    if (!attempt.client || !attempt.client->isServiceAvailable()) {
        return attempt;
    }
    try {
        connect(attempt.client);
    } catch (...) {
        attempt.failure = std::current_exception();
    }
    return attempt;
}

// The entry is created even when the attempt failed, so that callers have a place to find
// `termsError` or a null client. The returned reference survives later insertions because
// `std::map` does not move its nodes.
AIStreamingClient::DocumentWebSocketInfo&
AIStreamingClient::adoptConnection(const std::shared_ptr<Document>& document,
                                   ConnectAttempt attempt)
{
    DocumentWebSocketInfo& info = m_clients[document];
    if (!attempt.created) {
        try {
            std::rethrow_exception(attempt.failure);
        } catch (const std::exception& exception) {
            postError(document, generalError(Converter::str2wstr(exception.what())));
        }
        return info;
    }
    const std::shared_ptr<Q7WebSocketClient>& client = attempt.client;
    if (!client) {
        postError(document, generalError(L"AI needs login"));
        return info;
    }
    try {
        if (!client->isServiceAvailable()) {
            const Q7RestError error = answerError(client);
            if (error.hasReason(Q7ErrorReason::Q7CE01)) {
                TranscriptionSession::get()->handleConnectivityLost();
            }
            postError(document, std::make_shared<Q7RestError>(error));
            return info;
        }
        // Thrown again here so that a failure caught on a worker passes through the same catch
        // clauses as one made directly. They run from the most derived type to the base:
        // `HTTPException` is also a `Poco::Exception` and would lose its REST answer in the clause
        // below.
        if (attempt.failure) {
            std::rethrow_exception(attempt.failure);
        }
        connectWSClient(client, true);
        info.client = client;
        // Incremented before use, so the first connection is 1 and 0 keeps meaning "none". Numbers
        // are never reused between documents: if A gets 1 and B gets 2, a reconnect of A gets 3.
        info.connection = ++m_lastConnection;
    } catch (const Poco::Net::HTTPException&) {
        Q7RestError error = answerError(client);
        error.setCurrentException();
        // Nothing is posted for unconfirmed terms: the caller has to look at `termsError` when the
        // entry comes back without a client.
        if (error.getReasonStr() == "Q7E15") {
            info.termsError = error;
            return info;
        }
        if (error.hasReason(Q7ErrorReason::Q7CE01)) {
            TranscriptionSession::get()->handleConnectivityLost();
        }
        postError(document, std::make_shared<Q7RestError>(error));
    } catch (const Poco::Exception& exception) {
        postError(document, std::make_shared<WebSocketError>(
                                networkError(Q7ErrorReason::WS_CONNECT_FAILED, exception)));
    } catch (const std::exception& exception) {
        auto error = generalError(Converter::str2wstr(exception.what()));
        error->setCurrentException();
        postError(document, error);
    }
    // Reached with a null `info.client` when the connection failed and the error was posted; the
    // half-made client is closed rather than left to its last owner.
    if (!info.client && client) {
        client->close();
    }
    return info;
}

AIStreamingClient::DocumentWebSocketInfo&
AIStreamingClient::findOrCreateWebSocketClient(const std::shared_ptr<Document>& document,
                                               const ConnectFunction& connect)
{
    DocumentWebSocketInfo& info = m_clients[document];
    // The exchange uses up the flag, so only one request is answered by the worker's failure and
    // the next one connects again. Returning before the reset below keeps the `termsError` that
    // the worker's attempt may have stored.
    if (std::exchange(info.failedAttemptAdopted, false) && !info.client) {
        return info;
    }
    info.termsError.reset();
    if (info.client) {
        return info;
    }
    return adoptConnection(document, attemptConnection(connect));
}

void AIStreamingClient::prepareOnWorker(const std::shared_ptr<Document>& document,
                                        const ConnectFunction& connect, bool loadModels,
                                        Prepared then)
{
    // Finished preparations are swept here and not when they finish, because their own closure is
    // still running then. `then` may call this method again, and `m_applying` protects the
    // preparation whose closure is on the stack at that moment.
    m_preparations.remove_if([this](const std::unique_ptr<Preparation>& prep) {
        return prep->done && prep.get() != m_applying;
    });
    const auto found = m_clients.find(document);
    if (found != m_clients.end() && found->second.client && !found->second.client->isConnected()) {
        // A connection the service ended is made anew, as `send` would, but off this thread.
        dropConnection(found->second);
    }
    // Decided on the main thread and copied into the worker's closure, since the worker must not
    // read `m_clients`. `found` is still valid after the drop above, which empties the entry but
    // does not erase it.
    const bool needsConnection = found == m_clients.end() || !found->second.client;
    auto preparation = std::make_unique<Preparation>();
    Preparation* const prep = preparation.get();
    prep->document = document;
    prep->then = std::move(then);
    m_preparations.push_back(std::move(preparation));
    // The outer closure runs on the worker, loading the models first and connecting second; it
    // keeps exceptions as values. The closure it returns runs on the main thread and is the only
    // part that touches entries, the `LLMManager` list and `then`.
    prep->fetch.start(
        [this, prep, connect, loadModels, needsConnection]() -> BackgroundFetch::Apply {
            std::optional<LLMManager::LLMList> llms;
            std::exception_ptr modelFailure;
            if (loadModels) {
                try {
                    llms = LLMManager::getInstance()->fetchLLMs();
                } catch (...) {
                    modelFailure = std::current_exception();
                }
            }
            std::optional<ConnectAttempt> attempt;
            if (needsConnection) {
                attempt = attemptConnection(connect);
            }
            if (modelFailure && isLostConnection(modelFailure)) {
                modelFailure = checkedModelFailure(std::move(modelFailure), attempt);
            }
            return [this, prep, llms = std::move(llms), modelFailure,
                    attempt = std::move(attempt)]() mutable {
                // Set before `then` runs, so `isPreparing` no longer counts this preparation while
                // its request goes out.
                prep->done = true;
                // Moved out so that the finished preparation, which may stay in the list for a
                // while, does not keep the document or the captures of `then` alive.
                const std::shared_ptr<Document> document = std::exchange(prep->document, nullptr);
                const Prepared then = std::exchange(prep->then, nullptr);
                if (!document) {
                    if (attempt && attempt->client) {
                        attempt->client->close();
                    }
                    return;  // deleted meanwhile
                }
                if (llms) {
                    LLMManager::getInstance()->updateLLMsFromList(*llms);
                }
                if (attempt) {
                    DocumentWebSocketInfo& info = adoptConnection(document, std::move(*attempt));
                    // If `then` calls `send`, a failed attempt must not be repeated on the main
                    // thread: the flag makes `findOrCreateWebSocketClient` return the entry as it
                    // is, its error already posted or its terms refusal stored.
                    info.failedAttemptAdopted = !info.client;
                }
                if (then) {
                    m_applying = prep;
                    then(modelFailure);
                    m_applying = nullptr;
                }
                // A failure is answered once, by the request it was prepared for.
                if (const auto found = m_clients.find(document); found != m_clients.end()) {
                    // The entry is looked up again because `then` may have removed the document,
                    // which would leave the earlier reference dangling.
                    found->second.failedAttemptAdopted = false;
                }
            };
        });
}

// The status and message of the exception are read back as a REST error to get its reason.
// Exceptions other than `HTTPException` do not count, nor does a refused certificate, although it
// may carry the same reason.
bool AIStreamingClient::isLostConnection(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Poco::Net::HTTPException& exception) {
        const Q7RestError error(exception.code(), exception.message());
        return error.hasReason(Q7ErrorReason::Q7CE01) && !Q7ErrorUtil::isCertificateRefusal(error);
    } catch (...) {
        return false;
    }
}

std::exception_ptr
AIStreamingClient::checkedModelFailure(std::exception_ptr failure,
                                       const std::optional<ConnectAttempt>& attempt)
{
    // The model list alone went unanswered: the session ends only when a fresh connection to
    // the service fails too; otherwise the user is told, stays signed in and can try again.
    bool answers = attempt && attempt->client && attempt->client->isServiceAvailable();
    // An attempt already made decides alone, and its client counts as answering even if opening
    // the WebSocket failed. The probe is needed only when the document had a live connection and
    // so no attempt was made. Being logged out or an exception from the probe counts as no answer.
    if (!answers && !attempt) {
        try {
            const std::shared_ptr<Q7WebSocketClient> probe = createClient();
            answers = probe && probe->isServiceAvailable();
        } catch (const std::exception&) {
            answers = false;
        }
    }
    if (!answers) {
        return failure;
    }
    wxLogWarning("The model list got no answer in time, but the service answers: the session "
                 "stays");
    const Q7RestError late = Q7ErrorUtil::createNoAnswerInTimeError();
    // Shaped like a failure of the load itself, with the response body as the exception's message,
    // so that whoever receives it can read it the way `isLostConnection` does.
    return std::make_exception_ptr(
        Poco::Net::HTTPException(late.getResponseBody(), NO_ANSWER_IN_TIME_STATUS));
}

bool AIStreamingClient::isReadyToSend(const std::shared_ptr<Document>& document) const
{
    const DocumentWebSocketInfo* info = findInfo(document);
    // A failed attempt counts as ready because the next request is answered from the entry at
    // once, without any network call.
    return info != nullptr &&
           (info->failedAttemptAdopted || (info->client && info->client->isConnected()));
}

bool AIStreamingClient::isPreparing() const
{
    for (const auto& prep : m_preparations) {
        if (!prep->done) {
            return true;
        }
    }
    return false;
}

void AIStreamingClient::stopPreparations()
{
    // Each worker is stopped before the list is cleared, as the closures hold raw pointers to the
    // preparations that `clear` destroys.
    for (const auto& prep : m_preparations) {
        prep->fetch.stop();
    }
    m_preparations.clear();
}

void AIStreamingClient::send(const std::shared_ptr<Document>& document, const std::string& message,
                             const ConnectFunction& connect)
{
    DocumentWebSocketInfo& info = findOrCreateWebSocketClient(document, connect);
    // No error is posted here: the failure was already posted, or it waits in `termsError` for the
    // caller.
    if (!info.client) {
        return;
    }
    try {
        info.client->send(message);
        // Counted only after the client took the message. `onWSSended` or `reportSendsAnswered`
        // takes it off again, and a drop sets the count to zero.
        ++info.sendsUnreported;
    } catch (const Poco::Net::HostNotFoundException& exception) {
        dropConnection(info);
        postError(document, std::make_shared<WebSocketError>(
                                networkError(Q7ErrorReason::WS_HOST_NOT_FOUND, exception)));
    } catch (const Poco::Exception& exception) {
        dropConnection(info);
        postError(document, std::make_shared<WebSocketError>(
                                networkError(Q7ErrorReason::WS_CONNECT_FAILED, exception)));
    } catch (const std::exception& exception) {
        dropConnection(info);
        auto error = generalError(Converter::str2wstr(exception.what()));
        error->setCurrentException();
        postError(document, error);
    }
}

// Both branches must name the same events and slots; one missing from the second would keep
// calling this object for a client it has dropped.
void AIStreamingClient::connectWSClient(const std::shared_ptr<Q7WebSocketClient>& client,
                                        bool connect)
{
    auto& events = client->observeable();
    if (connect) {
        events.connect(Q7WSEvent::MSG_RECEIVED, &AIStreamingClient::onWSReceive, this);
        events.connect(Q7WSEvent::MSG_SENDED, &AIStreamingClient::onWSSended, this);
        events.connect(Q7WSEvent::WS_ERROR, &AIStreamingClient::onWSError, this);
    } else {
        events.disconnect(Q7WSEvent::MSG_RECEIVED, &AIStreamingClient::onWSReceive, this);
        events.disconnect(Q7WSEvent::MSG_SENDED, &AIStreamingClient::onWSSended, this);
        events.disconnect(Q7WSEvent::WS_ERROR, &AIStreamingClient::onWSError, this);
    }
}

bool AIStreamingClient::invalidateWebSocketClient(const std::shared_ptr<Document>& document)
{
    const auto found = m_clients.find(document);
    if (found == m_clients.end()) {
        return false;
    }
    // Marks the runs already queued as unwanted. With connection 4 given up, `onEvent` discards
    // runs numbered 4 or lower, while those of the next connection, 5 or higher, pass. A drop
    // after an error does not set this, so messages received before the error are still delivered.
    found->second.givenUp = found->second.connection;
    dropConnection(found->second);
    return true;
}

bool AIStreamingClient::hasMessagesWaiting(const std::shared_ptr<Document>& document) const
{
    const DocumentWebSocketInfo* info = findInfo(document);
    if (info == nullptr) {
        return false;
    }
    // A message waits in one of two places: in the client until `onWSReceive` collects it, then in
    // a posted run until `onEvent` takes it.
    return info->runsQueued > 0 || (info->client && info->client->getIncomingCount() > 0);
}

bool AIStreamingClient::removeDocument(const std::shared_ptr<Document>& document)
{
    const auto found = m_clients.find(document);
    if (found == m_clients.end()) {
        return false;
    }
    dropConnection(found->second);
    // Releases the entry's hold on the document. Runs still queued for it find no entry in
    // `onEvent` and are discarded.
    m_clients.erase(found);
    return true;
}

void AIStreamingClient::dropAllConnections()
{
    for (auto& [document, info] : m_clients) {
        dropConnection(info);
    }
}

const AIStreamingClient::DocumentWebSocketInfo*
AIStreamingClient::findInfo(const std::shared_ptr<Document>& document) const
{
    const auto found = m_clients.find(document);
    return found == m_clients.end() ? nullptr : &found->second;
}

// Safe to call while iterating over `m_clients`, as it changes the entry but never the map.
// `runsQueued` is left alone on purpose: the posted runs still arrive in `onEvent`, which counts
// them down.
void AIStreamingClient::dropConnection(DocumentWebSocketInfo& info)
{
    if (!info.client) {
        return;
    }
    // Unsubscribed first, so that closing the client sends no more events to the slots.
    connectWSClient(info.client, false);
    info.sendsUnreported = 0;
    info.sendsReportedEarly = 0;
    releaseClosedConnections();
    auto closing = std::make_unique<Closing>();
    closing->client = std::move(info.client);
    // Plain pointers suffice for the thread: the `Closing` lives on the heap and does not move
    // when its `unique_ptr` goes into the list, and it is destroyed only after the thread was
    // joined.
    Q7WebSocketClient* const client = closing->client.get();
    std::atomic<bool>* const closed = &closing->closed;
    try {
        closing->thread = SafeThread::create("AIStreamingClient::close", [client, closed] {
            client->close();
            closed->store(true);
        });
    } catch (const std::system_error&) {
        // Without a thread the close happens here and may hold the caller until it ends; the
        // client is then released on return.
        client->close();
        return;
    }
    m_closings.push_back(std::move(closing));
}

void AIStreamingClient::releaseClosedConnections()
{
    for (auto it = m_closings.begin(); it != m_closings.end();) {
        if ((*it)->closed.load()) {
            (*it)->thread.join();
            it = m_closings.erase(it);
        } else {
            ++it;
        }
    }
}

void AIStreamingClient::joinClosedConnections()
{
    // Unlike `releaseClosedConnections`, this does not look at `closed` and waits for each thread,
    // however long its close takes.
    for (const std::unique_ptr<Closing>& closing : m_closings) {
        if (closing->thread.joinable()) {
            closing->thread.join();
        }
    }
    m_closings.clear();
}

// A dropped client is no longer in any entry, so a late event from it finds nothing and the slots
// ignore it.
std::map<std::shared_ptr<Document>, AIStreamingClient::DocumentWebSocketInfo>::iterator
AIStreamingClient::findBySender(const Q7WebSocketClient* sender)
{
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        if (it->second.client.get() == sender) {
            return it;
        }
    }
    return m_clients.end();
}

SlotResult AIStreamingClient::onWSReceive(Q7WSEventData data)
{
    const auto found = findBySender(data.sender);
    if (found == m_clients.end()) {
        wxLogError("Received message from unknown WSClient!");
        return SlotResult::NEXT_SLOT;
    }
    // The run goes on as one event: a long burst must not fill the queue with one per frame.
    AIStreamingClientEventData event;
    event.document = found->first;
    event.connection = found->second.connection;
    for (std::string& message : found->second.client->getReceivedMsgs()) {
        event.rawMessages.push_back(std::move(message));
    }
    // An empty run is not posted, so `runsQueued` matches the events that `onEvent` will count
    // down.
    if (!event.rawMessages.empty()) {
        ++found->second.runsQueued;
        // These reports go straight to the observers, whereas the run is queued below; that is
        // what puts MESSAGE_SENT ahead of the answer.
        reportSendsAnswered(found->first, found->second);
        notify(AIStreamingClientEvent::RAW_MESSAGE_RECEIVED, event);
    }
    return SlotResult::NEXT_SLOT;
}

void AIStreamingClient::reportSendsAnswered(const std::shared_ptr<Document>& document,
                                            DocumentWebSocketInfo& info)
{
    // The client's send thread reports a message after it was written, the receive thread the
    // answer: a busy machine may deliver the answer first. An answer proves that the messages
    // before it left, and they are reported before it, so that nobody takes a begun (or ended)
    // answer for one still awaited.
    const std::size_t answered = std::exchange(info.sendsUnreported, 0);
    // Added to what is left from earlier answers. With two sends unreported, an answer reports
    // both and raises this by 2; the client's own two reports then each lower it by 1 in
    // `onWSSended` and are not passed on, so observers hear of each message once.
    info.sendsReportedEarly += answered;
    for (std::size_t i = 0; i < answered; ++i) {
        AIStreamingClientEventData event;
        event.document = document;
        m_observeable.notify(AIStreamingClientEvent::MESSAGE_SENT, event);
    }
}

SlotResult AIStreamingClient::onWSSended(Q7WSEventData data)
{
    const auto found = findBySender(data.sender);
    if (found == m_clients.end()) {
        wxLogError("Received message from unknown WSClient!");
        return SlotResult::NEXT_SLOT;
    }
    DocumentWebSocketInfo& info = found->second;
    if (info.sendsReportedEarly > 0) {
        --info.sendsReportedEarly;
        return SlotResult::NEXT_SLOT;  // its answer reported it
    }
    // The check keeps the unsigned count from wrapping round when a report arrives with nothing
    // counted.
    info.sendsUnreported -= info.sendsUnreported > 0 ? 1 : 0;
    AIStreamingClientEventData event;
    event.document = found->first;
    m_observeable.notify(AIStreamingClientEvent::MESSAGE_SENT, event);
    return SlotResult::NEXT_SLOT;
}

SlotResult AIStreamingClient::onWSError(Q7WSEventData data)
{
    if (!data.error || !data.error->matchesType(Q7ErrorType::WebSocketError)) {
        return SlotResult::NEXT_SLOT;
    }
    const auto found = findBySender(data.sender);
    if (found == m_clients.end()) {
        return SlotResult::NEXT_SLOT;
    }
    // The client is released inside the delivery of its own event: it must outlive the slot.
    const std::shared_ptr<Q7WebSocketClient> keepAlive = found->second.client;
    // Only a failed receive or send ends the connection here; other WebSocket errors are passed on
    // and the client stays in its entry.
    if (data.error->hasReason(Q7ErrorReason::WS_RCV_FAILED_BY_EXCEPTION) ||
        data.error->hasReason(Q7ErrorReason::WS_SEND_FAILED_BY_EXCEPTION)) {
        dropConnection(found->second);
    }
    // The error's code goes with it: a close with an error code is the service's own end.
    auto error = std::make_shared<WebSocketError>(data.error->getReason(), data.errorCode);
    error->setTitle(data.error->getTitle());
    error->setMessage(data.error->getMessage());
    error->setException(data.error->getException());
    postError(found->first, std::move(error));
    return SlotResult::NEXT_SLOT;
}

// Queued rather than delivered at once, so a caller such as `send` returns before the observers
// hear of its failure, and an error comes after the messages posted before it.
void AIStreamingClient::postError(const std::shared_ptr<Document>& document,
                                  std::shared_ptr<Q7Error> error)
{
    AIStreamingClientEventData event;
    event.document = document;
    event.error = std::move(error);
    notify(AIStreamingClientEvent::ERROR_RESPONSE, event);
}

void AIStreamingClient::notify(AIStreamingClientEvent event, const AIStreamingClientEventData& data)
{
    // The handler is null once the destructor has reset it.
    if (!m_eventHandler) {
        return;
    }
    auto* posted = new wxThreadEvent(AI_STREAM_CLIENT_EVENT);
    posted->SetInt(static_cast<int>(event));
    posted->SetPayload(data);
    // `QueueEvent` takes ownership of the event, so it must not be deleted or used afterwards.
    m_eventHandler->QueueEvent(posted);
}

void AIStreamingClient::onEvent(wxThreadEvent& event)
{
    AIStreamingClientEventData data = event.GetPayload<AIStreamingClientEventData>();
    const auto action = static_cast<AIStreamingClientEvent>(event.GetInt());
    if (action != AIStreamingClientEvent::RAW_MESSAGE_RECEIVED || data.rawMessages.empty()) {
        m_observeable.notify(action, data);
        return;
    }
    // A run numbered 0 belongs to no counted connection, so it skips both the countdown and the
    // check for a given-up connection.
    if (data.connection != 0) {
        const auto found = m_clients.find(data.document);
        if (found == m_clients.end()) {
            return;  // the document went
        }
        DocumentWebSocketInfo& info = found->second;
        // Counted down before the check below, so that discarded runs do not leave
        // `hasMessagesWaiting` true, and before delivery, so that observers asking during it do
        // not see their own run as waiting.
        info.runsQueued -= info.runsQueued > 0 ? 1 : 0;
        if (data.connection <= info.givenUp) {
            return;  // a connection given up (a cancel, a time-out, a cut answer)
        }
    }
    // The list is moved out and `data` is reused for each message, so observers get one
    // `rawMessage` at a time and an empty `rawMessages`.
    std::vector<std::string> messages = std::move(data.rawMessages);
    data.rawMessages.clear();
    for (std::string& message : messages) {
        data.rawMessage = std::move(message);
        m_observeable.notify(action, data);
    }
}
