// Drags onto the groups panel with the real pointer: a text from the text list panel dropped on
// a group's add button joins it, and so does an AI dialog from its panel but only there; a group
// dropped on another's merge button merges with it, and groups and members are reordered; each
// drop is one undo step. Groups dropped on the AI dialogs panel are refused.
#include "GroupManagerTestSupport.h"

#include "gui/dnd/DnDController.h"
#include "gui/dnd/DropTarget.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/managers/GroupEditDlg.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/rows/PaintedText.h"

#include "gui/dnd/DragSteps.h"
#include "support/PointerTarget.h"

#include <functional>

namespace {

using dragsteps::runDrag;
using dragsteps::StepTimer;

class GroupManagerDragTest : public grouptest::GroupManagerFixture {
protected:
    /// The screen point in the text list panel's row of the text.
    wxPoint textOnScreen(const std::shared_ptr<Text>& text) const
    {
        Q7Canvas* canvas = texts->getCanvas();
        const auto scope = canvas->getPaintedPanel().findScope(
            PaintedScope(texts->findTextRow(text->getId()), wxRect(), SCOPE_FULL));
        const wxRect rect = scope ? scope->getRect() : wxRect();
        return canvas->virtualToScreenPos(
            wxPoint(rect.x + rect.width / 3, rect.y + rect.height / 2));
    }
    bool dragIsOver(const wxPoint& screen) const
    {
        return wxGetMousePosition() == screen && manager->getDropTarget()->isEntered() &&
               DnDController::getInstance()->isInternalDragging();
    }
    /// A drag from `grab` on `source` to `over`, the `atOver` steps, then the release.
    bool dragTo(Q7Canvas* source, const wxPoint& grab, const wxPoint& over,
                const std::vector<std::function<bool()>>& atOver)
    {
        StepTimer steps;
        steps.add([&] {
            simulator.MouseMove(grab + wxPoint(0, 20));
            return true;
        });
        steps.add([&] {
            simulator.MouseMove(over);
            return true;
        });
        for (const auto& step : atOver) {
            steps.add(step);
        }
        steps.add([&] {
            simulator.MouseUp();
            return true;
        });
        const bool ran = runDrag(simulator, source, grab, steps);
        testsupport::waitForInputHandled();
        return ran && !steps.failed;
    }
    /// Steps that wait for the drop bar's button on the row, move onto it and wait until the
    /// drop position is that button.
    std::vector<std::function<bool()>> ontoButton(Painted* row, const wxPoint& over, ScopeId id,
                                                  std::optional<wxPoint>& button)
    {
        return {[this, row, over, id, &button] {
                    button = buttonOnScreen(row, id);
                    return dragIsOver(over) && button.has_value();
                },
                [this, &button] {
                    simulator.MouseMove(*button);
                    return true;
                },
                [this, id, &button] {
                    const DropPosition& at = manager->getDropTarget()->getDropPosition();
                    return dragIsOver(*button) && at.isValid() && at.getDropArea().getId() == id;
                }};
    }
};

}  // namespace

TEST_F(GroupManagerDragTest, ATextDroppedOnAGroupsAddButtonJoinsItUnlessItIsAMember)
{
    auto interview = addText(L"Interview");
    auto notes = addText(L"Notes");
    auto group = addGroup(L"Group", {notes});
    testsupport::waitForInputHandled();

    Painted* row = rowOf(group->getId());
    const wxPoint over = onScreen(row);
    std::optional<wxPoint> button;
    ASSERT_TRUE(dragTo(texts->getCanvas(), textOnScreen(interview), over,
                       ontoButton(row, over, ADD_SCOPE_ID, button)));
    EXPECT_EQ(memberNames(group), (std::vector<std::wstring>{L"Notes", L"Interview"}));
    EXPECT_FALSE(manager->getAddToolBar()->isEnabled()) << "the drop hides the button";

    // A member already in the group gets no add button. The join rebuilt the group's rows.
    testsupport::waitForInputHandled();
    row = rowOf(group->getId());
    ASSERT_NE(row, nullptr);
    bool offered = false;
    ASSERT_TRUE(dragTo(texts->getCanvas(), textOnScreen(notes), over, {[&] {
                           testsupport::waitForInputHandled();
                           offered = offered || buttonOnScreen(row, ADD_SCOPE_ID).has_value();
                           return dragIsOver(over);
                       }}));
    EXPECT_FALSE(offered);
    EXPECT_EQ(memberNames(group), (std::vector<std::wstring>{L"Notes", L"Interview"}));

    CommandRegistry::undo();
    EXPECT_EQ(memberNames(group), std::vector<std::wstring>{L"Notes"}) << "one undo per drop";
}

TEST_F(GroupManagerDragTest, AGroupDroppedOnAnotherGroupsMergeButtonMergesAndOpensTheEditDialog)
{
    auto interview = addText(L"Interview");
    auto notes = addText(L"Notes");
    auto a = addGroup(L"A", {interview});
    auto b = addGroup(L"B", {notes});
    testsupport::waitForInputHandled();

    Painted* target = rowOf(a->getId());
    const wxPoint over = onScreen(target);
    std::optional<wxPoint> button;
    ASSERT_TRUE(dragTo(manager->getCanvas(), onScreen(rowOf(b->getId())), over,
                       ontoButton(target, over, FUSION_SCOPE_ID, button)));
    EXPECT_EQ(groupNames(), std::vector<std::wstring>{L"A/B"});
    const auto merged = GroupRegistry::getAllGroups(project).front();
    EXPECT_EQ(memberNames(merged), (std::vector<std::wstring>{L"Interview", L"Notes"}));
    GroupEditDlg* dialog = manager->getGroupEditDlg();
    ASSERT_TRUE(scrolltest::pumpUntil([&] { return dialog->IsShown(); }));
    EXPECT_EQ(dialog->getGroup(), merged);
    dialog->Hide();

    CommandRegistry::undo();
    EXPECT_EQ(groupNames(), (std::vector<std::wstring>{L"A", L"B"})) << "one undo per merge";
}

TEST_F(GroupManagerDragTest, GroupsAndMembersAreReorderedBetweenRows)
{
    auto interview = addText(L"Interview");
    auto notes = addText(L"Notes");
    auto a = addGroup(L"A", {interview, notes});
    auto b = addGroup(L"B");
    auto c = addGroup(L"C");
    testsupport::waitForInputHandled();

    const wxPoint belowLast = onScreen(rowOf(c->getId()), true);
    ASSERT_TRUE(dragTo(manager->getCanvas(), onScreen(rowOf(a->getId())), belowLast, {[&] {
                           return dragIsOver(belowLast) &&
                                  manager->getDropTarget()->isDropPossible();
                       }}));
    EXPECT_EQ(groupNames(), (std::vector<std::wstring>{L"B", L"C", L"A"}));
    CommandRegistry::undo();
    EXPECT_EQ(groupNames(), (std::vector<std::wstring>{L"A", L"B", L"C"}));

    manager->expand(a, true);
    testsupport::waitForInputHandled();
    // Hovering the member row tells the panel which group's members are moved.
    ASSERT_TRUE(controlstest::movePointerAndWait(simulator, onScreen(rowOf(interview->getId()))));
    const wxPoint belowNotes = onScreen(rowOf(notes->getId()), true);
    ASSERT_TRUE(dragTo(manager->getCanvas(), onScreen(rowOf(interview->getId())), belowNotes, {[&] {
                           return dragIsOver(belowNotes) &&
                                  manager->getDropTarget()->isDropPossible();
                       }}));
    EXPECT_EQ(memberNames(a), (std::vector<std::wstring>{L"Notes", L"Interview"}));
    CommandRegistry::undo();
    EXPECT_EQ(memberNames(a), (std::vector<std::wstring>{L"Interview", L"Notes"}));
}

TEST_F(GroupManagerDragTest, AnAIDialogJoinsAGroupOnlyOnTheAddButtonAndGroupsStayOffTheDialogsPanel)
{
    // The AI dialogs panel joins the frame on the right.
    auto* dialogs = AIDialogManager::create(frame, 105, wxDefaultPosition, wxDefaultSize);
    frame->GetSizer()->Add(dialogs, 1, wxEXPAND);
    frame->SetSize(wxSize(960, 560));
    frame->Layout();
    auto talk = addDialog(L"Talk");
    auto other = addDialog(L"Other");
    dialogs->initManager();
    auto group = addGroup(L"Group");
    testsupport::waitForInputHandled();
    // The wider frame and the new panel take their places on the screen only in a later frame of
    // the toolkit, however long the work above took: until then a press at the panel's rows
    // reaches no window, and the groups panel's rows stand where its earlier width put them.
    ASSERT_TRUE(controlstest::waitFor([&] {
        return testsupport::isPlacedAsLaidOut(dialogs->getCanvas()) &&
               testsupport::isPlacedAsLaidOut(manager->getCanvas());
    })) << "the resized frame never showed the panels at their new sizes";
    testsupport::waitForInputHandled();
    const auto dialogOnScreen = [&](const std::shared_ptr<AIDialog>& dialog) {
        const wxRect rect =
            managertest::rowRect(dialogs, managertest::rowOf(dialogs, dialog->getId()));
        return dialogs->getCanvas()->virtualToScreenPos(
            wxPoint(rect.x + rect.width / 3, rect.y + rect.height / 2));
    };

    Painted* row = rowOf(group->getId());
    const wxPoint over = onScreen(row);
    bool offered = false;
    ASSERT_TRUE(dragTo(dialogs->getCanvas(), dialogOnScreen(talk), over, {[&] {
                           offered = offered || buttonOnScreen(row, ADD_SCOPE_ID).has_value();
                           return dragIsOver(over) && offered;
                       }}));
    EXPECT_TRUE(memberNames(group).empty()) << "dropped on the row's body, not on the button";

    std::optional<wxPoint> button;
    ASSERT_TRUE(dragTo(dialogs->getCanvas(), dialogOnScreen(talk), over,
                       ontoButton(row, over, ADD_SCOPE_ID, button)));
    EXPECT_EQ(memberNames(group), std::vector<std::wstring>{L"Talk"});
    CommandRegistry::undo();
    EXPECT_TRUE(memberNames(group).empty()) << "one undo per drop";

    const wxPoint onOther = dialogOnScreen(other);
    bool possible = false;
    // The join and its undo rebuilt the group's rows: the row is looked up again.
    testsupport::waitForInputHandled();
    row = rowOf(group->getId());
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(dragTo(manager->getCanvas(), onScreen(row), onOther, {[&] {
                           testsupport::waitForInputHandled();
                           possible = possible || dialogs->getDropTarget()->isDropPossible();
                           return wxGetMousePosition() == onOther;
                       }}));
    EXPECT_FALSE(possible) << "a group is no AI dialog";
    std::vector<std::wstring> order;
    for (const auto& dialog : AIDialogRegistry::getAllItems(project)) {
        order.push_back(dialog->getName());
    }
    EXPECT_EQ(order, (std::vector<std::wstring>{L"Talk", L"Other"}));
    EXPECT_EQ(groupNames(), std::vector<std::wstring>{L"Group"});
}
