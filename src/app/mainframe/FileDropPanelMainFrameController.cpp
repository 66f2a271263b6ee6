/*
 * Turns a drop on the panel into a deferred opening of the files. The constructor subscribes to
 * the panel, and the slot takes the names, empties the panel and posts the opening to the window.
 */
#include "app/mainframe/FileDropPanelMainFrameController.h"

#include "app/MainWindowLink.h"
#include "gui/frame/FileDropPanel.h"

#include <wx/window.h>

FileDropPanelMainFrameController::FileDropPanelMainFrameController(FileDropPanel& dropPanel,
                                                                   MainWindowLink& mainWindow,
                                                                   wxWindow& window)
    : m_dropPanel(dropPanel), m_mainWindow(mainWindow), m_window(window)
{
    // The scoped connection ends with this object, so the panel cannot call a destroyed
    // controller.
    m_connection = m_dropPanel.connectFileDropPanelAction(
        FileDropPanelAction::FILES_DROPPED, &FileDropPanelMainFrameController::onFilesDropped,
        this);
}

SlotResult FileDropPanelMainFrameController::onFilesDropped(FileDropPanelActionSlotData)
{
    const wxArrayString names = m_dropPanel.getFileNames();
    // The names were copied first, because this empties the panel.
    m_dropPanel.reset();
    if (!names.empty()) {
        // The window's deferred call dies with the window, the link with it.
        MainWindowLink* mainWindow = &m_mainWindow;
        m_window.CallAfter([mainWindow, names] { mainWindow->open(names); });
    }
    return SlotResult::NEXT_SLOT;
}
