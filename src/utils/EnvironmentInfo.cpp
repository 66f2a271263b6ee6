/*
 * Derives the settings directory and the locale from environment variables, read again at each
 * call, and the program's directory from the path of the running executable.
 */
#include "EnvironmentInfo.h"

#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

EnvironmentInfo* EnvironmentInfo::getInstance()
{
    static EnvironmentInfo* const instance = new EnvironmentInfo();
    return instance;
}

wxFileName EnvironmentInfo::getPreferenceDirectory() const
{
    wxString configDir;
    const char* xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG base directory rules say.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        configDir = wxString::FromUTF8(xdgConfigHome);
    } else {
        configDir = wxGetHomeDir() + wxFileName::GetPathSeparator() + ".config";
    }
    wxFileName directory;
    // AssignDir takes the whole path as directories; a plain assignment would take "q7" for a file
    // name.
    directory.AssignDir(configDir + wxFileName::GetPathSeparator() + "q7");
    return directory;
}

std::wstring EnvironmentInfo::getExecDirectory() const
{
    const wxFileName executable(wxStandardPaths::Get().GetExecutablePath());
    return executable.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR).ToStdWstring();
}

std::string SystemLocale::getPreferredLocale()
{
    std::string value;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* text = std::getenv(variable);
        // A variable set to the empty text counts as unset, so an empty LC_ALL lets LC_CTYPE
        // decide.
        if (text != nullptr && text[0] != '\0') {
            value = text;
            break;
        }
    }
    if (value.size() > 255) {
        return {};
    }
    // The cut comes before the character test, which would reject '.' and '@': "en_US.UTF-8"
    // becomes "en_US". With neither present, find_first_of gives npos and the whole value stays.
    value = value.substr(0, value.find_first_of(".@"));
    if (value == "POSIX") {
        return "C";
    }
    const bool valid = std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
    return valid ? value : std::string();
}
