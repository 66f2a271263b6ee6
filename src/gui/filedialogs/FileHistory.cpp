#include "gui/filedialogs/FileHistory.h"

#include "files/FileHistorySlots.h"
#include "gui/filedialogs/RecentDocuments.h"
#include "settings/PreferenceManager.h"

#include <vector>

FileHistory::FileHistory()
    : wxFileHistory(FileHistorySlots::SLOT_COUNT, wxID_FILE1),
      m_slotCount(FileHistorySlots::SLOT_COUNT)
{
}

FileHistory* FileHistory::getInstance()
{
    static FileHistory* const INSTANCE = [] {
        auto* history = new FileHistory();
        history->syncFromPreferences();
        return history;
    }();
    return INSTANCE;
}

void FileHistory::AddFileToHistory(const wxString& file)
{
    wxFileHistoryBase::AddFileToHistory(file);
}

void FileHistory::removeAll()
{
    while (GetCount() > 0) {
        RemoveFileFromHistory(0);
    }
}

void FileHistory::add(const wxString& path)
{
    AddFileToHistory(path);
    syncToPreferences();
    AddToSystemRecentDocuments(path);
    notifyFileHistoryAction(FileHistoryAction::CHANGED);
}

void FileHistory::clear()
{
    const bool hadEntries = GetCount() > 0;
    removeAll();
    ClearSystemRecentDocuments();
    if (hadEntries) {
        syncToPreferences();
        notifyFileHistoryAction(FileHistoryAction::CHANGED);
    }
}

std::list<wxString> FileHistory::getFiles() const
{
    std::list<wxString> files;
    for (size_t i = 0; i < GetCount(); ++i) {
        files.push_back(GetHistoryFile(i));
    }
    return files;
}

void FileHistory::syncFromPreferences()
{
    const bool hadEntries = GetCount() > 0;
    removeAll();
    ClearSystemRecentDocuments();
    bool added = false;
    if (mainPrefs) {
        const std::vector<wxString> slots = FileHistorySlots::readSlots(*mainPrefs);
        for (int n = m_slotCount; n >= 1; --n) {
            const wxString& path = slots[static_cast<std::size_t>(n - 1)];
            if (!path.empty()) {
                AddFileToHistory(path);
                AddToSystemRecentDocuments(path);
                added = true;
            }
        }
    }
    if (hadEntries || added) {
        notifyFileHistoryAction(FileHistoryAction::CHANGED);
    }
}

void FileHistory::syncToPreferences()
{
    if (!mainPrefs) {
        return;
    }
    const std::list<wxString> files = getFiles();
    FileHistorySlots::writeSlots(*mainPrefs, std::vector<wxString>(files.begin(), files.end()));
}
