/*
 * Builds the File and Edit menus once, in the constructor, and afterwards only changes labels and
 * enabled states. One pass over the hotkeys writes the accelerators; it runs after both menus
 * exist and again at each preference event. The Edit states come from a second pass, which runs
 * when the Edit menu opens or when a key-down matches one of its hotkeys. The recent projects
 * submenu is lent to the file history until the destructor takes it back. Both passes find their
 * entries by command id, so the order of entries in a menu does not matter to them.
 */
#include "app/mainframe/MainMenu.h"

#include "app/mainframe/EditTarget.h"
#include "app/mainframe/MainCommandIds.h"
#include "app/mainframe/MainTexts.h"
#include "commands/CommandRegistry.h"
#include "gui/filedialogs/FileHistory.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventManager.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace {

/// One entry with a hotkey: its id, text key and hotkey id.
struct HotkeyEntry {
    int id;
    const char* textKey;
    // Points at one of the global key ids, also where the copy entries choose theirs at run time;
    // the entry owns nothing.
    const wxString* keyId;
};

/// The File entries that ask for a file first: like the other entries that open a dialog, their
/// labels end in an ellipsis, whether or not the language's text has one.
const int FILE_ENTRIES_OPENING_A_DIALOG[] = {MainCommandId::SAVE_AS, MainCommandId::IMPORT_TEXTS,
                                             MainCommandId::LOAD_MEDIA_FILE};

// Tests for the ellipsis before adding it, so "Save as" becomes "Save as…" and "Save as…" stays as
// it is. An id outside the list gets its text back unchanged, which lets updateMenuItemHotkey pass
// Edit ids through here too.
wxString fileEntryLabel(int id, const wxString& text)
{
    const wxString ellipsis = wxString::FromUTF8("\u2026");
    for (int opening : FILE_ENTRIES_OPENING_A_DIALOG) {
        if (opening == id && !text.EndsWith(ellipsis)) {
            return text + ellipsis;
        }
    }
    return text;
}

/// The hotkeys whose changes rebuild the labels.
const wxString* const OBSERVED_HOTKEYS[] = {
    &KEYID_COPY,    &KEYID_COPY_REFERENCE, &KEYID_COPY_WITH_REFERENCE,
    &KEYID_CUT,     &KEYID_LOAD,           &KEYID_NEW_TEXT,
    &KEYID_PASTE,   &KEYID_REDO,           &KEYID_SAVE,
    &KEYID_SAVE_AS, &KEYID_SELECT_ALL,     &KEYID_UNDO,
};

/// The hotkeys the Edit entries show as accelerators (both copy keys, whichever entry shows
/// which).
const wxString* const EDIT_ENTRY_HOTKEYS[] = {
    &KEYID_UNDO,           &KEYID_REDO,  &KEYID_CUT,        &KEYID_COPY, &KEYID_COPY_WITH_REFERENCE,
    &KEYID_COPY_REFERENCE, &KEYID_PASTE, &KEYID_SELECT_ALL,
};

// Edit entries start disabled because nothing is known yet about editor, selection or clipboard;
// refreshEditMenu sets the real state before they are first used.
void appendDisabled(wxMenu* menu, int id, const char* textKey)
{
    menu->Append(id, mainText(textKey));
    menu->Enable(id, false);
}

}  // namespace

// The order matters: the label pass dereferences both menu pointers, and the observers are
// connected last, so that no callback can meet a menu that is still null.
MainMenu::MainMenu(const EditTarget& editTarget) : m_editTarget(&editTarget)
{
    createAndAppendFileMenu();
    createAndAppendEditMenu();
    updateMenuItemHotkeys();
    connectComponents();
}

MainMenu::~MainMenu()
{
    // The managers hold plain pointers to this object, so each registration made in
    // connectComponents is taken back here. The file history connection needs no line: it is a
    // scoped connection and ends with its member.
    GlobalEventManager::deregisterCatcher(this);
    HotkeyManager::getInstance()->deregisterObserver(this);
    if (mainPrefs != nullptr) {
        mainPrefs->deregisterObserver(this);
    }
    FileHistory* history = FileHistory::getInstance();
    // Still valid here: the menus belong to the wxMenuBar base, whose destructor runs after this
    // body.
    history->RemoveMenu(m_recentProjectsMenu);
}

// Ownership moves along with the appending: the submenu goes to the File menu and the File menu to
// the bar. The member pointers only borrow them and must not be deleted.
void MainMenu::createAndAppendFileMenu()
{
    m_fileMenu = new wxMenu();
    m_fileMenu->Append(MainCommandId::ABOUT, mainText("ABOUT"));
    m_fileMenu->Append(MainCommandId::PREFERENCES, mainText("PREFERENCES"));
    m_fileMenu->Append(MainCommandId::NEW_PROJECT, mainText("NEW_PROJECT"));
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(MainCommandId::OPEN_PROJECT, mainText("OPEN_PROJECT"));
    m_recentProjectsMenu = new wxMenu();
    m_recentProjectsMenu->AppendSeparator();
    m_recentProjectsMenu->Append(MainCommandId::CLEAR_RECENT, mainText("CLEAR_LIST"));
    m_recentProjectsItem =
        m_fileMenu->AppendSubMenu(m_recentProjectsMenu, mainText("USED_PROJECTS"), wxString());
    m_fileMenu->Append(MainCommandId::MERGE_PROJECT, mainText("FUSION_PROJECT"));
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(MainCommandId::SAVE, mainText("HOTKEYLABEL_SAVE"));
    m_fileMenu->Append(MainCommandId::SAVE_AS,
                       fileEntryLabel(MainCommandId::SAVE_AS, mainText("HOTKEYLABEL_SAVEAS")));
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(MainCommandId::IMPORT_TEXTS,
                       fileEntryLabel(MainCommandId::IMPORT_TEXTS, mainText("IMPORT_TEXTS")));
    m_fileMenu->Append(MainCommandId::NEW_TEXT, mainText("NEW_TEXT"));
    m_fileMenu->Append(MainCommandId::LOAD_MEDIA_FILE,
                       fileEntryLabel(MainCommandId::LOAD_MEDIA_FILE, mainText("LOAD_MEDIA_FILE")));
    // No application menu on this desktop: the quit entry closes the File menu.
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(MainCommandId::EXIT, mainText("EXIT"));
    Append(m_fileMenu, mainText("MENU_FILE"));

    FileHistory* history = FileHistory::getInstance();
    history->UseMenu(m_recentProjectsMenu);
    history->AddFilesToMenu(m_recentProjectsMenu);
    // With a count of 0 the submenu would offer nothing but its clear entry, so the item that
    // opens it is disabled. onFileHistoryChanged repeats this test when the history changes.
    m_recentProjectsItem->Enable(history->GetCount() != 0);
}

void MainMenu::createAndAppendEditMenu()
{
    m_editMenu = new wxMenu();
    appendDisabled(m_editMenu, MainCommandId::UNDO, "UNDO");
    appendDisabled(m_editMenu, MainCommandId::REDO, "REDO");
    m_editMenu->AppendSeparator();
    appendDisabled(m_editMenu, MainCommandId::CUT, "HOTKEYLABEL_CUT");
    appendDisabled(m_editMenu, MainCommandId::COPY, "HOTKEYLABEL_COPY");
    appendDisabled(m_editMenu, MainCommandId::COPY_WITH_REFERENCE, "PREF_COPY_TYPE");
    appendDisabled(m_editMenu, MainCommandId::COPY_REFERENCE, "HOTKEYLABEL_COPY_REFERENCE");
    appendDisabled(m_editMenu, MainCommandId::PASTE, "HOTKEYLABEL_PASTE");
    m_editMenu->AppendSeparator();
    appendDisabled(m_editMenu, MainCommandId::SELECT_ALL, "HOTKEYLABEL_SELECT_ALL");
    Append(m_editMenu, mainText("EDIT"));
}

void MainMenu::updateMenuItemHotkeys() const
{
    // The two copy entries trade keys with this preference. When it is set, COPY shows KEYID_COPY
    // and COPY_WITH_REFERENCE shows KEYID_COPY_WITH_REFERENCE; when it is clear, or the
    // preferences do not exist yet, each shows the other's key.
    const bool copyWithReference = mainPrefs != nullptr && mainPrefs->GetPrefBool(PREFID_COPY_TYPE);
    // Bound as references, not copies, so that the addresses stored in the table below are those
    // of the global key ids.
    const wxString& copyKey = copyWithReference ? KEYID_COPY : KEYID_COPY_WITH_REFERENCE;
    const wxString& copyTypeKey = copyWithReference ? KEYID_COPY_WITH_REFERENCE : KEYID_COPY;
    const HotkeyEntry fileEntries[] = {
        {MainCommandId::NEW_TEXT, "NEW_TEXT", &KEYID_NEW_TEXT},
        {MainCommandId::OPEN_PROJECT, "OPEN_PROJECT", &KEYID_LOAD},
        {MainCommandId::SAVE, "HOTKEYLABEL_SAVE", &KEYID_SAVE},
        {MainCommandId::SAVE_AS, "HOTKEYLABEL_SAVEAS", &KEYID_SAVE_AS},
    };
    const HotkeyEntry editEntries[] = {
        {MainCommandId::UNDO, "UNDO", &KEYID_UNDO},
        {MainCommandId::REDO, "REDO", &KEYID_REDO},
        {MainCommandId::COPY, "HOTKEYLABEL_COPY", &copyKey},
        {MainCommandId::COPY_WITH_REFERENCE, "PREF_COPY_TYPE", &copyTypeKey},
        {MainCommandId::COPY_REFERENCE, "HOTKEYLABEL_COPY_REFERENCE", &KEYID_COPY_REFERENCE},
        {MainCommandId::CUT, "HOTKEYLABEL_CUT", &KEYID_CUT},
        {MainCommandId::PASTE, "HOTKEYLABEL_PASTE", &KEYID_PASTE},
        {MainCommandId::SELECT_ALL, "HOTKEYLABEL_SELECT_ALL", &KEYID_SELECT_ALL},
    };
    for (const HotkeyEntry& entry : fileEntries) {
        updateMenuItemHotkey(m_fileMenu, entry.id, entry.textKey, *entry.keyId);
    }
    for (const HotkeyEntry& entry : editEntries) {
        updateMenuItemHotkey(m_editMenu, entry.id, entry.textKey, *entry.keyId);
    }
    // The desktop's usual quit key, unless a hotkey of the program holds it.
    if (wxMenuItem* exit = m_fileMenu->FindItem(MainCommandId::EXIT)) {
        // 81 is the character code of Q, and a non-empty answer names the hotkey that holds the
        // combination. The label is written in both cases, so that a "\tCtrl+Q" from an earlier
        // pass disappears once the key is taken.
        const bool taken = !HotkeyManager::getInstance()->getKeyId("CTRL+81").empty();
        exit->SetItemLabel(taken ? mainText("EXIT") : mainText("EXIT") + "\tCtrl+Q");
    }
}

void MainMenu::updateMenuItemHotkey(wxMenu* menu, int id, const wxString& textKey,
                                    const wxString& keyId) const
{
    wxMenuItem* item = menu->FindItem(id);
    if (item == nullptr) {
        return;
    }
    const wxString keyLabel = HotkeyManager::getInstance()->getLabel(keyId);
    if (keyLabel.empty()) {
        return;
    }
    // Setting a label replaces all of it, so the text is built anew, ellipsis included. The
    // toolkit reads what follows the tab as the accelerator: SAVE_AS with the text "Save as" and
    // the key label "Strg+Umschalt+S" becomes "Save as…\tCtrl+Shift+S".
    item->SetItemLabel(fileEntryLabel(id, mainText(textKey)) + "\t" + toAcceleratorLabel(keyLabel));
}

// Plain text replacement on a copy: "Strg+Entf" gives "Ctrl+Del", while a label with none of these
// words, such as "Ctrl+S", comes back unchanged.
wxString MainMenu::toAcceleratorLabel(const wxString& keyLabel)
{
    wxString label = keyLabel;
    label.Replace("Cmd", "Ctrl");
    label.Replace("Strg", "Ctrl");
    label.Replace("Umschalt", "Shift");
    label.Replace("Entf", "Del");
    label.Replace("Leertaste", "Space");
    return label;
}

void MainMenu::connectComponents()
{
    HotkeyManager* hotkeys = HotkeyManager::getInstance();
    for (const wxString* keyId : OBSERVED_HOTKEYS) {
        hotkeys->registerObserver(this, *keyId);
    }
    if (mainPrefs != nullptr) {
        mainPrefs->registerObserver(this, PREFID_COPY_TYPE, false);
    }
    // Kept in a scoped connection, so the slot cannot be called on a destroyed menu bar.
    m_fileHistoryConnection = FileHistory::getInstance()->connectFileHistoryAction(
        FileHistoryAction::CHANGED, &MainMenu::onFileHistoryChanged, this);
    Bind(wxEVT_MENU_OPEN, &MainMenu::onMenuOpen, this);
    GlobalEventManager::registerCatcher(this, wxEVT_KEY_DOWN, false);
}

bool MainMenu::handleEvent(wxEvent& event)
{
    if (event.GetEventType() != wxEVT_KEY_DOWN) {
        return true;
    }
    // The toolkit fires a menu accelerator only for an enabled entry, and the entries keep the
    // state of the last opening of the menu otherwise.
    const auto& key = static_cast<const wxKeyEvent&>(event);
    const HotkeyManager* hotkeys = HotkeyManager::getInstance();
    for (const wxString* keyId : EDIT_ENTRY_HOTKEYS) {
        if (hotkeys->isHotkeyEvent(key, *keyId)) {
            // One match is enough, because the refresh covers the whole Edit menu and not just the
            // entry whose key was pressed.
            refreshEditMenu();
            break;
        }
    }
    return true;
}

void MainMenu::onPreferenceEvent(wxString, PreferenceEventType)
{
    updateMenuItemHotkeys();
}

SlotResult MainMenu::onFileHistoryChanged(FileHistoryActionSlotData)
{
    m_recentProjectsItem->Enable(FileHistory::getInstance()->GetCount() != 0);
    return SlotResult::NEXT_SLOT;
}

void MainMenu::onMenuOpen(wxMenuEvent& event)
{
    // A bound handler ends the processing of its event unless it skips it; without this, other
    // handlers would not learn that a menu opened.
    event.Skip();
    if (event.GetMenu() == m_editMenu) {
        refreshEditMenu();
    }
}

void MainMenu::refreshEditMenu()
{
    // wxMenu::Enable asserts on an id the menu does not hold, hence the lookup first.
    const auto enable = [this](int id, bool enabled) {
        if (m_editMenu->FindItem(id) != nullptr) {
            m_editMenu->Enable(id, enabled);
        }
    };
    const bool editor = m_editTarget->hasActiveEditor();
    // The selection is asked for only when there is an active editor; without one, the copy
    // entries and cut are disabled.
    const bool selections = editor && m_editTarget->hasSelections();
    for (int id : {MainCommandId::COPY, MainCommandId::COPY_REFERENCE,
                   MainCommandId::COPY_WITH_REFERENCE, MainCommandId::CUT}) {
        enable(id, selections);
    }
    // Undo and redo follow the command stack alone, so they can be enabled with no editor active.
    enable(MainCommandId::UNDO, CommandRegistry::canUndo());
    enable(MainCommandId::REDO, CommandRegistry::canRedo());
    // Stays false when the clipboard cannot be opened, which disables paste. Close belongs to a
    // successful Open only, and of the data fetched just the success counts: text on the clipboard
    // with no active editor still leaves paste disabled.
    bool clipboardText = false;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        clipboardText = wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
    }
    enable(MainCommandId::PASTE, clipboardText && editor);
    enable(MainCommandId::SELECT_ALL, editor);
}
