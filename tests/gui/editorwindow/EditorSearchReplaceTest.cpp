// Search hits of the editor, stepping through them and replacing them.
#include "TypingTestSupport.h"
#include "commands/ContextCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/PassageCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/Code.h"
#include "data/Selection.h"
#include "gui/frame/StatusController.h"
#include "gui/frame/StatusCtrl.h"

#include <wx/uiaction.h>

#include <gtest/gtest.h>

namespace editorwintest {
namespace {

/// The content with '|' for a paragraph sign and '@' for a speaker mark.
std::wstring notated(std::wstring text)
{
    for (wchar_t& c : text) {
        if (c == L'|') {
            c = PAR_CHAR;
        } else if (c == L'@') {
            c = PERSON_CHAR;
        }
    }
    return text;
}

class EditorSearchTest : public TypingTest {
protected:
    static Range selected(Editor* editor)
    {
        const auto selections = editor->getSelections();
        return selections.size() == 1 ? selections.front()->getRange() : Range::NULL_RANGE;
    }
    void replaceAll(Editor* editor, const std::wstring& replacement)
    {
        // As the search bar does: one undo context around all its editors.
        auto start = ContextCommand::createStartCommand(24, project);
        start->execute();
        editor->replaceAll(start.get(), replacement);
        start->executeAndBundleWith(ContextCommand::createEndCommand(24, project));
    }
    std::shared_ptr<Person> speaker(const std::shared_ptr<Text>& text, const std::wstring& name,
                                    int start)
    {
        PersonCommand::createNewPersonCommand(name, text)->execute();
        auto person = PersonRegistry::getRecent(project);
        PersonRangeSteps::executeInsertPersonRange(person, text, Range(start, 0),
                                                   MergeIntent{0, 0});
        return person;
    }
};

TEST_F(EditorSearchTest, StepsForwardAndBackwardThroughFiveBlocksWithAndWithoutWrap)
{
    //                          0    5         15       24   29
    auto text = textOf(notated(L"aaa|x foo foo|bbb|foo z|ccc"));
    Editor* editor = open(text, 0);
    ActionSpy spy(editor, {EditorAction::SEARCH_RESULTS_CHANGED, EditorAction::SELECTIONS_CREATED});
    editor->setSearchString(L"foo", SEARCH_PLAIN);
    editor->setSearchString(L"foo", SEARCH_PLAIN);
    EXPECT_EQ(editor->getSearchResults(), 3);
    EXPECT_EQ(spy[EditorAction::SEARCH_RESULTS_CHANGED], 1);

    const Range first(6, 3), second(10, 3), third(18, 3);
    ASSERT_TRUE(editor->gotoNextSearchResult(false));
    EXPECT_EQ(selected(editor), first);
    EXPECT_EQ(caretOf(editor), 6);
    EXPECT_TRUE(editor->isCaretMovedByUser());
    ASSERT_TRUE(editor->gotoNextSearchResult(false));
    EXPECT_EQ(selected(editor), second);
    ASSERT_TRUE(editor->gotoNextSearchResult(false));
    EXPECT_EQ(selected(editor), third);
    EXPECT_FALSE(editor->gotoNextSearchResult(false));
    EXPECT_EQ(selected(editor), third);
    ASSERT_TRUE(editor->gotoNextSearchResult(true));
    EXPECT_EQ(selected(editor), first);

    // Backwards: the hit at the caret is not selected again.
    editor->setCaretPosition(18, text.get(), true);
    ASSERT_TRUE(editor->gotoPrevSearchResult(false));
    EXPECT_EQ(selected(editor), second);
    ASSERT_TRUE(editor->gotoPrevSearchResult(false));
    EXPECT_EQ(selected(editor), first);
    EXPECT_FALSE(editor->gotoPrevSearchResult(false));
    ASSERT_TRUE(editor->gotoPrevSearchResult(true));
    EXPECT_EQ(selected(editor), third);
    EXPECT_GE(spy[EditorAction::SELECTIONS_CREATED], 1);
}

TEST_F(EditorSearchTest, ANewTermSelectsItsFirstHitFromTheCaretInTheCaretsBlock)
{
    //                           0    5    10
    auto text = textOf(notated(L"foo a foo|b foo"));
    Editor* editor = open(text, 1);
    editor->addSelection(text, Range(0, 1));
    ActionSpy spy(editor, {EditorAction::SELECTIONS_CREATED, EditorAction::SELECTIONS_CLEARED});
    editor->setSearchString(L"foo", SEARCH_PLAIN);
    ASSERT_TRUE(editor->updateSearchResult());
    EXPECT_EQ(selected(editor), Range(6, 3));  // the hit at 0 lies before the caret
    EXPECT_EQ(spy[EditorAction::SELECTIONS_CREATED], 1);
    EXPECT_EQ(spy[EditorAction::SELECTIONS_CLEARED], 0);

    // No hit between the caret and its block's end: nothing changes, not even in the next block.
    editor->setCaretPosition(8, text.get(), true);
    editor->addSelection(text, Range(0, 3));
    const auto before = editor->getSelections();
    EXPECT_FALSE(editor->updateSearchResult());
    EXPECT_EQ(editor->getSelections(), before);
}

TEST_F(EditorSearchTest, AnEmptyTermCountsNothingAndStepsNowhere)
{
    auto text = textOf(L"foo foo");
    Editor* editor = open(text, 0);
    editor->setSearchString(L"foo", SEARCH_PLAIN);
    ASSERT_TRUE(editor->gotoNextSearchResult(false));
    editor->setSearchString(L"", SEARCH_PLAIN);
    EXPECT_EQ(editor->getSearchResults(), 0);
    EXPECT_FALSE(editor->gotoNextSearchResult(true));
    EXPECT_FALSE(editor->gotoPrevSearchResult(true));
    EXPECT_FALSE(editor->updateSearchResult());
    EXPECT_EQ(selected(editor), Range(0, 3));
    editor->replaceAll(nullptr, L"x");
    EXPECT_EQ(text->getContent(), L"foo foo");
}

TEST_F(EditorSearchTest, EditsRecountTheHits)
{
    auto text = textOf(L"foo bar");
    Editor* editor = open(text, 7);
    editor->setSearchString(L"foo", SEARCH_PLAIN);
    EXPECT_EQ(editor->getSearchResults(), 1);
    type(editor, L" foo");
    editor->writeBuffer();
    EXPECT_EQ(editor->getSearchResults(), 2);
    CommandRegistry::undo(project);
    EXPECT_EQ(editor->getSearchResults(), 1);
}

TEST_F(EditorSearchTest, ReplaceAllIsOneUndoStep)
{
    auto text = textOf(L"a a a");
    Editor* editor = open(text, 0);
    editor->setSearchString(L"a", SEARCH_PLAIN);
    replaceAll(editor, L"b");
    EXPECT_EQ(text->getContent(), L"b b b");
    EXPECT_EQ(editor->getSearchResults(), 0);
    CommandRegistry::undo(project);
    EXPECT_EQ(text->getContent(), L"a a a");
    EXPECT_EQ(editor->getSearchResults(), 3);
}

TEST_F(EditorSearchTest, ReplacementTextsLoseTheirStructuralCharacters)
{
    const struct {
        std::wstring replacement;
        std::wstring expected;
    } cases[] = {
        {notated(L"x|y"), L"1 xy 2"},
        {std::wstring(L"x") + TS_CHAR + L"y", L"1 xy 2"},
        {notated(L"@xy"), L"1 xy 2"},
        {notated(L"|@") + TS_CHAR, L"1  2"},
    };
    for (const auto& c : cases) {
        auto text = textOf(L"1 foo 2");
        Editor* editor = open(text, 0);
        editor->setSearchString(L"foo", SEARCH_PLAIN);
        replaceAll(editor, c.replacement);
        EXPECT_EQ(text->getContent(), c.expected);
    }
}

TEST_F(EditorSearchTest, HitsInTwoDocumentsAreReplacedBackToFront)
{
    auto one = textOf(L"ab ab ab");
    auto two = textOf(L"x ab");
    Editor* editor = makeEditor();
    editor->addText(one, 0, 0, false, nullptr);
    editor->addText(two, 0, 0, false, nullptr);
    editor->renderAll(false, "");
    editor->setSearchString(L"ab", SEARCH_PLAIN);
    EXPECT_EQ(editor->getSearchResults(), 4);
    std::vector<DocRange> ranges{DocRange(two, Range(2, 2)), DocRange(one, Range(0, 2)),
                                 DocRange(one, Range(6, 2)), DocRange(one, Range(3, 2))};
    auto head = std::make_shared<EmptyCommand>(project);
    head->execute();
    editor->replace(head.get(), L"longer", ranges);
    EXPECT_EQ(one->getContent(), L"longer longer longer");
    EXPECT_EQ(two->getContent(), L"x longer");
    CommandRegistry::undo(project);
    EXPECT_EQ(one->getContent(), L"ab ab ab");
    EXPECT_EQ(two->getContent(), L"x ab");
}

TEST_F(EditorSearchTest, SpeakerMarksStayWholeAtParagraphStarts)
{
    // Deleting the hit brings B's mark to the paragraph start: the replacement ends the
    // previous paragraph instead of standing between separator and mark.
    auto text = textOf(notated(L"@aa|XX@bb"));
    speaker(text, L"B", 6);
    speaker(text, L"A", 0);
    Editor* editor = open(text, 0);
    std::vector<DocRange> ranges{DocRange(text, Range(4, 2))};
    auto head = std::make_shared<EmptyCommand>(project);
    head->execute();
    editor->replace(head.get(), L"Y", ranges);
    EXPECT_EQ(text->getContent(), notated(L"@aaY|@bb"));

    // A hit still to come reaches behind that position: the text goes where the hit was, and a
    // paragraph break keeps it apart from the mark.
    auto second = textOf(notated(L"@aa|XX@bb"));
    speaker(second, L"B", 6);
    speaker(second, L"A", 0);
    std::vector<DocRange> both{DocRange(second, Range(4, 2)), DocRange(second, Range(2, 2))};
    auto head2 = std::make_shared<EmptyCommand>(project);
    head2->execute();
    editor->replace(head2.get(), L"Y", both);
    EXPECT_EQ(second->getContent(), notated(L"@aYY|@bb"));
}

TEST_F(EditorSearchTest, AHitThatJoinsParagraphsLeavesNoSpeakerMarkInsideOne)
{
    // Without a mark in the hit, its separator still joins two speakers' paragraphs: the mark
    // that no longer opens a paragraph goes in the same step.
    const struct {
        const wchar_t* name;
        const wchar_t* second;
        Range hit;
        std::wstring expected;
    } cases[] = {
        {L"the same speaker", L"A", Range(3, 1), notated(L"@aaYbb")},
        {L"another speaker", L"B", Range(1, 3), notated(L"@Ybb")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.name));
        auto text = textOf(notated(L"@aa|@bb"));
        const auto first = speaker(text, L"A", 0);
        if (std::wstring(c.second) == L"A") {
            PersonRangeSteps::executeInsertPersonRange(first, text, Range(4, 0), MergeIntent{0, 0});
        } else {
            speaker(text, c.second, 4);
        }
        Editor* editor = open(text, 0);
        std::vector<DocRange> ranges{DocRange(text, c.hit)};
        auto head = std::make_shared<EmptyCommand>(project);
        head->execute();
        editor->replace(head.get(), L"Y", ranges);
        EXPECT_EQ(text->getContent(), c.expected);
        CommandRegistry::undo(project);
        EXPECT_EQ(text->getContent(), notated(L"@aa|@bb"));
        editor->Destroy();
    }
}

TEST_F(EditorSearchTest, ReplaceSelectionsIsOneUndoStepOfItsOwn)
{
    auto text = textOf(L"one two three");
    Editor* editor = open(text, 0);
    editor->addSelection(text, Range(0, 3));
    editor->addSelection(text, Range(8, 5));
    editor->replaceSelections(L"X");
    EXPECT_EQ(text->getContent(), L"X two X");
    CommandRegistry::undo(project);
    EXPECT_EQ(text->getContent(), L"one two three");
}

/// A coding on exactly the first hit, which only a single edit may remove: the replacement of
/// all hits then goes hit by hit, with pauses for the status line.
void codeFirstHitOnly(const std::shared_ptr<Text>& text)
{
    PassageCommand::executeNewCoding(text, Range(0, 2), Code::create(L"first", text->getProject()));
}

TEST_F(EditorSearchTest, KeysTypedWhileReplaceAllRunsWaitUntilItEnds)
{
    std::wstring content;
    for (int i = 0; i < 400; ++i) {
        content += L"ab ";
    }
    auto text = textOf(content);
    codeFirstHitOnly(text);
    Editor* editor = open(text, 0);
    editor->SetFocus();
    testsupport::waitForInputHandled();
    editor->setSearchString(L"ab", SEARCH_PLAIN);
    // The keys reach the display's queue before the replacement starts; its progress repaints
    // in between must not deliver them.
    wxUIActionSimulator simulator;
    simulator.Text("zz");
    wxMilliSleep(50);
    replaceAll(editor, L"c");
    std::wstring expected;
    for (int i = 0; i < 400; ++i) {
        expected += L"c ";
    }
    EXPECT_EQ(text->getContent(), expected);
    testsupport::waitForInputHandled();
    editor->writeBuffer();
    // Afterwards they are typed as usual.
    const std::wstring after = text->getContent();
    EXPECT_EQ(std::count(after.begin(), after.end(), L'z'), 2);
}

TEST_F(EditorSearchTest, ReplaceAllShowsItsProgressInTheStatusLine)
{
    EnglishTexts english;
    std::wstring content;
    for (int i = 0; i < 400; ++i) {
        content += L"ab ";
    }
    auto text = textOf(content);
    codeFirstHitOnly(text);
    Editor* editor = open(text, 0);
    auto* status = new StatusCtrl(frame, wxID_ANY, -1);
    frame->GetSizer()->Add(status, 0, wxEXPAND);
    frame->Layout();
    StatusController::getInstance()->addStatusCtrl(status);
    std::vector<int> paintedValues;
    status->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        paintedValues.push_back(status->getValue());
        event.Skip();
    });
    testsupport::waitForInputHandled();
    paintedValues.clear();

    editor->setSearchString(L"ab", SEARCH_PLAIN);
    replaceAll(editor, L"c");
    EXPECT_EQ(status->getText(), "Replace");
    EXPECT_EQ(status->getValue(), 100);
    // The line was painted while the replacement ran, not only after it.
    EXPECT_TRUE(std::any_of(paintedValues.begin(), paintedValues.end(),
                            [](int value) { return value > 0 && value < 100; }));
    StatusController::getInstance()->removeStatusCtrl(status);
    // Its last value is painted with the window's next paint, after this test's handler and
    // the values it records have gone.
    status->Destroy();
}

}  // namespace
}  // namespace editorwintest
