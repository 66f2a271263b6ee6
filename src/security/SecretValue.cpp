/*
 * Holds a password as UTF-8 bytes plus a flag that tells an empty password from no password.
 * Assignments and the destructor go through `wipe`, so bytes are zeroed before their memory is
 * given up. Copies are independent and wipe themselves; a move empties its source.
 */
#include "security/SecretValue.h"

#include "utils/StringUtils.h"

#include <cstring>

SecretValue::SecretValue(const wxString& text) : m_ok(true)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    m_bytes.assign(utf8.data(), utf8.data() + utf8.length());
    StringUtils::secureZero(const_cast<char*>(utf8.data()), utf8.length());
}

SecretValue SecretValue::fromUtf8(const std::string& utf8)
{
    SecretValue value;
    value.m_bytes.assign(utf8.begin(), utf8.end());
    value.m_ok = true;
    return value;
}

SecretValue::SecretValue(const SecretValue& other) : m_bytes(other.m_bytes), m_ok(other.m_ok)
{
}

SecretValue::SecretValue(SecretValue&& other) noexcept
    : m_bytes(std::move(other.m_bytes)), m_ok(other.m_ok)
{
    // Moving a bool only copies it, so the source's flag is reset by hand; otherwise it would
    // claim to hold a value without bytes.
    other.m_bytes.clear();
    other.m_ok = false;
}

SecretValue& SecretValue::operator=(const SecretValue& other)
{
    if (this != &other) {
        // Wiping comes first because the vector's own assignment may release or reuse the old
        // buffer without zeroing it.
        wipe();
        m_bytes = other.m_bytes;
        m_ok = other.m_ok;
    }
    return *this;
}

SecretValue& SecretValue::operator=(SecretValue&& other) noexcept
{
    if (this != &other) {
        wipe();
        m_bytes = std::move(other.m_bytes);
        m_ok = other.m_ok;
        other.m_bytes.clear();
        other.m_ok = false;
    }
    return *this;
}

SecretValue::~SecretValue()
{
    wipe();
}

void SecretValue::wipe()
{
    // Zeroing must precede `clear`, which sets the size to 0 and leaves the bytes in memory.
    StringUtils::secureZero(m_bytes.data(), m_bytes.size());
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_ok = false;
}

wxString SecretValue::GetAsString() const
{
    return wxString::FromUTF8(m_bytes.data(), m_bytes.size());
}

std::string SecretValue::GetAsUtf8() const
{
    return {m_bytes.begin(), m_bytes.end()};
}

void SecretValue::WipeString(wxString& text)
{
    for (wxString::iterator character = text.begin(); character != text.end(); ++character) {
        *character = wxUniChar(0);
    }
    text.clear();
    text.Shrink();
}

bool SecretValue::operator==(const SecretValue& other) const
{
    // An empty password and a missing one both have zero bytes; comparing the flag keeps them
    // unequal.
    return m_ok == other.m_ok && m_bytes == other.m_bytes;
}
