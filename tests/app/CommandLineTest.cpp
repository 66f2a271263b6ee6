/*
 * Checks how command-line arguments become options, an early end of the program or feature
 * conditions. The tests put a program name in front of a short argument list and run it through a
 * wxCmdLineParser or, for the check made before the toolkit starts, hand over the raw argument
 * array. Tables state the expected output, exit code and stream. The last test works on writable
 * copies of the arguments, since passwords are masked in the argument memory itself, after the
 * options have been read.
 */
#include "app/CommandLine.h"

#include "features/FeatureController.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class TestFeatures : public FeatureController {};

CommandLineOptions parse(std::vector<const char*> args)
{
    // The parser skips the first element as the program name, so one has to be there. args is a
    // copy, which leaves the caller's list as it was.
    args.insert(args.begin(), "q7");
    wxLogNull quiet;
    wxCmdLineParser parser(cmdLineDesc, static_cast<int>(args.size()),
                           const_cast<char**>(args.data()));
    // The result is deliberately left aside: after an error the options recognised so far are
    // still read. False keeps the parser from showing the usage.
    parser.Parse(false);
    return CommandLineOptions::fromParser(parser);
}

}  // namespace

TEST(CommandLineTest, OptionsSwitchesAndFilesAreRead)
{
    // Files are collected in their order, wherever they stand among the options. This call uses
    // --proxy and -r; the next test takes the other spelling of both.
    const CommandLineOptions options =
        parse({"--proxy", "u:p@px:3128", "a.q7project", "-r", "srv:80", "--disableAnalysis",
               "--disableAI", "--disableQ7X", "--disableFootSwitch", "--enableTestHotkeys",
               "--enablePersonHighlight", "--disableAsserts", "b.txt"});
    ASSERT_EQ(options.files.size(), 2u);
    EXPECT_EQ(options.files[0], "a.q7project");
    EXPECT_EQ(options.files[1], "b.txt");
    EXPECT_EQ(options.proxy, "u:p@px:3128");
    EXPECT_TRUE(options.hasRecognitionServer);
    EXPECT_EQ(options.recognitionServer, "srv:80");
    EXPECT_TRUE(options.disableAnalysis);
    EXPECT_TRUE(options.disableAI);
    EXPECT_TRUE(options.disableQ7X);
    EXPECT_TRUE(options.disableFootSwitch);
    EXPECT_TRUE(options.enableTestHotkeys);
    EXPECT_TRUE(options.enablePersonHighlight);
    EXPECT_TRUE(options.disableAsserts);
}

TEST(CommandLineTest, ShortNamesAndNothingGiven)
{
    const CommandLineOptions shortNames = parse({"-p", "px:1", "--recognitionServer", "x"});
    EXPECT_EQ(shortNames.proxy, "px:1");
    EXPECT_EQ(shortNames.recognitionServer, "x");

    const CommandLineOptions none = parse({});
    EXPECT_TRUE(none.files.empty());
    EXPECT_TRUE(none.proxy.empty());
    EXPECT_FALSE(none.hasRecognitionServer);
    EXPECT_FALSE(none.disableAnalysis);
}

TEST(CommandLineTest, UnknownOptionKeepsWhatWasRecognisedBeforeIt)
{
    const CommandLineOptions options = parse({"--disableAI", "--bogus", "file.txt"});
    // Only the switch before the unknown option is checked; nothing is asserted about the file
    // after it.
    EXPECT_TRUE(options.disableAI);
}

TEST(CommandLineTest, HelpAndErrorsEndTheProgramBeforeItStarts)
{
    struct Case {
        std::vector<const char*> args;
        bool endsProgram;
        int exitCode;
        bool toStandardError;
        const char* outputStart;
    };
    // Help ends the program with code 0 on standard output, an error with code 2 on standard
    // error. Where two errors occur, as in "-x --bogus", the expected text names just the first
    // and goes straight on to the usage.
    const Case cases[] = {
        {{"--help"}, true, 0, false, "Usage: q7 [-h] [-p <str>] [--disableAnalysis]"},
        {{"--disableAI", "-h", "a.txt"}, true, 0, false, "Usage: q7 "},
        {{"--bogus"}, true, 2, true, "q7: Unknown long option 'bogus'\nUsage: q7 "},
        {{"-x", "--bogus"}, true, 2, true, "q7: Unknown option 'x'\nUsage: q7 "},
        {{"a.txt", "-p"}, true, 2, true, "q7: Option 'p' requires a value.\nUsage: q7 "},
        {{"--disableAI", "a.txt"}, false, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<const char*> args = c.args;
        // The program name is a full path here, while the expected texts start with plain "q7", so
        // the directory must be dropped.
        args.insert(args.begin(), "/somewhere/q7");
        wxCmdLineParser parser(cmdLineDesc, static_cast<int>(args.size()),
                               const_cast<char**>(args.data()));
        const CommandLineCheck check = CommandLineCheck::of(parser);
        EXPECT_EQ(check.endsProgram, c.endsProgram);
        if (!c.endsProgram) {
            EXPECT_TRUE(check.output.empty());
            continue;
        }
        EXPECT_EQ(check.exitCode, c.exitCode);
        EXPECT_EQ(check.toStandardError, c.toStandardError);
        // With position 0, rfind can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(check.output.rfind(c.outputStart, 0), 0u) << check.output;
        // The usage lists the switches a user may need and hides the ones for developers.
        EXPECT_NE(check.output.find("--disableFootSwitch"), std::string::npos);
        EXPECT_EQ(check.output.find("enableTestHotkeys"), std::string::npos);
        EXPECT_EQ(check.output.back(), '\n');
    }
    // What follows "--" is a file, whatever it looks like.
    std::vector<const char*> args = {"q7", "--", "--help"};
    wxCmdLineParser parser(cmdLineDesc, 3, const_cast<char**>(args.data()));
    // No Parse call is made here: the check parses by itself, and the options can be read from the
    // same parser afterwards.
    ASSERT_FALSE(CommandLineCheck::of(parser).endsProgram);
    const CommandLineOptions options = CommandLineOptions::fromParser(parser);
    ASSERT_EQ(options.files.size(), 1u);
    EXPECT_EQ(options.files[0], "--help");
}

// Before the toolkit starts, its own options are no errors, and everything else is judged as the
// application object judges it later.
TEST(CommandLineTest, TheCheckBeforeTheToolkitLeavesTheToolkitOptionsOut)
{
    struct Case {
        std::vector<const char*> args;
        std::vector<std::string> kept;
        int exitCode;  // -1: the program starts
    };
    // A toolkit option leaves together with its value in either form, "--display :7" or
    // "--display=:7", while --sync has no value to take along. Names are matched whole, so
    // --displayed stays and is an error, and nothing after "--" is removed.
    const Case cases[] = {
        {{"--display", ":7", "a.txt"}, {"q7", "a.txt"}, -1},
        {{"--display=:7", "--name", "n", "--class=c", "--sync", "--g-fatal-warnings"}, {"q7"}, -1},
        {{"--gtk-module", "m", "--gdk-debug=x", "--disableAI"}, {"q7", "--disableAI"}, -1},
        {{"--bogus", "--display", ":7"}, {"q7", "--bogus"}, 2},
        {{"--displayed"}, {"q7", "--displayed"}, 2},
        {{"--help", "--display", ":7"}, {"q7", "--help"}, 0},
        {{"--", "--display", "x"}, {"q7", "--", "--display", "x"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<const char*> args = c.args;
        args.insert(args.begin(), "q7");
        char** argv = const_cast<char**>(args.data());
        const int argc = static_cast<int>(args.size());
        EXPECT_EQ(CommandLineCheck::withoutToolkitOptions(argc, argv), c.kept);
        const std::optional<CommandLineCheck> check = CommandLineCheck::beforeToolkit(argc, argv);
        // The check holds a value just when the program is to end, which the table marks with an
        // exit code of 0 or more.
        ASSERT_EQ(check.has_value(), c.exitCode >= 0);
        if (check) {
            EXPECT_EQ(check->exitCode, c.exitCode);
            EXPECT_EQ(check->toStandardError, c.exitCode != 0);
        }
    }
    std::vector<const char*> help = {"q7", "--help"};
    const auto usage = CommandLineCheck::beforeToolkit(2, const_cast<char**>(help.data()));
    ASSERT_TRUE(usage.has_value());
    EXPECT_NE(usage->output.find("Disable analysis mode"), std::string::npos) << usage->output;
}

TEST(CommandLineTest, SwitchesSetTheCommandLineConditionOfFeatures)
{
    struct Case {
        std::vector<const char*> args;
        bool aiCreate, q7x, footSwitch, personHighlight;
    };
    // Person highlight stays off until its switch is given, while the others are on until switched
    // off. --disableAI governs two feature ids, both checked against the aiCreate column.
    const Case cases[] = {
        {{}, true, true, true, false},
        {{"--disableAI"}, false, true, true, false},
        {{"--disableQ7X"}, true, false, true, false},
        {{"--disableFootSwitch"}, true, true, false, false},
        {{"--enablePersonHighlight"}, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no switch" : c.args[0]);
        // A new controller for each case keeps the conditions set by one switch out of the next
        // case.
        TestFeatures features;
        evaluateCmdLineForFeatures(parse(c.args), features);
        // Every other condition switched on, the feature follows the command line alone.
        for (const FeatureId id :
             {FeatureId::AI_SHORT_IMPULSE_CREATE, FeatureId::AI_DIALOG_CREATE,
              FeatureId::Q7X_SERVICE, FeatureId::FOOT_SWITCH, FeatureId::PERSON_HIGHLIGHT}) {
            for (const FeatureCondition other :
                 {FeatureCondition::RELEASED, FeatureCondition::AI_PREFERENCE,
                  FeatureCondition::STARTUP_FINISHED}) {
                features.setFeatureCondition(id, other, true);
            }
        }
        EXPECT_EQ(features.isFeatureEnabled(FeatureId::AI_SHORT_IMPULSE_CREATE), c.aiCreate);
        EXPECT_EQ(features.isFeatureEnabled(FeatureId::AI_DIALOG_CREATE), c.aiCreate);
        EXPECT_EQ(features.isFeatureEnabled(FeatureId::Q7X_SERVICE), c.q7x);
        EXPECT_EQ(features.isFeatureEnabled(FeatureId::FOOT_SWITCH), c.footSwitch);
        EXPECT_EQ(features.isFeatureEnabled(FeatureId::PERSON_HIGHLIGHT), c.personHighlight);
    }
}

TEST(CommandLineTest, PasswordsLeaveTheProcessArgumentsAsterisksInTheirPlace)
{
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> shown;
    };
    // Asterisks replace the password one for one, so an argument keeps its length. The password
    // runs from the colon after the user name to the last @: in the second case "p:w@x" becomes
    // five asterisks. In "-p:ann:pw@h:1" the first colon belongs to the option, and the user name
    // starts after it.
    const Case cases[] = {
        {{"--proxy", "ann:s3cr3t@proxy.example:3128"},
         {"--proxy", "ann:******@proxy.example:3128"}},
        {{"-p", "ann:p:w@x@proxy.example:3128"}, {"-p", "ann:*****@proxy.example:3128"}},
        {{"--proxy=ann:pw@h:1"}, {"--proxy=ann:**@h:1"}},
        {{"-r", "id:secret@host:8080", "a.txt"}, {"-r", "id:******@host:8080", "a.txt"}},
        {{"--recognitionServer=id:pw@host:1"}, {"--recognitionServer=id:**@host:1"}},
        // The value glued to its option, as the parser takes it too.
        {{"-pann:pw@h:1"}, {"-pann:**@h:1"}},
        {{"-p=ann:pw@h:1"}, {"-p=ann:**@h:1"}},
        {{"-p:ann:pw@h:1"}, {"-p:ann:**@h:1"}},
        {{"--proxy:ann:pw@h:1"}, {"--proxy:ann:**@h:1"}},
        {{"-rid:secret@host:8080"}, {"-rid:******@host:8080"}},
        {{"-r=id:pw@host:1"}, {"-r=id:**@host:1"}},
        {{"--recognitionServer:id:pw@host:1"}, {"--recognitionServer:id:**@host:1"}},
        {{"--disableAI", "-pann:pw@h:1", "a.txt"}, {"--disableAI", "-pann:**@h:1", "a.txt"}},
        // Without a password, and beyond the options, nothing changes.
        {{"--proxy", "ann@proxy.example:3128"}, {"--proxy", "ann@proxy.example:3128"}},
        {{"user:pw@host:1.q7project"}, {"user:pw@host:1.q7project"}},
        {{"--", "-pann:pw@h:1"}, {"--", "-pann:pw@h:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.begin(), "q7");
        std::vector<char*> argv;
        // The pointers are taken after the program name was inserted, because a later insert could
        // move the strings and leave argv dangling. data() gives writable memory, which the
        // masking needs.
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        // Each form with a password is one the parser reads as the option's value.
        const CommandLineOptions read = parse({argv.begin() + 1, argv.end()});
        const wxString value = read.hasRecognitionServer ? read.recognitionServer : read.proxy;
        if (c.arguments != c.shown) {
            EXPECT_TRUE(value.Contains(":") && value.Contains("@")) << value;
        }
        // Has to come after the options were read, because it overwrites the very memory argv
        // points to. The result is then read back through the same pointers.
        CommandLineOptions::hidePasswords(static_cast<int>(argv.size()), argv.data());
        std::vector<std::string> shown(argv.begin() + 1, argv.end());
        EXPECT_EQ(shown, c.shown);
    }
}
