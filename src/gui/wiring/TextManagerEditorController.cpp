/*
 * Assigns speakers in the text view's editor, triggered by a numbered hotkey or by signals of the
 * text list. Every route makes the same choice: if there are selections, they get the person;
 * otherwise the speaker at the caret changes. Hotkeys look up the person by number in the target
 * text, while the list's signals go through assignPerson, which starts from a person and requires
 * that the target text has it. Each change is executed as a command chain on the text's project.
 */
#include "gui/wiring/TextManagerEditorController.h"

#include "commands/AssignPersonCommand.h"
#include "commands/CommandChain.h"
#include "controllers/wiring/GlobalMode.h"
#include "controllers/wiring/UserDocumentActions.h"
#include "data/DocRange.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorSyncController.h"
#include "gui/managers/TextManager.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventManager.h"

#include <list>

namespace {

/// The text view's editor when it is the active editor; null otherwise.
Editor* activeTextViewEditor()
{
    Editor* editor = EditorSyncController::getInstance().getActiveEditor();
    return editor != nullptr && editor->GetId() == TextManagerEditorController::TEXT_VIEW_EDITOR_ID
               ? editor
               : nullptr;
}

// A null result covers every refusal: not a Text, another document type, or a text whose persons
// may not be assigned now. Callers need only this one test.
std::shared_ptr<Text> assignableText(const std::shared_ptr<Document>& document)
{
    auto text = std::dynamic_pointer_cast<Text>(document);
    return text && text->getDocType() == 1 && UserDocumentActions::canAssignPerson(text) ? text
                                                                                         : nullptr;
}

/// The text of the last selection, in the editor's order, that may get speakers.
std::shared_ptr<Text> selectionTarget(const std::vector<std::shared_ptr<Selection>>& selections)
{
    // Walks backwards, skipping empty entries and documents that cannot get speakers. With
    // selections in text A, text B and a document that is no text, in that order, B is chosen.
    for (auto it = selections.rbegin(); it != selections.rend(); ++it) {
        if (*it) {
            if (auto text = assignableText((*it)->getDocument())) {
                return text;
            }
        }
    }
    return nullptr;
}

void assignToSelections(Editor* editor, const std::shared_ptr<Text>& text,
                        const std::shared_ptr<Person>& person)
{
    // All selections are passed on, including those outside the chosen text; the text is given
    // separately as the target.
    const auto selections = editor->getSelections();
    const std::list<std::shared_ptr<Selection>> all(selections.begin(), selections.end());
    CommandChain chain(text->getProject(), TextManagerEditorController::SELECTIONS_CONTEXT);
    AssignPersonCommand::chainAssignPerson(chain, text, all, editor->getCaretPosition(), person);
    chain.execute();
}

void changeSpeakerAtCaret(const std::shared_ptr<Text>& text, const DocPos& caret,
                          const std::shared_ptr<Person>& person)
{
    CommandChain chain(text->getProject(), TextManagerEditorController::CARET_CONTEXT);
    AssignPersonCommand::chainPersonChange(chain, text, caret, person, MergeIntent{1, 1}, nullptr);
    chain.execute();
}

// Null when the signal came from something other than a TextManager, so each slot checks the
// result.
TextManager* senderOf(const TextManagerActionSlotData& data)
{
    return dynamic_cast<TextManager*>(data.source);
}

}  // namespace

TextManagerEditorController* TextManagerEditorController::getInstance()
{
    static TextManagerEditorController* instance = new TextManagerEditorController();
    return instance;
}

TextManagerEditorController::TextManagerEditorController()
{
    // Key events reach handleEvent only once the instance exists, that is, after the first
    // getInstance call.
    GlobalEventManager::registerCatcher(this, wxEVT_KEY_DOWN, false);
}

TextManagerEditorController::~TextManagerEditorController()
{
    GlobalEventManager::deregisterCatcher(this);
}

void TextManagerEditorController::setTextManager(TextManager* manager)
{
    // Disconnecting first keeps an earlier list from triggering assignments and prevents double
    // connections when the same list is set again. Passing null just detaches.
    if (m_manager != nullptr) {
        m_manager->disconnectTextManagerAction(TextManagerAction::PERSONS_FILLED_UP,
                                               &TextManagerEditorController::onPersonsFilledUp,
                                               this);
        m_manager->disconnectTextManagerAction(TextManagerAction::PERSON_ADDED,
                                               &TextManagerEditorController::onPersonAdded, this);
        m_manager->disconnectTextManagerAction(TextManagerAction::PERSON_CLICKED,
                                               &TextManagerEditorController::onPersonClicked, this);
    }
    m_manager = manager;
    if (m_manager != nullptr) {
        m_manager->connectTextManagerAction(TextManagerAction::PERSONS_FILLED_UP,
                                            &TextManagerEditorController::onPersonsFilledUp, this);
        m_manager->connectTextManagerAction(TextManagerAction::PERSON_ADDED,
                                            &TextManagerEditorController::onPersonAdded, this);
        m_manager->connectTextManagerAction(TextManagerAction::PERSON_CLICKED,
                                            &TextManagerEditorController::onPersonClicked, this);
    }
}

void TextManagerEditorController::assignPerson(const std::shared_ptr<Person>& person)
{
    // This tests the person's own text; the text in the editor is tested separately below, as the
    // two can differ.
    if (!person || !UserDocumentActions::canAssignPerson(person->getLockedParent())) {
        return;
    }
    Editor* editor = activeTextViewEditor();
    if (editor == nullptr) {
        return;
    }
    const auto selections = editor->getSelections();
    // Existing selections settle the matter: if none lies in a suitable text, the method ends here
    // and does not fall back to the caret.
    if (!selections.empty()) {
        const auto text = selectionTarget(selections);
        // The person may belong to a different text than the one in the editor, in which case
        // nothing is assigned.
        if (text && PersonRegistry::hasPerson(text, person)) {
            assignToSelections(editor, text, person);
        }
        return;
    }
    const DocPos caret = editor->getCaretPosition();
    if (caret == DocPos::NULL_POS) {
        return;
    }
    const auto text = assignableText(caret.getDocument());
    if (text && PersonRegistry::hasPerson(text, person)) {
        changeSpeakerAtCaret(text, caret, person);
    }
}

std::optional<int> TextManagerEditorController::getPerson(const wxKeyEvent& event)
{
    // Numbers count from 1, and the lowest one whose hotkey matches wins.
    for (int n = 1; n <= 10; ++n) {
        if (HotkeyManager::getInstance()->isHotkeyEvent(event, TextManager::getPersonHotkeyId(n))) {
            return n;
        }
    }
    return std::nullopt;
}

bool TextManagerEditorController::handleEvent(wxEvent& event)
{
    auto* key = dynamic_cast<wxKeyEvent*>(&event);
    if (key == nullptr) {
        return true;
    }
    // The editor is looked up only for a person hotkey. Other keys, and person hotkeys pressed
    // outside the text view, are passed on by returning true.
    const auto n = getPerson(*key);
    Editor* editor = n ? activeTextViewEditor() : nullptr;
    if (editor == nullptr) {
        return true;
    }
    const auto selections = editor->getSelections();
    if (!selections.empty()) {
        const auto text = selectionTarget(selections);
        if (!text) {
            return true;
        }
        // Once a target text is found the key is consumed even if that person does not exist:
        // hotkey 4 in a text with three persons changes nothing and goes no further.
        if (const auto person = PersonRegistry::getNthPerson(text, *n)) {
            assignToSelections(editor, text, *person);
        }
        return false;
    }
    const DocPos caret = editor->getCaretPosition();
    // The null position is tested first, so the document is asked only of a real caret. As with
    // selections, a missing target passes the key on.
    const auto text = caret == DocPos::NULL_POS ? nullptr : assignableText(caret.getDocument());
    if (!text) {
        return true;
    }
    if (const auto person = PersonRegistry::getNthPerson(text, *n)) {
        changeSpeakerAtCaret(text, caret, *person);
    }
    return false;
}

SlotResult TextManagerEditorController::onPersonClicked(TextManagerActionSlotData data)
{
    if (TextManager* manager = senderOf(data)) {
        // A person that is gone by now locks to null, which assignPerson ignores.
        assignPerson(manager->getClickedPerson().lock());
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult TextManagerEditorController::onPersonAdded(TextManagerActionSlotData data)
{
    TextManager* manager = senderOf(data);
    Editor* editor = activeTextViewEditor();
    // Requiring a selection means that merely adding a person never changes the speaker at the
    // caret.
    if (manager != nullptr && editor != nullptr && !editor->getSelections().empty()) {
        assignPerson(manager->getAddedPerson().lock());
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult TextManagerEditorController::onPersonsFilledUp(TextManagerActionSlotData data)
{
    TextManager* manager = senderOf(data);
    if (manager == nullptr || mainPrefs == nullptr ||
        !mainPrefs->GetPrefBool(PREFID_PERSON_ON_ENTER) ||
        GlobalModeHolder::get() != GlobalMode::TRANSCRIPTION) {
        return SlotResult::NEXT_SLOT;
    }
    const auto selected = manager->getData().selectedTexts;
    // With none or several texts selected there is no single text whose first person could be
    // meant.
    if (selected.size() != 1) {
        return SlotResult::NEXT_SLOT;
    }
    const auto text = selected.front().lock();
    if (text && PersonRegistry::hasPersons(text)) {
        if (const auto first = PersonRegistry::getNthPerson(text, 1)) {
            // The editor may show another text than the selected one; assignPerson then finds that
            // the person does not belong there and changes nothing.
            assignPerson(*first);
        }
    }
    return SlotResult::NEXT_SLOT;
}
