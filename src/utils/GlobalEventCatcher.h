#pragma once

class wxEvent;

/// An object that sees events before the GUI library dispatches them, for the event types it
/// registered with `GlobalEventManager`. Destroying a catcher removes it from every type's list,
/// so it is never called afterwards (also not later in a pass that is running).
class GlobalEventCatcher {
public:
    virtual ~GlobalEventCatcher();

    /// Called on the main thread for each event of a registered type. True lets the event go on
    /// to the next catcher and then to normal processing; false consumes it. May register,
    /// deregister or destroy catchers, itself included.
    virtual bool handleEvent(wxEvent& event) = 0;
};
