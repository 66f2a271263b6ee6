#pragma once

#include "calculation/TableData.h"
#include "data/CodeRegistryObserver.h"
#include "data/GroupRegistryObserver.h"
#include "data/PassageRegistryObserver.h"

#include <boost/container/flat_set.hpp>

#include <list>
#include <map>
#include <memory>
#include <vector>

class AIDialog;
class Code;
class Document;
class Group;
class Text;

/// The intersection table: rows and columns are the filter's codes; a cell counts the pairs of
/// overlapping codings of its two codes in the documents the filter selects (touching codings do
/// not overlap). Symmetric: (a, b) and (b, a) are one cell. Any relevant change marks the whole
/// table, and the next update recounts it with the stored filter.
class IntersectionData : public TableData,
                         public CodeRegistryObserver,
                         public GroupRegistryObserver,
                         public PassageRegistryObserver {
public:
    using DocumentIds = boost::container::flat_set<int>;

    IntersectionData();
    ~IntersectionData() override;

    /// Follows the code, group and passage registries of active, ready projects; the
    /// constructor does so already.
    void connectComponents();
    /// Stops following them; the destructor does so.
    void disconnectComponents();

    void clear(bool deleteEntries) override;
    /// The overlap ranges behind the cell, document by document in position order.
    std::list<std::shared_ptr<Passage>> getPassages(int column, int row) override;
    bool applyFilterData(const TableFilterData& filter) override;
    void updateRow(int itemId, bool duringFullCalculation) override;
    void updateCol(int itemId, bool duringFullCalculation) override;
    void updateGlobal(bool duringFullCalculation) override;
    void doUpdate() override;
    wxString getLabel(int column, int row) override;
    wxString getToolTip(int column, int row) override;

    void afterInsertPassage(Passage* passage) override;
    void beforeUpdatePassage(PassageEvent event) override;
    void afterUpdatePassage(PassageEvent event) override;
    void beforeDeletePassage(Passage* passage) override;
    void afterDeletePassage(void* passage) override;
    void afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property) override;
    void afterUpdateCode(Code* code, Code::Property property) override;
    void beforeDeleteCode(Code* code) override;
    void afterDeleteCode(Code* code) override;

    /// Appends the overlap ranges of the two codes (exactly these) to the list.
    void getPassages(const std::shared_ptr<Code>& code1, const std::shared_ptr<Code>& code2,
                     std::list<std::shared_ptr<Passage>>& passages);
    /// Whether a change of the passage can change the table.
    bool isRelevant(Passage* passage) const;
    bool isRecalculationPending() const { return m_recalculationPending; }

    static DocumentIds getAllConnectedDocuments(const TableFilterData& filter);
    static DocumentIds getAllConnectedDocuments(const std::shared_ptr<Text>& text);
    static DocumentIds getAllConnectedDocuments(const std::shared_ptr<Group>& group);
    static DocumentIds getAllConnectedDocuments(const std::shared_ptr<AIDialog>& dialog);
    static std::shared_ptr<Document> findDocument(Document* document);

private:
    void createColRowToItemIdMappings(const TableFilterData& filter);
    void updateRelevantDocuments(const TableFilterData& filter);
    void countIntersectionsPerCode(const std::shared_ptr<Document>& document);
    void updateIntersectionsPerCode();
    int aggregateRow(int row);
    void increase(int column, int row);
    std::shared_ptr<Document> relevantDocument(int id) const;
    bool isTableCode(int codeId) const { return columnOf(codeId) >= 0; }
    /// Whether the passage lies in a document of the filter or counts for one of its items.
    bool touchesFilter(const Passage& passage) const;
    void markIfRelevant(Passage* passage);
    void markCodeChange(const Code& code, bool withDescendants);

    TableFilterData m_filter;
    std::vector<std::shared_ptr<Code>> m_codes;
    DocumentIds m_relevantDocuments;
    bool m_recalculationPending = false;
};
