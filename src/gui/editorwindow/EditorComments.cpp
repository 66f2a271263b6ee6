// Comment creation, the copy variants, memos of AI comments, memo deletion by icon, the
// code-assignment pop-up's place and the quote policies.
#include "gui/editorwindow/Editor.h"

#include "clipboard/ClipboardModel.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "data/AIComment.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/TypeFilter.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editor/QuotePolicies.h"
#include "gui/editorwindow/CodeAssignmentDlg.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "gui/editorwindow/VisibleComments.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "utils/Definitions.h"

#include <wx/frame.h>

namespace {

constexpr int kCommentsTextDocType = 1;
constexpr int kCommentsMemoDocType = 2;
constexpr int kPopupGapBelowCaret = 13;
constexpr int kPopupGapAboveCaret = 28;

// Gives 0 for a null block or one without a document. That matches neither type constant above, so
// callers can compare the result without a null check.
int docTypeOfBlock(const Block* block)
{
    return block != nullptr && block->getDocument() ? block->getDocument()->getDocType() : 0;
}

}  // namespace

// ---- Comments ----

void Editor::createComment()
{
    // What follows relies on this check: the passage and its document are dereferenced without a
    // further test.
    if (!canCreateMemo()) {
        return;
    }
    const std::shared_ptr<Document> document = m_passageHandler->getPassage()->getDocument();
    // A passage that ends inside a letter gets the comment of the whole letter, as it is shown.
    const Range handled = document->getWholeClusters(m_passageHandler->getRange());
    int start = handled.getStart();
    int end = handled.getEnd();
    // Trims invisible positions from both ends; `end` is exclusive, hence the test of `end - 1`.
    // If 10 to 20 has invisible positions 10, 11 and 19, it becomes 12 to 19, passed on as start
    // 12 and length 7. A range with nothing visible shrinks to empty and gets no comment.
    while (start < end && document->isInvisiblePosition(start)) {
        ++start;
    }
    while (end > start && document->isInvisiblePosition(end - 1)) {
        --end;
    }
    if (end <= start) {
        return;
    }
    const std::shared_ptr<Comment> comment =
        PassageCommand::executeNewComment(document, Range(start, end - start));
    if (!comment) {
        return;
    }
    // The command returns only the comment, so its memo is taken from the registry as the most
    // recent document. The `hasMemo` test rejects a recent document that belongs to something
    // else.
    const auto memo = std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
    if (!memo || !comment->hasMemo(memo)) {
        return;
    }
    // Remembered before any block is made: `addText` asks `isLocallyCreatedMemo` when it decides
    // whether a memo in a result list leads a group of its own.
    rememberLocallyCreatedMemo(memo);
    if ((m_editorStyle & STYLE_RESULT_LIST) != 0) {
        insertLocallyCreatedMemoBlock(memo, false);
    } else {
        buildMemoBlocksFor(comment.get(), m_firstBlock);
    }
    renderAll(true, "");
    // The caret goes to the start of the new memo, so that typing continues there. If the memo got
    // no block in this editor, caret and focus stay as they were.
    if (Block* first = Block::findFirstBlockForDoc(m_firstBlock, memo.get()); first != nullptr) {
        clearCaretMarks();
        first->setCaret(0, false);
        m_caretMovedByUser = false;
        m_goalCaretRect = NULL_RECT;
        m_commentsDirty = true;
        SetFocus();
        writeBuffer();
        scrollToCaret();
    }
}

void Editor::toggleMemoAtCaret()
{
    // With a selection, every path of this branch returns, so existing memos are toggled only when
    // nothing is selected.
    if (hasSelections()) {
        // The memo is the selection's, whichever way it was made; where none can be made the
        // status line says why, so that the memo typed next does not replace the selection.
        if (!m_passageHandler->isPassageSet()) {
            selectCurrentSelection();
        }
        if (!canCreateMemo()) {
            sayWhyNoMemo();
            return;
        }
        // `createComment` reads its range from the passage handler, so the selections are cleared
        // only after it.
        createComment();
        clearSelections();
        resetPlayRange();
        Refresh(true);
        return;
    }
    Block* caretBlock = getBlockWithCaret();
    if (caretBlock == nullptr) {
        return;
    }
    bool toggled = false;
    if (docTypeOfBlock(caretBlock) == kCommentsTextDocType) {
        // The caret stands between two characters, so the one after it is tried first and then the
        // one before. For a passage over 5 to 9 and a caret at 10, position 10 misses and 9 hits.
        // The short circuit keeps a successful first toggle from being followed by a second.
        const int position = caretBlock->getCaretPos();
        toggled = toggleMemo(caretBlock->getDocument(), position) ||
                  toggleMemo(caretBlock->getDocument(), position - 1);
    } else if (docTypeOfBlock(caretBlock) == kCommentsMemoDocType) {
        // From inside a memo, the toggle applies to the last position of the text block before it:
        // a block ending at 40 is asked about position 39.
        Block* text = caretBlock->getPrevBlock(kCommentsTextDocType);
        toggled = text != nullptr && toggleMemo(text->getDocument(), text->getEnd() - 1);
    }
    if (!toggled && (m_editorStyle & STYLE_CREATE_MEMOS) != 0) {
        sayInStatusLine("MEMO_NO_PASSAGE_STATUS");
    }
    Refresh(true);
}

void Editor::cut()
{
    // The text is deleted only once the copy has succeeded; a failed copy leaves the document
    // untouched and sends no notification.
    if (!copySelectionsToClipboard(SelectionCopyType::COPY_WITHOUT_REFERENCE)) {
        return;
    }
    deleteTextInSelections();
    notifyEditorAction(EditorAction::EDITOR_TYPING);
}

void Editor::copyWithoutReference()
{
    // Unlike in `cut`, the result of the copy is not looked at here: nothing is deleted, and the
    // notification goes out either way.
    copySelectionsToClipboard(SelectionCopyType::COPY_WITHOUT_REFERENCE);
    notifyEditorAction(EditorAction::EDITOR_TYPING);
}

void Editor::copyOnlyReference()
{
    copySelectionsToClipboard(SelectionCopyType::COPY_REFERENCE_ONLY);
    notifyEditorAction(EditorAction::EDITOR_TYPING);
}

void Editor::copyWithReference()
{
    copySelectionsToClipboard(SelectionCopyType::COPY_WITH_REFERENCE);
    notifyEditorAction(EditorAction::EDITOR_TYPING);
}

// ---- Memos of AI comments and deletion by icon ----

bool Editor::createMemoForAIComment(Block* block)
{
    if (block == nullptr || !AIImpulsQuotePolicy::allowsMemo(block->getDocument())) {
        return false;
    }
    // The block's document has to be a memo whose owner is a comment that still exists. The owner
    // is held weakly, so `lock` can give null, which ends the attempt before anything is changed.
    const auto impulse = std::dynamic_pointer_cast<Memo>(block->getDocument());
    const auto comment =
        impulse ? std::dynamic_pointer_cast<Comment>(impulse->getOwner().lock()) : nullptr;
    if (!comment) {
        return false;
    }
    // The view's top, to keep it where it is.
    Block* topBlock = nullptr;
    wxRect topRect;
    const int offset = getCaretForClick(wxPoint(0, 0), topBlock, topRect);
    Document* topDocument = topBlock != nullptr ? topBlock->getDocument().get() : nullptr;
    // The top is kept as a document position and a distance, not as a block, because the block
    // chain changes before it is used. A block starting at 200 with offset 15 gives 215; a
    // negative offset counts as 0. With the view scrolled to 1000 and the row at 990, the distance
    // is 10.
    const int topPosition = topBlock != nullptr ? topBlock->getStart() + std::max(0, offset) : 0;
    const int topDistance = topBlock != nullptr ? getScrollPosition() - topRect.y : 0;

    const int index = comment->indexOfMemo(impulse);
    // The new memo goes right behind the AI comment's memo: index 2 leads to 3. A memo not found
    // in the comment passes -1 on.
    DocumentCommand::createNewMemoCommand(comment, index < 0 ? -1 : index + 1)->execute();
    const auto memo = std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
    if (!memo || !comment->hasMemo(memo)) {
        return false;
    }
    rememberLocallyCreatedMemo(memo);
    if ((m_editorStyle & STYLE_RESULT_LIST) != 0) {
        insertLocallyCreatedMemoBlock(memo, false);
        // `renderAll(true, ...)` lays out dirty blocks only, so the blocks of the AI comment are
        // marked to be laid out again along with the new memo.
        for (Block* b = m_firstBlock; b != nullptr; b = b->getNextBlock()) {
            if (b->getDocument() == impulse) {
                b->setDirty(true);
            }
        }
    } else {
        syncMemoBlocks(comment);
    }
    renderAll(true, "");
    writeBuffer();
    Block* first = Block::findFirstBlockForDoc(m_firstBlock, memo.get());
    if (first != nullptr) {
        clearCaretMarks();
        first->setCaret(0, false);
        m_caretMovedByUser = false;
    }
    m_goalCaretRect = NULL_RECT;
    m_commentsDirty = true;
    m_memoDeleteTargetsDirty = true;
    SetFocus();
    if (topDocument != nullptr) {
        scrollForwardToCaret(m_firstBlock, topPosition, topDocument, topDistance,
                             ScrollBar::SCROLL_PLAIN);
    }
    // Runs after the old view is restored, since the visible bottom depends on that scroll
    // position, and after the render, which gives the new block its top and height. A block at 900
    // with height 80 ends at 980; with the view at 300 and 600 high, the visible bottom is 900, so
    // the view scrolls on to 980 plus the margin.
    if ((m_editorStyle & STYLE_RESULT_LIST) == 0 && first != nullptr) {
        const Styles* styles = getStyles();
        const int bottom = getBlockContentTop(first) + first->getSize().GetHeight();
        const int visibleBottom = getScrollPosition() + GetClientSize().GetHeight();
        if (bottom > visibleBottom) {
            const int marginBottom = styles != nullptr ? styles->getScaledMarginBottom() : 0;
            m_scrollBar->setScrollPosition(bottom + marginBottom, ScrollBar::SCROLL_TO_END);
        }
    }
    return true;
}

bool Editor::deleteMemoFromIcon(const wxPoint& point)
{
    calcVisibleMemoDeleteTargets();
    const std::optional<MemoDeleteTarget> target = getMemoDeleteTargetOn(point);
    // A target can be found for a point outside its icon; only a hit on the icon itself deletes.
    if (!target || !target->icon.Contains(point)) {
        return false;
    }
    // The target holds the memo weakly. This shared pointer keeps it alive while the delete
    // command runs.
    const std::shared_ptr<Memo> memo = target->memo.lock();
    if (!canDeleteMemoFromIcon(memo)) {
        return false;
    }
    if (m_codeAssignmentDlg && m_codeAssignmentDlg->IsShown()) {
        m_codeAssignmentDlg->close();
    }
    clearMemoHover();
    const auto comment = std::dynamic_pointer_cast<Comment>(memo->getOwner().lock());
    // A comment is not left without memos: deleting its only one deletes the comment, while with
    // two or more just this memo goes. A memo whose owner is no comment is deleted as a plain
    // document.
    if (comment && comment->getMemos(TypeFilter<Memo>()).size() <= 1) {
        PassageCommand::executeDeleteComment(comment);
    } else {
        DocumentCommand::createDeleteDocumentCommand(memo)->execute();
    }
    m_commentsDirty = true;
    m_memoDeleteTargetsDirty = true;
    renderAll(true, "");
    // Rebuilds the set of document ids from the blocks still in the chain, so the id of a memo
    // that has left it disappears.
    updateDocIDs();
    m_scrollBar->refreshWithAutoscroll();
    Refresh(true);
    return true;
}

// ---- Code-assignment pop-up ----

wxPoint Editor::computeCodeAssignmentDlgPos(const wxSize& popupSize, int passageCount) const
{
    const wxPoint screen = GetScreenPosition();
    // One underline row (the scaled mark height) per passage under the caret.
    const int step = *m_markHeight * passageCount;
    int x = screen.x + m_caretRect.x - popupSize.GetWidth() / 2;
    int y = screen.y + m_caretRect.y + m_caretRect.height + step + kPopupGapBelowCaret;
    const wxWindow* frame = GetParent();
    // Climbs to the nearest enclosing frame. Without one, the position is returned unclamped.
    while (frame != nullptr && dynamic_cast<const wxFrame*>(frame) == nullptr) {
        frame = frame->GetParent();
    }
    if (frame != nullptr) {
        const wxRect bounds = frame->GetScreenRect();
        // The right edge is handled before the left, so a pop-up wider than the frame keeps its
        // left edge inside. With the frame's right at 1000 and a width of 300, an x of 800 becomes
        // 699.
        if (x + popupSize.GetWidth() > bounds.GetRight() - 1) {
            x = bounds.GetRight() - 1 - popupSize.GetWidth();
        }
        if (x < bounds.x) {
            x = bounds.x;
        }
        if (y + popupSize.GetHeight() > bounds.GetBottom() - 1) {
            // Taking off the step and the caret height leaves the caret's top plus 13; the gap of
            // 28 then puts the pop-up's bottom 15 above the caret. For a caret at 700 with height
            // 20 and step 12, y is 745, and a pop-up 200 high moves to 485, ending at 685.
            const int above =
                y - step - m_caretRect.height - popupSize.GetHeight() - kPopupGapAboveCaret;
            // Where the place above would have a negative y, the pop-up stays below the caret,
            // even past the frame's bottom.
            if (above >= 0) {
                y = above;
            }
        }
    }
    return {x, y};
}

void Editor::setCodeAssignmentDlgPos() const
{
    if (!m_codeAssignmentDlg) {
        return;
    }
    m_codeAssignmentDlg->SetPosition(computeCodeAssignmentDlgPos(
        m_codeAssignmentDlg->GetSize(), static_cast<int>(m_hoveredPassages.size())));
}

void Editor::setAiImpulseCreationEnabled(bool enabled)
{
    m_aiImpulseCreationEnabled = enabled;
    // The panel is updated after the flag is stored, so that it can meet the new value.
    m_selectionOptionPanel->update();
}

void Editor::setAiDialogCreationEnabled(bool enabled)
{
    m_aiDialogCreationEnabled = enabled;
    m_selectionOptionPanel->update();
}

// ---- Quote policies ----

std::shared_ptr<QuotePolicy> Editor::createTextViewQuotePolicy(bool followUp)
{
    return std::make_shared<CompositeQuotePolicy>(std::vector<std::shared_ptr<QuotePolicy>>{
        std::make_shared<AIImpulsQuotePolicy>(followUp, true),
        std::make_shared<DefaultQuotePolicy>()});
}

std::shared_ptr<QuotePolicy> Editor::createDefaultQuotePolicy()
{
    // The same two policies in the same order as for the text view, but with both flags fixed,
    // where the text view takes the first from its caller.
    return std::make_shared<CompositeQuotePolicy>(std::vector<std::shared_ptr<QuotePolicy>>{
        std::make_shared<AIImpulsQuotePolicy>(true, false),
        std::make_shared<DefaultQuotePolicy>()});
}

// ---- Click targets ----

bool Editor::toggleCommentAt(const wxPoint& point)
{
    // The markers are brought up to date before the hit test, because a render or a change of the
    // chain marks them stale.
    calcVisibleComments();
    const CommentMarker marker = m_visibleComments->getCommentMarkerOn(point);
    if (marker.isEmpty()) {
        return false;
    }
    toggleMemo(marker.getBlock(), marker.getComments(), true);
    return true;
}

bool Editor::clickFollowUpAt(const wxPoint& point)
{
    Block* block = getFollowUpBlockOn(point);
    // True only when a memo was really created; otherwise `handleMemoClick` goes on to try the
    // comment markers.
    return block != nullptr && createMemoForAIComment(block);
}

bool Editor::handleMemoClick(const wxPoint& point)
{
    // The handlers run in this order and stop at the first that succeeds, so one click has at most
    // one effect. When none does, the caret is left alone and the caller learns that the click is
    // still unhandled.
    if (!deleteMemoFromIcon(point) && !clickFollowUpAt(point) && !toggleCommentAt(point)) {
        return false;
    }
    showCaret(true);
    m_caretTimer.Start(CARET_BLINK_MS);
    Refresh(true);
    return true;
}

bool Editor::isMemoClickTarget(const wxPoint& point)
{
    // Only tests the point and changes no memo: a comment marker counts, and so does a delete
    // icon, but not the rest of a delete target's area.
    calcVisibleComments();
    if (!m_visibleComments->getCommentMarkerOn(point).isEmpty()) {
        return true;
    }
    const std::optional<MemoDeleteTarget> target = getMemoDeleteTargetOn(point);
    return target && target->icon.Contains(point);
}
