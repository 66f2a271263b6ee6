/*
 * Connects the online services to the settings. Registration only places functions in the hooks;
 * the work is done when start-up calls the configure hook. That call fills the AI server list
 * first and copies it to the password check and the transcription client, so the three work with
 * the same servers. The proxy password comes from the start-up data or, when that is empty, from
 * the desktop keyring. The stop hooks shut the services down on the way out, and a separate check
 * reports requests made on the thread that installed it.
 */
#include "RegisterServices.h"

#include "app/AppHooks.h"
#include "security/SecretStore.h"
#include "services/account/PasswordPolicyService.h"
#include "services/account/PasswordPolicyWorker.h"
#include "services/ai/AIDialogClient.h"
#include "services/ai/AIQueryClient.h"
#include "services/ai/LLMManager.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/RequestThreadCheck.h"
#include "services/transport/StatusManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/debug.h>
#include <wx/log.h>

#include <thread>

namespace {

/// The password of the proxy "user@host:port" of the preferences from the desktop keyring (the
/// item of the service "velmora/q7/proxy" whose user is the proxy's); empty when there is none.
SecretValue proxyPasswordFromKeyring()
{
    // Without preferences the proxy is an empty string, in which no "@" is found, so the result is
    // an empty password.
    const wxString proxy = mainPrefs != nullptr ? mainPrefs->GetPref(PREFID_PROXY) : wxString();
    // The search runs from the end, so a user name may itself contain "@": "a@b@host:80" gives
    // position 3 and the user "a@b".
    const int at = proxy.Find('@', true);
    if (at == wxNOT_FOUND) {
        return SecretValue();
    }
    const std::string user = proxy.Left(static_cast<size_t>(at)).utf8_string();
    SecretStore& store = SecretStore::getInstance();
    if (!store.isAvailable()) {
        return SecretValue();
    }
    const std::optional<Secret> secret = store.loadSecret(SECRET_PROXY);
    // The stored password counts only for the user it was saved with; after a change of the proxy
    // user the old one is not used. The warning names the user and the service, not the password.
    if (!secret || secret->getUser() != user) {
        wxLogWarning("No password for the proxy user %s (Q7_PROXY_PASSWORD or the keyring item "
                     "of the service %s)",
                     wxString::FromUTF8(user), SECRET_PROXY);
        return SecretValue();
    }
    return secret->getPassword();
}

/// A server of the settings as a URL ("host:port" is reached over HTTPS).
std::string serverUrl(const wxString& server)
{
    const std::string text = server.utf8_string();
    return text.find("://") == std::string::npos ? "https://" + text : text;
}

}  // namespace

void configureServiceTransport(const ServiceStartup& startup)
{
    const ServiceSettings& settings = startup.settings;
    ServerConfiguration& servers = AI::getInstance()->getServerConfig();
    servers.clearServers();
    if (!settings.recognitionServer.empty()) {
        servers.addServer(serverUrl(settings.recognitionServer));
        // The port-443 endpoint is the fall-back; "recognitionServer" clears it.
        if (!settings.recognitionProxy.empty()) {
            servers.addServer(serverUrl(settings.recognitionProxy));
        }
    }
    const Credentials clientCredentials(settings.clientId.utf8_string(),
                                        SecretValue::fromUtf8(settings.clientPassword));
    AppCredentialsProvider::getInstance()->setClientCredentials(clientCredentials);
    // The password check of the account dialogs works without a login, on the same servers.
    PasswordPolicyService& passwordPolicy = PasswordPolicyService::getInstance();
    passwordPolicy.getServerConfig().clearServers();
    // Copies the list built above, so the AI servers have to be filled before this point; the
    // transcription client below depends on the same order.
    for (const std::string& server : servers.getServers()) {
        passwordPolicy.getServerConfig().addServer(server);
    }
    passwordPolicy.setClientCredentials(clientCredentials);
    Q7XClient* transcription = Q7XClient::getInstance();
    transcription->setJobPath(startup.jobPath.utf8_string());
    transcription->clearServers();
    for (const std::string& server : servers.getServers()) {
        transcription->addServer(server);
    }
    Q7XClient::installTranscriptionSession();
    // A password given at start-up wins; the keyring is read only when there is none.
    ClientFactory::setProxyPassword(startup.proxyPassword.empty()
                                        ? proxyPasswordFromKeyring()
                                        : SecretValue::fromUtf8(startup.proxyPassword));
    if (!settings.isConfigured()) {
        wxLogMessage("Online services are not configured (no server or client credentials "
                     "in the settings)");
    }
    // Runs after servers, credentials and proxy password are set, and also when nothing is
    // configured, as the message above does not end the function.
    Q7ServerConfigurationManager::getInstance()->connectComponents();
    LLMManager::getInstance()->connectComponents();
}

void registerServices()
{
    AppHooks hooks = AppHooks::get();
    hooks.configureServices = &configureServiceTransport;
    hooks.stopStatusChecks = [] { StatusManager::shutdownIfCreated(); };
    hooks.stopQ7XWorkers = [] {
        // Their fetches run on workers of their own; a quit must not wait for the service.
        Q7ServerConfigurationManager::getInstance()->shutdown();
        LLMManager::getInstance()->shutdown();
        Q7XClient::shutdownIfCreated();
        PasswordPolicyWorker::shutdownIfCreated();
        AIStreamingSupport::shutdown(
            {AIQueryClient::getInstanceIfCreated(), AIDialogClient::getInstanceIfCreated()});
    };
    AppHooks::set(std::move(hooks));
}

void reportRequestsOnTheMainThread()
{
    // The thread id is taken here, so the function has to be called from the thread to be watched.
    RequestThreadCheck::install(std::this_thread::get_id(), [](const std::string& request) {
        const wxString what = wxString::FromUTF8(request);
        wxLogError("A request on the main thread, where a slow server freezes the window: %s",
                   what);
        wxFAIL_MSG("A request on the main thread: " + what);
    });
}
