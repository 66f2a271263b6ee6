#include "utils/NodePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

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
        map.emplace_hint(map.end(), k, std::make_shared<std::string>(std::to_string(k)));
    }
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
    PooledMap copy{PooledMap::allocator_type(nullptr)};
    {
        NodePool pool;
        PooledMap map{PooledMap::allocator_type(&pool)};
        for (std::uint64_t k = 0; k < 100; ++k) {
            map.emplace(k, std::make_shared<std::string>(std::to_string(k)));
        }
        copy = PooledMap(map);
        EXPECT_EQ(copy.get_allocator().pool(), nullptr) << "a copy uses the general heap";
    }
    ASSERT_EQ(copy.size(), 100U);
    EXPECT_EQ(*copy.at(42), "42");
}
