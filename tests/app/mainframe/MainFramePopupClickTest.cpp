// The click that closes a popup of the main window, given with the pointer: it only closes the
// popup, whatever lies under it (a code row that would leave the table, a view tab that would
// switch the view).
#include "MainFrameClicks.h"
#include "MainFrameTestSupport.h"
#include "OpeningTestSupport.h"

#include "commands/CodeCommand.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/ManagerRowsOnScreen.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/table/Table.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/views/TableViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <functional>

using controlstest::settle;
using controlstest::waitFor;

namespace {

// Checks that a pointer click beside the open export popup closes it and does nothing else. The
// fixture shows the window in analysis mode and offers helpers that create codes, turn a row or
// window into a screen point, and click there. The test codes two passages, puts both codes into
// the table, and then repeats the same round for each target: open the popup, click the target,
// and compare view, table codes and selection with what they were. A last click with the popup
// closed shows that the row does react on its own.
class MainFramePopupClickTest : public mainframetest::MainFrameTest {
protected:
    MainFramePopupClickTest()
    {
        showAt(1400, 900);
        mainframetest::useMode(GlobalMode::ANALYSIS);
        project = Project::getActiveProject();
    }

    std::shared_ptr<Code> addCode(const std::wstring& name)
    {
        const auto root = project->getRootCode();
        // The present number of children is passed along with the root, so a code added after
        // another gets a number one higher.
        CodeCommand::createNewCodeCommand(name, root, static_cast<int>(root->getChildren().size()))
            ->execute();
        // Read straight after the command, because a code created later would become the recent
        // one.
        return CodeRegistry::getRecent();
    }

    /// The screen point a third into the code's row of the code panel.
    wxPoint codeRowPoint(const std::shared_ptr<Code>& code) const
    {
        CodeManager* codes = MainFrame::getCodeManager();
        Painted* row = managertest::rowOf(codes, code->getId());
        // EXPECT is used because an ASSERT cannot return from a function with a result. A missing
        // row is recorded as a failure and yields wxDefaultPosition.
        EXPECT_NE(row, nullptr);
        if (row == nullptr) {
            return wxDefaultPosition;
        }
        const wxRect rect = managertest::rowRect(codes, row);
        // The row's rectangle is in the canvas's virtual coordinates, so it has to be converted
        // for the pointer. A row at x 0, y 40, 300 wide and 20 high gives the virtual point (100,
        // 50).
        return codes->getCanvas()->virtualToScreenPos(
            wxPoint(rect.x + rect.width / 3, rect.y + rect.height / 2));
    }

    static wxPoint centreOf(wxWindow* window)
    {
        const wxRect rect = window->GetScreenRect();
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    void clickAt(const wxPoint& point)
    {
        // A failed move leaves only this helper, without a click, and the calling test carries on.
        // The wait below lets the window handle the move before the button is pressed.
        ASSERT_TRUE(scrolltest::movePointer(simulator, point));
        testsupport::waitForInputHandled();
        simulator.MouseClick();
    }

    std::shared_ptr<Project> project;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(MainFramePopupClickTest, AClickOutsideTheExportPopupOnlyClosesIt)
{
    openingtest::AppFilter filter(main);
    const auto text =
        DocumentRegistry::createText(L"Interview", L"We moved to the village.", {0}, project);
    DocumentRegistry::insert(text, -1, project, true);
    const auto motives = addCode(L"Motives");
    const auto places = addCode(L"Places");
    PassageCommand::executeNewCoding(text, Range(0, 8), motives);
    // Starts at character 9 and takes 15, which reaches the end of the 24 character text. The
    // coding above covers the first 8, so the two codes share no characters.
    PassageCommand::executeNewCoding(text, Range(9, 15), places);
    MainFrame::getCodeManager()->initManager();
    testsupport::waitForInputHandled();

    // The table of texts by codes shows both codes, picked in the code panel.
    mainframetest::clickCentre(simulator, main->getViewSelector()->getTab(VIEW_ID_TABLE));
    ASSERT_TRUE(waitFor(
        [&] { return main->getViewSelector()->getSelectedViewId() == VIEW_ID_TABLE; }, 2000));
    auto* tableView =
        dynamic_cast<TableViewArea*>(main->getViewPanelArea()->getView(VIEW_ID_TABLE));
    ASSERT_NE(tableView, nullptr);
    Table* table = tableView->getTCTable();
    CodeManager* codes = MainFrame::getCodeManager();
    const auto tableCodes = [&] { return table->getCodeFilterData().codes.size(); };
    for (const auto& code : {motives, places}) {
        // Each click adds its code to the table's filter, so the count waited for below is 2.
        mainframetest::clickManagerRow(simulator, codes, code->getId());
    }
    ASSERT_TRUE(waitFor([&] { return tableCodes() == 2; }, 2000)) << tableCodes();

    Q7MenuPopup* popup = main->getToolBar()->getExportMenu();
    ASSERT_NE(popup, nullptr);
    struct Case {
        const char* name;
        // A function rather than a fixed point, so the position is worked out when the popup is
        // already open and matches the layout at that moment.
        std::function<wxPoint()> target;
        bool countsClicks;
    };
    const Case cases[] = {
        {"a code row", [&] { return codeRowPoint(motives); }, true},
        {"the text view's tab", [&] { return centreOf(main->getViewSelector()->getTab(358)); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainframetest::clickCentre(simulator, main->getToolBar()->getExportButton());
        ASSERT_TRUE(waitFor([&] { return popup->IsShown(); }, 2000));
        const wxPoint target = c.target();
        // A click inside the popup would land on the popup itself and say nothing about the window
        // under it.
        ASSERT_FALSE(popup->GetScreenRect().Contains(target)) << "the target lies beside the popup";
        clickAt(target);
        ASSERT_TRUE(waitFor([&] { return !popup->IsShown(); }, 2000)) << "the click closes it";
        // That nothing happened cannot be waited for, so pending input is handled first and the
        // unchanged state is checked afterwards.
        testsupport::waitForInputHandled();
        if (c.countsClicks) {
            // Keeps the next click from being joined with this one into a double click.
            mainframetest::letTheDoubleClickIntervalPass();
        }
        EXPECT_EQ(main->getViewSelector()->getSelectedViewId(), VIEW_ID_TABLE);
        EXPECT_EQ(tableCodes(), 2U) << "the table keeps its codes";
        EXPECT_EQ(codes->getSelection().size(), 2U);
    }

    // With the popup closed, the same click on the code row acts again.
    clickAt(codeRowPoint(motives));
    // Only the clicked code leaves, so the count falls from 2 to 1. This shows that the point used
    // in the first case does hit a working row, and that the open popup was what kept the table
    // unchanged.
    EXPECT_TRUE(waitFor([&] { return tableCodes() == 1; }, 2000)) << tableCodes();
}
