#pragma once

#include "data/DocumentRegistryObserver.h"
#include "services/ai/AIEventData.h"
#include "services/transport/Q7Error.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <exception>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CredentialsProvider;
class Document;
class Q7WebSocketClient;
class wxEvtHandler;
class wxThreadEvent;
struct Q7WSEventData;

/// An event of the streaming client: the document and, for ERROR_RESPONSE, the error; for
/// RAW_MESSAGE_RECEIVED one received message as received (UTF-8).
struct AIStreamingClientEventData : AIEventData {
    std::string rawMessage;
    /// The run of messages that one posted RAW_MESSAGE_RECEIVED carries; the observers hear
    /// them one by one in `rawMessage`, within one delivery.
    std::vector<std::string> rawMessages;
    /// The connection the run came from (the document's entry counts them).
    unsigned connection = 0;
};

/// One WebSocket connection to the AI service per document that receives an answer. Connections
/// are made on demand with the logged-in user's credentials on the AI service's server list and
/// stay open between requests; the WebSocket client's events become per-document events,
/// delivered on the main thread in posting order. A document's entry keeps the document alive
/// until it is about to be deleted.
///
/// Main thread only; `findOrCreateWebSocketClient` and `send` block for their network calls,
/// which `prepareOnWorker` makes on a worker instead.
class AIStreamingClient : public DocumentRegistryObserver {
public:
    using Observeable =
        RegistryActionObserveable<AIStreamingClientEvent, AIStreamingClientEventData>;
    /// Navigates the new client's session and opens its WebSocket; may throw.
    using ConnectFunction = std::function<void(const std::shared_ptr<Q7WebSocketClient>&)>;

    struct DocumentWebSocketInfo {
        /// Null before the first connection and after the connection was dropped.
        std::shared_ptr<Q7WebSocketClient> client;
        /// The last attempt was refused because the current terms are not confirmed ("Q7E15").
        std::optional<Q7RestError> termsError;
        /// A worker's attempt failed and was reported: the next `findOrCreateWebSocketClient`
        /// answers with it instead of connecting again.
        bool failedAttemptAdopted = false;
        /// The number of the client's connection (counted over all documents), and the last
        /// one given up: runs of messages of a connection given up are not delivered any more.
        unsigned connection = 0;
        unsigned givenUp = 0;
        /// The runs of messages posted and not delivered yet.
        std::size_t runsQueued = 0;
        /// Messages handed to the client whose leaving is not reported yet, and those whose
        /// leaving was reported by the answer that came before the client's own report.
        std::size_t sendsUnreported = 0;
        std::size_t sendsReportedEarly = 0;
    };
    /// What `prepareOnWorker` hands back: the exception that loading the model list threw
    /// (null when it was loaded or not needed).
    using Prepared = std::function<void(std::exception_ptr modelFailure)>;

    /// Null: the process-wide credentials.
    explicit AIStreamingClient(CredentialsProvider* provider = nullptr);
    ~AIStreamingClient() override;
    AIStreamingClient(const AIStreamingClient&) = delete;
    AIStreamingClient& operator=(const AIStreamingClient&) = delete;

    void beforeDeleteDocument(Document* document) override;

    /// A new, unopened client on the first reachable AI server; null while nobody is logged in.
    virtual std::shared_ptr<Q7WebSocketClient> createClient();
    /// The document's entry, its client created and connected when it has none. Failures are
    /// posted as ERROR_RESPONSE, except a terms refusal, which is only stored in the entry. The
    /// reference stays valid until the entry is erased.
    DocumentWebSocketInfo& findOrCreateWebSocketClient(const std::shared_ptr<Document>& document,
                                                       const ConnectFunction& connect);
    /// Makes off the main thread what a request of the document would wait for: the model list
    /// when `loadModels` (applied to the `LLMManager`), and the document's connection unless it
    /// has a live one (adopted, or its failure reported, as `findOrCreateWebSocketClient` does).
    /// `then` runs on the main thread afterwards, unless the document is deleted or the
    /// preparations are stopped first.
    void prepareOnWorker(const std::shared_ptr<Document>& document, const ConnectFunction& connect,
                         bool loadModels, Prepared then);
    /// Whether a request of the document goes out without a network wait: its connection is
    /// live, or the failed attempt of a worker waits to be answered.
    bool isReadyToSend(const std::shared_ptr<Document>& document) const;
    /// Whether a preparation of any document runs or waits for the main thread.
    bool isPreparing() const;
    /// Whether messages of the document's connection came and wait to be delivered: received by
    /// its thread, or posted and not delivered yet.
    bool hasMessagesWaiting(const std::shared_ptr<Document>& document) const;
    /// Stops the preparations (their requests are cut, their workers joined); nothing of theirs
    /// runs afterwards.
    void stopPreparations();
    /// Sends one request message on the document's connection, creating it when needed.
    virtual void send(const std::shared_ptr<Document>& document, const std::string& message,
                      const ConnectFunction& connect);
    void connectWSClient(const std::shared_ptr<Q7WebSocketClient>& client, bool connect);
    /// Drops the document's connection and keeps its entry; false without entry. Messages of
    /// that connection still on their way are not delivered.
    bool invalidateWebSocketClient(const std::shared_ptr<Document>& document);
    /// Drops the connection and erases the entry; false without entry.
    bool removeDocument(const std::shared_ptr<Document>& document);
    /// Drops every document's connection; the entries stay. The connections close on closer
    /// threads (`joinClosedConnections`).
    void dropAllConnections();
    /// Waits for the connections dropped so far to be closed (their threads joined) and
    /// releases them: the shut-down, which must leave no thread running.
    void joinClosedConnections();
    /// How many dropped connections are still being closed or wait to be released (tests).
    std::size_t closingConnectionCount() const { return m_closings.size(); }
    /// The document's entry; null without one.
    const DocumentWebSocketInfo* findInfo(const std::shared_ptr<Document>& document) const;

    Observeable& observeable() { return m_observeable; }

protected:
    void notify(AIStreamingClientEvent event, const AIStreamingClientEventData& data);

private:
    struct ConnectAttempt;
    struct Preparation;
    struct Closing;
    /// Releases the closings whose threads ended; main thread.
    void releaseClosedConnections();
    /// The network part of a connection: any thread.
    ConnectAttempt attemptConnection(const ConnectFunction& connect);
    /// Whether a failure of the model list's load is the unreachable-server answer.
    static bool isLostConnection(const std::exception_ptr& failure);
    /// For a model list that went unanswered: the no-answer-in-time error when the service
    /// answers a fresh connection (the attempt's, or a probe made here), else `failure`. Any
    /// thread.
    std::exception_ptr checkedModelFailure(std::exception_ptr failure,
                                           const std::optional<ConnectAttempt>& attempt);
    /// The attempt's client made the document's connection, or its failure reported.
    DocumentWebSocketInfo& adoptConnection(const std::shared_ptr<Document>& document,
                                           ConnectAttempt attempt);
    SlotResult onWSReceive(Q7WSEventData data);
    SlotResult onWSSended(Q7WSEventData data);
    /// Reports as sent the messages of `info` that an answer arrived for before their report.
    void reportSendsAnswered(const std::shared_ptr<Document>& document,
                             DocumentWebSocketInfo& info);
    SlotResult onWSError(Q7WSEventData data);
    void onEvent(wxThreadEvent& event);
    void dropConnection(DocumentWebSocketInfo& info);
    void postError(const std::shared_ptr<Document>& document, std::shared_ptr<Q7Error> error);
    /// The entry whose client sent an event; end() for none.
    std::map<std::shared_ptr<Document>, DocumentWebSocketInfo>::iterator
    findBySender(const Q7WebSocketClient* sender);

    Observeable m_observeable{3};
    std::map<std::shared_ptr<Document>, DocumentWebSocketInfo> m_clients;
    std::unique_ptr<wxEvtHandler> m_eventHandler;
    CredentialsProvider* m_credentialsProvider = nullptr;
    std::list<std::unique_ptr<Preparation>> m_preparations;
    std::list<std::unique_ptr<Closing>> m_closings;
    /// The preparation whose result the main thread handles now (its handler runs it).
    Preparation* m_applying = nullptr;
    unsigned m_lastConnection = 0;
};
