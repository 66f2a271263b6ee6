#pragma once

#include "settings/PreferenceObserver.h"
#include "utils/GlobalEventCatcher.h"
#include "utils/RegistryActionObserveable.h"

#include <boost/signals2/connection.hpp>
#include <wx/menu.h>

class EditTarget;
struct FileHistoryActionSlotData;

/// The main window's menu bar: File (about, preferences, new, open, recent projects, merge,
/// save, save as, the text commands and exit) and Edit (undo, redo, cut, the copy variants,
/// paste, select all). The entries carry the command ids the main window dispatches; the bar
/// runs no command itself.
///
/// Accelerators follow the user's hotkeys and the copy-type preference at once; the recent
/// projects submenu is kept by `FileHistory`; the Edit entries are enabled each time the Edit
/// menu opens, from the command stack, the active editor (`EditTarget`) and the clipboard, and
/// also when a key that one of them shows is pressed, so that its accelerator reaches the
/// command exactly when the opened menu would offer it. Main thread only.
class MainMenu : public wxMenuBar, public PreferenceObserver, public GlobalEventCatcher {
public:
    /// The command id of the exit entry (the system's quit command).
    static constexpr int ID_EXIT = wxID_EXIT;

    /// `editTarget` (not owned) must outlive the menu bar.
    explicit MainMenu(const EditTarget& editTarget);
    ~MainMenu() override;
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    /// Rebuilds every accelerator label, whatever the key and the event type.
    void onPreferenceEvent(wxString key, PreferenceEventType type) override;
    /// The key-down catcher: the key of an Edit entry refreshes the Edit entries before the
    /// focused window and the accelerators see it. Never consumes the event.
    bool handleEvent(wxEvent& event) override;

    /// The active editor's link now (not owned; must outlive the menu bar or be replaced).
    void setEditTarget(const EditTarget& editTarget) { m_editTarget = &editTarget; }

    /// Sets the enabled state of the Edit entries as they are now (what opening the Edit menu
    /// does).
    void refreshEditMenu();

    wxMenu* getFileMenu() const { return m_fileMenu; }
    wxMenu* getEditMenu() const { return m_editMenu; }
    wxMenu* getRecentProjectsMenu() const { return m_recentProjectsMenu; }
    wxMenuItem* getRecentProjectsItem() const { return m_recentProjectsItem; }

    /// The label an accelerator parser of the GUI library reads, made from a readable key label:
    /// "Cmd" and the German "Strg" become "Ctrl", "Umschalt" "Shift", "Entf" "Del" and
    /// "Leertaste" "Space".
    static wxString toAcceleratorLabel(const wxString& keyLabel);

private:
    void createAndAppendFileMenu();
    void createAndAppendEditMenu();
    void updateMenuItemHotkeys() const;
    void updateMenuItemHotkey(wxMenu* menu, int id, const wxString& textKey,
                              const wxString& keyId) const;
    void connectComponents();
    SlotResult onFileHistoryChanged(FileHistoryActionSlotData data);
    void onMenuOpen(wxMenuEvent& event);

    const EditTarget* m_editTarget;
    wxMenu* m_fileMenu = nullptr;
    wxMenu* m_editMenu = nullptr;
    wxMenu* m_recentProjectsMenu = nullptr;
    wxMenuItem* m_recentProjectsItem = nullptr;
    boost::signals2::scoped_connection m_fileHistoryConnection;
};
