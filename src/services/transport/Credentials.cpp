/*
 * Turns credentials into the JSON body of account requests and holds the process-wide client and
 * user credentials, with each access to the holder made under its one mutex.
 */
#include "services/transport/Credentials.h"

#include "utils/Converter.h"
#include "utils/StringUtils.h"

#include <jansson.h>

Credentials::~Credentials() = default;

std::string Credentials::serialize() const
{
    json_t* json = json_object();
    json_object_set_new(json, "email", json_stringn(getUser().data(), getUser().size()));
    std::string password = getPassword().GetAsUtf8();
    // The object takes over the new string's reference, so the single decref below frees it too.
    // For text that is not valid UTF-8 json_stringn gives null, and the member is left out.
    json_object_set_new(json, "password", json_stringn(password.data(), password.size()));
    StringUtils::wipe(password);
    std::string text = Converter::json2str(json);
    // jansson copied the password into the document; overwrite it before the release.
    dto::wipeStringMember(json, "password");
    json_decref(json);
    return text;
}

CredentialsProvider* AppCredentialsProvider::getInstance()
{
    static AppCredentialsProvider instance;
    return &instance;
}

void AppCredentialsProvider::setClientCredentials(const Credentials& credentials)
{
    const std::lock_guard lock(m_mutex);
    m_client = credentials;
}

void AppCredentialsProvider::setUserCredentials(const Credentials& credentials)
{
    const std::lock_guard lock(m_mutex);
    m_user = credentials;
}

void AppCredentialsProvider::clearUserCredentials()
{
    const std::lock_guard lock(m_mutex);
    if (m_user) {
        m_user->wipe();
        m_user.reset();
    }
}

Credentials AppCredentialsProvider::getClientCredentials() const
{
    const std::lock_guard lock(m_mutex);
    return m_client;
}

std::optional<Credentials> AppCredentialsProvider::getUserCredentials() const
{
    // The returned copy is made before the lock is released, so a reader cannot see credentials
    // half replaced by a login or logout.
    const std::lock_guard lock(m_mutex);
    return m_user;
}
