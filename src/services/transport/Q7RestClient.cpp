/*
 * Sends HTTP requests over a Poco session and keeps the last answer, whose HAL links give the URL
 * of the next request. The resource methods turn a relation into a URL, openUrl runs the attempts
 * under one deadline, and sendRequest does a single exchange. A failed request leaves an error
 * answer in m_lastResponse and is thrown as an HTTPException with its status. A stop or an expired
 * deadline reaches a blocked worker through a duplicate of its socket and through the pending name
 * lookup, both guarded by m_abortMutex. A session must be initialized before requests, and a proxy
 * set after that.
 */
#include "services/transport/Q7RestClient.h"

#include "services/transport/AuthorizedRequest.h"
#include "services/transport/HostResolver.h"
#include "services/transport/Q7ErrorUtil.h"
#include "services/transport/RequestThreadCheck.h"
#include "services/transport/TransferWatchdog.h"
#include "services/transport/TransportFaultInjector.h"
#include "utils/OsInfo.h"
#include "utils/StringUtils.h"

#include <Poco/Delegate.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPBasicCredentials.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/IPAddress.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SSLException.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/Net/SecureStreamSocket.h>
#include <Poco/Net/VerificationErrorArgs.h>
#include <Poco/URI.h>
#include <jansson.h>
#include <wx/log.h>

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// Raised by the constructor and lowered by the destructor; atomic because clients may live on
// different threads.
std::atomic<int> liveQ7RestClientInstances{0};

constexpr const char* REDACTED = "***";
constexpr std::size_t BODY_CHUNK = 8192;

// The settings stand behind functions so that each is built at first use, whatever the order of
// static initialization. The functions hand out references, so this mutex must be held for as long
// as a setting is read or written.
std::mutex& settingsMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::string& prodHost()
{
    static std::string host;
    return host;
}
std::string& testHost()
{
    static std::string host;
    return host;
}
std::string& extraCaFile()
{
    static std::string path;
    return path;
}

/// Why the last certificate of this thread was refused (empty when none was).
thread_local std::string certificateRefusal;
/// Whether that certificate was trusted but made out for another host name.
thread_local bool certificateHostMismatch = false;

/// Hears the TLS library's refusals of server certificates; it leaves them refused.
struct CertificateRefusalListener {
    // The handler runs in the course of the handshake, on the connecting thread, so the
    // thread-local text belongs to that thread's attempt. openUrl clears it before each attempt
    // and reads it through certificateRefusalOf.
    void onVerificationError(const void* /*sender*/, Poco::Net::VerificationErrorArgs& args)
    {
        certificateRefusal = args.errorMessage() + " (certificate of \"" +
                             args.certificate().subjectName() + "\", issued by \"" +
                             args.certificate().issuerName() + "\")";
    }
};

/// The process's TLS library, set up once.
void initializeTls()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Poco::Net::initializeSSL();
        // The delegate keeps a pointer to the listener, so the listener has to be static and
        // outlive this call.
        static CertificateRefusalListener listener;
        Poco::Net::SSLManager::instance().ClientVerificationError +=
            Poco::delegate(&listener, &CertificateRefusalListener::onVerificationError);
    });
}

/// The TLS settings of the client sessions, made once per set of extra trusted authorities.
/// Making them reads and parses the system's trusted certificates, some tens of milliseconds of
/// CPU, and every new session would pay it. Sessions on many threads may share one: it is not
/// changed once made. The extra authorities are told apart by what their file holds, so a file
/// written anew in place is taken up by the next session.
Poco::Net::Context::Ptr clientContext(const std::string& caFile, const char* ciphers)
{
    // The key is the path, a line break and the file's contents, so new contents under the old
    // path give a new entry. The cipher list is not part of the key; this holds as long as
    // initSession, the one caller, passes the same list each time.
    std::string key = caFile + '\n';
    if (!caFile.empty()) {
        std::ifstream file(caFile, std::ios::binary);
        key.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static std::mutex mutex;
    // Kept to the end: the TLS library may be shut down before static objects are destroyed.
    static auto* contexts = new std::map<std::string, Poco::Net::Context::Ptr>();
    // The lock is held while a context is made, so threads asking for the same key at once get one
    // context instead of each paying for its own.
    const std::lock_guard lock(mutex);
    Poco::Net::Context::Ptr& context = (*contexts)[key];
    if (context.isNull()) {
        Poco::Net::Context::Ptr made =
            new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, "", "", caFile,
                                   Poco::Net::Context::VERIFY_STRICT, 9, true, ciphers);
        made->requireMinimumProtocol(Poco::Net::Context::PROTO_TLSV1_2);
        // The entry is filled only when the context is fully set up. If a step above throws, it
        // stays null and the next call tries again.
        context = made;
    }
    return context;
}

/// Why `exception` means that the server's certificate was refused; empty when it does not.
std::string certificateRefusalOf(const Poco::Exception& exception)
{
    // The listener's text is preferred because it names subject and issuer. The test below covers
    // refusals that reach the caller only as an exception, whether by its type or by the wording
    // of its text.
    if (!certificateRefusal.empty()) {
        return certificateRefusal;
    }
    if (dynamic_cast<const Poco::Net::CertificateValidationException*>(&exception) != nullptr ||
        exception.displayText().find("certificate verify failed") != std::string::npos) {
        return exception.displayText();
    }
    return {};
}

/// An answer refused for its size; not retried. `declared`: the size its header declared
/// (none: it came longer than `cap`); `errorAnswer`: an error status, whose body is only read
/// for its words.
class ResponseTooLargeException : public Poco::IOException {
public:
    // The base is Poco::IOException, so a handler for this class must stand before one for
    // Poco::Exception, as in openUrl; otherwise the refused answer would be handled as a failed
    // connection and asked for again.
    ResponseTooLargeException(const std::string& message, std::optional<std::uint64_t> declared,
                              std::uint64_t cap, bool errorAnswer)
        : Poco::IOException(message), m_declared(declared), m_cap(cap), m_errorAnswer(errorAnswer)
    {
    }
    std::optional<std::uint64_t> declared() const { return m_declared; }
    std::uint64_t cap() const { return m_cap; }
    bool errorAnswer() const { return m_errorAnswer; }

private:
    std::optional<std::uint64_t> m_declared;
    std::uint64_t m_cap;
    bool m_errorAnswer;
};

/// Sessions whose connection can be cut from another thread while it is being made: the socket
/// exists before its connect, so that the client holds a duplicate of it from the start
/// (through a proxy, the proxy's own connection is made as the library makes it).
using SocketCreated = std::function<void(int fd)>;

class AbortableHttpSession : public Poco::Net::HTTPClientSession {
public:
    AbortableHttpSession(const std::string& host, Poco::UInt16 port, SocketCreated created)
        : Poco::Net::HTTPClientSession(host, port), m_created(std::move(created))
    {
    }

protected:
    void connect(const Poco::Net::SocketAddress& address) override
    {
        // Through a proxy the address is the proxy's: its connection can be cut the same way.
        Poco::Net::StreamSocket socket(address.family());
        // The descriptor is handed out before the blocking connect, so a stop during the connect
        // has something to shut down. Attaching the socket then makes the base class connect this
        // one instead of a socket of its own.
        m_created(socket.impl()->sockfd());
        attachSocket(socket);
        Poco::Net::HTTPClientSession::connect(address);
    }

private:
    SocketCreated m_created;
};

class AbortableHttpsSession : public Poco::Net::HTTPSClientSession {
public:
    AbortableHttpsSession(const std::string& host, Poco::UInt16 port,
                          Poco::Net::Context::Ptr context, SocketCreated created)
        : Poco::Net::HTTPSClientSession(host, port, context), m_serverName(host),
          m_context(std::move(context)), m_created(std::move(created))
    {
    }

    /// The time-outs, kept here because the session does not tell its connection time-out.
    void setTimeouts(const Poco::Timespan& timeout)
    {
        m_timeout = timeout;
        setTimeout(timeout, timeout, timeout);
    }

protected:
    void connect(const Poco::Net::SocketAddress& address) override
    {
        if (!getProxyHost().empty()) {
            connectThroughProxy(address);
            return;
        }
        // Bytes of an answer that a failed request left unread belong to the old connection.
        std::array<char, BODY_CHUNK> sink{};
        // Asking for no more than buffered() takes just what is already in memory and does not
        // wait on the old socket. 10000 leftover bytes go in two rounds, 8192 and 1808.
        while (buffered() > 0) {
            Poco::Net::HTTPSession::read(sink.data(),
                                         std::min<std::streamsize>(buffered(), sink.size()));
        }
        // The connection and the handshake on a socket the client can shut down.
        Poco::Net::StreamSocket plain(address.family());
        m_created(plain.impl()->sockfd());
        plain.connect(address, m_timeout);
        // The handshake runs over this socket, so its waits have to be bounded before attachTls
        // starts.
        plain.setReceiveTimeout(m_timeout);
        plain.setSendTimeout(m_timeout);
        Poco::Net::SecureStreamSocket secure = attachTls(plain);
        secure.setNoDelay(true);
        attachSocket(secure);
    }

private:
    /// The handshake on `plain`. The library reports a certificate that is trusted but made out
    /// for another name only as "application verification failure"; the refusal names the host.
    Poco::Net::SecureStreamSocket attachTls(Poco::Net::StreamSocket& plain)
    {
        try {
            // The certificate is checked against m_serverName, not against the numeric address the
            // socket is connected to.
            return Poco::Net::SecureStreamSocket::attach(plain, m_serverName, m_context);
        } catch (const Poco::Net::CertificateValidationException& exception) {
            // A text that is already there came from the listener, which means the chain itself
            // was refused; only without one is the name the cause. openUrl uses the flag to choose
            // between the two certificate answers, so the exception is passed on.
            if (certificateRefusal.empty()) {
                certificateHostMismatch = true;
                certificateRefusal = "the certificate is not made out for the host name \"" +
                                     m_serverName + "\" (" + exception.displayText() + ")";
            }
            throw;
        }
    }

    /// The tunnel through the proxy at `address`, made here rather than by the library, whose
    /// own would resolve the server's name on this machine and wait on a socket that no stop
    /// reaches: the proxy is given the server's name, on a socket the client can shut down.
    void connectThroughProxy(const Poco::Net::SocketAddress& address)
    {
        Poco::Net::StreamSocket plain(address.family());
        m_created(plain.impl()->sockfd());
        plain.connect(address, m_timeout);
        plain.setReceiveTimeout(m_timeout);
        plain.setSendTimeout(m_timeout);
        Poco::Net::HTTPClientSession tunnel(plain);
        tunnel.setTimeout(m_timeout);
        // An IPv6 address needs brackets to keep its colons apart from the port: "::1" and 443
        // give "[::1]:443".
        const std::string name =
            m_serverName.find(':') != std::string::npos ? "[" + m_serverName + "]" : m_serverName;
        const std::string target = name + ":" + std::to_string(getPort());
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_CONNECT, target,
                                       Poco::Net::HTTPMessage::HTTP_1_1);
        request.set("Host", target);
        request.set("Proxy-Connection", "keep-alive");
        if (!getProxyUsername().empty()) {
            Poco::Net::HTTPBasicCredentials(getProxyUsername(), getProxyPassword())
                .proxyAuthenticate(request);
        }
        // The connection must stay open after the CONNECT exchange, because its socket is detached
        // below and carries the TLS traffic.
        tunnel.setKeepAlive(true);
        tunnel.sendRequest(request);
        Poco::Net::HTTPResponse response;
        tunnel.receiveResponse(response);
        // A refusal by the proxy, a 407 for example, ends up in openUrl's general handler and is
        // tried again like a failed connection.
        if (response.getStatus() != Poco::Net::HTTPResponse::HTTP_OK) {
            throw Poco::Net::HTTPException("Cannot establish proxy connection",
                                           response.getReason());
        }
        // TLS is spoken with the server through the tunnel, so the certificate has to match the
        // server's name and not the proxy's.
        Poco::Net::SecureStreamSocket secure =
            Poco::Net::SecureStreamSocket::attach(tunnel.detachSocket(), m_serverName, m_context);
        secure.setNoDelay(true);
        attachSocket(secure);
    }

    // The name the certificate must carry: the session's host becomes its numeric address once
    // the client resolved it.
    std::string m_serverName;
    Poco::Net::Context::Ptr m_context;
    SocketCreated m_created;
    // Holds until setTimeouts replaces it, which initSession does at its end through
    // applySessionTimeout.
    Poco::Timespan m_timeout{20, 0};
};

Poco::Timespan toTimespan(std::chrono::milliseconds duration)
{
    // Poco counts in microseconds: 1500 ms become 1500000.
    return Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(duration.count()) * 1000);
}

/// Replaces the string of every member named "password", at any depth.
void redactPasswords(json_t* json)
{
    if (json_is_object(json)) {
        const char* key = nullptr;
        json_t* value = nullptr;
        json_object_foreach(json, key, value)
        {
            // The member is replaced whatever its type; the others are searched deeper.
            // {"user":{"password":"x"}} becomes {"user":{"password":"***"}}.
            if (std::string(key) == "password") {
                json_object_set_new(json, key, json_string(REDACTED));
            } else {
                redactPasswords(value);
            }
        }
    } else if (json_is_array(json)) {
        std::size_t index = 0;
        json_t* value = nullptr;
        json_array_foreach(json, index, value)
        {
            redactPasswords(value);
        }
    }
}

/// The top-level member `key` of the body, or null; `document` receives the parsed body.
const json_t* topMember(const std::string& body, const std::string& key, json_t*& document)
{
    // The returned member belongs to `document`, so the caller copies what it needs first and then
    // releases the document, also when the member is null.
    json_error_t error;
    document = json_loadb(body.data(), body.size(), 0, &error);
    return json_is_object(document) ? json_object_get(document, key.c_str()) : nullptr;
}

}  // namespace

// Makes no session: one of the initSession methods has to follow before the first request, as the
// create functions do.
Q7RestClient::Q7RestClient(std::string user, std::string password, std::string version)
    : m_version(std::move(version)), m_user(std::move(user)), m_password(std::move(password))
{
    ++liveQ7RestClientInstances;
}

Q7RestClient::~Q7RestClient()
{
    --liveQ7RestClientInstances;
    // The duplicate descriptor belongs to the client; the session closes only its own.
    releaseAbortableSocket();
    m_session.reset();
    // The session's streams gave their buffers back to the pool with what they carried.
    AuthorizedRequest::wipeFreeStreamBuffers();
    wipeCredentials();
    m_linkCache.reset();
}

// Takes effect at the next initSessionToProd or initSessionToTest; a session that exists keeps its
// host.
void Q7RestClient::setEndpointHosts(const std::string& prod, const std::string& test)
{
    const std::lock_guard lock(settingsMutex());
    prodHost() = prod;
    testHost() = test;
}

// Read when initSession makes a TLS session. Sessions made earlier keep the context they were
// given.
void Q7RestClient::setExtraCaFile(const std::string& path)
{
    const std::lock_guard lock(settingsMutex());
    extraCaFile() = path;
}

std::string Q7RestClient::getExtraCaFile()
{
    const std::lock_guard lock(settingsMutex());
    return extraCaFile();
}

std::unique_ptr<Q7RestClient> Q7RestClient::createProdClient(const std::string& user,
                                                             const std::string& password,
                                                             const std::string& version)
{
    auto client = std::make_unique<Q7RestClient>(user, password, version);
    client->initSessionToProd();
    return client;
}

std::unique_ptr<Q7RestClient> Q7RestClient::createTestClient(const std::string& user,
                                                             const std::string& password,
                                                             const std::string& version)
{
    auto client = std::make_unique<Q7RestClient>(user, password, version);
    client->initSessionToTest();
    return client;
}

std::unique_ptr<Q7RestClient> Q7RestClient::createClientToCustomServer(const std::string& url,
                                                                       const std::string& user,
                                                                       const std::string& password,
                                                                       const std::string& version)
{
    auto client = std::make_unique<Q7RestClient>(user, password, version);
    client->initSession(url);
    return client;
}

void Q7RestClient::initSessionToProd()
{
    std::string host;
    {
        // The host is copied and the lock released before initSession, which takes the same mutex
        // through getExtraCaFile; holding it here would block the thread on itself.
        const std::lock_guard lock(settingsMutex());
        host = prodHost();
    }
    initSession("https://" + host + ":" + std::to_string(PROD_PORT));
}

void Q7RestClient::initSessionToTest()
{
    std::string host;
    {
        const std::lock_guard lock(settingsMutex());
        host = testHost();
    }
    // The scheme is plain http, so initSession accepts the test host only if it is a loopback name
    // or address.
    initSession("http://" + host + ":" + std::to_string(TEST_PORT));
}

bool Q7RestClient::isLoopbackHost(const std::string& host)
{
    std::string bare = host;
    if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']') {
        bare = bare.substr(1, bare.size() - 2);
    }
    // Names are not resolved: of all names only "localhost" counts, even if another one leads to
    // this machine.
    if (bare == "localhost" || bare == "::1") {
        return true;
    }
    in_addr address{};
    if (inet_pton(AF_INET, bare.c_str(), &address) == 1) {
        return (ntohl(address.s_addr) >> 24) == 127;
    }
    return false;
}

void Q7RestClient::initSession(const std::string& url)
{
    static const std::regex pattern(R"((wss?|https?)://(\S+):(\d+))");
    std::smatch match;
    if (!std::regex_search(url, match, pattern)) {
        throw std::invalid_argument("Malformed server URL: " + redactUrl(url));
    }
    const std::string scheme = match[1];
    const std::string host = match[2];
    if (host.find('@') != std::string::npos || host.find('/') != std::string::npos) {
        throw std::invalid_argument("Malformed server URL: " + redactUrl(url));
    }
    const int port = std::stoi(match[3]);
    const bool secure = scheme == "https" || scheme == "wss";
    // prepareRequest puts the credentials into each request, so http and ws are accepted for a
    // loopback host only.
    if (!secure && !isLoopbackHost(host)) {
        throw std::invalid_argument("Plain " + scheme +
                                    " is only allowed to this machine: " + redactUrl(url));
    }
    // The brackets belong to the URL notation; the session and the name lookup work with the bare
    // address.
    const std::string sessionHost =
        host.size() >= 2 && host.front() == '[' ? host.substr(1, host.size() - 2) : host;
    // The callback holds `this`. That works because the client owns the session and destroys it in
    // its own destructor.
    const SocketCreated created = [this](int fd) { registerAbortableSocket(fd); };
    std::unique_ptr<Poco::Net::HTTPClientSession> session;
    if (!secure) {
        std::printf("Using HTTP %s %d\n", host.c_str(), port);
        session = std::make_unique<AbortableHttpSession>(sessionHost,
                                                         static_cast<Poco::UInt16>(port), created);
    } else {
        initializeTls();
        session = std::make_unique<AbortableHttpsSession>(
            sessionHost, static_cast<Poco::UInt16>(port),
            clientContext(getExtraCaFile(), TLS_CIPHERS), created);
    }
    // The old session is given up only now that the new one is complete: when a step above throws,
    // the client still has its former session and matching fields.
    releaseAbortableSocket();
    m_session = std::move(session);
    m_scheme = scheme;
    m_host = sessionHost;
    m_port = port;
    // A proxy was set on the old session only, so setProxy has to be called again after this. The
    // new session also starts with a host name that has yet to be resolved.
    m_proxyHost.clear();
    m_addressResolved = false;
    applySessionTimeout(m_timeout);
}

void Q7RestClient::setTimeout(std::chrono::milliseconds timeout)
{
    // The value bounds each single wait on the socket and is also the base of the overall deadline
    // in openUrl.
    m_timeout = timeout;
    applySessionTimeout(timeout);
}

void Q7RestClient::applySessionTimeout(std::chrono::milliseconds timeout)
{
    // The TLS session connects by itself with a time-out of its own, which the library's
    // setTimeout would not reach. Without a session nothing is applied here; initSession does it
    // later from m_timeout.
    if (auto* secure = dynamic_cast<AbortableHttpsSession*>(m_session.get())) {
        secure->setTimeouts(toTimespan(timeout));
    } else if (m_session) {
        m_session->setTimeout(toTimespan(timeout));
    }
}

bool Q7RestClient::testSession()
{
    const int retries = m_maxRetries;
    const std::chrono::milliseconds timeout = m_timeout;
    // The probe gets one attempt and the shorter time-out; both former values are put back below.
    m_maxRetries = 1;
    setTimeout(m_probeTimeout);
    m_serviceAvailable = true;
    try {
        if (openResource("/", "GET")) {
            updateCurrentHalPathAfterSuccessfulResourceRequest("/");
            learnCurrentPathIntoCache();
        }
    } catch (const Poco::Net::HTTPException&) {
        // An error status such as 401 still shows that the server answers. Only the status of the
        // connection error answer counts as unavailable.
        if (m_lastResponse.getStatusCode() == m_connectionErrorResponse.getStatusCode()) {
            m_serviceAvailable = false;
        }
    }
    m_maxRetries = retries;
    setTimeout(timeout);
    return m_serviceAvailable;
}

void Q7RestClient::setCredentials(const std::string& user, const std::string& password)
{
    // The old texts are wiped before the assignment, which may otherwise free a buffer with the
    // old password still in it.
    wipeCredentials();
    m_user = user;
    m_password = password;
}

void Q7RestClient::wipeCredentials()
{
    StringUtils::wipe(m_user);
    StringUtils::wipe(m_password);
}

Q7RestClient::ProxyParts Q7RestClient::extractProxyString(const std::string& proxy)
{
    static const std::regex pattern(R"((([^:@\s]+):([^:@\s]+)@)?([^:@\s]+):([0-9]+))");
    std::smatch match;
    if (!std::regex_match(proxy, match, pattern)) {
        return {};
    }
    return {match[2], match[3], match[4], match[5]};
}

void Q7RestClient::setProxy(const std::string& proxy)
{
    ProxyParts parts = extractProxyString(proxy);
    // Without a session, or with a text that could not be split, the call changes nothing.
    if (m_session && !parts.host.empty() && !parts.port.empty()) {
        m_session->setProxy(parts.host, static_cast<Poco::UInt16>(std::atoi(parts.port.c_str())));
        m_proxyHost = parts.host;
        // From now on the name to look up is the proxy's, so an earlier lookup of the server no
        // longer counts.
        m_addressResolved = false;
        if (!parts.user.empty() && !parts.password.empty()) {
            m_session->setProxyCredentials(parts.user, parts.password);
        }
    }
    // This wipes the local copy of the password only; the caller's text and the session's copy
    // stay.
    StringUtils::wipe(parts.password);
}

void Q7RestClient::setConnectionErrorResponse(const RestResponse& response)
{
    // Besides being the answer for failed connections, its status is what openUrl and testSession
    // compare with: a server answer with the same status marks the service unavailable too.
    m_connectionErrorResponse = response;
}

void Q7RestClient::addAdditionalHeader(const std::string& name, const std::string& value)
{
    m_additionalHeaders[name] = value;
}

void Q7RestClient::registerAbortableSocket(int fd)
{
    const std::lock_guard lock(m_abortMutex);
    if (m_abortFd >= 0) {
        ::close(m_abortFd);
    }
    // The duplicate has a number of its own, so a later shutdown cannot hit an unrelated file that
    // was given the session's old number. It still acts on the same connection.
    m_abortFd = ::dup(fd);
    // A stop or an expiry may have come just before this call, when the descriptor was not yet
    // here to be shut down, so it is made up for now.
    if ((m_stopRequested.load() || m_transferExpired) && m_abortFd >= 0) {
        ::shutdown(m_abortFd, SHUT_RDWR);
    }
}

// Closes the duplicate without a shutdown, so a connection that the session still holds goes on
// working. The value -1 means that there is nothing to cut.
void Q7RestClient::releaseAbortableSocket()
{
    const std::lock_guard lock(m_abortMutex);
    if (m_abortFd >= 0) {
        ::close(m_abortFd);
        m_abortFd = -1;
    }
}

void Q7RestClient::requestStop()
{
    // The flag is set before the lock is taken: a registration of a socket or lookup either sees
    // it and cancels at once, or has already left its handle here for the lines below.
    m_stopRequested.store(true);
    // Shutting down wakes a blocked send or receive of the worker; the descriptor is ours, so
    // the worker's own socket stays valid until the worker closes it.
    const std::lock_guard lock(m_abortMutex);
    if (m_abortFd >= 0) {
        ::shutdown(m_abortFd, SHUT_RDWR);
    }
    if (m_pendingLookup) {
        m_pendingLookup->cancel();
    }
}

void Q7RestClient::resolveSessionAddress(std::chrono::steady_clock::time_point deadline)
{
    // One lookup serves the session until the host or proxy changes. A failed lookup leaves the
    // flag unset, so the next attempt resolves again.
    if (!m_session || m_addressResolved) {
        return;
    }
    // The session would resolve its host itself when it connects, where nothing can stop the
    // lookup; it gets the numeric address instead. Through a proxy only the proxy's name is
    // resolved here: the proxy resolves the server's.
    const bool proxied = !m_proxyHost.empty();
    const std::string& name = proxied ? m_proxyHost : m_host;
    const auto registerWaiter = [this](std::shared_ptr<HostResolver::Waiter> waiter) {
        const std::lock_guard lock(m_abortMutex);
        m_pendingLookup = std::move(waiter);
        // As with the socket, a stop that came before the registration has to be applied here, or
        // the lookup would run on until its deadline.
        if (m_stopRequested.load() || m_transferExpired) {
            m_pendingLookup->cancel();
        }
    };
    std::string address;
    try {
        // The waiter is dropped on success and on failure alike, so that a later stop does not
        // cancel a lookup that is over.
        address = HostResolver::resolve(name, deadline, registerWaiter);
    } catch (...) {
        const std::lock_guard lock(m_abortMutex);
        m_pendingLookup.reset();
        throw;
    }
    {
        const std::lock_guard lock(m_abortMutex);
        m_pendingLookup.reset();
    }
    // A numeric host resolves to itself and needs no change. Otherwise the session is reset first,
    // because Poco refuses to change the host of a connected session. m_host keeps the name, which
    // prepareRequest still sends as the Host header.
    if (address != name) {
        resetSession();
        if (proxied) {
            m_session->setProxyHost(address);
        } else {
            m_session->setHost(address);
        }
    }
    m_addressResolved = true;
}

void Q7RestClient::restoreHalNavigationPoint(const HalNavigationPoint& point)
{
    // Answer and position are restored together, since links are looked up in the answer and the
    // position says where that answer lies in the tree.
    m_lastResponse = point.lastResponse;
    m_currentHalPath = point.currentHalPath;
}

bool Q7RestClient::navigateToRoot()
{
    if (!openResource("/", "GET")) {
        return false;
    }
    // An empty path is the position of the root. It is set only after the request succeeded; an
    // error status leaves openResource as an exception.
    m_currentHalPath.clear();
    return true;
}

void Q7RestClient::updateCurrentHalPathAfterSuccessfulResourceRequest(const std::string& relation)
{
    updateCurrentHalPathAfterSuccessfulResourceRequest(HalRel(relation, false));
}

void Q7RestClient::updateCurrentHalPathAfterSuccessfulResourceRequest(const HalRel& relation)
{
    // "/" goes back to the root, "self" stays and any other relation goes one step down: from [a],
    // "b" leads to [a, b].
    if (relation.name == "/") {
        m_currentHalPath.clear();
    } else if (relation.name != "self") {
        m_currentHalPath.append(relation);
    }
}

void Q7RestClient::updateCurrentHalPathAfterSuccessfulGet(const std::string& relation)
{
    updateCurrentHalPathAfterSuccessfulResourceRequest(relation);
}

void Q7RestClient::updateCurrentHalPathAfterSuccessfulGet(const HalRel& relation)
{
    updateCurrentHalPathAfterSuccessfulResourceRequest(relation);
}

void Q7RestClient::learnCurrentPathIntoCache()
{
    if (!m_linkCache) {
        return;
    }
    // The last answer must already belong to m_currentHalPath, so callers update the position
    // first. An answer without a "self" link has no address to remember.
    const std::string self = m_lastResponse.getResourceUrl("self");
    if (self.empty()) {
        return;
    }
    HalPath path;
    // Keys begin with the root relation, which the position leaves out; resourceGet builds its
    // lookup keys in the same way, and the two must agree.
    path.append(hal::rel::root);
    for (const HalRel& relation : m_currentHalPath.relations()) {
        path.append(relation);
    }
    m_linkCache->remember(path, self);
}

bool Q7RestClient::resourceGet(const std::string& relation)
{
    // False means that the last answer has no such link and nothing was sent; a request that fails
    // throws. In both cases the position stays as it was.
    if (!openResource(relation, "GET")) {
        return false;
    }
    updateCurrentHalPathAfterSuccessfulResourceRequest(relation);
    learnCurrentPathIntoCache();
    return true;
}

bool Q7RestClient::resourceGet(const HalRel& relation)
{
    if (!openResource(relation.name, "GET")) {
        return false;
    }
    updateCurrentHalPathAfterSuccessfulResourceRequest(relation);
    learnCurrentPathIntoCache();
    return true;
}

bool Q7RestClient::resourceGet(const HalPath& path)
{
    // A leading "/" is optional and does not count as a step.
    const std::size_t skip = !path.empty() && path[0].name == "/" ? 1 : 0;
    const std::size_t count = path.size();
    if (count <= skip) {
        return navigateToRoot();
    }
    if (m_linkCache) {
        const std::size_t targetLength = count - skip;
        // The longest known beginning is tried first. For [/, a, b, c], skip is 1 and targetLength
        // 3, so the keys are /a/b/c, then /a/b, then /a.
        for (std::size_t length = targetLength; length >= 1; --length) {
            HalPath key;
            key.append(hal::rel::root);
            for (std::size_t index = skip; index < skip + length; ++index) {
                key.append(path[index]);
            }
            const auto href = m_linkCache->resolve(key);
            if (!href) {
                continue;
            }
            try {
                openUrl("GET", {}, *href, "application/json", "application/json");
            } catch (const Poco::Net::HTTPException&) {
                // Only a 404 shows a stale link; any other failure goes to the caller and the
                // cache keeps its entry.
                if (m_lastResponse.getStatusCode() != 404) {
                    throw;
                }
                // The cached href has gone stale: forget it and everything below it.
                m_linkCache->invalidate(key);
                // The 404 has replaced the last answer, so the root is loaded to have links to
                // follow again before a shorter beginning is tried.
                if (!navigateToRoot()) {
                    return false;
                }
                continue;
            }
            // The position becomes the part that was reached. After a hit on /a/b for [/, a, b, c]
            // the loop is left, and the walk below asks for c only.
            m_currentHalPath = path.sub(skip, length);
            learnCurrentPathIntoCache();
            if (length == targetLength) {
                return true;
            }
            break;
        }
    }
    std::size_t start = skip;
    const std::size_t current = m_currentHalPath.size();
    // A refused request replaced the last answer but not the position: the answer no longer
    // belongs to the position, so the walk starts again from the root.
    bool matches = m_lastResponse.getStatusCode() < 400 && current > 0 && current <= count - skip;
    for (std::size_t index = 0; matches && index < current; ++index) {
        matches = m_currentHalPath[index].name == path[skip + index].name;
    }
    if (matches) {
        // With skip 1 and the position [a, b] the walk starts at index 3. If the position already
        // is the whole path, the loop below has nothing to do and the last answer stands without a
        // new request.
        start = skip + current;
    } else if (!navigateToRoot()) {
        return false;
    }
    if (start == skip && m_lastResponse.getResourceUrl(path[skip]).empty() && !navigateToRoot()) {
        return false;
    }
    for (std::size_t index = start; index < count; ++index) {
        if (!openResource(path[index].name, "GET")) {
            return false;
        }
        updateCurrentHalPathAfterSuccessfulResourceRequest(path[index]);
        learnCurrentPathIntoCache();
    }
    return true;
}

// The answer is not learned into the link cache, whose keys hold relations but no parameters.
bool Q7RestClient::resourceGet(const std::string& relation, const Parameters& parameters)
{
    if (!openResource(relation, "GET", parameters)) {
        return false;
    }
    updateCurrentHalPathAfterSuccessfulResourceRequest(relation);
    return true;
}

bool Q7RestClient::resourceGet(const HalRel& relation, const Parameters& parameters)
{
    return resourceGet(relation.name, parameters);
}

bool Q7RestClient::resourceGet(const HalPath& path, const Parameters& parameters)
{
    if (path.empty()) {
        return false;
    }
    // The steps before the last are walked without parameters; only the last request carries them.
    // A single relation is taken from the present answer, and the root is loaded only when the
    // position is the root and the link is missing.
    if (path.size() > 1) {
        if (!resourceGet(path.sub(0, path.size() - 1))) {
            return false;
        }
    } else if (m_currentHalPath.empty() && m_lastResponse.getResourceUrl(path[0]).empty() &&
               !navigateToRoot()) {
        return false;
    }
    const HalRel& last = path[path.size() - 1];
    if (!openResource(last.name, "GET", parameters)) {
        return false;
    }
    updateCurrentHalPathAfterSuccessfulResourceRequest(last.name);
    return true;
}

bool Q7RestClient::writeResource(const HalRel& relation, const std::string& method,
                                 const std::string& body, const std::optional<HalPath>& resultPath)
{
    if (!openResource(relation.name, method, {}, body)) {
        return false;
    }
    // The answer to a write need not be the resource under `relation`, so the new position is what
    // the caller states in resultPath, less a leading "/". Without one the position is empty, and
    // the next walk along a path begins at the root or at a cached link.
    m_currentHalPath.clear();
    if (resultPath) {
        for (std::size_t index = 0; index < resultPath->size(); ++index) {
            if (index == 0 && (*resultPath)[0].name == "/") {
                continue;
            }
            m_currentHalPath.append((*resultPath)[index]);
        }
    }
    return true;
}

// Unlike the HalRel overload, this takes the answer for the resource under `relation` and moves
// the position one step down to it.
bool Q7RestClient::resourcePost(const std::string& relation, const std::string& body)
{
    if (!openResource(relation, "POST", {}, body)) {
        return false;
    }
    updateCurrentHalPathAfterSuccessfulResourceRequest(relation);
    return true;
}

bool Q7RestClient::resourcePost(const HalRel& relation, const std::string& body,
                                const std::optional<HalPath>& resultPath)
{
    return writeResource(relation, "POST", body, resultPath);
}

bool Q7RestClient::resourcePost(const HalPath& path, const HalRel& relation,
                                const std::string& body, const std::optional<HalPath>& resultPath)
{
    // The path is walked first because the link for the write is taken from the answer it ends on.
    // If a link on the way is missing, nothing is written and the result is false.
    return resourceGet(path) && writeResource(relation, "POST", body, resultPath);
}

bool Q7RestClient::resourcePut(const std::string& relation, const std::string& body)
{
    // The position moves as in resourcePost with a plain relation; the overloads with a HalRel go
    // through writeResource.
    if (!openResource(relation, "PUT", {}, body)) {
        return false;
    }
    updateCurrentHalPathAfterSuccessfulResourceRequest(relation);
    return true;
}

bool Q7RestClient::resourcePut(const HalRel& relation, const std::string& body,
                               const std::optional<HalPath>& resultPath)
{
    return writeResource(relation, "PUT", body, resultPath);
}

bool Q7RestClient::resourcePut(const HalPath& path, const HalRel& relation, const std::string& body,
                               const std::optional<HalPath>& resultPath)
{
    return resourceGet(path) && writeResource(relation, "PUT", body, resultPath);
}

bool Q7RestClient::resourcePatch(const std::string& relation, const std::string& body)
{
    if (!openResource(relation, "PATCH", {}, body)) {
        return false;
    }
    updateCurrentHalPathAfterSuccessfulResourceRequest(relation);
    return true;
}

bool Q7RestClient::resourcePatch(const HalRel& relation, const std::string& body,
                                 const std::optional<HalPath>& resultPath)
{
    return writeResource(relation, "PATCH", body, resultPath);
}

bool Q7RestClient::resourcePatch(const HalPath& path, const HalRel& relation,
                                 const std::string& body, const std::optional<HalPath>& resultPath)
{
    return resourceGet(path) && writeResource(relation, "PATCH", body, resultPath);
}

bool Q7RestClient::resourceDelete(const std::string& relation)
{
    if (!openResource(relation, "DELETE")) {
        return false;
    }
    // The resource is gone, so the position is emptied and a later walk does not build on it.
    m_currentHalPath.clear();
    return true;
}

bool Q7RestClient::resourceGetUrl(const std::string& url)
{
    openUrl("GET", {}, url, "application/json", "application/json");
    // A bare URL does not tell where the answer lies in the tree, so the position is emptied. The
    // result is true whenever the call returns, because openUrl throws on failure; the same holds
    // for the POST and PUT forms.
    m_currentHalPath.clear();
    return true;
}

bool Q7RestClient::resourcePostUrl(const std::string& url, const std::string& body)
{
    openUrl("POST", body, url, "application/json", "application/json");
    m_currentHalPath.clear();
    return true;
}

bool Q7RestClient::resourcePutUrl(const std::string& url, const std::string& body)
{
    openUrl("PUT", body, url, "application/json", "application/json");
    m_currentHalPath.clear();
    return true;
}

bool Q7RestClient::openResource(const std::string& relation, const std::string& method,
                                const Parameters& parameters, const std::string& body)
{
    // An injected answer comes before the link lookup, so it works for relations the last answer
    // does not have. It is stored and thrown in the same form as a real failure from openUrl.
    if (auto injected = TransportFaultInjector::getInstance()->maybeInjectRest(method, relation)) {
        m_lastResponse = *injected;
        throw Poco::Net::HTTPException(injected->getBody(), injected->getStatusCode());
    }
    std::string href = m_lastResponse.getResourceUrl(relation);
    if (href.empty()) {
        return false;
    }
    bool first = true;
    for (const auto& [key, value] : parameters) {
        // a=1 and b=2 give "?a=1&b=2". Keys and values are appended unchanged, so a caller encodes
        // special characters itself, and the link must not carry a query already.
        href += first ? "?" : "&";
        href += key + "=" + value;
        first = false;
    }
    openUrl(method, body, href, "application/json", "application/json");
    return true;
}

int Q7RestClient::openUrl(const std::string& method, const std::string& body,
                          const std::string& url, const std::string& contentType,
                          const std::string& accept)
{
    RequestThreadCheck::check(method, redactUrl(url));
    if (auto injected = TransportFaultInjector::getInstance()->maybeInjectUrl(method, url)) {
        m_lastResponse = *injected;
        m_serviceAvailable = false;
        throw Poco::Net::HTTPException(injected->getBody(), injected->getStatusCode());
    }
    using Clock = std::chrono::steady_clock;
    // The divisor is the least accepted rate in bytes per millisecond. At 100 bytes per
    // millisecond, for example, a body of 1000000 bytes would add 10000 ms.
    const auto allowance = std::chrono::milliseconds(
        static_cast<std::int64_t>(body.size() / (MIN_TRANSFER_BYTES_PER_SECOND / 1000)));
    // One deadline covers all the attempts with their lookups and pauses; it does not start anew
    // for each.
    m_transferDeadline = Clock::now() + m_timeout + allowance;
    int remaining = m_maxRetries;
    while (true) {
        if (m_stopRequested.load()) {
            m_lastResponse = abortedRequestResponse();
            break;
        }
        // Set ahead of each attempt, so that leaving the loop with no other answer, by the
        // deadline or after the last attempt, reports a connection error.
        m_lastResponse = m_connectionErrorResponse;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_transferDeadline -
                                                                                Clock::now());
        if (left <= std::chrono::milliseconds::zero()) {
            std::printf("Request deadline of %lld ms passed: %s\n",
                        static_cast<long long>((m_timeout + allowance).count()),
                        redactUrl(url).c_str());
            std::fflush(stdout);
            break;
        }
        // A single wait on the socket is not allowed to last longer than the time the whole
        // request has left.
        applySessionTimeout(std::min(m_timeout, left));
        // Both values belong to the thread, so they may still hold the refusal of an earlier
        // attempt or of another client on this thread.
        certificateRefusal.clear();
        certificateHostMismatch = false;
        try {
            // Armed before the lookup, so that resolving and connecting fall under the deadline as
            // well as the transfer.
            armTransferDeadline(m_transferDeadline);
            resolveSessionAddress(m_transferDeadline);
            m_lastResponse = sendRequest(method, body, url, contentType, accept);
            disarmTransferDeadline();
            m_serviceAvailable = true;
            break;
        } catch (const ResponseTooLargeException& exception) {
            refuseAnswer(exception, url);
            // refuseAnswer has already stored the answer for an unreadable body, and an oversized
            // error body keeps that one. Only an oversized success is reported with its size and
            // limit.
            if (!exception.errorAnswer()) {
                m_lastResponse = Q7ErrorUtil::createAnswerTooLargeResponse(exception.declared(),
                                                                           exception.cap());
            }
            break;
        } catch (const Poco::Exception& exception) {
            if (isUnreadableAnswer(exception)) {
                // The server answered, but not in HTTP: no lost connection, and asking again
                // would get the same.
                refuseAnswer(exception, url);
                break;
            }
            disarmTransferDeadline();
            std::printf("Poco Exception on sendRequest - retries %d\n%s\t%s\n", remaining,
                        exception.name(), redactUrl(exception.message()).c_str());
            std::fflush(stdout);
            resetSession();
            // A stop cuts the socket and so shows up here as a network failure. It is checked
            // before anything else is read into the exception.
            if (m_stopRequested.load()) {
                m_lastResponse = abortedRequestResponse();
                break;
            }
            const std::string refusal = certificateRefusalOf(exception);
            if (!refusal.empty()) {
                // A refused certificate stays refused: tell the user so instead of retrying.
                wxLogWarning("The certificate of %s was refused: %s", wxString::FromUTF8(m_host),
                             wxString::FromUTF8(refusal));
                m_lastResponse = certificateHostMismatch
                                     ? Q7ErrorUtil::createCertificateHostMismatchResponse()
                                     : Q7ErrorUtil::createCertificateRefusedResponse();
                break;
            }
            // The pause is cut to the time left and is never negative: with 300 ms left and a
            // pause of one second it lasts 300 ms.
            const auto pause = std::min<std::chrono::nanoseconds>(
                m_retryPause, std::max<Clock::duration>(m_transferDeadline - Clock::now(),
                                                        Clock::duration::zero()));
            std::this_thread::sleep_for(pause);
            // The counter stands for attempts, not for repetitions: 3 allows three requests, and
            // 1, as testSession sets it, allows one.
            if (remaining <= 1 || Clock::now() >= m_transferDeadline) {
                break;
            }
            --remaining;
        }
    }
    // Undoes the shortened time-outs of the last attempt.
    applySessionTimeout(m_timeout);
    const int status = m_lastResponse.getStatusCode();
    // Statuses below 400 are returned, redirects included; from 400 on the answer is thrown.
    if (status < 400) {
        return status;
    }
    if (status == abortedRequestResponse().getStatusCode()) {
        std::printf("Request aborted (stop requested): %s\n", redactUrl(url).c_str());
    } else {
        std::printf("ERROR on HTTP-Request: %d\n%s\n%s\n\n\n", status, redactUrl(url).c_str(),
                    m_lastResponse.getBody().c_str());
    }
    std::fflush(stdout);
    if (status == m_connectionErrorResponse.getStatusCode()) {
        m_serviceAvailable = false;
    }
    // The exception carries the body as its message and the status as its code, and m_lastResponse
    // keeps the full answer for callers that catch it.
    throw Poco::Net::HTTPException(m_lastResponse.getBody(), status);
}

// Decides in openUrl between refusing the answer at once and trying again. The two exception types
// alone do not settle it, because a cut connection can raise them as well.
bool Q7RestClient::isUnreadableAnswer(const Poco::Exception& exception)
{
    // The status line or a header cannot be parsed. An answer cut by the deadline or a stop
    // breaks off the same way, but is a connection that failed.
    const bool malformed =
        dynamic_cast<const Poco::Net::MessageException*>(&exception) != nullptr ||
        dynamic_cast<const Poco::SyntaxException*>(&exception) != nullptr;
    if (!malformed || m_stopRequested.load()) {
        return false;
    }
    const std::lock_guard lock(m_abortMutex);
    return !m_transferExpired;
}

bool Q7RestClient::readCappedBody(std::istream& in, std::string& body) const
{
    return readCappedBody(in, body, m_maxResponseBytes);
}

bool Q7RestClient::readCappedBody(std::istream& in, std::string& body, std::size_t cap)
{
    std::array<char, BODY_CHUNK> chunk{};
    // The last, shorter read fails but still delivers bytes, hence the test of gcount: a body of
    // 10000 bytes comes as 8192 and 1808, and the next read gives 0 and ends the loop.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        body.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        // The size is checked after appending, so on false the body holds a partial answer that
        // exceeds the cap by at most one chunk.
        if (body.size() > cap) {
            return false;
        }
    }
    return true;
}

std::size_t Q7RestClient::bodyCapFor(int status) const
{
    // An error answer gets the smaller of the two limits, even when the client's own limit was
    // raised for large answers.
    return status >= 400 ? std::min(m_maxResponseBytes, MAX_ERROR_BODY_BYTES) : m_maxResponseBytes;
}

RestResponse Q7RestClient::keptErrorAnswer(int status, std::string body,
                                           const RestResponse::HeaderMap& headers) const
{
    // The service's own body is kept unchanged, so its reason and texts reach the caller.
    if (Q7ErrorUtil::isServiceErrorBody(body)) {
        return RestResponse(status, std::move(body), headers);
    }
    // A front server's page, a plain text or nothing: the user reads the sentence of an answer
    // that could not be read, never an empty message.
    wxLogWarning("The answer %d of %s carried no error of the service (%zu bytes)", status,
                 wxString::FromUTF8(m_host), body.size());
    return Q7ErrorUtil::createRefusalWithoutErrorBody(status, headers);
}

bool Q7RestClient::transferExpired()
{
    const std::lock_guard lock(m_abortMutex);
    return m_transferExpired;
}

void Q7RestClient::refuseAnswer(const Poco::Exception& exception, const std::string& url)
{
    // The timer is taken off first, so that it does not expire while the session is being reset.
    // Callers may replace the answer stored below by a more exact one.
    disarmTransferDeadline();
    resetSession();
    // The server answered: it is there.
    m_serviceAvailable = true;
    m_lastResponse = Q7ErrorUtil::createUnreadableAnswerResponse();
    std::printf("Answer refused: %s\n%s\n", exception.displayText().c_str(),
                redactUrl(url).c_str());
    std::fflush(stdout);
    wxLogWarning("The answer of %s was refused: %s", wxString::FromUTF8(m_host),
                 wxString::FromUTF8(exception.displayText()));
}

void Q7RestClient::armTransferDeadline(std::chrono::steady_clock::time_point deadline)
{
    // The old timer goes before the flag is cleared; the other way round it could mark the new
    // transfer as expired.
    disarmTransferDeadline();
    {
        const std::lock_guard lock(m_abortMutex);
        m_transferExpired = false;
    }
    m_deadlineTicket = TransferWatchdog::getInstance().arm(deadline, [this] { expireTransfer(); });
}

void Q7RestClient::disarmTransferDeadline()
{
    // A ticket of 0 means that no timer is armed, so calling this twice does no harm.
    if (m_deadlineTicket != 0) {
        TransferWatchdog::getInstance().disarm(m_deadlineTicket);
        m_deadlineTicket = 0;
    }
}

void Q7RestClient::extendTransferDeadline(std::chrono::steady_clock::time_point deadline)
{
    // The deadline only ever moves later, and only while a transfer is timed. m_transferDeadline
    // moves with it because openUrl measures retries and pauses against it.
    if (m_deadlineTicket != 0 && deadline > m_transferDeadline) {
        m_transferDeadline = deadline;
        armTransferDeadline(deadline);
    }
}

void Q7RestClient::expireTransfer()
{
    // The worker may be blocked in the transfer at this moment, so only the members guarded by
    // this lock are touched and the session is left to the worker. The cut read returns there, and
    // the flag tells it why.
    const std::lock_guard lock(m_abortMutex);
    m_transferExpired = true;
    if (m_abortFd >= 0) {
        ::shutdown(m_abortFd, SHUT_RDWR);
    }
    if (m_pendingLookup) {
        m_pendingLookup->cancel();
    }
}

void Q7RestClient::resetSession()
{
    // The duplicate is closed first: as long as it is open, the connection would outlive the
    // session's own descriptor.
    releaseAbortableSocket();
    if (m_session) {
        try {
            m_session->reset();
        } catch (const Poco::Exception&) {
            // a connection that is already gone
        }
    }
}

void Q7RestClient::prepareRequest(AuthorizedRequest& request, const std::string& accept) const
{
    // The server's name goes into the request even when the session connects to a numeric address.
    request.setHost(m_host, static_cast<Poco::UInt16>(m_port));
    request.set("Accept", accept);
    request.set("Accept-Language", m_locale);
    // These come after the standard headers, so an additional "Accept" or "Accept-Language"
    // replaces the one above, while "user-agent" is set afterwards and keeps the client's value.
    for (const auto& [name, value] : m_additionalHeaders) {
        request.set(name, value);
    }
    request.set("user-agent", userAgent());
    request.authorize(m_user, m_password);
}

RestResponse Q7RestClient::sendRequest(const std::string& method, const std::string& body,
                                       const std::string& url, const std::string& contentType,
                                       const std::string& accept)
{
    if (!m_session) {
        throw Poco::IllegalStateException("No session");
    }
    const Poco::URI uri(url);
    // Only path and query of the URL are used. The request goes to the session's own server,
    // whatever host a link names.
    AuthorizedRequest request(method, uri.getPathEtc(), Poco::Net::HTTPMessage::HTTP_1_1);
    prepareRequest(request, accept);
    request.setContentType(contentType);
    request.setContentLength(static_cast<std::streamsize>(body.size()));
    // Each exchange closes its connection and the next request connects anew, so no request
    // depends on the state a former one left behind.
    request.setKeepAlive(false);
    m_session->setKeepAlive(false);
    std::ostream& out = m_session->sendRequest(request);
    // The socket is registered again once the session has settled on it; this replaces the
    // duplicate taken at the connect, and a stop that has come meanwhile is applied at once.
    registerAbortableSocket(m_session->socket().impl()->sockfd());
    out << body;
    // The header lines go out through the same buffer as the body: once sent, it is wiped.
    out.flush();
    AuthorizedRequest::wipeStreamBuffer(out);
    if (m_printRequest) {
        dumpRequest(request, body);
    }
    Poco::Net::HTTPResponse response;
    std::istream& in = m_session->receiveResponse(response);
    const int status = static_cast<int>(response.getStatus());
    const std::size_t cap = bodyCapFor(status);
    if (response.hasContentLength()) {
        const std::uint64_t declared = static_cast<std::uint64_t>(response.getContentLength64());
        // A declared size over the cap is refused before any of the body is read.
        if (declared > cap) {
            throw ResponseTooLargeException("an answer of " + std::to_string(declared) +
                                                " bytes is longer than " + std::to_string(cap),
                                            declared, cap, status >= 400);
        }
        // Only a client whose limit was raised above the default gets more time, in proportion to
        // the declared size. At 100 bytes per millisecond, for example, 5000000 bytes would add
        // 50000 ms to the time-out, counted from now.
        if (m_maxResponseBytes > DEFAULT_MAX_RESPONSE_BYTES) {
            extendTransferDeadline(
                std::chrono::steady_clock::now() + m_timeout +
                std::chrono::milliseconds(declared / (MIN_TRANSFER_BYTES_PER_SECOND / 1000)));
        }
    }
    // The header lines' buffer may have gone on to the answer's streams; the session keeps the
    // answer's stream until its next request, and the free buffers stay as they are.
    const AuthorizedRequest::AnswerWipe wipeBuffers(in);
    std::string received;
    // Catches answers that declare no length, which the test above cannot judge.
    if (!readCappedBody(in, received, cap)) {
        throw ResponseTooLargeException("an answer longer than " + std::to_string(cap) + " bytes",
                                        std::nullopt, cap, status >= 400);
    }
    // A socket cut by the deadline or a stop reads as the end of the answer.
    bool expired = false;
    {
        const std::lock_guard lock(m_abortMutex);
        expired = m_transferExpired;
    }
    // Expiry and stop are checked before the length: a cut answer is also too short, and the
    // length test would report it as unreadable instead of as a failed connection.
    if (expired) {
        throw Poco::TimeoutException("The request's deadline passed");
    }
    if (m_stopRequested.load()) {
        throw Poco::Net::NetException("The request was stopped");
    }
    // The session's stream reports a network failure merely as the end of the data; the exception
    // itself is kept in the session and is thrown here.
    if (const Poco::Exception* failure = m_session->networkException()) {
        failure->rethrow();
    }
    if (response.hasContentLength() &&
        received.size() < static_cast<std::uint64_t>(response.getContentLength64())) {
        // The exception's type matters: isUnreadableAnswer recognizes it, so openUrl refuses a
        // truncated answer without asking again.
        throw Poco::Net::MessageException("The answer ended before its declared length");
    }
    // The exchange is complete, so from here on there is no socket left for a stop to cut.
    releaseAbortableSocket();
    if (m_printResponses) {
        std::ostringstream header;
        for (const auto& [name, value] : response) {
            header << name << ": " << redactHeaderValue(name, value) << "\n";
        }
        std::printf("Response Header\n===============\n%sStatus Code: %d\nresponseString: %s\n",
                    header.str().c_str(), status, redactBody(received).c_str());
        std::fflush(stdout);
    }
    RestResponse::HeaderMap headers;
    for (const auto& [name, value] : response) {
        headers[name] = value;
    }
    if (status >= 400) {
        return keptErrorAnswer(status, std::move(received), headers);
    }
    return RestResponse(status, std::move(received), headers);
}

void Q7RestClient::dumpRequest(const Poco::Net::HTTPRequest& request, const std::string& body) const
{
    std::ostringstream header;
    header << request.getMethod() << " " << redactUrl(request.getURI()) << " "
           << request.getVersion() << "\n";
    for (const auto& [name, value] : request) {
        header << name << ": " << redactHeaderValue(name, value) << "\n";
    }
    std::printf("Request Header\n==============\n%srequestBody: %s\n", header.str().c_str(),
                redactBody(body).c_str());
    std::fflush(stdout);
}

std::string Q7RestClient::redactHeaderValue(const std::string& name, const std::string& value)
{
    // The comparison uses the normalized name, so the spelling used in the message does not decide
    // whether the value is hidden.
    const std::string normalized = RestResponse::normalizeHeaderName(name);
    if (normalized == "authorization" || normalized == "proxy-authorization") {
        return REDACTED;
    }
    return value;
}

std::string Q7RestClient::redactBody(const std::string& body)
{
    json_error_t error;
    json_t* json = json_loadb(body.data(), body.size(), 0, &error);
    // A body that is not JSON is printed unchanged, since no member can be found in it.
    if (json == nullptr) {
        return body;
    }
    redactPasswords(json);
    // The text is written anew from the parsed tree, so members keep their order but spacing may
    // differ from what was sent. The buffer belongs to the caller, hence the free below; a failed
    // dump gives an empty text.
    char* text = json_dumps(json, JSON_COMPACT | JSON_PRESERVE_ORDER);
    std::string redacted = text != nullptr ? text : "";
    std::free(text);
    json_decref(json);
    return redacted;
}

std::string Q7RestClient::redactUrl(const std::string& url)
{
    static const std::regex userInfo(R"(([A-Za-z][A-Za-z0-9+.-]*://)[^/@\s]*@)");
    return std::regex_replace(url, userInfo, "$1");
}

std::string Q7RestClient::getResourceUrl(const std::string& relation) const
{
    return m_lastResponse.getResourceUrl(relation);
}

std::string Q7RestClient::getResourceUrl(const HalRel& relation) const
{
    return m_lastResponse.getResourceUrl(relation);
}

std::string Q7RestClient::getStringValue(const std::string& key) const
{
    json_t* document = nullptr;
    const json_t* member = topMember(m_lastResponse.getBody(), key, document);
    std::string value;
    if (json_is_string(member)) {
        // The value is copied with its length, so an embedded zero byte does not cut it, and
        // before the document is released. A missing member or one of another type gives an empty
        // text.
        value.assign(json_string_value(member), json_string_length(member));
    }
    json_decref(document);
    return value;
}

std::int64_t Q7RestClient::getInt64Value(const std::string& key) const
{
    json_t* document = nullptr;
    const json_t* member = topMember(m_lastResponse.getBody(), key, document);
    // A missing member, a text such as "5" and a fraction such as 1.5 all give 0, so 0 does not
    // prove that the member was there.
    const std::int64_t value = json_is_integer(member) ? json_integer_value(member) : 0;
    json_decref(document);
    return value;
}

int Q7RestClient::getIntegerValue(const std::string& key) const
{
    // The value is narrowed to int; numbers that may exceed its range are read with getInt64Value.
    return static_cast<int>(getInt64Value(key));
}

bool Q7RestClient::getBoolValue(const std::string& key) const
{
    json_t* document = nullptr;
    const json_t* member = topMember(m_lastResponse.getBody(), key, document);
    // Only the JSON literal true counts; 1 and "true" give false.
    const bool value = json_is_true(member);
    json_decref(document);
    return value;
}

// 499 is above 400, so openUrl throws it like other failures and recognizes it by this number for
// its log line. The reason Q7CE07 makes isErrorOfTheService treat it as an error of the client.
RestResponse Q7RestClient::abortedRequestResponse()
{
    // Made for each cut request rather than kept in a static: cuts are rare, and a static first
    // built by one worker thread and copied by another is reported as a race by the
    // ThreadSanitizer suites, which see that copy but not this library's guard of the static.
    return RestResponse(
        499, R"({"reason":"Q7CE07","title":"Request aborted","detail":"Request was aborted by )"
             R"(the client (e.g. logout or shutdown)."})");
}

int Q7RestClient::getLiveInstanceCountForTests()
{
    return liveQ7RestClientInstances.load();
}

std::string Q7RestClient::userAgent() const
{
    // The parts are joined as agent/version (system), and the version is the one given to the
    // constructor.
    return m_agent + "/" + m_version + " (" + OsInfo::getInstance()->getFullVersion() + ")";
}
