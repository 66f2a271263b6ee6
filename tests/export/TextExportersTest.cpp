// The Word export of one text, the subtitles of a transcript and the archive of all texts.
#include "ScopedTmpDir.h"
#include "TranscriptSample.h"

#include "data/Person.h"
#include "export/DocxBuilder.h"
#include "export/DocxTextExporter.h"
#include "export/SrtCueBuilder.h"
#include "export/SrtTextExporter.h"
#include "files/SafeWriteHook.h"
#include "settings/Inits.h"
#include "support/ArchiveReading.h"
#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <regex>

namespace {

// Fixture for the Word, subtitle and archive exporters. Each test builds texts in the project of
// its own `sample`, runs an exporter or the cue builder on them and compares the result with
// literal values, while files go into its own `dir`. The settings folder is the one thing the
// tests share.
class TextExportersTest : public ::testing::Test {
protected:
    TextExportersTest()
    {
        // A function-local static is made by the first test and lives until the process ends, so
        // the preferences keep pointing at an existing folder while the fixtures, and their `dir`,
        // come and go.
        static TempDir settings;
        Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
    }

    /// Per paragraph: its style, "|" and its runs' texts, a line break as "^", a tab as ">".
    static std::vector<std::string> paragraphs(const DocxBuilder& builder)
    {
        // Flattens the XML of each paragraph into one line that can be compared as a whole. A
        // paragraph without runs still gives its style and the bar, as in "q7Standard|", so empty
        // paragraphs remain visible in the expected lists.
        std::vector<std::string> out;
        // Only the first alternative has a capture group. Its `[^<]*` stops at the closing tag,
        // because a "<" in the text is written as an entity; the entities are not decoded here, so
        // expected lines hold "&amp;" and "&lt;".
        const std::regex piece("<w:t xml:space=\"preserve\">([^<]*)</w:t>|<w:br/>|<w:tab/>");
        for (const DocxParagraph& paragraph : builder.getParagraphs()) {
            const std::string xml = paragraph.toString();
            std::string line = paragraph.getStyle() + "|";
            for (auto it = std::sregex_iterator(xml.begin(), xml.end(), piece);
                 it != std::sregex_iterator(); ++it) {
                // For a break or a tab element group 1 is unmatched and would give an empty
                // string, so the whole match decides which sign to add. A tab character inside a
                // text element is not touched, which is why the numbers below read "1.\t" and not
                // "1.>".
                const std::string match = (*it)[0];
                line += match == "<w:br/>"    ? "^"
                        : match == "<w:tab/>" ? ">"
                                              : std::string((*it)[1]);
            }
            out.push_back(line);
        }
        return out;
    }

    // Both members are initialised before the constructor's body runs, so the project exists
    // before the preferences are set. They are destroyed in reverse order: the folder first, then
    // the project.
    TranscriptSample sample;
    TempDir dir;
};

}  // namespace

// The time 3723004 ms is 3600000 + 120000 + 3000 + 4, hence #01:02:03# with the milliseconds
// dropped. The empty second paragraph keeps its number, and the control character of the sample
// comes out as a blank before the "!".
TEST_F(TextExportersTest, ADocumentKeepsItsParagraphsStylesTimestampsAndNumbers)
{
    DocxTextExporter exporter;
    exporter.setWithParaNumbers(true);
    const DocxBuilder builder = exporter.build(sample.rich());
    EXPECT_EQ(paragraphs(builder),
              (std::vector<std::string>{
                  "q7Standard|1.\tAnna: Good morning. #01:02:03# How are you?", "q7Standard|2.\t",
                  "q7Standard|3.\tBen: Fine &amp; &lt;you&gt;? Gr\u00fc\u00dfe \U0001F600 !",
                  "q7Standard|4.\tAnna: Bye."}));
    // The runs searched for below come from different paragraphs, so the XML of all of them is
    // joined first.
    std::string body;
    for (const DocxParagraph& paragraph : builder.getParagraphs()) {
        body += paragraph.toString();
    }
    // Each needle is a complete run from its opening to its closing tag. Finding it proves that
    // the style covers exactly this word: if "Good" shared a run with the blank after it, the
    // search would fail.
    for (const char* run :
         {"<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Good</w:t></w:r>",
          "<w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">morning</w:t></w:r>",
          "<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t xml:space=\"preserve\">Fine</w:t></w:r>",
          "<w:r><w:rPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"F6F6F0\"/></w:rPr>"
          "<w:t xml:space=\"preserve\">Bye</w:t></w:r>"}) {
        EXPECT_NE(body.find(run), std::string::npos) << run;
    }
}

// At most one paragraph is dropped, and only at the end: {a, empty, empty} keeps its middle one. A
// text of a single empty paragraph therefore exports nothing at all, since that paragraph is also
// the last.
TEST_F(TextExportersTest, OnlyALastEmptyParagraphIsLeftOut)
{
    struct Case {
        const char* name;
        std::vector<std::wstring> paragraphs;
        bool numbers;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"empty in the middle and at the end",
         {L"a", L"", L"c", L""},
         false,
         {"q7Standard|a", "q7Standard|", "q7Standard|c"}},
        {"two empty at the end", {L"a", L"", L""}, false, {"q7Standard|a", "q7Standard|"}},
        {"empty first", {L"", L"b"}, false, {"q7Standard|", "q7Standard|b"}},
        {"empty document", {L""}, false, {}},
        {"numbers count empty paragraphs",
         {L"a", L"", L"", L"d"},
         true,
         {"q7Standard|1.\ta", "q7Standard|2.\t", "q7Standard|3.\t", "q7Standard|4.\td"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocxTextExporter exporter;
        exporter.setWithParaNumbers(c.numbers);
        // The temporary builder lives until the end of the full expression, so `paragraphs` can
        // read it by reference. Every case adds a further text with the title "t" to the same
        // project; the exporter gets the text itself, so they don't mix.
        EXPECT_EQ(paragraphs(exporter.build(sample.text(L"t", c.paragraphs))), c.expected);
    }
    // This builder is not const, unlike the one in the test above, because the document XML is
    // built in it before its body is read.
    DocxBuilder empty = DocxTextExporter().build(sample.text(L"t", {L""}));
    empty.buildDocumentXml();
    EXPECT_EQ(empty.getBody(), "");
}

// The sign stands at index 2, after "a ". With the offset 3723004 + 1000 = 3724004 ms shows as
// 01:02:04, without it as 01:02:03. When timestamps are left out, one of the two blanks around the
// sign goes too, so the result is "a b" with a single blank.
TEST_F(TextExportersTest, TimestampsFollowTheStyleAndTheTimeOffset)
{
    const std::wstring content = L"a " + std::wstring(1, TranscriptSample::TS) + L" b";
    const auto text = sample.text(L"t", {content}, {{2, 3723004}});
    text->setTimeOffset(1000);
    struct Case {
        TimestampStyle style;
        bool offset;
        const char* expected;
    };
    for (const Case c : {Case{TIMESTAMP_FORMATTED, true, "q7Standard|a #01:02:04# b"},
                         Case{TIMESTAMP_FORMATTED, false, "q7Standard|a #01:02:03# b"},
                         Case{TIMESTAMP_NONE, true, "q7Standard|a b"}}) {
        SCOPED_TRACE(c.expected);
        DocxTextExporter exporter({c.style, false, c.offset});
        EXPECT_EQ(paragraphs(exporter.build(text)), std::vector<std::string>{c.expected});
    }
}

TEST_F(TextExportersTest, TimestampsAndDurationsOfCuesAreFormattedWithoutWrappingHours)
{
    struct Case {
        std::int64_t millis;
        const wchar_t* text;
    };
    // 360000000 ms are 100 hours: the hours grow to three digits and do not start again at 24 or
    // 100. A negative time is shown as zero.
    for (const Case c : {Case{0, L"00:00:00,000"}, Case{3723004, L"01:02:03,004"},
                         Case{360000000, L"100:00:00,000"}, Case{-5, L"00:00:00,000"}}) {
        EXPECT_EQ(SrtCueBuilder::formatTimestamp(c.millis), c.text) << c.millis;
    }
}

namespace {

// Makes a word with a text and times only. Its person stays unset, which gives cues without a
// label; a test that wants labels sets the person afterwards.
SrtCueBuilder::WordData word(const std::wstring& text, std::int64_t start, std::int64_t end)
{
    SrtCueBuilder::WordData data;
    data.text = text;
    data.startMillis = start;
    data.endMillis = end;
    return data;
}

}  // namespace

TEST_F(TextExportersTest, RunsAreSplitBeforeAWordThatBreaksALimitAndLabelsRepeat)
{
    const auto anna = std::make_shared<Person>(L"Anna", nullptr, nullptr);
    const std::wstring nine = L"123456789";
    // Eight words of nine characters and blanks: 79 characters.
    std::vector<SrtCueBuilder::WordData> words;
    // The words follow each other without gaps, from 0 to 800 ms. This leaves the duration limit
    // far away, so the first two cases depend on the characters alone.
    for (int i = 0; i < 8; ++i) {
        words.push_back(word(nine, i * 100, i * 100 + 100));
    }
    struct Case {
        const char* name;
        SrtCueBuilder::WordData next;
        std::size_t cues;
    };
    // The comma joins without a blank, 79 + 1 = 80, and stays; "x" needs a blank, 79 + 1 + 1 = 81,
    // and splits. The last case starts at 6001 but ends at 5000: looking at the end alone would
    // give 5 s and keep one cue, so the start has to count as well.
    const Case cases[] = {
        {"80 characters stay", word(L",", 800, 900), 1},
        {"81 characters split", word(L"x", 800, 900), 2},
        {"a span of 6 s stays", word(L".", 800, 6000), 1},
        {"a span of 6.001 s splits", word(L".", 6001, 5000), 2},
    };
    SrtExportOptions options;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because each case adds its own ninth word and sets the persons; the eight shared
        // words must stay as they are for the next case.
        std::vector<SrtCueBuilder::WordData> run = words;
        run.push_back(c.next);
        for (auto& w : run) {
            w.person = anna;
        }
        // The builder takes the index by reference and moves it on by one for each cue it makes:
        // from 5 to 7 when two cues come out. A caller can so number the cues of several runs
        // without gaps.
        int index = 5;
        const auto cues = SrtCueBuilder(options).buildSegmentCues(run, index);
        ASSERT_EQ(cues.size(), c.cues);
        EXPECT_EQ(index, 5 + static_cast<int>(c.cues));
        EXPECT_EQ(cues.front().index, 5);
        for (const SrtCue& cue : cues) {
            // The label is repeated in each cue but does not count towards the limit: the first
            // case has 80 characters of words plus the six of "Anna: " and still is one cue.
            EXPECT_EQ(cue.text.rfind(L"Anna: ", 0), 0u) << "every cue has the label";
        }
    }

    // A word longer than the limit makes a cue of its own; without splitting a run is one cue.
    const std::vector<SrtCueBuilder::WordData> longWord = {
        word(L"a", 0, 10), word(std::wstring(100, L'x'), 10, 20), word(L"b", 20, 30)};
    int index = 1;
    const auto split = SrtCueBuilder(options).buildSegmentCues(longWord, index);
    // "a" and the long word would need 1 + 1 + 100 = 102 characters, and "b" no longer fits behind
    // it either. The long word is neither cut nor dropped.
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[1].text, std::wstring(100, L'x'));
    options.splitLongParagraphs = false;
    // The call above has moved the index on, so it is set back before the next one.
    index = 1;
    EXPECT_EQ(SrtCueBuilder(options).buildSegmentCues(longWord, index).size(), 1u);

    // A cue lasts at least 300 ms; words join with blanks except before punctuation.
    const SrtCue cue = SrtCueBuilder(options).buildCue(
        {word(L"Hi", 1000, 1100), word(L",", 1100, 1150), word(L"", 1150, 1160),
         word(L"you", 1160, 1200), word(L"?", 1200, 1210), word(L"!", 1210, 1220)},
        7);
    // The words end at 1220, only 220 ms after the start, so the end is raised to 1000 + 300 =
    // 1300. The empty word adds neither a character nor a second blank.
    EXPECT_EQ(cue, (SrtCue{7, 1000, 1300, L"Hi, you?!"}));
}

TEST_F(TextExportersTest, CuesFollowParagraphsAndSpeakersWithTheirWordTimes)
{
    const wchar_t TS = TranscriptSample::TS;
    // A first paragraph without speaker, Anna in two paragraphs, then Ben. Timestamps: 4 s
    // before "one", 2 s (earlier) before "three".
    const std::wstring first = L"Anna: " + std::wstring(1, TS) + L"one two";
    const std::wstring second = L"Anna: x " + std::wstring(1, TS) + L"three";
    // "five six" has 8 characters and the paragraph separator follows, so the second paragraph
    // starts at 9. Its sign is 6 further on, at 15. The third paragraph starts at 9 + 14 + 1 = 24
    // and its sign comes 8 later, at 32.
    const int at = 9;
    const auto text =
        sample.text(L"t", {L"five six", first, second, L"Ben: four"},
                    {{at + 6, 4000}, {at + static_cast<int>(first.size() + 1 + 8), 2000}}, true);
    SrtExportOptions options;
    const auto cues = SrtCueBuilder(options).build(text);
    std::vector<std::wstring> texts;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        // The numbers run on from 1 over all paragraphs and speakers; they do not start again with
        // a new run.
        EXPECT_EQ(cues[i].index, static_cast<int>(i) + 1);
        texts.push_back(cues[i].text);
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"five six", L"Anna: one two", L"Anna: x three",
                                                L"Ben: four"}));
    const auto words = SrtCueBuilder(options).buildWords(text);
    // The seven words are five, six, one, two, x, three and four: speaker names are no words. The
    // size is asserted because the lines below use fixed indexes.
    ASSERT_EQ(words.size(), 7u);
    // "six" ends where "one" starts, at its timestamp; "x", whose next word and timestamp are
    // both earlier, and the last word, with no later word or timestamp, last 300 ms.
    EXPECT_EQ(words[1].startMillis, 2000);
    // The start of "six" at 2000 lies halfway between the beginning of the text and the timestamp
    // at 4000, since "five six" is spread over the time before that timestamp.
    EXPECT_EQ(words[1].endMillis, 4000);
    EXPECT_EQ(words[4].startMillis, 4000);
    EXPECT_EQ(words[4].endMillis, 4300);
    EXPECT_EQ(words.back().endMillis - words.back().startMillis, 300);
    // Ben's words come after an earlier timestamp than Anna's last: his cue follows hers.
    EXPECT_EQ(cues.back().startMillis, cues[cues.size() - 2].endMillis);
    EXPECT_EQ(cues.back().endMillis - cues.back().startMillis, 300);

    // A negative offset shows times from 0.
    text->setTimeOffset(-1000000);
    // An offset of -1000 s is far larger than any time in this text, so without the lower bound
    // the starts would be negative.
    for (const SrtCue& cue : SrtCueBuilder(options).build(text)) {
        EXPECT_GE(cue.startMillis, 0);
    }
}

TEST_F(TextExportersTest, EveryWordEndsAtTheNextLaterWordOrTimestamp)
{
    // Each word ends where the next word starts or at the first later timestamp after it,
    // whichever comes first, as a walk of the whole list from its start finds it; the builder
    // finds it without that walk. Timestamps at the very start and end of the text, doubled ones
    // (two signs side by side, and two entries on one sign) and texts of no and one word.
    const std::wstring TS(1, TranscriptSample::TS);
    struct Case {
        const char* name;
        std::vector<std::wstring> paragraphs;
        std::vector<std::pair<int, long>> stamps;
        std::size_t words;
        // A word that starts on a timestamp starts at its time (-1: none checked).
        int stampedWord = -1;
        std::int64_t stampedStart = 0;
    };
    const Case cases[] = {
        {"empty text", {L""}, {}, 0},
        {"one word", {L"alone"}, {}, 1},
        {"one word after a timestamp", {TS + L"alone"}, {{0, 1000}}, 1, 0, 1000},
        {"a timestamp at the very end", {L"one two", L"three" + TS}, {{13, 9000}}, 3},
        {"at the start and the end", {TS + L"one two", L"three" + TS}, {{0, 500}, {14, 9000}}, 3},
        {"side by side", {TS + TS + L"one two three"}, {{0, 2000}, {1, 1000}}, 3, 0, 1000},
        // The later entry of one sign counts.
        {"two entries on one sign",
         {L"one " + TS + L"two three"},
         {{4, 3000}, {4, 5000}},
         3,
         1,
         5000},
        {"every word stamped",
         {TS + L"a " + TS + L"b", TS + L"c " + TS + L"d"},
         {{0, 100}, {3, 200}, {6, 300}, {9, 250}},
         4,
         3,
         250},
    };
    SrtExportOptions options;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = sample.text(L"t", c.paragraphs, c.stamps);
        // The timestamps are read back from the text and not taken from the case, so the reference
        // below works on what the text really holds, also with two entries on one sign.
        const std::vector<TimestampEntry> stamps = text->getTimestamps();
        const auto words = SrtCueBuilder(options).buildWords(text);
        ASSERT_EQ(words.size(), c.words);
        if (c.stampedWord >= 0) {
            EXPECT_EQ(words[static_cast<std::size_t>(c.stampedWord)].startMillis, c.stampedStart);
        }
        // Works out the expected end of each word independently. In "every word stamped" the word
        // "a" starts at 100 and ends at 200; "c" starts at 300, but the next word and timestamp
        // are at 250, so it gets the minimum duration.
        for (std::size_t i = 0; i < words.size(); ++i) {
            SCOPED_TRACE(i);
            const std::int64_t start = words[i].startMillis;
            std::int64_t end = start + options.minCueDurationMillis;
            std::optional<std::int64_t> later;
            // An equal or earlier start is no candidate, as it would give the word a length of
            // zero or less.
            if (i + 1 < words.size() && words[i + 1].startMillis > start) {
                later = words[i + 1].startMillis;
            }
            const TimestampEntry next =
                Text::getNextTimestampFrom(words[i].range.getStart(), stamps);
            // A negative position means that no timestamp follows. Only the next one by position
            // is looked at; if its time is not later than the start, it is ignored like an earlier
            // word.
            if (next.first >= 0 && next.second.getMillis() > start) {
                // Without a candidate from the next word, `value_or` supplies the timestamp's own
                // time, so the minimum of the two equal values is the timestamp.
                later = std::min<std::int64_t>(later.value_or(next.second.getMillis()),
                                               next.second.getMillis());
            }
            EXPECT_EQ(words[i].endMillis, later.value_or(end));
        }
        // A text without words gives no cue at all, and a text with at least one word gives at
        // least one.
        EXPECT_EQ(SrtCueBuilder(options).build(text).empty(), c.words == 0);
    }
}

TEST_F(TextExportersTest, CuesNeverOverlapNorRunBackwardsWhenTheTimestampsDo)
{
    // The player rewinds a little when it resumes, so an Enter soon after resuming stamps an
    // earlier time than the Enter before it: [00:00:11,124] and then [00:00:10,612] in one
    // paragraph, and the next paragraph's words follow from there.
    const wchar_t TS = TranscriptSample::TS;
    const std::wstring first =
        L"Anna: " + std::wstring(1, TS) + L"so we went " + std::wstring(1, TS) + L"back home";
    // The search starts at 7 to skip the first sign at 6 and finds the second at 18. As this is
    // the first paragraph, the index in the string is also the position in the text.
    const int stampB = static_cast<int>(first.find(TS, 7));
    const auto text = sample.text(L"t", {first, L"Ben: and then what happened"},
                                  {{6, 11124}, {stampB, 10612}}, true);
    struct Case {
        const char* name;
        SrtExportOptions options;
    };
    SrtExportOptions oneCuePerWord;
    // Six characters leave room for "so we" (2 + 1 + 2 = 5) but not for "we went" (7), so the
    // paragraphs fall into many short cues and many neighbours are compared.
    oneCuePerWord.maxCueChars = 6;
    SrtExportOptions unsplit;
    unsplit.splitLongParagraphs = false;
    const Case cases[] = {{"defaults", SrtExportOptions()},
                          {"a cue per word", oneCuePerWord},
                          {"paragraphs unsplit", unsplit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SrtCue> cues = SrtCueBuilder(c.options).build(text);
        ASSERT_GE(cues.size(), 2U);
        std::wstring words;
        for (std::size_t i = 0; i < cues.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GT(cues[i].endMillis, cues[i].startMillis);
            if (i > 0) {
                // Cues may touch, so an equal time is allowed; only an overlap fails.
                EXPECT_GE(cues[i].startMillis, cues[i - 1].endMillis);
            }
            words += cues[i].text + L" ";
        }
        EXPECT_NE(words.find(L"home"), std::wstring::npos) << "no word is left out";
        EXPECT_NE(words.find(L"happened"), std::wstring::npos);
        // The order is mended by moving later cues on, not by pulling the first one back to the
        // earlier timestamp: it keeps its own 11124.
        EXPECT_EQ(cues.front().startMillis, 11124);
    }
}

TEST_F(TextExportersTest, TheSubtitleFileHasAByteOrderMarkAndCrLfLinesAndFailuresThrow)
{
    const auto text = sample.text(L"t", {L"Anna: Hello there"}, {}, true);
    SrtTextExporter exporter;
    const boost::filesystem::path target = dir / "a.srt";
    exporter.doExport(text, target);
    // Without timestamps each word lasts 300 ms, so two words end at 600. The mark comes first in
    // the file, and a blank line closes the last cue too.
    EXPECT_EQ(testsupport::readBytes(target),
              "\xEF\xBB\xBF"
              "1\r\n00:00:00,000 --> 00:00:00,600\r\nAnna: Hello there\r\n\r\n");
    exporter.setWithPersonLabels(false);
    // Skips 3 bytes of the mark, 3 of "1" with its line end and 31 of the time line (12 + 5 + 12
    // and a line end of 2). What remains is the text without the label.
    EXPECT_EQ(exporter.buildSrtSource(text).substr(3 + 3 + 31), "Hello there\r\n\r\n");

    // Paragraphs that are blank or empty hold no words, so the file is still written, but with
    // nothing except the byte order mark.
    exporter.doExport(sample.text(L"empty", {L" ", L""}), dir / "empty.srt");
    EXPECT_EQ(testsupport::readBytes(dir / "empty.srt"), "\xEF\xBB\xBF");

    EXPECT_ANY_THROW(exporter.doExport(text, dir / "missing" / "a.srt"));
    // The hook makes the write fail while the target already exists, which tests that the old
    // content survives. It stays set until it is replaced, so it must be emptied again before
    // other writes; the expectation above that line does not leave the test on failure.
    setSafeWriteHook([](const boost::filesystem::path&) { throw std::runtime_error("injected"); });
    EXPECT_ANY_THROW(exporter.doExport(sample.text(L"u", {L"other"}), target));
    setSafeWriteHook({});
    EXPECT_EQ(testsupport::readBytes(target).substr(3, 1), "1");
    EXPECT_NE(testsupport::readBytes(target).find("Anna: Hello there"), std::string::npos);
    // Exactly a.srt and empty.srt remain: the failed exports leave neither a temporary file nor
    // the folder "missing" behind.
    EXPECT_EQ(std::distance(boost::filesystem::directory_iterator(dir.path()),
                            boost::filesystem::directory_iterator()),
              2);
}

TEST_F(TextExportersTest, AllTextsGoIntoNumberedEntriesOfEitherFormat)
{
    // Set up before the first export, so that the check at the end of the test covers every export
    // made here.
    const ScopedTmpDir tmp(dir / "tmp");
    const auto empty = dir / "none.zip";
    // A project without texts still gives an archive that Python can open, with no entries in it.
    AllTextsExporter(std::make_shared<DocxTextExporter>(), sample.project).doExport(empty);
    EXPECT_EQ(testsupport::pythonOutput("import sys, zipfile\n"
                                        "print(len(zipfile.ZipFile(sys.argv[1]).infolist()))",
                                        empty),
              "0\n");

    sample.text(L"A/B", {L"Anna: first"}, {}, true);
    // The title is set again after the text was added, so that both texts surely have the same
    // one. The leading number then keeps the entry names apart, and "/" becomes "_", as it would
    // mean a folder inside an archive.
    sample.text(L"A/B", {L"second"})->setTitle(L"A/B");
    const auto docx = dir / "texts.zip";
    AllTextsExporter(std::make_shared<DocxTextExporter>(), sample.project).doExport(docx);
    EXPECT_EQ(testsupport::listArchive(docx), "1 - A_B.docx 8\n2 - A_B.docx 8\n");
    const auto srt = dir / "subtitles.zip";
    AllTextsExporter(std::make_shared<SrtTextExporter>(), sample.project).doExport(srt);
    EXPECT_EQ(testsupport::listArchive(srt), "1 - A_B.srt 8\n2 - A_B.srt 8\n");
    // Decoding with "utf-8-sig" removes the byte order mark, which would otherwise stick to the
    // first "1"; `split` takes away the line ends.
    EXPECT_EQ(testsupport::pythonOutput("import sys, zipfile\n"
                                        "print(zipfile.ZipFile(sys.argv[1]).read("
                                        "\"1 - A_B.srt\").decode(\"utf-8-sig\").split())",
                                        srt),
              "['1', '00:00:00,000', '-->', '00:00:00,300', 'Anna:', 'first']\n");

    // The entries keep the order of the texts, also past nine.
    for (int i = 3; i <= 11; ++i) {
        // Two texts exist already, so the text T3 is the third, and its number in the archive
        // matches its title.
        sample.text(L"T" + std::to_wstring(i), {L"x"});
    }
    AllTextsExporter(std::make_shared<SrtTextExporter>(), sample.project).doExport(srt);
    std::string expected = "1 - A_B.srt 8\n2 - A_B.srt 8\n";
    for (int i = 3; i <= 11; ++i) {
        expected += std::to_string(i) + " - T" + std::to_string(i) + ".srt 8\n";
    }
    // Sorting the entry names as text would put "10 - T10" before "2 - A_B"; the expected list has
    // them in the order of the texts.
    EXPECT_EQ(testsupport::listArchive(srt), expected);
    EXPECT_EQ(tmp.entries(), 0u) << "no temporary file or folder is left";
}
