#pragma once

#include "gui/scaling/MainFrameActionSlotData.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

/// The main window's notifications, one signal per `MainFrameAction` value: the project path
/// changed (after a save, a load or the window's construction), changed after a crash recovery,
/// the window's size changed, its display resolution changed. Slots run synchronously in
/// connection order on the notifying thread, always the main thread.
class MainFrameActionObserveable
    : public RegistryActionObserveable<MainFrameAction, MainFrameActionSlotData> {
public:
    MainFrameActionObserveable();
    ~MainFrameActionObserveable() override;

    /// Runs the slots of `action` with slot data pointing to this object.
    void notifyMainFrameAction(MainFrameAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots. The listener disconnects
    /// before it dies unless it outlives the main window.
    template <typename T>
    boost::signals2::connection
    connectMainFrameAction(MainFrameAction action, SlotResult (T::*slot)(MainFrameActionSlotData),
                           T* object)
    {
        return connect(action, slot, object);
    }
};
