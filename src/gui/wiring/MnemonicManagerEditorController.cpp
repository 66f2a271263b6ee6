/*
 * Keeps the text of the active editor's active selection at hand and passes it to the
 * substitutions panel, either pulled through a provider callback or pushed when the hotkey is
 * pressed. Editor signals feed it: ACTIVE decides which editor is read, the selection signals
 * refresh the stored text and SELECTIONS_CLEARED empties it. Editor and panel are held as weak
 * references, so each use fetches the pointer anew and has to allow for null.
 */
#include "gui/wiring/MnemonicManagerEditorController.h"

#include "data/Document.h"
#include "data/Selection.h"
#include "gui/editorwindow/Editor.h"
#include "gui/managers/MnemonicManager.h"
#include "settings/HotkeyManager.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventManager.h"

MnemonicManagerEditorController* MnemonicManagerEditorController::getInstance()
{
    // Construction registers the key catcher, so the hotkey has no effect until something has
    // called this once.
    static MnemonicManagerEditorController* instance = new MnemonicManagerEditorController();
    return instance;
}

MnemonicManagerEditorController::MnemonicManagerEditorController()
{
    GlobalEventManager::registerCatcher(this, wxEVT_KEY_DOWN, false);
}

MnemonicManagerEditorController::~MnemonicManagerEditorController()
{
    GlobalEventManager::deregisterCatcher(this);
}

Editor* MnemonicManagerEditorController::getActiveEditor() const
{
    // The static cast relies on nothing but Editor pointers being stored in this reference.
    return static_cast<Editor*>(m_activeEditor.get());
}

void MnemonicManagerEditorController::addEditor(Editor* editor)
{
    if (editor == nullptr) {
        return;
    }
    for (const EditorAction action :
         {EditorAction::SELECTIONS_CREATED, EditorAction::CODING_SELECTED,
          EditorAction::ACTIVE_SELECTION_SWITCHED}) {
        editor->connectEditorAction(action, &MnemonicManagerEditorController::onReplacementUpdate,
                                    this);
    }
    editor->connectEditorAction(EditorAction::SELECTIONS_CLEARED,
                                &MnemonicManagerEditorController::onReplacementReset, this);
    editor->connectEditorAction(EditorAction::ACTIVE,
                                &MnemonicManagerEditorController::onEditorActive, this);
}

void MnemonicManagerEditorController::removeEditor(Editor* editor)
{
    if (editor == nullptr) {
        return;
    }
    EditorActionObserveable& signals = *editor;
    for (const EditorAction action :
         {EditorAction::SELECTIONS_CREATED, EditorAction::CODING_SELECTED,
          EditorAction::ACTIVE_SELECTION_SWITCHED}) {
        signals.disconnect(action, &MnemonicManagerEditorController::onReplacementUpdate, this);
    }
    signals.disconnect(EditorAction::SELECTIONS_CLEARED,
                       &MnemonicManagerEditorController::onReplacementReset, this);
    signals.disconnect(EditorAction::ACTIVE, &MnemonicManagerEditorController::onEditorActive,
                       this);
    // A removed editor may live on as a window, in which case the weak reference would not clear
    // by itself.
    if (getActiveEditor() == editor) {
        m_activeEditor = nullptr;
    }
}

void MnemonicManagerEditorController::setMnemonicManager(MnemonicManager* manager)
{
    // The callback captures this controller, so the old panel loses it before the new one is
    // stored. A panel already destroyed reads as null here and is skipped.
    if (auto* previous = static_cast<MnemonicManager*>(m_manager.get())) {
        previous->setReplacementProvider(nullptr);
    }
    m_manager = manager;
    if (manager != nullptr) {
        manager->setReplacementProvider([this] { return getReplacement(); });
    }
}

SlotResult MnemonicManagerEditorController::onReplacementUpdate(EditorActionSlotData)
{
    Editor* editor = getActiveEditor();
    const auto selection = editor != nullptr ? editor->getActiveSelection() : nullptr;
    // The text comes from the active editor, whichever editor sent the signal. Without a selection
    // or document the previous text stays; only onReplacementReset empties it.
    if (selection && selection->getDocument()) {
        m_replacement = wxString(selection->getDocument()->getPlainContent(selection->getRange()));
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult MnemonicManagerEditorController::onReplacementReset(EditorActionSlotData)
{
    m_replacement.clear();
    return SlotResult::NEXT_SLOT;
}

SlotResult MnemonicManagerEditorController::onEditorActive(EditorActionSlotData data)
{
    if (auto* editor = dynamic_cast<Editor*>(data.source)) {
        m_activeEditor = editor;
    }
    return SlotResult::NEXT_SLOT;
}

bool MnemonicManagerEditorController::handleEvent(wxEvent& event)
{
    auto* key = dynamic_cast<wxKeyEvent*>(&event);
    if (event.GetEventType() != wxEVT_KEY_DOWN || key == nullptr ||
        !HotkeyManager::getInstance()->isHotkeyEvent(*key, KEYID_NEW_MNEMONIC)) {
        return true;
    }
    auto* manager = static_cast<MnemonicManager*>(m_manager.get());
    if (manager == nullptr) {
        return true;
    }
    // Without an active caret the default position is passed on. Otherwise the caret is converted
    // to screen coordinates: an editor at (100, 200) with a 16 high caret at (30, 40) gives (130,
    // 270), which is 200 + 40 + 16 + 14 down.
    wxPoint at = wxDefaultPosition;
    if (Editor* editor = getActiveEditor(); editor != nullptr && editor->isCaretActive()) {
        const wxRect caret = editor->getCaretRect();
        const wxPoint screen = editor->GetScreenPosition();
        at = wxPoint(screen.x + caret.x, screen.y + caret.y + caret.height + CARET_DIALOG_OFFSET);
    }
    manager->newMnemonic(m_replacement, at);
    return false;
}
