#pragma once

// Real pointer clicks on the main window's parts, shared by its window tests.

#include "gui/controls/ControlsTestSupport.h"
#include "gui/dnd/DnDController.h"
#include "gui/dnd/DragSteps.h"
#include "gui/dnd/DropTarget.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/managers/Manager.h"
#include "gui/managers/ManagerRowsOnScreen.h"
#include "gui/painted/Q7Canvas.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <algorithm>

namespace mainframetest {

/// A click in the middle of `window`; then `after` ms of events are handled.
inline void clickCentre(wxUIActionSimulator& simulator, wxWindow* window, int after = 60)
{
    const wxRect rect = window->GetScreenRect();
    simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
    controlstest::settle(30);
    simulator.MouseClick();
    controlstest::settle(after);
}

/// A click (or double click) on a side panel's row of the item, a third in from its left; a row
/// outside the panel's view is scrolled to its top first. Then `after` ms of events are handled.
inline void clickManagerRow(wxUIActionSimulator& simulator, Manager* manager, int businessId,
                            bool twice = false, int after = 0)
{
    Painted* row = managertest::rowOf(manager, businessId);
    ASSERT_NE(row, nullptr) << businessId;
    const wxRect rect = managertest::rowRect(manager, row);
    ASSERT_FALSE(rect.IsEmpty()) << businessId;
    Q7Canvas* canvas = manager->getCanvas();
    const int viewHeight = canvas->GetClientSize().y;
    const int visible = std::min(rect.height, viewHeight);
    const int top = canvas->getScrollPos().y;
    if (rect.y < top || rect.y + visible > top + viewHeight) {
        canvas->scroll(rect.y);
        controlstest::settle(50);
    }
    const wxPoint at =
        canvas->virtualToScreenPos(wxPoint(rect.x + rect.width / 3, rect.y + visible / 2));
    ASSERT_TRUE(scrolltest::movePointer(simulator, at));
    controlstest::settle(30);
    if (twice) {
        simulator.MouseDblClick();
    } else {
        simulator.MouseClick();
    }
    controlstest::settle(after);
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
