/*
 * Carries out on the editors of one view what its search bar announces. A changed term goes to
 * every listed editor, while steps and replacements start at the current editor, the one that
 * became active last or that a step moved to, and steps run on through the visible editors in list
 * order. In the other direction, the editors' selection and result signals switch the bar's
 * replace buttons and set its hit count. Editors are held as weak references, so the code works on
 * freshly built lists of the living ones. Removing the last editor hides and disables the bar.
 */
#include "gui/views/SearchBarEditorController.h"

#include "commands/ContextCommand.h"
#include "commands/StoppableWork.h"
#include "data/Document.h"
#include "data/Project.h"
#include "data/Selection.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/editorwindow/Editor.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"

#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

/// The undo context of a replace-all over the editors of a view.

constexpr EditorAction JOINED_EDITOR_ACTIONS[] = {
    EditorAction::ACTIVE, EditorAction::SELECTIONS_CREATED, EditorAction::SELECTIONS_CLEARED,
    EditorAction::SEARCH_RESULTS_CHANGED};

}  // namespace

SearchBarEditorController::~SearchBarEditorController()
{
    for (Editor* editor : getEditors()) {
        disconnectEditor(editor);
    }
    if (m_searchBar != nullptr) {
        for (Q7TextCtrl* field :
             {m_searchBar->getTermField(), m_searchBar->getReplacementField()}) {
            // Unbind finds a binding only by the same event type, method and object that
            // setSearchBar passed to Bind.
            field->getTextCtrl()->Unbind(wxEVT_KEY_DOWN, &SearchBarEditorController::onFieldKey,
                                         this);
        }
        for (SearchAction action :
             {SearchAction::NEXT, SearchAction::PREV, SearchAction::VALUE_CHANGED,
              SearchAction::HIDDEN, SearchAction::SHOWN, SearchAction::REPLACE,
              SearchAction::REPLACE_ALL}) {
            m_searchBar->disconnect(action, &SearchBarEditorController::onSearchBarNext, this);
        }
    }
}

// A null bar is allowed: nothing is connected then, and the controller works on without a bar.
void SearchBarEditorController::setSearchBar(SearchBar* bar)
{
    m_searchBar = bar;
    if (bar == nullptr) {
        return;
    }
    bar->connectSearchAction(SearchAction::NEXT, &SearchBarEditorController::onSearchBarNext, this);
    bar->connectSearchAction(SearchAction::PREV, &SearchBarEditorController::onSearchBarPrev, this);
    bar->connectSearchAction(SearchAction::VALUE_CHANGED,
                             &SearchBarEditorController::onSearchBarValueChange, this);
    bar->connectSearchAction(SearchAction::HIDDEN, &SearchBarEditorController::onSearchBarHidden,
                             this);
    bar->connectSearchAction(SearchAction::SHOWN, &SearchBarEditorController::onSearchBarShown,
                             this);
    bar->connectSearchAction(SearchAction::REPLACE, &SearchBarEditorController::onSearchBarReplace,
                             this);
    bar->connectSearchAction(SearchAction::REPLACE_ALL,
                             &SearchBarEditorController::onSearchBarReplaceAll, this);
    for (Q7TextCtrl* field : {bar->getTermField(), bar->getReplacementField()}) {
        // wxWidgets calls the handler bound last first, so onFieldKey sees a key before handlers
        // bound to the field earlier. It has to skip the keys it does not use, or nothing could be
        // typed.
        field->getTextCtrl()->Bind(wxEVT_KEY_DOWN, &SearchBarEditorController::onFieldKey, this);
    }
}

void SearchBarEditorController::onFieldKey(wxKeyEvent& event)
{
    // The found passage is the current editor's selection: the commands on it that a field has
    // no use for (the memo key first) reach that editor from the bar's fields too.
    Editor* current = getCurrentEditor();
    // An editor that is off screen gets no keys. When runSelectionCommandKey returns true the
    // event is not skipped, so the field does not process the same key as well.
    if (current == nullptr || !current->IsShownOnScreen() ||
        !current->runSelectionCommandKey(event)) {
        event.Skip();
    }
}

Editor* SearchBarEditorController::getCurrentEditor() const
{
    // The reference is typed as a wxWindow, but only Editor pointers are assigned to it here,
    // which is what makes the static cast valid. It yields null once the editor is destroyed.
    return static_cast<Editor*>(m_currentEditor.get());
}

// Returns a new vector in list order without the destroyed editors, so callers may change
// m_editors while they loop over the result.
std::vector<Editor*> SearchBarEditorController::getEditors() const
{
    std::vector<Editor*> editors;
    for (const wxWeakRef<wxWindow>& editor : m_editors) {
        if (editor.get() != nullptr) {
            editors.push_back(static_cast<Editor*>(editor.get()));
        }
    }
    return editors;
}

bool SearchBarEditorController::isListed(const Editor* editor) const
{
    // Compares addresses only and does not touch the editor; null counts as not listed.
    const std::vector<Editor*> editors = getEditors();
    return editor != nullptr && std::find(editors.begin(), editors.end(), editor) != editors.end();
}

void SearchBarEditorController::connectEditor(Editor* editor)
{
    editor->connectEditorAction(EditorAction::ACTIVE, &SearchBarEditorController::onEditorActive,
                                this);
    editor->connectEditorAction(EditorAction::SELECTIONS_CREATED,
                                &SearchBarEditorController::onSelectionsCreated, this);
    editor->connectEditorAction(EditorAction::SELECTIONS_CLEARED,
                                &SearchBarEditorController::onSelectionsCleared, this);
    editor->connectEditorAction(EditorAction::SEARCH_RESULTS_CHANGED,
                                &SearchBarEditorController::onSearchResultsChanged, this);
}

void SearchBarEditorController::disconnectEditor(Editor* editor)
{
    // Every connection of this controller to the action goes, whichever slot it calls.
    for (EditorAction action : JOINED_EDITOR_ACTIONS) {
        static_cast<EditorActionObserveable*>(editor)->disconnect(
            action, &SearchBarEditorController::onEditorActive, this);
    }
}

void SearchBarEditorController::giveEditorTheBarsTerm(Editor* editor)
{
    if (m_searchBar == nullptr) {
        return;
    }
    // Undoes the disabling done when the last editor was removed. The term is then handed over
    // explicitly because VALUE_CHANGED reaches only the editors listed at that moment; a later one
    // would not know the term until its next change.
    m_searchBar->Enable(true);
    const SearchBarData data = m_searchBar->getData();
    editor->setSearchString(data.term, data.mode);
}

void SearchBarEditorController::addEditor(Editor* editor)
{
    if (editor == nullptr || isListed(editor)) {
        return;
    }
    // Only living editors count: if all earlier ones were destroyed, the newcomer becomes current
    // although their dead entries are still in m_editors.
    if (getEditors().empty()) {
        m_currentEditor = editor;
    }
    m_editors.emplace_back(editor);
    // Connected before the term is set, so that a change of results caused by the term is heard
    // and counted.
    connectEditor(editor);
    giveEditorTheBarsTerm(editor);
}

void SearchBarEditorController::removeEditor(Editor* editor)
{
    if (!isListed(editor)) {
        return;
    }
    if (getCurrentEditor() == editor) {
        if (getEditors().size() < 2) {
            if (m_searchBar != nullptr) {
                // Hidden before it is disabled: a bar hidden by Enable(false) comes back with the
                // next Enable(true), whereas this one stays closed until it is shown again.
                m_searchBar->Show(false);
            }
            m_currentEditor = nullptr;
            if (m_searchBar != nullptr) {
                m_searchBar->Enable(false);
            }
        } else {
            // Asked while the editor is still listed, because findNextEditor starts from its
            // place. The answer is the editor itself when no other is visible, or null when none
            // is; both leave the view without a current editor.
            Editor* before = findNextEditor(editor, PREV);
            m_currentEditor = before != editor ? before : nullptr;
        }
    }
    disconnectEditor(editor);
    // Entries of editors destroyed in the meantime are swept out along with the removed one.
    std::erase_if(m_editors, [editor](const wxWeakRef<wxWindow>& listed) {
        return listed.get() == editor || listed.get() == nullptr;
    });
}

void SearchBarEditorController::replaceEditor(Editor* old, Editor* replacement)
{
    if (replacement == nullptr) {
        return;
    }
    if (old != nullptr && getCurrentEditor() == old) {
        m_currentEditor = replacement;
    }
    // A known editor passes its place to the replacement, which keeps the order in which steps
    // visit the editors; an unknown or null one leads to appending. The null test is needed
    // because entries of destroyed editors also read as null and would match a null old.
    const auto listed =
        std::find_if(m_editors.begin(), m_editors.end(), [old](const wxWeakRef<wxWindow>& entry) {
            return old != nullptr && entry.get() == old;
        });
    if (listed != m_editors.end()) {
        disconnectEditor(old);
        *listed = replacement;
    } else {
        m_editors.emplace_back(replacement);
    }
    // Covers a first editor and a current editor that was destroyed; either would leave steps
    // without a starting point.
    if (m_currentEditor.get() == nullptr) {
        m_currentEditor = replacement;
    }
    connectEditor(replacement);
    giveEditorTheBarsTerm(replacement);
}

void SearchBarEditorController::removeAllEditors()
{
    if (m_searchBar != nullptr) {
        m_searchBar->Show(false);
        m_searchBar->Enable(false);
    }
    m_currentEditor = nullptr;
    // The connections are cut before the list is cleared, since getEditors could not name the
    // editors afterwards.
    for (Editor* editor : getEditors()) {
        disconnectEditor(editor);
    }
    m_editors.clear();
}

bool SearchBarEditorController::isEditorVisible() const
{
    const std::vector<Editor*> editors = getEditors();
    return std::any_of(editors.begin(), editors.end(),
                       [](const Editor* editor) { return editor->IsShownOnScreen(); });
}

// Walks the list as a ring and returns the next visible editor. The given editor is tested last,
// at offset equal to count, so a lone visible editor is its own neighbour. Null means that it is
// not listed or that none is visible.
Editor* SearchBarEditorController::findNextEditor(Editor* editor, Direction direction) const
{
    const std::vector<Editor*> editors = getEditors();
    const auto listed = std::find(editors.begin(), editors.end(), editor);
    if (listed == editors.end()) {
        return nullptr;
    }
    const auto count = static_cast<long>(editors.size());
    const long start = listed - editors.begin();
    const long step = direction == NEXT ? 1 : -1;
    for (long offset = 1; offset <= count; ++offset) {
        // A C++ remainder keeps the sign of the dividend, hence the added count. With three
        // editors, start 0 and step -1, the first offset gives -1 % 3 = -1, plus 3 is 2, so the
        // search goes on at the last editor.
        Editor* candidate =
            editors[static_cast<size_t>(((start + step * offset) % count + count) % count)];
        if (candidate->IsShownOnScreen()) {
            return candidate;
        }
    }
    return nullptr;
}

// Continues a step in an editor entered from another one: the caret is placed anew for the
// direction, so its old position does not decide which hit comes first. The false passed on is the
// wrap argument; running out of hits must be reported so that the caller can try the next editor.
bool SearchBarEditorController::activateEditorAndgotoNextSearchResult(Editor* editor,
                                                                      Direction direction)
{
    m_currentEditor = editor;
    editor->activate(true);
    if (direction == NEXT) {
        editor->initCaretPosition();
        return editor->gotoNextSearchResult(false);
    }
    editor->setCaretPosition(-1, nullptr, false);
    return editor->gotoPrevSearchResult(false);
}

// A single listed editor wraps within itself if the bar allows it or there is no bar. With
// several, the step goes round the visible editors whatever the wrap setting is. Nothing happens
// without a current editor or while none is visible.
void SearchBarEditorController::gotoNextSearchResult(Direction direction)
{
    Editor* current = getCurrentEditor();
    if (current == nullptr || !isEditorVisible()) {
        return;
    }
    current->clearActiveSelection();
    // Hidden editors count too, so a view showing one of its two editors takes the longer way
    // below.
    if (getEditors().size() == 1) {
        const bool wrap = m_searchBar == nullptr || m_searchBar->isWrapAround();
        direction == NEXT ? current->gotoNextSearchResult(wrap)
                          : current->gotoPrevSearchResult(wrap);
        return;
    }
    // A hit in a hidden editor could not be seen, so the nearest visible one in the step's
    // direction takes over as current before the search begins.
    if (!current->IsShownOnScreen()) {
        current = findNextEditor(current, direction);
        if (current == nullptr) {
            return;
        }
        m_currentEditor = current;
        current->activate(true);
        current->initCaretPosition();
    }
    const bool found = direction == NEXT ? current->gotoNextSearchResult(false)
                                         : current->gotoPrevSearchResult(false);
    if (found) {
        return;
    }
    // The search is about to leave this editor, whose old selection would otherwise stay marked
    // beside a hit elsewhere.
    current->clearSelections();
    current->Refresh();
    Editor* const startEditor = current;
    Editor* searched = current;
    // With A, B and C visible and B current, NEXT tries C, then A, then B again with its caret
    // reset, which reaches hits the first try had already passed. The loop ends there because
    // startEditor is visible and the ring leads back to it.
    do {
        searched = findNextEditor(searched, direction);
        if (searched == nullptr) {
            return;
        }
        if (activateEditorAndgotoNextSearchResult(searched, direction)) {
            return;
        }
    } while (searched != startEditor);
}

void SearchBarEditorController::fillSearchBarWithEditorSelection()
{
    Editor* current = getCurrentEditor();
    if (current == nullptr || m_searchBar == nullptr || !current->hasSelections()) {
        return;
    }
    const std::shared_ptr<Selection> last = current->getSelections().back();
    const std::shared_ptr<Document> document = last->getDocument();
    if (!document) {
        return;
    }
    // setData below can send VALUE_CHANGED, whose handler searches in this editor, so the caret is
    // put at the start of the selection beforehand.
    current->setCaretPosition(last->getStart(), document.get(), false);
    Range range = last->getRange();
    const std::wstring content = document->getSubcontent(range);
    std::size_t first = 0;
    std::size_t end = content.size();
    // Strips PAR_CHAR from both ends and keeps it inside. For PAR_CHAR, a, b, PAR_CHAR the size is
    // 4, first becomes 1 and end 3, so substr(1, 2) yields ab. A selection of nothing else stops
    // with first equal to end and gives an empty term.
    while (first < end && content[first] == PAR_CHAR) {
        ++first;
    }
    while (end > first && content[end - 1] == PAR_CHAR) {
        --end;
    }
    SearchBarData data = m_searchBar->getData();
    data.term = content.substr(first, end - first);
    m_searchBar->setData(data);
}

SlotResult SearchBarEditorController::onSearchBarValueChange(SearchActionSlotData)
{
    if (m_searchBar == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    const SearchBarData data = m_searchBar->getData();
    for (Editor* editor : getEditors()) {
        editor->setSearchString(data.term, data.mode);
    }
    if (data.term.empty()) {
        // An emptied field (also when the bar closes) steps nowhere: the caret and the hit
        // stay where the search left them, in whichever editor that was.
        return SlotResult::NEXT_SLOT;
    }
    Editor* current = getCurrentEditor();
    // Moves on only if the current editor's updateSearchResult returns false; otherwise typing
    // another letter would step away from the present hit.
    if (current != nullptr && !current->updateSearchResult()) {
        gotoNextSearchResult(NEXT);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchBarEditorController::onSearchBarNext(SearchActionSlotData)
{
    gotoNextSearchResult(NEXT);
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchBarEditorController::onSearchBarPrev(SearchActionSlotData)
{
    gotoNextSearchResult(PREV);
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchBarEditorController::onSearchBarHidden(SearchActionSlotData)
{
    // Counterpart of onSearchBarShown: the focus goes back to the editor and the caret hidden
    // there is shown again.
    if (Editor* current = getCurrentEditor()) {
        current->SetFocus();
        current->showCaret(true);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchBarEditorController::onSearchBarShown(SearchActionSlotData)
{
    if (Editor* current = getCurrentEditor()) {
        // Runs on every SHOWN signal, so a selection in the current editor replaces the term the
        // bar held; without a selection the term stays.
        fillSearchBarWithEditorSelection();
        current->showCaret(false);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchBarEditorController::onSearchBarReplaceAll(SearchActionSlotData)
{
    const std::vector<Editor*> editors = getEditors();
    if (m_searchBar == nullptr || editors.empty()) {
        return SlotResult::NEXT_SLOT;
    }
    const std::wstring replacement = m_searchBar->getReplacement().ToStdWstring();
    if (replacement.empty()) {
        // An empty replacement deletes every hit: the user confirms that first.
        int hits = 0;
        for (const Editor* editor : editors) {
            hits += std::max(editor->getSearchResults(), 0);
        }
        const wxString question =
            wxString::Format(languageString("REPLACE_ALL_WITH_NOTHING_QUESTION"), hits);
        auto* parent = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(m_searchBar));
        if (!MessageDlg::askIfYes(parent, question)) {
            return SlotResult::NEXT_SLOT;
        }
    }
    const wxBusyCursor busy;
    const std::shared_ptr<Project> project = Project::getActiveProject();
    // Long work: the window paints between the replacements, and a quit takes every one of them
    // back, so that the texts are as they were.
    const bool whole =
        runStoppableWork(project, languageString("REPLACE_ALL_RUNNING"), [&](LongWork&) {
            // The start command runs before the first editor's replacements and the end command
            // after the last, so one context spans all editors. Each replaceAll receives the start
            // command for that purpose.
            const std::shared_ptr<Command> start =
                ContextCommand::createStartCommand(REPLACE_ALL_CONTEXT, project);
            start->execute();
            for (Editor* editor : editors) {
                editor->replaceAll(start.get(), replacement);
            }
            start->executeAndBundleWith(
                ContextCommand::createEndCommand(REPLACE_ALL_CONTEXT, project));
        });
    if (!whole) {
        // After a quit the texts are back as they were, so the hits are determined again. The list
        // is built anew and holds only editors that still exist.
        for (Editor* editor : getEditors()) {
            editor->updateSearchResults();
        }
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchBarEditorController::onSearchBarReplace(SearchActionSlotData)
{
    Editor* current = getCurrentEditor();
    if (current == nullptr || m_searchBar == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    current->replaceSelections(m_searchBar->getReplacement().ToStdWstring());
    // The signal carries no key or mouse event, so Shift is read from the present input state:
    // held down, it turns the step after the replacement backwards.
    gotoNextSearchResult(wxGetMouseState().ShiftDown() ? PREV : NEXT);
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchBarEditorController::onEditorActive(EditorActionSlotData data)
{
    auto* editor = dynamic_cast<Editor*>(data.source);
    // A signal from an editor that is not listed must not make it current, since findNextEditor
    // could not find its place in the ring.
    if (editor == nullptr || !isListed(editor)) {
        return SlotResult::NEXT_SLOT;
    }
    m_currentEditor = editor;
    if (m_searchBar != nullptr) {
        m_searchBar->setActive(true);
    }
    return SlotResult::NEXT_SLOT;
}

// Replace works on the current editor's selection, so its button follows the selection signals,
// while replace-all follows the hit count.
SlotResult SearchBarEditorController::onSelectionsCreated(EditorActionSlotData)
{
    if (m_searchBar != nullptr) {
        m_searchBar->setReplaceEnabled(true);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchBarEditorController::onSelectionsCleared(EditorActionSlotData)
{
    if (m_searchBar != nullptr) {
        m_searchBar->setReplaceEnabled(false);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchBarEditorController::onSearchResultsChanged(EditorActionSlotData)
{
    if (m_searchBar == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    unsigned total = 0;
    for (const Editor* editor : getEditors()) {
        // Sums over all editors, not just the sender. Negative counts are raised to 0 before the
        // cast: results of 4, -1 and 2 give 6, while a lone -1 would turn into the largest
        // unsigned value and enable replace-all.
        total += static_cast<unsigned>(std::max(editor->getSearchResults(), 0));
    }
    m_searchBar->setSearchResults(total);
    m_searchBar->setReplaceAllEnabled(total != 0);
    return SlotResult::NEXT_SLOT;
}
