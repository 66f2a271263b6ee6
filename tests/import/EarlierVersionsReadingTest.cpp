// Reading the earlier generations of the project file (Tarvik 2, Tarvik 3, V1, V2): every one
// goes through the same reader and must come out as the project its V3 counterpart describes.
#include "import/Q7ProjectLoader.h"
#include "utils/Definitions.h"

#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/StyleList.h"
#include "data/Text.h"
#include "import/XmlTestSupport.h"
#include "support/TempDir.h"
#include "support/data/ProjectComparison.h"

#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The root element's namespace is what tells the generations from V1 on apart, so the builders
// below take it as their first choice.
constexpr const char* V1_NAMESPACE = "http://q7.example/2024/q7projectV1";
constexpr const char* V2_NAMESPACE = "http://q7.example/2025/q7projectV2";
constexpr const char* V3_NAMESPACE = "http://q7.example/2026/q7projectV3";

/// The root element's opening tag for the namespace, with the schema location hint the
/// writers put there.
std::string root(const char* ns, const char* grammarFile)
{
    // A schema location is a pair of namespace and grammar file with a blank between, which is why
    // the namespace appears twice.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<q7:project xmlns:q7=\"") + ns +
           "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" + ns +
           " " + grammarFile + "\">";
}

/// A V1 file: texts, codes and groups as given, and optionally an "allMemos" element.
std::string v1File(const std::string& texts, const std::string& codes = "",
                   const std::string& groups = "", const std::string& allMemos = "")
{
    // Codes and groups left empty still give their empty elements, while an empty allMemos leaves
    // that element out. There is no list of persons at this level: in V1 they stand inside each
    // text.
    return root(V1_NAMESPACE, "q7project-V1-project.xsd") +
           "<q7:version>2024</q7:version><q7:projectVersion>1</q7:projectVersion><q7:texts>" +
           texts + "</q7:texts><q7:codes>" + codes + "</q7:codes><q7:groups>" + groups +
           "</q7:groups>" + allMemos + "</q7:project>";
}

/// A V2 or V3 file (the two share their root content) holding the given texts.
std::string laterFile(const char* ns, const std::string& texts)
{
    // Compares the pointers and not the characters, so callers have to pass V2_NAMESPACE itself;
    // an equal string stored elsewhere would get the V3 grammar name.
    return root(ns, ns == V2_NAMESPACE ? "q7project-V2-project.xsd" : "q7project-V3-project.xsd") +
           "<q7:version>2026</q7:version><q7:projectVersion>3</q7:projectVersion>"
           "<q7:persons/><q7:metaInfos/><q7:texts>" +
           texts + "</q7:texts><q7:dialogs/><q7:codes/><q7:groups/></q7:project>";
}

// The paragraph goes in unescaped, so characters such as '&' and '<' have to be written as XML
// entities by the caller.
std::string content(const std::string& paragraph)
{
    return "<q7:content><q7:p>" + paragraph + "</q7:p></q7:content>";
}

// The tag decides the kind: "memo" gives a memo and "impuls" an AI impulse, both with the same
// content inside.
std::string memoElement(const std::string& tag, const std::string& paragraph)
{
    return "<q7:" + tag + ">" + content(paragraph) + "</q7:" + tag + ">";
}

/// "M:text" for a memo, "I:text" for an AI impulse, joined by " / ".
std::string describeMemos(const Memoable& owner)
{
    // Keeps the order in which the owner returns its memos. A memo "Mine" and an impulse "AI said"
    // give "M:Mine / I:AI said". An empty memo still gives "M:", so it can be told from no memo at
    // all, which gives an empty string.
    std::string result;
    for (const std::shared_ptr<Memo>& memo : owner.getMemos(TypeFilter<Memo>())) {
        if (!result.empty()) {
            result += " / ";
        }
        // An impulse is a memo too and comes through the same filter, so the cast is needed to
        // tell them apart.
        result += std::dynamic_pointer_cast<AIImpuls>(memo) ? "I:" : "M:";
        for (const wchar_t c : memo->getContent()) {
            // Characters outside ASCII become '?', which keeps the result a plain string to
            // compare.
            result += c < 0x80 ? static_cast<char>(c) : '?';
        }
    }
    return result;
}

/// "Name start+length" per speaker range, in position order, joined by ", ".
std::string describeSpeakers(const std::shared_ptr<Text>& text)
{
    std::string result;
    for (const std::shared_ptr<MetaInfoRange>& range : PassageRegistry::getMetaInfoRanges(text)) {
        // Ranges of other meta information fail the cast and are skipped.
        const auto metaInfo = std::dynamic_pointer_cast<PersonMetaInfo>(range->getMetaInfo());
        if (!metaInfo) {
            continue;
        }
        if (!result.empty()) {
            result += ", ";
        }
        for (const wchar_t c : metaInfo->getPerson()->getName()) {
            // Each character is cut down to a char, so the names in the expected strings have to
            // be ASCII.
            result += static_cast<char>(c);
        }
        // The length counts the speaker mark and the closing paragraph sign: the mark, "Hallo" and
        // the sign make 1 + 5 + 1, hence "Anna 0+7".
        result += " " + std::to_string(range->getStart()) + "+" +
                  std::to_string(range->getRange().getLength());
    }
    return result;
}

// Keeps every project a test loads and takes them out of the registry at the end, so that tests
// don't find each other's projects.
class EarlierVersionsTestBase : public XmlTest {
protected:
    ~EarlierVersionsTestBase() override
    {
        for (const auto& project : m_projects) {
            ProjectRegistry::remove(project);
        }
    }

    static boost::filesystem::path fixture(const std::string& name)
    {
        return sourceDir() / "tests" / "import" / "fixtures" / name;
    }

    /// Reads the file into a new project whose version is set to `version` beforehand.
    std::shared_ptr<Project> load(const boost::filesystem::path& file, int version = 0)
    {
        // The project is recorded before loading, so it is cleaned up even when the load fails.
        // The version has to be set beforehand too, because a file without a version element
        // leaves it as it is.
        m_projects.push_back(ProjectRegistry::create());
        m_projects.back()->setVersion(version);
        Q7ProjectLoader loader(m_projects.back());
        // A failed load is reported but the project is still returned: the fatal assertions can't
        // be used in a function that returns a value.
        EXPECT_TRUE(loader.loadProject(file)) << file.string();
        return m_projects.back();
    }

    std::shared_ptr<Project> loadXml(const std::string& xml)
    {
        // Each call writes under the same file name, so a loop over cases relies on a file being
        // read before the next one is written.
        return load(m_dir.writeFile("p.q7project", xml));
    }

    // Returns null when the project has no text, so callers check the result before using it. With
    // several texts it reports a failure and returns the first.
    static std::shared_ptr<Text> onlyText(const std::shared_ptr<Project>& project)
    {
        const auto texts = DocumentRegistry::getAllTexts(project);
        EXPECT_EQ(texts.size(), 1u);
        return texts.empty() ? nullptr : texts.front();
    }

    TempDir m_dir;
    std::vector<std::shared_ptr<Project>> m_projects;
};

// One file of an earlier generation, the V3 file it has to be equal to, and what to expect of the
// comparison.
struct VersionCase {
    const char* file;
    const char* asV3;
    /// The version the project has after reading into a project of version 0.
    int version;
    /// Whether every item of the file carries its times (then they are compared too).
    bool allTimes;
};

/// The current UTC time as the files write it ("2025-03-01T10:00:00").
std::string utcNow()
{
    // The fixed width with the largest unit first makes these strings sort by time, so the reading
    // test can compare them with >=. The 19 characters and the closing zero fit into the buffer of
    // 32.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return text;
}

// GoogleTest finds this function by the argument's type and names the file in its messages;
// without it, it would print the bytes of the struct.
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.file;
}

// Runs each of its tests once per file listed in the instantiation below.
class EarlierVersionsReadingTest : public EarlierVersionsTestBase,
                                   public testing::WithParamInterface<VersionCase> {};

// The tests that bring their own XML need no parameter, so they form a suite of their own over the
// same base.
class EarlierVersionsMigrationTest : public EarlierVersionsTestBase {};

}  // namespace

TEST_P(EarlierVersionsReadingTest, ReadsIntoTheSameProjectAsItsV3Counterpart)
{
    const VersionCase& c = GetParam();
    // Taken before either file is read, so a stamp at or after this moment was made by loading and
    // didn't come from a file.
    const std::string loadStart = utcNow();
    const auto expected = load(fixture(c.asV3));
    const auto actual = load(fixture(c.file));
    // Where neither file has a memo of the AI memo code, the code keeps the memo every new
    // project makes, stamped with the time of loading, which may fall into another second for
    // each file: those two stamps are not the files' and are made equal.
    const auto aiMemo = [](const std::shared_ptr<Project>& project) {
        return project->getAIMemoCode() ? project->getAIMemoCode()->getFirstMemo() : nullptr;
    };
    // Both stamps have to be from loading. If one project is loaded at 10:00:00 and the other at
    // 10:00:01, the difference is removed; a memo with an older time of its own leaves the
    // condition false and is compared as read. The null checks cover projects without the code or
    // its memo.
    if (aiMemo(expected) && aiMemo(actual) && aiMemo(expected)->getCreatedString() >= loadStart &&
        aiMemo(actual)->getCreatedString() >= loadStart) {
        aiMemo(actual)->setCreated(aiMemo(expected)->getCreatedString());
        aiMemo(actual)->setModified(aiMemo(expected)->getModifiedString());
    }
    // Items without times in the file are stamped while loading, which differs from run to run, so
    // times are compared only where the case says that all of them are in the file.
    EXPECT_TRUE(projectsEqual(expected, actual, ProjectComparisonOptions{.times = c.allTimes}));
    EXPECT_EQ(actual->getVersion(), c.version);
    // Two projects that both came out empty would be equal, so the comparison alone doesn't prove
    // that anything was read.
    EXPECT_FALSE(DocumentRegistry::getAllTexts(actual).empty());
}

// Checks the same files for a rule that holds whatever their generation, without looking at the V3
// counterpart.
TEST_P(EarlierVersionsReadingTest, EveryTextGroupAndCommentHasItsMemo)
{
    const auto project = load(fixture(GetParam().file));
    const auto hasMemo = [](const Memoable& item) {
        // The exact filter leaves impulses out, so a text or group with nothing but an AI impulse
        // would fail.
        return item.hasMemos(TypeFilter<Memo>::exact(DataItemType::MEMO));
    };
    for (const auto& text : DocumentRegistry::getAllTexts(project)) {
        EXPECT_TRUE(hasMemo(*text));
    }
    for (const auto& group : GroupRegistry::getAllGroups(project)) {
        EXPECT_TRUE(hasMemo(*group));
        // Counts memos of every kind, so a memo read from the file must not stand beside one
        // created for the group.
        EXPECT_EQ(group->getMemos().size(), 1u);
    }
    for (const auto& comment : PassageRegistry::getComments(project)) {
        // The wider filter accepts an impulse as well, since an AI comment may hold nothing else.
        EXPECT_FALSE(comment->getMemos(TypeFilter<Memo>()).empty());
    }
}

// Both Tarvik files leave the version at the 0 set by load(), while V1 and V2 bring their own.
// Only the V2 case compares times.
INSTANTIATE_TEST_SUITE_P(
    Versions, EarlierVersionsReadingTest,
    testing::Values(VersionCase{"tarvik2.q7", "tarvik2-as-v3.q7project", 0, false},
                    VersionCase{"tarvik3.q7a3", "tarvik3-as-v3.q7project", 0, false},
                    VersionCase{"v1.q7project", "v1-as-v3.q7project", 1, false},
                    VersionCase{"v2.q7project", "v2-as-v3.q7project", 2, true}),
    [](const testing::TestParamInfo<VersionCase>& info) {
        std::string name;
        // Test names may not contain a dot, so the name ends before the first one: "tarvik2.q7"
        // becomes "tarvik2". The files have to differ in that part, because the names must be
        // unique.
        for (const char* c = info.param.file; *c != '\0' && *c != '.'; ++c) {
            name += *c;
        }
        return name;
    });

// Starts from 7 because a reader that set the version to 0 would go unnoticed with the default.
TEST_F(EarlierVersionsMigrationTest, ProjectWithoutVersionElementKeepsItsVersion)
{
    const auto project = load(fixture("tarvik3.q7a3"), 7);
    EXPECT_EQ(project->getVersion(), 7);
}

TEST_F(EarlierVersionsMigrationTest, SingleMemoElementsBecomeTheItemsMemos)
{
    // The second text has no memo element, to show what becomes of an item without one.
    const std::string texts =
        "<q7:text id=\"t_0\" title=\"T\">" + content("Body") + memoElement("memo", "On the text") +
        "</q7:text><q7:text id=\"t_1\" title=\"Plain\">" + content("Other") + "</q7:text>";
    const std::string codes = "<q7:code id=\"c_0\" name=\"Topic\" pos=\"0\">" +
                              memoElement("memo", "On the code") + "</q7:code>";
    const std::string groups = "<q7:group name=\"G\"><q7:member ref=\"t_0\"/>" +
                               memoElement("memo", "On the group") + "</q7:group>";
    const std::string allMemos =
        "<q7:allMemos>" + memoElement("memo", "On all memos") + "</q7:allMemos>";
    const auto project = loadXml(v1File(texts, codes, groups, allMemos));

    const auto loaded = DocumentRegistry::getAllTexts(project);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(describeMemos(*loaded.front()), "M:On the text");
    // A text without a memo element gets its (empty) comment memo.
    EXPECT_EQ(describeMemos(*loaded.back()), "M:");

    // The root code has only the file's code as a child, so the codes every project brings along
    // don't disturb the count.
    const auto codesRead = project->getRootCode()->getChildren();
    ASSERT_EQ(codesRead.size(), 1u);
    EXPECT_EQ(describeMemos(*codesRead[0]), "M:On the code");

    const auto groupsRead = GroupRegistry::getAllGroups(project);
    ASSERT_EQ(groupsRead.size(), 1u);
    EXPECT_EQ(describeMemos(*groupsRead.front()), "M:On the group");
    // The member is given by the text's id, so a count of 1 shows that the reference was resolved.
    EXPECT_EQ(groupsRead.front()->getMember().size(), 1u);

    // The single memo fills the all-memos code's comment memo instead of adding a second one.
    EXPECT_EQ(describeMemos(*project->getMemoCode()), "M:On all memos");
}

// A V1 comment holds content, styles and codings directly. Reading has to move all three into one
// memo of the comment, with their positions counted within the memo's content.
TEST_F(EarlierVersionsMigrationTest, CommentHoldingItsContentGetsOneMemoWithThatContent)
{
    const std::string code = "<q7:code id=\"c_0\" name=\"Topic\" pos=\"0\"/>";
    // The coding starts at 2 and is 6 long, which covers "remark" in "A remark". The bold style
    // covers the "A".
    const std::string comment = "<q7:comment start=\"0\" length=\"4\">" + content("A remark") +
                                "<q7:stylings><q7:styling start=\"0\" length=\"1\" "
                                "type=\"bold\"/></q7:stylings><q7:codings><q7:coding "
                                "start=\"2\" length=\"6\" code=\"c_0\"/></q7:codings>"
                                "</q7:comment>";
    const std::string texts = "<q7:text id=\"t_0\" title=\"T\">" + content("Body text") +
                              "<q7:comments>" + comment + "</q7:comments></q7:text>";
    const auto project = loadXml(v1File(texts, code));
    const auto text = onlyText(project);
    ASSERT_TRUE(text);
    const auto comments = PassageRegistry::getComments(text, TypeFilter<Passage>());
    ASSERT_EQ(comments.size(), 1u);
    const auto memos = comments.front()->getMemos(TypeFilter<Memo>());
    ASSERT_EQ(memos.size(), 1u);
    EXPECT_EQ(describeMemos(*comments.front()), "M:A remark");
    EXPECT_EQ(memos.front()->getStyles().getStyleRanges(Style::BOLD),
              std::vector<Range>{Range(0, 1)});
    // Codings are looked up by the document they lie in, here the memo, and the range has to
    // arrive with its start and length unchanged.
    const auto codings = PassageRegistry::getCodings(memos.front());
    ASSERT_EQ(codings.size(), 1u);
    EXPECT_EQ(codings.front()->getRange(), Range(2, 6));
    // The comment's text itself holds no coding of that memo.
    EXPECT_TRUE(PassageRegistry::getCodings(text).empty());
}

// The file states the times once, on the comment element, but reading makes two items of it, and
// both have to carry them. The modified time differs from the created one so that mixing them up
// would show.
TEST_F(EarlierVersionsMigrationTest, CommentOfV2GivesItsTimesToTheCommentAndTheMemo)
{
    const std::string texts =
        "<q7:text id=\"t_0\" title=\"T\"><q7:content><q7:p>Body</q7:p></q7:content><q7:comments>"
        "<q7:comment start=\"0\" length=\"2\" createdUTC=\"2025-03-01T10:00:00\" "
        "modifiedUTC=\"2025-03-02T11:30:00\">" +
        content("Note") + "</q7:comment></q7:comments></q7:text>";
    const auto project = loadXml(laterFile(V2_NAMESPACE, texts));
    const auto text = onlyText(project);
    ASSERT_TRUE(text);
    const auto comments = PassageRegistry::getComments(text, TypeFilter<Passage>());
    ASSERT_EQ(comments.size(), 1u);
    const auto memos = comments.front()->getMemos(TypeFilter<Memo>());
    ASSERT_EQ(memos.size(), 1u);
    // The casts bring the comment and the memo to their common base, as the list needs a single
    // element type.
    for (const LifeCycle* item : {static_cast<const LifeCycle*>(comments.front().get()),
                                  static_cast<const LifeCycle*>(memos.front().get())}) {
        EXPECT_EQ(item->getCreatedString(), "2025-03-01T10:00:00");
        EXPECT_EQ(item->getModifiedString(), "2025-03-02T11:30:00");
    }
}

// What an AI comment's memo becomes depends on what stands beside it, so each case puts different
// children into the same comment element.
TEST_F(EarlierVersionsMigrationTest, OldAICommentsHoldTheirAIsTextAsAnImpulse)
{
    struct Case {
        const char* name;
        const char* ns;
        std::string body;
        std::string expected;
    };
    // A single memo, or content directly in the comment, turns into an impulse. With an impulse
    // present the memo stays a memo, and two memos without an impulse both stay as they are.
    const Case cases[] = {
        {"one memo", V3_NAMESPACE, "<q7:memos>" + memoElement("memo", "AI said") + "</q7:memos>",
         "I:AI said"},
        {"memo and impulse", V3_NAMESPACE,
         "<q7:memos>" + memoElement("memo", "Mine") + memoElement("impuls", "AI said") +
             "</q7:memos>",
         "M:Mine / I:AI said"},
        {"two memos", V3_NAMESPACE,
         "<q7:memos>" + memoElement("memo", "One") + memoElement("memo", "Two") + "</q7:memos>",
         "M:One / M:Two"},
        {"content of its own (V2)", V2_NAMESPACE, content("AI said"), "I:AI said"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string texts = "<q7:text id=\"t_0\" title=\"T\">" + content("Body") +
                                  "<q7:comments><q7:aicomment start=\"0\" length=\"2\">" + c.body +
                                  "</q7:aicomment></q7:comments></q7:text>";
        // Every case gets a project of its own, so the comment count of 1 isn't affected by the
        // cases before.
        const auto project = loadXml(laterFile(c.ns, texts));
        const auto text = onlyText(project);
        ASSERT_TRUE(text);
        const auto comments = PassageRegistry::getComments(text, TypeFilter<Passage>());
        ASSERT_EQ(comments.size(), 1u);
        EXPECT_EQ(describeMemos(*comments.front()), c.expected);
    }
}

// In V1 a speaker is just a name and a colon at the start of a paragraph. Reading replaces the
// labels that match the text's person list with speaker marks and gives each turn its range.
TEST_F(EarlierVersionsMigrationTest, V1SpeakerLabelsBecomeSpeakerMarks)
{
    struct Case {
        const char* name;
        std::vector<std::string> paragraphs;
        std::vector<std::string> persons;
        std::wstring content;
        /// Null where the ranges are checked separately.
        const char* speakers;
        size_t personCount;
    };
    // A string of one character, so that it can start a concatenation with literals and single
    // characters.
    const std::wstring M(1, PERSON_CHAR);
    // In the case with pattern characters the dot has to match only a dot, so "Dr- X (Chair)" is
    // no label and its paragraph stays in the range before: 5 characters with mark and sign plus
    // 17 make 22. For one speaker twice in a row, 3 characters and the 7 of "Anna: B" make one
    // range of 10.
    const Case cases[] = {
        {"two speakers",
         {"Anna: Hallo", "Ben: Hi"},
         {"Anna", "Ben"},
         M + L"Hallo" + PAR_CHAR + M + L"Hi",
         "Anna 0+7, Ben 7+3",
         2},
        {"label without blank", {"Anna:Hallo"}, {"Anna"}, M + L"Hallo", "Anna 0+6", 1},
        {"pattern characters in the name",
         {"Dr. X (Chair): Yes", "Dr- X (Chair): No"},
         {"Dr. X (Chair)"},
         M + L"Yes" + PAR_CHAR + L"Dr- X (Chair): No",
         "Dr. X (Chair) 0+22",
         1},
        {"two persons with one name",
         {"Anna: A", "Ben: B", "Anna: C"},
         {"Anna", "Ben", "Anna"},
         M + L"A" + PAR_CHAR + M + L"B" + PAR_CHAR + M + L"C",
         "Anna 0+3, Ben 3+3, Anna 6+2",
         3},
        // The two turns make one speaker range; a range starts with its only mark, so the
        // second label stays as written.
        {"one speaker twice in a row",
         {"Anna: A", "Anna: B"},
         {"Anna"},
         M + L"A" + PAR_CHAR + L"Anna: B",
         "Anna 0+10",
         1},
        {"name found nowhere", {"Anna: Hallo"}, {"Anna", "Carl"}, M + L"Hallo", "Anna 0+6", 2},
        {"label only at a paragraph start", {"Hi Anna: there"}, {"Anna"}, L"Hi Anna: there", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "<q7:text id=\"t_0\" title=\"Talk\"><q7:content>";
        for (const std::string& paragraph : c.paragraphs) {
            text += "<q7:p>" + paragraph + "</q7:p>";
        }
        // The person list follows the content, so the names become known only after the paragraphs
        // in which they are searched.
        text += "</q7:content><q7:persons>";
        for (const std::string& person : c.persons) {
            text += "<q7:person name=\"" + person + "\"/>";
        }
        text += "</q7:persons></q7:text>";
        const auto project = loadXml(v1File(text));
        const auto loaded = onlyText(project);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->getContent(), c.content);
        if (c.speakers != nullptr) {
            EXPECT_EQ(describeSpeakers(loaded), c.speakers);
        }
        // Persons without a turn count too: Carl is never named in the text but stays in the list,
        // which makes 2.
        EXPECT_EQ(PersonRegistry::getPersons(loaded).size(), c.personCount);
        // Each mark in the text has to lead to a person. The first check is for a result at all,
        // the second for a null pointer in it.
        for (const int mark : loaded->getPersonCharPositions()) {
            const auto person = PersonRegistry::getPerson(loaded, mark);
            EXPECT_TRUE(person && *person) << mark;
        }
    }
}

// Compares the persons as objects, because describeSpeakers() shows only names and can't tell one
// Anna from the other.
TEST_F(EarlierVersionsMigrationTest, TwoPersonsWithOneNameGiveEveryLabelToTheFirst)
{
    const std::string text =
        "<q7:text id=\"t_0\" title=\"Talk\">"
        "<q7:content><q7:p>Anna: A</q7:p><q7:p>Ben: B</q7:p><q7:p>Anna: C</q7:p>"
        "</q7:content><q7:persons><q7:person name=\"Anna\"/>"
        "<q7:person name=\"Ben\"/><q7:person name=\"Anna\"/>"
        "</q7:persons></q7:text>";
    const auto project = loadXml(v1File(text));
    const auto loaded = onlyText(project);
    ASSERT_TRUE(loaded);
    const auto persons = PersonRegistry::getPersons(loaded);
    ASSERT_EQ(persons.size(), 3u);
    std::vector<std::shared_ptr<Person>> speakers;
    for (const std::shared_ptr<MetaInfoRange>& range : PassageRegistry::getMetaInfoRanges(loaded)) {
        const auto metaInfo = std::dynamic_pointer_cast<PersonMetaInfo>(range->getMetaInfo());
        // The text has no other meta information, so a range that isn't a speaker's ends the test.
        ASSERT_TRUE(metaInfo);
        speakers.push_back(metaInfo->getPerson());
    }
    // The second Anna stays in the person list without a speaker range.
    const auto second = std::next(persons.begin(), 2);
    // The third turn has to belong to the very object of the first, not merely to a person of the
    // same name.
    EXPECT_EQ(speakers, (std::vector<std::shared_ptr<Person>>{
                            persons.front(), *std::next(persons.begin()), persons.front()}));
    // Without two distinct Annas in the list, the comparison above couldn't show which of them got
    // the label.
    EXPECT_NE(*second, persons.front());
}
