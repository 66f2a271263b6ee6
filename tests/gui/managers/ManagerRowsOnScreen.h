#pragma once

// Finding a side panel's rows, their tool-bar buttons and its menu entries on the screen, for
// tests that click them.
#include "gui/managers/Manager.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/Q7OptionPanel.h"
#include "gui/popups/Q7MenuPopup.h"

#include "gui/controls/ControlsTestSupport.h"
#include "gui/draw/ScrollTestSupport.h"

#include <wx/uiaction.h>

#include <optional>
#include <vector>

namespace managertest {

/// The n-th row (0 first) of the panel with the business id, top to bottom; null when none.
inline Painted* rowOf(const Manager* manager, int businessId, int n = 0)
{
    for (const PaintedSizerItem& item : manager->getRootSizer()->getSizerItems()) {
        Painted* row = item.getReference().getPainted();
        if (row != nullptr && row->getBusinessId() == businessId && n-- == 0) {
            return row;
        }
    }
    return nullptr;
}

/// The virtual rectangle of a row; empty when it is not laid out (hidden).
inline wxRect rowRect(Manager* manager, Painted* row)
{
    const auto scope =
        manager->getCanvas()->getPaintedPanel().findScope(PaintedScope(row, wxRect(), SCOPE_FULL));
    return scope ? scope->getRect() : wxRect();
}

/// The screen centre of the button with the scope id shown on the row; searched along the
/// row's middle line from its right end.
inline std::optional<wxPoint> buttonOnScreen(Manager* manager, Painted* row, ScopeId id)
{
    Q7Canvas* canvas = manager->getCanvas();
    const wxRect rect = rowRect(manager, row);
    for (int x = rect.GetRight(); x >= rect.x; --x) {
        std::vector<PaintedScope> under;
        canvas->findScopesByHoverOrder(wxPoint(x, rect.y + rect.height / 2), under);
        for (const PaintedScope& scope : under) {
            if (scope.getId() == id && scope.hasPainted()) {
                const wxRect& button = scope.getRect();
                return canvas->virtualToScreenPos(
                    wxPoint(button.x + button.width / 2, button.y + button.height / 2));
            }
        }
    }
    return std::nullopt;
}

/// Hovers the row at `hover` (a screen point in it) until its tool bar shows the button, then
/// clicks the button.
inline bool clickButtonOn(Manager* manager, wxUIActionSimulator& simulator, Painted* row,
                          const wxPoint& hover, ScopeId id)
{
    if (!scrolltest::movePointer(simulator, hover)) {
        return false;
    }
    std::optional<wxPoint> button;
    if (!scrolltest::pumpUntil(
            [&] { return (button = buttonOnScreen(manager, row, id)).has_value(); })) {
        return false;
    }
    if (!scrolltest::movePointer(simulator, *button)) {
        return false;
    }
    simulator.MouseClick();
    testsupport::waitForInputHandled();
    return true;
}

/// The screen centre of the shown popup menu's entry with the id; (0, 0) when none.
inline wxPoint menuEntryOnScreen(Q7MenuPopup* menu, int id)
{
    std::vector<PaintedScope> entries;
    Q7OptionCanvas* canvas = menu->getOptionPanel()->getCanvas();
    canvas->getSizer()->collect(entries);
    for (const PaintedScope& entry : entries) {
        if (entry.getPainted()->getBusinessId() == id) {
            const wxRect& rect = entry.getRect();
            return canvas->ClientToScreen(rect.GetPosition() +
                                          wxPoint(rect.width / 2, rect.height / 2));
        }
    }
    return wxPoint();
}

/// Waits until the popup menu shows, then clicks its entry with the id.
inline bool chooseMenuEntry(wxUIActionSimulator& simulator, Q7MenuPopup* menu, int id)
{
    if (!scrolltest::pumpUntil([&] { return menu->IsShown(); })) {
        return false;
    }
    testsupport::waitForInputHandled();
    if (!scrolltest::movePointer(simulator, menuEntryOnScreen(menu, id))) {
        return false;
    }
    simulator.MouseClick();
    return true;
}

}  // namespace managertest
