#pragma once

#include "gui/preferences/PreferencePage.h"

/// A program settings page of the preference dialog and the name its picture takes.
struct NamedPreferencePage {
    PreferencePage page;
    const char* name;
};

/// The program settings pages (not the online account's), in the order of the navigation.
inline constexpr NamedPreferencePage PROGRAM_PREFERENCE_PAGES[] = {
    {PreferencePage::VIEW, "view"},
    {PreferencePage::AI_FUNCTIONS, "ai"},
    {PreferencePage::TRANSCRIPTION, "transcription"},
    {PreferencePage::HOTKEYS, "hotkeys"},
    {PreferencePage::IMPORT_EXPORT, "import-export"},
    {PreferencePage::AUTOSAVE, "autosave"},
    {PreferencePage::LANGUAGE, "language"},
    {PreferencePage::INFO, "info"}};
