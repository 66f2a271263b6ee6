/*
 * Builds one set of service settings from two sources, the settings file first and the environment
 * second, so that a variable overrides the file's line for the same key. Both sources pass through
 * `set`, which maps a key to its field and drops credentials when told to. For the file's lines
 * the owner and mode of the file decide that; variables are accepted regardless.
 */
#include "ServiceSettings.h"

#include <wx/log.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

const char* const ServiceSettings::KEY_RECOGNITION_SERVER = "RECOGNITION_SERVER";
const char* const ServiceSettings::KEY_RECOGNITION_PROXY = "RECOGNITION_PROXY";
const char* const ServiceSettings::KEY_CLIENT_ID = "CLIENT_ID";
const char* const ServiceSettings::KEY_CLIENT_PASSWORD = "CLIENT_PASSWORD";
const char* const ServiceSettings::KEY_PROXY_PASSWORD = "PROXY_PASSWORD";
const char* const ServiceSettings::KEY_SUPPORT_MAIL = "SUPPORT_MAIL";
const char* const ServiceSettings::KEY_CRASH_REPORT_MAIL = "CRASH_REPORT_MAIL";
const char* const ServiceSettings::FILE_NAME = "service.conf";

namespace {

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// `explicit_bzero` is used because a compiler may drop a plain memset of memory that is not read
// again. It has to run before `clear`, which sets the size to 0.
void wipeString(std::string& text)
{
    if (!text.empty()) {
        explicit_bzero(text.data(), text.size());
    }
    text.clear();
}

}  // namespace

// An unknown key matches no branch and is ignored, as is a credential key while
// `credentialsAllowed` is false.
void ServiceSettings::set(const std::string& key, const std::string& value, bool credentialsAllowed)
{
    const wxString text = wxString::FromUTF8(value);
    if (key == KEY_RECOGNITION_SERVER) {
        recognitionServer = text;
    } else if (key == KEY_RECOGNITION_PROXY) {
        recognitionProxy = text;
    } else if (key == KEY_SUPPORT_MAIL) {
        supportMail = text;
    } else if (key == KEY_CRASH_REPORT_MAIL) {
        crashReportMail = text;
    } else if (std::find(webAddressKeys().begin(), webAddressKeys().end(), wxString(key)) !=
               webAddressKeys().end()) {
        webPages[wxString(key)] = text;
    } else if (key == KEY_CLIENT_ID && credentialsAllowed) {
        clientId = text;
    } else if (key == KEY_CLIENT_PASSWORD && credentialsAllowed) {
        // A key given twice, or in both the file and the environment, replaces the password. The
        // old bytes are overwritten first, because the assignment may move to a new buffer.
        wipeString(clientPassword);
        clientPassword = value;
    } else if (key == KEY_PROXY_PASSWORD && credentialsAllowed) {
        wipeString(proxyPassword);
        proxyPassword = value;
    }
}

ServiceSettings ServiceSettings::parse(const std::string& content, bool credentialsAllowed)
{
    ServiceSettings settings;
    std::istringstream in(content);
    std::string line;
    while (std::getline(in, line)) {
        const std::string entry = trimmed(line);
        if (entry.empty() || entry[0] == '#') {
            continue;
        }
        // Only the first '=' separates, so "CLIENT_ID = a=b" gives the key "CLIENT_ID" and the
        // value "a=b". A '#' after the start of the entry belongs to the value.
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        std::string value = trimmed(entry.substr(equals + 1));
        settings.set(trimmed(entry.substr(0, equals)), value, credentialsAllowed);
        wipeString(value);
    }
    wipeString(line);
    return settings;
}

// The mask 077 covers the group and the others: 0600 leaves 0 and passes, 0640 leaves 040 and
// fails. The file type bits of `mode` lie outside the mask.
bool ServiceSettings::isPrivateFile(unsigned ownerUid, unsigned mode, unsigned uid)
{
    return ownerUid == uid && (mode & 077) == 0;
}

ServiceSettings ServiceSettings::load(const wxString& settingsDir)
{
    ServiceSettings settings;
    const std::string path = (settingsDir + FILE_NAME).utf8_string();
    struct stat info {};
    // When `stat` fails, as for a missing file, nothing is logged and the environment alone
    // supplies the settings.
    if (::stat(path.c_str(), &info) == 0) {
        const bool regular = S_ISREG(info.st_mode);
        const bool credentialsAllowed =
            regular && isPrivateFile(info.st_uid, info.st_mode, ::getuid());
        if (regular && !credentialsAllowed) {
            wxLogWarning("%s may be read or changed by other users; its client credentials are "
                         "ignored (allow access to the owner only: chmod 600)",
                         wxString::FromUTF8(path));
        }
        std::ifstream in(path, std::ios::binary);
        if (regular && in) {
            std::string content((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
            // This replaces the whole object, so it must come before the variables are applied.
            settings = parse(content, credentialsAllowed);
            wipeString(content);
        } else {
            wxLogWarning("Cannot read %s", wxString::FromUTF8(path));
        }
    }
    for (const char* key :
         {KEY_RECOGNITION_SERVER, KEY_RECOGNITION_PROXY, KEY_CLIENT_ID, KEY_CLIENT_PASSWORD,
          KEY_PROXY_PASSWORD, KEY_SUPPORT_MAIL, KEY_CRASH_REPORT_MAIL}) {
        const std::string name = std::string("Q7_") + key;
        char* value = std::getenv(name.c_str());
        if (value == nullptr) {
            continue;
        }
        // A variable that is set but empty counts too: it replaces the file's value with an empty
        // one.
        settings.set(key, value, true);
        // `set` has taken its copy by now; zeroing the variable earlier would store an empty
        // password. `unsetenv` only drops the entry, so the bytes are overwritten before it.
        if (isSecretKey(key)) {
            // Gone from this process's environment block and from the environment of every
            // program it starts.
            explicit_bzero(value, std::strlen(value));
            ::unsetenv(name.c_str());
        }
    }
    for (const wxString& key : webAddressKeys()) {
        const char* value = std::getenv(("Q7_" + key).utf8_string().c_str());
        if (value != nullptr) {
            settings.set(key.utf8_string(), value, true);
        }
    }
    return settings;
}

bool ServiceSettings::isConfigured() const
{
    return !recognitionServer.empty() && !clientId.empty() && !clientPassword.empty();
}

void ServiceSettings::wipe()
{
    wipeString(clientPassword);
    wipeString(proxyPassword);
}

bool ServiceSettings::isSecretKey(const std::string& key)
{
    return key == KEY_CLIENT_PASSWORD || key == KEY_PROXY_PASSWORD;
}
