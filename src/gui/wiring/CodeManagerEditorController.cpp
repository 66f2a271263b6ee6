/*
 * Connects the code manager with the editors that have joined, so that a click on a code marks
 * what is selected in the active editor. Selection signals decide which editor holds the coding
 * mode and supply the name proposed for a new code; clicks and the new-code hotkey then act on the
 * editor that was last active. Two editor references are kept apart: m_activeEditor is the target
 * of codings, m_selectionEditor is the one whose selection switched the coding mode on. While the
 * mouse is over the code manager, permanent editors can be disabled in favour of an active dialog
 * or pin editor. Windows are held by weak references, which read null after their destruction.
 */
#include "gui/wiring/CodeManagerEditorController.h"

#include "commands/CommandChain.h"
#include "commands/PassageCommand.h"
#include "commands/PassageHandler.h"
#include "commands/PassageHandlerCommand.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Selection.h"
#include "gui/controls/Q7Button.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/editorwindow/CodeAssignmentDlg.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/CodeManagerMode.h"
#include "gui/painted/Q7Canvas.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventManager.h"

#include <wx/event.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// Reads the keyboard at the moment of the call, since a code manager click arrives here without
// its modifier keys. setModifierReader can put another source in its place.
bool shiftOrControlHeld()
{
    return wxGetKeyState(WXK_SHIFT) || wxGetKeyState(WXK_CONTROL);
}

/// Moves the handles of one editor; does nothing once the editor is gone, so that undoing a
/// step of a closed editor is harmless.
class ForwardingPassageHandler : public PassageHandler {
public:
    explicit ForwardingPassageHandler(Editor* editor) : m_editor(editor) {}
    void setPassage(std::weak_ptr<Passage> passage) override
    {
        // The cast down from wxWindow is valid because the constructor accepts nothing but an
        // Editor.
        if (auto* editor = static_cast<Editor*>(m_editor.get())) {
            editor->getPassageHandler()->setPassage(std::move(passage));
        }
    }

private:
    wxWeakRef<wxWindow> m_editor;
};

}  // namespace

// Created at the first call and held by a plain static pointer, so the destructor does not run as
// part of static destruction at exit.
CodeManagerEditorController* CodeManagerEditorController::getInstance()
{
    static CodeManagerEditorController* instance = new CodeManagerEditorController();
    return instance;
}

CodeManagerEditorController::CodeManagerEditorController() : m_modifiers(&shiftOrControlHeld)
{
    GlobalEventManager::registerCatcher(this, wxEVT_KEY_DOWN, false);
}

CodeManagerEditorController::~CodeManagerEditorController()
{
    GlobalEventManager::deregisterCatcher(this);
}

// Returns the reader used so far, so that a caller can put it back afterwards. Null selects the
// keyboard again, which keeps m_modifiers callable at any time.
CodeManagerEditorController::ModifierReader
CodeManagerEditorController::setModifierReader(ModifierReader reader)
{
    return std::exchange(m_modifiers, reader != nullptr ? reader : &shiftOrControlHeld);
}

// Gives null when the signal's source is not an Editor; the slots that use it test for that.
Editor* CodeManagerEditorController::editorOf(const EditorActionSlotData& data)
{
    return dynamic_cast<Editor*>(data.source);
}

// Accepts null and answers false, so callers can pass getActiveEditor() without a test of their
// own.
bool CodeManagerEditorController::isCodingEditor(const Editor* editor)
{
    return editor != nullptr && (editor->getEditorStyle() & CODING_EDITOR_STYLE) != 0;
}

// Compares addresses, so a null argument would match the entry of a destroyed editor. addEditor
// rules out null before it asks.
bool CodeManagerEditorController::isJoined(const Editor* editor) const
{
    return std::any_of(
        m_editors.begin(), m_editors.end(),
        [editor](const wxWeakRef<wxWindow>& joined) { return joined.get() == editor; });
}

CodeManager* CodeManagerEditorController::getCodeManager() const
{
    return static_cast<CodeManager*>(m_codeManager.get());
}

Editor* CodeManagerEditorController::getActiveEditor() const
{
    return static_cast<Editor*>(m_activeEditor.get());
}

Editor* CodeManagerEditorController::getSelectionEditor() const
{
    return static_cast<Editor*>(m_selectionEditor.get());
}

void CodeManagerEditorController::addEditor(Editor* editor)
{
    // An editor that has already joined is skipped; connecting it again would run the slots twice
    // for one signal.
    if (editor == nullptr || isJoined(editor)) {
        return;
    }
    m_editors.emplace_back(editor);
    editor->connectEditorAction(EditorAction::SELECTIONS_CREATED,
                                &CodeManagerEditorController::onEditorSelectionCreated, this);
    editor->connectEditorAction(EditorAction::CODING_SELECTED,
                                &CodeManagerEditorController::onEditorSelectionCreated, this);
    editor->connectEditorAction(EditorAction::SELECTIONS_CLEARED,
                                &CodeManagerEditorController::onEditorSelectionCleared, this);
    editor->connectEditorAction(EditorAction::INACTIVE,
                                &CodeManagerEditorController::onEditorSelectionCleared, this);
    editor->connectEditorAction(EditorAction::ACTIVE_SELECTION_SWITCHED,
                                &CodeManagerEditorController::onEditorActiveSelectionSwitched,
                                this);
    editor->connectEditorAction(EditorAction::ACTIVE, &CodeManagerEditorController::onEditorActive,
                                this);
}

// Undoes addEditor for an editor that is still alive, and forgets whatever state points to it. The
// weak references do not help here, as they turn null only when the window is destroyed.
void CodeManagerEditorController::removeEditor(Editor* editor)
{
    if (editor == nullptr) {
        return;
    }
    // Done while m_selectionEditor still names the editor; otherwise the code manager would stay
    // in the coding mode for an editor that has left.
    if (getSelectionEditor() == editor) {
        releaseCodingMode();
    }
    // Entries of editors destroyed in the meantime are swept out along with the one being removed.
    std::erase_if(m_editors, [editor](const wxWeakRef<wxWindow>& e) {
        return e.get() == nullptr || e.get() == editor;
    });
    const auto self = &CodeManagerEditorController::onEditorSelectionCreated;
    EditorActionObserveable& signals = *editor;
    signals.disconnect(EditorAction::SELECTIONS_CREATED, self, this);
    signals.disconnect(EditorAction::CODING_SELECTED, self, this);
    signals.disconnect(EditorAction::SELECTIONS_CLEARED,
                       &CodeManagerEditorController::onEditorSelectionCleared, this);
    signals.disconnect(EditorAction::INACTIVE,
                       &CodeManagerEditorController::onEditorSelectionCleared, this);
    signals.disconnect(EditorAction::ACTIVE_SELECTION_SWITCHED,
                       &CodeManagerEditorController::onEditorActiveSelectionSwitched, this);
    signals.disconnect(EditorAction::ACTIVE, &CodeManagerEditorController::onEditorActive, this);
    if (getActiveEditor() == editor) {
        m_activeEditor = nullptr;
    }
    // The map is keyed by address. A later editor created at the same address would otherwise be
    // given this handler, whose weak reference belongs to the old window.
    m_handlers.erase(editor);
}

// Moves all connections from the previous code manager to the new one; null just detaches. If the
// previous one has been destroyed, its weak reference reads null and the first part is skipped. A
// connection added below needs its counterpart above.
void CodeManagerEditorController::setCodeManager(CodeManager* manager)
{
    if (CodeManager* previous = getCodeManager()) {
        previous->disconnectCodeManagerAction(CodeManagerAction::CLICK_CODE,
                                              &CodeManagerEditorController::onClickCode, this);
        previous->disconnectCodeManagerAction(CodeManagerAction::NEW_CODE,
                                              &CodeManagerEditorController::onNewCode, this);
        static_cast<Q7CanvasActionObserveable*>(previous->getCanvas())
            ->disconnect(Q7CanvasAction::MOUSE_MOVED_ON_CANVAS,
                         &CodeManagerEditorController::onMouseMovedOnCodeManagerCanvas, this);
        static_cast<Q7CanvasActionObserveable*>(previous->getCanvas())
            ->disconnect(Q7CanvasAction::MOUSE_LEFT_CANVAS,
                         &CodeManagerEditorController::onMouseLeftCodeManagerCanvas, this);
        if (Q7Button* button = previous->getHeadButton()) {
            button->Unbind(wxEVT_ENTER_WINDOW,
                           &CodeManagerEditorController::onMouseEnteredNewCodeButton, this);
            button->Unbind(wxEVT_LEAVE_WINDOW,
                           &CodeManagerEditorController::onMouseLeftNewCodeButton, this);
        }
        // The provider set below captures this controller; taking it away ends the old manager's
        // access to the in vivo name.
        previous->setInvivoNameProvider(nullptr);
    }
    m_codeManager = manager;
    if (manager == nullptr) {
        return;
    }
    manager->connectCodeManagerAction(CodeManagerAction::CLICK_CODE,
                                      &CodeManagerEditorController::onClickCode, this);
    manager->connectCodeManagerAction(CodeManagerAction::NEW_CODE,
                                      &CodeManagerEditorController::onNewCode, this);
    manager->getCanvas()->connectQ7CanvasAction(
        Q7CanvasAction::MOUSE_MOVED_ON_CANVAS,
        &CodeManagerEditorController::onMouseMovedOnCodeManagerCanvas, this);
    manager->getCanvas()->connectQ7CanvasAction(
        Q7CanvasAction::MOUSE_LEFT_CANVAS,
        &CodeManagerEditorController::onMouseLeftCodeManagerCanvas, this);
    if (Q7Button* button = manager->getHeadButton()) {
        button->Bind(wxEVT_ENTER_WINDOW, &CodeManagerEditorController::onMouseEnteredNewCodeButton,
                     this);
        button->Bind(wxEVT_LEAVE_WINDOW, &CodeManagerEditorController::onMouseLeftNewCodeButton,
                     this);
    }
    manager->setInvivoNameProvider([this] { return getInvivoName(); });
}

// Changes the CODING bit alone and keeps the other mode bits as they are. Without a code manager
// it does nothing.
void CodeManagerEditorController::setCodingMode(bool on)
{
    if (CodeManager* manager = getCodeManager()) {
        const int mode = manager->getMode();
        manager->setMode(on ? mode | CodeManagerMode::CODING : mode & ~CodeManagerMode::CODING);
    }
}

// The holder, the mode bit and the proposed name belong together: without a selection to code, a
// name left behind would be offered for an unrelated new code.
void CodeManagerEditorController::releaseCodingMode()
{
    m_selectionEditor = nullptr;
    setCodingMode(false);
    m_invivoName.clear();
}

// Reads the active editor, which need not be the one that sent the signal. Without an active
// selection the earlier name stays; with the word "garden" selected, the name becomes "garden".
void CodeManagerEditorController::takeInvivoName()
{
    Editor* active = getActiveEditor();
    const auto selection = active != nullptr ? active->getActiveSelection() : nullptr;
    if (!selection || !selection->getDocument()) {
        return;
    }
    m_invivoName = wxString(selection->getDocument()->getPlainContent(selection->getRange()));
}

SlotResult CodeManagerEditorController::onEditorSelectionCreated(EditorActionSlotData data)
{
    Editor* editor = editorOf(data);
    if (editor == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // Besides a selection, a passage whose handles are set counts as codable, since onClickCode
    // can code either. An editor without the coding style never takes the mode.
    const bool codable = isCodingEditor(editor) &&
                         (editor->hasSelections() || editor->getPassageHandler()->isPassageSet());
    if (codable) {
        m_selectionEditor = editor;
        setCodingMode(true);
        // Losing the mode is reserved for its holder: if editor A holds it and B reports something
        // that cannot be coded, A keeps it.
        takeInvivoName();
    } else if (getSelectionEditor() == editor) {
        releaseCodingMode();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult CodeManagerEditorController::onEditorSelectionCleared(EditorActionSlotData data)
{
    Editor* editor = editorOf(data);
    // Also reached when an editor becomes inactive. Signals from an editor that does not hold the
    // mode are ignored, so they cannot end the mode of another.
    if (editor != nullptr && getSelectionEditor() == editor) {
        releaseCodingMode();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult CodeManagerEditorController::onEditorActiveSelectionSwitched(EditorActionSlotData)
{
    takeInvivoName();
    return SlotResult::NEXT_SLOT;
}

SlotResult CodeManagerEditorController::onEditorActive(EditorActionSlotData data)
{
    if (Editor* editor = editorOf(data)) {
        // Not reset when the editor becomes inactive, so that a click in the code manager still
        // finds the editor the user came from. It changes when another editor becomes active or
        // this one is removed.
        m_activeEditor = editor;
    }
    return SlotResult::NEXT_SLOT;
}

std::shared_ptr<PassageHandler> CodeManagerEditorController::handlerOf(Editor* editor)
{
    // A reference into the map, so the handler created below is stored there. Later calls for the
    // same editor return the same object.
    std::shared_ptr<PassageHandler>& handler = m_handlers[editor];
    if (!handler) {
        handler = std::make_shared<ForwardingPassageHandler>(editor);
    }
    return handler;
}

SlotResult CodeManagerEditorController::onClickCode(CodeManagerActionSlotData)
{
    Editor* editor = getActiveEditor();
    CodeManager* manager = getCodeManager();
    if (!isCodingEditor(editor) || manager == nullptr ||
        !manager->isInMode(CodeManagerMode::CODING)) {
        return SlotResult::NEXT_SLOT;
    }
    const auto code = manager->getLastClickedCode();
    if (!code) {
        return SlotResult::NEXT_SLOT;
    }
    const auto project = code->getProject();
    // The project's memo code is not assigned by a click; the signal goes on to the next slot.
    if (project && code == project->getMemoCode()) {
        return SlotResult::NEXT_SLOT;
    }
    // Remembered before it is known whether there is anything to code, so the click counts as the
    // last code even if nothing is marked.
    Editor::setLastCodingCode(code);
    // Selections come before a passage with handles: if both exist, the selections are coded and
    // the passage stays as it is.
    if (editor->hasSelections()) {
        editor->codeSelections(code);
        editor->SetFocus();
        return SlotResult::BREAK_HANDLING;
    }
    if (editor->getPassageHandler()->isPassageSet()) {
        return codeHandledPassage(editor, code);
    }
    return SlotResult::NEXT_SLOT;
}

// Applies a code to the passage whose handles are shown. A coding gets the new code in place of
// its own, or with a modifier held a second coding over the same range; a comment gets a coding
// over its range. A coding that already has this code is left alone. In each case the popup is
// closed and the click counts as handled.
SlotResult CodeManagerEditorController::codeHandledPassage(Editor* editor,
                                                           const std::shared_ptr<Code>& code)
{
    const auto passage = editor->getPassageHandler()->getPassage();
    if (const auto coding = std::dynamic_pointer_cast<Coding>(passage)) {
        if (coding->getCode() != code) {
            if (m_modifiers()) {
                const auto handler = handlerOf(editor);
                // This first step sets the handles to the existing coding, where they already are,
                // so that the bundle records the position from before the new coding.
                const auto head = PassageHandlerCommand::createSetPassageCommand(handler, coding);
                head->execute();
                CommandChain chain(head.get());
                std::shared_ptr<Coding> added;
                PassageCommand::chainNewCoding(chain, coding->getDocument(), coding->getRange(),
                                               code, added);
                chain.execute();
                // getRecent() is evaluated after chain.execute(), because the handles are to move
                // to the coding that the chain has just added; asked earlier, it could not return
                // that one.
                head->executeAndBundleWith(PassageHandlerCommand::createSetPassageCommand(
                    handler, PassageRegistry::getRecent()));
                checkCodingVisible(editor, coding->getDocument(), coding->getRange().getStart(),
                                   coding->getRange().getLength());
            } else {
                PassageCommand::executeSetCode(coding, code);
            }
        }
    } else if (const auto comment = std::dynamic_pointer_cast<Comment>(passage)) {
        PassageCommand::executeNewCoding(comment->getDocument(), comment->getRange(), code);
        checkCodingVisible(editor, comment->getDocument(), comment->getRange().getStart(),
                           comment->getRange().getLength());
    }
    if (CodeAssignmentDlg* popup = editor->getCodeAssignmentPopup()) {
        popup->close();
    }
    return SlotResult::BREAK_HANDLING;
}

void CodeManagerEditorController::checkCodingVisible(Editor* editor,
                                                     const std::shared_ptr<Document>& document,
                                                     int start, int length)
{
    if (!document) {
        return;
    }
    // Called after the new coding was made, so the count includes it. If the editor shows at most
    // 4 underlines, a fifth coding in the range brings the notice, while a fourth does not.
    const auto codings = PassageRegistry::getCodings(document, Range(start, length));
    if (static_cast<int>(codings.size()) > editor->getMaxUnderlines()) {
        MessageDlg::notify(Q7DialogBase::resolveDialogParent(editor),
                           languageStringOrKey("CODING_NOT_VISIBLE_HINT"),
                           PREFID_CODING_NOT_VISIBLE_HINT);
    }
}

SlotResult CodeManagerEditorController::onNewCode(CodeManagerActionSlotData)
{
    CodeManager* manager = getCodeManager();
    const auto project = Project::getActiveProject();
    if (manager == nullptr || !project) {
        return SlotResult::NEXT_SLOT;
    }
    // m_invivoName is empty unless an editor supplied a selection, and then no name is proposed.
    // The last argument tells whether the active editor can take codings.
    manager->newCode(project->getRootCode(), m_invivoName, wxDefaultPosition,
                     isCodingEditor(getActiveEditor()));
    return SlotResult::NEXT_SLOT;
}

// Returns false as soon as the new-code hotkey is recognised, even if the mode, the editor, the
// manager or the project does not allow a new code; other events yield true.
bool CodeManagerEditorController::handleEvent(wxEvent& event)
{
    if (event.GetEventType() != wxEVT_KEY_DOWN) {
        return true;
    }
    // Runs for each key press, hotkey or not, so typing gives the permanent editors back even if
    // the mouse is still over the code manager.
    enablePermanentEditors(true);
    auto* key = dynamic_cast<wxKeyEvent*>(&event);
    if (key == nullptr || !HotkeyManager::getInstance()->isHotkeyEvent(*key, KEYID_NEW_CODE)) {
        return true;
    }
    Editor* editor = getActiveEditor();
    CodeManager* manager = getCodeManager();
    const auto project = Project::getActiveProject();
    if (GlobalSwitch::getInstance()->getMode() != GlobalMode::ANALYSIS || !isCodingEditor(editor) ||
        manager == nullptr || !project) {
        return false;
    }
    if (editor->isCaretActive()) {
        const wxRect caret = editor->getCaretRect();
        const wxPoint screen = editor->GetScreenPosition();
        // The caret rectangle is relative to the editor, so the editor's screen position is added,
        // and the caret's height puts the point below the line. An editor at (100, 200) with a
        // caret at (30, 40) of height 16 gives x = 130 and y = 256 plus CARET_DIALOG_OFFSET.
        const wxPoint point(screen.x + caret.x,
                            screen.y + caret.y + caret.height + CARET_DIALOG_OFFSET);
        manager->newCode(project->getRootCode(), m_invivoName, point, true);
    } else {
        manager->newCode(project->getRootCode(), m_invivoName, true);
    }
    return false;
}

// The dialog and pin editors are left out by their window ids, so they stay usable while the
// others are disabled. A disabled window receives no mouse or keyboard input.
void CodeManagerEditorController::enablePermanentEditors(bool enable)
{
    for (const wxWeakRef<wxWindow>& ref : m_editors) {
        wxWindow* editor = ref.get();
        if (editor != nullptr && editor->GetId() != EDIT_DIALOG_EDITOR_ID &&
            editor->GetId() != PIN_EDITOR_ID) {
            editor->Enable(enable);
        }
    }
}

// Has an effect only while a dialog or pin editor is the active one. Each call needs a later
// enablePermanentEditors(true), which comes from leaving the canvas or the button, or from the
// next key press.
void CodeManagerEditorController::disablePermanentEditorsIfDialogEditorActive()
{
    const Editor* active = getActiveEditor();
    if (active != nullptr &&
        (active->GetId() == EDIT_DIALOG_EDITOR_ID || active->GetId() == PIN_EDITOR_ID)) {
        enablePermanentEditors(false);
    }
}

SlotResult CodeManagerEditorController::onMouseMovedOnCodeManagerCanvas(Q7CanvasActionSlotData)
{
    disablePermanentEditorsIfDialogEditorActive();
    return SlotResult::NEXT_SLOT;
}

SlotResult CodeManagerEditorController::onMouseLeftCodeManagerCanvas(Q7CanvasActionSlotData)
{
    // Enables without asking which editor is active, since that may have changed after the editors
    // were disabled.
    enablePermanentEditors(true);
    return SlotResult::NEXT_SLOT;
}

void CodeManagerEditorController::onMouseEnteredNewCodeButton(wxMouseEvent& event)
{
    disablePermanentEditorsIfDialogEditorActive();
    // Skip() passes the event on, so the button's own handling of the mouse entering, and of it
    // leaving below, still takes place.
    event.Skip();
}

void CodeManagerEditorController::onMouseLeftNewCodeButton(wxMouseEvent& event)
{
    enablePermanentEditors(true);
    event.Skip();
}
