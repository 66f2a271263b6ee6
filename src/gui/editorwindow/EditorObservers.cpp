#include "commands/CommandEvent.h"
#include "commands/CommandRegistry.h"
#include "commands/ContextCommand.h"
#include "data/Code.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/Passage.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editor/QuotePolicy.h"
#include "gui/editorwindow/CodeAssignmentDlg.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorInternals.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "gui/editorwindow/TextEditFollowing.h"
#include "gui/styles/BaseSizes.h"
#include "utils/TextReplacementMap.h"

#include <wx/wupdlock.h>

#include <algorithm>
#include <climits>

#include <unordered_set>

namespace {

constexpr int CONTEXT_HANDLE_DRAG = 6;
constexpr int CONTEXT_PROJECT_MERGE = 13;
constexpr int CONTEXT_SPEAKER_ASSIGNMENT = 16;
constexpr int CONTEXT_RENAME = 22;
constexpr int SCROLL_IF_HIDDEN = 9;
constexpr int SCROLL_CENTRED_IF_HIDDEN = 10;

bool isAiImpulse(const Document* document)
{
    return document != nullptr && document->matchesType(DataItemType::AI_IMPULS);
}

}  // namespace

// ---- Documents ----

void Editor::afterUpdateDocument(DocumentChangeEvent event)
{
    Document* document = event.getDocument();
    const DocumentProperty property = event.getProperty();
    if (property == DocumentProperty::TITLE || property == DocumentProperty::MEDIA) {
        bool refreshed = false;
        for (Block* block = m_firstBlock; block != nullptr && m_quotePolicy;
             block = block->getNextBlock()) {
            if (block->getQouteRect() != wxRect() &&
                m_quotePolicy->needsRefreshForDocumentChange(block, document)) {
                block->refreshQuote();
                refreshed = true;
            }
        }
        if (refreshed) {
            Refresh(true);
        }
        return;
    }
    if (document != nullptr && state.docIds.count(document->getId()) == 0) {
        return;
    }
    auto eachBlockOf = [this, document](auto&& action) {
        for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
            if (block->getDocument().get() == document) {
                action(block);
            }
        }
    };
    if (event.replacementMap) {
        const TextReplacementMap& map = *event.replacementMap;
        const DocPos caret = getCaretPosition();
        clearSelections();
        resetPlayRange();
        eachBlockOf([&map](Block* block) {
            const int start = map.mapPosition(block->getStart(), false);
            const int end = map.mapPosition(block->getEnd(), true);
            block->setRange(Range(start, std::max(0, end - start)));
            block->setDirty(true);
            block->refreshTimestamp();
        });
        m_commentsDirty = true;
        renderAll(true, "");
        if (caret.getDocument().get() == document) {
            setCaretPosition(map.mapPosition(caret.getPos(), false), document, false);
            scrollToCaret(caret.getPos(), document, 0, SCROLL_IF_HIDDEN);
        }
        return;
    }
    const EditMode mode = event.getMode();
    const Range range = event.getRange();
    if (property == DocumentProperty::TIMESTAMPS && mode == EditMode::REPLACE) {
        eachBlockOf([](Block* block) { block->setDirty(true); });
    } else if (property == DocumentProperty::TIMESTAMPS && mode == EditMode::CHANGE) {
        // One timestamp or a run of them put back at once: the blocks they stand in.
        for (Block* block = findDocumentBlockReaching(document, range.getStart());
             block != nullptr && block->getStart() <= range.getEnd();
             block = block->getNextBlockForSameDoc()) {
            if (block->getRange().intersects(range)) {
                block->setDirty(true);
            }
        }
    } else if (property == DocumentProperty::TIME_OFFSET && mode == EditMode::CHANGE) {
        eachBlockOf([](Block* block) {
            block->setDirty(true);
            block->refreshTimestamp();
        });
    } else if (property == DocumentProperty::TIMESTAMPS && mode == EditMode::MOVE) {
        // Timestamps move with the text around them: blocks after the change keep theirs at the
        // same offsets, so only the blocks at the change are laid out again. A document's blocks
        // follow its text in order: past the change's end none touches it, and without a block
        // at the change nothing looks different.
        // The block of the change was laid out with the changed content already: only a
        // timestamp of its own that moved (one from the change on) makes it look different.
        const int changeStart = std::min(range.getStart(), range.getEnd());
        const auto* text = dynamic_cast<const Text*>(document);
        const auto movedInto = [text, changeStart](const Block* block) {
            if (text == nullptr) {
                return true;
            }
            const auto& timestamps = text->getTimestampsRef();
            const int from = std::max(block->getStart(), changeStart);
            const auto first = std::lower_bound(
                timestamps.begin(), timestamps.end(), from,
                [](const TimestampEntry& entry, int position) { return entry.first < position; });
            return first != timestamps.end() && first->first <= block->getEnd();
        };
        bool marked = false;
        for (Block* block = findDocumentBlockReaching(document, changeStart);
             block != nullptr && block->getStart() <= range.getEnd();
             block = block->getNextBlockForSameDoc()) {
            if (block->getRange().mergeable(range) && movedInto(block)) {
                block->setDirty(true);
                block->refreshTimestamp();
                marked = true;
            }
        }
        if (!marked) {
            return;
        }
    } else if (property == DocumentProperty::STYLES) {
        for (Block* block = findDocumentBlockReaching(document, range.getStart());
             block != nullptr && block->getStart() <= range.getEnd();
             block = block->getNextBlockForSameDoc()) {
            if (block->getRange().intersects(range)) {
                block->setDirty(true);
            }
        }
    } else if (property == DocumentProperty::CONTENT) {
        followContentChange(document, range, mode);
        return;
    } else {
        return;
    }
    renderAll(true, "");
}

void Editor::followContentChange(Document* document, const Range& range, EditMode mode)
{
    const bool removal = mode == EditMode::DELETE;
    const bool aiImpulse = isAiImpulse(document);
    // Selections and the play range are drawn over the text: clearing them needs a whole repaint;
    // otherwise the render repaints the rows it laid out again.
    const bool marked = hasMarksToClear();
    const int scroll = getScrollPosition();
    if (aiImpulse) {
        // The answer streams in while the user works elsewhere: selections follow the text.
        const TextReplacementMap map(
            {removal ? TextReplacementMap::Edit{range, 0}
                     : TextReplacementMap::Edit{Range(range.getStart(), 0), range.getLength()}},
            true);
        std::unordered_set<Selection*> mapped;
        for (auto* list : {&m_selections, &m_selectionSnapshot}) {
            for (const auto& selection : *list) {
                if (selection->getDocument().get() == document &&
                    mapped.insert(selection.get()).second) {
                    selection->mapPositions(map);
                }
            }
        }
    } else {
        clearSelections();
        resetPlayRange();
    }

    const std::shared_ptr<Project> project = getUsedProject();
    const int context = project ? CommandRegistry::getContext(project) : -1;
    const bool callerPlacesCaret =
        context == CONTEXT_SPEAKER_ASSIGNMENT || context == REPLACE_ALL_CONTEXT;
    bool changed = false;
    // Where the edit puts the caret, once the index follows the changed chain (the look-up of
    // its block then starts from the block of the change).
    bool caretAtStart = false;
    bool caretAtEnd = false;
    // Whether the chain kept its blocks and their order: then the index still holds but for the
    // heights of the blocks the edit marks for layout, which the render corrects (and the
    // passage observers of a batched step use it for their row refreshes before).
    const std::uint64_t links = Block::getLinkGeneration();
    // The index, even a stale one, tells the walks over the blocks behind the change which
    // blocks come next.
    const Block::WalkHints* hints = m_indexBlocks.empty() ? &m_previousIndexBlocks : &m_indexBlocks;
    // Blocks ending before the change neither meet nor follow it.
    for (Block* block = findDocumentBlockReaching(document, range.getStart()); block != nullptr;
         block = block->getNextBlockForSameDoc()) {
        if (block->getRange().mergeable(range)) {
            if (removal) {
                Block::narrowBlock(block, range, m_firstBlock, hints);
                caretAtStart = !aiImpulse && !callerPlacesCaret;
            } else {
                Block::extendBlock(block, range, hints);
                caretAtEnd = !aiImpulse;
            }
            changed = true;
            break;
        }
        if (block->getStart() >= range.getEnd()) {
            Block::moveBlocks(block, removal ? -range.getLength() : range.getLength(), hints);
            changed = true;
            break;
        }
    }
    // Text added at a comment's end may belong to it.
    if (range.getStart() > 0) {
        for (Comment* comment :
             PassageRegistry::getComments(document, Range(range.getStart() - 1, 1))) {
            if (comment->getEnd() == range.getStart()) {
                refreshComment(
                    std::dynamic_pointer_cast<Comment>(PassageRegistry::getPassage(comment)));
            }
        }
    }
    m_commentsDirty = true;
    if (!changed) {
        return;
    }
    const bool sameChain = Block::getLinkGeneration() == links;
    if (sameChain) {
        m_memoDeleteTargetsDirty = true;
    } else if (repairBlockIndex()) {
        // Blocks split or joined around the edit: the index follows them there.
        m_commentsDirty = true;
        m_memoDeleteTargetsDirty = true;
    } else {
        invalidateBlockIndex();
    }
    if (caretAtStart) {
        setCaretPosition(range.getStart(), document, false);
    } else if (caretAtEnd) {
        Block* caretBlock = findDocumentBlockReaching(document, range.getEnd());
        if (caretBlock != nullptr && caretBlock->getStart() <= range.getEnd()) {
            // Taking the caret clears it in every other block of the chain.
            caretBlock->setCaret(range.getEnd(), false);
        }
        m_caretMovedByUser = false;
    }
    renderAll(true, "");
    if (!aiImpulse && !callerPlacesCaret && m_renderBatchDepth == 0 && !isCaretInView()) {
        // The command is still running: the scroll bar's immediate repaint of the window would
        // paint a state the rest of the command changes again. The paint follows the command.
        // (Thawing the window repaints all of it, so only when it scrolls.)
        const wxWindowUpdateLocker paintAfterTheCommand(this);
        showCaretOfEdit();
    }
    if (marked || aiImpulse || scroll != getScrollPosition()) {
        Refresh(true);
    }
    if (!aiImpulse) {
        m_followedEdit = {document, range, removal};
    }
}

void Editor::showCaretOfEdit()
{
    scrollToCaret();
    if (isCaretInView() || !m_layoutPending) {
        return;
    }
    // Blocks before the caret wait for their layout (a long text, an answer streaming in above
    // it): the scroll went by the heights they had, so it goes again once they have their own.
    completeLayout();
    scrollToCaret();
    layOutWaitingBlocksInView();
}

void Editor::clearCaretMarks()
{
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        block->resetCaret();
    }
}

void Editor::afterCreateDocument(Document* /*document*/)
{
    // Memo blocks created locally in result lists follow with the memo blocks.
}

void Editor::beforeDeleteDocument(Document* document)
{
    if (hasSelectionIn(document)) {
        clearSelections();
    }
    forgetCollapsedLocalMemo(document);
    if (m_firstBlock == nullptr) {
        return;
    }
    // A document no block shows (a memo of a comment out of view, one the merge takes back)
    // leaves the chain as it is, without a walk over it.
    if (Block::countLiveBlocksOf(document) == 0) {
        state.docIds.erase(document->getId());
        m_commentsDirty = true;
        return;
    }
    m_firstBlock = Block::deleteBlocksForDocument(m_firstBlock, document, nullptr);
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        if (block->getDocument() && block->getDocument()->getDocType() == MEMO_DOC_TYPE) {
            block->setDirty(true);
        }
    }
    invalidateBlockIndex();
    if (m_firstBlock == nullptr) {
        addText(DocumentRegistry::getNullDocument(), 0, 0, false, nullptr);
    }
    m_commentsDirty = true;
    Refresh(true);
    renderAll(true, "");
    updateDocIDs();
}

// ---- Codes ----

void Editor::afterUpdateCode(Code* /*code*/, Code::Property property)
{
    // Underline colours are read from the codes while painting: no layout needed.
    if (property == Code::COLOUR) {
        Refresh(true);
    }
}

void Editor::beforeDeleteCode(Code* code)
{
    if (s_lastCodingCode && s_lastCodingCode.get() == code) {
        s_lastCodingCode.reset();
    }
}

// ---- Passages ----

void Editor::Refresh(bool eraseBackground, const wxRect* rect)
{
    // Anything else that asks for a paint may change what lies under the caret.
    m_blinkRefreshOnly = false;
    if (m_wholeRefreshPending) {
        return;
    }
    if (rect == nullptr) {
        m_wholeRefreshPending = true;
        m_pendingRefreshArea.Clear();
    } else {
        m_pendingRefreshArea.Union(*rect);
    }
    wxWindow::Refresh(eraseBackground, rect);
}

wxRect Editor::blinkRect() const
{
    wxRect caret = m_caretRect;
    caret.Inflate(2, 1);
    return caret;
}

void Editor::refreshCaret()
{
    if (m_caretRect.height <= 0) {
        Refresh(true);
        return;
    }
    const bool nothingPending = !m_wholeRefreshPending && m_pendingRefreshArea.IsEmpty();
    const wxRect caret = blinkRect();
    Refresh(true, &caret);
    m_blinkRefreshOnly = nothingPending;
}

bool Editor::hasMarksToClear() const
{
    return !m_selections.empty() || m_passageHandler->getPassage() ||
           state.playRange.getRange() != Range::NULL_RANGE;
}

Editor::MoveStart Editor::startOfMove() const
{
    return {m_caretRect, getScrollPosition(), hasMarksToClear()};
}

void Editor::refreshAfterMove(const MoveStart& start)
{
    Block* block = getBlockWithCaret();
    const int top = block != nullptr ? getBlockContentTop(block) : -1;
    if (start.marked || hasMarksToClear() || start.scroll != getScrollPosition() || top < 0 ||
        start.caret.height <= 0) {
        Refresh(true);
        return;
    }
    const wxRect caret = block->getCaretRect();
    if (caret == NULL_RECT) {
        Refresh(true);
        return;
    }
    const int width = GetClientSize().GetWidth();
    const wxRect before(0, start.caret.y - 1, width, start.caret.height + 2);
    const wxRect after(0, top + caret.y - m_viewRect.y - 1, width, caret.height + 2);
    Refresh(true, &before);
    Refresh(true, &after);
}

void Editor::refreshRowsOf(const Passage* passage)
{
    if (passage != nullptr) {
        refreshRowsOf(passage, passage->getRange());
    }
}

void Editor::refreshRowsOf(const Passage* passage, const Range& range)
{
    if (passage == nullptr || !passage->getDocument()) {
        return;
    }
    const Document* document = passage->getDocument().get();
    // A document of which the editor shows nothing has no rows here: a text that a merge copies
    // takes its passages without a search of the chain for each.
    if (state.docIds.count(document->getId()) == 0) {
        return;
    }
    // The handles of the active passage reach beyond its rows; after a few passages the walks
    // would cost more than one whole paint.
    const std::shared_ptr<Passage> handled = m_passageHandler->getPassage();
    const bool indexed = !m_indexBlocks.empty() && m_indexBlocks.front() == m_firstBlock;
    if (!indexed || handled.get() == passage || ++m_rowRefreshes > MAX_ROW_REFRESHES) {
        Refresh(true);
        return;
    }
    int top = INT_MAX;
    int bottom = INT_MIN;
    // A document's blocks follow its text in order: past the range's end none touches it.
    for (Block* block = findDocumentBlockReaching(document, range.getStart());
         block != nullptr && block->getStart() <= range.getEnd();
         block = block->getNextBlockForSameDoc()) {
        if (!block->getRange().mergeable(range)) {
            continue;
        }
        const int blockTop = getBlockContentTop(block);
        if (blockTop < 0) {
            Refresh(true);
            return;
        }
        top = std::min(top, blockTop);
        bottom = std::max(bottom, blockTop + block->getSize().GetHeight());
    }
    if (top <= bottom) {
        refreshContentRows(top, bottom);
    }
}

void Editor::refreshContentRows(int top, int bottom)
{
    const wxRect rows(0, top - m_viewRect.y, GetClientSize().GetWidth(), bottom - top);
    wxRect shown = rows.Intersect(wxRect(wxPoint(0, 0), GetClientSize()));
    // The scroll bar shows nothing of the rows: it is repainted when it changes itself.
    if (m_scrollBar != nullptr && m_scrollBar->IsShown()) {
        const wxRect bar = m_scrollBar->GetRect();
        if (bar.GetLeft() > shown.GetLeft() && bar.GetTop() <= shown.GetTop() &&
            bar.GetBottom() >= shown.GetBottom()) {
            shown.SetRight(std::min(shown.GetRight(), bar.GetLeft() - 1));
        }
    }
    if (!shown.IsEmpty()) {
        Refresh(true, &shown);
    }
}

int Editor::usedProjectContext() const
{
    const std::shared_ptr<Project> project = getUsedProject();
    return project ? CommandRegistry::getContext(project) : -1;
}

bool Editor::memoBlocksAwaitMergeEnd() const
{
    // With the memo switch on, the end of a merge builds every memo block anew
    // (`updateShowMemos`): building those of each merged comment on the way, a search of the
    // chain for each, would cost the comments times the text. With it off, only the few memos
    // shown one by one are kept in step on the way.
    return m_showMemos && usedProjectContext() == CONTEXT_PROJECT_MERGE;
}

void Editor::beforeInsertPassage(std::shared_ptr<Passage> passage,
                                 const std::list<std::shared_ptr<Passage>>& merged)
{
    // A handle drag takes the comment away and puts it back: the first put-back with related
    // passages names the range whose memos are to be shown again.
    if (dynamic_cast<Comment*>(passage.get()) != nullptr && !merged.empty() &&
        m_draggedCommentRange == Range::NULL_RANGE && usedProjectContext() == CONTEXT_HANDLE_DRAG) {
        m_draggedCommentRange = passage->getRange();
    }
}

void Editor::afterInsertPassage(Passage* passage)
{
    m_commentsDirty = true;
    refreshRowsOf(passage);
    if (m_quotePolicy) {
        applyQuoteInvalidation(
            m_quotePolicy->determineAffectedBlocksAfterInsertPassage(passage, m_firstBlock));
    }
    if (dynamic_cast<Comment*>(passage) != nullptr && !memoBlocksAwaitMergeEnd()) {
        const auto comment =
            std::dynamic_pointer_cast<Comment>(PassageRegistry::getPassage(passage));
        if (comment) {
            syncMemoBlocks(comment);
            renderAll(true, "");
            if (usedProjectContext() == CONTEXT_HANDLE_DRAG &&
                comment->getRange().intersects(m_draggedCommentRange)) {
                showComments({comment}, false);
            }
        }
    }
    // Underlines and backgrounds are styled while painting; only a speaker range changes the
    // layout (its mark).
    const auto* range = dynamic_cast<const MetaInfoRange*>(passage);
    if (range != nullptr && dynamic_cast<const PersonMetaInfo*>(range->getMetaInfo().get())) {
        markBlocksOfPassageDirty(passage);
    }
}

bool Editor::followsTheEdit(const Passage* passage, const Range& before) const
{
    return passage != nullptr && m_followedEdit.document != nullptr &&
           passage->getDocument().get() == m_followedEdit.document &&
           m_passageHandler->getPassage().get() != passage &&
           rangeFollowsTextEdit(before, passage->getRange(), m_followedEdit.range,
                                m_followedEdit.removal);
}

void Editor::beforeUpdatePassage(PassageEvent event)
{
    Passage* passage = event.getPassage();
    if (passage != nullptr && event.getProperty() == PassageEvent::Property::RANGE &&
        m_followedEdit.document != nullptr &&
        passage->getDocument().get() == m_followedEdit.document) {
        // A passage that follows the edit is told apart by its new range.
        m_rangeChanging = passage;
        m_rangeBefore = passage->getRange();
        return;
    }
    refreshRowsOf(passage);
}

void Editor::afterUpdatePassage(PassageEvent event)
{
    if (event.getPassage() != nullptr && event.getPassage() == m_rangeChanging) {
        m_rangeChanging = nullptr;
        if (!followsTheEdit(event.getPassage(), m_rangeBefore)) {
            refreshRowsOf(event.getPassage(), m_rangeBefore);
            refreshRowsOf(event.getPassage());
        }
    } else {
        refreshRowsOf(event.getPassage());
    }
    // Moves (text inserted before a comment) leave the memo blocks alone.
    if (event.getPassage() == nullptr || event.getMode() != EditMode::CHANGE ||
        dynamic_cast<Comment*>(event.getPassage()) == nullptr || memoBlocksAwaitMergeEnd()) {
        return;
    }
    const auto comment =
        std::dynamic_pointer_cast<Comment>(PassageRegistry::getPassage(event.getPassage()));
    const int property = static_cast<int>(event.getProperty());
    if ((property & static_cast<int>(PassageEvent::Property::MEMOS)) != 0) {
        syncMemoBlocks(comment);
        renderAll(true, "");
    }
    if ((property & static_cast<int>(PassageEvent::Property::RANGE)) != 0) {
        refreshComment(comment);
        renderAll(true, "");
    }
}

void Editor::beforeDeletePassage(Passage* passage)
{
    refreshRowsOf(passage);
    const std::shared_ptr<Passage> handled = m_passageHandler->getPassage();
    if (handled && handled.get() == passage) {
        clearSelections();
        if (m_codeAssignmentDlg && m_codeAssignmentDlg->IsShown()) {
            m_codeAssignmentDlg->close();
        }
    }
    if (dynamic_cast<Comment*>(passage) != nullptr && usedProjectContext() == CONTEXT_HANDLE_DRAG) {
        m_draggedCommentRange = passage->getRange();
    }
}

void Editor::afterDeletePassage(void* passage)
{
    const std::shared_ptr<Passage> handled = m_passageHandler->getPassage();
    if (handled && handled.get() == passage) {
        withdrawHandledPassage();
        m_selectionOptionPanel->update();
        if (m_codeAssignmentDlg && m_codeAssignmentDlg->IsShown()) {
            m_codeAssignmentDlg->close();
        }
        Refresh(true);
    }
    m_commentsDirty = true;
}

void Editor::markBlocksOfPassageDirty(Passage* passage)
{
    if (passage == nullptr || !passage->getDocument() ||
        state.docIds.count(passage->getDocument()->getId()) == 0) {
        return;
    }
    bool marked = false;
    // A document's blocks follow its text in order: past the passage's end none meets it.
    for (Block* block =
             findDocumentBlockReaching(passage->getDocument().get(), passage->getStart());
         block != nullptr && block->getStart() <= passage->getEnd();
         block = block->getNextBlockForSameDoc()) {
        if (block->getRange().intersects(passage->getRange()) ||
            (passage->getLength() == 0 && block->inRange(passage->getStart()))) {
            block->setDirty(true);
            marked = true;
        }
    }
    if (marked) {
        renderAll(true, "");
    }
}

// ---- Commands ----

void Editor::onCommandEvent(CommandEvent* event)
{
    // A command that starts or ended leaves no edit for the passages to follow.
    m_followedEdit = {};
    m_rangeChanging = nullptr;
    if (event == nullptr) {
        return;
    }
    const int context = event->getContext();
    switch (event->getEventType()) {
    case CommandEventType::REDONE:
        resetToggleStyle();
        break;
    case CommandEventType::CONTEXT_START:
        if (context == CONTEXT_PROJECT_MERGE) {
            saveViewTop();
        }
        if (context == CONTEXT_RENAME && m_active) {
            m_savedCaretPos = getRelativeCaretPos();
            m_savedScrollPosition = getScrollPosition();
        }
        break;
    case CommandEventType::CONTEXT_END:
        if (m_deferredRenderContext == context) {
            m_deferredRenderContext = -1;
            // The end of a merge renders once it has built the memo blocks anew.
            if (context != CONTEXT_PROJECT_MERGE) {
                renderAll(true, "");
            }
        }
        if (context == CONTEXT_HANDLE_DRAG) {
            m_draggedCommentRange = Range::NULL_RANGE;
        }
        if (context == CONTEXT_RENAME && m_active) {
            if (m_savedCaretPos && m_savedCaretPos->document != nullptr &&
                setRelativeCaretPos(*m_savedCaretPos)) {
                m_scrollBar->setScrollPosition(m_savedScrollPosition, 0);
                scrollToCaret();
            }
            m_savedCaretPos.reset();
            m_savedScrollPosition = -1;
        }
        if (context == CONTEXT_PROJECT_MERGE) {
            // Every memo block is built anew, in steps between which the window may answer:
            // the editor keeps its picture until the chain is whole again.
            const wxWindowUpdateLocker frozen(this);
            m_paceRenderWalks = true;
            try {
                updateShowMemos();
                restoreViewTop();
            } catch (...) {
                m_paceRenderWalks = false;
                throw;
            }
            m_paceRenderWalks = false;
        }
        if (!m_replacing && !m_searchString.IsEmpty()) {
            updateSearchResults();
        }
        break;
    default:
        break;
    }
    // Edits change the hits; inside an undo context (a replace-all) they are counted once at its
    // end.
    const CommandEventType type = event->getEventType();
    // Undo and redo change the text without typing: the input limit is counted again.
    if (type == CommandEventType::UNDONE || type == CommandEventType::REDONE) {
        refreshInputLimitState();
    }
    if ((type == CommandEventType::AFTER_EXECUTE || type == CommandEventType::UNDONE ||
         type == CommandEventType::REDONE) &&
        !m_replacing && !m_searchString.IsEmpty() && usedProjectContext() < 0) {
        updateSearchResults();
    }
}

void Editor::saveViewTop()
{
    m_savedViewDocument.reset();
    m_savedViewPos = getScrollPos();
    if (m_savedViewPos.block == nullptr) {
        m_savedViewPos = ScrollPos{nullptr, -1, -1, nullptr};
        return;
    }
    if (m_savedViewPos.document != nullptr) {
        // Kept alive until the merge ends, even when the merge replaces it.
        m_savedViewDocument = DocumentRegistry::getDocument(m_savedViewPos.document);
    }
}

void Editor::restoreViewTop()
{
    std::shared_ptr<Document> document = std::move(m_savedViewDocument);
    ScrollPos pos = m_savedViewPos;
    m_savedViewDocument.reset();
    m_savedViewPos = ScrollPos{nullptr, -1, -1, nullptr};
    if (!document) {
        return;
    }
    // A memo of a comment that the merge replaced: follow the memo that took its place.
    if (const auto memo = std::dynamic_pointer_cast<Memo>(document)) {
        const auto owner = std::dynamic_pointer_cast<Comment>(memo->getOwner().lock());
        if (owner && !PassageRegistry::getPassage(owner.get())) {
            const auto comments =
                PassageRegistry::getComments(owner->getDocument(), owner->getRange());
            if (!comments.empty() && comments.back()->getFirstMemo()) {
                document = comments.back()->getFirstMemo();
            }
        }
    }
    if (pos.position > document->getContentLength()) {
        pos.position = document->getContentLength();
        pos.offset = 0;
    }
    scrollForwardToCaret(m_firstBlock, pos.position, document.get(), pos.offset,
                         ScrollBar::SCROLL_PLAIN);
}

SlotResult Editor::onPersonChanged(PersonActionData data)
{
    if (!data.person) {
        return SlotResult::NEXT_SLOT;
    }
    // The first block of each turn of the person draws the speaker mark.
    bool marked = false;
    const Person* previous = nullptr;
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        const auto speaker = PersonRegistry::getPerson(block->getDocument(), block->getStart());
        if (!speaker || !*speaker) {
            continue;
        }
        if (speaker->get() != previous && speaker->get() == data.person.get()) {
            block->setDirty(true);
            marked = true;
        }
        previous = speaker->get();
    }
    if (marked) {
        renderAll(true, "");
    }
    return SlotResult::NEXT_SLOT;
}

void Editor::applyQuoteInvalidation(const std::vector<Block*>& blocks)
{
    for (Block* block : blocks) {
        if (block != nullptr) {
            block->setDirty(true);
        }
    }
    if (!blocks.empty()) {
        renderAll(true, "");
    }
}

void Editor::resetToggleStyle()
{
    m_toggleStyle = 0;
    m_toggleStylePos = DocPos::NULL_POS;
}

void Editor::markMemoBlocksDirty()
{
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        if (block->getDocument() && block->getDocument()->getDocType() == MEMO_DOC_TYPE) {
            block->setDirty(true);
        }
    }
}
