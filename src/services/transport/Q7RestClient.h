#pragma once

#include "services/transport/Hal.h"
#include "services/transport/HostResolver.h"
#include "services/transport/RestResponse.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Poco {
class Exception;
}  // namespace Poco

namespace Poco::Net {
class HTTPClientSession;
class HTTPRequest;
}  // namespace Poco::Net

class AuthorizedRequest;

/// The HTTP client of the online services: one session to one server, JSON requests with Basic
/// authentication, retries of failed transfers, and the position in the service's HAL graph
/// (the last answer and the relations followed from the root to it).
///
/// Every answer with status 400 or more, and every request that cannot complete, ends in a
/// `Poco::Net::HTTPException` whose message is the answer's body and whose code its status (503
/// with "Q7CE01" when the server cannot be reached, 502 with "RESPONSE_MALFORMED" when its
/// answer is not HTTP or too long, 499 with "Q7CE07" after a stop).
///
/// TLS (1.2 or newer, suites with forward secrecy only) always verifies the chain and the host
/// name against the system's trust store, plus the extra CA file when one is set; a refused
/// certificate ends the request with the certificate-refused answer (Q7ErrorUtil) and a log line
/// that says why. Plain "http" and "ws" are allowed only to loopback hosts, so that the Basic
/// credentials never cross the network unencrypted.
///
/// Every request has a total deadline (the time-out, 20 s; 10 s for the probe), whatever the
/// server trickles: attempts are retried only within it, and a transfer still running when it
/// passes is cut. A body to be sent adds time at `MIN_TRANSFER_BYTES_PER_SECOND`. An answer of
/// more than `getMaxResponseBytes()` is refused without a retry, as a failed transfer.
///
/// A client is used by one thread at a time; only `requestStop` may come from another thread.
class Q7RestClient {
public:
    using Parameters = std::map<std::string, std::string>;

    /// A saved position in the HAL graph.
    struct HalNavigationPoint {
        RestResponse lastResponse;
        HalPath currentHalPath;
    };

    /// The port of the production endpoint, and that of the plain test endpoint.
    static constexpr int PROD_PORT = 33933;
    static constexpr int TEST_PORT = 8080;

    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{20000};
    static constexpr std::chrono::milliseconds DEFAULT_PROBE_TIMEOUT{10000};
    static constexpr std::chrono::milliseconds DEFAULT_RETRY_PAUSE{500};
    /// The largest answer body read by default, and the rate that bodies larger than the
    /// default may take (for uploads, and downloads allowed more than the default).
    static constexpr std::size_t DEFAULT_MAX_RESPONSE_BYTES = 8 * 1024 * 1024;
    /// The longest body of an error answer read: the service's error bodies are far shorter,
    /// and a longer one (a front server's page, a runaway text) is refused unread.
    static constexpr std::size_t MAX_ERROR_BODY_BYTES = 64 * 1024;
    static constexpr std::size_t MIN_TRANSFER_BYTES_PER_SECOND = 32 * 1024;
    /// The cipher suites offered on TLS 1.2 (TLS 1.3 has its own, all with forward secrecy).
    static constexpr const char* TLS_CIPHERS =
        "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
        "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
        "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305:"
        "DHE-RSA-AES128-GCM-SHA256:DHE-RSA-AES256-GCM-SHA384";

    Q7RestClient(std::string user, std::string password, std::string version);
    Q7RestClient(const Q7RestClient&) = delete;
    Q7RestClient& operator=(const Q7RestClient&) = delete;
    virtual ~Q7RestClient();

    /// The hosts of the production and test endpoints (settings; empty until set).
    static void setEndpointHosts(const std::string& prodHost, const std::string& testHost);
    /// A PEM file of certificate authorities trusted besides the system's (empty: none).
    static void setExtraCaFile(const std::string& path);
    static std::string getExtraCaFile();

    static std::unique_ptr<Q7RestClient> createProdClient(const std::string& user,
                                                          const std::string& password,
                                                          const std::string& version);
    static std::unique_ptr<Q7RestClient> createTestClient(const std::string& user,
                                                          const std::string& password,
                                                          const std::string& version);
    static std::unique_ptr<Q7RestClient> createClientToCustomServer(const std::string& url,
                                                                    const std::string& user,
                                                                    const std::string& password,
                                                                    const std::string& version);
    void initSessionToProd();
    void initSessionToTest();
    /// Makes the session for "scheme://host:port". Throws `std::invalid_argument`, leaving the
    /// session as it was, for a URL of another form, one with user information, and a plain URL
    /// to a host that is not a loopback address.
    void initSession(const std::string& url);
    /// One GET of the service root, one attempt, the probe time-out; whether the server could
    /// be reached (an error answer of the server still counts as reached).
    bool testSession();
    virtual bool isServiceAvailable() const { return m_serviceAvailable; }

    void setCredentials(const std::string& user, const std::string& password);
    void wipeCredentials();
    /// "[user:password@]host:port"; a string of another form is ignored.
    void setProxy(const std::string& proxy);
    struct ProxyParts {
        std::string user;
        std::string password;
        std::string host;
        std::string port;
    };
    static ProxyParts extractProxyString(const std::string& proxy);
    void setConnectionErrorResponse(const RestResponse& response);
    void setLocale(const std::string& locale) { m_locale = locale; }
    void setAgent(const std::string& agent) { m_agent = agent; }
    void setMaxRetries(int retries) { m_maxRetries = retries; }
    void setPrintRequest(bool print) { m_printRequest = print; }
    void setPrintResponses(bool print) { m_printResponses = print; }
    void addAdditionalHeader(const std::string& name, const std::string& value);
    void setLinkCache(std::shared_ptr<HalLinkCache> cache) { m_linkCache = std::move(cache); }
    const std::shared_ptr<HalLinkCache>& getLinkCache() const { return m_linkCache; }
    /// The total deadline of a request, that of the probe, and the pause between attempts (the
    /// defaults above; tests shorten them).
    void setTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds getTimeout() const { return m_timeout; }
    /// Answers longer than this are refused; a limit above the default also gives the answer's
    /// declared length time at `MIN_TRANSFER_BYTES_PER_SECOND`.
    void setMaxResponseBytes(std::size_t bytes) { m_maxResponseBytes = bytes; }
    std::size_t getMaxResponseBytes() const { return m_maxResponseBytes; }
    void setProbeTimeout(std::chrono::milliseconds timeout) { m_probeTimeout = timeout; }
    void setRetryPause(std::chrono::milliseconds pause) { m_retryPause = pause; }
    /// From any thread: every later request ends with the aborted answer, and a transfer in
    /// progress is cut.
    void requestStop();
    bool isStopRequested() const { return m_stopRequested.load(); }

    const HalPath& getCurrentHalPath() const { return m_currentHalPath; }
    HalNavigationPoint getHalNavigationPoint() const { return {m_lastResponse, m_currentHalPath}; }
    void restoreHalNavigationPoint(const HalNavigationPoint& point);
    bool navigateToRoot();
    void updateCurrentHalPathAfterSuccessfulResourceRequest(const std::string& relation);
    void updateCurrentHalPathAfterSuccessfulResourceRequest(const HalRel& relation);
    void updateCurrentHalPathAfterSuccessfulGet(const std::string& relation);
    void updateCurrentHalPathAfterSuccessfulGet(const HalRel& relation);
    void learnCurrentPathIntoCache();

    bool resourceGet(const std::string& relation);
    bool resourceGet(const HalRel& relation);
    bool resourceGet(const HalPath& path);
    bool resourceGet(const std::string& relation, const Parameters& parameters);
    bool resourceGet(const HalRel& relation, const Parameters& parameters);
    bool resourceGet(const HalPath& path, const Parameters& parameters);
    bool resourcePost(const std::string& relation, const std::string& body = {});
    bool resourcePost(const HalRel& relation, const std::string& body,
                      const std::optional<HalPath>& resultPath = std::nullopt);
    bool resourcePost(const HalPath& path, const HalRel& relation, const std::string& body,
                      const std::optional<HalPath>& resultPath = std::nullopt);
    bool resourcePut(const std::string& relation, const std::string& body = {});
    bool resourcePut(const HalRel& relation, const std::string& body,
                     const std::optional<HalPath>& resultPath = std::nullopt);
    bool resourcePut(const HalPath& path, const HalRel& relation, const std::string& body,
                     const std::optional<HalPath>& resultPath = std::nullopt);
    bool resourcePatch(const std::string& relation, const std::string& body);
    bool resourcePatch(const HalRel& relation, const std::string& body,
                       const std::optional<HalPath>& resultPath = std::nullopt);
    bool resourcePatch(const HalPath& path, const HalRel& relation, const std::string& body,
                       const std::optional<HalPath>& resultPath = std::nullopt);
    bool resourceDelete(const std::string& relation);
    bool resourceGetUrl(const std::string& url);
    bool resourcePostUrl(const std::string& url, const std::string& body);
    bool resourcePutUrl(const std::string& url, const std::string& body);

    /// Follows a relation of the last answer; false (nothing sent) when it is not linked.
    bool openResource(const std::string& relation, const std::string& method,
                      const Parameters& parameters = {}, const std::string& body = {});
    /// The request with retries; returns the status (below 400) or throws.
    int openUrl(const std::string& method, const std::string& body, const std::string& url,
                const std::string& contentType, const std::string& accept);
    /// One exchange with the session's server.
    virtual RestResponse sendRequest(const std::string& method, const std::string& body,
                                     const std::string& url, const std::string& contentType,
                                     const std::string& accept);

    const RestResponse& getLastResponse() const { return m_lastResponse; }
    const std::string& getResponseString() const { return m_lastResponse.getBody(); }
    int getResponseStatusCode() const { return m_lastResponse.getStatusCode(); }
    std::string getResourceUrl(const std::string& relation) const;
    std::string getResourceUrl(const HalRel& relation) const;
    std::string getStringValue(const std::string& key) const;
    std::int64_t getInt64Value(const std::string& key) const;
    int getIntegerValue(const std::string& key) const;
    bool getBoolValue(const std::string& key) const;

    /// The answer a request cut by `requestStop` leaves (status 499, reason "Q7CE07").
    static RestResponse abortedRequestResponse();
    static int getLiveInstanceCountForTests();

    /// The user agent: agent "/" version " (" system ")".
    std::string userAgent() const;
    /// Text for dumps and logs: the Authorization values and every "password" member of a JSON
    /// body replaced by a redaction mark, user information of a URL removed.
    static std::string redactHeaderValue(const std::string& name, const std::string& value);
    static std::string redactBody(const std::string& body);
    static std::string redactUrl(const std::string& url);
    /// Whether a host names this machine (127.0.0.0/8, ::1, "localhost").
    static bool isLoopbackHost(const std::string& host);

protected:
    Poco::Net::HTTPClientSession* session() const { return m_session.get(); }
    const std::string& sessionScheme() const { return m_scheme; }
    const std::string& sessionHost() const { return m_host; }
    int sessionPort() const { return m_port; }
    void setServiceAvailable(bool available) { m_serviceAvailable = available; }
    void setLastResponse(const RestResponse& response) { m_lastResponse = response; }
    /// Sets the headers every request carries (host, accept, language, agent, authorization).
    void prepareRequest(AuthorizedRequest& request, const std::string& accept) const;
    /// A socket that `requestStop` shuts down while a transfer blocks on it; the caller
    /// registers it once connected and releases it before the session closes the socket.
    void registerAbortableSocket(int fd);
    void releaseAbortableSocket();
    /// The deadline of the request in progress moves to `deadline` (a later one for a long
    /// answer).
    void extendTransferDeadline(std::chrono::steady_clock::time_point deadline);
    /// Resolves the server's name (the proxy's through a proxy) once per session, by `deadline`
    /// and stopped by `requestStop`, and hands the session the numeric address; throws as
    /// `HostResolver::resolve` does.
    void resolveSessionAddress(std::chrono::steady_clock::time_point deadline);
    void dumpRequest(const Poco::Net::HTTPRequest& request, const std::string& body) const;
    bool printsRequests() const { return m_printRequest; }
    /// The deadline of a transfer this client makes itself (a handshake): the watchdog cuts
    /// it when the deadline passes; `transferExpired` tells afterwards whether it did.
    void armTransferDeadline(std::chrono::steady_clock::time_point deadline);
    void disarmTransferDeadline();
    bool transferExpired();
    /// Whether `exception` of a transfer means an answer that is not HTTP.
    bool isUnreadableAnswer(const Poco::Exception& exception);
    /// Reads the body of an answer from `in` into `body`; false, with the reading stopped, as
    /// soon as it is longer than `getMaxResponseBytes()`.
    bool readCappedBody(std::istream& in, std::string& body) const;
    /// The same with a limit of its own.
    static bool readCappedBody(std::istream& in, std::string& body, std::size_t cap);
    /// The longest body read of an answer with `status`: error answers are held to
    /// `MAX_ERROR_BODY_BYTES`.
    std::size_t bodyCapFor(int status) const;
    /// The answer kept for an error answer (status 400 or more): as it came when its body is the
    /// service's error body, else the refusal without error body (`Q7ErrorUtil`), logged.
    RestResponse keptErrorAnswer(int status, std::string body,
                                 const RestResponse::HeaderMap& headers) const;

private:
    /// Cuts the transfer in progress (the watchdog, at the deadline).
    void expireTransfer();
    /// Ends a request whose answer cannot be read (not HTTP, or longer than the limit): the
    /// unreadable-answer response, logged with the reason.
    void refuseAnswer(const Poco::Exception& exception, const std::string& url);
    /// The session's connection, send and receive time-outs.
    void applySessionTimeout(std::chrono::milliseconds timeout);
    bool writeResource(const HalRel& relation, const std::string& method, const std::string& body,
                       const std::optional<HalPath>& resultPath);
    void resetSession();

    bool m_serviceAvailable = false;
    std::string m_agent = "q7";
    std::map<std::string, std::string> m_additionalHeaders;
    std::string m_locale = "en";
    std::string m_version;
    bool m_printRequest = false;
    bool m_printResponses = false;
    int m_maxRetries = 5;
    RestResponse m_connectionErrorResponse{503, "{}"};
    RestResponse m_lastResponse{503, "{}"};
    HalPath m_currentHalPath;
    std::string m_user;
    std::string m_password;
    std::unique_ptr<Poco::Net::HTTPClientSession> m_session;
    std::string m_scheme;
    std::string m_host;
    int m_port = 0;
    // The proxy's name as set (the session holds its numeric address once resolved).
    std::string m_proxyHost;
    bool m_addressResolved = false;
    std::shared_ptr<HalLinkCache> m_linkCache;
    std::chrono::milliseconds m_timeout = DEFAULT_TIMEOUT;
    std::chrono::milliseconds m_probeTimeout = DEFAULT_PROBE_TIMEOUT;
    std::chrono::milliseconds m_retryPause = DEFAULT_RETRY_PAUSE;
    std::size_t m_maxResponseBytes = DEFAULT_MAX_RESPONSE_BYTES;

    std::atomic<bool> m_stopRequested{false};
    // Guards the abort socket: a duplicate of the transfer's socket, owned by this client, so
    // that a stop from another thread never touches a descriptor being closed or reused.
    std::mutex m_abortMutex;
    int m_abortFd = -1;
    // Set by the watchdog when the deadline cut the transfer; guarded by `m_abortMutex`.
    bool m_transferExpired = false;
    // The name lookup the request waits for; guarded by `m_abortMutex`.
    std::shared_ptr<HostResolver::Waiter> m_pendingLookup;
    // The watchdog ticket of the request in progress (the requesting thread only).
    std::uint64_t m_deadlineTicket = 0;
    std::chrono::steady_clock::time_point m_transferDeadline;
};
