#include "RegisterDragAndDrop.h"

#include "app/AppHooks.h"
#include "dragdrop/DragClipboard.h"
#include "gui/dnd/DnDController.h"

#include <utility>

void registerDragAndDrop()
{
    AppHooks hooks = AppHooks::get();
    // `clear` and `stopDrag` do nothing while no object is held.
    hooks.endDragOnLeftDown = [] { DragClipboard::clear(); };
    hooks.stopDragOnLeftUp = [] { DragClipboard::stopDrag(); };
    // A program that never dragged has no controller, and shut-down builds none.
    hooks.cleanupDragAndDrop = [] {
        if (DnDController* controller = DnDController::findInstance()) {
            controller->cleanUp();
        }
    };
    AppHooks::set(std::move(hooks));
}
