/*
 * Passes credentials between the application and the desktop keyring. `SecretStore` checks
 * availability and converts the service name, then hands over to its `SecretBackend`; the desktop
 * backend turns a `SecretValue` into plain UTF-8 for the `keyring` calls and back again. An
 * unavailable keyring is reported as false or an empty optional, just like a refused save or an
 * absent item.
 */
#include "security/SecretStore.h"

#include "security/Keyring.h"
#include "utils/Converter.h"
#include "utils/StringUtils.h"

SecretStore& SecretStore::getInstance()
{
    static SecretStore store(createDesktopSecretBackend());
    return store;
}

// A null backend gives a store that stays unavailable. `m_available` is computed from `m_backend`,
// so `m_backend` has to be declared first in the class.
SecretStore::SecretStore(std::unique_ptr<SecretBackend> backend)
    : m_backend(std::move(backend)), m_available(m_backend && m_backend->isAvailable())
{
}

bool SecretStore::storeSecret(const wxString& service, const Secret& secret) const
{
    // `m_available` is tested first because it is false for a null backend, which keeps the later
    // calls from dereferencing null. The second availability check notices a keyring that has gone
    // away since construction.
    if (!m_available || secret.isEmpty() || !m_backend->isAvailable()) {
        return false;
    }
    return m_backend->save(Converter::wxstr2str(service), secret.getUser(), secret.getPassword());
}

std::optional<Secret> SecretStore::loadSecret(const wxString& service) const
{
    if (!m_available || !m_backend->isAvailable()) {
        return std::nullopt;
    }
    return m_backend->load(Converter::wxstr2str(service));
}

bool SecretStore::deleteSecret(const wxString& service) const
{
    if (!m_available || !m_backend->isAvailable()) {
        return false;
    }
    return m_backend->remove(Converter::wxstr2str(service));
}

namespace {

class DesktopSecretBackend : public SecretBackend {
public:
    bool isAvailable() override { return keyring::isAvailable(); }

    bool save(const std::string& service, const std::string& user,
              const SecretValue& password) override
    {
        // The keyring takes a plain string, so this copy is overwritten whether or not the store
        // succeeded.
        std::string text = password.GetAsUtf8();
        const bool stored = keyring::store(service, user, text);
        StringUtils::wipe(text);
        return stored;
    }

    std::optional<Secret> load(const std::string& service) override
    {
        std::string user;
        std::string password;
        if (!keyring::load(service, user, password)) {
            return std::nullopt;
        }
        // `fromUtf8` copies the bytes, so the plain text can be wiped once the secret is built.
        Secret secret(user, SecretValue::fromUtf8(password));
        StringUtils::wipe(password);
        return secret;
    }

    bool remove(const std::string& service) override { return keyring::clear(service); }
};

}  // namespace

std::unique_ptr<SecretBackend> createDesktopSecretBackend()
{
    return std::make_unique<DesktopSecretBackend>();
}
