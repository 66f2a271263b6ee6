/*
 * Turns small JSON transcription results into texts and compares what comes out: speaker marks,
 * paragraphs, timestamps, pause marks, and the refusal of unusable input. Token builders assemble
 * the JSON, the importer writes it into a new text of a project, and the fixture's readers render
 * content, timestamps and speakers as plain strings. Positions in those strings match positions in
 * the text, so a shift of one character shows. Some tests call the steps beneath the import on
 * their own: parsing with replaced escapes, collecting tokens and writing them in portions. A text
 * has to be created by a command before an import, and loops that import create a new one for each
 * case.
 */
#include "import/JsonImporter.h"

#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "data/DocumentRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "import/ImportTestSupport.h"

#include <gtest/gtest.h>

#include <jansson.h>

#include <fstream>
#include <sstream>

namespace {

// Gives each test a project with one empty text, readers that turn the text into comparable
// strings, and builders for the tokens of a result. The readers look at m_text, so a test that
// creates another text must assign it there first.
class JsonImporterTest : public ::testing::Test {
protected:
    // The project's command stack is set up before the first command runs on that project. The
    // command returns no text here; it is fetched as the most recent document, so nothing else may
    // create a document between the two steps.
    JsonImporterTest()
    {
        CommandRegistry::createCommandStack(m_project);
        DocumentCommand::createNewTextCommand(L"Job", m_project)->execute();
        m_text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
    }

    /// The content with the timestamp placeholder as "@", the speaker mark as "§" and the
    /// paragraph sign as "|".
    std::wstring content() const
    {
        std::wstring result;
        for (const wchar_t c : m_text->getContent()) {
            // Each character is replaced by exactly one other, so an index into this string is
            // also an index into the text. That lets the positions from times() be counted off in
            // the expected content.
            result += c == 62581 ? L'@' : c == 62582 ? L'\u00a7' : c == 0x2029 ? L'|' : c;
        }
        return result;
    }

    /// The names of the text's speakers, in order, separated by ",".
    std::wstring speakers() const
    {
        // The comma goes before a name only once something has been collected, so there is none at
        // either end, and a text without speakers gives an empty string.
        std::wstring result;
        for (const auto& person : PersonRegistry::getPersons(m_text)) {
            result += (result.empty() ? L"" : L",") + person->getName();
        }
        return result;
    }

    // Writes each timestamp as "position:milliseconds" followed by a space, including after the
    // last one, so expected strings end in a space. Timestamps of words appear as well as those of
    // placeholders, and an unknown time shows as -1.
    std::wstring times() const
    {
        std::wstring result;
        for (const auto& [position, time] : m_text->getTimestampsRef()) {
            result += std::to_wstring(position) + L":" + std::to_wstring(time.getMillis()) + L" ";
        }
        return result;
    }

    /// The times of the timestamp placeholders (the paragraph marks), in text order.
    std::vector<long> markTimes() const
    {
        std::vector<long> result;
        const std::wstring& text = m_text->getContent();
        for (const auto& [position, time] : m_text->getTimestampsRef()) {
            // The sign is tested before the cast, because a negative position would become a huge
            // unsigned number. The size test then keeps a timestamp at or behind the end of the
            // text from being used as an index. What remains is a timestamp sitting on a
            // placeholder; those of words are dropped.
            if (position >= 0 && static_cast<std::size_t>(position) < text.size() &&
                text[static_cast<std::size_t>(position)] == 62581) {
                result.push_back(static_cast<long>(time.getMillis()));
            }
        }
        return result;
    }

    /// A punctuation token as results carry it: without times.
    static std::string mark(const char* content, const char* speaker)
    {
        // The content is pasted into the JSON as it stands, so a quote or backslash in it has to
        // be escaped by the caller. The token has neither start_time nor end_time.
        return std::string(R"({"alternatives":[{"confidence":1,"content":")") + content +
               R"(","speaker":")" + speaker + R"("}],"type":"punctuation"})";
    }

    // Builds a token with start and end in seconds. The content is not escaped, which lets a test
    // pass JSON escapes through it. Other values of type give punctuation that carries times, or
    // an item the importer has to skip.
    static std::string word(const char* content, const char* speaker, double start, double end,
                            const char* type = "word")
    {
        // The stream keeps its default of six significant digits: 16.345 is written exactly, but
        // 359999.999 would come out as 360000. Times that need more digits have to be written into
        // the JSON by hand.
        std::ostringstream out;
        out << R"({"alternatives":[{"confidence":0.9,"content":")" << content << R"(","speaker":")"
            << speaker << R"("}],"start_time":)" << start << R"(,"end_time":)" << end
            << R"(,"type":")" << type << R"("})";
        return out.str();
    }

    // Initialized before the constructor's body runs, which already needs the project for its
    // command stack and first text.
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Text> m_text;
};

}  // namespace

TEST_F(JsonImporterTest, SpeakersPausesAndTimestamps)
{
    const std::string json = R"({"results":[)" + word("Hello", "A", 0.5, 0.9) + "," +
                             word(",", "A", 0.9, 0.9, "punctuation") + "," +
                             word("world", "A", 1.0, 1.4) + "," + word("Yes", "B", 5.0, 5.3) + "," +
                             word(".", "B", 5.3, 5.3, "punctuation") + "]}";
    // The gap before "Yes" is 5000 - 1400 = 3600 ms and gives "(...)", placed in the new turn
    // behind its timestamp. The 100 ms between the comma and "world" gives no mark, even with 0 as
    // the last option.
    ASSERT_TRUE(JsonImporter::importToText(
        json, m_text, Q7XJobOptions(Q7XJobOptions::BEGIN_OF_PARAGRAPH, Q7XJobOptions::FIX, 0)));
    // Each speaker's turn starts with a speaker mark of a person made for that speaker.
    EXPECT_EQ(content(), L"\u00a7@ Hello, world|\u00a7@ (...) Yes.|");
    EXPECT_EQ(speakers(), L"Person 1,Person 2");
    // Positions count from the speaker mark at 0. The placeholder at 1 and "Hello" at 3 share 500,
    // the word's end falls on the comma at 8, and "world" runs from 10 to the paragraph sign at
    // 15. In the second turn the pause mark fills 19 to 23, so "Yes" starts at 25.
    EXPECT_EQ(times(), L"1:500 3:500 8:900 10:1000 15:1400 17:5000 25:5000 28:5300 ");
}

TEST_F(JsonImporterTest, PauseKindsAndPlacements)
{
    struct Case {
        Q7XJobOptions options;
        std::wstring expected;
    };
    // The gaps are 3.5 - 1 = 2.5 s and 16.345 - 4 = 12.345 s. Whole seconds count in the marks:
    // two dots and twelve dots, or the number 12.
    const std::string json = R"({"results":[)" + word("a", "S", 0, 1) + "," +
                             word("b", "S", 3.5, 4) + "," + word("c", "S", 16.345, 17) + "]}";
    // The last option is a limit in milliseconds that a gap has to exceed. With 2500 the first
    // gap, exactly 2500 ms, stays unmarked while the second gives "(12)"; with 12345 neither is
    // marked. NONE writes no mark however long the gap.
    const Case cases[] = {
        {{Q7XJobOptions::NOWHERE, Q7XJobOptions::DOTS_PER_SECOND, 1000},
         L"\u00a7a (..) b (............) c|"},
        {{Q7XJobOptions::END_OF_PARAGRAPH, Q7XJobOptions::NUMBER_PER_SECOND, 2500},
         L"\u00a7a b (12) c @|"},
        {{Q7XJobOptions::BEGIN_AND_END_OF_PARAGRAPH, Q7XJobOptions::NONE, 0}, L"\u00a7@ a b c @|"},
        {{Q7XJobOptions::NOWHERE, Q7XJobOptions::NUMBER_PER_SECOND, 12345}, L"\u00a7a b c|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A new text for each case, so the expected string can start at the text's first character
        // and nothing of the previous case is in it.
        DocumentCommand::createNewTextCommand(L"Job", m_project)->execute();
        m_text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
        ASSERT_TRUE(JsonImporter::importToText(json, m_text, c.options));
        EXPECT_EQ(content(), c.expected);
    }
}

TEST_F(JsonImporterTest, ATurnEndsAtItsLastKnownTimeWhateverItEndsOn)
{
    // Turns ending on a word (A), a comma (B), a full stop (C); the last turn (D) ends on a
    // full stop too. Punctuation carries no times.
    const std::string json = R"({"results":[)" + word("Hello", "A", 0.5, 0.9) + "," +
                             word("well", "B", 2, 2.4) + "," + mark(",", "B") + "," +
                             word("Yes", "C", 5, 5.3) + "," + mark(".", "C") + "," +
                             word("Bye", "D", 8, 8.6) + "," + mark(".", "D") + "]}";
    struct Case {
        const char* what;
        Q7XJobOptions::TsPosition placement;
        std::vector<long> marks;
    };
    // With both placements the times come in pairs, one pair per turn. B gives 2000 from the start
    // of "well" and 2400 from its end, since the comma behind it has no time to offer.
    const Case cases[] = {
        {"nowhere", Q7XJobOptions::NOWHERE, {}},
        {"at the start", Q7XJobOptions::BEGIN_OF_PARAGRAPH, {500, 2000, 5000, 8000}},
        {"at the end", Q7XJobOptions::END_OF_PARAGRAPH, {900, 2400, 5300, 8600}},
        {"at start and end",
         Q7XJobOptions::BEGIN_AND_END_OF_PARAGRAPH,
         {500, 900, 2000, 2400, 5000, 5300, 8000, 8600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentCommand::createNewTextCommand(L"Job", m_project)->execute();
        m_text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
        ASSERT_TRUE(JsonImporter::importToText(json, m_text,
                                               Q7XJobOptions(c.placement, Q7XJobOptions::NONE, 0)));
        // Only placeholders are compared here, so the first case expects an empty list although
        // the words of the text have times of their own.
        EXPECT_EQ(markTimes(), c.marks);
    }
}

// A turn that opens with punctuation (which carries no time) starts at its first known time; a
// turn without any known time at the time where the turn before it ended, never at 0.
TEST_F(JsonImporterTest, ATurnStartsAtItsFirstKnownTimeWhateverItOpensWith)
{
    // The first list holds one time per turn, for a mark at the start alone; the second holds
    // start and end of each turn in sequence.
    struct Case {
        const char* what;
        std::string results;
        std::vector<long> start;
        std::vector<long> startAndEnd;
    };
    // A finished turn of speaker A from 400 to 900 ms, with the comma already behind it, so a case
    // only appends the tokens of the turn it is about.
    const std::string before = word("Hola", "A", 0.4, 0.9) + ",";
    // In the last case the opening turn has no known time and no turn before it, so it takes the
    // start of the following one: both of its marks are 6000. After a turn that ended at 900, a
    // turn of punctuation alone gets 900 twice.
    const Case cases[] = {
        {"an inverted question mark",
         before + mark("\u00bf", "B") + "," + word("Listo", "B", 1.2, 1.6) + "," + mark("?", "B"),
         {400, 1200},
         {400, 900, 1200, 1600}},
        {"a guillemet",
         before + mark("\u00ab", "B") + "," + word("Oui", "B", 2, 2.5),
         {400, 2000},
         {400, 900, 2000, 2500}},
        {"a low quotation mark",
         before + mark("\u201e", "B") + "," + word("Ja", "B", 3, 3.2),
         {400, 3000},
         {400, 900, 3000, 3200}},
        {"a parenthesis",
         before + mark("(", "B") + "," + word("laughs", "B", 4, 4.5),
         {400, 4000},
         {400, 900, 4000, 4500}},
        {"a dash",
         before + mark("\u2014", "B") + "," + word("so", "B", 5, 5.1),
         {400, 5000},
         {400, 900, 5000, 5100}},
        {"punctuation only, after a turn",
         before + mark("\u2014", "B"),
         {400, 900},
         {400, 900, 900, 900}},
        {"punctuation only, first",
         mark("\u2014", "A") + "," + word("Bien", "B", 6, 6.4),
         {6000, 6000},
         {6000, 6000, 6000, 6400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto placement :
             {Q7XJobOptions::BEGIN_OF_PARAGRAPH, Q7XJobOptions::BEGIN_AND_END_OF_PARAGRAPH}) {
            DocumentCommand::createNewTextCommand(L"Job", m_project)->execute();
            m_text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
            ASSERT_TRUE(
                JsonImporter::importToText(R"({"results":[)" + c.results + "]}", m_text,
                                           Q7XJobOptions(placement, Q7XJobOptions::NONE, 0)));
            EXPECT_EQ(markTimes(),
                      placement == Q7XJobOptions::BEGIN_OF_PARAGRAPH ? c.start : c.startAndEnd);
        }
    }
}

TEST_F(JsonImporterTest, TokensFromAlternatives)
{
    const std::string json = R"({"results":[
        {"alternatives":[{"confidence":0.9,"content":"first","speaker":"A"},
                         {"confidence":0.8,"content":"second"},
                         {"confidence":0,"content":"zero"},{"content":"none"}],
         "start_time":1.2345,"type":"word"},
        {"alternatives":[{"confidence":1,"content":"M\u00fcller","speaker":"A"}],
         "start_time":2,"end_time":2.5,"type":"word"},
        {"alternatives":[{"confidence":1,"content":"skip","speaker":"B"}],"type":"other"},
        "not an object"]})";
    json_error_t error;
    json_t* root = json_loads(json.c_str(), 0, &error);
    ASSERT_TRUE(root);
    std::list<JsonImporter::Token> tokens;
    JsonImporter::getResults(root, tokens);
    // The tree is released before the tokens are looked at, so a token must not point into it.
    json_decref(root);
    // The string in the array yields no token, but the item of type "other" does: it is the last
    // one, with kind 0. A missing end_time reads as -1, which keeps it apart from a real time of
    // 0.
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens.front().content, "second");
    EXPECT_EQ(tokens.front().speaker, "A");
    EXPECT_EQ(tokens.front().startTime, 1234);
    EXPECT_EQ(tokens.front().endTime, -1);
    EXPECT_EQ(tokens.back().kind, 0);

    ASSERT_TRUE(JsonImporter::importToText(
        json, m_text, Q7XJobOptions(Q7XJobOptions::NOWHERE, Q7XJobOptions::NONE, 0)));
    // The item of kind 0 leaves neither text nor a turn, although it names another speaker.
    EXPECT_EQ(content(), L"\u00a7second M\u00fcller|");
    // "second" fills positions 1 to 6, so its unknown end is stored as -1 at 7 rather than left
    // out.
    EXPECT_EQ(times(), L"1:1234 7:-1 8:2000 14:2500 ");
}

TEST_F(JsonImporterTest, InvalidOrEmptyResults)
{
    const Q7XJobOptions options;
    // Input that cannot be parsed is a failure, while a document without results is a success that
    // writes nothing, not even a speaker mark or a paragraph sign.
    EXPECT_FALSE(JsonImporter::importToText("{not json", m_text, options));
    EXPECT_TRUE(JsonImporter::importToText(R"({"results":[]})", m_text, options));
    EXPECT_TRUE(JsonImporter::importToText(R"({"other":1})", m_text, options));
    EXPECT_EQ(m_text->getContentLength(), 0);
}

TEST_F(JsonImporterTest, FixtureWithSpeakersPausesAndConfidence)
{
    std::ifstream in(importFixture("job-result.json").string());
    ASSERT_TRUE(in);
    std::stringstream json;
    json << in.rdbuf();
    ASSERT_TRUE(JsonImporter::importToText(
        json.str(), m_text,
        Q7XJobOptions(Q7XJobOptions::BEGIN_OF_PARAGRAPH, Q7XJobOptions::DOTS_PER_SECOND, 2000)));
    // The three dots stand for a gap of three whole seconds. There are three turns but two persons
    // below, so one person speaks in two of the turns.
    EXPECT_EQ(content(), L"\u00a7@ Guten Morgen, Frau M\u00fcller.|"
                         L"\u00a7@ (...) Morgen!|\u00a7@ Wie geht's?|");
    EXPECT_EQ(speakers(), L"Person 1,Person 2");
}

TEST_F(JsonImporterTest, TimesOutsideARecordingAreRefused)
{
    // Start and end are JSON source text, not numbers, so a case can hold a value no double can
    // represent, a string, or more digits than word() would write.
    struct Case {
        const char* name;
        const char* start;
        const char* end;
        bool ok;
        std::wstring expected;
    };
    // The pause runs from 1 s to 359999.999 s, which is 359998.999 s and so 359998 whole seconds,
    // one dot each.
    const std::wstring longPause = L"\u00a7a (" + std::wstring(359998, L'.') + L") b|";
    // The upper limit is 100 * 3600 = 360000 s and is itself refused. In milliseconds 9.2e15 s is
    // 9.2e18, just inside a signed 64-bit integer, but the difference of the two extremes would be
    // 1.84e19 and overflow. A start that is not a number counts as 0, before the end of "a", so no
    // pause appears.
    const Case cases[] = {
        {"huge start", "1e300", "1e300", false, L""},
        {"huge end", "2", "1e300", false, L""},
        {"beyond a double", "1e400", "1e400", false, L""},
        {"negative", "-2", "3", false, L""},
        {"extremes that overflow a difference", "-9.2e15", "9.2e15", false, L""},
        {"epoch seconds", "1.7e9", "1.7e9", false, L""},
        {"at 100 hours", "360000", "360000", false, L""},
        {"just below 100 hours", "359999.999", "359999.999", true, longPause},
        {"not a number counts as 0", "\"x\"", "\"x\"", true, L"\u00a7a b|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentCommand::createNewTextCommand(L"Job", m_project)->execute();
        m_text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
        const std::string json =
            R"({"results":[)" + word("a", "S", 0, 1) +
            R"(,{"alternatives":[{"confidence":1,"content":"b","speaker":"S"}],"start_time":)" +
            c.start + R"(,"end_time":)" + c.end + R"(,"type":"word"}]})";
        EXPECT_EQ(JsonImporter::importToText(
                      json, m_text,
                      Q7XJobOptions(Q7XJobOptions::NOWHERE, Q7XJobOptions::DOTS_PER_SECOND, 1000)),
                  c.ok);
        // The first word is valid in each case, yet a refused result leaves no content and no
        // speaker: the times have to be checked before anything is written.
        EXPECT_EQ(content(), c.expected);
        if (!c.ok) {
            EXPECT_EQ(speakers(), L"");
        }
    }
}

TEST_F(JsonImporterTest, EscapesThatAreNoCharacterAreReplacedAndCounted)
{
    // In the raw JSON: "\\u0000" is the six characters of the escape.
    struct Case {
        const char* name;
        std::string word;
        std::wstring expected;
        std::size_t replaced;
    };
    // With two high surrogates in a row, the first has no partner and is replaced, while the
    // second joins the low one behind it, so the count is 1. An escaped backslash uses up the
    // backslash in front of "u0000", which is then ordinary text.
    const Case cases[] = {
        {"zero character", "a\\u0000b", L"a\uFFFDb", 1},
        {"lone high surrogate", "a\\ud800b", L"a\uFFFDb", 1},
        {"lone low surrogate", "\\uDC00", L"\uFFFD", 1},
        {"high surrogate at the end", "ab\\uD83D", L"ab\uFFFD", 1},
        {"two high surrogates", "\\ud83d\\ud83d\\ude00", L"\uFFFD\U0001F600", 1},
        {"pair kept", "\\ud83d\\ude00", L"\U0001F600", 0},
        {"an escaped backslash before u", "\\\\u0000", L"\\u0000", 0},
        {"ordinary escapes", "\\\"q\\\" \\u00fc", L"\"q\" \u00fc", 0},
        {"two in one word", "\\u0000x\\udfff", L"\uFFFDx\uFFFD", 2},
    };
    const Q7XJobOptions options(Q7XJobOptions::NOWHERE, Q7XJobOptions::NONE, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string json = R"({"results":[)" + word(c.word.c_str(), "A", 1, 2) + "]}";
        // Starts at a value no case expects, so a count of 0 is proved to have been set by the
        // call.
        std::size_t replaced = 99;
        json_t* root = JsonImporter::parseResult(json, &replaced);
        ASSERT_TRUE(root);
        json_decref(root);
        EXPECT_EQ(replaced, c.replaced);

        DocumentCommand::createNewTextCommand(L"Job", m_project)->execute();
        m_text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
        ASSERT_TRUE(JsonImporter::importToText(json, m_text, options));
        EXPECT_EQ(content(), L"\u00a7" + c.expected + L"|");
    }
    // Keys and text outside strings are left alone; a broken document stays broken.
    std::size_t replaced = 0;
    // The escape in the key is replaced by another escape of six characters, so the result is
    // still JSON source and not yet decoded text.
    EXPECT_EQ(JsonImporter::readableResult(R"({"\u0000":"x"})", replaced), R"({"\ufffd":"x"})");
    EXPECT_EQ(replaced, 1u);
    // Here the escape stands outside a string, so the document does not parse and null comes back
    // instead of a tree.
    EXPECT_EQ(JsonImporter::parseResult("{\"a\":\\u0000}"), nullptr);
}

TEST_F(JsonImporterTest, AResultWrittenInStepsOfAnySizeGivesTheTextOfOneImport)
{
    // Turns of three speakers that open and close on punctuation, a pause and a speaker who
    // comes back: each step may end inside a turn, at its end or at a speaker's change.
    const std::string json = R"({"results":[)" + mark("\u00bf", "A") + "," +
                             word("one", "A", 0.5, 0.9) + "," + word("two", "A", 1.0, 1.2) + "," +
                             mark(",", "A") + "," + word("three", "B", 4.0, 4.2) + "," +
                             mark(".", "B") + "," + word("four", "C", 4.5, 4.7) + "," +
                             word("five", "A", 9.0, 9.5) + "," + mark("!", "A") + "," +
                             word("six", "B", 10, 10.5) + "]}";
    const Q7XJobOptions options(Q7XJobOptions::BEGIN_AND_END_OF_PARAGRAPH, Q7XJobOptions::FIX,
                                1000);
    // The import in one go sets the reference for content, speakers and times that the stepwise
    // writing below has to reproduce.
    ASSERT_TRUE(JsonImporter::importToText(json, m_text, options));
    const std::wstring whole = content();
    const std::wstring wholeSpeakers = speakers();
    const std::wstring wholeTimes = times();

    const JsonImporter::Result result = JsonImporter::readResult(json);
    ASSERT_EQ(result.content, JsonImporter::Result::Content::WORDS);
    const std::size_t total = result.tokens.size();
    ASSERT_EQ(total, 10u);
    // Covers single tokens, sizes that do not divide the ten tokens, one short of all, exactly
    // all, and more than there are.
    for (const std::size_t step : {std::size_t{1}, std::size_t{2}, std::size_t{3}, total - 1, total,
                                   total + 1, total + 50}) {
        SCOPED_TRACE("steps of " + std::to_string(step));
        DocumentCommand::createNewTextCommand(L"Job", m_project)->execute();
        m_text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
        JsonImporter::TextWriter writer(m_text, options, result.tokens);
        std::size_t steps = 1;
        // write() returns true in the very call that writes the last token, without an extra empty
        // call. With steps of 3 it returns false at 3, 6 and 9 tokens and true at 10.
        while (!writer.write(step)) {
            EXPECT_EQ(writer.written(), steps * step);
            ++steps;
        }
        // The division rounds up: for steps of 3, (10 + 3 - 1) / 3 = 4 calls; for 9 it is 2, and
        // for 10 or more it is 1.
        EXPECT_EQ(steps, (total + step - 1) / step);
        EXPECT_EQ(writer.written(), total);
        EXPECT_TRUE(writer.write(step)) << "a written text stays as it is";
        EXPECT_EQ(content(), whole);
        EXPECT_EQ(speakers(), wholeSpeakers);
        EXPECT_EQ(times(), wholeTimes);
    }
}

TEST_F(JsonImporterTest, AResultIsReadIntoWhatItHoldsWithoutAText)
{
    struct Case {
        const char* name;
        std::string json;
        JsonImporter::Result::Content content;
        std::size_t tokens;
        std::size_t replaced;
    };
    using Content = JsonImporter::Result::Content;
    // One time out of range discards the whole result, including the valid word before it. Items
    // of another type are left out of the tokens here, so a result with nothing else counts as
    // having no words.
    const Case cases[] = {
        {"no JSON", "{not json", Content::NO_TRANSCRIPT, 0, 0},
        {"empty", "", Content::NO_TRANSCRIPT, 0, 0},
        {"a time outside the recording",
         R"({"results":[)" + word("a", "S", 0, 1) + "," + word("b", "S", -1, 2) + "]}",
         Content::NO_TRANSCRIPT, 0, 0},
        {"no results", R"({"other":1})", Content::NO_WORDS, 0, 0},
        {"items of another type only", R"({"results":[)" + word("x", "S", 0, 1, "other") + "]}",
         Content::NO_WORDS, 0, 0},
        {"a word and another item",
         R"({"results":[)" + word("x", "S", 0, 1, "other") + "," + word("a", "S", 1, 2) + "]}",
         Content::WORDS, 1, 0},
        {"a replaced escape", R"({"results":[)" + word("a\\u0000", "S", 0, 1) + "]}",
         Content::WORDS, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JsonImporter::Result result = JsonImporter::readResult(c.json);
        EXPECT_EQ(result.content, c.content);
        EXPECT_EQ(result.tokens.size(), c.tokens);
        EXPECT_EQ(result.replaced, c.replaced);
    }
    // Reading takes no text as an argument, and the fixture's own text has to stay empty.
    EXPECT_EQ(m_text->getContentLength(), 0);
}
