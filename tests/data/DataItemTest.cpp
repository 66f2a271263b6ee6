#include "data/DataItem.h"

#include "TestItems.h"
#include "data/Project.h"

#include <gtest/gtest.h>

#include <memory>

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

TEST(DataItemTest, CopyIsANewItemInTheSameProject)
{
    auto project = std::make_shared<Project>(nullptr, nullptr, nullptr);
    PlainItem original;
    original.setProject(project);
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
    EXPECT_EQ(HashCode().add(&item).getHashCode(), HashCode().add(item.getId()).getHashCode());
}
