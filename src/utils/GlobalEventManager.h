#pragma once

#include <cstddef>
#include <functional>

class GlobalEventCatcher;
class wxEvent;
class wxObject;
class wxWindow;

/// The process-wide registry of global event catchers, per event type. The application's event
/// filter hands every event to `handleEvent` before normal dispatch; the catchers of the event's
/// type see it in their order and any of them can consume it.
///
/// Order within a type: catchers registered with the put-first flag, newest first, then the
/// appended ones, oldest first. The registry does not own the catchers. Main thread only; no
/// lock.
class GlobalEventManager {
public:
    GlobalEventManager() = delete;

    /// Whether the object of an event is a window lying outside `limit` (neither `limit` nor
    /// inside it). The application sets its test at start-up; without one no object counts as
    /// a window, so a limit never rejects anything. The setter hands back the test it replaced.
    using OutsideLimitTest = std::function<bool(wxWindow* limit, wxObject* eventObject)>;
    static OutsideLimitTest setOutsideLimitTest(OutsideLimitTest test);

    /// Adds `catcher` for `eventType`: at the front with `putFirst`, else at the back. A catcher
    /// already registered for the type keeps its place.
    static void registerCatcher(GlobalEventCatcher* catcher, int eventType, bool putFirst);
    /// Removes `catcher` from the type's list; nothing happens when it is not there.
    static void deregisterCatcher(GlobalEventCatcher* catcher, int eventType);
    /// Removes `catcher` from the lists of all types.
    static void deregisterCatcher(GlobalEventCatcher* catcher);
    /// The number of registrations over all types (diagnostic).
    static std::size_t size();

    /// Offers `event` to the catchers of its type. False when a catcher consumed it, or when
    /// `limit` is given, the type has catchers and the event's object is a window outside
    /// `limit` (no catcher is called then); true otherwise. Each catcher is called at most once
    /// per event, also when catchers register, deregister or die during the pass: one removed
    /// before its turn is not called, one added during the pass (at either end) is.
    static bool handleEvent(wxEvent& event, wxWindow* limit);
};
