/*
 * Copies the usable selections of one document into a new list and sorts that, leaving the
 * caller's list as it was. A null document gives an empty list.
 */
#include "commands/PersonAssignmentPlanner.h"

#include "data/Document.h"
#include "data/PassageRegistry.h"
#include "data/Selection.h"

std::list<std::shared_ptr<Selection>> PersonAssignmentPlanner::filterSelectionsForText(
    const std::shared_ptr<Document>& document,
    const std::list<std::shared_ptr<Selection>>& selections)
{
    std::list<std::shared_ptr<Selection>> result;
    if (!document) {
        return result;
    }
    for (const auto& selection : selections) {
        if (selection && selection->getDocument() == document) {
            result.push_back(selection);
        }
    }
    // The list's own sort is stable, which keeps equal selections in the caller's order.
    result.sort([](const std::shared_ptr<Selection>& a, const std::shared_ptr<Selection>& b) {
        return PassageRegistry::compare_shared_doc_pos_code(a, b);
    });
    return result;
}
