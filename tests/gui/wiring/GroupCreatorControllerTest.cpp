// Group creation from the groups panel's menu: the entries for selections A and B follow their
// filters, a group from selection A takes the filter's texts in order, and one undo takes the
// whole creation back.
#include "gui/wiring/GroupCreatorController.h"

#include "gui/managers/GroupManagerTestSupport.h"

#include "commands/CommandRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "gui/controls/Q7Button.h"
#include "gui/dnd/DropSourceId.h"
#include "gui/filters/SelectiveFilter.h"
#include "gui/managers/GroupEditDlg.h"
#include "gui/popups/Q7MenuPopup.h"
#include "support/EventWaits.h"

#include "support/DoubleClickTime.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

using scrolltest::movePointer;
using scrolltest::pumpUntil;

namespace {

class GroupCreatorControllerTest : public grouptest::GroupManagerFixture {
protected:
    GroupCreatorControllerTest()
    {
        filterA = SelectiveFilter::create(frame, "A", DropSourceId(11), DropSourceId(13));
        filterB = SelectiveFilter::create(frame, "B", DropSourceId(12), DropSourceId(14));
        filterA->Hide();
        filterB->Hide();
        creator->setGroupManager(manager);
        creator->setGroupEditDlg(manager->getGroupEditDlg());
        creator->setFilterA(filterA);
        creator->setFilterB(filterB);
    }
    ~GroupCreatorControllerTest() override
    {
        creator->setFilterA(nullptr);
        creator->setFilterB(nullptr);
        creator->setGroupManager(nullptr);
        creator->setGroupEditDlg(nullptr);
    }

    /// Opens the panel's new-group menu and clicks the entry.
    void chooseFromMenu(int id)
    {
        const wxRect plus = manager->getHeadButton()->GetScreenRect();
        ASSERT_TRUE(movePointer(simulator, plus.GetPosition() + plus.GetSize() / 2));
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        ASSERT_TRUE(managertest::chooseMenuEntry(simulator, manager->getMenuPopup(), id));
        testsupport::waitForInputHandled();
    }
    void closeDialog()
    {
        if (manager->getGroupEditDlg()->IsShown()) {
            manager->getGroupEditDlg()->Hide();
            testsupport::waitForInputHandled();
        }
    }

    GroupCreatorController* creator = GroupCreatorController::getInstance();
    SelectiveFilter* filterA = nullptr;
    SelectiveFilter* filterB = nullptr;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(GroupCreatorControllerTest, AGroupFromSelectionATakesItsTextsInOrderAsOneUndoStep)
{
    const auto t1 = addText(L"t1");
    const auto t2 = addText(L"t2");
    const auto t3 = addText(L"t3");
    const auto g = addGroup(L"G", {t2, t3});
    filterA->setTextFilterData(TextFilterData{{t1, t2}});
    filterA->setGroupFilterData(GroupFilterData{{g}});

    // Selection B holds no text: its entry stays disabled and creates nothing.
    chooseFromMenu(GroupManager::MENU_GROUP_FROM_B);
    EXPECT_EQ(groupNames().size(), 1U);
    if (manager->getMenuPopup()->IsShown()) {
        simulator.Char(WXK_ESCAPE);
        testsupport::waitForInputHandled();
    }

    chooseFromMenu(GroupManager::MENU_GROUP_FROM_A);
    ASSERT_TRUE(pumpUntil([&] { return groupNames().size() == 2U; }));
    const auto made = GroupRegistry::getRecent(project);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName(), languageStringOrKey("UNNAMED_GROUP").ToStdWstring());
    EXPECT_EQ(memberNames(made), (std::vector<std::wstring>{L"t1", L"t2", L"t3"}));
    EXPECT_EQ(made->getMemos().size(), 1U);
    EXPECT_TRUE(pumpUntil([&] { return manager->getGroupEditDlg()->IsShown(); }));
    closeDialog();

    CommandRegistry::undo(project);
    EXPECT_EQ(groupNames(), (std::vector<std::wstring>{L"G"}));
    EXPECT_TRUE(made->getMemos().empty());
    EXPECT_TRUE(made->getMember().empty());
}

TEST_F(GroupCreatorControllerTest, TheEntryOfASelectionFollowsItsTexts)
{
    // The menu's entries are chosen one after the other at once: separate clicks, not one
    // double click.
    const testsupport::SeparateClicks separateClicks;
    // A group without members is no text; a group with one is.
    const auto empty = addGroup(L"E");
    filterB->setGroupFilterData(GroupFilterData{{empty}});
    chooseFromMenu(GroupManager::MENU_GROUP_FROM_B);
    EXPECT_EQ(groupNames().size(), 1U);
    if (manager->getMenuPopup()->IsShown()) {
        simulator.Char(WXK_ESCAPE);
        testsupport::waitForInputHandled();
    }
    const auto t = addText(L"t");
    filterB->setTextFilterData(TextFilterData{{t}});
    chooseFromMenu(GroupManager::MENU_GROUP_FROM_B);
    ASSERT_TRUE(pumpUntil([&] { return groupNames().size() == 2U; }));
    closeDialog();

    // Two empty groups in a row: the second is named with "_1".
    chooseFromMenu(GroupManager::MENU_EMPTY_GROUP);
    ASSERT_TRUE(pumpUntil([&] { return groupNames().size() == 3U; }));
    closeDialog();
    const std::wstring base = languageStringOrKey("UNNAMED_GROUP").ToStdWstring();
    EXPECT_EQ(groupNames().back(), base + L"_1");
}
