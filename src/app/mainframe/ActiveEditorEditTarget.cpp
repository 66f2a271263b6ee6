/*
 * Passes the main window's edit questions and commands on to an editor looked up through
 * activeEditor at the moment of the call. That lookup is the single place that knows where the
 * active editor comes from, and the null test after it turns a command without an editor into a
 * no-op.
 */
#include "app/mainframe/ActiveEditorEditTarget.h"

#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorSyncController.h"

Editor* ActiveEditorEditTarget::activeEditor()
{
    return EditorSyncController::getInstance().getActiveEditor();
}

bool ActiveEditorEditTarget::hasActiveEditor() const
{
    return activeEditor() != nullptr;
}

wxWindow* ActiveEditorEditTarget::getWindow() const
{
    return activeEditor();
}

bool ActiveEditorEditTarget::hasSelections() const
{
    const Editor* editor = activeEditor();
    return editor != nullptr && editor->hasSelections();
}

void ActiveEditorEditTarget::cut()
{
    // The lookup is made once per command, so the editor tested is the editor called.
    if (Editor* editor = activeEditor()) {
        editor->cut();
    }
}

void ActiveEditorEditTarget::copyWithoutReference()
{
    if (Editor* editor = activeEditor()) {
        editor->copyWithoutReference();
    }
}

void ActiveEditorEditTarget::copyOnlyReference()
{
    if (Editor* editor = activeEditor()) {
        editor->copyOnlyReference();
    }
}

void ActiveEditorEditTarget::copyWithReference()
{
    if (Editor* editor = activeEditor()) {
        editor->copyWithReference();
    }
}

void ActiveEditorEditTarget::paste()
{
    if (Editor* editor = activeEditor()) {
        editor->paste();
    }
}

void ActiveEditorEditTarget::selectAll()
{
    if (Editor* editor = activeEditor()) {
        editor->selectAll();
    }
}
