// The AI dialogs panel on a shown window: the selection rules per mode, new dialogs with their
// names and undo step, the row menu after an undo, the head button's feature and maintenance
// states, and reordering by drag and drop.
#include "gui/managers/AIDialogManager.h"
#include "commands/CommandRegistry.h"
#include "controllers/wiring/PinRequests.h"
#include "data/AIDialog.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7Button.h"
#include "gui/dnd/DnDController.h"
#include "gui/dnd/DropTarget.h"
#include "gui/managers/AIDialogEditDlg.h"
#include "gui/managers/AIDialogManagerMode.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/popups/Q7MenuPopup.h"
#include "services/transport/StatusManager.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include "ManagerScreenshots.h"
#include "gui/DrawnTexts.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/dnd/DragSteps.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/managers/ManagerRowsOnScreen.h"
#include "support/TempDir.h"
#include "utils/MainLoopRunner.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using dragsteps::runDrag;
using dragsteps::StepTimer;
using scrolltest::movePointer;
using scrolltest::pumpUntil;

/// Records the panel's announcements as letters: S select, C click, O open, N new dialog.
class DialogActionLog {
public:
    // Connects the slots with this object as receiver, so the log must end before the manager
    // does. Announcements made before this point are not recorded; tests therefore create it after
    // their preparations.
    explicit DialogActionLog(AIDialogManager* manager) : m_manager(manager)
    {
        for (const auto& [action, slot] : slots()) {
            m_manager->connectAIDialogManagerAction(action, slot, this);
        }
    }
    // Takes off the same pairs that the constructor connected; a slot left behind would be called
    // on a destroyed object.
    ~DialogActionLog()
    {
        for (const auto& [action, slot] : slots()) {
            m_manager->disconnectAIDialogManagerAction(action, slot, this);
        }
    }
    // A copy would have its own address, under which nothing is connected, and its destructor
    // would still try to disconnect.
    DialogActionLog(const DialogActionLog&) = delete;
    DialogActionLog& operator=(const DialogActionLog&) = delete;

    SlotResult onSelect(AIDialogManagerActionSlotData) { return add('S'); }
    SlotResult onClick(AIDialogManagerActionSlotData) { return add('C'); }
    SlotResult onOpen(AIDialogManagerActionSlotData) { return add('O'); }
    SlotResult onNew(AIDialogManagerActionSlotData) { return add('N'); }

    // Letters in order of arrival. Tests compare the whole string, so an extra or repeated
    // announcement fails as much as a missing one, and clear it to begin a new stretch.
    std::string log;

private:
    using Slot = SlotResult (DialogActionLog::*)(AIDialogManagerActionSlotData);
    // The one table behind both connecting and disconnecting. An action added here is handled in
    // both places.
    static std::vector<std::pair<AIDialogManagerAction, Slot>> slots()
    {
        return {{AIDialogManagerAction::SELECT_AIDIALOG, &DialogActionLog::onSelect},
                {AIDialogManagerAction::CLICK_AIDIALOG, &DialogActionLog::onClick},
                {AIDialogManagerAction::OPEN_AIDIALOG, &DialogActionLog::onOpen},
                {AIDialogManagerAction::NEW_AIDIALOG, &DialogActionLog::onNew}};
    }
    SlotResult add(char letter)
    {
        log += letter;
        return SlotResult::NEXT_SLOT;
    }
    AIDialogManager* m_manager;
};

// Puts a text panel and the dialogs panel side by side in one real frame over one project. The
// text panel is there as the source of a foreign drag; the dialogs panel is the one under test.
class AIDialogManagerTest : public ::testing::Test {
protected:
    // Preferences, language, feature state, active project and command stack are set before the
    // panels are created, and the panels get their initManager() once the frame is laid out. Keep
    // that order when adding to the setup.
    AIDialogManagerTest()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        // The status and feature controllers are singletons that outlive a test. Both are put into
        // a known state here, because one test below reports maintenance and switches features
        // off.
        StatusManager::getInstance()->reset();
        FeatureController::getInstance()->enableFeature(FeatureId::AI_DIALOG_CREATE);
        Project::setActiveProject(project);
        CommandRegistry::setDefaultStackFor(project);
        frame = new wxFrame(nullptr, wxID_ANY, "dialogs", wxPoint(40, 40), wxSize(640, 480));
        texts =
            TextManager::create(frame, TextManager::WINDOW_ID, wxDefaultPosition, wxDefaultSize);
        manager = AIDialogManager::create(frame, 105, wxDefaultPosition, wxDefaultSize);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(texts, 1, wxEXPAND);
        sizer->Add(manager, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        texts->initManager();
        manager->initManager();
        controlstest::waitUntilShown(frame);
    }
    // Undoes the setup backwards. The frame goes first and the wait lets its deferred deletion
    // happen, so that the panels are gone before the command stack and the project they show are
    // taken away.
    ~AIDialogManagerTest() override
    {
        frame->Destroy();
        testsupport::waitForInputHandled();
        StatusManager::getInstance()->reset();
        CommandRegistry::unsetDefaultStack();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    std::shared_ptr<Text> addText(const std::wstring& title, const std::wstring& content)
    {
        auto text = DocumentRegistry::createText(title, content, {0}, project);
        DocumentRegistry::insert(text, -1, project, true);
        return text;
    }
    std::shared_ptr<AIDialog> addDialog(const std::wstring& name)
    {
        return AIDialogRegistry::create(name, project, -1, true);
    }
    // Names in the order of the registry, not of the painted rows; the tests read the effects of
    // undo, redo and reordering from it.
    std::vector<std::wstring> dialogNames() const
    {
        std::vector<std::wstring> out;
        for (const auto& dialog : AIDialogRegistry::getAllItems(project)) {
            out.push_back(dialog->getName());
        }
        return out;
    }
    // A selected dialog that no longer exists appears as -1 instead of being left out, so a stale
    // entry in the selection makes a comparison fail.
    std::vector<int> selectedIds()
    {
        std::vector<int> out;
        for (const auto& dialog : manager->getData().selection) {
            out.push_back(dialog.lock() ? dialog.lock()->getId() : -1);
        }
        return out;
    }
    Painted* rowOf(int businessId) const { return managertest::rowOf(manager, businessId); }
    wxRect rowRect(Painted* row) const { return managertest::rowRect(manager, row); }
    // A point a third across the row, in its upper or lower half. For a row at y 100 that is 40
    // high, this is y 110, or 130 with lower set. The half matters for drops: the lower half of
    // the last row means behind it. The conversion to screen coordinates takes the canvas position
    // into account.
    wxPoint onScreen(int businessId, bool lower = false) const
    {
        const wxRect rect = rowRect(rowOf(businessId));
        const int y = lower ? rect.y + rect.height * 3 / 4 : rect.y + rect.height / 4;
        return manager->getCanvas()->virtualToScreenPos(wxPoint(rect.x + rect.width / 3, y));
    }
    // The pointer's position alone is not enough, as the drop target learns of it through events.
    // Waiting for all three keeps the button from being released before the target has taken part
    // in the drag.
    bool dragIsOver(const wxPoint& screen) const
    {
        return wxGetMousePosition() == screen && manager->getDropTarget()->isEntered() &&
               DnDController::getInstance()->isInternalDragging();
    }
    // Drags from grab to over: a first move of 20 pixels down, so that the press becomes a drag,
    // then the move to the target, then atOver, then the release. The steps are queued first
    // because runDrag() plays them while the drag is in progress. The result is true only if the
    // drag ran and no step failed.
    bool dragTo(Q7Canvas* source, const wxPoint& grab, const wxPoint& over,
                const std::function<bool()>& atOver)
    {
        StepTimer steps;
        steps.add([&] {
            simulator.MouseMove(grab + wxPoint(0, 20));
            return true;
        });
        steps.add([&] {
            simulator.MouseMove(over);
            return true;
        });
        steps.add(atOver);
        steps.add([&] {
            simulator.MouseUp();
            return true;
        });
        const bool ran = runDrag(simulator, source, grab, steps);
        testsupport::waitForInputHandled();
        return ran && !steps.failed;
    }

    controlstest::CatcherFilter m_catchers;
    // Holds the preference files for one test. As a member it exists before the constructor body
    // uses its path and lasts until the destructor body has destroyed the frame.
    TempDir m_settings;
    // Created before the constructor body, which makes it the active project; the destructor
    // removes it from the registry.
    std::shared_ptr<Project> project = ProjectRegistry::create();
    // The frame owns both panels and the sizer, so the panel pointers below are invalid once it is
    // destroyed.
    wxFrame* frame = nullptr;
    TextManager* texts = nullptr;
    AIDialogManager* manager = nullptr;
    wxUIActionSimulator simulator;
};

}  // namespace

// Two dialogues named after one situation read apart in the panel: a name cut to its row keeps
// the part in which it differs from the other in sight.
TEST_F(AIDialogManagerTest, NamesThatShareALongBeginningAreCutWhereTheyDiffer)
{
    // Both names begin with "Night duty on ward 3: the " and end alike; only "head nurse" and
    // "junior doctor" tell them apart. Cutting at the end or keeping just the beginning would make
    // the rows look the same.
    addDialog(L"Night duty on ward 3: the head nurse on the long night of the storm");
    addDialog(L"Night duty on ward 3: the junior doctor on the long night of the storm");
    manager->updateModelAndLayout();
    drawntexts::DrawnTexts drawn;
    std::vector<wxString> names;
    manager->getCanvas()->Refresh();
    ASSERT_TRUE(controlstest::waitFor([&] {
        // The condition is asked repeatedly, so the list starts empty each time. Otherwise one
        // name seen in two rounds would count as two.
        names.clear();
        for (const wxString& text : drawn.of(manager->getCanvas())) {
            if (text.StartsWith("Night")) {
                names.push_back(text);
            }
        }
        return names.size() >= 2;
    })) << testing::PrintToString(names);
    managerscreens::saveManagerScreenshot(manager, "ai-dialogues-long-names");
    ASSERT_EQ(names.size(), 2U);
    // Shows that the name really was cut. At full length it would contain "head" anyway and the
    // next check would prove nothing.
    EXPECT_NE(names[0].Find(OMISSION_POINTS), wxNOT_FOUND) << names[0];
    EXPECT_NE(names[0].Find("head"), wxNOT_FOUND) << names[0];
    EXPECT_NE(names[1].Find("junior"), wxNOT_FOUND) << names[1];
}

TEST_F(AIDialogManagerTest, SelectionFollowsTheModeOfTheView)
{
    auto a = addDialog(L"A");
    auto b = addDialog(L"B");
    // CONSTRUCTED has no branch in the loop below: it runs with whatever enableMode() leaves when
    // the modes are taken off.
    enum Mode { CONSTRUCTED, OFF, SINGLE, MULTI, MULTI_DESELECT };
    struct Click {
        std::shared_ptr<AIDialog>* dialog;
        bool open;
    };
    // The lists point to the local variables a and b, so a case is valid only within this test.
    // The log is the exact run of letters expected from the clicks, empty when nothing may be
    // announced.
    struct Case {
        const char* name;
        Mode mode;
        std::vector<std::shared_ptr<AIDialog>*> before;
        std::vector<Click> clicks;
        std::vector<std::shared_ptr<AIDialog>*> selected;
        std::string log;
    };
    const std::vector<Case> cases{
        {"after construction a click only empties", CONSTRUCTED, {&a}, {{&b, false}}, {}, "S"},
        {"after construction, nothing selected: silent", CONSTRUCTED, {}, {{&b, false}}, {}, ""},
        {"selection off empties and selects nothing", OFF, {&a}, {{&b, false}}, {}, "S"},
        {"single: another dialog replaces", SINGLE, {&a}, {{&b, false}}, {&b}, "S"},
        {"multiple: a click adds", MULTI, {&a}, {{&b, false}}, {&a, &b}, "S"},
        {"multiple without deselect: a selected dialog stays, silently",
         MULTI,
         {&a},
         {{&a, false}},
         {&a},
         ""},
        {"multiple with deselect: a click removes",
         MULTI_DESELECT,
         {&a, &b},
         {{&a, false}},
         {&b},
         "S"},
        {"a double click opens the dialog alone", MULTI_DESELECT, {&a}, {{&b, true}}, {&b}, "OS"},
        {"a double click on a selected dialog only opens",
         MULTI_DESELECT,
         {&a, &b},
         {{&a, true}},
         {&a, &b},
         "O"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Multiple selection is switched on for the preparation whatever the case tests, because
        // some cases start with two dialogs selected.
        manager->enableMutliSelection();
        manager->doDeselectAll();
        for (auto* dialog : test.before) {
            manager->selectDialogByMode(*dialog, false);
        }
        // Takes off the mode used for the preparation while the selection stays. The cases with
        // selection off depend on that: their "S" comes from the click that empties it.
        manager->enableMode(1 | 2 | 4, false);
        manager->setDeselectAllowed(test.mode == MULTI_DESELECT);
        if (test.mode == OFF) {
            manager->disableSelection();
        } else if (test.mode == SINGLE) {
            manager->enableSingleSelection();
        } else if (test.mode == MULTI || test.mode == MULTI_DESELECT) {
            manager->enableMutliSelection();
        }
        // Connected only now, so that the selecting and deselecting done as preparation is not in
        // the log.
        DialogActionLog log(manager);
        for (const Click& click : test.clicks) {
            manager->selectDialogByMode(*click.dialog, click.open);
        }
        // Compared as a sequence: for a click that adds, the dialog selected before comes first,
        // as in A, then B.
        std::vector<int> expected;
        for (auto* dialog : test.selected) {
            expected.push_back((*dialog)->getId());
        }
        EXPECT_EQ(selectedIds(), expected);
        EXPECT_EQ(log.log, test.log);
    }
}

TEST_F(AIDialogManagerTest, RealClicksSelectAndOpenAndSetDataIgnoresTheOrder)
{
    auto a = addDialog(L"A");
    auto b = addDialog(L"B");
    manager->enableSingleSelection();
    testsupport::waitForInputHandled();
    DialogActionLog log(manager);
    ASSERT_TRUE(movePointer(simulator, onScreen(a->getId())));
    simulator.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return !log.log.empty(); }));
    EXPECT_EQ(selectedIds(), std::vector<int>{a->getId()});
    EXPECT_EQ(manager->getLastClickedDialog(), a);
    ASSERT_TRUE(movePointer(simulator, onScreen(b->getId())));
    simulator.MouseDblClick();
    // The single click gave "S". The double click on the other dialog adds "OS", opening before
    // selecting, which makes three letters; its first press adds no selection of its own.
    ASSERT_TRUE(pumpUntil([&] { return log.log.size() >= 3; }));
    EXPECT_EQ(log.log, "SOS");
    EXPECT_EQ(selectedIds(), std::vector<int>{b->getId()});

    log.log.clear();
    manager->enableMutliSelection();
    // Adds A to the selected B and gives the one "S" expected next. The setData() call with the
    // same two dialogs must add none, the one with A alone a second.
    manager->selectDialogByMode(a, false);
    AIDialogManagerData same;
    same.selection = {b, a};
    manager->setData(same);
    EXPECT_EQ(log.log, "S") << "the same dialogs in another order change nothing";
    AIDialogManagerData other;
    other.selection = {a};
    manager->setData(other);
    EXPECT_EQ(log.log, "SS");
    EXPECT_EQ(selectedIds(), std::vector<int>{a->getId()});
}

TEST_F(AIDialogManagerTest, NewDialogsAreNamedUniquelyAndAreOneUndoStepWithTheirMemo)
{
    auto text = addText(L"Interview", L"A word here.");
    const Range range(2, 4);
    const std::wstring reference = text->getReferenceString(range);
    // With true as the last argument the dialog is made without opening the edit window; the call
    // with false at the end of this test opens it. The same reference is used twice to force a
    // name clash, which the second dialog resolves with "_1".
    auto first = manager->newDialog(reference, text, range, true);
    auto second = manager->newDialog(reference, text, range, true);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getName(), reference);
    EXPECT_EQ(second->getName(), reference + L"_1");
    EXPECT_TRUE(first->hasMemos());
    const wxString unnamed = languagePrefs->GetPref("AI_DIALOG_UNNAMED");
    // An empty name is replaced by the text for unnamed dialogs, and that text is made unique in
    // the same way, so the second one gets "_1" too.
    EXPECT_EQ(manager->createDialog("", text, range)->getName(), unnamed.ToStdWstring());
    EXPECT_EQ(manager->createDialog("", text, range)->getName(), unnamed.ToStdWstring() + L"_1");
    EXPECT_EQ(manager->getData().dialogs.size(), 4U) << "the rows follow the registry";

    // Four dialogs were made, so three undos must leave exactly the first, with its memo. If a
    // memo were a step of its own, three undos would not get that far back.
    CommandRegistry::undo();
    CommandRegistry::undo();
    CommandRegistry::undo();
    EXPECT_EQ(dialogNames(), std::vector<std::wstring>{reference}) << "one step per dialog";
    EXPECT_TRUE(first->hasMemos());
    CommandRegistry::undo();
    EXPECT_TRUE(dialogNames().empty());
    CommandRegistry::redo();
    EXPECT_EQ(dialogNames(), std::vector<std::wstring>{reference});
    EXPECT_TRUE(first->hasMemos()) << "redo brings the memo back with the dialog";

    auto opened = manager->newDialog("Opened", text, range, false);
    // The edit window is waited for rather than checked at once, so it may appear after
    // newDialog() has returned.
    ASSERT_TRUE(pumpUntil([&] { return manager->getDialogEditDlg()->IsShown(); }));
    EXPECT_EQ(manager->getDialogEditDlg()->getDialog(), opened);
    manager->getDialogEditDlg()->Hide();
}

TEST_F(AIDialogManagerTest, RowCommandsAfterTheDialogWasUndoneDoNothing)
{
    auto text = addText(L"Interview", L"A word here.");
    auto keep = addDialog(L"Keep");
    auto dialog = manager->newDialog("Gone", text, Range(2, 4), true);
    testsupport::waitForInputHandled();
    DialogActionLog log(manager);
    ASSERT_TRUE(movePointer(simulator, onScreen(dialog->getId())));
    simulator.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return manager->getLastClickedDialog() == dialog; }));
    // Takes back the creation of the dialog just clicked. The manager must forget it as the last
    // clicked one, since the row commands posted next would otherwise act on a dialog that is
    // gone.
    CommandRegistry::undo();
    EXPECT_EQ(manager->getLastClickedDialog(), nullptr);
    for (const int id : {AIDialogManager::MENU_EXPORT, AIDialogManager::MENU_EDIT,
                         AIDialogManager::MENU_COMMENT, AIDialogManager::MENU_DELETE}) {
        wxCommandEvent chosen(wxEVT_BUTTON, id);
        // The event is copied into the queue, so the local one may go out of scope. It is handled
        // in the wait after the loop, when all four commands find no dialog; "Keep" must survive
        // the delete among them.
        manager->GetEventHandler()->AddPendingEvent(chosen);
    }
    testsupport::waitForInputHandled();
    EXPECT_EQ(dialogNames(), std::vector<std::wstring>{L"Keep"});
    EXPECT_FALSE(manager->getDialogEditDlg()->IsShown());
    CommandRegistry::redo();
    testsupport::waitForInputHandled();
    // The undo cleared the last clicked dialog and the redo does not count as a click, so the row
    // has to be clicked again before the delete has a target. The comparison also shows that redo
    // brings back the same object.
    ASSERT_TRUE(movePointer(simulator, onScreen(dialog->getId())));
    simulator.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return manager->getLastClickedDialog() == dialog; }));
    wxCommandEvent remove(wxEVT_BUTTON, AIDialogManager::MENU_DELETE);
    manager->GetEventHandler()->AddPendingEvent(remove);
    testsupport::waitForInputHandled();
    EXPECT_EQ(dialogNames(), std::vector<std::wstring>{L"Keep"}) << "deleted without a question";
    CommandRegistry::undo();
    EXPECT_EQ(dialogNames(), (std::vector<std::wstring>{L"Keep", L"Gone"}));
}

TEST_F(AIDialogManagerTest, RowButtonsAndTheMoreMenuEditPinAndDeleteTheRowsDialog)
{
    std::vector<std::shared_ptr<AIDialog>> all;
    for (int i = 0; i < 8; ++i) {
        all.push_back(addDialog(L"Dialog " + std::to_wstring(i)));
    }
    // The last of eight rows, far enough down that a window placed by the head of the panel would
    // miss the position check below.
    const auto low = all.back();
    testsupport::waitForInputHandled();
    Painted* row = rowOf(low->getId());
    const auto click = [&](ScopeId id) {
        return managertest::clickButtonOn(manager, simulator, row, onScreen(low->getId()), id);
    };

    ASSERT_TRUE(click(EDIT_SCOPE_ID));
    AIDialogEditDlg* dialog = manager->getDialogEditDlg();
    ASSERT_TRUE(pumpUntil([&] { return dialog->IsShown(); }));
    EXPECT_EQ(dialog->getDialog(), low);
    EXPECT_FALSE(dialog->isJumpToDialog());
    const wxRect rect = rowRect(row);
    // The row's middle in screen coordinates: a row at y 280 that is 40 high has its middle at 300
    // on the canvas. The window's top plus its own offset may differ from the converted value by 2
    // pixels at most.
    const int rowMiddle =
        manager->getCanvas()->virtualToScreenPos(wxPoint(0, rect.y + rect.height / 2)).y;
    EXPECT_NEAR(dialog->GetScreenPosition().y + dialog->getDefaultPositionOffset(), rowMiddle, 2)
        << "level with the clicked row, not with the head";
    dialog->Hide();
    testsupport::waitForInputHandled();

    RecordingPinBoard& board = PinRequests::getRecordingPinBoard();
    // The recording board is shared, so it is emptied before requests are counted. The pin button
    // then makes one, and the comment entry of the menu a second for the same dialog.
    board.clear();
    ASSERT_TRUE(click(PIN_SCOPE_ID));
    ASSERT_EQ(board.getRequests().size(), 1U);
    EXPECT_EQ(board.getRequests().front().item.getMemoable(), low);

    // The more button opens the row's menu; its entries act on that row's dialog.
    Q7MenuPopup* menu = manager->getMenuPopup();
    const auto choose = [&](int entry) {
        const std::optional<wxPoint> more =
            managertest::buttonOnScreen(manager, row, MORE_SCOPE_ID);
        if (!click(MORE_SCOPE_ID) || !more || !pumpUntil([&] { return menu->IsShown(); })) {
            return false;
        }
        // Below the button, its right edge under the button's.
        const wxRect shown = menu->GetScreenRect();
        // The menu may start up to 20 pixels from the button's point. For a button at 500, 300 its
        // right edge lies between 500 and 520 and its top between 300 and 320.
        EXPECT_GE(shown.GetRight(), more->x);
        EXPECT_LE(shown.GetRight(), more->x + 20);
        EXPECT_GE(shown.y, more->y);
        EXPECT_LE(shown.y, more->y + 20);
        // Waits until the menu has closed again, so the next call does not mistake the old menu
        // for a newly opened one.
        return managertest::chooseMenuEntry(simulator, menu, entry) &&
               pumpUntil([&] { return !menu->IsShown(); });
    };
    ASSERT_TRUE(choose(AIDialogManager::MENU_COMMENT));
    testsupport::waitForInputHandled();
    ASSERT_EQ(board.getRequests().size(), 2U);
    EXPECT_EQ(board.getRequests().back().item.getMemoable(), low);
    board.clear();

    ASSERT_TRUE(choose(AIDialogManager::MENU_DELETE));
    ASSERT_TRUE(pumpUntil([&] { return dialogNames().size() == 7; })) << "no question asked";
    // The row is gone with the dialog, so the row pointer taken above must not be used from here
    // on, not even after the undo.
    EXPECT_EQ(rowOf(low->getId()), nullptr);
    CommandRegistry::undo();
    EXPECT_EQ(dialogNames().size(), 8U);
    EXPECT_EQ(dialogNames().back(), L"Dialog 7");
}

/// Records, at each SELECT_AIDIALOG, whether the watched dialog was still selected and still
/// registered.
class DeletionWatch {
public:
    // Connect it after the dialog has been selected, or that selection is recorded as well. It
    // must end before the manager, which calls it by its address.
    DeletionWatch(AIDialogManager* manager, std::shared_ptr<AIDialog> dialog)
        : m_manager(manager), m_dialog(std::move(dialog))
    {
        m_manager->connectAIDialogManagerAction(AIDialogManagerAction::SELECT_AIDIALOG,
                                                &DeletionWatch::onSelect, this);
    }
    ~DeletionWatch()
    {
        m_manager->disconnectAIDialogManagerAction(AIDialogManagerAction::SELECT_AIDIALOG,
                                                   &DeletionWatch::onSelect, this);
    }
    DeletionWatch(const DeletionWatch&) = delete;
    DeletionWatch& operator=(const DeletionWatch&) = delete;
    SlotResult onSelect(AIDialogManagerActionSlotData)
    {
        // Both are asked during the announcement itself, as the order of deselecting, announcing
        // and removing cannot be told afterwards.
        seen.push_back({m_manager->isSelected(m_dialog),
                        AIDialogRegistry::getItem(m_dialog.get()) != nullptr});
        return SlotResult::NEXT_SLOT;
    }
    /// Per notification: selected, registered.
    std::vector<std::pair<bool, bool>> seen;

private:
    AIDialogManager* m_manager;
    // Shared ownership keeps the object alive after its removal, so the lookup by address cannot
    // meet another dialog created at the same place.
    std::shared_ptr<AIDialog> m_dialog;
};

TEST_F(AIDialogManagerTest, DeletingASelectedDialogAnnouncesItFirstAndKeepsTheScrollPosition)
{
    std::vector<std::shared_ptr<AIDialog>> all;
    for (int i = 0; i < 30; ++i) {
        all.push_back(addDialog(L"Dialog " + std::to_wstring(i)));
    }
    const auto victim = all[12];
    manager->enableSingleSelection();
    manager->selectDialogByMode(victim, false);
    // Leaves the row 40 pixels below the upper edge: a row at y 480 scrolls the panel to 440. With
    // 30 dialogs there are rows on both sides of it.
    manager->getCanvasPanel()->scroll(wxPoint(0, rowRect(rowOf(victim->getId())).y - 40));
    testsupport::waitForInputHandled();
    const wxPoint scroll = manager->getCanvasPanel()->getScrollPos();
    // At the top, the later comparison would also hold for a panel that jumps back to its start.
    ASSERT_GT(scroll.y, 0);

    // Another project's dialogs never reach the rows.
    const auto elsewhere = ProjectRegistry::create();
    AIDialogRegistry::create(L"Elsewhere", elsewhere, -1, true);
    EXPECT_EQ(manager->getData().dialogs.size(), 30U);
    ProjectRegistry::remove(elsewhere);

    DeletionWatch watch(manager, victim);
    manager->deleteDialog(victim);
    testsupport::waitForInputHandled();
    // Read as not selected, still registered. A second entry would mean a second announcement for
    // the same deletion.
    EXPECT_EQ(watch.seen, (std::vector<std::pair<bool, bool>>{{false, true}}))
        << "one announcement, without the dialog but before it is gone";
    EXPECT_EQ(rowOf(victim->getId()), nullptr);
    EXPECT_EQ(manager->getData().dialogs.size(), 29U);
    EXPECT_EQ(manager->getCanvasPanel()->getScrollPos(), scroll);
    CommandRegistry::undo();
    EXPECT_EQ(manager->getData().dialogs.size(), 30U);
}

TEST_F(AIDialogManagerTest, TheHeadButtonFollowsTheFeatureAndShowsTheMaintenanceHintOnce)
{
    Q7Button* button = manager->getHeadButton();
    const wxString plain = languagePrefs->GetPref("AI_DIALOG_FROM_SELECTION");
    const wxString hint = languagePrefs->GetPref("AI_SERVICE_TEMPORARILY_UNAVAILABLE");
    EXPECT_TRUE(button->IsShown());
    EXPECT_FALSE(button->IsEnabled()) << "no editor wiring, no selection";
    EXPECT_EQ(button->GetToolTipText(), plain) << "status not yet known is no maintenance";

    // The status checks report from a worker; the panel changes on the main thread.
    runMainLoop(
        [] {
            // The status is set on another thread, which has finished before the main loop goes
            // on. The button may change only when the loop delivers the news, hence the condition
            // on its tooltip.
            std::thread([] {
                StatusManager::getInstance()->setAIDialogStatus(false, false);
            }).join();
        },
        [&] { return button->GetToolTipText() != plain; });
    EXPECT_EQ(button->GetToolTipText(), plain + " (" + hint + ")");
    // A second update in the same state must build the tooltip from the plain text; appending to
    // the present one would show the hint twice.
    manager->updateDialogFromSelectionButtonState();
    EXPECT_EQ(button->GetToolTipText(), plain + " (" + hint + ")") << "the hint only once";
    EXPECT_FALSE(button->IsEnabled());
    runMainLoop([] { StatusManager::getInstance()->setAIDialogStatus(true, false); },
                [&] { return button->GetToolTipText() == plain; });
    EXPECT_EQ(button->GetToolTipText(), plain);

    // Feature changes are checked without running the loop, so the button has to follow them
    // within the call.
    FeatureController::getInstance()->disableFeature(FeatureId::AI_DIALOG_CREATE);
    EXPECT_FALSE(button->IsShown());
    FeatureController::getInstance()->disableFeature(FeatureId::FOOT_SWITCH);
    FeatureController::getInstance()->enableFeature(FeatureId::FOOT_SWITCH);
    EXPECT_FALSE(button->IsShown()) << "other features leave the button alone";
    FeatureController::getInstance()->enableFeature(FeatureId::AI_DIALOG_CREATE);
    EXPECT_TRUE(button->IsShown());
}

TEST_F(AIDialogManagerTest, DraggingReordersAsOneUndoStepAndForeignDropsAreRefused)
{
    auto a = addDialog(L"A");
    addDialog(L"B");
    auto c = addDialog(L"C");
    auto text = addText(L"Interview", L"Words.");
    testsupport::waitForInputHandled();

    ASSERT_TRUE(movePointer(simulator, onScreen(c->getId())));
    // The row's tool bar is enabled by hovering, and the screenshot is to show that state.
    ASSERT_TRUE(pumpUntil([&] { return manager->getToolBar()->isEnabled(); }));
    testsupport::waitForInputHandled();
    managerscreens::saveManagerScreenshot(frame, "ai_dialog_manager_hover", false);

    const wxPoint belowLast = onScreen(c->getId(), true);
    // Waits until the target accepts the drop. Released in the lower half of the last row, A goes
    // behind C, so A, B, C becomes B, C, A, and a single undo restores it.
    ASSERT_TRUE(dragTo(manager->getCanvas(), onScreen(a->getId()), belowLast, [&] {
        return dragIsOver(belowLast) && manager->getDropTarget()->isDropPossible();
    }));
    EXPECT_EQ(dialogNames(), (std::vector<std::wstring>{L"B", L"C", L"A"}));
    CommandRegistry::undo();
    EXPECT_EQ(dialogNames(), (std::vector<std::wstring>{L"A", L"B", L"C"}));

    Q7Canvas* textCanvas = texts->getCanvas();
    // Finds the painted area of the text's row, which the drag has to start from; the grab point
    // is 20 pixels inside it at half its height.
    const auto scope = textCanvas->getPaintedPanel().findScope(
        PaintedScope(texts->findTextRow(text->getId()), wxRect(), SCOPE_FULL));
    ASSERT_TRUE(scope.has_value());
    const wxPoint grab = textCanvas->virtualToScreenPos(scope->getRect().GetPosition() +
                                                        wxPoint(20, scope->getRect().height / 2));
    // The lower half of the first dialog's row, a place between two rows where a dialog of the
    // panel could be dropped.
    const wxPoint overB = onScreen(a->getId(), true);
    bool possible = false;
    ASSERT_TRUE(dragTo(textCanvas, grab, overB, [&] {
        testsupport::waitForInputHandled();
        // Remembers an acceptance seen at any time while the drag is over the panel, not just the
        // last answer. The step itself waits only for the pointer, since waiting for a possible
        // drop would never end here.
        possible = possible || manager->getDropTarget()->isDropPossible();
        return wxGetMousePosition() == overB;
    }));
    EXPECT_FALSE(possible);
    EXPECT_EQ(dialogNames(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
}
