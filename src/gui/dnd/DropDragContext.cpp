#include "gui/dnd/DropDragContext.h"

#include "data/Memoable.h"

// The drop target and the controller are built beside the drop rules in this library; until
// they are present, a finder sees no drag and refuses every drop into a list.
#if __has_include("gui/dnd/DropTarget.h") && __has_include("gui/dnd/DnDController.h") &&           \
                                                           __has_include("gui/dnd/DropSource.h")
#define Q7_DND_TARGET_AVAILABLE 1
#include "gui/dnd/DnDController.h"
#include "gui/dnd/DropSource.h"
#include "gui/dnd/DropTarget.h"
#endif

DropDragContext DropDragContext::of(DropTarget* target)
{
    DropDragContext context;
#ifdef Q7_DND_TARGET_AVAILABLE
    if (target != nullptr) {
        context.internalData = target->getInternalData();
        context.sourceId = target->getActiveDropSource();
    }
    if (const auto source = DnDController::getInstance()->getActiveInternalDropSource()) {
        if (const auto* dropSource = dynamic_cast<DropSource*>(*source)) {
            context.dragHandle = dropSource->getDragHandle();
        }
    }
#else
    (void)target;
#endif
    return context;
}

std::shared_ptr<Memoable> DropDragContext::lockMemoable() const
{
    const auto* item = boost::any_cast<std::weak_ptr<Memoable>>(&internalData);
    return item != nullptr ? item->lock() : nullptr;
}
