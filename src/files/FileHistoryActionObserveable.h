#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class FileHistoryActionObserveable;

/// The argument of every recent-files slot: the list that notifies.
struct FileHistoryActionSlotData {
    FileHistoryActionObserveable* source = nullptr;
};

/// The notifications of the recent-files list: one signal per `FileHistoryAction` value (only
/// `CHANGED`). Slots run in connection order on the notifying thread (the main thread); NEXT_SLOT
/// goes on, BREAK_HANDLING stops, RESTART_HANDLING starts again from the first slot.
class FileHistoryActionObserveable
    : public RegistryActionObserveable<FileHistoryAction, FileHistoryActionSlotData> {
public:
    FileHistoryActionObserveable();
    ~FileHistoryActionObserveable() override;

    /// Runs the slots of `action` with slot data pointing to this object.
    virtual void notifyFileHistoryAction(FileHistoryAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots. The observer must outlive
    /// the list or disconnect first (the program's observers stay connected until exit).
    template <typename T>
    boost::signals2::connection
    connectFileHistoryAction(FileHistoryAction action,
                             SlotResult (T::*slot)(FileHistoryActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
};
