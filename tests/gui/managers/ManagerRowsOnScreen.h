#pragma once

// Finding a side panel's rows on the screen, for tests that click them.
#include "gui/managers/Manager.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"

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

}  // namespace managertest
