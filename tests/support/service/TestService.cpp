#include "support/service/TestService.h"

#include <Poco/Base64Decoder.h>
#include <Poco/Base64Encoder.h>
#include <Poco/Buffer.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServerConnection.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerRequestImpl.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/TCPServer.h>
#include <Poco/Net/TCPServerConnectionFactory.h>
#include <Poco/Net/WebSocket.h>
#include <Poco/SHA1Engine.h>
#include <Poco/StreamCopier.h>
#include <Poco/URI.h>

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::string run(const std::string& command)
{
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        throw std::runtime_error("Test certificates: failed: " + command);
    }
    return command;
}

constexpr const char* EC_KEY = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";

/// The certificates are valid for thirty days and made anew after a week, so that no suite,
/// however long it runs, meets one that has just expired.
const std::string CERTIFICATE_DAYS = "30";
constexpr std::chrono::hours CERTIFICATE_RENEWAL{24 * 7};

/// `path` as one word of a shell command: the build tree may lie anywhere.
std::string shellWord(const std::string& path)
{
    std::string word = "'";
    for (const char c : path) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

/// A server certificate for 127.0.0.1 and localhost in `folder` with the file prefix `name`,
/// signed by the CA of the prefix `ca`.
void makeServer(const std::string& folder, const std::string& name, const std::string& ca,
                const std::string& key)
{
    const std::string base = folder + "/" + name;
    const auto file = [&base](const char* suffix) { return shellWord(base + suffix); };
    const std::string caBase = folder + "/" + ca;
    run("openssl req " + key + " -keyout " + file(".key") + " -out " + file(".csr") +
        " -subj '/CN=127.0.0.1'");
    {
        std::ofstream ext(base + ".ext");
        ext << "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
               "extendedKeyUsage=serverAuth\n";
    }
    run("openssl x509 -req -in " + file(".csr") + " -CA " + shellWord(caBase + "-ca.pem") +
        " -CAkey " + shellWord(caBase + "-ca.key") + " -CAcreateserial -out " + file(".pem") +
        " -days " + CERTIFICATE_DAYS + " -extfile " + file(".ext"));
}

/// A CA and a server certificate it signed, in `folder` with the file prefix `name`.
void makeChain(const std::string& folder, const std::string& name)
{
    const std::string base = folder + "/" + name;
    run("openssl req -x509 " + std::string(EC_KEY) + " -keyout " + shellWord(base + "-ca.key") +
        " -out " + shellWord(base + "-ca.pem") + " -days " + CERTIFICATE_DAYS +
        " -subj '/CN=q7 test CA " + name +
        "' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=keyCertSign,cRLSign");
    makeServer(folder, name, name, EC_KEY);
}

void makeCertificates(const std::string& folder)
{
    makeChain(folder, "trusted");
    makeChain(folder, "untrusted");
    makeServer(folder, "trusted-rsa", "trusted", "-newkey rsa:2048 -nodes");
}

/// Holds an exclusive lock on a file while it lives.
class FileLock {
public:
    explicit FileLock(const std::string& path)
        : m_fd(::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600))
    {
        if (m_fd < 0 || ::flock(m_fd, LOCK_EX) != 0) {
            throw std::runtime_error("Test certificates: cannot lock " + path);
        }
    }
    ~FileLock() { ::close(m_fd); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

/// The tree's certificate folder, made by the first suite that needs it and shared by all that
/// run after: making them costs half a CPU-second, and most service suites run as many
/// processes as they have tests. The lock keeps suites started together from making them at
/// once; the mark written last tells a complete folder from one a killed suite left half-made.
std::string sharedCertificateFolder()
{
    namespace fs = std::filesystem;
    const fs::path folder = Q7_TEST_CERTIFICATE_FOLDER;
    const fs::path complete = folder / "complete";
    fs::create_directories(folder.parent_path());
    const FileLock lock(folder.string() + ".lock");
    std::error_code error;
    const auto madeAt = fs::last_write_time(complete, error);
    if (error || fs::file_time_type::clock::now() - madeAt > CERTIFICATE_RENEWAL) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        makeCertificates(folder.string());
        std::ofstream(complete.string()) << "made by the test service\n";
    }
    return folder.string();
}

std::string randomText(std::size_t length)
{
    static const char alphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(alphabet) - 2);
    std::string text;
    for (std::size_t index = 0; index < length; ++index) {
        text += alphabet[pick(device)];
    }
    return text;
}

class Handler : public Poco::Net::HTTPRequestHandler {
public:
    explicit Handler(TestService& service) : m_service(service) {}
    void handleRequest(Poco::Net::HTTPServerRequest& request,
                       Poco::Net::HTTPServerResponse& response) override
    {
        m_service.handle(request, response);
    }

private:
    TestService& m_service;
};

class HandlerFactory : public Poco::Net::HTTPRequestHandlerFactory {
public:
    explicit HandlerFactory(TestService& service) : m_service(service) {}
    Poco::Net::HTTPRequestHandler*
    createRequestHandler(const Poco::Net::HTTPServerRequest& /*request*/) override
    {
        return new Handler(m_service);
    }

private:
    TestService& m_service;
};

/// A connection of the service that the service itself can end: it is known to the service from
/// its start to its end, so that a stop shuts its socket down while the connection still lives.
/// (The server's own stop of all connections signals every connection from the stopping thread
/// while the connections end on theirs, with the delegate of the signal freed on either.)
class TrackedConnection : public Poco::Net::HTTPServerConnection {
public:
    TrackedConnection(const Poco::Net::StreamSocket& socket,
                      Poco::Net::HTTPServerParams::Ptr params,
                      Poco::Net::HTTPRequestHandlerFactory::Ptr factory, TestService& service)
        : HTTPServerConnection(socket, std::move(params), std::move(factory)), m_service(service),
          m_socket(static_cast<int>(this->socket().impl()->sockfd()))
    {
        m_service.connectionOpened(m_socket);
    }
    ~TrackedConnection() override { m_service.connectionClosed(m_socket); }
    TrackedConnection(const TrackedConnection&) = delete;
    TrackedConnection& operator=(const TrackedConnection&) = delete;

private:
    TestService& m_service;
    int m_socket;
};

class TrackedConnectionFactory : public Poco::Net::TCPServerConnectionFactory {
public:
    TrackedConnectionFactory(Poco::Net::HTTPServerParams::Ptr params, TestService& service)
        : m_params(std::move(params)), m_handlers(new HandlerFactory(service)), m_service(service)
    {
    }
    Poco::Net::TCPServerConnection* createConnection(const Poco::Net::StreamSocket& socket) override
    {
        return new TrackedConnection(socket, m_params, m_handlers, m_service);
    }

private:
    Poco::Net::HTTPServerParams::Ptr m_params;
    Poco::Net::HTTPRequestHandlerFactory::Ptr m_handlers;
    TestService& m_service;
};

void send(Poco::Net::HTTPServerResponse& response, int status, const std::string& body,
          const std::string& contentType = "application/json",
          const std::map<std::string, std::string>& headers = {})
{
    response.setStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(status));
    response.setContentType(contentType);
    for (const auto& [name, value] : headers) {
        response.set(name, value);
    }
    response.setContentLength(static_cast<std::streamsize>(body.size()));
    response.send() << body;
}

}  // namespace

WebSocketFrame WebSocketFrame::close(std::optional<int> code, const std::string& reason)
{
    std::string payload;
    if (code) {
        payload += static_cast<char>((*code >> 8) & 0xff);
        payload += static_cast<char>(*code & 0xff);
        payload += reason;
    }
    return {0x88, payload};
}

const TestCertificates& TestCertificates::get()
{
    static const TestCertificates certificates = [] {
        const std::string base = sharedCertificateFolder();
        return TestCertificates{base + "/trusted-ca.pem", base + "/trusted.pem",
                                base + "/trusted.key",    base + "/untrusted.pem",
                                base + "/untrusted.key",  base + "/trusted-rsa.pem",
                                base + "/trusted-rsa.key"};
    }();
    return certificates;
}

std::string LoggedRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers) {
        if (Poco::icompare(key, name) == 0) {
            return value;
        }
    }
    return {};
}

ScriptedFault ScriptedFault::answer(int status, std::string body,
                                    std::map<std::string, std::string> headers)
{
    ScriptedFault fault;
    fault.status = status;
    fault.body = std::move(body);
    fault.headers = std::move(headers);
    return fault;
}

ScriptedFault ScriptedFault::html(int status, std::string page)
{
    ScriptedFault fault = answer(status, std::move(page));
    fault.contentType = "text/html";
    return fault;
}

ScriptedFault ScriptedFault::plainText(int status, std::string text)
{
    ScriptedFault fault = answer(status, std::move(text));
    fault.contentType = "text/plain";
    return fault;
}

ScriptedFault ScriptedFault::drop()
{
    ScriptedFault fault;
    fault.kind = Kind::DROP_CONNECTION;
    return fault;
}

ScriptedFault ScriptedFault::delayed(std::chrono::milliseconds delay)
{
    ScriptedFault fault;
    fault.kind = Kind::DELAY;
    fault.delay = delay;
    return fault;
}

ScriptedFault ScriptedFault::stall()
{
    ScriptedFault fault;
    fault.kind = Kind::STALL;
    return fault;
}

ScriptedFault ScriptedFault::trickle(std::chrono::milliseconds pause)
{
    ScriptedFault fault;
    fault.kind = Kind::TRICKLE;
    fault.delay = pause;
    return fault;
}

ScriptedFault ScriptedFault::garbage(std::string bytes)
{
    ScriptedFault fault;
    fault.kind = Kind::GARBAGE;
    fault.body = std::move(bytes);
    return fault;
}

ScriptedFault ScriptedFault::maintenance(int retryAfterSeconds)
{
    return answer(503,
                  TestService::errorBody("Q7S01", "Maintenance", "The service is being serviced."),
                  {{"Retry-After", std::to_string(retryAfterSeconds)}});
}

TestService::TestService() : TestService(Options{})
{
}

TestService::TestService(Options options)
    : m_options(options), m_user(randomText(12) + "@test.example"), m_password(randomText(16))
{
    m_resources[ROOT] = halBody({{"self", ROOT},
                                 {"config", std::string(ROOT) + "/config"},
                                 {"aiqueryStatus", std::string(ROOT) + "/status/aiquery"},
                                 {"aidialogStatus", std::string(ROOT) + "/status/aidialog"},
                                 {"myuser", std::string(ROOT) + "/myuser"}});
    m_resources[std::string(ROOT) + "/config"] =
        halBody({{"self", std::string(ROOT) + "/config"}}, R"("values": {})");
    m_resources[std::string(ROOT) + "/status/aiquery"] =
        halBody({{"self", std::string(ROOT) + "/status/aiquery"}}, R"("available": true)");
    m_resources[std::string(ROOT) + "/status/aidialog"] =
        halBody({{"self", std::string(ROOT) + "/status/aidialog"}}, R"("available": true)");

    if (m_options.connections != Connections::ANSWER) {
        startSilentListener();
        return;
    }
    Poco::Net::HTTPServerParams::Ptr params = new Poco::Net::HTTPServerParams;
    // A slow service holds its threads for the whole delay: more of them answer at once.
    params->setMaxThreads(m_options.answerDelay.count() > 0 ? 32 : 8);
    params->setKeepAlive(false);
    const Poco::Net::SocketAddress address("127.0.0.1", 0);
    if (m_options.tls) {
        static std::once_flag once;
        std::call_once(once, [] { Poco::Net::initializeSSL(); });
        const TestCertificates& certificates = TestCertificates::get();
        const bool untrusted = m_options.untrustedCertificate;
        const std::string& key = untrusted          ? certificates.untrustedKey
                                 : m_options.rsaKey ? certificates.rsaServerKey
                                                    : certificates.serverKey;
        const std::string& certificate = untrusted          ? certificates.untrustedCertificate
                                         : m_options.rsaKey ? certificates.rsaServerCertificate
                                                            : certificates.serverCertificate;
        Poco::Net::Context::Ptr context = new Poco::Net::Context(
            Poco::Net::Context::TLS_SERVER_USE, key, certificate, "",
            Poco::Net::Context::VERIFY_NONE, 9, false,
            m_options.ciphers.empty() ? "ALL:!ADH:!LOW:!EXP:!MD5:@STRENGTH" : m_options.ciphers);
        if (m_options.onlyTls11) {
            context->disableProtocols(Poco::Net::Context::PROTO_TLSV1_2 |
                                      Poco::Net::Context::PROTO_TLSV1_3);
        } else if (m_options.onlyTls12) {
            context->disableProtocols(Poco::Net::Context::PROTO_TLSV1_3);
        }
        Poco::Net::SecureServerSocket socket(address, 64, context);
        m_port = socket.address().port();
        m_server = std::make_unique<Poco::Net::TCPServer>(
            new TrackedConnectionFactory(params, *this), socket, params);
    } else {
        Poco::Net::ServerSocket socket(address);
        m_port = socket.address().port();
        m_server = std::make_unique<Poco::Net::TCPServer>(
            new TrackedConnectionFactory(params, *this), socket, params);
    }
    m_server->start();
}

void TestService::startSilentListener()
{
    m_rawSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_rawSocket < 0 ||
        ::bind(m_rawSocket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(m_rawSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("TestService: no loopback port");
    }
    m_port = ntohs(address.sin_port);
    if (m_options.connections == Connections::REFUSE) {
        return;  // bound, not listening: every connection is refused
    }
    if (::listen(m_rawSocket, 64) != 0) {
        throw std::runtime_error("TestService: cannot listen");
    }
    m_acceptThread = std::thread([this] {
        while (true) {
            pollfd ready{m_rawSocket, POLLIN, 0};
            const int polled = ::poll(&ready, 1, 50);
            const std::lock_guard lock(m_mutex);
            if (m_stop) {
                return;
            }
            if (polled > 0) {
                const int connection = ::accept4(m_rawSocket, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection >= 0) {
                    m_heldConnections.push_back(connection);
                    LoggedRequest logged;
                    logged.method = "CONNECT";
                    m_log.push_back(logged);
                }
            }
        }
    });
}

TestService::~TestService()
{
    stop();
}

void TestService::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_stop) {
            return;
        }
        m_stop = true;
    }
    m_stopping.notify_all();
    if (!m_server) {
        if (m_acceptThread.joinable()) {
            m_acceptThread.join();
        }
        for (const int connection : m_heldConnections) {
            ::close(connection);
        }
        ::close(m_rawSocket);
        return;
    }
    // No new connection is taken; those that run end at their next read or write, each on its
    // own thread, and the service waits until the server's threads are all done, not only the
    // connections counted inside `handle` (one may still be on its way into it).
    m_server->stop();
    {
        const std::lock_guard lock(m_mutex);
        for (const int connection : m_openConnections) {
            ::shutdown(connection, SHUT_RDWR);
        }
    }
    // Poco signals no end of its threads: their number is looked at until none is left. The
    // members go with the service, so a stop never gives up on a thread that may still read them;
    // one that takes long says what it waits for, so that a hung suite names its cause.
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool told = false;
    while (m_server->currentThreads() > 0) {
        if (!told && std::chrono::steady_clock::now() > patience) {
            std::fprintf(stderr, "TestService: the stop still waits for %d connection threads\n",
                         m_server->currentThreads());
            told = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_activeHandlers == 0 && m_openConnections.empty(); });
}

void TestService::connectionOpened(int socket)
{
    const std::lock_guard lock(m_mutex);
    m_openConnections.push_back(socket);
    if (m_stop) {
        // Taken from the server's queue after the stop shut the others down.
        ::shutdown(socket, SHUT_RDWR);
    }
}

void TestService::connectionClosed(int socket)
{
    {
        const std::lock_guard lock(m_mutex);
        m_openConnections.erase(
            std::find(m_openConnections.begin(), m_openConnections.end(), socket));
    }
    m_idle.notify_all();
}

std::string TestService::baseUrl() const
{
    return std::string(m_options.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port);
}

void TestService::setResource(const std::string& path, const std::string& body)
{
    const std::lock_guard lock(m_mutex);
    m_resources[path] = body;
}

void TestService::removeResource(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    m_resources.erase(path);
}

void TestService::addFault(const std::string& method, const std::string& path, ScriptedFault fault)
{
    const std::lock_guard lock(m_mutex);
    m_faults.emplace(method + " " + path, std::move(fault));
}

void TestService::clearFaults()
{
    const std::lock_guard lock(m_mutex);
    m_faults.clear();
}

void TestService::setWebSocket(const std::string& path, WebSocketScript script)
{
    const std::lock_guard lock(m_mutex);
    m_webSockets[path] = std::move(script);
}

std::vector<std::string> TestService::webSocketMessages() const
{
    const std::lock_guard lock(m_mutex);
    return m_webSocketMessages;
}

void TestService::serveWebSocket(Poco::Net::HTTPServerRequest& request,
                                 Poco::Net::HTTPServerResponse& response,
                                 const WebSocketScript& script)
{
    if (script.wrongAccept) {
        response.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_SWITCHING_PROTOCOLS);
        response.set("Upgrade", "websocket");
        response.set("Connection", "Upgrade");
        response.set("Sec-WebSocket-Accept", "bm90IHRoZSBhY2NlcHQgdmFsdWU=");
        response.setContentLength(0);
        response.send().flush();
        return;
    }
    Poco::Net::WebSocket socket(request, response);
    socket.setReceiveTimeout(Poco::Timespan(0, 50000));
    for (const WebSocketFrame& frame : script.frames) {
        socket.sendFrame(frame.payload.data(), static_cast<int>(frame.payload.size()), frame.flags);
        if ((frame.flags & 0x0f) == Poco::Net::WebSocket::FRAME_OP_CLOSE) {
            return;
        }
    }
    while (true) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stop) {
                return;
            }
        }
        int flags = 0;
        int length = 0;
        // A request of the AI dialog carries the dialog so far: the buffer grows to the frame.
        Poco::Buffer<char> buffer(0);
        try {
            length = socket.receiveFrame(buffer, flags);
        } catch (const Poco::TimeoutException&) {
            continue;
        } catch (const Poco::Exception&) {
            return;
        }
        if (length == 0 && flags == 0) {
            return;
        }
        if ((flags & 0x0f) == Poco::Net::WebSocket::FRAME_OP_CLOSE) {
            try {
                socket.shutdown();
            } catch (const Poco::Exception&) {
            }
            return;
        }
        const std::string message(buffer.begin(), static_cast<std::size_t>(length));
        {
            const std::lock_guard lock(m_mutex);
            m_webSocketMessages.push_back(message);
        }
        if (script.respond) {
            std::size_t sent = 0;
            if (script.afterFrame) {
                script.afterFrame(sent);
            }
            for (const WebSocketFrame& frame : script.respond(message)) {
                try {
                    socket.sendFrame(frame.payload.data(), static_cast<int>(frame.payload.size()),
                                     frame.flags);
                } catch (const Poco::Exception&) {
                    return;  // the client closed the connection in the middle of the answer
                }
                if (script.afterFrame) {
                    script.afterFrame(++sent);
                }
            }
        } else if (script.echo) {
            const std::string answer = "echo:" + message;
            socket.sendFrame(answer.data(), static_cast<int>(answer.size()));
        }
    }
}

std::vector<LoggedRequest> TestService::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_log;
}

std::vector<LoggedRequest> TestService::requestsFor(const std::string& path) const
{
    std::vector<LoggedRequest> found;
    for (LoggedRequest& request : requests()) {
        if (request.path == path) {
            found.push_back(std::move(request));
        }
    }
    return found;
}

void TestService::clearLog()
{
    const std::lock_guard lock(m_mutex);
    m_log.clear();
}

std::string TestService::halBody(const std::map<std::string, std::string>& links,
                                 const std::string& members)
{
    std::string body = "{";
    if (!members.empty()) {
        body += members + ", ";
    }
    body += "\"_links\": {";
    bool first = true;
    for (const auto& [relation, href] : links) {
        body += (first ? "" : ", ") + ("\"" + relation + "\": {\"href\": \"" + href + "\"}");
        first = false;
    }
    return body + "}}";
}

std::string TestService::errorBody(const std::string& reason, const std::string& title,
                                   const std::string& detail)
{
    return "{\"reason\": \"" + reason + "\", \"title\": \"" + title + "\", \"detail\": \"" +
           detail + "\", \"_links\": {\"self\": {\"href\": \"" + ROOT + "\"}}}";
}

std::optional<ScriptedFault> TestService::takeFault(const std::string& method,
                                                    const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_faults.find(method + " " + path);
    if (found == m_faults.end()) {
        return std::nullopt;
    }
    ScriptedFault fault = found->second;
    if (found->second.times > 0 && --found->second.times == 0) {
        m_faults.erase(found);
    }
    return fault;
}

bool TestService::waitUnlessStopping(std::chrono::milliseconds delay)
{
    std::unique_lock lock(m_mutex);
    return !m_stopping.wait_for(lock, delay, [this] { return m_stop; });
}

void TestService::setRoute(const std::string& method, const std::string& path, Route route)
{
    const std::lock_guard lock(m_mutex);
    m_routes[{method, path}] = std::move(route);
}

void TestService::removeRoute(const std::string& method, const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    m_routes.erase({method, path});
}

void TestService::handle(Poco::Net::HTTPServerRequest& request,
                         Poco::Net::HTTPServerResponse& response)
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_activeHandlers;
    }
    struct Leave {
        TestService& service;
        ~Leave()
        {
            {
                const std::lock_guard lock(service.m_mutex);
                --service.m_activeHandlers;
            }
            service.m_idle.notify_all();
        }
    } leave{*this};
    LoggedRequest logged;
    logged.method = request.getMethod();
    logged.target = request.getURI();
    const Poco::URI uri(request.getURI());
    logged.path = uri.getPath();
    logged.query = uri.getRawQuery();
    for (const auto& [name, value] : request) {
        logged.headers[name] = value;
    }
    if (Poco::icompare(request.get("Upgrade", ""), "websocket") != 0) {
        Poco::StreamCopier::copyToString(request.stream(), logged.body);
    }
    {
        const std::lock_guard lock(m_mutex);
        m_log.push_back(logged);
    }

    if (m_options.answerDelay.count() > 0 && !waitUnlessStopping(m_options.answerDelay)) {
        return;
    }
    std::chrono::milliseconds trickle = m_options.trickle;
    if (auto fault = takeFault(logged.method, logged.path)) {
        switch (fault->kind) {
        case ScriptedFault::Kind::ANSWER:
            send(response, fault->status, fault->body, fault->contentType, fault->headers);
            return;
        case ScriptedFault::Kind::DROP_CONNECTION:
            static_cast<Poco::Net::HTTPServerRequestImpl&>(request).socket().shutdown();
            return;
        case ScriptedFault::Kind::GARBAGE: {
            Poco::Net::StreamSocket& socket =
                static_cast<Poco::Net::HTTPServerRequestImpl&>(request).socket();
            try {
                socket.sendBytes(fault->body.data(), static_cast<int>(fault->body.size()));
                socket.shutdown();
            } catch (const Poco::Exception&) {
                // the client went away
            }
            return;
        }
        case ScriptedFault::Kind::DELAY:
            if (!waitUnlessStopping(fault->delay)) {
                return;
            }
            break;
        case ScriptedFault::Kind::STALL:
            waitUnlessStopping(std::chrono::hours(24));
            return;
        case ScriptedFault::Kind::TRICKLE:
            trickle = fault->delay;
            break;
        }
    }

    std::string expected;
    {
        std::ostringstream credentials;
        credentials << m_user << ":" << m_password;
        expected = credentials.str();
    }
    std::string given;
    const std::string authorization = request.get("Authorization", "");
    if (authorization.rfind("Basic ", 0) == 0) {
        std::istringstream encoded(authorization.substr(6));
        Poco::Base64Decoder decoder(encoded);
        Poco::StreamCopier::copyToString(decoder, given);
    }
    if (given != expected) {
        deliver(request, response,
                ScriptedFault::answer(401, errorBody("Q7E05", "Typo?", "Wrong credentials."),
                                      {{"WWW-Authenticate", "Basic realm=\"q7\""}}),
                trickle);
        return;
    }

    std::optional<WebSocketScript> webSocket;
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_webSockets.find(logged.path);
        if (found != m_webSockets.end()) {
            webSocket = found->second;
        }
    }
    if (webSocket) {
        serveWebSocket(request, response, *webSocket);
        return;
    }

    Route route;
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_routes.find({logged.method, logged.path});
        if (found != m_routes.end()) {
            route = found->second;
        }
    }
    if (route) {
        deliver(request, response, route(logged), trickle);
        return;
    }

    std::optional<std::string> body;
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_resources.find(logged.path);
        if (found != m_resources.end()) {
            body = found->second;
        }
    }
    if (!body) {
        deliver(request, response,
                ScriptedFault::answer(
                    404, errorBody("NOT_FOUND", "Not found", "No resource " + logged.path)),
                trickle);
        return;
    }
    deliver(request, response, ScriptedFault::answer(200, *body), trickle);
}

void TestService::deliver(Poco::Net::HTTPServerRequest& request,
                          Poco::Net::HTTPServerResponse& response, const ScriptedFault& answer,
                          std::chrono::milliseconds pause)
{
    if (pause.count() == 0) {
        send(response, answer.status, answer.body, answer.contentType, answer.headers);
        return;
    }
    std::string text = "HTTP/1.1 " + std::to_string(answer.status) +
                       " Trickled\r\nContent-Type: " + answer.contentType +
                       "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                       "\r\nConnection: close\r\n";
    for (const auto& [name, value] : answer.headers) {
        text += name + ": " + value + "\r\n";
    }
    text += "\r\n" + answer.body;
    Poco::Net::StreamSocket& socket =
        static_cast<Poco::Net::HTTPServerRequestImpl&>(request).socket();
    for (const char byte : text) {
        if (!waitUnlessStopping(pause)) {
            return;
        }
        try {
            socket.sendBytes(&byte, 1);
        } catch (const Poco::Exception&) {
            return;  // the client went away
        }
    }
    socket.shutdown();
}
