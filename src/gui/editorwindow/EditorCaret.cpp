// The editor's caret and scrolling.
#include "gui/editorwindow/Editor.h"

#include "data/Comment.h"
#include "data/Document.h"
#include "data/Memo.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/EditorInternals.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "utils/LogManager.h"

#include <algorithm>
#include <iterator>

namespace {

/// Flag of `scrollForwardToCaret`: keep the block in view rather than scroll to a line.
constexpr int KEEP_IN_VIEW = 0x10;
/// A vertical caret move gives up after this many probes (a guard against a chain whose
/// geometry does not advance, e.g. blocks of height 0).
constexpr int MAX_VERTICAL_PROBES = 10000;

/// The top of the next laid-out line of `block` below the line whose top is `lineTop` (block
/// coordinates); the block's height when that line is its last.
int nextLineTop(const Block* block, int lineTop)
{
    // Starts from the block's bottom and keeps the smallest line top below `lineTop`, so the order
    // of the line starts does not matter. With height 60 and tops 0, 20 and 40, a `lineTop` of 20
    // gives 40 and one of 40 gives 60.
    int next = block->getSize().GetHeight();
    for (const auto& [offset, rect] : block->getLineStarts()) {
        if (rect.y > lineTop && rect.y < next) {
            next = rect.y;
        }
    }
    return next;
}

/// The comment owning `memo`, or null when its owner is gone or is no comment.
std::shared_ptr<Comment> owningComment(const Document* memoDocument)
{
    // The cast also yields null for a null document, so callers need no check of their own.
    const auto* memo = dynamic_cast<const Memo*>(memoDocument);
    if (memo == nullptr) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Comment>(memo->getOwner().lock());
}

/// The end of the comment that owns the memo shown by `block`, as a view position; `fallback`
/// when the memo has no comment.
Editor::ScrollPos commentEndOf(const Block* block, const Editor::ScrollPos& fallback)
{
    const std::shared_ptr<Comment> comment = owningComment(block->getDocument().get());
    if (!comment || !comment->getDocument()) {
        return fallback;
    }
    // Line offset 0 and no block: the position names a place in the comment's text and leaves
    // finding its block to whoever scrolls there.
    return {comment->getDocument().get(), Block::getShownEnd(*comment), 0, nullptr};
}

// Without styles the margin counts as 0, so all the geometry below still works and simply starts
// at y 0.
int marginTopOf(const Styles* styles)
{
    return styles != nullptr ? styles->getScaledMarginTop() : 0;
}

int marginBottomOf(const Styles* styles)
{
    return styles != nullptr ? styles->getScaledMarginBottom() : 0;
}

}  // namespace

// ---- Reading and placing the caret ----

DocPos Editor::getCaretPosition()
{
    Block* block = getBlockWithCaret();
    if (block == nullptr) {
        return DocPos::NULL_POS;
    }
    // The block's caret position counts from the start of the document, not of the block; subtract
    // `getStart()` for an offset within the block.
    return {block->getDocument(), block->getCaretPos()};
}

Block* Editor::getBlockWithCaret() const
{
    // Asked several times per key and per paint: the walk of a long chain is made again only
    // after the chains changed or a block took the caret.
    CaretBlockHint& hint = m_caretBlockHint;
    // The generation and the first block are compared before `hint.block` is touched, since a
    // changed chain may no longer hold that block. A null block in a valid hint is an answer too:
    // no block had the caret.
    if (hint.valid && hint.generation == Block::getChainGeneration() &&
        hint.first == m_firstBlock && (hint.block == nullptr || hint.block->hasCaret())) {
        return hint.block;
    }
    // The holder is the only one of its chain: the block that took a caret last, or the one
    // found last, answers when it still holds it and the current index shows it in this chain.
    Block* taker = Block::getLastCaretTaker();
    if (taker != nullptr && taker->hasCaret() && ownsIndexSlot(taker) && isIndexCurrent()) {
        hint = CaretBlockHint{taker, m_firstBlock, Block::getChainGeneration(), true,
                              taker->getIndexSlot()};
        return taker;
    }
    // The chains changed, but the remembered block may still sit in its index slot. That is
    // checked before the block itself is asked, and then only the generation in the hint needs
    // renewing.
    if (hint.valid && hint.block != nullptr && hint.first == m_firstBlock &&
        indexHoldsAt(hint.block, hint.slot) && hint.block->hasCaret()) {
        hint.generation = Block::getChainGeneration();
        return hint.block;
    }
    Block* found = nullptr;
    // The index only feeds the prefetching, so the previous one will do while the current is
    // empty. The answer itself comes from walking the chain.
    const std::vector<Block*>& hints =
        m_indexBlocks.empty() ? m_previousIndexBlocks : m_indexBlocks;
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        prefetchBlockAhead(hints, block, false);
        if (block->hasCaret()) {
            found = block;
            break;
        }
    }
    // A walk that found nothing is remembered as well, with slot -1, so that repeated questions do
    // not walk the whole chain again.
    hint = CaretBlockHint{found, m_firstBlock, Block::getChainGeneration(), true,
                          found != nullptr ? found->getIndexSlot() : -1};
    return found;
}

bool Editor::isCaretActive() const
{
    return getBlockWithCaret() != nullptr;
}

void Editor::setCaretOnBlock(Block* block, int position, bool byUser, bool search)
{
    // Unlike `setCaretPosition`, this neither writes the typed text nor drops the goal column of
    // vertical moves. A null block changes nothing, not even `m_caretMovedByUser`.
    if (block == nullptr) {
        return;
    }
    block->setCaret(position, search);
    if (byUser) {
        notifyEditorAction(EditorAction::CARET_MOVED_BY_USR);
    }
    m_caretMovedByUser = byUser;
}

int Editor::setCaretPosition(int position, Document* document, bool byUser)
{
    // Typed text goes in before the blocks are searched, because it can change where they start
    // and end.
    writeBuffer();
    if (m_firstBlock == nullptr) {
        return position;
    }
    if (document == nullptr) {
        document = m_firstBlock->getDocument().get();
    }
    // The first block of the document that ends at or after the position; in the gap before
    // a block, that block's start. Before every block or behind the last one: the last one's end.
    Block* target = position >= 0 ? findDocumentBlockReaching(document, position) : nullptr;
    int result = position;
    if (target != nullptr) {
        // Only a position in a gap is changed here: with 10 asked for and the next block covering
        // 12 to 20, the caret goes to 12.
        result = std::max(position, target->getStart());
    } else {
        // Reached for a negative position, which callers use to mean the end of the document, and
        // for one behind its last block. If the document has no block at all, no caret is set and
        // the position goes back unchanged.
        target = findLastDocumentBlock(document);
        if (target == nullptr) {
            return position;
        }
        result = target->getEnd();
    }
    // The next vertical move must take its column from the new place, not from an earlier one.
    m_goalCaretRect = NULL_RECT;
    target->setCaret(result, false);
    if (byUser) {
        notifyEditorAction(EditorAction::CARET_MOVED_BY_USR);
    }
    m_caretMovedByUser = byUser;
    // May differ from the position asked for, so a caller that scrolls afterwards has to use this
    // result.
    return result;
}

void Editor::showCaretAtLineEnd(Block* block, int position)
{
    // At a soft line end one position shows in two places, at the end of a line and at the start
    // of the next. The flag picks the first, and only for a caret that already stands there, so
    // call this after setting the caret. `position` counts in the document, `isSoftLineEnd` wants
    // it relative to the block.
    if (block != nullptr && block->hasCaret() && block->getCaretPos() == position &&
        block->isSoftLineEnd(position - block->getStart())) {
        block->setCaretAtLineEnd(true);
    }
}

void Editor::showClickedLineEnd(Block* block, int offset, const wxRect& rect)
{
    if (block == nullptr || offset < 0) {
        return;
    }
    // `rect` comes from `getCaretForClick` with y in content coordinates, while the block compares
    // it with its own lines. For a block at 300, a y of 340 becomes 40.
    wxRect inBlock = rect;
    inBlock.y -= getBlockPos(block).y;
    if (block->showsAtLineEnd(offset, inBlock)) {
        showCaretAtLineEnd(getBlockWithCaret(), block->getStart() + offset);
    }
}

void Editor::initCaretPosition()
{
    if (m_firstBlock == nullptr) {
        return;
    }
    const std::shared_ptr<Document>& document = m_firstBlock->getDocument();
    // A person mark at the very start stays in front of the caret, which then begins at 1. Nothing
    // is announced, as this is no move by the user.
    m_firstBlock->setCaret(document && document->isPersonCharAt(0) ? 1 : 0, false);
    m_caretMovedByUser = false;
}

void Editor::setCaretPositionAndScroll(int position, Document* document, int flags)
{
    if (document == nullptr && m_firstBlock != nullptr) {
        document = m_firstBlock->getDocument().get();
    }
    // The caret is placed first because the position may be corrected on the way; scrolling to the
    // uncorrected one could find no block and do nothing.
    const int placed = setCaretPosition(position, document, false);
    scrollForwardToCaret(m_firstBlock, placed, document, 0, flags);
}

// ---- Scrolling ----

void Editor::scrollForwardToCaret(Block* from, int position, Document* document, int offset,
                                  int flags)
{
    if (from == nullptr || document == nullptr) {
        return;
    }
    const Styles* styles = getStyles();
    Block* target = nullptr;
    int targetTop = 0;
    // With `from` in the index, the target is looked up directly and its top read from the index.
    // Blocks in slots before `from` are passed over, so the search runs only forward.
    if (const int fromSlot = from->getIndexSlot(); indexHoldsAt(from, fromSlot)) {
        // A document's blocks follow its text along the chain: those that hold the position
        // come right after the first one that reaches it.
        for (Block* block = findDocumentBlockReaching(document, position);
             block != nullptr && block->getStart() <= position;
             block = block->getNextBlockForSameDoc()) {
            if (block->getIndexSlot() >= fromSlot) {
                target = block;
                targetTop = getBlockContentTop(block);
                break;
            }
        }
    } else {
        // Heights are added up from the first block even though matches count only from `from` on,
        // because the top is measured from the start of the content. With margin 10 and two blocks
        // of 30 and 50 above, the target's top is 90.
        bool reached = false;
        int top = marginTopOf(styles);
        for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
            reached = reached || block == from;
            if (reached && block->getDocument().get() == document &&
                block->getStart() <= position && position <= block->getEnd()) {
                target = block;
                targetTop = top;
                break;
            }
            top += block->getSize().GetHeight();
        }
    }
    // No block from `from` on holds the position, so the view stays where it is.
    if (target == nullptr) {
        return;
    }
    const wxRect caret = target->getCaretRectOn(position);
    const int lineTop = targetTop + caret.y;
    // Both bottoms are inclusive: a line at 100 with height 20 ends at 119. Mixing this with
    // exclusive ends would shift the comparisons below by one pixel.
    const int lineBottom = lineTop + caret.height - 1;
    const int viewTop = m_viewRect.y;
    const int viewBottom = viewTop + m_viewRect.height - 1;
    const int marginBottom = marginBottomOf(styles);

    // This mode moves the view only as far as needed and leaves it alone when the block is taller
    // than the view. A block starting above the view is aligned by its top; otherwise a caret line
    // reaching below is brought up to the view's end. `offset` counts only in the first case.
    if ((flags & KEEP_IN_VIEW) != 0) {
        if (m_viewRect.height < target->getSize().GetHeight()) {
            return;
        }
        if (targetTop < viewTop) {
            scrollTo(targetTop + offset, ScrollBar::SCROLL_PLAIN);
        } else if (lineBottom > viewBottom) {
            scrollTo(lineBottom + marginBottom, ScrollBar::SCROLL_TO_END);
        }
        return;
    }
    // The target point depends on the alignment: the line's top by default, its middle for
    // centering, its bottom plus the margin for scrolling to the end. Centering wins if both flags
    // are set.
    int scrollTarget = lineTop;
    if ((flags & ScrollBar::SCROLL_CENTER) != 0) {
        scrollTarget = lineTop + caret.height / 2;
    } else if ((flags & ScrollBar::SCROLL_TO_END) != 0) {
        scrollTarget = lineBottom + marginBottom;
    }
    int scrollFlags = flags;
    // In a view from 0 to 99, a line from 90 to 109 has its top inside, so the bar would see no
    // need to scroll although half the line is hidden.
    if (lineBottom > viewBottom) {
        // The bar only looks at the target point; a line reaching below the view is not visible.
        scrollFlags &= ~ScrollBar::SCROLL_IF_OUTSIDE;
    }
    scrollTo(scrollTarget + offset, scrollFlags);
}

bool Editor::isCaretInView()
{
    Block* block = getBlockWithCaret();
    if (block == nullptr) {
        // No caret counts as in view. `scrollToCaret` relies on this: once it gets past this
        // check, it uses the block without testing for null.
        return true;
    }
    const wxRect caret = block->getCaretRect();
    const int top = getBlockPos(block).y + caret.y;
    const int bottom = top + caret.height - 1;
    return top >= m_viewRect.y && bottom <= m_viewRect.y + m_viewRect.height - 1;
}

void Editor::scrollToCaret()
{
    if (isCaretInView()) {
        return;
    }
    Block* block = getBlockWithCaret();
    const wxRect caret = block->getCaretRect();
    const int top = getBlockPos(block).y + caret.y;
    const int viewTop = m_viewRect.y;
    // A caret above the view is aligned by its line's top, one below by its line's bottom, so the
    // view moves no further than it must.
    const int flags = top < viewTop ? ScrollBar::SCROLL_PLAIN | ScrollBar::SCROLL_IF_OUTSIDE
                                    : ScrollBar::SCROLL_TO_END | ScrollBar::SCROLL_IF_OUTSIDE;
    scrollForwardToCaret(block, block->getCaretPos(), block->getDocument().get(), 0, flags);
}

void Editor::scrollToCaret(int position, Document* document, int offset, int flags)
{
    scrollForwardToCaret(m_firstBlock, position, document, offset, flags);
}

void Editor::scrollToCaret(const ScrollPos& pos, int flags)
{
    // `pos.offset` is the distance that `getScrollPos` measured from the top of the line, so a
    // plain scroll restores the same view top. `pos.block` is not used, which lets the position
    // outlive its block; its document must still exist.
    scrollForwardToCaret(m_firstBlock, pos.position, pos.document, pos.offset, flags);
}

void Editor::scrollTo(int position, int flags)
{
    m_scrollBar->setScrollPosition(position, flags);
    // The bar's scroll event may come later; the view follows at once, so that a caret move
    // right after a scroll measures against the view it will paint.
    if (getScrollPosition() != m_viewRect.y) {
        resetViewRect();
        layOutWaitingBlocksInView();
    }
}

void Editor::scroll(int position)
{
    scrollTo(position, ScrollBar::SCROLL_PLAIN);
}

int Editor::getScrollPosition() const
{
    return m_scrollBar != nullptr ? m_scrollBar->getScrollPosition() : 0;
}

Editor::ScrollPos Editor::getScrollPos()
{
    const int scrollPosition = getScrollPosition();
    Block* block = nullptr;
    wxRect rect;
    // `getCaretForClick` adds the view's top again, so taking it off here probes exactly at the
    // scroll position, even while the view rectangle lags behind the bar.
    const int offset = getCaretForClick(wxPoint(0, scrollPosition - m_viewRect.y), block, rect);
    if (block == nullptr || offset < 0) {
        return {};
    }
    // With the bar at 207 and the line's top at 200 the offset is 7, and scrolling back to that
    // line plus 7 gives 207 again.
    return {block->getDocument().get(), block->getStart() + offset, scrollPosition - rect.y, block};
}

Editor::ScrollPos Editor::getScrollPos(bool keepMemo)
{
    const ScrollPos top = getScrollPos();
    if (top.block == nullptr || top.document == nullptr) {
        return top;
    }
    Block* block = top.block;
    const int viewTop = getScrollPosition();
    Block* next = block->getNextBlock();
    if (next != nullptr) {
        // The bottom of this block is the top of the next. If less than a line is left above it,
        // the position is tied to the next block with a negative offset: next top 500, view top
        // 492 and line space 20 give -8.
        const int nextTop = getBlockPos(block).y + block->getSize().GetHeight();
        if (nextTop - viewTop < getLineSpace()) {
            // The view top lies in the underline room of the block's last line.
            if (docTypeOf(next) == MEMO_DOC_TYPE) {
                return keepMemo ? top : commentEndOf(next, top);
            }
            return {next->getDocument().get(), next->getStart(), -(nextTop - viewTop), next};
        }
    }
    // The view starts inside a memo that the caller does not want named, so the end of its comment
    // stands in for it; a memo without a comment keeps the plain position.
    if (!keepMemo && docTypeOf(block) == MEMO_DOC_TYPE) {
        return commentEndOf(block, top);
    }
    return top;
}

// ---- Geometry ----

wxRect Editor::getBlockRect(Block* block)
{
    if (block == nullptr) {
        return NULL_RECT;
    }
    const int top = getBlockContentTop(block);
    int y = 0;
    // The index counts only while it begins with the current first block; otherwise the heights
    // are added up. The top margin is taken off, so this y starts at 0, unlike that of
    // `getBlockPos`.
    if (top >= 0 && !m_indexBlocks.empty() && m_indexBlocks.front() == m_firstBlock) {
        y = top - marginTopOf(getStyles());
    } else {
        Block* b = m_firstBlock;
        for (; b != nullptr && b != block; b = b->getNextBlock()) {
            y += b->getSize().GetHeight();
        }
        // The walk ran off the chain, so the block is not part of this editor.
        if (b == nullptr) {
            return NULL_RECT;
        }
    }
    const wxSize size = block->getSize();
    // Blocks are flush with the right edge of the view: a block 580 wide in a view of 600 starts
    // 20 from the view's left.
    return {m_viewRect.x + m_viewRect.width - size.GetWidth(), y, size.GetWidth(),
            size.GetHeight()};
}

wxPoint Editor::getBlockPos(Block* block)
{
    const int marginTop = marginTopOf(getStyles());
    // The top is in content coordinates and includes the top margin. If the index cannot answer,
    // the walk below does; for a block outside the chain it ends behind the last block.
    if (!m_indexBlocks.empty() && m_indexBlocks.front() == m_firstBlock) {
        const int top = getBlockContentTop(block);
        if (top >= 0) {
            return {block->getPosition().x, top};
        }
    }
    int y = marginTop;
    for (Block* b = m_firstBlock; b != nullptr && b != block; b = b->getNextBlock()) {
        y += b->getSize().GetHeight();
    }
    return {block != nullptr ? block->getPosition().x : 0, y};
}

Block* Editor::getBlockOnPoint(const wxPoint& point, wxPoint* origin)
{
    const int marginTop = marginTopOf(getStyles());
    // A point in the top margin or above it is treated as lying on the first pixel row of the
    // content, so it meets the first block.
    const int y = std::max(point.y, marginTop);
    Block* found = nullptr;
    int top = marginTop;
    Block* last = nullptr;
    int lastTop = marginTop;
    if (!m_indexBlocks.empty() && m_indexBlocks.front() == m_firstBlock) {
        found = findBlockAtContentY(y, &top);
        if (found == nullptr) {
            last = m_indexBlocks.back();
            lastTop = m_indexTops.back();
        }
    } else {
        // Blocks added since the last render: walk (they have no height yet anyway).
        for (Block* b = m_firstBlock; b != nullptr; b = b->getNextBlock()) {
            const int height = b->getSize().GetHeight();
            // Both edges count, so on a shared border the upper block wins: with a top of 10 and a
            // height of 30, y 40 still belongs to it.
            if (top <= y && y <= top + height) {
                found = b;
                break;
            }
            last = b;
            lastTop = top;
            top += height;
        }
    }
    if (origin != nullptr) {
        const int right = m_viewRect.x + m_viewRect.width;
        // A miss still gets an origin: the bottom of the last block, or the top margin at the
        // view's left when there are no blocks.
        if (found != nullptr) {
            *origin = wxPoint(right - found->getSize().GetWidth(), top);
        } else if (last != nullptr) {
            *origin =
                wxPoint(right - last->getSize().GetWidth(), lastTop + last->getSize().GetHeight());
        } else {
            *origin = wxPoint(right - m_viewRect.width, marginTop);
        }
    }
    return found;
}

int Editor::getCaretForClick(const wxPoint& point, Block*& block, wxRect& rect)
{
    // Only y is turned from view into content coordinates; x stays relative to the window
    // throughout.
    const int y = point.y + m_viewRect.y;
    wxPoint origin;
    block = getBlockOnPoint(wxPoint(point.x, y), &origin);
    if (block == nullptr) {
        if (m_firstBlock == nullptr) {
            return -1;
        }
        // Below all blocks the last one answers. Its origin has to be worked out anew, since after
        // a miss `origin` holds the block's bottom, not its top.
        block = Block::getLastBlock(m_firstBlock);
        const wxPoint position = getBlockPos(block);
        origin = wxPoint(m_viewRect.x + m_viewRect.width - block->getSize().GetWidth(), position.y);
    }
    // A point above the first block counts as on its first line.
    const int inside = std::clamp(y - origin.y, 0, block->getSize().GetHeight());
    rect = wxRect();
    const int offset = block->getCaret(wxPoint(point.x - origin.x, inside), rect);
    // The block fills the rectangle in its own coordinates; the shift gives content y and window
    // x. The returned offset is relative to the block, so callers add `getStart()`.
    rect.Offset(origin);
    return offset;
}

wxPoint Editor::getPositionWithLineOffset(const wxPoint& point)
{
    // Moves the point half a line down and keeps it within the content: y 95 with line space 20
    // and content height 100 gives 100. The inner maximum keeps the upper limit from falling below
    // 0, which `std::clamp` does not allow.
    return {point.x, std::clamp(point.y + getLineSpace() / 2, 0, std::max(0, m_contentHeight))};
}

// ---- Caret moves ----

void Editor::moveCaretLeft(bool byWord, bool search)
{
    moveCaretHorizontally(true, byWord, search);
}

void Editor::moveCaretRight(bool byWord, bool search)
{
    moveCaretHorizontally(false, byWord, search);
}

void Editor::moveCaretHorizontally(bool left, bool byWord, bool search)
{
    // Taken before anything changes, because `refreshAfterMove` at the end needs the state the
    // move began with.
    const MoveStart start = startOfMove();
    Block* block = getBlockWithCaret();
    if (block == nullptr) {
        return;
    }
    const int caret = block->getCaretPos();
    // The step is not limited to the block or the document here; `setCaret` receives a target such
    // as -1 as it is.
    int target = left ? caret - 1 : caret + 1;
    const std::shared_ptr<Document>& document = block->getDocument();
    if (byWord && document && left) {
        const int length = document->getContentLength();
        if (caret < 1) {
            target = -1;
        } else if (caret > length) {
            LogManager::getInstance()->log("WARNING! curPos is too big.");
            target = length > 0 ? document->getWordRange(length - 1).getStart() : 0;
        } else if (caret == length) {
            // No character stands at the end of the text, so the word is looked up from the last
            // one. The length is at least 1 here, as caret 0 was handled above.
            target = document->getWordRange(caret - 1).getStart();
        } else {
            target = document->getWordstartOnLeft(caret);
        }
    } else if (byWord && document) {
        const int next = document->getNextWordBegin(caret);
        // When no later word begins, the plain step of one stays, so the move still has a target
        // beyond the caret.
        if (next != caret) {
            target = next;
        }
    }
    writeBuffer();
    block->setCaret(target, search);
    notifyEditorAction(EditorAction::CARET_MOVED_BY_USR);
    m_caretMovedByUser = true;
    m_goalCaretRect = NULL_RECT;
    scrollToCaret();
    refreshAfterMove(start);
}

void Editor::moveCaretUp(bool sameDocument, bool sameKind)
{
    moveCaretVertically(true, sameDocument, sameKind);
}

void Editor::moveCaretDown(bool sameDocument, bool sameKind)
{
    moveCaretVertically(false, sameDocument, sameKind);
}

void Editor::moveCaretVertically(bool up, bool sameDocument, bool sameKind)
{
    const MoveStart start = startOfMove();
    Block* block = getBlockWithCaret();
    if (block == nullptr) {
        return;
    }
    const wxPoint origin = getBlockPos(block);
    const wxRect caret = block->getCaretRect();
    const int blockLeft = m_viewRect.x + m_viewRect.width - block->getSize().GetWidth();
    // The goal column is fixed by the first of a run of vertical moves and kept for the rest.
    // Starting at x 300 and passing a short line that ends at 80, the caret aims for 300 again on
    // the next line.
    if (m_goalCaretRect == NULL_RECT) {
        m_goalCaretRect =
            wxRect(caret.x + blockLeft, caret.y + origin.y, caret.width, caret.height);
    }
    const int goalX = m_goalCaretRect.x;
    const int caretPosition = block->getCaretPos();
    const Document* caretDocument = block->getDocument().get();
    const int caretKind = docTypeOf(block);
    const int contentTop = marginTopOf(getStyles());

    // The probe steps line by line (content coordinates) until it meets another position.
    int probe = up ? origin.y + caret.y - 1 : origin.y + nextLineTop(block, caret.y) + 1;
    Block* found = nullptr;
    int foundOffset = -1;
    wxRect foundRect;
    // From a block at 100 with the caret's line at 20, the first probe up is at 119; going down
    // with the next line at 40, it is at 141. Leaving the content ends the search without a
    // result.
    for (int step = 0; step < MAX_VERTICAL_PROBES; ++step) {
        if (up ? probe < contentTop : probe > m_contentHeight) {
            break;
        }
        Block* candidate = nullptr;
        wxRect rect;
        const int offset = getCaretForClick(wxPoint(goalX, probe - m_viewRect.y), candidate, rect);
        if (candidate == nullptr || offset < 0) {
            break;
        }
        const int candidateTop = getBlockPos(candidate).y;
        const bool otherDocument = candidate->getDocument().get() != caretDocument;
        int next = probe;
        // `sameDocument` and `sameKind` each rule out foreign blocks. The probe then lands one
        // pixel beyond the block's edge, so its lines are not tried one by one.
        if ((sameDocument && otherDocument) || (sameKind && docTypeOf(candidate) != caretKind)) {
            // Stepped over: the whole block.
            next = up ? candidateTop - 1 : candidateTop + candidate->getSize().GetHeight() + 1;
        } else if (!otherDocument && candidate->getStart() + offset == caretPosition &&
                   (candidate != block || rect.y - candidateTop == caret.y)) {
            // The caret's own place in its own line. (Where a line cut inside a word ends,
            // the same place shows at the end of the line before too: a move to there.)
            next =
                up ? rect.y - 1 : candidateTop + nextLineTop(candidate, rect.y - candidateTop) + 1;
        } else {
            found = candidate;
            foundOffset = offset;
            foundRect = rect;
            break;
        }
        // Each round must move the probe strictly in the direction of travel, otherwise the same
        // place would be probed until the step limit.
        if (up ? next >= probe : next <= probe) {
            break;  // the geometry does not advance
        }
        probe = next;
    }
    // Without a target nothing is written, announced or scrolled, but the goal column stays set
    // for the next attempt.
    if (found == nullptr) {
        return;
    }
    writeBuffer();
    found->setCaret(found->getStart() + foundOffset, sameDocument);
    // Has to follow `setCaret`, as it only changes how a caret already at this place is shown.
    showClickedLineEnd(found, foundOffset, foundRect);
    notifyEditorAction(EditorAction::CARET_MOVED_BY_USR);
    m_caretMovedByUser = true;
    scrollToCaret();
    refreshAfterMove(start);
}

// ---- The caret across rebuilds ----

std::optional<Editor::RelativeCaretPos> Editor::getRelativeCaretPos()
{
    Block* block = getBlockWithCaret();
    if (block == nullptr || !block->getDocument()) {
        return std::nullopt;
    }
    const std::shared_ptr<Document>& document = block->getDocument();
    const int caret = block->getCaretPos();
    const int paragraph = document->getParagraphIndexByCharIndex(caret);
    const int start = document->getParaStartPosition(paragraph);
    // A person mark opening the paragraph is left out of the offset, so the caret keeps its place
    // in the words if the mark comes or goes. Caret 57 in a paragraph starting at 50 with a mark
    // is stored as 6.
    const int mark =
        document->getDocType() == TEXT_DOC_TYPE && document->isPersonCharAt(start) ? 1 : 0;
    return RelativeCaretPos{document.get(), paragraph, caret - start - mark};
}

bool Editor::setRelativeCaretPos(RelativeCaretPos& pos)
{
    // The stored document is a plain pointer, so it must still be alive when the position is
    // restored.
    if (pos.document == nullptr) {
        return false;
    }
    const int start = pos.document->getParaStartPosition(pos.paragraph);
    if (start < 0) {
        // The paragraph is gone: the end of the document.
        setCaretPosition(-1, pos.document, false);
        return true;
    }
    // The mark is looked up anew: the stored 6 with a start of 50 gives 57 with a mark and 56
    // without one.
    const int mark =
        pos.document->getDocType() == TEXT_DOC_TYPE && pos.document->isPersonCharAt(start) ? 1 : 0;
    // A caret that stood before the mark has offset -1; if the mark is gone, the maximum keeps it
    // from slipping into the paragraph before.
    setCaretPosition(std::max(start, start + pos.offset + mark), pos.document, false);
    return true;
}
