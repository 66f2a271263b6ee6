#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class EditorActionObserveable;

/// The argument of every editor slot: the editor that announces.
struct EditorActionSlotData {
    EditorActionObserveable* source = nullptr;
};

/// The announcements of an editor: one signal per `EditorAction` value (25), created empty.
/// Slots run in connection order on the main thread; the first slot that does not answer
/// NEXT_SLOT ends the handling.
class EditorActionObserveable
    : public RegistryActionObserveable<EditorAction, EditorActionSlotData> {
public:
    /// The number of `EditorAction` values.
    static constexpr int ACTION_COUNT = 25;

    EditorActionObserveable();
    ~EditorActionObserveable() override;

    /// Runs the slots of `action` with this object as slot data; the combined answer.
    SlotResult notifyEditorActionPlain(EditorAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T, typename Owner>
    boost::signals2::connection connectEditorAction(EditorAction action,
                                                    SlotResult (Owner::*slot)(EditorActionSlotData),
                                                    T* object)
    {
        return connect(action, slot, object);
    }
};
