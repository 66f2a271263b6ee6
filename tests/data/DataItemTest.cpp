/*
 * Checks the table that maps ids to living items: ids grow, an item is found by its id while it
 * lives, and its entry goes with it. The tests also cover copies, which get an id of their own,
 * and the state of a fresh item.
 */
#include "data/DataItem.h"

#include "TestItems.h"
#include "data/Project.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(DataItemTest, IdsGrowAndAreNeverReused)
{
    int firstId = 0;
    {
        PlainItem first;
        firstId = first.getId();
        EXPECT_GT(firstId, 0);
        EXPECT_EQ(DataItem::findById(firstId), &first);
    }
    EXPECT_EQ(DataItem::findById(firstId), nullptr) << "destroyed items leave the table";
    PlainItem second;
    EXPECT_GT(second.getId(), firstId);
    EXPECT_EQ(DataItem::findById(second.getId() + 1000), nullptr) << "never given out";
}

TEST(DataItemTest, ManyItemsAreFoundUntilEachOneGoes)
{
    // Enough items to fill several thousand ids, dropped in an order that empties some stretches
    // of ids while items live on around them, and a stretch that is refilled afterwards.
    const std::size_t living = DataItem::countLiving();
    std::vector<std::unique_ptr<PlainItem>> items;
    for (int k = 0; k < 5000; ++k) {
        items.push_back(std::make_unique<PlainItem>());
    }
    EXPECT_EQ(DataItem::countLiving(), living + items.size());
    std::vector<int> goneIds;
    for (std::size_t k = 0; k < items.size(); ++k) {
        // Drops the first 1500 items and then every third one: 1500 + 1167 = 2667 go and 2333
        // stay, so long empty stretches and thinned ones both occur.
        if (k < 1500 || k % 3 == 0) {
            goneIds.push_back(items[k]->getId());
            items[k].reset();
        }
    }
    for (const int id : goneIds) {
        ASSERT_EQ(DataItem::findById(id), nullptr) << id;
    }
    std::size_t kept = 0;
    for (const auto& item : items) {
        if (item) {
            ASSERT_EQ(DataItem::findById(item->getId()), item.get());
            ++kept;
        }
    }
    EXPECT_EQ(DataItem::countLiving(), living + kept);
    PlainItem later;
    EXPECT_EQ(DataItem::findById(later.getId()), &later);
    items.clear();
    // The one item above the baseline is "later", which must survive the removal of all the
    // others.
    EXPECT_EQ(DataItem::countLiving(), living + 1);
    EXPECT_EQ(DataItem::findById(later.getId()), &later);
}

TEST(DataItemTest, CopyIsANewItemInTheSameProject)
{
    auto project = std::make_shared<Project>(nullptr, nullptr, nullptr);
    PlainItem original;
    original.setProject(project);
    // The copy takes over the project but registers under a new id, so both items can be found
    // side by side.
    PlainItem copy(original);
    EXPECT_NE(copy.getId(), original.getId());
    EXPECT_EQ(DataItem::findById(copy.getId()), &copy);
    EXPECT_EQ(DataItem::findById(original.getId()), &original);
    EXPECT_EQ(copy.getProject(), project);
}

TEST(DataItemTest, StartsInTheNullProjectWithDataItemTag)
{
    PlainItem item;
    EXPECT_EQ(item.getProject(), NullProject::getShPtr());
    EXPECT_EQ(item.getProject()->getId(), -1);
    EXPECT_TRUE(item.matchesExactType(DataItemType::DATA_ITEM));
    EXPECT_EQ(item.getTagSet(), 4097u);
    // An item adds to a hash just what its id adds.
    EXPECT_EQ(HashCode().add(&item).getHashCode(), HashCode().add(item.getId()).getHashCode());
}
