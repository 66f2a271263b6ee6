#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class CodeManagerActionObserveable;

/// The argument of every code system slot: the panel's signal object.
struct CodeManagerActionSlotData {
    CodeManagerActionObserveable* source = nullptr;
};

/// The announcements of the code system panel: one signal per `CodeManagerAction` value. Slots
/// run in connection order, synchronously, on the main thread.
class CodeManagerActionObserveable
    : public RegistryActionObserveable<CodeManagerAction, CodeManagerActionSlotData> {
public:
    CodeManagerActionObserveable();
    ~CodeManagerActionObserveable() override;

    void notifyCodeManagerAction(CodeManagerAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection
    connectCodeManagerAction(CodeManagerAction action,
                             SlotResult (T::*slot)(CodeManagerActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
    template <typename T>
    void disconnectCodeManagerAction(CodeManagerAction action,
                                     SlotResult (T::*slot)(CodeManagerActionSlotData), T* object)
    {
        disconnect(action, slot, object);
    }
};
