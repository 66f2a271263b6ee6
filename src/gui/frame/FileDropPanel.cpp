/*
 * Stores the names of a drop first and announces them second, so a slot, which runs inside the
 * drop, can already read the new list from the drop target.
 */
#include "gui/frame/FileDropPanel.h"

FileDropPanelActionObserveable::FileDropPanelActionObserveable()
    : RegistryActionObserveable<FileDropPanelAction, FileDropPanelActionSlotData>(1)
{
}

FileDropPanelActionObserveable::~FileDropPanelActionObserveable() = default;

void FileDropPanelActionObserveable::notifyFileDropPanelAction(FileDropPanelAction action)
{
    notify(action, FileDropPanelActionSlotData{this});
}

FileDropPanel::FileDropPanel(wxWindow* window, int id) : m_window(window), m_id(id)
{
    runCreationSteps();
}

FileDropPanel::~FileDropPanel() = default;

bool FileDropPanel::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names)
{
    // Assignment replaces the list, so names left from an earlier drop never mix with the new
    // ones.
    data.fileNames = names;
    notifyFileDropPanelAction(FileDropPanelAction::FILES_DROPPED);
    return true;
}
