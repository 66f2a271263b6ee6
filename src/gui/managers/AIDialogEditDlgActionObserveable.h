#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class AIDialogEditDlgActionObserveable;

/// The argument of every slot of the AI dialog's edit dialog: the dialog that notifies.
struct AIDialogEditDlgActionSlotData {
    AIDialogEditDlgActionObserveable* source = nullptr;
};

/// The notifications of the AI dialog's edit dialog, one signal per `AIDialogEditDlgAction`:
/// `JUMP_TO_AI_DIALOG` after an OK of a dialog opened with the jump flag, after the rename.
/// Slots run synchronously, in connection order, on the main thread.
class AIDialogEditDlgActionObserveable
    : public RegistryActionObserveable<AIDialogEditDlgAction, AIDialogEditDlgActionSlotData> {
public:
    AIDialogEditDlgActionObserveable();
    ~AIDialogEditDlgActionObserveable() override;

    void notifyAIDialogEditDlgAction(AIDialogEditDlgAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection
    connectAIDialogEditDlgAction(AIDialogEditDlgAction action,
                                 SlotResult (T::*slot)(AIDialogEditDlgActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
};
