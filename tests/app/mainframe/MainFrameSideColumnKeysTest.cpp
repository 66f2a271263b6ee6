// The keys that close and open the side columns (Ctrl+, the left one, Ctrl+Shift+, the right one)
// work wherever the focus is in the main window: in the text view's editor, in its comment area,
// in a panel, with the other column open or closed.
#include "app/mainframe/OpeningTestSupport.h"

#include "data/DocumentRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/editorwindow/Editor.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/TextManager.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/CommentArea.h"

#include <wx/uiaction.h>

#include <functional>

using namespace openingtest;

// Sends each column key with the focus in each of three places, once with the other column open
// and once with it closed, which makes up to 3 x 2 x 2 = 12 passes. A pass first brings both
// columns to a known state through their buttons, then focuses the place and presses the key. It
// waits for the key's own column to open, checks that the other one kept its state, and presses
// again to close it. Both tables hold functions rather than values, so windows and column states
// are read afresh at each use.
TEST_F(OpeningTest, TheSideColumnKeysWorkWhereverTheFocusIs)
{
    mainframetest::useMode(GlobalMode::ANALYSIS);
    controlstest::showAndActivate(main);
    main->finishStartup();
    AppFilter filter(main);
    auto text = DocumentRegistry::createText(L"Interview", L"Some words spoken.", {0}, project);
    DocumentRegistry::insert(text, -1, project, true);
    MainFrame::getTextManager()->initManager();
    TextViewArea* view = main->getTextViewArea();
    view->showText(text);
    testsupport::waitForInputHandled();

    const auto left = [this] { return main->getLeftPanel()->IsShown(); };
    const auto right = [this] { return main->getRightPanel()->IsShown(); };
    struct Focus {
        const char* name;
        std::function<wxWindow*()> window;
    };
    const Focus places[] = {
        {"the text view's editor", [view]() -> wxWindow* { return view->getEditor(); }},
        {"the comment area",
         [view]() -> wxWindow* { return view->getCommentArea()->getCommentEditor(); }},
        {"the code system", []() -> wxWindow* { return MainFrame::getCodeManager()->getCanvas(); }},
    };
    struct Key {
        const char* name;
        int modifiers;
        std::function<bool()> column;
        std::function<bool()> other;
    };
    const Key keys[] = {
        {"Ctrl+, and the left column", wxMOD_CONTROL, left, right},
        {"Ctrl+Shift+, and the right column", wxMOD_CONTROL | wxMOD_SHIFT, right, left},
    };
    // The columns as the arrow buttons at their edges leave them.
    const auto setColumns = [&](bool leftOpen, bool rightOpen) {
        const auto press = [](Q7Button* button) {
            button->notifyQ7ButtonAction(Q7ButtonAction::PRESSED);
        };
        // A button is pressed only where the state differs, so a column already as asked is left
        // alone; the result tells whether both ended up as asked.
        if (left() != leftOpen) {
            press(leftOpen ? main->getShowLeftButton() : main->getHideLeftButton());
        }
        if (right() != rightOpen) {
            press(rightOpen ? main->getShowRightButton() : main->getHideRightButton());
        }
        testsupport::waitForInputHandled();
        return left() == leftOpen && right() == rightOpen;
    };
    wxUIActionSimulator simulator;
    const auto pressWithFocusIn = [&](wxWindow* target, int modifiers) {
        target->SetFocus();
        EXPECT_TRUE(controlstest::waitFor(
            [&] {
                // The focus may sit in a child of the target, so a descendant counts as well as
                // the target itself.
                wxWindow* focus = wxWindow::FindFocus();
                return focus == target || target->IsDescendant(focus);
            },
            2000));
        simulator.Char(',', modifiers);
        testsupport::waitForInputHandled();
    };
    for (const Focus& place : places) {
        SCOPED_TRACE(place.name);
        for (const Key& key : keys) {
            SCOPED_TRACE(key.name);
            for (const bool otherOpen : {true, false}) {
                SCOPED_TRACE(otherOpen ? "the other column open" : "the other column closed");
                // An exact comparison is needed: the other key's modifiers contain wxMOD_CONTROL
                // too, so testing that bit would match both keys.
                const bool leftKey = key.modifiers == wxMOD_CONTROL;
                // The key opens its closed column.
                ASSERT_TRUE(leftKey ? setColumns(false, otherOpen) : setColumns(otherOpen, false));
                wxWindow* target = place.window();
                // A place inside the key's own column is hidden here in both passes, as that
                // column starts closed; one inside the other column is hidden only when otherOpen
                // is false.
                if (!target->IsShownOnScreen()) {
                    // The place lies in a closed column.
                    continue;
                }
                pressWithFocusIn(target, key.modifiers);
                EXPECT_TRUE(controlstest::waitFor(key.column, 2000)) << "not opened";
                EXPECT_EQ(key.other(), otherOpen);
                // And closes it again.
                if (target->IsShownOnScreen()) {
                    pressWithFocusIn(target, key.modifiers);
                    EXPECT_TRUE(controlstest::waitFor([&] { return !key.column(); }, 2000))
                        << "not closed";
                }
            }
        }
    }
    // The last pass runs with the other column closed, so this also checks that the buttons still
    // open what the keys closed.
    ASSERT_TRUE(setColumns(true, true));
}
