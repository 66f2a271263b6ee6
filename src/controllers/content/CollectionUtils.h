#pragma once

#include <iterator>
#include <set>

namespace CollectionUtils {

/// Keeps, for every document that some entry covers whole, only the first entry that covers it
/// whole, and drops every other entry of that document; entries of other documents stay.
/// `getDocument` gives an entry's document (compared by identity), `coversWhole` whether the
/// entry covers its document whole. Order is kept.
template <class List, class GetDocument, class CoversWhole>
void removeEntriesInsideWholeDocuments(List& list, GetDocument getDocument, CoversWhole coversWhole)
{
    using Key = const void*;
    std::set<Key> whole;
    for (const auto& entry : list) {
        if (coversWhole(entry)) {
            whole.insert(static_cast<Key>(getDocument(entry).get()));
        }
    }
    if (whole.empty()) {
        return;
    }
    std::set<Key> served;
    for (auto it = list.begin(); it != list.end();) {
        const Key document = static_cast<Key>(getDocument(*it).get());
        if (whole.count(document) == 0) {
            ++it;
            continue;
        }
        if (coversWhole(*it) && served.insert(document).second) {
            ++it;
            continue;
        }
        it = list.erase(it);
    }
}

}  // namespace CollectionUtils
