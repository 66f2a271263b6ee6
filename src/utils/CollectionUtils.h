#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <set>

/// Generic list operations shared by filters and result lists.
namespace CollectionUtils {

/// How a new list relates to an old one, items compared by identity and in order.
enum class CompareResult : std::int32_t {
    UNSET = 0,
    EQUAL = 1,
    /// The old list is one item longer and matches the new one with one item skipped.
    ONE_REMOVED = 2,
    /// The new list is one item longer and matches the old one with one item skipped.
    ONE_ADDED = 3,
    DIFFERENT = 4,
};

namespace detail {

/// Whether `longer` matches `shorter` (one item shorter) with one item of `longer` skipped at a
/// mismatch; one skip is allowed at each mismatch, which is enough to steer scrolling.
template <typename List> bool matchesWithOneSkip(const List& shorter, const List& longer)
{
    auto s = shorter.begin();
    auto l = longer.begin();
    while (s != shorter.end() && l != longer.end()) {
        if (*s != *l) {
            ++l;
            if (l == longer.end() || *s != *l) {
                return false;
            }
        }
        ++s;
        ++l;
    }
    return true;
}

}  // namespace detail

/// Compares an old with a new list of items (pointers or other comparable values).
template <typename List> CompareResult compare(const List& oldList, const List& newList)
{
    const std::size_t oldSize = std::size(oldList);
    const std::size_t newSize = std::size(newList);
    if (oldSize == newSize) {
        return std::equal(oldList.begin(), oldList.end(), newList.begin())
                   ? CompareResult::EQUAL
                   : CompareResult::DIFFERENT;
    }
    if (oldSize == newSize + 1) {
        if (newSize == 0) {
            return CompareResult::ONE_REMOVED;
        }
        return detail::matchesWithOneSkip(newList, oldList) ? CompareResult::ONE_REMOVED
                                                            : CompareResult::DIFFERENT;
    }
    if (newSize == oldSize + 1) {
        if (oldSize == 0) {
            return CompareResult::ONE_ADDED;
        }
        return detail::matchesWithOneSkip(oldList, newList) ? CompareResult::ONE_ADDED
                                                            : CompareResult::DIFFERENT;
    }
    return CompareResult::DIFFERENT;
}

/// Whether two lists hold the same items, whatever their order and multiplicity.
template <typename List> bool isEqual(const List& a, const List& b)
{
    const std::set<typename List::value_type> left(a.begin(), a.end());
    const std::set<typename List::value_type> right(b.begin(), b.end());
    return left == right;
}

/// For each document that has an entry covering it whole, keeps only the first such entry (in
/// list order) and removes every other entry of that document; entries of other documents stay
/// in order. `getDocument(entry)` returns a pointer-like key, `coversWhole(entry)` the test.
template <typename Entry, typename GetDocument, typename CoversWhole>
void removeEntriesInsideWholeDocuments(std::list<Entry>& entries, GetDocument getDocument,
                                       CoversWhole coversWhole)
{
    using Key = decltype(getDocument(entries.front()));
    std::set<Key> whole;
    for (const Entry& entry : entries) {
        if (coversWhole(entry)) {
            whole.insert(getDocument(entry));
        }
    }
    if (whole.empty()) {
        return;
    }
    std::set<Key> served;
    for (auto it = entries.begin(); it != entries.end();) {
        const Key document = getDocument(*it);
        if (whole.count(document) == 0) {
            ++it;
            continue;
        }
        if (coversWhole(*it) && served.insert(document).second) {
            ++it;
            continue;
        }
        it = entries.erase(it);
    }
}

}  // namespace CollectionUtils
