#pragma once

/// Connects the GUI toolkit library to the libraries below it: the hotkey table gets the
/// platform layer of system-wide hotkeys for this display (`GlobalHotkeys::createPlatform`).
/// Idle and update events go only to the windows that ask for them (the extra styles
/// `wxWS_EX_PROCESS_IDLE` and `wxWS_EX_PROCESS_UI_UPDATES`): a window that binds either sets
/// its style.
///
/// Called once at start-up by the application and by the main of every test program that links
/// this library, after the GUI library was initialised; calling it again replaces the platform
/// layer by a new one. Main thread only.
void installGuiKit();
