// The horizontal and vertical tool bars on shown frames: icon sizing from the ratio base, the
// flags that follow the project and the command stack, the toggles and their notifications,
// tool tips that follow the hotkeys, the popups' entries reaching the parent windows, and
// screenshots of both bars and the four popups.
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/ToolBarIds.h"
#include "gui/toolbar/ToolBarSyncController.h"
#include "gui/toolbar/VerticalToolBar.h"

#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/draw/WindowCapture.h"
#include "gui/filedialogs/RecentDocuments.h"
#include "gui/painted/PaintedOption.h"
#include "gui/painted/Q7OptionPanel.h"
#include "gui/popups/MenuItems.h"
#include "gui/popups/Q7LastFilesMenuPopup.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/scaling/BreakpointEvent.h"
#include "gui/scaling/ElementStyleAwarenessController.h"
#include "settings/HotkeyManager.h"
#include "settings/Inits.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include "gui/controls/ControlsTestSupport.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using controlstest::waitFor;

namespace {

// Replaces the system's list of recent documents during the tests: adding and clearing do nothing,
// so a run leaves the user's own list as it was.
class NoRecentDocuments : public RecentDocuments {
public:
    void add(const wxString&) override {}
    void clear() override {}
};

/// Counts the notifications of a tool bar by action.
class ActionCounter {
public:
    // Connects one slot for each of the four counted actions. The slots keep `this`, so the
    // counter must stay at its address while it is connected.
    explicit ActionCounter(ToolBar* toolBar)
    {
        for (ToolBarAction action :
             {ToolBarAction::ON_SEARCH_BUT, ToolBarAction::ON_MEMO_BUT,
              ToolBarAction::ON_PINBOARD_BUT, ToolBarAction::ICON_WIDTH_CHANGED}) {
            // The last branch of the choice takes every action not named before it. An action
            // added to the list above without its own branch would be counted as
            // ICON_WIDTH_CHANGED.
            m_connections.emplace_back(toolBar->connectToolBarAction(
                action,
                action == ToolBarAction::ON_SEARCH_BUT     ? &ActionCounter::onSearch
                : action == ToolBarAction::ON_MEMO_BUT     ? &ActionCounter::onMemo
                : action == ToolBarAction::ON_PINBOARD_BUT ? &ActionCounter::onPin
                                                           : &ActionCounter::onWidth,
                this));
        }
    }

    // The slots ignore their data, so the action is known only from which method was called. That
    // is why each action has a method of its own.
    SlotResult onSearch(ToolBarActionSlotData) { return count(ToolBarAction::ON_SEARCH_BUT); }
    SlotResult onMemo(ToolBarActionSlotData) { return count(ToolBarAction::ON_MEMO_BUT); }
    SlotResult onPin(ToolBarActionSlotData) { return count(ToolBarAction::ON_PINBOARD_BUT); }
    SlotResult onWidth(ToolBarActionSlotData) { return count(ToolBarAction::ICON_WIDTH_CHANGED); }

    // Looks the action up instead of using the map's own operator[], which would insert an entry
    // and could not be const. An action that never came reads as 0.
    int operator[](ToolBarAction action) const
    {
        const auto found = counts.find(action);
        return found != counts.end() ? found->second : 0;
    }
    // Adds up the counts of all actions. The tests compare two totals, or a total with 0, to show
    // that nothing at all was notified.
    int total() const
    {
        int sum = 0;
        for (const auto& [action, n] : counts) {
            sum += n;
        }
        return sum;
    }

    std::map<ToolBarAction, int> counts;

private:
    SlotResult count(ToolBarAction action)
    {
        ++counts[action];
        return SlotResult::NEXT_SLOT;
    }
    // Scoped connections disconnect when they are destroyed. Being declared last, they go before
    // `counts`, and a counter local to a test goes before the fixture, so no slot runs on a dead
    // counter.
    std::vector<boost::signals2::scoped_connection> m_connections;
};

/// Both tool bars on a shown frame, the horizontal one in a column of 400 pixels, with a project
/// that is active and has a command stack. The frame logs every `wxEVT_BUTTON` that reaches it.
class ToolBarTest : public controlstest::ShownFrameTest {
protected:
    ToolBarTest()
    {
        // The preferences are kept in the fixture's temporary folder. `m_settings` is a member, so
        // it exists before this body runs. The folder is passed with a trailing slash.
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        setSystemRecentDocuments(std::make_unique<NoRecentDocuments>());
        project = ProjectRegistry::create();
        // The project gets its command stack first, then that stack becomes the default one, which
        // calls without a project such as `CommandRegistry::canUndo()` rely on. All of this is in
        // place before the bars are built.
        CommandRegistry::createCommandStack(project);
        CommandRegistry::setDefaultStackFor(project);
        Project::setActiveProject(project);

        frame->SetSize(wxSize(520, 420));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        toolBar = new ToolBar(frame, 350, true);
        // Proportion 0 lets the bar keep its own height while the stretch spacer below takes the
        // rest of the column. Icon sizes depend on that height, so a stretched bar would change
        // the expected numbers.
        left->Add(toolBar, 0, wxEXPAND);
        left->AddStretchSpacer();
        vertical = new VerticalToolBar(frame, 351);
        row->Add(vertical, 0, wxEXPAND);
        row->Add(left, 0, wxEXPAND | wxLEFT, 20);
        // Fixes the least width of the column. The spacer widths expected in the tests are
        // measured in a bar laid out in this room.
        left->SetMinSize(wxSize(400, -1));
        frame->SetSizer(row);
        // Button events are command events and travel up from the bars to the frame, so this log
        // shows what a parent window receives. Skip() lets the event go on to further handlers.
        frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            pressed.push_back(event.GetId());
            event.Skip();
        });
        show();
        frame->Layout();
        // From here on the vertical bar gets its icon widths through the controller. Both bars are
        // set after the first layout, when they already have real sizes.
        sync.setVerticalToolBar(vertical);
        sync.setToolBar(toolBar);
    }
    ~ToolBarTest() override
    {
        // Lets events still queued by the test run while the project, its stack and the bars
        // exist. The teardown below then undoes the setup in roughly the reverse order.
        testsupport::waitForInputHandled();
        // The bars are children of the frame, which belongs to the base class and so outlives this
        // body. The controller can therefore let go of a bar that is still alive.
        sync.setToolBar(nullptr);
        // The global references to the project and its stack are cleared before the stack and the
        // project are removed, so that nothing global points at a removed project in between.
        Project::setActiveProject(nullptr);
        CommandRegistry::unsetDefaultStack();
        CommandRegistry::removeCommandStack(project);
        ProjectRegistry::remove(project);
        setSystemRecentDocuments(nullptr);
    }

    /// A breakpoint notification with the ratio base, as the main window's controller sends it.
    void breakpoint(ToolBar* bar, double ratioBase)
    {
        bar->setHorizontalRatioBase(ratioBase);
        // The cast calls notify() through the BreakpointAwareness interface. The ratio base goes
        // in twice, by the setter and in the event, and both must carry the same value.
        static_cast<BreakpointAwareness*>(bar)->notify(
            BreakpointEvent(true, 0, ratioBase, false, 0, 0.0, true));
        // Applies the new minimum sizes at once, so that the tests can read GetSize() of buttons
        // and spacers straight after this call.
        frame->Layout();
    }

    /// Whether the entry `id` of `menu` is enabled (all its elements).
    static bool entryEnabled(const Q7MenuPopup* menu, int id)
    {
        bool found = false;
        bool enabled = true;
        // Several elements of a menu can carry the same business id. The loop does not stop at the
        // first match: one disabled element makes the whole entry count as disabled.
        for (LayoutSupport* element : menu->getMenuItems().elements()) {
            if (element->getBusinessId() == id) {
                found = true;
                enabled = enabled && element->isEnabled();
            }
        }
        // Without this check a missing entry would look like a disabled one and satisfy every
        // EXPECT_FALSE on it. EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_TRUE(found) << "no entry " << id;
        return found && enabled;
    }

    /// Saves `window` as build/screenshots/toolbar-<name>.png.
    static void saveScreenshot(wxWindow* window, const char* name)
    {
        const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
        // An ASSERT here leaves only this helper, not the calling test. The test is marked as
        // failed but goes on, so the popup loop still closes its popup.
        ASSERT_NE(root, nullptr);
        const wxString folder = wxString(root) + "/build/screenshots";
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxInitAllImageHandlers();
        const wxImage picture = WindowCapture::captureWhenSettled(window, 3000);
        ASSERT_TRUE(picture.IsOk());
        EXPECT_TRUE(picture.SaveFile(folder + "/toolbar-" + name + ".png", wxBITMAP_TYPE_PNG));
    }

    // Declared first among the members, so the temporary folder is the last of them to be
    // destroyed.
    TempDir m_settings;
    std::shared_ptr<Project> project;
    // Both bars are owned by the frame as its child windows; these pointers must not be deleted.
    ToolBar* toolBar;
    VerticalToolBar* vertical;
    ToolBarSyncController sync;
    // The ids of the button events that reached the frame, in the order of their arrival.
    std::vector<int> pressed;
};

TEST_F(ToolBarTest, IconWidthsFollowTheRatioBaseAndTheHeight)
{
    // The expected widths and the cap further down hold only for this height, so the test stops
    // here if it differs.
    ASSERT_EQ(toolBar->GetSize().y, 44);
    ActionCounter counter(toolBar);
    breakpoint(toolBar, 1280);
    // One breakpoint must give exactly one width notification, although both the setter and the
    // event carry the ratio base.
    EXPECT_EQ(counter[ToolBarAction::ICON_WIDTH_CHANGED], 1);
    // The bar keeps the widths as fractions; only the window sizes below are whole pixels.
    EXPECT_NEAR(toolBar->getSquareIconWidth(), 20.84, 0.01);
    EXPECT_NEAR(toolBar->getRectIconWidth(), 26.70, 0.01);
    for (Q7Button* button :
         {toolBar->getMainButton(), toolBar->getLoadButton(), toolBar->getSaveButton(),
          toolBar->getExportButton(), toolBar->getMemoButton(), toolBar->getSearchButton(),
          toolBar->getPinButton()}) {
        SCOPED_TRACE(button->GetId());
        // The fraction is dropped, not rounded: 20.84 gives 20 here, and for undo and redo 26.70
        // gives 26, not 27.
        EXPECT_EQ(button->GetSize(), wxSize(20, 20));
        EXPECT_EQ(button->getImageSize().y, 17);
    }
    for (Q7Button* button : {toolBar->getUndoButton(), toolBar->getRedoButton()}) {
        EXPECT_EQ(button->GetSize(), wxSize(26, 20));
    }
    for (wxSizerItem* gap : toolBar->getGapSpacers()) {
        EXPECT_EQ(gap->GetSize().x, 3);
    }
    ASSERT_EQ(toolBar->getFlexSpacers().size(), 3u);
    for (wxSizerItem* flex : toolBar->getFlexSpacers()) {
        EXPECT_EQ(flex->GetSize().x, 4);
    }
    // The count is asserted first because front() on an empty vector is undefined.
    ASSERT_EQ(toolBar->getEdgeSpacers().size(), 1u);
    EXPECT_EQ(toolBar->getEdgeSpacers().front()->GetSize().x, 30);

    // The sync controller hands the widths to the vertical bar: all nine buttons square.
    for (Q7Button* button : {vertical->getMainButton(), vertical->getUndoButton(),
                             vertical->getRedoButton(), vertical->getPinButton()}) {
        EXPECT_EQ(button->GetSize(), wxSize(20, 20));
    }
    EXPECT_EQ(vertical->getMainButton()->getImageSize().y, 17);
    // Undo and redo are as square as the others in this bar, but their picture is lower, 13 pixels
    // instead of 17.
    EXPECT_EQ(vertical->getUndoButton()->getImageSize().y, 13);
    EXPECT_EQ(vertical->getTopSpacer()->GetSize().y, 12);
    // The spacer heights are compared as one list from top to bottom, so a failure prints the
    // whole column instead of a single number.
    std::vector<int> column;
    for (wxSizerItem* spacer : vertical->getColumnSpacers()) {
        column.push_back(spacer->GetSize().y);
    }
    EXPECT_EQ(column, (std::vector<int>{20, 6, 6, 20, 2, 20, 6, 6}));

    // A wide ratio base: the height (44 × 7 / 11 = 28) caps the icon.
    breakpoint(toolBar, 4000);
    EXPECT_NEAR(toolBar->getSquareIconWidth(), 28.0, 0.01);
}

TEST_F(ToolBarTest, ALowBarCapsTheIconAtSevenEleventhsOfItsHeight)
{
    for (double ratioBase : {1280.0, 2560.0, 5000.0}) {
        SCOPED_TRACE(ratioBase);
        // The bar takes a headline's height at every rescaling; squeeze it before each run.
        toolBar->SetSize(wxSize(toolBar->GetSize().x, 22));
        // At a height of 22 the cap is 22 × 7 / 11 = 14. The bar is laid out directly, without
        // breakpoint(), so the frame's sizer has no part in it. The rising ratio bases show that
        // the cap holds however wide the window is.
        toolBar->setHorizontalRatioBase(ratioBase);
        toolBar->reLayout();
        EXPECT_LE(toolBar->getSquareIconWidth(), 14.0);
    }
}

TEST_F(ToolBarTest, TheVerticalBarIgnoresBreakpointsAndFollowsOnlyTheHorizontalOne)
{
    // The size from before any breakpoint. The event goes to the vertical bar alone, so its button
    // must keep this size, and its square width must stay at 0.
    const wxSize before = vertical->getMainButton()->GetSize();
    ActionCounter counter(vertical);
    breakpoint(vertical, 1280);
    EXPECT_EQ(vertical->getMainButton()->GetSize(), before);
    EXPECT_EQ(counter.total(), 0);
    EXPECT_EQ(vertical->getSquareIconWidth(), 0);

    // Style changes re-lay out the horizontal bar, whose widths the vertical one follows.
    ElementStyleAwarenessController* styles = ElementStyleAwarenessController::getInstance();
    // setToolBar returns the bar that was joined until now, so taking it out reveals which one it
    // was. The controller is shared by the whole process, hence the bar is put back right after.
    ToolBarLink* joined = styles->setToolBar(nullptr);
    EXPECT_EQ(joined, static_cast<ToolBarLink*>(toolBar));
    styles->setToolBar(joined);
}

TEST_F(ToolBarTest, TheTableExportNeedsATextAndACode)
{
    Q7MenuPopup* exports = toolBar->getExportMenu();
    // Compares the entry in both bars and returns the horizontal one's state, so each step below
    // checks both export menus.
    const auto tableExport = [&] {
        const bool horizontal = entryEnabled(exports, ToolBarId::EXPORT_TABLE);
        EXPECT_EQ(entryEnabled(vertical->getExportMenu(), ToolBarId::EXPORT_TABLE), horizontal);
        return horizontal;
    };
    EXPECT_FALSE(tableExport());
    // A text alone is not enough, and the code that follows completes the pair. The order matters
    // for the undo below: the code is the latest command, so undoing it leaves the text in place.
    DocumentCommand::createNewTextCommand(L"T", L"words", {0}, nullptr, project)->execute();
    EXPECT_FALSE(tableExport());
    CodeCommand::createNewCodeCommand(L"code", project->getRootCode())->execute();
    EXPECT_TRUE(tableExport());
    // Deleting the last text, and undoing the code, switch it off again.
    CommandRegistry::undo(project);
    EXPECT_FALSE(tableExport());
    CommandRegistry::redo(project);
    EXPECT_TRUE(tableExport());
    DocumentCommand::createDeleteDocumentCommand(
        std::static_pointer_cast<Document>(DocumentRegistry::getAllTexts(project).front()))
        ->execute();
    EXPECT_FALSE(tableExport());
}

TEST_F(ToolBarTest, TheFlagsFollowTheProjectsEmptyAndDirtyState)
{
    // The entries that depend only on whether the project is empty. The view, XHTML, table and
    // REFI-QDA entries follow other rules and are checked apart.
    const std::vector<int> flagged = {
        ToolBarId::EXPORT_THEMATIC_SUMMARIES, ToolBarId::EXPORT_CASE_SUMMARIES,
        ToolBarId::EXPORT_GROUP_COMMENTS,     ToolBarId::EXPORT_ALL_TEXTS,
        ToolBarId::EXPORT_ALL_TEXTS_SRT,      ToolBarId::EXPORT_AI_DOCUMENTATION};
    Q7MenuPopup* save = toolBar->getSaveMenu();
    Q7MenuPopup* exports = toolBar->getExportMenu();

    // A new, empty project.
    EXPECT_FALSE(toolBar->getExportButton()->IsEnabled());
    EXPECT_FALSE(entryEnabled(save, ToolBarId::SAVE_PROJECT));
    EXPECT_TRUE(entryEnabled(save, ToolBarId::SAVE_PROJECT_AS));
    for (int id : flagged) {
        EXPECT_FALSE(entryEnabled(exports, id)) << id;
    }

    // Empty but dirty: saving stays off.
    ProjectMutator::getInstance().setDirty(project, true);
    EXPECT_FALSE(entryEnabled(save, ToolBarId::SAVE_PROJECT));

    // The first code fills the project.
    CodeCommand::createNewCodeCommand(L"code", project->getRootCode())->execute();
    // Everything below rests on this, so a project that still counts as empty ends the test here
    // with a clear cause.
    ASSERT_FALSE(project->isEmpty());
    EXPECT_TRUE(toolBar->getExportButton()->IsEnabled());
    EXPECT_TRUE(vertical->getExportButton()->IsEnabled());
    for (int id : flagged) {
        EXPECT_TRUE(entryEnabled(exports, id)) << id;
    }
    EXPECT_TRUE(entryEnabled(save, ToolBarId::SAVE_PROJECT));
    // The view entries wait for their controllers; the REFI-QDA entry is always on.
    EXPECT_FALSE(entryEnabled(exports, ToolBarId::EXPORT_CURRENT_VIEW));
    EXPECT_FALSE(entryEnabled(exports, ToolBarId::EXPORT_XHTML));
    EXPECT_TRUE(entryEnabled(exports, ToolBarId::EXPORT_REFI));
    // The flag is set by hand, as a controller would do it, and the entry must follow at once.
    toolBar->setExportXHTML(true);
    EXPECT_TRUE(entryEnabled(exports, ToolBarId::EXPORT_XHTML));

    // The project still has its code, so only the dirty flag changes. Together with the empty but
    // dirty case above, this shows that saving needs both conditions.
    ProjectMutator::getInstance().setDirty(project, false);
    EXPECT_FALSE(entryEnabled(save, ToolBarId::SAVE_PROJECT));
}

TEST_F(ToolBarTest, UndoAndRedoFollowTheCommandStackAndADoubleClickCountsTwice)
{
    Q7Button* undo = toolBar->getUndoButton();
    Q7Button* redo = toolBar->getRedoButton();
    EXPECT_FALSE(undo->IsEnabled());
    EXPECT_FALSE(redo->IsEnabled());
    // Two commands, so that the two clicks of the double click have one each to undo.
    CodeCommand::createNewCodeCommand(L"one", project->getRootCode())->execute();
    CodeCommand::createNewCodeCommand(L"two", project->getRootCode())->execute();
    EXPECT_TRUE(undo->IsEnabled());
    EXPECT_FALSE(redo->IsEnabled());

    // The simulator works in screen coordinates, so the middle of the button is taken from its
    // screen rectangle.
    const wxPoint centre = undo->GetScreenRect().GetPosition() + undo->GetSize() / 2;
    simulator.MouseMove(centre);
    testsupport::waitForInputHandled();
    simulator.MouseDblClick();
    // If the second click were lost, the code \"one\" would remain, canUndo() would stay true and
    // the wait would fail.
    ASSERT_TRUE(waitFor([] { return !CommandRegistry::canUndo(); }));
    EXPECT_FALSE(undo->IsEnabled());
    EXPECT_TRUE(redo->IsEnabled());
    EXPECT_TRUE(project->getRootCode()->getChildren().empty());
}

TEST_F(ToolBarTest, TogglesNotifyOnceWhenPressedAndSettersNeverNotify)
{
    ActionCounter counter(toolBar);
    Q7Button* memo = toolBar->getMemoButton();
    // Taken while the memo button is selected. The same text must come back once a setter has
    // selected it again.
    const wxString hideTip = memo->GetToolTipText();
    EXPECT_TRUE(toolBar->isMemoButSelected());

    memo->onPress();
    ASSERT_TRUE(waitFor([&] { return counter[ToolBarAction::ON_MEMO_BUT] > 0; }));
    // The wait above ends with the first notification. Handling the remaining input gives a second
    // one the chance to arrive, and only then does the exact count mean \"once\".
    testsupport::waitForInputHandled();
    EXPECT_EQ(counter[ToolBarAction::ON_MEMO_BUT], 1);
    EXPECT_FALSE(toolBar->getState().memoSelected);
    EXPECT_FALSE(toolBar->isMemoButSelected());
    EXPECT_NE(memo->GetToolTipText(), hideTip);
    EXPECT_TRUE(memo->GetToolTipText().StartsWith("Show")) << memo->GetToolTipText();

    // The command ids toggle like the buttons.
    wxCommandEvent toggleSearch(wxEVT_BUTTON, ToolBarId::TOGGLE_SEARCH);
    // Processed within the call, so the count can be checked without waiting.
    toolBar->ProcessWindowEvent(toggleSearch);
    EXPECT_EQ(counter[ToolBarAction::ON_SEARCH_BUT], 1);
    EXPECT_TRUE(toolBar->isSearchButSelected());

    const int before = counter.total();
    // Repeats one value and also makes real changes: the memo goes from off to on and the search
    // from on to off. Neither kind may add to the total.
    toolBar->setPinButSelected(true);
    toolBar->setPinButSelected(true);
    toolBar->setMemoButSelected(true);
    toolBar->setSearchButSelected(false);
    EXPECT_TRUE(toolBar->isPinButSelected());
    EXPECT_TRUE(toolBar->isMemoButSelected());
    EXPECT_EQ(memo->GetToolTipText(), hideTip);
    EXPECT_EQ(counter.total(), before);
}

TEST_F(ToolBarTest, AHotkeyChangeRebuildsTheToolTips)
{
    Q7Button* undo = toolBar->getUndoButton();
    const wxString undoBefore = undo->GetToolTipText();
    const wxString keyBefore = HotkeyManager::getInstance()->getHotkey(KEYID_UNDO);
    ASSERT_TRUE(undoBefore.Contains("Z")) << undoBefore;
    // The manager is shared by the whole process, so the old key must be restored below. The
    // checks in between are EXPECTs, which do not leave the test, so the restoring line is reached
    // even when one fails.
    HotkeyManager::getInstance()->setHotkey(KEYID_UNDO, "Ctrl+Shift+U");
    EXPECT_TRUE(undo->GetToolTipText().Contains("U")) << undo->GetToolTipText();
    EXPECT_NE(undo->GetToolTipText(), undoBefore);
    // The vertical bar must rebuild its tip from the same change.
    EXPECT_EQ(vertical->getUndoButton()->GetToolTipText(), undo->GetToolTipText());
    HotkeyManager::getInstance()->setHotkey(KEYID_UNDO, keyBefore);
    EXPECT_EQ(undo->GetToolTipText(), undoBefore);
}

TEST_F(ToolBarTest, PopupEntriesReachTheParentWindowsWithTheirIds)
{
    // One walk through a popup: the button that opens it, the number of Down keys before Return,
    // and the id that the frame must then receive. The numbers follow the order of the entries, so
    // moving an entry means counting again.
    struct Case {
        const char* name;
        Q7Button* button;
        Q7MenuPopup* menu;
        int downs;
        int id;
    };
    // A text and a code: every export entry is enabled.
    CodeCommand::createNewCodeCommand(L"code", project->getRootCode())->execute();
    DocumentCommand::createNewTextCommand(L"T", L"words", {0}, nullptr, project)->execute();
    breakpoint(toolBar, 1280);
    const Case cases[] = {
        {"main menu: preferences", toolBar->getMainButton(), toolBar->getMainMenu(), 2,
         ToolBarId::PREFERENCES},
        {"load menu: merge", toolBar->getLoadButton(), toolBar->getLoadMenu(), 2,
         ToolBarId::FUSION_PROJECT},
        {"save menu: save as", toolBar->getSaveButton(), toolBar->getSaveMenu(), 2,
         ToolBarId::SAVE_PROJECT_AS},
        {"export menu: thematic summaries", toolBar->getExportButton(), toolBar->getExportMenu(), 1,
         ToolBarId::EXPORT_THEMATIC_SUMMARIES},
        {"vertical export menu: refi", vertical->getExportButton(), vertical->getExportMenu(), 8,
         ToolBarId::EXPORT_REFI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the ids of the case before, which could otherwise satisfy this one.
        pressed.clear();
        c.button->onPress();
        // The keys are sent only once the popup is both shown and active, as it opens after the
        // press and not necessarily within it.
        ASSERT_TRUE(waitFor([&] { return c.menu->IsShown() && c.menu->IsActive(); }));
        for (int i = 0; i < c.downs; ++i) {
            // The key events are built by hand and given to the popup itself, so the walk does not
            // depend on which window has the keyboard focus.
            wxKeyEvent down(wxEVT_CHAR_HOOK);
            down.m_keyCode = WXK_DOWN;
            down.SetEventObject(c.menu);
            c.menu->ProcessWindowEvent(down);
        }
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(c.menu);
        c.menu->ProcessWindowEvent(enter);
        // Searches the whole log, because other button events may have reached the frame as well.
        // Only the arrival of the entry's own id counts.
        ASSERT_TRUE(waitFor(
            [&] { return std::find(pressed.begin(), pressed.end(), c.id) != pressed.end(); }));
        EXPECT_FALSE(c.menu->IsShown());
        // Finishes the closing of this popup before the next case opens another.
        testsupport::waitForInputHandled();
    }
}

TEST_F(ToolBarTest, Screenshots)
{
    // The export popup is about a thousand pixels high: it fits below a bar at the screen's top.
    frame->Move(40, 0);
    // With a code in the project the export button is enabled, so its popup can be opened and
    // shows its entries as in use.
    CodeCommand::createNewCodeCommand(L"code", project->getRootCode())->execute();
    breakpoint(toolBar, 1280);
    testsupport::waitForInputHandled();
    // Keeps hover effects under the pointer out of the pictures.
    WindowCapture::movePointerAway();
    saveScreenshot(toolBar, "horizontal");
    saveScreenshot(vertical, "vertical");
    const std::pair<Q7Button*, const char*> popups[] = {
        {toolBar->getMainButton(), "popup-main"},
        {toolBar->getLoadButton(), "popup-load"},
        {toolBar->getSaveButton(), "popup-save"},
        {toolBar->getExportButton(), "popup-export"},
    };
    // Runs parallel to `popups`: index i must be the menu that button i opens, so both lists have
    // to be changed together.
    const std::vector<Q7MenuPopup*> menus = {toolBar->getMainMenu(), toolBar->getLoadMenu(),
                                             toolBar->getSaveMenu(), toolBar->getExportMenu()};
    for (std::size_t i = 0; i < menus.size(); ++i) {
        popups[i].first->onPress();
        ASSERT_TRUE(waitFor([&] { return menus[i]->IsShown(); }));
        testsupport::waitForInputHandled();
        SCOPED_TRACE(popups[i].second);
        saveScreenshot(menus[i]->getOptionPanel(), popups[i].second);
        menus[i]->cancel();
        // The next popup is opened only after this one has gone, so that no two of them overlap in
        // a picture.
        ASSERT_TRUE(waitFor([&] { return !menus[i]->IsShown(); }));
    }
}

}  // namespace
