#pragma once

#include "services/transport/Q7Error.h"
#include "services/transport/Q7RestClient.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class wxEvtHandler;
class wxThreadEvent;
class Q7WebSocketClient;

/// The frame transport of an open WebSocket connection.
class IWebSocket {
public:
    virtual ~IWebSocket() = default;
    /// One final text frame.
    virtual void sendFrame(const void* data, int length) = 0;
    /// One frame into `buffer`; its payload length, `flags` the frame's FIN bit and opcode.
    /// A payload longer than `length` fails with a WebSocket exception of code 10.
    virtual int receiveFrame(void* buffer, int length, int& flags) = 0;
    /// Sends the close frame with status 1000.
    virtual void shutdown() = 0;
    virtual void close() = 0;
};

/// The slot data of the client's events: the sender and, for WS_ERROR, the error (its
/// `Q7Error` part; the close message names the code) with its `WebSocketError` code: the close
/// status, the network exception's code or -1.
struct Q7WSEventData {
    Q7WebSocketClient* sender = nullptr;
    std::optional<Q7Error> error;
    int errorCode = -1;
};

/// The client end of one WebSocket connection to the service. A REST client first (so it
/// navigates the service's resources and takes the WebSocket URL from a HAL link), then one
/// receive thread and one send thread per open connection. Events reach observers on the main
/// thread, in posting order, through the toolkit's event queue; received messages are read with
/// `getReceivedMsgs` during the delivery of MSG_RECEIVED, which is posted once for every run of
/// messages that arrives before the main thread takes them. Messages are the payloads of text
/// frames (and of the continuations of a text message); every other frame (binary, ping, pong,
/// a continuation of no text message, reserved bits or opcodes) is dropped with a log line.
///
/// The upgrade goes only to the host of the REST session, with at least its security (wss for
/// https): an href naming another host is refused before any connection, so the user's
/// credentials go nowhere else.
///
/// Owned through a shared pointer: a client released inside the delivery of its own event
/// stays alive until that delivery has returned.
class Q7WebSocketClient : public Q7RestClient,
                          public std::enable_shared_from_this<Q7WebSocketClient> {
public:
    using Observeable = RegistryActionObserveable<Q7WSEvent, Q7WSEventData>;

    static constexpr int RECEIVE_BUFFER = 1024;

    static std::shared_ptr<Q7WebSocketClient> create(const std::string& url,
                                                     const std::string& user,
                                                     const std::string& password,
                                                     const std::string& version);

    Q7WebSocketClient(std::string user, std::string password, std::string version);
    ~Q7WebSocketClient() override;

    /// Opens the WebSocket of a HAL link of the last answer; nothing when there is none.
    void open(const std::string& relation);
    /// The upgrade handshake to the URL found before, with the deadline and the answer cap of a
    /// REST request. Throws `Poco::Net::HTTPException` for an answer other than 101 (the answer
    /// becomes the last answer); for an answer that is not HTTP, a refusal longer than the cap
    /// or a wrong accept value with the unreadable answer (`Q7ErrorUtil`), and for a handshake
    /// still unanswered at the deadline with the no-answer-in-time error, each logged;
    /// `Poco::Net::WebSocketException` for a foreign host.
    virtual void open();
    virtual void afterConnection();
    /// Reconnects first when the connection has ended, then queues the message.
    void send(const std::string& message);
    /// Ends the connection and joins both threads; harmless when repeated.
    void close();
    void stopConnection();
    void reconnect();
    std::list<std::string> getReceivedMsgs() const;

    bool isConnected() const { return m_connected.load(); }
    /// Messages received and not yet handed to a delivery.
    std::size_t getIncomingCount() const;
    std::size_t getIncomingCountForTests() const { return getIncomingCount(); }
    const std::string& getWebSocketUrl() const { return m_wsUrl; }
    Observeable& observeable() { return m_observeable; }

    /// The message of a close with `code` and `reason` ("reason - WebSocket closed by error:
    /// code (NAME)").
    static std::wstring closeMessage(int code, const std::string& reason);
    /// The receive time-out (1 s; tests shorten it).
    void setReceiveTimeout(std::chrono::milliseconds timeout) { m_receiveTimeout = timeout; }
    /// Called on the send thread after each message was written and before it is reported, so
    /// that tests can hold the report back as a busy machine would; set before connecting.
    void setBeforeSentReportForTests(std::function<void()> call)
    {
        m_beforeSentReport = std::move(call);
    }

private:
    void rcvLoop();
    void sendLoop();
    void endConnection();
    void post(Q7WSEvent event, const WebSocketError* error = nullptr);
    void post(Q7WSEvent event, const WebSocketError& error);
    void onEvent(wxThreadEvent& event);
    void checkTarget(const std::string& url) const;
    /// Logs why the handshake's answer is refused and throws the unreadable answer.
    [[noreturn]] void refuseHandshake(const std::string& reason);

    Observeable m_observeable{3};
    std::string m_wsUrl;
    std::string m_wsRel;
    std::unique_ptr<IWebSocket> m_webSocket;
    wxEvtHandler* m_eventHandler = nullptr;
    std::mutex m_socketMutex;
    std::mutex m_queueMutex;
    mutable std::mutex m_msgMutex;
    std::condition_variable m_queueCondition;
    std::deque<std::string> m_sendQueue;
    std::thread m_rcvThread;
    std::thread m_sendThread;
    std::list<std::string> m_receivedMsgs;
    std::list<std::string> m_incomingMsgs;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_connected{false};
    std::chrono::milliseconds m_receiveTimeout{1000};
    std::function<void()> m_beforeSentReport;
};
