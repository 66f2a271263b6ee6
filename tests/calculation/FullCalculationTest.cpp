// The full calculation of the absolute frequencies, which groups all codings of the rows by code
// in one pass, against the same table recalculated column by column through the registry's
// per-cell queries (the path that notifications take): same counts, same passages in the same
// order, same totals, for projects from empty to codes with subcodes over shared characters.
#include "CalculationFixture.h"
#include "calculation/FrequenceAbsoluteData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class FullCalculationTest : public CalculationFixture {
protected:
    /// Every place's label and passages, totals included.
    struct Snapshot {
        std::vector<std::wstring> labels;
        std::vector<std::vector<int>> passages;
    };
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
};

}  // namespace

TEST_F(FullCalculationTest, EqualsTheTableRecalculatedCellByCell)
{
    struct Items {
        std::vector<std::shared_ptr<Text>> texts;
        std::vector<std::shared_ptr<Group>> groups;
        std::vector<std::shared_ptr<Code>> codes;
    };
    struct Case {
        const char* name;
        bool aggregation;
        std::function<Items()> build;
    };
    const std::vector<Case> cases = {
        {"no texts", false,
         [this] {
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
