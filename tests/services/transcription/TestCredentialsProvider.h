/*
 * Keeps client credentials and optional user credentials in memory behind one mutex, so a test can
 * replace them while other threads read. The getters return copies made under the lock, so no
 * caller holds a reference into guarded state.
 */
#pragma once

#include "services/transport/Credentials.h"

#include <mutex>
#include <optional>

/// Credentials held in memory for the transcription client's tests.
class TestCredentialsProvider : public CredentialsProvider {
public:
    void setClientCredentials(const Credentials& credentials) override
    {
        std::lock_guard lock(m_mutex);
        m_client = credentials;
    }
    void setUserCredentials(const Credentials& credentials) override
    {
        std::lock_guard lock(m_mutex);
        m_user = credentials;
    }
    void clearUserCredentials() override
    {
        std::lock_guard lock(m_mutex);
        m_user.reset();
    }
    Credentials getClientCredentials() const override
    {
        std::lock_guard lock(m_mutex);
        return m_client;
    }
    std::optional<Credentials> getUserCredentials() const override
    {
        std::lock_guard lock(m_mutex);
        return m_user;
    }

private:
    mutable std::mutex m_mutex;
    Credentials m_client;
    // Without a value until the first setUserCredentials and again after clearUserCredentials,
    // whereas m_client starts default-constructed.
    std::optional<Credentials> m_user;
};
