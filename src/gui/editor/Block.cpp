/*
 * Keeps a doubly linked chain of blocks, each showing a range of one document, in step with the
 * text while it is edited. Blocks of several documents can stand mixed in one chain, so many walks
 * skip the blocks of other documents. Edits arrive at `addBlock`, `extendBlock`, `narrowBlock` or
 * `moveBlocks` and come down to `insert`, `splitOn`, `merge` and `deleteBlock`, which also carry
 * the group leaders and the caret along. Changed blocks are marked dirty for a later layout.
 * Static counters, the two logs and the census of live blocks are shared by all chains and belong
 * to the main thread.
 */
#include "gui/editor/Block.h"

#include "data/Code.h"
#include "data/Comment.h"
#include "data/DocRange.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/editor/QuotePolicy.h"
#include "gui/styles/BaseSizes.h"
#include "utils/ProgramEnd.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t LINE_FEED = 10;
/// How many blocks ahead the walk of `moveFollowing` asks the cache for.
constexpr std::size_t MOVE_PREFETCH = 12;
// Unicode's paragraph separator; `autoSplitOneBlock` cuts at it just as at a line feed.
constexpr wchar_t PARA_SEPARATOR = 0x2029;

// Two blocks that both lack a document count as showing the same one; a null block matches
// nothing.
bool sameDocument(const Block* a, const Block* b)
{
    return a != nullptr && b != nullptr && a->getDocument() == b->getDocument();
}

int docTypeOf(const Block* block)
{
    return block->getDocument() ? block->getDocument()->getDocType() : 0;
}

/// The comment that owns the memo shown by `block`, or null.
std::shared_ptr<Comment> commentOwnerOf(const Block* block)
{
    // Null has three causes here: the block shows no memo, the memo's owner is already gone, or
    // the owner is something other than a comment.
    auto memo = std::dynamic_pointer_cast<Memo>(block->getDocument());
    if (!memo) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Comment>(memo->getOwner().lock());
}

std::shared_ptr<Memoable> memoOwnerOf(const Block* block)
{
    auto memo = std::dynamic_pointer_cast<Memo>(block->getDocument());
    return memo ? memo->getOwner().lock() : nullptr;
}

/// Gives every block from `from` on that follows `oldLeader` the leader `newLeader`.
void handOverLeader(Block* from, const Block* oldLeader, Block* newLeader)
{
    // The walk ends at the first block with another leader, so a group has to be an unbroken run
    // of the chain; a member standing behind a foreign block would keep the old leader.
    for (Block* b = from; b != nullptr && b->getGroupLeader() == oldLeader; b = b->getNextBlock()) {
        b->setGroupLeader(newLeader);
    }
}

/// Unlinks `b`, hands its leadership to the next block and deletes it; returns its previous and
/// next blocks.
std::pair<Block*, Block*> unlinkAndDelete(Block* b)
{
    Block* prev = b->getPrevBlock();
    Block* next = b->getNextBlock();
    if (prev != nullptr) {
        prev->setNextBlock(next);
    }
    if (next != nullptr) {
        next->setPrevBlock(prev);
    }
    // Followers point at their leader directly, so the leadership has to pass on before the
    // delete, or they would keep a pointer to freed memory. If `b` merely belonged to a group,
    // nothing changes for the others.
    if (b->getGroupLeader() == b && next != nullptr && next->getGroupLeader() == b) {
        handOverLeader(next, b, next);
    }
    delete b;
    return {prev, next};
}

/// Live blocks per document (main thread only, as blocks are). Never destroyed: blocks of
/// static windows may outlive any static made after them.
std::unordered_map<const Document*, int>& liveBlocksPerDocument()
{
    static auto* counts = new std::unordered_map<const Document*, int>();
    return *counts;
}

}  // namespace

Block::DocumentCensus::DocumentCensus(const Document* document) : m_document(document)
{
    // `operator[]` starts an unknown document at 0. Blocks without a document are counted together
    // under the null key.
    ++liveBlocksPerDocument()[m_document];
}

// Delegates so that a copied block is counted as well; a member-wise copy would leave the count
// one short once both blocks are destroyed.
Block::DocumentCensus::DocumentCensus(const DocumentCensus& other)
    : DocumentCensus(other.m_document)
{
}

Block::DocumentCensus::~DocumentCensus()
{
    auto& counts = liveBlocksPerDocument();
    // The entry goes with the last block, so a later document that happens to get the same address
    // starts counting from nothing.
    if (const auto found = counts.find(m_document); found != counts.end() && --found->second <= 0) {
        counts.erase(found);
    }
}

int Block::countLiveBlocksOf(const Document* document)
{
    const auto& counts = liveBlocksPerDocument();
    const auto found = counts.find(document);
    return found != counts.end() ? found->second : 0;
}

// A new block stands alone: it has no neighbours yet and leads its own group, until `insert` links
// it and perhaps gives it the leader of a neighbour.
Block::Block(const std::shared_ptr<Document>& document, int start, int length, int maxUnderlines,
             wxDC* silentDc, wxFont* font, bool mono, int maxCharsPerLine, int markHeight,
             int quoteSpace, int memoDocumentSpace)
    : Passage(document, Range(start, length)), m_mono(mono), m_silentDc(silentDc),
      m_groupLeader(this), m_font(font), m_maxUnderlines(maxUnderlines), m_markHeight(markHeight),
      m_quoteSpace(quoteSpace), m_memoDocumentSpace(memoDocumentSpace), m_quoteRect(NULL_RECT),
      m_playButtonRect(NULL_RECT),
      m_nullDocument(!document || document == DocumentRegistry::getNullDocument()),
      m_maxCharsPerLine(maxCharsPerLine), m_census(document.get())
{
    ++s_chainGeneration;
    TypedObject<PassageType>::setTag(PassageType::BLOCK, passageTagSet(PassageType::BLOCK));
}

// Copies member by member, including the caret distance and the log slots. Those slots belong to
// the source, so a copy needs the repairs that `clone` makes before it is marked dirty or
// destroyed.
Block::Block(const Block& other) = default;

// Clears the static records that hold this block's address, but leaves the neighbours' links
// alone: whoever deletes a block inside a chain must unlink it first, as `unlinkAndDelete` does.
// The raised generations tell holders of cached walks or indexes that the chain changed.
Block::~Block()
{
    ++s_chainGeneration;
    ++s_membershipGeneration;
    ++s_linkGeneration;
    if (m_caret >= 0) {
        --s_caretHolders;
    }
    leaveDirtyLog();
    leaveRelinkLog();
    if (s_lastCaretTaker == this) {
        s_lastCaretTaker = nullptr;
    }
}

// The copy still points at the source's neighbours and group leader, while those do not point back
// at it; linking it properly is up to the caller. A copied caret counts as one more holder,
// because the destructor of the copy will subtract it again.
Block* Block::clone() const
{
    ++s_chainGeneration;
    auto* copy = new Block(*this);
    if (copy->m_caret >= 0) {
        ++s_caretHolders;
    }
    // The copy holds no place of its own in the logs; marked later, it takes one.
    copy->m_dirtyLogSlot = -1;
    copy->m_relinkLogSlot = -1;
    copy->m_indexOwner = nullptr;
    // Its kept lines point into its own list of the same tokens.
    if (copy->m_kept.valid) {
        copy->rebindKeptTokens();
    }
    return copy;
}

// `m_dirtyLogSlot` is the block's index in the log, or -1 when it is not in there. A second mark
// before the next layout therefore adds no second entry.
void Block::markDirty()
{
    m_dirty = true;
    if (m_dirtyLogSlot < 0) {
        m_dirtyLogSlot = static_cast<int>(s_dirtyLog.size());
        s_dirtyLog.push_back(this);
    }
}

void Block::markLaidOut()
{
    m_dirty = false;
    leaveDirtyLog();
}

void Block::leaveDirtyLog()
{
    leaveLog(s_dirtyLog, s_dirtyLogGaps, &Block::m_dirtyLogSlot);
}

// `slot` names the member that stores the index, so one routine serves both logs.
void Block::leaveLog(std::vector<Block*>& log, std::size_t& gaps, int Block::*slot)
{
    if (this->*slot < 0) {
        return;
    }
    // The entry is blanked and not erased: erasing would shift the entries behind it and make
    // their stored slots wrong. Readers of a log must expect null entries.
    log[static_cast<std::size_t>(this->*slot)] = nullptr;
    this->*slot = -1;
    ++gaps;
    // With nothing but gaps left the log can be emptied at once, even below the size from which it
    // is compacted.
    if (gaps == log.size()) {
        log.clear();
        gaps = 0;
        return;
    }
    // Compacted once the gaps outnumber the entries: each entry moves at most as often as
    // entries left the log.
    constexpr std::size_t COMPACT_FROM = 64;
    // With 120 entries, 61 gaps are more than half but still below 64, so nothing happens; at 64
    // gaps the remaining 56 blocks move to the front. Their order stays, which the relink log
    // depends on, and each gets its new slot.
    if (gaps >= COMPACT_FROM && gaps * 2 > log.size()) {
        std::size_t kept = 0;
        for (Block* block : log) {
            if (block != nullptr) {
                block->*slot = static_cast<int>(kept);
                log[kept++] = block;
            }
        }
        log.resize(kept);
        gaps = 0;
    }
}

// The stamp is the current link generation, so callers raise `s_linkGeneration` before they come
// here, as `insert` does.
void Block::noteRelinked()
{
    m_relinkedAt = s_linkGeneration;
    if (m_relinkLogSlot >= 0) {
        // Already the newest entry: the fresh stamp is enough, and the log does not gain a gap for
        // it.
        if (static_cast<std::size_t>(m_relinkLogSlot) + 1 == s_relinkLog.size()) {
            return;
        }
        // An older entry is taken out and added again at the end, which keeps the log sorted by
        // stamp, oldest first. The trimming below takes the front of the log for the oldest half
        // on the strength of that.
        leaveRelinkLog();
    }
    m_relinkLogSlot = static_cast<int>(s_relinkLog.size());
    s_relinkLog.push_back(this);
    // The log keeps the latest relinks: once it is long, the older half goes, and an index made
    // before the last of them needs a walk of its chain.
    constexpr std::size_t KEPT = 8192;
    // Gaps do not count towards the limit, only blocks that are still in the log.
    if (s_relinkLog.size() - s_relinkLogGaps <= KEPT) {
        return;
    }
    // The 8193rd live entry sets this off: the oldest 4096 lose their slots and 4097 stay.
    // `s_relinkLogFloor` ends up as the stamp of the last block dropped. Writing into the vector
    // while reading it works because `kept` never overtakes the read position.
    std::size_t dropped = 0;
    std::size_t kept = 0;
    for (Block* block : s_relinkLog) {
        if (block == nullptr) {
            continue;
        }
        if (dropped < KEPT / 2) {
            s_relinkLogFloor = block->m_relinkedAt;
            block->m_relinkLogSlot = -1;
            ++dropped;
            continue;
        }
        block->m_relinkLogSlot = static_cast<int>(kept);
        s_relinkLog[kept++] = block;
    }
    s_relinkLog.resize(kept);
    s_relinkLogGaps = 0;
}

void Block::leaveRelinkLog()
{
    leaveLog(s_relinkLog, s_relinkLogGaps, &Block::m_relinkLogSlot);
}

void Block::draw(ScopeId)
{
}

// Returns an unlinked block with the same settings that is its own group leader and has no part in
// the caret; the caller inserts it and hands over whatever else belongs to the second part.
Block* Block::copyForSplit(int start, int length) const
{
    auto* block =
        new Block(getDocument(), start, length, m_maxUnderlines, m_silentDc, m_font, m_mono,
                  m_maxCharsPerLine, m_markHeight, m_quoteSpace, m_memoDocumentSpace);
    block->m_style = m_style;
    block->m_quotePolicy = m_quotePolicy;
    block->m_memoBottomPadding = m_memoBottomPadding;
    return block;
}

bool Block::showsDocType(int docType) const
{
    return getDocument() && getDocument()->getDocType() == docType;
}

// Grows the block at its front: the start goes back by `n` and the end stays, so the caret, stored
// as a distance from the end, keeps its place in the text.
void Block::prepend(int n)
{
    setRange(Range(getStart() - n, getLength() + n));
}

// The start stays and the end moves by `n`. The stored caret distance is not touched, so a caret
// in this block travels along: at position 5 of 10 characters, 3 more put it at 8.
void Block::append(int n)
{
    setLength(getLength() + n);
}

void Block::move(int n)
{
    // Every block behind an edit moves; a block is a view of the text, not an edited item, so
    // it keeps its modification time (reading the clock for thousands of blocks was a good
    // part of each keystroke).
    moveFollowingEdit(n);
    updateIndent();
}

// Gives -1 without a document. The number comes from another count than that of `getRealParNum`,
// so values of the two must not be compared with each other.
int Block::getParNum() const
{
    return getDocument() ? getDocument()->getNonemptyParagraphByPosition(getStart()) : -1;
}

int Block::getRealParNum() const
{
    return getDocument() ? getDocument()->getParagraphIndexByCharIndex(getStart()) : -1;
}

// ---- Chain queries ----------------------------------------------------------------------

Block* Block::getLastBlock(Block* block)
{
    while (block != nullptr && block->m_next != nullptr) {
        block = block->m_next;
    }
    return block;
}

Block* Block::getPrevBlockForSameDoc() const
{
    return findOwnDocumentNeighbour(&Block::m_prev, &Block::m_next);
}

Block* Block::getNextBlockForSameDoc() const
{
    return findOwnDocumentNeighbour(&Block::m_next, &Block::m_prev);
}

// Finds the nearest block of the same document in one direction; the two member pointers choose
// which. A direct neighbour is the usual answer and costs no census lookup.
Block* Block::findOwnDocumentNeighbour(Block* Block::*ahead, Block* Block::*behind) const
{
    const Document* document = getDocument().get();
    Block* a = this->*ahead;
    if (a == nullptr || a->getDocument().get() == document) {
        return a;
    }
    // Once every other block of the document has been met behind, none lies ahead. The count
    // includes blocks of other chains, which only makes the walk longer.
    const int others = m_census.document() == document ? countLiveBlocksOf(document) - 1 : -1;
    int metBehind = 0;
    Block* b = this->*behind;
    for (; a != nullptr; a = a->*ahead) {
        ++s_searchSteps;
        // Each step ahead is paired with one step behind. With 3 live blocks of the document
        // `others` is 2, and once 2 were met behind the search ahead can stop. An `others` of -1,
        // used when the census counted this block under another document, never matches and lets
        // the walk run to the chain's end.
        if (metBehind == others) {
            return nullptr;
        }
        if (a->getDocument().get() == document) {
            return a;
        }
        if (b != nullptr) {
            metBehind += b->getDocument().get() == document ? 1 : 0;
            b = b->*behind;
        }
    }
    return nullptr;
}

Block* Block::getPrevBlock(int docType) const
{
    for (Block* b = m_prev; b != nullptr; b = b->m_prev) {
        if (b->showsDocType(docType)) {
            return b;
        }
    }
    return nullptr;
}

Block* Block::getNextBlock(int docType) const
{
    for (Block* b = m_next; b != nullptr; b = b->m_next) {
        if (b->showsDocType(docType)) {
            return b;
        }
    }
    return nullptr;
}

// Both ends of a block count as inside, so where one block ends and another begins at `pos`, the
// one that comes first in the chain is returned.
Block* Block::getBlockOnPos(int pos, const Document* document, Block* from)
{
    for (Block* b = from; b != nullptr; b = b->m_next) {
        ++s_searchSteps;
        if (b->getDocument().get() == document && b->getStart() <= pos && b->getEnd() >= pos) {
            return b;
        }
    }
    return nullptr;
}

Block* Block::findFirstBlockForDoc(Block* from, const Document* document)
{
    // The census answers for a document without blocks, which spares a walk over the whole chain.
    if (countLiveBlocksOf(document) == 0) {
        return nullptr;
    }
    for (Block* b = from; b != nullptr; b = b->m_next) {
        ++s_searchSteps;
        if (b->getDocument().get() == document) {
            return b;
        }
    }
    return nullptr;
}

// In a chain A A B A, the search for A gives the second block when `contiguous` is set, as it ends
// at the first foreign block behind a match, and the fourth otherwise. Stepping along `m_prev`,
// the result is the match farthest back.
Block* Block::findLastOnWalk(Block* from, const Document* document, bool contiguous,
                             Block* Block::*step)
{
    Block* found = nullptr;
    for (Block* b = from; b != nullptr; b = b->*step) {
        ++s_searchSteps;
        if (b->getDocument().get() == document) {
            found = b;
        } else if (contiguous && found != nullptr) {
            break;
        }
    }
    return found;
}

Block* Block::findLastBlockForDoc(Block* from, const Document* document, bool contiguous)
{
    return findLastOnWalk(from, document, contiguous, &Block::m_next);
}

Block* Block::findPreviousLastBlockForDoc(Block* from, const Document* document, bool contiguous)
{
    return findLastOnWalk(from, document, contiguous, &Block::m_prev);
}

// Returns the block behind which `nb` belongs. With blocks of its document at 0, 10 and 20, an
// `nb` at 15 goes behind the one at 10.
Block* Block::findInsertBlockForSameDoc(Block* from, Block* nb)
{
    if (nb == nullptr) {
        return nullptr;
    }
    Block* found = nullptr;
    bool first = true;
    for (Block* b = from; b != nullptr; b = b->m_next) {
        if (b->getDocument() != nb->getDocument()) {
            continue;
        }
        // `nb` lies before the document's first block, so the answer is that block's predecessor
        // in the chain, which may show another document or be null when the chain begins there.
        if (first && b->getStart() > nb->getStart()) {
            return b->m_prev;
        }
        first = false;
        if (b->getStart() <= nb->getStart()) {
            found = b;
        }
    }
    return found;
}

// The end of the range that `getWholeClusters` gives back, which can differ from the passage's own
// end. `findLastOfPassage` measures against this value.
int Block::getShownEnd(const Passage& passage)
{
    const std::shared_ptr<Document>& document = passage.getDocument();
    return document ? document->getWholeClusters(passage.getRange()).getEnd() : passage.getEnd();
}

Block* Block::findLastBlockOfPassage(Block* from, Passage* passage, int& end)
{
    return findLastOfPassage(from, passage, end, false);
}

Block* Block::findLastBlockOfPassageInOrder(Block* from, Passage* passage, int& end)
{
    return findLastOfPassage(from, passage, end, true);
}

// Finds the block in which the passage ends and sets `end` to the position reached there, or to 0
// when there is none. For a passage 10 to 30 over blocks 0 to 15, 15 to 25 and 25 to 40, `end`
// goes 15, 25, 30 and the walk stops.
Block* Block::findLastOfPassage(Block* from, Passage* passage, int& end, bool inOrder)
{
    end = 0;
    Block* found = nullptr;
    if (passage == nullptr) {
        return nullptr;
    }
    const int passageEnd = getShownEnd(*passage);
    for (Block* b = from; b != nullptr; b = b->m_next) {
        ++s_searchSteps;
        if (b->getDocument() != passage->getDocument()) {
            continue;
        }
        // Valid only if the document's blocks stand in text order, which the caller vouches for
        // with `inOrder`: no later block can then reach back into the passage.
        if (inOrder && b->getStart() > passageEnd) {
            break;
        }
        if (b->isEmpty()) {
            continue;
        }
        const int start = std::max(b->getStart(), passage->getStart());
        const int stop = std::min(b->getEnd(), passageEnd);
        // Only a true gap is rejected. A block that just touches the passage has `stop` equal to
        // `start` and still counts, until a later one reaches further.
        if (stop < start || stop > b->getEnd()) {
            continue;
        }
        if (found == nullptr || stop > end) {
            found = b;
            end = stop;
            if (end == passageEnd) {
                // No later block reaches further: without this, every look from a block near
                // the start of a long transcript walked all the blocks behind it.
                break;
            }
        }
    }
    if (found == nullptr) {
        end = 0;
    }
    return found;
}

// Returns an offset from the range's start, or -1 when there is neither a line feed nor a
// paragraph start in it. For the range 10 to 30 with a feed at 18 and paragraphs starting at 0, 14
// and 25, the start at 14 comes first and the result is 4.
int Block::getFirstBlockSeparatorIn(const Document* document, const Range& range)
{
    if (document == nullptr) {
        return -1;
    }
    const int feed = document->findFirstInRange(std::wstring(1, LINE_FEED), range);
    const int limit = feed >= 0 ? range.getStart() + feed : range.getEnd();
    // The paragraph starts are in text order: the first one behind the range's start decides.
    const auto& starts = document->getParaStartsRef();
    const auto next = std::upper_bound(starts.begin(), starts.end(), range.getStart());
    // A paragraph start counts only ahead of the feed; one right behind it, at 19 for a feed at
    // 18, belongs to that same break, and the feed's offset is returned.
    if (next != starts.end() && *next < limit) {
        return *next - range.getStart();
    }
    return feed;
}

void Block::printBlocks(Block* block)
{
    for (Block* b = block; b != nullptr; b = b->m_next) {
        std::printf("BLOCK: DOC %p RANGE %d -> %d\n", static_cast<void*>(b->getDocument().get()),
                    b->getStart(), b->getEnd());
    }
}

// ---- Groups -----------------------------------------------------------------------------

void Block::setAsGroupLeader()
{
    // The group is cut in two: blocks before this one keep the former leader, this one and the
    // rest of the run get the new one.
    Block* former = m_groupLeader;
    m_groupLeader = this;
    for (Block* b = m_next; b != nullptr && b->m_groupLeader == former; b = b->m_next) {
        b->m_groupLeader = this;
    }
}

bool Block::isGroupEnder() const
{
    // A leader that does not lead itself marks no valid group, and such a block ends nothing.
    if (m_groupLeader == nullptr || m_groupLeader->m_groupLeader != m_groupLeader) {
        return false;
    }
    // Every block but the last of the group's run from its leader is followed by one of the
    // group: told at once, without the walk over the group (a whole text, as a rule).
    if (m_next != nullptr && m_next->m_groupLeader == m_groupLeader) {
        return false;
    }
    // The walk is still needed here: a block can carry the leader's address and yet stand apart
    // from the run that begins at the leader.
    return getLastVisibleBlockOfGroup(const_cast<Block*>(this)) == this;
}

Block* Block::getLastVisibleBlockOfGroup(Block* block)
{
    if (block == nullptr) {
        return nullptr;
    }
    Block* leader = block->m_groupLeader;
    if (leader == nullptr || leader->m_groupLeader != leader) {
        return nullptr;
    }
    // Follows the run from the leader, comparing nothing but leaders; the first block of another
    // group ends it.
    Block* last = leader;
    while (last->m_next != nullptr && last->m_next->m_groupLeader == leader) {
        last = last->m_next;
    }
    return last;
}

bool Block::isLastDocBlockOfGroup() const
{
    // Without a valid group the block stands for itself and is its own last one, the opposite of
    // the answer `isGroupEnder` gives.
    if (m_groupLeader == nullptr || m_groupLeader->m_groupLeader != m_groupLeader) {
        return true;
    }
    for (Block* b = m_next; b != nullptr && b->m_groupLeader == m_groupLeader; b = b->m_next) {
        if (b->getDocument() == getDocument()) {
            return false;
        }
    }
    return true;
}

bool Block::isGroupPlaying() const
{
    if (m_playing) {
        return true;
    }
    Block* leader = m_groupLeader;
    if (leader == nullptr || leader->m_groupLeader != leader) {
        return false;
    }
    for (Block* b = leader; b != nullptr && b->m_groupLeader == leader; b = b->m_next) {
        if (b->m_playing) {
            return true;
        }
    }
    return false;
}

// Goes back through neighbours of the same document, paragraph and group. A group border inside a
// paragraph stops it, so the result can lie behind the paragraph's first character.
Block* Block::getParaBegin()
{
    Block* b = this;
    while (b->m_prev != nullptr && sameDocument(b->m_prev, b) &&
           b->m_prev->getRealParNum() == b->getRealParNum() &&
           b->m_prev->m_groupLeader == b->m_groupLeader) {
        b = b->m_prev;
    }
    return b;
}

// ---- Chain edits ------------------------------------------------------------------------

void Block::insert(Block* b, bool before)
{
    if (b == nullptr) {
        return;
    }
    // Raised before the links change, because `noteRelinked` below stamps the affected blocks with
    // the new link generation. `b` must not be part of a chain: its old links are simply
    // overwritten.
    ++s_chainGeneration;
    ++s_linkGeneration;
    if (before) {
        b->m_prev = m_prev;
        b->m_next = this;
        if (m_prev != nullptr) {
            m_prev->m_next = b;
            m_prev->noteRelinked();
        }
        m_prev = b;
    } else {
        b->m_next = m_next;
        b->m_prev = this;
        if (m_next != nullptr) {
            m_next->m_prev = b;
            m_next->noteRelinked();
        }
        m_next = b;
    }
    noteRelinked();
    b->noteRelinked();
    Block* p = b->m_prev;
    Block* n = b->m_next;
    bool insideGroup = false;
    // Between two blocks of one group the new block joins that group whatever it shows; otherwise
    // the group would fall into two runs and the walks from the leader would end early.
    if (p != nullptr && n != nullptr && p->m_groupLeader == n->m_groupLeader) {
        b->m_groupLeader = p->m_groupLeader;
        insideGroup = true;
    }
    if (!insideGroup && p != nullptr) {
        // A type 2 block directly before says nothing about the text `b` continues, so the
        // comparison goes to the previous block of `b`'s own document, if there is one.
        if (p->showsDocType(2)) {
            p = b->getPrevBlockForSameDoc();
        }
        if (p != nullptr) {
            bool joins = onlyBlockSeparatorsBetweenPassages(p, b);
            // A type 2 block also joins the type 1 block before it when it shows the memo of a
            // comment whose range intersects that block. Text positions of the two documents could
            // not be compared, so the comment's range stands in.
            if (!joins && b->showsDocType(2) && p->showsDocType(1)) {
                auto comment = commentOwnerOf(b);
                joins = comment && comment->getDocument() == p->getDocument() &&
                        comment->getRange().intersects(p->getRange());
            }
            if (joins) {
                // The block before ended its group's run (the next one is of no group it is
                // in): it loses what a group's end shows. Asked without the walk from the
                // leader, which would run over the whole text at the end of a long one.
                Block* before = b->m_prev;
                if (before != nullptr && before->m_groupLeader != nullptr &&
                    before->m_groupLeader->m_groupLeader == before->m_groupLeader) {
                    before->setDirty(true);
                }
                b->m_groupLeader = p->m_groupLeader;
            }
        }
    }
    // Runs after `b` has its final leader. If `b` joined the group before it and only separators
    // part it from the next block, the two groups become one here.
    if (!insideGroup && n != nullptr && onlyBlockSeparatorsBetweenPassages(n, b)) {
        handOverLeader(n, n->m_groupLeader, b->m_groupLeader);
    }
    // An insert can change how quotes apply to other blocks too; the policy names them and they
    // are laid out again.
    if (b->m_quotePolicy != nullptr) {
        for (Block* affected : b->m_quotePolicy->determineAffectedBlocksAfterInsertBlock(b)) {
            affected->setDirty(true);
        }
    }
    b->setDirty(true);
}

// Returns the block from which a walk can go on: the previous one if it took in the next,
// otherwise the next, which is null at the chain's end. When the first block is deleted, the
// result is the new head.
Block* Block::deleteBlock(Block* b)
{
    if (b == nullptr) {
        return nullptr;
    }
    auto [prev, next] = unlinkAndDelete(b);
    if (prev != nullptr && next != nullptr && prev->merge(next)) {
        return prev;
    }
    return next;
}

// Deletes from `block` to the chain's end. A block before it would keep its link to freed memory,
// so the call is meant for the head of a chain.
void Block::deleteAllBlock(Block* block)
{
    while (block != nullptr) {
        Block* next = block->m_next;
        delete block;
        block = next;
    }
}

void Block::deleteAllBlockOrLeaveAtEnd(Block* block)
{
    if (block == nullptr) {
        return;
    }
    if (!ProgramEnd::leavesMemory()) {
        deleteAllBlock(block);
        return;
    }
    // Reachable from here until the process ends, which gives all its memory back at once.
    static auto* const left = new std::vector<Block*>();
    left->push_back(block);
}

bool Block::mergeable(Block* other)
{
    return other != nullptr && other->getDocument() == getDocument() &&
           getRange().mergeable(other->getRange());
}

// Takes in `other` and deletes it, then goes on with the blocks that follow while they show the
// same document and their ranges can merge. `other` may be unlinked, as in `mergeIfMergeable`.
// After a true result the pointer passed in must not be used any more.
bool Block::merge(Block* other)
{
    if (other == nullptr || other->getDocument() != getDocument()) {
        return false;
    }
    bool merged = false;
    while (other != nullptr && getRange().mergeable(other->getRange())) {
        const int oldEnd = getEnd();
        const int oldCaret = m_caret;
        // Kept as a position in the text, since a distance from the end loses its meaning when the
        // end changes. The value is used only if `other` really holds the caret.
        const int otherCaretPos = other->getEnd() - other->m_caret;
        const bool otherHeld = other->hasCaret();
        const int start = std::min(getStart(), other->getStart());
        const int end = std::max(getEnd(), other->getEnd());
        setRange(Range(start, end - start));
        // This block's own caret wins. For 0 to 10 with distance 3, the caret is at 7; merged with
        // 10 to 16 the end is 16 and the distance becomes 9, which is 7 again.
        if (oldCaret >= 0) {
            setCaretDistance(getEnd() - (oldEnd - oldCaret));
        } else if (otherHeld) {
            setCaretDistance(getEnd() - otherCaretPos);
        }
        // The whole rest of the other group moves to this leader before `other` is deleted, as
        // `other` may be the one leading it.
        if (other->m_groupLeader != m_groupLeader) {
            handOverLeader(other, other->m_groupLeader, m_groupLeader);
        }
        // Layout is taken over only from text that lies wholly behind the old range; with
        // overlapping or preceding text the two layouts do not simply follow one another.
        if (other->getStart() >= oldEnd) {
            takeOverLayoutOf(*other);
        }
        setDirty(true);
        deleteBlock(other);
        merged = true;
        // Read afresh from `m_next`, because `deleteBlock` may already have merged the following
        // block into this one on its own.
        other = m_next != nullptr && m_next->getDocument() == getDocument() ? m_next : nullptr;
    }
    return merged;
}

// On success `nb` has been deleted, and the reference is set to the block that took it in.
bool Block::mergeIfMergeable(Block* at, Block*& nb)
{
    if (at == nullptr || nb == nullptr) {
        return false;
    }
    Block* target = nullptr;
    if (at->mergeable(nb)) {
        target = at;
        // Goes back to the earliest block that can still merge with `nb`. Merging from there lets
        // `merge` swallow the later ones as well, where `nb` closes the gap between them.
        for (Block* b = at->getPrevBlockForSameDoc();
             b != nullptr && sameDocument(b, nb) && b->getRange().mergeable(nb->getRange());
             b = b->getPrevBlockForSameDoc()) {
            target = b;
        }
    } else if (at->m_next != nullptr && at->m_next->mergeable(nb)) {
        target = at->m_next;
    } else {
        return false;
    }
    target->merge(nb);
    nb = target;
    return true;
}

// Walks from the tail to the head, so the last block that fits wins. Null means that `nb` belongs
// before all others, and `addBlock` puts it at the head.
Block* Block::getInsertionBlock(Block* head, Block* nb)
{
    if (head == nullptr || nb == nullptr) {
        return nullptr;
    }
    const auto owner = memoOwnerOf(nb);
    const bool isMemo = std::dynamic_pointer_cast<Memo>(nb->getDocument()) != nullptr;
    for (Block* c = getLastBlock(head); c != nullptr; c = c->m_prev) {
        if (c->getDocument() == nb->getDocument() && c->getStart() <= nb->getStart()) {
            return c;
        }
        // For anything but a memo with a living owner, the start positions within its own document
        // are the sole rule.
        if (!isMemo || !owner) {
            continue;
        }
        // A text's memo goes behind the last block that is not itself a text's memo, so these
        // memos gather at the end of the chain.
        if (std::dynamic_pointer_cast<Text>(owner)) {
            if (!std::dynamic_pointer_cast<Text>(memoOwnerOf(c))) {
                return c;
            }
            continue;
        }
        if (auto code = std::dynamic_pointer_cast<Code>(owner)) {
            const auto project = nb->getDocument()->getProject();
            // Memos of these two codes need no search: they go behind the first block the backward
            // walk tries, which is the tail.
            if (project && (code == project->getMemoCode() || code == project->getAIMemoCode())) {
                return c;
            }
            if (!std::dynamic_pointer_cast<Code>(memoOwnerOf(c))) {
                return c;
            }
            continue;
        }
        if (auto comment = std::dynamic_pointer_cast<Comment>(owner)) {
            // A comment's memo goes behind the last block of the commented document that starts
            // before the comment's end, unless the memo of a comment displayed earlier is met
            // first. Memos at the same place thus keep their display order.
            if (c->getDocument() == comment->getDocument() && c->getStart() < comment->getEnd()) {
                return c;
            }
            auto other = commentOwnerOf(c);
            if (other && other != comment && other->getDocument() == comment->getDocument() &&
                Comment::displayBefore(other.get(), comment.get())) {
                return c;
            }
        }
    }
    return nullptr;
}

// Returns the chain's head, which is `nb` itself when the chain was empty or nothing may come
// before it. `nb` can be changed to the block that took it in.
Block* Block::addBlock(Block* head, Block*& nb)
{
    if (nb == nullptr) {
        return head;
    }
    Block* t = getInsertionBlock(head, nb);
    if (t == nullptr) {
        if (head != nullptr) {
            head->insert(nb, true);
        }
        return nb;
    }
    // The position in `t` where the comment ends, or 0 for no split. With `t` from 0 to 100 and a
    // comment from 20 to 40 it is 40: `t` becomes 0 to 40 and 40 to 100, and the memo goes between
    // them. At `t`'s very end `splitOn` does nothing and the memo simply follows.
    int a = 0;
    if (auto comment = commentOwnerOf(nb); comment && comment->getDocument() == t->getDocument()) {
        const int end = std::min(comment->getEnd(), t->getEnd());
        const int start = std::max(comment->getStart(), t->getStart());
        a = end >= start && end <= t->getEnd() ? end : 0;
    }
    if (mergeIfMergeable(t, nb)) {
        return head;
    }
    if (a > 0 && a != t->getStart()) {
        t->splitOn(a);
    }
    // The comment ends just where `t` starts, so the memo has to stand before `t`; it is inserted
    // behind `t`'s predecessor.
    if (a > 0 && a == t->getStart() && t->m_prev != nullptr && !t->showsDocType(2)) {
        t->m_prev->insert(nb, false);
    } else {
        t->insert(nb, false);
    }
    return head;
}

// Does nothing when no block of the document holds `pos`, and `nb` then stays with the caller. At
// the holder's end there is nothing to split and `nb` just follows it.
void Block::insertBlockOn(int pos, Block* nb, const Document* document, Block* from)
{
    Block* first = findFirstBlockForDoc(from, document);
    Block* holder = getBlockOnPos(pos, document, first);
    if (holder == nullptr || nb == nullptr) {
        return;
    }
    holder->splitOn(pos);
    holder->insert(nb, false);
}

Block* Block::deleteBlocksForDocument(Block* head, const Document* document, Block* leader)
{
    if (countLiveBlocksOf(document) == 0) {
        return head;
    }
    Block* b = head;
    while (b != nullptr) {
        ++s_searchSteps;
        if (b->getDocument().get() != document ||
            (leader != nullptr && b->m_groupLeader != leader)) {
            b = b->m_next;
            continue;
        }
        const bool wasHead = b == head;
        auto [prev, next] = unlinkAndDelete(b);
        if (wasHead) {
            head = next;
        }
        // Removing a block can bring two parts of another document together. After such a merge
        // `next` is gone, so the walk resumes at the survivor.
        if (prev != nullptr && next != nullptr && prev->merge(next)) {
            b = prev;
        } else {
            b = next;
        }
    }
    return head;
}

// Shifts the document's blocks that start at `minStart` or later. With `stopBefore` it ends at the
// first one starting earlier and returns it unmoved; otherwise it covers the chain and returns
// null. `lastMoved` keeps its old value if nothing moved.
Block* Block::moveFollowing(Block* from, const Document* document, int delta, int minStart,
                            bool stopBefore, const WalkHints* hints, Block*& lastMoved)
{
    const std::size_t hinted = hints != nullptr ? hints->size() : 0;
    for (Block* b = from; b != nullptr; b = b->m_next) {
        // The walk is bound by the loads of the blocks: the index tells those ahead.
        if (const std::size_t ahead = static_cast<std::size_t>(b->m_indexSlot) + MOVE_PREFETCH;
            b->m_indexSlot >= 0 && ahead < hinted) {
            b->prefetchMoveFieldsOf((*hints)[ahead]);
        }
        if (b->getDocument().get() != document) {
            continue;
        }
        if (b->getStart() >= minStart) {
            b->move(delta);
            lastMoved = b;
        } else if (stopBefore) {
            return b;
        }
    }
    return nullptr;
}

void Block::extendBlock(Block* first, const Range& inserted, const WalkHints* hints)
{
    if (first == nullptr) {
        return;
    }
    const Document* document = first->getDocument().get();
    // The moves do not depend on one another: in chain order, from the first block on.
    Block* lastMoved = nullptr;
    // The `+ 1` leaves a block that starts exactly at the insertion point where it is, as it takes
    // in the new text below. For 3 characters at 10, a block from 12 moves to 15 while one from 10
    // stays and grows.
    moveFollowing(first, document, inserted.getLength(), inserted.getStart() + 1, false, hints,
                  lastMoved);
    for (Block* b = first; b != nullptr;) {
        if (b->getDocument().get() != document) {
            b = b->m_next;
            continue;
        }
        // Both ends count, so text typed right behind a block's last character goes into that
        // block.
        if (b->getStart() <= inserted.getStart() && b->getEnd() >= inserted.getStart()) {
            const bool wasEmpty = b->isEmpty();
            b->append(inserted.getLength());
            b->setDirty(true);
            if (wasEmpty && b->m_prev != nullptr) {
                b->m_prev->setDirty(true);
            }
            Block* current = b;
            Block* last = b;
            // Splits like `autoSplitBlock` but remembers the last part, so that the walk resumes
            // behind it. Were the parts visited again, one still touching the insertion point
            // would be extended twice.
            while (current != nullptr) {
                last = current;
                Block* following = current->autoSplitOneBlock();
                current->updateIndent();
                current = following;
            }
            b = last->m_next;
            continue;
        }
        b = b->m_next;
    }
}

void Block::narrowBlock(Block* first, const Range& deleted, Block*& head, const WalkHints* hints)
{
    if (first == nullptr) {
        return;
    }
    const auto document = first->getDocument();
    auto removeBlock = [&head](Block* b) {
        // Has to be asked before the delete. For a block without a predecessor `deleteBlock`
        // returns the next one, which is the new head.
        const bool wasHead = b->m_prev == nullptr;
        Block* result = deleteBlock(b);
        if (wasHead) {
            head = result;
        }
        return result;
    };
    // The last block that only moved: one right behind it that lies behind the deleted text too
    // keeps its distance to it, so the two cannot have come to touch.
    Block* moved = nullptr;
    // Blocks still ahead carry positions from before the deletion, as `deleted` does, while those
    // already passed have their new ones.
    Block* b = first;
    while (b != nullptr) {
        if (b->getDocument() != document) {
            b = b->m_next;
            continue;
        }
        if (moved != nullptr && b->m_prev == moved && b->getStart() >= deleted.getEnd()) {
            // The blocks of the document from here on that lie behind the deleted text only
            // move, none of them can meet a neighbour; the walk ends at one that does not.
            b = moveFollowing(b, document.get(), -deleted.getLength(), deleted.getEnd(), true,
                              hints, moved);
            continue;
        }
        const bool intersects = b->intersects(deleted);
        if (intersects) {
            // For a deletion of 10 to 20, a block 12 to 18 disappears. One from 12 to 20 is kept
            // as an empty block at 10, because the test at the end is strict.
            if (b->getStart() >= deleted.getStart() && b->getEnd() < deleted.getEnd()) {
                Block* next = removeBlock(b);
                b = next;
                continue;
            }
            // Again for 10 to 20: a block 5 to 30 becomes 5 to 20, and one from 5 to 15 becomes 5
            // to 10.
            if (b->getStart() < deleted.getStart()) {
                if (deleted.getEnd() < b->getEnd()) {
                    b->setLength(b->getLength() - deleted.getLength());
                } else {
                    b->setLength(deleted.getStart() - b->getStart());
                }
                b->setDirty(true);
            } else {
                // The front of the block was deleted: 15 to 30 keeps its last 10 characters and
                // becomes 10 to 20. Its first character is another one now, so the indent is
                // worked out anew.
                const int end = b->getEnd();
                b->setRange(Range(deleted.getStart(), end - deleted.getEnd()));
                b->updateIndent();
                b->setDirty(true);
            }
        } else if (b->getStart() >= deleted.getStart()) {
            // Starts within the deleted text without intersecting it, so nothing of it is left to
            // move.
            if (b->getStart() < deleted.getEnd()) {
                Block* next = removeBlock(b);
                b = next;
                continue;
            }
            b->move(-deleted.getLength());
            moved = b;
        }
        // With the text between them gone, the block may now touch its predecessor. Only a direct
        // neighbour in the chain merges; a memo standing between two parts keeps them apart.
        Block* prev = b->getPrevBlockForSameDoc();
        if (prev != nullptr && prev == b->m_prev && prev->getRange().mergeable(b->getRange())) {
            prev->merge(b);
            b = prev;
            moved = nullptr;
        }
        b = b->m_next;
    }
}

void Block::moveBlocks(Block* b, int delta, const WalkHints* hints)
{
    if (b == nullptr) {
        return;
    }
    Block* from = b;
    // Moving back can make the first block touch its predecessor. The ones behind it move by the
    // same amount, keep their distances and need no such check, so they go through the plain walk.
    if (delta < 0 && b->m_prev != nullptr) {
        b->move(delta);
        Block* prev = b->m_prev;
        if (sameDocument(prev, b) && prev->getRange().mergeable(b->getRange())) {
            prev->merge(b);
            b = prev;
        }
        from = b->m_next;
    }
    Block* lastMoved = nullptr;
    // `INT_MIN` as the lower bound excludes no block of the document by its position.
    moveFollowing(from, b->getDocument().get(), delta, INT_MIN, false, hints, lastMoved);
}

// Cuts the block at a text position; this one keeps the front and a new one behind it gets the
// rest. A position at or behind the end does nothing, while one at the start leaves an empty block
// in front.
void Block::splitOn(int pos)
{
    if (pos >= getEnd()) {
        return;
    }
    const int end = getEnd();
    const int caretPos = hasCaret() ? end - m_caret : -1;
    Block* second = copyForSplit(pos, end - pos);
    // The leader is set and this block shortened before `insert`, which compares ranges and
    // leaders and would otherwise decide on an overlap of the two parts.
    second->m_groupLeader = m_groupLeader;
    setLength(pos - getStart());
    setDirty(true);
    second->setDirty(true);
    insert(second, false);
    second->updateIndent();
    handOverLayoutFrom(pos, *second);
    // A caret exactly at the cut goes to the second part. With 0 to 10 cut at 4, a caret at 7 gets
    // distance 3 in the second part; one at 2 had distance 8 and now has 2 from the new end at 4.
    if (caretPos >= pos) {
        // Only this block held the caret: it passes to the second part without a walk of the
        // chain, which a long insert splitting the caret's block many times would repeat.
        setCaretDistance(-1);
        second->setCaretDistance(end - caretPos);
    } else if (hasCaret()) {
        setCaretDistance(m_caret - (end - pos));
    }
}

void Block::autoSplitBlock()
{
    Block* current = this;
    while (current != nullptr) {
        Block* next = current->autoSplitOneBlock();
        current->updateIndent();
        current = next;
    }
}

// Does one step of the splitting and returns the block to look at next, or null when no separator
// is left. Text `ab`, feed, `cd`, feed, `ef` in one block 0 to 8 ends as 0 to 2, 3 to 5 and 6 to
// 8: the separators lie between the blocks.
Block* Block::autoSplitOneBlock()
{
    const auto& document = getDocument();
    if (!document) {
        return nullptr;
    }
    const std::wstring separators{LINE_FEED, PARA_SEPARATOR};
    int e = document->findFirstInRange(separators, getRange());
    if (e < 0) {
        return nullptr;
    }
    // A separator at the block's end, with the comment's memo right behind, would open the new
    // paragraph before the memo. It is handed to the text behind the memo instead.
    if (e == getLength() - 1 && m_next != nullptr && m_next->isMemoStartAfterComment()) {
        Block* taker = getNextBlockForSameDoc();
        if (taker != nullptr && getRange().mergeable(taker->getRange())) {
            taker->prepend(1);
            taker->setDirty(true);
        } else {
            // No text block touches this one, so an empty one is put behind all adjoining blocks
            // of the memo and then widened backwards by one character to take the separator.
            taker = copyForSplit(getEnd(), 0);
            Block* runEnd = m_next;
            while (runEnd->m_next != nullptr && sameDocument(runEnd->m_next, m_next)) {
                runEnd = runEnd->m_next;
            }
            runEnd->insert(taker, false);
            taker->prepend(1);
        }
        setLength(getLength() - 1);
        setDirty(true);
        return taker;
    }
    Block* prevSame = getPrevBlockForSameDoc();
    if (prevSame != nullptr && e == 0) {
        // There is already a gap before this block, so a separator at its front means an empty
        // paragraph, which gets an empty block. If the previous block ends right here, the
        // separator is just the break between the two and is skipped below.
        if (prevSame->getEnd() < getStart()) {
            insert(copyForSplit(getStart(), 0), true);
        }
        setRange(Range(getStart() + 1, getLength() - 1));
        // The offset belonged to the old start; the search is repeated in what remains after the
        // skipped separator.
        e = document->findFirstInRange(separators, getRange());
        if (e < 0) {
            return nullptr;
        }
    }
    // The separator becomes the first character of the second part, and the next call drops it
    // from there.
    splitOn(getStart() + e);
    return getNextBlockForSameDoc();
}

// For an empty block this looks at the character just before it. The bound against the content
// length covers a range that reaches behind the document's text.
bool Block::isEndingWithSeparator() const
{
    const int last = getEnd() - 1;
    const auto& document = getDocument();
    if (!document || last < 0 || last >= document->getContentLength()) {
        return false;
    }
    const wchar_t c = document->getContent()[static_cast<std::size_t>(last)];
    return c == PARA_SEPARATOR || c == LINE_FEED;
}

// True when the block before ends with the comment, or one character later if that character is a
// separator.
bool Block::isMemoStartAfterComment() const
{
    auto comment = commentOwnerOf(this);
    if (!comment || m_prev == nullptr) {
        return false;
    }
    return m_prev->getEnd() == comment->getEnd() ||
           (m_prev->getEnd() == comment->getEnd() + 1 && m_prev->isEndingWithSeparator());
}

void Block::updateIndent()
{
    const auto& document = getDocument();
    if (m_maxCharsPerLine <= 0 || !document) {
        return;
    }
    int pos = getStart();
    const std::wstring& content = document->getContent();
    while (pos < static_cast<int>(content.size()) &&
           (content[static_cast<std::size_t>(pos)] == PARA_SEPARATOR ||
            content[static_cast<std::size_t>(pos)] == LINE_FEED)) {
        ++pos;
    }
    // A block at its paragraph's start needs no indent; it is still computed if an old one is set,
    // so that the old value can fall back.
    if (document->getParaStartForPosition(pos) < pos || m_indentChars > 0) {
        int probe = pos;
        const int lineStart = document->getLineStartForPosOnFixedWidth(probe, m_maxCharsPerLine);
        // The column within a line of fixed width. Position 130 on a line starting at 120 with
        // width 60 gives 10. The second remainder keeps the result from 0 to 59, as `%` yields
        // negative values for a negative difference.
        m_indentChars =
            ((pos - lineStart) % m_maxCharsPerLine + m_maxCharsPerLine) % m_maxCharsPerLine;
    }
}

namespace {

/// The passages of one document while `getPassagesFrom` walks a chain. As long as the blocks
/// come in document order, the passages lie apart in ascending order and the few a block can join
/// are found by a binary search; otherwise all of them are tried, as the plain rule says.
class DocumentPassageRun {
public:
    using Passages = Block::DocumentPassages;

    /// Widens every passage that the block overlaps or is parted from by block separators only;
    /// false when there was none.
    bool widen(const Block& block)
    {
        const auto joins = [&block](const Range& range) {
            const int overlap = std::min(range.getEnd(), block.getEnd()) -
                                std::max(range.getStart(), block.getStart());
            const DocRange probe(block.getDocument(), range);
            return overlap >= 1 || Passage::onlyBlockSeparatorsBetweenPassages(&probe, &block);
        };
        auto from = m_passages.begin();
        auto to = m_passages.end();
        // Without a document there is no text to look for separators in, so such blocks are
        // compared with all passages.
        m_ordered = m_ordered && block.getDocument() != nullptr;
        if (m_ordered) {
            // A passage joins only where it reaches into the block widened by the separators
            // on either side of it.
            const auto [left, right] = separatorBounds(block);
            // Cuts the candidates down to passages ending at or behind `left` and starting at or
            // before `right`. Both searches need ascending starts and ends, which `m_ordered`
            // stands for.
            from = std::partition_point(
                from, to, [left = left](const auto& it) { return it->second.getEnd() < left; });
            to = std::partition_point(from, to, [right = right](const auto& it) {
                return it->second.getStart() <= right;
            });
        }
        bool widened = false;
        // Does not stop at the first match: a block that connects two passages widens both, and
        // they stay two entries.
        for (auto it = from; it != to; ++it) {
            Range& range = (*it)->second;
            if (joins(range)) {
                const int start = std::min(range.getStart(), block.getStart());
                const int end = std::max(range.getEnd(), block.getEnd());
                range = Range(start, end - start);
                widened = true;
            }
        }
        if (widened && m_ordered) {
            keepOrderedAround(from, to);
        }
        return widened;
    }

    void add(Passages::iterator passage)
    {
        // A passage that starts before the last one ends breaks the order. The flag is not set
        // again, so this document falls back to trying all passages.
        if (m_ordered && !m_passages.empty() &&
            passage->second.getStart() < m_passages.back()->second.getEnd()) {
            m_ordered = false;
        }
        m_passages.push_back(passage);
    }

private:
    using Slots = std::vector<Passages::iterator>;

    /// The block's range with the block separators before and after it.
    static std::pair<int, int> separatorBounds(const Block& block)
    {
        const std::wstring_view content = block.getDocument()->getContentView();
        const int length = static_cast<int>(content.size());
        // Kept within the content, since `substr` throws for a position behind its end.
        int left = std::min(block.getStart(), length);
        while (left > 0 && Passage::stringHasOnlyBlockSeparators(content.substr(left - 1, 1))) {
            --left;
        }
        int right = std::clamp(block.getEnd(), 0, length);
        while (right < length && Passage::stringHasOnlyBlockSeparators(content.substr(right, 1))) {
            ++right;
        }
        return {left, right};
    }

    /// Widened passages that now reach into their neighbours end the binary search.
    void keepOrderedAround(Slots::iterator from, Slots::iterator to)
    {
        // One neighbour on each side is included, because a widened passage can only have run into
        // those. Touching is still in order; an overlap is not.
        if (from != m_passages.begin()) {
            --from;
        }
        if (to != m_passages.end()) {
            ++to;
        }
        for (auto it = from; it != to && std::next(it) != to; ++it) {
            if ((*it)->second.getEnd() > (*std::next(it))->second.getStart()) {
                m_ordered = false;
                return;
            }
        }
    }

    // Iterators into the list that `getPassagesFrom` builds, so widening a range changes the
    // result in place. They stay valid because that list only grows during the walk.
    Slots m_passages;
    bool m_ordered = true;
};

}  // namespace

Block::DocumentPassages Block::getPassagesFrom(Block* start)
{
    // The dereference is sound because an empty result comes only from a `between` callback, and
    // none is passed.
    return *getPassagesFrom(start, nullptr);
}

// Collects the ranges shown from `start` on, joined per document: blocks 0 to 2 and 3 to 5 with a
// line feed at 2 give one passage 0 to 5. `between` runs after each 256 blocks, and the result is
// empty if it led to the deletion of a block.
std::optional<Block::DocumentPassages> Block::getPassagesFrom(Block* start,
                                                              const std::function<void()>& between)
{
    constexpr int BLOCKS_BETWEEN = 256;
    DocumentPassages passages;
    std::unordered_map<const Document*, DocumentPassageRun> runs;
    int walked = 0;
    for (Block* b = start; b != nullptr; b = b->m_next) {
        DocumentPassageRun& run = runs[b->getDocument().get()];
        if (!run.widen(*b)) {
            passages.emplace_back(b->getDocument(), b->getRange());
            run.add(std::prev(passages.end()));
        }
        if (between && ++walked % BLOCKS_BETWEEN == 0) {
            const std::uint64_t generation = s_membershipGeneration;
            between();
            if (generation != s_membershipGeneration) {
                // The next block may be gone.
                return std::nullopt;
            }
        }
    }
    // Empty passages go only now, since during the walk a later block could still widen them.
    passages.remove_if([](const auto& entry) { return entry.second.getLength() == 0; });
    return passages;
}

// ---- Caret ------------------------------------------------------------------------------

void Block::setCaret(int pos, bool search)
{
    // A distance of the full length puts the caret at the block's start; the requested position is
    // ignored and other holders are left alone.
    if (m_nullDocument) {
        setCaretDistance(getLength());
        return;
    }
    Block* target = this;
    // No other block of the chain keeps a caret. The walk goes out from here in both directions
    // and ends once it met every other block holding one (a caret usually moves a few blocks),
    // else at the chain's ends (a holder of another chain is never met). After a step to a
    // neighbour only the block stepped from can still hold one.
    // A block that holds the caret is the only holder of its chain: the other holders are in
    // other chains (another editor's), which the walk would never meet, and would look for them
    // to both ends of this chain.
    std::size_t others = m_caret >= 0 ? 0 : s_caretHolders;
    const auto clear = [&others](Block* b) {
        if (b->m_caret >= 0) {
            b->setCaretDistance(-1);
            --others;
        }
    };
    Block* back = m_prev;
    Block* ahead = m_next;
    while (others > 0 && (back != nullptr || ahead != nullptr)) {
        if (back != nullptr) {
            clear(back);
            back = back->m_prev;
        }
        if (others > 0 && ahead != nullptr) {
            clear(ahead);
            ahead = ahead->m_next;
        }
    }
    // Looks for the block that holds `pos`, both ends included, and stays within the document.
    // Before its first block the caret goes to that block's start, behind its last one to that
    // block's end.
    for (;;) {
        if (target->getStart() <= pos && pos <= target->getEnd()) {
            target->setCaretDistance(target->getEnd() - pos);
            return;
        }
        if (pos < target->getStart()) {
            Block* prev = target->getPrevBlockForSameDoc();
            if (prev == nullptr) {
                target->setCaretDistance(target->getLength());
                return;
            }
            // Without `search`, or if the neighbour does not reach `pos`, the position is cut to
            // the neighbour's nearer edge, where the next round ends. From 11 to 15 with `pos` 3
            // and neighbours 0 to 5 and 6 to 10, the caret lands at 10, or with `search` at 5.
            if (!(search && prev->getEnd() >= pos)) {
                pos = prev->getEnd();
            }
            target->setCaretDistance(-1);
            target = prev;
        } else {
            Block* next = target->getNextBlockForSameDoc();
            if (next == nullptr) {
                target->setCaretDistance(0);
                return;
            }
            if (!(search && next->getStart() <= pos)) {
                pos = next->getStart();
            }
            target->setCaretDistance(-1);
            target = next;
        }
        // The position is kept for one step at most, so the caret goes no further than two blocks
        // of the document.
        search = false;
    }
}

void Block::setCaret(const wxPoint& point)
{
    wxRect rect;
    setCaret(getCaret(point, rect) + getStart(), false);
}

// Ask `hasCaret` first: without a caret the distance is -1 and this gives the position one behind
// the end.
int Block::getCaretPos() const
{
    // The caret is kept as its distance from the end; text after it that leaves the block (a
    // status message taken out again) must not put it before the block's start.
    return getEnd() - std::min(m_caret, getLength());
}

int Block::getRelativeCaretPos() const
{
    return m_caret < 0 ? -1 : getCaretPos() - getStart();
}

// Looks from this block on, not at those before it, so call it on the paragraph's first block to
// cover all of it.
bool Block::hasCaretInPara() const
{
    const int paragraph = getRealParNum();
    for (const Block* b = this;
         b != nullptr && b->getDocument() == getDocument() && b->getRealParNum() == paragraph;
         b = b->m_next) {
        if (b->m_caret >= 0 && b->m_caret < b->getLength()) {
            return true;
        }
        // The caret stands at a block's start. That counts as within the paragraph unless the
        // block begins it, so a caret at the very beginning gives false and
        // `getPrevParaForNavigation` goes on to an earlier paragraph.
        if (b->m_caret >= 0 && b->m_caret == b->getLength()) {
            return const_cast<Block*>(b)->getParaBegin() != b;
        }
    }
    return false;
}

bool Block::isEmptyPara() const
{
    const int paragraph = getParNum();
    const Block* b = this;
    // Ends at the paragraph's last block, which the loop leaves unchecked and the return statement
    // tests.
    while (b->m_next != nullptr && b->m_next->getDocument() == getDocument() &&
           b->m_next->getParNum() == paragraph) {
        if (!b->isEmpty()) {
            return false;
        }
        b = b->m_next;
    }
    return b->isEmpty();
}

Block* Block::getPrevParaForNavigation(bool byKind, int docType,
                                       const std::shared_ptr<Document>& onlyDoc)
{
    Block* b = getParaBegin();
    // From inside a paragraph the first step back goes to its own beginning, even if kind or
    // document would not match.
    if (b->hasCaretInPara()) {
        return b;
    }
    for (;;) {
        // No paragraph before this one fits, so the navigation stays where it was called.
        if (b->m_prev == nullptr) {
            return this;
        }
        b = b->m_prev->getParaBegin();
        if (!b->isEmptyPara() && (!onlyDoc || b->getDocument() == onlyDoc) &&
            (!byKind || docTypeOf(b) == docType)) {
            return b;
        }
    }
}

Block* Block::getNextParaForNavigation(bool byKind, int docType, Block* fallback,
                                       const std::shared_ptr<Document>& onlyDoc)
{
    // The fallback is handed down through the recursion and returned when the chain ends without a
    // match, so the result is not null.
    Block* result = fallback != nullptr ? fallback : this;
    Block* n = m_next;
    if (n == nullptr) {
        return result;
    }
    // Empty or unwanted blocks are passed over and leave the fallback as it is.
    if (n->isEmptyPara() || (onlyDoc && n->getDocument() != onlyDoc) ||
        (byKind && docTypeOf(n) != docType)) {
        return n->getNextParaForNavigation(byKind, docType, result, onlyDoc);
    }
    // The next block still belongs to the paragraph just looked at, so the search goes on behind
    // it; the block returned in the end is the first of a new paragraph or group.
    if (sameDocument(n, this) && n->getRealParNum() == getRealParNum() &&
        n->m_groupLeader == m_groupLeader) {
        return n->getNextParaForNavigation(byKind, docType, this, onlyDoc);
    }
    return n;
}
