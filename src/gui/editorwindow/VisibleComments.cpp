#include "gui/editorwindow/VisibleComments.h"

#include "data/Comment.h"
#include "data/Memo.h"
#include "data/TypeFilter.h"
#include "gui/editor/Block.h"
#include "gui/images/ImageResources.h"

#include <algorithm>

namespace {

constexpr int kMarkerMemoDocType = 2;
constexpr int kMarkerHoverOpacity = 70;
constexpr int kMarkerPlainOpacity = 50;

bool sameCommentId(const std::shared_ptr<Comment>& a, const std::shared_ptr<Comment>& b)
{
    return a && b && a->getId() == b->getId();
}

bool showsMemoDocument(const Block* block)
{
    return block != nullptr && block->getDocument() &&
           block->getDocument()->getDocType() == kMarkerMemoDocType;
}

}  // namespace

CommentMarker::CommentMarker(const wxRect& rect, Block* block,
                             std::vector<std::shared_ptr<Comment>> comments, bool memosShown)
    : m_rect(rect), m_block(block), m_comments(std::move(comments)), m_memosShown(memosShown)
{
}

bool CommentMarker::isEmpty() const
{
    return m_block == nullptr || m_comments.empty();
}

bool CommentMarker::contains(const std::shared_ptr<Comment>& comment) const
{
    return std::any_of(m_comments.begin(), m_comments.end(),
                       [&](const auto& held) { return sameCommentId(held, comment); });
}

void CommentMarker::addComment(const std::shared_ptr<Comment>& comment, bool memosShown)
{
    m_memosShown = m_memosShown && memosShown;
    if (comment && !contains(comment)) {
        m_comments.push_back(comment);
    }
}

void CommentMarker::removeComment(const std::shared_ptr<Comment>& comment)
{
    std::erase_if(m_comments, [&](const auto& held) { return sameCommentId(held, comment); });
}

void VisibleComments::addComment(const wxPoint& point, Block* block,
                                 const std::shared_ptr<Comment>& comment, bool memosShown)
{
    if (!comment) {
        return;
    }
    CommentMarker* holder = nullptr;
    CommentMarker* lineMarker = nullptr;
    for (CommentMarker& marker : m_markers) {
        if (holder == nullptr && marker.contains(comment)) {
            holder = &marker;
        }
        if (lineMarker == nullptr && marker.getBlock() == block && marker.getRect().y == point.y) {
            lineMarker = &marker;
        }
    }
    const auto appendNew = [&] {
        m_markers.emplace_back(wxRect(point.x, point.y, m_size, m_size), block,
                               std::vector<std::shared_ptr<Comment>>{comment}, memosShown);
    };
    if (holder == nullptr && lineMarker == nullptr) {
        appendNew();
    } else if (lineMarker == nullptr) {
        // The comment moves to the higher of its places.
        if (holder->getRect().y > point.y) {
            const std::size_t holderIndex = static_cast<std::size_t>(holder - m_markers.data());
            appendNew();
            m_markers[holderIndex].removeComment(comment);
        }
    } else if (holder == nullptr) {
        lineMarker->addComment(comment, memosShown);
    } else if (holder != lineMarker && lineMarker->getRect().y < holder->getRect().y) {
        lineMarker->addComment(comment, memosShown);
        holder->removeComment(comment);
    }
}

CommentMarker VisibleComments::getCommentMarkerOn(const wxPoint& point) const
{
    for (const CommentMarker& marker : m_markers) {
        if (marker.getRect().Contains(point)) {
            return marker;
        }
    }
    return {};
}

bool VisibleComments::isCommentMarkerSet(const std::shared_ptr<Comment>& comment) const
{
    return std::any_of(m_markers.begin(), m_markers.end(),
                       [&](const CommentMarker& marker) { return marker.contains(comment); });
}

void VisibleComments::draw(ScopeId /*id*/)
{
    for (const CommentMarker& marker : m_markers) {
        const wxRect background(marker.getRect().x, marker.getRect().y,
                                static_cast<int>(m_size * ICON_WIDTH_SHARE), m_size);
        const bool hovered = background.Contains(m_mouse);
        drawRectangle(background, m_background, m_background);
        drawBitmap(marker.isMemosShown() ? ImageResources::MEMO_GREY
                                         : ImageResources::MEMO_GREY_OUTLINE,
                   wxSize(-1, m_size), hovered ? kMarkerHoverOpacity : kMarkerPlainOpacity,
                   background.GetTopLeft());
    }
}

bool VisibleComments::isMemoVisible(Comment* comment, Block* block)
{
    if (comment == nullptr) {
        return false;
    }
    int end = comment->getEnd();
    Block* last = Block::findLastBlockOfPassage(block, comment, end);
    if (last == nullptr) {
        return false;
    }
    const Memoable::MemoList memos = comment->getMemos(TypeFilter<Memo>());
    if (memos.empty()) {
        return false;
    }
    for (const std::shared_ptr<Memo>& memo : memos) {
        Block* first = nullptr;
        for (Block* b = last->getNextBlock(); showsMemoDocument(b); b = b->getNextBlock()) {
            if (b->getDocument().get() == memo.get()) {
                first = b;
                break;
            }
        }
        if (first == nullptr || first->getStart() != 0) {
            return false;
        }
        Block* lastOfMemo = Block::findLastBlockForDoc(first, memo.get(), true);
        if (lastOfMemo == nullptr || lastOfMemo->getEnd() < memo->getContentLength()) {
            return false;
        }
    }
    return true;
}

Block* VisibleComments::getSplitBlock(int& position, Block* block)
{
    if (block == nullptr) {
        return nullptr;
    }
    Block* result = block;
    if (block->getEnd() < position) {
        for (Block* next = result->getNextBlockForSameDoc();
             next != nullptr && next->getStart() < position;
             next = result->getNextBlockForSameDoc()) {
            result = next;
            if (result->getEnd() >= position) {
                break;
            }
        }
        if (result->getStart() == result->getEnd()) {
            if (Block* previous = result->getPrevBlockForSameDoc(); previous != nullptr) {
                result = previous;
            }
        }
    }
    if (position > result->getEnd()) {
        position = result->getEnd();
    }
    return result;
}
