// The keyboard moves of the caret: steps, lines, paragraphs, pages and the editor's ends. Shift
// extends the selection from the anchor to the caret; any other move clears the selections.
#include "data/Document.h"
#include "data/Selection.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorInternals.h"

#include <wx/event.h>

#include <algorithm>

namespace {

}  // namespace

void Editor::prepareKeyboardMove(const wxKeyEvent& event)
{
    // Typed text goes in first, so that the move starts from the caret after it.
    writeBuffer();
    if (event.ShiftDown()) {
        preprocessSelection();
    } else {
        clearSelections();
        resetPlayRange();
    }
}

void Editor::finishKeyboardMove(const wxKeyEvent& event)
{
    m_caretMovedByUser = true;
    if (!event.ShiftDown()) {
        return;
    }
    if (Block* block = getBlockWithCaret(); block != nullptr) {
        // The range ends where the caret shows, at the end of a line too.
        const bool atLineEnd = block->isCaretAtLineEnd();
        const int caret = block->getCaretPos();
        selectContent(m_anchorBlock, m_anchorPos, block, caret);
        if (atLineEnd) {
            showCaretAtLineEnd(getBlockWithCaret(), caret);
        }
    }
}

void Editor::moveCaret(const wxKeyEvent& event, wxDirection direction)
{
    const MoveStart start = startOfMove();
    // Ctrl (GTK) and Alt (macOS Option) step by word or paragraph.
    const bool large = event.AltDown() || event.ControlDown();
    // A plain Right collapses the selection at the caret to its end, wherever the caret stands
    // in it (a search hit puts it at the start).
    const std::shared_ptr<Selection> collapsed =
        direction == wxRIGHT && !large && !event.ShiftDown() ? selectionAtCaret() : nullptr;
    prepareKeyboardMove(event);
    if (collapsed) {
        setCaretPosition(collapsed->getStart() + collapsed->getRange().getLength(),
                         collapsed->getDocument().get(), true);
        finishKeyboardMove(event);
        refreshAfterMove(start);
        return;
    }
    switch (direction) {
    case wxLEFT:
        moveCaretLeft(large, event.ShiftDown());
        break;
    case wxRIGHT:
        moveCaretRight(large, event.ShiftDown());
        break;
    case wxUP:
        large ? moveCaretToPrevPara(false, false) : moveCaretUp(false, false);
        break;
    case wxDOWN:
        large ? moveCaretToNextPara(false, false) : moveCaretDown(false, false);
        break;
    default:
        break;
    }
    finishKeyboardMove(event);
    refreshAfterMove(start);
}

std::shared_ptr<Selection> Editor::selectionAtCaret() const
{
    const Block* block = getBlockWithCaret();
    if (block == nullptr) {
        return nullptr;
    }
    const int caret = block->getCaretPos();
    for (const std::shared_ptr<Selection>& selection : m_selections) {
        if (selection->getDocument() == block->getDocument() && selection->getStart() <= caret &&
            caret <= selection->getStart() + selection->getRange().getLength()) {
            return selection;
        }
    }
    return nullptr;
}

void Editor::moveCaretToNextPara(bool sameDocument, bool sameKind)
{
    Block* block = getBlockWithCaret();
    if (block == nullptr) {
        return;
    }
    Block* target = block->getNextParaForNavigation(sameKind, docTypeOf(block), block,
                                                    sameDocument ? block->getDocument() : nullptr);
    if (target == nullptr) {
        target = block;
    }
    target->setCaret(target->getStart(), false);
    notifyEditorAction(EditorAction::CARET_MOVED_BY_USR);
    m_caretMovedByUser = true;
    scrollToCaret();
}

void Editor::moveCaretToPrevPara(bool sameDocument, bool sameKind)
{
    Block* block = getBlockWithCaret();
    if (block == nullptr) {
        return;
    }
    Block* target = block->getPrevParaForNavigation(sameKind, docTypeOf(block),
                                                    sameDocument ? block->getDocument() : nullptr);
    if (target == nullptr) {
        target = block;
    }
    target->setCaret(target->getStart(), false);
    notifyEditorAction(EditorAction::CARET_MOVED_BY_USR);
    m_caretMovedByUser = true;
    scrollToCaret();
}

void Editor::moveCaretToBeginOfLine(const wxKeyEvent& event)
{
    moveCaretWithinLine(event, false);
}

void Editor::moveCaretToEndOfLine(const wxKeyEvent& event)
{
    moveCaretWithinLine(event, true);
}

void Editor::moveCaretWithinLine(const wxKeyEvent& event, bool toEnd)
{
    const MoveStart start = startOfMove();
    writeBuffer();
    Block* block = getBlockWithCaret();
    if (block == nullptr) {
        return;
    }
    const int caret = block->getCaretPos();
    // The line the caret shows in: where a line cut inside a word ends, the next one begins.
    const bool atLineEnd = block->isCaretAtLineEnd();
    int target = block->getStart() + (toEnd ? block->getLineEndOf(caret, atLineEnd)
                                            : block->getLineStartOf(caret, atLineEnd));
    // A wrapped line ends before the blank that wraps it.
    if (toEnd && target < block->getEnd() && target > caret && block->getDocument() &&
        block->getDocument()->isInvisiblePosition(target - 1)) {
        --target;
    }
    if (target != caret) {
        prepareKeyboardMove(event);
        block->setCaret(target, event.ShiftDown());
        if (toEnd) {
            // After the last character of a line cut inside a word: shown at that line's end.
            showCaretAtLineEnd(block, target);
        }
        notifyEditorAction(EditorAction::CARET_MOVED_BY_USR);
        finishKeyboardMove(event);
    }
    refreshAfterMove(start);
}

void Editor::moveCaretToBeginOfEditor(const wxKeyEvent& event)
{
    if (m_firstBlock == nullptr) {
        return;
    }
    prepareKeyboardMove(event);
    Document* document = m_firstBlock->getDocument().get();
    const int placed = setCaretPosition(m_firstBlock->getStart(), document, true);
    finishKeyboardMove(event);
    scrollForwardToCaret(m_firstBlock, placed, document, 0,
                         ScrollBar::SCROLL_PLAIN | ScrollBar::SCROLL_IF_OUTSIDE);
    Refresh(true);
}

void Editor::moveCaretToEndOfEditor(const wxKeyEvent& event)
{
    Block* last = Block::getLastBlock(m_firstBlock);
    if (last == nullptr) {
        return;
    }
    prepareKeyboardMove(event);
    // Where the end lies is known only once every block above it is laid out.
    completeLayout();
    last = Block::getLastBlock(m_firstBlock);
    Document* document = last->getDocument().get();
    last->setCaret(last->getEnd(), false);
    notifyEditorAction(EditorAction::CARET_MOVED_BY_USR);
    finishKeyboardMove(event);
    scrollForwardToCaret(m_firstBlock, last->getEnd(), document, 0,
                         ScrollBar::SCROLL_TO_END | ScrollBar::SCROLL_IF_OUTSIDE);
    Refresh(true);
}

void Editor::moveCaretPageUp(const wxKeyEvent& event)
{
    movePage(event, true);
}

void Editor::moveCaretPageDown(const wxKeyEvent& event)
{
    movePage(event, false);
}

void Editor::movePage(const wxKeyEvent& event, bool up)
{
    writeBuffer();
    Block* block = getBlockWithCaret();
    if (block == nullptr) {
        return;
    }
    const bool shift = event.ShiftDown();
    const wxPoint origin = getBlockPos(block);
    const wxRect caret = block->getCaretRect();
    const int viewHeight = m_viewRect.height;
    Block* target = nullptr;
    int position = -1;
    if (!up && m_viewRect.y + viewHeight >= m_contentHeight) {
        // The view shows the end already: to the end of the last document.
        prepareKeyboardMove(event);
        Block* last = Block::getLastBlock(m_firstBlock);
        position = setCaretPosition(-1, last->getDocument().get(), true);
        finishKeyboardMove(event);
        target = getBlockWithCaret();
    } else {
        const int blockLeft = m_viewRect.x + m_viewRect.width - block->getSize().GetWidth();
        const int bottom = origin.y + caret.y + caret.height - 1;
        const int y = std::max(0, up ? bottom - viewHeight : bottom + viewHeight);
        wxRect rect;
        const int offset =
            getCaretForClick(wxPoint(caret.x + blockLeft, y - m_viewRect.y), target, rect);
        if (target != nullptr && offset >= 0) {
            prepareKeyboardMove(event);
            position = target->getStart() + offset;
            const int kind = docTypeOf(block);
            if (shift && docTypeOf(target) != kind) {
                // A Shift page move stays among blocks of the caret's kind.
                Block* same = up ? target->getPrevBlock(kind) : target->getNextBlock(kind);
                if (same != nullptr) {
                    position = std::min(same->getEnd(), same->getStart() + block->getCaretPos() -
                                                            block->getStart());
                    target = same;
                } else {
                    position = target->getEnd();
                }
            }
            target->setCaret(position, false);
            if (position == target->getStart() + offset) {
                showClickedLineEnd(target, offset, rect);
            }
            notifyEditorAction(EditorAction::CARET_MOVED_BY_USR);
            finishKeyboardMove(event);
        }
    }
    if (target != nullptr && position >= 0) {
        scrollForwardToCaret(m_firstBlock, position, target->getDocument().get(), 0,
                             shift ? ScrollBar::SCROLL_CENTER : ScrollBar::SCROLL_PLAIN);
    }
    Refresh(true);
}
