/*
 * Splits server texts by searching for their separators, from the right for "@" and the port's
 * ":", from the left for the credentials' ":". The parser rejects malformed text, while the two
 * password helpers accept any text and have no failure result.
 */
#include "ParseUtils.h"

std::optional<ParseUtils::ServerInfo> ParseUtils::parseServerString(const wxString& text)
{
    ServerInfo info;
    wxString address = text;
    // Searching from the end lets a password contain "@": "u:p@q@h:80" gives user "u", password
    // "p@q" and address "h:80".
    const int at = text.Find('@', true);
    if (at != wxNOT_FOUND) {
        const wxString credentials = text.Left(static_cast<size_t>(at));
        address = text.Mid(static_cast<size_t>(at) + 1);
        if (!credentials.empty()) {
            const int colon = credentials.Find(':');
            if (colon == wxNOT_FOUND) {
                return std::nullopt;
            }
            info.user = credentials.Left(static_cast<size_t>(colon));
            info.password = credentials.Mid(static_cast<size_t>(colon) + 1);
        }
    }
    const int colon = address.Find(':', true);
    if (colon == wxNOT_FOUND || static_cast<size_t>(colon) + 1 == address.length()) {
        return std::nullopt;
    }
    // `ToLong` succeeds only when it consumes the whole rest, so "h:80x" is refused.
    long port = 0;
    if (!address.Mid(static_cast<size_t>(colon) + 1).ToLong(&port, 10) || port < 1 ||
        port > 65535) {
        return std::nullopt;
    }
    info.host = address.Left(static_cast<size_t>(colon));
    info.port = static_cast<int>(port);
    return info;
}

wxString ParseUtils::getHostPortString(const ServerInfo& info)
{
    return wxString::Format("%s:%d", info.host, info.port);
}

wxString ParseUtils::withoutPassword(const wxString& text)
{
    const int at = text.Find('@', true);
    if (at == wxNOT_FOUND) {
        return text;
    }
    const wxString credentials = text.Left(static_cast<size_t>(at));
    const int colon = credentials.Find(':');
    // Credentials without ":" count as a bare user name here, though the parser refuses them:
    // "u@h:80" comes back unchanged.
    const wxString user =
        colon == wxNOT_FOUND ? credentials : credentials.Left(static_cast<size_t>(colon));
    return user + text.Mid(static_cast<size_t>(at));
}

wxString ParseUtils::passwordOf(const wxString& text)
{
    const int at = text.Find('@', true);
    if (at == wxNOT_FOUND) {
        return {};
    }
    const wxString credentials = text.Left(static_cast<size_t>(at));
    const int colon = credentials.Find(':');
    return colon == wxNOT_FOUND ? wxString() : credentials.Mid(static_cast<size_t>(colon) + 1);
}
