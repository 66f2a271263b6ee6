/*
 * Exports projects to .qdpx archives and .qdc code books, reads them back and compares the result
 * with the original. RefiExport writes the file, RefiProjectLoader or RefiArchive opens it, and
 * the small helpers below reduce codes, memos and codings to plain values, because the imported
 * project consists of new objects that cannot be compared directly. Some differences are expected
 * and pinned down here, such as a code's second memo or a group's code member getting lost. An
 * imported project is registered next to the sample.
 */
#include "export/RefiExport.h"

#include "data/DataItemType.h"
#include "data/TypeFilter.h"
#include "export/RefiExportFixture.h"
#include "import/RefiArchive.h"
#include "import/RefiProjectLoader.h"
#include "import/XmlTestSupport.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The exact filter leaves out related item types and keeps only plain memos. An item without memos
// gives an empty list, while one with an empty memo gives a list holding one empty string.
std::vector<std::wstring> memoContents(const Memoable& item)
{
    std::vector<std::wstring> result;
    for (const auto& memo : item.getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO))) {
        result.push_back(memo->getContent());
    }
    return result;
}

/// Code path -> (colour, memo contents), for the whole tree below the root.
std::map<std::wstring, std::pair<std::string, std::vector<std::wstring>>>
codeTree(const std::shared_ptr<Project>& project)
{
    std::map<std::wstring, std::pair<std::string, std::vector<std::wstring>>> tree;
    for (const auto& code : project->getRootCode()->getDescendants()) {
        // The path is the key, so siblings of the same name would fall together into one entry.
        // Sizes are compared as well as entries for that reason, and the codes a test creates have
        // different names.
        tree[code->getPath()] = {code->getColourString(), memoContents(*code)};
    }
    return tree;
}

/// For each text: (code path, covered characters) of every coding.
std::multimap<std::wstring, std::wstring> codings(const std::shared_ptr<Document>& text)
{
    // A multimap, since one code can cover several passages: Parent holds both "hello" and "Later"
    // in the interview. Comparing two of these also compares the order of the passages within a
    // code, as equal keys stay in the order they were added.
    std::multimap<std::wstring, std::wstring> result;
    for (const auto& coding : PassageRegistry::getCodings(text)) {
        result.emplace(coding->getCode()->getPath(), text->getSubcontent(coding->getRange()));
    }
    return result;
}

class RefiExportTest : public XmlTest {
protected:
    // googletest makes a new fixture object for each test, so the tests do not see one another's
    // files.
    TempDir m_dir;
};

}  // namespace

TEST_F(RefiExportTest,
       TheArchiveHoldsTheProjectDocumentAPlainTextPerSourceAndNoteAndAWordCopyPerSource)
{
    RefiSampleProject sample;
    const auto file = m_dir / "Study.qdpx";
    ASSERT_TRUE(RefiExport::writeProjectArchive(sample.project, file));
    // The work file next to the target must be gone once the export has succeeded.
    EXPECT_FALSE(boost::filesystem::exists(m_dir / "Study.qdpx.q7tmp"));

    RefiArchive archive(file);
    EXPECT_TRUE(archive.getSkippedEntries().empty());
    const auto qde = archive.find("project.qde");
    ASSERT_TRUE(qde);
    const std::string xml = readBytes(*qde);
    // The project gets its name from the archive's file name without the extension, as the export
    // call is given no other name.
    EXPECT_NE(xml.find("name=\"Study\""), std::string::npos);
    EXPECT_TRUE(validatesBuiltIn(xml));
    EXPECT_TRUE(boost::filesystem::is_directory(archive.getFolder() / "sources"));
    std::map<std::string, std::set<std::string>> extensions;
    for (const auto& entry :
         boost::filesystem::directory_iterator(archive.getFolder() / "sources")) {
        // The files are grouped by their stem, which is the GUID. A text therefore has one entry
        // with two extensions, a memo one entry with ".txt" alone.
        extensions[entry.path().stem().string()].insert(entry.path().extension().string());
    }
    EXPECT_EQ(extensions.size(), 6u) << "two texts and four non-empty memos";
    int words = 0;
    for (const auto& [guid, kinds] : extensions) {
        SCOPED_TRACE(guid);
        // The plain text is there for sources and notes alike. Only the two texts add to the count
        // of Word copies.
        EXPECT_EQ(kinds.count(".txt"), 1u);
        words += static_cast<int>(kinds.count(".docx"));
        // The project document names the copy of every source that has one.
        EXPECT_EQ(xml.find("richTextPath=\"internal://" + guid + ".docx\"") != std::string::npos,
                  kinds.count(".docx") == 1);
    }
    EXPECT_EQ(words, 2) << "a Word copy of each text";
    EXPECT_XMLLINT_VALID(m_dir, *qde, Q7SchemaResolver::REFI_QDA_PROJECT_SCHEMA);
}

TEST_F(RefiExportTest, ExportThenImportGivesBackTheProject)
{
    RefiSampleProject sample;
    const auto file = m_dir / "Round trip.qdpx";
    ASSERT_TRUE(RefiExport::writeProjectArchive(sample.project, file));

    RefiProjectLoader loader;
    ASSERT_TRUE(loader.loadProject(file));
    const auto imported = loader.getProject();
    // Of the two memos of a code only the one referenced first comes back; the other is
    // reported.
    ASSERT_EQ(loader.getWarnings().size(), 1u);
    // Parent is the code with two memos. The import reads its first NoteRef, which belongs to memo
    // B, so the note of memo A is left without an owner and causes this warning.
    EXPECT_NE(loader.getWarnings().front().find("no code, source or selection refers to them"),
              std::string::npos);
    EXPECT_EQ(loader.getProjectName(), L"Round trip");

    auto expectedTree = codeTree(sample.project);
    // An empty memo makes no note; the import gives every code without memo an empty one.
    EXPECT_EQ(codeTree(imported).size(), expectedTree.size());
    // Only paths and colours are compared in the loop. The memos are not the same on both sides,
    // and the lines after it state what is expected of them.
    for (const auto& [path, entry] : codeTree(imported)) {
        SCOPED_TRACE(Converter::wstr2str(path));
        ASSERT_EQ(expectedTree.count(path), 1u);
        EXPECT_EQ(entry.first, expectedTree[path].first) << "colour";
    }
    EXPECT_EQ(codeTree(imported)[L"Other"].second, std::vector<std::wstring>{L""});
    EXPECT_EQ(codeTree(imported)[L"Parent \u00e4"].second, std::vector<std::wstring>{L"memo B"})
        << "one note reference of a code is read: the last memo's, written first";

    const auto texts = DocumentRegistry::getAllTexts(imported);
    ASSERT_EQ(texts.size(), 2u);
    const auto text = texts.front();
    EXPECT_EQ(text->getName(), L"Interview");
    // The plain text in the archive spells out "Anna: " and "#00:01:02#". Equal content means that
    // the import has turned both back into single signs, on which the coding positions compared
    // below depend.
    EXPECT_EQ(text->getContent(), sample.text->getContent())
        << "speaker marks and timestamps come back";
    EXPECT_EQ(text->getVisibleTimestamps().size(), 1u);
    EXPECT_EQ(text->getVisibleTimestamps().front().second.getMillis(), 62000);
    EXPECT_EQ(codings(text), codings(sample.text));
    EXPECT_EQ(codings(texts.back()), codings(sample.second));
    // The text had a second, empty memo. It was never written as a note, so only this one returns.
    EXPECT_EQ(memoContents(*text), std::vector<std::wstring>{L"text memo"});
    const auto textMemo = text->getFirstMemo();
    ASSERT_TRUE(textMemo);
    EXPECT_EQ(codings(textMemo), (std::multimap<std::wstring, std::wstring>{
                                     {L"Parent \u00e4" + CODE_PATH_SEP + L"Child", L"memo"}}))
        << "codings inside a memo come back";

    const auto comments = PassageRegistry::getComments(text, TypeFilter<Passage>());
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(text->getSubcontent(comments.front()->getRange()), L"Smile");
    EXPECT_EQ(memoContents(*comments.front()), std::vector<std::wstring>{L"about the smile"});

    const auto groups = GroupRegistry::getAllGroups(imported);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups.front()->getName(), L"Group");
    // The group also held the code Parent. Codes are not written as set members, so the text is
    // the only one to come back.
    EXPECT_EQ(GroupRegistry::getTextMembers(groups.front()).size(), 1u);
    EXPECT_EQ(memoContents(*groups.front()), std::vector<std::wstring>{L"group memo"});
    EXPECT_EQ(groups.back()->getName(), L"Empty");

    // Times come back to the second.
    EXPECT_EQ(text->getCreatedString(), sample.text->getCreatedString());
    // The sample's destructor removes only the sample, so the imported project has to be removed
    // separately.
    ProjectRegistry::remove(imported);
}

TEST_F(RefiExportTest, ACodeBookRoundTripsItsTree)
{
    RefiSampleProject sample;
    const auto file = m_dir / "codes.qdc";
    ASSERT_TRUE(RefiExport::writeCodebook(sample.project, file));
    RefiProjectLoader loader;
    ASSERT_TRUE(loader.loadProject(file));
    auto tree = codeTree(loader.getProject());
    // Parent, Child and Other; the root code is not counted.
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[L"Parent \u00e4"].first, "#FF0000");
    // Nothing is lost here, unlike in the archive, but the two memos come back as one. The blank
    // line between them in the description turns into two paragraph separators, and the line break
    // inside memo A into one.
    EXPECT_EQ(tree[L"Parent \u00e4"].second,
              std::vector<std::wstring>{L"memo A\u2029line two\u2029\u2029memo B"})
        << "the description joins the memos";
}

TEST_F(RefiExportTest, AnUnwritableTargetFailsAndChangesNothing)
{
    RefiSampleProject sample;
    // A directory with the target's name cannot be replaced by the archive. The export has to
    // report that and leave the directory in place.
    boost::filesystem::create_directory(m_dir / "blocked.qdpx");
    EXPECT_FALSE(RefiExport::writeProjectArchive(sample.project, m_dir / "blocked.qdpx"));
    EXPECT_TRUE(boost::filesystem::is_directory(m_dir / "blocked.qdpx"));
    // A missing parent folder is not created by either export; both return false.
    EXPECT_FALSE(RefiExport::writeProjectArchive(sample.project, m_dir / "missing" / "x.qdpx"));
    EXPECT_FALSE(RefiExport::writeCodebook(sample.project, m_dir / "missing" / "x.qdc"));
}

TEST_F(RefiExportTest, TimesWithFractionsAndMemosEndingInABreakComeBackExactly)
{
    constexpr wchar_t TS = RefiSampleProject::TS;
    RefiSampleProject sample;
    // The sample's text has a timestamp on a whole second; this one has one on a fraction too,
    // with a coding of the timestamp alone.
    const auto times = DocumentRegistry::createText(
        L"Times", std::wstring(1, TS) + L" first " + std::wstring(1, TS) + L" second", {0},
        sample.project);
    DocumentRegistry::insert(times, -1, sample.project, false);
    // The second sign is at 8, behind the first sign and the seven characters of " first ". rfind
    // gives its position without counting by hand.
    const int fraction = static_cast<int>(times->getContent().rfind(TS));
    // 156060 ms is 2 minutes 36.06 seconds. If the plain text held whole seconds only, this time
    // would come back as 156000, while 62000 would hide the loss.
    times->bulkInsertTimestamps({{0, Timestamp(62000)}, {fraction, Timestamp(156060)}});
    // A length of 1 covers the sign and nothing else. In the plain text that single character
    // becomes a whole time code, which the import has to shrink back to one position.
    PassageRegistry::insert(std::make_shared<Coding>(times, Range(fraction, 1), sample.other),
                            false);
    // Memos that end in paragraph breaks, one per code.
    const std::wstring memoTexts[] = {L"one break\u2029", L"two breaks\u2029\u2029",
                                      L"\u2029break only"};
    std::vector<std::wstring> names;
    for (const std::wstring& content : memoTexts) {
        // The size is read before the name is added, so the names run from "Memo 0" to "Memo 2".
        names.push_back(L"Memo " + std::to_wstring(names.size()));
        // Each memo gets its own code, because only one memo per code survives the archive.
        sample.memo(RefiSampleProject::code(sample.project->getRootCode(), names.back(), "#000000"),
                    content);
    }

    const auto file = m_dir / "fractions.qdpx";
    ASSERT_TRUE(RefiExport::writeProjectArchive(sample.project, file));
    RefiProjectLoader loader;
    ASSERT_TRUE(loader.loadProject(file));
    const auto imported = loader.getProject();

    // Looked up by name, so the checks do not depend on the order in which the texts are returned.
    std::map<std::wstring, std::shared_ptr<Text>> texts;
    for (const auto& text : DocumentRegistry::getAllTexts(imported)) {
        texts[text->getName()] = text;
    }
    ASSERT_EQ(texts.count(L"Times"), 1u);
    const auto text = texts[L"Times"];
    EXPECT_EQ(text->getContent(), times->getContent());
    std::vector<long> millis;
    for (const auto& [position, timestamp] : text->getVisibleTimestamps()) {
        millis.push_back(timestamp.getMillis());
    }
    EXPECT_EQ(millis, (std::vector<long>{62000, 156060}));
    EXPECT_EQ(codings(text),
              (std::multimap<std::wstring, std::wstring>{{L"Other", std::wstring(1, TS)}}))
        << "a coding of a timestamp alone stays on it";
    // The interview travels in the same archive and shows that a time on a whole second is not
    // disturbed by the fractions in the other text.
    EXPECT_EQ(texts[L"Interview"]->getVisibleTimestamps().front().second.getMillis(), 62000);

    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(Converter::wstr2str(names[i]));
        // The sample's own top-level codes take places 0 and 1, so the new ones start at 2.
        const auto code = imported->getRootCode()->getChild(static_cast<int>(2 + i));
        ASSERT_EQ(code->getName(), names[i]);
        // Breaks at the end and at the start of a memo must come back in the same number; trimming
        // the note's text on either side would fail here.
        EXPECT_EQ(memoContents(*code), std::vector<std::wstring>{memoTexts[i]});
    }
    ProjectRegistry::remove(imported);
}

TEST_F(RefiExportTest, CodingsOnSpeakerMarksAndTimestampsKeepTheirTextAndOverlapsThroughARoundTrip)
{
    constexpr wchar_t TS = RefiSampleProject::TS;
    RefiSampleProject sample;
    // Three turns; each speaker label becomes a speaker mark, and a timestamp closes a turn.
    const auto text = DocumentRegistry::createText(L"Turns",
                                                   L"Anna: hello there " + std::wstring(1, TS) +
                                                       L"\u2029Bob: yes indeed\u2029Anna: fine",
                                                   {0, 20, 36}, sample.project);
    DocumentRegistry::insert(text, -1, sample.project, false);
    // Position 18 is that of the sign in the content as created, behind "Anna: hello there ". As
    // in the sample, the timestamps go in before the detection shortens the speaker labels.
    text->bulkInsertTimestamps({{18, Timestamp(5000)}});
    SpeakerDetection::detectAndInsertPersons(text, 3, nullptr);
    // Both speakers are shown by the same character. The content alone does not tell Anna from
    // Bob.
    const std::wstring mark(1, L'\xF476');
    ASSERT_EQ(text->getContent(), mark + L"hello there " + std::wstring(1, TS) + L"\u2029" + mark +
                                      L"yes indeed\u2029" + mark + L"fine");
    // The search starts at 1 to pass over the first mark. In the finished content this gives bob
    // 15, anna 27 and stamp 13.
    const int bob = static_cast<int>(text->getContent().find(mark, 1));
    const int anna = static_cast<int>(text->getContent().rfind(mark));
    const int stamp = static_cast<int>(text->getContent().find(TS));
    // The positions refer to the content after the detection, and end is exclusive. The name of
    // the code doubles as the name of the case, so it has to be unique.
    struct Case {
        const wchar_t* code;
        int start;
        int end;
    };
    // The ends fall on, just before and just behind the signs that grow in the plain text, where
    // an offset mapped wrongly would move an edge. With "there" at 7 to 11, a blank at 12 and the
    // timestamp at 13, the case ending at stamp - 1 covers "there" alone and the one ending at
    // stamp + 1 covers "there ", blank and timestamp.
    const Case cases[] = {
        {L"starts on a mark", 0, 6},
        {L"after a mark", 1, 6},
        {L"ends on a mark", 7, bob + 1},
        {L"ends before the blank and the timestamp", 7, stamp - 1},
        {L"the mark alone", bob, bob + 1},
        {L"a turn", bob, anna - 1},
        {L"into the next turn", bob + 5, anna + 1},
        {L"the last turn", anna, anna + 5},
        {L"on the timestamp", stamp, stamp + 1},
        {L"up to the timestamp", 7, stamp + 1},
    };
    for (const Case& c : cases) {
        const auto code = RefiSampleProject::code(sample.project->getRootCode(), c.code, "#000000");
        PassageRegistry::insert(
            std::make_shared<Coding>(text, Range(c.start, c.end - c.start), code), false);
    }
    /// Per code the covered characters, and which codings overlap.
    const auto described = [](const std::shared_ptr<Document>& document) {
        std::map<std::wstring, std::wstring> covered;
        std::set<std::pair<std::wstring, std::wstring>> overlaps;
        const auto all = PassageRegistry::getCodings(document);
        for (const auto& coding : all) {
            covered[coding->getCode()->getName()] = document->getSubcontent(coding->getRange());
            for (const auto& other : all) {
                // Comparing the names with less-than records a pair once, whichever coding comes
                // first, and keeps a coding from being paired with itself.
                if (coding->getCode()->getName() < other->getCode()->getName() &&
                    coding->getRange().intersects(other->getRange())) {
                    overlaps.emplace(coding->getCode()->getName(), other->getCode()->getName());
                }
            }
        }
        return std::make_pair(covered, overlaps);
    };
    const auto expected = described(text);
    // Fails when two cases share a name, since the map would then hold fewer entries than there
    // are cases and one of them would go unchecked.
    ASSERT_EQ(expected.first.size(), std::size(cases));

    const auto file = m_dir / "turns.qdpx";
    ASSERT_TRUE(RefiExport::writeProjectArchive(sample.project, file));
    RefiProjectLoader loader;
    ASSERT_TRUE(loader.loadProject(file));
    const auto imported = loader.getProject();
    std::shared_ptr<Text> back;
    for (const auto& candidate : DocumentRegistry::getAllTexts(imported)) {
        // The import also brings back the sample's two texts, so the wanted one is picked by name
        // and stays null when it is missing.
        back = candidate->getName() == L"Turns" ? candidate : back;
    }
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getContent(), text->getContent());
    const auto found = described(back);
    for (const Case& c : cases) {
        SCOPED_TRACE(Converter::wstr2str(c.code));
        EXPECT_EQ(found.first.count(c.code), 1u);
        EXPECT_EQ(Converter::wstr2str(found.first.at(c.code)),
                  Converter::wstr2str(expected.first.at(c.code)));
    }
    // Equal sets also mean that no new overlap has appeared. "ends before the blank and the
    // timestamp" covers 7 to 11 and "on the timestamp" covers 13, so this pair must stay apart.
    EXPECT_EQ(found.second, expected.second) << "every overlap stays an overlap";
    ProjectRegistry::remove(imported);
}
