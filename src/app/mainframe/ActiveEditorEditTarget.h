#pragma once

#include "app/mainframe/EditTarget.h"

class Editor;

/// The main window's edit target: the editor that the active editor tracking names
/// (`EditorSyncController`), asked afresh for every question and command, so that an editor that
/// was deactivated or destroyed in between is never reached. Without an active editor it answers
/// that there is none and does nothing. Main thread only.
class ActiveEditorEditTarget : public EditTarget {
public:
    bool hasActiveEditor() const override;
    wxWindow* getWindow() const override;
    bool hasSelections() const override;

    void cut() override;
    void copyWithoutReference() override;
    void copyOnlyReference() override;
    void copyWithReference() override;
    void paste() override;
    void selectAll() override;

private:
    static Editor* activeEditor();
};
