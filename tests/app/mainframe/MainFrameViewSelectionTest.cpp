// Switching views on the real main window with synthetic clicks on the tabs and the view keys:
// the container, the side panels' selection behaviour per view, the focus each view gets back,
// the XHTML export entry and the status line.
#include "MainFrameTestSupport.h"
#include "app/mainframe/StandInViews.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/CodeManagerMode.h"
#include "gui/managers/TextManager.h"
#include "gui/managers/TextManagerMode.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/VerticalToolBar.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

using mainframetest::MainFrameTest;
using mainframetest::useMode;

namespace {

class MainFrameViewSelectionTest : public MainFrameTest {
protected:
    void clickTab(int viewId)
    {
        Q7GroupedButton* tab = main->getViewSelector()->getTab(viewId);
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(tab->IsShownOnScreen()) << viewId;
        const wxRect rect = tab->GetScreenRect();
        simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2,
                            rect.GetTop() + rect.GetHeight() / 2);
        controlstest::settle(30);
        simulator.MouseClick();
        ASSERT_TRUE(controlstest::waitFor(
            [&] { return main->getViewSelector()->getSelectedViewId() == viewId; }, 2000))
            << viewId;
        controlstest::settle(30);
    }
    ViewArea* shown() const { return main->getViewPanelArea()->getShownView(); }

    controlstest::CatcherFilter catcher;
    wxUIActionSimulator simulator;
};

/// Counts the F6 key-down events that reach a control.
struct KeyCounter {
    explicit KeyCounter(wxWindow* window)
    {
        window->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            keys += event.GetKeyCode() == WXK_F6 ? 1 : 0;
            event.Skip();
        });
    }
    int keys = 0;
};

}  // namespace

TEST_F(MainFrameViewSelectionTest, TabClicksShowEachViewAndSetThePanelsSelectionBehaviour)
{
    showAt(1400, 900);
    useMode(GlobalMode::ANALYSIS);
    TextManager* texts = MainFrame::getTextManager();
    CodeManager* codes = MainFrame::getCodeManager();
    ASSERT_NE(texts, nullptr);
    ASSERT_NE(codes, nullptr);

    struct Case {
        int view;
        int textSelection;
        int textClicks;
        bool deselectAllowed;
        int codeBits;
    };
    using TM = int;
    const Case cases[] = {
        {358, TextManagerMode::MULTI_SELECTION, 2, true,
         CodeManagerMode::MULTI_SELECTION | CodeManagerMode::CLICK_SELECTS},
        {360, TextManagerMode::MULTI_SELECTION, 2, true,
         CodeManagerMode::MULTI_SELECTION | CodeManagerMode::CLICK_SELECTS},
        {366, TextManagerMode::SINGLE_SELECTION, 2, true,
         CodeManagerMode::SINGLE_SELECTION | CodeManagerMode::CLICK_SELECTS},
        {368, TextManagerMode::MULTI_SELECTION, 2, true,
         CodeManagerMode::MULTI_SELECTION | CodeManagerMode::CLICK_SELECTS},
        {371, TextManagerMode::SINGLE_SELECTION, 1, false, CodeManagerMode::SINGLE_SELECTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        clickTab(c.view);
        ASSERT_NE(shown(), nullptr);
        EXPECT_EQ(shown()->getViewId(), c.view);
        EXPECT_TRUE(shown()->IsShown());
        EXPECT_TRUE(shown()->isActive());
        for (const int other : {358, 360, 366, 368, 371}) {
            if (other != c.view) {
                EXPECT_FALSE(main->getViewPanelArea()->getView(other)->isActive()) << other;
            }
        }
        EXPECT_EQ(texts->getMode() &
                      (TextManagerMode::SINGLE_SELECTION | TextManagerMode::MULTI_SELECTION |
                       TextManagerMode::SELECTION_OFF),
                  static_cast<TM>(c.textSelection));
        EXPECT_EQ(texts->getCanvas()->getMaxClickCount(), c.textClicks);
        EXPECT_EQ(texts->getState().deselectAllowed, c.deselectAllowed);
        EXPECT_EQ(codes->getMode() &
                      ~(CodeManagerMode::CODING | CodeManagerMode::DOUBLE_CLICK_OPENS),
                  c.codeBits);
        // The table view's own bit: kept while the table view is shown, dropped on leaving.
        if (c.view == 368) {
            codes->setMode(codes->getMode() | CodeManagerMode::MEMO_ROWS_LOCKED);
        }
    }
    EXPECT_FALSE(codes->getMode() & CodeManagerMode::MEMO_ROWS_LOCKED);
    EXPECT_TRUE(codes->getMode() & CodeManagerMode::DOUBLE_CLICK_OPENS) << "never changed here";
}

TEST_F(MainFrameViewSelectionTest, ALeftViewGetsBackTheFocusItHad)
{
    showAt(1400, 900);
    useMode(GlobalMode::ANALYSIS);
    ViewArea* selective = main->getViewPanelArea()->getView(360);
    auto* first = new wxTextCtrl(selective, wxID_ANY, "first", wxPoint(10, 10), wxSize(200, 30));
    auto* second = new wxTextCtrl(selective, wxID_ANY, "second", wxPoint(10, 60), wxSize(200, 30));
    selective->setFirstToFocus(first);

    clickTab(360);
    EXPECT_EQ(wxWindow::FindFocus(), first) << "the first visit focuses the fallback window";
    const wxRect rect = second->GetScreenRect();
    simulator.MouseMove(rect.GetLeft() + 20, rect.GetTop() + rect.GetHeight() / 2);
    controlstest::settle(30);
    simulator.MouseClick();
    ASSERT_TRUE(controlstest::waitFor([&] { return wxWindow::FindFocus() == second; }, 2000));

    clickTab(358);
    EXPECT_NE(wxWindow::FindFocus(), second);
    clickTab(360);
    EXPECT_EQ(wxWindow::FindFocus(), second) << "the window the user left is focused again";

    // A destroyed window falls back to the first focus window.
    clickTab(358);
    second->Destroy();
    controlstest::settle(30);
    clickTab(360);
    EXPECT_EQ(wxWindow::FindFocus(), first);
}

TEST_F(MainFrameViewSelectionTest, XhtmlExportOnlyInTheTextViewWithATextSelected)
{
    showAt(1400, 900);
    useMode(GlobalMode::ANALYSIS);
    std::shared_ptr<Project> project = Project::getActiveProject();
    ASSERT_NE(project, nullptr);
    auto text = DocumentRegistry::createText(L"Interview", L"Words.", {0}, project);
    DocumentRegistry::insert(text, -1, project, true);
    controlstest::settle(50);
    TextManager* texts = MainFrame::getTextManager();
    ToolBar* bar = main->getToolBar();

    clickTab(371);
    texts->setData(TextManagerData{{}, {}});
    EXPECT_FALSE(bar->getData().exportXHTML);
    texts->setData(TextManagerData{{}, {text}});
    EXPECT_TRUE(bar->getData().exportXHTML);
    clickTab(358);
    EXPECT_FALSE(bar->getData().exportXHTML);
    clickTab(371);
    EXPECT_TRUE(bar->getData().exportXHTML);
}

TEST_F(MainFrameViewSelectionTest, LeavingTheSearchViewClearsTheStatusLine)
{
    showAt(1400, 900);
    useMode(GlobalMode::ANALYSIS);
    clickTab(358);
    main->getStatusCtrl()->setStatusText("12 results", -1, -1, wxNullColour);
    clickTab(366);
    EXPECT_TRUE(main->getStatusCtrl()->getText().empty());
}

TEST_F(MainFrameViewSelectionTest, TheTableKeyDoesNothingInTranscription)
{
    showAt(1400, 900);
    useMode(GlobalMode::ANALYSIS);
    auto* field = new wxTextCtrl(main->getViewPanelArea()->getView(371), wxID_ANY, "",
                                 wxPoint(10, 10), wxSize(200, 30));
    KeyCounter counter(field);
    clickTab(371);
    field->SetFocus();
    controlstest::settle(30);

    simulator.Char(WXK_F6, wxMOD_CONTROL);
    ASSERT_TRUE(controlstest::waitFor(
        [&] { return main->getViewSelector()->getSelectedViewId() == 368; }, 2000))
        << "in analysis the key shows the table view";
    clickTab(371);
    field->SetFocus();
    controlstest::settle(30);

    useMode(GlobalMode::TRANSCRIPTION);
    controlstest::settle(50);
    const int before = counter.keys;
    simulator.Char(WXK_F6, wxMOD_CONTROL);
    controlstest::settle(150);
    EXPECT_EQ(main->getViewSelector()->getSelectedViewId(), 371);
    EXPECT_EQ(counter.keys, before) << "the key does not reach the focused control";
    useMode(GlobalMode::ANALYSIS);
}
