#pragma once

#include "gui/search/SearchCollection.h"

#include "commands/CommandEvent.h"
#include "data/SubPassageOrder.h"
#include "gui/filters/FilterActionObserveable.h"
#include "gui/filters/SearchFilterActionObserveable.h"
#include "utils/EnumNames.h"

#include <functional>
#include <list>
#include <memory>
#include <string>

class DocRange;
class Editor;
class SearchFilter;
struct SearchFilterData;

/// Runs the search of the search view: on START_SEARCH it finds the term in the filter's scope
/// (or the whole project), reports the hit count, fills the result editor with one passage per
/// hit widened to the result unit in display order, and reports the shown passage count; it
/// empties the editor when the filter's criteria change and codes all results on AUTOCODE, as
/// one undo step that it follows through undo and redo. A run lets pending events through after
/// every slice of its work, so the window keeps painting; the Escape key, an abort or a reset
/// that arrives there ends it. Main thread only; lives with its view.
class SearchFilterEditorController : public CommandObserver {
public:
    /// The undo context that opens and closes an autocoding.
    static constexpr int AUTOCODE_CONTEXT = 5;
    /// The style value of the result editor.
    static constexpr int RESULT_EDITOR_STYLE = 5932;
    /// A run lets events through before the first passage, then on every this many passages
    /// and wherever a slice of its work is over.
    static constexpr int LOOK_EVERY = 1000;

    /// Whether the Escape key is held now, asked wherever a run lets events through; tests
    /// replace it. The setter returns the previous.
    using EscapeTest = std::function<bool()>;
    static EscapeTest setEscapeTest(EscapeTest test);

    SearchFilterEditorController();
    ~SearchFilterEditorController() override;
    SearchFilterEditorController(const SearchFilterEditorController&) = delete;
    SearchFilterEditorController& operator=(const SearchFilterEditorController&) = delete;

    void setEditor(Editor* editor) { m_editor = editor; }
    void setSearchFilter(SearchFilter* filter);

    SlotResult onStartSearch(SearchFilterActionSlotData data);
    SlotResult onAutocode(SearchFilterActionSlotData data);
    SlotResult onAbortSearch(SearchFilterActionSlotData data);
    SlotResult onResetSearch(SearchFilterActionSlotData data);
    SlotResult onDataChanged(SearchFilterActionSlotData data);
    SlotResult onFilterChanged(FilterActionSlotData data);
    void onCommandEvent(CommandEvent* event) override;

    /// Sorts the hits' passages in display order, widens each by the unit and adds them to the
    /// editor (`SearchCollection::forEachResultReleasing`), a document's run of ranges at a
    /// time, emptying each document's list of hits once it is in; `progress` is asked before
    /// each passage and stops the filling when it says false.
    static void setContentToEditor(Editor* editor, SearchCollection::Hits& hits,
                                   const PassageOrder::Order& sortOrder,
                                   SearchFilterResultMode unit, int wordRange,
                                   const std::function<bool()>& progress);
    /// The three lines of the memo of an autocoded search (term and options, range, unit).
    static std::wstring createMemoText(const SearchFilterData& record);

    bool isSearching() const { return m_searching; }

private:
    bool m_searching = false;
    Editor* m_editor = nullptr;
    SearchFilter* m_searchFilter = nullptr;
    bool m_autocodeUndone = false;
    bool m_autocodeRedone = false;
    bool m_resultsNotAutocoded = true;
    /// Counts the resets, so that a run sees one that came while it let events through.
    int m_resets = 0;
};
