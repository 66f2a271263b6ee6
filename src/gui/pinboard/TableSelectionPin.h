#pragma once

#include "commands/CommandEvent.h"
#include "data/CodeRegistryObserver.h"
#include "data/DocumentRegistryObserver.h"
#include "data/GroupRegistryObserver.h"
#include "data/PassageRegistry.h"
#include "gui/pinboard/Pin.h"

#include <list>
#include <memory>
#include <vector>

class DataItem;
class Memo;
class TableData;
struct AIDialogActionData;
struct RelationalDataActionSlotData;
template <class T> class TypeFilter;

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
    const TableCell& cell() const { return getPinable().getTableCell(); }
    bool isAssociated(const std::shared_ptr<AIDialog>& dialog) const;
    void scheduleRebuild();

    std::unique_ptr<TableData> m_tableData;
    bool m_inContext = false;
    bool m_closing = false;
    bool m_rebuildPending = false;
    bool m_registered = false;
    int m_buildCount = 0;
    /// The passages the editor shows, in the calculation's order.
    std::vector<const Passage*> m_shownPassages;
};
