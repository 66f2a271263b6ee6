#pragma once

#include "commands/CommandEvent.h"
#include "data/DocumentRegistryObserver.h"
#include "data/PassageRegistry.h"
#include "data/PassageRegistryObserver.h"
#include "data/SelectiveCollection.h"
#include "gui/managers/CodeEditDlg.h"
#include "utils/Range.h"

#include <wx/weakref.h>

#include <list>
#include <memory>

class DataItem;
class Editor;
class FilterData;
class MediaPlayer;
class Memoable;
class SelectiveFilter;
struct EditorActionSlotData;
struct FilterActionSlotData;
struct SelectiveFilterActionSlotData;

/// Keeps one side of the selective view current: the editor shows the passages that its
/// selective filter picks out. A filter change rebuilds at once (after the open undo context, if
/// any); a change of the data model that can change what is shown only marks the content stale,
/// and the content is rebuilt once, in place, after the command that made it or at the end of
/// its undo context, and only while the filter is active (else on its next activation). Also
/// turns the shown passages into codings of a new code on the filter's request. Lives as long as
/// the view; main thread only.
class SelectiveFilterEditorController : public DocumentRegistryObserver,
                                        public PassageRegistryObserver,
                                        public CommandObserver {
public:
    /// The editor style of the selective view's editors.
    static constexpr int EDITOR_STYLE = 6060;
    /// The undo context of "Code passages".
    static constexpr int PASSAGES_AS_CODINGS_CONTEXT = 9;
    /// The undo context of the end of a passage handle drag.
    static constexpr int DRAG_END_CONTEXT = 6;

    SelectiveFilterEditorController();
    ~SelectiveFilterEditorController() override;
    SelectiveFilterEditorController(const SelectiveFilterEditorController&) = delete;
    SelectiveFilterEditorController& operator=(const SelectiveFilterEditorController&) = delete;

    void setEditor(Editor* editor);
    void setFilter(SelectiveFilter* filter);
    void setMediaPlayer(MediaPlayer* player) { m_mediaPlayer = player; }

    SlotResult onFilterChange(FilterActionSlotData data);
    SlotResult onFilterActivate(FilterActionSlotData data);
    SlotResult onAllMemosHidden(EditorActionSlotData data);
    /// Codes every range the editor shows with one new code under the root, with a memo, as one
    /// undo step (context 9), then opens the code's edit dialog.
    SlotResult onPassagesAsCodings(SelectiveFilterActionSlotData data);

    void afterUpdateDocument(DocumentChangeEvent event) override;
    void afterInsertPassage(Passage* passage) override;
    void beforeUpdatePassage(PassageEvent event) override;
    void afterUpdatePassage(PassageEvent event) override;
    void beforeDeletePassage(Passage* passage) override;
    void afterDeletePassage(void* passage) override;
    void onCommandEvent(CommandEvent* event) override;

    /// Writes the content into the editor: with `refresh` through its buffer chain (unchanged
    /// blocks keep their layout), else into the cleared editor.
    void buildEditorContent(bool refresh);
    /// Whether a change of the passage can change the shown content; constant time in the
    /// number of shown passages for codings.
    bool isPassageRelevant(Passage* passage);

    bool needsRebuild() const { return m_needsRebuild; }
    /// How many times the content was built, for tests and measurements.
    int getBuildCount() const { return m_buildCount; }
    CodeEditDlg* getCodeEditDlg() const { return m_codeEditDlg.get(); }

    /// Orders the entries and writes those of positive length into the editor.
    static void setMultiContent(Editor* editor, PassageRegistry::SubPassages entries,
                                const std::list<std::shared_ptr<DataItem>>& order, bool refresh);
    static std::list<std::shared_ptr<DataItem>> createSortOrder(const FilterData& data);

    // The collection of the shown passages (see `SelectiveCollection`).
    static PassageRegistry::SubPassages
    collectPassagesForText(const std::shared_ptr<Text>& text,
                           const SelectiveCollection::Codes& codes, CodeFilterOperator op,
                           bool withSubcodes)
    {
        return SelectiveCollection::collectPassagesForText(text, codes, op, withSubcodes);
    }
    static std::list<std::shared_ptr<Memoable>>
    collectCommentEntities(const std::list<std::shared_ptr<Memoable>>& items)
    {
        return SelectiveCollection::collectCommentEntities(items);
    }

private:
    SelectiveFilter* m_filter = nullptr;
    Editor* m_editor = nullptr;
    MediaPlayer* m_mediaPlayer = nullptr;
    /// Its window parent may go first (it is the top-level window above the filter).
    wxWeakRef<CodeEditDlg> m_codeEditDlg;
    bool m_needsRebuild = false;
    Passage* m_pendingDeletion = nullptr;
    Range m_rangeBeforeUpdate = Range::NULL_RANGE;
    Passage* m_updatingPassage = nullptr;
    int m_buildCount = 0;
};
