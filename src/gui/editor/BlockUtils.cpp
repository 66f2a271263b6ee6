/*
 * Groups a linked chain of blocks into lists, and turns such lists into document ranges and
 * reference text. The lists hold plain pointers and own no block. The range functions take the
 * blocks in the order given and do not sort them, so a list must already be in document order.
 */
#include "gui/editor/BlockUtils.h"

#include "data/DocRange.h"
#include "data/Document.h"
#include "gui/editor/Block.h"

#include <wx/string.h>

#include <cstdio>

std::list<std::list<Block*>> BlockUtils::buildBlockLists(const Block* first, SameList sameList)
{
    std::list<std::list<Block*>> lists;
    // The cast lets the lists hand out mutable blocks; a null `first` gives no lists.
    for (Block* b = const_cast<Block*>(first); b != nullptr; b = b->getNextBlock()) {
        if (lists.empty() || (!lists.back().empty() && !sameList(lists.back().back(), b))) {
            lists.emplace_back();
        }
        lists.back().push_back(b);
    }
    return lists;
}

bool BlockUtils::sameLeader(const Block* a, const Block* b)
{
    return a->getGroupLeader() == b->getGroupLeader();
}

bool BlockUtils::adjecting(const Block* a, const Block* b)
{
    return Passage::onlyBlockSeparatorsBetweenPassages(a, b);
}

Range BlockUtils::getQuotableRange(const std::list<Block*>& blocks)
{
    if (blocks.empty()) {
        return Range::NULL_RANGE;
    }
    const Block* first = blocks.front();
    int end = first->getEnd();
    // Blocks of other documents are passed over: for A1, B1, A2 the range runs from A1's start to
    // A2's end.
    for (const Block* b : blocks) {
        if (b->getDocument() == first->getDocument()) {
            end = b->getEnd();
        }
    }
    return Range(first->getStart(), end - first->getStart());
}

std::wstring BlockUtils::buildReferenceString(const std::list<Block*>& blocks)
{
    if (blocks.empty() || !blocks.front()->getDocument()) {
        return {};
    }
    return blocks.front()->getDocument()->getReferenceString(getQuotableRange(blocks));
}

std::list<std::shared_ptr<DocRange>> BlockUtils::buildBlockPassages(const std::list<Block*>& blocks)
{
    std::list<std::shared_ptr<DocRange>> passages;
    if (blocks.empty()) {
        return passages;
    }
    const Block* runFirst = blocks.front();
    int runEnd = runFirst->getEnd();
    const Block* previous = runFirst;
    // Captures by reference, so it must run before `runFirst` and `runEnd` move on to the next
    // run.
    auto close = [&] {
        passages.push_back(std::make_shared<DocRange>(
            runFirst->getDocument(), Range(runFirst->getStart(), runEnd - runFirst->getStart())));
    };
    // Blocks at 0-5, 6-9 and 20-25, with only a separator at 5, give Range(0, 9) and Range(20, 5).
    for (auto it = std::next(blocks.begin()); it != blocks.end(); ++it) {
        const Block* b = *it;
        if (adjecting(previous, b)) {
            runEnd = b->getEnd();
        } else {
            close();
            runFirst = b;
            runEnd = b->getEnd();
        }
        previous = b;
    }
    // No later block closes the last run.
    close();
    return passages;
}

void BlockUtils::printBlockList(const std::list<Block*>& blocks)
{
    int index = 0;
    for (const Block* b : blocks) {
        const std::wstring text = b->getPassageContent().substr(0, 10);
        std::printf("Block No.%d: '%s'\n", index++, wxString(text).utf8_str().data());
    }
}
