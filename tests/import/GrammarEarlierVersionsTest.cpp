/*
 * Checks that the XML grammar of each project file generation accepts its own documents and
 * rejects constructs that belong to another generation. A table ties each namespace to its
 * compiled grammar, grammar file and fixture, and the tests loop over it, over the fixture list or
 * over local case tables. Documents go to the built-in Xerces validator, which is handed no
 * grammar and depends on the namespace, and, where installed, to xmllint, which is handed the
 * grammar file. Invalid documents are made in memory by editing valid fixtures. Messages gather in
 * the shared m_log, so loops that check them per case clear it after each round.
 */
#include "import/Q7SchemaResolver.h"
#include "import/XmlLoader.h"

#include "import/XmlTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// One generation of the project file format.
struct Generation {
    const char* name;
    std::string_view namespaceUri;
    std::string_view path;
    // Serves twice: grammarPath() looks for this name under src/import/grammar, and
    // intoNamespace() replaces it as text inside a document, so it must be spelled exactly as in
    // the fixtures' location hints.
    std::string_view grammarFile;
    /// The compiled grammar (a pointer: the constant is set during static initialisation).
    const std::string_view* grammar;
    /// The hand-made fixture of this generation.
    const char* fixture;
};

// The path is written out by hand while the other grammar values come from Q7SchemaResolver, so a
// namespace constant that changes there no longer equals host plus path and fails the first test.
const Generation kTarvik2{"tarvik 2",
                          Q7SchemaResolver::Q7_PROJECT_NAMESPACE,
                          "/2013/tarvik",
                          Q7SchemaResolver::Q7_PROJECT_SCHEMA_FILE,
                          &Q7SchemaResolver::Q7_PROJECT_SCHEMA,
                          "tarvik2.q7"};
const Generation kTarvik3{"tarvik 3",
                          Q7SchemaResolver::Q7A3_PROJECT_NAMESPACE,
                          "/2020/tarvik",
                          Q7SchemaResolver::Q7A3_PROJECT_SCHEMA_FILE,
                          &Q7SchemaResolver::Q7A3_PROJECT_SCHEMA,
                          "tarvik3.q7a3"};
const Generation kV1{"V1",
                     Q7SchemaResolver::Q7PROJECT_V1_NAMESPACE,
                     "/2024/q7projectV1",
                     Q7SchemaResolver::Q7PROJECT_V1_SCHEMA_FILE,
                     &Q7SchemaResolver::Q7PROJECT_V1_PROJECT_SCHEMA,
                     "v1.q7project"};
const Generation kV2{"V2",
                     Q7SchemaResolver::Q7PROJECT_V2_NAMESPACE,
                     "/2025/q7projectV2",
                     Q7SchemaResolver::Q7PROJECT_V2_SCHEMA_FILE,
                     &Q7SchemaResolver::Q7PROJECT_V2_PROJECT_SCHEMA,
                     "v2.q7project"};
/// The V3 fixture holds the V2 fixture's content as the reader is to see it.
const Generation kV3{"V3",
                     Q7SchemaResolver::Q7PROJECT_V3_NAMESPACE,
                     "/2026/q7projectV3",
                     Q7SchemaResolver::Q7PROJECT_V3_SCHEMA_FILE,
                     &Q7SchemaResolver::Q7PROJECT_V3_PROJECT_SCHEMA,
                     "v2-as-v3.q7project"};

// Only the first test loops over this list. A new generation also needs its files in kFixtures and
// its own entries in the case tables further down.
const Generation* const kGenerations[] = {&kTarvik2, &kTarvik3, &kV1, &kV2, &kV3};

/// Every fixture with the generation whose grammar must accept it.
struct Fixture {
    const char* file;
    // Decides which grammar file xmllint is given and which xmlns:q7 value the file must declare.
    // The Xerces checks are not told it.
    const Generation* generation;
};

// The names ending in "-as-v3" are all held to the V3 grammar, whatever generation the name begins
// with. kV3 has only one of them as its own fixture, so the others are covered just by the tests
// that loop over this list.
const Fixture kFixtures[] = {
    {"tarvik2.q7", &kTarvik2},
    {"tarvik3.q7a3", &kTarvik3},
    {"v1.q7project", &kV1},
    {"v2.q7project", &kV2},
    {"tarvik2-as-v3.q7project", &kV3},
    {"tarvik3-as-v3.q7project", &kV3},
    {"v1-as-v3.q7project", &kV3},
    {"v2-as-v3.q7project", &kV3},
};

boost::filesystem::path fixtureDir()
{
    return sourceDir() / "tests" / "import" / "fixtures";
}

boost::filesystem::path grammarPath(const Generation& generation)
{
    return sourceDir() / "src" / "import" / "grammar" / std::string(generation.grammarFile);
}

bool xmllintAvailable()
{
    // The shell's `command -v` exits with 0 only if it finds the program. Both output streams are
    // discarded, so the probe leaves nothing in the test output.
    return std::system("command -v xmllint >/dev/null 2>&1") == 0;
}

/// Validates the file with xmllint against the generation's grammar file, without network.
bool xmllintAccepts(const Generation& generation, const boost::filesystem::path& file)
{
    // The single quotes keep a path with spaces together as one argument.
    const std::string command = "xmllint --noout --nonet --schema '" +
                                grammarPath(generation).string() + "' '" + file.string() +
                                "' >/dev/null 2>&1";
    // Every status other than 0 counts as rejection, for an unreadable file or grammar as well as
    // for an invalid document. An expected rejection therefore means something only because the
    // fixtures are also shown to be accepted with the same grammar files.
    return std::system(command.c_str()) == 0;
}

/// Replaces every occurrence of `from` (which must occur).
std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    // A missing `from` is recorded as a failure without leaving the function; the loop then does
    // nothing and the text comes back unchanged. `from` must not be empty: an empty string is
    // found at every position, so with a non-empty `to` the loop would not end.
    EXPECT_NE(text.find(from), std::string::npos) << from;
    // The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
    // again. With "a" to "aa", "aba" becomes "aaba", the search goes on at 2, finds the "a" at 3
    // and ends with "aabaa".
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

/// The document moved into another generation's namespace (declaration and location hint).
std::string intoNamespace(const std::string& xml, const Generation& from, const Generation& to)
{
    // Only these two strings change and the content stays as it was, so a rejection afterwards
    // comes from the structure and not from a namespace that no grammar knows.
    return replaceAll(replaceAll(xml, from.namespaceUri, to.namespaceUri), from.grammarFile,
                      to.grammarFile);
}

class GrammarEarlierVersionsTest : public GrammarTest {};

}  // namespace

TEST_F(GrammarEarlierVersionsTest, EachGenerationHasItsGrammarFileUnderItsNamespace)
{
    for (const Generation* generation : kGenerations) {
        SCOPED_TRACE(generation->name);
        EXPECT_EQ(generation->namespaceUri,
                  std::string(Q7SchemaResolver::NAMESPACE_HOST) + std::string(generation->path));
        // The pointer is followed here, while the test runs, when static initialisation is over
        // and the constant has its value.
        const std::string grammar(*generation->grammar);
        // Byte equality ties the compiled copy to the file that xmllint reads. Without it the two
        // validators could be judging by different grammars.
        EXPECT_EQ(grammar, readBytes(grammarPath(*generation)));
        EXPECT_EQ(Q7SchemaResolver::findGrammar(generation->namespaceUri), *generation->grammar);
        // The closing quote is part of the search, so a longer namespace that merely begins with
        // this one, such as one ending in V10 instead of V1, does not match.
        EXPECT_NE(grammar.find("targetNamespace=\"" + std::string(generation->namespaceUri) + "\""),
                  std::string::npos);
        EXPECT_NE(grammar.find("xmlns:q7=\"" + std::string(generation->namespaceUri) + "\""),
                  std::string::npos);
    }
}

TEST_F(GrammarEarlierVersionsTest, FixturesAreValidAgainstTheGrammarOfTheirNamespace)
{
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.file);
        EXPECT_TRUE(xercesAcceptsFile(fixtureDir() / fixture.file));
        // Acceptance alone would not show which grammar was used, so the declared namespace is
        // checked as well.
        EXPECT_NE(readBytes(fixtureDir() / fixture.file)
                      .find("xmlns:q7=\"" + std::string(fixture.generation->namespaceUri) + "\""),
                  std::string::npos);
    }
    // The log is not cleared inside the loop, so this one check covers the messages of all
    // fixtures.
    EXPECT_FALSE(m_log.contains("failed"));
}

TEST_F(GrammarEarlierVersionsTest, FixturesAreValidForAnIndependentValidator)
{
    if (!xmllintAvailable()) {
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
    }
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.file);
        EXPECT_TRUE(xmllintAccepts(*fixture.generation, fixtureDir() / fixture.file));
    }
}

TEST_F(GrammarEarlierVersionsTest, TheNamespaceNotTheExtensionChoosesTheGrammar)
{
    TempDir dir;
    for (const Fixture& fixture : kFixtures) {
        const std::string xml = readBytes(fixtureDir() / fixture.file);
        for (const char* extension : {".q7", ".q7a3", ".q7project"}) {
            SCOPED_TRACE(std::string(fixture.file) + " as " + extension);
            // The same bytes are stored under each extension, and the verdict must not change. For
            // example, the tarvik 2 content has to pass as .q7project too.
            EXPECT_TRUE(xercesAcceptsFile(dir.writeFile(std::string("project") + extension, xml)));
        }
    }
}

TEST_F(GrammarEarlierVersionsTest, AFileInANeighbouringGenerationsNamespaceIsRejected)
{
    struct Case {
        const Generation* written;
        // The generation whose namespace and grammar file name replace those of `written`, and
        // whose grammar must then refuse the content.
        const Generation* claimed;
    };
    // Each neighbouring pair appears in both directions, because a grammar that merely added
    // optional parts would still accept the older content. So every fixture needs something its
    // older and its newer neighbour both refuse.
    const Case cases[] = {
        {&kTarvik2, &kTarvik3}, {&kTarvik3, &kTarvik2}, {&kTarvik3, &kV1}, {&kV1, &kTarvik3},
        {&kV1, &kV2},           {&kV2, &kV1},           {&kV2, &kV3},      {&kV3, &kV2},
    };
    const bool lint = xmllintAvailable();
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.written->name) + " content in the namespace of " +
                     c.claimed->name);
        const std::string xml =
            intoNamespace(readBytes(fixtureDir() / c.written->fixture), *c.written, *c.claimed);
        EXPECT_FALSE(xercesAccepts(xml));
        // Shows that the document was refused by validation; the false result alone would not tell
        // the reason.
        EXPECT_TRUE(m_log.contains("Validation of XML failed."));
        if (lint) {
            EXPECT_FALSE(xmllintAccepts(*c.claimed, dir.writeFile("case.xml", xml)));
        }
        // Otherwise the message of this case would satisfy the log check of the next one.
        m_log.entries.clear();
    }
}

TEST_F(GrammarEarlierVersionsTest, DifferencesBetweenTheGenerations)
{
    /// A regular expression (ECMAScript; the first match is replaced) and its replacement.
    struct Edit {
        // Line breaks are matched with [\s\S] because the dot does not match them in ECMAScript.
        // `*?` stops at the nearest end tag, a plain `*` runs to the last one.
        const char* pattern;
        // `$&` stands for the matched text: "<q7:groups/>$&" inserts before it, "$& id=..." after
        // it. `$1$2` keeps only the two captured groups, which is how the V2 single memo case
        // drops the list around the memo.
        const char* replacement;
    };
    struct Case {
        const char* name;
        const Generation* generation;
        std::vector<Edit> edits;
        bool valid;
        /// False where only the built-in validator decides: xmllint does not resolve IDREFs
        /// that no key reference covers.
        bool checkedByXmllint = true;
    };
    // Ends after the title's closing quote and before the end of the tag, so text put behind `$&`
    // becomes a further attribute.
    const char* const textStart = R"(<q7:text title="Interview &amp; &quot;more&quot;")";
    // Runs from the content element whose first paragraph is "A comment." to the nearest end of a
    // codings element, so that the whole document of the comment can be removed or exchanged.
    const char* const commentDocument =
        R"(<q7:content>\s*<q7:p>A comment\.</q7:p>[\s\S]*?</q7:codings>)";
    // The same edit often appears under two generations with opposite results, which pins down
    // where the format changed. A coding with code="t_1" is valid in V1, where the id need only
    // exist, yet invalid in V2, where it must be a code; "c_9" exists nowhere and fails in V1 too.
    const Case cases[] = {
        // tarvik 2
        {"tarvik 2 text with an id", &kTarvik2, {{textStart, "$& id=\"t_0\""}}, false},
        {"tarvik 2 with groups", &kTarvik2, {{"<q7:allMemos>", "<q7:groups/>$&"}}, false},
        {"tarvik 2 strikethrough",
         &kTarvik2,
         {{"type=\"underline\"", "type=\"strikethrough\""}},
         false},
        {"tarvik 2 minus after the comma", &kTarvik2, {{"00:00:01,500", "00:00:01,-500"}}, false},
        {"tarvik 2 with versions",
         &kTarvik2,
         {{"<q7:resources>",
           "<q7:version>2</q7:version><q7:projectVersion>2</q7:projectVersion>$&"}},
         false},
        {"tarvik 2 media naming no resource",
         &kTarvik2,
         {{"res=\"res_1\"", "res=\"res_9\""}},
         true},
        // tarvik 3
        {"tarvik 3 text without an id", &kTarvik3, {{" id=\"t_0\"", ""}}, false},
        {"tarvik 3 without groups",
         &kTarvik3,
         {{"<q7:groups>[\\s\\S]*</q7:groups>\\s*", ""}},
         false},
        {"tarvik 3 with empty groups",
         &kTarvik3,
         {{"<q7:groups>[\\s\\S]*</q7:groups>", "<q7:groups/>"}},
         true},
        {"tarvik 3 with versions",
         &kTarvik3,
         {{"<q7:resources>",
           "<q7:version>3</q7:version><q7:projectVersion>3</q7:projectVersion>$&"}},
         false},
        {"tarvik 3 minus after the comma", &kTarvik3, {{"00:01:02,003", "00:01:02,-3"}}, false},
        {"tarvik 3 text with persons",
         &kTarvik3,
         {{"</q7:memo>\\s*</q7:text>",
           "</q7:memo><q7:persons><q7:person name=\"Anna\"/></q7:persons></q7:text>"}},
         false},
        {"tarvik 3 emphasis", &kTarvik3, {{"type=\"strikethrough\"", "type=\"emphase\""}}, false},
        // V1
        {"V1 without versions",
         &kV1,
         {{"<q7:version>2024</q7:version>\\s*<q7:projectVersion>1</q7:projectVersion>", ""}},
         false},
        {"V1 AI comment",
         &kV1,
         {{"<q7:comment ", "<q7:aicomment "}, {"</q7:comment>", "</q7:aicomment>"}},
         false},
        {"V1 memo list",
         &kV1,
         {{"<q7:memo>", "<q7:memos>$&"}, {"</q7:memo>", "$&</q7:memos>"}},
         false},
        {"V1 AI impulse",
         &kV1,
         {{"<q7:memo>", "<q7:impuls>"}, {"</q7:memo>", "</q7:impuls>"}},
         false},
        {"V1 meta-information ranges",
         &kV1,
         {{"<q7:codings>",
           "<q7:metaInfoRanges><q7:metaInfoRange id=\"mir_0\" start=\"0\" length=\"1\" "
           "metaInfo=\"c_0\"/></q7:metaInfoRanges>$&"}},
         false},
        {"V1 emphasis", &kV1, {{"type=\"strikethrough\"", "type=\"emphase\""}}, false},
        {"V1 text with lifecycle",
         &kV1,
         {{textStart, "$& createdUTC=\"2024-01-01T00:00:00\""}},
         false},
        {"V1 code with lifecycle",
         &kV1,
         {{"pos=\"0\" parent=\"c_0\"", "$& modifiedUTC=\"2024-01-01T00:00:00\""}},
         false},
        {"V1 group with lifecycle",
         &kV1,
         {{"name=\"Everything\"", "$& createdUTC=\"2024-01-01T00:00:00\""}},
         false},
        {"V1 comment with lifecycle",
         &kV1,
         {{"<q7:comment start=\"1\" length=\"2\"", "$& createdUTC=\"2024-01-01T00:00:00\""}},
         false},
        {"V1 coding with lifecycle",
         &kV1,
         {{"code=\"c_1\"", "createdUTC=\"2024-01-01T00:00:00\" $&"}},
         false},
        {"V1 memo with lifecycle",
         &kV1,
         {{"<q7:memo>", "<q7:memo createdUTC=\"2024-01-01T00:00:00\">"}},
         false},
        {"V1 persons at project level",
         &kV1,
         {{"<q7:texts>", "<q7:persons/><q7:metaInfos/>$&"}},
         false},
        {"V1 dialogs", &kV1, {{"<q7:codes>", "<q7:dialogs/>$&"}}, false},
        {"V1 person with an id", &kV1, {{"name=\"Anna\"", "$& id=\"per_0\""}}, false},
        {"V1 person without a name", &kV1, {{"<q7:person name=\"Anna\"/>", "<q7:person/>"}}, false},
        {"V1 empty comments",
         &kV1,
         {{"<q7:comments>[\\s\\S]*</q7:comments>", "<q7:comments/>"}},
         false},
        {"V1 media naming no resource", &kV1, {{"res=\"res_1\"", "res=\"res_9\""}}, true},
        {"V1 coding of a text", &kV1, {{"code=\"c_1\"", "code=\"t_1\""}}, true},
        {"V1 coding of a missing code", &kV1, {{"code=\"c_1\"", "code=\"c_9\""}}, false, false},
        {"V1 time with one fraction digit", &kV1, {{"00:00:00,-500", "00:00:00,5"}}, true},
        // V2
        {"V2 comment holding a memo list", &kV2, {{commentDocument, "<q7:memos/>"}}, false},
        {"V2 AI comment holding a memo list",
         &kV2,
         {{"<q7:content>\\s*<q7:p>An impulse\\.</q7:p>\\s*</q7:content>", "<q7:memos/>"}},
         false},
        {"V2 comment without its document", &kV2, {{commentDocument, ""}}, false},
        {"V2 memos of the AI memos", &kV2, {{"</q7:allMemos>", "$&<q7:allAIMemos/>"}}, false},
        {"V2 time offset", &kV2, {{textStart, "$& timeOffset=\"0\""}}, false},
        {"V2 dialog with an initial text reference",
         &kV2,
         {{"<q7:llmToUse>7</q7:llmToUse>", "$&<q7:initialTextRef ref=\"dlg_t_0\"/>"}},
         false},
        {"V2 media naming no resource", &kV2, {{"res=\"res_1\"", "res=\"res_9\""}}, false},
        {"V2 coding of a text", &kV2, {{"code=\"c_1\"", "code=\"t_1\""}}, false},
        {"V2 code with a single memo",
         &kV2,
         {{"(<q7:code id=\"c_0\"[^>]*>)\\s*<q7:memos>\\s*(<q7:memo "
           "[\\s\\S]*?</q7:memo>)\\s*</q7:memos>",
           "$1$2"}},
         false},
        {"V2 empty comments",
         &kV2,
         {{"<q7:comments>[\\s\\S]*</q7:comments>", "<q7:comments/>"}},
         true},
        // V3
        {"V3 comment holding content",
         &kV3,
         {{"<q7:memos>\\s*<q7:memo [^>]*>\\s*(<q7:content>\\s*<q7:p>A comment\\.[\\s\\S]*?</"
           "q7:codings>)\\s*</q7:memo>\\s*</q7:memos>",
           "$1"}},
         false},
        {"V3 dialog with an initial text reference",
         &kV3,
         {{"<q7:llmToUse>7</q7:llmToUse>", "$&<q7:initialTextRef ref=\"dlg_t_0\"/>"}},
         false},
        {"V3 memos of the AI memos", &kV3, {{"</q7:allMemos>", "$&<q7:allAIMemos/>"}}, true},
        {"V3 time offset", &kV3, {{textStart, "$& timeOffset=\"0\""}}, true},
    };
    const bool lint = xmllintAvailable();
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string xml = readBytes(fixtureDir() / c.generation->fixture);
        ASSERT_FALSE(xml.empty());
        // Edits build on each other: to wrap a memo in a list, the first edit puts the start tag
        // before the memo and the second the end tag behind it.
        for (const Edit& edit : c.edits) {
            const std::regex pattern(edit.pattern);
            // A pattern that no longer matches would leave the valid fixture untouched, and a case
            // expected to be valid would pass without testing anything. The assertion ends the
            // whole test, so later cases do not run.
            ASSERT_TRUE(std::regex_search(xml, pattern)) << edit.pattern;
            xml = std::regex_replace(xml, pattern, edit.replacement,
                                     std::regex_constants::format_first_only);
        }
        EXPECT_EQ(xercesAccepts(xml), c.valid);
        // The message must appear exactly when the case is invalid, so a valid document that still
        // logs a failure is caught as well.
        EXPECT_EQ(m_log.contains("Validation of XML failed."), !c.valid);
        if (lint && c.checkedByXmllint) {
            EXPECT_EQ(xmllintAccepts(*c.generation, dir.writeFile("case.xml", xml)), c.valid);
        }
        m_log.entries.clear();
    }
    // Placed after the loop so that the Xerces checks have run by then. Failures already recorded
    // still make the test fail; the skip only marks an otherwise passing run as incomplete.
    if (!lint) {
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils); only the "
                        "built-in validator was checked";
    }
}
