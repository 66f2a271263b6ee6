// The selective and table views on the real main window: their tabs clicked with the pointer
// activate the filters, players, editors and tables they belong to, the table view's
// codes-by-codes tab marks the code system's mode, its buttons fill the table, the code system's
// marks and the comment tabs with every item, and pictures of both views.
#include "MainFrameClicks.h"
#include "MainFrameTestSupport.h"
#include "calculation/TableData.h"
#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filters/SelectiveFilter.h"
#include "gui/managers/CodeEditDlg.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/CodeManagerMode.h"
#include "gui/managers/GroupManager.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/PaintedCell.h"
#include "gui/painted/PaintedCellGrid.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/PaintedStrip.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/player/MediaPlayer.h"
#include "gui/popups/CommentPopup.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/table/Table.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/CommentArea.h"
#include "gui/views/CommentSelector.h"
#include "gui/views/SelectiveFilterEditorController.h"
#include "gui/views/SelectiveViewArea.h"
#include "gui/views/TableViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "settings/PreferenceManager.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <set>

using controlstest::waitFor;
using mainframetest::MainFrameTest;

namespace {

// Drives the selective view and the table view through real clicks and checks that what is shown,
// what is active and the data change together. The fixture looks both views up once; its helpers
// click and then wait until the selector reports the new tab, since input is handled later than it
// is simulated. Codes, codings and memos are made through commands, and filters are set directly
// or by clicking manager rows and buttons. In the selective view tab 361 is side A, 363 side B and
// 362 both; in the table view 370 is texts by codes and 369 codes by codes.
class MainFrameSelectiveViewTest : public MainFrameTest {
protected:
    MainFrameSelectiveViewTest() : MainFrameTest(wxSize(1600, 1000))
    {
        showAt(1600, 1000);
        mainframetest::useMode(GlobalMode::ANALYSIS);
        project = Project::getActiveProject();
        // A failed dynamic_cast gives null here. A constructor cannot use the ASSERT_ macros, so a
        // check for null belongs in the tests.
        selective = dynamic_cast<SelectiveViewArea*>(
            main->getViewPanelArea()->getView(SelectiveViewArea::VIEW_ID));
        table =
            dynamic_cast<TableViewArea*>(main->getViewPanelArea()->getView(TableViewArea::VIEW_ID));
    }

    void click(wxWindow* window)
    {
        // A simulated click goes to a screen position, not to a window, so with a hidden window it
        // would reach whatever lies there.
        ASSERT_TRUE(window->IsShownOnScreen());
        mainframetest::clickCentre(simulator, window);
    }
    void clickView(int viewId)
    {
        click(main->getViewSelector()->getTab(viewId));
        // The wait makes the switch complete before the next step. The ASSERT_ macros leave only
        // this helper when they fail, and they need it to return void.
        ASSERT_TRUE(
            waitFor([&] { return main->getViewSelector()->getSelectedViewId() == viewId; }, 2000));
        testsupport::waitForInputHandled();
    }
    /// Clicks the tab of a view's own selector.
    void clickTab(ViewTabSelector* selector, int id)
    {
        // Searches by id and clicks at most one button; an unknown id fails the test instead of
        // passing silently. Clicking the tab already selected is allowed, and then the wait ends
        // at once.
        for (Q7GroupedButton* button : selector->getButtons()) {
            if (button->GetId() == id) {
                click(button);
                ASSERT_TRUE(waitFor([&] { return selector->getSelection()->getId() == id; }, 2000));
                testsupport::waitForInputHandled();
                return;
            }
        }
        FAIL() << "no tab " << id;
    }
    std::shared_ptr<Text> addText(const std::wstring& title, const std::wstring& content)
    {
        // The only paragraph start is 0, so content has to be a single paragraph.
        auto text = DocumentRegistry::createText(title, content, {0}, project);
        DocumentRegistry::insert(text, -1, project, true);
        return text;
    }
    std::shared_ptr<Code> addCode(const std::wstring& name)
    {
        // The child count as the index puts the code after the existing ones, which keeps the
        // codes in the order of the calls.
        const auto root = project->getRootCode();
        CodeCommand::createNewCodeCommand(name, root, static_cast<int>(root->getChildren().size()))
            ->execute();
        // The command is not kept, so the code is fetched as the most recent one, directly after
        // execute and before another can be made.
        return CodeRegistry::getRecent();
    }
    static void select(SelectiveFilter* filter, FilterData::Texts texts, FilterData::Codes codes,
                       CodeFilterOperator op)
    {
        filter->setTextFilterData(TextFilterData{std::move(texts)});
        // Starts from the filter's present data and replaces only codes and operator, so its other
        // fields keep their values. It is read after the texts are set, so it holds whatever that
        // call changed.
        CodeFilterData slice = filter->getCodeFilterData();
        slice.codes = std::move(codes);
        slice.codeOperator = op;
        filter->setCodeFilterData(slice);
    }

    std::shared_ptr<Project> project;
    SelectiveViewArea* selective = nullptr;
    TableViewArea* table = nullptr;
    controlstest::CatcherFilter catcher;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(MainFrameSelectiveViewTest, TheComparisonRightAfterStartActivatesPlayerAAndEditorA)
{
    ASSERT_NE(selective, nullptr);
    clickView(SelectiveViewArea::VIEW_ID);
    // The view opens on tab A without a click on that tab, and only filter A may be active.
    EXPECT_EQ(selective->getSelector()->getSelection()->getId(), 361);
    EXPECT_TRUE(selective->getFilterA()->isActive());
    EXPECT_FALSE(selective->getFilterB()->isActive());
    clickTab(selective->getSelector(), 362);
    EXPECT_TRUE(selective->getFilterA()->isActive());
    EXPECT_TRUE(selective->getFilterB()->isActive());
    EXPECT_TRUE(selective->getPlayerA()->isActive());
    EXPECT_TRUE(selective->getEditorA()->isActive());
    // Filter A is active here as well, but in the comparison its state must not allow passages as
    // codings; filter B on its own tab below does.
    EXPECT_FALSE(selective->getFilterA()->getState().passagesAsCodings);
    EXPECT_TRUE(selective->getFilterSeparator()->IsShownOnScreen());
    EXPECT_TRUE(selective->getEditorB()->IsShownOnScreen());

    // Tab B: filter A leaves, B stays with "Code passages" allowed, editor B is active.
    clickTab(selective->getSelector(), 363);
    EXPECT_FALSE(selective->getFilterA()->isActive());
    EXPECT_TRUE(selective->getFilterB()->isActive());
    EXPECT_TRUE(selective->getFilterB()->getState().passagesAsCodings);
    EXPECT_TRUE(selective->getPlayerB()->isActive());
    EXPECT_TRUE(selective->getEditorB()->isActive());
    EXPECT_FALSE(selective->getEditorA()->IsShownOnScreen());

    // Leaving the view deactivates both filters.
    clickView(VIEW_ID_TEXT);
    EXPECT_FALSE(selective->getFilterA()->isActive());
    EXPECT_FALSE(selective->getFilterB()->isActive());
}

TEST_F(MainFrameSelectiveViewTest, TabAActivatesCommentEditorAWhenItHadTheFocus)
{
    const auto text = addText(L"Interview", L"Some words of the interview.");
    // The comment editor is expected to be enabled once it shows a memo, so the text needs one
    // before the wait below.
    DocumentCommand::createNewMemoCommand(text, L"A memo to type in.", {0})->execute();
    clickView(SelectiveViewArea::VIEW_ID);
    selective->getFilterA()->setTextFilterData(TextFilterData{{text}});
    clickTab(selective->getSelector(), 362);
    Editor* commentA = selective->getCommentAreaA()->getCommentEditor();
    ASSERT_TRUE(waitFor([&] { return commentA->IsEnabled(); }, 2000)) << "it shows the memo";
    click(commentA);
    // The controller remembers the last editor used. That has to be comment editor A before the
    // tab changes, or the test would prove nothing about tab A.
    ASSERT_TRUE(waitFor(
        [&] { return selective->getViewSelectorController()->getLastEditor() == commentA; }, 2000));
    clickTab(selective->getSelector(), 361);
    EXPECT_EQ(selective->getViewSelectorController()->getLastEditor(), commentA);
    EXPECT_TRUE(commentA->isActive());
    EXPECT_FALSE(selective->getFilterB()->isActive());
    // Tab B instead activates editor B.
    clickTab(selective->getSelector(), 362);
    // Brings the same starting state back, so that the two tabs differ only in their result.
    click(commentA);
    clickTab(selective->getSelector(), 363);
    EXPECT_EQ(selective->getViewSelectorController()->getLastEditor(), selective->getEditorB());
}

TEST_F(MainFrameSelectiveViewTest, DoubleClickOnACodeShowsSelectionAUnlessTheViewIsShown)
{
    const auto topic = addCode(L"Topic");
    struct Case {
        const char* name;
        int viewBefore;
        int tabBefore;
        int tabAfter;
    };
    // The tab before is 363 or 362, never 361, so a result of 361 can only come from a switch. A
    // double click from the text view leads from 363 to 361, while in the shown view 363 and 362
    // stay.
    const Case cases[] = {
        {"from the text view", VIEW_ID_TEXT, 363, 361},
        {"in the view on tab B", SelectiveViewArea::VIEW_ID, 363, 363},
        {"in the view on tab A/B", SelectiveViewArea::VIEW_ID, 362, 362},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tab can only be clicked while its view is shown, so the view is entered first, even
        // when the double click is made from the text view.
        clickView(SelectiveViewArea::VIEW_ID);
        clickTab(selective->getSelector(), c.tabBefore);
        if (c.viewBefore != SelectiveViewArea::VIEW_ID) {
            clickView(c.viewBefore);
        }
        mainframetest::clickManagerRow(simulator, main->getCodeManager(), topic->getId(), true);
        ASSERT_TRUE(waitFor(
            [&] {
                return main->getViewSelector()->getSelectedViewId() == SelectiveViewArea::VIEW_ID;
            },
            2000));
        testsupport::waitForInputHandled();
        EXPECT_EQ(selective->getSelector()->getSelection()->getId(), c.tabAfter);
    }
}

TEST_F(MainFrameSelectiveViewTest, PassagesFollowTheProjectsOrderOfTexts)
{
    const mainframetest::CodedTexts coded;
    clickView(SelectiveViewArea::VIEW_ID);
    Editor* editor = selective->getEditorA();
    // The code alone selects every text: they follow the project's order.
    mainframetest::clickManagerRow(simulator, main->getCodeManager(), coded.code->getId());
    // Waits for the number alone, so a wrong order fails in the comparison below with both lists
    // printed and not as a timeout.
    ASSERT_TRUE(waitFor([&] { return coded.shownIn(*editor).size() == 3; }, 3000));
    EXPECT_EQ(coded.shownIn(*editor), coded.documents({0, 1, 2}));
    // A text dragged to the top of the texts panel leads at once.
    ASSERT_TRUE(mainframetest::dragManagerRow(simulator, MainFrame::getTextManager(),
                                              coded.texts[2]->getId(), coded.texts[0]->getId()));
    // The number stays 3 during the drag, so the order itself has to be polled: index 2 in front
    // of 0 and 1.
    EXPECT_TRUE(waitFor(
        [&] {
            return coded.shownIn(*editor) == coded.documents({2, 0, 1});
        },
        3000));
    // A group puts its members first, in the group's order.
    mainframetest::clickManagerRow(simulator, MainFrame::getGroupManager(), coded.group->getId());
    ASSERT_TRUE(waitFor([&] { return coded.shownIn(*editor).size() == 2; }, 3000));
    EXPECT_EQ(coded.shownIn(*editor), coded.documents({2, 0}));
}

TEST_F(MainFrameSelectiveViewTest, CodePassagesCodesWhatTabAShowsAsOneUndoStep)
{
    const auto text = addText(L"Interview", std::wstring(120, L'x'));
    const auto a = addCode(L"A");
    const auto b = addCode(L"B");
    // A Range is a start and a length: 10 to 40 for A and 20 to 60 for B. AND keeps what both
    // cover, 20 to 40, which is the Range(20, 20) expected below.
    PassageCommand::executeNewCoding(text, Range(10, 30), a);
    PassageCommand::executeNewCoding(text, Range(20, 40), b);
    clickView(SelectiveViewArea::VIEW_ID);
    select(selective->getFilterA(), {text}, {a, b}, CodeFilterOperator::AND);
    SelectiveFilter* filter = selective->getFilterA();
    ASSERT_TRUE(
        waitFor([&] { return filter->getPassagesAsCodingsButton()->IsShownOnScreen(); }, 2000));
    // Counted after A and B exist, so the one code made by the button shows as codes + 1 and undo
    // has to return to this number.
    const std::size_t codes = project->getRootCode()->getChildren().size();

    click(filter->getPassagesAsCodingsButton());
    ASSERT_TRUE(
        waitFor([&] { return project->getRootCode()->getChildren().size() == codes + 1; }, 2000));
    const auto made = CodeRegistry::getRecent();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName(), languageStringOrKey("UNNAMED_CODE").ToStdWstring());
    std::vector<Range> coded;
    for (const auto& coding : PassageRegistry::getCodings(made)) {
        coded.push_back(coding->getRange());
    }
    EXPECT_EQ(coded, std::vector<Range>{Range(20, 20)});
    EXPECT_EQ(made->getMemos().size(), 1U);
    // The button also opens the edit dialog on the new code. Closing it without entering a name
    // leaves the code in place with its default name.
    CodeEditDlg* dialog = selective->getFilterEditorControllerA()->getCodeEditDlg();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitFor([&] { return dialog->IsShown(); }, 2000));
    EXPECT_EQ(dialog->getCode(), made);
    dialog->close(5101);
    ASSERT_TRUE(waitFor([&] { return !dialog->IsShown(); }, 2000));
    EXPECT_EQ(made->getName(), languageStringOrKey("UNNAMED_CODE").ToStdWstring());

    // One undo has to take back the code, its coding and its memo together. The shared pointer
    // keeps the code object alive, so it can still be asked for both.
    CommandRegistry::undo(project);
    EXPECT_EQ(project->getRootCode()->getChildren().size(), codes);
    EXPECT_TRUE(PassageRegistry::getCodings(made).empty());
    EXPECT_TRUE(made->getMemos().empty());
}

TEST_F(MainFrameSelectiveViewTest, TheCodesByCodesTabSetsOnlyItsModeBit)
{
    ASSERT_NE(table, nullptr);
    clickView(TableViewArea::VIEW_ID);
    CodeManager* codes = main->getCodeManager();
    EXPECT_EQ(table->getActiveTable(), table->getTCTable());
    EXPECT_TRUE(table->getTCTable()->isActive());
    EXPECT_TRUE(table->getTCTable()->IsShownOnScreen());
    EXPECT_FALSE(table->getCCTable()->IsShown());
    // Read after the view is shown, so only changes by the tab clicks count. The later checks
    // compare the whole value, so a tab that touched another bit would fail.
    const int before = codes->getMode();
    clickTab(table->getSelector(), 369);
    EXPECT_EQ(codes->getMode(), before | CodeManagerMode::MEMO_ROWS_LOCKED);
    EXPECT_EQ(table->getActiveTable(), table->getCCTable());
    EXPECT_TRUE(table->getCCTable()->isActive());
    EXPECT_FALSE(table->getTCTable()->isActive());
    EXPECT_TRUE(table->getCCCommentArea()->IsShownOnScreen());
    EXPECT_FALSE(table->getTCCommentArea()->IsShown());
    // The tab already shown changes nothing.
    clickTab(table->getSelector(), 369);
    EXPECT_EQ(codes->getMode(), before | CodeManagerMode::MEMO_ROWS_LOCKED);
    clickTab(table->getSelector(), 370);
    // Clearing the bit in the earlier value gives the right expectation whether or not the bit was
    // set at the start.
    EXPECT_EQ(codes->getMode(), before & ~CodeManagerMode::MEMO_ROWS_LOCKED);
    EXPECT_EQ(table->getActiveTable(), table->getTCTable());
    // The shown view's player is the active one; one player is active at a time, so the text
    // view's takes over when it is shown.
    ASSERT_TRUE(table->getPlayer()->isActive());
    clickView(VIEW_ID_TEXT);
    ASSERT_NE(main->getTextViewArea(), nullptr);
    EXPECT_TRUE(main->getTextViewArea()->getPlayer()->isActive());
    EXPECT_FALSE(table->getPlayer()->isActive());
    EXPECT_FALSE(table->getTCTable()->isActive());
}

TEST_F(MainFrameSelectiveViewTest, PicturesOfTheComparisonAndOfBothTables)
{
    const std::wstring first =
        L"We moved to the city in spring. The work was hard at first, but the neighbours "
        L"helped us a lot. Later we found a flat near the river and the children changed school.";
    const std::wstring second =
        L"My family stayed in the village. Every summer we visit them, and we talk about "
        L"work, the harvest and the school of the youngest.";
    const auto t1 = addText(L"Interview Anna", first);
    const auto t2 = addText(L"Interview Ben", second);
    const auto work = addCode(L"Work");
    const auto family = addCode(L"Family");
    const auto place = addCode(L"Places");
    PassageCommand::executeNewCoding(t1, Range(0, 31), place);
    // Work covers 32 to 62 and lies inside Family's 32 to 112, so AND has 30 characters to show
    // from this text.
    PassageCommand::executeNewCoding(t1, Range(32, 30), work);
    PassageCommand::executeNewCoding(t1, Range(32, 80), family);
    // Here Family ends at 31 and Work starts at 70, so the two share nothing and AND finds nothing
    // in this text.
    PassageCommand::executeNewCoding(t2, Range(0, 31), family);
    PassageCommand::executeNewCoding(t2, Range(70, 30), work);
    DocumentCommand::createNewMemoCommand(t1, L"Anna moved twice; ask about the second move.", {0})
        ->execute();
    DocumentCommand::createNewMemoCommand(t2, L"Ben speaks of the village only.", {0})->execute();

    clickView(SelectiveViewArea::VIEW_ID);
    select(selective->getFilterA(), {t1, t2}, {work, family}, CodeFilterOperator::AND);
    clickTab(selective->getSelector(), 363);
    select(selective->getFilterB(), {t2}, {family, work}, CodeFilterOperator::NAND);
    clickTab(selective->getSelector(), 362);
    ASSERT_NE(selective->getFilterA()->getOperatorDropDown(), nullptr);
    EXPECT_TRUE(selective->getFilterA()->getOperatorDropDown()->IsShownOnScreen());
    EXPECT_FALSE(selective->getEditorA()->getData().empty());
    EXPECT_FALSE(selective->getEditorB()->getData().empty());
    EXPECT_TRUE(selective->getCommentAreaA()->IsShownOnScreen());
    EXPECT_TRUE(selective->getCommentAreaB()->IsShownOnScreen());
    testsupport::waitForInputHandled();
    mainframetest::saveScreenshot(main, "selective-view-comparison");

    clickView(TableViewArea::VIEW_ID);
    table->getTCTable()->setTextFilterData(TextFilterData{{t1, t2}});
    table->getTCTable()->setCodeFilterData(CodeFilterData{{work, family, place}});
    testsupport::waitForInputHandled();
    mainframetest::saveScreenshot(main, "table-view-texts-codes");
    clickTab(table->getSelector(), 369);
    table->getCCTable()->setCodeFilterData(CodeFilterData{{work, family}});
    testsupport::waitForInputHandled();
    mainframetest::saveScreenshot(main, "table-view-codes-codes");
}

TEST_F(MainFrameSelectiveViewTest, AllTextsAndAllCodesFillTheTableTheCodeSystemAndTheCommentTabs)
{
    // Twelve texts and forty codes, each with a memo; text t holds code c once when (t + c) % 3
    // is 0.
    std::vector<std::shared_ptr<Text>> texts;
    std::vector<std::shared_ptr<Code>> codes;
    for (int t = 0; t < 12; ++t) {
        texts.push_back(addText(L"Interview " + std::to_wstring(t + 1),
                                L"one two three four five six seven eight nine ten eleven"));
        DocumentCommand::createNewMemoCommand(texts.back(), L"A memo.", {0})->execute();
    }
    for (int c = 0; c < 40; ++c) {
        codes.push_back(addCode(L"Code " + std::to_wstring(c + 1)));
        DocumentCommand::createNewMemoCommand(codes.back(), L"A memo.", {0})->execute();
    }
    for (int t = 0; t < 12; ++t) {
        for (int c = 0; c < 40; ++c) {
            if ((t + c) % 3 == 0) {
                // The text has 55 characters. Codings start at c % 20, at most 19, and are 3 long,
                // so the furthest ends at 22.
                PassageCommand::executeNewCoding(texts[t], Range(c % 20, 3), codes[c]);
            }
        }
    }
    testsupport::waitForInputHandled();
    clickView(TableViewArea::VIEW_ID);
    Table* tc = table->getTCTable();
    click(tc->getAllTextsButton());
    ASSERT_TRUE(waitFor([&] { return !tc->getFilterData().getTexts().empty(); }, 3000));
    click(tc->getAllCodesButton());
    // The grid pointer is null for an empty table, as after Clear below, so a grid means that the
    // table was built.
    ASSERT_TRUE(waitFor([&] { return tc->getValueGrid() != nullptr; }, 3000));
    testsupport::waitForInputHandled();

    // The headers name every text and code in order, and the totals count their codings.
    const auto ids = [](PaintedStrip* header) {
        std::vector<int> out;
        // A missing header gives an empty list and an empty slot gives -1, so both show up as a
        // mismatch of ids and not as a crash.
        for (int slot = 0; header != nullptr && slot < header->getCount(); ++slot) {
            const Painted* entity = header->firstAt(slot);
            out.push_back(entity != nullptr ? entity->getBusinessId() : -1);
        }
        return out;
    };
    std::vector<int> textIds;
    std::vector<int> codeIds;
    for (const auto& text : texts) {
        textIds.push_back(text->getId());
    }
    for (const auto& code : codes) {
        codeIds.push_back(code->getId());
    }
    EXPECT_EQ(ids(tc->getLeftHeader()), textIds);
    EXPECT_EQ(ids(tc->getTopHeader()), codeIds);
    TableData* data = tc->getTableData();
    ASSERT_NE(data, nullptr);
    for (int c = 0; c < 40; ++c) {
        SCOPED_TRACE(c);
        // getLabel takes column, then row, and -1 in one of them asks for the total. Over the 12
        // values of t, t + c is divisible by 3 four times, whatever c is.
        EXPECT_EQ(data->getLabel(c, -1), wxString::Format("%d", 4));
    }
    for (int t = 0; t < 12; ++t) {
        SCOPED_TRACE(t);
        // Counted by the same rule as the codings: the 40 codes give 14 when t is divisible by 3,
        // from c = 0, 3 and so on to 39, and 13 otherwise.
        int coded = 0;
        for (int c = 0; c < 40; ++c) {
            coded += (t + c) % 3 == 0 ? 1 : 0;
        }
        EXPECT_EQ(data->getLabel(-1, t), wxString::Format("%d", coded));
    }

    // The code system marks every code, and the comment tabs hold every item's memo once.
    CodeManager* codeSystem = main->getCodeManager();
    for (const auto& code : codes) {
        EXPECT_TRUE(codeSystem->isSelected(code)) << code->getId();
    }
    CommentSelector* tabs = table->getTCCommentArea()->getCommentSelector();
    std::set<const Memo*> memos;
    // The order holds weak pointers. An expired one would enter the set as null, so the size of 12
    // + 40 = 52 alone is not enough and null is looked for as well.
    for (const auto& memo : tabs->getTabOrder()) {
        EXPECT_TRUE(memos.insert(memo.lock().get()).second) << "a memo twice";
    }
    EXPECT_EQ(memos.size(), 52U);
    EXPECT_EQ(memos.count(nullptr), 0U);

    // The closed list of the tabs beyond the row is laid out when it opens.
    Q7Button* more = tabs->getOverflowButton();
    ASSERT_TRUE(more->IsShownOnScreen());
    click(more);
    ASSERT_TRUE(waitFor([&] { return tabs->getPopup()->IsShown(); }, 3000));
    testsupport::waitForInputHandled();
    Q7Canvas* list = tabs->getPopup()->getCanvas();
    EXPECT_GT(list->getSizer()->size(), 0U);
    EXPECT_GT(list->getSpanningRect().GetHeight(), 0);
    // Its button closes it again (a click anywhere else would only close it too).
    click(more);
    ASSERT_TRUE(waitFor([&] { return !tabs->getPopup()->IsShown(); }, 3000));
    testsupport::waitForInputHandled();

    // Scrolled to its far corner, the table makes the cells in view only and shows there the
    // last text's count of the last code.
    tc->scroll(wxPoint(1000000, 1000000));
    testsupport::waitForInputHandled();
    PaintedCellGrid* grid = tc->getValueGrid();
    // The full table has 12 * 40 = 480 value cells; fewer than 240 made shows that cells outside
    // the view are left out.
    EXPECT_LT(grid->getCreatedCellCount(), std::size_t{12 * 40 / 2});
    Q7Canvas* values = tc->getValueCanvas();
    const wxRect view = values->GetScreenRect();
    std::vector<PaintedScope> under;
    // The point lies 20 pixels in from the bottom right corner, converted from screen to the
    // canvas's scrolled coordinates, so that it falls into a cell and not onto the edge.
    values->findScopesByClickOrder(
        values->screenToVirtualPos(view.GetBottomRight() - wxPoint(20, 20)), under);
    const PaintedCell* corner = nullptr;
    for (const PaintedScope& scope : under) {
        // Several painted items can lie under one point. Only cells of the value type count, and
        // the last one found is kept.
        const auto* cell = dynamic_cast<const PaintedCell*>(scope.getPainted());
        if (cell != nullptr && cell->getCellType() == PaintedCell::VALUE) {
            corner = cell;
        }
    }
    ASSERT_NE(corner, nullptr);
    // The cell's column and row numbers are turned into ids through the table data, so the cell
    // must belong to the last code and the last text.
    EXPECT_EQ(data->getColItem(corner->getColumn()), codes.back()->getId());
    EXPECT_EQ(data->getRowItem(corner->getRow()), texts.back()->getId());

    // Clear empties the table, the code system's marks and the tabs.
    click(tc->getResetFilterButton());
    // Waits for the grid to go, since the marks and tabs below are checked once and not polled.
    ASSERT_TRUE(waitFor([&] { return tc->getValueGrid() == nullptr; }, 3000));
    testsupport::waitForInputHandled();
    for (const auto& code : codes) {
        EXPECT_FALSE(codeSystem->isSelected(code)) << code->getId();
    }
    EXPECT_TRUE(tabs->getTabOrder().empty());
}
