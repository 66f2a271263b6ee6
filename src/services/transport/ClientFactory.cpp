/*
 * Configures the clients that createClient makes and keeps the server lists it tries. For each URL
 * in turn a client is made, added to the thread's stop token, configured, tuned and then probed; a
 * server that fails is moved back in the shared list while the loop works through its own copy.
 * Proxy password and tuning are process-wide: a mutex guards the password, and the tuning is an
 * atomic pointer.
 */
#include "services/transport/ClientFactory.h"

#include "services/transport/Q7ErrorUtil.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/StringUtils.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<ClientFactory::ClientTuning> clientTuning{nullptr};

std::mutex& proxyMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Callers hold proxyMutex for as long as they use the returned reference.
SecretValue& proxyPassword()
{
    static SecretValue password;
    return password;
}

/// "user@host:port" with the session's proxy password becomes "user:password@host:port".
std::string withProxyPassword(const std::string& proxy)
{
    const std::size_t at = proxy.rfind('@');
    // A colon before the last @ is taken as a password already present. In "u@h:80" the @ is at 1
    // and the first colon at 3, so the session's password goes in; in "u:p@h:80" the colon at 1
    // precedes the @ at 3, and the text is returned unchanged.
    if (at == std::string::npos || proxy.find(':') < at) {
        return proxy;
    }
    const std::lock_guard lock(proxyMutex());
    if (!proxyPassword().IsOk() || proxyPassword().GetSize() == 0) {
        return proxy;
    }
    std::string password = proxyPassword().GetAsUtf8();
    std::string combined = proxy.substr(0, at) + ":" + password + proxy.substr(at);
    StringUtils::wipe(password);
    return combined;
}

}  // namespace

void ClientFactory::setProxyPassword(const SecretValue& password)
{
    const std::lock_guard lock(proxyMutex());
    proxyPassword() = password;
}

ServerConfiguration& ServerConfiguration::operator=(const ServerConfiguration& other)
{
    if (this != &other) {
        // The other list is copied under its own lock before this one is taken; the two locks are
        // never held together, so opposite assignments on two threads cannot deadlock.
        std::list<std::string> servers = other.getServers();
        const std::lock_guard lock(m_mutex);
        m_servers = std::move(servers);
    }
    return *this;
}

void ServerConfiguration::addServer(const std::string& url)
{
    const std::lock_guard lock(m_mutex);
    m_servers.push_back(url);
}

std::list<std::string> ServerConfiguration::getServers() const
{
    const std::lock_guard lock(m_mutex);
    return m_servers;
}

void ServerConfiguration::movePrimaryServerToBack()
{
    const std::lock_guard lock(m_mutex);
    if (m_servers.size() >= 2) {
        m_servers.splice(m_servers.end(), m_servers, m_servers.begin());
    }
}

void ServerConfiguration::moveToBackIfPrimary(const std::string& failed)
{
    const std::lock_guard lock(m_mutex);
    // Two workers may find the same primary dead. With A, B the first report of A gives B, A; the
    // second finds B in front and changes nothing, where a plain rotation would bring A back.
    if (m_servers.size() >= 2 && m_servers.front() == failed) {
        m_servers.splice(m_servers.end(), m_servers, m_servers.begin());
    }
}

void ServerConfiguration::clearServers()
{
    const std::lock_guard lock(m_mutex);
    m_servers.clear();
}

AI* AI::getInstance()
{
    static AI instance;
    return &instance;
}

std::shared_ptr<Q7RestClient> ClientFactory::createRestClient(ServerConfiguration& configuration,
                                                              const Credentials& credentials,
                                                              const std::string& locale)
{
    return createClient<Q7RestClient>(configuration, credentials, locale);
}

std::shared_ptr<Q7WebSocketClient>
ClientFactory::createWebSocketClient(ServerConfiguration& configuration,
                                     const Credentials& credentials, const std::string& locale)
{
    return createClient<Q7WebSocketClient>(configuration, credentials, locale);
}

void ClientFactory::configureClient(const std::shared_ptr<Q7RestClient>& client,
                                    const std::string& locale)
{
    if (mainPrefs != nullptr) {
        wxString proxy = mainPrefs->GetPref(PREFID_PROXY);
        if (!proxy.empty()) {
            std::string text = withProxyPassword(Converter::wxstr2str(proxy));
            client->setProxy(text);
            // The text may hold the proxy password by now, so this local copy is overwritten.
            StringUtils::wipe(text);
        }
    }
    client->setLocale(locale);
    client->setPrintRequest(false);
    client->setPrintResponses(false);
    client->setConnectionErrorResponse(Q7ErrorUtil::createConnectionErrorResponse());
}

void ClientFactory::setClientTuning(ClientTuning tuning)
{
    clientTuning.store(tuning);
}

std::string ClientFactory::programVersion()
{
    return Converter::wxstr2str(VERSION);
}

void ClientFactory::tune(Q7RestClient& client)
{
    // Loaded once, so the pointer tested is the one called even if setClientTuning runs meanwhile.
    // It follows configureClient in createClient and can override its settings.
    if (const ClientTuning tuning = clientTuning.load()) {
        tuning(client);
    }
}
