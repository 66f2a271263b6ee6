/*
 * Checks project saving from two sides: the XML text built from an in-memory project, and what
 * comes back when the saved file is loaded or a snapshot of the project is saved. A typical test
 * makes a project through the fixture, fills it with RichProject or the registries, writes it into
 * the fixture's temporary directory and compares whole files as bytes, so a lost item, a different
 * order or a changed time shows as a difference. The fixture's destructor removes the tracked
 * projects from ProjectRegistry, so a project made outside newProject() has to go through track().
 * Snapshot tests first save the live project, then compare the snapshot's file with those bytes,
 * often after changing one of the two.
 */
#include "export/Q7ProjectXmlBuilder.h"

#include "commands/ProjectSnapshotCommand.h"
#include "export/RichProject.h"
#include "import/ProjectFilePrefetch.h"
#include "import/Q7ProjectLoader.h"
#include "import/Q7SchemaResolver.h"
#include "import/XmlTestSupport.h"
#include "support/Prerequisite.h"
#include "support/TempDir.h"
#include "support/data/ProjectComparison.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds the tree and prints it in memory, with no file involved. addProjectElements() has to run
// before the document is printed. The text has plain LF line ends, while writeProjectFile() makes
// them CR LF, so expected texts compared with this result use "\n".
std::string build(const std::shared_ptr<Project>& project)
{
    Q7ProjectXmlBuilder builder(project);
    builder.addProjectElements();
    return Q7ProjectXmlBuilder::printDocument(builder.getDocument());
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

/// The time now as the writer writes item times.
std::string utcNow()
{
    char text[32];
    // The time is taken in UTC because withoutLoadTimes() compares this text directly with the UTC
    // attributes of the written project.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Each field has a fixed width and the largest unit comes first, so comparing two such texts
    // as strings gives their order in time. The result has 19 characters and its terminator, which
    // fits the buffer.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return text;
}

/// The saved project with the item times from `start` on masked: items that the file gives no
/// time get the time of their load.
std::string withoutLoadTimes(const std::string& text, const std::string& start)
{
    // Group 1 holds "created" or "modified" and group 2 the value between the quotes. The
    // expression is a named variable because the iterator below keeps a pointer to it for the
    // whole loop.
    const std::regex stamp("(created|modified)UTC=\"([^\"]*)\"");
    std::string out;
    // Marks the end of what has been copied so far; each round copies the text between the last
    // match and the current one unchanged.
    auto from = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), stamp), end; it != end; ++it) {
        out.append(from, (*it)[0].first);
        // The comparison includes equality, because a load can fall into the same second in which
        // `start` was taken. With a start ending in 10:00:05, a value of 10:00:05 that day becomes
        // "load", while 10:00:04 is an item's own time and stays.
        out += (*it)[2].str() >= start ? (*it)[1].str() + "UTC=\"load\"" : (*it)[0].str();
        from = (*it)[0].second;
    }
    // Copies the rest after the last match, or the whole text when nothing matched.
    out.append(from, text.cend());
    return out;
}

// Keeps the temporary directory and the list of projects to clean up, and offers the load and
// snapshot checks that several tests share. Helpers that return a value use EXPECT or ADD_FAILURE,
// because GoogleTest's ASSERT macros work only in functions returning void.
class Q7ProjectXmlBuilderTest : public XmlTest {
protected:
    // GoogleTest destroys the fixture after each test, also when an ASSERT ended the body early,
    // so the projects leave the registry in that case too and do not reach the next test.
    ~Q7ProjectXmlBuilderTest() override
    {
        for (const auto& project : m_projects) {
            ProjectRegistry::remove(project);
        }
    }
    // Returns the pointer it was given, so a creating call can be wrapped in place. The copy in
    // the list keeps the project alive until the fixture goes, even when the test drops its own
    // pointer.
    std::shared_ptr<Project> track(std::shared_ptr<Project> project)
    {
        m_projects.push_back(project);
        return project;
    }
    std::shared_ptr<Project> newProject() { return track(ProjectRegistry::create()); }

    /// Reads the file into a new project; fails the test when the reader refuses it or has to
    /// fix anything: every range the writer writes lies inside its text.
    std::shared_ptr<Project> load(const boost::filesystem::path& file)
    {
        const std::shared_ptr<Project> project = newProject();
        Q7ProjectLoader loader(project);
        // A failed load is recorded but does not stop the helper: the caller still gets the
        // project, in whatever state the loader left it.
        EXPECT_TRUE(loader.loadProject(file));
        // The streamed message is evaluated only when the expectation fails, that is, when there
        // is at least one warning, so front() is not called on an empty list.
        EXPECT_TRUE(loader.getResult().getWarnings().empty())
            << loader.getResult().getWarnings().front();
        return project;
    }

    /// Takes a snapshot of the project and saves both; returns the snapshot and the source's
    /// file, after checking that the snapshot's file holds the same bytes.
    std::pair<std::shared_ptr<Project>, std::string>
    expectSnapshotSavedAsSource(const std::shared_ptr<Project>& project)
    {
        // Uses the ordinary snapshot; the kind taken for saving is checked at the end by the other
        // helper. fire() makes the snapshot, so the result is asked for only after it.
        const auto command = ProjectSnapshotCommand::create(project);
        command->fire();
        const std::shared_ptr<Project> snapshot = track(command->getSnapShotProject());
        if (!snapshot) {
            ADD_FAILURE() << "no snapshot";
            // Returns an empty pointer and an empty text, so callers check the snapshot with
            // ASSERT_TRUE before they use it.
            return {};
        }
        const auto live = m_dir / "live.q7project";
        const auto copy = m_dir / "snapshot.q7project";
        EXPECT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, live));
        EXPECT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(snapshot, copy));
        const std::string written = readBytes(live);
        EXPECT_EQ(readBytes(copy), written);
        // One call thus covers both kinds of snapshot against the same bytes, though only the
        // ordinary snapshot is returned to the caller.
        expectProjectFileSnapshotSavedAs(project, written);
        return {snapshot, written};
    }

    /// The snapshot that saving takes keeps its codings as records, not registered: its file
    /// must hold the same bytes all the same.
    void expectProjectFileSnapshotSavedAs(const std::shared_ptr<Project>& project,
                                          const std::string& written)
    {
        const auto command = ProjectSnapshotCommand::createForProjectFile(project);
        command->fire();
        const std::shared_ptr<Project> snapshot = track(command->getSnapShotProject());
        // ASSERT ends only this helper; the test that called it goes on with the failure recorded.
        ASSERT_TRUE(snapshot);
        // Makes sure that this really is the kind of snapshot without registered codings. If it
        // had registered them, the byte comparison below would pass without exercising the writing
        // of records.
        for (const auto& text : DocumentRegistry::getAllTexts(snapshot)) {
            EXPECT_TRUE(PassageRegistry::getCodings(text).empty()) << "kept as records";
        }
        const auto copy = m_dir / "project-file-snapshot.q7project";
        EXPECT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(snapshot, copy));
        EXPECT_EQ(readBytes(copy), written);
    }

    // Tests and helpers reuse file names in here, such as "live.q7project", and a later write
    // replaces the earlier file. Bytes needed later are therefore read into a string before the
    // next write.
    TempDir m_dir;
    std::vector<std::shared_ptr<Project>> m_projects;
};

}  // namespace

TEST_F(Q7ProjectXmlBuilderTest, NamespaceIsTheReadersOne)
{
    // Writer and reader hold constants of their own, and a file is only recognised when they
    // agree. Both sides are turned into strings so that characters are compared, not addresses.
    EXPECT_EQ(std::string(Q7ProjectXmlBuilder::V3_NAMESPACE),
              std::string(Q7SchemaResolver::Q7PROJECT_V3_NAMESPACE));
    EXPECT_EQ(std::string(Q7ProjectXmlBuilder::V3_SCHEMA_FILE),
              std::string(Q7SchemaResolver::Q7PROJECT_V3_SCHEMA_FILE));
}

TEST_F(Q7ProjectXmlBuilderTest, EmptyProjectGivesTheBareFile)
{
    // The comment memos of the two special codes are written, empty as they are, so that their
    // times survive a reload.
    const std::string memos = "        <q7:memos>\n"
                              "            <q7:memo createdUTC=\"T\" modifiedUTC=\"T\">\n"
                              "                <q7:content>\n"
                              "                    <q7:p></q7:p>\n"
                              "                </q7:content>\n"
                              "            </q7:memo>\n"
                              "        </q7:memos>\n";
    // The whole file is spelled out, so the order of the sections, the indentation and the empty
    // sections written as self-closing elements are all fixed here. The same memo block stands in
    // both memo sections, one for each special code.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<q7:project xmlns:q7=\"http://q7.example/2026/q7projectV3\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://q7.example/2026/q7projectV3 q7project-V3-project.xsd\">\n"
        "    <q7:version>2026</q7:version>\n"
        "    <q7:projectVersion>3</q7:projectVersion>\n"
        "    <q7:persons/>\n"
        "    <q7:metaInfos/>\n"
        "    <q7:texts/>\n"
        "    <q7:dialogs/>\n"
        "    <q7:codes/>\n"
        "    <q7:groups/>\n"
        "    <q7:allMemos>\n" +
        memos +
        "    </q7:allMemos>\n"
        "    <q7:allAIMemos>\n" +
        memos +
        "    </q7:allAIMemos>\n"
        "</q7:project>\n";
    // The memo times depend on when the test runs, so each value is replaced by the "T" used in
    // the expected text; $1 keeps the attribute's name, so a missing or swapped attribute still
    // fails.
    const std::regex times("(createdUTC|modifiedUTC)=\"[^\"]*\"");
    EXPECT_EQ(std::regex_replace(build(newProject()), times, "$1=\"T\""), expected);
}

TEST_F(Q7ProjectXmlBuilderTest, WritesIdsPlacesResourcesAndOptionalParts)
{
    const std::shared_ptr<Project> project = newProject();
    CodeRegistry::create(project->getRootCode(), L"Parent", -1, false);
    // getRecent() gives the code created last, so it has to be read before the next create() call.
    // Here it keeps the parent, and after the next call it stands for the child.
    const auto parent = CodeRegistry::getRecent();
    CodeRegistry::create(parent, L"Child", -1, false);
    // Paragraphs are joined by one separator character each, so "ab", an empty paragraph and "c"
    // take five positions: a and b at 0 and 1, separators at 2 and 3, c at 4.
    auto first = RichProject::addText(project, L"A", {L"ab", L"", L"c"});
    first->setMediaFile(L"/media/x.mp3");
    auto second = RichProject::addText(project, L"B", {L""});
    // The same media path as the first text: both are expected to refer to the single resource
    // r_1, and no r_2 may appear. The third text has no media file and so no "res" attribute.
    second->setMediaFile(L"/media/x.mp3");
    RichProject::addText(project, L"C", {L"xy"});
    // Position 4 with length 1 is exactly the "c" of the last paragraph, and the recent code is
    // still the child, which gives the expected coding of c_1 at start 4.
    RichProject::code(first, Range(4, 1), CodeRegistry::getRecent());
    PassageRegistry::insert(PassageRegistry::create(first, Range(0, 2)), false);
    // Position 5 equals the length of the text, just behind its last character. That timestamp is
    // expected to be left out, while the one at 0 is written.
    first->bulkInsertTimestamps({{0, Timestamp(0)}, {5, Timestamp(5)}});
    RichProject::addMemo(first, project, {L""});
    AIDialogRegistry::create(L"D1", project, -1, false);
    AIDialogRegistry::create(L"D2", project, -1, false);

    const std::string xml = build(project);
    struct Case {
        const char* part;
        bool present;
    };
    // Each entry is searched in the complete output, so absence means absence anywhere in the
    // file. Parent and child both have pos 0: a code's position counts among the children of its
    // own parent, not among all codes. No text here was given a time offset, so that attribute
    // must not appear.
    const Case cases[] = {
        {"<q7:resource id=\"r_1\" mimetype=\"", true},
        {"title=\"x\" uri=\"/media/x.mp3\"/>", true},
        {"id=\"r_2\"", false},
        {"<q7:text title=\"A\" createdUTC=", true},
        {"id=\"t_0\" res=\"r_1\">", true},
        {"id=\"t_1\" res=\"r_1\">", true},
        {"id=\"t_2\">", true},
        {"<q7:p>ab</q7:p>\n                <q7:p></q7:p>\n                <q7:p>c</q7:p>", true},
        {"<q7:code id=\"c_0\" name=\"Parent\" color=\"", true},
        {"pos=\"0\" createdUTC", true},
        {"<q7:code id=\"c_1\" name=\"Child\" color=\"", true},
        {"pos=\"0\" parent=\"c_0\"", true},
        {"<q7:coding start=\"4\" length=\"1\" createdUTC=", true},
        {"code=\"c_1\"/>", true},
        {"<q7:memos/>", true},
        {"<q7:timestamp pos=\"0\" time=\"00:00:00,000\"/>", true},
        {"pos=\"5\"", false},
        {"<q7:memo ", true},
        {"id=\"dlg_t_0\"", true},
        {"id=\"dlg_t_3\"", true},
        {"<q7:dialog id=\"dlg_1\" name=\"D1\"", true},
        {"<q7:dialog id=\"dlg_2\" name=\"D2\"", true},
        {"timeOffset", false},
        {"q7:allMemos", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(contains(xml, c.part), c.present);
    }
}

TEST_F(Q7ProjectXmlBuilderTest, MediaTimesKeepTheirHoursAndClampBeyondTheGrammar)
{
    struct Case {
        long millis;
        const char* text;
    };
    // 3723456 is 1 hour (3600000), 2 minutes (120000), 3 seconds and 456 milliseconds. Hours do
    // not roll over at 24 or 60. The largest value that fits two hour digits is 359999999; one
    // millisecond more, or any longer time, gives the same text, and a negative time gives zero.
    // The L suffix makes the products long, as 1000 hours is more than a 32-bit int holds.
    const Case cases[] = {
        {-1, "00:00:00,000"},
        {0, "00:00:00,000"},
        {3723456, "01:02:03,456"},
        {60L * 3600 * 1000, "60:00:00,000"},
        {99L * 3600 * 1000 + 59 * 60000 + 59999, "99:59:59,999"},
        {100L * 3600 * 1000, "99:59:59,999"},
        {1000L * 3600 * 1000, "99:59:59,999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.millis);
        EXPECT_EQ(Q7ProjectXmlBuilder::mediaTimeText(c.millis), c.text);
    }
}

TEST_F(Q7ProjectXmlBuilderTest, PersonsOutsideTheWrittenDocumentsAreSkippedWithTheirRanges)
{
    const std::shared_ptr<Project> project = newProject();
    auto text = RichProject::addText(project, L"T", {L"hello"});
    // Created for the project but not added to it, so the writer does not count it among the
    // project's documents. The person below belongs to this text.
    auto stray = DocumentRegistry::createText(L"not inserted", {L"x"}, project);
    const auto person = std::make_shared<Person>(L"Ghost", stray, project);
    PersonRegistry::insert(person, stray, -1, false);
    const auto info = MetaInfoRegistry::createAndInsertPersonMetaInfo(person, project);
    // The range lies in the text that is written but refers to the person who is not. Written
    // alone, it would point to a person missing from the file, so it has to go together with the
    // person.
    PassageRegistry::insert(PassageRegistry::createMetaInfoRange(text, Range(0, 5), info), false);

    // The capture has to exist before the build, as the message is logged while the elements are
    // added.
    XmlLogCapture log;
    const std::string xml = build(project);
    EXPECT_FALSE(contains(xml, "Ghost"));
    EXPECT_FALSE(contains(xml, "q7:metaInfoRange"));
    // The message is compared in full, with the document's id taken at run time because it is not
    // fixed.
    EXPECT_TRUE(log.contains("Skipping person 'Ghost': parent document is not part of the "
                             "exported document set (documentId=" +
                             std::to_string(stray->getId()) + ")"));
}

TEST_F(Q7ProjectXmlBuilderTest, AnchorWithoutSourceIsLeftOutAndOneWithoutDestinationKept)
{
    const std::shared_ptr<Project> project = newProject();
    auto text = RichProject::addText(project, L"T", {L"hello world"});
    const auto kept = std::make_shared<AnchorMetaInfo>(L"kept", project);
    MetaInfoRegistry::insert(kept, -1, false);
    // Anchor and range refer to each other: the range is created with the anchor, and the anchor
    // is then told its range. Positions 0 to 4 are "hello".
    const auto source = PassageRegistry::createMetaInfoRange(text, Range(0, 5), kept);
    PassageRegistry::insert(source, false);
    kept->setSrcMetaInfoRange(source);
    const auto lost = std::make_shared<AnchorMetaInfo>(L"lost", project);
    MetaInfoRegistry::insert(lost, -1, false);
    // The second anchor gets only a destination, at positions 6 to 10, which are "world".
    const auto destination = PassageRegistry::createMetaInfoRange(text, Range(6, 5), lost);
    PassageRegistry::insert(destination, false);
    lost->setDstMetaInfoRange(destination);

    const std::string xml = build(project);
    EXPECT_TRUE(contains(xml, "initialRefString=\"kept\""));
    EXPECT_FALSE(contains(xml, "destMetaInfoRange"));
    EXPECT_FALSE(contains(xml, "initialRefString=\"lost\""));
    // The destination range has to disappear along with its anchor; if it stayed in the text's
    // ranges, it would refer to an anchor that the file does not hold.
    EXPECT_FALSE(contains(xml, "start=\"6\" length=\"5\""));
}

TEST_F(Q7ProjectXmlBuilderTest, CharactersXmlCannotCarryBecomeBlanksAndTheFileLoads)
{
    const std::shared_ptr<Project> project = newProject();
    // Eight characters: the two control characters, the two noncharacters and the lone surrogate
    // are not allowed in XML 1.0, not even as character references. With a blank for each of the
    // five the result is "a b    c", again eight long.
    const std::wstring bad = std::wstring(L"a") + wchar_t(0x01) + L"b" + wchar_t(0x0C) +
                             wchar_t(0xFFFE) + wchar_t(0xFFFF) + wchar_t(0xD800) + L"c";
    // The characters go into a title, a paragraph and, below, a code's name, so attributes and
    // element text are both covered. The tab is allowed in XML and must come back as a tab.
    auto text = RichProject::addText(project, bad, {bad, L"tab\there"});
    text->setTimeOffset(0);
    CodeRegistry::create(project->getRootCode(), bad, -1, false);
    RichProject::ensureComment(text, project);
    RichProject::ensureComment(CodeRegistry::getRecent(), project);
    const auto file = m_dir / "bad.q7project";
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, file));

    const std::shared_ptr<Project> loaded = load(file);
    const auto texts = DocumentRegistry::getAllTexts(loaded);
    ASSERT_EQ(texts.size(), 1u);
    // One blank for each character: every stored position stays valid.
    EXPECT_EQ(texts.front()->getName(), L"a b    c");
    // The content joins the two paragraphs with one paragraph separator, U+2029, so the expected
    // text has this character between them.
    EXPECT_EQ(texts.front()->getContent(),
              std::wstring(L"a b    c") + wchar_t(0x2029) + L"tab\there");
    EXPECT_EQ(CodeRegistry::getAllCodes(loaded).front()->getName(), L"a b    c");
}

TEST_F(Q7ProjectXmlBuilderTest, RichProjectRoundTripsItemByItemAndSavesToTheSameFile)
{
    const std::shared_ptr<Project> project = track(RichProject::build());
    const auto first = m_dir / "first.q7project";
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, first));
    const std::string written = readBytes(first);
    // The file has CR LF line ends, so two LF next to each other would mean a line end written
    // without its CR.
    EXPECT_NE(written.find("\r\n"), std::string::npos);
    EXPECT_EQ(written.find("\n\n"), std::string::npos);

    const std::shared_ptr<Project> loaded = load(first);
    EXPECT_TRUE(projectsEqual(project, loaded));

    // The parts a comparison may not look at closely.
    const auto texts = DocumentRegistry::getAllTexts(loaded);
    ASSERT_EQ(texts.size(), 3u);
    const auto interview = texts.front();
    // An XML parser may turn a raw line break inside an attribute into a blank, so a title of two
    // lines shows whether the break survives writing and reading.
    EXPECT_EQ(interview->getName(), L"Interview 1\nsecond title line");
    EXPECT_EQ(interview->getContent(),
              DocumentRegistry::getAllTexts(project).front()->getContent());
    EXPECT_EQ(interview->getTimeOffset(), -1500);
    EXPECT_EQ(interview->getMediaFile(), L"/nonexistent/media/interview one.mp3");
    // 70 hours and 1 millisecond: the hours go beyond a day and beyond 60, and the last
    // millisecond must not be rounded away.
    EXPECT_EQ(texts.back()->getTimestampsRef().front().second.getMillis(), 70L * 3600 * 1000 + 1);
    EXPECT_EQ(PersonRegistry::getPersons(interview).size(), 2u);
    EXPECT_EQ(AIDialogRegistry::getAllItems(loaded).front()->getLLMsToUse(),
              (std::list<int>{7, 9}));
    const auto group = GroupRegistry::getAllGroups(loaded).front();
    EXPECT_EQ(group->getMember().size(), 3u);

    // Saving the loaded project again tests what the comparison may pass over: ids, order and
    // times all have to come out the same for the bytes to match.
    const auto again = m_dir / "again.q7project";
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(loaded, again));
    EXPECT_EQ(readBytes(again), written);
}

TEST_F(Q7ProjectXmlBuilderTest, ReadingGivesTheSameProjectWhateverIdsAndTitlesTheFileHolds)
{
    // The reader looks codes up by the ids the file gives them, in the parser's own characters,
    // and takes the texts' titles as they stand; the writer writes ids of its own. So a file
    // read and saved again gives the bytes the writer wrote for it, byte for byte.
    const std::shared_ptr<Project> project = track(RichProject::build());
    const auto original = m_dir / "original.q7project";
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, original));
    const std::string written = readBytes(original);
    // Each case starts from the same written file. The pattern's groups can be used in the
    // replacement as $1 and $2.
    const auto replaced = [&written](const char* pattern, const char* by) {
        return std::regex_replace(written, std::regex(pattern), by);
    };
    // These checks make sure that code references occur in the file in both spellings. Without
    // them the renamed cases would test only the ids of the codes and not the lookups by id.
    ASSERT_TRUE(contains(written, "code=\"c_"));
    ASSERT_TRUE(contains(written, "ref=\"c_"));
    // Here the saved file is expected to stay without titles, so neither reader nor writer may
    // make one up. The check below it ensures that the pattern matched at all.
    const std::string untitled = replaced("(<q7:text title=)\"[^\"]*\"", "$1\"\"");
    ASSERT_NE(untitled, written);

    struct Case {
        const char* what;
        std::string file;
        std::string saved;
    };
    // The ids and the attributes that refer to them are renamed by one expression, so the
    // references still resolve: c_12 becomes code-of-this-project-12 in all places. The expected
    // result is the original file, as the writer numbers the codes itself. The literal with the
    // UTF-8 bytes is split before the "d" because that letter is a hexadecimal digit and would be
    // read as part of the escape before it.
    const Case cases[] = {
        {"as the writer wrote it", written, written},
        // Ids in other scripts: one form in the parser's characters, another in UTF-8.
        {"code ids beyond ASCII",
         replaced("(id|code|parent|ref)=\"c_([0-9]+)\"", "$1=\"c\xC3\xB6"
                                                         "d\xC3\xA9_\xE3\x82\xB3_$2\""),
         written},
        {"code ids longer than the writer's, alike in their start",
         replaced("(id|code|parent|ref)=\"c_([0-9]+)\"", "$1=\"code-of-this-project-$2\""),
         written},
        {"every text without a title", untitled, untitled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = m_dir / "read.q7project";
        const auto again = m_dir / "again.q7project";
        {
            // The enclosing block closes the stream, so all bytes are in the file before load()
            // opens it. Binary mode keeps the CR LF line ends as they are.
            std::ofstream out(file.string(), std::ios::binary | std::ios::trunc);
            out << c.file;
        }
        const std::shared_ptr<Project> loaded = load(file);
        ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(loaded, again));
        EXPECT_EQ(readBytes(again), c.saved);
        // A large file's tree is built beside the scan that checks its keys and patterns.
        const std::shared_ptr<Project> aside = newProject();
        // The helper load() offers no way to set the threshold, so the loader is used directly
        // here.
        Q7ProjectLoader loader(aside);
        // A threshold of 0 sends even this small file down the path meant for large ones.
        loader.setKeyCheckAsideFrom(0);
        ASSERT_TRUE(loader.loadProject(file));
        // Writes over the file of the first save; the ASSERT keeps the next comparison from
        // reading those older bytes if the write fails.
        ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(aside, again));
        EXPECT_EQ(readBytes(again), c.saved);
    }
}

TEST_F(Q7ProjectXmlBuilderTest, SnapshotIsSavedToTheSameBytesAsItsSource)
{
    // Saving and autosaving write a snapshot of the live project: its file is the live
    // project's own, byte for byte. Besides every kind of item: texts of one title, many codes
    // under one parent, a text coded by all of them out of position order, and the documents of
    // an AI dialog with titles of their own.
    const std::shared_ptr<Project> project = track(RichProject::build());
    const std::shared_ptr<Code> parent = CodeRegistry::getAllCodes(project).front();
    std::vector<std::shared_ptr<Code>> many;
    for (int k = 0; k < 40; ++k) {
        CodeRegistry::create(parent, L"Child " + std::to_wstring(k), -1, false);
        many.push_back(CodeRegistry::getRecent());
    }
    const auto first = RichProject::addText(project, L"Same title", {L"one two three four"});
    const auto second = RichProject::addText(project, L"Second", {L"five six seven eight"});
    // The second text gets the same title after it has been added, so the writer and the snapshot
    // cannot tell the two texts apart by title.
    second->setTitle(L"Same title");
    for (int k = 39; k >= 0; --k) {
        // The codes are applied from the last to the first, with starts that repeat every 12.
        // Codes 3, 15, 27 and 39 all start at 3 with lengths 4, 1, 3 and 5. No two of the 40
        // ranges are equal, and the furthest possible end, 11 + 5 = 16, is inside the 18
        // characters. Equal ranges have a test of their own below.
        RichProject::code(first, Range(k % 12, 1 + k % 5), many[static_cast<std::size_t>(k)]);
    }
    // The first child code is used in both texts, so one code has codings in more than one
    // document.
    RichProject::code(second, Range(0, 4), many.front());

    const auto [snapshot, written] = expectSnapshotSavedAsSource(project);
    ASSERT_TRUE(snapshot);
    EXPECT_NE(written.find("Child 39"), std::string::npos);
    const auto copiedTexts = DocumentRegistry::getAllTexts(snapshot);
    ASSERT_EQ(copiedTexts.size(), DocumentRegistry::getAllTexts(project).size());
    // The text added last is also last in the copy, so this checks that its later title was copied
    // and not the one it was created with.
    EXPECT_EQ(copiedTexts.back()->getName(), L"Same title");
}

TEST_F(Q7ProjectXmlBuilderTest, SnapshotSharesCharactersButNoChangeCrossesOver)
{
    // The snapshot's documents share their characters with the live ones, and the one a save
    // takes keeps its codings as records. A change to the live project after the snapshot must
    // not reach the file written from it, and a change to the snapshot must not reach the live
    // project, whichever documents they are (texts, memos of texts, codes and comments,
    // documents of AI dialogs).
    const auto fileOf = [this](const std::shared_ptr<Project>& project, const char* name) {
        const auto path = m_dir / name;
        EXPECT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, path));
        return readBytes(path);
    };
    // Gives either kind of snapshot, so the same steps can run for both. The result may be empty
    // and is checked by the caller.
    const auto snapshotOf = [this](const std::shared_ptr<Project>& project, bool forFile) {
        const auto command = forFile ? ProjectSnapshotCommand::createForProjectFile(project)
                                     : ProjectSnapshotCommand::create(project);
        command->fire();
        return track(command->getSnapShotProject());
    };
    const auto appendToAll = [](const std::shared_ptr<Project>& owner, const std::wstring& tail) {
        for (const auto& document : DocumentRegistry::getAllDocuments(owner)) {
            // Empty documents stay as they are; the change goes to those that have characters to
            // share. The loop runs over all documents, not only the texts, so memos and the
            // documents of AI dialogs are changed too.
            if (!document->isEmpty()) {
                document->appendText(tail);
            }
        }
    };
    for (const bool forFile : {false, true}) {
        SCOPED_TRACE(forFile ? "the snapshot of a save" : "the snapshot of an export");
        const std::shared_ptr<Project> project = track(RichProject::build());
        const std::string written = fileOf(project, "live.q7project");
        const std::shared_ptr<Project> snapshot = snapshotOf(project, forFile);
        ASSERT_TRUE(snapshot);
        // Counted before anything is changed. The number of texts is a lower bound, as other
        // documents may share as well. Without this check, full copies would pass the rest of the
        // test and sharing would go untested.
        int shared = 0;
        for (const auto& document : DocumentRegistry::getAllDocuments(snapshot)) {
            shared += document->sharesContent() ? 1 : 0;
        }
        EXPECT_GE(shared, static_cast<int>(DocumentRegistry::getAllTexts(project).size()));

        // The live project is changed in three ways at once: characters of documents, names of
        // codes and positions of codings. The last two are not covered by the sharing of
        // characters.
        appendToAll(project, L" changed live");
        for (const auto& code : CodeRegistry::getAllCodes(project)) {
            code->setName(code->getName() + L" renamed live");
        }
        for (const auto& text : DocumentRegistry::getAllTexts(project)) {
            for (const auto& coding : PassageRegistry::getCodings(text)) {
                coding->move(1);
            }
        }
        // The snapshot is written for the first time only now, after the live project has changed,
        // so it must hold the old state itself.
        EXPECT_EQ(fileOf(snapshot, "snapshot-again.q7project"), written)
            << "the live change reached the snapshot";
        const std::string liveBytes = fileOf(project, "live-changed.q7project");
        // Shows that the changes really are in the live project. If they had been lost, the
        // comparison above would pass for the wrong reason.
        EXPECT_NE(liveBytes.find("changed live"), std::string::npos);
        EXPECT_NE(liveBytes.find("renamed live"), std::string::npos);

        // Now the other direction: a new snapshot of the changed project is first shown to equal
        // it, then changed itself, while the live project's file must keep its bytes.
        const std::shared_ptr<Project> second = snapshotOf(project, forFile);
        ASSERT_TRUE(second);
        EXPECT_EQ(fileOf(second, "second.q7project"), liveBytes);
        appendToAll(second, L" changed copy");
        EXPECT_NE(fileOf(second, "second.q7project").find("changed copy"), std::string::npos);
        EXPECT_EQ(fileOf(project, "live-changed.q7project"), liveBytes)
            << "the snapshot's change reached the live project";
    }
}

TEST_F(Q7ProjectXmlBuilderTest, SnapshotKeepsNestedAndOverlappingCommentsApart)
{
    // The snapshot copies comments as they stand: comments that lie inside, over or right next
    // to each other stay apart (a merge would join them into one), each keeps its memos in their
    // order with their codings, and the assistant's comment keeps its impulse and documents.
    const std::shared_ptr<Project> project = track(RichProject::build());
    const std::shared_ptr<Code> code = CodeRegistry::getAllCodes(project).front();
    const auto text = RichProject::addText(project, L"Comments",
                                           {L"one two three four five six seven eight nine"});
    // Adds a comment with its memos already in place before it is inserted into the text, and
    // returns it so that a memo can be coded afterwards.
    const auto addComment = [&](Range range, const std::vector<std::wstring>& memos) {
        const auto comment = PassageRegistry::create(text, range);
        for (const auto& memo : memos) {
            RichProject::addMemo(comment, project, {memo});
        }
        PassageRegistry::insert(comment, false);
        return comment;
    };
    // The outer comment covers 0 to 19. The nested one, 4 to 8, lies inside it; the overlapping
    // one, 15 to 24, runs past its end; the touching one starts at 25, right behind the
    // overlapping one.
    addComment(Range(0, 20), {L"outer", L"second memo of the outer comment"});
    addComment(Range(4, 5), {L"nested"});
    addComment(Range(15, 10), {L"overlapping"});
    addComment(Range(25, 3), {L"touching"});
    const auto coded = addComment(Range(30, 4), {L"a coded memo"});
    // Positions 2 to 6 of "a coded memo" are the word "coded", so this coding lies in a memo and
    // not in the text itself.
    RichProject::code(coded->getMemos(TypeFilter<Memo>()).front(), Range(2, 5), code);
    // The assistant's comment covers 2 to 31 and so crosses the outer comment, contains three
    // others and ends inside the coded one. Its memos alternate between impulse, marked by the
    // last argument, and answer, so their order matters.
    const auto assistant = PassageRegistry::createAIComment(text, Range(2, 30));
    RichProject::addMemo(assistant, project, {L"first question"}, true);
    RichProject::addMemo(assistant, project, {L"first answer"});
    RichProject::addMemo(assistant, project, {L"second question"}, true);
    RichProject::addMemo(assistant, project, {L"second answer"});
    PassageRegistry::insert(assistant, false);

    const auto [snapshot, written] = expectSnapshotSavedAsSource(project);
    ASSERT_TRUE(snapshot);
    const auto copiedText = DocumentRegistry::getAllTexts(snapshot).back();
    // Five comments and the assistant's one. The filter takes both kinds, and a merge of two
    // neighbours would make the number smaller.
    EXPECT_EQ(PassageRegistry::getComments(copiedText, TypeFilter<Passage>()).size(), 6U);
    EXPECT_NE(written.find("second memo of the outer comment"), std::string::npos);
    EXPECT_EQ(PassageRegistry::getComments(text, TypeFilter<Passage>()).size(), 6U)
        << "the source keeps its comments";
}

TEST_F(Q7ProjectXmlBuilderTest, SavedSnapshotOrdersCodingsOverTheSameCharactersByCodePath)
{
    // The snapshot that saving takes orders a document's codings over the same characters
    // itself, by the path of their codes: whatever order they were made in and however the paths
    // compare, the file is the live project's.
    struct Case {
        const char* name;
        /// Code paths ("parent/child") coded over the same characters, in this order.
        std::vector<std::vector<std::wstring>> paths;
    };
    // The second case has the path p/a beside the code "pa": joining the names without a separator
    // would make the two paths look equal. The third has the name "a" under both x and y, so the
    // parents decide, and there the parents themselves are coded last.
    const Case cases[] = {
        {"top-level codes made out of order", {{L"b"}, {L"c"}, {L"a"}}},
        {"a child beside its parent and a sibling", {{L"p", L"a"}, {L"pa"}, {L"p"}}},
        {"one name under two parents", {{L"y", L"a"}, {L"x", L"a"}, {L"x"}, {L"y"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Project> project = track(RichProject::build());
        const auto text = RichProject::addText(project, L"Ties", {L"one two three four five"});
        // Walks the path from the root, takes a child that already has the name and creates it
        // otherwise. For p/a followed by p, the first path creates both codes and the later one
        // finds the same p again, so no second code of that name is made.
        const auto codeAt = [&](const std::vector<std::wstring>& path) {
            std::shared_ptr<Code> code = project->getRootCode();
            for (const std::wstring& name : path) {
                std::shared_ptr<Code> next;
                for (const auto& child : code->getChildren()) {
                    if (child->getName() == name) {
                        next = child;
                    }
                }
                if (!next) {
                    CodeRegistry::create(code, name, -1, false);
                    // Read right after create(), while the new code is still the most recent one.
                    next = CodeRegistry::getRecent();
                }
                code = next;
            }
            return code;
        };
        for (const auto& path : c.paths) {
            // Both ranges are coded with each code, the later one first. The snapshot therefore
            // has to order by position, "one" at 0 before "two three" at 4, and only then by path
            // among the codings of equal range.
            RichProject::code(text, Range(4, 9), codeAt(path));
            RichProject::code(text, Range(0, 3), codeAt(path));
        }
        const auto [snapshot, written] = expectSnapshotSavedAsSource(project);
        ASSERT_TRUE(snapshot);
    }
}

TEST_F(Q7ProjectXmlBuilderTest, SavedSnapshotKeepsItsCommentsAndMemosWhenTheLiveProjectChanges)
{
    // The snapshot that saving takes keeps comments as records (only those with memos as
    // comments of their own, unregistered) and copies the memos of codes and texts directly.
    // Its file is the live project's, and what the live project does afterwards to comments,
    // their memos and the memos of codes and texts does not reach it.
    const std::shared_ptr<Project> project = track(RichProject::build());
    const auto text = RichProject::addText(project, L"Commented",
                                           {L"one two three four five six seven eight nine"});
    const auto bare = PassageRegistry::create(text, Range(0, 3));
    PassageRegistry::insert(bare, false);
    // Lies over exactly the same characters as the comment without memos. One of the two is kept
    // as a plain record and the other with its memo, and both must appear in the file in the live
    // project's order.
    const auto sameRange = PassageRegistry::create(text, Range(0, 3));
    RichProject::addMemo(sameRange, project, {L"a memo over the same characters"});
    PassageRegistry::insert(sameRange, false);
    const auto withMemos = PassageRegistry::create(text, Range(4, 10));
    const auto commentMemo = RichProject::addMemo(withMemos, project, {L"comment memo"});
    RichProject::addMemo(withMemos, project, {L"second comment memo"});
    PassageRegistry::insert(withMemos, false);
    const auto assistant = PassageRegistry::createAIComment(text, Range(8, 12));
    RichProject::addMemo(assistant, project, {L"a question"}, true);
    PassageRegistry::insert(assistant, false);
    // An assistant's comment without memos, so both kinds of comment occur with and without them.
    const auto bareAssistant = PassageRegistry::createAIComment(text, Range(20, 4));
    PassageRegistry::insert(bareAssistant, false);
    const std::shared_ptr<Code> code = CodeRegistry::getAllCodes(project).front();
    const auto codeMemo = RichProject::addMemo(code, project, {L"code memo"});
    RichProject::addMemo(code, project, {L"code impulse"}, true);
    const auto textMemo = RichProject::addMemo(text, project, {L"text memo"});

    const auto live = m_dir / "live.q7project";
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, live));
    // The reference bytes are taken before the snapshot and before any change, and are kept in a
    // string because the same file is written again at the end.
    const std::string written = readBytes(live);
    // Shows that each sort of memo is in the reference file, so the later comparison really covers
    // them.
    for (const char* part : {"a memo over the same characters", "second comment memo", "a question",
                             "code impulse", "text memo"}) {
        EXPECT_NE(written.find(part), std::string::npos) << part;
    }
    const auto command = ProjectSnapshotCommand::createForProjectFile(project);
    command->fire();
    const std::shared_ptr<Project> snapshot = track(command->getSnapShotProject());
    ASSERT_TRUE(snapshot);
    for (const auto& copy : DocumentRegistry::getAllTexts(snapshot)) {
        EXPECT_TRUE(PassageRegistry::getComments(copy, TypeFilter<Passage>()).empty())
            << "kept as records";
    }

    // Changes of different sorts follow: a comment removed, one moved, memos removed from a
    // comment and from a code, text added to memos of three sorts of owner, and a new comment.
    // Each would show in the snapshot's file if it still looked at the live objects.
    PassageRegistry::remove(bare);
    withMemos->move(2);
    assistant->removeMemo(assistant->getMemos(TypeFilter<Memo>()).front());
    for (const auto& memo : {commentMemo, codeMemo, textMemo}) {
        memo->appendText(L" changed live");
    }
    code->removeMemo(code->getMemos(TypeFilter<Memo>()).back());
    const auto added = PassageRegistry::create(text, Range(30, 2));
    RichProject::addMemo(added, project, {L"a new comment"});
    PassageRegistry::insert(added, false);

    const auto copy = m_dir / "snapshot.q7project";
    // The first time this snapshot is written, so nothing of its file could have been fixed before
    // the changes.
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(snapshot, copy));
    EXPECT_EQ(readBytes(copy), written) << "the live change reached the snapshot";
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, live));
    const std::string changed = readBytes(live);
    // The live project's file must show the changes; otherwise the equality above would say
    // nothing about isolation.
    EXPECT_NE(changed.find("changed live"), std::string::npos);
    EXPECT_NE(changed.find("a new comment"), std::string::npos);
}

TEST_F(Q7ProjectXmlBuilderTest, PersonsComeBackInTheirDocumentsOrder)
{
    // Ben is the text's first person, but Anna speaks first, so the file meets her first.
    const std::shared_ptr<Project> project = newProject();
    const std::wstring mark(1, RichProject::MARK);
    // The mark is a character of its own at the start of each paragraph. Mark, "aa" and the
    // separator make 4 positions, so the first paragraph's range is 0 to 3, and the second, mark
    // and "bb", is 4 to 6.
    const auto text = RichProject::addText(project, L"T", {mark + L"aa", mark + L"bb"});
    const auto ben = std::make_shared<Person>(L"Ben", text, project);
    // The order of these insertions is the order the document keeps. The meta infos are created
    // the other way round, as are the ranges in the text.
    PersonRegistry::insert(ben, text, -1, false);
    const auto anna = std::make_shared<Person>(L"Anna", text, project);
    PersonRegistry::insert(anna, text, -1, false);
    const auto annaInfo = MetaInfoRegistry::createAndInsertPersonMetaInfo(anna, project);
    const auto benInfo = MetaInfoRegistry::createAndInsertPersonMetaInfo(ben, project);
    PassageRegistry::insert(PassageRegistry::createMetaInfoRange(text, Range(0, 4), annaInfo),
                            false);
    PassageRegistry::insert(PassageRegistry::createMetaInfoRange(text, Range(4, 3), benInfo),
                            false);

    const auto file = m_dir / "persons.q7project";
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, file));
    const std::shared_ptr<Project> loaded = load(file);
    std::vector<std::wstring> names;
    for (const auto& person :
         PersonRegistry::getPersons(DocumentRegistry::getAllTexts(loaded).front())) {
        names.push_back(person->getName());
    }
    // The reader has to restore the document's order and cannot simply append persons as they turn
    // up, which would give Anna before Ben.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Ben", L"Anna"}));
}

TEST_F(Q7ProjectXmlBuilderTest, FileIsThePrintedTreeWithCrLfLineEnds)
{
    // The file is printed into the safe write block by block; it must be exactly the tree
    // printed into memory with every line end made CR LF, also where a block boundary falls
    // inside an escaped character or a line end.
    const std::shared_ptr<Project> project = track(RichProject::build());
    std::vector<std::wstring> paragraphs;
    for (int i = 0; i < 8000; ++i) {
        // Every paragraph holds markup characters, quotes, a carriage return, a line feed and
        // characters of two and three UTF-8 bytes, so places where a block boundary could do harm
        // are spread over the whole output.
        paragraphs.push_back(L"line " + std::to_wstring(i) +
                             L" with <markup> & \"quotes\"\r and a break\nin it \u00e4\u20ac");
    }
    RichProject::addText(project, L"Long \"text\"\r\n", paragraphs);

    Q7ProjectXmlBuilder builder(project);
    builder.addProjectElements();
    const tinyxml2::XMLDocument& document = builder.getDocument();
    const std::string printed = Q7ProjectXmlBuilder::printDocument(document);
    // Guards the size of the test data: the output must exceed 524288 bytes, so that a shorter
    // text does not quietly take the block boundaries out of the test.
    ASSERT_GT(printed.size(), 2u * 256 * 1024);
    std::ostringstream streamed;
    Q7ProjectXmlBuilder::printDocument(document, streamed);
    // The two ways of printing, into a string and into a stream, must agree. EXPECT_TRUE is used
    // for such long texts because EXPECT_EQ would print both of them on failure.
    EXPECT_TRUE(streamed.str() == printed);

    std::string expected;
    for (const char c : printed) {
        // The carriage returns in the title and the paragraphs must have been escaped in the
        // printed text. Otherwise a raw CR could not be told from half of a line end, and the
        // conversion "\n" to "\r\n" done here would not describe the file.
        ASSERT_NE(c, '\r');
        if (c == '\n') {
            expected += '\r';
        }
        expected += c;
    }
    const auto file = m_dir / "long.q7project";
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, file));
    EXPECT_TRUE(readBytes(file) == expected);
}

TEST_F(Q7ProjectXmlBuilderTest, XmllintAcceptsWhatTheWriterWrites)
{
    // The shell's own lookup returns a nonzero status when the tool is absent; the test is then
    // skipped instead of failing.
    if (std::system("command -v xmllint > /dev/null 2>&1") != 0) {
        Q7_SKIP_WITHOUT_PREREQUISITE() << "xmllint is not installed";
    }
    const std::shared_ptr<Project> project = track(RichProject::build());
    const auto file = m_dir / "lint.q7project";
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, file));
    // The schema comes from the text built into the resolver and is stored beside the project
    // file, so the check needs neither an installed copy nor the network.
    const auto grammar =
        m_dir.writeFile(Q7ProjectXmlBuilder::V3_SCHEMA_FILE,
                        std::string(Q7SchemaResolver::Q7PROJECT_V3_PROJECT_SCHEMA));
    const auto output = m_dir / "xmllint.txt";
    // The paths are quoted so that blanks in them do not split the arguments. Normal and error
    // output both go to a file, which is read into the failure message if the tool reports an
    // error.
    const std::string command = "xmllint --noout --nonet --schema '" + grammar.string() + "' '" +
                                file.string() + "' > '" + output.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readBytes(output);
}

TEST_F(Q7ProjectXmlBuilderTest, EmptyMemosKeepTheirTimesThroughSaveAndLoad)
{
    // Every kind of memo owner with only its empty comment memo, all from long ago: a reload
    // that made the memos anew would give them the time of the reload.
    const std::shared_ptr<Project> project = newProject();
    ProjectRegistry::ensureSpecialCodeComments(project);
    const auto text = RichProject::addText(project, L"T", {L"hello"});
    CodeRegistry::create(project->getRootCode(), L"C", -1, false);
    const auto code = CodeRegistry::getRecent();
    const auto group = GroupRegistry::create(L"G", project, -1, false);
    group->add(std::static_pointer_cast<Groupable>(text));
    const auto dialog = AIDialogRegistry::create(L"D", project, -1, false);
    std::vector<std::shared_ptr<Memo>> memos;
    // The owners have different classes, so the list's type is written out to turn them all into
    // Memoable pointers. The text comes first, and the last check of the test relies on that.
    for (const std::shared_ptr<Memoable>& owner : std::vector<std::shared_ptr<Memoable>>{
             text, code, group, dialog, project->getMemoCode(), project->getAIMemoCode()}) {
        RichProject::ensureComment(owner, project);
        for (const auto& memo : owner->getMemos(TypeFilter<Memo>())) {
            // Creation and change get different times, so exchanging the two on the way would
            // show.
            memo->setCreated("2001-02-03T04:05:06");
            memo->setModified("2002-03-04T05:06:07");
            memos.push_back(memo);
        }
    }
    // One memo for each of the six owners. The two special codes had theirs made at the start, so
    // this also shows that asking for a comment again adds no second one.
    ASSERT_EQ(memos.size(), 6u);
    const auto file = m_dir / "empty-memos.q7project";
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, file));

    const std::shared_ptr<Project> loaded = load(file);
    // Times are compared only because the option is set here; without it a memo made anew during
    // loading could pass unnoticed.
    EXPECT_TRUE(projectsEqual(project, loaded, ProjectComparisonOptions{.times = true}));
    // Takes only documents whose type is exactly MEMO, so one result means that the text's comment
    // came back once and was not doubled.
    const auto loadedMemos = DocumentRegistry::getAllTexts(loaded).front()->getMemos(
        TypeFilter<Memo>::exact(DataItemType::MEMO));
    ASSERT_EQ(loadedMemos.size(), 1u);
    // The first memo collected is that of the text, the first owner in the list, so both sides are
    // the same memo before and after loading.
    EXPECT_EQ(loadedMemos.front()->getCreatedString(), memos.front()->getCreatedString());
}

TEST_F(Q7ProjectXmlBuilderTest, EveryFixtureReadsAlikeWithItsKeysCheckedAsideOrParsedAhead)
{
    // The list mixes files of the current format with those of older ones, so each kind of input
    // goes through all three ways of reading.
    const boost::filesystem::path fixtures = sourceDir() / "tests" / "import" / "fixtures";
    std::vector<boost::filesystem::path> files = {v3DataDir() / "full.q7project",
                                                  v3DataDir() / "beyond-writer.q7project",
                                                  v3DataDir() / "other-prefix.q7project"};
    for (const char* name : {"v2.q7project", "v1.q7project", "tarvik3.q7a3", "tarvik2.q7"}) {
        files.push_back(fixtures / name);
    }
    // What one way of reading gives: success, warnings and the project as it would be saved. The
    // defaulted comparison takes in all three, so a warning that appears in only one way is a
    // difference too.
    struct Read {
        bool ok = false;
        std::vector<std::string> warnings;
        std::string saved;
        bool operator==(const Read&) const = default;
    };
    // Taken once before the first read, so the times that any of the loads gives to items are not
    // earlier than this and get masked.
    const std::string start = utcNow();
    const auto read = [this, &start](const boost::filesystem::path& file, std::size_t asideFrom,
                                     bool ahead) {
        if (ahead) {
            // Has to start before the loader runs, with the same threshold as the loader gets
            // below.
            ProjectFilePrefetch::start(file, asideFrom);
        }
        const std::shared_ptr<Project> project = newProject();
        Q7ProjectLoader loader(project);
        loader.setKeyCheckAsideFrom(asideFrom);
        Read out;
        out.ok = loader.loadProject(file);
        out.warnings = loader.getResult().getWarnings();
        // The reads may fall into different seconds, so load times are masked before results are
        // compared; times that stand in the file remain and must agree.
        out.saved = withoutLoadTimes(build(project), start);
        return out;
    };
    for (const boost::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        // The largest possible threshold keeps the key check from running aside, and nothing is
        // parsed ahead. This result is the measure for the two others. Warnings are allowed here,
        // as older files may give some, but they must be the same each time.
        const Read whole = read(file, SIZE_MAX, false);
        EXPECT_TRUE(whole.ok);
        EXPECT_TRUE(whole == read(file, 0, false)) << "keys checked aside";
        EXPECT_TRUE(whole == read(file, 0, true)) << "parsed ahead";
    }
}

TEST_F(Q7ProjectXmlBuilderTest, AFileParsedAheadIsReadAgainWhenItChangedOrAnotherIsOpened)
{
    const auto path = m_dir / "p.q7project";
    const auto other = m_dir / "other.q7project";
    boost::filesystem::copy_file(v3DataDir() / "empty.q7project", path);
    boost::filesystem::copy_file(v3DataDir() / "full.q7project", other);
    const std::string start = utcNow();
    // The expected result, from an ordinary load before any parse ahead has been started.
    const std::string full = withoutLoadTimes(build(load(other)), start);

    // Written anew after the parse began: the new content counts.
    ProjectFilePrefetch::start(path);
    // The option is needed because copy_file otherwise fails when the target exists. The parse
    // started above may have seen the old, empty project, so the loader must not use it as it is.
    boost::filesystem::copy_file(other, path, boost::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(withoutLoadTimes(build(load(path)), start), full);

    // A parse of another file is not taken, and goes.
    ProjectFilePrefetch::start(m_dir / "missing.q7project");
    // Started but not loaded: the next load opens the first path, so this parse is waiting for a
    // file that nobody asks for.
    ProjectFilePrefetch::start(other);
    boost::filesystem::remove(other);
    {
        const std::shared_ptr<Project> project = newProject();
        Q7ProjectLoader loader(project);
        EXPECT_TRUE(loader.loadProject(path));
    }
    EXPECT_EQ(ProjectFilePrefetch::take(other), nullptr);

    // A refusal read ahead is the reader's own.
    m_dir.writeFile("bad.q7project", "<q7:project");
    const auto bad = m_dir / "bad.q7project";
    // Loaded with nothing parsed ahead, to get the message that the reader gives on its own for a
    // tag that is not closed.
    Q7ProjectLoader direct(newProject());
    EXPECT_FALSE(direct.loadProject(bad));
    ProjectFilePrefetch::start(bad);
    Q7ProjectLoader ahead(newProject());
    EXPECT_FALSE(ahead.loadProject(bad));
    // The user must see the same message whichever way the file was read, so the texts are
    // compared and not only the failure.
    EXPECT_EQ(ahead.getResult().message(), direct.getResult().message());
    // The parse ahead is kept outside any single loader and so outlives this test's objects;
    // discarding it leaves nothing waiting for the tests that follow.
    ProjectFilePrefetch::discard();
}
