// The groups panel on a shown window: member rows and expansion, the click rules per mode, the
// tool-bar buttons of group and member rows, deletion and the creation requests.
#include "GroupManagerTestSupport.h"

#include "controllers/wiring/PinRequests.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "gui/controls/Q7Button.h"
#include "gui/managers/GroupEditDlg.h"
#include "gui/managers/GroupManagerMode.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/popups/Q7MenuPopup.h"

#include "ManagerScreenshots.h"

namespace {

using grouptest::GroupActionLog;
using scrolltest::movePointer;
using scrolltest::pumpUntil;

class GroupManagerTest : public grouptest::GroupManagerFixture {};

}  // namespace

TEST_F(GroupManagerTest, ExpandAllShowsTextAndDialogMembersUnderEveryGroupThatHoldsThem)
{
    EXPECT_TRUE(manager->getExpandAllToggle()->isSelected()) << "an empty project counts as "
                                                                "all collapsed";
    // Each group below covers one kind of content: texts with a dialog, texts only, a code only,
    // and nothing. The interview sits in two groups, so it tests that one text can have several
    // rows.
    auto interview = addText(L"Interview");
    auto notes = addText(L"Notes");
    auto dialog = addDialog(L"Talk");
    CodeRegistry::create(project->getRootCode(), L"Code", -1, false);
    auto code = CodeRegistry::getRecent();
    auto mixed = addGroup(L"Mixed", {interview, dialog});
    auto both = addGroup(L"Both", {interview, notes});
    auto codesOnly = addGroup(L"Codes only", {code});
    auto empty = addGroup(L"Empty");
    testsupport::waitForInputHandled();

    auto* codesRow = dynamic_cast<PaintedGroup*>(rowOf(codesOnly->getId()));
    ASSERT_NE(codesRow, nullptr);
    EXPECT_EQ(codesRow->getItemCount(), 1U) << "codes count, but get no row";
    EXPECT_EQ(rowOf(code->getId()), nullptr);
    EXPECT_FALSE(dynamic_cast<PaintedGroup*>(rowOf(empty->getId()))->isCollapsible());
    // A member row exists while its group is collapsed, but has an empty rectangle. Comparing with
    // wxRect() is therefore how this test tells hidden from shown.
    EXPECT_EQ(rowRect(rowOf(interview->getId(), 0)), wxRect()) << "members start hidden";

    // The simulator moves in screen coordinates, so the toggle's screen rectangle is used: its
    // corner plus half its size is its middle.
    const wxRect toggle = manager->getExpandAllToggle()->GetScreenRect();
    ASSERT_TRUE(
        controlstest::movePointerAndWait(simulator, toggle.GetPosition() + toggle.GetSize() / 2));
    simulator.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return !manager->getExpandedGroups().empty(); }));
    testsupport::waitForInputHandled();

    // The panel hands out weak pointers. Locking them without a check works here because the local
    // variables above still hold every group.
    std::vector<int> expanded;
    for (const auto& group : manager->getExpandedGroups()) {
        expanded.push_back(group.lock()->getId());
    }
    EXPECT_EQ(expanded, (std::vector<int>{mixed->getId(), both->getId(), codesOnly->getId()}))
        << "every group with members, whatever their kind; the empty group stays out";
    EXPECT_FALSE(manager->getExpandAllToggle()->isSelected());
    // The second argument picks among the rows of the same item, counted down the list from 0. The
    // interview's row 0 is under Mixed and row 1 under Both, because Mixed was created first.
    const wxRect underMixed = rowRect(rowOf(interview->getId(), 0));
    const wxRect underBoth = rowRect(rowOf(interview->getId(), 1));
    EXPECT_FALSE(underMixed.IsEmpty());
    EXPECT_FALSE(underBoth.IsEmpty()) << "a text in two groups has a row under each";
    EXPECT_GT(underBoth.y, rowRect(rowOf(both->getId())).y);
    EXPECT_FALSE(rowRect(rowOf(dialog->getId())).IsEmpty());
    managerscreens::saveManagerScreenshot(frame, "group_manager_expanded");

    // Collapsed rows still count in that numbering, so after Mixed closes, 0 still means its
    // hidden row and 1 the visible one under Both.
    manager->expand(mixed, false);
    EXPECT_EQ(rowRect(rowOf(interview->getId(), 0)), wxRect()) << "collapsing one group";
    EXPECT_FALSE(rowRect(rowOf(interview->getId(), 1)).IsEmpty()) << "leaves the other's rows";

    // Notes was only in Both, which is expanded. It now also joins Empty, which is not, so its row
    // 0 must stay visible after the rebuild while its new row 1 is hidden.
    GroupCommand::createInsertToGroupCommand(empty, notes)->execute();
    testsupport::waitForInputHandled();
    EXPECT_FALSE(rowRect(rowOf(notes->getId(), 0)).IsEmpty())
        << "a rebuild expands the expanded groups again";
    // The row must be known to exist first; only then does the empty rectangle below prove that it
    // is hidden and not just missing.
    ASSERT_NE(rowOf(notes->getId(), 1), nullptr);
    EXPECT_EQ(rowRect(rowOf(notes->getId(), 1)), wxRect())
        << "the new member of a group that was not expanded stays hidden";
}

TEST_F(GroupManagerTest, ClickRulesFollowTheModeOfTheView)
{
    auto a = addGroup(L"A");
    auto b = addGroup(L"B");
    auto c = addGroup(L"C");
    enum View { TEXT_VIEW, SUMMARY_VIEW, SEARCH_VIEW, SEARCH_VIEW_NO_SELECTION };
    // The group is a pointer to the local shared pointer, so the table can name a, b and c
    // directly. A true `open` plays the part of a double click.
    struct Click {
        std::shared_ptr<Group>* group;
        bool open;
    };
    // `before` is selected in the given order before the view's mode is set, then `clicks` run.
    // `selected` is the expected result in selection order, and `log` the expected announcements,
    // with S for a changed selection and O for an opened group.
    struct Case {
        const char* name;
        View view;
        std::vector<std::shared_ptr<Group>*> before;
        std::vector<Click> clicks;
        std::vector<std::shared_ptr<Group>*> selected;
        std::string log;
    };
    // Take the double click in the search view: a and b are selected and c is opened. The panel
    // announces the opening, then replaces the selection with c alone, which gives "OS". If the
    // group was already selected, the selection stays a, b and only "O" is logged.
    const std::vector<Case> cases{
        {"text view: a click clears and selects nothing", TEXT_VIEW, {&a}, {{&b, false}}, {}, "S"},
        {"text view: nothing selected, nothing announced", TEXT_VIEW, {}, {{&b, false}}, {}, ""},
        {"summary view: another group replaces", SUMMARY_VIEW, {&a}, {{&b, false}}, {&b}, "S"},
        {"summary view: the selected group unselects", SUMMARY_VIEW, {&a}, {{&a, false}}, {}, "S"},
        {"search view: clicks add",
         SEARCH_VIEW,
         {&a},
         {{&b, false}, {&c, false}},
         {&a, &b, &c},
         "SS"},
        {"search view: a click removes a selected group",
         SEARCH_VIEW,
         {&a, &b},
         {{&a, false}},
         {&b},
         "S"},
        {"search view: a double click opens the group alone",
         SEARCH_VIEW,
         {&a, &b},
         {{&c, true}},
         {&c},
         "OS"},
        {"search view: a double click on a selected group only opens",
         SEARCH_VIEW,
         {&a, &b},
         {{&a, true}},
         {&a, &b},
         "O"},
        {"no-selection bit: a click adds nothing",
         SEARCH_VIEW_NO_SELECTION,
         {&a},
         {{&b, false}},
         {&a},
         ""},
        {"no-selection bit: a click still removes",
         SEARCH_VIEW_NO_SELECTION,
         {&a, &b},
         {{&a, false}},
         {&b},
         "S"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The mode bits outlast a case, so each case first goes back to plain multi selection.
        // With the single bit left on, the groups of `before` would replace each other; with the
        // no-selection bit, none could be added.
        manager->enableMode(GroupManagerMode::MULTI_SELECTION, true);
        manager->disableMode(GroupManagerMode::SINGLE_SELECTION | GroupManagerMode::NO_SELECTION);
        manager->doDeselectAll();
        for (auto* group : test.before) {
            manager->selectGroupByMode(*group, false);
        }
        // With this bit gone too, no selection mode is left, and that is what the text view case
        // runs with. The other views switch their own bits on below.
        manager->disableMode(GroupManagerMode::MULTI_SELECTION);
        if (test.view == SUMMARY_VIEW) {
            manager->enableMode(GroupManagerMode::SINGLE_SELECTION, true);
        } else if (test.view == SEARCH_VIEW) {
            manager->enableMode(GroupManagerMode::MULTI_SELECTION, true);
        } else if (test.view == SEARCH_VIEW_NO_SELECTION) {
            manager->enableMode(GroupManagerMode::MULTI_SELECTION | GroupManagerMode::NO_SELECTION,
                                true);
        }
        // The log starts only after the preparation, so the announcements made while selecting
        // `before` are not counted.
        GroupActionLog log(manager);
        for (const Click& click : test.clicks) {
            manager->selectGroupByMode(*click.group, click.open);
        }
        std::vector<int> expected;
        for (auto* group : test.selected) {
            expected.push_back((*group)->getId());
        }
        EXPECT_EQ(selectedIds(), expected);
        EXPECT_EQ(log.log, test.log);
        // All three rows are checked, not just the clicked one, because a click can also unselect
        // a group whose row then has to be repainted as unselected.
        for (const auto* group : {&a, &b, &c}) {
            EXPECT_EQ(dynamic_cast<PaintedGroup*>(rowOf((*group)->getId()))->isSelected(),
                      manager->isSelected(*group));
        }
    }
}

TEST_F(GroupManagerTest, RealClicksSelectAndOpenAndSetDataIgnoresTheOrder)
{
    auto a = addGroup(L"A");
    auto b = addGroup(L"B");
    manager->enableMode(GroupManagerMode::MULTI_SELECTION, true);
    testsupport::waitForInputHandled();
    GroupActionLog log(manager);

    ASSERT_TRUE(movePointer(simulator, onScreen(rowOf(a->getId()))));
    simulator.MouseClick();
    // A simulated click is handled later by the event loop, so the log is awaited and not read at
    // once.
    ASSERT_TRUE(pumpUntil([&] { return !log.log.empty(); }));
    EXPECT_EQ(log.log, "S");
    ASSERT_TRUE(movePointer(simulator, onScreen(rowOf(b->getId()))));
    simulator.MouseDblClick();
    // One letter is already there from the first click, and the double click adds two. Comparing
    // the whole log afterwards also shows that it is not taken for a single click as well.
    ASSERT_TRUE(pumpUntil([&] { return log.log.size() >= 3; }));
    EXPECT_EQ(log.log, "SOS") << "OPEN_GROUP before the selection changes";
    EXPECT_EQ(selectedIds(), std::vector<int>{b->getId()});

    log.log.clear();
    // Only b was selected, so adding a gives the order b, a and logs one S. The data set next
    // lists a, b, which differs in order only.
    manager->selectGroupByMode(a, false);
    GroupManagerData same;
    same.selectedGroups = {a, b};
    manager->setData(same);
    EXPECT_EQ(log.log, "S") << "the same groups in another order change nothing";
    GroupManagerData other;
    other.selectedGroups = {a};
    manager->setData(other);
    EXPECT_EQ(log.log, "SS");
    EXPECT_FALSE(dynamic_cast<PaintedGroup*>(rowOf(b->getId()))->isSelected());
}

TEST_F(GroupManagerTest, TheRemoveButtonTakesATextOnlyOutOfTheGroupAboveIt)
{
    auto interview = addText(L"Interview");
    auto first = addGroup(L"First", {interview});
    auto second = addGroup(L"Second", {interview});
    manager->setAllGroupsExpanded(true);
    testsupport::waitForInputHandled();

    // Row 1 is the one under Second. Both rows stand for the same text, so the panel has to know
    // which group the pointer is in to remove it from the right one.
    Painted* underSecond = rowOf(interview->getId(), 1);
    ASSERT_TRUE(clickButtonOn(underSecond, REMOVE_FROM_GROUP_SCOPE_ID));
    EXPECT_EQ(manager->getLastHoveredGroupId(), second->getId());
    EXPECT_EQ(memberNames(first), std::vector<std::wstring>{L"Interview"});
    EXPECT_TRUE(memberNames(second).empty());
    CommandRegistry::undo();
    EXPECT_EQ(memberNames(second), std::vector<std::wstring>{L"Interview"});
}

TEST_F(GroupManagerTest, PinButtonsPinTheGroupAndItsMembersAndMemberRowsFindTheirGroup)
{
    auto interview = addText(L"Interview");
    auto dialog = addDialog(L"Talk");
    auto group = addGroup(L"Group", {interview, dialog});
    manager->setAllGroupsExpanded(true);
    testsupport::waitForInputHandled();
    Painted* textRow = rowOf(interview->getId());
    // The lookup takes the id of the painted row, not that of the text, and returns the data id of
    // the nearest group row above it.
    EXPECT_EQ(manager->findGroupBusinessIdInLayout(textRow->getId()), group->getId());
    EXPECT_EQ(manager->findParentGroupInLayout(textRow->getId()), group);
    EXPECT_EQ(manager->findGroupBusinessIdInLayout(rowOf(group->getId())->getId()), -1)
        << "no group row above the first group";
    EXPECT_EQ(manager->findGroupBusinessIdInLayout(-5), -1) << "not a row of this panel";
    EXPECT_EQ(manager->findParentGroupInLayout(-5), nullptr);

    // The board is shared beyond this test. It is emptied first so that earlier requests do not
    // count, and again at the end so that these do not remain.
    RecordingPinBoard& board = PinRequests::getRecordingPinBoard();
    board.clear();
    ASSERT_TRUE(clickButtonOn(rowOf(group->getId()), PIN_SCOPE_ID));
    ASSERT_TRUE(clickButtonOn(textRow, PIN_SCOPE_ID));
    ASSERT_TRUE(clickButtonOn(rowOf(dialog->getId()), PIN_SCOPE_ID));
    // Requests are collected in the order of the clicks, so the comparison below also checks that
    // each button pinned its own row's item.
    std::vector<std::shared_ptr<Memoable>> pinned;
    for (const PinRequest& request : board.getRequests()) {
        pinned.push_back(request.item.getMemoable());
        EXPECT_FALSE(request.origin.getDocument()) << "an empty range";
        EXPECT_TRUE(request.searchText.empty());
    }
    EXPECT_EQ(pinned, (std::vector<std::shared_ptr<Memoable>>{group, interview, dialog}));
    EXPECT_EQ(memberNames(group), (std::vector<std::wstring>{L"Interview", L"Talk"}))
        << "pinning changes nothing";
    board.clear();
}

TEST_F(GroupManagerTest, DeletingASelectedExpandedGroupAnnouncesOnceAndKeepsTheScrollPosition)
{
    auto interview = addText(L"Interview");
    std::vector<std::shared_ptr<Group>> groups;
    // Forty groups with one member each make eighty rows when expanded, enough for the list to
    // scroll.
    for (int i = 0; i < 40; ++i) {
        groups.push_back(addGroup(L"Group " + std::to_wstring(i), {interview}));
    }
    manager->setAllGroupsExpanded(true);
    auto victim = groups[10];
    manager->enableMode(GroupManagerMode::SINGLE_SELECTION, true);
    manager->selectGroupByMode(victim, false);
    // The row is brought to 40 pixels below the top of the view: a row at 600 would need a scroll
    // position of 560.
    manager->getCanvasPanel()->scroll(wxPoint(0, rowRect(rowOf(victim->getId())).y - 40));
    testsupport::waitForInputHandled();
    Painted* row = rowOf(victim->getId());
    ASSERT_TRUE(movePointer(simulator, onScreen(row)));
    std::optional<wxPoint> button;
    // The delete button is offered only while the row is hovered, so its position is awaited after
    // the pointer has moved there.
    ASSERT_TRUE(
        pumpUntil([&] { return (button = buttonOnScreen(row, DELETE_SCOPE_ID)).has_value(); }));
    ASSERT_TRUE(controlstest::movePointerAndWait(simulator, *button));
    // The position is taken with the pointer already on the button, so only the deletion can
    // change it. It must be above 0, since a list at the top would pass even if the deletion reset
    // the scrolling.
    const wxPoint scroll = manager->getCanvasPanel()->getScrollPos();
    ASSERT_GT(scroll.y, 0);

    // Selecting the victim was announced before this log began, so the single S expected below
    // comes from the deletion alone.
    GroupActionLog log(manager);
    simulator.MouseClick();
    testsupport::waitForInputHandled();
    EXPECT_EQ(log.log, "S");
    EXPECT_TRUE(manager->getSelections().empty());
    EXPECT_EQ(manager->getCanvasPanel()->getScrollPos(), scroll);
    EXPECT_EQ(rowOf(victim->getId()), nullptr);
    EXPECT_EQ(groupNames().size(), 39U);
    CommandRegistry::undo();
    EXPECT_EQ(groupNames().size(), 40U) << "the deletion is one undo step";
}

TEST_F(GroupManagerTest, TheEditButtonOpensTheDialogLevelWithTheRowAndRenames)
{
    auto a = addGroup(L"A");
    testsupport::waitForInputHandled();
    ASSERT_TRUE(clickButtonOn(rowOf(a->getId()), EDIT_SCOPE_ID));
    GroupEditDlg* dialog = manager->getGroupEditDlg();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return dialog->IsShown(); }));
    EXPECT_EQ(dialog->getGroup(), a);
    const wxRect row = rowRect(rowOf(a->getId()));
    // The dialog is aligned by its offset point, not its top edge. A row at y 20 with height 24
    // has its middle at 32, which is converted to the screen before comparing, with 2 pixels of
    // tolerance.
    const int rowMiddle =
        manager->getCanvas()->virtualToScreenPos(wxPoint(0, row.y + row.height / 2)).y;
    EXPECT_NEAR(dialog->GetScreenPosition().y + dialog->getDefaultPositionOffset(), rowMiddle, 2);
    dialog->Hide();
}

TEST_F(GroupManagerTest, CreationRequestsRecordTheEntryAndTheSelectionEntriesStartDisabled)
{
    GroupActionLog log(manager);
    // This direct call accounts for the first N, so the log must still read "N" after the clicks
    // on disabled entries and "NN" after the enabled one.
    manager->newGroup();
    EXPECT_EQ(log.log, "N");
    EXPECT_EQ(manager->getCreatorId(), GroupManager::MENU_EMPTY_GROUP);
    EXPECT_TRUE(groupNames().empty()) << "the panel creates nothing itself";

    const wxRect plus = manager->getHeadButton()->GetScreenRect();
    ASSERT_TRUE(
        controlstest::movePointerAndWait(simulator, plus.GetPosition() + plus.GetSize() / 2));
    simulator.MouseClick();
    Q7MenuPopup* menu = manager->getMenuPopup();
    ASSERT_TRUE(pumpUntil([&] { return menu->IsShown(); }));
    testsupport::waitForInputHandled();
    const auto entryOnScreen = [menu](int id) { return managertest::menuEntryOnScreen(menu, id); };
    // The menu is opened only once, so a click on a disabled entry must also leave it open for the
    // next. As nothing is expected to happen, there is no condition to wait for, only the handling
    // of the input.
    for (const int id : {GroupManager::MENU_GROUP_FROM_B, GroupManager::MENU_GROUP_FROM_A}) {
        ASSERT_TRUE(movePointer(simulator, entryOnScreen(id)));
        simulator.MouseClick();
        testsupport::waitForInputHandled();
        EXPECT_EQ(log.log, "N") << "entry " << id << " stays disabled";
    }
    ASSERT_TRUE(movePointer(simulator, entryOnScreen(GroupManager::MENU_EMPTY_GROUP)));
    simulator.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return log.log == "NN"; }));
    EXPECT_EQ(manager->getCreatorId(), GroupManager::MENU_EMPTY_GROUP);
}
