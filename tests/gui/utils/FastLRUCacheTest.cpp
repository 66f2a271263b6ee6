/*
 * Fills small caches to their limit and reads the order from keys(), most recently used first. A
 * successful find and an add move a key to the front; contains and a miss do not.
 */
#include "gui/utils/FastLRUCache.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

TEST(FastLRUCacheTest, FullCacheEvictsTheLeastRecentlyUsed)
{
    FastLRUCache<int, std::string> cache(3);
    cache.add(1, "a");
    cache.add(2, "b");
    cache.add(3, "c");
    ASSERT_NE(cache.find(1), nullptr);  // 1 is now the most recent, 2 the least
    cache.add(4, "d");
    EXPECT_EQ(cache.size(), 3U);
    EXPECT_EQ(cache.find(2), nullptr);
    EXPECT_EQ(cache.keys(), (std::list<int>{4, 1, 3}));
    ASSERT_NE(cache.find(3), nullptr);
    EXPECT_EQ(*cache.find(3), "c");
}

TEST(FastLRUCacheTest, AddingAPresentKeyToAFullCacheReplacesWithoutEviction)
{
    FastLRUCache<int, std::string> cache(2);
    cache.add(1, "a");
    cache.add(2, "b");
    // Key 1 is present, so its value is replaced and it moves ahead of 2, which stays.
    cache.add(1, "A");
    EXPECT_EQ(cache.size(), 2U);
    EXPECT_EQ(cache.keys(), (std::list<int>{1, 2}));
    EXPECT_EQ(*cache.find(1), "A");
    EXPECT_EQ(*cache.find(2), "b");
}

TEST(FastLRUCacheTest, AMissChangesNothingAndContainsKeepsTheOrder)
{
    FastLRUCache<int, int> cache(2);
    cache.add(1, 10);
    cache.add(2, 20);
    EXPECT_EQ(cache.find(3), nullptr);
    EXPECT_TRUE(cache.contains(1));
    EXPECT_EQ(cache.keys(), (std::list<int>{2, 1}));
    // contains(1) did not refresh key 1, so it is still the oldest and makes room for 3.
    cache.add(3, 30);
    EXPECT_FALSE(cache.contains(1));
}
