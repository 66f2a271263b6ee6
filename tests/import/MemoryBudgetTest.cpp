/*
 * Checks that the memory an import would need is estimated from raw bytes and that texts beyond a
 * budget or size limit are refused. The counting tests compare estimates with exact values and
 * with what the RTF reader really makes, then charge a budget up to its edges. The import tests
 * build large files, archives and project documents, load them through a helper that also reports
 * a peak of memory, and get the outcome back as one string with parts separated by "|". Those
 * parts are split off again and checked for the number of texts, the notes and the exact warnings.
 * Peaks are compared only in builds where the measurement is meaningful.
 */
#include "import/MemoryBudget.h"

#include "commands/CommandRegistry.h"
#include "data/DataItemType.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "data/TypeFilter.h"
#include "import/ImportTestSupport.h"
#include "import/LoadResult.h"
#include "import/RefiProjectLoader.h"
#include "import/RefiTestSupport.h"
#include "import/TextImporter.h"
#include "import/XmlTestSupport.h"
#include "rtf/Q7Document.h"
#include "rtf/RtfGrammar.h"
#include "support/ChildPeak.h"
#include "support/TempDir.h"
#include "utils/Converter.h"
#include "utils/ScopedHook.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace {

// The 64-bit type carries over into products such as 64 * MIB, so sizes are computed without a
// narrower intermediate.
constexpr std::uint64_t MIB = std::uint64_t{1} << 20;

/// Whether this build measures memory as the program spends it: the sanitizers' own
/// bookkeeping (red zones, the quarantine of freed blocks) multiplies every allocation.
constexpr bool MEASURES_MEMORY =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    true;
#endif

/// `unit` repeated until the text holds `bytes` bytes (cut to that).
std::string repeated(const std::string& unit, std::uint64_t bytes)
{
    // Whole units are added while they fit, then the start of one more fills the rest: "ab\n" to 5
    // bytes gives "ab\nab". The unit must not be empty, since the loop would then never end.
    std::string text;
    text.reserve(bytes);
    while (text.size() + unit.size() <= bytes) {
        text += unit;
    }
    text.append(unit, 0, bytes - text.size());
    return text;
}

/// Lines of a transcript: a speaker, words, 120 bytes with the line end.
std::string transcriptLines(std::uint64_t bytes)
{
    // Each line opens with a speaker's label, so the estimate for such a text includes speakers'
    // turns besides characters, words and paragraphs.
    return repeated("Anna: so we talked about the night shifts and how the week goes, when "
                    "you come home at six and the others are awake.\n",
                    bytes);
}

}  // namespace

TEST(MemoryBudgetCounting, CountsAreUpperBoundsOfWhatTheReadersMake)
{
    // The flag rtf selects the counter; expected lists the fields of ImportCost in their order of
    // declaration.
    struct Case {
        const char* name;
        std::string bytes;
        bool rtf;
        ImportCost expected;
    };
    // Characters are simply bytes, markup included, and paragraphs are line ends plus one:
    // "a\nb\r\nc\rd" has 8 bytes and three ends, so four paragraphs. Pairs are squared within a
    // paragraph and then added up: five runs in one paragraph give 25, but five runs spread over
    // four paragraphs give 4 * 2 * 2 = 16. Turns are capped by paragraphs, so the four colons of
    // "10:00:00 a:b:c" count once.
    const Case cases[] = {
        // characters, paragraphs, style runs, speakers' turns, runs squared per paragraph, words
        {"empty plain", "", false, {0, 1, 0, 0, 0, 0}},
        {"one line without end", "abc", false, {3, 1, 0, 0, 0, 1}},
        {"LF, CR LF and CR", "a\nb\r\nc\rd", false, {8, 4, 0, 0, 0, 4}},
        {"CR at the end", "a\r", false, {2, 2, 0, 0, 0, 1}},
        {"NEL in UTF-8, an ellipsis in Windows-1252",
         "a\xC2\x85"
         "b\x85",
         false,
         {5, 2, 0, 0, 0, 1}},
        {"blank lines each a paragraph", "\n\n\n", false, {3, 4, 0, 0, 0, 0}},
        {"words between spaces, tabs and line ends",
         " one  two\tthree\n\nfour ",
         false,
         {22, 3, 0, 0, 0, 4}},
        {"speakers' labels", "Anna: hi\nBen: yes\nno colon", false, {26, 3, 0, 2, 0, 6}},
        {"no more turns than paragraphs", "10:00:00 a:b:c", false, {14, 1, 0, 1, 0, 2}},
        {"empty RTF", "", true, {0, 1, 1, 0, 1, 0}},
        {"one run", "{\\rtf1 hello}", true, {13, 1, 2, 0, 4, 1}},
        {"short runs", "{\\rtf1{\\b x}y{\\b x}y}", true, {21, 1, 5, 0, 25, 4}},
        {"commands without text between make one run",
         "{\\rtf1\\b\\i\\ul x}",
         true,
         {16, 1, 2, 0, 4, 1}},
        {"paragraph marks", "{\\rtf1 a\\par b\\line c\\cell d}", true, {29, 4, 5, 0, 16, 4}},
        {"\\pard is no paragraph", "{\\rtf1\\pard a}", true, {14, 1, 2, 0, 4, 1}},
        {"speakers' labels in RTF", "{\\rtf1 Anna: x\\par Ben: y}", true, {26, 2, 3, 2, 8, 4}},
        {"words in RTF, a command's space no word's end",
         "{\\rtf1\\b one two\\b0 three}",
         true,
         {26, 1, 3, 0, 9, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportCost cost =
            c.rtf ? MemoryBudget::countRtfBytes(c.bytes) : MemoryBudget::countPlainBytes(c.bytes);
        // Compared field by field, so a failure names the count that is off.
        EXPECT_EQ(cost.characters, c.expected.characters);
        EXPECT_EQ(cost.paragraphs, c.expected.paragraphs);
        EXPECT_EQ(cost.styleRuns, c.expected.styleRuns);
        EXPECT_EQ(cost.speakerTurns, c.expected.speakerTurns);
        EXPECT_EQ(cost.runPairs, c.expected.runPairs);
        EXPECT_EQ(cost.words, c.expected.words);
    }

    // The readers never make more than the counts say.
    for (const std::string rtf :
         {"{\\rtf1{\\b x}y{\\b x}y}", "{\\rtf1 a\\par b\\line c\\cell d}",
          "{\\rtf1\\b a\\b0 b\\i c\\i0\\par d}", "{\\rtf1 Anna: x\\par\\par\\b Ben:\\b0 y}"}) {
        SCOPED_TRACE(rtf);
        Q7Document document;
        ASSERT_TRUE(RtfGrammar::parse(rtf, document));
        const ImportCost read = MemoryBudget::countDocument(document);
        const ImportCost counted = MemoryBudget::countRtfBytes(rtf);
        EXPECT_LE(read.characters, counted.characters);
        EXPECT_LE(read.paragraphs, counted.paragraphs);
        EXPECT_LE(read.styleRuns, counted.styleRuns);
        EXPECT_LE(read.speakerTurns, counted.speakerTurns);
        EXPECT_LE(read.runPairs, counted.runPairs);
        EXPECT_LE(read.words, counted.words);
    }
    // A file is counted in blocks, whose borders cut no line end or control word.
    constexpr std::size_t BLOCK = std::size_t{1} << 20;
    const TempDir dir;
    struct FileCase {
        const char* name;
        std::string bytes;
        bool rtf;
    };
    // The lengths place the critical bytes on the border. In the first file the CR is the last
    // byte of a block and the LF opens the next, yet they are one line end. In the fourth, 7 +
    // BLOCK - 10 bytes come first, so "\pa" ends one block and "r" begins the next.
    const FileCase files[] = {
        {"CR LF across a block's end", std::string(BLOCK - 1, 'a') + "\r\n" + "b\rc", false},
        {"one line of two blocks, NEL at the border",
         std::string(BLOCK - 1, 'a') + "\xC2\x85" + std::string(BLOCK, 'b'), false},
        {"lines, one block and fifty", repeated("ab\n", BLOCK + 50), false},
        {"a control word across a block's end",
         "{\\rtf1 " + std::string(BLOCK - 10, 'a') + "\\par x\\par y}", true},
        {"runs of two blocks", "{\\rtf1 " + repeated("{\\b x}y", 2 * BLOCK) + "}", true},
        {"empty", "", false},
    };
    for (const FileCase& c : files) {
        SCOPED_TRACE(c.name);
        const auto path = dir.writeFile("f", c.bytes);
        const std::optional<ImportCost> counted = MemoryBudget::countFile(path, c.rtf);
        ASSERT_TRUE(counted);
        // The reference is the count over the whole string at once, so the file's count must not
        // depend on where its blocks end.
        EXPECT_EQ(*counted, c.rtf ? MemoryBudget::countRtfBytes(c.bytes)
                                  : MemoryBudget::countPlainBytes(c.bytes));
    }
    // A file that cannot be read gives no count at all, which differs from the count of an empty
    // file.
    EXPECT_FALSE(MemoryBudget::countFile(dir / "missing", false));

    // Text already in memory is counted by wide characters. U+2029 ends a paragraph as well: CR
    // LF, CR, LF and that sign are four ends, so five paragraphs, and each of them also separates
    // words.
    EXPECT_EQ(MemoryBudget::countText(L"a\r\nb\rc\nd\u2029e"), (ImportCost{10, 5, 0, 0, 0, 5}));
    EXPECT_EQ(MemoryBudget::countText(L" one two\tthree "), (ImportCost{15, 1, 0, 0, 0, 3}));
}

TEST(MemoryBudgetCounting, ATextIsTakenWhenItFitsBesideTheOthersAndOnlyThen)
{
    // The fields not named, for turns, run pairs and words, are zero, so the sum below needs just
    // three weights.
    const ImportCost unit{1000, 10, 5};
    const std::uint64_t unitBytes = unit.bytes();
    ASSERT_EQ(unitBytes, 1000 * MemoryBudget::BYTES_PER_CHARACTER +
                             10 * MemoryBudget::BYTES_PER_PARAGRAPH +
                             5 * MemoryBudget::BYTES_PER_STYLE_RUN);
    // Covers the remaining three weights, which the unit above leaves at zero.
    EXPECT_EQ((ImportCost{0, 0, 0, 2, 3, 7}).bytes(), 2 * MemoryBudget::BYTES_PER_SPEAKER_TURN +
                                                          3 * MemoryBudget::BYTES_PER_RUN_PAIR +
                                                          7 * MemoryBudget::BYTES_PER_WORD);
    struct Case {
        const char* name;
        std::uint64_t limit;
        std::vector<bool> taken;  // of four charges of `unit`
    };
    // A charge may use the budget up exactly, but one byte short is a refusal. With 50 bytes more
    // than three units, the fourth charge finds only those 50 left and fails.
    const Case cases[] = {
        {"just under one", unitBytes - 1, {false, false, false, false}},
        {"exactly one", unitBytes, {true, false, false, false}},
        {"just over one", unitBytes + 1, {true, false, false, false}},
        {"exactly two", 2 * unitBytes, {true, true, false, false}},
        {"just under two", 2 * unitBytes - 1, {true, false, false, false}},
        {"doubled: four", 4 * unitBytes, {true, true, true, true}},
        {"fifty more than three", 3 * unitBytes + 50, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBudget budget(c.limit);
        for (std::size_t i = 0; i < c.taken.size(); ++i) {
            EXPECT_EQ(budget.charge(unit), c.taken[i]) << "charge " << i;
        }
        // What was spent has to match the accepted charges alone. If a refused charge were still
        // added, a later and smaller text would be turned away for no reason.
        const auto taken =
            static_cast<std::uint64_t>(std::count(c.taken.begin(), c.taken.end(), true));
        EXPECT_EQ(budget.spent().characters, taken * unit.characters) << "a refusal takes nothing";
        EXPECT_LE(budget.spent().bytes(), c.limit);
    }
    // Counts that would overflow saturate and never fit.
    MemoryBudget budget;
    // Half the largest 64-bit value, multiplied by a weight per character, could wrap round to a
    // small number and seem to fit. The charge after it shows that the refused amount was not
    // kept.
    EXPECT_FALSE(budget.charge({~std::uint64_t{0} / 2, ~std::uint64_t{0} / 2, 1}));
    EXPECT_TRUE(budget.charge({1, 1, 1}));
}

namespace {

// Holds a project with its command stack, a temporary directory, and the messages that imports
// show, for tests that run real imports.
class MemoryBudgetImportTest : public XmlTest {
protected:
    MemoryBudgetImportTest() { CommandRegistry::createCommandStack(m_project); }

    // Puts a line end behind each warning, the last one too, so a comparison with the full string
    // has to include it.
    static std::string warningsOf(const RefiProjectLoader& loader)
    {
        std::string all;
        for (const std::string& warning : loader.getWarnings()) {
            all += warning + "\n";
        }
        return all;
    }

    static std::string plainSource(int guid, const std::string& name)
    {
        return "<TextSource guid=\"" + refiGuid(guid) + "\" name=\"" + name +
               "\" plainTextPath=\"internal://" + refiGuid(guid) + ".txt\"/>\n";
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    const RecordedImportQuestions m_questions;
    // Shares the list owned by m_questions and is initialized from it, so it has to stay declared
    // after that member.
    const std::shared_ptr<std::vector<wxString>> m_messages = m_questions.messages;
    const EnglishTexts m_english;
    TempDir m_dir;
};

}  // namespace

TEST_F(MemoryBudgetImportTest, TextFilesThatWouldExhaustTheMemoryAreRefusedUnreadWithWhatTheyHold)
{
    // Files of 64 MiB, just under the size limit, whose cost lies in their paragraphs or runs.
    struct Case {
        // The file holds head once, then unit repeated up to the full size; holds is the part of
        // the message that lists the counts.
        const char* file;
        std::string unit;
        std::string head;
        const char* holds;
    };
    // 64 MiB are 67108864 bytes. At two bytes a line that makes 33554432 words and line ends, and
    // one paragraph more. The RTF unit has 7 bytes, so behind the 7 bytes of the head it fits
    // 9586979 times; two words and two runs each give 19173958 words and, with the first run,
    // 19173959 runs.
    const Case cases[] = {
        {"lines.txt", "a\n", "",
         "67108864 characters, 33554432 words, 33554433 paragraphs (0 of them speakers' turns) "
         "and 0 style runs"},
        {"runs.rtf", "{\\b x}y", "{\\rtf1 ",
         "67108864 characters, 19173958 words, 1 paragraphs (0 of them speakers' turns) and "
         "19173959 style runs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        {
            // The enclosing block closes the stream, so the file is complete on disk before it is
            // imported. Binary mode keeps a line end at one byte, which the counts rely on.
            std::ofstream out((m_dir / c.file).string(), std::ios::binary);
            out << c.head << repeated(c.unit, 64 * MIB - c.head.size());
        }
        // What the checks need is packed into the returned string: whether the import succeeded,
        // how many texts the project then has, and the last message, if there is one.
        const testsupport::ChildPeak child = testsupport::runInChild([&] {
            TextImporter importer(m_project, nullptr);
            const bool imported = importer.import(m_dir / c.file);
            return std::string(imported ? "imported" : "refused") + " " +
                   std::to_string(DocumentRegistry::getAllTexts(m_project).size()) + "|" +
                   (m_messages->empty() ? std::string() : m_messages->back().utf8_string());
        });
        ASSERT_TRUE(child.exited);
        // No text may be left in the project either, not even an empty one.
        EXPECT_EQ(child.report.substr(0, child.report.find('|')), "refused 0");
        const std::string message = child.report.substr(child.report.find('|') + 1);
        EXPECT_NE(message.find(std::string("'") + c.file + "' was not imported"), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.holds), std::string::npos) << message;
        EXPECT_NE(message.find("more than the 4096 MB"), std::string::npos) << message;
        if (MEASURES_MEMORY) {
            // The limit is half the size of the file, so an import that held the whole file in
            // memory would exceed it.
            EXPECT_LT(child.peak, 32 * MIB) << "the count keeps nothing of the file";
        }
    }
}

TEST_F(MemoryBudgetImportTest, AnArchiveBringsNoMoreThanItsBudgetWhateverHoldsItsTexts)
{
    // A small budget stands for the program's: texts of 1 MiB cost two fifths of it each, so
    // two fit and the third does not, wherever it is (a source's file, an embedded text, a
    // note's file or embedded text).
    const std::string text = transcriptLines(MIB);
    // The cost of two and a half texts. Multiplying comes first, because 5 / 2 alone would be 2 in
    // integers and leave exactly two texts without the spare half.
    const std::uint64_t budget = MemoryBudget::countPlainBytes(text).bytes() * 5 / 2;
    const auto embedded = [&](int guid, const std::string& name) {
        return "<TextSource guid=\"" + refiGuid(guid) + "\" name=\"" + name +
               "\"><PlainTextContent>" + text + "</PlainTextContent></TextSource>\n";
    };
    // A source with its own file that also refers to a note, so the note is loaded with it and
    // draws on the same budget.
    const auto noteOf = [&](int guid, int note) {
        return "<TextSource guid=\"" + refiGuid(guid) + "\" name=\"S" + std::to_string(guid) +
               "\" plainTextPath=\"internal://" + refiGuid(guid) + ".txt\"><NoteRef targetGUID=\"" +
               refiGuid(note) + "\"/></TextSource>\n";
    };
    struct Case {
        const char* name;
        std::string sources;
        std::string notes;
        std::vector<int> files;  // sources/<guid>.txt holding the text
        std::size_t texts;
        std::size_t memos;
        std::vector<std::string> refused;  // some of them, as the warnings name them
        // The total number of refusals. It is checked separately because the list of names may
        // leave some out, as with ten sources, where two of the eight are named.
        std::size_t refusals;
    };
    // Texts are charged in the order of the sources, so S10 and S11 get in and the rest are
    // refused. In the two cases with a note, the sources use up the budget first: both texts
    // remain and only the note's content is refused. The warning names the file, or
    // PlainTextContent for an embedded text.
    const Case cases[] = {
        {"one source", plainSource(10, "S10"), "", {10}, 1, 0, {}, 0},
        {"four sources",
         plainSource(10, "S10") + plainSource(11, "S11") + plainSource(12, "S12") +
             plainSource(13, "S13"),
         "",
         {10, 11, 12, 13},
         2,
         0,
         {"\"S12\"", "\"S13\""},
         2},
        {"ten sources",
         [&] {
             // The lambda is called on the spot, since the loop that joins the ten sources cannot
             // stand in an initializer.
             std::string all;
             for (int g = 10; g < 20; ++g) {
                 all += plainSource(g, "S" + std::to_string(g));
             }
             return all;
         }(),
         "",
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
         2,
         0,
         {"\"S12\"", "\"S19\""},
         8},
        {"embedded texts",
         embedded(10, "E10") + embedded(11, "E11") + embedded(12, "E12"),
         "",
         {},
         2,
         0,
         {"\"E12\" (PlainTextContent)"},
         1},
        {"a note's file after two sources",
         noteOf(10, 50) + plainSource(11, "S11"),
         "<Note guid=\"" + refiGuid(50) + "\" name=\"N50\" plainTextPath=\"internal://" +
             refiGuid(50) + ".txt\"/>",
         {10, 11, 50},
         2,
         0,
         {"\"N50\" (" + refiGuid(50) + ".txt)"},
         1},
        {"a note's embedded text after two sources",
         noteOf(10, 50) + plainSource(11, "S11"),
         "<Note guid=\"" + refiGuid(50) + "\" name=\"N50\"><PlainTextContent>" + text +
             "</PlainTextContent></Note>",
         {10, 11},
         2,
         0,
         {"\"N50\" (PlainTextContent)"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ZipEntry> entries{
            {"project.qde",
             refiProject("<Sources>" + c.sources + "</Sources>\n" +
                         (c.notes.empty() ? "" : "<Notes>" + c.notes + "</Notes>\n"))},
            {"sources/", ""}};
        // The same text goes into each file, so the entries cost the same and the number accepted
        // depends on the budget alone.
        for (const int guid : c.files) {
            entries.emplace_back("sources/" + refiGuid(guid) + ".txt", text);
        }
        writeZip(m_dir / "archive.qdpx", entries);
        const testsupport::ChildPeak child = testsupport::runInChild([&] {
            RefiProjectLoader loader;
            // Set before loading, because the texts are charged while the project is loaded.
            loader.setMemoryBudget(budget);
            if (!loader.loadProject(m_dir / "archive.qdpx")) {
                return "not loaded: " + loader.getResult().message().utf8_string();
            }
            std::size_t memos = 0;
            for (const auto& t : DocumentRegistry::getAllTexts(loader.getProject())) {
                for (const auto& memo : t->getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO))) {
                    // Counts only notes with content, so a note that exists but lost its text to
                    // the budget is not mistaken for an imported one.
                    memos += memo->getContentLength() > 0 ? 1 : 0;
                }
            }
            // For four sources the report starts with "2 0|", followed by the warnings, one to a
            // line.
            return std::to_string(DocumentRegistry::getAllTexts(loader.getProject()).size()) + " " +
                   std::to_string(memos) + "|" + warningsOf(loader);
        });
        ASSERT_TRUE(child.exited);
        const std::string counts = child.report.substr(0, child.report.find('|'));
        const std::string warnings = child.report.substr(child.report.find('|') + 1);
        EXPECT_EQ(counts, std::to_string(c.texts) + " " + std::to_string(c.memos)) << warnings;
        for (const std::string& name : c.refused) {
            EXPECT_NE(warnings.find("Not imported: the text " + name), std::string::npos)
                << warnings;
        }
        std::size_t refusals = 0;
        // Each search starts one character behind the last match, so every warning of this kind is
        // counted once and the loop ends when none is left.
        for (std::size_t at = warnings.find("Not imported: the text "); at != std::string::npos;
             at = warnings.find("Not imported: the text ", at + 1)) {
            ++refusals;
        }
        EXPECT_EQ(refusals, c.refusals) << warnings;
        if (MEASURES_MEMORY) {
            // The peak covers the whole load, not just the texts, so the estimate has to leave
            // room for what the loader itself needs.
            EXPECT_LE(child.peak, budget) << "within the budget it was given";
        }
    }
}

TEST_F(MemoryBudgetImportTest, ASourceOrNoteIsReadByWhatItHoldsAndObeysTheSizeLimitWhateverItsName)
{
    // A project document beside its unpacked sources: files of 100 MiB (sparse) and a small
    // transcript, named as the archive names them or otherwise; and texts embedded in the
    // document of 32 MiB and one of a two-byte letter: half the limit in characters, two bytes
    // over it as their file would be.
    fs::create_directories(m_dir / "sources");
    const auto sparse = [&](const std::string& name) {
        // The temporary stream creates an empty file and closes it at the end of the statement;
        // only then is the file stretched. Its size is 100 MiB although nothing was written to it.
        std::ofstream((m_dir / "sources" / name).string());
        fs::resize_file(m_dir / "sources" / name, 100 * MIB);
    };
    sparse(refiGuid(50) + ".txt");
    sparse("huge.text");
    // Its first line has the 11 characters that the report below cuts out as the start of the
    // text.
    m_dir.writeFile("sources/small.text", "hello there\nsecond line\n");
    const auto source = [](int guid, const std::string& name, const std::string& file,
                           const std::string& inner) {
        return "<TextSource guid=\"" + refiGuid(guid) + "\" name=\"" + name +
               "\" plainTextPath=\"internal://" + file + "\">" + inner + "</TextSource>\n";
    };
    // The size is even, so no letter is cut in half. It comes to 33554433 letters of two bytes
    // each: a limit applied to characters would let the text pass, one applied to UTF-8 bytes does
    // not.
    const std::string embedded =
        "<PlainTextContent>" + repeated("\xC3\xBC", 64 * MIB + 2) + "</PlainTextContent>";
    struct Case {
        const char* name;
        std::string sources;
        std::string notes;
        std::string warning;
        std::string firstText;  // empty: no text
        // The parse holds an embedded text whatever becomes of it.
        bool measured = true;
    };
    const Case cases[] = {
        {"a note's text over the limit",
         source(10, "S", "small.text", "<NoteRef targetGUID=\"" + refiGuid(50) + "\"/>"),
         "<Note guid=\"" + refiGuid(50) + "\" name=\"N\" plainTextPath=\"internal://" +
             refiGuid(50) + ".txt\"/>",
         LoadResult::formatUtf8("REFI_SOURCE_TOO_LARGE",
                                {"N", refiGuid(50) + ".txt", "100.0", "64"}),
         "hello there"},
        {"a plain text not named .txt", source(10, "S", "small.text", ""), "", "", "hello there"},
        {"a plain text not named .txt over the limit", source(10, "S", "huge.text", ""), "",
         LoadResult::formatUtf8("REFI_SOURCE_TOO_LARGE",
                                {"S", "internal://huge.text", "100.0", "64"}),
         ""},
        {"an embedded text over the limit in UTF-8",
         "<TextSource guid=\"" + refiGuid(11) + "\" name=\"Long\">" + embedded + "</TextSource>\n" +
             source(10, "S", "small.text", ""),
         "",
         LoadResult::formatUtf8("REFI_SOURCE_TOO_LARGE",
                                {"Long", "PlainTextContent", "64.0", "64"}),
         "hello there", false},
        {"a note's embedded text over the limit in UTF-8",
         source(10, "S", "small.text", "<NoteRef targetGUID=\"" + refiGuid(51) + "\"/>"),
         "<Note guid=\"" + refiGuid(51) + "\" name=\"N\">" + embedded + "</Note>",
         LoadResult::formatUtf8("REFI_SOURCE_TOO_LARGE", {"N", "PlainTextContent", "64.0", "64"}),
         "hello there", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is written anew for each case beside the "sources" directory, which stays
        // the same throughout.
        m_dir.writeFile("project.qde",
                        refiProject("<Sources>" + c.sources + "</Sources>\n" +
                                    (c.notes.empty() ? "" : "<Notes>" + c.notes + "</Notes>\n")));
        const testsupport::ChildPeak child = testsupport::runInChild([&] {
            RefiProjectLoader loader;
            if (!loader.loadProject(m_dir / "project.qde")) {
                return "not loaded: " + loader.getResult().message().utf8_string();
            }
            const auto all = DocumentRegistry::getAllTexts(loader.getProject());
            // The longest content among the notes, so a single 0 shows that no note brought in
            // text.
            std::size_t longestMemo = 0;
            std::string first;
            for (const auto& t : all) {
                for (const auto& memo : t->getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO))) {
                    longestMemo = std::max<std::size_t>(longestMemo, memo->getContentLength());
                }
                // Keeps the first text that is not empty, and only its first 11 characters, so a
                // large text would not travel in the report.
                if (first.empty()) {
                    first = Converter::wstr2str(t->getContent().substr(0, 11));
                }
            }
            // Three parts, for example "1 0|hello there|" and then the warnings. They are split at
            // the first two bars only, so a bar within a warning does no harm.
            return std::to_string(all.size()) + " " + std::to_string(longestMemo) + "|" + first +
                   "|" + warningsOf(loader);
        });
        ASSERT_TRUE(child.exited);
        const std::size_t bar = child.report.find('|');
        const std::size_t second = child.report.find('|', bar + 1);
        const std::string warnings = child.report.substr(second + 1);
        EXPECT_EQ(child.report.substr(bar + 1, second - bar - 1), c.firstText) << warnings;
        // A refused source leaves no text at all, while a refused note leaves its source in place.
        // The second number is 0 in both, because no case here imports a note's content.
        EXPECT_EQ(child.report.substr(0, bar), (c.firstText.empty() ? "0 0" : "1 0")) << warnings;
        // The full string is compared, so a second warning about the same text would fail the
        // test.
        EXPECT_EQ(warnings, c.warning.empty() ? "" : c.warning + "\n") << "the reason alone";
        if (MEASURES_MEMORY && c.measured) {
            // Far below the 100 MiB of the large files, so their size has to be checked before
            // they are read. Cases with an embedded text are exempt, because the document itself
            // already holds more than this.
            EXPECT_LT(child.peak, 32 * MIB) << "nothing of the large file was read";
        }
    }
}
