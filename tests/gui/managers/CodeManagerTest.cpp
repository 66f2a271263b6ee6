// The code system panel on a shown window: filling, expansion, counts per undo step, search,
// selection data, operations and their undo steps.
#include "CodeManagerTestSupport.h"

#include "commands/AIDialogCommand.h"
#include "commands/CodeCommand.h"
#include "data/AIDialog.h"
#include "data/Memo.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/managers/CodeEditDlg.h"
#include "gui/managers/CodeManagerMode.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/timer.h>

using namespace managerstest;

namespace {

// gtest builds a new object of this class for each test, so a test begins with its own project,
// text, frame and panel and shares no codes with its neighbours.
class CodeManagerTest : public CodeManagerFixture {};

/// Sets a main preference for the life of the object.
class PrefScope {
public:
    // The old value is read in the initializer list, before the body overwrites it. Reading it
    // later would save the new value and restore nothing.
    PrefScope(const wxString& key, const wxString& value)
        : m_key(key), m_old(mainPrefs->GetPref(key))
    {
        mainPrefs->ChangePref(key, value);
    }
    // Runs on early exits too, so a failed ASSERT inside the scope cannot leave the changed
    // preference behind.
    ~PrefScope() { mainPrefs->ChangePref(m_key, m_old); }
    // A copy would write the old value back a second time, possibly over a later change.
    PrefScope(const PrefScope&) = delete;
    PrefScope& operator=(const PrefScope&) = delete;

private:
    wxString m_key;
    wxString m_old;
};

}  // namespace

TEST_F(CodeManagerTest, ACollapsedCodeCountsItsSubtreeAndExpandedOnlyItsOwnCodings)
{
    auto parent = code(L"Parent");
    auto child = code(L"Child", parent);
    code(parent, 2);
    code(child, 3);
    // Must be set before initManager, which fills the panel and applies the state wanted after
    // opening.
    PrefScope collapsed(PREFID_CODESYSTEM_AFTER_OPENING,
                        PREFOPT_CODESYSTEM_AFTER_OPENING_COLLAPSED);
    manager->initManager();

    // Collapsed, the row stands for its subtree: 2 own codings plus 3 of the child make 5. Once
    // expanded it shows 2 and the child's row shows the other 3, so no coding is counted on two
    // visible rows.
    EXPECT_EQ(count(parent), 5u);
    EXPECT_FALSE(shown(child));
    manager->expand(parent, true);
    EXPECT_EQ(count(parent), 2u);
    EXPECT_TRUE(shown(child));
    EXPECT_EQ(count(child), 3u);
}

TEST_F(CodeManagerTest, CollapsingAParentHidesAnExpandedGrandchildAndExpandingShowsItAgain)
{
    auto parent = code(L"P");
    auto child = code(L"C", parent);
    auto grandchild = code(L"G", child);
    manager->initManager();  // expanded after opening by default
    // Stops the test if the default were collapsed, since the hiding checked below would then
    // prove nothing.
    ASSERT_TRUE(shown(grandchild));
    EXPECT_FALSE(manager->getExpandAllToggle()->isSelected()) << "offers collapse all";

    manager->expand(parent, false);
    EXPECT_FALSE(shown(child));
    // The child itself was not collapsed; the grandchild goes because a code further up is closed.
    // Opening only the parent therefore brings the grandchild back, which shows that the child
    // kept its own expanded state.
    EXPECT_FALSE(shown(grandchild));
    manager->expand(parent, true);
    EXPECT_TRUE(shown(grandchild));

    manager->setAllCodesExpanded(false);
    EXPECT_TRUE(manager->getExpandAllToggle()->isSelected()) << "offers expand all";
    // One opened code is enough to turn the toggle back to collapsing, even though the others were
    // closed by the call before.
    manager->expand(parent, true);
    EXPECT_FALSE(manager->getExpandAllToggle()->isSelected());
}

TEST_F(CodeManagerTest, TenCodingsOfOneStepRefreshTheCountsOnceAtItsEnd)
{
    auto target = code(L"Target");
    manager->initManager();
    // Filling the panel may evaluate updates as well, so the test compares differences from here
    // instead of absolute numbers.
    const int before = manager->getUpdateEvaluations();

    // The ten codings run in one command chain, so the panel may evaluate once for all of them. A
    // refresh per coding would give a difference of 10.
    code(target, 10);
    EXPECT_EQ(manager->getUpdateEvaluations() - before, 1);
    EXPECT_EQ(count(target), 10u);

    // A single coding outside any context refreshes at once.
    PassageCommand::executeNewCoding(text, Range(300, 2), target);
    EXPECT_EQ(count(target), 11u);
    // Takes back just the single coding, 11 to 10. The chain of ten is a step of its own and
    // stays.
    CommandRegistry::undo(project);
    EXPECT_EQ(count(target), 10u);
}

TEST_F(CodeManagerTest, ANewMemoOfACommentRaisesTheMemoRowsCount)
{
    manager->initManager();
    // Read after filling, so that memos the project already has do not matter and only the rise by
    // one is checked.
    const unsigned before = manager->getMemoRow()->getItemCount();
    auto comment = PassageCommand::executeNewComment(text, Range(10, 5));
    ASSERT_TRUE(comment);
    EXPECT_EQ(manager->getMemoRow()->getItemCount(), before + 1);
}

TEST_F(CodeManagerTest, ADeletedDialogsMemoLeavesTheMemoRowsCountAndItsUndoBringsItBack)
{
    const auto dialog = AIDialogRegistry::create(L"Dialog", project, -1, true);
    // The dialog needs some text first, because the comment below is attached to its first three
    // characters.
    dialog->getDialogText()->insertText(0, L"Why did she move to the city?");
    manager->initManager();
    const unsigned before = manager->getMemoRow()->getItemCount();
    ASSERT_TRUE(PassageCommand::executeNewComment(dialog->getDialogText(), Range(0, 3)));
    ASSERT_EQ(manager->getMemoRow()->getItemCount(), before + 1);

    // The deletion is the latest undo step, so the single undo below reverses it and not the
    // comment made before it.
    AIDialogCommand::createDeleteAIDialogCommand(dialog)->execute();
    ASSERT_FALSE(AIDialogRegistry::contains(dialog));
    EXPECT_EQ(manager->getMemoRow()->getItemCount(), before);
    CommandRegistry::undo(project);
    ASSERT_TRUE(AIDialogRegistry::contains(dialog));
    EXPECT_EQ(manager->getMemoRow()->getItemCount(), before + 1);
}

TEST_F(CodeManagerTest, NewCodesAreNamedUniquelyInsertedByPreferenceAndUndoneInOneStep)
{
    auto parent = code(L"Parent");
    // An existing child makes the two insert positions distinguishable; with an empty parent both
    // would give index 0.
    auto first = code(L"First", parent);
    manager->initManager();
    // Closed on purpose, so that the first pass can show that creating a subcode opens its parent.
    manager->expand(parent, false);

    struct Case {
        const char* insertBottom;
        int expectedIndex;
        const wchar_t* name;
    };
    // The passes build on each other. The first puts "New code" at index 0 and moves "First" to 1;
    // the second appends at index 2, and because the name is taken it becomes "New code_1".
    const Case cases[] = {{"0", 0, L"New code"}, {"1", 2, L"New code_1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insertBottom);
        PrefScope bottom(PREFID_CODEMANAGER_INSERT_BOTTOM, c.insertBottom);
        // The empty name asks for the default name, which is then made unique.
        auto created = manager->createCode(parent, wxString());
        ASSERT_TRUE(created);
        EXPECT_EQ(created->getName(), c.name);
        EXPECT_EQ(parent->getIndexOfChild(created), c.expectedIndex);
        EXPECT_EQ(created->getMemos().size(), 1u);
        EXPECT_TRUE(manager->isCodeExpanded(parent->getId())) << "the parent opens";
        EXPECT_TRUE(shown(created));
    }
    // Holding the pointer keeps the code object alive after the undo, so its address and id can
    // still be looked up.
    const auto recent = CodeRegistry::getRecent();
    CommandRegistry::undo(project);
    EXPECT_FALSE(CodeRegistry::getCode(recent.get()));
    EXPECT_EQ(row(recent), nullptr);
    // Of the three children only "New code_1" is gone; "New code" and "First" remain, so each
    // creation is one undo step.
    EXPECT_EQ(parent->getChildCount(), 2);
}

TEST_F(CodeManagerTest, NoSubcodeBeyondTheMaximalDepth)
{
    std::shared_ptr<Code> deepest;
    // Each pass nests a code under the previous one, and the first, with a null parent, lands on
    // the top level. With a limit of 3 this gives L1, L2, L3, where L3 refuses a subcode and L2
    // still accepts one.
    for (int depth = 1; depth <= project->getMaxCodeDepth(); ++depth) {
        deepest = code(L"L" + std::to_wstring(depth), deepest);
    }
    manager->initManager();
    EXPECT_FALSE(manager->canHaveSubcode(deepest));
    EXPECT_TRUE(manager->canHaveSubcode(deepest->getParent().lock()));
    // Calls the operation despite the refusal above, to show that it checks the depth itself and
    // does not rely on the caller.
    manager->newSubcode(deepest);
    EXPECT_FALSE(deepest->hasChildren());
}

TEST_F(CodeManagerTest, RecolouringAskesOnlyWhenDifferentlyColouredSubcodesCouldFollow)
{
    auto parent = code(L"P");
    auto child = code(L"C", parent);
    manager->initManager();
    int questions = 0;
    // Replaces the question to the user by a counter that answers "no", so the test needs no
    // dialog and can tell whether it was asked.
    manager->setSubcodeColourQuestion([&] {
        ++questions;
        return false;
    });

    // One colour in the subtree: it follows without a question.
    manager->setCodeColor(parent, wxColour(200, 10, 10));
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(child->getColour(), CodeColour(200, 10, 10));
    CommandRegistry::undo(project);
    // Comparing the two codes shows that the undo step covers both: with only the parent put back,
    // the child would keep 200, 10, 10.
    EXPECT_EQ(child->getColour(), parent->getColour());

    // Differently coloured children: asked, and "no" keeps the child's colour.
    child->setColour(CodeColour(1, 2, 3));
    manager->setCodeColor(parent, wxColour(20, 200, 20));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(parent->getColour(), CodeColour(20, 200, 20));
    EXPECT_EQ(child->getColour(), CodeColour(1, 2, 3));
}

TEST_F(CodeManagerTest, MergingByDropNamesTheCodeAfterBothAndOneUndoRestoresThem)
{
    auto emotions = code(L"Emotions");
    auto anger = code(L"Anger");
    code(emotions, 1);
    code(anger, 2);
    manager->initManager();
    // Taken before the merge, so that the undo can be checked for leaving neither a missing nor a
    // surplus row.
    const auto rowsBefore = manager->getData().codes.size();

    manager->fusionCodes(emotions, anger);
    const auto merged = CodeRegistry::getRecent();
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->getName(), L"Emotions/Anger");
    // The codings lie at different places in the text, so none coincide and 1 + 2 gives 3.
    EXPECT_EQ(count(merged), 3u);
    EXPECT_EQ(manager->getCodeEditDlg()->getCode(), merged) << "opened for renaming";
    // Closed before the undo, which takes away the code that the dialog is editing.
    manager->getCodeEditDlg()->close(5101);

    CommandRegistry::undo(project);
    EXPECT_TRUE(CodeRegistry::getCode(emotions.get()));
    EXPECT_TRUE(CodeRegistry::getCode(anger.get()));
    EXPECT_EQ(manager->getData().codes.size(), rowsBefore);
    EXPECT_EQ(count(anger), 2u);
}

TEST_F(CodeManagerTest, MovingByDropIsOneStepAndKeepsTheScrollPosition)
{
    std::vector<std::shared_ptr<Code>> codes;
    // Forty rows make the list taller than the frame, which is what allows it to scroll.
    for (int i = 0; i < 40; ++i) {
        codes.push_back(code(L"Code " + std::to_wstring(i)));
    }
    manager->initManager();
    manager->getCanvasPanel()->vscroll(200);
    const wxPoint scroll = manager->getCanvasPanel()->getScrollPos();
    // Without a real offset the later comparison would hold trivially, as a list jumping to the
    // top would also be at 0.
    ASSERT_GT(scroll.y, 0);

    // The first argument is the new parent and the second the code that moves below it.
    manager->moveCode(codes[0], codes[39], 0);
    EXPECT_EQ(codes[39]->getParent().lock(), codes[0]);
    EXPECT_EQ(manager->getCanvasPanel()->getScrollPos(), scroll);
    CommandRegistry::undo(project);
    EXPECT_EQ(codes[39]->getParent().lock(), project->getRootCode());
}

TEST_F(CodeManagerTest, TheFusionButtonShowsOnlyOnRowsOutsideTheDraggedSubtree)
{
    auto dragged = code(L"Dragged");
    auto inside = code(L"Inside", dragged);
    auto other = code(L"Other");
    manager->initManager();
    // Finds the painted area of a code's row and returns its middle: an area at (0, 40) of 300 by
    // 20 gives (150, 50). If the row has no such area the result is (0, 0).
    const auto centre = [&](const std::shared_ptr<Code>& c) {
        const auto scope = manager->getCanvas()->getPaintedPanel().findScope(
            PaintedScope(row(c), wxRect(), SCOPE_FULL));
        return scope ? scope->getRect().GetPosition() + scope->getRect().GetSize() / 2 : wxPoint();
    };
    struct Case {
        std::shared_ptr<Code> over;
        bool shown;
    };
    for (const Case& c : {Case{dragged, false}, Case{inside, false}, Case{other, true}}) {
        SCOPED_TRACE(wxString(c.over->getName()));
        // Clears what the previous pass left, so that an enabled bar can only come from the call
        // that follows.
        manager->disableToolBars();
        EXPECT_EQ(manager->showFusionToolBarAt(centre(c.over), dragged), c.shown);
        EXPECT_EQ(manager->getFusionToolBar()->isEnabled(), c.shown);
        if (c.shown) {
            // The bar carries the id of the row under the pointer, not of the dragged code.
            EXPECT_EQ(manager->getFusionToolBar()->getBusinessId(), c.over->getId());
        }
    }
}

TEST_F(CodeManagerTest, TheSearchShowsMatchingCodesFlatAndRestoresTheTree)
{
    auto parent = code(L"Emotions");
    auto child = code(L"Tension", parent);
    // Contains "te" in the middle, while "Tension" has it at the start in another case and
    // "Emotions" lacks it.
    auto other = code(L"Mittel");
    manager->initManager();
    manager->expand(parent, false);
    manager->setCodeSearchShown(true);

    manager->getSearchCtrl()->setValue("te");
    // The text change only starts the timer; the rows change when it runs out, hence the wait of
    // up to 2000 ms below.
    EXPECT_TRUE(manager->getSearchTimer()->IsRunning()) << "typing does not filter";
    EXPECT_FALSE(shown(child));
    ASSERT_TRUE(waitFor([&] { return shown(child); }, 2000));
    EXPECT_FALSE(shown(parent)) << "a matching subcode shows without its parent";
    EXPECT_TRUE(shown(other));
    EXPECT_FALSE(row(parent)->isCollapsible());

    // Renaming while the filter is active filters again.
    CommandChain rename(project, -1);
    rename.add([&] { return CodeCommand::createRenameCodeCommand(other, L"Other"); });
    rename.execute();
    EXPECT_FALSE(shown(other));

    // One character clears the filter.
    manager->getSearchCtrl()->setValue("t");
    // With the tree back, the child is hidden again because its parent was collapsed before the
    // search.
    ASSERT_TRUE(waitFor([&] { return !shown(child); }, 2000));
    EXPECT_TRUE(shown(parent));
    EXPECT_TRUE(row(parent)->isCollapsible());

    manager->setCodeSearchShown(false);
    EXPECT_TRUE(manager->getSearchText().empty());
}

TEST_F(CodeManagerTest, SetDataWithTheSameCodesInAnotherOrderChangesNothing)
{
    auto a = code(L"A");
    auto b = code(L"B");
    manager->initManager();
    manager->setMode(CodeManagerMode::MULTI_SELECTION | CodeManagerMode::CLICK_SELECTS);
    // Connected after filling and setting the mode, so the log holds only what setData causes.
    ActionLog actions(manager);
    CodeManagerData record;
    record.selection = {a, b};
    manager->setData(record);
    // Two codes selected by one call give one announcement, not one for each code.
    EXPECT_EQ(actions.log, "S");
    EXPECT_TRUE(row(a)->isSelected());
    record.selection = {b, a};
    manager->setData(record);
    EXPECT_EQ(actions.log, "S");
}

TEST_F(CodeManagerTest, DeletingASelectedCodeAnnouncesTheSelectionAndKeepsTheScroll)
{
    std::vector<std::shared_ptr<Code>> codes;
    for (int i = 0; i < 40; ++i) {
        codes.push_back(code(L"Code " + std::to_wstring(i)));
    }
    manager->initManager();
    // Selected before the log is connected, so the one "S" expected below comes from the deletion.
    manager->doSelect(codes[30], true);
    manager->getCanvasPanel()->vscroll(150);
    const wxPoint scroll = manager->getCanvasPanel()->getScrollPos();
    ActionLog actions(manager);

    manager->deleteCode(codes[30]);
    EXPECT_EQ(actions.log, "S");
    EXPECT_TRUE(manager->getSelection().empty());
    // The vector still owns the deleted code, so its id can be used for the lookup here and after
    // the undo.
    EXPECT_EQ(row(codes[30]), nullptr);
    EXPECT_EQ(manager->getCanvasPanel()->getScrollPos(), scroll);
    CommandRegistry::undo(project);
    EXPECT_NE(row(codes[30]), nullptr);
}

TEST_F(CodeManagerTest, ClearingTheRegistriesEmptiesRowsSelectionAndSearchText)
{
    auto a = code(L"Alpha");
    manager->initManager();
    manager->doSelect(a, true);
    manager->setCodeSearchShown(true);
    manager->getSearchCtrl()->setValue("al");
    ProjectRegistry::clearRegistries(project);
    EXPECT_EQ(manager->getRootSizer()->size(), 0u);
    EXPECT_TRUE(manager->getSelection().empty());
    EXPECT_TRUE(manager->getSearchText().empty());
    EXPECT_TRUE(manager->getSearchCtrl()->GetValue().empty());
    // Clearing empties the search field but leaves the search row open.
    EXPECT_TRUE(manager->isCodeSearchShown());
}

TEST_F(CodeManagerTest, ClickingTheHeadButtonAnnouncesANewCode)
{
    manager->initManager();
    ActionLog actions(manager);
    // Sends the button's own notification, so no mouse input has to be simulated.
    manager->getHeadButton()->notifyQ7ButtonAction(Q7ButtonAction::PRESSED);
    EXPECT_EQ(actions.log, "N");
}
