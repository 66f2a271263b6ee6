#pragma once

#include "commands/CommandEvent.h"
#include "controllers/content/SummaryFilterData.h"
#include "data/PassageRegistryObserver.h"
#include "gui/filters/FilterActionObserveable.h"
#include "utils/Range.h"

#include <list>
#include <memory>

class DataItem;
class Editor;
class MediaPlayer;
class Passage;
class SummaryFilter;
struct EditorActionSlotData;

/// Keeps the summary view's editor filled with what the summary filter's object gathers. A
/// filter change rebuilds at once, from scratch. A change of the data model that touches the
/// shown content only marks it stale; it is rebuilt in place once the command (or its undo
/// context) has finished, and only while the summary filter is active — else on its next
/// activation. Main thread only.
class SummaryFilterEditorController : public PassageRegistryObserver, public CommandObserver {
public:
    SummaryFilterEditorController();
    ~SummaryFilterEditorController() override;
    SummaryFilterEditorController(const SummaryFilterEditorController&) = delete;
    SummaryFilterEditorController& operator=(const SummaryFilterEditorController&) = delete;

    void setEditor(Editor* editor);
    void setSummaryFilter(SummaryFilter* filter);
    void setMediaPlayer(MediaPlayer* player) { m_player = player; }

    SlotResult onFilterChange(FilterActionSlotData data);
    SlotResult onFilterActivate(FilterActionSlotData data);
    SlotResult onAllMemosHidden(EditorActionSlotData data);

    void afterInsertPassage(Passage* passage) override;
    void beforeUpdatePassage(PassageEvent event) override;
    void afterUpdatePassage(PassageEvent event) override;
    void beforeDeletePassage(Passage* passage) override;
    void afterDeletePassage(void* passage) override;
    void onCommandEvent(CommandEvent* event) override;

    /// Writes the content into the editor: cleared and filled directly, or with `refresh`
    /// through its buffer, so that unchanged blocks keep their layout.
    void buildEditorContent(bool refresh);

    bool needsRebuild() const { return m_needsRebuild; }
    /// How many times the content was built (tests and benchmarks).
    int getBuildCount() const { return m_buildCount; }

    static bool isPassageCodingRelevant(Passage* passage, const SummaryFilterData& data);
    static bool isCommentInScope(Passage* passage, const SummaryFilterData& data);
    static bool isPassageMemoRelevant(Passage* passage, const SummaryFilterData& data);
    static bool updateNeedsRebuild(PassageEvent event, const SummaryFilterData& data);
    /// The display order: the filter's left items.
    static std::list<std::shared_ptr<DataItem>> createSortOrder(const SummaryFilterData& data);

private:
    SummaryFilterData currentData() const;
    bool isRelevant(Passage* passage) const;

    bool m_needsRebuild = false;
    SummaryFilter* m_filter = nullptr;
    Editor* m_editor = nullptr;
    MediaPlayer* m_player = nullptr;
    Passage* m_pendingDeletion = nullptr;
    Range m_rangeBeforeUpdate = Range::NULL_RANGE;
    Passage* m_updatingPassage = nullptr;
    int m_buildCount = 0;
};
