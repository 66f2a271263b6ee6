#pragma once

#include <wx/string.h>

#include <optional>

/// The grammar of the server option "[user:password@]host:port".
class ParseUtils {
public:
    /// A parsed server text. The user name and the password are present only when the text
    /// carried credentials; either may then be empty.
    struct ServerInfo {
        std::optional<wxString> user;
        std::optional<wxString> password;
        wxString host;
        /// 1 to 65535.
        int port = 0;
    };

    /// Parses `text`: the last "@" separates the credentials from the address, the last ":" of
    /// the address separates host and port, the first ":" of the credentials separates user
    /// name and password. Absent when the port is missing, not a whole decimal number or
    /// outside 1 to 65535, or when non-empty credentials hold no ":". An empty credentials part
    /// ("@host:port") gives neither user name nor password. The host is not checked.
    static std::optional<ServerInfo> parseServerString(const wxString& text);
    /// "host:port", without the credentials.
    static wxString getHostPortString(const ServerInfo& info);
    /// `text` ("[user:password@]host:port", as the proxy option takes it) without its password,
    /// for the log: "user@host:port"; the text unchanged when it carries no credentials.
    static wxString withoutPassword(const wxString& text);
    /// The password part of such a text; empty when it carries none.
    static wxString passwordOf(const wxString& text);
};
