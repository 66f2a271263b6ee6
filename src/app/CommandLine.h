#pragma once

#include <wx/arrstr.h>
#include <wx/cmdline.h>
#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

class FeatureController;

/// The program's command-line table: the help switch "help" (-h), the options "proxy" (-p) and
/// "recognitionServer" (-r, hidden), input files, and the switches "disableAnalysis",
/// "disableAI", "disableAsserts" (hidden), "disableQ7X", "disableFootSwitch",
/// "enableTestHotkeys" (hidden) and "enablePersonHighlight" (hidden). Closed by a
/// wxCMD_LINE_NONE record.
extern const wxCmdLineEntryDesc cmdLineDesc[];

/// The verdict on the command line, taken before anything is started: run, or end at once.
struct CommandLineCheck {
    /// Exit code after "--help" or "-h".
    static constexpr int EXIT_HELP = 0;
    /// Exit code after an unknown option, a missing value or a similar error.
    static constexpr int EXIT_USAGE_ERROR = 2;

    /// Whether the program ends at once with `exitCode` after writing `output`.
    bool endsProgram = false;
    int exitCode = 0;
    /// The usage text (help), or one line "q7: <error>" followed by the usage text (error).
    std::string output;
    /// Whether `output` belongs on standard error (an error) rather than standard output.
    bool toStandardError = false;

    /// Parses `parser` (built on `cmdLineDesc`) without writing anything anywhere; afterwards
    /// `CommandLineOptions::fromParser(parser)` reads what was recognised.
    static CommandLineCheck of(wxCmdLineParser& parser);

    /// The verdict when `argv` asks for help or holds an error, taken before the toolkit starts
    /// so that neither needs a display; the toolkit's own options (such as "--display") are
    /// left out of this check. Nothing when the program is to start: the application object
    /// parses again once the toolkit has taken its options.
    static std::optional<CommandLineCheck> beforeToolkit(int argc, char** argv);

    /// `argv` without the GTK and GDK options (with their values), the program name kept;
    /// after "--" every argument is kept.
    static std::vector<std::string> withoutToolkitOptions(int argc, char** argv);
};

/// What start-up takes from a parsed command line. Passwords in it are never logged.
struct CommandLineOptions {
    /// The input files, in command-line order.
    wxArrayString files;
    /// The "proxy" value, "[user:password@]host:port"; empty when not given.
    wxString proxy;
    /// The "recognitionServer" value; absent when not given.
    bool hasRecognitionServer = false;
    wxString recognitionServer;
    bool disableAnalysis = false;
    bool disableAI = false;
    bool disableAsserts = false;
    bool disableQ7X = false;
    bool disableFootSwitch = false;
    bool enableTestHotkeys = false;
    bool enablePersonHighlight = false;

    /// Reads the entries of a parsed `parser` (built on `cmdLineDesc`).
    static CommandLineOptions fromParser(const wxCmdLineParser& parser);

    /// Overwrites, in place, the password of each "proxy" and "recognitionServer" value
    /// ("user:password@host:port", as the next argument or after "=") with asterisks of the same
    /// length: the arguments of a process can be read by every user of the machine. `main` hands
    /// the toolkit copies first.
    static void hidePasswords(int argc, char** argv);
};

/// Sets the COMMAND_LINE condition of the features that switches govern: the two AI create
/// features unless "disableAI", the online transcription service unless "disableQ7X", the foot
/// switch unless "disableFootSwitch", person highlighting only with "enablePersonHighlight".
void evaluateCmdLineForFeatures(const CommandLineOptions& options, FeatureController& features);
