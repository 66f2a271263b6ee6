/*
 * Parses the program's arguments and turns the result into plain settings. beforeToolkit drops the
 * toolkit's own options, parses a private copy and returns only a verdict that ends the program;
 * of judges a parser the caller built, after which fromParser reads its values.
 * evaluateCmdLineForFeatures passes some of them on to the feature controller. hidePasswords
 * changes the raw argv without a parser, so whatever needs the values must have copied them
 * before.
 */
#include "CommandLine.h"

#include "features/FeatureController.h"

#include <wx/msgout.h>

#include <string>

namespace {

/// Collects what the parser would print, so that the caller decides where it goes.
class CollectedOutput : public wxMessageOutput {
public:
    // Takes over the global message target and keeps the previous one for the destructor to put
    // back, so nested objects must end in reverse order. A copy would restore the target a second
    // time, hence the deleted copy operations.
    CollectedOutput() : m_previous(wxMessageOutput::Set(this)) {}
    ~CollectedOutput() override { wxMessageOutput::Set(m_previous); }
    CollectedOutput(const CollectedOutput&) = delete;
    CollectedOutput& operator=(const CollectedOutput&) = delete;

    void Output(const wxString& text) override { m_text += text; }
    const wxString& text() const { return m_text; }

private:
    wxMessageOutput* m_previous;
    wxString m_text;
};

}  // namespace

// The long names are the keys that fromParser looks up, and hidePasswords repeats the names of the
// two options that can carry a password, so a renamed option has to change there too. The parser
// stops at wxCMD_LINE_NONE; new records go before it.
const wxCmdLineEntryDesc cmdLineDesc[] = {
    {wxCMD_LINE_SWITCH, "h", "help", "show this help and end", wxCMD_LINE_VAL_NONE,
     wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_OPTION, "p", "proxy",
     "use a proxy: [user@]host:port (its password in Q7_PROXY_PASSWORD or the keyring)",
     wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, "r", "recognitionServer",
     "use recognition Server: [user:password@]host:port", wxCMD_LINE_VAL_STRING,
     wxCMD_LINE_HIDDEN | wxCMD_LINE_PARAM_OPTIONAL},
    {wxCMD_LINE_PARAM, nullptr, nullptr, "input file", wxCMD_LINE_VAL_STRING,
     wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE},
    {wxCMD_LINE_SWITCH, "", "disableAnalysis", "Disable analysis mode", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_SWITCH, "", "disableAI", "Disable AI Features", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_SWITCH, "", "disableAsserts", "Disable assertions (debug builds only)",
     wxCMD_LINE_VAL_NONE, wxCMD_LINE_HIDDEN | wxCMD_LINE_PARAM_OPTIONAL},
    {wxCMD_LINE_SWITCH, "", "disableQ7X", "Disable q7x", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_SWITCH, "", "disableFootSwitch", "Disable foot switch support",
     wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_SWITCH, "", "enableTestHotkeys", "Enable test hotkeys (Ctrl+Alt+Shift+Key)",
     wxCMD_LINE_VAL_NONE, wxCMD_LINE_HIDDEN | wxCMD_LINE_PARAM_OPTIONAL},
    {wxCMD_LINE_SWITCH, "", "enablePersonHighlight", "Enable Highligth of Person-MetaInfoRanges ",
     wxCMD_LINE_VAL_NONE, wxCMD_LINE_HIDDEN | wxCMD_LINE_PARAM_OPTIONAL},
    {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
};

CommandLineCheck CommandLineCheck::of(wxCmdLineParser& parser)
{
    int result = 0;
    wxString errors;
    {
        // The inner block puts the previous message target back as soon as parsing ends; the text
        // is copied out before the collector goes.
        const CollectedOutput collected;
        // Parse returns 0 for success, -1 when help was asked for and a positive number for
        // errors; false keeps it from printing the usage itself.
        result = parser.Parse(false);
        errors = collected.text();
    }
    CommandLineCheck check;
    if (result == 0) {
        return check;
    }
    check.endsProgram = true;
    const std::string usage = parser.GetUsageString().utf8_string();
    if (result < 0) {
        check.exitCode = EXIT_HELP;
        check.output = usage;
        return check;
    }
    check.exitCode = EXIT_USAGE_ERROR;
    check.toStandardError = true;
    // Only the first line of the messages is reported; BeforeFirst returns the whole text when it
    // holds no line break.
    wxString error = errors.BeforeFirst('\n');
    error.Trim();
    if (error.empty()) {
        error = "invalid command line";
    }
    check.output = "q7: " + error.utf8_string() + "\n" + usage;
    return check;
}

std::vector<std::string> CommandLineCheck::withoutToolkitOptions(int argc, char** argv)
{
    // The GTK and GDK options of a GTK 3 program; the toolkit takes them out of the command line
    // before the application object parses it.
    static const char* const withValue[] = {"--display",    "--class",       "--name",
                                            "--gtk-module", "--gdk-debug",   "--gdk-no-debug",
                                            "--gtk-debug",  "--gtk-no-debug"};
    static const char* const flags[] = {"--g-fatal-warnings", "--sync"};
    std::vector<std::string> kept;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i] != nullptr ? argv[i] : "";
        bool dropped = false;
        for (const char* option : withValue) {
            // For q7 --display :1 a.txt the index moves past :1 here, so q7 and a.txt are kept.
            // The joined form --display=:1 is one argument, and nothing after it is skipped.
            if (argument == option) {
                ++i;  // the value follows as the next argument
                dropped = true;
            } else if (argument.rfind(std::string(option) + "=", 0) == 0) {
                dropped = true;
            }
        }
        for (const char* option : flags) {
            dropped = dropped || argument == option;
        }
        // The marker is kept too, so that the parser also stops reading options there.
        if (argument == "--") {
            // Everything after it is a file name, even when it looks like an option.
            for (; i < argc; ++i) {
                kept.emplace_back(argv[i] != nullptr ? argv[i] : "");
            }
            break;
        }
        if (i == 0 || !dropped) {
            kept.push_back(argument);
        }
    }
    return kept;
}

std::optional<CommandLineCheck> CommandLineCheck::beforeToolkit(int argc, char** argv)
{
    // The pointers below lead into these strings, so the vector must not change or go away while
    // they are in use.
    std::vector<std::string> arguments = withoutToolkitOptions(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    wxCmdLineParser parser(cmdLineDesc, static_cast<int>(arguments.size()), pointers.data());
    const CommandLineCheck check = of(parser);
    if (check.endsProgram) {
        return check;
    }
    return std::nullopt;
}

CommandLineOptions CommandLineOptions::fromParser(const wxCmdLineParser& parser)
{
    CommandLineOptions options;
    for (size_t i = 0; i < parser.GetParamCount(); ++i) {
        options.files.Add(parser.GetParam(i));
    }
    // Found leaves its target untouched when the option is missing, so proxy stays empty then.
    parser.Found("proxy", &options.proxy);
    options.hasRecognitionServer = parser.Found("recognitionServer", &options.recognitionServer);
    options.disableAnalysis = parser.Found("disableAnalysis");
    options.disableAsserts = parser.Found("disableAsserts");
    options.disableQ7X = parser.Found("disableQ7X");
    options.disableAI = parser.Found("disableAI");
    options.disableFootSwitch = parser.Found("disableFootSwitch");
    options.enablePersonHighlight = parser.Found("enablePersonHighlight");
    options.enableTestHotkeys = parser.Found("enableTestHotkeys");
    return options;
}

namespace {

/// Asterisks over the password of "user:password@host:port".
void maskPassword(char* value)
{
    const std::string text = value;
    // The last @ ends the password, which may itself hold one, and the first colon starts it. In
    // u:a@b@h:80 the three characters a@b are overwritten; in u@h:80 the first colon comes after
    // the @, so there is no password and nothing changes.
    const std::size_t at = text.rfind('@');
    const std::size_t colon = text.find(':');
    if (at == std::string::npos || colon == std::string::npos || colon >= at) {
        return;
    }
    for (std::size_t index = colon + 1; index < at; ++index) {
        value[index] = '*';
    }
}

}  // namespace

void CommandLineOptions::hidePasswords(int argc, char** argv)
{
    // Every form the parser takes a value in: "-p VALUE", "-pVALUE", "-p=VALUE", "-p:VALUE",
    // "--proxy VALUE", "--proxy=VALUE" and "--proxy:VALUE". After "--" only file names follow.
    static const std::string shortOptions[] = {"-p", "-r"};
    static const std::string longOptions[] = {"--proxy", "--recognitionServer"};
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--") {
            return;
        }
        // Handles a value given as the next argument. Moving index on keeps the outer loop from
        // reading that value as an option; argument is a copy and still holds the option.
        const auto valueFollows = [&](const std::string& option) {
            if (argument == option && index + 1 < argc) {
                maskPassword(argv[++index]);
                return true;
            }
            return false;
        };
        for (const std::string& option : shortOptions) {
            if (valueFollows(option)) {
                break;
            }
            if (argument.size() > option.size() && argument.rfind(option, 0) == 0) {
                const char separator = argument[option.size()];
                const bool separated = separator == '=' || separator == ':';
                // The separator is skipped so that the first colon of -p:u:x@h:1 is not taken for
                // the one before the password, which would mask the user name too.
                maskPassword(argv[index] + option.size() + (separated ? 1 : 0));
                break;
            }
        }
        for (const std::string& option : longOptions) {
            if (valueFollows(option)) {
                break;
            }
            if (argument.size() > option.size() && argument.rfind(option, 0) == 0 &&
                (argument[option.size()] == '=' || argument[option.size()] == ':')) {
                maskPassword(argv[index] + option.size() + 1);
                break;
            }
        }
    }
}

void evaluateCmdLineForFeatures(const CommandLineOptions& options, FeatureController& features)
{
    const FeatureCondition condition = FeatureCondition::COMMAND_LINE;
    // Each call sets the condition either way, so an absent switch counts as well: without
    // disableAI both AI features get true, without enablePersonHighlight highlighting gets false.
    features.setFeatureCondition(FeatureId::AI_SHORT_IMPULSE_CREATE, condition, !options.disableAI);
    features.setFeatureCondition(FeatureId::AI_DIALOG_CREATE, condition, !options.disableAI);
    features.setFeatureCondition(FeatureId::Q7X_SERVICE, condition, !options.disableQ7X);
    features.setFeatureCondition(FeatureId::FOOT_SWITCH, condition, !options.disableFootSwitch);
    features.setFeatureCondition(FeatureId::PERSON_HIGHLIGHT, condition,
                                 options.enablePersonHighlight);
}
