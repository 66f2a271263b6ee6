#pragma once

#include <wx/string.h>

/// "HH:MM:SS" of a time in milliseconds: hours not wrapped (100:00:00), every part truncated.
inline wxString mediaTimeToString(long ms)
{
    const long seconds = ms / 1000;
    return wxString::Format("%02ld:%02ld:%02ld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}
