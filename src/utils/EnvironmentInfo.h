#pragma once

#include <wx/filename.h>

#include <string>

/// Where the program keeps its settings and where it runs from. Holds no state; any thread.
class EnvironmentInfo {
public:
    /// The single instance, created on first use (thread-safe) and never destroyed.
    static EnvironmentInfo* getInstance();

    /// The settings directory: the user's configuration directory ($XDG_CONFIG_HOME when it is
    /// set to an absolute path, else ~/.config) joined with "q7", as a directory (empty file
    /// name). Nothing is created on disk.
    wxFileName getPreferenceDirectory() const;
    /// The executable's directory, with a trailing path separator.
    std::wstring getExecDirectory() const;

private:
    EnvironmentInfo() = default;
};

/// The user's preferred locale as the environment names it.
class SystemLocale {
public:
    /// The language and territory of the first set variable of LC_ALL, LC_CTYPE and LANG,
    /// without encoding and modifier ("de_DE" for "de_DE.ISO-8859-1@euro"; "C" for "POSIX"),
    /// so that start-up can append ".UTF-8". Empty when none is set, or the value is longer
    /// than 255 bytes or holds characters no locale name has.
    static std::string getPreferredLocale();
};
