/*
 * Pauses the media player when one of the joined editors reports user activity and the global mode
 * preference is 1. Joining an editor connects it to the handlers through one shared table, and
 * leaving undoes the same rows. The handlers share a click flag, so that a caret move inside a
 * click is left to the click's own handler. The mode is cached and refreshed by preference events,
 * so handlers test a plain bool.
 */
#include "gui/wiring/EditorActionPauseController.h"

#include "gui/editorwindow/Editor.h"
#include "gui/player/MediaPlayer.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <algorithm>

namespace {
struct Slot {
    EditorAction action;
    SlotResult (EditorActionPauseController::*slot)(EditorActionSlotData);
};
// Connecting and disconnecting both walk this table, so a row added here is also undone when an
// editor leaves.
const Slot SLOTS[] = {
    {EditorAction::EDITOR_CLICK_STARTED, &EditorActionPauseController::onEditorClickStarted},
    {EditorAction::EDITOR_CLICKED, &EditorActionPauseController::onEditorClicked},
    {EditorAction::EDITOR_TYPING, &EditorActionPauseController::onEditorTyping},
    {EditorAction::CARET_MOVED_BY_USR, &EditorActionPauseController::onCaretMovedByUser},
    {EditorAction::FOCUS_KILL, &EditorActionPauseController::onFocusKill},
    {EditorAction::TIMESTAMP_CLICKED, &EditorActionPauseController::onTimestampClicked},
};
}  // namespace

EditorActionPauseController::EditorActionPauseController()
{
    if (mainPrefs != nullptr) {
        mainPrefs->registerObserver(this, PREFID_GLOBAL_MODE);
    }
    // Reads the mode once here, since preference events tell only of later changes.
    updateEnabledState();
}

EditorActionPauseController::~EditorActionPauseController()
{
    if (mainPrefs != nullptr) {
        mainPrefs->deregisterObserver(this);
    }
    // Dereferences each editor still joined, so an editor has to be removed before it is
    // destroyed.
    removeAllEditors();
}

void EditorActionPauseController::addEditor(Editor* editor)
{
    // A duplicate entry would outlive removeEditor, which erases just one, and leave a stale
    // pointer behind.
    if (std::find(m_editors.begin(), m_editors.end(), editor) != m_editors.end()) {
        return;
    }
    m_editors.push_back(editor);
    connectEditorActions(editor);
}

void EditorActionPauseController::removeEditor(Editor* editor)
{
    const auto found = std::find(m_editors.begin(), m_editors.end(), editor);
    if (found != m_editors.end()) {
        disconnectEditorActions(editor);
        m_editors.erase(found);
    }
}

void EditorActionPauseController::removeAllEditors()
{
    for (Editor* editor : m_editors) {
        disconnectEditorActions(editor);
    }
    m_editors.clear();
}

void EditorActionPauseController::connectEditorActions(Editor* editor)
{
    for (const Slot& s : SLOTS) {
        editor->connectEditorAction(s.action, s.slot, this);
    }
}

void EditorActionPauseController::disconnectEditorActions(Editor* editor)
{
    for (const Slot& s : SLOTS) {
        static_cast<EditorActionObserveable*>(editor)->disconnect(s.action, s.slot, this);
    }
}

void EditorActionPauseController::updateEnabledState()
{
    m_enabled = mainPrefs != nullptr && mainPrefs->GetPrefInt(PREFID_GLOBAL_MODE) == 1;
}

void EditorActionPauseController::pausePlayerIfNeeded()
{
    if (m_enabled && m_mediaPlayer != nullptr && m_mediaPlayer->isPlaying()) {
        m_mediaPlayer->pause();
    }
}

void EditorActionPauseController::onPreferenceEvent(wxString key, PreferenceEventType type)
{
    if (type == CHANGED && key == PREFID_GLOBAL_MODE) {
        updateEnabledState();
    }
}

SlotResult EditorActionPauseController::onEditorClickStarted(EditorActionSlotData)
{
    m_clickStarted = true;
    return SlotResult::NEXT_SLOT;
}

SlotResult EditorActionPauseController::onEditorClicked(EditorActionSlotData)
{
    // A started click pauses here: the start sets the flag, a caret move then does nothing, and
    // this handler pauses and clears the flag. If a timestamp click cleared it in between,
    // playback goes on.
    if (m_clickStarted) {
        pausePlayerIfNeeded();
    }
    m_clickStarted = false;
    return SlotResult::NEXT_SLOT;
}

SlotResult EditorActionPauseController::onEditorTyping(EditorActionSlotData)
{
    pausePlayerIfNeeded();
    return SlotResult::NEXT_SLOT;
}

SlotResult EditorActionPauseController::onCaretMovedByUser(EditorActionSlotData)
{
    // With no click under way, as when the caret is moved by keyboard, the move itself pauses.
    if (!m_clickStarted) {
        pausePlayerIfNeeded();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult EditorActionPauseController::onFocusKill(EditorActionSlotData)
{
    pausePlayerIfNeeded();
    return SlotResult::NEXT_SLOT;
}

SlotResult EditorActionPauseController::onTimestampClicked(EditorActionSlotData)
{
    // Clearing the flag makes a following EDITOR_CLICKED skip its pause.
    m_clickStarted = false;
    return SlotResult::NEXT_SLOT;
}
