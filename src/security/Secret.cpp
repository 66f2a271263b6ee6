/*
 * Overwrites the old user name before an assignment replaces it and again on destruction; the old
 * password bytes are wiped by the assignment of `SecretValue` itself.
 */
#include "security/Secret.h"

#include "utils/StringUtils.h"

Secret& Secret::operator=(const Secret& other)
{
    // Without this test a self-assignment would wipe the name and then copy the wiped text.
    if (this != &other) {
        StringUtils::wipe(m_user);
        m_user = other.m_user;
        m_password = other.m_password;
    }
    return *this;
}

Secret& Secret::operator=(Secret&& other) noexcept
{
    if (this != &other) {
        StringUtils::wipe(m_user);
        m_user = std::move(other.m_user);
        m_password = std::move(other.m_password);
    }
    return *this;
}

Secret::~Secret()
{
    wipe();
}

void Secret::wipe()
{
    StringUtils::wipe(m_user);
    m_password = SecretValue();
}
