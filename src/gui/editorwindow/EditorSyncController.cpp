#include "gui/editorwindow/EditorSyncController.h"

#include "gui/editorwindow/Editor.h"

#include <algorithm>

EditorSyncController& EditorSyncController::getInstance()
{
    static EditorSyncController instance;
    return instance;
}

void EditorSyncController::addEditor(Editor* editor)
{
    if (editor == nullptr || contains(editor)) {
        return;
    }
    m_editors.push_back(editor);
    editor->connectEditorAction(EditorAction::ACTIVE, &EditorSyncController::onActive, this);
}

void EditorSyncController::removeEditor(Editor* editor)
{
    if (!contains(editor)) {
        return;
    }
    static_cast<EditorActionObserveable*>(editor)->disconnect(
        EditorAction::ACTIVE, &EditorSyncController::onActive, this);
    std::erase(m_editors, editor);
    if (m_active == editor) {
        m_active = nullptr;
    }
}

bool EditorSyncController::contains(const Editor* editor) const
{
    return std::find(m_editors.begin(), m_editors.end(), editor) != m_editors.end();
}

SlotResult EditorSyncController::onActive(EditorActionSlotData data)
{
    auto* editor = dynamic_cast<Editor*>(data.source);
    if (editor != nullptr && contains(editor)) {
        m_active = editor;
    }
    return SlotResult::NEXT_SLOT;
}
