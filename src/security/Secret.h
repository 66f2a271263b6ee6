#pragma once

#include "security/SecretValue.h"
#include "utils/Definitions.h"

#include <string>

/// A user name with its password. The user name is overwritten when the secret is wiped or
/// destroyed; the password wipes itself.
class Secret {
public:
    Secret() = default;
    Secret(std::string user, SecretValue password)
        : m_user(std::move(user)), m_password(std::move(password))
    {
    }
    explicit Secret(SecretValue password) : m_password(std::move(password)) {}
    Secret(const Secret&) = default;
    Secret(Secret&&) noexcept = default;
    Secret& operator=(const Secret&);
    Secret& operator=(Secret&&) noexcept;
    virtual ~Secret();

    const std::string& getUser() const { return m_user; }
    const SecretValue& getPassword() const { return m_password; }
    /// No user name and no password value.
    bool isEmpty() const { return !m_password.IsOk() && m_user.empty(); }
    /// Overwrites the user name and drops the password.
    void wipe();

private:
    std::string m_user;
    SecretValue m_password;
};
