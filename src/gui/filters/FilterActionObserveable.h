/*
 * Defines the signals a filter sends and the argument records their slots receive. A notify method
 * wraps `this` as `source` and hands it to the inherited `notify`; a receiver casts `source` to
 * the filter interface it needs. General actions and per-kind selection changes are separate
 * classes, so a filter inherits just the kinds it announces. The kind classes come from one macro,
 * whose pasted names must match the enums and records they use.
 */
#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

// The records below point to these classes and the classes take the records as template arguments,
// so the names have to be declared first.
class FilterActionObserveable;
class TextFilterActionObserveable;
class CodeFilterActionObserveable;
class GroupFilterActionObserveable;
class AIDialogFilterActionObserveable;

/// The argument of every filter slot: the sending filter's signal object; listeners reach the
/// filter's other faces from it by a cross-cast.
struct FilterActionSlotData {
    // Not owned, and null unless set; a `dynamic_cast` of null gives null, so the controllers'
    // check of the cast result covers both a missing source and a filter without the wanted
    // interface.
    FilterActionObserveable* source = nullptr;
};
// A separate record type per kind lets the compiler reject a slot that is connected to another
// kind's signal.
struct TextFilterActionSlotData {
    TextFilterActionObserveable* source = nullptr;
};
struct CodeFilterActionSlotData {
    CodeFilterActionObserveable* source = nullptr;
};
struct GroupFilterActionSlotData {
    GroupFilterActionObserveable* source = nullptr;
};
struct AIDialogFilterActionSlotData {
    AIDialogFilterActionObserveable* source = nullptr;
};

/// A filter's announcements: FILTER_CHANGED when its criteria changed, ACTIVATE and DEACTIVATE
/// when its view is shown or left. Synchronous, main thread only.
class FilterActionObserveable
    : public RegistryActionObserveable<FilterAction, FilterActionSlotData> {
public:
    FilterActionObserveable() : RegistryActionObserveable<FilterAction, FilterActionSlotData>(3) {}
    ~FilterActionObserveable() override = default;

    // Needs a name of its own: a filter that also derives from a kind's signal class inherits two
    // `notify` functions, and an unqualified call there would be ambiguous.
    virtual void notifyFilterAction(FilterAction action)
    {
        notify(action, FilterActionSlotData{this});
    }

    // The receiver is passed as a plain pointer, so its ownership stays with the caller.
    template <typename T>
    boost::signals2::connection
    connectFilterAction(FilterAction action, SlotResult (T::*slot)(FilterActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
    template <typename T>
    void disconnectFilterAction(FilterAction action, SlotResult (T::*slot)(FilterActionSlotData),
                                T* object)
    {
        disconnect(action, slot, object);
    }
};

/// The selection signal of one item kind (value 0 of each): sent whenever the filter's items of
/// that kind changed, so that the side panel of the kind follows.
#define Q7_FILTER_KIND_OBSERVEABLE(Kind)                                                           \
    class Kind##FilterActionObserveable                                                            \
        : public RegistryActionObserveable<Kind##FilterAction, Kind##FilterActionSlotData> {       \
    public:                                                                                        \
        Kind##FilterActionObserveable()                                                            \
            : RegistryActionObserveable<Kind##FilterAction, Kind##FilterActionSlotData>(1)         \
        {                                                                                          \
        }                                                                                          \
        ~Kind##FilterActionObserveable() override = default;                                       \
        virtual void notify##Kind##FilterAction(Kind##FilterAction action)                         \
        {                                                                                          \
            notify(action, Kind##FilterActionSlotData{this});                                      \
        }                                                                                          \
        template <typename T>                                                                      \
        boost::signals2::connection                                                                \
            connect##Kind##FilterAction(Kind##FilterAction action,                                 \
                                        SlotResult (T::*slot)(Kind##FilterActionSlotData),         \
                                        T* object)                                                 \
        {                                                                                          \
            return connect(action, slot, object);                                                  \
        }                                                                                          \
    };

// `Text` yields TextFilterActionObserveable with notifyTextFilterAction and
// connectTextFilterAction, built on TextFilterAction and TextFilterActionSlotData. A new kind
// needs that enum, that record and the forward declaration in place before its line here.
Q7_FILTER_KIND_OBSERVEABLE(Text)
Q7_FILTER_KIND_OBSERVEABLE(Code)
Q7_FILTER_KIND_OBSERVEABLE(Group)
Q7_FILTER_KIND_OBSERVEABLE(AIDialog)

#undef Q7_FILTER_KIND_OBSERVEABLE
