// The groups and AI dialogs panels in the main window: the new-group hotkey and menu entry, the
// AI dialog export from a row's menu, a text dragged from the text list onto a group's row, new
// rows scrolled into sight in every panel, the left column shared in a short window, and pictures
// of both panels over a project with groups and dialogs, with the borders above them dragged up.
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
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/dialogs/Q7ManagerDialog.h"
#include "gui/dnd/DropTarget.h"
#include "gui/managers/CodeEditDlg.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/GroupEditDlg.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/managers/TextEditDlg.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/popups/Q7MenuPopup.h"

#include "gui/dnd/DragSteps.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/managers/ManagerRowsOnScreen.h"

#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <initializer_list>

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
    std::shared_ptr<Group> addGroup(const std::wstring& name,
                                    const std::vector<std::shared_ptr<Groupable>>& members)
    {
        const auto create = GroupCommand::createNewGroupCommand(name, project, -1);
        create->execute();
        for (const auto& member : members) {
            GroupCommand::createInsertToGroupCommand(create->getGroup(), member)->execute();
        }
        return create->getGroup();
    }
    /// The screen point at `fraction` of the width of the row, on its middle line.
    static wxPoint onRow(Manager* manager, Painted* row, double fraction)
    {
        const wxRect rect = managertest::rowRect(manager, row);
        return manager->getCanvas()->virtualToScreenPos(
            wxPoint(rect.x + static_cast<int>(rect.width * fraction), rect.y + rect.height / 2));
    }
    void showInAnalysisMode()
    {
        mainframetest::useMode(GlobalMode::ANALYSIS);
        controlstest::showAndActivate(main);
    }
    /// Presses Ctrl+`key` once the main window has the focus.
    void pressInMainWindow(wxUIActionSimulator& simulator, int key)
    {
        main->SetFocus();
        ASSERT_TRUE(waitFor(
            [&] { return main->HasFocus() || main->IsDescendant(wxWindow::FindFocus()); }, 2000));
        simulator.Char(key, wxMOD_CONTROL);
    }
    /// Whether the row is laid out and its panel shows as much of it as the panel's height
    /// allows: all of it, or a view's height of it where the row is taller than the view.
    static bool inSight(Manager* manager, Painted* row)
    {
        const wxRect rect = row != nullptr ? managertest::rowRect(manager, row) : wxRect();
        Q7Canvas* canvas = manager->getCanvas();
        const wxRect view = canvas->GetScreenRect();
        const wxRect shown =
            view.Intersect(wxRect(canvas->virtualToScreenPos(rect.GetPosition()), rect.GetSize()));
        return !rect.IsEmpty() && shown.height == std::min(rect.height, view.height);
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
    mainframetest::dragBorder(simulator, MainFrame::getTextManager(), groups, -360);
    ASSERT_GE(groups->GetSize().y, groupsHeight + 300);
    const int dialogsHeight = panel->GetSize().y;
    mainframetest::dragBorder(simulator, groups, panel, -60);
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

TEST_F(MainFrameSidePanelsTest, AShortWindowKeepsEachPanelsHeadAndTwoRowsTheTextsFirst)
{
    FeatureSwitch read(FeatureId::AI_DIALOG_READ, true);
    FeatureSwitch create(FeatureId::AI_DIALOG_CREATE, true);
    mainframetest::useMode(GlobalMode::ANALYSIS);
    main->SetSize(wxSize(1300, 800));
    controlstest::showAndActivate(main);
    main->finishStartup();
    // A screen lower than the window's least height makes the window manager give it less.
    main->SetMinSize(wxSize(main->GetMinSize().x, 300));
    for (const wchar_t* title : {L"First", L"Second", L"Third", L"Fourth", L"Fifth"}) {
        addText(title);
    }
    for (const wchar_t* name : {L"Night", L"Day", L"Weekend"}) {
        addGroup(name, {});
        AIDialogRegistry::create(name, project, -1, true);
    }
    TextManager* texts = MainFrame::getTextManager();
    GroupManager* groups = MainFrame::getGroupManager();
    AIDialogManager* dialogs = MainFrame::getAIDialogManager();
    texts->initManager();
    groups->initManager();
    dialogs->initManager();
    testsupport::waitForInputHandled();

    // A panel short of its head and two rows shows its head alone or nothing: none of its rows,
    // and no room for one.
    const auto readable = [](Manager* manager) {
        const int rows = rowsInSight(manager);
        Painted* first =
            manager->getRootSizer()->getSizerItems().front().getReference().getPainted();
        const int rowHeight = managertest::rowRect(manager, first).height;
        return rows >= 2 || (rows == 0 && manager->getCanvas()->GetClientSize().y < rowHeight);
    };
    for (int height : {800, 650, 580, 560, 540, 520, 500, 470, 430}) {
        SCOPED_TRACE(height);
        main->SetSize(wxSize(1300, height));
        ASSERT_TRUE(waitFor([&] { return main->GetSize().y == height; }, 2000));
        testsupport::waitForInputHandled();
        const int textRows = rowsInSight(texts);
        const int groupRows = rowsInSight(groups);
        const int dialogRows = rowsInSight(dialogs);
        EXPECT_GE(textRows, 2) << "the texts first";
        EXPECT_TRUE(readable(groups)) << groupRows << " group rows";
        EXPECT_TRUE(readable(dialogs)) << dialogRows << " dialog rows";
        EXPECT_TRUE(dialogRows < 2 || groupRows >= 2) << "the groups before the dialogs";
        if (height >= 650) {
            EXPECT_GE(groupRows, 2);
            EXPECT_GE(dialogRows, 2);
        }
        if (height == 470) {
            mainframetest::saveScreenshot(main, "main_window_short_470");
        }
    }
}

// The whole row of a group takes a text dragged from the text list, not only the add button at
// its end; a text that is a member already is not offered there.
TEST_F(MainFrameSidePanelsTest, ATextDroppedOnAGroupsRowJoinsTheGroup)
{
    mainframetest::useMode(GlobalMode::ANALYSIS);
    controlstest::showAndActivate(main);
    const auto interview = addText(L"Interview");
    const auto notes = addText(L"Notes");
    const auto team = addGroup(L"Team", {notes});
    TextManager* texts = MainFrame::getTextManager();
    GroupManager* groups = MainFrame::getGroupManager();
    texts->initManager();
    groups->initManager();
    settle(100);
    const auto members = [&] {
        std::vector<std::wstring> names;
        for (const auto& member : team->getMember()) {
            names.push_back(std::dynamic_pointer_cast<Text>(member.lock())->getName());
        }
        return names;
    };
    struct Case {
        const char* what;
        std::shared_ptr<Text> dragged;
        bool offered;
        std::vector<std::wstring> after;
    };
    const Case cases[] = {
        {"a text of the list joins", interview, true, {L"Notes", L"Interview"}},
        {"a member stays once", notes, false, {L"Notes", L"Interview"}},
    };
    wxUIActionSimulator simulator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Painted* row = groups->findGroupRow(team->getId());
        ASSERT_NE(row, nullptr);
        // Left of the row's middle, well away from the button shown at its right end.
        const wxPoint over = onRow(groups, row, 0.25);
        DropTarget* target = groups->getDropTarget();
        bool offered = false;
        dragsteps::StepTimer steps;
        steps.add([&] {
            simulator.MouseMove(over + wxPoint(0, 10));
            return true;
        });
        steps.add([&] {
            simulator.MouseMove(over);
            return true;
        });
        // The drop position follows the pointer on every drag-over: wait until it answered the
        // pointer's place on the row, then for the add button where it is offered.
        steps.add([&] { return wxGetMousePosition() == over && target->isEntered(); });
        steps.add([&] {
            const DropPosition& at = target->getDropPosition();
            offered = at.isValid() && at.getDropArea().getId() == ADD_SCOPE_ID;
            return offered || !c.offered;
        });
        steps.add([&] {
            simulator.MouseUp();
            return true;
        });
        const wxPoint grab = onRow(texts, texts->findTextRow(c.dragged->getId()), 0.3);
        ASSERT_TRUE(dragsteps::runDrag(simulator, texts->getCanvas(), grab, steps));
        EXPECT_FALSE(steps.failed);
        EXPECT_EQ(offered, c.offered);
        ASSERT_TRUE(waitFor([&] { return members() == c.after; }, 2000));
        EXPECT_FALSE(groups->getAddToolBar()->isEnabled()) << "the drop hides the button";
    }
    CommandRegistry::undo();
    EXPECT_EQ(members(), std::vector<std::wstring>{L"Notes"}) << "one undo step";
}

// The side panels' edit dialogs are not built with the window: each is built when it first
// opens, and a panel's hotkey then opens it on the new row, ready for its name, as before.
TEST_F(MainFrameSidePanelsTest, EachEditDialogIsBuiltAtItsFirstUseAndOpensOnTheNewRow)
{
    AppFilter filter(main);
    showInAnalysisMode();
    GroupManager* groups = MainFrame::getGroupManager();
    TextManager* texts = MainFrame::getTextManager();
    CodeManager* codes = MainFrame::getCodeManager();
    for (Manager* panel :
         std::initializer_list<Manager*>{groups, texts, codes, MainFrame::getAIDialogManager(),
                                         MainFrame::getMnemonicsManager()}) {
        EXPECT_EQ(panel->getEditDlg(), nullptr) << panel->GetName() << ": built with the window";
    }
    struct Case {
        const char* what;
        Manager* panel;
        int keyCode;
        /// Whether the open dialog edits the newest entry of its panel.
        std::function<bool()> showsNewEntry;
    };
    const Case cases[] = {
        {"groups", groups, 'G',
         [&] {
             return groups->getGroupEditDlg()->getGroup() == GroupRegistry::getRecent(project);
         }},
        {"texts", texts, 'T',
         [&] {
             return texts->getTextEditDlg()->getText() == DocumentRegistry::getRecentText(project);
         }},
        {"codes", codes, 'N',
         [&] { return codes->getCodeEditDlg()->getCode() == CodeRegistry::getRecent(); }},
    };
    wxUIActionSimulator simulator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(pressInMainWindow(simulator, c.keyCode));
        ASSERT_TRUE(scrolltest::pumpUntil([&] {
            return c.panel->getEditDlg() != nullptr && c.panel->getEditDlg()->IsShownOnScreen();
        }));
        EXPECT_TRUE(c.showsNewEntry());
        Q7ManagerDialog* built = c.panel->getEditDlg();
        Q7DialogBase::cancelAllDialogs();
        ASSERT_TRUE(waitFor([&] { return !built->IsShown(); }, 2000));
        // Its second use opens the same dialog.
        ASSERT_NO_FATAL_FAILURE(pressInMainWindow(simulator, c.keyCode));
        ASSERT_TRUE(scrolltest::pumpUntil([&] { return built->IsShownOnScreen(); }));
        EXPECT_EQ(c.panel->getEditDlg(), built);
        EXPECT_TRUE(c.showsNewEntry());
        Q7DialogBase::cancelAllDialogs();
        ASSERT_TRUE(waitFor([&] { return !built->IsShown(); }, 2000));
    }
}

// A row added by a panel's hotkey into a list longer than the panel shows is scrolled into
// sight, so that the user sees the row being named.
TEST_F(MainFrameSidePanelsTest, ANewRowIsScrolledIntoSightInEveryPanel)
{
    AppFilter filter(main);
    showInAnalysisMode();
    GroupManager* groups = MainFrame::getGroupManager();
    TextManager* texts = MainFrame::getTextManager();
    CodeManager* codes = MainFrame::getCodeManager();
    for (int n = 0; n < 40; ++n) {
        const std::wstring name = L"Entry " + std::to_wstring(n);
        addGroup(name, {});
        addText(name);
        CodeRegistry::create(project->getRootCode(), name, -1, true);
    }
    struct Case {
        const char* what;
        Manager* panel;
        int keyCode;
        std::function<Painted*()> newRow;
    };
    const Case cases[] = {
        {"groups", groups, 'G',
         [&] { return groups->findGroupRow(GroupRegistry::getRecent(project)->getId()); }},
        {"texts", texts, 'T',
         [&] { return texts->findTextRow(DocumentRegistry::getRecentText(project)->getId()); }},
        {"codes", codes, 'N', [&] { return codes->findRow(CodeRegistry::getRecent()->getId()); }},
    };
    wxUIActionSimulator simulator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.panel->initManager();
        c.panel->getCanvasPanel()->scroll(wxPoint(0, 0));
        ASSERT_TRUE(waitFor([&] { return c.panel->getCanvas()->getScrollPos().y == 0; }, 2000));
        Painted* last = c.newRow();
        ASSERT_FALSE(inSight(c.panel, last)) << "the list runs on below the panel";
        ASSERT_NO_FATAL_FAILURE(pressInMainWindow(simulator, c.keyCode));
        ASSERT_TRUE(waitFor([&] { return c.newRow() != last && c.newRow() != nullptr; }, 3000));
        EXPECT_TRUE(waitFor([&] { return inSight(c.panel, c.newRow()); }, 2000));
        Q7DialogBase::cancelAllDialogs();
        ASSERT_TRUE(waitFor(
            [&] { return c.panel->getEditDlg() == nullptr || !c.panel->getEditDlg()->IsShown(); },
            2000));
    }
}
