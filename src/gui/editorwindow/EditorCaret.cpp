// The editor's caret and scrolling.
#include "gui/editorwindow/Editor.h"

#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"

DocPos Editor::getCaretPosition()
{
    return DocPos::NULL_POS;
}

Block* Editor::getBlockWithCaret() const
{
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        if (block->hasCaret()) {
            return block;
        }
    }
    return nullptr;
}

bool Editor::isCaretActive() const
{
    return getBlockWithCaret() != nullptr;
}

void Editor::setCaretOnBlock(Block* /*block*/, int /*position*/, bool /*byUser*/, bool /*search*/)
{
}

int Editor::setCaretPosition(int position, Document* /*document*/, bool /*byUser*/)
{
    return position;
}

void Editor::initCaretPosition()
{
}

void Editor::setCaretPositionAndScroll(int /*position*/, Document* /*document*/, int /*flags*/)
{
}

void Editor::scrollForwardToCaret(Block* /*from*/, int /*position*/, Document* /*document*/,
                                  int /*offset*/, int /*flags*/)
{
}

void Editor::scrollToCaret()
{
}

void Editor::scrollToCaret(int /*position*/, Document* /*document*/, int /*offset*/, int /*flags*/)
{
}

void Editor::scrollToCaret(const ScrollPos& /*pos*/, int /*flags*/)
{
}

void Editor::scrollTo(int position, int flags)
{
    m_scrollBar->setScrollPosition(position, flags);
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
    return {};
}

Editor::ScrollPos Editor::getScrollPos(bool /*keepMemo*/)
{
    return {};
}

wxRect Editor::getBlockRect(Block* /*block*/)
{
    return {};
}

wxPoint Editor::getBlockPos(Block* /*block*/)
{
    return {};
}

Block* Editor::getBlockOnPoint(const wxPoint& /*point*/, wxPoint* /*origin*/)
{
    return nullptr;
}

int Editor::getCaretForClick(const wxPoint& /*point*/, Block*& block, wxRect& /*rect*/)
{
    block = nullptr;
    return -1;
}

wxPoint Editor::getPositionWithLineOffset(const wxPoint& point)
{
    return point;
}

void Editor::moveCaretLeft(bool /*byWord*/, bool /*search*/)
{
}
void Editor::moveCaretRight(bool /*byWord*/, bool /*search*/)
{
}
void Editor::moveCaretUp(bool /*sameDocument*/, bool /*sameKind*/)
{
}
void Editor::moveCaretDown(bool /*sameDocument*/, bool /*sameKind*/)
{
}

std::optional<Editor::RelativeCaretPos> Editor::getRelativeCaretPos()
{
    return std::nullopt;
}

bool Editor::setRelativeCaretPos(RelativeCaretPos& pos)
{
    return pos.document != nullptr;
}
