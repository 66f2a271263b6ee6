#pragma once

#include "gui/editorwindow/EditorActionObserveable.h"

#include <vector>

class Editor;

/// Tracks which editor is active: the one that last announced ACTIVE. Every editor adds itself
/// when it connects its components and removes itself when it disconnects. Main thread only.
class EditorSyncController {
public:
    static EditorSyncController& getInstance();

    void addEditor(Editor* editor);
    /// Forgets the editor; the active editor becomes none when it was this one.
    void removeEditor(Editor* editor);
    /// The editor that last became active, or null.
    Editor* getActiveEditor() const { return m_active; }
    bool contains(const Editor* editor) const;

private:
    EditorSyncController() = default;
    SlotResult onActive(EditorActionSlotData data);

    std::vector<Editor*> m_editors;
    Editor* m_active = nullptr;
};
