#pragma once

#include <wx/string.h>

#include <vector>

class PreferenceManager;

/// The preference slots that carry the recent projects from one run to the next:
/// "LAST_PROJECT_01" (newest) to "LAST_PROJECT_04", each a full path or empty.
class FileHistorySlots {
public:
    FileHistorySlots() = delete;

    static constexpr int SLOT_COUNT = 4;

    /// The key of slot `n` (1 to 4): "LAST_PROJECT_0" followed by n.
    static wxString slotKey(int n);
    /// The values of slots 1 to 4 in order, empty ones included.
    static std::vector<wxString> readSlots(const PreferenceManager& prefs);
    /// Stores `paths[i]` in slot i + 1 and the empty text in the slots beyond the list; paths
    /// beyond slot 4 are ignored. Only changed values are stored (and saved) by the store.
    static void writeSlots(PreferenceManager& prefs, const std::vector<wxString>& paths);
};
