// Memo blocks: the memos of comments shown as blocks below the commented passage.
#include "gui/editorwindow/Editor.h"

#include "commands/Command.h"
#include "data/Comment.h"
#include "data/DataLock.h"
#include "data/DataLockRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/TypeFilter.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/editorwindow/VisibleComments.h"
#include "utils/LogManager.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

/// How many ids of documents shown before hiding the memo blocks are let go between two looks at
/// whether the window is due to answer.
constexpr std::size_t IDS_FORGOTTEN_BETWEEN_LOOKS = 1024;

constexpr int kMemoBlocksMemoDocType = 2;

// Accepts null and answers false for it, so the walks below can use it as their whole loop
// condition: they end at the chain's end as well as at the first block of another type.
bool isMemoBlockOfEditor(const Block* block)
{
    return block != nullptr && block->getDocument() &&
           block->getDocument()->getDocType() == kMemoBlocksMemoDocType;
}

/// The comment that owns the memo a block shows; null for other blocks and gone owners.
std::shared_ptr<Comment> commentOwningBlockMemo(const Block* block)
{
    const auto* memo =
        block != nullptr ? dynamic_cast<const Memo*>(block->getDocument().get()) : nullptr;
    return memo != nullptr ? std::dynamic_pointer_cast<Comment>(memo->getOwner().lock()) : nullptr;
}

// Null when the memo is null, when its owner is gone, or when the owner is something other than a
// comment.
std::shared_ptr<Comment> commentOwningMemo(const std::shared_ptr<Memo>& memo)
{
    return memo ? std::dynamic_pointer_cast<Comment>(memo->getOwner().lock()) : nullptr;
}

/// New memo blocks of `comment` go after the memo blocks of the comments that display before
/// it and before those of the others.
Block* memoOwnerInsertionAnchor(Block* last, const Comment* comment)
{
    // With comments A, B, C displayed in that order and the memos of A and C behind the text, a
    // search for B moves the anchor to A's memo block and stops at C's. Without memo blocks behind
    // it, `last` itself is the anchor.
    Block* anchor = last;
    for (Block* b = last->getNextBlock(); isMemoBlockOfEditor(b); b = b->getNextBlock()) {
        const auto owner = commentOwningBlockMemo(b);
        if (!owner || owner->getDocument() != comment->getDocument() ||
            !Comment::displayBefore(owner.get(), comment)) {
            break;
        }
        anchor = b;
    }
    return anchor;
}

bool containsMemo(const std::vector<std::weak_ptr<Memo>>& list, const Document* document)
{
    // The null test comes first because an expired entry locks to null and would otherwise match a
    // null document.
    return document != nullptr &&
           std::any_of(list.begin(), list.end(), [&](const std::weak_ptr<Memo>& entry) {
               return entry.lock().get() == document;
           });
}

/// Marks `block` and the memo blocks standing next to it dirty: their surfaces, indents and
/// labels depend on their neighbours.
void markMemoNeighbourhoodDirty(Block* block)
{
    if (block == nullptr) {
        return;
    }
    block->setDirty(true);
    for (Block* b = block->getPrevBlock(); isMemoBlockOfEditor(b); b = b->getPrevBlock()) {
        b->setDirty(true);
    }
    // Going forward, the first block after the memo run is marked too, and the walk ends there.
    // Going backward, the run's own blocks are enough.
    for (Block* b = block->getNextBlock(); b != nullptr; b = b->getNextBlock()) {
        b->setDirty(true);
        if (!isMemoBlockOfEditor(b)) {
            break;
        }
    }
}

/// The comments of the block's document that intersect the block, in registry order.
std::list<Comment*> commentsOverBlock(const Block* block)
{
    // An empty block yields no comments, so the walks built on this function pass over it. The
    // pointers returned do not own the comments; code that keeps them longer gets shared ones from
    // PassageRegistry::getPassage.
    if (block == nullptr || !block->getDocument() || block->getLength() <= 0) {
        return {};
    }
    return PassageRegistry::getComments(block->getDocument().get(), block->getRange());
}

}  // namespace

// ---- Building, showing and hiding ----

Block* Editor::buildMemoBlocksFor(Comment* comment, Block* block)
{
    // Passing false makes the builder look for memo blocks of this comment and take them out
    // first, so a repeated call does not double them.
    return buildMemoBlocks(comment, block, false);
}

// Splits the text at the comment's end and puts its memos there, in the chain `block` belongs to.
// `memosAbsent` is the caller's promise that none of its memos stands in the chain, which saves a
// search for each. `near` shortens the search for the passage's last block and must not lie behind
// that passage. Returns the text block above the memos, or null if the passage has no block in the
// chain.
Block* Editor::buildMemoBlocks(Comment* comment, Block* block, bool memosAbsent, Block* near)
{
    if (comment == nullptr || block == nullptr) {
        return nullptr;
    }
    int end = comment->getEnd();
    Block* last = near != nullptr ? Block::findLastBlockOfPassageInOrder(near, comment, end)
                                  : Block::findLastBlockOfPassage(block, comment, end);
    if (last == nullptr) {
        return nullptr;
    }
    // The chain is known from its head, which callers pass as a rule; else found by walking.
    Block* head = block;
    if (head != m_firstBlock && head != m_firstBufferBlock) {
        while (head->getPrevBlock() != nullptr) {
            head = head->getPrevBlock();
        }
    }
    const bool inBuffer = head == m_firstBufferBlock;
    const Memoable::MemoList memos = comment->getMemos(TypeFilter<Memo>());
    bool removed = false;
    for (const std::shared_ptr<Memo>& memo : memos) {
        if (!memosAbsent && Block::findFirstBlockForDoc(head, memo.get()) != nullptr) {
            // The anchor pointers may name one of the blocks about to be deleted, so they are
            // dropped first. This is done for the shown chain only.
            if (!inBuffer) {
                forgetMemoBlockPointers();
            }
            head = Block::deleteBlocksForDocument(head, memo.get(), nullptr);
            removed = true;
        }
    }
    // Deleting may have replaced the first block, so the head is stored before anything else
    // starts from it.
    memoChainHead(inBuffer) = head;
    if (removed) {
        // Removing blocks merges the halves they stood between.
        last = Block::findLastBlockOfPassage(head, comment, end);
        if (last == nullptr) {
            return nullptr;
        }
    }
    // For a comment from 5 to 12 in a block from 0 to 20, the text is divided at 12. `last` keeps
    // the part up to 12, the memos follow it, and the rest of the text comes after them.
    last->splitOn(end);
    Block* anchor = memoOwnerInsertionAnchor(last, comment);
    // Each memo goes directly behind the same anchor, so they are added from last to first: M2 is
    // placed, then M1 between the anchor and M2, which leaves M1 before M2.
    for (auto it = memos.rbegin(); it != memos.rend(); ++it) {
        addText(*it, 0, 0, inBuffer, anchor);
    }
    if (!inBuffer) {
        invalidateBlockIndex();
    }
    markMemoNeighbourhoodDirty(last);
    return last;
}

// Builds the comment's memo blocks and renders. The result tells whether the memo was hidden
// before the call; it does not tell whether blocks could be built.
bool Editor::showMemo(Block* block, Comment* comment)
{
    if (comment == nullptr || VisibleComments::isMemoVisible(comment, block)) {
        return false;
    }
    const int end = comment->getEnd();
    if (Block* last = buildMemoBlocksFor(comment, block); last != nullptr) {
        renderAll(true, "");
        Block* caretBlock = getBlockWithCaret();
        // After the split, the position `end` belongs to the text above the memos and to the text
        // below them. A caret standing there in another block is moved to the upper one, so it
        // stays with the commented passage.
        if (caretBlock != nullptr && caretBlock->getDocument() == comment->getDocument() &&
            caretBlock->getCaretPos() == end && caretBlock != last) {
            clearCaretMarks();
            last->setCaret(end, false);
            m_caretMovedByUser = false;
        }
    }
    return true;
}

// Works on the shown chain or on the buffer. For the buffer it only builds blocks; rendering,
// markers and the scroll bar are left to the shown chain.
void Editor::showComments(const std::vector<std::shared_ptr<Comment>>& comments, bool toBuffer)
{
    std::unordered_set<const Comment*> wanted;
    for (const auto& comment : comments) {
        wanted.insert(comment.get());
    }
    // Walking backward, the first block met of a comment is its last block.
    std::vector<Comment*> order;
    // A comment reaching over several blocks is met once for each of them. `met` lets it into
    // `order` the first time only.
    std::unordered_set<const Comment*> met;
    for (Block* b = Block::getLastBlock(memoChainHead(toBuffer)); b != nullptr;
         b = b->getPrevBlock()) {
        for (Comment* comment : commentsOverBlock(b)) {
            if (wanted.contains(comment) && met.insert(comment).second) {
                order.push_back(comment);
            }
        }
    }
    // The comments are gathered before any block is built, since building splits and merges the
    // chain that the walk above runs along. The head is read anew for each comment for the same
    // reason.
    for (Comment* comment : order) {
        Block* head = memoChainHead(toBuffer);
        if (toBuffer) {
            if (!VisibleComments::isMemoVisible(comment, head)) {
                buildMemoBlocksFor(comment, head);
            }
        } else {
            showMemo(head, comment);
        }
    }
    if (!toBuffer) {
        renderAll(true, "");
        m_commentsDirty = true;
        m_scrollBar->refreshWithAutoscroll();
    }
}

// Removes the comment's memo blocks in the group of its last text block and renders. Returns false
// if the memo was not visible. `scroll` matters only when the caret stood in a memo.
bool Editor::hideMemo(Block* block, Comment* comment, bool scroll)
{
    if (comment == nullptr || !VisibleComments::isMemoVisible(comment, block)) {
        return false;
    }
    int end = comment->getEnd();
    Block* last = Block::findLastBlockOfPassage(block, comment, end);
    // Asked before the removal, because afterwards the caret's block may be gone.
    const bool caretInMemo = isCaretInMemo();
    Block* caretTarget = last != nullptr ? last : block;
    // Remembered because removing the memos can merge the following text into this block. With an
    // end of 12 before and 20 after the merge, the smaller value 12 puts the caret where the memos
    // stood, not at the end of the merged text.
    const int blockEnd = caretTarget->getEnd();
    std::vector<std::shared_ptr<Memo>> memos;
    for (const auto& memo : comment->getMemos(TypeFilter<Memo>())) {
        memos.push_back(memo);
    }
    for (const auto& memo : memos) {
        // One selection inside any of these memos clears all selections, since the blocks that
        // carry it are about to go; further memos need no look.
        if (hasSelectionIn(memo.get())) {
            clearSelections();
            break;
        }
    }
    // The group leader limits the removal to this passage's group. Without a last block the leader
    // is null, and the memos go from the whole chain.
    removeMemoBlocksFor(memos, last != nullptr ? last->getGroupLeader() : nullptr);
    // The blocks around the removed ones are dirty: a render of those is enough.
    renderAll(true, "");
    updateDocIDs();
    if (caretInMemo) {
        clearCaretMarks();
        caretTarget->setCaret(std::min(blockEnd, caretTarget->getEnd()), false);
        m_caretMovedByUser = false;
        if (scroll) {
            scrollToCaret();
        }
    }
    return true;
}

void Editor::hideComments(const std::vector<std::shared_ptr<Comment>>& comments, bool toBuffer)
{
    std::unordered_set<const Comment*> wanted;
    for (const auto& comment : comments) {
        wanted.insert(comment.get());
    }
    if (!toBuffer) {
        forgetMemoBlockPointers();
    }
    // Runs from the end backward and deletes only blocks behind `b`, so `b` and its predecessor
    // stay valid while the chain shrinks.
    for (Block* b = Block::getLastBlock(memoChainHead(toBuffer)); b != nullptr;
         b = b->getPrevBlock()) {
        for (Comment* comment : commentsOverBlock(b)) {
            if (!wanted.contains(comment) || !VisibleComments::isMemoVisible(comment, b)) {
                continue;
            }
            Block* next = b->getNextBlock();
            while (isMemoBlockOfEditor(next)) {
                if (comment->hasMemo(next->getDocument().get())) {
                    // The predecessor is fetched before the deletion because `next` is gone
                    // afterwards. Going on from it also works when the text on both sides has
                    // merged, as a merge keeps the earlier block.
                    Block* before = next->getPrevBlock();
                    Block::deleteBlock(next);
                    next = before->getNextBlock();
                } else {
                    next = next->getNextBlock();
                }
            }
        }
    }
    if (!toBuffer) {
        invalidateBlockIndex();
        renderAll(true, "");
        m_commentsDirty = true;
        m_scrollBar->refreshWithAutoscroll();
    }
    updateDocIDs();
}

// Switches a group of comments together. A result list handles only memos created in it and goes
// by the memos, while the other styles go by the comments' visibility.
void Editor::toggleMemo(Block* block, const std::vector<std::shared_ptr<Comment>>& comments,
                        bool scroll)
{
    if ((m_editorStyle & STYLE_RESULT_LIST) == 0) {
        if (comments.empty()) {
            return;
        }
        // One hidden memo is enough to show them all. With A shown and B hidden, the first call
        // leaves A as it is and shows B; the next one finds both visible and hides both.
        const bool anyHidden = std::any_of(comments.begin(), comments.end(), [&](const auto& c) {
            return !VisibleComments::isMemoVisible(c.get(), block);
        });
        for (const auto& comment : comments) {
            if (anyHidden) {
                showMemo(block, comment.get());
            } else {
                hideMemo(block, comment.get(), scroll);
            }
        }
        m_commentsDirty = true;
        return;
    }
    const std::vector<std::shared_ptr<Memo>> local = locallyCreatedMemosOf(comments);
    if (local.empty()) {
        return;
    }
    // Here the rule is the other way round: one shown memo is enough to hide them all, and they
    // are shown only when none of them has a block.
    const bool anyShown = std::any_of(local.begin(), local.end(), [&](const auto& memo) {
        return Block::findFirstBlockForDoc(m_firstBlock, memo.get()) != nullptr;
    });
    if (anyShown) {
        for (const auto& memo : local) {
            if (hasSelectionIn(memo.get())) {
                clearSelections();
                break;
            }
        }
        removeMemoBlocksFor(local, nullptr);
        // Records the memos as collapsed, so that restoreMemosToBuffer leaves them out. Showing
        // them again clears the record first.
        rememberCollapsedLocalMemos(local);
    } else {
        for (const auto& memo : local) {
            forgetCollapsedLocalMemo(memo.get());
            insertLocallyCreatedMemoBlock(memo, false);
        }
    }
    renderAll(true, "");
    m_commentsDirty = true;
    m_scrollBar->refreshWithAutoscroll();
}

bool Editor::toggleMemo(const std::shared_ptr<Document>& document, int position)
{
    if (!document) {
        return false;
    }
    Block* block = Block::getBlockOnPos(position, document.get(), m_firstBlock);
    if (block == nullptr) {
        return false;
    }
    // The range of length 1 asks for the comments over the character at `position`. All of them
    // are toggled together, and false means there was nothing to toggle.
    const auto found = PassageRegistry::getComments(document, Range(position, 1));
    if (found.empty()) {
        return false;
    }
    toggleMemo(block, std::vector<std::shared_ptr<Comment>>(found.begin(), found.end()), true);
    return true;
}

// Takes the memos' blocks out of the shown chain. A null `leader` removes them everywhere;
// otherwise only the blocks in that leader's group go. Rendering is left to the caller, but the
// blocks around each gap are marked dirty and the block index is dropped.
void Editor::removeMemoBlocksFor(const std::vector<std::shared_ptr<Memo>>& memos, Block* leader)
{
    forgetMemoBlockPointers();
    for (const auto& memo : memos) {
        if (!memo) {
            continue;
        }
        // The block before the memo's first one stays (a merge keeps the earlier block).
        Block* first = Block::findFirstBlockForDoc(m_firstBlock, memo.get());
        // The same memo can have blocks in several groups. Blocks of other groups are skipped,
        // going from one block of this memo to the next, until one with the wanted leader turns up
        // or the chain ends.
        while (first != nullptr && leader != nullptr && first->getGroupLeader() != leader) {
            first = first->getNextBlock();
            while (first != nullptr && first->getDocument() != memo) {
                first = first->getNextBlock();
            }
        }
        if (first == nullptr) {
            continue;
        }
        // Read while the memo's first block still exists. If the memo stood at the head there is
        // no block before it, and the new head is marked instead.
        Block* before = first->getPrevBlock();
        m_firstBlock = Block::deleteBlocksForDocument(m_firstBlock, memo.get(), leader);
        markMemoNeighbourhoodDirty(before != nullptr ? before : m_firstBlock);
    }
    invalidateBlockIndex();
}

bool Editor::areAllMemosVisible(Block* block, const std::vector<std::shared_ptr<Comment>>& comments)
{
    // An empty list counts as all visible.
    return std::all_of(comments.begin(), comments.end(), [&](const auto& comment) {
        return VisibleComments::isMemoVisible(comment.get(), block);
    });
}

// ---- All memos ----

void Editor::setShowMemos(bool show)
{
    if (m_showMemos == show) {
        return;
    }
    m_showMemos = show;
    // The scroll position is taken before the blocks change and applied after, as a position in a
    // document. Memo blocks appearing or vanishing above would make a pixel offset point at other
    // text.
    const ScrollPos top = getScrollPos(show);
    updateShowMemos();
    if (top.document != nullptr) {
        scrollForwardToCaret(m_firstBlock, top.position, top.document, top.offset,
                             ScrollBar::SCROLL_PLAIN);
    }
}

void Editor::updateShowMemos()
{
    if (m_showMemos) {
        showAllComments();
        return;
    }
    // Hiding moves the caret out of the memos and leaves the render to a delayed one, whereas
    // showAllComments renders by itself.
    hideAllComments(true);
    notifyEditorAction(EditorAction::ALL_MEMOS_HIDDEN);
    delayedRenderAll(false, "");
}

// Clears the memo blocks of the shown chain without rendering. Callers that keep the caret where
// it is pass false and have to render themselves, as showAllComments does.
void Editor::hideAllComments(bool moveCaretOut)
{
    clearSelections();
    if (moveCaretOut) {
        // Has to come before any deletion: the way out is found through the memo shown by the
        // caret's block and the comment that owns it.
        setCaretOutsideOfMemo();
    }
    forgetMemoBlockPointers();
    if ((m_editorStyle & STYLE_RESULT_LIST) != 0) {
        const std::vector<std::shared_ptr<Memo>> local = lockedLocallyCreatedMemos();
        removeMemoBlocksFor(local, nullptr);
        rememberCollapsedLocalMemos(local);
        updateDocIDs();
    } else {
        // The index would name deleted blocks to whatever looks at the chain between the
        // steps.
        invalidateBlockIndex();
        // The documents shown are those of the blocks kept, known on the way (a long text's
        // chain is walked once): a block merged into its predecessor as a memo block between
        // them goes is of that one's document. The ids known before (a memo's for each comment
        // shown) are let go in steps after the walk: tens of thousands of them took a pause of
        // their own.
        std::unordered_set<int> shownBefore;
        // The swap empties the set of shown ids, and `keep` fills it again during the walk from
        // the blocks that stay.
        shownBefore.swap(state.docIds);
        const Document* lastKept = nullptr;
        const auto keep = [this, &lastKept](const Block* b) {
            const Document* document = b->getDocument().get();
            // Neighbouring blocks mostly share their document, so the id is inserted only when the
            // document changes. A document met again later is inserted once more, which the set
            // absorbs.
            if (document != nullptr && document != lastKept) {
                state.docIds.insert(document->getId());
                lastKept = document;
            }
        };
        Block* textBlock = nullptr;
        for (Block* b = m_firstBlock; b != nullptr;) {
            Command::paceFinishingWork();
            if (!isMemoBlockOfEditor(b)) {
                keep(b);
                textBlock = b;
                b = b->getNextBlock();
                continue;
            }
            // `textBlock` is the nearest text block before the memo. A memo block ahead of all
            // text has none, so it gets no owner here and is kept.
            const auto owner = textBlock != nullptr ? commentOwningBlockMemo(b) : nullptr;
            // A memo goes only if its comment lies in the same document as the text above it and
            // covers that text's end or has its shown end there. Other memo blocks stay, and
            // showAllComments takes account of them.
            const bool remove = owner && owner->getDocument() == textBlock->getDocument() &&
                                (owner->getRange().inRange(textBlock->getEnd()) ||
                                 Block::getShownEnd(*owner) == textBlock->getEnd());
            if (!remove) {
                keep(b);
                b = b->getNextBlock();
                continue;
            }
            // Take text up to 12, a memo, text from 12 to 20 and another memo. Deleting the first
            // memo merges the text into one block ending at 20. The walk goes on behind the
            // surviving block, whose new end is then compared with the second memo's comment.
            Block* before = b->getPrevBlock();
            Block::deleteBlock(b);
            b = before->getNextBlock();
        }
        // Dropped a second time, because a look at the chain during the walk may have built an
        // index that names blocks deleted since.
        invalidateBlockIndex();
        std::size_t forgotten = 0;
        // Erasing while iterating frees the ids one at a time. With 3000 of them, the pace call
        // comes after 1024 and after 2048.
        for (auto id = shownBefore.begin(); id != shownBefore.end(); id = shownBefore.erase(id)) {
            if (++forgotten % IDS_FORGOTTEN_BETWEEN_LOOKS == 0) {
                Command::paceFinishingWork();
            }
        }
    }
    m_commentsDirty = true;
    m_scrollBar->refreshWithAutoscroll();
}

// Starts by hiding everything, so each comment is built into a chain of plain text, apart from the
// memo blocks that hiding leaves in place. The caret is not moved out of a memo beforehand.
void Editor::showAllComments()
{
    hideAllComments(false);
    if ((m_editorStyle & STYLE_RESULT_LIST) != 0) {
        for (const auto& memo : lockedLocallyCreatedMemos()) {
            forgetCollapsedLocalMemo(memo.get());
            insertLocallyCreatedMemoBlock(memo, false);
        }
    } else {
        std::vector<std::shared_ptr<Passage>> comments;
        std::unordered_set<const Comment*> met;
        // A text without comments (a long one just imported) is passed over without a look
        // into the registry for each of its blocks.
        std::unordered_map<const Document*, bool> commentedDocuments;
        // Memo blocks that hiding all left in place (of other owners), known on the same walk.
        std::unordered_set<const Document*> remaining;
        const Document* lastDocument = nullptr;
        bool commented = false;
        for (Block* b = m_firstBlock; b != nullptr; b = b->getNextBlock()) {
            Command::paceFinishingWork();
            if (isMemoBlockOfEditor(b)) {
                remaining.insert(b->getDocument().get());
                continue;
            }
            // The map is consulted only when the document changes, and the registry is asked once
            // for each document. A leading block without a document equals the initial null and so
            // counts as uncommented.
            if (const Document* document = b->getDocument().get(); document != lastDocument) {
                lastDocument = document;
                const auto [known, fresh] = commentedDocuments.try_emplace(document, false);
                if (fresh) {
                    known->second = document != nullptr &&
                                    !PassageRegistry::getCommentPointers(document).empty();
                }
                commented = known->second;
            }
            if (!commented) {
                continue;
            }
            for (Comment* comment : commentsOverBlock(b)) {
                // A comment over several blocks is taken once. The shared pointer holds it until
                // its memos are built, and a comment the registry no longer finds is passed over.
                if (met.insert(comment).second) {
                    if (auto shared = PassageRegistry::getPassage(comment)) {
                        comments.push_back(std::move(shared));
                    }
                }
            }
        }
        std::stable_sort(comments.begin(), comments.end(), PassageRegistry::compare_pos_code);
        // The text view shows each document once, in the order of its text, and the comments
        // come in the order of their starts: each comment's search starts at the block its
        // predecessor in the document reached, so that all of them together walk the chain
        // about once.
        // Per document: the block reached, every block before it ending before `start`.
        struct Reached {
            Block* block = nullptr;
            int start = 0;
        };
        std::unordered_map<const Document*, Reached> reached;
        for (const auto& comment : comments) {
            Command::paceFinishingWork();
            auto* each = static_cast<Comment*>(comment.get());
            const Memoable::MemoList memos = each->getMemos(TypeFilter<Memo>());
            // If none of the memos was left in the chain, buildMemoBlocks can be spared its search
            // for old blocks, and the text blocks remembered below stay valid.
            const bool absent = std::none_of(memos.begin(), memos.end(), [&](const auto& memo) {
                return remaining.contains(memo.get());
            });
            Block* near = nullptr;
            if (absent) {
                const Document* document = each->getDocument().get();
                Reached& at = reached[document];
                // Starts at the document's first block when nothing has been reached yet. It also
                // goes back there if a comment starts before the previous one, since the blocks
                // passed over might hold it.
                if (at.block == nullptr || each->getStart() < at.start) {
                    at.block = Block::findFirstBlockForDoc(m_firstBlock, document);
                }
                at.start = each->getStart();
                // With blocks ending at 10, 20 and 30 and a start of 20, the walk passes the first
                // and stops at the second: a block ending exactly at the start is still a
                // candidate.
                for (Block* next = at.block != nullptr ? at.block->getNextBlockForSameDoc()
                                                       : nullptr;
                     next != nullptr && at.block->getEnd() < at.start;
                     next = next->getNextBlockForSameDoc()) {
                    at.block = next;
                }
                near = at.block;
            } else {
                // Taking out its memos' blocks merges the text around them: the blocks reached
                // may be gone.
                reached.clear();
            }
            // The head is read from the member in each round, because building may have replaced
            // it, and a known head spares the builder the walk back to the chain's start.
            buildMemoBlocks(each, m_firstBlock, absent, near);
        }
    }
    renderAll(true, "");
    m_commentsDirty = true;
    m_scrollBar->refreshWithAutoscroll();
    notifyEditorAction(EditorAction::ALL_MEMOS_SHOWN);
}

// ---- Locally created memos ----

void Editor::rememberLocallyCreatedMemo(const std::shared_ptr<Memo>& memo)
{
    // Only a result list keeps this record. The list holds weak pointers, so remembering a memo
    // does not keep it alive, and a memo already listed is not added again.
    if (!memo || (m_editorStyle & STYLE_RESULT_LIST) == 0 ||
        containsMemo(m_locallyCreatedMemos, memo.get())) {
        return;
    }
    m_locallyCreatedMemos.push_back(memo);
}

void Editor::forgetLocallyCreatedMemos()
{
    m_locallyCreatedMemos.clear();
    m_collapsedLocalMemos.clear();
}

// Returns strong pointers in the order the memos were remembered, leaving out those destroyed
// meanwhile. The result keeps its memos alive while the caller changes blocks.
std::vector<std::shared_ptr<Memo>> Editor::lockedLocallyCreatedMemos() const
{
    std::vector<std::shared_ptr<Memo>> result;
    for (const auto& entry : m_locallyCreatedMemos) {
        if (auto memo = entry.lock()) {
            result.push_back(std::move(memo));
        }
    }
    return result;
}

std::vector<std::shared_ptr<Memo>>
Editor::locallyCreatedMemosOf(const std::vector<std::shared_ptr<Comment>>& comments) const
{
    std::vector<std::shared_ptr<Memo>> result;
    // The range loop keeps the temporary vector alive, and since nothing else refers to that
    // vector, its pointers can be moved into the result.
    for (auto& memo : lockedLocallyCreatedMemos()) {
        const auto owner = commentOwningMemo(memo);
        if (owner && std::any_of(comments.begin(), comments.end(),
                                 [&](const auto& c) { return c.get() == owner.get(); })) {
            result.push_back(std::move(memo));
        }
    }
    return result;
}

bool Editor::hasLocallyCreatedMemoFor(const std::shared_ptr<Comment>& comment) const
{
    return comment && !locallyCreatedMemosOf({comment}).empty();
}

bool Editor::isLocallyCreatedMemo(const std::shared_ptr<Document>& document) const
{
    return containsMemo(m_locallyCreatedMemos, document.get());
}

// Places one memo either behind the preceding memo of its comment or, failing that, at the
// comment's end in the text. Returns false if the memo already has a block, if its comment is
// gone, or if the chain has no block to split. It renders nothing.
bool Editor::insertLocallyCreatedMemoBlock(const std::shared_ptr<Memo>& memo, bool toBuffer)
{
    if (!memo) {
        return false;
    }
    Block* head = memoChainHead(toBuffer);
    if (Block::findFirstBlockForDoc(head, memo.get()) != nullptr) {
        return false;
    }
    const auto comment = commentOwningMemo(memo);
    if (!comment) {
        return false;
    }
    const Memoable::MemoList memos = comment->getMemos(TypeFilter<Memo>());
    const auto at = std::find(memos.begin(), memos.end(), memo);
    // The first memo of a comment has no predecessor, and a memo not in the list has no place in
    // it; both go on to the split below. So does a memo whose direct predecessor is not shown.
    if (at != memos.end() && at != memos.begin()) {
        const std::shared_ptr<Memo>& previous = *std::prev(at);
        if (Block* first = Block::findFirstBlockForDoc(head, previous.get()); first != nullptr) {
            Block* anchor = Block::findLastBlockForDoc(first, previous.get(), true);
            if (anchor == nullptr) {
                anchor = first;
            }
            // The new blocks take over the leader of the memo before them. removeMemoBlocksFor
            // selects by leader and shouldIndentMemoBlock reads the group by it, so with another
            // leader they would fall out of the group.
            Block* leader = anchor->getGroupLeader();
            addText(memo, 0, 0, toBuffer, anchor);
            // The head is fetched again after the insertion, and the loop ends at the first block
            // of another document, so just the run of the new memo is changed.
            for (Block* b = Block::findFirstBlockForDoc(memoChainHead(toBuffer), memo.get());
                 b != nullptr && b->getDocument() == memo; b = b->getNextBlock()) {
                b->setGroupLeader(leader);
                b->setDirty(true);
            }
            return true;
        }
    }
    int end = comment->getEnd();
    Block* split = VisibleComments::getSplitBlock(
        end, Block::findFirstBlockForDoc(head, comment->getDocument().get()));
    if (split == nullptr) {
        return false;
    }
    split->splitOn(end);
    // Puts the memo behind those of comments that display earlier at the same place, by the same
    // rule buildMemoBlocks uses.
    addText(memo, 0, 0, toBuffer, memoOwnerInsertionAnchor(split, comment.get()));
    return true;
}

// Returns the block after which the memo belongs, going by the shown memos of the same comment.
// Null means that the comment or the memo's place in it is unknown, or that no sibling is shown
// from `block` on.
Block* Editor::findInsertionAnchorForMemo(const std::shared_ptr<Memo>& memo, Block* block) const
{
    const auto comment = commentOwningMemo(memo);
    if (!comment || block == nullptr) {
        return nullptr;
    }
    const Memoable::MemoList list = comment->getMemos(TypeFilter<Memo>());
    const std::vector<std::shared_ptr<Memo>> memos(list.begin(), list.end());
    const auto at = std::find(memos.begin(), memos.end(), memo);
    if (at == memos.end()) {
        return nullptr;
    }
    // The nearest earlier sibling wins. For M3 with only M1 shown, the answer is the last block of
    // M1.
    for (auto it = at; it != memos.begin();) {
        --it;
        if (Block* first = Block::findFirstBlockForDoc(block, it->get()); first != nullptr) {
            Block* last = Block::findLastBlockForDoc(first, it->get(), true);
            return last != nullptr ? last : first;
        }
    }
    // Without an earlier sibling, the nearest later one serves, and the block before it is the
    // anchor. For M1 with only M2 shown, M1 then comes directly above M2.
    for (auto it = std::next(at); it != memos.end(); ++it) {
        if (Block* first = Block::findFirstBlockForDoc(block, it->get()); first != nullptr) {
            return first->getPrevBlock();
        }
    }
    return nullptr;
}

void Editor::rememberCollapsedLocalMemos(const std::vector<std::shared_ptr<Memo>>& memos)
{
    for (const auto& memo : memos) {
        if (memo && !containsMemo(m_collapsedLocalMemos, memo.get())) {
            m_collapsedLocalMemos.push_back(memo);
        }
    }
}

void Editor::forgetCollapsedLocalMemo(const Document* document)
{
    // Entries whose memo no longer exists are cleared out on the same pass.
    std::erase_if(m_collapsedLocalMemos, [&](const std::weak_ptr<Memo>& entry) {
        const auto memo = entry.lock();
        return !memo || memo.get() == document;
    });
}

bool Editor::isCollapsedLocalMemo(const std::shared_ptr<Memo>& memo) const
{
    return containsMemo(m_collapsedLocalMemos, memo.get());
}

// ---- Keeping memo blocks in step ----

void Editor::syncMemoBlocks(const std::shared_ptr<Comment>& comment)
{
    if (!comment) {
        return;
    }
    // In a result list only the memos that have a block are taken out and put back, so collapsed
    // ones stay collapsed.
    if ((m_editorStyle & STYLE_RESULT_LIST) != 0) {
        std::vector<std::shared_ptr<Memo>> shown;
        for (auto& memo : locallyCreatedMemosOf({comment})) {
            if (Block::findFirstBlockForDoc(m_firstBlock, memo.get()) != nullptr) {
                shown.push_back(std::move(memo));
            }
        }
        if (!shown.empty()) {
            removeMemoBlocksFor(shown, nullptr);
            for (const auto& memo : shown) {
                insertLocallyCreatedMemoBlock(memo, false);
            }
            m_commentsDirty = true;
        }
        return;
    }
    const Memoable::MemoList list = comment->getMemos(TypeFilter<Memo>());
    const std::vector<std::shared_ptr<Memo>> memos(list.begin(), list.end());
    const bool anyShown = std::any_of(memos.begin(), memos.end(), [&](const auto& memo) {
        return Block::findFirstBlockForDoc(m_firstBlock, memo.get()) != nullptr;
    });
    if (!anyShown) {
        return;
    }
    // The caret is noted as a document and a position because the removal may delete or merge the
    // block that holds it.
    Block* caretBlock = getBlockWithCaret();
    const std::shared_ptr<Document> caretDocument =
        caretBlock != nullptr ? caretBlock->getDocument() : nullptr;
    const int caretPosition = caretBlock != nullptr ? caretBlock->getCaretPos() : -1;
    int end = comment->getEnd();
    // Tested before the removal: if the passage has no block in this chain, the memo blocks stay,
    // as there would be no place to build them again.
    if (Block::findLastBlockOfPassage(m_firstBlock, comment.get(), end) == nullptr) {
        return;
    }
    removeMemoBlocksFor(memos, nullptr);
    if (buildMemoBlocksFor(comment.get(), m_firstBlock) == nullptr) {
        LogManager::getInstance()->log(
            "Warning: EditorMemoBlocks.cpp syncMemoBlocks: building the memo blocks failed");
    }
    if (caretDocument) {
        for (Block* b = Block::findFirstBlockForDoc(m_firstBlock, caretDocument.get());
             b != nullptr && b->getStart() <= caretPosition; b = b->getNextBlockForSameDoc()) {
            // Both ends count, so a caret at 12 between blocks 0 to 12 and 12 to 20 goes to the
            // first, above the memos. If the caret's document has no block any more, the caret is
            // not set.
            if (b->getStart() <= caretPosition && caretPosition <= b->getEnd()) {
                clearCaretMarks();
                b->setCaret(caretPosition, false);
                m_caretMovedByUser = false;
                break;
            }
        }
    }
    m_commentsDirty = true;
}

void Editor::refreshComment(const std::shared_ptr<Comment>& comment)
{
    if (!comment) {
        return;
    }
    // The memo blocks stand where the comment ended before. Taking them out merges the text
    // they divided; building them again splits the text at the new end. The memo blocks of the
    // other comments in their run are rebuilt too, so the run keeps its order.
    const Memoable::MemoList memos = comment->getMemos(TypeFilter<Memo>());
    // Finds the first memo block of this comment. If it stays null, the comment's memos are hidden
    // and only the other comments below can need work.
    Block* first = nullptr;
    for (Block* b = m_firstBlock; b != nullptr && first == nullptr; b = b->getNextBlock()) {
        if (isMemoBlockOfEditor(b) && comment->hasMemo(b->getDocument().get())) {
            first = b;
        }
    }
    std::vector<std::shared_ptr<Comment>> others;
    // Gathers the owners met in the run, each once, and only those commenting the same document. A
    // memo block whose owner is gone contributes nothing.
    const auto collect = [&](Block* b) {
        const auto owner = commentOwningBlockMemo(b);
        if (owner && owner != comment && owner->getDocument() == comment->getDocument() &&
            std::find(others.begin(), others.end(), owner) == others.end()) {
            others.push_back(owner);
        }
    };
    if (first != nullptr) {
        for (Block* b = first->getPrevBlock(); isMemoBlockOfEditor(b); b = b->getPrevBlock()) {
            collect(b);
        }
        for (Block* b = first->getNextBlock(); isMemoBlockOfEditor(b); b = b->getNextBlock()) {
            collect(b);
        }
    }
    // Looks at the last commented character: an end of 12 gives the range from 11 with length 1.
    // An end of 0 has no such character and would give a negative start.
    if (comment->getEnd() > 0) {
        const auto atEnd =
            PassageRegistry::getComments(comment->getDocument(), Range(comment->getEnd() - 1, 1));
        if (atEnd.size() >= 2) {
            for (const auto& other : atEnd) {
                // Comments with the same shown end have their memos at the same place, so their
                // order there depends on this comment as well.
                if (Block::getShownEnd(*other) == Block::getShownEnd(*comment) &&
                    other != comment &&
                    std::find(others.begin(), others.end(), other) == others.end()) {
                    others.push_back(other);
                }
            }
        }
    }
    if (first != nullptr) {
        Block* caretBlock = getBlockWithCaret();
        const std::shared_ptr<Document> caretDocument =
            caretBlock != nullptr ? caretBlock->getDocument() : nullptr;
        const int caretPosition = caretBlock != nullptr ? caretBlock->getCaretPos() : -1;
        removeMemoBlocksFor(std::vector<std::shared_ptr<Memo>>(memos.begin(), memos.end()),
                            nullptr);
        buildMemoBlocksFor(comment.get(), m_firstBlock);
        // The position is restored only if the document still has a block; the memo that held the
        // caret may no longer be among those built.
        if (caretDocument && Block::findFirstBlockForDoc(m_firstBlock, caretDocument.get())) {
            setCaretPosition(caretPosition, caretDocument.get(), false);
        }
        m_commentsDirty = true;
    }
    // Comes last, so that the others are sorted in around the new place of this comment.
    // syncMemoBlocks returns at once for those whose memos are hidden.
    for (const auto& other : others) {
        syncMemoBlocks(other);
    }
}

// Carries the state of the shown chain over to the buffer chain: what is visible is read from the
// former, and blocks are removed and built in the latter.
void Editor::restoreMemosToBuffer()
{
    if ((m_editorStyle & STYLE_RESULT_LIST) != 0) {
        for (const auto& memo : lockedLocallyCreatedMemos()) {
            // Memos the user collapsed stay out of the buffer, so they do not come back when its
            // blocks are shown.
            if (!isCollapsedLocalMemo(memo)) {
                insertLocallyCreatedMemoBlock(memo, true);
            }
        }
        return;
    }
    const auto shown = getShownComments();
    const auto hidden = getHiddenComments();
    hideComments(hidden, true);
    showComments(shown, true);
}

// Visibility is asked block by block, so a comment over several blocks can be listed more than
// once. showComments and hideComments read such a list into a set, which takes out the repeats.
std::vector<std::shared_ptr<Comment>> Editor::getShownComments()
{
    std::vector<std::shared_ptr<Comment>> result;
    for (Block* b = m_firstBlock; b != nullptr; b = b->getNextBlock()) {
        for (Comment* comment : commentsOverBlock(b)) {
            if (VisibleComments::isMemoVisible(comment, b)) {
                result.push_back(
                    std::dynamic_pointer_cast<Comment>(PassageRegistry::getPassage(comment)));
            }
        }
    }
    // The registry or the cast can yield null for a comment; those entries go, so callers may use
    // each pointer unchecked.
    std::erase(result, nullptr);
    return result;
}

std::vector<std::shared_ptr<Comment>> Editor::getHiddenComments()
{
    std::vector<std::shared_ptr<Comment>> result;
    for (Block* b = m_firstBlock; b != nullptr; b = b->getNextBlock()) {
        for (Comment* comment : commentsOverBlock(b)) {
            if (!VisibleComments::isMemoVisible(comment, b)) {
                result.push_back(
                    std::dynamic_pointer_cast<Comment>(PassageRegistry::getPassage(comment)));
            }
        }
    }
    std::erase(result, nullptr);
    return result;
}

// ---- Layout, markers and predicates ----

bool Editor::shouldIndentMemoBlock(Block* block, std::map<Block*, bool>* cache) const
{
    if (!isMemoBlockOfEditor(block)) {
        return false;
    }
    if ((m_editorStyle & STYLE_RESULT_LIST) != 0 &&
        !containsMemo(m_locallyCreatedMemos, block->getDocument().get())) {
        return false;
    }
    const auto* memo = dynamic_cast<const Memo*>(block->getDocument().get());
    const auto owner = memo != nullptr ? memo->getOwner().lock() : nullptr;
    Block* leader = block->getGroupLeader();
    if (!std::dynamic_pointer_cast<Comment>(owner) || leader == nullptr) {
        return false;
    }
    if (cache != nullptr) {
        if (const auto found = cache->find(block); found != cache->end()) {
            return found->second;
        }
    }
    // The group is the run of blocks with this leader around the block. A block of text next
    // to the memo run answers at once (the group of a long text is long).
    bool answer = false;
    // `first` moves back to the farthest block looked at, including the text block that settles
    // the answer, if there is one.
    Block* first = block;
    for (Block* b = block->getPrevBlock(); b != nullptr && b->getGroupLeader() == leader;
         b = b->getPrevBlock()) {
        first = b;
        if (!isMemoBlockOfEditor(b)) {
            answer = true;
            break;
        }
    }
    Block* end = block->getNextBlock();
    // The forward search runs only if the backward one found no text. Otherwise `end` stays right
    // behind the block, and the blocks after it get their answer when they are asked about.
    if (!answer) {
        for (; end != nullptr && end->getGroupLeader() == leader; end = end->getNextBlock()) {
            if (!isMemoBlockOfEditor(end)) {
                answer = true;
                break;
            }
        }
    }
    if (cache != nullptr) {
        // The run looked at shares the answer.
        for (Block* g = first; g != nullptr && g != end; g = g->getNextBlock()) {
            cache->emplace(g, answer);
        }
    }
    return answer;
}

// Recomputes the comment markers in view, but only after something set m_commentsDirty. Code that
// changes memo blocks or comments has to set that flag, or the old markers remain.
void Editor::calcVisibleComments()
{
    if (!m_commentsDirty) {
        return;
    }
    m_visibleComments->clear();
    m_commentsDirty = false;
    if (m_firstBlock == nullptr) {
        return;
    }
    const bool resultList = (m_editorStyle & STYLE_RESULT_LIST) != 0;
    const int viewTop = m_viewRect.y;
    // Places the markers left of the scroll bar: a width of 800 with a bar of 15 and a marker of
    // 20 gives 765.
    const int x = GetSize().GetWidth() - (m_scrollBar->GetSize().GetWidth() + *m_commentMarkerSize);
    wxPoint origin;
    Block* block = getBlockOnPoint(wxPoint(m_viewRect.x, viewTop), &origin);
    for (int top = origin.y; block != nullptr && top <= viewTop + m_viewRect.height;
         top += block->getSize().GetHeight(), block = block->getNextBlock()) {
        // Blocks wholly above the view are passed over, and so are dirty ones, whose layout does
        // not match their content yet.
        if (top + block->getSize().GetHeight() <= viewTop || block->isDirty()) {
            continue;
        }
        for (Comment* raw : commentsOverBlock(block)) {
            const int end = raw->getEnd();
            // A marker belongs where the comment ends. Of three blocks under one comment, those
            // that do not contain the end are skipped.
            if (end < block->getStart() || end > block->getEnd()) {
                continue;
            }
            const auto comment =
                std::dynamic_pointer_cast<Comment>(PassageRegistry::getPassage(raw));
            if (!comment || (resultList && !hasLocallyCreatedMemoFor(comment))) {
                continue;
            }
            // Turns a place within the block into one within the view: a caret rectangle at 30 in
            // a block at 500, with the view starting at 480, gives 50.
            const int y = block->getCaretRectOn(end).y + top - viewTop;
            m_visibleComments->addComment(wxPoint(x, y), block, comment,
                                          isMemoExpanded(block, comment));
        }
    }
}

bool Editor::isMemoExpanded(Block* block, const std::shared_ptr<Comment>& comment) const
{
    if (!comment) {
        return false;
    }
    // Outside a result list the answer depends on `block`; in one, a single shown memo created
    // there is enough, wherever it stands in the chain.
    if ((m_editorStyle & STYLE_RESULT_LIST) == 0) {
        return VisibleComments::isMemoVisible(comment.get(), block);
    }
    const auto local = locallyCreatedMemosOf({comment});
    return std::any_of(local.begin(), local.end(), [&](const auto& memo) {
        return Block::findFirstBlockForDoc(m_firstBlock, memo.get()) != nullptr;
    });
}

void Editor::setCaretOutsideOfMemo()
{
    Block* caretBlock = getBlockWithCaret();
    // Outside a memo, or in one whose owner is gone, this yields null and the caret stays put.
    // Otherwise it goes to the shown end of the commented passage.
    const auto comment = commentOwningBlockMemo(caretBlock);
    if (comment && comment->getDocument()) {
        setCaretPosition(Block::getShownEnd(*comment), comment->getDocument().get(), false);
    }
}

bool Editor::isCaretInMemo() const
{
    return isMemoBlockOfEditor(getBlockWithCaret());
}

// Needs the editor style, a set passage of at least one character that is not invisible, and a
// document that allows memos. Last, the registry must report no lock for that range.
bool Editor::canCreateMemo() const
{
    if ((m_editorStyle & STYLE_CREATE_MEMOS) == 0 || !m_passageHandler->isPassageSet()) {
        return false;
    }
    const std::shared_ptr<Passage> passage = m_passageHandler->getPassage();
    if (!passage || !passage->getDocument()) {
        return false;
    }
    const Range range = m_passageHandler->getRange();
    if (range.getLength() < 1 || passage->isInvisible() ||
        !passage->getDocument()->allowsMemoCreation()) {
        return false;
    }
    return !DataLockRegistry::testLock(CommentRangeLock(passage->getDocument()->getId(), range));
}

// Must run before memo blocks are deleted, not after: the test reads the document through the very
// pointers it is about to clear. Each position goes back to -1 together with its block.
void Editor::forgetMemoBlockPointers()
{
    if (isMemoBlockOfEditor(m_anchorBlock)) {
        m_anchorBlock = nullptr;
        m_anchorPos = -1;
    }
    if (isMemoBlockOfEditor(m_parNumAnchorBlock)) {
        m_parNumAnchorBlock = nullptr;
        m_parNumAnchor = -1;
    }
}

// Empties the memo state kept beside the chain and sets both dirty flags, so the markers and
// delete targets are computed anew. The blocks themselves are not touched.
void Editor::resetMemoViewState()
{
    forgetLocallyCreatedMemos();
    clearMemoHover();
    m_visibleComments->clear();
    m_memoDeleteTargets.clear();
    m_commentsDirty = true;
    m_memoDeleteTargetsDirty = true;
}
