/*
 * Runs RefiProjectLoader on code books and project archives that are built in memory and written
 * to a folder of each test's own. The fixture's helpers turn a plain text and a list of its words
 * into codes, selections and an archive, with positions counted in characters as a REFI file does.
 * After loading, the tests compare the content of the texts, the characters that each coding
 * covers and the exact warnings. Refused archives, source paths, memory use and quits are driven
 * by limits and hooks, which are set before loadProject() is called. Two tests call the alignment
 * of two texts directly, without an archive.
 */
#include "import/RefiProjectLoader.h"

#include "data/Code.h"
#include "data/CodeColour.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DataItemType.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "data/TypeFilter.h"
#include "import/ImportTestSupport.h"
#include "import/ProjectLoadHooks.h"
#include "import/RefiImportHooks.h"
#include "import/RefiTestSupport.h"
#include "import/XmlTestSupport.h"
#include "support/HostileReaderInputs.h"
#include "support/RecordedWorkHooks.h"
#include "support/ResidentMemory.h"
#include "support/TempDir.h"
#include "utils/Converter.h"
#include "utils/LongWork.h"
#include "utils/ScopedHook.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace {

constexpr wchar_t PERSON_MARK = 62582;

// Copied into a vector so that the tests can index the texts and take the first one.
std::vector<std::shared_ptr<Text>> texts(const std::shared_ptr<Project>& project)
{
    const auto all = DocumentRegistry::getAllTexts(project);
    return {all.begin(), all.end()};
}

std::vector<std::shared_ptr<Memo>> memos(const Memoable& item)
{
    const auto all = item.getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO));
    return {all.begin(), all.end()};
}

/// The code-point position of `part` in `text` (UTF-8 both), as a REFI file counts it.
int positionOf(const std::string& text, const std::string& part)
{
    // The bytes before the part are decoded and then counted, so a four-byte emoji adds one
    // position where wchar_t holds a whole code point. Only the first place of the part is found:
    // choose parts that do not occur earlier in the text.
    const std::size_t byte = text.find(part);
    // The check does not stop the test. For a part that is missing, substr() takes the whole text
    // and the position becomes its length.
    EXPECT_NE(byte, std::string::npos) << part;
    return static_cast<int>(Converter::str2wstr(text.substr(0, byte)).size());
}

int lengthOf(const std::string& part)
{
    return static_cast<int>(Converter::str2wstr(part).size());
}

/// Answers the absolute-path question as told.
class RecordingRefiHooks : public RefiImportHooks {
public:
    explicit RecordingRefiHooks(bool allow) : m_allow(allow) {}
    bool allowAbsolutePaths(const std::vector<std::wstring>& paths) override
    {
        // Appended rather than replaced, so a second question would show up as a longer list.
        asked.insert(asked.end(), paths.begin(), paths.end());
        return m_allow;
    }

    std::vector<std::wstring> asked;

private:
    bool m_allow;
};

/// Counts the busy locks held.
class CountingLoadHooks : public ProjectLoadHooks {
public:
    void addLock() override
    {
        // The first counter falls again with removeLock() and shows whether locks and releases
        // balance; the second only rises and shows that a lock was taken at all.
        ++*locks;
        ++*taken;
    }
    void removeLock() override { --*locks; }

    // Shared pointers, because the hooks object is handed away: a test copies the pointers first
    // and can still read the counts after the load.
    std::shared_ptr<int> locks = std::make_shared<int>(0);
    std::shared_ptr<int> taken = std::make_shared<int>(0);
};

class RefiProjectLoaderTest : public XmlTest {
protected:
    // Looks for a piece of a warning, so a test can name the source concerned without repeating
    // the whole message.
    bool hasWarning(const RefiProjectLoader& loader, const std::string& part) const
    {
        for (const std::string& warning : loader.getWarnings()) {
            if (warning.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Each warning is followed by a line end, so a comparison with this string checks the number,
    // the order and the wording of the warnings together; an empty string means that there are
    // none.
    std::string warningsOf(const RefiProjectLoader& loader) const
    {
        std::string all;
        for (const std::string& warning : loader.getWarnings()) {
            all += warning + "\n";
        }
        return all;
    }

    /// A text source whose plain text is the archive entry "sources/<guid>.txt".
    static std::string textSource(int guid, const std::string& name, const std::string& inner)
    {
        return "<TextSource guid=\"" + refiGuid(guid) + "\" name=\"" + name +
               "\" plainTextPath=\"internal://" + refiGuid(guid) + ".txt\">" + inner +
               "</TextSource>\n";
    }

    // Takes two GUIDs, the given one for the selection and the next for its coding, so callers
    // must step by two. The start is the first selected character and the end is the one after the
    // last, as in 4 to 9 for "quick" in "The quick".
    static std::string coding(int guid, int codeGuid, int start, int end)
    {
        return "<PlainTextSelection guid=\"" + refiGuid(guid) + "\" startPosition=\"" +
               std::to_string(start) + "\" endPosition=\"" + std::to_string(end) +
               "\"><Coding guid=\"" + refiGuid(guid + 1) + "\"><CodeRef targetGUID=\"" +
               refiGuid(codeGuid) + "\"/></Coding></PlainTextSelection>";
    }

    /// A coding of the first place of each part in `plain` (selection GUIDs 100, 102, ...), each
    /// with a code of its own, appended to `codes`: "C1" (GUID 1) for the first part, and so on.
    static std::string codePerPart(const std::string& plain, const std::vector<std::string>& parts,
                                   std::string& codes)
    {
        std::string selections;
        // The third part, for example, gets the code "C3" with GUID 3 and a selection with GUID
        // 104. Codes of their own keep overlapping parts from being merged into one coding.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const int code = static_cast<int>(i) + 1;
            codes += "<Code guid=\"" + refiGuid(code) + "\" name=\"C" + std::to_string(code) +
                     "\" isCodable=\"true\"/>";
            const int start = positionOf(plain, parts[i]);
            selections +=
                coding(100 + 2 * static_cast<int>(i), code, start, start + lengthOf(parts[i]));
        }
        return selections;
    }

    /// An archive with the codes and one text source "Interview" (GUID 10) of the plain text
    /// with the selections.
    fs::path interviewArchive(const std::string& name, const std::string& codes,
                              const std::string& selections, const std::string& plain) const
    {
        // The GUID 10 appears twice, in the source's path and in the name of the archive entry;
        // the loader finds the text through this match.
        const std::string qde =
            refiProject(codebook(codes) + "<Sources>" + textSource(10, "Interview", selections) +
                        "</Sources>\n");
        writeZip(
            m_dir / name,
            {{"project.qde", qde}, {"sources/", ""}, {"sources/" + refiGuid(10) + ".txt", plain}});
        return m_dir / name;
    }

    static std::string codebook(const std::string& codes)
    {
        return "<CodeBook><Codes>" + codes + "</Codes></CodeBook>\n";
    }

    // GoogleTest makes a new fixture for each test, so the tests can use the same file names
    // without meeting each other's files.
    TempDir m_dir;
};

}  // namespace

// A code book on its own, without an archive or sources, gives a project that holds the code tree.
// Nesting becomes parent and child, and descriptions become memos.
TEST_F(RefiProjectLoaderTest, CodeBookGivesTheCodeTreeWithColoursAndDescriptions)
{
    const std::string qdc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<CodeBook xmlns=\"urn:QDA-XML:codebook:1.0\" origin=\"other\">\n"
                            "<Codes>\n"
                            "<Code guid=\"" +
                            refiGuid(1) +
                            "\" name=\"Parent \xC3\xA4\" isCodable=\"true\" color=\"#FF0000\">"
                            "<Description>line one\nline two</Description>"
                            "<Code guid=\"" +
                            refiGuid(2) +
                            "\" name=\"Child\" isCodable=\"false\"/></Code>\n"
                            "<Code guid=\"" +
                            refiGuid(3) +
                            "\" name=\"Other\" isCodable=\"true\" color=\"#00ff00\"/>\n"
                            "</Codes>\n"
                            "<Sets><Set guid=\"" +
                            refiGuid(4) + "\" name=\"Set\"/></Sets>\n</CodeBook>\n";
    RefiProjectLoader loader;
    ASSERT_TRUE(loader.loadProject(m_dir.writeFile("book.qdc", qdc)));
    const auto project = loader.getProject();
    // The project is named after the file without its extension.
    EXPECT_EQ(loader.getProjectName(), L"book");

    const auto top = project->getRootCode()->getChildren();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->getName(), L"Parent \u00e4");
    EXPECT_EQ(top[0]->getColourString(), "#FF0000");
    // Written as "#00ff00" in the file: colours come back in capitals.
    EXPECT_EQ(top[1]->getColourString(), "#00FF00");
    ASSERT_EQ(top[0]->getChildCount(), 1);
    const auto child = top[0]->getChild(0);
    EXPECT_EQ(child->getName(), L"Child");
    EXPECT_EQ(child->getColour(), CodeColour::DEFAULT);

    ASSERT_EQ(memos(*top[0]).size(), 1u);
    // The line feed of the description becomes a paragraph separator. "line one" takes the
    // positions 0 to 7 and the separator 8, so the second paragraph starts at 9.
    EXPECT_EQ(memos(*top[0]).front()->getContent(), L"line one\u2029line two");
    EXPECT_EQ(memos(*top[0]).front()->getParaStarts(), (std::vector<int>{0, 9}));
    // A code without a description still gets a memo, which is empty.
    ASSERT_EQ(memos(*child).size(), 1u);
    EXPECT_TRUE(memos(*child).front()->isEmpty());
    EXPECT_TRUE(GroupRegistry::getAllGroups(project).empty()) << "sets of a code book are not read";
    EXPECT_TRUE(loader.getWarnings().empty()) << warningsOf(loader);
}

// The draft namespace ends in 0:4 instead of 1.0 and allows a second list of codes here; the codes
// of that list must not appear in the tree.
TEST_F(RefiProjectLoaderTest, DraftCodeBooksWithSeveralCodeListsLoadTheFirst)
{
    const std::string qdc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<CodeBook xmlns=\"urn:QDA-XML:codebook:0:4\">"
                            "<Codes><Code guid=\"" +
                            refiGuid(1) +
                            "\" name=\"First\" isCodable=\"true\"/></Codes>"
                            "<Codes><Code guid=\"" +
                            refiGuid(2) +
                            "\" name=\"Second\" isCodable=\"true\"/></Codes></CodeBook>";
    RefiProjectLoader loader;
    ASSERT_TRUE(loader.loadProject(m_dir.writeFile("draft.qdc", qdc)));
    const auto top = loader.getProject()->getRootCode()->getChildren();
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]->getName(), L"First");
}

TEST_F(RefiProjectLoaderTest, SelectionsLandOnTheirCharactersWhateverTheLineEnds)
{
    // CR LF line ends and a blank line (both collapsed by the text import), an astral character,
    // a speaker label that becomes a speaker mark, and no line end after the last line.
    const std::string plain = "Anna said hello\r\n\r\nNext \xF0\x9F\x98\x80 line ends\r\n"
                              "Bob: yes indeed\r\nTail \xF0\x9F\x98\x80 end";
    struct Case {
        const char* part;
        std::wstring expected;
    };
    const Case cases[] = {
        {"hello", L"hello"},
        {"line ends", L"line ends"},
        {"\xF0\x9F\x98\x80 line", L"\U0001F600 line"},
        {"yes", L"yes"},
        {"\xF0\x9F\x98\x80 end", L"\U0001F600 end"},
        {"Tail \xF0\x9F\x98\x80", L"Tail \U0001F600"},
    };
    // One code per case, so that overlapping codings stay apart.
    std::vector<std::string> parts;
    // The cases and the selections are built from the same list, so a new case needs no positions
    // worked out by hand.
    for (const Case& c : cases) {
        parts.emplace_back(c.part);
    }
    std::string codes;
    std::string selections = codePerPart(plain, parts, codes);
    // The first GUID after those that codePerPart() used: six parts take 100 to 111, which leaves
    // 112.
    const int guid = 100 + 2 * static_cast<int>(parts.size());
    // A selection that starts inside the speaker label keeps the speaker mark that took the
    // label's place.
    const int label = positionOf(plain, "Bob:");
    codes += "<Code guid=\"" + refiGuid(99) + "\" name=\"Label\" isCodable=\"true\"/>";
    // Runs from the "o" of "Bob:" to the end of "yes". The label and the space after it are
    // replaced by one mark, so the coding must cover that mark and "yes".
    selections += coding(guid, 99, label + 1, label + lengthOf("Bob: yes"));
    RefiProjectLoader loader;
    ASSERT_TRUE(loader.loadProject(interviewArchive("positions.qdpx", codes, selections, plain)))
        << warningsOf(loader);
    const auto all = texts(loader.getProject());
    ASSERT_EQ(all.size(), 1u);
    const auto text = all.front();
    EXPECT_EQ(text->getName(), L"Interview");
    // "Anna said hello" has no colon and stays as it is, while "Bob: " turns into a mark. The two
    // line ends around the blank line give one paragraph separator, so positions behind them shift
    // by more than one character.
    EXPECT_EQ(text->getContent(), L"Anna said hello\u2029Next \U0001F600 line ends\u2029" +
                                      std::wstring(1, PERSON_MARK) + L"yes indeed\u2029Tail " +
                                      L"\U0001F600 end");
    const auto codings = PassageRegistry::getCodings(text);
    std::vector<std::wstring> covered;
    for (const auto& passage : codings) {
        covered.push_back(text->getSubcontent(passage->getRange()));
    }
    // Looked up by content, not by order, since the codings need not come in the order of the
    // cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_NE(std::find(covered.begin(), covered.end(), c.expected), covered.end());
    }
    EXPECT_NE(std::find(covered.begin(), covered.end(), std::wstring(1, PERSON_MARK) + L"yes"),
              covered.end());
    // One coding for each case and one for the label. "Tail" with its emoji and the emoji with
    // "end" share a character, and a merge of the two would lower the count.
    EXPECT_EQ(codings.size(), std::size(cases) + 1);
}

// The project document, the folder and the source's extension are all written in another case than
// the one the loader is asked for, and so is the extension of the archive.
TEST_F(RefiProjectLoaderTest, ArchiveNamesAreMatchedWithoutRegardToCase)
{
    const std::string qde = refiProject("<Sources>" + textSource(10, "T", "") + "</Sources>\n");
    const std::string upperGuid = refiGuid(10);
    // Made on Windows: a backslash between folder and file.
    writeZip(m_dir / "CASE.QDPX",
             {{"PROJECT.QDE", qde},
              {"Sources/" + upperGuid + ".TXT", "some text", "Sources\\" + upperGuid + ".TXT"}});
    RefiProjectLoader loader;
    ASSERT_TRUE(loader.loadProject(m_dir / "CASE.QDPX")) << "the extension is also read so";
    ASSERT_EQ(texts(loader.getProject()).size(), 1u);
    EXPECT_EQ(texts(loader.getProject()).front()->getContent(), L"some text");
}

// A source may carry a rich and a plain text. The rich one is used when it gives text; otherwise
// the plain one is, with a warning; with neither, the source becomes an empty text and its
// selections are counted as skipped.
TEST_F(RefiProjectLoaderTest, ARichTextThatGivesNoTextGivesWayToThePlainText)
{
    const std::string plain = "Anna: one two\nBob: three four";
    // A Word file reduced to its one document part. The namespace is a parameter because Strict
    // and Transitional files differ in it while their elements have the same names.
    const auto wordDocument = [](const std::string& namespaceUri, const std::string& body) {
        return zipPackage(
            {{"word/document.xml", "<w:document xmlns:w=\"" + namespaceUri + "\"><w:body>" + body +
                                       "</w:body></w:document>"}});
    };
    const std::string paragraphs = "<w:p><w:r><w:t>Anna: one two</w:t></w:r></w:p>"
                                   "<w:p><w:r><w:t>Bob: three four</w:t></w:r></w:p>";
    const std::string strict =
        wordDocument("http://purl.oclc.org/ooxml/wordprocessingml/main", paragraphs);
    // A valid document whose single paragraph holds no run, so it can be read but gives no text.
    const std::string blank =
        wordDocument("http://schemas.openxmlformats.org/wordprocessingml/2006/main", "<w:p/>");
    struct Case {
        const char* name;
        std::string docx;
        bool withPlain;
        /// The warning, none for an empty text.
        const char* warning;
        std::wstring content;
        std::size_t codings;
    };
    const std::wstring mark(1, PERSON_MARK);
    // The first two cases expect the same content, and the warning tells them apart: without one,
    // the text came from the Word file.
    const Case cases[] = {
        {"a Strict Word document", strict, true, "", mark + L"one two\u2029" + mark + L"three four",
         4},
        {"an empty Word document beside a plain text", blank, true,
         "Imported from the plain text, since the rich text gave no text: Interview",
         mark + L"one two\u2029" + mark + L"three four", 4},
        {"an empty Word document alone", blank, false,
         "Imported as an empty text, since none of its files gave text: Interview", L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string codes;
        // Positions are taken from the plain text in all cases, also where the rich text is the
        // one imported or where the archive holds no plain text.
        const std::string selections = codePerPart(plain, {"one", "two", "three", "four"}, codes);
        const std::string plainPath =
            c.withPlain ? " plainTextPath=\"internal://" + refiGuid(10) + ".txt\"" : "";
        const std::string qde =
            refiProject(codebook(codes) + "<Sources><TextSource guid=\"" + refiGuid(10) +
                        "\" name=\"Interview\" richTextPath=\"internal://" + refiGuid(10) +
                        ".docx\"" + plainPath + ">" + selections + "</TextSource></Sources>\n");
        std::vector<ZipEntry> entries = {
            {"project.qde", qde}, {"sources/", ""}, {"sources/" + refiGuid(10) + ".docx", c.docx}};
        if (c.withPlain) {
            entries.emplace_back("sources/" + refiGuid(10) + ".txt", plain);
        }
        writeZip(m_dir / "rich.qdpx", entries);
        RefiProjectLoader loader;
        ASSERT_TRUE(loader.loadProject(m_dir / "rich.qdpx")) << loader.getResult().message();
        const std::string expected =
            std::string(c.warning).empty() ? "" : c.warning + std::string("\n");
        // The selections add a second warning only where nothing was imported: all four of them
        // then have no characters to land on.
        EXPECT_EQ(warningsOf(loader), c.codings > 0 || expected.empty()
                                          ? expected
                                          : expected + "REFI_SELECTIONS_SKIPPED \"4\"\n");
        ASSERT_EQ(texts(loader.getProject()).size(), 1u);
        const auto text = texts(loader.getProject()).front();
        EXPECT_EQ(text->getContent(), c.content);
        EXPECT_EQ(PassageRegistry::getCodings(text).size(), c.codings);
    }
}

// Selections count in the plain text while the import takes the rich one, so each position has to
// be carried over. A shift by the size of a block would put the codings on wrong words.
TEST_F(RefiProjectLoaderTest, CodingsLandOnTheirWordsWhereRichAndPlainTextsDifferByABlock)
{
    // Forty paragraphs of words of their own; a block of other text at the start, in the
    // middle or at the end, that only the rich text holds, only the plain text holds, or that
    // each holds in words of its own. The plain text's positions name the coded words.
    const auto paragraphs = [](const std::string& block, const std::vector<std::size_t>& at) {
        std::vector<std::string> all;
        for (int k = 0; k < 40; ++k) {
            // The "z" closes each number, so a search for "alpha1z" cannot stop at "alpha12z".
            // With unique words, the first place found is the one that is meant.
            all.push_back("Paragraph " + std::to_string(k) + " tells of alpha" + std::to_string(k) +
                          "z and then of beta" + std::to_string(k) + "z, as it was.");
        }
        // Inserted from the last place to the first, so the earlier places keep their index: for
        // 0, 20 and 40, the block goes in before 40, then 20, then 0. The places must be given in
        // rising order; 40 appends at the end.
        for (auto place = at.rbegin(); !block.empty() && place != at.rend(); ++place) {
            all.insert(all.begin() + static_cast<std::ptrdiff_t>(*place), block);
        }
        return all;
    };
    // Grows by numbered repeats and is then cut to exactly the size, which may fall inside a word.
    // The words stand uncut at the start as long as the size is no shorter than they are.
    const auto blockOf = [](std::size_t size, const std::string& words) {
        std::string block = words + " ";
        for (int n = 0; block.size() < size; ++n) {
            block += words + " " + std::to_string(n) + ". ";
        }
        return block.substr(0, size);
    };
    // Chosen close to the places of the blocks: paragraph 0 follows one at the start, 19 and 20
    // lie on both sides of the middle, and 39 comes before one at the end. The others lie further
    // away.
    const std::vector<std::string> coded = {"alpha0z",  "beta3z",   "alpha12z",
                                            "beta19z",  "alpha20z", "beta21z",
                                            "alpha33z", "beta39z",  "Paragraph 39 tells"};
    enum class Holder { RICH, PLAIN, BOTH_DIFFERENT };
    // Three sizes, four sets of places and three holders give 36 imports, each of which writes the
    // same archive file anew.
    for (const std::size_t size : {100u, 300u, 1000u}) {
        for (const std::vector<std::size_t>& at :
             std::vector<std::vector<std::size_t>>{{0}, {20}, {40}, {0, 20, 40}}) {
            for (const Holder holder : {Holder::RICH, Holder::PLAIN, Holder::BOTH_DIFFERENT}) {
                SCOPED_TRACE(std::to_string(size) + " characters before paragraph " +
                             std::to_string(at.back()) + (at.size() > 1 ? " and others" : "") +
                             ", held by " +
                             (holder == Holder::RICH    ? "the rich text"
                              : holder == Holder::PLAIN ? "the plain text"
                                                        : "both, in other words"));
                const std::string richBlock =
                    holder == Holder::PLAIN ? "" : blockOf(size, "The recorder was on");
                const std::string plainBlock =
                    holder == Holder::RICH ? "" : blockOf(size, "A note of the typist gammaBz");
                std::string plain;
                for (const std::string& paragraph : paragraphs(plainBlock, at)) {
                    plain += (plain.empty() ? "" : "\n") + paragraph;
                }
                std::string body;
                for (const std::string& paragraph : paragraphs(richBlock, at)) {
                    // Word drops spaces at the border of a run unless they are marked as
                    // preserved, and a block that was cut to its size may end in one.
                    body +=
                        "<w:p><w:r><w:t xml:space=\"preserve\">" + paragraph + "</w:t></w:r></w:p>";
                }
                const std::string docx = zipPackage(
                    {{"word/document.xml",
                      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/"
                      "2006/main\"><w:body>" +
                          body + "</w:body></w:document>"}});
                std::vector<std::string> parts = coded;
                // A tenth code for a word that the rich text does not hold. It is missing from the
                // expected map, so a coding that landed anywhere would make the comparison fail.
                if (!plainBlock.empty()) {
                    parts.emplace_back("gammaBz");
                }
                std::string codes;
                const std::string selections = codePerPart(plain, parts, codes);
                const std::string qde =
                    refiProject(codebook(codes) + "<Sources><TextSource guid=\"" + refiGuid(10) +
                                "\" name=\"Interview\" richTextPath=\"internal://" + refiGuid(10) +
                                ".docx\" plainTextPath=\"internal://" + refiGuid(10) + ".txt\">" +
                                selections + "</TextSource></Sources>\n");
                writeZip(m_dir / "differing.qdpx", {{"project.qde", qde},
                                                    {"sources/", ""},
                                                    {"sources/" + refiGuid(10) + ".docx", docx},
                                                    {"sources/" + refiGuid(10) + ".txt", plain}});
                RefiProjectLoader loader;
                ASSERT_TRUE(loader.loadProject(m_dir / "differing.qdpx"))
                    << loader.getResult().message();
                const auto text = texts(loader.getProject()).at(0);
                // Keyed by the code's name, which is the number of the part, so each word is
                // compared with its own coding and not just with some coding.
                std::map<std::wstring, std::wstring> covered;
                for (const auto& passage : PassageRegistry::getCodings(text)) {
                    covered[passage->getCode()->getName()] =
                        text->getSubcontent(passage->getRange());
                }
                std::map<std::wstring, std::wstring> expected;
                for (std::size_t i = 0; i < coded.size(); ++i) {
                    expected[L"C" + std::to_wstring(i + 1)] = wxString(coded[i]).ToStdWstring();
                }
                EXPECT_EQ(covered, expected);
                // The block's word, where only the plain text holds it, is named as left out.
                const std::string left =
                    plainBlock.empty()
                        ? ""
                        : LoadResult::formatUtf8("REFI_SELECTION_NOT_IN_RICH_TEXT", {"1"}) + "\n";
                EXPECT_EQ(warningsOf(loader), left);
            }
        }
    }
}

// The project names the file in UTF-8, while the archive stores it with the byte 0x81, which is
// "ü" in code page 437. The entry is found only if its name is decoded as that before the two are
// compared. The archive also ends in .zip here instead of .qdpx.
TEST_F(RefiProjectLoaderTest, ASourceNamedInCodePage437ByAnOlderZipToolIsFound)
{
    const std::string qde =
        refiProject("<Sources><TextSource guid=\"" + refiGuid(10) +
                    "\" name=\"M\xC3\xBCller\" plainTextPath=\"internal://Interview "
                    "M\xC3\xBCller 1.txt\"/></Sources>\n");
    writeStoredZip(m_dir / "older.zip",
                   {{"project.qde", qde}, {"sources/Interview M\x81ller 1.txt", "Guten Tag"}});
    RefiProjectLoader loader;
    ASSERT_TRUE(loader.loadProject(m_dir / "older.zip")) << loader.getResult().message();
    EXPECT_TRUE(loader.getWarnings().empty()) << warningsOf(loader);
    ASSERT_EQ(texts(loader.getProject()).size(), 1u);
    EXPECT_EQ(texts(loader.getProject()).front()->getContent(), L"Guten Tag");
}

TEST_F(RefiProjectLoaderTest, HostileArchiveEntriesAreNotWrittenOutside)
{
    // The random part keeps a file left in the temporary folder by another run from being taken
    // for one that this run wrote.
    const std::string evil = "q7-refi-evil-" + fs::unique_path().string() + ".txt";
    const std::string qde = refiProject("<Sources>" + textSource(10, "T", "") + "</Sources>\n");
    writeZip(m_dir / "hostile.qdpx",
             {{"project.qde", qde},
              {"zz/zz/zz/zz/zz/zz/zz/zz/" + evil, "bad", "../../../../../../../../" + evil},
              {"xtmp/" + evil, "bad", "/tmp/" + evil},
              {"yy/yy/yy/yy/yy/yy/yy/yy/" + evil, "bad", "..\\..\\..\\..\\..\\..\\..\\..\\" + evil},
              {"sources/" + refiGuid(10) + ".txt", "fine"}});
    RefiProjectLoader loader;
    ASSERT_TRUE(loader.loadProject(m_dir / "hostile.qdpx")) << warningsOf(loader);
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / evil));
    EXPECT_FALSE(fs::exists(fs::path("/tmp") / evil));
    // Skipped entries are reported under the name they have in the archive, backslashes included.
    EXPECT_TRUE(hasWarning(loader, "../../" + evil)) << warningsOf(loader);
    EXPECT_TRUE(hasWarning(loader, "/tmp/" + evil)) << warningsOf(loader);
    EXPECT_TRUE(hasWarning(loader, "..\\..\\" + evil)) << warningsOf(loader);
    ASSERT_EQ(texts(loader.getProject()).size(), 1u) << "the sound entries are read";
}

// Too large a source is left out with a warning that gives its size, and the load itself still
// succeeds.
TEST_F(RefiProjectLoaderTest, ATextSourceLargerThanAnyTranscriptIsRefusedUnreadWithItsSize)
{
    // An archive of about a megabyte whose source inflates to 1 GiB, and a project document
    // whose rich text beside it is a file of 300 MiB (sparse) while its plain text is small.
    const EnglishTexts english;
    m_dir.writeFile("bomb.qdpx", HostileReaderInputs::archiveInflatingTo(1024));
    // Makes sure that the archive really is small on disk, so that only the inflated size can lead
    // to the refusal.
    ASSERT_LT(boost::filesystem::file_size(m_dir / "bomb.qdpx"), 2u << 20);
    m_dir.writeFile("small.txt", "Anna: hello\n");
    {
        // The unnamed stream creates the file and closes it at once; resize_file() then sets its
        // length without any content being written.
        std::ofstream(m_dir.path() / "huge.rtf");
        boost::filesystem::resize_file(m_dir / "huge.rtf", std::uintmax_t{300} << 20);
    }
    m_dir.writeFile("beside.qde",
                    refiProject("<Sources><TextSource guid=\"" + refiGuid(10) +
                                "\" name=\"Beside\" richTextPath=\"relative://huge.rtf\" "
                                "plainTextPath=\"relative://small.txt\"/></Sources>\n"));
    struct Case {
        const char* file;
        std::string warning;
        std::size_t texts;
    };
    // The expected warnings are built by LoadResult like the real ones, so the test does not
    // depend on their wording. 300 << 20 bytes are shown as 300.0. The archive's one source gives
    // no text, while the project with the small plain text still gives one.
    const Case cases[] = {
        {"bomb.qdpx",
         LoadResult::formatUtf8(
             "REFI_SOURCE_TOO_LARGE",
             {"Interview", "internal://" + refiGuid(1) + ".txt", "1024.0", "64"}),
         0},
        {"beside.qde",
         LoadResult::formatUtf8("REFI_SOURCE_TOO_LARGE",
                                {"Beside", "relative://huge.rtf", "300.0", "64"}),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Taken before the load, so that memory which earlier tests still hold does not count
        // towards the growth. The peak has to be started before the loader runs.
        const std::uint64_t resident = testsupport::residentBytes("VmRSS");
        testsupport::startResidentPeak();
        RefiProjectLoader loader;
        ASSERT_TRUE(loader.loadProject(m_dir / c.file)) << loader.getResult().message();
        EXPECT_LT(testsupport::residentPeakSince(resident), std::uint64_t{64} << 20)
            << "nothing of the source was read";
        EXPECT_TRUE(hasWarning(loader, c.warning)) << warningsOf(loader);
        // One refused file gives one warning and no second message about the same source.
        EXPECT_EQ(loader.getWarnings().size(), 1u) << warningsOf(loader);
        EXPECT_EQ(texts(loader.getProject()).size(), c.texts);
    }
}

// Reading runs aside on a worker and must leave the project alone; filling it happens in small
// steps between which the user can quit. Hooks look at the project from the worker and trigger the
// quits.
TEST_F(RefiProjectLoaderTest, TheFileIsReadAsideAndTheProjectFilledInStepsThatAQuitEnds)
{
    // 2,000 coded selections of one code in a transcript of 2,000 lines.
    std::string plain;
    std::string selections;
    for (int i = 0; i < 2000; ++i) {
        const int start = static_cast<int>(plain.size());
        plain += "Anna: line " + std::to_string(i) + "\n";
        // "Anna: " takes six characters, so each selection covers the word "line" of its own line.
        // The GUIDs run from 1000 to 4999, two for each of the 2,000 selections.
        selections += coding(1000 + 2 * i, 1, start + 6, start + 10);
    }
    const std::string codes = "<Code guid=\"" + refiGuid(1) + "\" name=\"C\" isCodable=\"true\"/>";
    const auto archive = interviewArchive("steps.qdpx", codes, selections, plain);
    struct Case {
        const char* name;
        bool quitWhileReading;
        int quitAtStep;
        bool loads;
    };
    const Case cases[] = {
        {"no quit", false, -1, true},
        {"a quit while the archive is read", true, -1, false},
        {"a quit while the project is filled", false, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedWorkHooks hooks;
        // Either quit is switched off by -1. A quit while reading comes with the first aside run.
        hooks.quitAtAside = c.quitWhileReading ? 1 : -1;
        hooks.quitAtAnswer = c.quitAtStep;
        LongWork reading("", LongWork::OnQuit::STOP);
        reading.setPeriod(std::chrono::milliseconds(0));
        RefiProjectLoader loader;
        // Taken before the load, so that the hooks can look into the project during it and the
        // checks can after an exception.
        const std::shared_ptr<Project> project = loader.getProject();
        const auto countItems = [project] {
            return std::make_pair(DocumentRegistry::getAllTexts(project).size(),
                                  project->getCodes().size());
        };
        // What the project holds as a run aside starts on its worker, and whether it held more
        // when the run ended there.
        std::pair<std::size_t, std::size_t> atAside;
        // Atomic because the hook adds to it on the worker while the test reads it on its own
        // thread.
        std::atomic<int> filledAside{0};
        hooks.onAside = [&atAside, &countItems] { atAside = countItems(); };
        // A run that added a text or a code has changed the pair since its start. Only the count
        // of such runs is kept here; the check follows on the test's thread.
        hooks.afterAside = [&] {
            if (countItems() != atAside) {
                ++filledAside;
            }
        };
        if (c.loads) {
            ASSERT_TRUE(loader.loadProject(archive)) << warningsOf(loader);
            ASSERT_EQ(texts(project).size(), 1u);
            EXPECT_EQ(PassageRegistry::getCodings(texts(project).front()).size(), 2000u);
            // 2000 / 64 is 31, so at least that many answers must come while the selections are
            // put in.
            EXPECT_GE(hooks.stepAnswers, 2000 / 64) << "the window answers between the selections";
        } else {
            EXPECT_THROW(loader.loadProject(archive), WorkStopped);
        }
        EXPECT_GE(hooks.asideRuns, 1);
        EXPECT_EQ(filledAside.load(), 0) << "what runs aside only reads";
        if (c.quitWhileReading) {
            // One aside run, no text and no answer: the filling must not have begun.
            EXPECT_EQ(hooks.asideRuns, 1) << "nothing is read after the quit";
            EXPECT_TRUE(texts(project).empty());
            EXPECT_EQ(hooks.stepAnswers, 0);
        }
        if (c.quitAtStep > 0) {
            EXPECT_EQ(hooks.stepAnswers, c.quitAtStep) << "no step after the quit";
        }
        // Done after the quits as well, since the loader's project exists even when loadProject()
        // throws.
        ProjectRegistry::remove(project);
    }
}

TEST_F(RefiProjectLoaderTest, OversizedOrDamagedArchivesFailCleanly)
{
    const std::string qde = refiProject("<Sources>" + textSource(10, "T", "") + "</Sources>\n");
    // The source holds 1 << 20 equal characters, which is 1,048,576 bytes once inflated although
    // they pack into very little. The three limits below are each set so that one alone is
    // exceeded.
    writeZip(m_dir / "big.qdpx", {{"project.qde", qde},
                                  {"sources/" + refiGuid(10) + ".txt", std::string(1 << 20, 'a')}});
    {
        RefiProjectLoader loader;
        // The limits are, in order, the size of one entry, the size of all together and the number
        // of entries. 64 * 1024 bytes are far less than the source's, while the total and the
        // number would allow the archive.
        loader.setArchiveLimits(64 * 1024, 1 << 30, 100);
        EXPECT_FALSE(loader.loadProject(m_dir / "big.qdpx"));
        EXPECT_EQ(loader.getResult().getKey(), "LOAD_ERROR_REFI_ARCHIVE_ENTRY_TOO_LARGE");
        EXPECT_TRUE(loader.getWarnings().empty()) << "the refusal says it once";
        EXPECT_TRUE(texts(loader.getProject()).empty());
    }
    {
        RefiProjectLoader loader;
        // The entry alone is allowed now, but 512 * 1024 bytes for all together are half of what
        // it needs.
        loader.setArchiveLimits(1 << 30, 512 * 1024, 100);
        EXPECT_FALSE(loader.loadProject(m_dir / "big.qdpx")) << "the total limit counts too";
    }
    {
        RefiProjectLoader loader;
        // The archive has two entries, the project document and the source, so a limit of one
        // refuses it whatever their size.
        loader.setArchiveLimits(1 << 30, 1 << 30, 1);
        EXPECT_FALSE(loader.loadProject(m_dir / "big.qdpx")) << "and the number of entries";
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Nothing at all, something that is no archive, and one that was cut off. A zip file keeps its
    // directory at the end, so the first 200 bytes are without it.
    const Case damaged[] = {
        {"empty.qdpx", ""},
        {"text.qdpx", "this is no zip archive"},
        {"truncated.qdpx", m_dir.readFile("big.qdpx").substr(0, 200)},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        RefiProjectLoader loader;
        EXPECT_FALSE(loader.loadProject(m_dir.writeFile(c.name, c.bytes)));
        EXPECT_TRUE(texts(loader.getProject()).empty());
    }
    {
        // A sound archive without a project document has nothing to load and is refused too.
        writeZip(m_dir / "noproject.qdpx", {{"sources/a.txt", "x"}});
        RefiProjectLoader loader;
        EXPECT_FALSE(loader.loadProject(m_dir / "noproject.qdpx"));
    }
}

// The code book before the unknown element is sound. A loader that filled the project while it
// read would leave the code "C" behind; here none may remain after the refusal.
TEST_F(RefiProjectLoaderTest, AnInvalidProjectDocumentLoadsNothing)
{
    const std::string qde =
        refiProject(codebook("<Code guid=\"" + refiGuid(1) + "\" name=\"C\" isCodable=\"true\"/>") +
                    "<Unknown/>\n");
    writeZip(m_dir / "invalid.qdpx", {{"project.qde", qde}});
    RefiProjectLoader loader;
    EXPECT_FALSE(loader.loadProject(m_dir / "invalid.qdpx"));
    EXPECT_FALSE(loader.getProject()->getRootCode()->hasChildren());
}

TEST_F(RefiProjectLoaderTest, SourcePathsAreConfined)
{
    // The archive lies in "inner"; "outside.txt" lies beside that folder.
    fs::create_directory(m_dir / "inner");
    m_dir.writeFile("outside.txt", "outside");
    m_dir.writeFile("inner/beside.txt", "beside");
    const std::string outside = (m_dir / "outside.txt").string();
    // The name carries the GUID, "S1" to "S7", so a warning can be traced back to the kind of path
    // that caused it.
    auto source = [](int guid, const std::string& path) {
        return "<TextSource guid=\"" + refiGuid(guid) + "\" name=\"S" + std::to_string(guid) +
               "\" plainTextPath=\"" + path + "\"/>\n";
    };
    // In order: two internal paths that climb out of the sources, a relative one that climbs out
    // of the archive's folder, one beside the archive, an absolute one, an absolute path written
    // as a relative one, and an unknown scheme. The fourth is read in both cases, the fifth only
    // with permission.
    const std::string qde = refiProject(
        "<Sources>" + source(1, "internal://../../outside.txt") +
        source(2, "internal://../project.qde") + source(3, "relative://../outside.txt") +
        source(4, "relative://beside.txt") + source(5, "absolute://" + outside) +
        source(6, "relative://" + outside) + source(7, "ftp://host/x.txt") + "</Sources>\n");
    writeZip(m_dir / "inner" / "paths.qdpx", {{"project.qde", qde}});

    struct Case {
        bool allowAbsolute;
        std::vector<std::wstring> expectedTexts;
    };
    const Case cases[] = {{false, {L"beside"}}, {true, {L"beside", L"outside"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowAbsolute);
        auto hooks = std::make_unique<RecordingRefiHooks>(c.allowAbsolute);
        // The hook takes over the object, so this pointer can be used only as long as the
        // ScopedHook below is in force.
        RecordingRefiHooks* recorded = hooks.get();
        const ScopedHook refiHooks(&RefiImportHooks::set, std::move(hooks));
        auto loadHooks = std::make_unique<CountingLoadHooks>();
        // Copied before the hooks are moved away; afterwards loadHooks is empty.
        const auto locks = loadHooks->locks;
        const auto taken = loadHooks->taken;
        const ScopedHook loadHooksInForce(&ProjectLoadHooks::set, std::move(loadHooks));
        RefiProjectLoader loader;
        ASSERT_TRUE(loader.loadProject(m_dir / "inner" / "paths.qdpx"));
        std::vector<std::wstring> contents;
        for (const auto& text : texts(loader.getProject())) {
            contents.push_back(text->getContent());
        }
        EXPECT_EQ(contents, c.expectedTexts);
        // The list holds the path once although source 6 names the same file: a relative path is
        // not put to the question, it is refused.
        EXPECT_EQ(recorded->asked, std::vector<std::wstring>{Converter::str2wstr(outside)})
            << "asked once, before anything is read";
        EXPECT_EQ(*taken, 1) << "the busy lock is held while loading";
        EXPECT_EQ(*locks, 0) << "and released afterwards";
        for (const char* name : {"S1", "S2", "S3", "S6", "S7"}) {
            EXPECT_TRUE(hasWarning(loader, std::string("Could not import text: ") + name))
                << name << "\n"
                << warningsOf(loader);
        }
        // The absolute source is the only one whose warning depends on the answer.
        EXPECT_EQ(hasWarning(loader, "Could not import text: S5"), !c.allowAbsolute);
    }
}

// A project with a bit of everything: notes on a code, a text and a selection, two sets of one
// name, a date with a zone, and parts that have no counterpart here and must be named in a
// warning.
TEST_F(RefiProjectLoaderTest, NotesSetsDatesAndWhatCannotBeTakenOver)
{
    const std::string plain = "First paragraph here.\nSecond one.";
    // Note 50 belongs to the first code, 51 to the text, and 52 to the selection from 6 to 15, the
    // word "paragraph". Nothing refers to note 53. Note 51 also carries a coding of its own.
    const std::string body =
        codebook("<Code guid=\"" + refiGuid(1) + "\" name=\"Coded\" isCodable=\"true\">" +
                 "<NoteRef targetGUID=\"" + refiGuid(50) + "\"/></Code>" + "<Code guid=\"" +
                 refiGuid(2) + "\" name=\"Plain\" isCodable=\"true\"/>") +
        "<Variables><Variable guid=\"" + refiGuid(3) +
        "\" name=\"Age\" typeOfVariable=\"Integer\"/></Variables>\n"
        "<Sources>" +
        textSource(10, "Text",
                   "<PlainTextSelection guid=\"" + refiGuid(20) +
                       "\" startPosition=\"6\" endPosition=\"15\" "
                       "creationDateTime=\"2024-03-01T10:00:00+02:00\">"
                       "<NoteRef targetGUID=\"" +
                       refiGuid(52) + "\"/></PlainTextSelection>" + coding(22, 1, 0, 5) +
                       "<NoteRef targetGUID=\"" + refiGuid(51) + "\"/>") +
        "<PictureSource guid=\"" + refiGuid(11) + "\" name=\"Photo\" path=\"internal://p.png\"/>" +
        "</Sources>\n<Notes>" + "<Note guid=\"" + refiGuid(50) + "\" plainTextPath=\"internal://" +
        refiGuid(50) + ".txt\"/>" + "<Note guid=\"" + refiGuid(51) +
        "\" plainTextPath=\"internal://" + refiGuid(51) + ".txt\">" + coding(60, 1, 5, 9) +
        "</Note>" + "<Note guid=\"" + refiGuid(52) + "\" plainTextPath=\"internal://" +
        refiGuid(52) + ".txt\"/>" + "<Note guid=\"" + refiGuid(53) +
        "\" plainTextPath=\"internal://" + refiGuid(53) + ".txt\"/>" + "</Notes>\n<Sets>" +
        "<Set guid=\"" + refiGuid(70) +
        "\" name=\"Twice\"><Description>about\nthe set</Description><MemberCode targetGUID=\"" +
        refiGuid(1) + "\"/><MemberSource targetGUID=\"" + refiGuid(10) + "\"/></Set>" +
        "<Set guid=\"" + refiGuid(71) + "\" name=\"Twice\"/>" + "</Sets>\n";
    writeZip(m_dir / "full.qdpx", {{"project.qde", refiProject(body)},
                                   {"sources/" + refiGuid(10) + ".txt", plain},
                                   {"sources/" + refiGuid(50) + ".txt", "code note"},
                                   {"sources/" + refiGuid(51) + ".txt", "text note\r\n"},
                                   {"sources/" + refiGuid(52) + ".txt", "comment note"},
                                   {"sources/" + refiGuid(53) + ".txt", "nobody's note"}});
    RefiProjectLoader loader;
    ASSERT_TRUE(loader.loadProject(m_dir / "full.qdpx")) << warningsOf(loader);
    const auto project = loader.getProject();
    const auto codes = project->getRootCode()->getChildren();
    ASSERT_EQ(codes.size(), 2u);
    ASSERT_EQ(memos(*codes[0]).size(), 1u);
    EXPECT_EQ(memos(*codes[0]).front()->getContent(), L"code note");
    ASSERT_EQ(memos(*codes[1]).size(), 1u) << "a code without note gets an empty memo";
    EXPECT_TRUE(memos(*codes[1]).front()->isEmpty());

    const auto text = texts(project).at(0);
    ASSERT_EQ(memos(*text).size(), 1u);
    const auto textMemo = memos(*text).front();
    // The line end that closes the note's file is not part of the memo.
    EXPECT_EQ(textMemo->getContent(), L"text note");
    const auto memoCodings = PassageRegistry::getCodings(textMemo);
    ASSERT_EQ(memoCodings.size(), 1u) << "codings inside a note come back";
    // The coding inside the note runs from 5 to 9, counted in the note's text and not in the
    // interview.
    EXPECT_EQ(textMemo->getSubcontent(memoCodings.front()->getRange()), L"note");

    // A selection with a note but without a coding becomes a comment, and the note becomes the
    // comment's memo.
    const auto comments = PassageRegistry::getComments(text, TypeFilter<Passage>());
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(text->getSubcontent(comments.front()->getRange()), L"paragraph");
    ASSERT_EQ(memos(*comments.front()).size(), 1u);
    EXPECT_EQ(memos(*comments.front()).front()->getContent(), L"comment note");
    // Written as 10:00 with an offset of +02:00, which is 08:00 in UTC.
    EXPECT_EQ(LifeCycle::formatUtc(comments.front()->getCreated()), "2024-03-01T08:00:00")
        << "the zone offset is applied";

    const auto groupList = GroupRegistry::getAllGroups(project);
    const std::vector<std::shared_ptr<Group>> groups(groupList.begin(), groupList.end());
    ASSERT_EQ(groups.size(), 2u);
    // Sets are kept apart by their GUID, so two of the same name give two groups.
    EXPECT_EQ(groups[0]->getName(), L"Twice");
    EXPECT_EQ(groups[1]->getName(), L"Twice");
    // The set names a code and a source. The source becomes a member of the group, and the code is
    // what the warning about members of sets speaks of.
    EXPECT_EQ(GroupRegistry::getTextMembers(groups[0]).size(), 1u);
    ASSERT_EQ(memos(*groups[0]).size(), 1u);
    EXPECT_EQ(memos(*groups[0]).front()->getContent(), L"about\u2029the set");
    // The second set has no description and gets a memo all the same, like a code.
    ASSERT_EQ(memos(*groups[1]).size(), 1u);

    EXPECT_TRUE(hasWarning(loader, "Photo")) << warningsOf(loader);
    EXPECT_TRUE(hasWarning(loader, "Variables")) << warningsOf(loader);
    EXPECT_TRUE(hasWarning(loader, "members of sets")) << warningsOf(loader);
    EXPECT_TRUE(hasWarning(loader, "no code, source or selection refers to them"))
        << warningsOf(loader);
}

// The map has one entry for each source character and one more for the end, so that the end of a
// selection can be looked up like its start. Characters that were dropped share the position of
// what follows them or took their place.
TEST_F(RefiProjectLoaderTest, AlignmentMapsEveryPositionMonotonically)
{
    struct Case {
        std::wstring source;
        std::wstring target;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {L"ab", L"ab", {0, 1, 2}},
        {L"a\r\nb", L"a\u2029b", {0, 1, 1, 2, 3}},
        {L"a\n\n\nb\n", L"a\u2029b", {0, 1, 1, 1, 2, 3, 3}},
        {L"1.\tab\n2.\tcd", L"ab\u2029cd", {0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 4, 5}},
        {L"", L"xyz", {0}},
        {L"abc", L"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Converter::wstr2str(c.source));
        EXPECT_EQ(RefiProjectLoader::alignPositions(c.source, c.target), c.expected);
    }
}

// Random edits check two rules that hold whatever the texts are: positions never run backwards,
// and a character reported as held really stands at its position in the target.
TEST_F(RefiProjectLoaderTest,
       AlignmentOfTextsThatDifferInBlocksStaysMonotonicAndHoldsOnlyWhatMatches)
{
    // Texts of few letters (many repeats, few anchors) and of many (unique stretches), edited
    // by blocks that are cut out, put in or replaced, with line ends of either kind.
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t below) {
        // A linear congruential generator in unsigned arithmetic, where the overflow wraps around
        // as intended. The low bits of such a generator repeat quickly, so the lowest eight are
        // dropped. The bound must not be 0.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    const auto randomText = [&](std::size_t length, std::uint32_t letters) {
        std::wstring text;
        for (std::size_t i = 0; i < length; ++i) {
            // Two values more than there are letters: with 3 letters, 0 to 2 give "a" to "c", 3 a
            // space and 4 a line feed.
            const std::uint32_t pick = next(letters + 2);
            text += pick == letters ? L' ' : pick == letters + 1 ? L'\n' : wchar_t(L'a' + pick);
        }
        return text;
    };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // Even rounds use three letters and odd ones 26, which gives texts of many repeats and
        // texts of rare ones in turn.
        const std::uint32_t letters = round % 2 == 0 ? 3 : 26;
        const std::wstring source = randomText(200 + next(3000), letters);
        std::wstring target = source;
        for (std::uint32_t edit = next(4); edit > 0; --edit) {
            // The place may be the end itself, where an edit appends; the cut is limited to what
            // is left behind it.
            const std::size_t at = next(static_cast<std::uint32_t>(target.size() + 1));
            const std::size_t cut = std::min<std::size_t>(next(1200), target.size() - at);
            // One half of the edits cuts and the other only inserts. An edit that cuts and puts in
            // a text replaces a block.
            target.replace(at, next(2) == 0 ? cut : 0, randomText(next(1200), letters));
        }
        // The import turns line feeds into paragraph separators, so the target is given them
        // before the alignment.
        for (wchar_t& c : target) {
            c = c == L'\n' ? L'\u2029' : c;
        }
        const RefiProjectLoader::Alignment aligned = RefiProjectLoader::alignTexts(source, target);
        // One position more than there are characters, for the end, but one held flag for each
        // character only.
        ASSERT_EQ(aligned.map.size(), source.size() + 1);
        ASSERT_EQ(aligned.held.size(), source.size());
        for (std::size_t i = 0; i < aligned.map.size(); ++i) {
            ASSERT_GE(aligned.map[i], i == 0 ? 0 : aligned.map[i - 1]) << i;
            ASSERT_LE(aligned.map[i], static_cast<int>(target.size())) << i;
            // The map's last entry has no character and therefore no flag. A held position at the
            // target's end would read the string's closing null and fail the comparison.
            if (i < source.size() && aligned.held[i]) {
                const wchar_t held = target[static_cast<std::size_t>(aligned.map[i])];
                // A line feed counts as matched when a paragraph separator stands in its place.
                ASSERT_EQ(source[i] == L'\n' ? L'\u2029' : source[i], held) << i;
            }
        }
    }
}

// Labels and times shrink from several characters to one mark, so a selection that lies wholly
// within them would become empty if its borders were only mapped one by one.
TEST_F(RefiProjectLoaderTest, SelectionsOfWrittenTimesAndSpeakerNamesLandOnTheirMarks)
{
    constexpr wchar_t TIMESTAMP = 62581;
    const std::string plain = "Anna: hello #00:01:02# there\nBob: yes indeed";
    struct Case {
        const char* part;
        std::wstring expected;
    };
    // The parts overlap on purpose, such as "Anna" and "Anna:". Each has its own code, so they
    // stay separate codings.
    const Case cases[] = {
        // A written time becomes a timestamp, a speaker label a speaker mark: a selection of
        // either alone selects the mark that took its place.
        {"#00:01:02#", std::wstring(1, TIMESTAMP)},
        {"01:02", std::wstring(1, TIMESTAMP)},
        {"Anna", std::wstring(1, PERSON_MARK)},
        {"Anna:", std::wstring(1, PERSON_MARK)},
        // One that starts on a label keeps the mark that took its place, one that ends inside
        // a label takes the mark in; one that ends or starts at the label's border keeps to
        // its side of the mark.
        {"Bob: yes", std::wstring(1, PERSON_MARK) + L"yes"},
        {"there\nBo", L"there\u2029" + std::wstring(1, PERSON_MARK)},
        {"there\n", L"there"},
        {"yes indeed", L"yes indeed"},
    };
    std::vector<std::string> parts;
    for (const Case& c : cases) {
        parts.emplace_back(c.part);
    }
    std::string codes;
    const std::string selections = codePerPart(plain, parts, codes);
    RefiProjectLoader loader;
    ASSERT_TRUE(loader.loadProject(interviewArchive("marks.qdpx", codes, selections, plain)))
        << warningsOf(loader);
    // Selections that were drawn to a mark count as kept and give no warning.
    EXPECT_TRUE(loader.getWarnings().empty()) << warningsOf(loader);
    const auto text = texts(loader.getProject()).at(0);
    // "Anna: " and "Bob: " each give one mark together with their space, and the time with both
    // its "#" gives another. Checked first, since the expected codings make sense only on this
    // content.
    ASSERT_EQ(text->getContent(), std::wstring(1, PERSON_MARK) + L"hello " +
                                      std::wstring(1, TIMESTAMP) + L" there\u2029" +
                                      std::wstring(1, PERSON_MARK) + L"yes indeed");
    std::map<std::wstring, std::wstring> covered;
    for (const auto& passage : PassageRegistry::getCodings(text)) {
        covered[passage->getCode()->getName()] = text->getSubcontent(passage->getRange());
    }
    int code = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // The codes are numbered in the order of the cases. Looking up a code without a coding
        // gives an empty string, which matches none of the expected ones.
        EXPECT_EQ(covered[L"C" + std::to_wstring(code++)], c.expected);
    }
}

TEST_F(RefiProjectLoaderTest, SelectionsOutsideTheirSourceAreLeftOutAndOnesPastAnEndShortened)
{
    const std::string plain = "The quick brown fox jumps over the lazy dog.";
    // The cases below count on this length: 35 is the start of "lazy dog." only in a text of 44
    // characters.
    ASSERT_EQ(lengthOf(plain), 44);
    struct Case {
        const char* name;
        int start, end;
        /// The coded characters; none when the selection is left out.
        std::optional<std::wstring> coded;
    };
    // Nothing of the first four falls inside the text, or they have no length, so they are left
    // out. The next two are cut to the text: -5 to 9 becomes 0 to 9, and 35 to 100000 becomes 35
    // to 44.
    const Case cases[] = {
        {"after the end", 50, 60, std::nullopt},
        {"before the start", -9, -2, std::nullopt},
        {"ending before it starts", 20, 12, std::nullopt},
        {"empty", 12, 12, std::nullopt},
        {"over the start", -5, 9, L"The quick"},
        {"over the end", 35, 100000, L"lazy dog."},
        {"inside", 4, 9, L"quick"},
    };
    // A code per case, so that no two codings merge when all are read at once.
    std::string codes;
    for (std::size_t i = 1; i <= std::size(cases); ++i) {
        codes += "<Code guid=\"" + refiGuid(static_cast<int>(i)) + "\" name=\"C" +
                 std::to_string(i) + "\" isCodable=\"true\"/>";
    }
    std::string all;
    int dropped = 0;
    int shortened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop variable refers to the array's element itself, so the distance to the first
        // gives its index. With a copy this would not hold.
        const int n = static_cast<int>(&c - cases);
        // Collected for the import after the loop, with GUIDs and a code of each case's own; the
        // single import below reuses GUID 100 and the first code.
        all += coding(100 + 2 * n, 1 + n, c.start, c.end);
        dropped += c.coded ? 0 : 1;
        // A selection that is left out is not counted here even if it reaches past an end, so each
        // one is reported once.
        shortened += c.coded && (c.start < 0 || c.end > 44) ? 1 : 0;
        RefiProjectLoader loader;
        ASSERT_TRUE(loader.loadProject(
            interviewArchive("range.qdpx", codes, coding(100, 1, c.start, c.end), plain)));
        const auto text = texts(loader.getProject()).front();
        ASSERT_EQ(text->getContent(), Converter::str2wstr(plain));
        const auto codings = PassageRegistry::getCodings(text);
        if (!c.coded) {
            // The message is evaluated only when the check fails, that is when there is a first
            // coding to show.
            EXPECT_TRUE(codings.empty()) << text->getSubcontent(codings.front()->getRange());
            EXPECT_EQ(warningsOf(loader), "REFI_SELECTION_SKIPPED \"1\"\n");
        } else {
            ASSERT_EQ(codings.size(), 1u);
            EXPECT_EQ(text->getSubcontent(codings.front()->getRange()), *c.coded);
            const bool fitted = c.start < 0 || c.end > 44;
            // A selection that fits gives no warning, and a single one that was cut is reported in
            // the singular.
            EXPECT_EQ(warningsOf(loader), fitted ? "REFI_SELECTION_SHORTENED \"1\"\n" : "");
        }
    }
    // All of them at once: each kind counted, in the plural.
    RefiProjectLoader loader;
    ASSERT_TRUE(loader.loadProject(interviewArchive("all.qdpx", codes, all, plain)));
    // Seven cases less the four that are left out make three codings.
    EXPECT_EQ(PassageRegistry::getCodings(texts(loader.getProject()).front()).size(),
              std::size(cases) - static_cast<std::size_t>(dropped));
    // Four skipped and two shortened selections give one line for each kind, the skipped ones
    // first.
    EXPECT_EQ(warningsOf(loader), "REFI_SELECTIONS_SKIPPED \"" + std::to_string(dropped) +
                                      "\"\nREFI_SELECTIONS_SHORTENED \"" +
                                      std::to_string(shortened) + "\"\n");
}
