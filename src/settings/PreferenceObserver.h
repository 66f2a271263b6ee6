#pragma once

#include <wx/string.h>

/// Told of every event of the preference keys it registered for (`PreferenceManager`).
class PreferenceObserver {
public:
    /// The numbers are fixed; observers may compare them. 3 is not used.
    enum PreferenceEventType {
        REMOVED = 0,
        DISABLED = 1,
        ENABLED = 2,
        CHANGED = 4,
    };

    virtual ~PreferenceObserver() = default;

    /// Called on the thread that made the change, with the new value already stored. May
    /// register or deregister observers of the same store.
    virtual void onPreferenceEvent(wxString key, PreferenceEventType type) = 0;
};
