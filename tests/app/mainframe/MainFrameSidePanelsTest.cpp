// The groups and AI dialogs panels in the main window: the new-group hotkey, and pictures of
// both panels over a project with groups and dialogs.
#include "app/mainframe/OpeningTestSupport.h"

#include "app/mainframe/StandInManagers.h"
#include "commands/GroupCommand.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Text.h"
#include "gui/managers/GroupEditDlg.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/RowTypes.h"

#include "gui/draw/ScrollTestSupport.h"

#include <wx/uiaction.h>

using namespace openingtest;
using mainframetest::FeatureSwitch;

namespace {

class MainFrameSidePanelsTest : public OpeningTest {
protected:
    std::vector<std::wstring> groupNames() const
    {
        std::vector<std::wstring> out;
        for (const auto& group : GroupRegistry::getAllGroups(project)) {
            out.push_back(group->getName());
        }
        return out;
    }
    std::shared_ptr<Text> addText(const std::wstring& title)
    {
        auto text = DocumentRegistry::createText(title, L"Some words.", {0}, project);
        DocumentRegistry::insert(text, -1, project, true);
        return text;
    }
    void addGroup(const std::wstring& name, const std::vector<std::shared_ptr<Groupable>>& members)
    {
        const auto create = GroupCommand::createNewGroupCommand(name, project, -1);
        create->execute();
        for (const auto& member : members) {
            GroupCommand::createInsertToGroupCommand(create->getGroup(), member)->execute();
        }
    }
};

}  // namespace

TEST_F(MainFrameSidePanelsTest, TheNewGroupHotkeyMakesNumberedGroupsWithAMemoEachOneUndoStep)
{
    AppFilter filter(main);
    mainframetest::useMode(GlobalMode::ANALYSIS);
    controlstest::showAndActivate(main);
    main->SetFocus();
    settle();
    GroupEditDlg* dialog = MainFrame::getGroupManager()->getGroupEditDlg();
    ASSERT_NE(dialog, nullptr);
    const std::wstring unnamed = languagePrefs->GetPref("UNNAMED_GROUP").ToStdWstring();
    wxUIActionSimulator simulator;
    for (const std::wstring& expected : {unnamed, unnamed + L"_1"}) {
        main->SetFocus();
        settle(100);
        simulator.Char('G', wxMOD_CONTROL);
        ASSERT_TRUE(scrolltest::pumpUntil([&] { return dialog->IsShown(); }));
        EXPECT_EQ(groupNames().back(), expected);
        EXPECT_EQ(dialog->getGroup(), GroupRegistry::getRecent(project)) << "to name it at once";
        EXPECT_TRUE(dialog->getGroup()->hasMemos());
        EXPECT_TRUE(dialog->getGroup()->empty());
        dialog->Hide();
        settle(50);
    }
    CommandRegistry::undo();
    EXPECT_EQ(groupNames(), std::vector<std::wstring>{unnamed}) << "group and memo in one step";
}

TEST_F(MainFrameSidePanelsTest, PicturesOfTheGroupAndAIDialogPanels)
{
    FeatureSwitch read(FeatureId::AI_DIALOG_READ, true);
    FeatureSwitch create(FeatureId::AI_DIALOG_CREATE, true);
    mainframetest::useMode(GlobalMode::ANALYSIS);
    main->SetSize(wxSize(1400, 1050));
    controlstest::showAndActivate(main);
    auto interview = addText(L"Interview");
    auto notes = addText(L"Field notes");
    CodeRegistry::create(project->getRootCode(), L"Motives", -1, false);
    auto code = CodeRegistry::getRecent();
    std::vector<std::shared_ptr<AIDialog>> dialogs;
    for (const wchar_t* name : {L"Interview, 1", L"Interview, 3", L"Field notes, 2"}) {
        dialogs.push_back(AIDialogRegistry::create(name, project, -1, true));
    }
    addGroup(L"Interviews", {interview, dialogs[0]});
    addGroup(L"All texts", {interview, notes});
    addGroup(L"Codes only", {code});
    GroupManager* groups = MainFrame::getGroupManager();
    AIDialogManager* panel = MainFrame::getAIDialogManager();
    groups->initManager();
    panel->initManager();
    groups->setAllGroupsExpanded(true);
    settle(200);
    EXPECT_EQ(groups->getExpandedGroups().size(), 3U);
    ASSERT_TRUE(panel->IsShownOnScreen());
    mainframetest::saveScreenshot(main, "main_window_group_panel");

    wxUIActionSimulator simulator;
    Painted* row = nullptr;
    for (const PaintedSizerItem& item : panel->getRootSizer()->getSizerItems()) {
        if (item.getReference().getPainted()->getBusinessId() == dialogs[0]->getId()) {
            row = item.getReference().getPainted();
        }
    }
    ASSERT_NE(row, nullptr);
    const auto scope =
        panel->getCanvas()->getPaintedPanel().findScope(PaintedScope(row, wxRect(), SCOPE_FULL));
    ASSERT_TRUE(scope.has_value());
    const wxRect rect = scope->getRect();
    ASSERT_TRUE(scrolltest::movePointer(
        simulator, panel->getCanvas()->virtualToScreenPos(
                       rect.GetPosition() + wxPoint(rect.width / 3, rect.height / 2))));
    ASSERT_TRUE(scrolltest::pumpUntil([&] { return panel->getToolBar()->isEnabled(); }));
    settle(100);
    mainframetest::saveScreenshot(main, "main_window_ai_dialog_panel", false);
}
