#pragma once

// Real pointer clicks on the main window's parts, shared by its window tests.

#include "gui/controls/ControlsTestSupport.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/dnd/DnDController.h"
#include "gui/dnd/DragSteps.h"
#include "gui/dnd/DropTarget.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/managers/Manager.h"
#include "gui/managers/ManagerRowsOnScreen.h"
#include "gui/painted/Q7Canvas.h"
#include "support/PointerTarget.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdlib>

namespace mainframetest {

/// Waits until the toolkit has placed `window` where its layout put it: a window shown or
/// resized just before gets its place only in a later frame of the toolkit, and a click before
/// would reach the window beneath.
inline void waitUntilPlaced(wxWindow* window)
{
    EXPECT_TRUE(controlstest::waitFor([window] { return testsupport::isPlacedAsLaidOut(window); }))
        << window->GetName() << " never got its place";
}

/// Drags the border between `above` and `below` by `dy` pixels (negative: up) with the
/// pointer, as the user gives one side panel more room; the splitters see the pointer
/// through the application's event filter. The drag counts as done once a splitter has
/// taken the release: the toolkit holds a motion back until its next frame, and the release
/// queued behind it, so that on a busy machine an input wait alone ended before the last
/// step was applied.
inline void dragBorder(wxUIActionSimulator& simulator, wxWindow* above, wxWindow* below, int dy)
{
    const int top = above->GetScreenPosition().y + above->GetSize().y;
    const wxPoint start(below->GetScreenPosition().x + below->GetSize().x / 2,
                        (top + below->GetScreenPosition().y) / 2);
    ASSERT_TRUE(controlstest::movePointerAndWait(simulator, start));
    simulator.MouseDown();
    ASSERT_TRUE(
        controlstest::waitFor([] { return Q7InvisibleSplitter::getActiveSplitter() != nullptr; }));
    const int step = dy < 0 ? -20 : 20;
    for (int moved = step; std::abs(moved) <= std::abs(dy); moved += step) {
        ASSERT_TRUE(scrolltest::movePointer(simulator, start + wxPoint(0, moved)));
        testsupport::waitForInputHandled();
    }
    simulator.MouseUp();
    ASSERT_TRUE(
        controlstest::waitFor([] { return Q7InvisibleSplitter::getActiveSplitter() == nullptr; }));
}

/// A click in the middle of `window`; returns once the events it caused are handled.
inline void clickCentre(wxUIActionSimulator& simulator, wxWindow* window)
{
    waitUntilPlaced(window);
    const wxRect rect = window->GetScreenRect();
    simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    testsupport::waitForInputHandled();
}

/// Waits until `canvas` reported the click just handled: where it counts clicks towards a
/// double click, a single one is reported when its interval has passed. False when no click
/// was reported within `milliseconds` (the press or release hit nothing there).
inline bool waitForClickReport(Q7Canvas* canvas, long milliseconds = 2000)
{
    testsupport::waitForInputHandled();
    return controlstest::waitFor([canvas] { return canvas->getLastClickCount() > 0; },
                                 milliseconds);
}

/// Lets the interval pass within which a second click would make a double click, so that a
/// panel that counts clicks has reported a single click that reached it: only time shows that
/// a click did not arrive.
inline void letTheDoubleClickIntervalPass()
{
    controlstest::settle(600);
}

/// A click (or double click) on a side panel's row of the item, a third in from its left; a row
/// outside the panel's view is scrolled to its top first. Returns once the panel reported the
/// click (a single one after the double-click interval, where the panel counts clicks).
inline void clickManagerRow(wxUIActionSimulator& simulator, Manager* manager, int businessId,
                            bool twice = false)
{
    Q7Canvas* canvas = manager->getCanvas();
    waitUntilPlaced(canvas);
    Painted* row = managertest::rowOf(manager, businessId);
    ASSERT_NE(row, nullptr) << businessId;
    const wxRect rect = managertest::rowRect(manager, row);
    ASSERT_FALSE(rect.IsEmpty()) << businessId;
    const int viewHeight = canvas->GetClientSize().y;
    const int visible = std::min(rect.height, viewHeight);
    const int top = canvas->getScrollPos().y;
    if (rect.y < top || rect.y + visible > top + viewHeight) {
        canvas->scroll(rect.y);
        testsupport::waitForInputHandled();
    }
    const wxPoint at =
        canvas->virtualToScreenPos(wxPoint(rect.x + rect.width / 3, rect.y + visible / 2));
    ASSERT_TRUE(scrolltest::movePointer(simulator, at));
    testsupport::waitForInputHandled();
    if (twice) {
        simulator.MouseDblClick();
    } else {
        simulator.MouseClick();
    }
    EXPECT_TRUE(waitForClickReport(canvas)) << businessId;
}

/// Drags a side panel's row of the item `dragged` with the pointer onto the upper quarter of the
/// row of `target` (the lower quarter with `below`), waits until the panel's drop target takes
/// the drop there and releases; whether the drag ran through.
inline bool dragManagerRow(wxUIActionSimulator& simulator, Manager* manager, int dragged,
                           int target, bool below = false)
{
    const auto pointOf = [manager](int businessId, int quarter) {
        const wxRect rect = managertest::rowRect(manager, managertest::rowOf(manager, businessId));
        return manager->getCanvas()->virtualToScreenPos(
            wxPoint(rect.x + rect.width / 3, rect.y + rect.height * quarter / 4));
    };
    const wxPoint grab = pointOf(dragged, 1);
    const wxPoint over = pointOf(target, below ? 3 : 1);
    auto* drop = dynamic_cast<DropTarget*>(manager->getCanvas()->GetDropTarget());
    if (drop == nullptr) {
        return false;
    }
    dragsteps::StepTimer steps;
    steps.add([&] {
        simulator.MouseMove(grab + wxPoint(0, 20));
        return true;
    });
    steps.add([&] {
        simulator.MouseMove(over);
        return true;
    });
    steps.add([&] {
        return wxGetMousePosition() == over && drop->isEntered() && drop->isDropPossible() &&
               DnDController::getInstance()->isInternalDragging();
    });
    steps.add([&] {
        simulator.MouseUp();
        return true;
    });
    return dragsteps::runDrag(simulator, manager->getCanvas(), grab, steps) && !steps.failed;
}

}  // namespace mainframetest
