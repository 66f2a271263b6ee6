// The full calculation of the absolute frequencies, which groups all codings of the rows by code
// in one pass, against the same table recalculated column by column through the registry's
// per-cell queries (the path that notifications take): same counts, same passages in the same
// order, same totals, for projects from empty to codes with subcodes over shared characters.
#include "CalculationFixture.h"
#include "calculation/FrequenceAbsoluteData.h"
#include "commands/MemoOwnershipCommand.h"
#include "data/Memo.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

namespace {

// Both tests build small projects from a list of cases and compare what a calculated table shows
// with a second way of arriving at it. One recalculates the same table piece by piece, the other
// asks the registry for the codings of a row and a code.
class FullCalculationTest : public CalculationFixture {
protected:
    /// The rows and columns of one case's table, and whether codes count their subcodes.
    struct Items {
        std::vector<std::shared_ptr<Text>> texts;
        std::vector<std::shared_ptr<Group>> groups;
        std::vector<std::shared_ptr<Code>> codes;
    };
    // A case holds a function instead of finished items, so its texts, codes and codings come into
    // being when the loop reaches it. The loops reset nothing between cases, so the filter made
    // from the returned items is what keeps a table to its own project.
    struct Case {
        const char* name;
        bool aggregation;
        std::function<Items()> build;
    };

    /// Every place's label and passages, totals included.
    struct Snapshot {
        std::vector<std::wstring> labels;
        std::vector<std::vector<int>> passages;
    };
    // Index -1 stands for the totals, so a table of two columns and one row gives (2 + 1) * (1 +
    // 1) = 6 places. They are read row by row, which makes position i in both lists the same
    // place. Two snapshots are comparable only when taken with the same bounds.
    static Snapshot snapshot(FrequenceAbsoluteData& table, int columns, int rows)
    {
        Snapshot shot;
        for (int row = -1; row < rows; ++row) {
            for (int column = -1; column < columns; ++column) {
                shot.labels.push_back(table.getLabel(column, row).ToStdWstring());
                shot.passages.push_back(passageIds(table, column, row));
            }
        }
        return shot;
    }

    /// A memo with text of its own, moved to `owner` (a text or a comment).
    std::shared_ptr<Memo> memoOf(const std::shared_ptr<Memoable>& owner)
    {
        // The memo starts without an owner and gets one through the move command. Its 100
        // characters leave room for the codings that the cases put into memos, which end at 50 at
        // most.
        auto memo =
            DocumentRegistry::createMemo(std::weak_ptr<Memoable>(), std::wstring(100, L'y'), {0});
        MemoOwnershipCommand::createMoveMemoCommand(memo, owner, -1)->execute();
        return memo;
    }

    // Keeps the order and any repeats of the list, so a comparison of the ids also fails when the
    // same codings come in another order.
    static std::vector<int> idsOf(const std::list<std::shared_ptr<Coding>>& codings)
    {
        std::vector<int> ids;
        for (const auto& coding : codings) {
            ids.push_back(coding->getId());
        }
        return ids;
    }
};

}  // namespace

TEST_F(FullCalculationTest, EqualsTheTableRecalculatedCellByCell)
{
    const std::vector<Case> cases = {
        {"no texts", false,
         [this] {
             // With no row at all the snapshot still reads row -1, so the totals of an empty table
             // are compared too.
             return Items{{}, {}, {code(L"A")}};
         }},
        {"one text without codings", false,
         [this] {
             return Items{{text(L"T1")}, {}, {code(L"A"), code(L"B")}};
         }},
        {"one text, codes over the same characters", false,
         [this] {
             const auto t1 = text(L"T1");
             const auto b = code(L"B");
             const auto a = code(L"A");
             // Inserted against the order of the codes' paths, twice over the same range.
             coding(t1, 10, 20, b);
             coding(t1, 10, 20, a);
             coding(t1, 10, 20, b);
             // This coding starts first in the text but is inserted last, and B has two codings
             // over one range. An order by position therefore has both a late arrival and a tie to
             // settle.
             coding(t1, 0, 30, a);
             return Items{{t1}, {}, {a, b}};
         }},
        {"subcodes aggregated, shared characters, a group", true,
         [this] {
             const auto t1 = text(L"T1");
             const auto t2 = text(L"T2");
             const auto parent = code(L"P");
             const auto child = code(L"C", parent);
             const auto grandchild = code(L"G", child);
             const auto other = code(L"O");
             // With aggregation P takes in the codings of C and G: three in T1, three in T2 and so
             // six in the group's row.
             coding(t1, 10, 20, grandchild);
             coding(t1, 10, 20, parent);
             coding(t1, 10, 20, child);
             coding(t1, 40, 60, other);
             coding(t2, 0, 5, child);
             coding(t2, 0, 5, parent);
             coding(t2, 50, 90, grandchild);
             const auto both = group(L"Both", {t1, t2});
             return Items{{t1, t2}, {both}, {parent, child, grandchild, other}};
         }},
        {"subcodes counted separately", false,
         [this] {
             const auto t1 = text(L"T1");
             const auto parent = code(L"P");
             const auto child = code(L"C", parent);
             coding(t1, 10, 20, child);
             coding(t1, 10, 20, parent);
             coding(t1, 15, 25, child);
             return Items{{t1}, {}, {child, parent}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Items project = c.build();
        const TableFilterData rows = filter(project.texts, project.groups, project.codes);
        FrequenceAbsoluteData table;
        table.setAggregationByCodes(c.aggregation);
        table.calculateCells(rows);
        const int columns = static_cast<int>(table.getColToItems().size());
        const int rowCount = static_cast<int>(table.getRowToItems().size());
        const Snapshot full = snapshot(table, columns, rowCount);
        // The updates go through the item keys that calculateCells left in the table's maps, so
        // they can run only after it. Columns come first, then rows, then the grand total, all on
        // the same table, and the bounds stay those of the first snapshot.
        for (const auto& [item, column] : table.getItemsToCol()) {
            table.updateCol(item, false);
        }
        for (const auto& [item, row] : table.getItemsToRow()) {
            table.updateRow(item, true);
        }
        table.updateGlobal(false);
        const Snapshot perCell = snapshot(table, columns, rowCount);
        EXPECT_EQ(full.labels, perCell.labels);
        EXPECT_EQ(full.passages, perCell.passages);
    }
}

TEST_F(FullCalculationTest, EveryCellHoldsTheConnectedCodingsOfItsRowInTheRegistrysOrder)
{
    // The registry's own query of a row's codings of a code (the text, the memos of its
    // comments, its own memos; a group's members in order) is the reference for every cell.
    const std::vector<Case> cases = {
        {"overlapping codings, one code of three left out", false,
         [this] {
             const auto t1 = text(L"T1");
             const auto t2 = text(L"T2");
             const auto a = code(L"A");
             const auto b = code(L"B");
             // H is missing from the returned codes although its codings share ranges with those
             // of A and B, so none of its passages may turn up in their cells.
             const auto hidden = code(L"H");
             coding(t1, 50, 90, a);
             coding(t1, 0, 100, b);
             coding(t1, 10, 60, a);
             coding(t1, 10, 60, hidden);
             coding(t1, 10, 60, b);
             coding(t2, 5, 6, hidden);
             coding(t2, 5, 6, a);
             return Items{{t1, t2}, {}, {b, a}};
         }},
        {"codings in the memos of comments and of the text, comments without memos between", false,
         [this] {
             const auto t1 = text(L"T1");
             const auto t2 = text(L"T2");
             const auto a = code(L"A");
             const auto b = code(L"B");
             coding(t1, 0, 10, a);
             PassageCommand::executeNewComment(t1, Range(5, 10));
             // The memo at 150 is made before the one at 20, so the order of creation and the
             // order of the comments in the text disagree. In T1, code A ends up with five
             // codings: two in the text itself, one in the memo of either comment and one in the
             // text's own memo. B has one, in the earlier comment's memo.
             const auto late = memoOf(PassageCommand::executeNewComment(t1, Range(150, 5)));
             PassageCommand::executeNewComment(t1, Range(160, 5));
             const auto early = memoOf(PassageCommand::executeNewComment(t1, Range(20, 5)));
             const auto own = memoOf(t1);
             coding(late, 0, 10, a);
             coding(early, 30, 40, a);
             coding(early, 0, 50, b);
             coding(own, 0, 5, a);
             coding(t1, 100, 110, a);
             // T2's comments carry no memo: only its own codings count.
             PassageCommand::executeNewComment(t2, Range(0, 10));
             coding(t2, 0, 10, b);
             return Items{{t1, t2}, {}, {a, b}};
         }},
        {"nested codes aggregated into their parents, a group of both texts", true,
         [this] {
             const auto t1 = text(L"T1");
             const auto t2 = text(L"T2");
             const auto parent = code(L"P");
             const auto child = code(L"C", parent);
             const auto grandchild = code(L"G", child);
             coding(t1, 0, 50, grandchild);
             coding(t1, 0, 50, parent);
             coding(t1, 20, 30, child);
             const auto memo = memoOf(PassageCommand::executeNewComment(t2, Range(0, 5)));
             coding(memo, 0, 5, grandchild);
             coding(t2, 10, 20, child);
             // The group names T2 before T1, against the order of the text rows. P's cells hold
             // three codings for T1, two for T2 (one of them in the memo) and five for the group.
             return Items{{t1, t2}, {group(L"Both", {t2, t1})}, {parent, child, grandchild}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Items project = c.build();
        FrequenceAbsoluteData table;
        table.setAggregationByCodes(c.aggregation);
        table.calculateCells(filter(project.texts, project.groups, project.codes));
        for (std::size_t column = 0; column < project.codes.size(); ++column) {
            // The code itself comes first and its descendants after it. The expected ids are
            // joined in this order, so a parent's codings precede those of a subcode even where
            // the subcode's coding starts earlier in the text.
            std::vector<std::shared_ptr<Code>> counted{project.codes[column]};
            if (c.aggregation) {
                const auto descendants = project.codes[column]->getDescendants();
                counted.insert(counted.end(), descendants.begin(), descendants.end());
            }
            const auto expected = [&](const auto& row) {
                std::vector<int> ids;
                for (const auto& code : counted) {
                    const auto codings = idsOf(PassageRegistry::getAllConnectedCodings(row, code));
                    ids.insert(ids.end(), codings.begin(), codings.end());
                }
                return ids;
            };
            const int col = static_cast<int>(column);
            // Texts take the first rows and groups follow without a gap, so with two texts the
            // first group is row 2.
            int row = 0;
            for (const auto& text : project.texts) {
                EXPECT_EQ(passageIds(table, col, row++), expected(text)) << column << ", " << row;
            }
            for (const auto& group : project.groups) {
                EXPECT_EQ(passageIds(table, col, row++), expected(group)) << column << ", " << row;
            }
        }
    }
}
