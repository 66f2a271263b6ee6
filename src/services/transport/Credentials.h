#pragma once

#include "security/Secret.h"
#include "services/transport/DTOMapper.h"

#include <mutex>
#include <optional>
#include <string>

/// A user name and password for Basic authentication, sent to the service as
/// {"email", "password"} by the account requests.
class Credentials : public Secret, public DTOMapper<Credentials> {
public:
    Credentials() = default;
    Credentials(std::string user, SecretValue password)
        : Secret(std::move(user), std::move(password))
    {
    }
    explicit Credentials(const Secret& secret) : Secret(secret) {}
    Credentials(const Credentials&) = default;
    Credentials(Credentials&&) noexcept = default;
    Credentials& operator=(const Credentials&) = default;
    Credentials& operator=(Credentials&&) noexcept = default;
    ~Credentials() override;

    /// A user name and a password value.
    bool isOk() const { return !getUser().empty() && getPassword().IsOk(); }

    /// Credentials are never read from an answer.
    void deserializeJson(json_t* /*json*/) override {}
    /// {"email": user, "password": password} on one line; the temporary copies are wiped.
    std::string serialize() const override;
};

/// The holder of the application's client credentials and of the logged-in user's credentials.
class CredentialsProvider {
public:
    virtual ~CredentialsProvider() = default;
    virtual void setClientCredentials(const Credentials& credentials) = 0;
    virtual void setUserCredentials(const Credentials& credentials) = 0;
    /// Wipes and forgets the user credentials.
    virtual void clearUserCredentials() = 0;
    virtual Credentials getClientCredentials() const = 0;
    /// Empty while no user is logged in.
    virtual std::optional<Credentials> getUserCredentials() const = 0;
};

/// The process-wide credentials, guarded by one mutex; readers get copies.
class AppCredentialsProvider : public CredentialsProvider {
public:
    static CredentialsProvider* getInstance();

    void setClientCredentials(const Credentials& credentials) override;
    void setUserCredentials(const Credentials& credentials) override;
    void clearUserCredentials() override;
    Credentials getClientCredentials() const override;
    std::optional<Credentials> getUserCredentials() const override;

private:
    mutable std::mutex m_mutex;
    Credentials m_client;
    std::optional<Credentials> m_user;
};
