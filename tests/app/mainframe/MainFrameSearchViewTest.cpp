// The search view in the real main window: the tab focuses the term field, typing enables the
// find button, Enter searches under the busy lock and the status line reports the result or the
// cancelled search.
#include "MainFrameClicks.h"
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

// Types into and clicks the search view as a user would, then reads the outcome from the filter,
// the editor's blocks and the status line. Each test starts with one short text holding three hits
// of abc in one passage; tests that add texts and search for abc count those three in their
// totals. Input is handled later than it is simulated, so steps wait for a visible effect before
// the next one. Two tests act in the middle of a run through the escape test, a static hook called
// while the search works.
class MainFrameSearchViewTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        showAt(1400, 900);
        useMode(GlobalMode::ANALYSIS);
        const auto project = Project::getActiveProject();
        ASSERT_NE(project, nullptr);
        // The first paragraph is 13 characters long and the separator sits at 13, so the second
        // starts at 14. The first holds one hit of abc, the second two.
        auto text = DocumentRegistry::createText(
            L"Interview", L"One abc here.\x2029Two abc there, abc.", {0, 14}, project);
        DocumentRegistry::insert(text, -1, project, true);
        view = dynamic_cast<SearchViewArea*>(main->getViewPanelArea()->getView(358));
        ASSERT_NE(view, nullptr);
        filter = view->getFilter();
    }
    void TearDown() override
    {
        // The tests' hooks capture this and are held statically, so they must be replaced before
        // the fixture goes away, or a later search would call into a destroyed object.
        SearchFilterEditorController::setEscapeTest([] { return false; });
    }
    void clickTab(int viewId)
    {
        Q7GroupedButton* tab = main->getViewSelector()->getTab(viewId);
        ASSERT_NE(tab, nullptr);
        mainframetest::clickCentre(simulator, tab);
        ASSERT_TRUE(controlstest::waitFor(
            [&] { return main->getViewSelector()->getSelectedViewId() == viewId; }, 2000));
        testsupport::waitForInputHandled();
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
    testsupport::waitForInputHandled();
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
        // The separator stands in a literal of its own because a hex escape takes in every hex
        // digit that follows, and a, b and c are hex digits.
        content += (i == 0 ? L"" : L"\x2029") + std::wstring(L"abc word");
    }
    std::vector<int> starts;
    for (int i = 0; i < 3000; ++i) {
        // Each paragraph is 8 characters plus one separator, so paragraph i starts at 9 * i: 0, 9,
        // 18 and so on.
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
    // lock, which excepts the filter; the first look at the key comes before the first passage.
    auto calls = std::make_shared<int>(0);
    // The counter makes only the first call queue the key. Returning false throughout means the
    // hook itself never reports Escape, so the cancellation has to come from the queued event.
    SearchFilterEditorController::setEscapeTest([this, calls] {
        if ((*calls)++ == 0) {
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
    testsupport::waitForInputHandled();
    EXPECT_TRUE(filter->isAborted());
    // The 3000 hits of the long text plus the 3 of the first one: the full count stands although
    // the run was cancelled.
    EXPECT_EQ(filter->getResultCount(), 3003);
    EXPECT_EQ(status(), wxString::Format(languageString("SEARCH_CANCELED"), 3003));
}

namespace {

/// `count` paragraphs, each a hit of "abc" at its start followed by twenty words: widened by ten
/// words, every hit stays a passage of its own.
std::shared_ptr<Text> manyHitsText(int count)
{
    // word0 to word19 take 130 characters with their spaces, ten of 6 and ten of 7, so a paragraph
    // has 133 and paragraph i starts at 134 * i.
    std::wstring words;
    for (int w = 0; w < 20; ++w) {
        words += L" word" + std::to_wstring(w);
    }
    std::wstring content;
    std::vector<int> starts;
    for (int i = 0; i < count; ++i) {
        // Taken before the paragraph is appended: content then ends with the previous one, and the
        // added 1 steps over the separator that comes next. The first paragraph has no separator
        // and starts at 0.
        starts.push_back(static_cast<int>(content.size()) + (i == 0 ? 0 : 1));
        content += (i == 0 ? L"" : L"\x2029") + std::wstring(L"abc") + words;
    }
    auto text = DocumentRegistry::createText(L"Many", content, starts, Project::getActiveProject());
    DocumentRegistry::insert(text, -1, Project::getActiveProject(), true);
    return text;
}

}  // namespace

TEST_F(MainFrameSearchViewTest, ASearchOverManyHitsShowsThemAllUpToTheLast)
{
    // More blocks than the editor lays out at once.
    const auto text = manyHitsText(1000);
    clickTab(358);
    ASSERT_TRUE(controlstest::waitFor(
        [&] { return wxWindow::FindFocus() == filter->getInputCtrl(); }, 2000));
    simulator.Text("abc");
    ASSERT_TRUE(controlstest::waitFor([&] { return filter->getSearchTerm() == L"abc"; }, 2000));
    simulator.Char(WXK_RETURN);
    ASSERT_TRUE(controlstest::waitFor(
        [&] { return filter->getPassageCount() >= 0 && !filter->isSearching(); }, 20000));
    EXPECT_EQ(filter->getResultCount(), 1003);
    // One passage for each of the 1000 added paragraphs, plus one for the short text, whose three
    // hits share a passage.
    EXPECT_EQ(filter->getPassageCount(), 1001);
    EXPECT_EQ(status(), wxString::Format(languageString("END_SEARCH"), 1003));

    // The keyboard goes to the end of the results: the last hit's paragraph is laid out and
    // shows in the view.
    Editor* editor = view->getEditor();
    const wxRect area = editor->GetScreenRect();
    simulator.MouseMove(area.GetLeft() + area.GetWidth() / 2, area.GetTop() + 40);
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    ASSERT_TRUE(controlstest::waitFor([&] { return wxWindow::FindFocus() == editor; }, 2000));
    simulator.Char(WXK_END, wxMOD_CONTROL);
    Block* last = editor->getFirstBlock();
    while (last != nullptr && last->getNextBlock() != nullptr) {
        last = last->getNextBlock();
    }
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getDocument(), std::shared_ptr<Document>(text));
    ASSERT_TRUE(controlstest::waitFor(
        [&] {
            // The last block's content top has to lie within the visible height, counted from the
            // scroll position. Caret and scrolling are polled together, as they need not settle at
            // the same moment.
            const int top = editor->getBlockContentTop(last);
            const int scroll = editor->getScrollPosition();
            return editor->getBlockWithCaret() == last && top >= scroll &&
                   top < scroll + editor->getViewRect().height;
        },
        5000));
    EXPECT_GT(last->getSize().GetHeight(), 0);
    mainframetest::saveScreenshot(main, "main_window_search_view_last_result");
}

TEST_F(MainFrameSearchViewTest, ANewTermAndReturnDuringARunReplaceIt)
{
    manyHitsText(1000);
    std::wstring fewer;
    for (int i = 0; i < 5; ++i) {
        // 29 characters and a separator put the paragraphs 30 apart, matching the starts below.
        // Only these hold abcd, so the second search has 5 hits.
        fewer += (i == 0 ? L"" : L"\x2029") + std::wstring(L"abcd and some more words here");
    }
    auto few = DocumentRegistry::createText(L"Few", fewer, {0, 30, 60, 90, 120},
                                            Project::getActiveProject());
    DocumentRegistry::insert(few, -1, Project::getActiveProject(), true);
    clickTab(358);
    ASSERT_TRUE(controlstest::waitFor(
        [&] { return wxWindow::FindFocus() == filter->getInputCtrl(); }, 2000));
    simulator.Text("abc");
    ASSERT_TRUE(controlstest::waitFor([&] { return filter->getSearchTerm() == L"abc"; }, 2000));

    // The first look at the Escape key comes while the first run fills the editor: the user
    // types a letter and Return there, and the events arrive while the run lets them through.
    auto entered = std::make_shared<bool>(false);
    // Handlers bound later run first, so the flag is set before the handlers already there see
    // Return. Skip passes the event on to them; without it they would not get it.
    filter->getInputCtrl()->Bind(wxEVT_TEXT_ENTER, [entered](wxCommandEvent& event) {
        *entered = true;
        event.Skip();
    });
    auto looks = std::make_shared<int>(0);
    auto searchingWhenChanged = std::make_shared<bool>(false);
    SearchFilterEditorController::setEscapeTest([this, looks, entered, searchingWhenChanged] {
        if ((*looks)++ == 0) {
            // End puts the caret behind abc, so the d is appended and gives abcd.
            simulator.Char(WXK_END);
            simulator.Text("d");
            simulator.Char(WXK_RETURN);
            // Handles events inside the hook until the new term and Return have arrived, so the
            // change lands while the first run is still on the stack.
            controlstest::waitFor([&] { return filter->getSearchTerm() == L"abcd" && *entered; },
                                  5000);
            *searchingWhenChanged = filter->isSearching();
        }
        return false;
    });
    simulator.Char(WXK_RETURN);
    // Before Return is handled no search is running either, so a second call of the hook is needed
    // to tell a finished run from one not yet begun.
    ASSERT_TRUE(
        controlstest::waitFor([&] { return *looks >= 2 && !filter->isSearching(); }, 20000));
    ASSERT_TRUE(controlstest::waitFor([&] { return filter->getPassageCount() >= 0; }, 5000));
    EXPECT_TRUE(*searchingWhenChanged);
    EXPECT_FALSE(filter->isAborted());
    EXPECT_EQ(filter->getResultCount(), 5);
    EXPECT_EQ(filter->getPassageCount(), 1);
    // A block of another document would be left over from the replaced abc run.
    for (Block* b = view->getEditor()->getFirstBlock(); b != nullptr; b = b->getNextBlock()) {
        EXPECT_EQ(b->getDocument(), std::shared_ptr<Document>(few));
    }
    EXPECT_EQ(status(), wxString::Format(languageString("END_SEARCH"), 5));
}
