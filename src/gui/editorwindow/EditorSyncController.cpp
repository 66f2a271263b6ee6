/*
 * Tracks the editors that have been added and which one of them is active, driven by the actions
 * the editors announce. Adding an editor connects both slots, and removing it takes them off
 * again. An ACTIVE first deactivates the previous editor and then records the sender; an INACTIVE
 * clears the record only if it came from the recorded editor. Both slots let the remaining slots
 * run.
 */
#include "gui/editorwindow/EditorSyncController.h"

#include "gui/editorwindow/Editor.h"

#include <algorithm>

EditorSyncController& EditorSyncController::getInstance()
{
    // Allocated once and never deleted, so it stays usable for editors that are removed while the
    // program shuts down.
    static EditorSyncController* const instance = new EditorSyncController();
    return *instance;
}

void EditorSyncController::addEditor(Editor* editor)
{
    // An editor added twice would have its slots connected twice.
    if (editor == nullptr || contains(editor)) {
        return;
    }
    m_editors.push_back(editor);
    editor->connectEditorAction(EditorAction::ACTIVE, &EditorSyncController::onEditorActive, this);
    editor->connectEditorAction(EditorAction::INACTIVE, &EditorSyncController::onEditorInactive,
                                this);
}

void EditorSyncController::removeEditor(Editor* editor)
{
    if (!contains(editor)) {
        return;
    }
    auto* actions = static_cast<EditorActionObserveable*>(editor);
    actions->disconnect(EditorAction::ACTIVE, &EditorSyncController::onEditorActive, this);
    actions->disconnect(EditorAction::INACTIVE, &EditorSyncController::onEditorInactive, this);
    std::erase(m_editors, editor);
    if (getActiveEditor() == editor) {
        m_active = nullptr;
    }
}

Editor* EditorSyncController::getActiveEditor() const
{
    // The cast holds because m_active is only ever assigned an Editor or null.
    return static_cast<Editor*>(m_active.get());
}

bool EditorSyncController::contains(const Editor* editor) const
{
    return std::find(m_editors.begin(), m_editors.end(), editor) != m_editors.end();
}

SlotResult EditorSyncController::onEditorActive(EditorActionSlotData data)
{
    auto* editor = dynamic_cast<Editor*>(data.source);
    if (editor == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    Editor* previous = getActiveEditor();
    if (previous != nullptr && previous != editor) {
        // Its INACTIVE arrives below while it is still the active editor.
        previous->activate(false);
    }
    m_active = editor;
    return SlotResult::NEXT_SLOT;
}

SlotResult EditorSyncController::onEditorInactive(EditorActionSlotData data)
{
    auto* editor = dynamic_cast<Editor*>(data.source);
    if (editor != nullptr && getActiveEditor() == editor) {
        m_active = nullptr;
    }
    return SlotResult::NEXT_SLOT;
}
