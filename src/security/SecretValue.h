#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <vector>

/// A password held in memory: exact in UTF-8 and wiped when replaced or destroyed. Stands in
/// for the toolkit's secret value, which this platform's toolkit build cannot use (its validity
/// flag is never set, non-ASCII text comes back altered and nothing is wiped).
class SecretValue {
public:
    /// No value (`IsOk` false).
    SecretValue() = default;
    /// The text's UTF-8 form; an empty text is a value too (`IsOk` true).
    explicit SecretValue(const wxString& text);
    /// Takes the UTF-8 bytes as they are.
    static SecretValue fromUtf8(const std::string& utf8);
    SecretValue(const SecretValue& other);
    SecretValue(SecretValue&& other) noexcept;
    SecretValue& operator=(const SecretValue& other);
    SecretValue& operator=(SecretValue&& other) noexcept;
    ~SecretValue();

    bool IsOk() const { return m_ok; }
    std::size_t GetSize() const { return m_bytes.size(); }
    const char* GetData() const { return m_bytes.data(); }
    /// The value as text (decoded as UTF-8); wipe the copy with `WipeString` after use.
    wxString GetAsString() const;
    /// A UTF-8 copy; wipe it with `StringUtils::wipe` after use.
    std::string GetAsUtf8() const;

    /// Overwrites a text's characters and empties it.
    static void WipeString(wxString& text);

    bool operator==(const SecretValue& other) const;

private:
    void wipe();

    std::vector<char> m_bytes;
    bool m_ok = false;
};
