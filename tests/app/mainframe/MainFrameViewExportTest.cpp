// The tool bars' "current view" export entry on the real main window: the views are chosen
// with the pointer on their tabs, texts and dialogs picked in the side panels, and both tool
// bars follow the rule of the view shown.
#include "MainFrameClicks.h"
#include "MainFrameTestSupport.h"
#include "commands/CodeCommand.h"
#include "commands/PassageCommand.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "features/FeatureSwitch.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/filters/SelectiveFilter.h"
#include "gui/filters/SingleFilter.h"
#include "gui/filters/SummaryFilter.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/managers/ManagerRowsOnScreen.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/table/Table.h"
#include "gui/textview/TextViewArea.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/VerticalToolBar.h"
#include "gui/views/SearchBar.h"
#include "gui/views/SelectiveViewArea.h"
#include "gui/views/SelectorControllers.h"
#include "gui/views/TableViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

using controlstest::settle;
using controlstest::waitFor;
using featurestest::FeatureSwitch;
using mainframetest::MainFrameTest;

namespace {

// Brings the main window into a state by clicking tabs and rows or by setting a view's filter
// directly, then reads through exportable() whether the view shown can be exported. The fixture
// shows the window at 1600 by 1000 in analysis mode and keeps the active project, into which
// addText and addCode put the items the tests pick. Clicks are simulated pointer input, so their
// targets must be on screen and their results are awaited where they arrive later. The last test
// leaves the export rule aside and compares icon widths after narrowing the window.
class MainFrameViewExportTest : public MainFrameTest {
protected:
    MainFrameViewExportTest() : MainFrameTest(wxSize(1600, 1000))
    {
        showAt(1600, 1000);
        mainframetest::useMode(GlobalMode::ANALYSIS);
        project = Project::getActiveProject();
    }

    void click(wxWindow* window)
    {
        ASSERT_TRUE(window->IsShownOnScreen());
        mainframetest::clickCentre(simulator, window);
    }
    // Returns once the selector reports the view, so the caller can check the tool bars right
    // after it. ASSERT macros need a void function, and a failed one leaves this helper while the
    // calling test runs on.
    void clickView(int viewId)
    {
        click(main->getViewSelector()->getTab(viewId));
        ASSERT_TRUE(
            waitFor([&] { return main->getViewSelector()->getSelectedViewId() == viewId; }, 2000));
    }
    void clickRow(Manager* manager, int businessId)
    {
        mainframetest::clickManagerRow(simulator, manager, businessId);
    }
    /// The entry's state in both tool bars; a difference between them fails the test.
    bool exportable() const
    {
        // EXPECT_EQ is used because an ASSERT cannot stand in a function that returns a value.
        // Inside waitFor the comparison runs at every evaluation, so the two bars must agree while
        // polling too, not just at the end.
        const bool horizontal = main->getToolBar()->getData().exportView;
        EXPECT_EQ(main->getVerticalToolBar()->getData().exportView, horizontal);
        return horizontal;
    }
    std::shared_ptr<Text> addText(const std::wstring& title)
    {
        auto text =
            DocumentRegistry::createText(title, L"Some words of the interview.", {0}, project);
        DocumentRegistry::insert(text, -1, project, true);
        testsupport::waitForInputHandled();
        return text;
    }
    std::shared_ptr<Code> addCode(const std::wstring& name)
    {
        // The index equals the number of children, which appends the code: under an empty root it
        // is 0, after one code it is 1. The command object is not kept, so the new code is fetched
        // as the most recent one, and nothing may create another code in between.
        const auto root = project->getRootCode();
        CodeCommand::createNewCodeCommand(name, root, static_cast<int>(root->getChildren().size()))
            ->execute();
        return CodeRegistry::getRecent();
    }
    // Null when the view is of another type than View; the tests assert on the result before using
    // it.
    template <class View> View* view(int viewId)
    {
        return dynamic_cast<View*>(main->getViewPanelArea()->getView(viewId));
    }

    std::shared_ptr<Project> project;
    // Member initialisers run before the constructor's body, so both features are switched on by
    // the time showAt() and useMode() are called.
    FeatureSwitch m_create{FeatureId::AI_DIALOG_CREATE, true};
    FeatureSwitch m_read{FeatureId::AI_DIALOG_READ, true};
    controlstest::CatcherFilter catcher;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(MainFrameViewExportTest, TheSearchViewExportsBeforeAnySearchAndTheTextViewNeedsAText)
{
    const auto text = addText(L"Interview");
    clickView(VIEW_ID_SEARCH);
    EXPECT_TRUE(exportable()) << "the search view, before any search";

    clickView(VIEW_ID_TEXT);
    auto* textView = view<TextViewArea>(VIEW_ID_TEXT);
    ASSERT_NE(textView, nullptr);
    // The check below needs a view without a text, whatever the filter holds after the insertion
    // and the tab click, so a text already chosen is taken out first.
    if (!textView->getFilter()->getFilterData().textsEmpty()) {
        textView->getFilter()->setTextFilterData(TextFilterData{});
    }
    EXPECT_FALSE(exportable()) << "the text view without a text";
    clickRow(MainFrame::getTextManager(), text->getId());
    // The click reaches the filter through the text list, which takes a moment. Waiting for the
    // filter first separates a click that failed from an export rule that failed.
    ASSERT_TRUE(
        waitFor([&] { return !textView->getFilter()->getFilterData().textsEmpty(); }, 2000));
    EXPECT_TRUE(exportable()) << "the text picked in the text list";
}

TEST_F(MainFrameViewExportTest, TheSelectiveViewExportsWhenEitherFilterHoldsAnything)
{
    const auto code = addCode(L"Topic");
    auto* selective = view<SelectiveViewArea>(SelectiveViewArea::VIEW_ID);
    ASSERT_NE(selective, nullptr);
    clickView(SelectiveViewArea::VIEW_ID);
    EXPECT_FALSE(exportable()) << "both filters empty";

    // The filter's data is fetched, changed and set again as a whole, so its other settings stay
    // as they were. The bars are then read without a wait: the new state must be there when the
    // setter returns.
    CodeFilterData codes = selective->getFilterB()->getCodeFilterData();
    codes.codes = {code};
    selective->getFilterB()->setCodeFilterData(codes);
    EXPECT_TRUE(exportable()) << "a code alone, in the second filter";

    // Another view's rule applies while it is shown; coming back evaluates afresh.
    clickView(VIEW_ID_SUMMARY);
    EXPECT_FALSE(exportable()) << "the summary view without an object";
    clickView(SelectiveViewArea::VIEW_ID);
    EXPECT_TRUE(exportable());
    // The local copy still holds the code from above; clearing it and setting it again returns the
    // view to two empty filters.
    codes.codes.clear();
    selective->getFilterB()->setCodeFilterData(codes);
    EXPECT_FALSE(exportable());
}

TEST_F(MainFrameViewExportTest, TheAIDialogViewNeedsADialogAndTheTableViewCalculatedCells)
{
    const auto dialog = AIDialogRegistry::create(L"Why the city?", project, -1, true);
    testsupport::waitForInputHandled();
    clickView(VIEW_ID_AI_DIALOG);
    auto* dialogs = view<ViewArea>(VIEW_ID_AI_DIALOG);
    ASSERT_NE(dialogs, nullptr);
    clickRow(MainFrame::getAIDialogManager(), dialog->getId());
    EXPECT_TRUE(waitFor([&] { return exportable(); }, 2000)) << "the dialog picked in its list";

    auto* table = view<TableViewArea>(VIEW_ID_TABLE);
    ASSERT_NE(table, nullptr);
    clickView(VIEW_ID_TABLE);
    EXPECT_FALSE(exportable()) << "a table without calculated cells";

    // A coded text gives the texts-by-codes table calculated cells.
    const auto text = addText(L"Interview");
    const auto code = addCode(L"Topic");
    PassageCommand::executeNewCoding(text, Range(0, 4), code);
    Table* textsByCodes = table->getTCTable();
    // The coding alone is not enough: the table takes its rows and columns from its own filters.
    // One text and one code make the smallest table that has a cell to calculate.
    textsByCodes->setTextFilterData(TextFilterData{{text}});
    CodeFilterData codes = textsByCodes->getCodeFilterData();
    codes.codes = {code};
    textsByCodes->setCodeFilterData(codes);
    EXPECT_TRUE(waitFor([&] { return exportable(); }, 3000)) << "calculated cells";

    // Switching to the other table, still empty, re-evaluates at once.
    const auto clickTable = [&](int id) {
        // An id that matches no tab clicks nothing. The expectation after the call then fails,
        // because it asks for the opposite of the state before it.
        for (Q7GroupedButton* tab : table->getSelector()->getButtons()) {
            if (tab->GetId() == id) {
                click(tab);
            }
        }
    };
    clickTable(TableViewSelectorController::TAB_CODES_CODES);
    EXPECT_FALSE(exportable()) << "the codes-by-codes table without codes";
    clickTable(TableViewSelectorController::TAB_TEXTS_CODES);
    EXPECT_TRUE(exportable());
}

TEST_F(MainFrameViewExportTest, ANarrowerWindowGivesBothToolBarsAndTheSearchBarOneIconWidth)
{
    ToolBar* horizontal = main->getToolBar();
    const double wide = horizontal->getRectIconWidth();
    settleSize(1100);
    // Without this wait the comparisons below could run against the old widths, where they might
    // hold as well and prove nothing about the resize.
    ASSERT_TRUE(waitFor([&] { return horizontal->getRectIconWidth() != wide; }, 3000))
        << "the narrower window computes new widths";
    const double rect = horizontal->getRectIconWidth();
    // The vertical bar's buttons are all square, of the horizontal bar's square width.
    const int square = static_cast<int>(horizontal->getSquareIconWidth());
    EXPECT_EQ(main->getVerticalToolBar()->getExportButton()->GetMinSize(), wxSize(square, square));
    EXPECT_EQ(horizontal->getExportButton()->GetMinSize(), wxSize(square, square));
    auto* textView = view<TextViewArea>(VIEW_ID_TEXT);
    ASSERT_NE(textView, nullptr);
    SearchBar* searchBar = textView->getSearchBar();
    // The search bar's images follow the rectangular icon width, not the square one used for the
    // export buttons above.
    const int side = static_cast<int>(rect);
    for (Q7Button* button :
         {searchBar->getPrevButton(), searchBar->getNextButton(), searchBar->getCloseButton()}) {
        EXPECT_EQ(button->getImageSize(), wxSize(side, side));
    }
}
