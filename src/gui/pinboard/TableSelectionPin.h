#pragma once

#include "commands/CommandEvent.h"
#include "data/CodeRegistryObserver.h"
#include "data/DocumentRegistryObserver.h"
#include "data/GroupRegistryObserver.h"
#include "data/PassageRegistry.h"
#include "data/TypeFilter.h"
#include "gui/pinboard/Pin.h"

#include <list>
#include <memory>
#include <optional>
#include <vector>

class DataItem;
class Memo;
class TableData;
struct AIDialogActionData;
struct RelationalDataActionSlotData;

/// The passages behind one cell of an analysis table, read-only and live: the pin keeps its own
/// calculation over the cell's filter and rebuilds its editor when that calculation reports new
/// data, once per turn of the event loop however many changes came in. It pauses while a command
/// context is open and rebuilds once at its end; it follows renames and deletions of the items
/// the cell is about.
class TableSelectionPin : public Pin,
                          public DocumentRegistryObserver,
                          public CodeRegistryObserver,
                          public GroupRegistryObserver,
                          public CommandObserver {
public:
    static TableSelectionPin* create(wxWindow* parent, const TableCell& cell);
    TableSelectionPin(wxWindow* parent, const TableCell& cell);
    ~TableSelectionPin() override;

    void close() override;

    /// The plain memos (or AI impulses, by `filter`) of the comments among `passages`, each as
    /// its whole memo document, in comment and memo order.
    static PassageRegistry::SubPassages
    asMemoSubPassages(const std::list<std::shared_ptr<Passage>>& passages,
                      const TypeFilter<Memo>& filter);
    /// The row item first, then the texts of the active project.
    static std::list<std::shared_ptr<DataItem>> createSortOrder(const TableCell& cell);
    void setContentToEditor(PassageRegistry::SubPassages subPassages,
                            std::list<std::shared_ptr<DataItem>> order);

    /// How many times the editor was filled; for tests and measurements.
    int getBuildCount() const { return m_buildCount; }
    TableData* getTableData() const { return m_tableData.get(); }

    void afterUpdateCode(Code* code, Code::Property property) override;
    void beforeDeleteCode(Code* code) override;
    void afterUpdateDocument(DocumentChangeEvent event) override;
    void beforeDeleteDocument(Document* document) override;
    void afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property) override;
    void beforeDeleteGroup(std::weak_ptr<Group> group) override;
    void onCommandEvent(CommandEvent* event) override;

    SlotResult onDataChange(RelationalDataActionSlotData data);
    SlotResult afterAIDialogModified(AIDialogActionData data);
    SlotResult beforeAIDialogDelete(AIDialogActionData data);

protected:
    void createComponents(PaintedSizer* header) override;
    void buildContent() override;

private:
    /// What the editor was filled from, one entry per passage of the cell: the passage, its
    /// range and its document's length then, and in a memo column the memos shown for it.
    struct ShownPassage {
        const Passage* passage = nullptr;
        Range range;
        int documentLength = -1;
        std::vector<const Memo*> memos;
    };

    const TableCell& cell() const { return getPinable().getTableCell(); }
    bool isAssociated(const std::shared_ptr<AIDialog>& dialog) const;
    void scheduleRebuild();
    /// The memos shown for the comments of a memo column (plain memos or AI impulses); none for
    /// a column of another code.
    std::optional<TypeFilter<Memo>> memoColumnFilter() const;
    static std::vector<ShownPassage> describe(const std::list<std::shared_ptr<Passage>>& passages,
                                              const std::optional<TypeFilter<Memo>>& memos);
    /// Whether the editor shows `wanted` already: the same passages with the same memos, each
    /// range where the editor's blocks followed it.
    bool showsAlready(const std::vector<ShownPassage>& wanted) const;

    std::unique_ptr<TableData> m_tableData;
    bool m_inContext = false;
    bool m_closing = false;
    bool m_rebuildPending = false;
    bool m_registered = false;
    /// The next build fills the editor even when it shows the passages already.
    bool m_forceRebuild = false;
    int m_buildCount = 0;
    /// What the editor shows, in the calculation's order.
    std::vector<ShownPassage> m_shown;
};
