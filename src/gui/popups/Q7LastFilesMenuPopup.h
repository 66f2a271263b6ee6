#pragma once

#include "files/FileHistoryActionObserveable.h"
#include "gui/popups/Q7MenuPopup.h"

#include <boost/signals2/connection.hpp>

#include <list>

class FileHistory;

/// A popup menu that lists the recent projects among rows of the owner's own, optionally with a
/// "CLEAR_LIST" row that empties the history. It follows the history: every change rebuilds the
/// file rows at once, also while the menu is closed. Choosing a file row closes the menu and
/// queues a `wxEVT_BUTTON` whose id is the menu's own window id and whose string is the full
/// path; every other row posts its own id. The "CLEAR_LIST" row posts 254 and then empties the
/// history.
///
/// The ids 253 to 256 are the menu's own and must not be used for the owner's rows. Calling
/// order: `create`, `setFilesAtFirst` when the files go last, the owner's rows, `updatePaths`
/// once. Main thread only.
class Q7LastFilesMenuPopup : public Q7MenuPopup {
public:
    static constexpr int FILE_ROW_ID = 253;
    static constexpr int CLEAR_ROW_ID = 254;
    static constexpr int CLEAR_SEPARATOR_ID = 255;
    static constexpr int BLOCK_SEPARATOR_ID = 256;

    /// Builds the menu with the window id `id`, follows `history` (the program's when null) until
    /// the menu is destroyed; with `withClearEntry`, choosing "CLEAR_LIST" empties the history.
    static Q7LastFilesMenuPopup* create(wxTopLevelWindow* parent, wxEvtHandler* eventHandler,
                                        int id, wxString preferencePrefix, bool withClearEntry,
                                        FileHistory* history = nullptr);

    Q7LastFilesMenuPopup(wxTopLevelWindow* parent, wxEvtHandler* eventHandler, int id,
                         wxString preferencePrefix, bool withClearEntry,
                         FileHistory* history = nullptr);
    ~Q7LastFilesMenuPopup() override;

    /// Whether the file rows go before the owner's rows (the default) or behind them; takes
    /// effect at the next `updatePaths`.
    void setFilesAtFirst(bool filesAtFirst) { m_filesAtFirst = filesAtFirst; }
    /// Reads the history and rebuilds the file block.
    void updatePaths();
    /// Empties the history (which rebuilds the menu through its notification).
    void clear();

    const std::list<wxString>& getPaths() const { return m_paths; }
    const wxString& getPreferencePrefix() const { return m_preferencePrefix; }

    /// The path as shown: whole up to 80 characters; otherwise the folder cut to 49 characters
    /// and "…" when longer than 50, and the separator with the file name cut to 29 characters and
    /// "…" when longer than 30.
    static wxString trimPath(const wxString& path);

protected:
    void executeMenuItem(Painted* row) override;

private:
    SlotResult onFileHistoryChanged(FileHistoryActionSlotData data);
    void onClear(wxCommandEvent& event);
    void clearFileMenuItems();
    void updatePathsInMenu();
    PaintedOption* createFileRow(const wxString& path);
    /// The full path of a file row; empty for any other element.
    static wxString pathOf(Painted* row);

    FileHistory* m_history;
    wxString m_preferencePrefix;
    std::list<wxString> m_paths;
    bool m_withClearEntry;
    bool m_filesAtFirst = true;
    boost::signals2::scoped_connection m_historyConnection;
};
