#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class ScrollPanelWindowActionObserveable;

/// The argument of every scroll-panel slot: the window that notifies.
struct ScrollPanelWindowActionSlotData {
    ScrollPanelWindowActionObserveable* source = nullptr;
};

/// The notifications of a scroll panel's content window: `SCROLLED` after every scroll the
/// window performs, synchronously on the main thread, slots in connection order.
class ScrollPanelWindowActionObserveable
    : public RegistryActionObserveable<ScrollPanelWindowAction, ScrollPanelWindowActionSlotData> {
public:
    ScrollPanelWindowActionObserveable();
    ~ScrollPanelWindowActionObserveable() override;

    virtual void notifyScrollPanelWindowAction(ScrollPanelWindowAction action);

    /// Connects `slot` of `object`; the object must outlive this one or disconnect first.
    template <typename T>
    boost::signals2::connection
    connectScrollPanelWindowAction(ScrollPanelWindowAction action,
                                   SlotResult (T::*slot)(ScrollPanelWindowActionSlotData),
                                   T* object)
    {
        return connect(action, slot, object);
    }
};
