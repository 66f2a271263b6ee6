/*
 * Checks a sparse store of entries addressed by column and row, where index -1 holds totals.
 * Entries go in either as a ready pointer or through the reference that insert returns, and come
 * out by place, by row, by column or by box. Symmetric mode, set before the first insert, folds a
 * pair and its mirror into one place. A bulk fill runs between beginBulkInsert and endBulkInsert.
 * The larger tests repeat the operations on a plain map and demand the same answers.
 */
#include "calculation/RelationalData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

using Store = RelationalData<BaseTypeDataEntry>;

// Returns a bare pointer that the tests hand straight to the store and never delete themselves.
BaseTypeDataEntry* entryWithCount(int count)
{
    auto* entry = new BaseTypeDataEntry();
    entry->intValue = count;
    return entry;
}

}  // namespace

TEST(RelationalDataTest, APlaceCanHoldTwoScopesAndRemovingItRemovesBoth)
{
    Store store;
    store.insert(2, 5, entryWithCount(1));
    store.insert(2, 5, entryWithCount(2));
    // Inserting at a taken place adds a second entry and does not replace the first, so code that
    // wants one entry per place has to look before it inserts.
    EXPECT_EQ(store.findScopes(2, 5).size(), 2U);
    EXPECT_EQ(store.getMaxCol(), 2);
    EXPECT_EQ(store.getMaxRow(), 5);
    store.remove(2, 5);
    EXPECT_TRUE(store.findScopes(2, 5).empty());
    store.remove(2, 5);  // an empty place: nothing happens
    EXPECT_EQ(store.size(), 0U);
}

TEST(RelationalDataTest, SymmetricStoreFindsOnePlaceFromBothSides)
{
    Store store;
    store.setSymmetric(true);
    store.insert(3, 1, entryWithCount(7));
    const auto fromRow = store.findScopes(3, 1);
    const auto fromColumn = store.findScopes(1, 3);
    ASSERT_EQ(fromRow.size(), 1U);
    ASSERT_EQ(fromColumn.size(), 1U);
    EXPECT_EQ(fromRow.front().entry, fromColumn.front().entry);
    // The pair went in as column 3, row 1 but is kept with the smaller index as its column. Code
    // that reads an entry's own coordinates in symmetric mode must expect them swapped.
    EXPECT_EQ(fromRow.front().entry->column, 1);
    EXPECT_EQ(fromRow.front().entry->row, 3);

    // Every pair containing item 1 is found once, the diagonal included.
    store.insert(1, 1, entryWithCount(2));
    store.insert(0, 1, entryWithCount(4));
    store.insert(0, 2, entryWithCount(100));
    int sum = 0;
    for (const auto* entry : store.findCols(1)) {
        sum += entry->intValue;
    }
    // The places (1, 3), (1, 1) and (0, 1) contain item 1 and give 13. A diagonal entry reported
    // twice would give 15, and the unrelated pair (0, 2) would add 100.
    EXPECT_EQ(sum, 7 + 2 + 4);
}

TEST(RelationalDataTest, ColumnTotalsExcludeTheGlobalCellAndClearEmptiesEverything)
{
    Store store;
    store.insert(0, -1, entryWithCount(3));
    store.insert(4, -1, entryWithCount(5));
    store.insert(-1, -1, entryWithCount(8));
    store.insert(-1, 2, entryWithCount(6));
    // The argument names a row: the result is that row's entries from column 0 on. For row -1
    // these are the column totals 3 and 5, without the 8 at (-1, -1).
    auto totals = store.findCols(-1);
    std::vector<int> counts;
    for (const auto* entry : totals) {
        counts.push_back(entry->intValue);
    }
    // Sorted because the test sets no rule for the order in which findCols returns its entries.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{3, 5}));
    // Both ends of the range count: column 4 has to be included to reach 3 + 5 = 8.
    EXPECT_EQ(store.sumRow(-1, 0, 4), 8);
    EXPECT_EQ(store.sumColumn(-1, 0, 10), 6);

    store.clear(true);
    // An emptied store reports 0 as its highest column and row, the same as one whose last entry
    // is at index 0, so these values don't tell whether it is empty.
    EXPECT_EQ(store.getMaxCol(), 0);
    EXPECT_EQ(store.getMaxRow(), 0);
    EXPECT_TRUE(store.findScopes(-1, -1).empty());
    EXPECT_TRUE(store.findCols(-1).empty());
}

TEST(RelationalDataTest, EntriesReusedAfterARemovalOrAClearStartFromTheDefaults)
{
    Store store;
    const auto fill = [](BaseTypeDataEntry& entry) {
        entry.valueType = BaseTypeDataEntry::DOUBLE;
        entry.intValue = 5;
        entry.doubleValue = 2.5;
        entry.boolValue = true;
        entry.passageIds = {1, 2, 3};
    };
    const auto expectDefaults = [](const BaseTypeDataEntry& entry) {
        EXPECT_EQ(entry.valueType, BaseTypeDataEntry::INT);
        EXPECT_EQ(entry.intValue, 0);
        EXPECT_EQ(entry.doubleValue, 0);
        EXPECT_FALSE(entry.boolValue);
        EXPECT_TRUE(entry.passageIds.empty());
    };
    fill(store.insert(1, 1));
    fill(store.insert(2, 1));
    store.remove(1, 1);
    // The store may hand out the removed entry's memory again here. Old values must be gone and
    // the coordinates must be those of the new place, while the entry still at (2, 1) keeps its
    // passages.
    const auto& reused = store.insert(4, 2);
    expectDefaults(reused);
    EXPECT_EQ(reused.column, 4);
    EXPECT_EQ(reused.row, 2);
    EXPECT_EQ(store.findEntry(2, 1)->passageIds, (PassageIdList{1, 2, 3}));

    store.clear(true);
    for (int column = 0; column < 3; ++column) {
        expectDefaults(store.insert(column, 0));
    }
    EXPECT_EQ(store.size(), 3U);
    EXPECT_EQ(store.findEntry(2, 1), nullptr);
}

TEST(RelationalDataTest, PointRowColumnAndBoxQueriesAgreeWithAPlainListOfPlaces)
{
    // Ragged rows, totals, places beyond the filled area and removals, in plain and symmetric
    // mode, against a list of (column, row, count) searched by hand.
    for (const bool symmetric : {false, true}) {
        Store store;
        store.setSymmetric(symmetric);
        std::map<std::pair<int, int>, int> places;
        // Gives the key under which the reference map keeps a place. In symmetric mode column 5,
        // row 2 becomes (2, 5), and in plain mode nothing is swapped.
        const auto ordered = [symmetric](int column, int row) {
            return symmetric && row < column ? std::make_pair(row, column)
                                             : std::make_pair(column, row);
        };
        std::mt19937 random(7);
        // There are 14 * 14 = 196 possible places for 400 steps, so places are bound to be drawn
        // again. A repeated place is removed and may later be filled anew, which mixes insertions
        // and removals.
        std::uniform_int_distribution<int> coordinate(-1, 12);
        for (int step = 0; step < 400; ++step) {
            const auto place = ordered(coordinate(random), coordinate(random));
            if (places.count(place) != 0) {
                // In symmetric mode the place is found from its other side too.
                if (symmetric) {
                    store.remove(place.second, place.first);
                } else {
                    store.remove(place.first, place.second);
                }
                places.erase(place);
            } else {
                // The count is never 0 and differs for each insertion, so a lost entry changes the
                // sums and a mixed-up one shows in the point query.
                store.insert(place.first, place.second).intValue = step + 1;
                places[place] = step + 1;
            }
        }
        ASSERT_EQ(store.size(), places.size());
        const auto expectedSum = [&places](int c0, int r0, int c1, int r1) {
            int sum = 0;
            for (const auto& [place, count] : places) {
                if (place.first >= c0 && place.first <= c1 && place.second >= r0 &&
                    place.second <= r1) {
                    sum += count;
                }
            }
            return sum;
        };
        // The range goes two past the highest coordinate drawn, so lookups beyond the filled area
        // are tried as well.
        for (int a = -1; a <= 14; ++a) {
            for (int b = -1; b <= 14; ++b) {
                const auto found = places.find(ordered(a, b));
                const BaseTypeDataEntry* entry = store.findEntry(a, b);
                ASSERT_EQ(entry != nullptr, found != places.end()) << a << "," << b;
                if (entry != nullptr) {
                    EXPECT_EQ(entry->intValue, found->second);
                    EXPECT_EQ(std::make_pair(entry->column, entry->row), found->first);
                }
            }
            // Sums and boxes go by the stored coordinates even in symmetric mode: row a doesn't
            // take in the pairs that are kept with a as their column. An upper bound far past the
            // last column is allowed.
            EXPECT_EQ(store.sumRow(a, 0, 20), expectedSum(0, a, 20, a)) << a;
            EXPECT_EQ(store.sumColumn(a, -1, 3), expectedSum(a, -1, a, 3)) << a;
            int boxed = 0;
            store.forEachInBox(2, a, 9, a + 3,
                               [&boxed](BaseTypeDataEntry& e) { boxed += e.intValue; });
            EXPECT_EQ(boxed, expectedSum(2, a, 9, a + 3)) << a;
            if (a >= 0) {
                int withItem = 0;
                for (const auto* e : store.findCols(a)) {
                    withItem += e->intValue;
                }
                // In symmetric mode an item's pairs lie partly in its row and partly in its
                // column, and the diagonal lies in both, so it is taken off once. With 4 at (0,
                // 1), 2 at (1, 1) and 7 at (1, 3), item 1 gives 6 + 9 - 2 = 13.
                const int expected = symmetric
                                         ? expectedSum(0, a, 20, a) + expectedSum(a, 0, a, 20) -
                                               expectedSum(a, a, a, a)
                                         : expectedSum(0, a, 20, a);
                EXPECT_EQ(withItem, expected) << a;
            }
        }
    }
}

TEST(RelationalDataTest, PlacesBeforeTheTotalsAreKeptAndABulkFillReportsItsEntriesInOrder)
{
    Store store;
    store.insert(-3, 2, entryWithCount(9));
    ASSERT_NE(store.findEntry(-3, 2), nullptr);
    EXPECT_EQ(store.findEntry(-3, 2)->intValue, 9);
    // A range that starts below -1 reaches such an entry, while one that starts at 0 leaves it
    // out.
    EXPECT_EQ(store.sumRow(2, -5, 0), 9);
    store.remove(-3, 2);
    EXPECT_EQ(store.findEntry(-3, 2), nullptr);
    EXPECT_EQ(store.size(), 0U);

    store.beginBulkInsert();
    EXPECT_TRUE(store.isBulkFillingEmptyStore());
    store.insert(5, 0).intValue = 1;
    store.insert(0, 3).intValue = 2;
    store.insert(-1, -1).intValue = 3;
    std::vector<int> order;
    store.forEachBulkEntry([&order](const BaseTypeDataEntry& e) { order.push_back(e.intValue); });
    store.endBulkInsert();
    // The entries come back in the order of their insertion. An order by column or by row would
    // put the 3 at (-1, -1) first. They are read before endBulkInsert, while the fill is still
    // open.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(store.isBulkFillingEmptyStore());
    EXPECT_EQ(store.findEntry(0, 3)->intValue, 2);
    store.beginBulkInsert();
    // The answer depends on what the store held when the fill began, and by now it has three
    // entries.
    EXPECT_FALSE(store.isBulkFillingEmptyStore());
    store.endBulkInsert();
}

TEST(RelationalDataTest, AWidenedBulkFillAgreesWithAPlainMapThroughTotalsRemovalsAndRefills)
{
    // Two full calculations of different shapes into one store, each announcing its reach,
    // then changes after the fill: every place, row and column sum against a map of places.
    Store store;
    // A multimap, because a place can hold two entries and both have to be kept.
    std::multimap<std::pair<int, int>, int> places;
    const auto expectAgrees = [&store, &places](int columns, int rows) {
        // A failed ASSERT leaves this lambda but not the test, so the caller goes on with its next
        // step.
        ASSERT_EQ(store.size(), places.size());
        for (int column = -1; column <= columns + 1; ++column) {
            for (int row = -1; row <= rows + 1; ++row) {
                const auto [first, last] = places.equal_range({column, row});
                std::vector<int> expected;
                for (auto it = first; it != last; ++it) {
                    expected.push_back(it->second);
                }
                std::vector<int> found;
                for (const auto& scope : store.findScopes(column, row)) {
                    found.push_back(scope.entry->intValue);
                }
                // The order of two entries at one place is not part of the comparison.
                std::sort(expected.begin(), expected.end());
                std::sort(found.begin(), found.end());
                EXPECT_EQ(found, expected) << column << "," << row;
            }
        }
        for (int row = -1; row <= rows; ++row) {
            int expected = 0;
            for (const auto& [place, count] : places) {
                expected += place.second == row && place.first >= 0 ? count : 0;
            }
            EXPECT_EQ(store.sumRow(row, 0, columns + 1), expected) << row;
        }
        for (int column = -1; column <= columns; ++column) {
            int expected = 0;
            for (const auto& [place, count] : places) {
                expected += place.first == column && place.second >= 0 ? count : 0;
            }
            EXPECT_EQ(store.sumColumn(column, 0, rows + 1), expected) << column;
        }
    };
    struct Shape {
        int columns;
        int rows;
    };
    // Runs on through both shapes, so no cell of the second fill repeats a count of the first and
    // a leftover would be noticed.
    int count = 0;
    // The second shape is narrower but taller, so the store has to adapt to a new reach in both
    // directions after the clear.
    for (const Shape shape : {Shape{9, 6}, Shape{4, 8}}) {
        store.clear(true);
        places.clear();
        store.beginBulkInsert(shape.columns, shape.rows);
        std::vector<int> columnTotals(static_cast<std::size_t>(shape.columns), 0);
        for (int column = 0; column < shape.columns; ++column) {
            for (int row = 0; row < shape.rows; ++row) {
                if ((column * 7 + row * 3) % 4 == 0) {
                    continue;  // sparse, as codings are
                }
                store.insert(column, row).intValue = ++count;
                places.insert({{column, row}, count});
                columnTotals[static_cast<std::size_t>(column)] += count;
            }
        }
        int grand = 0;
        for (int column = 0; column < shape.columns; ++column) {
            const int total = columnTotals[static_cast<std::size_t>(column)];
            store.insert(column, -1).intValue = total;
            places.insert({{column, -1}, total});
            grand += total;
        }
        store.insert(-1, -1).intValue = grand;
        places.insert({{-1, -1}, grand});
        int visited = 0;
        store.forEachBulkEntry([&visited](const BaseTypeDataEntry&) { ++visited; });
        // The totals belong to the fill too. The 9 by 6 shape skips 14 of its 54 cells, which
        // leaves 40 cells, 9 column totals and the grand total: 50 entries.
        EXPECT_EQ(visited, static_cast<int>(places.size()));
        store.endBulkInsert();
        expectAgrees(shape.columns, shape.rows);

        // After the fill: a second entry at a taken place, a place beyond the announced reach,
        // and removals of a cell and of an empty place.
        store.insert(1, 1, entryWithCount(500));
        // The fill left an entry here, as 1 * 7 + 1 * 3 = 10 is not divisible by 4, so this place
        // now holds two.
        places.insert({{1, 1}, 500});
        // For the first shape this is column 10, row 7. The announced reach is no limit, and the
        // store must still find entries outside it.
        store.insert(shape.columns + 1, shape.rows + 1).intValue = 600;
        places.insert({{shape.columns + 1, shape.rows + 1}, 600});
        store.remove(2, 2);
        places.erase({2, 2});
        store.remove(0, shape.rows);
        expectAgrees(shape.columns, shape.rows);
    }
}
