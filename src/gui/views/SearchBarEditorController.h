#pragma once

#include "gui/editorwindow/EditorActionObserveable.h"
#include "gui/views/SearchBar.h"

#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

class Editor;

/// Joins one search bar with the editors of one view (in the order added): finds, replaces and
/// replaces all across them, moving from editor to editor. The current editor is the one that
/// became active last (the first one added until then). Main thread only; the editors and the
/// bar are not owned, and one that is destroyed drops out by itself.
class SearchBarEditorController {
public:
    enum Direction { NEXT = 0, PREV = 1 };

    SearchBarEditorController() = default;
    virtual ~SearchBarEditorController();
    SearchBarEditorController(const SearchBarEditorController&) = delete;
    SearchBarEditorController& operator=(const SearchBarEditorController&) = delete;

    void setSearchBar(SearchBar* bar);
    void addEditor(Editor* editor);
    void removeEditor(Editor* editor);
    void replaceEditor(Editor* old, Editor* replacement);
    /// Before all editors are destroyed at once.
    void removeAllEditors();

    /// Steps to the next or previous hit: with one editor as the bar's wrap setting says; with
    /// several through the visible editors in list order, cyclically, back to the start editor
    /// from its other end at most once.
    void gotoNextSearchResult(Direction direction);
    /// Puts the text of the current editor's last selection (without paragraph signs at its
    /// ends) into the bar as its term.
    void fillSearchBarWithEditorSelection();

    Editor* getCurrentEditor() const;
    /// The listed editors that still exist, in list order.
    std::vector<Editor*> getEditors() const;

    virtual SlotResult onSearchBarValueChange(SearchActionSlotData data);
    virtual SlotResult onSearchBarNext(SearchActionSlotData data);
    virtual SlotResult onSearchBarPrev(SearchActionSlotData data);
    virtual SlotResult onSearchBarHidden(SearchActionSlotData data);
    virtual SlotResult onSearchBarShown(SearchActionSlotData data);
    virtual SlotResult onSearchBarReplaceAll(SearchActionSlotData data);
    virtual SlotResult onSearchBarReplace(SearchActionSlotData data);
    virtual SlotResult onEditorActive(EditorActionSlotData data);
    virtual SlotResult onSelectionsCreated(EditorActionSlotData data);
    virtual SlotResult onSelectionsCleared(EditorActionSlotData data);
    virtual SlotResult onSearchResultsChanged(EditorActionSlotData data);

private:
    /// A key in one of the bar's fields: the selection commands go to the current editor.
    void onFieldKey(wxKeyEvent& event);
    bool isListed(const Editor* editor) const;
    bool isEditorVisible() const;
    /// The next visible listed editor after `editor` in `direction`, cyclically (`editor` itself
    /// when it is the only visible one); null when `editor` is not listed or none is visible.
    Editor* findNextEditor(Editor* editor, Direction direction) const;
    bool activateEditorAndgotoNextSearchResult(Editor* editor, Direction direction);
    void connectEditor(Editor* editor);
    void disconnectEditor(Editor* editor);
    void giveEditorTheBarsTerm(Editor* editor);

    // Weak references clear themselves when their window is destroyed.
    std::vector<wxWeakRef<wxWindow>> m_editors;
    wxWeakRef<wxWindow> m_currentEditor;
    wxWeakRef<SearchBar> m_searchBar;
};
