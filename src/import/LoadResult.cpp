/*
 * Holds what a read produced and turns it into a sentence only when asked. An empty key is the one
 * mark of success, so ok() and message() both rest on it. format() does the lookup and
 * substitution for message() and formatUtf8().
 */
#include "import/LoadResult.h"

#include "data/LanguageText.h"

LoadResult::LoadResult(std::string key, std::vector<wxString> arguments,
                       std::vector<std::string> warnings)
    : m_key(std::move(key)), m_arguments(std::move(arguments)), m_warnings(std::move(warnings))
{
}

LoadResult LoadResult::createOk(std::vector<std::string> warnings)
{
    return {std::string(), {}, std::move(warnings)};
}

// The key must not be empty, or ok() would report this failure as success.
LoadResult LoadResult::createError(std::string key, std::vector<wxString> arguments)
{
    return {std::move(key), std::move(arguments), {}};
}

wxString LoadResult::message() const
{
    return ok() ? wxString() : format(m_key, m_arguments);
}

wxString LoadResult::format(const std::string& key, const std::vector<wxString>& arguments)
{
    const wxString text(languageText(wxString::FromUTF8(key)));
    if (text.empty()) {
        // Key "k" with arguments a and b gives: k "a" "b".
        wxString fallback = wxString::FromUTF8(key);
        for (const wxString& argument : arguments) {
            fallback += " \"" + argument + "\"";
        }
        return fallback;
    }
    // The texts are data, not formats: only "%s" and "%%" are read, so a stray "%" or an
    // argument holding "%s" can do no harm.
    wxString result;
    std::size_t next = 0;
    // With argument "x%s", the text "%s: 5%%" gives "x%s: 5%", because arguments go straight into
    // the result and are not scanned again.
    for (auto it = text.begin(); it != text.end(); ++it) {
        if (*it == '%') {
            auto following = it;
            ++following;
            if (following != text.end() && *following == 's') {
                // A "%s" beyond the last argument becomes nothing; surplus arguments are dropped.
                if (next < arguments.size()) {
                    result += arguments[next];
                }
                ++next;
                it = following;
                continue;
            }
            if (following != text.end() && *following == '%') {
                result += '%';
                it = following;
                continue;
            }
        }
        result += *it;
    }
    return result;
}

std::string LoadResult::formatUtf8(const std::string& key, const std::vector<wxString>& arguments)
{
    return format(key, arguments).utf8_string();
}
