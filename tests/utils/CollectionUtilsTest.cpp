/*
 * Checks two list helpers. One classifies a new list against an old one as equal, one element
 * added, one removed or different. The other thins out entries of whole documents and works in
 * place through two callbacks, one giving an entry's document and one telling whether the entry
 * covers it whole.
 */
#include "utils/CollectionUtils.h"

#include <gtest/gtest.h>

#include <list>
#include <tuple>
#include <vector>

TEST(CollectionUtilsTest, CompareNamesHowTheNewListDiffers)
{
    using CollectionUtils::CompareResult;
    struct Case {
        std::vector<int> oldList;
        std::vector<int> newList;
        CompareResult expected;
    };
    // ONE_ADDED and ONE_REMOVED need the remaining elements to match in order: {1, 2, 3} to {1, 4}
    // is one shorter but DIFFERENT.
    const std::vector<Case> cases{
        {{}, {}, CompareResult::EQUAL},
        {{1, 2}, {1, 2}, CompareResult::EQUAL},
        {{1, 2}, {2, 1}, CompareResult::DIFFERENT},
        {{1, 2}, {1, 2, 3}, CompareResult::ONE_ADDED},
        {{1, 3}, {1, 2, 3}, CompareResult::ONE_ADDED},
        {{}, {1}, CompareResult::ONE_ADDED},
        {{1, 2, 3}, {1, 3}, CompareResult::ONE_REMOVED},
        {{1}, {}, CompareResult::ONE_REMOVED},
        {{1, 2, 3}, {3, 2, 1}, CompareResult::DIFFERENT},
        {{1, 2, 3}, {1, 4}, CompareResult::DIFFERENT},
        {{1}, {1, 2, 3}, CompareResult::DIFFERENT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollectionUtils::compare(c.oldList, c.newList), c.expected);
    }
}

TEST(CollectionUtilsTest, WholeDocumentsKeepTheirFirstWholeEntryOnly)
{
    // (document, start, length) with documents of length 10.
    using Entry = std::tuple<int, int, int>;
    // Document 1 keeps {1, 0, 10} and loses its part and its second whole entry; document 2 has no
    // whole entry, so both parts stay.
    std::list<Entry> entries{{1, 2, 3}, {1, 0, 10}, {2, 1, 1}, {1, 0, 12}, {2, 0, 5}};
    CollectionUtils::removeEntriesInsideWholeDocuments(
        entries, [](const Entry& e) { return std::get<0>(e); },
        [](const Entry& e) { return std::get<1>(e) == 0 && std::get<2>(e) >= 10; });
    EXPECT_EQ(entries, (std::list<Entry>{{1, 0, 10}, {2, 1, 1}, {2, 0, 5}}));
}
