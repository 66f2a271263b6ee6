#pragma once

#include "gui/editorwindow/EditorActionObserveable.h"
#include "gui/managers/CodeManagerActionObserveable.h"
#include "utils/GlobalEventCatcher.h"

#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <map>
#include <memory>
#include <vector>

class CodeManager;
class Editor;
class PassageHandler;
struct Q7CanvasActionSlotData;
class wxMouseEvent;

/// Joins the code system panel and the editors without either knowing the other: while a
/// coding editor (style bit 1024) holds a selection or a handled passage the panel is in coding
/// mode, and a click on a code codes the active editor's selections (or recodes, extends or
/// codes its handled passage) as one undo step. Keeps the active selection's text as the name
/// of new codes, creates codes on the panel's new-code button and the new-code hotkey (analysis
/// mode only), and disables the main window's editors while the pointer is over the panel and a
/// dialog's or pin's editor is active. Editors and panel are held weakly. A process-wide
/// instance, created on first use and never destroyed; main thread only.
class CodeManagerEditorController : public GlobalEventCatcher {
public:
    /// Window ids of the editors that are not permanent: the entity edit dialogs' and pins'.
    static constexpr int EDIT_DIALOG_EDITOR_ID = 166;
    static constexpr int PIN_EDITOR_ID = 168;
    /// Editor style bit of editors that code.
    static constexpr int CODING_EDITOR_STYLE = 1024;
    /// How far below the caret the edit dialog of a hotkey's new code opens.
    static constexpr int CARET_DIALOG_OFFSET = 14;

    static CodeManagerEditorController* getInstance();
    ~CodeManagerEditorController() override;

    /// Joins the editor (its selection, clear, switch and activity announcements); an editor
    /// joined already stays joined once.
    void addEditor(Editor* editor);
    bool isJoined(const Editor* editor) const;
    /// Releases coding mode when the editor switched it on, and forgets the editor.
    void removeEditor(Editor* editor);
    /// Joins the panel (clicks, the new-code button, pointer over its canvas); null detaches.
    void setCodeManager(CodeManager* manager);
    CodeManager* getCodeManager() const;

    wxString getInvivoName() const { return m_invivoName; }
    void enablePermanentEditors(bool enable);
    Editor* getActiveEditor() const;
    Editor* getSelectionEditor() const;

    /// The key-down catcher: the new-code hotkey; false consumes the event.
    bool handleEvent(wxEvent& event) override;

    SlotResult onEditorSelectionCreated(EditorActionSlotData data);
    SlotResult onEditorSelectionCleared(EditorActionSlotData data);
    SlotResult onEditorActiveSelectionSwitched(EditorActionSlotData data);
    SlotResult onEditorActive(EditorActionSlotData data);
    /// BREAK_HANDLING once the click became a coding.
    SlotResult onClickCode(CodeManagerActionSlotData data);
    SlotResult onNewCode(CodeManagerActionSlotData data);
    SlotResult onMouseMovedOnCodeManagerCanvas(Q7CanvasActionSlotData data);
    SlotResult onMouseLeftCodeManagerCanvas(Q7CanvasActionSlotData data);
    void onMouseEnteredNewCodeButton(wxMouseEvent& event);
    void onMouseLeftNewCodeButton(wxMouseEvent& event);

    /// Whether Shift or Ctrl is held; replaced by tests. Returns the previous reader.
    using ModifierReader = bool (*)();
    ModifierReader setModifierReader(ModifierReader reader);

private:
    CodeManagerEditorController();

    static Editor* editorOf(const EditorActionSlotData& data);
    static bool isCodingEditor(const Editor* editor);
    void setCodingMode(bool on);
    void releaseCodingMode();
    void takeInvivoName();
    void disablePermanentEditorsIfDialogEditorActive();
    /// The handler through which undoable commands move the editor's handles.
    std::shared_ptr<PassageHandler> handlerOf(Editor* editor);
    SlotResult codeHandledPassage(Editor* editor, const std::shared_ptr<class Code>& code);
    void checkCodingVisible(Editor* editor, const std::shared_ptr<class Document>& document,
                            int start, int length);

    std::vector<wxWeakRef<wxWindow>> m_editors;
    wxWeakRef<wxWindow> m_activeEditor;
    wxWeakRef<wxWindow> m_codeManager;
    wxWeakRef<wxWindow> m_selectionEditor;
    wxString m_invivoName;
    std::map<const wxWindow*, std::shared_ptr<PassageHandler>> m_handlers;
    ModifierReader m_modifiers;
};
