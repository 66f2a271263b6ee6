#pragma once

/// The window id of the main window; windows of every layer find it with
/// `wxWindow::FindWindowById` (cursors, dialog parents, the busy lock, the drag image).
inline constexpr int MAIN_WINDOW_ID = 100;
