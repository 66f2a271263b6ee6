#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class ToolBarActionObserveable;

/// The argument of every tool-bar slot: the tool bar that notifies (cast back to `ToolBar` to
/// read its state).
struct ToolBarActionSlotData {
    ToolBarActionObserveable* source = nullptr;
};

/// The signals of a tool bar, one per `ToolBarAction`: the three toggles and a change of the
/// icon widths. Slots run in connection order on the main thread.
class ToolBarActionObserveable
    : public RegistryActionObserveable<ToolBarAction, ToolBarActionSlotData> {
public:
    ToolBarActionObserveable();
    ~ToolBarActionObserveable() override;

    /// Runs the slots of `action` with slot data pointing to this object.
    virtual void notifyToolBarAction(ToolBarAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection connectToolBarAction(ToolBarAction action,
                                                     SlotResult (T::*slot)(ToolBarActionSlotData),
                                                     T* object)
    {
        return connect(action, slot, object);
    }
};
