// The search view in the real main window: the tab focuses the term field, typing enables the
// find button, Enter searches under the busy lock and the status line reports the result or the
// cancelled search.
#include "MainFrameTestSupport.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/search/SearchFilter.h"
#include "gui/search/SearchFilterEditorController.h"
#include "gui/search/SearchViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "settings/PreferenceManager.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

using mainframetest::MainFrameTest;
using mainframetest::useMode;

namespace {

class MainFrameSearchViewTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        showAt(1400, 900);
        useMode(GlobalMode::ANALYSIS);
        const auto project = Project::getActiveProject();
        ASSERT_NE(project, nullptr);
        auto text = DocumentRegistry::createText(
            L"Interview", L"One abc here.\x2029Two abc there, abc.", {0, 14}, project);
        DocumentRegistry::insert(text, -1, project, true);
        view = dynamic_cast<SearchViewArea*>(main->getViewPanelArea()->getView(358));
        ASSERT_NE(view, nullptr);
        filter = view->getFilter();
    }
    void TearDown() override
    {
        SearchFilterEditorController::setEscapeTest([] { return false; });
    }
    void clickTab(int viewId)
    {
        Q7GroupedButton* tab = main->getViewSelector()->getTab(viewId);
        ASSERT_NE(tab, nullptr);
        const wxRect rect = tab->GetScreenRect();
        simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2,
                            rect.GetTop() + rect.GetHeight() / 2);
        controlstest::settle(30);
        simulator.MouseClick();
        ASSERT_TRUE(controlstest::waitFor(
            [&] { return main->getViewSelector()->getSelectedViewId() == viewId; }, 2000));
        controlstest::settle(50);
    }
    wxString status() const { return main->getStatusCtrl()->getText(); }

    SearchViewArea* view = nullptr;
    SearchFilter* filter = nullptr;
    controlstest::CatcherFilter catcher;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(MainFrameSearchViewTest, TheTabFocusesTheTermAndEnterReportsTheHitsInTheStatusLine)
{
    clickTab(358);
    ASSERT_TRUE(controlstest::waitFor(
        [&] { return wxWindow::FindFocus() == filter->getInputCtrl(); }, 2000));
    simulator.Text("a");
    ASSERT_TRUE(controlstest::waitFor([&] { return filter->getSearchTerm() == L"a"; }, 2000));
    EXPECT_FALSE(filter->getFindButton()->IsEnabled());
    simulator.Text("bc");
    ASSERT_TRUE(controlstest::waitFor([&] { return filter->getSearchTerm() == L"abc"; }, 2000));
    EXPECT_TRUE(filter->getFindButton()->IsEnabled());
    simulator.Char(WXK_RETURN);
    ASSERT_TRUE(controlstest::waitFor([&] { return filter->getResultCount() >= 0; }, 5000));
    controlstest::settle(50);
    EXPECT_EQ(filter->getResultCount(), 3);
    EXPECT_EQ(filter->getPassageCount(), 1);
    EXPECT_EQ(Block::getPassagesFrom(view->getEditor()->getFirstBlock()).size(), 1U);
    EXPECT_EQ(status(), wxString::Format(languageString("END_SEARCH"), 3));
    mainframetest::saveScreenshot(main, "main_window_search_view");

    // Leaving the view clears the line, coming back shows the result again.
    clickTab(371);
    EXPECT_TRUE(status().empty());
    clickTab(358);
    EXPECT_EQ(status(), wxString::Format(languageString("END_SEARCH"), 3));
}

TEST_F(MainFrameSearchViewTest, EscapeDuringARunShowsTheCancelledSearch)
{
    std::wstring content;
    for (int i = 0; i < 3000; ++i) {
        content += (i == 0 ? L"" : L"\x2029") + std::wstring(L"abc word");
    }
    std::vector<int> starts;
    for (int i = 0; i < 3000; ++i) {
        starts.push_back(i * 9);
    }
    auto text = DocumentRegistry::createText(L"Long", content, starts, Project::getActiveProject());
    DocumentRegistry::insert(text, -1, Project::getActiveProject(), true);
    clickTab(358);
    ASSERT_TRUE(controlstest::waitFor(
        [&] { return wxWindow::FindFocus() == filter->getInputCtrl(); }, 2000));
    simulator.Text("abc");
    ASSERT_TRUE(controlstest::waitFor([&] { return filter->getSearchTerm() == L"abc"; }, 2000));
    // The key-down arrives while the run lets events through, under the main window's busy
    // lock, which excepts the filter.
    auto calls = std::make_shared<int>(0);
    SearchFilterEditorController::setEscapeTest([this, calls] {
        if ((*calls)++ == 120) {
            auto* escape = new wxKeyEvent(wxEVT_KEY_DOWN);
            escape->m_keyCode = WXK_ESCAPE;
            escape->SetEventObject(filter->getInputCtrl());
            filter->getInputCtrl()->GetEventHandler()->QueueEvent(escape);
        }
        return false;
    });
    simulator.Char(WXK_RETURN);
    ASSERT_TRUE(controlstest::waitFor([&] { return filter->getResultCount() >= 0; }, 5000));
    ASSERT_TRUE(controlstest::waitFor([&] { return !filter->isSearching(); }, 5000));
    controlstest::settle(50);
    EXPECT_TRUE(filter->isAborted());
    EXPECT_EQ(filter->getResultCount(), 3003);
    EXPECT_EQ(status(), wxString::Format(languageString("SEARCH_CANCELED"), 3003));
}
