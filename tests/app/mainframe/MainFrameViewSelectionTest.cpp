// Switching views on the real main window with synthetic clicks on the tabs and the view keys:
// the views built when first shown, the container, the side panels' selection behaviour per view
// and their selections reaching the active filters, the focus each view gets back, the XHTML export
// entry and the status line.
#include "MainFrameClicks.h"
#include "MainFrameTestSupport.h"
#include "commands/GroupCommand.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/contentviews/AIDialogViewArea.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/managers/AIDialogManagerMode.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/CodeManagerMode.h"
#include "gui/managers/GroupManager.h"
#include "gui/managers/GroupManagerMode.h"
#include "gui/managers/TextManager.h"
#include "gui/managers/TextManagerMode.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/table/Table.h"
#include "gui/textview/TextViewArea.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/VerticalToolBar.h"
#include "gui/views/TableViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "services/transcription/Q7XClient.h"

#include "gui/draw/ScrollTestSupport.h"
#include "gui/filters/FilterTestSupport.h"
#include "gui/managers/ManagerRowsOnScreen.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

using filterstest::TestFilter;
using mainframetest::FeatureSwitch;
using mainframetest::MainFrameTest;
using mainframetest::useMode;

namespace {

// Clicks tabs, panel rows and keys of the real main window and checks what a view switch does to
// the panels' modes and selections, the focus, the export flags and the status line. clickTab
// waits until the selector reports the new view, so tests read shown() and the panels right after
// it. The derived fixture adds two groups and two AI dialogs and reads selections back as lists of
// ids. Views go by number: 356 AI dialog, 358 search, 360 selective, 366 summary, 368 table, 371
// text.
class MainFrameViewSelectionTest : public MainFrameTest {
protected:
    void clickTab(int viewId)
    {
        Q7GroupedButton* tab = main->getViewSelector()->getTab(viewId);
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(tab->IsShownOnScreen()) << viewId;
        mainframetest::clickCentre(simulator, tab);
        // The selector's id proves that the click arrived; the wait after it lets the remaining
        // events of the switch be handled before the test looks at panels, focus or tool bars.
        ASSERT_TRUE(controlstest::waitFor(
            [&] { return main->getViewSelector()->getSelectedViewId() == viewId; }, 2000))
            << viewId;
        testsupport::waitForInputHandled();
    }
    ViewArea* shown() const { return main->getViewPanelArea()->getShownView(); }

    /// A click (or double click) on the panel's row of the item, a third in from its left.
    void clickRow(Manager* manager, int businessId, bool twice = false)
    {
        mainframetest::clickManagerRow(simulator, manager, businessId, twice);
    }
    // The items are weak references. One whose object is gone gives -1 instead of being left out,
    // so two entries with the second expired read as {7, -1} and fail a comparison with {7}.
    template <typename List> static std::vector<int> idsOf(const List& items)
    {
        std::vector<int> ids;
        for (const auto& item : items) {
            ids.push_back(item.lock() ? item.lock()->getId() : -1);
        }
        return ids;
    }
    /// Whether `ids` shows what is expected once the click was reported and handled.
    static bool settlesTo(const std::function<std::vector<int>()>& ids, std::vector<int> expected)
    {
        // The result is dropped on purpose, since the ids are read again once pending input is
        // handled. That second reading matters most when an empty list is expected: it matches at
        // the first poll, before a wrongly accepted click could have shown up.
        controlstest::waitFor([&] { return ids() == expected; }, 2000);
        testsupport::waitForInputHandled();
        return ids() == expected;
    }

    controlstest::CatcherFilter catcher;
    wxUIActionSimulator simulator;
};

/// Counts the F6 key-down events that reach a control.
struct KeyCounter {
    explicit KeyCounter(wxWindow* window)
    {
        window->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            // Other keys add 0, so the Ctrl key pressed along with F6 does not disturb the count.
            // Skip() passes the event on, which leaves the control's own key handling as it was.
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
    // The text view's row differs most: one click at most, no deselecting, and no CLICK_SELECTS
    // for codes. It must come right after the table view's row, because the bit set by hand there
    // has to be gone on arrival here.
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
        // Together with the check of the view shown, this demands that exactly one of the five is
        // active; a view that was left but not deactivated fails here under its own number.
        for (const int other : {358, 360, 366, 368, 371}) {
            if (other != c.view) {
                EXPECT_FALSE(main->getViewPanelArea()->getView(other)->isActive()) << other;
            }
        }
        // Masking with all three selection bits ignores unrelated bits but still catches a
        // leftover one: SINGLE_SELECTION and MULTI_SELECTION set together equal neither expected
        // value.
        EXPECT_EQ(texts->getMode() &
                      (TextManagerMode::SINGLE_SELECTION | TextManagerMode::MULTI_SELECTION |
                       TextManagerMode::SELECTION_OFF),
                  static_cast<TM>(c.textSelection));
        EXPECT_EQ(texts->getCanvas()->getMaxClickCount(), c.textClicks);
        EXPECT_EQ(texts->getState().deselectAllowed, c.deselectAllowed);
        // CODING and DOUBLE_CLICK_OPENS are taken out because the table of cases does not describe
        // them. Any other bit counts, so MEMO_ROWS_LOCKED surviving the switch to 371 would
        // already fail here.
        EXPECT_EQ(codes->getMode() &
                      ~(CodeManagerMode::CODING | CodeManagerMode::DOUBLE_CLICK_OPENS),
                  c.codeBits);
        // The table view's own bit: kept while the table view is shown, dropped on leaving.
        if (c.view == 368) {
            // Set after this case's own comparison, which expects the mode without the bit.
            codes->setMode(codes->getMode() | CodeManagerMode::MEMO_ROWS_LOCKED);
        }
    }
    EXPECT_FALSE(codes->getMode() & CodeManagerMode::MEMO_ROWS_LOCKED);
    // The loop masks this bit out, so a view switch that dropped it would go unnoticed without
    // this line.
    EXPECT_TRUE(codes->getMode() & CodeManagerMode::DOUBLE_CLICK_OPENS) << "never changed here";
}

TEST_F(MainFrameViewSelectionTest, ALeftViewGetsBackTheFocusItHad)
{
    showAt(1400, 900);
    useMode(GlobalMode::ANALYSIS);
    ViewArea* selective = main->getViewPanelArea()->getView(360);
    // Both fields are children of the view, which owns and deletes them. They give it two windows
    // that can really take the focus, with a gap between them so that a click hits the intended
    // one.
    auto* first = new wxTextCtrl(selective, wxID_ANY, "first", wxPoint(10, 10), wxSize(200, 30));
    auto* second = new wxTextCtrl(selective, wxID_ANY, "second", wxPoint(10, 60), wxSize(200, 30));
    selective->setFirstToFocus(first);

    clickTab(360);
    EXPECT_EQ(wxWindow::FindFocus(), first) << "the first visit focuses the fallback window";
    // Read only now, when the view is shown and has its place on screen. The point lies 20 pixels
    // in and at half height: in the view's coordinates that is y 75, well below the first field,
    // which ends at 40.
    const wxRect rect = second->GetScreenRect();
    simulator.MouseMove(rect.GetLeft() + 20, rect.GetTop() + rect.GetHeight() / 2);
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    ASSERT_TRUE(controlstest::waitFor([&] { return wxWindow::FindFocus() == second; }, 2000));

    clickTab(358);
    // The focus has to leave the field here; if it stayed, the next check would pass without
    // anything being restored.
    EXPECT_NE(wxWindow::FindFocus(), second);
    clickTab(360);
    EXPECT_EQ(wxWindow::FindFocus(), second) << "the window the user left is focused again";

    // A destroyed window falls back to the first focus window.
    clickTab(358);
    // Destroying a child window deletes it at once, so the pointer must not be used from here on,
    // not even for a comparison. The view is hidden at this moment, and the remembered focus
    // window is gone when it is shown again.
    second->Destroy();
    testsupport::waitForInputHandled();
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
    testsupport::waitForInputHandled();
    TextManager* texts = MainFrame::getTextManager();
    ToolBar* bar = main->getToolBar();

    clickTab(371);
    // The two calls differ only in the second list, the selected texts, so the flag's change can
    // come from nothing else. It is read without a wait: the tool bar has to follow before setData
    // returns.
    texts->setData(TextManagerData{{}, {}});
    EXPECT_FALSE(bar->getData().exportXHTML);
    texts->setData(TextManagerData{{}, {text}});
    EXPECT_TRUE(bar->getData().exportXHTML);
    clickTab(358);
    EXPECT_FALSE(bar->getData().exportXHTML);
    // While the search view is shown the text list follows its filter, which holds no text; back
    // in the text view the text is chosen again.
    clickTab(371);
    texts->setData(TextManagerData{{}, {text}});
    EXPECT_TRUE(bar->getData().exportXHTML);
}

TEST_F(MainFrameViewSelectionTest, LeavingTheSearchViewClearsTheStatusLine)
{
    showAt(1400, 900);
    useMode(GlobalMode::ANALYSIS);
    clickTab(358);
    // Written after the search view is shown, so that it is the switch to 366 that has to remove
    // it and not the one to 358.
    main->getStatusCtrl()->setStatusText("12 results", -1, -1, wxNullColour);
    clickTab(366);
    EXPECT_TRUE(main->getStatusCtrl()->getText().empty());
}

TEST_F(MainFrameViewSelectionTest, TheTableKeyDoesNothingInTranscription)
{
    showAt(1400, 900);
    useMode(GlobalMode::ANALYSIS);
    // The field gives the key press a focused control inside the text view, so the test can tell a
    // key that was swallowed from one that was passed on.
    auto* field = new wxTextCtrl(main->getViewPanelArea()->getView(371), wxID_ANY, "",
                                 wxPoint(10, 10), wxSize(200, 30));
    KeyCounter counter(field);
    clickTab(371);
    ASSERT_TRUE(controlstest::focusAndWait(field));

    simulator.Char(WXK_F6, wxMOD_CONTROL);
    // Shows first that the key works at all. Without this half, a key stroke that never arrived
    // would satisfy the checks made in transcription mode.
    ASSERT_TRUE(controlstest::waitFor(
        [&] { return main->getViewSelector()->getSelectedViewId() == 368; }, 2000))
        << "in analysis the key shows the table view";
    clickTab(371);
    ASSERT_TRUE(controlstest::focusAndWait(field));

    useMode(GlobalMode::TRANSCRIPTION);
    testsupport::waitForInputHandled();
    // The presses in analysis mode may have been counted already, so the later check compares with
    // this value and not with 0.
    const int before = counter.keys;
    simulator.Char(WXK_F6, wxMOD_CONTROL);
    // No change is expected, so there is no condition to poll for; the input is processed
    // completely before the view and the counter are read.
    testsupport::waitForInputHandled();
    EXPECT_EQ(main->getViewSelector()->getSelectedViewId(), 371);
    EXPECT_EQ(counter.keys, before) << "the key does not reach the focused control";
    useMode(GlobalMode::ANALYSIS);
}

TEST_F(MainFrameViewSelectionTest, OpeningACodeOrATextShowsItsView)
{
    showAt(1400, 900);
    useMode(GlobalMode::ANALYSIS);
    std::shared_ptr<Project> project = Project::getActiveProject();
    ASSERT_NE(project, nullptr);
    CodeRegistry::create(project->getRootCode(), L"Motives", -1, true);
    // The code is fetched as the registry's most recent one, so this has to follow its creation
    // directly.
    const std::shared_ptr<Code> code = CodeRegistry::getRecent();
    auto text = DocumentRegistry::createText(L"Interview", L"Words.", {0}, project);
    DocumentRegistry::insert(text, -1, project, true);
    testsupport::waitForInputHandled();
    CodeManager* codes = MainFrame::getCodeManager();
    TextManager* texts = MainFrame::getTextManager();

    clickTab(358);
    clickRow(codes, code->getId(), true);
    ASSERT_TRUE(controlstest::waitFor(
        [&] { return main->getViewSelector()->getSelectedViewId() == 360; }, 2000))
        << "a code opens in the selective view";
    // Another double click, not the rest of the first one's gesture.
    mainframetest::letTheDoubleClickIntervalPass();
    // The selective view is already shown this time. Opening the code again must keep it there and
    // not switch away or back to the view before.
    clickRow(codes, code->getId(), true);
    testsupport::waitForInputHandled();
    EXPECT_EQ(main->getViewSelector()->getSelectedViewId(), 360);

    clickRow(texts, text->getId(), true);
    EXPECT_TRUE(controlstest::waitFor(
        [&] { return main->getViewSelector()->getSelectedViewId() == 371; }, 2000))
        << "a text opens in the text view";
}

/// Two groups and two AI dialogs in the main window's project, with the AI dialogs panel shown.
class MainFrameGroupsAndDialogsTest : public MainFrameViewSelectionTest {
protected:
    // A fatal failure in SetUp keeps gtest from running the test's body, so the tests use the
    // project and both panels without checking them for null again.
    void SetUp() override
    {
        showAt(1400, 900);
        useMode(GlobalMode::ANALYSIS);
        project = Project::getActiveProject();
        ASSERT_NE(project, nullptr);
        for (const wchar_t* name : {L"Group one", L"Group two"}) {
            const auto create = GroupCommand::createNewGroupCommand(name, project, -1);
            create->execute();
            // The group exists only after execute(), so it is taken from the command afterwards.
            // The vectors keep the order of creation: index 0 is "Group one" or "Dialog one".
            groups.push_back(create->getGroup());
        }
        for (const wchar_t* name : {L"Dialog one", L"Dialog two"}) {
            dialogs.push_back(AIDialogRegistry::create(name, project, -1, true));
        }
        groupPanel = MainFrame::getGroupManager();
        dialogPanel = MainFrame::getAIDialogManager();
        ASSERT_NE(groupPanel, nullptr);
        ASSERT_NE(dialogPanel, nullptr);
        // Lets the panels take in the new groups and dialogs before a test looks for their rows to
        // click.
        testsupport::waitForInputHandled();
    }
    // For comparisons where the order in which items joined the selection does not matter.
    static std::vector<int> sorted(std::vector<int> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<int> selectedGroups() const { return idsOf(groupPanel->getData().selectedGroups); }
    std::vector<int> selectedDialogs() const { return idsOf(dialogPanel->getData().selection); }
    // Called after clickTab, so that the clicks that follow start from empty panels that already
    // have the shown view's selection mode.
    void clearSelections()
    {
        groupPanel->setData(GroupManagerData{});
        dialogPanel->setData(AIDialogManagerData{});
    }

    // Initialised with the fixture object, hence switched on before SetUp shows the window and
    // creates the dialogs.
    FeatureSwitch dialogFeature{FeatureId::AI_DIALOG_READ, true};
    std::shared_ptr<Project> project;
    std::vector<std::shared_ptr<Group>> groups;
    std::vector<std::shared_ptr<AIDialog>> dialogs;
    GroupManager* groupPanel = nullptr;
    AIDialogManager* dialogPanel = nullptr;
};

TEST_F(MainFrameGroupsAndDialogsTest, TabClicksSetTheGroupAndAIDialogPanelsSelectionBehaviour)
{
    // Groups have two bits to look at and dialogs three, because switched-off selection is a bit
    // of its own for dialogs. For groups it shows as neither bit set, which is the 0 expected for
    // views 356 and 371.
    constexpr int groupBits =
        GroupManagerMode::SINGLE_SELECTION | GroupManagerMode::MULTI_SELECTION;
    constexpr int dialogBits = AIDialogManagerMode::SELECTION_OFF |
                               AIDialogManagerMode::SINGLE_SELECTION |
                               AIDialogManagerMode::MULTI_SELECTION;
    struct Case {
        int view;
        int groupSelection;
        int dialogSelection;
        int dialogClicks;
        bool dialogDeselectAllowed;
    };
    const Case cases[] = {
        {356, 0, AIDialogManagerMode::SINGLE_SELECTION, 1, false},
        {358, GroupManagerMode::MULTI_SELECTION, AIDialogManagerMode::MULTI_SELECTION, 2, true},
        {360, GroupManagerMode::MULTI_SELECTION, AIDialogManagerMode::MULTI_SELECTION, 2, true},
        {366, GroupManagerMode::SINGLE_SELECTION, AIDialogManagerMode::SINGLE_SELECTION, 2, true},
        {368, GroupManagerMode::MULTI_SELECTION, AIDialogManagerMode::MULTI_SELECTION, 2, true},
        {371, 0, AIDialogManagerMode::SELECTION_OFF, 2, true},
    };
    CodeManager* codes = MainFrame::getCodeManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        clickTab(c.view);
        EXPECT_EQ(groupPanel->getMode() & groupBits, c.groupSelection);
        EXPECT_TRUE(groupPanel->isInMode(GroupManagerMode::DEFAULT)) << "click bits untouched";
        EXPECT_EQ(dialogPanel->getMode() & dialogBits, c.dialogSelection);
        EXPECT_EQ(dialogPanel->getCanvas()->getMaxClickCount(), c.dialogClicks);
        EXPECT_EQ(dialogPanel->isInMode(AIDialogManagerMode::DESELECT_ALLOWED),
                  c.dialogDeselectAllowed);
        if (c.view == 356) {
            EXPECT_EQ(codes->getMode() &
                          ~(CodeManagerMode::CODING | CodeManagerMode::DOUBLE_CLICK_OPENS),
                      CodeManagerMode::SINGLE_SELECTION)
                << "one code, no click selection in the AI dialog view";
        }
    }
}

TEST_F(MainFrameGroupsAndDialogsTest, RowClicksSelectAsTheShownViewAllows)
{
    const auto groupIds = [this] { return selectedGroups(); };
    const auto dialogIds = [this] { return selectedDialogs(); };
    const int g1 = groups[0]->getId();
    const int g2 = groups[1]->getId();
    const int d1 = dialogs[0]->getId();
    const int d2 = dialogs[1]->getId();

    // Comparing views: several groups and dialogs.
    clickTab(358);
    clearSelections();
    clickRow(groupPanel, g1);
    // Fatal, because the next click is judged on top of this selection: {g1, g2} says something
    // about the second click only if the first one left {g1}.
    ASSERT_TRUE(settlesTo(groupIds, {g1}));
    clickRow(groupPanel, g2);
    // The lists are compared element by element, so the panel has to report the groups in this
    // order.
    EXPECT_TRUE(settlesTo(groupIds, {g1, g2}));
    clickRow(dialogPanel, d1);
    ASSERT_TRUE(settlesTo(dialogIds, {d1}));
    clickRow(dialogPanel, d2);
    EXPECT_TRUE(settlesTo(dialogIds, {d1, d2}));

    // Summary view: one group, the later click wins.
    clickTab(366);
    clearSelections();
    clickRow(groupPanel, g1);
    ASSERT_TRUE(settlesTo(groupIds, {g1}));
    clickRow(groupPanel, g2);
    // The same two clicks gave both groups in the search view; here the second replaces the first.
    EXPECT_TRUE(settlesTo(groupIds, {g2}));

    // Text view: no group and no dialog can be selected.
    clickTab(371);
    clearSelections();
    clickRow(groupPanel, g1);
    EXPECT_TRUE(settlesTo(groupIds, {}));
    clickRow(dialogPanel, d1);
    EXPECT_TRUE(settlesTo(dialogIds, {}));

    // AI dialog view: one dialog, and the last one stays selected.
    clickTab(356);
    clearSelections();
    clickRow(dialogPanel, d1);
    ASSERT_TRUE(settlesTo(dialogIds, {d1}));
    clickRow(dialogPanel, d2);
    EXPECT_TRUE(settlesTo(dialogIds, {d2}));
    // A click of its own, not the second press of a double click.
    mainframetest::letTheDoubleClickIntervalPass();
    // This dialog is already selected. Where deselecting is allowed a click would empty the
    // selection; in this view it has to stay {d2}.
    clickRow(dialogPanel, d2);
    testsupport::waitForInputHandled();
    EXPECT_EQ(selectedDialogs(), std::vector{d2});
}

TEST_F(MainFrameGroupsAndDialogsTest, OpeningADialogShowsItsViewOpeningAGroupKeepsTheView)
{
    clickTab(358);
    clickRow(groupPanel, groups[0]->getId(), true);
    // The view must not change, so there is nothing to wait for but the end of the input handling;
    // reading earlier could miss a late switch.
    testsupport::waitForInputHandled();
    EXPECT_EQ(main->getViewSelector()->getSelectedViewId(), 358);

    clickRow(dialogPanel, dialogs[1]->getId(), true);
    ASSERT_TRUE(controlstest::waitFor(
        [&] { return main->getViewSelector()->getSelectedViewId() == 356; }, 2000));
    EXPECT_EQ(shown()->getViewId(), 356);
}

TEST_F(MainFrameGroupsAndDialogsTest, PanelSelectionsReachTheActiveFilterAndFiltersShowInThePanels)
{
    clickTab(358);
    clearSelections();
    TestFilter filter;
    // From here on the filter and the panels are tied together: a row click is expected in the
    // filter's data, and the filter's data in the panels.
    filter.setActive(true);
    testsupport::waitForInputHandled();

    clickRow(groupPanel, groups[1]->getId());
    // Waits for the count alone and compares the id afterwards, so that a wrong group is reported
    // with its id and not as a timeout.
    ASSERT_TRUE(controlstest::waitFor(
        [&] { return idsOf(filter.getGroupFilterData().groups).size() == 1; }, 2000));
    EXPECT_EQ(idsOf(filter.getGroupFilterData().groups), std::vector{groups[1]->getId()});
    clickRow(dialogPanel, dialogs[0]->getId());
    ASSERT_TRUE(controlstest::waitFor(
        [&] { return idsOf(filter.getAIDialogFilterData().aiDialogs).size() == 1; }, 2000));
    EXPECT_EQ(idsOf(filter.getAIDialogFilterData().aiDialogs), std::vector{dialogs[0]->getId()});

    // A second filter's items join the panels; its leaving takes them away again.
    {
        TestFilter other;
        FilterData data;
        data.setGroups({groups[0]});
        data.setAIDialogs({dialogs[1]});
        other.setData(data);
        other.setActive(true);
        // The first filter holds group two and dialog one, the other brings group one and dialog
        // two, so the panels show both of each. They are sorted because the order of joining is
        // not what is tested.
        EXPECT_EQ(sorted(selectedGroups()), sorted({groups[0]->getId(), groups[1]->getId()}));
        EXPECT_EQ(sorted(selectedDialogs()), sorted({dialogs[0]->getId(), dialogs[1]->getId()}));
        other.setActive(false);
    }
    // Just the first filter's own items remain. Had the other filter's items been written into it
    // while both were active, they would still be listed here.
    EXPECT_EQ(selectedGroups(), std::vector{groups[1]->getId()});
    EXPECT_EQ(selectedDialogs(), std::vector{dialogs[0]->getId()});

    // Deselecting in the panel removes the group from the filter.
    clickRow(groupPanel, groups[1]->getId());
    // The group is still selected from the first click, so clicking its row again deselects it,
    // which the search view allows. The filter's list has to become empty, not merely change.
    EXPECT_TRUE(
        controlstest::waitFor([&] { return filter.getGroupFilterData().groups.empty(); }, 2000));
    filter.setActive(false);
}

TEST_F(MainFrameGroupsAndDialogsTest, AViewIsBuiltWhenFirstShownAndShowsTheProjectAsItIsThen)
{
    ViewPanelArea* area = main->getViewPanelArea();
    // SetUp shows the window but clicks no tab, so the text view is the only one built so far. A
    // tab click added before this point would build another view and break the checks that follow.
    ASSERT_EQ(main->getViewSelector()->getSelectedViewId(), 371);
    EXPECT_TRUE(area->findView(371)->isContentMade()) << "the view shown at start";
    for (const int hidden : {356, 358, 360, 366, 368}) {
        ASSERT_NE(area->findView(hidden), nullptr) << hidden;
        EXPECT_FALSE(area->findView(hidden)->isContentMade()) << hidden;
        EXPECT_NE(main->getViewSelector()->getTab(hidden), nullptr) << "its tab is there";
    }

    // Changes while the views are not built yet: a dialog more and the login.
    const auto later = AIDialogRegistry::create(L"Dialog three", project, -1, true);
    Q7XClient::getInstance()->setLoggedIn(true);
    testsupport::waitForInputHandled();

    clickTab(368);
    EXPECT_TRUE(area->findView(368)->isContentMade());
    // The text view is left out of the list because it was built at the start.
    for (const int other : {356, 358, 360, 366}) {
        EXPECT_FALSE(area->findView(other)->isContentMade()) << "showing one view builds no other";
    }
    auto* table = dynamic_cast<TableViewArea*>(shown());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->getTCTable()->IsShownOnScreen());
    EXPECT_FALSE(main->getToolBar()->getData().exportView) << "an empty table exports nothing";

    clickTab(356);
    auto* dialogView = dynamic_cast<AIDialogViewArea*>(shown());
    ASSERT_NE(dialogView, nullptr);
    // The login was set before this view had any content, so the view has to ask for the state
    // while it is being built; a change reported earlier could not have reached it.
    EXPECT_NE(dialogView->getCurrentPage(), AIDialogViewAreaPages::INFO_LOGIN_REQUIRED)
        << "the view built after the login knows of it";
    clearSelections();
    clickRow(dialogPanel, later->getId());
    // The view's export data carries the name of the dialog it shows, which makes it a handle on
    // the content. It is polled, as the row click has to pass through the panel first.
    EXPECT_TRUE(controlstest::waitFor(
        [&] { return dialogView->getExportData().name == L"Dialog three"; }, 3000))
        << "a dialog made before the view was built is shown in it";
    EXPECT_TRUE(main->getToolBar()->getData().exportView) << "a shown dialog can be exported";

    clickTab(366);
    EXPECT_TRUE(area->findView(366)->isContentMade());
    EXPECT_FALSE(main->getToolBar()->getData().exportView) << "an empty summary exports nothing";

    clickTab(358);
    EXPECT_TRUE(area->findView(358)->isContentMade());
    EXPECT_TRUE(main->getToolBar()->getData().exportView) << "the search view always exports";

    clickTab(360);
    EXPECT_TRUE(area->findView(360)->isContentMade());
    EXPECT_FALSE(main->getToolBar()->getData().exportView) << "empty selections export nothing";
    // The client is a single shared instance, so the login set above would otherwise still be
    // there for tests that run later in the same process.
    Q7XClient::getInstance()->setLoggedIn(false);
}
