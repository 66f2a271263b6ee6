/*
 * Writes small project files, loads them through Q7ProjectLoader and checks the project, the
 * result and the warnings that come out. String builders wrap XML fragments into a whole V3 file,
 * the fixture writes it to a temporary directory and loads it into a new project, and the
 * registries are then asked what arrived. The fixture sets counting hooks for the load, so a test
 * can see afterwards whether the busy lock was given back. Tests that need the warnings or the
 * message create the loader themselves, because the load helpers drop it on return.
 */
#include "import/Q7ProjectLoader.h"
#include "utils/Definitions.h"

#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "import/ImportTestSupport.h"
#include "import/ProjectFilePrefetch.h"
#include "import/ProjectLoadHooks.h"
#include "import/XmlTestSupport.h"
#include "support/HostileReaderInputs.h"
#include "support/RecordedWorkHooks.h"
#include "support/TempDir.h"
#include "utils/LongWork.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>

namespace {

/// Counts the busy lock and progress calls of the readers.
class CountingHooks : public ProjectLoadHooks {
public:
    // The number is the count of locks held at the moment, not of calls made, so a balanced load
    // ends at 0 however often it locked.
    void addLock() override { ++(*locks); }
    void removeLock() override { --(*locks); }
    void showProgress(const wxString&, int percent) override { progress->push_back(percent); }

    // Both counters are shared pointers because the hooks object is moved away when it is
    // installed; the fixture keeps copies of the pointers and reads the numbers through them.
    std::shared_ptr<int> locks = std::make_shared<int>(0);
    std::shared_ptr<std::vector<int>> progress = std::make_shared<std::vector<int>>();
};

// The XML fragments for the containers of one file. Cases name just the members they need with
// designated initializers, which must follow the order of declaration, so moving a member here
// breaks the cases that set it. The version has a usable default, and a case sets it only when the
// version itself is under test.
struct Parts {
    std::string persons{};
    std::string metaInfos{};
    std::string texts{};
    std::string codes{};
    std::string groups{};
    std::string version = "3";
    std::string dialogs{};
};

/// A V3 file with the given container contents.
std::string v3File(const Parts& parts)
{
    // The fragments go in without escaping, so a case can pass broken markup on purpose, and
    // ordinary text must arrive already escaped. Each container is written even when its fragment
    // is empty. The dialogs stand between the texts and the codes, although their member comes
    // last in Parts.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<q7:project xmlns:q7=\"http://q7.example/2026/q7projectV3\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://q7.example/2026/q7projectV3 q7project-V3-project.xsd\">"
           "<q7:version>2026</q7:version><q7:projectVersion>" +
           parts.version + "</q7:projectVersion><q7:persons>" + parts.persons +
           "</q7:persons><q7:metaInfos>" + parts.metaInfos + "</q7:metaInfos><q7:texts>" +
           parts.texts + "</q7:texts><q7:dialogs>" + parts.dialogs + "</q7:dialogs><q7:codes>" +
           parts.codes + "</q7:codes><q7:groups>" + parts.groups + "</q7:groups></q7:project>";
}

// The id is used as the title too, so a message that names the text shows the same string
// whichever of the two it takes. The attributes are appended directly after a closing quote and
// must begin with a space, as in " timeOffset=...". Whatever is passed as more follows the content
// element.
std::string text(const std::string& id, const std::string& paragraphs, const std::string& more = "",
                 const std::string& attributes = "")
{
    return "<q7:text id=\"" + id + "\" title=\"" + id + "\"" + attributes + "><q7:content>" +
           paragraphs + "</q7:content>" + more + "</q7:text>";
}

class Q7ProjectLoaderTest : public XmlTest {
protected:
    Q7ProjectLoaderTest()
    {
        auto hooks = std::make_unique<CountingHooks>();
        // The pointers have to be copied before the move below, which leaves the local hooks
        // pointer null.
        m_locks = hooks->locks;
        m_progress = hooks->progress;
        m_hooks.emplace(&ProjectLoadHooks::set, std::move(hooks));
    }
    ~Q7ProjectLoaderTest() override
    {
        // The projects live in a registry reached through static calls, so those a test created
        // are taken out here and do not stay for the next test. The body runs before the members
        // are destroyed, so the counting hooks are still held during the removal.
        for (const auto& project : m_projects) {
            ProjectRegistry::remove(project);
        }
    }

    std::shared_ptr<Project> newProject()
    {
        // Each project is remembered for the destructor, so a test may create one per case without
        // cleaning up itself.
        m_projects.push_back(ProjectRegistry::create());
        return m_projects.back();
    }

    /// Loads the file into a new project; `ok` receives the result.
    std::shared_ptr<Project> load(const boost::filesystem::path& file, bool& ok)
    {
        // The project is returned after a failed load as well, so the caller can check that
        // nothing was left in it. The loader ends with this function, and its result and warnings
        // go with it.
        const std::shared_ptr<Project> project = newProject();
        Q7ProjectLoader loader(project);
        ok = loader.loadProject(file);
        return project;
    }
    std::shared_ptr<Project> loadXml(const std::string& xml, bool& ok)
    {
        // The file name is the same for each call, so a later case in one test overwrites the file
        // of the case before it.
        return load(m_dir.writeFile("p.q7project", xml), ok);
    }

    static bool isEmpty(const std::shared_ptr<Project>& project)
    {
        // All six registries must have nothing for the project. The project's version is not
        // looked at here; the test of malformed numbers compares it separately.
        return DocumentRegistry::getAllTexts(project).empty() &&
               CodeRegistry::getAllCodes(project).empty() &&
               GroupRegistry::getAllGroups(project).empty() &&
               MetaInfoRegistry::getAllItems(project).empty() &&
               AIDialogRegistry::getAllItems(project).empty() &&
               PersonRegistry::getAllItems(project).empty();
    }

    TempDir m_dir;
    std::shared_ptr<int> m_locks;
    std::shared_ptr<std::vector<int>> m_progress;
    std::vector<std::shared_ptr<Project>> m_projects;
    // Optional because it can be filled only in the constructor body, after the counters have been
    // copied. As the last member it is destroyed first, before the counters, the projects and the
    // directory.
    std::optional<ScopedHook<std::unique_ptr<ProjectLoadHooks>>> m_hooks;
};

}  // namespace

TEST_F(Q7ProjectLoaderTest, GenerationComesFromTheNamespace)
{
    using G = Q7ProjectLoader::Generation;
    // The whole namespace decides, not just its last part: the two that end in "tarvik" differ by
    // the year alone, and 2020 gives TARVIK3 while 2013 gives TARVIK2. A namespace of another
    // project format gives UNKNOWN.
    EXPECT_EQ(Q7ProjectLoader::generationOf("http://q7.example/2026/q7projectV3"), G::V3);
    EXPECT_EQ(Q7ProjectLoader::generationOf("http://q7.example/2025/q7projectV2"), G::V2);
    EXPECT_EQ(Q7ProjectLoader::generationOf("http://q7.example/2024/q7projectV1"), G::V1);
    EXPECT_EQ(Q7ProjectLoader::generationOf("http://q7.example/2020/tarvik"), G::TARVIK3);
    EXPECT_EQ(Q7ProjectLoader::generationOf("http://q7.example/2013/tarvik"), G::TARVIK2);
    EXPECT_EQ(Q7ProjectLoader::generationOf("urn:QDA-XML:project:1.0"), G::UNKNOWN);
}

TEST_F(Q7ProjectLoaderTest, ReadsEveryPartOfAFullFile)
{
    // The media file of the fixture's resource lies beside a copy of the file.
    const auto file = m_dir / "full.q7project";
    boost::filesystem::copy_file(v3DataDir() / "full.q7project", file);
    boost::filesystem::create_directories(m_dir / "media");
    // An empty file is enough, since the test compares the path and does not read the media.
    m_dir.writeFile("media/interview.mp3", "");

    bool ok = false;
    const std::shared_ptr<Project> project = load(file, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(*m_locks, 0);
    EXPECT_EQ(project->getVersion(), 3);

    const auto texts = DocumentRegistry::getAllTexts(project);
    ASSERT_EQ(texts.size(), 1u);
    const auto text = texts.front();
    EXPECT_EQ(text->getName(), L"Interview 1");
    // The two paragraph signs in a row show that an empty paragraph between "ab" and "c" is kept
    // as a paragraph of its own.
    EXPECT_EQ(text->getContent(), std::wstring(L"ab") + PAR_CHAR + PAR_CHAR + L"c");
    EXPECT_EQ(text->getTimeOffset(), -1500);
    // The paths are compared as strings, so the "." between the directory and "media" belongs to
    // the expectation: the loaded path is joined but not normalised, and a normalised one would
    // not match.
    EXPECT_EQ(text->getMediaFile(), ((m_dir.path() / ".") / "media/interview.mp3").wstring());
    ASSERT_EQ(text->getTimestampsRef().size(), 2u);
    // This is 99:59:59,999 in milliseconds: 356400000 for the hours, 3540000 for the minutes and
    // 59999 for the rest, 359999999 together. The product starts from a long.
    EXPECT_EQ(text->getTimestampsRef()[1].second.getMillis(), 99L * 3600000 + 59 * 60000 + 59999);
    EXPECT_EQ(text->getStyles().getStyleRanges(Style::EMPHASIS).size(), 1u);
    EXPECT_EQ(PersonRegistry::getPersons(text).front()->getName(), L"Anna \"A\" <B>");

    const auto codes = project->getRootCode()->getChildren();
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0]->getName(), L"Topic");
    EXPECT_EQ(codes[0]->getColourString(), "#FF8000");
    ASSERT_EQ(codes[0]->getChildCount(), 1);
    const auto sub = codes[0]->getChild(0);
    // Compares the pointers, so the coding must refer to the very code object that hangs in the
    // tree and not to an equal copy.
    EXPECT_EQ(PassageRegistry::getCodings(text).front()->getCode(), sub);

    const auto comments = PassageRegistry::getComments(text, TypeFilter<Passage>());
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_EQ(comments.back()->getImpulses().size(), 1u);

    const auto dialogs = AIDialogRegistry::getAllItems(project);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getUserName(), L"Anna");
    EXPECT_EQ(dialogs[0]->getLLMsToUse(), (std::list<int>{7, 9}));
    EXPECT_EQ(dialogs[0]->getDialogText()->getContent(),
              std::wstring(L"Question?") + PAR_CHAR + L"Answer.");
    // The prompt's coding waited for the codes.
    std::shared_ptr<AIMetaInfo> ai;
    std::shared_ptr<AnchorMetaInfo> anchor;
    // The registry gives all kinds of meta information in one list. The first item of each wanted
    // type is kept and later ones do not replace it, so the test does not depend on the order in
    // which the kinds come.
    for (const auto& item : MetaInfoRegistry::getAllItems(project)) {
        ai = ai ? ai : std::dynamic_pointer_cast<AIMetaInfo>(item);
        anchor = anchor ? anchor : std::dynamic_pointer_cast<AnchorMetaInfo>(item);
    }
    ASSERT_TRUE(ai && anchor);
    EXPECT_EQ(PassageRegistry::getCodings(ai->getSystemPromptText()).size(), 1u);
    ASSERT_TRUE(anchor->getSrcMetaInfoRange() && anchor->getDstMetaInfoRange());
    // The anchor leads to the dialog's original text, not to its dialog text, which is a separate
    // document of the same dialog.
    EXPECT_EQ(anchor->getDstMetaInfoRange()->getDocument(), dialogs[0]->getOriginal());

    // Group members: the text, the code and the dialog.
    const auto group = GroupRegistry::getAllGroups(project).front();
    EXPECT_EQ(group->getMember().size(), 3u);
    // Special codes: the memo, and the impulse followed by the comment memo.
    EXPECT_EQ(project->getMemoCode()->getMemos().front()->getContent(), L"About all memos.");
    EXPECT_EQ(project->getAIMemoCode()->getImpulses().size(), 1u);
    EXPECT_EQ(project->getAIMemoCode()->getMemos().size(), 1u);
}

TEST_F(Q7ProjectLoaderTest, InvalidFileLeavesTheProjectEmptyAndReleasesTheLock)
{
    // Starts as the opposite of the expected result, so the check below cannot pass on a flag that
    // the load left untouched.
    bool ok = true;
    const auto project = loadXml(v3File({.texts = "<q7:bogus/>"}), ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(*m_locks, 0);
    EXPECT_TRUE(isEmpty(project));
}

TEST_F(Q7ProjectLoaderTest, MalformedNumbersFailCleanlyWithNothingLeftBehind)
{
    const std::string code = "<q7:code id=\"c_0\" name=\"C\" pos=\"0\"/>";
    struct Case {
        const char* name;
        Parts parts;
    };
    // Each case spoils one number and leaves the rest of the file in order; the coding's code is
    // defined, for example, so that the number is the one reason to refuse the file. The value
    // 99999999999 lies above 2147483647, the largest 32-bit int, and the negative styling length
    // lies as far below the smallest. The time offset needs twenty digits, because a 64-bit number
    // reaches 9223372036854775807.
    const Case cases[] = {
        {"version that is no number", {.texts = text("t_0", "<q7:p>a</q7:p>"), .version = "three"}},
        {"version beyond int", {.texts = text("t_0", "<q7:p>a</q7:p>"), .version = "99999999999"}},
        {"coding start beyond int",
         {.texts = text("t_0", "<q7:p>abc</q7:p>",
                        "<q7:codings><q7:coding start=\"99999999999\" length=\"1\" "
                        "code=\"c_0\"/></q7:codings>"),
          .codes = code}},
        {"styling length beyond int",
         {.texts = text("t_0", "<q7:p>abc</q7:p>",
                        "<q7:stylings><q7:styling start=\"0\" length=\"-99999999999\" "
                        "type=\"bold\"/></q7:stylings>"),
          .codes = code}},
        {"time offset beyond 64 bits",
         {.texts = text("t_0", "<q7:p>a</q7:p>", "", " timeOffset=\"99999999999999999999\""),
          .codes = code}},
        {"code place beyond int",
         {.texts = text("t_0", "<q7:p>a</q7:p>"),
          .codes = "<q7:code id=\"c_0\" name=\"C\" pos=\"99999999999\"/>"}},
        {"model id beyond int",
         {.metaInfos = "<q7:AIMetaInfo id=\"mi_0\" name=\"n\" llmid=\"99999999999\" model=\"m\" "
                       "apiVersion=\"1\" temperature=\"0\"/>",
          .texts = text("t_0", "<q7:p>a</q7:p>")}},
        {"used model beyond int",
         {.texts = text("t_0", "<q7:p>a</q7:p>"),
          .dialogs =
              "<q7:dialog id=\"dlg_1\" name=\"d\" dlgID=\"x\" userName=\"u\">"
              "<q7:llmToUse>99999999999</q7:llmToUse>"
              "<q7:dialogOriginal id=\"dlg_t_0\" title=\"o\"><q7:content/></q7:dialogOriginal>"
              "<q7:dialogText id=\"dlg_t_1\" title=\"t\"><q7:content/></q7:dialogText>"
              "</q7:dialog>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = true;
        XmlLogCapture log;
        std::shared_ptr<Project> project;
        // A failed conversion must come back as a false result and not as an exception that leaves
        // the loader. The project is declared outside because the macro runs its statement in a
        // scope of its own.
        EXPECT_NO_THROW(project = loadXml(v3File(c.parts), ok));
        EXPECT_FALSE(ok);
        EXPECT_EQ(*m_locks, 0);
        EXPECT_TRUE(isEmpty(project));
        // The version stays at 0 even in the cases where the version element itself holds a valid
        // 3 and stands before the bad number, so a failed load does not leave a version behind
        // either.
        EXPECT_EQ(project->getVersion(), 0);
        EXPECT_TRUE(log.contains("Failed to read project file"));
    }
}

TEST_F(Q7ProjectLoaderTest, VersionWithTextAfterTheNumberGivesTheNumber)
{
    // The leading blank is skipped and reading stops at the first character that is no digit, so "
    // 3abc" gives 3. The word "three" in the test above has no digit to start with and makes the
    // load fail.
    bool ok = false;
    const auto project = loadXml(v3File({.version = " 3abc"}), ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(project->getVersion(), 3);
}

TEST_F(Q7ProjectLoaderTest, HostileFilesFailFastAndCleanly)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Entity a is ten characters long, and each of the nine that follow consists of ten references
    // to the one before. So b stands for 100 characters, c for 1000, and j, the one that the
    // paragraph uses, for 10 to the power of 10, from a file of very few bytes.
    std::string laughs = declaration + "<!DOCTYPE q7:project [<!ENTITY a \"aaaaaaaaaa\">";
    const char* previous = "a";
    for (const char* name : {"b", "c", "d", "e", "f", "g", "h", "i", "j"}) {
        laughs += std::string("<!ENTITY ") + name + " \"&" + previous + ";&" + previous + ";&" +
                  previous + ";&" + previous + ";&" + previous + ";&" + previous + ";&" + previous +
                  ";&" + previous + ";&" + previous + ";&" + previous + ";\">";
        // Moves the chain on by one; without it each entity would refer to a and j would be just
        // 100 characters long.
        previous = name;
    }
    // An XML declaration may stand only at the very start, and the DOCTYPE must come between it
    // and the root element. So the declaration that v3File writes is cut off by its length and the
    // one above is used instead. This works as long as both strings have the same length, so they
    // must be changed together.
    laughs += "]>" + v3File({.texts = text("t_0", "<q7:p>&j;</q7:p>")}).substr(declaration.size());
    // The entity x names a file on the local disk. The load must fail rather than place that
    // file's content in the paragraph.
    const std::string external =
        declaration + "<!DOCTYPE q7:project [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" +
        v3File({.texts = text("t_0", "<q7:p>&x;</q7:p>")}).substr(declaration.size());

    for (const std::string& xml : {laughs, external}) {
        bool ok = true;
        const auto start = std::chrono::steady_clock::now();
        const auto project = loadXml(xml, ok);
        EXPECT_FALSE(ok);
        // The time limit tells an early refusal from a load that first expands the text and fails
        // only afterwards; both would return false.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(isEmpty(project));
        EXPECT_EQ(*m_locks, 0);
    }

    // A file of more than the input limit (here with a 1 GiB attribute) is refused before it is
    // read; the file is sparse, so nothing of that size is written.
    const auto huge = m_dir / "huge.q7project";
    {
        // The inner block closes the stream, and so writes out its buffer, before resize_file
        // changes the length of the same file.
        std::ofstream out(huge.string(), std::ios::binary);
        out << declaration << "<q7:project title=\"";
    }
    // The new length is 1073741824 + 64 bytes. The part added reads as zero bytes, and the quote
    // of the title attribute is never closed.
    boost::filesystem::resize_file(huge, (std::uintmax_t{1} << 30) + 64);
    bool ok = true;
    const auto project = load(huge, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(isEmpty(project));
}

TEST_F(Q7ProjectLoaderTest, CodeTreeIsRebuiltFromParentsAndPlaces)
{
    // The children stand before their parent, and "Second" before "First", so neither the parent
    // nor the order among siblings can be taken from the order in the file. Parents have to be
    // resolved once the codes are known, and pos then sorts the children of one parent. The two
    // codes without a parent attribute go below the root, also by pos.
    const std::string codes = "<q7:code id=\"c_2\" name=\"Second\" pos=\"1\" parent=\"c_0\"/>"
                              "<q7:code id=\"c_1\" name=\"First\" pos=\"0\" parent=\"c_0\"/>"
                              "<q7:code id=\"c_0\" name=\"Top\" pos=\"0\"/>"
                              "<q7:code id=\"c_3\" name=\"Empty parent\" pos=\"1\"/>";
    bool ok = false;
    const auto project = loadXml(v3File({.codes = codes}), ok);
    ASSERT_TRUE(ok);
    const auto top = project->getRootCode()->getChildren();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->getName(), L"Top");
    EXPECT_EQ(top[1]->getName(), L"Empty parent");
    ASSERT_EQ(top[0]->getChildCount(), 2);
    EXPECT_EQ(top[0]->getChild(0)->getName(), L"First");
    EXPECT_EQ(top[0]->getChild(1)->getName(), L"Second");
    // Checks the link upwards as well as the list of children, since both have to be set for the
    // tree to hold together. The parent is held weakly and must be locked to be compared.
    EXPECT_EQ(top[0]->getChild(1)->getParent().lock(), top[0]);
    // Every code got its comment memo.
    EXPECT_EQ(top[0]->getMemos().size(), 1u);
    // The whole list is compared, so a step that is missing, repeated or out of order fails the
    // test.
    ASSERT_EQ(*m_progress, (std::vector<int>{0, 25, 50, 75, 100}));
}

TEST_F(Q7ProjectLoaderTest, CodesInACycleOfParentsGoToTheTopLevelWithTheirCodings)
{
    // "Self" names its own id as its parent, and "A" and "B" name each other, so following the
    // parents from any of the three does not lead to the root.
    const std::string codes = "<q7:code id=\"c_0\" name=\"Self\" pos=\"0\" parent=\"c_0\"/>"
                              "<q7:code id=\"c_1\" name=\"A\" pos=\"0\" parent=\"c_2\"/>"
                              "<q7:code id=\"c_2\" name=\"B\" pos=\"0\" parent=\"c_1\"/>";
    // The coding belongs to "B", one of the codes in the cycle, so the test also covers a coding
    // whose code has to be moved.
    const std::string texts =
        text("t_0", "<q7:p>abc def</q7:p>",
             "<q7:codings><q7:coding start=\"0\" length=\"3\" code=\"c_2\"/></q7:codings>");
    XmlLogCapture log;
    const auto project = newProject();
    Q7ProjectLoader loader(project);
    ASSERT_TRUE(loader.loadProject(
        m_dir.writeFile("p.q7project", v3File({.texts = texts, .codes = codes}))));
    EXPECT_TRUE(log.contains("placed at the top level"));
    // The user is told of each code that left its place: the one that names itself, and the
    // first of the cycle, below which the other stays.
    EXPECT_EQ(loader.getResult().getWarnings(),
              (std::vector<std::string>{"LOAD_WARNING_CODE_PARENT_REPLACED \"Self\"",
                                        "LOAD_WARNING_CODE_PARENT_REPLACED \"B\""}));
    // "Self" and "B" hang directly below the root and "A" hangs below "B", so all three must be
    // found as descendants. A cycle left in place would give a smaller number.
    int reachable = 0;
    for (const auto& code : CodeRegistry::getAllCodes(project)) {
        reachable += code->isDescendantOf(project->getRootCode()) ? 1 : 0;
    }
    EXPECT_EQ(reachable, 3);
    const auto coding = PassageRegistry::getCodings(DocumentRegistry::getAllTexts(project).front());
    ASSERT_EQ(coding.size(), 1u);
    EXPECT_TRUE(coding.front()->getCode()->isDescendantOf(project->getRootCode()));
}

TEST_F(Q7ProjectLoaderTest, TimestampsTakeThePlaceholdersWhenTheCountsAgree)
{
    const std::string ts = "\xEF\x91\xB5";  // U+F475, the timestamp placeholder
    struct Case {
        const char* name;
        std::string paragraph;
        std::string stamps;
        std::vector<std::pair<int, long>> expected;
    };
    // In the first case there are two placeholders and two timestamps, so they are paired in
    // order: the placeholders stand at 0 and 2, and the written positions 5 and 9, which lie
    // beyond the three characters, are not used. The time 01:02:03,456 is 3600000 + 120000 + 3456
    // = 3723456. In the second case one placeholder meets two timestamps, so the written positions
    // 1 and 2 apply. The time with a one-digit fraction is loaded as 0, and 61 hours are accepted.
    const Case cases[] = {
        {"by placeholder",
         ts + "a" + ts,
         "<q7:timestamp pos=\"5\" time=\"01:02:03,456\"/><q7:timestamp pos=\"9\" "
         "time=\"00:00:01,000\"/>",
         {{0, 3723456}, {2, 1000}}},
        {"by position",
         ts + "ab",
         "<q7:timestamp pos=\"1\" time=\"00:00:01,5\"/><q7:timestamp pos=\"2\" "
         "time=\"61:00:00,000\"/>",
         {{1, 0}, {2, 61L * 3600000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        const auto project =
            loadXml(v3File({.texts = text("t_0", "<q7:p>" + c.paragraph + "</q7:p>",
                                          "<q7:timestamps>" + c.stamps + "</q7:timestamps>")}),
                    ok);
        ASSERT_TRUE(ok);
        std::vector<std::pair<int, long>> actual;
        for (const auto& [pos, stamp] :
             DocumentRegistry::getAllTexts(project).front()->getTimestampsRef()) {
            // The stamps are reduced to position and milliseconds, so that the lists can be
            // compared whole, order included.
            actual.emplace_back(pos, stamp.getMillis());
        }
        EXPECT_EQ(actual, c.expected);
    }
}

TEST_F(Q7ProjectLoaderTest, SpeakerLabelsOfEarlierWritersBecomeSpeakerMarks)
{
    const std::string persons = "<q7:person id=\"per_0\" name=\"Anna\" document=\"t_0\"/>"
                                "<q7:person id=\"per_1\" name=\"Ben\" document=\"t_0\"/>";
    const std::string metaInfos = "<q7:PersonMetaInfo id=\"mi_0\" person=\"per_0\"/>"
                                  "<q7:PersonMetaInfo id=\"mi_1\" person=\"per_1\"/>";
    // The ranges count the labels: "Anna: Hallo" has 11 characters and its paragraph sign makes
    // 12, so Ben's range starts at 12 and covers the six characters of "Ben:Hi". The labels match
    // the names of the persons that the ranges refer to.
    const std::string texts =
        text("t_0", "<q7:p>Anna: Hallo</q7:p><q7:p>Ben:Hi</q7:p>",
             "<q7:metaInfoRanges><q7:metaInfoRange id=\"mir_0\" start=\"0\" length=\"12\" "
             "metaInfo=\"mi_0\"/><q7:metaInfoRange id=\"mir_1\" start=\"12\" length=\"6\" "
             "metaInfo=\"mi_1\"/></q7:metaInfoRanges>");
    bool ok = false;
    const auto project =
        loadXml(v3File({.persons = persons, .metaInfos = metaInfos, .texts = texts}), ok);
    ASSERT_TRUE(ok);
    const auto loaded = DocumentRegistry::getAllTexts(project).front();
    // "Anna: " with its blank and "Ben:" without one both give way to a single mark, and the blank
    // goes with the label.
    EXPECT_EQ(loaded->getContent(),
              std::wstring(1, PERSON_CHAR) + L"Hallo" + PAR_CHAR + PERSON_CHAR + L"Hi");
    const auto speakers = PersonRegistry::getSpeakerRanges(loaded);
    ASSERT_EQ(speakers.size(), 2u);
    EXPECT_EQ(speakers.front()->getRange().getStart(), 0);
    // Ben's range has moved from 12 to 7, because six characters before it were replaced by one.
    // Ranges that were not shifted along with the text would miss their marks.
    EXPECT_EQ(speakers.back()->getRange().getStart(), 7);
    EXPECT_EQ(PersonRegistry::getPersons(loaded).size(), 2u);
}

TEST_F(Q7ProjectLoaderTest, SpeakerMarksWithoutARangeAreDroppedAndJoinedTurnsKept)
{
    // "M" stands for a speaker mark. A mark strictly inside the range of a speaker whose range
    // starts at a mark is another turn of that speaker and stays, unless the range reaches
    // only onto it; marks at the start of their ranges stay, and so do the marks of a range
    // that does not start at a mark. A mark that no range gives a speaker is dropped: it would
    // show as a bare glyph.
    struct Case {
        const char* name;
        std::wstring content;
        std::vector<std::pair<int, int>> ranges;  // start, length
        std::wstring expected;
    };
    // With {3, 6} the mark at 0 lies outside and goes, while the one at 6 lies inside and stays.
    // With {0, 4} the range covers only the mark itself of the turn at 3, so that mark goes; in
    // "MaaM" the same range keeps the last mark, because the text ends there. The range {2, 8}
    // begins at no mark and not next to one, so the mark at 0 goes, whereas {1, 8} is one
    // character off and is taken to start at 0. The order of the ranges in the file does not
    // matter.
    const Case cases[] = {
        {"a range per mark", L"MaaMbbMcc", {{0, 3}, {3, 3}, {6, 3}}, L"MaaMbbMcc"},
        {"no ranges", L"MaaMbbMcc", {}, L"aabbcc"},
        {"one range over all", L"MaaMbbMcc", {{0, 9}}, L"MaaMbbMcc"},
        {"one range from the second mark", L"MaaMbbMcc", {{3, 6}}, L"aaMbbMcc"},
        {"adjacent ranges, the second over two marks",
         L"MaaMbbMcc",
         {{0, 3}, {3, 6}},
         L"MaaMbbMcc"},
        {"a range reaching one past a mark", L"MaaMbbMcc", {{0, 4}, {6, 3}}, L"MaabbMcc"},
        {"later range listed first", L"MaaMbbMcc", {{3, 6}, {0, 2}}, L"MaaMbbMcc"},
        {"a range that starts at no mark", L"MaaaMbbMcc", {{2, 8}}, L"aaaMbbMcc"},
        {"a range that starts a character after the first mark",
         L"MaaMbbMcc",
         {{1, 8}},
         L"MaaMbbMcc"},
        {"a mark at the end inside", L"MaaM", {{0, 4}}, L"MaaM"},
        {"a mark at the end outside", L"MaaM", {{0, 3}}, L"Maa"},
        {"marks side by side", L"MMMa", {{0, 4}}, L"MMMa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring content = c.content;
        // Each M is replaced, so the case texts cannot use a capital M as an ordinary letter. One
        // character replaces one, so the positions in the table remain valid.
        std::replace(content.begin(), content.end(), L'M', PERSON_CHAR);
        std::string ranges;
        // The ranges all name the same speaker, mi_0, so this test is about which marks stay; the
        // next test covers ranges of two speakers.
        for (std::size_t i = 0; i < c.ranges.size(); ++i) {
            ranges += "<q7:metaInfoRange id=\"mir_" + std::to_string(i) + "\" start=\"" +
                      std::to_string(c.ranges[i].first) + "\" length=\"" +
                      std::to_string(c.ranges[i].second) + "\" metaInfo=\"mi_0\"/>";
        }
        const std::string texts =
            text("t_0", "<q7:p>" + wxString(content).utf8_string() + "</q7:p>",
                 ranges.empty() ? "" : "<q7:metaInfoRanges>" + ranges + "</q7:metaInfoRanges>");
        bool ok = false;
        const auto project =
            loadXml(v3File({.persons = "<q7:person id=\"per_0\" name=\"Anna\" document=\"t_0\"/>",
                            .metaInfos = "<q7:PersonMetaInfo id=\"mi_0\" person=\"per_0\"/>",
                            .texts = texts}),
                    ok);
        ASSERT_TRUE(ok);
        std::wstring expected = c.expected;
        std::replace(expected.begin(), expected.end(), L'M', PERSON_CHAR);
        EXPECT_EQ(DocumentRegistry::getAllTexts(project).front()->getContent(), expected);
    }
}

TEST_F(Q7ProjectLoaderTest, SpeakerRangesALittleOffTheirMarksKeepTheirSpeakers)
{
    // "M" stands for a speaker mark, "|" for a paragraph sign; Anna (A) and Ben (B) take turns.
    // A range that starts a character off its mark, or ends a character late, is that mark's
    // range; a mark that truly has none goes, and the load says so and counts as a change.
    struct Speaker {
        char person;
        int start;
        int length;
        // Needed to compare whole lists of speakers below, which checks person, start, length and
        // order in one step.
        bool operator==(const Speaker&) const = default;
    };
    struct Case {
        const char* name;
        std::wstring content;
        std::vector<Speaker> ranges;
        std::wstring expected;
        // The ranges as they should be after the load, counted in the expected content. Where a
        // mark is removed, the positions behind it are one lower than in the file.
        std::vector<Speaker> speakers;
        // The number of marks that the load takes out. The expected warning and the question
        // whether the load changed the file both follow from it.
        int removed;
    };
    // The marks of "Maa|Mbb|Mcc" stand at 0, 4 and 8. The first two turns include their paragraph
    // sign and so have four characters; the last has three.
    const std::vector<Speaker> turns = {{'A', 0, 4}, {'B', 4, 4}, {'A', 8, 3}};
    // A range shifted by one is put back on its mark and ends at the next: {1, 4} becomes {0, 4}.
    // One that starts a character early, on the paragraph sign at 3, moves to 4. A range of 7 from
    // 0 is cut at 4, where Ben's own begins. A range that starts on its mark and ends early is
    // left short, as with {0, 3}. When the mark at 4 has no range it is removed, and Anna's second
    // range moves from 8 to 7.
    const Case cases[] = {
        {"ranges at their marks", L"Maa|Mbb|Mcc", turns, L"Maa|Mbb|Mcc", turns, 0},
        {"ranges a character after their marks",
         L"Maa|Mbb|Mcc",
         {{'A', 1, 4}, {'B', 5, 4}, {'A', 9, 3}},
         L"Maa|Mbb|Mcc",
         turns,
         0},
        {"ranges a character before their marks",
         L"Maa|Mbb|Mcc",
         {{'A', 0, 4}, {'B', 3, 4}, {'A', 7, 4}},
         L"Maa|Mbb|Mcc",
         turns,
         0},
        {"ranges a character too long",
         L"Maa|Mbb|Mcc",
         {{'A', 0, 5}, {'B', 4, 5}, {'A', 8, 3}},
         L"Maa|Mbb|Mcc",
         turns,
         0},
        {"ranges over the next turn",
         L"Maa|Mbb|Mcc",
         {{'A', 0, 7}, {'B', 4, 7}, {'A', 8, 3}},
         L"Maa|Mbb|Mcc",
         turns,
         0},
        {"ranges a character short",
         L"Maa|Mbb|Mcc",
         {{'A', 0, 3}, {'B', 4, 3}, {'A', 8, 3}},
         L"Maa|Mbb|Mcc",
         {{'A', 0, 3}, {'B', 4, 3}, {'A', 8, 3}},
         0},
        // One speaker's consecutive turns in one range: each turn keeps its mark and gets a
        // range of its own.
        {"one range over two marks",
         L"Maa|Mbb|Mcc",
         {{'A', 0, 8}, {'B', 8, 3}},
         L"Maa|Mbb|Mcc",
         {{'A', 0, 4}, {'A', 4, 4}, {'B', 8, 3}},
         0},
        {"one range a character late over two marks",
         L"Maa|Mbb",
         {{'A', 1, 7}},
         L"Maa|Mbb",
         {{'A', 0, 4}, {'A', 4, 3}},
         0},
        {"one range over three turns, the last one empty at the text's end",
         L"Maa|Mbb|M",
         {{'B', 0, 9}},
         L"Maa|Mbb|M",
         {{'B', 0, 4}, {'B', 4, 4}, {'B', 8, 1}},
         0},
        {"one range over two turns and then another speaker's over the next",
         L"Maa|M|Mbb|Mcc",
         {{'A', 0, 6}, {'B', 6, 7}},
         L"Maa|M|Mbb|Mcc",
         {{'A', 0, 4}, {'A', 4, 2}, {'B', 6, 4}, {'B', 10, 3}},
         0},
        {"a range that reaches only onto the next mark",
         L"Maa|Mbb",
         {{'A', 0, 5}},
         L"Maa|bb",
         {{'A', 0, 4}},
         1},
        {"no ranges", L"Maa|Mbb|Mcc", {}, L"aa|bb|cc", {}, 3},
        {"a mark with none between two that have theirs",
         L"Maa|Mbb|Mcc",
         {{'A', 0, 3}, {'A', 8, 3}},
         L"Maa|bb|Mcc",
         {{'A', 0, 3}, {'A', 7, 3}},
         1},
        {"marks at the text's start and end, ranges a character after",
         L"M|Maa|M",
         {{'A', 1, 2}, {'B', 3, 4}, {'A', 7, 1}},
         L"M|Maa|M",
         {{'A', 0, 2}, {'B', 2, 4}, {'A', 6, 1}},
         0},
        {"empty turns side by side, ranges a character after",
         L"M|M|M",
         {{'A', 1, 2}, {'B', 3, 2}, {'A', 5, 1}},
         L"M|M|M",
         {{'A', 0, 2}, {'B', 2, 2}, {'A', 4, 1}},
         0},
        {"adjacent turns in one paragraph, ranges a character after",
         L"MaMb",
         {{'A', 1, 2}, {'B', 3, 2}},
         L"MaMb",
         {{'A', 0, 2}, {'B', 2, 2}},
         0},
        {"ranges a character after their marks, ending at the next",
         L"Maa|Mbb|Mcc",
         {{'A', 1, 3}, {'B', 5, 3}, {'A', 9, 2}},
         L"Maa|Mbb|Mcc",
         turns,
         0},
        {"ranges a character before their marks, ending at the next",
         L"Maa|Mbb|Mcc",
         {{'A', 0, 4}, {'B', 3, 5}, {'A', 7, 4}},
         L"Maa|Mbb|Mcc",
         turns,
         0},
    };
    // Both signs are replaced one for one, so positions counted in the short notation hold for the
    // real content. The same function is used for the input and for the expectation.
    const auto marked = [](std::wstring content) {
        std::replace(content.begin(), content.end(), L'M', PERSON_CHAR);
        std::replace(content.begin(), content.end(), L'|', PAR_CHAR);
        return content;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string paragraphs;
        // The paragraph sign separates paragraphs, so each piece becomes one element and the
        // loader puts the signs back between them. The null character as the last argument turns
        // off the escape character that wxSplit would otherwise honour.
        for (const wxString& paragraph : wxSplit(wxString(marked(c.content)), PAR_CHAR, '\0')) {
            paragraphs += "<q7:p>" + paragraph.utf8_string() + "</q7:p>";
        }
        std::string ranges;
        for (std::size_t i = 0; i < c.ranges.size(); ++i) {
            // The letter in the table selects the meta information: 'A' refers to mi_0, which
            // belongs to Anna, and any other letter to mi_1, which belongs to Ben.
            ranges += "<q7:metaInfoRange id=\"mir_" + std::to_string(i) + "\" start=\"" +
                      std::to_string(c.ranges[i].start) + "\" length=\"" +
                      std::to_string(c.ranges[i].length) + "\" metaInfo=\"mi_" +
                      (c.ranges[i].person == 'A' ? "0" : "1") + "\"/>";
        }
        // The text is called "Interview" here because the id serves as the title, and the warning
        // expected below names the text by it.
        const std::string texts =
            text("Interview", paragraphs,
                 ranges.empty() ? "" : "<q7:metaInfoRanges>" + ranges + "</q7:metaInfoRanges>");
        const auto project = newProject();
        Q7ProjectLoader loader(project);
        ASSERT_TRUE(loader.loadProject(m_dir.writeFile(
            "p.q7project",
            v3File({.persons = "<q7:person id=\"per_0\" name=\"Anna\" document=\"Interview\"/>"
                               "<q7:person id=\"per_1\" name=\"Ben\" document=\"Interview\"/>",
                    .metaInfos = "<q7:PersonMetaInfo id=\"mi_0\" person=\"per_0\"/>"
                                 "<q7:PersonMetaInfo id=\"mi_1\" person=\"per_1\"/>",
                    .texts = texts}))));
        const auto loaded = DocumentRegistry::getAllTexts(project).front();
        EXPECT_EQ(loaded->getContent(), marked(c.expected));
        std::vector<Speaker> speakers;
        for (const auto& range : PersonRegistry::getSpeakerRanges(loaded)) {
            // A range holds its meta information by the base type. The cast gets back to the
            // person, whose name is then turned into the letter that the table uses.
            const auto person = std::dynamic_pointer_cast<PersonMetaInfo>(range->getMetaInfo());
            speakers.push_back({person->getPerson()->getName() == L"Anna" ? 'A' : 'B',
                                range->getStart(), range->getLength()});
        }
        EXPECT_EQ(speakers, c.speakers);
        const LoadResult& result = loader.getResult();
        // Moving or cutting a range does not count as a change of the file, even though the loaded
        // ranges then differ from the written ones; removing a mark does, because the content
        // itself is different.
        EXPECT_EQ(result.changesTheFile(), c.removed > 0);
        std::vector<std::string> expectedWarnings;
        if (c.removed > 0) {
            // One removed mark uses the key in the singular and several use the plural, as the
            // case with three marks and no ranges does. The arguments are the text's title and the
            // number, and the whole string has to match.
            expectedWarnings.push_back(
                LoadResult::formatUtf8(c.removed == 1 ? "LOAD_WARNING_SPEAKER_MARK_REMOVED"
                                                      : "LOAD_WARNING_SPEAKER_MARKS_REMOVED",
                                       {"Interview", wxString::Format("%d", c.removed)}));
        }
        EXPECT_EQ(result.getWarnings(), expectedWarnings) << "nothing else was fixed";
    }
}

TEST_F(Q7ProjectLoaderTest, TheMarkOfASpeakerRangeLeftOutIsRemovedWithIt)
{
    // "@Hallo|@Hi": Anna's turn from 0, Ben's from 7, unless his range lies outside the text.
    const std::string mark = "\xEF\x91\xB6";
    struct Case {
        const char* name;
        const char* benStart;
        std::wstring content;
        std::size_t speakers;
    };
    // Anna's turn has seven characters, the mark, "Hallo" and the paragraph sign, at positions 0
    // to 6, which is why a start of 7 places Ben's range on his mark.
    const std::wstring anna = std::wstring(1, PERSON_CHAR) + L"Hallo" + PAR_CHAR;
    // The whole text has ten characters, so Ben's range 7+3 just fits. A start of 50 lies beyond
    // the end, so that range is left out; his mark then has no speaker and is removed too, while
    // "Hi" remains.
    const Case cases[] = {
        {"inside", "7", anna + PERSON_CHAR + L"Hi", 2},
        {"outside", "50", anna + L"Hi", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string texts = text(
            "t_0", "<q7:p>" + mark + "Hallo</q7:p><q7:p>" + mark + "Hi</q7:p>",
            std::string("<q7:metaInfoRanges><q7:metaInfoRange id=\"mir_0\" start=\"0\" "
                        "length=\"7\" metaInfo=\"mi_0\"/><q7:metaInfoRange id=\"mir_1\" start=\"") +
                c.benStart + "\" length=\"3\" metaInfo=\"mi_1\"/></q7:metaInfoRanges>");
        const auto project = newProject();
        Q7ProjectLoader loader(project);
        ASSERT_TRUE(loader.loadProject(m_dir.writeFile(
            "p.q7project",
            v3File({.persons = "<q7:person id=\"per_0\" name=\"Anna\" document=\"t_0\"/>"
                               "<q7:person id=\"per_1\" name=\"Ben\" document=\"t_0\"/>",
                    .metaInfos = "<q7:PersonMetaInfo id=\"mi_0\" person=\"per_0\"/>"
                                 "<q7:PersonMetaInfo id=\"mi_1\" person=\"per_1\"/>",
                    .texts = texts}))));
        const auto loaded = DocumentRegistry::getAllTexts(project).front();
        EXPECT_EQ(loaded->getContent(), c.content);
        EXPECT_EQ(PersonRegistry::getSpeakerRanges(loaded).size(), c.speakers);
        // The rule behind both cases: a mark that is still in the content after the load has a
        // person at its position.
        for (const int at : loaded->getPersonCharPositions()) {
            EXPECT_TRUE(PersonRegistry::getPerson(loaded, at).has_value()) << at;
        }
    }
}

TEST_F(Q7ProjectLoaderTest, CommentsAndCodingsOutsideTheContentAreSkipped)
{
    const std::string code = "<q7:code id=\"c_0\" name=\"C\" pos=\"0\"/>";
    // The content has the positions 0 to 4. The coding at 5 starts behind the last character and
    // goes, while the one at 3 starts inside and stays although its length of 9 reaches beyond the
    // end. The empty comment at 5 is kept and moved; the one with length 2 would end at 7 and
    // goes.
    const std::string texts =
        text("t_0", "<q7:p>ab cd</q7:p>",
             "<q7:codings><q7:coding start=\"5\" length=\"1\" code=\"c_0\"/>"
             "<q7:coding start=\"3\" length=\"9\" code=\"c_0\"/></q7:codings>"
             "<q7:comments><q7:comment start=\"5\" length=\"0\"><q7:memos/></q7:comment>"
             "<q7:comment start=\"5\" length=\"2\"><q7:memos/></q7:comment>"
             "<q7:aicomment start=\"0\" length=\"2\"><q7:memos><q7:memo><q7:content><q7:p>x</q7:p>"
             "</q7:content></q7:memo></q7:memos></q7:aicomment></q7:comments>");
    bool ok = false;
    const auto project = loadXml(v3File({.texts = texts, .codes = code}), ok);
    ASSERT_TRUE(ok);
    const auto loaded = DocumentRegistry::getAllTexts(project).front();
    const auto codings = PassageRegistry::getCodings(loaded);
    ASSERT_EQ(codings.size(), 1u);
    EXPECT_EQ(codings.front()->getRange().getStart(), 3);
    const auto comments = PassageRegistry::getComments(loaded, TypeFilter<Passage>());
    ASSERT_EQ(comments.size(), 2u);
    // The empty comment at the end became the last visible character; the AI comment's single
    // memo became an impulse.
    for (const auto& comment : comments) {
        // The two comments are told apart by their start, so the test does not rely on the order
        // in which they are returned.
        if (comment->getRange().getStart() == 0) {
            EXPECT_EQ(comment->getImpulses().size(), 1u);
        } else {
            EXPECT_EQ(comment->getRange().getStart(), 4);
            EXPECT_EQ(comment->getRange().getLength(), 1);
        }
    }
}

TEST_F(Q7ProjectLoaderTest, MetaInfoRangesOutsideTheirTextAreDroppedOrShortenedWithAWarning)
{
    // "hello world" has 11 characters.
    struct Case {
        const char* start;
        const char* length;
        // The range expected after the load, or no value when it should be dropped.
        std::optional<Range> kept;
        // Null when the load should give no warning.
        const char* warning;
    };
    // A range that starts inside and ends outside is cut: 6+100 becomes 6+5. At the end itself,
    // position 11, an empty range is kept and a range of length 3 is dropped. The pair
    // 2147483600+100 would exceed the largest 32-bit int if start and length were simply added, so
    // the end cannot be worked out that way before the start is checked. The length -1 from 2
    // gives the one character at 1.
    const Case cases[] = {
        {"0", "5", Range(0, 5), nullptr},
        {"6", "5", Range(6, 5), nullptr},
        {"11", "0", Range(11, 0), nullptr},
        {"6", "100", Range(6, 5), "LOAD_WARNING_RANGE_TRIMMED"},
        {"0", "2147483647", Range(0, 11), "LOAD_WARNING_RANGE_TRIMMED"},
        {"2147483600", "100", std::nullopt, "LOAD_WARNING_RANGE_DROPPED"},
        {"11", "3", std::nullopt, "LOAD_WARNING_RANGE_DROPPED"},
        {"50", "1", std::nullopt, "LOAD_WARNING_RANGE_DROPPED"},
        // A negative length counts back from the start, as for every range.
        {"2", "-1", Range(1, 1), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "+" + c.length);
        const std::string texts = text("t_0", "<q7:p>hello world</q7:p>",
                                       std::string("<q7:metaInfoRanges><q7:metaInfoRange "
                                                   "id=\"mir_0\" start=\"") +
                                           c.start + "\" length=\"" + c.length +
                                           "\" metaInfo=\"mi_0\"/></q7:metaInfoRanges>");
        const auto project = newProject();
        Q7ProjectLoader loader(project);
        ASSERT_TRUE(loader.loadProject(m_dir.writeFile(
            "p.q7project",
            v3File({.persons = "<q7:person id=\"per_0\" name=\"Anna\" document=\"t_0\"/>",
                    .metaInfos = "<q7:PersonMetaInfo id=\"mi_0\" person=\"per_0\"/>",
                    .texts = texts}))));
        const auto ranges =
            PassageRegistry::getMetaInfoRanges(DocumentRegistry::getAllTexts(project).front());
        // Stops the test if the number is wrong, because the lines below read the first range
        // without looking again.
        ASSERT_EQ(ranges.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(ranges.front()->getRange().getStart(), c.kept->getStart());
            EXPECT_EQ(ranges.front()->getRange().getLength(), c.kept->getLength());
        }
        const std::vector<std::string>& warnings = loader.getResult().getWarnings();
        ASSERT_EQ(warnings.size(), c.warning ? 1u : 0u);
        if (c.warning) {
            // Without a text table the warning is its key and the count; one range is named
            // in the singular.
            EXPECT_NE(warnings.front().find(c.warning), std::string::npos) << warnings.front();
            EXPECT_NE(warnings.front().find("\"1\""), std::string::npos) << warnings.front();
        }
    }
}

TEST_F(Q7ProjectLoaderTest, PositionsAndLengthsBeyondTheTextAreFittedBeforeUseAndListed)
{
    // "a b c" has five characters. Twenty codings of length 2^31-1 and one starting there, a
    // styling and a comment as long, a timestamp at 2^31-1, and one sound coding and timestamp.
    const auto project = newProject();
    Q7ProjectLoader loader(project);
    ASSERT_TRUE(loader.loadProject(
        m_dir.writeFile("huge.q7project", HostileReaderInputs::projectWithHugeRanges(20))));
    const auto loaded = DocumentRegistry::getAllTexts(project).front();
    const auto codings = PassageRegistry::getCodings(loaded);
    // Without this the loop below would pass with no codings at all.
    ASSERT_FALSE(codings.empty());
    for (const auto& coding : codings) {
        const Range range = coding->getRange();
        // The end is exclusive, so 5 is the highest value that still fits the five characters.
        EXPECT_GE(range.getStart(), 0);
        EXPECT_LE(range.getEnd(), 5) << range.toString();
    }
    // The styling starts at 1 and is cut to the four characters that are left after it.
    EXPECT_EQ(describeContent(*loaded), L"a b c {b:1+4}");
    // A comment that is much too long is dropped and not cut, unlike codings and stylings.
    EXPECT_TRUE(PassageRegistry::getComments(loaded, TypeFilter<Passage>()).empty());
    const std::vector<TimestampEntry> timestamps = loaded->getTimestamps();
    ASSERT_EQ(timestamps.size(), 1u);
    EXPECT_EQ(timestamps.front().first, 1);
    // Without a text table each warning is its key and the count.
    struct Expected {
        const char* key;
        const char* count;
    };
    // Two ranges are dropped, the coding that starts at 2^31-1 and the comment. Twenty-one are
    // trimmed, the twenty long codings and the styling. The warnings are compared by index, so
    // their order is part of the expectation.
    const Expected expected[] = {{"LOAD_WARNING_RANGES_DROPPED", "\"2\""},
                                 {"LOAD_WARNING_RANGES_TRIMMED", "\"21\""},
                                 {"LOAD_WARNING_TIMESTAMP_DROPPED", "\"1\""}};
    const std::vector<std::string>& warnings = loader.getResult().getWarnings();
    ASSERT_EQ(warnings.size(), std::size(expected));
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        EXPECT_NE(warnings[i].find(expected[i].key), std::string::npos) << warnings[i];
        EXPECT_NE(warnings[i].find(expected[i].count), std::string::npos) << warnings[i];
    }
}

TEST_F(Q7ProjectLoaderTest, EachKindOfRangeIsFittedAtTheEndOfItsText)
{
    // "ab cd" has five characters.
    struct Case {
        const char* name;
        std::string parts;  // stylings, codings, timestamps, comments in that order
        std::wstring described;
        std::size_t codings;
        std::size_t comments;
        std::size_t timestamps;
        // The keys in the order in which the load should report them; an empty list means that
        // nothing may be reported.
        std::vector<const char*> warnings;
    };
    // The numbers are passed as strings because they go straight into the XML. The code c_0 is
    // defined in the file of each case below.
    const auto coding = [](const char* start, const char* length) {
        return std::string("<q7:codings><q7:coding start=\"") + start + "\" length=\"" + length +
               "\" code=\"c_0\"/></q7:codings>";
    };
    const auto styling = [](const char* start, const char* length) {
        return std::string("<q7:stylings><q7:styling start=\"") + start + "\" length=\"" + length +
               "\" type=\"bold\"/></q7:stylings>";
    };
    const auto comment = [](const char* start, const char* length) {
        return std::string("<q7:comments><q7:comment start=\"") + start + "\" length=\"" + length +
               "\"><q7:memos/></q7:comment></q7:comments>";
    };
    const auto timestamp = [](const char* pos) {
        return std::string("<q7:timestamps><q7:timestamp pos=\"") + pos +
               "\" time=\"00:00:01,000\"/></q7:timestamps>";
    };
    // Codings and stylings that start inside are cut at 5: 3+9 keeps its start, and the styling
    // 4+3 becomes 4+1. Comments follow another rule: 4+2 ends at 6, one past the content, and is
    // accepted without a warning, but 4+3 ends at 7 and is dropped whole. A timestamp needs a
    // character to stand on, so 4 is good and 5 is not.
    const Case cases[] = {
        {"coding up to the end", coding("0", "5"), L"ab cd", 1, 0, 0, {}},
        {"coding at the end", coding("5", "1"), L"ab cd", 0, 0, 0, {"LOAD_WARNING_RANGE_DROPPED"}},
        {"coding past the end",
         coding("3", "9"),
         L"ab cd",
         1,
         0,
         0,
         {"LOAD_WARNING_RANGE_TRIMMED"}},
        {"styling past the end",
         styling("4", "3"),
         L"ab cd {b:4+1}",
         0,
         0,
         0,
         {"LOAD_WARNING_RANGE_TRIMMED"}},
        {"styling after the end",
         styling("6", "1"),
         L"ab cd",
         0,
         0,
         0,
         {"LOAD_WARNING_RANGE_DROPPED"}},
        {"comment ending one past the content", comment("4", "2"), L"ab cd", 0, 1, 0, {}},
        {"comment ending two past the content",
         comment("4", "3"),
         L"ab cd",
         0,
         0,
         0,
         {"LOAD_WARNING_RANGE_DROPPED"}},
        {"timestamp on the last character", timestamp("4"), L"ab cd", 0, 0, 1, {}},
        {"timestamp at the end",
         timestamp("5"),
         L"ab cd",
         0,
         0,
         0,
         {"LOAD_WARNING_TIMESTAMP_DROPPED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto project = newProject();
        Q7ProjectLoader loader(project);
        ASSERT_TRUE(loader.loadProject(m_dir.writeFile(
            "p.q7project", v3File({.texts = text("t_0", "<q7:p>ab cd</q7:p>", c.parts),
                                   .codes = "<q7:code id=\"c_0\" name=\"C\" pos=\"0\"/>"}))));
        const auto loaded = DocumentRegistry::getAllTexts(project).front();
        EXPECT_EQ(describeContent(*loaded), c.described);
        const auto codings = PassageRegistry::getCodings(loaded);
        ASSERT_EQ(codings.size(), c.codings);
        for (const auto& kept : codings) {
            EXPECT_LE(kept->getRange().getEnd(), 5);
        }
        EXPECT_EQ(PassageRegistry::getComments(loaded, TypeFilter<Passage>()).size(), c.comments);
        EXPECT_EQ(loaded->getTimestamps().size(), c.timestamps);
        const std::vector<std::string>& warnings = loader.getResult().getWarnings();
        // The sizes have to agree before the loop uses one index for both lists.
        ASSERT_EQ(warnings.size(), c.warnings.size());
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
        }
    }
}

TEST_F(Q7ProjectLoaderTest, ChecksThatRunWhileTheProjectFillsEndInTheVerdictOfTheWholeParse)
{
    const std::string code = "<q7:code id=\"c_0\" name=\"C\" pos=\"0\"/>";
    const std::string coded = text("t_0", "<q7:p>abc</q7:p>",
                                   "<q7:codings><q7:coding start=\"0\" length=\"1\" "
                                   "code=\"c_0\"/></q7:codings>");
    struct Case {
        const char* name;
        Parts parts;
    };
    // The cases fail at different stages: some break a rule of the grammar or its keys, while the
    // place beyond int passes the checks and fails when the number is read. The entries 0 and 2
    // are picked by index after the loop, so new cases belong at the end.
    const Case cases[] = {
        {"valid", {.texts = coded, .codes = code}},
        {"a coding of no code",
         {.texts = coded, .codes = "<q7:code id=\"c_1\" name=\"C\" pos=\"0\"/>"}},
        {"one id twice", {.texts = coded, .codes = code + code}},
        {"a time against its pattern",
         {.texts = text("t_0", "<q7:p>a</q7:p>", "", " createdUTC=\"yesterday\""), .codes = code}},
        {"a place beyond int, which only the reading refuses",
         {.texts = coded, .codes = "<q7:code id=\"c_0\" name=\"C\" pos=\"99999999999\"/>"}},
        {"an element the grammar has not", {.texts = "<q7:bogus/>"}},
    };
    // What a caller can see of one load. Two ways of loading count as equal when these values
    // agree, except for read, which may differ between them.
    struct Outcome {
        bool read = false;
        bool loaded = false;
        std::string key;
        wxString message;
        bool empty = false;
        std::size_t texts = 0;
    };
    // Reads and fills in two steps, so that a refusal can be placed in one or the other. With
    // overlap the loader checks while the project fills, and the bound of 0 lets files as small as
    // these take that way too. With ahead the parse is started before the loader exists.
    const auto run = [this](const boost::filesystem::path& file, bool overlap, bool ahead) {
        if (ahead) {
            ProjectFilePrefetch::start(file, 0);
        }
        const std::shared_ptr<Project> project = newProject();
        Q7ProjectLoader loader(project);
        if (overlap) {
            loader.setKeyCheckAsideFrom(0);
            loader.setChecksWhileFilling(true);
        }
        XmlLogCapture log;
        Outcome out;
        out.read = loader.readFile(file);
        // Filling is tried only after a successful read, so loaded means that both steps went
        // through.
        out.loaded = out.read && loader.loadProject(file);
        out.key = loader.getResult().getKey();
        out.message = loader.getResult().message();
        out.empty = isEmpty(project);
        out.texts = DocumentRegistry::getAllTexts(project).size();
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const boost::filesystem::path file = m_dir.writeFile("p.q7project", v3File(c.parts));
        // The load without overlap sets the verdict that the other ways are measured against.
        const Outcome whole = run(file, false, false);
        for (const bool ahead : {false, true}) {
            SCOPED_TRACE(ahead ? "parsed ahead" : "parsed by the reader");
            const Outcome overlapping = run(file, true, ahead);
            // The value of read is left out of the comparison on purpose: with overlap, a file
            // that fails only in the checks gets past reading and is refused later.
            EXPECT_EQ(overlapping.loaded, whole.loaded);
            EXPECT_EQ(overlapping.key, whole.key);
            EXPECT_EQ(overlapping.message, whole.message);
            EXPECT_EQ(overlapping.empty, whole.empty);
            EXPECT_EQ(overlapping.texts, whole.texts);
            EXPECT_EQ(*m_locks, 0);
        }
    }
    // The cases reach both sides: a file that only the checks refuse is read at first.
    const boost::filesystem::path file = m_dir.writeFile("p.q7project", v3File(cases[2].parts));
    // The file that holds the id c_0 twice is refused by readFile when the checks come first. With
    // overlap the same file is read, loadProject then returns false, and the project must be empty
    // again although filling had been allowed to start.
    EXPECT_FALSE(run(file, false, false).read);
    const Outcome overlapping = run(file, true, false);
    EXPECT_TRUE(overlapping.read);
    EXPECT_FALSE(overlapping.loaded);
    EXPECT_TRUE(overlapping.empty);
    // Shows that overlap and the early parse together can also succeed; the comparisons above
    // would hold as well if each way of loading failed alike.
    EXPECT_EQ(run(m_dir.writeFile("v.q7project", v3File(cases[0].parts)), true, true).texts, 1u);
}

TEST_F(Q7ProjectLoaderTest, ACodingOfACodeTheFileDoesNotDefineIsNamedWithItsPlace)
{
    const std::string code = "<q7:code id=\"c_0\" name=\"C\" pos=\"0\"/>";
    // The first coding names c_0 and the second, at 4 with length 3, names the given id. With c_0
    // defined, a message about the second coding shows that the sound one before it was passed
    // over.
    const auto coded = [](const std::string& id, const std::string& codeId) {
        return text(id, "<q7:p>abc def</q7:p>",
                    "<q7:codings><q7:coding start=\"0\" length=\"1\" code=\"c_0\"/>"
                    "<q7:coding start=\"4\" length=\"3\" code=\"" +
                        codeId + "\"/></q7:codings>");
    };
    // A real project holds thousands of empty elements (its codings among them) before the one
    // that names no code; the second reading must reach it.
    std::string manyCodings;
    for (int i = 0; i < 3000; ++i) {
        manyCodings += "<q7:coding start=\"0\" length=\"1\" code=\"c_0\"/>";
    }
    struct Case {
        const char* name;
        Parts parts;
        /// The result's message; it names the file and the coding.
        std::string message;
    };
    // The message gives the file, the start and length of the coding, the text and the missing
    // code, in that order. In the second case the first text is in order, so t_1 must be named. In
    // the third no code exists, so the very first coding, 0+1, is the one reported.
    const Case cases[] = {
        {"after thousands of codings",
         {.texts = text("t_0", "<q7:p>abc def</q7:p>",
                        "<q7:codings>" + manyCodings +
                            "<q7:coding start=\"4\" length=\"2\" code=\"c_7\"/></q7:codings>"),
          .codes = code},
         "LOAD_ERROR_UNKNOWN_CODE \"p.q7project\" \"4\" \"2\" \"t_0\" \"c_7\""},
        {"in the second text",
         {.texts = coded("t_0", "c_0") + coded("t_1", "c_9"), .codes = code},
         "LOAD_ERROR_UNKNOWN_CODE \"p.q7project\" \"4\" \"3\" \"t_1\" \"c_9\""},
        {"with no codes at all",
         {.texts = coded("t_0", "c_0")},
         "LOAD_ERROR_UNKNOWN_CODE \"p.q7project\" \"0\" \"1\" \"t_0\" \"c_0\""},
        // Another reference without its key keeps the grammar's words.
        {"a speaker range of no meta information",
         {.texts = text("t_0", "<q7:p>abc</q7:p>",
                        "<q7:metaInfoRanges><q7:metaInfoRange id=\"mir_0\" start=\"0\" "
                        "length=\"1\" metaInfo=\"mi_9\"/></q7:metaInfoRanges>")},
         "LOAD_ERROR_DAMAGED \"p.q7project\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = m_dir.writeFile("p.q7project", v3File(c.parts));
        for (const bool aside : {false, true}) {
            SCOPED_TRACE(aside ? "keys checked while the project fills" : "keys checked first");
            const std::shared_ptr<Project> project = newProject();
            Q7ProjectLoader loader(project);
            if (aside) {
                loader.setKeyCheckAsideFrom(0);
                loader.setChecksWhileFilling(true);
            }
            // Which of the two steps refuses the file depends on the way the keys are checked, so
            // the test asks only that they do not both succeed.
            EXPECT_FALSE(loader.readFile(file) && loader.loadProject(file));
            const std::string message = loader.getResult().message().utf8_string();
            // Only the beginning is compared, since the message for a damaged file may go on after
            // the file name. A message shorter than expected still fails, because substr then
            // returns all of it.
            EXPECT_EQ(message.substr(0, c.message.size()), c.message) << message;
            EXPECT_TRUE(isEmpty(project));
        }
    }
}

TEST_F(Q7ProjectLoaderTest, TheWaitForChecksThatOutlastTheFillingLetsTheWindowPaint)
{
    const boost::filesystem::path file = m_dir.writeFile(
        "p.q7project", v3File({.texts = text("t_0", "<q7:p>abc</q7:p>", ""),
                               .codes = "<q7:code id=\"c_0\" name=\"C\" pos=\"0\"/>"}));
    // The waits of a load inside a long work, in which the window paints.
    const auto waits = [&](bool checksWhileFilling) {
        const RecordedWorkHooks hooks;
        const LongWork opening("", LongWork::OnQuit::STOP);
        Q7ProjectLoader loader(newProject());
        if (checksWhileFilling) {
            loader.setKeyCheckAsideFrom(0);
            loader.setChecksWhileFilling(true);
        }
        EXPECT_TRUE(loader.readFile(file));
        EXPECT_TRUE(loader.loadProject(file));
        return hooks.asideRuns.load();
    };
    // The load with the checks first serves as the measure. The other way is compared with this
    // number and not with a fixed one, so the test still holds if the parse comes to wait more
    // often.
    const int parse = waits(false);
    EXPECT_GE(parse, 1) << "the parse";
    // Exactly one more wait is expected, for checks that are still running when the project is
    // filled. An equal number would mean that this wait did not go through the hooks.
    EXPECT_EQ(waits(true), parse + 1) << "the parse and the end of the checks";
}
