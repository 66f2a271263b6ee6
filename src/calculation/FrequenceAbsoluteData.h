#pragma once

#include "calculation/FrequencyBasedData.h"
#include "data/CodeRegistryObserver.h"
#include "data/GroupRegistryObserver.h"
#include "data/PassageRegistryObserver.h"
#include "data/TypeFilter.h"

#include <list>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

class Coding;
class Comment;
class Document;
class Memo;

/// Absolute frequencies: per code column and row item (text, group or AI dialog) the number of
/// the code's connected codings; in the memo and AI-impulse columns the memos and AI impulses on
/// the item's comments. Row, column and grand totals are stored as cells; a total counts each
/// coding, memo and AI impulse once, whichever of its rows (a text and the groups holding it)
/// and columns (a code and the parents it aggregates into) show it. Notifications mark the
/// affected columns and rows, and `doUpdate` recalculates exactly those, so that an incremental
/// update gives what a full recalculation gives.
class FrequenceAbsoluteData : public FrequencyBasedData,
                              public CodeRegistryObserver,
                              public GroupRegistryObserver,
                              public PassageRegistryObserver {
public:
    FrequenceAbsoluteData();
    ~FrequenceAbsoluteData() override;

    void clear(bool deleteEntries) override;
    std::list<std::shared_ptr<Passage>> getPassages(int column, int row) override;
    void updateRow(int itemId, bool onlyAggregate) override;
    void updateCol(int itemId, bool duringFullCalculation) override;
    void updateGlobal(bool duringFullCalculation) override;
    void doUpdate() override;
    bool packsColumnsOfFullCalculation() const override { return true; }
    void sumPackedTotals() override;

    wxString getLabel(int column, int row) override;
    wxString getToolTip(int column, int row) override;

    void afterInsertPassage(Passage* passage) override;
    void beforeDeletePassage(Passage* passage) override;
    void afterDeletePassage(void* passage) override;
    void beforeUpdatePassage(PassageEvent event) override;
    void afterUpdatePassage(PassageEvent event) override;
    void afterShiftPassages(const PassageShift& shift) override;
    void afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property) override;
    void afterUpdateCode(Code* code, Code::Property property) override;
    void beforeDeleteCode(Code* code) override;
    void afterDeleteCode(Code* code) override;

    /// A count below 1 removes the place; otherwise the entry gets the count and the ids.
    virtual void setCellValue(int column, int row, int count, const std::vector<int>& passageIds);
    void setCellValue(int column, int row, const std::list<std::shared_ptr<Coding>>& codings);
    /// Counts the memos of the comments that pass the filter; the ids are those of the comments
    /// carrying at least one.
    void setMemoCellValue(int column, int row, const std::list<std::shared_ptr<Comment>>& comments,
                          const TypeFilter<Memo>& filter);
    void updateRowAggregation(int row);
    void updateColAggregation(int column);
    /// Every change of a passage marks, ranges included (the pinboard's pin follows its cell so).
    void setUpdateAfterPassageRangeUpdate(bool update) { m_updateAfterPassageRangeUpdate = update; }

    // Tool-tip texts: the placeholders filled with the names of the column's code, the row's
    // item and the number.
    void insertCodeName(wxString& text, int column);
    void insertTextName(wxString& text, int row);
    void insertGroupName(wxString& text, int row);
    void insertAIDialogName(wxString& text, int row);
    void insertNumber(wxString& text, const wxString& number);
    void insertInformation(wxString& text, int column, int row, const wxString& number);
    wxString getCodeName(int column) const;
    wxString getTextName(int row) const;
    wxString getGroupName(int row) const;
    wxString getAIDialogName(int row) const;

protected:
    /// Whether the totals count each passage once (true), or add up the cells' values as the
    /// occurrence table does with its one per occurring cell.
    virtual bool totalsCountPassagesOnce() const { return true; }
    /// The total of the inner cells: with `distinct` the codings they hold, each once, plus the
    /// memos and AI impulses on the comments they hold, each comment once; else the sum of
    /// their values.
    int totalOf(std::span<const BaseTypeDataEntry* const> cells, bool distinct) const;
    /// Whether one passage can stand in several cells of a column: when a group shows its
    /// texts' passages again.
    bool columnsRepeatPassages() const;
    /// Whether one passage can stand in several cells of a row: when a code's column also
    /// counts the codings of its subcodes.
    bool rowsRepeatPassages() const;

    /// The documents a row item's counts come from, gathered once per recalculation pass.
    struct RowSource {
        /// Whose codings count, in the order the connected-codings queries visit them.
        std::vector<std::shared_ptr<Document>> codingDocuments;
        /// Whose comments carry the counted memos and AI impulses.
        std::vector<std::shared_ptr<Document>> commentDocuments;
        bool aiDialog = false;
    };

    /// The tool-tip key of the variants: `prefix` with the suffixes of the place's kind.
    wxString variantToolTipKey(const wxString& prefix, int column, int row);
    /// A percentage rounded to whole numbers (labels) or to at most two decimals (tool tips),
    /// with a decimal point and without trailing zeros, followed by "%".
    static wxString percentText(double value, int decimals);
    /// The label of a percentage table: "100%" for the grand total, the rounded percentage of
    /// other places, "-" for empty ones.
    wxString percentageLabel(int column, int row);
    /// The tool tip of a percentage table; `countShown` tells the places that name their count
    /// rather than their (always 100 %) percentage.
    wxString percentageToolTip(const wxString& prefix, int column, int row, bool countShown);

    const RowSource* rowSource(int row);
    void updateCell(int column, int row, const std::shared_ptr<Code>& code, bool memoColumn,
                    bool aiColumn, const std::list<std::shared_ptr<Code>>& descendants);
    /// The cells of a code column in a full calculation, from the codings of all rows by code:
    /// each coding is visited once instead of asking the registry per cell, and empty cells
    /// cost nothing.
    void updateCodeColumnOfFullCalculation(int column, const std::shared_ptr<Code>& code,
                                           const std::list<std::shared_ptr<Code>>& descendants);
    void markPassage(Passage* passage, bool always);
    void markCoding(const Coding& coding);
    void markCommentRows(const Passage& comment);
    void markGroup(const std::weak_ptr<Group>& group);
    void markCodePath(const Code& code);
    bool hasPendingWork() const;

    std::set<int> m_pendingCols;
    std::set<int> m_pendingRowsByPassage;
    std::set<int> m_pendingRowsByGroup;
    bool m_updateAfterPassageRangeUpdate = false;

private:
    std::vector<std::optional<RowSource>> m_rowSources;
    /// The (row, coding id) pairs of all rows grouped by code, built for one full calculation:
    /// those of the code with index i lie from `offsets[i]` to `offsets[i + 1]` of `pairs`, in
    /// row order and within a row in the order of the per-code queries.
    struct CodingsByCode {
        std::unordered_map<const Code*, int> index;
        std::vector<int> offsets;
        std::vector<std::pair<int, int>> pairs;
    };
    std::optional<CodingsByCode> m_codingsByCode;
};
