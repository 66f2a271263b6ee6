#pragma once

#include "security/Secret.h"

#include <wx/string.h>

#include <memory>
#include <optional>
#include <string>

/// Where the secret store keeps its items: one item per service name, holding a user name and
/// a password.
class SecretBackend {
public:
    virtual ~SecretBackend() = default;
    /// Whether the store can be reached and opened (unlocked) now.
    virtual bool isAvailable() = 0;
    /// Stores the item, replacing one under the same service name.
    virtual bool save(const std::string& service, const std::string& user,
                      const SecretValue& password) = 0;
    virtual std::optional<Secret> load(const std::string& service) = 0;
    virtual bool remove(const std::string& service) = 0;
};

/// The desktop's Secret Service (GNOME keyring, KWallet) through libsecret.
std::unique_ptr<SecretBackend> createDesktopSecretBackend();

/// The user's credentials between runs, in the desktop keyring. Availability is decided once,
/// when the store is made; every operation checks the backend again. There is never a fallback
/// to a plain file: without a reachable, unlockable keyring nothing is stored.
class SecretStore {
public:
    /// The process-wide store on the desktop's Secret Service, made on the first call.
    static SecretStore& getInstance();

    explicit SecretStore(std::unique_ptr<SecretBackend> backend);

    bool isAvailable() const { return m_available; }
    /// False when unavailable or the secret `isEmpty`.
    bool storeSecret(const wxString& service, const Secret& secret) const;
    std::optional<Secret> loadSecret(const wxString& service) const;
    bool deleteSecret(const wxString& service) const;

private:
    std::unique_ptr<SecretBackend> m_backend;
    bool m_available = false;
};
