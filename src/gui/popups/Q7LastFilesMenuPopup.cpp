/*
 * Keeps a block of recent-file rows, with an optional clear row, in step with a file history. A
 * change in the history reaches `onFileHistoryChanged`, and `updatePaths` then copies the paths,
 * takes the old block out by its reserved ids and builds a new one before or behind the owner's
 * rows. Choosing a file row sends the full path under the menu's window id, while other rows go
 * through the base class first. Clearing touches only the history; the rows follow from its
 * notification.
 */
#include "gui/popups/Q7LastFilesMenuPopup.h"

#include "gui/filedialogs/FileHistory.h"
#include "gui/painted/DropDownOption.h"
#include "gui/painted/PaintedOption.h"
#include "settings/PreferenceManager.h"

#include <wx/event.h>
#include <wx/filename.h>

#include <memory>

namespace {

constexpr std::size_t MAX_WHOLE_PATH = 80;
constexpr std::size_t MAX_FOLDER = 50;
constexpr std::size_t MAX_NAME = 30;

/// The first `length - 1` characters and "…" when the text is longer than `length`.
wxString cut(const wxString& text, std::size_t length)
{
    // The result never exceeds `length`: with a length of 50, a text of 50 characters stays whole,
    // and one of 51 becomes 49 characters plus the ellipsis.
    if (text.length() <= length) {
        return text;
    }
    return text.Left(length - 1) + wxString::FromUTF8("\u2026");
}

}  // namespace

Q7LastFilesMenuPopup* Q7LastFilesMenuPopup::create(wxTopLevelWindow* parent,
                                                   wxEvtHandler* eventHandler, int id,
                                                   wxString preferencePrefix, bool withClearEntry,
                                                   FileHistory* history)
{
    return new Q7LastFilesMenuPopup(parent, eventHandler, id, std::move(preferencePrefix),
                                    withClearEntry, history);
}

Q7LastFilesMenuPopup::Q7LastFilesMenuPopup(wxTopLevelWindow* parent, wxEvtHandler* eventHandler,
                                           int id, wxString preferencePrefix, bool withClearEntry,
                                           FileHistory* history)
    : Q7MenuPopup(parent, eventHandler),
      m_history(history != nullptr ? history : FileHistory::getInstance()),
      m_preferencePrefix(std::move(preferencePrefix)), m_withClearEntry(withClearEntry)
{
    SetId(id);
    if (m_withClearEntry) {
        // Bound on the menu itself, because `executeMenuItem` queues the clear event to this
        // window and not to the owner's handler.
        Bind(wxEVT_BUTTON, &Q7LastFilesMenuPopup::onClear, this, CLEAR_ROW_ID);
    }
    // The slot holds a plain `this`. The scoped connection ends it on destruction, and as the last
    // declared member it goes before `m_paths`, which the slot writes.
    m_historyConnection = m_history->connectFileHistoryAction(
        FileHistoryAction::CHANGED, &Q7LastFilesMenuPopup::onFileHistoryChanged, this);
}

Q7LastFilesMenuPopup::~Q7LastFilesMenuPopup() = default;

SlotResult Q7LastFilesMenuPopup::onFileHistoryChanged(FileHistoryActionSlotData /*data*/)
{
    updatePaths();
    return SlotResult::NEXT_SLOT;
}

void Q7LastFilesMenuPopup::onClear(wxCommandEvent& /*event*/)
{
    clear();
}

void Q7LastFilesMenuPopup::clear()
{
    m_history->clear();
}

void Q7LastFilesMenuPopup::clearFileMenuItems()
{
    if (m_withClearEntry) {
        removeMenuItems(CLEAR_SEPARATOR_ID);
        removeMenuItems(CLEAR_ROW_ID);
    }
    removeMenuItems(BLOCK_SEPARATOR_ID);
    removeMenuItems(FILE_ROW_ID);
}

void Q7LastFilesMenuPopup::updatePaths()
{
    m_paths = m_history->getFiles();
    clearFileMenuItems();
    // An empty history leaves no block at all, so the clear row and both separators vanish too.
    if (!m_paths.empty()) {
        updatePathsInMenu();
    }
}

PaintedOption* Q7LastFilesMenuPopup::createFileRow(const wxString& path)
{
    // The label may be shortened, but the option's value keeps the full path, so two rows that
    // look alike still open different files.
    return createRow(std::make_shared<TypedDropDownOption<wxString>>(trimPath(path), path),
                     FILE_ROW_ID, wxEmptyString);
}

void Q7LastFilesMenuPopup::updatePathsInMenu()
{
    const wxString clearText =
        languagePrefs != nullptr ? languagePrefs->GetPref("CLEAR_LIST") : wxString();
    if (m_filesAtFirst) {
        // The old block is already gone here, so whatever is left belongs to the owner; without
        // such rows there is nothing to separate.
        if (!getMenuItems().isEmpty()) {
            prependSeparator(BLOCK_SEPARATOR_ID);
        }
        if (m_withClearEntry) {
            prependMenuItem(clearText, CLEAR_ROW_ID, wxEmptyString);
            prependSeparator(CLEAR_SEPARATOR_ID);
        }
        // Each prepend lands in front of the last, so the block is built backwards. Paths A and B
        // end up as A, B, separator, clear row, separator, owner's rows.
        for (auto it = m_paths.rbegin(); it != m_paths.rend(); ++it) {
            prependLayoutSupport(createFileRow(*it));
        }
    } else {
        if (m_withClearEntry) {
            addSeparator(CLEAR_SEPARATOR_ID);
            addMenuItem(clearText, CLEAR_ROW_ID, wxEmptyString);
        }
        addSeparator(BLOCK_SEPARATOR_ID);
        for (const wxString& path : m_paths) {
            addLayoutSupport(createFileRow(path));
        }
    }
}

wxString Q7LastFilesMenuPopup::trimPath(const wxString& path)
{
    if (path.length() <= MAX_WHOLE_PATH) {
        return path;
    }
    const wxFileName file(path, wxPATH_NATIVE);
    const wxString name = wxFileName::GetPathSeparator() + file.GetFullName();
    // `GetPath` gives the folder without a trailing separator, hence the one put before the name.
    // A folder of 60 characters and a name of 25 with its separator show as 50 + 25 = 75.
    const wxString folder = file.GetPath(wxPATH_GET_VOLUME);
    return cut(folder, MAX_FOLDER) + cut(name, MAX_NAME);
}

wxString Q7LastFilesMenuPopup::pathOf(Painted* row)
{
    auto* option = dynamic_cast<PaintedOption*>(row);
    if (option == nullptr) {
        return wxEmptyString;
    }
    auto* typed = dynamic_cast<TypedDropDownOption<wxString>*>(option->getOption());
    return typed != nullptr ? typed->getValue() : wxString();
}

void Q7LastFilesMenuPopup::executeMenuItem(Painted* row)
{
    // The cast also yields null for a null row, as when Return is pressed with no row focused.
    if (dynamic_cast<PaintedOption*>(row) == nullptr) {
        return;
    }
    if (row->getBusinessId() != FILE_ROW_ID) {
        Q7MenuPopup::executeMenuItem(row);
        if (m_withClearEntry && row->getBusinessId() == CLEAR_ROW_ID) {
            // The owner gets the row's id like any other; the menu empties the history itself,
            // after the owner's handler, so the row works whatever the owner does with it.
            wxCommandEvent clearEvent(wxEVT_BUTTON, CLEAR_ROW_ID);
            // Queued and not run at once: clearing makes the history notify `updatePaths`, which
            // deletes rows while this click is still being handled.
            AddPendingEvent(clearEvent);
        }
        return;
    }
    // Copied out before `ok()`, so the event does not depend on the row once the menu closes.
    const wxString path = pathOf(row);
    if (path.empty()) {
        return;
    }
    ok();
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetString(path);
    getEventHandler()->AddPendingEvent(event);
}
