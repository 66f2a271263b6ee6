/*
 * Tracks which editor was last reported active and links its selection to the AI dialogs panel.
 * Selection and activation signals from the registered editors end in `refreshButton`, which has
 * the panel update its button; the panel's question comes back through
 * `canCreateDialogFromSelection`. A dialog is made either by `onNewDialog`, from the active
 * selection after a new check, or by `newDialog`, from the name, text and range an editor
 * supplies. Both need a joined panel and select the dialog they made.
 */
#include "gui/wiring/AIDialogManagerEditorController.h"

#include "data/DocRange.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "gui/editorwindow/Editor.h"

AIDialogManagerEditorController* AIDialogManagerEditorController::getInstance()
{
    static AIDialogManagerEditorController* instance = new AIDialogManagerEditorController();
    return instance;
}

Editor* AIDialogManagerEditorController::getActiveEditor() const
{
    // The weak reference turns null when the window is destroyed, so callers must expect null. The
    // cast holds because `onEditorActive` stores nothing but an `Editor` here.
    return static_cast<Editor*>(m_activeEditor.get());
}

void AIDialogManagerEditorController::addEditor(Editor* editor)
{
    if (editor == nullptr) {
        return;
    }
    // `removeEditor` must list the same actions, or a removed editor would stay connected.
    for (const EditorAction action :
         {EditorAction::ACTIVE_SELECTION_SWITCHED, EditorAction::SELECTIONS_CREATED,
          EditorAction::SELECTIONS_CLEARED}) {
        editor->connectEditorAction(action, &AIDialogManagerEditorController::onSelectionChanged,
                                    this);
    }
    editor->connectEditorAction(EditorAction::ACTIVE,
                                &AIDialogManagerEditorController::onEditorActive, this);
}

void AIDialogManagerEditorController::removeEditor(Editor* editor)
{
    if (editor == nullptr) {
        return;
    }
    EditorActionObserveable& signals = *editor;
    for (const EditorAction action :
         {EditorAction::ACTIVE_SELECTION_SWITCHED, EditorAction::SELECTIONS_CREATED,
          EditorAction::SELECTIONS_CLEARED}) {
        signals.disconnect(action, &AIDialogManagerEditorController::onSelectionChanged, this);
    }
    signals.disconnect(EditorAction::ACTIVE, &AIDialogManagerEditorController::onEditorActive,
                       this);
    // A removed editor may live on, so the weak reference alone would not forget it. The button is
    // then updated, as there is no active editor to take a selection from.
    if (getActiveEditor() == editor) {
        m_activeEditor = nullptr;
        refreshButton();
    }
}

void AIDialogManagerEditorController::setDialogManager(AIDialogManager* manager)
{
    // The old panel is disconnected first, so at most one panel triggers `onNewDialog`. Setting
    // the same panel again does not leave two connections.
    if (m_manager != nullptr) {
        m_manager->disconnectAIDialogManagerAction(AIDialogManagerAction::NEW_AIDIALOG,
                                                   &AIDialogManagerEditorController::onNewDialog,
                                                   this);
    }
    m_manager = manager;
    if (manager != nullptr) {
        manager->connectAIDialogManagerAction(AIDialogManagerAction::NEW_AIDIALOG,
                                              &AIDialogManagerEditorController::onNewDialog, this);
    }
}

bool AIDialogManagerEditorController::allowsDialog(AIDialogSelectionCache* cache) const
{
    Editor* editor = getActiveEditor();
    // Null when there is no active editor or it has no selections, so the check below covers both
    // cases.
    const auto selection =
        editor != nullptr && editor->hasSelections() ? editor->getActiveSelection() : nullptr;
    if (!selection || selection->isInvisible()) {
        return false;
    }
    const DocRange range(selection->getDocument(), selection->getRange());
    return AISelectionActions::evaluate(*editor, range, AISelectionAction::DIALOG, cache)
        .isPossible();
}

bool AIDialogManagerEditorController::canCreateDialogFromSelection() const
{
    return allowsDialog(&m_selectionCache);
}

void AIDialogManagerEditorController::refreshButton()
{
    // Editors can be added and report changes before a panel is joined; until then there is no
    // button to update.
    if (m_manager != nullptr) {
        m_manager->updateDialogFromSelectionButtonState();
    }
}

SlotResult AIDialogManagerEditorController::onSelectionChanged(EditorActionSlotData)
{
    refreshButton();
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogManagerEditorController::onEditorActive(EditorActionSlotData data)
{
    // A source that is not an `Editor` leaves the previous one active. Nothing resets the active
    // editor on loss of focus; it lasts until another reports itself, it is removed or it is
    // destroyed.
    if (auto* editor = dynamic_cast<Editor*>(data.source)) {
        m_activeEditor = editor;
    }
    refreshButton();
    return SlotResult::NEXT_SLOT;
}

std::shared_ptr<AIDialogCreator> AIDialogManagerEditorController::asDialogCreator()
{
    // The empty deleter keeps the last shared pointer from deleting the process-wide instance.
    return std::shared_ptr<AIDialogCreator>(getInstance(), [](AIDialogCreator*) {});
}

void AIDialogManagerEditorController::newDialog(const std::wstring& name,
                                                const std::shared_ptr<Text>& text,
                                                const Range& range)
{
    if (m_manager == nullptr || !text) {
        return;
    }
    // Takes the name and range as given: unlike `onNewDialog`, it neither evaluates nor trims the
    // selection.
    const auto dialog = m_manager->newDialog(wxString(name), text, range, true);
    m_manager->selectDialogByMode(dialog, true);
}

SlotResult AIDialogManagerEditorController::onNewDialog(AIDialogManagerActionSlotData)
{
    // Asked again without the cache: the dialog is made from what the selection holds now.
    if (m_manager == nullptr || !allowsDialog(nullptr)) {
        return SlotResult::NEXT_SLOT;
    }
    // The editor and its selection exist here, because `allowsDialog` has just returned true for
    // them.
    const auto selection = getActiveEditor()->getActiveSelection();
    selection->trim();
    const auto text = std::dynamic_pointer_cast<Text>(selection->getDocument());
    // Checked after trimming, which may leave nothing of the selection. The cast gives null for a
    // document that is not a `Text`, and then no dialog is made either.
    if (selection->getLength() <= 0 || !text) {
        return SlotResult::NEXT_SLOT;
    }
    // Repaints the editor so that it shows the trimmed selection.
    getActiveEditor()->Refresh();
    // Read after trimming, so the reference string and the dialog cover the same shortened range.
    const Range range = selection->getRange();
    const auto dialog =
        m_manager->newDialog(wxString(text->getReferenceString(range)), text, range, true);
    m_manager->selectDialogByMode(dialog, true);
    return SlotResult::NEXT_SLOT;
}
