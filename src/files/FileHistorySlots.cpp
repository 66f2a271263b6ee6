/*
 * Moves the recent project paths between a list and numbered preference slots, which count from 1
 * while the list counts from 0.
 */
#include "files/FileHistorySlots.h"

#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

wxString FileHistorySlots::slotKey(int n)
{
    return PREFID_LAST_PROJECT_PREFIX + wxString::Format("%i", n);
}

std::vector<wxString> FileHistorySlots::readSlots(const PreferenceManager& prefs)
{
    std::vector<wxString> values;
    for (int n = 1; n <= SLOT_COUNT; ++n) {
        values.push_back(prefs.GetPref(slotKey(n)));
    }
    return values;
}

void FileHistorySlots::writeSlots(PreferenceManager& prefs, const std::vector<wxString>& paths)
{
    for (int n = 1; n <= SLOT_COUNT; ++n) {
        const std::size_t index = static_cast<std::size_t>(n - 1);
        // With two paths, slots 3 and 4 are emptied, so entries of a longer earlier list do not
        // linger.
        prefs.ChangePref(slotKey(n), index < paths.size() ? paths[index] : wxString());
    }
}
