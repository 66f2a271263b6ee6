/*
 * Fills a table whose columns are codes and whose rows are groups, AI dialogs or texts. A cell
 * holds a count and the ids of the passages behind it; index -1 holds the totals. A full
 * calculation writes the code columns from one index of codings grouped by code and sums the
 * totals afterwards from the collected cells. Later registry events only mark columns and rows as
 * pending; doUpdate then recalculates those, the totals they touch and last the global total.
 * Totals add up counts or, where cells can share passages, merge the ids so that a passage counts
 * once.
 */
#include "calculation/FrequenceAbsoluteData.h"

#include "calculation/ConnectedDocuments.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "settings/PreferenceManager.h"

#include <algorithm>

namespace {

constexpr int FREQUENCY_CODE_NAME_LIMIT = 60;
// Percentages: whole numbers in the cells, at most two decimals in the tool tips.
constexpr int FREQUENCY_PERCENT_LABEL_DECIMALS = 0;
constexpr int FREQUENCY_PERCENT_TOOLTIP_DECIMALS = 2;
/// How many codings ahead the full calculation asks for a coding's memory.
constexpr std::size_t CODING_PREFETCH_DISTANCE = 8;
/// How many codings ahead a column of the full calculation asks for the memory of a cell's place.
constexpr std::size_t CELL_PREFETCH_DISTANCE = 4;

using FrequencyDocuments = std::vector<std::shared_ptr<Document>>;

void appendConnectedDocuments(FrequencyDocuments& documents, const std::shared_ptr<Text>& text)
{
    forEachConnectedDocument(text, [&documents](std::shared_ptr<Document> document) {
        documents.push_back(std::move(document));
    });
}

void appendOwnMemos(FrequencyDocuments& documents, const Memoable& owner)
{
    forEachMemoDocument(owner, [&documents](std::shared_ptr<Document> document) {
        documents.push_back(std::move(document));
    });
}

// The project's two codes whose columns count something other than codings: memos on comments, and
// AI impulses on AI comments. Without an active project both are null, and a column with a real
// code then matches neither.
struct FrequencyPseudoCodes {
    std::shared_ptr<Code> memo;
    std::shared_ptr<Code> aiMemo;
};

FrequencyPseudoCodes frequencyPseudoCodes()
{
    const auto project = Project::getActiveProject();
    if (!project) {
        return {};
    }
    return {project->getMemoCode(), project->getAIMemoCode()};
}

}  // namespace

FrequenceAbsoluteData::FrequenceAbsoluteData()
{
    m_calculation = Calculation::ABSOLUTE_FREQUENCY;
    GroupRegistry::enregisterObserver(static_cast<GroupRegistryObserver&>(*this), true);
    PassageRegistry::enregisterObserver(static_cast<PassageRegistryObserver&>(*this), true);
    CodeRegistry::enregisterObserver(static_cast<CodeRegistryObserver&>(*this), true);
}

// Takes the object out of the three registries it entered in the constructor, so that no event
// reaches a destroyed table.
FrequenceAbsoluteData::~FrequenceAbsoluteData()
{
    GroupRegistry::deregisterObserver(*this);
    PassageRegistry::deregisterObserver(*this);
    CodeRegistry::deregisterObserver(*this);
}

// The two caches go with the entries: one is indexed by row position, the other by the addresses
// of codes, and both would describe the old table after a change of rows or codes.
void FrequenceAbsoluteData::clear(bool deleteEntries)
{
    FrequencyBasedData::clear(deleteEntries);
    m_rowSources.clear();
    m_codingsByCode.reset();
}

// Collects the documents of a row on first use and keeps them by row position. The coding
// documents include memos, whose codings count too; the comment documents are only the texts whose
// comments carry the counted memos. Null comes back for a row outside the table or an item of
// another type. The pointer holds until the cache is cleared or resized.
const FrequenceAbsoluteData::RowSource* FrequenceAbsoluteData::rowSource(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rowItems.size())) {
        return nullptr;
    }
    // Changes the size only on the first call after a clear, as long as the number of rows stays
    // the same; otherwise a resize could move entries to which callers still hold pointers.
    m_rowSources.resize(m_rowItems.size());
    auto& cached = m_rowSources[row];
    if (cached) {
        return &*cached;
    }
    const auto& item = m_rowItems[row];
    RowSource source;
    if (item->matchesType(DataItemType::GROUP)) {
        const auto group = std::dynamic_pointer_cast<Group>(item);
        for (const auto& text : GroupRegistry::getTextMembers(group)) {
            appendConnectedDocuments(source.codingDocuments, text);
            source.commentDocuments.push_back(std::static_pointer_cast<Document>(text));
        }
        // The group's own memos add codings only; comments inside them are not looked up for the
        // memo columns.
        appendOwnMemos(source.codingDocuments, *item);
    } else if (item->matchesType(DataItemType::AI_DIALOG)) {
        const auto dialog = std::dynamic_pointer_cast<AIDialog>(item);
        source.aiDialog = true;
        // A dialog counts through two texts, the original and the dialog text; one that is missing
        // is left out.
        for (const auto& text : {std::static_pointer_cast<Text>(dialog->getOriginal()),
                                 std::static_pointer_cast<Text>(dialog->getDialogText())}) {
            if (text) {
                appendConnectedDocuments(source.codingDocuments, text);
                source.commentDocuments.push_back(std::static_pointer_cast<Document>(text));
            }
        }
        appendOwnMemos(source.codingDocuments, *item);
    } else if (item->matchesType(DataItemType::TEXT)) {
        const auto text = std::dynamic_pointer_cast<Text>(item);
        appendConnectedDocuments(source.codingDocuments, text);
        source.commentDocuments.push_back(std::static_pointer_cast<Document>(text));
    } else {
        return nullptr;
    }
    cached = std::move(source);
    return &*cached;
}

// Recalculates one cell from the passage registry. Memo columns count the memos on the row's
// comments, code columns the codings of the code and of the given descendants. A row without a
// source leaves its cell as it was.
void FrequenceAbsoluteData::updateCell(int column, int row, const std::shared_ptr<Code>& code,
                                       bool memoColumn, bool aiColumn,
                                       const std::list<std::shared_ptr<Code>>& descendants)
{
    const RowSource* source = rowSource(row);
    if (!source) {
        return;
    }
    if (memoColumn || aiColumn) {
        // In the AI impulse column the cell of an AI dialog is fixed at 0 with no passages,
        // whatever its comments hold.
        if (aiColumn && !memoColumn && source->aiDialog) {
            setCellValue(column, row, 0, {});
            return;
        }
        // The two columns filter twice, comments first and memos second. The memo column takes
        // comments of any kind, AI comments included, but counts only plain memos on them; the AI
        // column takes AI comments alone and counts their AI impulses.
        const auto commentFilter = memoColumn ? TypeFilter<Passage>()
                                              : TypeFilter<Passage>::exact(PassageType::AI_COMMENT);
        std::list<std::shared_ptr<Comment>> comments;
        for (const auto& document : source->commentDocuments) {
            comments.splice(comments.end(), PassageRegistry::getComments(document, commentFilter));
        }
        setMemoCellValue(
            column, row, comments,
            TypeFilter<Memo>::exact(memoColumn ? DataItemType::MEMO : DataItemType::AI_IMPULS));
        return;
    }
    std::list<std::shared_ptr<Coding>> codings;
    for (const auto& document : source->codingDocuments) {
        codings.splice(codings.end(), PassageRegistry::getCodings(document, code));
    }
    for (const auto& descendant : descendants) {
        for (const auto& document : source->codingDocuments) {
            codings.splice(codings.end(), PassageRegistry::getCodings(document, descendant));
        }
    }
    setCellValue(column, row, codings);
}

// Writes one code column from an index that the first code column builds and the later ones reuse
// until sumPackedTotals drops it. The index is one flat array of row and coding id pairs; the
// offsets at k and k + 1 enclose the pairs of the code numbered k. Rows and codings must not
// change between the columns, or the index would be out of date.
void FrequenceAbsoluteData::updateCodeColumnOfFullCalculation(
    int column, const std::shared_ptr<Code>& code,
    const std::list<std::shared_ptr<Code>>& descendants)
{
    if (!m_codingsByCode) {
        // Per row, document by document in position order: a code's codings of one row come in
        // the order of the per-code query. Grouped by code with one counting pass.
        struct Collected {
            // Number of the code in order of first appearance among the codings, not its column in
            // the table.
            int codeIndex;
            int row;
            int id;
        };
        auto& byCode = m_codingsByCode.emplace();
        std::vector<Collected> collected;
        for (int row = 0; row < static_cast<int>(m_rowItems.size()); ++row) {
            if (const RowSource* source = rowSource(row)) {
                for (const auto& document : source->codingDocuments) {
                    // The codings as plain pointers, read at once while nothing changes them:
                    // no list nodes and no reference taken per coding. Grouped by code, the
                    // order among codings of different codes over the same characters does not
                    // matter, so they need no sorting by code path.
                    const std::vector<Coding*> codings =
                        PassageRegistry::getCodingPointersInPositionOrder(document.get());
                    for (std::size_t k = 0; k < codings.size(); ++k) {
                        // The codings lie apart in memory: each is asked for a few codings
                        // ahead, so that the reads overlap instead of waiting one by one.
                        if (k + CODING_PREFETCH_DISTANCE < codings.size()) {
                            __builtin_prefetch(&codings[k + CODING_PREFETCH_DISTANCE]->getCode());
                        }
                        const Coding* coding = codings[k];
                        // A new code gets the map's size before the insertion as its number, so
                        // the first is 0 and the second 1; a known code keeps the number it has.
                        const auto [found, added] = byCode.index.try_emplace(
                            coding->getCode().get(), static_cast<int>(byCode.index.size()));
                        collected.push_back({found->second, row, coding->getId()});
                    }
                }
            }
        }
        // Counts are kept one place to the right, so that the running sum yields start positions.
        // Codings with the code numbers 0, 1, 0 give 0, 2, 1 and after the sum 0, 2, 3: code 0
        // owns pairs 0 and 1, code 1 owns pair 2.
        byCode.offsets.assign(byCode.index.size() + 1, 0);
        for (const Collected& entry : collected) {
            ++byCode.offsets[entry.codeIndex + 1];
        }
        for (std::size_t k = 1; k < byCode.offsets.size(); ++k) {
            byCode.offsets[k] += byCode.offsets[k - 1];
        }
        byCode.pairs.resize(collected.size());
        // Write positions begin at each code's offset. As the collection ran row by row, the pairs
        // of a code land in ascending row order, on which the grouping by row below depends.
        std::vector<int> next(byCode.offsets.begin(), byCode.offsets.end() - 1);
        for (const Collected& entry : collected) {
            byCode.pairs[next[entry.codeIndex]++] = {entry.row, entry.id};
        }
    }
    // A code without codings in the rows has no number; its range is two null pointers, which the
    // copying and the loop below treat as empty.
    const auto pairsOf = [this](const Code* counted)
        -> std::pair<const std::pair<int, int>*, const std::pair<int, int>*> {
        const auto found = m_codingsByCode->index.find(counted);
        if (found == m_codingsByCode->index.end()) {
            return {nullptr, nullptr};
        }
        const auto* first = m_codingsByCode->pairs.data();
        return {first + m_codingsByCode->offsets[found->second],
                first + m_codingsByCode->offsets[found->second + 1]};
    };
    std::vector<std::pair<int, int>> counted;
    auto [begin, end] = pairsOf(code.get());
    // Without descendants the pairs are read in place from the index, already sorted by row; only
    // an aggregated column needs a merged copy.
    if (!descendants.empty()) {
        counted.assign(begin, end);
        for (const auto& descendant : descendants) {
            const auto [from, to] = pairsOf(descendant.get());
            counted.insert(counted.end(), from, to);
        }
        // Within a row the code's codings, then each descendant's, as in the per-cell query.
        std::stable_sort(counted.begin(), counted.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Taken only after the last insertion, since a growing vector can move its contents.
        begin = counted.data();
        end = counted.data() + counted.size();
    }
    std::vector<int> ids;
    // Each turn uses up one run of equal rows. The pairs (0, 11), (0, 12), (3, 15) write count 2
    // with ids 11 and 12 to row 0 and count 1 with id 15 to row 3; rows 1 and 2 get no entry.
    for (const auto* pair = begin; pair != end;) {
        const int row = pair->first;
        // The pair looked at lies four places on, so more than four must be left, the current one
        // included.
        if (end - pair > static_cast<std::ptrdiff_t>(CELL_PREFETCH_DISTANCE)) {
            prefetchPlace(column, pair[CELL_PREFETCH_DISTANCE].first);
        }
        ids.clear();
        for (; pair != end && pair->first == row; ++pair) {
            ids.push_back(pair->second);
        }
        setCellValue(column, row, static_cast<int>(ids.size()), ids);
    }
}

// Recalculates the column of a code given by item id, and does nothing for an id that has no
// column. Only real code columns take the fast path of a full calculation; the memo and AI impulse
// columns go cell by cell even then.
void FrequenceAbsoluteData::updateCol(int itemId, bool duringFullCalculation)
{
    const int column = columnOf(itemId);
    if (column < 0 || column >= static_cast<int>(m_codes.size()) || !m_codes[column]) {
        return;
    }
    const auto& code = m_codes[column];
    const auto pseudo = frequencyPseudoCodes();
    const bool memoColumn = code == pseudo.memo;
    const bool aiColumn = code == pseudo.aiMemo;
    std::list<std::shared_ptr<Code>> descendants;
    // The memo and AI impulse codes stand for a kind of memo, so aggregation over subordinate
    // codes does not apply to them.
    if (m_aggregationByCodes && !memoColumn && !aiColumn) {
        descendants = code->getDescendants();
    }
    if (duringFullCalculation && !memoColumn && !aiColumn) {
        // The store was cleared: only the places with codings are written.
        updateCodeColumnOfFullCalculation(column, code, descendants);
    } else {
        for (int row = 0; row < static_cast<int>(m_rowItems.size()); ++row) {
            updateCell(column, row, code, memoColumn, aiColumn, descendants);
        }
    }
    // A full calculation packs its cells first and sums all totals afterwards.
    if (!duringFullCalculation) {
        updateColAggregation(column);
    }
}

// Writes the column totals to row -1 and the row totals to column -1 once the code columns are
// done; the coding index is no longer needed then and is freed first. The global total is not set
// here.
void FrequenceAbsoluteData::sumPackedTotals()
{
    m_codingsByCode.reset();
    const std::size_t rows = m_rowItems.size();
    const std::size_t columns = m_codes.size();
    // Lets only real cells through. An entry at index -1 is itself a total, and adding it would
    // count its cells a second time.
    const auto inner = [rows, columns](const BaseTypeDataEntry& cell) {
        return cell.row >= 0 && cell.column >= 0 && static_cast<std::size_t>(cell.row) < rows &&
               static_cast<std::size_t>(cell.column) < columns;
    };
    const bool columnsRepeat = columnsRepeatPassages();
    const bool rowsRepeat = rowsRepeatPassages();
    if (!columnsRepeat && !rowsRepeat) {
        // Plain sums: one pass over the collected cells.
        std::vector<int> columnSums(columns, 0);
        std::vector<int> rowSums(rows, 0);
        forEachBulkEntry([&](const BaseTypeDataEntry& cell) {
            if (inner(cell)) {
                columnSums[static_cast<std::size_t>(cell.column)] += cell.intValue;
                rowSums[static_cast<std::size_t>(cell.row)] += cell.intValue;
            }
        });
        for (std::size_t column = 0; column < columns; ++column) {
            setCount(static_cast<int>(column), -1, columnSums[column]);
        }
        for (std::size_t row = 0; row < rows; ++row) {
            setCount(-1, static_cast<int>(row), rowSums[row]);
        }
        return;
    }
    // Some totals count each passage once: the inner cells grouped by row and by column in two
    // flat arrays (a counting pass, then a placing pass), in insertion order within each: no
    // vector per row and column.
    std::vector<std::size_t> rowOffsets(rows + 1, 0);
    // Same scheme as the offsets of the coding index. With three rows and cells in rows 0, 2, 2
    // the row counts are 0, 1, 0, 2 and the running sums 0, 1, 1, 3, so row 1 gets the empty range
    // from 1 to 1.
    std::vector<std::size_t> columnOffsets(columns + 1, 0);
    forEachBulkEntry([&](const BaseTypeDataEntry& cell) {
        if (inner(cell)) {
            ++rowOffsets[cell.row + 1];
            ++columnOffsets[cell.column + 1];
        }
    });
    for (std::size_t k = 1; k <= rows; ++k) {
        rowOffsets[k] += rowOffsets[k - 1];
    }
    for (std::size_t k = 1; k <= columns; ++k) {
        columnOffsets[k] += columnOffsets[k - 1];
    }
    // The pointers are still read while the loops below write totals, so the collected entries
    // have to keep their place in memory until both loops are done.
    std::vector<const BaseTypeDataEntry*> byRow(rowOffsets[rows]);
    std::vector<const BaseTypeDataEntry*> byColumn(columnOffsets[columns]);
    std::vector<std::size_t> nextInRow(rowOffsets.begin(), rowOffsets.end() - 1);
    std::vector<std::size_t> nextInColumn(columnOffsets.begin(), columnOffsets.end() - 1);
    forEachBulkEntry([&](const BaseTypeDataEntry& cell) {
        if (inner(cell)) {
            byRow[nextInRow[cell.row]++] = &cell;
            byColumn[nextInColumn[cell.column]++] = &cell;
        }
    });
    const auto cellsOf = [](const std::vector<const BaseTypeDataEntry*>& cells,
                            const std::vector<std::size_t>& offsets, std::size_t index) {
        return std::span<const BaseTypeDataEntry* const>(cells.data() + offsets[index],
                                                         offsets[index + 1] - offsets[index]);
    };
    for (std::size_t column = 0; column < columns; ++column) {
        setCount(static_cast<int>(column), -1,
                 totalOf(cellsOf(byColumn, columnOffsets, column), columnsRepeat));
    }
    for (std::size_t row = 0; row < rows; ++row) {
        setCount(-1, static_cast<int>(row), totalOf(cellsOf(byRow, rowOffsets, row), rowsRepeat));
    }
}

// A group's cell covers the passages of its member texts, and a text can also belong to another
// group or have a row of its own. With a group among the rows, adding up a column could therefore
// count a passage twice.
bool FrequenceAbsoluteData::columnsRepeatPassages() const
{
    return totalsCountPassagesOnce() &&
           std::any_of(m_rowItems.begin(), m_rowItems.end(), [](const auto& item) {
               return item && item->matchesType(DataItemType::GROUP);
           });
}

// With aggregation the cell of a parent code contains the codings of its descendants. If a child
// holds ids 4 and 5 and its parent 4, 5 and 6, the plain sum of the row is 5, but only 3 passages
// are there.
bool FrequenceAbsoluteData::rowsRepeatPassages() const
{
    return totalsCountPassagesOnce() && m_aggregationByCodes;
}

// Adds up the counts of the cells or, when distinct, merges their passage ids first. The ids fall
// into three lists because the memo and AI impulse cells store ids of comments, which count by
// their memos, while a coding counts as one.
int FrequenceAbsoluteData::totalOf(std::span<const BaseTypeDataEntry* const> cells,
                                   bool distinct) const
{
    if (!distinct) {
        int sum = 0;
        for (const BaseTypeDataEntry* cell : cells) {
            sum += cell->intValue;
        }
        return sum;
    }
    const auto pseudo = frequencyPseudoCodes();
    std::vector<int> codings;
    std::vector<int> memoComments;
    std::vector<int> aiComments;
    for (const BaseTypeDataEntry* cell : cells) {
        // A cell whose column lies beyond the code list gets a null code and is handled like one
        // of an ordinary code.
        const std::shared_ptr<Code>& code =
            cell->column < static_cast<int>(m_codes.size()) ? m_codes[cell->column] : nullptr;
        std::vector<int>& ids = code && code == pseudo.memo     ? memoComments
                                : code && code == pseudo.aiMemo ? aiComments
                                                                : codings;
        ids.insert(ids.end(), cell->passageIds.begin(), cell->passageIds.end());
    }
    // Sorting has to come first: std::unique drops only neighbouring duplicates.
    const auto distinctIds = [](std::vector<int>& ids) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    };
    distinctIds(codings);
    distinctIds(memoComments);
    distinctIds(aiComments);
    int total = static_cast<int>(codings.size());
    // The memos are counted afresh from the comment, as a cell keeps only their sum. A comment
    // with 3 memos that appears in two cells adds 3, not 6; an id that no longer leads to a
    // comment adds nothing.
    for (const auto& [comments, type] :
         {std::pair<const std::vector<int>&, DataItemType>{memoComments, DataItemType::MEMO},
          std::pair<const std::vector<int>&, DataItemType>{aiComments, DataItemType::AI_IMPULS}}) {
        for (const int id : comments) {
            if (const auto* comment = dynamic_cast<const Comment*>(DataItem::findById(id))) {
                total += static_cast<int>(comment->getMemos(TypeFilter<Memo>::exact(type)).size());
            }
        }
    }
    return total;
}

// Recalculates the row of an item given by id and then its total; with onlyAggregate the cells
// stay as they are and just the total is summed. An id without a row is ignored.
void FrequenceAbsoluteData::updateRow(int itemId, bool onlyAggregate)
{
    const int row = rowOf(itemId);
    if (row < 0 || row >= static_cast<int>(m_rowItems.size()) || !m_rowItems[row]) {
        return;
    }
    if (!onlyAggregate) {
        const auto pseudo = frequencyPseudoCodes();
        for (int column = 0; column < static_cast<int>(m_codes.size()); ++column) {
            const auto& code = m_codes[column];
            const bool memoColumn = code == pseudo.memo;
            const bool aiColumn = code == pseudo.aiMemo;
            std::list<std::shared_ptr<Code>> descendants;
            if (m_aggregationByCodes && !memoColumn && !aiColumn) {
                descendants = code->getDescendants();
            }
            updateCell(column, row, code, memoColumn, aiColumn, descendants);
        }
    }
    updateRowAggregation(row);
}

// Sets the total in column -1. The range starts at column 0, so the old total never enters the new
// one, and a table without columns gives 0.
void FrequenceAbsoluteData::updateRowAggregation(int row)
{
    const int columns = static_cast<int>(m_codes.size());
    if (!rowsRepeatPassages()) {
        setCount(-1, row, columns > 0 ? sumRow(row, 0, columns - 1) : 0);
        return;
    }
    std::vector<const BaseTypeDataEntry*> cells;
    if (columns > 0) {
        forEachInBox(0, row, columns - 1, row,
                     [&cells](const BaseTypeDataEntry& cell) { cells.push_back(&cell); });
    }
    setCount(-1, row, totalOf(cells, true));
}

// Counterpart for columns: the total goes to row -1, and the range starts at row 0.
void FrequenceAbsoluteData::updateColAggregation(int column)
{
    const int rows = static_cast<int>(m_rowItems.size());
    if (!columnsRepeatPassages()) {
        setCount(column, -1, rows > 0 ? sumColumn(column, 0, rows - 1) : 0);
        return;
    }
    std::vector<const BaseTypeDataEntry*> cells;
    if (rows > 0) {
        forEachInBox(column, 0, column, rows - 1,
                     [&cells](const BaseTypeDataEntry& cell) { cells.push_back(&cell); });
    }
    setCount(column, -1, totalOf(cells, true));
}

// Must run after the row and column totals are up to date, since in two of the three cases it adds
// those up instead of the cells.
void FrequenceAbsoluteData::updateGlobal(bool /*duringFullCalculation*/)
{
    // Each passage once: when no column repeats a passage of another, the column totals add
    // up; else when no row repeats one of another row, the row totals do; else every cell is
    // looked at.
    if (!rowsRepeatPassages()) {
        // The column totals are the entries of row -1 from column 0 on: one box query.
        setCount(-1, -1, sumRow(-1, 0, std::max(0, getMaxCol())));
        return;
    }
    if (!columnsRepeatPassages()) {
        setCount(-1, -1, sumColumn(-1, 0, std::max(0, getMaxRow())));
        return;
    }
    std::vector<const BaseTypeDataEntry*> cells;
    forEachInBox(0, 0, std::max(0, getMaxCol()), std::max(0, getMaxRow()),
                 [&cells](const BaseTypeDataEntry& cell) { cells.push_back(&cell); });
    setCount(-1, -1, totalOf(cells, true));
}

// The count is passed apart from the ids because they can differ: in memo cells it is the number
// of memos, while the ids name the comments. When setCount hands back no entry, there is nothing
// to attach the ids to.
void FrequenceAbsoluteData::setCellValue(int column, int row, int count,
                                         const std::vector<int>& passageIds)
{
    if (BaseTypeDataEntry* entry = setCount(column, row, count)) {
        entry->passageIds.assign(passageIds.begin(), passageIds.end());
    }
}

void FrequenceAbsoluteData::setCellValue(int column, int row,
                                         const std::list<std::shared_ptr<Coding>>& codings)
{
    std::vector<int> ids;
    ids.reserve(codings.size());
    for (const auto& coding : codings) {
        ids.push_back(coding->getId());
    }
    setCellValue(column, row, static_cast<int>(ids.size()), ids);
}

// Comments without a matching memo leave no id. If comment 7 has two memos, comment 8 none and
// comment 9 one, the cell gets count 3 and the ids 7 and 9.
void FrequenceAbsoluteData::setMemoCellValue(int column, int row,
                                             const std::list<std::shared_ptr<Comment>>& comments,
                                             const TypeFilter<Memo>& filter)
{
    int count = 0;
    std::vector<int> ids;
    for (const auto& comment : comments) {
        const auto memos = comment->getMemos(filter);
        if (!memos.empty()) {
            ids.push_back(comment->getId());
            count += static_cast<int>(memos.size());
        }
    }
    setCellValue(column, row, count, ids);
}

// Resolves the stored ids at the time of the call. Passages that no longer exist or are not in the
// registry are left out, so the list can be shorter than the ids. Totals, at index -1, give an
// empty list.
std::list<std::shared_ptr<Passage>> FrequenceAbsoluteData::getPassages(int column, int row)
{
    std::list<std::shared_ptr<Passage>> passages;
    if (column < 0 || row < 0) {
        return passages;
    }
    const BaseTypeDataEntry* entry = findEntry(column, row);
    if (!entry) {
        return passages;
    }
    for (const int id : entry->passageIds) {
        auto* passage = dynamic_cast<Passage*>(DataItem::findById(id));
        if (auto stored = passage ? PassageRegistry::getPassage(passage) : nullptr) {
            passages.push_back(std::move(stored));
        }
    }
    return passages;
}

bool FrequenceAbsoluteData::hasPendingWork() const
{
    return !m_pendingCols.empty() || !m_pendingRowsByPassage.empty() ||
           !m_pendingRowsByGroup.empty();
}

void FrequenceAbsoluteData::doUpdate()
{
    if (!hasPendingWork()) {
        return;
    }
    // Texts, memos or group members may have changed since the last run, so the cached documents
    // of the rows are built anew.
    m_rowSources.clear();
    // The marks are taken over into local sets before the work starts. A moved-from set is valid
    // but not promised to be empty, hence the clearing below.
    const std::set<int> columns = std::move(m_pendingCols);
    std::set<int> rows = std::move(m_pendingRowsByPassage);
    // A row marked for a passage and for its group is recalculated once; merge leaves such
    // duplicates behind in the source set, which is cleared below.
    rows.merge(m_pendingRowsByGroup);
    m_pendingCols.clear();
    m_pendingRowsByPassage.clear();
    m_pendingRowsByGroup.clear();
    // Only the totals of rows and columns in which a count changed need summing again.
    beginTrackingChanges();
    for (const int itemId : columns) {
        updateCol(itemId, false);
    }
    for (const int itemId : rows) {
        updateRow(itemId, false);
    }
    const auto [changedRows, changedColumns] = endTrackingChanges();
    // updateCol has already summed the marked columns themselves; what is left are the totals
    // crossing them. If column 2 changed in rows 0 and 5, the totals of these two rows are summed
    // again here. The same holds below with rows and columns exchanged.
    if (!columns.empty()) {
        for (const int row : changedRows) {
            updateRowAggregation(row);
        }
    }
    if (!rows.empty()) {
        for (const int column : changedColumns) {
            updateColAggregation(column);
        }
    }
    updateGlobal(false);
    m_rowSources.clear();
    notifyRelationalDataAction(RelationalDataAction::CHANGED);
}

// Marking.

void FrequenceAbsoluteData::markCodePath(const Code& code)
{
    for (const int id : code.getReverseIdPath()) {
        if (columnOf(id) >= 0) {
            m_pendingCols.insert(id);
        }
    }
}

// Only columns are marked: the rows that contain the coding are not looked up, and the whole
// column is recalculated. Without aggregation just the coding's own code matters; a coding without
// a code is ignored.
void FrequenceAbsoluteData::markCoding(const Coding& coding)
{
    const auto& code = coding.getCode();
    if (!code) {
        return;
    }
    if (m_aggregationByCodes) {
        markCodePath(*code);
    } else if (columnOf(code->getId()) >= 0) {
        m_pendingCols.insert(code->getId());
    }
}

// Comments mark rows, not columns, because the memos inside them can hold codings of any code.
void FrequenceAbsoluteData::markCommentRows(const Passage& comment)
{
    for (const int id : PassageRegistry::getConnectedLeftItems(&comment)) {
        if (rowOf(id) >= 0) {
            m_pendingRowsByPassage.insert(id);
        }
    }
}

// Sends codings to their columns and comments to their rows. A comment is passed over when its
// memo column is not shown and it carries no memos. The flag always skips that test: once the last
// memo has left a comment, its list is empty, though the codings in that memo were counted until
// then.
void FrequenceAbsoluteData::markPassage(Passage* passage, bool always)
{
    if (!passage) {
        return;
    }
    if (passage->matchesType(PassageType::CODING)) {
        if (const auto* coding = dynamic_cast<const Coding*>(passage)) {
            markCoding(*coding);
        }
        return;
    }
    const auto* comment = dynamic_cast<const Comment*>(passage);
    if (!comment) {
        return;
    }
    const auto pseudo = frequencyPseudoCodes();
    const bool aiComment = passage->getTagValue() == PassageType::AI_COMMENT;
    const bool memoColumnShown = pseudo.memo && columnOf(pseudo.memo->getId()) >= 0;
    const bool aiColumnShown = pseudo.aiMemo && columnOf(pseudo.aiMemo->getId()) >= 0;
    // The memos of a comment are documents whose codings count in the code columns of its rows,
    // so a comment that carries memos matters even when no memo column is shown.
    const bool followed = always || (aiComment ? aiColumnShown : memoColumnShown) ||
                          !comment->getMemos(TypeFilter<Memo>()).empty();
    if (followed) {
        markCommentRows(*passage);
    }
}

// A group that no longer exists or has no row is passed over.
void FrequenceAbsoluteData::markGroup(const std::weak_ptr<Group>& group)
{
    if (const auto live = group.lock(); live && rowOf(live->getId()) >= 0) {
        m_pendingRowsByGroup.insert(live->getId());
    }
}

// Registry hooks.

void FrequenceAbsoluteData::afterInsertPassage(Passage* passage)
{
    if (!isHandleNotifications()) {
        return;
    }
    markPassage(passage, false);
    update();
}

// Marks while the passage still knows its code and its connections. The update waits for
// afterDeletePassage, as a recalculation now would count the passage once more.
void FrequenceAbsoluteData::beforeDeletePassage(Passage* passage)
{
    if (isHandleNotifications()) {
        markPassage(passage, false);
    }
}

// Receives only an untyped pointer, which is not used; the marks were set before the deletion.
void FrequenceAbsoluteData::afterDeletePassage(void* /*passage*/)
{
    if (isHandleNotifications()) {
        update();
    }
}

// Covers the column a coding leaves. If it changes from code A to code B, A is marked here and B
// in afterUpdatePassage, where the old code can no longer be read from the passage.
void FrequenceAbsoluteData::beforeUpdatePassage(PassageEvent event)
{
    if (isHandleNotifications() && event.getProperty() == PassageEvent::Property::CODE) {
        markPassage(event.getPassage(), false);
    }
}

// Handles the state after the change. Memo, code and range changes are always followed; with
// m_updateAfterPassageRangeUpdate set, so is a change of any other property.
void FrequenceAbsoluteData::afterUpdatePassage(PassageEvent event)
{
    if (!isHandleNotifications()) {
        return;
    }
    const auto property = event.getProperty();
    if (property == PassageEvent::Property::MEMOS) {
        // A memo or AI impulse came to or left the comment: its memo and AI-impulse counts
        // change, and so do the code counts of the codings inside the memo.
        markPassage(event.getPassage(), true);
    } else if (property == PassageEvent::Property::CODE ||
               property == PassageEvent::Property::RANGE || m_updateAfterPassageRangeUpdate) {
        // A moved passage can pass another one of its code or kind: the passages of its cells
        // are listed in position order, so its cells are recalculated too.
        markPassage(event.getPassage(), false);
    } else {
        return;
    }
    update();
}

void FrequenceAbsoluteData::afterShiftPassages(const PassageShift& shift)
{
    // Passages moving with the text keep their counts and their order; only a table that
    // follows every change of its passages takes the moves up, as it takes up single ones.
    if (!isHandleNotifications() || !m_updateAfterPassageRangeUpdate || !shift.document) {
        return;
    }
    // The passages have already moved, so the limit is converted to new positions: a shift from
    // 100 by 5 concerns passages that now start at 105 or later, and a shift by -5 those from 95
    // on.
    const int movedFrom = shift.from + shift.distance;
    for (const auto& listed : PassageRegistry::getPassages(shift.document)) {
        if (const auto passage = listed.lock();
            passage && passage->getRange().getStart() >= movedFrom) {
            markPassage(passage.get(), false);
        }
    }
    update();
}

void FrequenceAbsoluteData::afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property)
{
    // Every change of a group's members announces this change, an addition or removal also the
    // member hooks right after it: following this one alone recalculates the row once, a new
    // order of the members (which reorders the passages of the row's cells) included.
    if (isHandleNotifications() && property == Group::Property::MEMBERS) {
        markGroup(group);
        update();
    }
}

// A change of a code's children matters only under aggregation, where a column includes the
// descendants' codings. Marked are the code's path and those shown descendants that have children;
// a descendant without children counts only its own codings, which have not changed.
void FrequenceAbsoluteData::afterUpdateCode(Code* code, Code::Property property)
{
    if (!isHandleNotifications() || !m_aggregationByCodes || property != Code::CHILDREN || !code) {
        return;
    }
    markCodePath(*code);
    for (const auto& descendant : code->getDescendants()) {
        if (descendant->getChildCount() > 0 && columnOf(descendant->getId()) >= 0) {
            m_pendingCols.insert(descendant->getId());
        }
    }
    update();
}

// The path is read before the deletion, while the code still has its place in the tree;
// afterDeleteCode then starts the update.
void FrequenceAbsoluteData::beforeDeleteCode(Code* code)
{
    if (isHandleNotifications() && m_aggregationByCodes && code) {
        markCodePath(*code);
    }
}

void FrequenceAbsoluteData::afterDeleteCode(Code* /*code*/)
{
    if (isHandleNotifications()) {
        update();
    }
}

// Labels and tool tips.

wxString FrequenceAbsoluteData::getLabel(int column, int row)
{
    const BaseTypeDataEntry* entry = findEntry(column, row);
    return entry ? wxString::Format("%i", entry->intValue) : wxString("-");
}

// Chooses a language key by the kind of row and column and fills in the placeholders. A place
// without an entry is reported as 0 here, while its label shows "-". The global tool tip is
// returned without a number.
wxString FrequenceAbsoluteData::getToolTip(int column, int row)
{
    if (column == -1 && row == -1) {
        return languageString("CALCULATION_FREQUENCY_ABSOLUTE_GLOBAL_AGGREGATION_TOOLTIP");
    }
    const BaseTypeDataEntry* entry = findEntry(column, row);
    const wxString number = wxString::Format("%i", entry ? entry->intValue : 0);
    wxString key;
    if (row == -1) {
        key = isMemo(column) ? "CALCULATION_FREQUENCY_ABSOLUTE_COL_AGGREGATION_TOOLTIP_MEMOS"
              : isAIImpuls(column)
                  ? "CALCULATION_FREQUENCY_ABSOLUTE_COL_AGGREGATION_TOOLTIP_AI_IMPULSE"
                  : "CALCULATION_FREQUENCY_ABSOLUTE_COL_AGGREGATION_TOOLTIP";
    } else if (column == -1) {
        key = isGroup(row)      ? "CALCULATION_FREQUENCY_ABSOLUTE_ROW_AGGREGATION_TOOLTIP_GROUP"
              : isAIDialog(row) ? "CALCULATION_FREQUENCY_ABSOLUTE_ROW_AGGREGATION_TOOLTIP_AI_DIALOG"
                                : "CALCULATION_FREQUENCY_ABSOLUTE_ROW_AGGREGATION_TOOLTIP_TEXT";
    } else {
        // The row's suffix comes before the column's: a memo cell of a group ends in
        // "_CELL_TOOLTIP_GROUP_MEMO". A text row and an ordinary code column add nothing.
        key = "CALCULATION_FREQUENCY_ABSOLUTE_CELL_TOOLTIP";
        if (isGroup(row)) {
            key += "_GROUP";
        } else if (isAIDialog(row)) {
            key += "_AI_DIALOG";
        }
        if (isMemo(column)) {
            key += "_MEMO";
        } else if (isAIImpuls(column)) {
            key += "_AI_IMPULS";
        }
    }
    wxString text = languageString(key);
    if (column >= 0 && row >= 0) {
        if (!isMemo(column) && !isAIImpuls(column)) {
            insertCodeName(text, column);
        }
        // Inserting the names of all three row kinds needs no case distinction: a placeholder that
        // does not occur in the text is simply not replaced.
        insertGroupName(text, row);
        insertTextName(text, row);
        insertAIDialogName(text, row);
    }
    insertNumber(text, number);
    return text;
}

// An index outside the table, -1 of the totals included, gives an empty string, so that
// insertInformation can be called for totals as well.
wxString FrequenceAbsoluteData::getCodeName(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_codes.size())) {
        return wxString();
    }
    return wxString(m_codes[column]->getSnippedPath(FREQUENCY_CODE_NAME_LIMIT));
}

// Reads the name whatever the kind of the row's item; the group and dialog variants below rely on
// that, and only their placeholders differ.
wxString FrequenceAbsoluteData::getTextName(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rowItems.size())) {
        return wxString();
    }
    return wxString(m_rowItems[row]->getName());
}

wxString FrequenceAbsoluteData::getGroupName(int row) const
{
    return getTextName(row);
}

wxString FrequenceAbsoluteData::getAIDialogName(int row) const
{
    return getTextName(row);
}

void FrequenceAbsoluteData::insertCodeName(wxString& text, int column)
{
    text.Replace("%code%", getCodeName(column));
}

void FrequenceAbsoluteData::insertTextName(wxString& text, int row)
{
    text.Replace("%text%", getTextName(row));
}

void FrequenceAbsoluteData::insertGroupName(wxString& text, int row)
{
    text.Replace("%group%", getGroupName(row));
}

void FrequenceAbsoluteData::insertAIDialogName(wxString& text, int row)
{
    text.Replace("%dialog%", getAIDialogName(row));
}

void FrequenceAbsoluteData::insertNumber(wxString& text, const wxString& number)
{
    text.Replace("%number%", number);
}

void FrequenceAbsoluteData::insertInformation(wxString& text, int column, int row,
                                              const wxString& number)
{
    insertCodeName(text, column);
    insertGroupName(text, row);
    insertTextName(text, row);
    insertAIDialogName(text, row);
    insertNumber(text, number);
}

// Builds the key from the prefix, the place and the suffixes: a memo column in an AI dialog row
// gives the prefix plus "_CELL_TOOLTIP_AI_DIALOG_MEMO". For totals the key names the line in which
// they stand, so row -1 yields "_AGGREGATION_ROW"; getToolTip uses its own keys the other way
// round, with "COL_AGGREGATION" for row -1.
wxString FrequenceAbsoluteData::variantToolTipKey(const wxString& prefix, int column, int row)
{
    if (column == -1 && row == -1) {
        return prefix + "_GLOBAL_AGGREGATION_TOOLTIP";
    }
    const wxString columnSuffix = isMemo(column) ? "_MEMO" : isAIImpuls(column) ? "_AI_IMPULS" : "";
    if (row == -1) {
        return prefix + "_AGGREGATION_ROW_TOOLTIP" + columnSuffix;
    }
    if (column == -1) {
        return prefix + "_AGGREGATION_COL_TOOLTIP" +
               (isAIDialog(row) ? "_AI_DIALOG"
                : isGroup(row)  ? "_GROUP"
                                : "_TEXT");
    }
    return prefix + "_CELL_TOOLTIP" +
           (isAIDialog(row) ? "_AI_DIALOG"
            : isGroup(row)  ? "_GROUP"
                            : "") +
           columnSuffix;
}

wxString FrequenceAbsoluteData::percentText(double value, int decimals)
{
    // Always with a decimal point, as the program's "C" numeric locale writes numbers: the
    // number formatter follows the language's locale and would write "33,33" in German.
    wxString text = wxString::FromCDouble(value, decimals);
    // Trailing zeros may go only after a decimal point, otherwise 100 would become 1. With two
    // decimals 33.3333 gives "33.33%", and 50 goes from "50.00" through "50." to "50%".
    if (text.Contains('.')) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.EndsWith(".")) {
            text.RemoveLast();
        }
    }
    return text + "%";
}

// The global cell shows 100% as soon as it has an entry, without looking at its value. A
// percentage of 0 shows "-" like a missing entry, whereas 0.4 is rounded to "0%".
wxString FrequenceAbsoluteData::percentageLabel(int column, int row)
{
    const BaseTypeDataEntry* entry = findEntry(column, row);
    if (!entry) {
        return "-";
    }
    if (column == -1 && row == -1) {
        return "100%";
    }
    return entry->doubleValue > 0
               ? percentText(entry->doubleValue, FREQUENCY_PERCENT_LABEL_DECIMALS)
               : wxString("-");
}

// The flag countShown decides whether the number in the text is the count or the percentage; a
// missing entry gives "0" or "0%". The global text is returned before any placeholder is filled.
wxString FrequenceAbsoluteData::percentageToolTip(const wxString& prefix, int column, int row,
                                                  bool countShown)
{
    wxString text = languageString(variantToolTipKey(prefix, column, row));
    if (column == -1 && row == -1) {
        return text;
    }
    const BaseTypeDataEntry* entry = findEntry(column, row);
    const wxString number = countShown ? wxString::Format("%i", entry ? entry->intValue : 0)
                                       : percentText(entry ? entry->doubleValue : 0,
                                                     FREQUENCY_PERCENT_TOOLTIP_DECIMALS);
    insertInformation(text, column, row, number);
    return text;
}
