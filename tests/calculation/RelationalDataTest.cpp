#include "calculation/RelationalData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Store = RelationalData<BaseTypeDataEntry>;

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
    EXPECT_EQ(sum, 7 + 2 + 4);
}

TEST(RelationalDataTest, ColumnTotalsExcludeTheGlobalCellAndClearEmptiesEverything)
{
    Store store;
    store.insert(0, -1, entryWithCount(3));
    store.insert(4, -1, entryWithCount(5));
    store.insert(-1, -1, entryWithCount(8));
    store.insert(-1, 2, entryWithCount(6));
    auto totals = store.findCols(-1);
    std::vector<int> counts;
    for (const auto* entry : totals) {
        counts.push_back(entry->intValue);
    }
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{3, 5}));
    EXPECT_EQ(store.sumRow(-1, 0, 4), 8);
    EXPECT_EQ(store.sumColumn(-1, 0, 10), 6);

    store.clear(true);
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
    const auto& reused = store.insert(4, 2);
    expectDefaults(reused);
    EXPECT_EQ(reused.column, 4);
    EXPECT_EQ(reused.row, 2);
    EXPECT_EQ(store.findEntry(2, 1)->passageIds, (std::vector<int>{1, 2, 3}));

    store.clear(true);
    for (int column = 0; column < 3; ++column) {
        expectDefaults(store.insert(column, 0));
    }
    EXPECT_EQ(store.size(), 3U);
    EXPECT_EQ(store.findEntry(2, 1), nullptr);
}
