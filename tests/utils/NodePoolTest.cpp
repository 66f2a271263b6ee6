/*
 * Runs std::map instances whose tree nodes come from a NodePool and checks both the map's content
 * and the pool's capacity. The allocator carries a pool pointer, and a null pointer stands for the
 * general heap. The strings are made by make_shared, so they stay outside the pool and just the
 * nodes are measured. In each test the pool is declared before the map that draws on it, so the
 * map gives back its nodes while the pool still exists.
 */
#include "utils/NodePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using PooledMap =
    std::map<std::uint64_t, std::shared_ptr<std::string>, std::less<>,
             NodePoolAllocator<std::pair<const std::uint64_t, std::shared_ptr<std::string>>>>;

}  // namespace

TEST(NodePoolTest, MapKeepsItsEntriesThroughGrowthRemovalAndReuse)
{
    NodePool pool;
    PooledMap map{PooledMap::allocator_type(&pool)};
    for (std::uint64_t k = 0; k < 20000; ++k) {
        // Keys rise, so the end is the right hint and each insertion skips the search.
        map.emplace_hint(map.end(), k, std::make_shared<std::string>(std::to_string(k)));
    }
    // Drops the 10000 even keys and so frees more nodes than the 5000 insertions below need: 20000
    // - 10000 + 5000 = 15000 entries.
    for (std::uint64_t k = 0; k < 20000; k += 2) {
        map.erase(k);
    }
    // Freed nodes are handed out again.
    for (std::uint64_t k = 20000; k < 25000; ++k) {
        map.emplace(k, std::make_shared<std::string>(std::to_string(k)));
    }
    ASSERT_EQ(map.size(), 15000U);
    EXPECT_EQ(*map.at(1), "1");
    EXPECT_EQ(*map.at(19999), "19999");
    EXPECT_EQ(*map.at(24999), "24999");
    EXPECT_EQ(map.count(2), 0U);
    std::uint64_t previous = 0;
    for (const auto& [key, value] : map) {
        ASSERT_TRUE(key == 1 || key > previous);
        ASSERT_EQ(*value, std::to_string(key));
        previous = key;
    }
}

TEST(NodePoolTest, CopyOfTheMapOutlivesThePool)
{
    // Declared outside the block so that it is read after the pool has been destroyed.
    PooledMap copy{PooledMap::allocator_type(nullptr)};
    {
        NodePool pool;
        PooledMap map{PooledMap::allocator_type(&pool)};
        for (std::uint64_t k = 0; k < 100; ++k) {
            map.emplace(k, std::make_shared<std::string>(std::to_string(k)));
        }
        // Copy construction asks the allocator, through select_on_container_copy_construction,
        // which allocator the copy gets. The temporary is then moved into `copy`.
        copy = PooledMap(map);
        EXPECT_EQ(copy.get_allocator().pool(), nullptr) << "a copy uses the general heap";
    }
    ASSERT_EQ(copy.size(), 100U);
    EXPECT_EQ(*copy.at(42), "42");
}

TEST(NodePoolTest, ReservedNodesComeFromOneChunkOfJustThatSize)
{
    struct Case {
        const char* name;
        std::size_t before;    // entries put in one by one first
        std::size_t reserved;  // then a bulk insertion of this many
    };
    const Case cases[] = {
        {"into an empty pool", 0, 500},
        {"behind entries that left free blocks", 40, 500},
        {"fewer than the free blocks", 20, 5},
        {"a single node", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodePool pool;
        PooledMap map{PooledMap::allocator_type(&pool)};
        std::uint64_t key = 0;
        for (; key < c.before; ++key) {
            map.emplace_hint(map.end(), key, nullptr);
        }
        // Capacity counts used and free nodes alike, so this includes the blocks the single
        // insertions left over.
        const std::size_t held = pool.capacity();
        pool.reserve(c.reserved);
        for (std::size_t k = 0; k < c.reserved; ++k, ++key) {
            map.emplace_hint(map.end(), key, std::make_shared<std::string>(std::to_string(key)));
        }
        ASSERT_EQ(map.size(), c.before + c.reserved);
        // Reserving adds just what the free blocks lack: 40 entries and 500 reserved give 540,
        // while 20 and 5 leave the capacity as it was if 25 nodes were already held.
        EXPECT_EQ(pool.capacity(), std::max(held, c.before + c.reserved));
        EXPECT_EQ(*map.at(key - 1), std::to_string(key - 1));
    }
}

TEST(NodePoolTest, GrowthByDoublingGoesOnAfterAReservedChunk)
{
    NodePool pool;
    PooledMap map{PooledMap::allocator_type(&pool)};
    pool.reserve(1000);
    std::uint64_t key = 0;
    for (; key < 1000; ++key) {
        map.emplace_hint(map.end(), key, nullptr);
    }
    ASSERT_EQ(pool.capacity(), 1000U);
    // One more node after the bulk takes a small chunk, not one as large as the reserved.
    map.emplace_hint(map.end(), key++, nullptr);
    // Doubling from the reserved chunk would bring at least 1000 more nodes here; fewer than 100
    // are allowed.
    EXPECT_LT(pool.capacity(), 1100U);
    for (; key < 5000; ++key) {
        map.emplace_hint(map.end(), key, nullptr);
    }
    EXPECT_LT(pool.capacity(), 2 * 5000U);
    EXPECT_EQ(map.size(), 5000U);
}

TEST(NodePoolTest, NodesAreAlignedAsTheirTypeAsksNotMore)
{
    NodePool pool;
    PooledMap map{PooledMap::allocator_type(&pool)};
    for (std::uint64_t k = 0; k < 64; ++k) {
        map.emplace_hint(map.end(), k, nullptr);
    }
    std::vector<std::uintptr_t> addresses;
    for (const auto& entry : map) {
        addresses.push_back(reinterpret_cast<std::uintptr_t>(&entry));
    }
    // Key order need not be address order. Once sorted, the smallest gap between neighbours is the
    // size of one block, as jumps between chunks only give larger gaps.
    std::sort(addresses.begin(), addresses.end());
    std::uintptr_t step = SIZE_MAX;
    for (std::size_t k = 1; k < addresses.size(); ++k) {
        step = std::min(step, addresses[k] - addresses[k - 1]);
        EXPECT_EQ(addresses[k] % alignof(PooledMap::value_type), 0U);
    }
    // The node of a map of 8-byte keys and shared pointers holds four pointers of the tree, the
    // key and the value: 56 bytes, which rounding to 16 would make 64.
    EXPECT_EQ(step, 56U);
}
