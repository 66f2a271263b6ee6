#pragma once

#include "security/SecretValue.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Credentials.h"

#include <wx/string.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Q7RestClient;

/// The answer of one password-policy check. `answered` false means no information: the
/// dialogs then hide their rule panel.
struct PasswordPolicyValidationResult {
    bool answered = false;
    /// The answer's "validPW" is JSON true.
    bool valid = false;
    /// The policy's rules, in the answer's order.
    std::vector<wxString> rules;
    /// The rules the password meets.
    std::vector<wxString> matchedRules;
    /// The rules not met, in the order of `rules`; when none is missing and the password is
    /// not valid, the answer's hints instead.
    std::vector<wxString> missingRules;
};

/// Asks the online service whether a password meets its policy, without a login: its own
/// server list, the application's client credentials, one REST client and the address of the
/// root's "validatePassword" kept between checks, and the answer for the last password.
///
/// Checks run on worker threads one at a time (the lock is held across the requests).
/// The last password is kept only as a wiped-on-release secret, never as plain text.
class PasswordPolicyService {
public:
    static PasswordPolicyService& getInstance();

    /// The servers, in the order they are tried; start-up adds the service's servers.
    ServerConfiguration& getServerConfig() { return m_serverConfiguration; }
    /// Takes the client credentials and forgets the client and the remembered answer.
    void setClientCredentials(const Credentials& credentials);
    /// Never throws for a refused or failed request: every failure gives an unanswered result.
    PasswordPolicyValidationResult validatePassword(const wxString& password);

    PasswordPolicyService(const PasswordPolicyService&) = delete;
    PasswordPolicyService& operator=(const PasswordPolicyService&) = delete;

private:
    PasswordPolicyService() = default;
    ~PasswordPolicyService() = default;

    /// "de" when the language preference is exactly "de", else "en".
    std::string resolveLocale() const;
    bool ensureClient(const std::string& locale);
    void dropClient();
    static std::vector<wxString> buildMissingRules(const std::vector<wxString>& rules,
                                                   const std::vector<wxString>& matchedRules);

    ServerConfiguration m_serverConfiguration;
    Credentials m_clientCredentials;
    std::shared_ptr<Q7RestClient> m_client;
    std::string m_validateUrl;
    std::string m_clientLocale;
    SecretValue m_cachedPassword;
    PasswordPolicyValidationResult m_cachedResult;
    bool m_cacheValid = false;
    std::mutex m_mutex;
};
