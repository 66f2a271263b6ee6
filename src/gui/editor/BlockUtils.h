#pragma once

#include <list>
#include <memory>
#include <string>

class Block;
class DocRange;
class Range;

/// Helpers over block lists: grouping a chain into lists, the reference text and the quotable
/// range of a list, and the passages a list shows (used by the export of the editor views).
class BlockUtils {
public:
    using SameList = bool (*)(const Block*, const Block*);

    /// Walks the chain from `first`; a new list starts whenever `sameList` of the current list's
    /// last block and the block is false. Lists and their blocks are in chain order.
    static std::list<std::list<Block*>> buildBlockLists(const Block* first, SameList sameList);
    static bool sameLeader(const Block* a, const Block* b);
    /// Only block separators lie between the two ranges.
    static bool adjecting(const Block* a, const Block* b);
    /// The first block's document's reference text for the quotable range; empty for no blocks.
    static std::wstring buildReferenceString(const std::list<Block*>& blocks);
    /// From the first block's start to the end of the last block of the first block's document.
    static Range getQuotableRange(const std::list<Block*>& blocks);
    /// One passage per run of blocks that only block separators divide, in order.
    static std::list<std::shared_ptr<DocRange>> buildBlockPassages(const std::list<Block*>& blocks);
    static void printBlockList(const std::list<Block*>& blocks);
};
