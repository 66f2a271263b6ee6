/*
 * Gathers what a drop rule needs from two places: the target gives the data and source id, the
 * controller's active internal source gives the drag handle.
 */
#include "gui/dnd/DropDragContext.h"

#include "data/Memoable.h"

#include "gui/dnd/DnDController.h"
#include "gui/dnd/DropSource.h"
#include "gui/dnd/DropTarget.h"

DropDragContext DropDragContext::of(DropTarget* target)
{
    DropDragContext context;
    if (target != nullptr) {
        context.internalData = target->getInternalData();
        context.sourceId = target->getActiveDropSource();
    }
    if (const auto source = DnDController::getInstance()->getActiveInternalDropSource()) {
        if (const auto* dropSource = dynamic_cast<DropSource*>(*source)) {
            context.dragHandle = dropSource->getDragHandle();
        }
    }
    return context;
}

std::shared_ptr<Memoable> DropDragContext::lockMemoable() const
{
    // The pointer form of any_cast gives null for an empty or differently typed value, where the
    // value form would throw.
    const auto* item = boost::any_cast<std::weak_ptr<Memoable>>(&internalData);
    return item != nullptr ? item->lock() : nullptr;
}
