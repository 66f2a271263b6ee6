#pragma once

#include "gui/editorwindow/EditorActionObserveable.h"

#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

class Editor;

/// Keeps one editor active at a time: when an editor announces ACTIVE, the editor that was
/// active before is deactivated (its selections are cleared, its popup closed). Every editor
/// adds itself when it connects its components and removes itself when it disconnects; a
/// destroyed editor drops out of `getActiveEditor` by itself. Main thread only.
class EditorSyncController {
public:
    static EditorSyncController& getInstance();

    virtual ~EditorSyncController() = default;

    /// Connects to the editor's ACTIVE and INACTIVE.
    void addEditor(Editor* editor);
    /// Disconnects; the active editor becomes none when it was this one.
    void removeEditor(Editor* editor);
    /// The active editor, or null when there is none or it was destroyed.
    Editor* getActiveEditor() const;
    bool contains(const Editor* editor) const;

    /// Deactivates the active editor when it is another one, then makes the sender active.
    virtual SlotResult onEditorActive(EditorActionSlotData data);
    /// The sender stops being the active editor when it was.
    virtual SlotResult onEditorInactive(EditorActionSlotData data);

private:
    EditorSyncController() = default;

    std::vector<Editor*> m_editors;
    /// The active editor (a window, so that the reference needs no complete `Editor` here).
    wxWeakRef<wxWindow> m_active;
};
