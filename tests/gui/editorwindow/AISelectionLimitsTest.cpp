// The AI actions' availability on selections and the service's word limits.
#include "AIReadyTestSupport.h"
#include "TypingTestSupport.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "data/Comment.h"
#include "data/DocRange.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "features/FeatureController.h"
#include "gui/editorwindow/AISelectionActions.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/StatusManager.h"

#include <gtest/gtest.h>

namespace editorwintest {
namespace {

// Joins the words with single blanks, so word i starts at offset 2 * i and the text is 2 * count -
// 1 characters long; words(3) is "w w w" with 5 characters. The ranges in the limit test below are
// computed from this.
std::wstring words(int count)
{
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        text += i == 0 ? L"w" : L" w";
    }
    return text;
}

TEST(ServerWordsTest, OnlyBlanksControlsAndParagraphSignsSeparateWords)
{
    const struct {
        std::wstring text;
        int count;
    } cases[] = {
        {L"one  two\tthree\u2029four", 4},
        {L"a\u00A0b", 1},
        {L"", 0},
        {L"   \t ", 0},
        {L" lead trail ", 2},
        {L"x\r\ny\vz\fq", 4},
        {L"[1] word, word.", 3},
        {std::wstring(1, TS_CHAR) + L"ab" + std::wstring(1, PERSON_CHAR), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaxServerWordsInputPolicy::countServerWords(c.text), c.count) << wxString(c.text);
    }
}

TEST(ServerWordsTest, StateOfCountAndLimit)
{
    // Reaching starts at equality and exceeding one word later: 600 of 600 is reached only, 601 of
    // 600 is both. The remaining count stops at 0 instead of going to -1. A limit of 0 or below
    // means no limit, and then remaining is 0 as well, so it says something only while limited is
    // true.
    const struct {
        int count, limit, remaining;
        bool limited, reached, exceeded;
    } cases[] = {
        {600, 600, 0, true, true, false},  {601, 600, 0, true, true, true},
        {599, 600, 1, true, false, false}, {5000, 0, 0, false, false, false},
        {3, -1, 0, false, false, false},
    };
    for (const auto& c : cases) {
        const EditorInputLimitState state = AISelectionLimit::buildState(c.count, c.limit);
        EXPECT_EQ(state.remaining, c.remaining) << c.count << "/" << c.limit;
        EXPECT_EQ(state.limited, c.limited) << c.count << "/" << c.limit;
        EXPECT_EQ(state.reached, c.reached) << c.count << "/" << c.limit;
        EXPECT_EQ(state.exceeded, c.exceeded) << c.count << "/" << c.limit;
    }
}

TEST(ServerWordsTest, ImpulseTextNumbersItsParagraphsFromTheStartParagraph)
{
    // The paragraphs start at 0, 5, 13 and 14, and the one at 13 is empty. The selection begins in
    // the second paragraph, so numbering begins at 2. The empty paragraph is left out and uses up
    // no number, which is why "three", the fourth paragraph, gets [3].
    auto project = ProjectRegistry::create();
    auto text = DocumentRegistry::createText(L"T", L"zero\u2029one two\u2029\u2029three",
                                             {0, 5, 13, 14}, project);
    DocumentRegistry::insert(text, -1, project, false);
    EXPECT_EQ(AISelectionLimit::buildInputText(text, Range(5, 15)), L"[2] one two\n\n[3] three");
    // The numbers are counted along with the text: "[2]", "one", "two", "[3]" and "three" make 5.
    EXPECT_EQ(AISelectionLimit::evaluate(text, Range(5, 15), 5).count, 5);
    // An empty range and a missing document both give an empty text, without a paragraph number.
    EXPECT_EQ(AISelectionLimit::buildInputText(text, Range(5, 0)), L"");
    EXPECT_EQ(AISelectionLimit::buildInputText(nullptr, Range(0, 3)), L"");
    // There is no fixture here to remove the project. The checks above are all EXPECTs, so this
    // line is reached even when one of them fails.
    ProjectRegistry::remove(project);
}

// Gives each test a project of its own and takes it out of the registry afterwards, also when an
// ASSERT ends the test early.
class MaxServerWordsPolicyTest : public ::testing::Test {
protected:
    // Makes a text of a single paragraph and enters it in the fixture's project, so the
    // destructor's removal of the project is the only cleanup a test needs.
    std::shared_ptr<Text> make(const std::wstring& content)
    {
        auto text = DocumentRegistry::createText(L"P", content, {0}, project);
        DocumentRegistry::insert(text, -1, project, false);
        return text;
    }
    ~MaxServerWordsPolicyTest() override { ProjectRegistry::remove(project); }
    std::shared_ptr<Project> project = ProjectRegistry::create();
};

TEST_F(MaxServerWordsPolicyTest, InsertionsAreJudgedOnTheContentAfterThemAndRefusedWhole)
{
    // Each case is judged on the text as it would be after the replacement, not on the inserted
    // words alone. In the twelve-word text, Range(0, 9) covers "a b c d e": putting 3 words there
    // leaves 7 + 3 = 10, putting 4 there leaves 11. The second is refused although the text would
    // get shorter.
    MaxServerWordsInputPolicy policy(10);
    auto ten = make(L"a b c d e f g h i j");
    auto twelve = make(L"a b c d e f g h i j k l");
    const int end = ten->getContentLength();
    const struct {
        std::shared_ptr<Text> document;
        Range range;
        std::wstring text;
        bool allowed;
        int count;
        bool reached;
    } cases[] = {
        {ten, Range(end, 0), L"x", true, 10, true},          // the last word gets longer
        {ten, Range(end, 0), L" ", true, 10, true},          // a blank alone
        {ten, Range(end, 0), L" x", false, 11, true},        // an eleventh word
        {ten, Range(0, 2), L"", true, 10, true},             // deleting is never refused
        {twelve, Range(0, 9), L"v w x", true, 10, true},     // 5 words by 3 -> 10
        {twelve, Range(0, 9), L"v w x y", false, 11, true},  // 5 by 4 -> 11, though fewer than 12
    };
    for (const auto& c : cases) {
        const EditorInsertionConstraint result =
            policy.constrainInsertion(c.document, c.range, c.text);
        // A refusal has no text at all; the policy never hands back a shortened insertion.
        EXPECT_EQ(result.text.has_value(), c.allowed) << wxString(c.text);
        EXPECT_EQ(result.blocked, !c.allowed) << wxString(c.text);
        // The deletion's count is not compared. Removing "a " leaves 9 words, yet reached is
        // expected to stay true, so the state returned for an empty insertion is not that of the
        // remaining words.
        if (!c.text.empty()) {
            EXPECT_EQ(result.state.count, c.count) << wxString(c.text);
        }
        EXPECT_EQ(result.state.reached, c.reached) << wxString(c.text);
        // A refused insertion holds no text, so the optional may be dereferenced only for allowed
        // cases.
        if (c.allowed) {
            EXPECT_EQ(*result.text, c.text);
        }
    }
    // With a limit of 0 the text passes unchanged, although it adds two words to a text that
    // already has ten.
    EXPECT_EQ(MaxServerWordsInputPolicy(0).constrainInsertion(ten, Range(end, 0), L" y z").text,
              std::optional<std::wstring>(L" y z"));
    // A range reaching past both ends is cut to the content, so all ten words are replaced and
    // only "x" is left. Without a document the inserted text is the whole candidate.
    EXPECT_EQ(MaxServerWordsInputPolicy::buildCandidate(ten, Range(-5, 99), L"x"), L"x");
    EXPECT_EQ(MaxServerWordsInputPolicy::buildCandidate(nullptr, Range(0, 1), L"x"), L"x");
}

/// An analysis-mode editor over the text, logged in, both AI services available, both AI
/// creating features on and the server limits at 600.
class AISelectionActionsTest : public TypingTest {
protected:
    // The server configuration is shared by the whole process. It is reset before and after each
    // test, so a limit set in one test does not reach the next, whatever ran before.
    AISelectionActionsTest() { Q7ServerConfigurationManager::getInstance()->reset(); }
    ~AISelectionActionsTest() override { Q7ServerConfigurationManager::getInstance()->reset(); }

    // Evaluates anew on each call, so a test can change the mode, the login or the limits between
    // two calls and compare the answers.
    AISelectionAvailability impulse(Editor* editor, const std::shared_ptr<Document>& document,
                                    Range range)
    {
        return AISelectionActions::evaluate(*editor, DocRange(document, range),
                                            AISelectionAction::IMPULSE);
    }
    AISelectionAvailability dialog(Editor* editor, const std::shared_ptr<Document>& document,
                                   Range range)
    {
        return AISelectionActions::evaluate(*editor, DocRange(document, range),
                                            AISelectionAction::DIALOG);
    }

private:
    // Lives as long as the fixture. Its destructor logs out and resets the statuses, so tests that
    // change the login or a service status need not put them back.
    AIReady m_aiReady;
    EnglishTexts m_english;
};

TEST_F(AISelectionActionsTest, SixHundredServerWordsAreReachedAndOneMoreExceedsTheLimit)
{
    // One paragraph: its number "[1]" counts as a word of its own.
    auto text = textOf(words(599) + L"\u2029" + words(600));
    Editor* editor = open(text, 0);
    // 599 words take 2 * 599 - 1 = 1197 characters, which ends the range just before the paragraph
    // sign. With the paragraph's number the count is 600.
    const AISelectionAvailability atLimit = impulse(editor, text, Range(0, 599 * 2 - 1));
    EXPECT_TRUE(atLimit.enabled);
    EXPECT_EQ(atLimit.limitState.count, 600);
    EXPECT_TRUE(atLimit.limitState.reached);
    EXPECT_FALSE(atLimit.limitState.exceeded);
    // Reaching the limit does not block the action; only exceeding it does.
    EXPECT_TRUE(atLimit.isPossible());

    // The second paragraph starts at 1198, behind 1197 characters and the paragraph sign. Its 600
    // words and its number make 601.
    const int second = 599 * 2;
    const AISelectionAvailability over = impulse(editor, text, Range(second, 600 * 2 - 1));
    EXPECT_EQ(over.limitState.count, 601);
    EXPECT_TRUE(over.limitState.exceeded);
    EXPECT_EQ(over.limitState.remaining, 0);
    EXPECT_FALSE(over.isPossible());
    const SelectionOptionPanel::AiMenuState menu =
        SelectionOptionPanel::computeAiMenuState(over, dialog(editor, text, Range(second, 1199)));
    // The item is disabled and the reason appears twice, as a notice in the menu and as the
    // tooltip, with the same text.
    EXPECT_FALSE(menu.impulseEnabled);
    EXPECT_TRUE(menu.impulseLimitNotice);
    EXPECT_EQ(menu.impulseLimitText,
              "The selection is too long. A maximum of 600 words is possible.");
    EXPECT_EQ(menu.impulseToolTip, menu.impulseLimitText);

    // A limit of 0 lifts the restriction. The new configuration applies to the next evaluation
    // without reopening the editor, and the same 601 words are then possible.
    Q7ServerConfiguration unlimited;
    unlimited.setValue(Q7ServerConfiguration::IMPULSE_MAX_SOURCE_WORDS, 0);
    Q7ServerConfigurationManager::getInstance()->setConfiguration(unlimited);
    const AISelectionAvailability none = impulse(editor, text, Range(second, 1199));
    EXPECT_FALSE(none.limitState.limited);
    EXPECT_FALSE(none.limitState.exceeded);
    EXPECT_TRUE(none.isPossible());
}

TEST_F(AISelectionActionsTest, RefusedRangesModesAndDocuments)
{
    auto text = textOf(L"hello   world");
    Editor* editor = open(text, 0);
    // The dialog service is made unavailable to show that a refused range still reports the login
    // and the service state, while its word count stays 0.
    StatusManager::getInstance()->setAIDialogStatus(false, false);
    // "hello" takes 0 to 4, the blanks 5 to 7 and "world" 8 to 12. Range(8, 40) starts on a word
    // but ends at 48; it is refused, not cut to the text.
    const struct {
        const char* name;
        Range range;
    } refused[] = {{"blank", Range(5, 3)}, {"empty", Range(2, 0)}, {"beyond", Range(8, 40)}};
    for (const auto& c : refused) {
        const AISelectionAvailability result = dialog(editor, text, c.range);
        EXPECT_FALSE(result.enabled) << c.name;
        EXPECT_EQ(result.limitState.count, 0) << c.name;
        EXPECT_TRUE(result.loggedIn) << c.name;
        EXPECT_TRUE(result.serviceUnavailable) << c.name;
    }
    // The dialog service's state has no effect on the impulse.
    EXPECT_TRUE(impulse(editor, text, Range(0, 5)).enabled);

    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    EXPECT_FALSE(impulse(editor, text, Range(0, 5)).enabled);
    EXPECT_FALSE(dialog(editor, text, Range(0, 5)).enabled);
    // The mode is global, so it has to be back at ANALYSIS before the next checks; otherwise they
    // would be refused because of the mode.
    GlobalModeHolder::set(GlobalMode::ANALYSIS);

    editor->setAiImpulseCreationEnabled(false);
    EXPECT_FALSE(impulse(editor, text, Range(0, 5)).enabled);

    // A plain memo allows neither action; dialogs are made from texts only.
    auto memo = DocumentRegistry::createMemo(text, L"memo words", {0});
    DocumentRegistry::insert(memo, -1, project, false);
    // Switched on again so that the memo's refusal below cannot come from the editor's switch.
    editor->setAiImpulseCreationEnabled(true);
    EXPECT_FALSE(impulse(editor, memo, Range(0, 4)).enabled);
    EXPECT_FALSE(dialog(editor, memo, Range(0, 4)).enabled);
}

TEST_F(AISelectionActionsTest, AnAICommentInTheSelectionDisablesOnlyTheImpulse)
{
    auto text = textOf(L"first part second part");
    Editor* editor = open(text, 0);
    // The AI comment covers "part" at 6 to 9, inside the selection Range(0, 16) and outside
    // Range(17, 5), which is checked last.
    ASSERT_TRUE(PassageCommand::executeNewAIComment(text, Range(6, 4)));
    const AISelectionAvailability withComment = impulse(editor, text, Range(0, 16));
    EXPECT_TRUE(withComment.hasAIComment);
    EXPECT_FALSE(withComment.isPossible());
    const AISelectionAvailability dialogResult = dialog(editor, text, Range(0, 16));
    EXPECT_TRUE(dialogResult.isPossible());
    const SelectionOptionPanel::AiMenuState menu =
        SelectionOptionPanel::computeAiMenuState(withComment, dialogResult);
    EXPECT_FALSE(menu.impulseEnabled);
    EXPECT_EQ(menu.impulseToolTip,
              languageString("AI_BUTTON_DROPDOWN_OPT_IMPULS_DISABLED_TOOLTIP"));
    EXPECT_TRUE(menu.dialogEnabled);
    EXPECT_FALSE(impulse(editor, text, Range(17, 5)).hasAIComment);
}

TEST_F(AISelectionActionsTest, LoggedOutBothItemsAskForTheLogin)
{
    auto text = textOf(L"some words here");
    Editor* editor = open(text, 0);
    Q7XClient::getInstance()->setLoggedIn(false);
    const SelectionOptionPanel::AiMenuState menu = SelectionOptionPanel::computeAiMenuState(
        impulse(editor, text, Range(0, 4)), dialog(editor, text, Range(0, 4)));
    // Logged out, the items stay visible but disabled, and the tooltip names the login as the
    // reason.
    EXPECT_TRUE(menu.impulseShown);
    EXPECT_TRUE(menu.dialogShown);
    EXPECT_FALSE(menu.impulseEnabled);
    EXPECT_FALSE(menu.dialogEnabled);
    EXPECT_EQ(menu.impulseToolTip, languageString("AI_MENU_LOGIN_REQUIRED"));
    EXPECT_EQ(menu.dialogToolTip, languageString("AI_MENU_LOGIN_REQUIRED"));
    EXPECT_TRUE(menu.loginRows);
}

TEST_F(AISelectionActionsTest, TheDialogCacheComputesAgainOnlyAfterAChange)
{
    auto text = textOf(L"alpha beta gamma delta");
    // A result is reused only while the text, the range and the limit stay the same. The compute
    // count tells a reused result from a new one, which the returned values could not show.
    AIDialogSelectionCache cache;
    cache.evaluate(text, Range(0, 10), 600);
    cache.evaluate(text, Range(0, 10), 600);
    EXPECT_EQ(cache.getComputeCount(), 1);
    cache.evaluate(text, Range(0, 10), 5);
    EXPECT_EQ(cache.getComputeCount(), 2);
    cache.evaluate(text, Range(0, 11), 5);
    EXPECT_EQ(cache.getComputeCount(), 3);

    DocumentCommand::createInsertTextCommand(text, 0, L"new ", {})->execute();
    // The edit itself drops the result, before anyone asks for it again.
    EXPECT_FALSE(cache.isValid());
    // After the insertion the first 11 characters are "new alpha b", three words; the expected 4
    // is one more, as with the paragraph number in the impulse's count.
    EXPECT_EQ(cache.evaluate(text, Range(0, 11), 5).count, 4);
    EXPECT_EQ(cache.getComputeCount(), 4);

    auto other = textOf(L"other text");
    const auto comment = PassageCommand::executeNewComment(other, Range(0, 5));
    ASSERT_TRUE(comment);
    cache.evaluate(text, Range(0, 11), 5);
    EXPECT_EQ(cache.getComputeCount(), 4);  // a passage in another document does not matter
    PassageCommand::executeDeleteComment(comment);
    EXPECT_FALSE(cache.isValid());  // any deletion drops it
}

TEST_F(AISelectionActionsTest, TheDialogCacheIgnoresThePassagesOfCopiesThatNoEditorShows)
{
    // A save's snapshot and the project read for a merge are never shown: their passages can
    // leave with their store at once, none of them one by one.
    struct Case {
        ProjectType type;
        bool dropsCache;
    };
    const Case cases[] = {
        {ProjectType::SNAPSHOT, false},
        {ProjectType::FUSION_SOURCE, false},
        {ProjectType::DEFAULT, true},
    };
    auto text = textOf(L"alpha beta gamma delta");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A new cache for each case, so that a drop in one cannot decide the next.
        AIDialogSelectionCache cache;
        cache.evaluate(text, Range(0, 10), 600);
        // Without a valid result beforehand, the DEFAULT case would pass even if the deletion had
        // no effect.
        ASSERT_TRUE(cache.isValid());
        const auto copy = ProjectRegistry::create();
        // The type is set before the copy gets its text and comment, so everything that follows
        // happens in a project of that type.
        copy->setProjectType(c.type);
        auto copied = DocumentRegistry::createText(L"C", L"alpha beta", {0}, copy);
        DocumentRegistry::insert(copied, -1, copy, false);
        const auto comment = PassageCommand::executeNewComment(copied, Range(0, 5));
        ASSERT_TRUE(comment);
        PassageCommand::executeDeleteComment(comment);
        EXPECT_EQ(cache.isValid(), !c.dropsCache);
        ProjectRegistry::remove(copy);
    }
}

TEST(SelectionPanelSeparatorsTest, ASeparatorStandsOnlyBetweenTwoShownControls)
{
    using V = SelectionOptionPanel::SeparatorVisibility;
    // Each expected flag belongs to the separator behind the speaker, memo and AI controls, in
    // that order. It is set when that control and any later one are shown: memo and play without
    // AI give {false, true, false}, while AI alone has nothing behind it and gives no separator.
    const struct {
        bool speaker, memo, ai, play;
        V expected;
    } cases[] = {
        {false, true, false, true, {false, true, false}},
        {true, false, false, true, {true, false, false}},
        {false, true, true, true, {false, true, true}},
        {true, true, true, true, {true, true, true}},
        {false, false, true, false, {false, false, false}},
        {false, false, false, false, {false, false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            SelectionOptionPanel::determineSeparatorVisibility(c.speaker, c.memo, c.ai, c.play),
            c.expected)
            << c.speaker << c.memo << c.ai << c.play;
    }
}

}  // namespace
}  // namespace editorwintest
