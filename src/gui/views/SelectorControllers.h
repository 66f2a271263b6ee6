#pragma once

#include "gui/views/Selector.h"

#include <wx/weakref.h>

#include <list>
#include <map>
#include <vector>

class Editor;
class MediaPlayer;
class Q7GroupedButton;
class SelectiveFilter;
class Table;
class wxSizerItem;
class wxWindow;
struct EditorActionSlotData;

using ViewTabSelector = Selector<Q7GroupedButton, SelectorElement>;

/// The window id of a search bar's term field; a tab change gives the focus back to it.
inline constexpr int SEARCH_BAR_TERM_FIELD_ID = 172;

/// The tabs of the selective view: selection A (361) activates filter A, player A and editor A
/// (or comment editor A when that had the focus), deactivating filter B; selection B (363) the
/// same for B; the comparison (362) activates both filters, the player used last (A at first)
/// and the editor focused last (editor A at first), without "Code passages". Main thread only.
class SelectiveViewSelectorController {
public:
    static constexpr int TAB_A = 361;
    static constexpr int TAB_COMPARISON = 362;
    static constexpr int TAB_B = 363;

    virtual ~SelectiveViewSelectorController() = default;

    /// Also makes editor A the editor focused last.
    void setEditorA(Editor* editor);
    void setEditorB(Editor* editor);
    void setCommentEditorA(Editor* editor);
    void setCommentEditorB(Editor* editor);
    void setFilterA(SelectiveFilter* filter) { m_filterA = filter; }
    void setFilterB(SelectiveFilter* filter) { m_filterB = filter; }
    void setMediaPlayerA(MediaPlayer* player) { m_playerA = player; }
    void setMediaPlayerB(MediaPlayer* player) { m_playerB = player; }
    void setSelector(ViewTabSelector* selector);

    /// Activated: switches to the selector's tab. Deactivated: deactivates the active filters
    /// and forgets the editor focused last.
    void setActive(bool active);
    /// Switches to the tab; nothing for another id.
    void setActive(int id);
    void activateLastEditor();

    MediaPlayer* getLastMediaPlayer() const { return m_lastPlayer; }
    Editor* getLastEditor() const { return m_lastEditor; }

    SlotResult onSelector(SelectorActionSlotData data);
    SlotResult onEditorFocusSet(EditorActionSlotData data);
    SlotResult onEditorFocusKill(EditorActionSlotData data);

private:
    void joinEditor(Editor* editor);
    void switchToSide(SelectiveFilter* filter, SelectiveFilter* other, MediaPlayer* player,
                      Editor* editor, Editor* commentEditor);
    void switchToComparison();

    Editor* m_editorA = nullptr;
    Editor* m_editorB = nullptr;
    Editor* m_commentEditorA = nullptr;
    Editor* m_commentEditorB = nullptr;
    SelectiveFilter* m_filterA = nullptr;
    SelectiveFilter* m_filterB = nullptr;
    MediaPlayer* m_playerA = nullptr;
    MediaPlayer* m_playerB = nullptr;
    MediaPlayer* m_lastPlayer = nullptr;
    Editor* m_lastEditor = nullptr;
    ViewTabSelector* m_selector = nullptr;
};

/// The tabs of the table view: the table of the chosen tab is shown and activated, the others
/// hidden and deactivated, and the tab's editor focused last (its first one at first) is
/// activated; the codes-by-codes tab (369) sets bit 32 of the code system's mode, every other
/// tab clears only that bit. Main thread only.
class TableViewSelectorController {
public:
    static constexpr int TAB_TEXTS_CODES = 370;
    static constexpr int TAB_CODES_CODES = 369;

    virtual ~TableViewSelectorController() = default;

    /// Null is ignored.
    void addTable(int id, Table* table);
    /// Null is ignored; the first editor becomes the editor focused last.
    void addEditor(int id, Editor* editor);
    void setSelector(ViewTabSelector* selector);
    void setActive(bool active);
    void setActive(int id);
    /// The table shown last; null while none is shown.
    Table* getLastActiveTable() const;
    void activateLastEditor();
    Editor* getLastEditor() const { return m_lastEditor; }

    SlotResult onSelector(SelectorActionSlotData data);
    SlotResult onEditorFocus(EditorActionSlotData data);

private:
    void switchTo(int id);
    void reLayoutTable(int id);

    std::multimap<int, Editor*> m_editors;
    std::multimap<int, Table*> m_tables;
    Editor* m_lastEditor = nullptr;
    std::list<Table*> m_shownTables;
    ViewTabSelector* m_selector = nullptr;
};

/// Shows only the windows and sizer items registered for the selector's chosen tab and lays out
/// the parent window after every change. Main thread only.
class SelectorVisibilityController {
public:
    explicit SelectorVisibilityController(wxWindow* window) : m_window(window) {}
    virtual ~SelectorVisibilityController() = default;

    void setSelector(ViewTabSelector* selector);
    /// Hides the window at once and registers it under the tab id.
    void addWindow(int id, wxWindow* window);
    void addSizerItem(int id, wxSizerItem* item);
    /// Shows the tab's windows and hides those of the tab shown before (of every other tab on
    /// the first call); nothing for an id without windows.
    void showOnly(int id);
    void show(int id, bool visible);
    int getShownId() const { return m_shownId; }

    SlotResult onSelector(SelectorActionSlotData data);

private:
    wxWindow* m_window;
    std::map<int, std::vector<wxWindow*>> m_windows;
    std::map<int, std::vector<wxSizerItem*>> m_sizerItems;
    int m_shownId = -1;
    ViewTabSelector* m_selector = nullptr;
};
