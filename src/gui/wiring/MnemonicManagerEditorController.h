#pragma once

#include "gui/editorwindow/EditorActionObserveable.h"
#include "utils/GlobalEventCatcher.h"

#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

class Editor;
class MnemonicManager;

/// Joins the editors and the text substitutions panel: the text of the active editor's active
/// selection becomes the replacement of a new substitution, made by the new-substitution hotkey
/// (its dialog opens below the caret) or from the panel. Clearing a selection in any editor
/// empties the replacement. A process-wide instance, created on first use and never destroyed;
/// main thread only.
class MnemonicManagerEditorController : public GlobalEventCatcher {
public:
    /// How far below the caret the new substitution's dialog opens.
    static constexpr int CARET_DIALOG_OFFSET = 14;

    static MnemonicManagerEditorController* getInstance();
    ~MnemonicManagerEditorController() override;

    void addEditor(Editor* editor);
    void removeEditor(Editor* editor);
    /// Stores the panel and gives it the replacement for its own new-substitution entry.
    void setMnemonicManager(MnemonicManager* manager);
    wxString getReplacement() const { return m_replacement; }

    /// The key-down catcher of the new-substitution hotkey; false consumes the event.
    bool handleEvent(wxEvent& event) override;

    SlotResult onReplacementUpdate(EditorActionSlotData data);
    SlotResult onReplacementReset(EditorActionSlotData data);
    SlotResult onEditorActive(EditorActionSlotData data);

private:
    MnemonicManagerEditorController();
    Editor* getActiveEditor() const;

    wxWeakRef<wxWindow> m_activeEditor;
    wxWeakRef<wxWindow> m_manager;
    wxString m_replacement;
};
