#pragma once

#include "files/FileHistoryActionObserveable.h"

#include <wx/filehistory.h>

#include <list>

/// The recent projects: at most four paths, newest first, kept in step in three places: this
/// list (the GUI library's most-recently-used list, which also fills the registered menus with
/// ids from `wxID_FILE1`), the preferences "LAST_PROJECT_01" to "LAST_PROJECT_04" (which carry it
/// to the next run) and the desktop's recently-used list. Every change is announced as
/// `CHANGED`. Paths are not tested for existence; a path whose file is gone stays in the list
/// and the preferences but is not given to the desktop.
///
/// One instance, created on the first `getInstance` (filled from the preferences then) and never
/// destroyed. Main thread only.
class FileHistory : public wxFileHistory, public FileHistoryActionObserveable {
public:
    static FileHistory* getInstance();

    /// Puts the path at the front (moving it there when it is in the list, dropping the oldest
    /// when four are held), writes the preferences, gives it to the desktop's list and notifies
    /// once.
    void add(const wxString& path);
    /// Empties the list and this program's entries of the desktop's list; when the list held
    /// entries, also empties the preferences and notifies once.
    void clear();
    /// Copies of the paths, newest first.
    std::list<wxString> getFiles() const;
    /// Replaces the list by the paths of the four slots (slot 1 newest; empty slots skipped) and
    /// rebuilds the desktop's list from them; notifies once when the list held or got entries.
    void syncFromPreferences();
    /// Writes the list into the four slots, the rest empty.
    void syncToPreferences();

    /// Keeps the toolkit-neutral behaviour of the list: the desktop's list is fed by `add` alone,
    /// which gives it only files that exist.
    void AddFileToHistory(const wxString& file) override;

protected:
    /// For tests: a list apart from the process-wide one.
    FileHistory();

private:
    void removeAll();

    int m_slotCount;
};
