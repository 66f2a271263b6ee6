#pragma once

#include "lang/TextAddresses.h"

#include <wx/string.h>

#include <map>
#include <string>

/// The endpoints and client credentials of the online services and the receivers of the
/// support and crash-report mails. They are settings, never part of the source: read from the
/// file "service.conf" in the settings directory ("KEY=value" lines; "#" starts a comment) and
/// overridden by the environment (Q7_RECOGNITION_SERVER, Q7_RECOGNITION_PROXY, Q7_CLIENT_ID,
/// Q7_CLIENT_PASSWORD, Q7_PROXY_PASSWORD, Q7_SUPPORT_MAIL, Q7_CRASH_REPORT_MAIL, and "Q7_"
/// before each web-page key).
///
/// The file's client credentials and proxy password are taken only when the file is a regular
/// file of the user's own that no other user may read or write (mode 0600 or stricter);
/// otherwise they are ignored with a warning that names the file, never its content. The
/// passwords are never logged or shown; `load` overwrites and removes the environment's
/// passwords once read, so that no program that q7 starts (a browser, a mail program) inherits
/// them, and `wipe` overwrites them once they have been handed on.
class ServiceSettings {
public:
    /// The keys of the file; the environment variables are "Q7_" followed by the key.
    static const char* const KEY_RECOGNITION_SERVER;
    static const char* const KEY_RECOGNITION_PROXY;
    static const char* const KEY_CLIENT_ID;
    static const char* const KEY_CLIENT_PASSWORD;
    /// The password of the proxy given with the option "proxy" as "user@host:port".
    static const char* const KEY_PROXY_PASSWORD;
    static const char* const KEY_SUPPORT_MAIL;
    static const char* const KEY_CRASH_REPORT_MAIL;
    /// The file name inside the settings directory.
    static const char* const FILE_NAME;

    ServiceSettings() = default;
    ~ServiceSettings() { wipe(); }
    ServiceSettings(const ServiceSettings&) = default;
    ServiceSettings& operator=(const ServiceSettings&) = default;

    /// Reads the file of `settingsDir` (ending with a separator) and the environment. Missing
    /// settings stay empty; problems are logged as warnings.
    static ServiceSettings load(const wxString& settingsDir);
    /// The settings in `content` (the text of a service file); `credentialsAllowed` false drops
    /// the client id and password.
    static ServiceSettings parse(const std::string& content, bool credentialsAllowed);
    /// Whether a file with these owner and mode bits may hold credentials for user `uid`.
    static bool isPrivateFile(unsigned ownerUid, unsigned mode, unsigned uid);

    /// Whether the online services can be used: a server, a client id and a client password.
    bool isConfigured() const;

    wxString recognitionServer;
    wxString recognitionProxy;
    wxString clientId;
    /// UTF-8; wiped by `wipe` and the destructor.
    std::string clientPassword;
    std::string proxyPassword;
    wxString supportMail;
    wxString crashReportMail;
    /// The web pages the program opens or shows, by their text keys (`webAddressKeys()`, such
    /// as "MANUAL_LINK" or "Q7_REGISTER_URI"); a key missing here keeps its reserved default.
    preferenceMap webPages;

    /// The pages and the support address for the text table.
    TextAddresses textAddresses() const { return TextAddresses{webPages, supportMail}; }

    /// Overwrites the passwords in memory and empties them.
    void wipe();
    /// Whether a key holds a password.
    static bool isSecretKey(const std::string& key);

private:
    void set(const std::string& key, const std::string& value, bool credentialsAllowed);
};
