#pragma once

#include "data/Comment.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Text.h"
#include "data/TypeFilter.h"

#include <memory>

/// Calls `visit` with each memo of the owner, in its list order.
template <class Visit> void forEachMemoDocument(const Memoable& owner, Visit&& visit)
{
    for (const auto& memo : owner.getMemos(TypeFilter<Memo>())) {
        visit(std::static_pointer_cast<Document>(memo));
    }
}

/// Calls `visit` with each document whose codings count for the text: the text itself, the memos
/// of its comments and its own memos, in the order in which the passage registry's
/// connected-codings query visits them. Nothing for a null text.
template <class Visit>
void forEachConnectedDocument(const std::shared_ptr<Text>& text, Visit&& visit)
{
    if (!text) {
        return;
    }
    const auto document = std::static_pointer_cast<Document>(text);
    visit(document);
    // Most comments carry no memo: the sorted list of all of them is made only when one does.
    if (PassageRegistry::hasCommentWithMemos(document.get())) {
        for (const auto& comment : PassageRegistry::getComments(document, TypeFilter<Passage>())) {
            forEachMemoDocument(*comment, visit);
        }
    }
    forEachMemoDocument(*text, visit);
}
