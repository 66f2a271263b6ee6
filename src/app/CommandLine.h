#pragma once

#include <wx/arrstr.h>
#include <wx/cmdline.h>
#include <wx/string.h>

class FeatureController;

/// The program's command-line table: the options "proxy" (-p) and "recognitionServer" (-r,
/// hidden), input files, and the switches "disableAnalysis", "disableAI", "disableAsserts"
/// (hidden), "disableQ7X", "disableFootSwitch", "enableTestHotkeys" (hidden) and
/// "enablePersonHighlight" (hidden). Closed by a wxCMD_LINE_NONE record.
extern const wxCmdLineEntryDesc cmdLineDesc[];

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
};

/// Sets the COMMAND_LINE condition of the features that switches govern: the two AI create
/// features unless "disableAI", the online transcription service unless "disableQ7X", the foot
/// switch unless "disableFootSwitch", person highlighting only with "enablePersonHighlight".
void evaluateCmdLineForFeatures(const CommandLineOptions& options, FeatureController& features);
