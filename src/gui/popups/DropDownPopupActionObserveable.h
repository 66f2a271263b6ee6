#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class DropDownPopupActionObserveable;

/// The argument of every drop-down popup slot: the popup that notifies.
struct DropDownPopupActionSlotData {
    DropDownPopupActionObserveable* source = nullptr;
};

/// The notifications of a drop-down popup, synchronous on the main thread, slots in connection
/// order: `SOFT_SELECT` when keyboard navigation or type-ahead moved the selection (shown, not
/// taken), `HARD_SELECT` when a click chose an option (to be committed).
class DropDownPopupActionObserveable
    : public RegistryActionObserveable<DropDownPopupAction, DropDownPopupActionSlotData> {
public:
    DropDownPopupActionObserveable();
    ~DropDownPopupActionObserveable() override;

    virtual void notifyDropDownPopupAction(DropDownPopupAction action);

    /// Connects `slot` of `object`; the object must outlive this one or disconnect first.
    template <typename T>
    boost::signals2::connection
    connectDropDownPopupAction(DropDownPopupAction action,
                               SlotResult (T::*slot)(DropDownPopupActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
};
