#pragma once

#include "utils/RegistryActionObserveable.h"

#include <boost/signals2/connection.hpp>

class FileDropPanel;
class MainWindowLink;
class wxWindow;
struct FileDropPanelActionSlotData;

/// Hands files dropped on the main window to its opening by kind (`MainWindowLink::open`) and
/// empties the drop target's names. The opening runs once the drop handling has returned, so
/// the dialogs it may show never run inside the desktop's drag-and-drop exchange. Main thread
/// only; lives no longer than the window.
class FileDropPanelMainFrameController {
public:
    /// `dropPanel` and `mainWindow` are not owned; `window` is the window the opening is posted
    /// to (the main window).
    FileDropPanelMainFrameController(FileDropPanel& dropPanel, MainWindowLink& mainWindow,
                                     wxWindow& window);
    FileDropPanelMainFrameController(const FileDropPanelMainFrameController&) = delete;
    FileDropPanelMainFrameController& operator=(const FileDropPanelMainFrameController&) = delete;

private:
    SlotResult onFilesDropped(FileDropPanelActionSlotData data);

    FileDropPanel& m_dropPanel;
    MainWindowLink& m_mainWindow;
    wxWindow& m_window;
    boost::signals2::scoped_connection m_connection;
};
