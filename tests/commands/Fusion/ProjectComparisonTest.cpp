// The item-by-item comparison of projects that the snapshot, merge and file tests rely on: two
// projects built alike pass, and one changed detail of each kind fails with a message naming it.
#include "support/data/ProjectComparison.h"

#include "commands/Fusion/FusionTestData.h"
#include "data/Coding.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace fusiontest;

namespace {

// The index is not checked: it must be below the number of texts, since advancing past the end is
// undefined. The list is a local copy and the pointer is copied out of it, so the result stays
// valid after the return.
std::shared_ptr<Text> textAt(const std::shared_ptr<Project>& project, int index)
{
    auto texts = DocumentRegistry::getAllTexts(project);
    auto it = texts.begin();
    std::advance(it, index);
    return *it;
}

// The same rule for the index holds here. The fixture makes four codes, A with its children B and
// C, and D, so the cases below stay within 0 to 3.
std::shared_ptr<Code> codeAt(const std::shared_ptr<Project>& project, int index)
{
    auto codes = project->getCodes();
    auto it = codes.begin();
    std::advance(it, index);
    return *it;
}

std::shared_ptr<AIDialog> dialogOf(const std::shared_ptr<Project>& project)
{
    return AIDialogRegistry::getAllItems(project).front();
}

std::shared_ptr<Group> groupOf(const std::shared_ptr<Project>& project)
{
    return GroupRegistry::getAllGroups(project).front();
}

// The caller takes over both projects and must remove them from the registry.
std::pair<std::shared_ptr<Project>, std::shared_ptr<Project>> equalPair()
{
    // Two builds may straddle a second boundary; the times then differ, so build again.
    for (int attempt = 0;; ++attempt) {
        auto expected = richProject();
        auto actual = richProject();
        // The attempts run from 0 to 3. The fourth pair is returned unseen, equal or not, so a
        // lasting difference shows up in the calling test and does not loop forever.
        if (attempt == 3 || projectsEqual(expected, actual)) {
            return {expected, actual};
        }
        // A rejected pair is known only here, so it has to be removed before the next build.
        ProjectRegistry::remove(expected);
        ProjectRegistry::remove(actual);
    }
}

}  // namespace

TEST(ProjectComparisonTest, ProjectsBuiltAlikeAreEqual)
{
    auto [expected, actual] = equalPair();
    EXPECT_TRUE(projectsEqual(expected, actual));
    EXPECT_TRUE(projectsEqual(expected, expected));
    // A missing project must count as a difference and not be dereferenced.
    EXPECT_FALSE(projectsEqual(expected, nullptr));
    ProjectRegistry::remove(expected);
    ProjectRegistry::remove(actual);
}

TEST(ProjectComparisonTest, OneChangedDetailOfEachKindFails)
{
    struct Case {
        const char* name;
        std::function<void(const std::shared_ptr<Project>&)> change;
        // A part of the message that the comparison must give for this change.
        const char* named;
    };
    // Each change touches the actual project only. Text 0 is the first interview, with the
    // speakers, timestamp, codings and comments; text 1 is the second, with the meta-information
    // range. Reordering the fixture would make these indices miss their items.
    const Case cases[] = {
        {"text content", [](const auto& p) { textAt(p, 0)->insertText(3, L"x"); }, "content"},
        {"paragraph", [](const auto& p) { textAt(p, 1)->insertParaStarts(3, {0}); },
         "paragraph starts"},
        {"style",
         [](const auto& p) { textAt(p, 0)->getStyles().addStyle(Range(40, 2), Style::UNDERLINE); },
         "style 4"},
        {"timestamp",
         [](const auto& p) {
             // The entry is found by its own position, so only the time changes, from 4200 to 99.
             textAt(p, 0)->changeTimestamp(textAt(p, 0)->getTimestampsRef().front().first,
                                           Timestamp(99));
         },
         "timestamps"},
        {"media", [](const auto& p) { textAt(p, 0)->setMediaFile(L"/other.mp3"); }, "media file"},
        {"time offset", [](const auto& p) { textAt(p, 0)->setTimeOffset(7); }, "time offset"},
        {"title", [](const auto& p) { textAt(p, 1)->setTitle(L"Renamed"); }, "text[1]"},
        {"speaker",
         [](const auto& p) { PersonRegistry::getPersons(textAt(p, 0)).back()->setName(L"Carol"); },
         "person[1]"},
        {"text memo", [](const auto& p) { textAt(p, 0)->getMemos().front()->insertText(0, L"!"); },
         "memo[0]: content"},
        {"memo kind order", [](const auto& p) { newMemo(textAt(p, 0), L"late"); }, "memos"},
        {"code name", [](const auto& p) { codeAt(p, 1)->setName(L"B2"); }, "B2"},
        {"code colour", [](const auto& p) { codeAt(p, 2)->setColour(std::string("#FFFFFF")); },
         "colour"},
        {"code memo", [](const auto& p) { codeAt(p, 0)->getMemos().front()->insertText(0, L"?"); },
         "code[0]"},
        {"coding range",
         [](const auto& p) {
             // Only the length changes, from 5 to 4; the start stays at 8, so the coding keeps its
             // place in the order.
             PassageRegistry::getCodings(textAt(p, 0)).front()->setRange(Range(8, 4));
         },
         "coding[0]: range"},
        {"coding code",
         [](const auto& p) {
             // The range stays as it is; only the code is exchanged, and it must differ from A for
             // the case to mean anything.
             PassageRegistry::getCodings(textAt(p, 0)).front()->setCode(codeAt(p, 3));
         },
         "coding[0]: code"},
        {"comment memo",
         [](const auto& p) {
             // The filled comment at Range(2, 4) was made before the AI comment and also starts
             // earlier, so it is the front one. fillComment made sure that it has a memo.
             auto comments = PassageRegistry::getComments(textAt(p, 0), TypeFilter<Passage>());
             comments.front()->getMemos(TypeFilter<Memo>()).front()->insertText(0, L"#");
         },
         "comment[0] / memo[0]"},
        {"meta-information range",
         [](const auto& p) {
             PassageRegistry::getMetaInfoRanges(textAt(p, 1)).front()->setRange(Range(1, 5));
         },
         "meta-information range[0]: range"},
        {"prompt text",
         [](const auto& p) {
             // The items are of mixed kinds, so the cast picks out the AI one; the last match
             // wins. Both it and its prompt text are used unchecked, so the fixture must provide
             // them.
             std::shared_ptr<AIMetaInfo> ai;
             for (const auto& item : MetaInfoRegistry::getAllItems(p)) {
                 if (auto found = std::dynamic_pointer_cast<AIMetaInfo>(item)) {
                     ai = found;
                 }
             }
             ai->getSystemPromptText()->insertText(0, L"Hi. ");
         },
         "prompt text"},
        {"anchor end",
         [](const auto& p) {
             for (const auto& item : MetaInfoRegistry::getAllItems(p)) {
                 if (auto anchor = std::dynamic_pointer_cast<AnchorMetaInfo>(item)) {
                     // Dropping one end leaves the anchor in the project, so the comparison has to
                     // look inside it.
                     anchor->setSrcMetaInfoRange(nullptr);
                 }
             }
         },
         "source"},
        {"group name", [](const auto& p) { groupOf(p)->setName(L"G9"); }, "group[0]"},
        {"group member", [](const auto& p) { groupOf(p)->remove(textAt(p, 0)); }, "members"},
        {"group memo", [](const auto& p) { groupOf(p)->getMemos().front()->insertText(0, L"*"); },
         "group[0]"},
        {"dialog id", [](const auto& p) { dialogOf(p)->setDlgId("other"); }, "dialog id"},
        {"dialog LLMs", [](const auto& p) { dialogOf(p)->setLLMsToUse(std::list<int>{7}); },
         "LLMs"},
        {"dialog text", [](const auto& p) { dialogOf(p)->getDialogText()->insertText(0, L"x"); },
         "dialog text: content"},
        {"dialog original", [](const auto& p) { dialogOf(p)->getOriginal()->insertText(0, L"x"); },
         "original: content"},
        {"dialog memo", [](const auto& p) { dialogOf(p)->getMemos().front()->insertText(0, L"x"); },
         "AI dialog[0]"},
        {"special-code memo",
         [](const auto& p) { p->getMemoCode()->getMemos().front()->insertText(0, L"x"); },
         "the memo code"},
        {"AI special-code memo",
         [](const auto& p) { p->getAIMemoCode()->getImpulses().front()->insertText(0, L"x"); },
         "the AI memo code"},
        {"coding time",
         [](const auto& p) {
             PassageRegistry::getCodings(textAt(p, 0)).front()->setCreated("2001-02-03T04:05:06");
         },
         "created"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pair for each case, since the changes would otherwise add up and an earlier one
        // could cause the failure.
        auto [expected, actual] = equalPair();
        c.change(actual);
        const auto result = projectsEqual(expected, actual);
        EXPECT_FALSE(result);
        // A failure alone could come from some other difference; the message must name the detail
        // that was changed.
        EXPECT_NE(std::string(result.message()).find(c.named), std::string::npos)
            << result.message();
        ProjectRegistry::remove(expected);
        ProjectRegistry::remove(actual);
    }
}

// One and the same change of a creation time fails the default comparison and passes with times
// left out, which shows that the option ignores the stamp and that nothing else differs.
TEST(ProjectComparisonTest, TimesCanBeLeftOut)
{
    auto [expected, actual] = equalPair();
    PassageRegistry::getCodings(textAt(actual, 0)).front()->setCreated("2001-02-03T04:05:06");
    EXPECT_FALSE(projectsEqual(expected, actual));
    ProjectComparisonOptions options;
    options.times = false;
    EXPECT_TRUE(projectsEqual(expected, actual, options));
    ProjectRegistry::remove(expected);
    ProjectRegistry::remove(actual);
}
