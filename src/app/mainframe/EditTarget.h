#pragma once

class wxWindow;

/// What the menu bar and the command dispatch ask of the active editor: whether there is one,
/// whether it has selections, and its edit commands. The main window answers through the editor
/// that the editor wiring names active (`ActiveEditorEditTarget`); this base answers that there
/// is none and does nothing. Main thread only.
class EditTarget {
public:
    virtual ~EditTarget() = default;

    virtual bool hasActiveEditor() const { return false; }
    /// The active editor's window, for placing what its commands show; null without one.
    virtual wxWindow* getWindow() const { return nullptr; }
    /// False without an active editor.
    virtual bool hasSelections() const { return false; }

    virtual void cut() {}
    virtual void copyWithoutReference() {}
    virtual void copyOnlyReference() {}
    virtual void copyWithReference() {}
    virtual void paste() {}
    virtual void selectAll() {}
};
