#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <atomic>

/// The slot data of the transcription service client's events.
struct Q7XEventSlotData {
    Q7XEvent event;
};

/// The client's event signals, one per `Q7XEvent` value. Slots run on the notifying thread,
/// which is the main thread for LOGGED_IN and LOGGED_OUT. Listeners disconnect the same members
/// before they die.
class Q7XEventObserveable : public RegistryActionObserveable<Q7XEvent, Q7XEventSlotData> {
public:
    Q7XEventObserveable();

    template <typename T>
    boost::signals2::connection connectQ7XEvent(Q7XEvent event,
                                                SlotResult (T::*slot)(Q7XEventSlotData), T* object)
    {
        return connect(event, slot, object);
    }

    template <typename T>
    void disconnectQ7XEvent(Q7XEvent event, SlotResult (T::*slot)(Q7XEventSlotData), T* object)
    {
        disconnect(event, slot, object);
    }

    SlotResult notifyQ7XEvent(Q7XEvent event) { return notify(event, Q7XEventSlotData{event}); }
};

/// The process-wide client of the online transcription service. So far it holds the login
/// state only: nobody is logged in until the account flow reports a login through
/// `setLoggedIn`, which notifies LOGGED_IN or LOGGED_OUT on a change.
class Q7XClient : public Q7XEventObserveable {
public:
    /// The single client, created on first use; never destroyed.
    static Q7XClient* getInstance();

    bool isLoggedIn() const { return m_loggedIn; }

    /// Main thread only: the slots of LOGGED_IN and LOGGED_OUT update windows.
    void setLoggedIn(bool loggedIn);
    /// Logs the user out (LOGGED_OUT when someone was logged in). Main thread only.
    void logout() { setLoggedIn(false); }

protected:
    Q7XClient() = default;

private:
    std::atomic<bool> m_loggedIn{false};
};
