#pragma once

#include "services/transport/BackgroundFetch.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7RestClient.h"
#include "services/transport/Q7WebSocketClient.h"
#include "utils/StringUtils.h"

#include <list>
#include <memory>
#include <mutex>
#include <string>

/// The ordered server URLs of one service, the primary first. Its own lock makes it safe to read
/// and rotate from the workers that create clients at the same time.
class ServerConfiguration {
public:
    ServerConfiguration() = default;
    ServerConfiguration(const ServerConfiguration& other) : m_servers(other.getServers()) {}
    ServerConfiguration& operator=(const ServerConfiguration& other);

    void addServer(const std::string& url);
    /// A copy of the list.
    std::list<std::string> getServers() const;
    /// Moves the first URL to the end when there are at least two.
    void movePrimaryServerToBack();
    /// Moves `failed` to the end when it is still the first URL (another creation may have
    /// moved it already).
    void moveToBackIfPrimary(const std::string& failed);
    void clearServers();

private:
    mutable std::mutex m_mutex;
    std::list<std::string> m_servers;
};

/// The AI service's server list.
class AI {
public:
    static AI* getInstance();
    ServerConfiguration& getServerConfig() { return m_servers; }

private:
    AI() = default;
    ServerConfiguration m_servers;
};

/// Makes configured clients on the first server of a list that answers, moving the servers
/// that do not answer to the back so that the next client starts where the last one worked.
/// Blocks for the probes. Every client made on a thread inside a `ClientStopToken::Scope` is
/// added to that token first, so that a stop cuts its probe too.
class ClientFactory {
public:
    /// Null for incomplete credentials or an empty list; else the first available client, or,
    /// when none answered, the client of the last URL tried (not available).
    static std::shared_ptr<Q7RestClient> createRestClient(ServerConfiguration& configuration,
                                                          const Credentials& credentials,
                                                          const std::string& locale);

    /// As `createRestClient`, for a WebSocket client.
    static std::shared_ptr<Q7WebSocketClient>
    createWebSocketClient(ServerConfiguration& configuration, const Credentials& credentials,
                          const std::string& locale);

    template <class Client>
    static std::shared_ptr<Client> createClient(ServerConfiguration& configuration,
                                                const Credentials& credentials,
                                                const std::string& locale);

    template <class Client>
    static std::shared_ptr<Client>
    instantiateClient(const std::string& url, const std::string& user, const std::string& password,
                      const std::string& version);

    /// The proxy preference, the locale, no dumps and the service's connection-error answer.
    static void configureClient(const std::shared_ptr<Q7RestClient>& client,
                                const std::string& locale);

    /// The password of the proxy given for this session (the "PROXY" preference holds the
    /// proxy without it); an empty value for none.
    static void setProxyPassword(const SecretValue& password);

    /// Applied to every client made, before its probe (tests shorten the time-outs here).
    using ClientTuning = void (*)(Q7RestClient& client);
    static void setClientTuning(ClientTuning tuning);
    /// Applies the tuning in force to a client made elsewhere.
    static void tune(Q7RestClient& client);

private:
    static std::string programVersion();
};

template <>
inline std::shared_ptr<Q7RestClient>
ClientFactory::instantiateClient<Q7RestClient>(const std::string& url, const std::string& user,
                                               const std::string& password,
                                               const std::string& version)
{
    return Q7RestClient::createClientToCustomServer(url, user, password, version);
}

template <>
inline std::shared_ptr<Q7WebSocketClient>
ClientFactory::instantiateClient<Q7WebSocketClient>(const std::string& url, const std::string& user,
                                                    const std::string& password,
                                                    const std::string& version)
{
    return Q7WebSocketClient::create(url, user, password, version);
}

template <class Client>
std::shared_ptr<Client> ClientFactory::createClient(ServerConfiguration& configuration,
                                                    const Credentials& credentials,
                                                    const std::string& locale)
{
    if (!credentials.isOk()) {
        return nullptr;
    }
    std::string password = credentials.getPassword().GetAsUtf8();
    std::list<std::string> servers = configuration.getServers();
    std::shared_ptr<Client> client;
    try {
        while (!servers.empty()) {
            client = instantiateClient<Client>(servers.front(), credentials.getUser(), password,
                                               programVersion());
            if (ClientStopToken* token = ClientStopToken::current()) {
                token->add(client);
            }
            configureClient(client, locale);
            tune(*client);
            client->testSession();
            if (client->isServiceAvailable() || client->isStopRequested()) {
                break;
            }
            configuration.moveToBackIfPrimary(servers.front());
            servers.pop_front();
        }
    } catch (...) {
        StringUtils::wipe(password);
        throw;
    }
    StringUtils::wipe(password);
    return client;
}
