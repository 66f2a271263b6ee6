/*
 * Runs a WebSocket connection on top of the REST client's session and reports what happens on it
 * to observers on the main thread. Opening sends the HTTP upgrade request by hand, checks the
 * answer, takes the socket out of the HTTP session and starts a receiving and a sending thread.
 * Both threads share one socket under one mutex. Outgoing texts wait in a queue, incoming ones in
 * a list, and both threads post events to a handler whose slot notifies the observers. A thread
 * that fails only marks the connection as ended; close joins the threads, so it has to come before
 * the next open.
 */
#include "services/transport/Q7WebSocketClient.h"

#include "services/transport/AuthorizedRequest.h"
#include "services/transport/Q7ErrorUtil.h"
#include "services/transport/RequestThreadCheck.h"
#include "services/transport/TransportFaultInjector.h"
#include "utils/Converter.h"
#include "utils/PendingEvents.h"

#include <Poco/Base64Encoder.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/WebSocket.h>
#include <Poco/Net/WebSocketImpl.h>
#include <Poco/RandomStream.h>
#include <Poco/SHA1Engine.h>
#include <Poco/URI.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/log.h>

#include <algorithm>
#include <array>
#include <map>
#include <sstream>

namespace {

// One event type serves all notifications; the event's int holds the Q7WSEvent and its payload the
// Q7WSEventData.
wxDEFINE_EVENT(Q7_WS_EVENT, wxThreadEvent);

constexpr int CLOSE_NORMAL = 1000;
constexpr int CLOSE_NO_STATUS = 1005;
// Compared with the code of a receive exception, to log a frame that did not fit the buffer.
constexpr int PAYLOAD_TOO_BIG = 10;
/// The status of the stand-in answer for a handshake that got no answer in time.
constexpr int NO_ANSWER_IN_TIME_STATUS = 504;
constexpr std::size_t HANDSHAKE_BODY_CHUNK = 8192;

// Names for the log and error text only. A code without an entry, such as 1000 or an application's
// 4000, is shown as a bare number.
const std::map<int, const char*>& closeNames()
{
    static const std::map<int, const char*> names = {
        {1001, "WS_ENDPOINT_GOING_AWAY"},     {1002, "WS_PROTOCOL_ERROR"},
        {1003, "WS_PAYLOAD_NOT_ACCEPTABLE"},  {1004, "WS_RESERVED"},
        {1005, "WS_RESERVED_NO_STATUS_CODE"}, {1006, "WS_RESERVED_ABNORMAL_CLOSE"},
        {1007, "WS_MALFORMED_PAYLOAD"},       {1008, "WS_POLICY_VIOLATION"},
        {1009, "WS_PAYLOAD_TOO_BIG"},         {1010, "WS_EXTENSION_REQUIRED"},
        {1011, "WS_UNEXPECTED_CONDITION"},    {1015, "WS_RESERVED_TLS_FAILURE"}};
    return names;
}

std::string base64(const std::string& bytes)
{
    std::ostringstream out;
    Poco::Base64Encoder encoder(out);
    // Zero turns off the encoder's line breaks, which must not get into a header value.
    encoder.rdbuf()->setLineLength(0);
    encoder << bytes;
    // Writes the last incomplete group and its padding; without it the end of the text would be
    // missing.
    encoder.close();
    return out.str();
}

// Makes the handshake's nonce: 16 random bytes, which become 24 base64 characters.
std::string createKey()
{
    Poco::RandomInputStream random;
    std::string bytes(16, '\0');
    random.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return base64(bytes);
}

// Computes the answer a WebSocket server must give to the key: SHA-1 over the key and the
// protocol's fixed suffix, in base64. The 20 digest bytes give 28 characters, so the result is
// never empty.
std::string computeAccept(const std::string& key)
{
    Poco::SHA1Engine sha1;
    sha1.update(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11");
    const Poco::DigestEngine::Digest& digest = sha1.digest();
    return base64(std::string(digest.begin(), digest.end()));
}

/// The frame transport over POCO's client-side WebSocket (payloads masked).
class PocoWebSocketAdapter : public IWebSocket {
public:
    // Takes ownership of the socket.
    explicit PocoWebSocketAdapter(Poco::Net::WebSocket* socket) : m_socket(socket) {}
    void sendFrame(const void* data, int length) override
    {
        // Each call sends one complete text message; nothing is split into fragments.
        m_socket->sendFrame(data, length, Poco::Net::WebSocket::FRAME_TEXT);
    }
    int receiveFrame(void* buffer, int length, int& flags) override
    {
        return m_socket->receiveFrame(buffer, length, flags);
    }
    void shutdown() override { m_socket->shutdown(CLOSE_NORMAL, ""); }
    void close() override { m_socket->close(); }

private:
    std::unique_ptr<Poco::Net::WebSocket> m_socket;
};

/// The receiver of the posted events on the main thread.
class EventHandler : public wxEvtHandler {};

/// Tells the frames of the service's text messages from every other frame: binary messages,
/// pings and pongs, continuations of no text message, unknown opcodes and frames with reserved
/// bits. Only text frames and the continuations of a text message carry the answer.
class TextFrameFilter {
public:
    /// What the frame of `flags` is when it carries no text of a message; null for text.
    const char* refusal(int flags)
    {
        using Poco::Net::WebSocket;
        // The filter keeps state between calls, so it must see each data frame once and in order.
        // Example: flags 0x01 (text, not final) opens a message and gives null, 0x80 (final
        // continuation) gives null and ends it, and a further 0x80 is a continuation of no
        // message.
        const int opcode = flags & WebSocket::FRAME_OP_BITMASK;
        const bool final = (flags & WebSocket::FRAME_FLAG_FIN) != 0;
        // Tested before the state is touched, so such a frame leaves a fragmented message open.
        if ((flags & RESERVED_BITS) != 0) {
            return "a frame with reserved bits set";
        }
        switch (opcode) {
        case WebSocket::FRAME_OP_TEXT:
        case WebSocket::FRAME_OP_BINARY:
            if (m_openMessage != 0) {
                // Both messages are given up: the new frame is dropped too, and continuations that
                // follow find no open message.
                m_openMessage = 0;
                return "a new message inside an unfinished one";
            }
            if (!final) {
                m_openMessage = opcode;
            }
            return opcode == WebSocket::FRAME_OP_TEXT ? nullptr : "a binary frame";
        case WebSocket::FRAME_OP_CONT: {
            // Copied first, because a final frame clears the member before its kind is judged.
            const int message = m_openMessage;
            if (final) {
                m_openMessage = 0;
            }
            if (message == WebSocket::FRAME_OP_TEXT) {
                return nullptr;
            }
            return message == 0 ? "a continuation of no message" : "a binary frame";
        }
        // Control frames may come between the fragments of a message, so they leave the open
        // message as it is.
        case WebSocket::FRAME_OP_PING:
            return "a ping";
        case WebSocket::FRAME_OP_PONG:
            return "a pong";
        default:
            return "a frame of an unknown kind";
        }
    }

private:
    // The three bits between the FIN bit 0x80 and the opcode bits 0x0F.
    static constexpr int RESERVED_BITS = 0x70;
    /// The opcode of the fragmented message under way; 0 for none.
    int m_openMessage = 0;
};

/// The frames a connection dropped: the first is logged with its kind, the rest are counted and
/// told in one line when the connection ends, so that a flood cannot fill the log.
class DroppedFrames {
public:
    void add(const char* kind, int length)
    {
        if (m_count++ == 0) {
            wxLogWarning("A WebSocket frame that is no text of the answer was dropped: %s of %d "
                         "bytes",
                         kind, length);
        }
    }
    void report()
    {
        // A single dropped frame was already logged in full by add. The total includes that first
        // one: five drops give one detailed line and one line saying 5.
        if (m_count > 1) {
            wxLogWarning("%zu WebSocket frames that were no text of the answer were dropped",
                         m_count);
        }
        m_count = 0;
    }

private:
    std::size_t m_count = 0;
};

// Call it inside a catch block, while the exception to be recorded is still the current one.
WebSocketError exceptionError(Q7ErrorReason reason, int code, const std::string& text)
{
    WebSocketError error(reason, code);
    error.setMessage(Converter::str2wxstr(text));
    error.setCurrentException();
    return error;
}

}  // namespace

std::shared_ptr<Q7WebSocketClient> Q7WebSocketClient::create(const std::string& url,
                                                             const std::string& user,
                                                             const std::string& password,
                                                             const std::string& version)
{
    // The client must be owned by a shared_ptr: onEvent locks its weak reference to stay alive
    // while slots run.
    auto client = std::make_shared<Q7WebSocketClient>(user, password, version);
    client->initSession(url);
    return client;
}

Q7WebSocketClient::Q7WebSocketClient(std::string user, std::string password, std::string version)
    : Q7RestClient(std::move(user), std::move(password), std::move(version)),
      m_eventHandler(new EventHandler)
{
    m_eventHandler->Bind(Q7_WS_EVENT, &Q7WebSocketClient::onEvent, this);
}

Q7WebSocketClient::~Q7WebSocketClient()
{
    // Events still queued for this client are dropped unseen.
    m_eventHandler->Unbind(Q7_WS_EVENT, &Q7WebSocketClient::onEvent, this);
    // The threads post to the handler until they are joined.
    close();
    discardPendingEvents(*m_eventHandler);
    // The handler may be delivering the event in whose slot this client was released. (The
    // console application type: wxTheApp would cast to the window library's.)
    if (wxAppConsole* app = wxAppConsole::GetInstance(); app != nullptr) {
        app->ScheduleForDestruction(m_eventHandler);
    } else {
        delete m_eventHandler;
    }
}

// Builds the text from the peer's reason, the code and its name. Code 1011 with reason "busy"
// gives "busy - WebSocket closed by error: 1011 (WS_UNEXPECTED_CONDITION)"; code 4000 without a
// reason gives "WebSocket closed by error: 4000".
std::wstring Q7WebSocketClient::closeMessage(int code, const std::string& reason)
{
    std::wstring message;
    if (!reason.empty()) {
        message = Converter::wxstr2wstr(Converter::str2wxstr(reason)) + L" - ";
    }
    message += L"WebSocket closed by error: " + std::to_wstring(code);
    const auto name = closeNames().find(code);
    if (name != closeNames().end()) {
        message += L" (" + Converter::wxstr2wstr(name->second) + L")";
    }
    return message;
}

// Throws unless the target has a known scheme, names the session's host (case ignored) and does
// not step down from a secure session to ws or http. A plain session may move up to wss. The
// comparison needs the session as it was before open points it at the target.
void Q7WebSocketClient::checkTarget(const std::string& url) const
{
    const Poco::URI target(url);
    const std::string scheme = target.getScheme();
    const bool sessionSecure = sessionScheme() == "https" || sessionScheme() == "wss";
    const bool targetSecure = scheme == "wss" || scheme == "https";
    const bool known = scheme == "ws" || scheme == "wss" || scheme == "http" || scheme == "https";
    if (!known || Poco::icompare(target.getHost(), sessionHost()) != 0 ||
        (sessionSecure && !targetSecure)) {
        throw Poco::Net::WebSocketException(
            "WebSocket refused: the link leaves the service's host or its security",
            Poco::Net::WebSocket::WS_ERR_NO_HANDSHAKE);
    }
}

void Q7WebSocketClient::open(const std::string& relation)
{
    if (auto injected = TransportFaultInjector::getInstance()->maybeInjectWebSocket(relation)) {
        setLastResponse(*injected);
        m_wsRel = relation;
        throw Poco::Net::HTTPException(injected->getBody(), injected->getStatusCode());
    }
    // The link comes from the last response, so the REST answer that offers it must be the latest
    // one. Without such a link nothing is opened and nothing is thrown.
    std::string href = getLastResponse().getResourceUrl(relation);
    if (href.empty()) {
        return;
    }
    if (href.front() == '/') {
        const bool secure = sessionScheme() == "https" || sessionScheme() == "wss";
        href = std::string(secure ? "wss" : "ws") + "://" + sessionHost() + ":" +
               std::to_string(sessionPort()) + href;
    }
    checkTarget(href);
    // Kept only after the check has passed; send and reconnect later open the same target from
    // these members.
    m_wsUrl = href;
    m_wsRel = relation;
    open();
}

void Q7WebSocketClient::open()
{
    if (m_wsUrl.empty()) {
        return;
    }
    RequestThreadCheck::check("WebSocket", redactUrl(m_wsUrl));
    if (auto injected = TransportFaultInjector::getInstance()->maybeInjectWebSocket(m_wsRel)) {
        setLastResponse(*injected);
        throw Poco::Net::HTTPException(injected->getBody(), injected->getStatusCode());
    }
    // Checked again because send and reconnect enter here directly with the stored URL.
    checkTarget(m_wsUrl);
    const Poco::URI uri(m_wsUrl);
    AuthorizedRequest request(Poco::Net::HTTPRequest::HTTP_GET, uri.getPathEtc(),
                              Poco::Net::HTTPMessage::HTTP_1_1);
    // Each handshake gets its own key, kept until the answer's accept value is compared with it.
    const std::string key = createKey();
    initSession(m_wsUrl);
    // The handshake has the deadline of a REST request: a server that trickles its answer or
    // never ends its refusal is cut when it passes.
    const auto deadline = std::chrono::steady_clock::now() + getTimeout();
    // Armed before the address is resolved, so that resolving, connecting and reading the answer
    // share one time limit.
    armTransferDeadline(deadline);
    // Disarms on every way out. After a success this matters most: the deadline must not cut the
    // WebSocket that has just been opened.
    struct Disarm {
        Q7WebSocketClient& client;
        ~Disarm() { client.disarmTransferDeadline(); }
    } disarm{*this};
    resolveSessionAddress(deadline);
    prepareRequest(request, "application/json");
    request.set("Sec-WebSocket-Version", "13");
    request.set("Sec-WebSocket-Key", key);
    request.set("Connection", "Upgrade");
    request.set("Upgrade", "websocket");
    Poco::Net::HTTPClientSession& httpSession = *session();
    // The session's connect lent `requestStop` a duplicate of the socket for the handshake; the
    // WebSocket closes its socket itself, which a duplicate left open would keep connected.
    struct ReleaseAbortSocket {
        Q7WebSocketClient& client;
        ~ReleaseAbortSocket() { client.releaseAbortableSocket(); }
    } release{*this};
    // Without keep-alive POCO would set the Connection header to Close when sending, over the
    // Upgrade value set above.
    httpSession.setKeepAlive(true);
    Poco::Net::HTTPResponse response;
    try {
        // The header lines go out through the request's stream buffer: once sent, it is wiped.
        std::ostream& out = httpSession.sendRequest(request);
        out.flush();
        AuthorizedRequest::wipeStreamBuffer(out);
        if (printsRequests()) {
            dumpRequest(request, "");
        }
        std::istream& in = httpSession.receiveResponse(response);
        const AuthorizedRequest::AnswerWipe wipeBuffers(in);
        if (response.getStatus() != Poco::Net::HTTPResponse::HTTP_SWITCHING_PROTOCOLS) {
            const int status = static_cast<int>(response.getStatus());
            // A refusal is read under the cap for errors even when its status is not one: 200 is
            // treated as 400, while 503 stays 503.
            const std::size_t cap = bodyCapFor(std::max(status, 400));
            // The presence test comes first because a missing length is reported as a negative
            // number, which would turn into a huge unsigned one.
            const bool declaredTooLong =
                response.hasContentLength() &&
                static_cast<std::uint64_t>(response.getContentLength64()) > cap;
            std::string body;
            if (declaredTooLong || !readCappedBody(in, body, cap)) {
                refuseHandshake("a refusal longer than " + std::to_string(cap) + " bytes");
            }
            // A body cut by the deadline can look like one that ended normally. The exception
            // leads to the handler below, which reports a time-out instead of a shortened refusal.
            if (transferExpired()) {
                throw Poco::TimeoutException("The handshake's deadline passed");
            }
            RestResponse::HeaderMap headers;
            for (const auto& [name, value] : response) {
                headers[name] = value;
            }
            // Any other answer than the upgrade is a refusal, whatever its status says.
            const RestResponse refusal = keptErrorAnswer(status, std::move(body), headers);
            setLastResponse(refusal);
            throw Poco::Net::HTTPException(refusal.getBody(), status);
        }
    } catch (const Poco::Net::HTTPException&) {
        // Refusals thrown in the block above have already stored their answer, so they pass
        // unchanged.
        throw;
    } catch (const Poco::Exception& exception) {
        // The deadline's own state is asked, not the exception's type, since a socket cut from
        // outside can surface as various errors.
        if (transferExpired()) {
            wxLogWarning("The WebSocket handshake with %s got no answer in time",
                         wxString::FromUTF8(sessionHost()));
            const Q7RestError late = Q7ErrorUtil::createNoAnswerInTimeError();
            setLastResponse(RestResponse(NO_ANSWER_IN_TIME_STATUS, late.getResponseBody()));
            throw Poco::Net::HTTPException(late.getResponseBody(), NO_ANSWER_IN_TIME_STATUS);
        }
        if (isUnreadableAnswer(exception)) {
            refuseHandshake(exception.displayText());
        }
        throw;
    }
    // Shows that the peer understood this very handshake. A missing header counts as empty and so
    // never matches.
    if (response.get("Sec-WebSocket-Accept", "") != computeAccept(key)) {
        refuseHandshake("the answer's Sec-WebSocket-Accept does not fit the key");
    }
    // The socket leaves the HTTP session, and the session is passed along so that bytes it has
    // already buffered behind the answer become the first frames. The last argument turns on
    // masking, which the protocol demands of clients.
    auto* impl = new Poco::Net::WebSocketImpl(
        static_cast<Poco::Net::StreamSocketImpl*>(httpSession.detachSocket().impl()), httpSession,
        true);
    auto* socket = new Poco::Net::WebSocket(Poco::Net::StreamSocket(impl));
    // Milliseconds to microseconds: 200 becomes 200000. This limit also bounds how long rcvLoop
    // holds the socket mutex while no data comes and how soon it notices a stop.
    socket->setReceiveTimeout(
        Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(m_receiveTimeout.count()) * 1000));
    m_webSocket = std::make_unique<PocoWebSocketAdapter>(socket);
    afterConnection();
}

// Always throws; open relies on this and has no return after its calls.
void Q7WebSocketClient::refuseHandshake(const std::string& reason)
{
    wxLogWarning("The WebSocket handshake answer of %s was refused: %s",
                 wxString::FromUTF8(sessionHost()), wxString::FromUTF8(reason));
    const RestResponse unreadable = Q7ErrorUtil::createUnreadableAnswerResponse();
    setLastResponse(unreadable);
    throw Poco::Net::HTTPException(unreadable.getBody(), unreadable.getStatusCode());
}

void Q7WebSocketClient::afterConnection()
{
    // Both flags are set before the threads start, since each loop tests m_running first. Earlier
    // threads must be joined by now: assigning to a joinable std::thread ends the program.
    m_connected.store(true);
    m_running.store(true);
    m_rcvThread = std::thread([this] { rcvLoop(); });
    m_sendThread = std::thread([this] { sendLoop(); });
}

// Reopens an ended connection first, which blocks for the handshake and can throw; the message is
// then not queued. Messages left from an earlier connection stay in the queue and go out before
// this one.
void Q7WebSocketClient::send(const std::string& message)
{
    if (!m_connected.load()) {
        close();
        open();
    }
    {
        const std::lock_guard lock(m_queueMutex);
        m_sendQueue.push_back(message);
    }
    m_queueCondition.notify_one();
}

// Called by the loops on their own threads, so it only sets flags and wakes the sender; a thread
// cannot join itself.
void Q7WebSocketClient::endConnection()
{
    m_connected.store(false);
    m_running.store(false);
    {
        // The empty lock prevents a lost wake-up. The sender tests m_running under this mutex, so
        // after the lock it has either seen the change or is already waiting for the notification.
        const std::lock_guard lock(m_queueMutex);
    }
    m_queueCondition.notify_all();
}

// Returns without waiting; the threads end by themselves and are joined by the next close.
void Q7WebSocketClient::stopConnection()
{
    endConnection();
}

// Must not run on either loop's thread, as it joins both. It may be called repeatedly or without a
// connection. The send queue is kept.
void Q7WebSocketClient::close()
{
    m_running.store(false);
    if (m_webSocket) {
        m_connected.store(false);
    }
    {
        const std::lock_guard lock(m_queueMutex);
    }
    m_queueCondition.notify_all();
    if (m_sendThread.joinable()) {
        m_sendThread.join();
    }
    if (m_rcvThread.joinable()) {
        m_rcvThread.join();
    }
    // Only after the joins, because both loops use the socket without testing whether it is still
    // there.
    if (m_webSocket) {
        try {
            m_webSocket->shutdown();
            m_webSocket->close();
        } catch (...) {
            // a connection that is gone already
        }
        m_webSocket.reset();
    }
}

void Q7WebSocketClient::reconnect()
{
    close();
    open();
}

// Returns a copy of the batch taken over by the latest delivery; the next delivery replaces that
// batch.
std::list<std::string> Q7WebSocketClient::getReceivedMsgs() const
{
    const std::lock_guard lock(m_msgMutex);
    return m_receivedMsgs;
}

// Counts the texts that have arrived but not yet been delivered.
std::size_t Q7WebSocketClient::getIncomingCount() const
{
    const std::lock_guard lock(m_msgMutex);
    return m_incomingMsgs.size();
}

void Q7WebSocketClient::rcvLoop()
{
    std::array<char, RECEIVE_BUFFER> buffer{};
    TextFrameFilter textFrames;
    DroppedFrames dropped;
    while (m_running.load()) {
        int flags = 0;
        int length = 0;
        try {
            {
                const std::lock_guard lock(m_socketMutex);
                length = m_webSocket->receiveFrame(buffer.data(), RECEIVE_BUFFER, flags);
            }
        } catch (const Poco::TimeoutException&) {
            // A time-out is the normal idle case. The pause leaves the mutex free for a moment, so
            // that sendLoop gets its turn.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        } catch (const Poco::Exception& exception) {
            if (exception.code() == PAYLOAD_TOO_BIG) {
                wxLogError("WS Payload was too big, maybe buffer for receiveFrame not big enough");
            }
            // The state changes before the event is posted, so a slot that answers the error with
            // send opens a new connection.
            endConnection();
            dropped.report();
            post(Q7WSEvent::WS_ERROR, exceptionError(Q7ErrorReason::WS_RCV_FAILED_BY_EXCEPTION,
                                                     exception.code(), exception.displayText()));
            return;
        } catch (const std::exception& exception) {
            endConnection();
            dropped.report();
            post(Q7WSEvent::WS_ERROR,
                 exceptionError(Q7ErrorReason::WS_RCV_FAILED_BY_EXCEPTION, -1, exception.what()));
            return;
        }
        const int opcode = flags & Poco::Net::WebSocket::FRAME_OP_BITMASK;
        // No bytes and no flags is how POCO reports that the peer ended the connection without a
        // close frame; it is then treated as code 1005.
        if (opcode == Poco::Net::WebSocket::FRAME_OP_CLOSE || (length == 0 && flags == 0)) {
            dropped.report();
            int code = CLOSE_NO_STATUS;
            std::string reason;
            // The payload begins with the code, high byte first: 0x03 0xF3 gives 3 * 256 + 243 =
            // 1011. The remaining bytes are the reason.
            if (length >= 2) {
                code = (static_cast<unsigned char>(buffer[0]) << 8) |
                       static_cast<unsigned char>(buffer[1]);
                reason.assign(buffer.data() + 2, static_cast<std::size_t>(length - 2));
            }
            endConnection();
            // A normal close ends the connection without an event; a close without a code is
            // reported as an error.
            if (code != CLOSE_NORMAL) {
                WebSocketError error(Q7ErrorReason::WS_CLOSED_BY_ERROR, code);
                error.setMessage(Converter::wstr2wxstr(closeMessage(code, reason)));
                post(Q7WSEvent::WS_ERROR, error);
            }
            return;
        }
        if (const char* kind = textFrames.refusal(flags)) {
            dropped.add(kind, length);
            continue;
        }
        if (length > 0) {
            // One delivery takes every message that came before it: a burst of frames queues
            // one event, not one per frame, so the main thread's input and quit get their turn.
            bool first = false;
            {
                const std::lock_guard lock(m_msgMutex);
                first = m_incomingMsgs.empty();
                // Each frame becomes its own entry, so a fragmented message arrives in several
                // pieces, in order.
                m_incomingMsgs.emplace_back(buffer.data(), static_cast<std::size_t>(length));
            }
            if (first) {
                post(Q7WSEvent::MSG_RECEIVED);
            }
        }
    }
    // Reached when close or the sending thread has cleared m_running.
    dropped.report();
}

void Q7WebSocketClient::sendLoop()
{
    while (m_running.load()) {
        std::string message;
        {
            std::unique_lock lock(m_queueMutex);
            m_queueCondition.wait(lock,
                                  [this] { return !m_sendQueue.empty() || !m_running.load(); });
            // A stop takes precedence over waiting messages, which remain queued.
            if (!m_running.load()) {
                return;
            }
            // Taken out under the lock but sent after it is released, so callers of send do not
            // wait for the network.
            message = std::move(m_sendQueue.front());
            m_sendQueue.pop_front();
        }
        try {
            // Waits until a running receive returns or times out.
            const std::lock_guard lock(m_socketMutex);
            m_webSocket->sendFrame(message.data(), static_cast<int>(message.size()));
        } catch (const Poco::Exception& exception) {
            endConnection();
            post(Q7WSEvent::WS_ERROR, exceptionError(Q7ErrorReason::WS_SEND_FAILED_BY_EXCEPTION,
                                                     exception.code(), exception.displayText()));
            return;
        } catch (const std::exception& exception) {
            endConnection();
            post(Q7WSEvent::WS_ERROR,
                 exceptionError(Q7ErrorReason::WS_SEND_FAILED_BY_EXCEPTION, -1, exception.what()));
            return;
        }
        // Runs on the sending thread, after the frame has gone out and before observers can hear
        // of it.
        if (m_beforeSentReport) {
            m_beforeSentReport();
        }
        post(Q7WSEvent::MSG_SENDED);
    }
}

void Q7WebSocketClient::post(Q7WSEvent event, const WebSocketError* error)
{
    auto* posted = new wxThreadEvent(Q7_WS_EVENT);
    posted->SetInt(static_cast<int>(event));
    Q7WSEventData data{this, std::nullopt};
    if (error != nullptr) {
        data.error = *error;
        data.errorCode = error->getErrorCode();
    }
    posted->SetPayload(data);
    // The handler takes ownership of the event, and queueing is allowed from another thread.
    m_eventHandler->QueueEvent(posted);
}

void Q7WebSocketClient::post(Q7WSEvent event, const WebSocketError& error)
{
    post(event, &error);
}

void Q7WebSocketClient::onEvent(wxThreadEvent& event)
{
    // A slot may let go of this client; it lives until the delivery has returned.
    const std::shared_ptr<Q7WebSocketClient> keepAlive = weak_from_this().lock();
    const auto action = static_cast<Q7WSEvent>(event.GetInt());
    if (action == Q7WSEvent::MSG_RECEIVED) {
        // The lock ends with this block, before the observers are notified, so a slot can call
        // getReceivedMsgs without blocking itself.
        const std::lock_guard lock(m_msgMutex);
        // Leaves the incoming list empty, which makes the next frame post an event again. Three
        // frames before this point give one notification with three texts.
        m_receivedMsgs.swap(m_incomingMsgs);
        m_incomingMsgs.clear();
    }
    Q7WSEventData data = event.GetPayload<Q7WSEventData>();
    data.sender = this;
    m_observeable.notify(action, data);
}
