#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class AIDialogManagerActionObserveable;

/// The argument of every slot of the AI dialogs panel: the panel's signal object.
struct AIDialogManagerActionSlotData {
    AIDialogManagerActionObserveable* source = nullptr;
};

/// The announcements of the AI dialogs panel: one signal per `AIDialogManagerAction` value. Slots
/// run in connection order, synchronously, on the main thread.
class AIDialogManagerActionObserveable
    : public RegistryActionObserveable<AIDialogManagerAction, AIDialogManagerActionSlotData> {
public:
    AIDialogManagerActionObserveable();
    ~AIDialogManagerActionObserveable() override;

    /// Whether the slots let the announcement run to its end (NEXT_SLOT).
    bool notifyAIDialogManagerAction(AIDialogManagerAction action);

    template <typename T>
    boost::signals2::connection
    connectAIDialogManagerAction(AIDialogManagerAction action,
                                 SlotResult (T::*slot)(AIDialogManagerActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
    template <typename T>
    void disconnectAIDialogManagerAction(AIDialogManagerAction action,
                                         SlotResult (T::*slot)(AIDialogManagerActionSlotData),
                                         T* object)
    {
        disconnect(action, slot, object);
    }
};
