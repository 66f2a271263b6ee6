#pragma once

#include <cstdint>

/// The pages of the preference dialog; the number is also the page's key in the dialog's book
/// and navigation. 0 to 7 are the program settings, 8 to 13 the account of the online service
/// (10 and 11 belong to the transcription service alone).
enum class PreferencePage : std::uint8_t {
    VIEW = 0,
    AI_FUNCTIONS = 1,
    TRANSCRIPTION = 2,
    HOTKEYS = 3,
    IMPORT_EXPORT = 4,
    AUTOSAVE = 5,
    LANGUAGE = 6,
    INFO = 7,
    ACCOUNT_ADDRESS = 8,
    AVV = 9,
    QUOTA = 10,
    BOOKINGS = 11,
    CHANGE_PASSWORD = 12,
    CANCELLATION = 13,
};
