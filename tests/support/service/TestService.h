#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Poco::Net {
class TCPServer;
class HTTPServerRequest;
class HTTPServerResponse;
}  // namespace Poco::Net

/// The certificates of the test service, made once per test program with the openssl command
/// line: a test CA and server certificates (EC and RSA) for 127.0.0.1 and localhost that it
/// signed, and a second CA that signed nothing the clients trust.
struct TestCertificates {
    std::string caFile;
    std::string serverCertificate;
    std::string serverKey;
    /// Signed by a CA the clients do not trust.
    std::string untrustedCertificate;
    std::string untrustedKey;
    /// An RSA server certificate of the trusted CA (for suites with RSA key exchange).
    std::string rsaServerCertificate;
    std::string rsaServerKey;

    static const TestCertificates& get();
};

/// A request as the service received it.
struct LoggedRequest {
    std::string method;
    /// The request target as sent (absolute through a proxy).
    std::string target;
    std::string path;
    std::string query;
    std::map<std::string, std::string> headers;
    std::string body;

    std::string header(const std::string& name) const;
};

/// What the service does instead of answering normally.
struct ScriptedFault {
    /// STALL keeps the connection open without ever answering (until the service stops);
    /// TRICKLE sends the normal answer one byte at a time, `delay` before each byte; GARBAGE
    /// sends `body` as it stands instead of an HTTP answer and closes the connection.
    enum class Kind { ANSWER, DROP_CONNECTION, DELAY, STALL, TRICKLE, GARBAGE };
    Kind kind = Kind::ANSWER;
    int status = 500;
    std::string body;
    std::map<std::string, std::string> headers;
    std::string contentType = "application/json";
    /// DELAY: waits this long, then answers normally (or until the service stops).
    std::chrono::milliseconds delay{0};
    /// How many requests it serves; -1 for every request.
    int times = -1;

    static ScriptedFault answer(int status, std::string body,
                                std::map<std::string, std::string> headers = {});
    static ScriptedFault html(int status, std::string page);
    static ScriptedFault plainText(int status, std::string text);
    static ScriptedFault drop();
    static ScriptedFault delayed(std::chrono::milliseconds delay);
    static ScriptedFault stall();
    static ScriptedFault trickle(std::chrono::milliseconds pause);
    static ScriptedFault garbage(std::string bytes);
    static ScriptedFault maintenance(int retryAfterSeconds);
    ScriptedFault& once()
    {
        times = 1;
        return *this;
    }
};

/// One frame the WebSocket endpoint sends.
struct WebSocketFrame {
    int flags = 0x81;  // FIN and text
    std::string payload;

    static WebSocketFrame text(std::string payload) { return {0x81, std::move(payload)}; }
    /// A close frame with the code in its first two bytes (none: an empty payload).
    static WebSocketFrame close(std::optional<int> code, const std::string& reason = {});
};

/// What a WebSocket endpoint does after (or instead of) the handshake.
struct WebSocketScript {
    /// Sent right after the handshake, in order.
    std::vector<WebSocketFrame> frames;
    /// Answers the handshake with an accept value that does not fit the key.
    bool wrongAccept = false;
    /// Answers every text message with "echo:" and the message.
    bool echo = true;
    /// When set, answers every text message with these frames instead (runs on the server's
    /// threads).
    std::function<std::vector<WebSocketFrame>(const std::string& message)> respond;
    /// When set, called on the server's thread before an answer of `respond` with 0 and after
    /// each of its frames with the count sent so far: a test holds the rest of an answer back
    /// by blocking in it.
    std::function<void(std::size_t sent)> afterFrame;
};

/// The local stand-in of the online service for tests: an HTTP server (TLS by default) on
/// 127.0.0.1 with an ephemeral port. It serves the service root "/q7recognition/resources"
/// with HAL links, a set of JSON resources, the service error body for faults scripted per
/// method and path, and Basic authentication with credentials made per run. Every request is
/// logged so that tests check exact wire forms.
class TestService {
public:
    static constexpr const char* ROOT = "/q7recognition/resources";

    /// How the service meets a connection: answers it; accepts it and never says a word (no
    /// TLS handshake either); refuses it (nothing listens on the port, which stays reserved).
    enum class Connections { ANSWER, STALL, REFUSE };

    struct Options {
        bool tls = true;
        /// Serve a certificate of an untrusted CA.
        bool untrustedCertificate = false;
        Connections connections = Connections::ANSWER;
        /// When not zero, every answer goes out one byte at a time with this pause before each
        /// byte.
        std::chrono::milliseconds trickle{0};
        /// The TLS versions and suites the service offers (empty: its defaults).
        std::string ciphers = {};
        bool onlyTls11 = false;
        bool onlyTls12 = false;
        /// Serve the RSA certificate of the trusted CA.
        bool rsaKey = false;
        /// When not zero, every request waits this long for its answer (a slow service); the
        /// service then serves more requests at once.
        std::chrono::milliseconds answerDelay{0};
    };

    /// Options for a service that stalls (or refuses) every connection.
    static Options connecting(Connections connections)
    {
        Options options;
        options.connections = connections;
        return options;
    }
    /// Options for a service without TLS.
    static Options plainHttp()
    {
        Options options;
        options.tls = false;
        return options;
    }

    TestService();
    explicit TestService(Options options);
    ~TestService();
    TestService(const TestService&) = delete;
    TestService& operator=(const TestService&) = delete;

    /// Stops the service: it takes no new connection, and those it serves (their WebSocket
    /// scripts and routes) have ended when this returns. What its scripts and routes read may go
    /// from then on; a fixture whose scripts read its own members, which go before the service
    /// does, stops it first. Once is enough; the destructor stops it too.
    void stop();

    int port() const { return m_port; }
    /// "https://127.0.0.1:port" (or "http://").
    std::string baseUrl() const;
    std::string url(const std::string& path) const { return baseUrl() + path; }
    const std::string& user() const { return m_user; }
    const std::string& password() const { return m_password; }

    /// A GET resource: its JSON body (200). The root and "config" exist from the start.
    void setResource(const std::string& path, const std::string& body);
    void removeResource(const std::string& path);
    /// The fault replaces the answer for that method and path until used up.
    void addFault(const std::string& method, const std::string& path, ScriptedFault fault);
    void clearFaults();

    /// A route for one method and path whose answer a test computes per request (after the
    /// authentication check, before the GET resources): stateful resources, POST and PUT
    /// bodies, query filters. Runs on the server's threads; guard shared state.
    using Route = std::function<ScriptedFault(const LoggedRequest&)>;
    void setRoute(const std::string& method, const std::string& path, Route route);
    void removeRoute(const std::string& method, const std::string& path);

    /// A WebSocket endpoint at `path` (upgrade requests with Basic authentication).
    void setWebSocket(const std::string& path, WebSocketScript script);
    /// The text messages the WebSocket endpoints received, in order.
    std::vector<std::string> webSocketMessages() const;

    std::vector<LoggedRequest> requests() const;
    /// The requests for one path.
    std::vector<LoggedRequest> requestsFor(const std::string& path) const;
    void clearLog();

    /// A body with "_links" of the given relations to hrefs, and further members (JSON text).
    static std::string halBody(const std::map<std::string, std::string>& links,
                               const std::string& members = {});
    /// The service error body.
    static std::string errorBody(const std::string& reason, const std::string& title,
                                 const std::string& detail);

    void handle(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response);
    /// Called by each connection of the server on its own thread as it starts and as it ends,
    /// with its socket: a stop shuts down the sockets of those that have not ended.
    void connectionOpened(int socket);
    void connectionClosed(int socket);

private:
    std::optional<ScriptedFault> takeFault(const std::string& method, const std::string& path);
    /// Sends the answer at once, or trickled when `pause` is not zero.
    void deliver(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response,
                 const ScriptedFault& answer, std::chrono::milliseconds pause);
    void startSilentListener();
    void serveWebSocket(Poco::Net::HTTPServerRequest& request,
                        Poco::Net::HTTPServerResponse& response, const WebSocketScript& script);
    bool waitUnlessStopping(std::chrono::milliseconds delay);

    Options m_options;
    std::string m_user;
    std::string m_password;
    int m_port = 0;
    std::unique_ptr<Poco::Net::TCPServer> m_server;

    mutable std::mutex m_mutex;
    std::condition_variable m_stopping;
    bool m_stop = false;
    /// The requests inside `handle`; the destructor waits for them to leave.
    int m_activeHandlers = 0;
    std::condition_variable m_idle;
    /// The sockets of the server's connections that have not ended.
    std::vector<int> m_openConnections;
    std::map<std::string, std::string> m_resources;
    std::multimap<std::string, ScriptedFault> m_faults;
    std::vector<LoggedRequest> m_log;
    std::map<std::string, WebSocketScript> m_webSockets;
    std::map<std::pair<std::string, std::string>, Route> m_routes;
    std::vector<std::string> m_webSocketMessages;

    // STALL and REFUSE: the raw socket of the port, and for STALL the thread that accepts the
    // connections and the connections it holds.
    int m_rawSocket = -1;
    std::thread m_acceptThread;
    std::vector<int> m_heldConnections;
};
