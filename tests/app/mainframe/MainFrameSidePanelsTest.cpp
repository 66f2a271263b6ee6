// The groups and AI dialogs panels in the main window: the new-group hotkey and menu entry, the
// AI dialog export from a row's menu, and pictures of both panels over a project with groups and
// dialogs, with the borders above them dragged up.
#include "app/mainframe/OpeningTestSupport.h"

#include "app/mainframe/SidePanelManagers.h"
#include "commands/GroupCommand.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Text.h"
#include "export/Exporters.h"
#include "gui/controls/Q7Button.h"
#include "gui/managers/GroupEditDlg.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/popups/Q7MenuPopup.h"

#include "gui/draw/ScrollTestSupport.h"
#include "gui/managers/ManagerRowsOnScreen.h"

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
    /// Drags the border between `above` and `below` by `dy` pixels (negative: up) with the
    /// pointer, as the user gives one side panel more room; the splitters see the pointer
    /// through the application's event filter.
    static void dragBorder(wxUIActionSimulator& simulator, wxWindow* above, wxWindow* below, int dy)
    {
        const int top = above->GetScreenPosition().y + above->GetSize().y;
        const wxPoint start(below->GetScreenPosition().x + below->GetSize().x / 2,
                            (top + below->GetScreenPosition().y) / 2);
        ASSERT_TRUE(scrolltest::movePointer(simulator, start));
        testsupport::waitForInputHandled();
        simulator.MouseDown();
        testsupport::waitForInputHandled();
        const int step = dy < 0 ? -20 : 20;
        for (int moved = step; std::abs(moved) <= std::abs(dy); moved += step) {
            ASSERT_TRUE(scrolltest::movePointer(simulator, start + wxPoint(0, moved)));
            testsupport::waitForInputHandled();
        }
        simulator.MouseUp();
        testsupport::waitForInputHandled();
    }
    /// How many of the panel's rows are laid out and lie wholly inside its canvas on screen.
    static int rowsInSight(Manager* manager)
    {
        Q7Canvas* canvas = manager->getCanvas();
        const wxRect visible = canvas->GetScreenRect();
        int count = 0;
        for (const PaintedSizerItem& item : manager->getRootSizer()->getSizerItems()) {
            const wxRect rect = managertest::rowRect(manager, item.getReference().getPainted());
            if (!rect.IsEmpty() &&
                visible.Contains(
                    wxRect(canvas->virtualToScreenPos(rect.GetPosition()), rect.GetSize()))) {
                ++count;
            }
        }
        return count;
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

TEST_F(MainFrameSidePanelsTest, TheNewGroupHotkeyAndEntryMakeNumberedGroupsWithAMemoEachOneStep)
{
    AppFilter filter(main);
    mainframetest::useMode(GlobalMode::ANALYSIS);
    controlstest::showAndActivate(main);
    main->SetFocus();
    testsupport::waitForInputHandled();
    GroupEditDlg* dialog = MainFrame::getGroupManager()->getGroupEditDlg();
    ASSERT_NE(dialog, nullptr);
    const std::wstring unnamed = languagePrefs->GetPref("UNNAMED_GROUP").ToStdWstring();
    GroupManager* groups = MainFrame::getGroupManager();
    wxUIActionSimulator simulator;
    // The hotkey first, then the head menu's "Empty group".
    const auto byEntry = [&] {
        const wxRect plus = groups->getHeadButton()->GetScreenRect();
        ASSERT_TRUE(scrolltest::movePointer(simulator, plus.GetPosition() + plus.GetSize() / 2));
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        ASSERT_TRUE(managertest::chooseMenuEntry(simulator, groups->getMenuPopup(),
                                                 GroupManager::MENU_EMPTY_GROUP));
    };
    for (const std::wstring& expected : {unnamed, unnamed + L"_1"}) {
        main->SetFocus();
        testsupport::waitForInputHandled();
        if (expected == unnamed) {
            simulator.Char('G', wxMOD_CONTROL);
        } else {
            byEntry();
        }
        ASSERT_TRUE(scrolltest::pumpUntil([&] { return dialog->IsShown(); }));
        EXPECT_EQ(groupNames().back(), expected);
        EXPECT_EQ(dialog->getGroup(), GroupRegistry::getRecent(project)) << "to name it at once";
        EXPECT_TRUE(dialog->getGroup()->hasMemos());
        EXPECT_TRUE(dialog->getGroup()->empty());
        dialog->Hide();
        testsupport::waitForInputHandled();
    }
    CommandRegistry::undo();
    EXPECT_EQ(groupNames(), std::vector<std::wstring>{unnamed}) << "group and memo in one step";
    CommandRegistry::undo();
    EXPECT_TRUE(groupNames().empty());
}

namespace {

/// Makes the AI documentation exporter only, recording which dialog it was made for.
class DialogExporters : public Exporters {
public:
    std::unique_ptr<DocumentExporter>
    createAIDialogExporter(std::shared_ptr<Project> project,
                           std::shared_ptr<AIDialog> dialog) override
    {
        exportedFrom = project;
        exportedName = dialog ? dialog->getName() : L"";
        return nullptr;
    }
    std::shared_ptr<Project> exportedFrom;
    std::wstring exportedName;
};

}  // namespace

TEST_F(MainFrameSidePanelsTest, TheExportEntryOfADialogsMenuExportsThatDialogThroughTheMainWindow)
{
    FeatureSwitch read(FeatureId::AI_DIALOG_READ, true);
    FeatureSwitch create(FeatureId::AI_DIALOG_CREATE, true);
    mainframetest::useMode(GlobalMode::ANALYSIS);
    controlstest::showAndActivate(main);
    auto owned = std::make_unique<DialogExporters>();
    DialogExporters* exporters = owned.get();
    std::unique_ptr<Exporters> previous = setExporters(std::move(owned));
    AIDialogRegistry::create(L"First", project, -1, true);
    const auto second = AIDialogRegistry::create(L"Second", project, -1, true);
    AIDialogManager* panel = MainFrame::getAIDialogManager();
    panel->initManager();
    testsupport::waitForInputHandled();

    Painted* row = managertest::rowOf(panel, second->getId());
    ASSERT_NE(row, nullptr);
    const wxRect rect = managertest::rowRect(panel, row);
    const wxPoint hover = panel->getCanvas()->virtualToScreenPos(
        rect.GetPosition() + wxPoint(rect.width / 3, rect.height / 2));
    wxUIActionSimulator simulator;
    ASSERT_TRUE(managertest::clickButtonOn(panel, simulator, row, hover, MORE_SCOPE_ID));
    ASSERT_TRUE(managertest::chooseMenuEntry(simulator, panel->getMenuPopup(),
                                             AIDialogManager::MENU_EXPORT));
    ASSERT_TRUE(scrolltest::pumpUntil([&] { return !exporters->exportedName.empty(); }));
    EXPECT_EQ(exporters->exportedName, L"Second");
    EXPECT_NE(exporters->exportedFrom, project) << "the export reads a snapshot";
    setExporters(std::move(previous));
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
    testsupport::waitForInputHandled();
    EXPECT_EQ(groups->getExpandedGroups().size(), 3U);
    ASSERT_TRUE(panel->IsShownOnScreen());

    // The default layout leaves the groups panel a few rows: drag the borders above both panels
    // up so that every member row and all three dialogs show.
    AppFilter filter(main);
    wxUIActionSimulator simulator;
    const int groupsHeight = groups->GetSize().y;
    dragBorder(simulator, MainFrame::getTextManager(), groups, -360);
    ASSERT_GE(groups->GetSize().y, groupsHeight + 300);
    const int dialogsHeight = panel->GetSize().y;
    dragBorder(simulator, groups, panel, -60);
    ASSERT_GE(panel->GetSize().y, dialogsHeight + 40);
    EXPECT_EQ(rowsInSight(groups), 7) << "three groups, four member rows";
    EXPECT_EQ(rowsInSight(panel), 3);
    mainframetest::saveScreenshot(main, "main_window_group_panel");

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
    testsupport::waitForInputHandled();
    mainframetest::saveScreenshot(main, "main_window_ai_dialog_panel", false);
}
