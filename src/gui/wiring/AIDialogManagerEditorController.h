#pragma once

#include "gui/editorwindow/AISelectionActions.h"
#include "gui/editorwindow/EditorAIServices.h"
#include "gui/editorwindow/EditorActionObserveable.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/managers/AIDialogManagerActionObserveable.h"

#include <wx/weakref.h>
#include <wx/window.h>

class Editor;

/// Joins the editors and the AI dialogs panel without either knowing the other: keeps the
/// panel's head button enabled only while the active editor's selection may become an AI dialog
/// (a visible selection that the editor's AI evaluation allows: a text in an editor that makes
/// dialogs, analysis mode, the AI dialog feature on, logged in to the online service, the service
/// not in maintenance, within the service's word limit), and on the button's NEW_AIDIALOG trims
/// the selection and creates the dialog, named after the text's reference string, then opens and
/// selects it. A process-wide instance, created on first use and never destroyed; main thread
/// only.
class AIDialogManagerEditorController : public AIDialogManagerJoin, public AIDialogCreator {
public:
    static AIDialogManagerEditorController* getInstance();
    /// The instance as the editors' AI dialog creator (it is never destroyed).
    static std::shared_ptr<AIDialogCreator> asDialogCreator();

    /// The editors' own AI dialog action: a dialog made through the panel, then selected there;
    /// nothing while no panel is joined.
    void newDialog(const std::wstring& name, const std::shared_ptr<Text>& text,
                   const Range& range) override;

    void addEditor(Editor* editor);
    void removeEditor(Editor* editor);
    /// Joins the panel's NEW_AIDIALOG; null detaches.
    void setDialogManager(AIDialogManager* manager) override;
    AIDialogManager* getDialogManager() const { return m_manager; }
    bool canCreateDialogFromSelection() const override;
    Editor* getActiveEditor() const;

    SlotResult onSelectionChanged(EditorActionSlotData data);
    SlotResult onEditorActive(EditorActionSlotData data);
    SlotResult onNewDialog(AIDialogManagerActionSlotData data);

private:
    AIDialogManagerEditorController() = default;
    void refreshButton();
    /// Whether the active editor's active selection may become a dialog; `cache` (may be null)
    /// serves the word count of a selection asked for again.
    bool allowsDialog(AIDialogSelectionCache* cache) const;

    /// The button asks on every UI update; the cache spares it counting the same words again.
    mutable AIDialogSelectionCache m_selectionCache;
    wxWeakRef<wxWindow> m_activeEditor;
    AIDialogManager* m_manager = nullptr;
};
