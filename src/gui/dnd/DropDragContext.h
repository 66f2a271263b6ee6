#pragma once

#include <boost/any.hpp>

#include <memory>

class DropTarget;
class LayoutSupport;
class Memoable;

/// What the drop rules know of the running drag: the dragged item's internal data and the
/// element the drag started on (the drag handle; null for an external drag or without one).
struct DropDragContext {
    boost::any internalData;
    LayoutSupport* dragHandle = nullptr;
    /// The id of the source the target sees dragging (`DropSourceId`); -1000 for none.
    int sourceId = -1000;

    /// The context of the drag the target serves; empty without a target.
    static DropDragContext of(DropTarget* target);

    /// The entity the internal data refers to (a weak reference to a `Memoable`); null when the
    /// data is missing, of another type, or the entity is gone.
    std::shared_ptr<Memoable> lockMemoable() const;
};
