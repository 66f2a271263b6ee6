/*
 * Feeds txt, rtf and docx input to TextImporter and checks the texts, memos, persons and
 * timestamps that appear in the project, and what the user is told on the way. A test writes its
 * bytes to a temporary directory or passes them in memory, then compares the string from
 * describeContent, where | separates paragraphs and {b:1+4} marks bold from offset 1 over 4
 * characters. The fixture replaces the user questions with a recorder, so every message lands in
 * one vector that a test reads, and clears where each case has its own. Each project gets a
 * command stack before anything is imported into it, and the undo tests step back and forth on
 * that stack.
 */
#include "import/TextImporter.h"

#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "data/DataItemType.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "data/TypeFilter.h"
#include "import/ImportTestSupport.h"
#include "ooxml/DocxReader.h"
#include "support/HostileReaderInputs.h"
#include "support/TempDir.h"
#include "utils/ScopedHook.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These three bytes are U+2029, the paragraph separator, in UTF-8. importPlainText gets its
// paragraphs ended by it, where a file would have line ends.
const std::string SEP = "\xE2\x80\xA9";

// The order of the members matters, because each initialiser uses those declared above it: the
// recorder is made, its message list is shared, and only then is the recorder handed on. Tables of
// cases mostly create a project of their own for each case instead of using m_project, so that one
// import never sees the texts of another.
class TextImporterTest : public ::testing::Test {
protected:
    // The member initialisers have run before this body does, so m_project already exists when it
    // gets its stack.
    TextImporterTest() { CommandRegistry::createCommandStack(m_project); }

    std::vector<std::shared_ptr<Text>> texts() const
    {
        // Copied into a vector so that tests can index it. They rely on the order of import:
        // texts()[0] is the first text made and texts().back() the latest.
        const auto all = DocumentRegistry::getAllTexts(m_project);
        return {all.begin(), all.end()};
    }

    static std::vector<std::shared_ptr<Memo>> memos(const std::shared_ptr<Text>& text)
    {
        const auto all = text->getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO));
        return {all.begin(), all.end()};
    }

    /// Imports one file and returns the description of the single text it made.
    std::wstring importOne(const boost::filesystem::path& path)
    {
        TextImporter importer(m_project, nullptr);
        EXPECT_TRUE(importer.import(path)) << path.string();
        const auto all = texts();
        return all.size() == 1 ? describeContent(*all.front())
                               : L"<" + std::to_wstring(all.size()) + L" texts>";
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::unique_ptr<RecordingImportQuestions> m_recording =
        std::make_unique<RecordingImportQuestions>();
    // This copies the shared pointer while m_recording still owns the recorder. The next member
    // moves the recorder away and leaves m_recording null, so m_messages is the only way for a
    // test to reach what was recorded; swapping the two lines would dereference null.
    std::shared_ptr<std::vector<wxString>> m_messages = m_recording->messages;
    const ScopedHook<std::unique_ptr<TextImportQuestions>> m_questions{&TextImportQuestions::set,
                                                                       std::move(m_recording)};
    TempDir m_dir;
};

}  // namespace

// Runs the whole path from raw bytes to paragraphs for each encoding and line end. The name, the
// memo and the text to load are checked in every case too, as they must not depend on the
// encoding.
TEST_F(TextImporterTest, TxtEncodingsAndLineEnds)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring expected;
    };
    // Two line ends in a row make one break: "A\n\nB\n" gives A|B, and the last line end opens no
    // paragraph. At the start, "\n\nA" still leaves one empty paragraph before A. Strings with
    // zero bytes need an explicit length, or they would end at the first zero, and literals are
    // split after escapes such as \xBF because a following c would be read as another hex digit.
    // The UTF-32 mark begins with the two bytes of the UTF-16LE mark, so the longer one has to
    // win; 3D D8 01 00 is then the single character U+1D83D.
    const Case cases[] = {
        {"lf.txt", "A\n\nB\n", L"A|B"},
        {"crlf.txt", "A\r\n\r\nB", L"A|B"},
        {"cr.txt", "A\r\rB\r", L"A|B"},
        {"latin1.txt", "caf\xE9", L"caf\u00E9"},
        {"utf8.txt", "caf\xC3\xA9", L"caf\u00E9"},
        {"utf8bom.txt",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9",
         L"caf\u00E9"},
        {"utf16le.txt",
         std::string("\xFF\xFE"
                     "a\0\xE9\0\n\0b\0",
                     10),
         L"a\u00E9|b"},
        {"utf16be.txt", std::string("\xFE\xFF\0a\0\xE9", 6), L"a\u00E9"},
        {"utf32le.txt",
         std::string("\xFF\xFE\0\0"
                     "a\0\0\0\x3D\xD8\x01\0",
                     12),
         L"a\U0001D83D"},
        {"leading.txt", "\n\nA", L"|A"},
        // NEL (U+0085) ends a line as LF does, in UTF-8 and in UTF-16.
        {"nel.txt",
         "four\xC2\x85"
         "five\xC2\x85",
         L"four|five"},
        {"nel-crlf.txt", "one\r\n\xC2\x85two", L"one|two"},
        {"nel-utf16le.txt",
         std::string("\xFF\xFE"
                     "a\0\x85\0b\0",
                     8),
         L"a|b"},
        {"empty.txt", "", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // A new project for each case keeps the count of texts at one, whatever the earlier cases
        // imported.
        auto project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(project);
        TextImporter importer(project, nullptr);
        ASSERT_TRUE(importer.import(dir.writeFile(c.name, c.bytes)));
        const auto all = DocumentRegistry::getAllTexts(project);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(describeContent(*all.front()), c.expected);
        // The name is the file name without its ending: for "lf.txt" the range stops at 6 - 4 = 2
        // characters, which leaves "lf". The iterator constructor widens char by char, which is
        // enough for these ASCII names.
        EXPECT_EQ(all.front()->getName(),
                  std::wstring(c.name, c.name + std::string(c.name).size() - 4));
        EXPECT_EQ(memos(all.front()).size(), 1u);  // the empty memo
        EXPECT_EQ(importer.getTextToAutoLoad(), all.front());
    }
    // Asked once after the loop, as all cases share the recorder. Even the Latin-1 file, which is
    // not valid UTF-8, is decoded without a word to the user.
    EXPECT_TRUE(m_messages->empty());
}

TEST_F(TextImporterTest, FixtureTextFiles)
{
    struct Case {
        const char* file;
        std::wstring expected;
    };
    // The same two paragraphs are stored in five encodings and with different line ends, so a
    // single expected string serves them all and a case that differs points at the decoding.
    const Case cases[] = {
        {"utf8-bom-crlf.txt", L"Interviewer: Gr\u00FC\u00DFe aus K\u00F6ln|Anna: Danke"},
        {"utf16le-bom.txt", L"Interviewer: Gr\u00FC\u00DFe aus K\u00F6ln|Anna: Danke"},
        {"utf16be-bom.txt", L"Interviewer: Gr\u00FC\u00DFe aus K\u00F6ln|Anna: Danke"},
        {"utf32le-bom.txt", L"Interviewer: Gr\u00FC\u00DFe aus K\u00F6ln|Anna: Danke"},
        {"iso-8859-1-cr.txt", L"Interviewer: Gr\u00FC\u00DFe aus K\u00F6ln|Anna: Danke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(project);
        TextImporter importer(project, nullptr);
        // The content as decoded: speakers and timestamps are tested on their own.
        importer.doSkipPersonDetection();
        importer.doSkipTsReplacement();
        ASSERT_TRUE(importer.import(importFixture(c.file)));
        const auto all = DocumentRegistry::getAllTexts(project);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(describeContent(*all.front()), c.expected);
    }
}

TEST_F(TextImporterTest, ExtensionsAndBatches)
{
    // An ending the importer does not handle gives false and no message, unlike a damaged file of
    // a known kind.
    TextImporter importer(m_project, nullptr);
    EXPECT_FALSE(importer.import(m_dir.writeFile("notes.odt", "x")));
    EXPECT_TRUE(m_messages->empty());

    // Six paths go in: one with an ending that is passed over, three that fail (an RTF group left
    // open, bytes that are no zip archive, a file that does not exist) and two that succeed.
    // "Interview.RTF" also shows that the case of the ending does not matter.
    wxArrayString paths;
    paths.Add(wxString((m_dir / "notes.odt").string()));
    paths.Add(wxString(m_dir.writeFile("damaged.rtf", "{\\rtf1 {\\b x}").string()));
    paths.Add(wxString(m_dir.writeFile("broken.docx", "PK\x03\x04 not a zip").string()));
    paths.Add(wxString((m_dir / "missing.txt").string()));
    paths.Add(wxString(m_dir.writeFile("Interview.RTF", "{\\rtf1 Hello}").string()));
    paths.Add(wxString(m_dir.writeFile("second.txt", "x").string()));
    // The list counts as imported although four of its six paths gave no text. A caller learns of
    // the failures from the messages, not from this result.
    EXPECT_TRUE(importer.import(paths));
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[0]->getName(), L"Interview");
    // After a batch the text to load is the first one that was imported, not the last and not the
    // first path of the list.
    EXPECT_EQ(importer.getTextToAutoLoad(), texts()[0]);
    // One message for each failed file, in the order of the list. The .odt file adds none, just as
    // when it was imported alone.
    ASSERT_EQ(m_messages->size(), 3u);
    EXPECT_EQ((*m_messages)[0],
              "'damaged.rtf' is damaged or in a format that q7 does not support.");
    EXPECT_EQ((*m_messages)[1],
              "'broken.docx' is damaged or in a format that q7 does not support.");
    EXPECT_EQ((*m_messages)[2],
              "'missing.txt' is damaged or in a format that q7 does not support.");
}

TEST_F(TextImporterTest, ParagraphNumbersAreRemovedOnlyWhenAllMatch)
{
    struct Case {
        std::string bytes;
        std::wstring expected;
    };
    // Numbers go only if each paragraph starts with the number due at its place, a full stop and a
    // tab. In the second case 3 stands where 2 is due, so the 1 stays as well. In the third a
    // space follows the full stop, which leaves the numbers as part of the text.
    const Case cases[] = {
        {"1.\tAlpha\n2.\tBeta", L"Alpha|Beta"},
        {"1.\tAlpha\n3.\tBeta", L"1.\tAlpha|3.\tBeta"},
        {"1. Alpha\n2. Beta", L"1. Alpha|2. Beta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(project);
        TextImporter importer(project, nullptr);
        ASSERT_TRUE(importer.import(m_dir.writeFile("numbers.txt", c.bytes)));
        EXPECT_EQ(describeContent(*DocumentRegistry::getAllTexts(project).front()), c.expected);
    }
}

// A block between the start and end markers is cut out of the text and becomes the content of the
// text's memo. Without a complete pair in the right order, the text stays as written and the memo
// is the usual empty one.
TEST_F(TextImporterTest, CommentBlockBecomesTheMemo)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring text;
        std::wstring memo;  // empty: the empty memo
    };
    // The paragraph that held the block remains, empty: "Intro", the block and "Body" give
    // Intro||Body. In the three-paragraph case the break right after the start marker is dropped
    // but the one before the end marker is kept, so the memo reads "Line|" and not "|Line|". The
    // markers are matched without regard to case.
    const Case cases[] = {
        {"one line", "Intro\n###comment_start###Note###comment_end###\nBody", L"Intro||Body",
         L"Note"},
        {"three paragraphs", "###comment_start###\nLine\n###comment_end###\nBody", L"|Body",
         L"Line|"},
        {"capitals", "A\n###COMMENT_START###N###COMMENT_END###", L"A|", L"N"},
        {"end only", "A ###comment_end###", L"A ###comment_end###", L""},
        {"reversed", "###comment_end### ###comment_start###",
         L"###comment_end### ###comment_start###", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(project);
        TextImporter importer(project, nullptr);
        ASSERT_TRUE(importer.import(m_dir.writeFile("comment.txt", c.bytes)));
        const auto text = DocumentRegistry::getAllTexts(project).front();
        EXPECT_EQ(describeContent(*text), c.text);
        const auto all = memos(text);
        // Exactly one memo: the comment takes the place of the empty memo and does not come in
        // addition to it.
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(describeContent(*all.front()), c.memo);
    }
}

TEST_F(TextImporterTest, StyledCommentBlockKeepsItsStyles)
{
    TextImporter importer(m_project, nullptr);
    std::string rtf = "{\\rtf1 Intro\\par ###comment_start###a{\\b bold}###comment_end###}";
    ASSERT_TRUE(importer.importRTFString(L"T", rtf, L"", L"", {}));
    const auto text = texts().front();
    const auto memo = memos(text).front();
    // Style positions are counted anew from the start of the memo. In the text as read, the bold
    // run begins at 6 + 19 + 1 = 26, after "Intro" with its break, the start marker and the "a";
    // in the memo it begins at 1.
    EXPECT_EQ(describeContent(*memo), L"abold {b:1+4}");
}

// First each switch has to suppress its own step, then the calls that take content in memory are
// given a media file and a memo text, and last they are given content they cannot read.
TEST_F(TextImporterTest, SkipSwitchesAndInMemoryExtras)
{
    TextImporter importer(m_project, nullptr);
    importer.doSkipEmptyMemoCreation();
    importer.doSkipPersonDetection();
    importer.doSkipTsReplacement();
    // With the steps switched on, this line would yield the person Anna and a timestamp. The
    // separator at its end closes the paragraph and opens no further one.
    importer.importPlainText(L"Plain", "Anna: [00:00:01] hi" + SEP);
    auto text = texts().back();
    EXPECT_EQ(describeContent(*text), L"Anna: [00:00:01] hi");
    EXPECT_TRUE(memos(text).empty());
    EXPECT_TRUE(PersonRegistry::getPersons(text).empty());
    EXPECT_TRUE(text->getTimestamps().empty());

    std::string rtf = "{\\rtf1 x}";
    ASSERT_TRUE(importer.importRTFString(L"Media", rtf, L"/media/a.mp3", L"memo", {0}));
    text = texts().back();
    EXPECT_EQ(text->getMediaFile(), L"/media/a.mp3");
    // The switch for empty memos is still on, and yet there is a memo: it holds back only the
    // empty one, not a memo whose text the caller passes in.
    ASSERT_EQ(memos(text).size(), 1u);
    EXPECT_EQ(memos(text).front()->getContent(), L"memo");
    // The group is never closed. The calls for content in memory report such a failure by their
    // result alone; the recorder stays empty, where a file would have brought a message.
    std::string bad = "{\\rtf1";
    EXPECT_FALSE(importer.importRTFString(L"Bad", bad, L"", L"", {}));
    std::string notDocx = "nope";
    EXPECT_FALSE(importer.importDocxString(L"Bad", notDocx, L"", L"", {}));
    EXPECT_TRUE(m_messages->empty());
}

TEST_F(TextImporterTest, SpeakersAndTimestampsComeFromTheImportItselfNotFromTheQuestions)
{
    // The fixture has replaced the user questions: detection and replacement still run.
    TextImporter importer(m_project, nullptr);
    // Anna speaks twice, in the first and the third paragraph, but must become one person.
    ASSERT_TRUE(importer.import(
        m_dir.writeFile("turns.txt", "Anna: hello #00:00:01-0#\nBen: hi there\nAnna: bye")));
    const auto text = texts().front();
    std::vector<std::wstring> names;
    for (const auto& person : PersonRegistry::getPersons(text)) {
        names.push_back(person->getName());
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Anna", L"Ben"}));
    ASSERT_EQ(text->getTimestamps().size(), 1u);
    // "#00:00:01-0#" is one second, so 1000 milliseconds. The next check shows that the mark
    // itself is taken out of the text once it has become a timestamp.
    EXPECT_EQ(text->getTimestamps().front().second.getMillis(), 1000);
    EXPECT_EQ(describeContent(*text).find(L"#00:00:01-0#"), std::wstring::npos);
    EXPECT_TRUE(m_messages->empty());
}

// A speaker is looked for at the start of a paragraph, so the end of a table row must not leave
// "Ben:" attached to the last cell.
TEST_F(TextImporterTest, TheSpeakerAfterARtfTableIsFound)
{
    TextImporter importer(m_project, nullptr);
    ASSERT_TRUE(importer.import(m_dir.writeFile(
        "table.rtf", "{\\rtf1\\ansi Anna: vorher\\par\\trowd\\cellx1\\cellx2\\pard\\intbl Zelle A1"
                     "\\cell Zelle B1 {\\deleted weg}\\cell\\row\\pard Ben: danach\\par}")));
    const auto text = texts().front();
    std::vector<std::wstring> names;
    for (const auto& person : PersonRegistry::getPersons(text)) {
        names.push_back(person->getName());
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Anna", L"Ben"}));
    EXPECT_EQ(describeContent(*text).find(L"weg"), std::wstring::npos);
    // Each cell ends a paragraph of its own. The blank after "B1" stood before the deleted group
    // and stays, while the deleted word is left out. On a failure the whole content is printed,
    // since a failed search alone says little.
    EXPECT_NE(describeContent(*text).find(L"Zelle A1|Zelle B1 |"), std::wstring::npos)
        << describeContent(*text);
}

TEST_F(TextImporterTest, UndoTakesBackTheWholeImport)
{
    TextImporter importer(m_project, nullptr);
    // This input makes the import do several things: create the text, strip the numbers 1 to 3,
    // and move the comment into the memo. All of them have to form one step on the command stack,
    // or the single undo below would leave a half-changed text.
    ASSERT_TRUE(importer.import(m_dir.writeFile(
        "undo.txt", "1.\tIntro\n2.\t###comment_start###Note###comment_end###\n3.\tBody")));
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(describeContent(*texts().front()), L"Intro||Body");
    // The shared pointer keeps the memo alive across the undo. The checks therefore ask whether
    // the registry still knows it, not whether the object exists.
    const auto memo = memos(texts().front()).front();
    ASSERT_TRUE(DocumentRegistry::getDocument(memo.get()));
    CommandRegistry::findCommandStack(m_project)->undo();
    EXPECT_TRUE(texts().empty());
    EXPECT_FALSE(DocumentRegistry::getDocument(memo.get()));
}

// Compares the memos before the import with those after undo, redo and a second undo. Beyond the
// target project it looks at another project and at memos without one, so a memo that merely moved
// elsewhere is noticed too.
TEST_F(TextImporterTest, UndoLeavesNoMemoInTheProject)
{
    struct Case {
        const char* name;
        std::string bytes;
        // When true, another project is the active one during the import. A step that used the
        // active project instead of the importer's would then leave its memo in the wrong place.
        bool activeElsewhere;
        // An empty value sends the case through a file; any other goes to importRTFString, which
        // takes the memo text and media path directly.
        std::wstring memoText = L"";
    };
    const Case cases[] = {
        {"empty memo", "Intro\nBody", false},
        {"comment block", "Intro\n###comment_start###Note###comment_end###\nBody", false},
        {"speakers and timestamps",
         "Anna: hello #00:00:01-0#\nBen: hi there #00:00:02-0#\nAnna: bye\n"
         "###comment_start###Note###comment_end###",
         false},
        {"into a project that is not the active one",
         "Anna: hello #00:00:01-0#\nBen: hi there\n###comment_start###Note###comment_end###", true},
        {"memo text and media", "{\\rtf1 Intro\\par Body}", false, L"memo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(project);
        // Kept so that the active project can be put back at the end of the case, whether or not
        // the case changed it.
        const auto previous = Project::getActiveProject();
        auto elsewhere = ProjectRegistry::create();
        if (c.activeElsewhere) {
            Project::setActiveProject(elsewhere);
        }
        const auto elsewhereMemos = DocumentRegistry::getAllMemos(elsewhere);
        // Counts the memos of all registered projects and also those filed under a null project or
        // the NullProject. A memo that lost its project on undo would be missing from every
        // project's list and show up only in this sum.
        const auto allMemos = [] {
            std::size_t count = 0;
            for (const auto& registered : ProjectRegistry::getProjects()) {
                count += DocumentRegistry::getAllMemos(registered).size();
            }
            count += DocumentRegistry::getAllMemos(nullptr).size();
            count += DocumentRegistry::getAllMemos(NullProject::getShPtr()).size();
            return count;
        };
        // Taken after both projects exist, as a new project brings memos of its own and the sum
        // would otherwise not match at the end.
        const std::size_t memosEverywhere = allMemos();
        // The special codes' memos belong to the project from its start.
        const auto before = DocumentRegistry::getAllMemos(project);
        TextImporter importer(project, nullptr);
        if (c.memoText.empty()) {
            ASSERT_TRUE(importer.import(m_dir.writeFile("memo.txt", c.bytes)));
        } else {
            std::string rtf = c.bytes;
            ASSERT_TRUE(importer.importRTFString(L"T", rtf, L"/media/a.mp3", c.memoText, {0}));
        }
        ASSERT_EQ(DocumentRegistry::getAllMemos(project).size(), before.size() + 1);
        CommandRegistry::findCommandStack(project)->undo();
        EXPECT_TRUE(DocumentRegistry::getAllTexts(project).empty());
        // Compares the memos themselves and not just their number, so one memo exchanged for
        // another would fail here.
        EXPECT_EQ(DocumentRegistry::getAllMemos(project), before);
        CommandRegistry::findCommandStack(project)->redo();
        EXPECT_EQ(DocumentRegistry::getAllMemos(project).size(), before.size() + 1);
        // The second undo matters because redo has put the memo back by another route than the
        // import did; it has to be removable again.
        CommandRegistry::findCommandStack(project)->undo();
        EXPECT_EQ(DocumentRegistry::getAllMemos(project), before);
        EXPECT_EQ(DocumentRegistry::getAllMemos(elsewhere), elsewhereMemos);
        EXPECT_EQ(allMemos(), memosEverywhere);
        // Nothing was imported into this project, so its documents are still exactly the memos it
        // started with.
        EXPECT_TRUE(DocumentRegistry::getAllDocuments(elsewhere).size() == elsewhereMemos.size());
        // The active project is restored first, so that the project removed next is not the active
        // one.
        Project::setActiveProject(previous);
        ProjectRegistry::remove(elsewhere);
        ProjectRegistry::remove(project);
    }
}

TEST_F(TextImporterTest, RtfFixturesWrittenByOtherPrograms)
{
    struct Case {
        const char* file;
        std::wstring expected;
    };
    // The style offsets run through the whole text and count each paragraph break as one
    // character. In formatting.rtf "Plain " takes 6, so bold starts at 6 over 4 letters. The
    // heading starts at 89 and has 18 letters, and its style also covers its break, hence 19. In
    // the pandoc file, the first paragraph with its break takes 43 and "Anna: [00:00:09] Gut, "
    // another 22, which puts the bold "danke" at 65.
    const Case cases[] = {
        {"formatting.rtf",
         L"Plain bold italic under strike|line one|line two\tafter tab|Special: \u00fc\u00df "
         L"\u20ac \u201cquoted\u201d \u2013 \u0416 \u65e5\u672c|Heading style text|not bold"
         L" {b:6+4} {b:89+19} {i:11+6} {u:18+5} {s:24+6}"},
        {"transcript.rtf", L"Interviewer: [00:00:05] Wie geht es Ihnen?|Anna: [00:00:09] Gut, "
                           L"danke.|Interviewer: [00:00:14] Erz\u00e4hlen Sie."},
        {"transcript-pandoc.rtf",
         L"Interviewer: [00:00:05] Wie geht es Ihnen?|Anna: [00:00:09] Gut, danke.|"
         L"Interviewer: [00:00:14] Erz\u00e4hlen Sie. {b:65+5}"},
        // A field is a skipped destination: its result does not reach the text.
        {"codepages.rtf", L"caf\u00e9 \u20ac|\u041f\u0440\u0438\u0432\u0435\u0442|\u65e5\u672c|"
                          L"\u4e2d\u6587||\u20ac\uf020 end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(project);
        TextImporter importer(project, nullptr);
        // The content as decoded: speakers and timestamps are tested on their own.
        importer.doSkipPersonDetection();
        importer.doSkipTsReplacement();
        ASSERT_TRUE(importer.import(importFixture(c.file)));
        const auto all = DocumentRegistry::getAllTexts(project);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(describeContent(*all.front()), c.expected);
    }
    EXPECT_TRUE(m_messages->empty());
}

// Each refused file has to bring exactly one message that names the cause, and must leave nothing
// in the project. The cases share one importer, so a refusal must not affect the next import
// either.
TEST_F(TextImporterTest, EveryRefusalOfARichDocumentSaysWhy)
{
    const EnglishTexts english;
    const std::string body = "<w:document "
                             "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                             "main\"><w:body><w:p><w:r><w:t>x</w:t></w:r></w:p></w:body>"
                             "</w:document>";
    // Builds a package with the given string as its main document part and no other part.
    const auto package = [](const std::string& document) {
        return zipPackage({{"word/document.xml", document}});
    };
    // A Zip64 end record that declares 4 GB: alone, and after a valid entry.
    const std::string zip64 =
        std::string("PK\x06\x06", 4) + std::string("\xFF\xFF\xFF\xFF\0\0\0\0", 8);
    // For after.docx this package is cut just before the first "PK\x01\x02", the header of the
    // central directory. The valid entry stays in front and the Zip64 record takes the place of
    // the directory.
    const std::string oneEntry = package(body);
    struct Case {
        const char* file;
        std::string bytes;
        std::string message;
    };
    // Causes that look alike must not be confused. A part one byte above MAX_PART_SIZE is too
    // large, not damaged; a document type declaration is found in UTF-16 too; a compound file is
    // either password protected or an older Office format. A document holding only blanks and
    // tabs, or elements of a foreign namespace, counts as having no text.
    const Case cases[] = {
        {"large.docx", package(std::string(DocxReader::MAX_PART_SIZE + 1, ' ')),
         "'large.docx' was not imported: it is larger than q7 reads. A Word document may have "
         "up to 256 MB in all, up to 64 MB in each of its parts and at most 20000 parts."},
        {"doctype.docx", package("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY x \"y\">]>" + body),
         "'doctype.docx' was not imported: it holds a document type declaration, which Word "
         "documents never need and q7 does not read."},
        {"zip64.docx", zip64, "'zip64.docx' was not imported: the Word document is damaged."},
        {"after.docx", oneEntry.substr(0, oneEntry.find(std::string("PK\x01\x02", 4))) + zip64,
         "'after.docx' was not imported: the Word document is damaged."},
        {"notes.docx", "plain text",
         "'notes.docx' was not imported: the Word document is damaged."},
        {"deep.docx", HostileReaderInputs::docxNestingRuns(200000),
         "'deep.docx' was not imported: its elements are nested more than 256 levels deep, far "
         "deeper than in any Word document."},
        {"utf16.docx", HostileReaderInputs::docxUtf16(true),
         "'utf16.docx' was not imported: it holds a document type declaration, which Word "
         "documents never need and q7 does not read."},
        {"password.docx", HostileReaderInputs::compoundFile(true),
         "'password.docx' was not imported: the Word document is protected by a password. Save "
         "it without a password in Word and import it again."},
        {"old.docx", HostileReaderInputs::compoundFile(false),
         "'old.docx' was not imported: it is no .docx document but an older Word 97-2003 (.doc) "
         "or other Office file. Save it as .docx in Word and import it again."},
        // Nothing read is never a text: the document holds none, or none that q7 reads.
        {"blank.docx",
         HostileReaderInputs::docx("<w:p/><w:p><w:r><w:t> </w:t><w:tab/></w:r></w:p>"),
         "'blank.docx' was not imported: no text could be read from it (it holds none, or none "
         "in a form that q7 reads)."},
        {"other.docx",
         package("<d:document xmlns:d=\"http://example.org/d\"><d:body><d:p><d:r>"
                 "<d:t>x</d:t></d:r></d:p></d:body></d:document>"),
         "'other.docx' was not imported: no text could be read from it (it holds none, or none "
         "in a form that q7 reads)."},
        {"blank.rtf", "{\\rtf1\\ansi {\\fonttbl\\f0 Arial;}\\par \\tab\\par }",
         "'blank.rtf' was not imported: no text could be read from it (it holds none, or none "
         "in a form that q7 reads)."},
    };
    TextImporter importer(m_project, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The recorder is shared, so the messages of the previous case have to go before exactly
        // one is expected.
        m_messages->clear();
        EXPECT_FALSE(importer.import(m_dir.writeFile(c.file, c.bytes)));
        ASSERT_EQ(m_messages->size(), 1u);
        EXPECT_EQ(m_messages->front().utf8_string(), c.message);
    }
    // A directory with the right ending gets the general message, as there are no bytes from which
    // a closer cause could be told.
    boost::filesystem::create_directory(m_dir.path() / "folder.docx");
    m_messages->clear();
    EXPECT_FALSE(importer.import(m_dir.path() / "folder.docx"));
    ASSERT_EQ(m_messages->size(), 1u);
    EXPECT_EQ(m_messages->front().utf8_string(),
              "'folder.docx' is damaged or in a format that q7 does not support.");
    EXPECT_TRUE(texts().empty());
}

// Each plain text ends imported whole, and what its reading had to change is told once, in one
// message; what is read right needs no word.
TEST_F(TextImporterTest, TxtFilesThatAreNotCleanUtf8AreImportedWholeAndTheChangesAreTold)
{
    const EnglishTexts english;
    const std::wstring GREEK = L"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 "
                               L"\u03BA\u03CC\u03C3\u03BC\u03B5, \u03C4\u03B9 "
                               L"\u03BA\u03AC\u03BD\u03B5\u03B9\u03C2;";
    // Writes each character as two bytes and no byte order mark, so the importer has to recognise
    // the byte order from the bytes: "G" becomes 47 00 or 00 47. It holds only for characters up
    // to U+FFFF, as higher bits would be lost in the cast.
    const auto utf16 = [](const std::wstring& text, bool bigEndian) {
        std::string bytes;
        for (const wchar_t c : text) {
            const char high = static_cast<char>(c >> 8);
            const char low = static_cast<char>(c & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    struct Case {
        const char* file;
        std::string bytes;
        std::wstring content;
        std::vector<std::string> messages;
    };
    // "a\0b\0c" has zero bytes but is not taken for UTF-16; they are dropped and counted. In
    // dash.txt the valid pair C3 A9 stays é and only the stray 96 is read as Windows-1252, which
    // is told. In cp1252.txt nothing is valid UTF-8 beyond ASCII, so the whole file is read as
    // Windows-1252 without a message. The middle unit of beyond.txt is 0x110000, one past the last
    // code point. Both.txt has two kinds of change, which share one message with a blank line
    // between them.
    const Case cases[] = {
        {"nul.txt",
         std::string("a\0b\0c", 5),
         L"abc",
         {"'nul.txt' was imported without its zero bytes (NUL characters), which a text cannot "
          "hold: 2 left out."}},
        {"utf16le.txt",
         utf16(L"Gr\u00FC\u00DFe\r\nund mehr", false),
         L"Gr\u00FC\u00DFe|und mehr",
         {}},
        {"utf16be.txt", utf16(L"Gr\u00FC\u00DFe\nund mehr", true), L"Gr\u00FC\u00DFe|und mehr", {}},
        // Only the spaces and the punctuation have a zero byte.
        {"greek.txt", utf16(GREEK, false), GREEK, {}},
        {"utf32le.txt", std::string("h\0\0\0i\0\0\0\n\0\0\0\xE9\0\0\0", 16), L"hi|\u00E9", {}},
        {"utf32be.txt", std::string("\0\0\0h\0\0\0i", 8), L"hi", {}},
        {"dash.txt",
         "caf\xC3\xA9 \x96 bar",
         L"caf\u00E9 \u2013 bar",
         {"'dash.txt' is UTF-8 text with bytes that are not UTF-8: 1 of them, each read as the "
          "Windows character (Windows-1252) it stands for."}},
        {"cp1252.txt",
         "\x93"
         "caf\xE9\x94",
         L"\u201Ccaf\u00E9\u201D",
         {}},
        {"beyond.txt",
         std::string("\xFF\xFE\0\0"
                     "a\0\0\0\0\0\x11\0"
                     "b\0\0\0",
                     16),
         L"a\uFFFDb",
         {"'beyond.txt' holds bytes that stand for no character; each was replaced by the sign "
          "\u00AB\uFFFD\u00BB (1 in all)."}},
        {"both.txt",
         std::string("\xC3\xA9\0\xFF!", 5),
         L"\u00E9\u00FF!",
         {"'both.txt' was imported without its zero bytes (NUL characters), which a text cannot "
          "hold: 1 left out.\n\n'both.txt' is UTF-8 text with bytes that are not UTF-8: 1 of "
          "them, each read as the Windows character (Windows-1252) it stands for."}},
        {"empty.txt", "", L"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(project);
        m_messages->clear();
        TextImporter importer(project, nullptr);
        ASSERT_TRUE(importer.import(m_dir.writeFile(c.file, c.bytes)));
        const auto all = DocumentRegistry::getAllTexts(project);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(describeContent(*all.front()), c.content);
        std::vector<std::string> shown;
        for (const wxString& message : *m_messages) {
            shown.push_back(message.utf8_string());
        }
        // Comparing the whole list checks the number of messages as well as their wording; for
        // files read without change it has to be empty.
        EXPECT_EQ(shown, c.messages);
        ProjectRegistry::remove(project);
    }
}

// A list of files tells the changes of all of them in one message, in file order; files read
// without change add nothing to it.
TEST_F(TextImporterTest, ABatchTellsTheChangesOfAllItsFilesInOneMessage)
{
    const EnglishTexts english;
    wxArrayString paths;
    paths.Add(m_dir.writeFile("first.txt", std::string("a\0b", 3)).string());
    // An unchanged file between two changed ones: it is imported like them, but must leave no gap
    // or name in the joint message.
    paths.Add(m_dir.writeFile("clean.txt", "clean").string());
    paths.Add(m_dir.writeFile("second.txt", "caf\xC3\xA9 \x96").string());
    TextImporter importer(m_project, nullptr);
    EXPECT_TRUE(importer.import(paths));
    EXPECT_EQ(texts().size(), 3u);
    ASSERT_EQ(m_messages->size(), 1u);
    EXPECT_EQ(m_messages->front().utf8_string(),
              "'first.txt' was imported without its zero bytes (NUL characters), which a text "
              "cannot hold: 1 left out.\n\n'second.txt' is UTF-8 text with bytes that are not "
              "UTF-8: 1 of them, each read as the Windows character (Windows-1252) it stands for.");

    // The same file again, now on its own after the batch: its message must appear at once, so the
    // batch may not leave the importer still collecting.
    m_messages->clear();
    EXPECT_TRUE(importer.import(m_dir.path() / "first.txt"));
    EXPECT_EQ(m_messages->size(), 1u) << "a file imported on its own is told at once";
}
