#include "app/ApplicationFilter.h"
#include "app/MainWindowLink.h"

#include "commands/CommandRegistry.h"
#include "commands/EmptyCommand.h"
#include "data/ProjectRegistry.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/controls/Q7TextCtrl.h"
#include "settings/HotkeyManager.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>

using apptest::ApplicationFilter;
using controlstest::settle;
using controlstest::waitFor;

namespace {

/// A main window whose key handler does what the real one does with undo and redo: it acts on
/// the focused text field's own history, else on the project's command stack.
class ForwardingMainWindow : public wxFrame, public MainWindowLink {
public:
    ForwardingMainWindow()
        : wxFrame(nullptr, MAIN_WINDOW_ID, "main", wxPoint(40, 40), wxSize(480, 240))
    {
    }

    wxTopLevelWindow* getWindow() override { return this; }
    bool isLocked() const override { return locked; }
    // The exception is reported only while the window is locked, so a pointer left in the field
    // has no effect without a lock.
    wxWindow* getLockException() const override { return locked ? exception : nullptr; }

    void onKeyDown(wxKeyEvent& event) override
    {
        // Counted before any hotkey is looked at, so the number covers each key-down that arrives,
        // whatever it does.
        ++keyDowns;
        HotkeyManager* hotkeys = HotkeyManager::getInstance();
        const bool undo =
            hotkeys->isHotkeyEvent(event, KEYID_UNDO) || hotkeys->isHotkeyEvent(event, KEYID_UNDO2);
        const bool redo = hotkeys->isHotkeyEvent(event, KEYID_REDO) ||
                          hotkeys->isHotkeyEvent(event, KEYID_REDO2) ||
                          hotkeys->isHotkeyEvent(event, KEYID_REDO3);
        // The focus lies on the inner text control, so the owner is looked up from it. A null
        // result means that the focus is outside such fields, and the project's stack takes over.
        if (Q7TextCtrl* field = Q7TextCtrl::getOwnerOf(wxWindow::FindFocus())) {
            // With a field focused, the project's stack is left alone even if the field has
            // nothing to undo.
            if (undo) {
                field->undo();
            } else if (redo) {
                field->redo();
            }
        } else if (undo) {
            CommandRegistry::undo();
        } else if (redo) {
            CommandRegistry::redo();
        }
    }

    bool locked = false;
    wxWindow* exception = nullptr;
    int keyDowns = 0;
};

/// A shown main window with a text field and a button, the application's filter and a project
/// whose command stack holds one step.
class FieldUndoThroughMainWindowTest : public ::testing::Test {
protected:
    // The order matters: the window must exist before the filter that is given it, and the default
    // stack must be set for the project before the command executes, as that command is the step
    // the test looks for.
    FieldUndoThroughMainWindowTest()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        main = new ForwardingMainWindow();
        field = new Q7TextCtrl(main, 301);
        button = new wxButton(main, 302, "button");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(field, 0, wxEXPAND);
        sizer->Add(button);
        main->SetSizer(sizer);
        filter = std::make_unique<ApplicationFilter>(main);
        CommandRegistry::setDefaultStackFor(project);
        std::make_shared<EmptyCommand>(project)->execute();
    }
    ~FieldUndoThroughMainWindowTest() override
    {
        // The filter goes first because it was given the window. Destroy() only schedules the
        // deletion of the frame, so the wait afterwards lets it happen before the next test; the
        // field and the button go with their parent.
        filter.reset();
        CommandRegistry::unsetDefaultStack();
        ProjectRegistry::remove(project);
        main->Destroy();
        testsupport::waitForInputHandled();
    }

    /// Presses Ctrl+`key` and lets the events arrive.
    void control(int key)
    {
        simulator.Char(key, wxMOD_CONTROL);
        testsupport::waitForInputHandled();
    }

    // Initialised before the constructor body runs, which already needs it for the stack and the
    // command.
    std::shared_ptr<Project> project = ProjectRegistry::create();
    ForwardingMainWindow* main;
    Q7TextCtrl* field;
    wxButton* button;
    std::unique_ptr<ApplicationFilter> filter;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(FieldUndoThroughMainWindowTest, CtrlZInAFieldUndoesThereAndNeverOnTheProjectsStack)
{
    struct Case {
        const char* name;
        bool locked;
    };
    const Case cases[] = {{"no busy lock", false}, {"busy lock excepting the main window", true}};
    // Without a step on the project's stack, the checks below that it stays untouched would prove
    // nothing.
    ASSERT_TRUE(CommandRegistry::canUndo());
    controlstest::showAndActivate(main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->locked = c.locked;
        // Set in both rows, but without the lock getLockException() still returns null.
        main->exception = main;
        // The first round leaves "a" in the field; it must be emptied or typing "abc" would not
        // give "abc".
        field->clear();
        ASSERT_TRUE(controlstest::focusAndWait(field->getTextCtrl()));
        simulator.Text("abc");
        ASSERT_TRUE(waitFor([this] { return field->GetValue() == "abc"; }));
        // Typing three characters makes three undo steps, so "abc" shrinks to "ab", "a" and then
        // nothing.
        const char* const steps[] = {"ab", "a", ""};
        for (const char* step : steps) {
            control('Z');
            EXPECT_EQ(field->GetValue(), step) << "one step per key press";
        }
        // One redo after three undos brings back the oldest step alone, which is "a".
        control('Y');
        EXPECT_EQ(field->GetValue(), "a");
        EXPECT_TRUE(CommandRegistry::canUndo()) << "the project's step is still there";
        EXPECT_FALSE(CommandRegistry::canRedo()) << "nothing was undone on the project's stack";
    }

    // Outside the fields the same key reaches the main window and the project's stack, so the
    // link above really is in the path.
    main->locked = false;
    // The check below uses the difference, so key-downs counted during the field rounds do not
    // matter.
    const int keyDowns = main->keyDowns;
    ASSERT_TRUE(controlstest::focusAndWait(button));
    control('Z');
    EXPECT_EQ(main->keyDowns, keyDowns + 1);
    // A redo is now available, so the project's single step was undone by this key press.
    EXPECT_TRUE(CommandRegistry::canRedo());
    EXPECT_EQ(field->GetValue(), "a");
}
