#pragma once

#include "utils/RegistryActionObserveable.h"

class TableActionObserveable;

/// What an analysis table announces: a value cell was clicked (and pinned).
enum class TableAction : int { CLICKED_ON_CELL = 0 };

/// The argument of every table slot: the sending table's signal object.
struct TableActionSlotData {
    TableActionObserveable* source = nullptr;
};

/// The signal of an analysis table. Synchronous, main thread only.
class TableActionObserveable : public RegistryActionObserveable<TableAction, TableActionSlotData> {
public:
    TableActionObserveable() : RegistryActionObserveable<TableAction, TableActionSlotData>(1) {}
    ~TableActionObserveable() override = default;

    virtual SlotResult notifyTableAction(TableAction action)
    {
        return notify(action, TableActionSlotData{this});
    }

    template <typename T>
    boost::signals2::connection
    connectTableAction(TableAction action, SlotResult (T::*slot)(TableActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
    template <typename T>
    void disconnectTableAction(TableAction action, SlotResult (T::*slot)(TableActionSlotData),
                               T* object)
    {
        disconnect(action, slot, object);
    }
};
