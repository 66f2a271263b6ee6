/*
 * Turns a change of tab into the matching set of active filters, tables and visible windows. Each
 * of the three controllers connects to its selector's `SELECTED` signal, reads the chosen id back
 * from the selector and applies it to the objects registered with it beforehand. The selective and
 * table controllers also listen to the focus signals of their editors, so that a tab change or
 * `activateLastEditor` can return the focus to the editor used last. Deactivating either of them
 * clears that memory, and the next activation starts from the tab's default editor. The visibility
 * controller keeps no focus and just swaps windows and sizer items.
 */
#include "gui/views/SelectorControllers.h"

#include "gui/editorwindow/Editor.h"
#include "gui/filters/SelectiveFilter.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/CodeManagerMode.h"
#include "gui/player/MediaPlayer.h"
#include "gui/table/Table.h"
#include "gui/utils/GuiUtils.h"

#include <wx/sizer.h>
#include <wx/window.h>

namespace {

// Returns -1 for a missing selector or one without a selection. The selective controller then
// changes nothing, since the id matches none of its tabs.
int selectedId(ViewTabSelector* selector)
{
    const SelectorElement* element = selector != nullptr ? selector->getSelection() : nullptr;
    return element != nullptr ? element->getId() : -1;
}

/// Gives the focus back to a search bar's term field that had it before a tab change.
void refocusTermField(wxWindow* focused)
{
    if (focused != nullptr && focused->GetId() == SEARCH_BAR_TERM_FIELD_ID) {
        focused->SetFocus();
    }
}

void focusEditor(Editor* editor)
{
    if (editor != nullptr) {
        editor->activate(true);
        editor->SetFocus();
    }
}

// Declared ahead because the slots below use it before its definition in the second unnamed
// namespace.
Editor* senderEditor(const EditorActionSlotData& data);

}  // namespace

// The selective view.

void SelectiveViewSelectorController::joinEditor(Editor* editor)
{
    if (editor == nullptr) {
        return;
    }
    editor->connectEditorAction(EditorAction::FOCUS_SET,
                                &SelectiveViewSelectorController::onEditorFocusSet, this);
    editor->connectEditorAction(EditorAction::FOCUS_KILL,
                                &SelectiveViewSelectorController::onEditorFocusKill, this);
}

void SelectiveViewSelectorController::setEditorA(Editor* editor)
{
    m_editorA = editor;
    // Side A supplies the starting editor; `setEditorB` and the comment editor setters leave the
    // remembered one alone.
    m_lastEditor = editor;
    joinEditor(editor);
}

void SelectiveViewSelectorController::setEditorB(Editor* editor)
{
    m_editorB = editor;
    joinEditor(editor);
}

void SelectiveViewSelectorController::setCommentEditorA(Editor* editor)
{
    m_commentEditorA = editor;
    joinEditor(editor);
}

void SelectiveViewSelectorController::setCommentEditorB(Editor* editor)
{
    m_commentEditorB = editor;
    joinEditor(editor);
}

void SelectiveViewSelectorController::setSelector(ViewTabSelector* selector)
{
    m_selector = selector;
    if (selector != nullptr) {
        selector->connectSelectorAction(SelectorAction::SELECTED,
                                        &SelectiveViewSelectorController::onSelector, this);
    }
}

SlotResult SelectiveViewSelectorController::onEditorFocusSet(EditorActionSlotData data)
{
    if (Editor* editor = senderEditor(data)) {
        m_lastEditor = editor;
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SelectiveViewSelectorController::onEditorFocusKill(EditorActionSlotData data)
{
    // Losing the focus also records the editor, so the one just left stays remembered when the
    // focus moves to something that is not an editor.
    return onEditorFocusSet(data);
}

void SelectiveViewSelectorController::switchToSide(SelectiveFilter* filter, SelectiveFilter* other,
                                                   MediaPlayer* player, Editor* editor,
                                                   Editor* commentEditor)
{
    // The other side is switched off before this side's filter is switched on, so the two are not
    // both active here, unlike in the comparison.
    if (other != nullptr && other->isActive()) {
        other->setActive(false);
    }
    if (player != nullptr) {
        player->setActive(true);
        m_lastPlayer = player;
    }
    if (filter != nullptr) {
        filter->setActive(true);
        filter->enablePassagesAsCodings(true);
    }
    // The focus stays in this side's comment editor if it was used last; otherwise it goes to the
    // result editor. Coming from comment editor A to tab B therefore lands in editor B. The null
    // test matters when there is no comment editor: two null pointers would compare equal and
    // nothing would get the focus.
    if (m_lastEditor == nullptr || m_lastEditor != commentEditor) {
        m_lastEditor = editor;
    }
    focusEditor(m_lastEditor);
}

void SelectiveViewSelectorController::switchToComparison()
{
    // Continues with the player of the side shown last, or with player A if neither side has been
    // chosen yet.
    MediaPlayer* player = m_lastPlayer != nullptr ? m_lastPlayer : m_playerA;
    if (player != nullptr) {
        player->setActive(true);
    }
    // Both filters get their comparison settings before either is activated in the next loop.
    for (SelectiveFilter* filter : {m_filterA, m_filterB}) {
        if (filter != nullptr) {
            filter->enablePassagesAsCodings(false);
            filter->enableTextsAsGroup(false);
        }
    }
    for (SelectiveFilter* filter : {m_filterA, m_filterB}) {
        if (filter != nullptr) {
            filter->setActive(true);
        }
    }
    if (m_lastEditor == nullptr) {
        m_lastEditor = m_editorA;
    }
    focusEditor(m_lastEditor);
}

// The argument type picks the overload: an int is a tab id, a bool switches the whole view on or
// off.
void SelectiveViewSelectorController::setActive(int id)
{
    if (id == TAB_A) {
        switchToSide(m_filterA, m_filterB, m_playerA, m_editorA, m_commentEditorA);
    } else if (id == TAB_B) {
        switchToSide(m_filterB, m_filterA, m_playerB, m_editorB, m_commentEditorB);
    } else if (id == TAB_COMPARISON) {
        switchToComparison();
    }
}

void SelectiveViewSelectorController::setActive(bool active)
{
    if (active) {
        setActive(selectedId(m_selector));
        return;
    }
    for (SelectiveFilter* filter : {m_filterA, m_filterB}) {
        if (filter != nullptr && filter->isActive()) {
            filter->setActive(false);
        }
    }
    // `m_lastPlayer` is kept, so a later comparison still finds the player used last.
    m_lastEditor = nullptr;
}

void SelectiveViewSelectorController::activateLastEditor()
{
    focusEditor(m_lastEditor);
}

SlotResult SelectiveViewSelectorController::onSelector(SelectorActionSlotData)
{
    // Read before the switch, because `setActive` ends by moving the focus into an editor.
    wxWindow* focused = wxWindow::FindFocus();
    setActive(selectedId(m_selector));
    refocusTermField(focused);
    return SlotResult::NEXT_SLOT;
}

// The table view.

void TableViewSelectorController::addTable(int id, Table* table)
{
    if (table != nullptr) {
        m_tables.emplace(id, table);
    }
}

void TableViewSelectorController::addEditor(int id, Editor* editor)
{
    if (editor == nullptr) {
        return;
    }
    if (m_editors.empty()) {
        m_lastEditor = editor;
    }
    m_editors.emplace(id, editor);
    editor->connectEditorAction(EditorAction::FOCUS_SET,
                                &TableViewSelectorController::onEditorFocus, this);
    editor->connectEditorAction(EditorAction::FOCUS_KILL,
                                &TableViewSelectorController::onEditorFocus, this);
}

void TableViewSelectorController::setSelector(ViewTabSelector* selector)
{
    m_selector = selector;
    if (selector != nullptr) {
        selector->connectSelectorAction(SelectorAction::SELECTED,
                                        &TableViewSelectorController::onSelector, this);
    }
}

SlotResult TableViewSelectorController::onEditorFocus(EditorActionSlotData data)
{
    if (Editor* editor = senderEditor(data)) {
        m_lastEditor = editor;
    }
    return SlotResult::NEXT_SLOT;
}

void TableViewSelectorController::switchTo(int id)
{
    // Appends to `m_shownTables` without clearing it, which is why `setActive` empties the list
    // first.
    for (const auto& [tableId, table] : m_tables) {
        const bool chosen = tableId == id;
        table->setActive(chosen);
        table->Show(chosen);
        if (chosen) {
            m_shownTables.push_back(table);
        }
    }
    // A tab without editors leaves both the focus and the remembered editor as they are. Otherwise
    // the remembered editor is kept if it belongs to this tab, and the first one of the tab
    // replaces it if not.
    const auto [first, last] = m_editors.equal_range(id);
    if (first != last) {
        bool lastIsHere = false;
        for (auto it = first; it != last; ++it) {
            lastIsHere = lastIsHere || it->second == m_lastEditor;
        }
        if (!lastIsHere) {
            m_lastEditor = first->second;
        }
        focusEditor(m_lastEditor);
    }
    if (auto* codes =
            dynamic_cast<CodeManager*>(wxWindow::FindWindowById(CodeManager::WINDOW_ID))) {
        const int mode = codes->getMode();
        // Sets the lock flag on the codes tab and clears it on the others; the remaining mode bits
        // pass through unchanged.
        codes->setMode(id == TAB_CODES_CODES ? (mode | CodeManagerMode::MEMO_ROWS_LOCKED)
                                             : (mode & ~CodeManagerMode::MEMO_ROWS_LOCKED));
    }
}

void TableViewSelectorController::reLayoutTable(int id)
{
    const auto found = m_tables.find(id);
    if (found != m_tables.end()) {
        GuiUtils::ReLayoutParent(found->second, 1);
    }
}

void TableViewSelectorController::setActive(int id)
{
    m_shownTables.clear();
    switchTo(id);
    // Runs after `switchTo`, so the layout sees the table's new visibility.
    reLayoutTable(id);
}

void TableViewSelectorController::setActive(bool active)
{
    if (active) {
        setActive(selectedId(m_selector));
        return;
    }
    // The tables are deactivated but not hidden.
    for (Table* table : m_shownTables) {
        table->setActive(false);
    }
    m_shownTables.clear();
    m_lastEditor = nullptr;
}

Table* TableViewSelectorController::getLastActiveTable() const
{
    // Null after deactivation or when the chosen tab has no table.
    return m_shownTables.empty() ? nullptr : m_shownTables.back();
}

void TableViewSelectorController::activateLastEditor()
{
    focusEditor(m_lastEditor);
}

SlotResult TableViewSelectorController::onSelector(SelectorActionSlotData)
{
    wxWindow* focused = wxWindow::FindFocus();
    setActive(selectedId(m_selector));
    refocusTermField(focused);
    return SlotResult::NEXT_SLOT;
}

// Visibility.

void SelectorVisibilityController::setSelector(ViewTabSelector* selector)
{
    // The current selection is not applied here; the windows follow from the next `SELECTED` on.
    m_selector = selector;
    if (selector != nullptr) {
        selector->connectSelectorAction(SelectorAction::SELECTED,
                                        &SelectorVisibilityController::onSelector, this);
    }
}

void SelectorVisibilityController::addWindow(int id, wxWindow* window)
{
    if (window == nullptr) {
        return;
    }
    // Even a window added under the id already shown stays hidden until that id is shown again.
    window->Hide();
    m_windows[id].push_back(window);
}

void SelectorVisibilityController::addSizerItem(int id, wxSizerItem* item)
{
    if (item == nullptr) {
        return;
    }
    item->Show(false);
    m_sizerItems[id].push_back(item);
}

void SelectorVisibilityController::show(int id, bool visible)
{
    // The index operator creates an empty list for an id that has windows but no sizer items, or
    // the reverse.
    for (wxWindow* window : m_windows[id]) {
        window->Show(visible);
    }
    for (wxSizerItem* item : m_sizerItems[id]) {
        item->Show(visible);
    }
    // The layout comes after all visibility changes, so it is computed once for the final state.
    if (m_window != nullptr) {
        m_window->Layout();
        m_window->Refresh();
    }
}

void SelectorVisibilityController::showOnly(int id)
{
    const auto found = m_windows.find(id);
    // An id without windows keeps the previous choice visible, even if it has sizer items. The
    // empty test is needed because `show` can leave an empty list behind.
    if (found == m_windows.end() || found->second.empty()) {
        return;
    }
    // -1 means nothing was shown before, so all other ids are hidden; later just the previous one
    // is. With ids 1, 2 and 3, a first call for 2 hides 1 and 3, and a following call for 3 hides
    // 2 alone.
    if (m_shownId == -1) {
        for (const auto& [other, windows] : m_windows) {
            if (other != id) {
                show(other, false);
            }
        }
        // Covers ids that have sizer items but no windows, which the loop above does not reach.
        for (const auto& [other, items] : m_sizerItems) {
            if (other != id && m_windows.count(other) == 0) {
                show(other, false);
            }
        }
    } else if (m_shownId != id) {
        show(m_shownId, false);
    }
    show(id, true);
    m_shownId = id;
}

SlotResult SelectorVisibilityController::onSelector(SelectorActionSlotData)
{
    showOnly(selectedId(m_selector));
    return SlotResult::NEXT_SLOT;
}

namespace {

Editor* senderEditor(const EditorActionSlotData& data)
{
    // Gives null when the source is not an `Editor`; the focus slots then keep the editor they
    // remember.
    return dynamic_cast<Editor*>(data.source);
}

}  // namespace
