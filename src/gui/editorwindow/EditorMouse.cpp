// The editor's presses and click sequences: caret placement, Shift and Control clicks, word and
// paragraph selection, paragraph numbers and the click targets inside blocks.
#include "gui/editorwindow/Editor.h"

#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/Graphemes.h"
#include "data/MediaProvider.h"
#include "data/PassageRegistry.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editor/QuotePolicy.h"
#include "gui/editorwindow/CodeAssignmentDlg.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"

#include <algorithm>

namespace {

// Paragraph-number selection and playback from a play button act only on documents of this type. A
// click on a paragraph number of another type ends there without selecting anything.
constexpr int kMouseTextDocType = 1;
/// How far below the caret a scroll after a mouse selection leaves room.
constexpr int kMouseScrollDistance = 9;
constexpr int kTripleClickScrollDistance = 24;
constexpr int kMouseScrollFlags = ScrollBar::SCROLL_PLAIN | ScrollBar::SCROLL_IF_OUTSIDE;

// Only compares addresses and never looks into `wanted`, so a remembered block that may have left
// the chain can be tested before use. A null `wanted` gives false.
bool isInChain(const Block* first, const Block* wanted)
{
    for (const Block* block = first; block != nullptr; block = block->getNextBlock()) {
        if (block == wanted) {
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- Geometry ----

wxPoint Editor::toContentPoint(const wxPoint& point) const
{
    // Content x is window x: blocks are placed from the view's left edge in both.
    return {point.x, point.y + m_viewRect.y};
}

// Searches half a line below the pointer and keeps that height inside the content, so a pointer
// past the last line still asks for the content's end. With a line space of 20, a content height
// of 135 and a pointer at content y 130, the search is at 135, not 140. The inner max keeps the
// clamp's bounds in order when the content height is negative. The result can still be null.
Block* Editor::blockUnderPointer(const wxPoint& point, wxPoint* origin)
{
    const wxPoint content = toContentPoint(point);
    const int y = std::clamp(content.y + getLineSpace() / 2, 0, std::max(0, m_contentHeight));
    return getBlockOnPoint(wxPoint(content.x, y), origin);
}

// The number rectangles are in window coordinates: the point is tested as it came, without
// `toContentPoint`, unlike in the block look-ups. The first hit is returned as a copy.
std::optional<Editor::ParagraphNumber> Editor::getParagraphNumberOn(const wxPoint& point) const
{
    for (const ParagraphNumber& each : m_paragraphNumbers) {
        if (each.rect.Contains(point)) {
            return each;
        }
    }
    return std::nullopt;
}

// Hit tests of a block take a point relative to the block, hence the subtraction of the origin
// that `getBlockOnPoint` fills in.
Block* Editor::getFollowUpBlockOn(const wxPoint& point)
{
    wxPoint origin;
    const wxPoint content = toContentPoint(point);
    Block* block = getBlockOnPoint(content, &origin);
    if (block != nullptr && block->isFollowUpOn(content - origin)) {
        return block;
    }
    return nullptr;
}

// A play button counts even on a block without a quote policy; a quote counts only when the policy
// calls it clickable.
bool Editor::isImmediateQuoteClickTarget(const wxPoint& point)
{
    wxPoint origin;
    const wxPoint content = toContentPoint(point);
    Block* block = getBlockOnPoint(content, &origin);
    if (block == nullptr) {
        return false;
    }
    const wxPoint inside = content - origin;
    if (block->isPlayButtonOn(inside)) {
        return true;
    }
    QuotePolicy* policy = block->getQuotePolicy();
    return policy != nullptr && policy->isQuoteClickable(block) && block->isQuoteOn(inside);
}

bool Editor::isImmediateClickTarget(const wxPoint& point)
{
    return getParagraphNumberOn(point).has_value() || getFollowUpBlockOn(point) != nullptr ||
           isImmediateQuoteClickTarget(point) || isMemoClickTarget(point);
}

// ---- Press ----

void Editor::onClickDown(wxMouseEvent& event)
{
    event.Skip();
    if (!IsEnabled()) {
        return;
    }
    notifyEditorAction(EditorAction::EDITOR_CLICK_STARTED);
    const wxPoint point = event.GetPosition();
    // This path sets neither the caret nor `m_mouseDownPoint`. While that point is (-1, -1), as
    // `onClickUp` and `onDragEnd` leave it, `onDragging` does nothing.
    if (isImmediateClickTarget(point)) {
        // The target acts at the release, without waiting for further clicks.
        ignoreFurtherClicks();
        return;
    }
    // A press that only places the caret repaints the caret's old and new line.
    const MoveStart start = startOfMove();
    m_caretVisible = false;
    if (m_codeAssignmentDlg && m_codeAssignmentDlg->IsShown()) {
        m_codeAssignmentDlg->close();
    }
    m_dragPointOffset = wxPoint(0, 0);
    m_mouseDownPoint = point;

    Block* block = nullptr;
    wxRect rect;
    // Text that streamed in since the last render moved the blocks: the press finds its place
    // among them as they are now.
    if (!m_indexBlocks.empty() && !isIndexCurrent() && !repairBlockIndex()) {
        // The rebuild is the fallback for an index that is out of date and that `repairBlockIndex`
        // could not mend.
        updateBlockIndex();
    }
    const int offset = getCaretForClick(point, block, rect);
    if (block != nullptr && offset >= 0) {
        // The offset counts from the block's start, the position from the document's: offset 5 in
        // a block starting at 120 is position 125. A negative offset means that no place was
        // found.
        const int position = block->getStart() + offset;
        if (event.ShiftDown()) {
            preprocessSelection();
            selectContent(m_anchorBlock, m_anchorPos, block, position);
            showClickedLineEnd(block, offset, rect);
        } else {
            writeBuffer();
            setCaretOnBlock(block, position, true, false);
            showClickedLineEnd(block, offset, rect);
            scrollToCaret();
            SetFocus();
            m_goalCaretRect = NULL_RECT;
        }
        // Follows both branches, so Control with Shift first extends the selection and then
        // activates the one at the pressed position.
        if (event.ControlDown()) {
            activateSelectionAt(block, position);
        }
    } else if (!event.ShiftDown()) {
        // A press that finds no place in the text leaves no caret behind it: the keys that
        // follow would change the text at the old one, out of view.
        writeBuffer();
        clearCaretMarks();
    }
    // Needs the state taken before the caret moved: earlier marks or a changed scroll position
    // call for a whole repaint, which the new state alone would not show.
    refreshAfterMove(start);
    m_active = true;
    m_caretVisible = true;
    m_caretTimer.Start(CARET_BLINK_MS);
    notifyEditorAction(EditorAction::ACTIVE);
}

void Editor::activateSelectionAt(Block* block, int position)
{
    const std::shared_ptr<Selection> selection =
        getSelectionOn(block->getDocument().get(), position);
    if (!selection) {
        return;
    }
    setCurrentSelection(selection);
    resetPassageHandler();
    m_passageHandler->setPassage(selection);
    const Range range = selection->getRange();
    // The caret goes to the nearer end of the selection, and to the end on a tie. For a selection
    // from 10 to 30, position 15 gives 10 (5 is less than 15), while position 20 gives 30 (10 is
    // not less than 10).
    const int target =
        position - range.getStart() < range.getEnd() - position ? range.getStart() : range.getEnd();
    Document* document = block->getDocument().get();
    setCaretPosition(target, document, false);
    scrollForwardToCaret(block, target, document, kMouseScrollDistance, kMouseScrollFlags);
}

// ---- Click sequences ----

void Editor::onClick(int count, const wxMouseEvent& firstRelease)
{
    if (!IsEnabled()) {
        return;
    }
    resetToggleStyle();
    // The handlers take a changeable event, hence the copy. The whole sequence works with the
    // place and the modifier keys of its first release.
    wxMouseEvent event(firstRelease);
    onClickUp(event);
    // The single-click step has run by now for every count. Three or more clicks go straight to
    // the paragraph selection without selecting a word first.
    if (count == 2) {
        onDoubleClick(event);
    } else if (count > 2) {
        onTrippleClick(event);
    }
    notifyEditorAction(EditorAction::EDITOR_CLICKED);
}

// Memo targets come first, then paragraph numbers, then the blocks. The first two return early, so
// the clearing of selections and the caret restart below belong to clicks on blocks alone.
void Editor::onClickUp(wxMouseEvent& event)
{
    m_mouseDownPoint = wxPoint(-1, -1);
    const wxPoint point = event.GetPosition();
    if (handleMemoClick(point)) {
        return;
    }
    if (const std::optional<ParagraphNumber> number = getParagraphNumberOn(point)) {
        Block* block = number->block;
        const std::shared_ptr<Document> document = block->getDocument();
        if (document && document->getDocType() == kMouseTextDocType) {
            // A Shift click extends from the remembered number only while its document is alive
            // and the same, and its block is still in the chain. The anchor then stays: after a
            // click on 3, Shift clicks on 7 and 5 ask for 3 to 7 and 3 to 5. In the other case the
            // clicked number is selected alone and becomes the anchor only if that selected
            // something.
            const std::shared_ptr<Document> anchorDoc = m_parNumAnchorDoc.lock();
            if (event.ShiftDown() && anchorDoc && anchorDoc == document &&
                isInChain(m_firstBlock, m_parNumAnchorBlock)) {
                selectParagraphNumberRange(m_parNumAnchorBlock, m_parNumAnchor, block,
                                           number->number, event.ControlDown(), true);
            } else if (selectParagraphNumberRange(block, number->number, block, number->number,
                                                  event.ControlDown(), true) > 0) {
                m_parNumAnchorDoc = document;
                m_parNumAnchorBlock = block;
                m_parNumAnchor = number->number;
            }
            Refresh(true);
        }
        return;
    }
    const bool keep = event.ShiftDown() || event.ControlDown();
    // Has to be asked before the clearing, which removes the very marks it looks for. Without it
    // the cleared marks would get no whole repaint from `restartCaretAfterMouse`.
    const bool clearsMarks = !keep && hasMarksToClear();
    clearSelectionsUnlessKept(keep);
    if (event.ControlDown()) {
        m_startNewSelection = true;
    }
    clickOnBlock(point, keep);
    // A plain click has repainted the caret's lines at the press already.
    restartCaretAfterMouse(keep || clearsMarks);
}

// The steps do not exclude each other: one click can reach the timestamp, the quote, the play
// button and the underlines in turn. Without a block under the point nothing happens, and the
// dialog and the option panel stay as they are.
void Editor::clickOnBlock(const wxPoint& point, bool /*keep*/)
{
    wxPoint origin;
    const wxPoint content = toContentPoint(point);
    Block* block = getBlockOnPoint(content, &origin);
    if (block == nullptr) {
        return;
    }
    const wxPoint inside = content - origin;
    const std::shared_ptr<Document> document = block->getDocument();

    const Timestamp stamp = block->getTimestampOn(inside);
    // A negative time means that no timestamp was hit. A text's own time is converted to media
    // time before it is passed on.
    if (stamp.getMillis() >= 0 && document) {
        long millis = stamp.getMillis();
        if (auto text = std::dynamic_pointer_cast<Text>(document)) {
            millis = static_cast<long>(text->toMediaTime(millis));
        }
        if (std::dynamic_pointer_cast<MediaProvider>(document)) {
            clickTimestamp(document, Timestamp(millis));
        } else {
            state.lastTimestamp = Timestamp::NULL_TIMESTAMP;
            state.lastEditorMediaProvider.reset();
        }
    }

    if (QuotePolicy* policy = block->getQuotePolicy();
        policy != nullptr && block->isQuoteOn(inside)) {
        policy->onQuoteClick(block, m_searchString, static_cast<SearchMode>(m_searchMode));
    }

    if (block->isPlayButtonOn(inside)) {
        if (block->isGroupPlaying()) {
            requestStopPlayback();
        } else if (Block* leader = block->getGroupLeader(); leader != nullptr) {
            const std::shared_ptr<Document>& leaderDoc = leader->getDocument();
            // Walks back from the clicked block to the nearest one of the leader's document,
            // because the button may sit in a block of another document. If the leader starts at
            // 100 and that block ends at 220, the range is 100 with length 120. Running off the
            // front of the chain leaves null and plays nothing.
            Block* last = block;
            while (last != nullptr && last != leader && last->getDocument() != leaderDoc) {
                last = last->getPrevBlock();
            }
            if (last != nullptr && leaderDoc && leaderDoc->getDocType() == kMouseTextDocType) {
                requestPlayRange(DocRange(
                    leaderDoc, Range(leader->getStart(), last->getEnd() - leader->getStart())));
            }
        }
    }

    // Emptied before the look-up, so that passages of an earlier click cannot open the dialog
    // again.
    m_hoveredPassages.clear();
    Block* caretBlock = nullptr;
    wxRect caret;
    const int offset = getCaretForClick(point, caretBlock, caret);
    if (caretBlock != nullptr && offset >= 0 && caretBlock->getDocument()) {
        int under = caretBlock->getStart() + offset;
        // A caret drawn right of the pointer stands behind the character pointed at: with the
        // caret at 7, the character is 6.
        if (point.x < caret.x && under > 0) {
            --under;
        }
        const Styles* styles = getStyles();
        const int left = getTextLeft();
        const int right =
            GetClientSize().GetWidth() - (styles != nullptr ? styles->getScaledMarginRight() : 0);
        // Distance below the caret's last pixel row. For a caret at y 200 with height 16 that row
        // is 215, so a click at 218 gives 3. Only values above 0 and below one line space count as
        // a click on the underlines.
        const int below = content.y - (caret.y + caret.height - 1);
        if (under != caretBlock->getEnd() && point.x >= left && point.x <= right && below > 0 &&
            below < getLineSpace()) {
            const TypeFilter<Passage> codingsAndComments([](const Passage& passage) {
                return dynamic_cast<const Coding*>(&passage) != nullptr ||
                       dynamic_cast<const Comment*>(&passage) != nullptr;
            });
            for (auto& passage : PassageRegistry::getPassages(
                     caretBlock->getDocument(), Range(under, 1), codingsAndComments)) {
                m_hoveredPassages.push_back(std::move(passage));
            }
        }
    }

    if (m_codeAssignmentDlg) {
        // Existing selections take precedence: the dialog opens for the underlined passages only
        // without any, and is closed otherwise.
        if (!hasSelections() && !m_hoveredPassages.empty()) {
            m_codeAssignmentDlg->setPassages(std::list<std::shared_ptr<Passage>>(
                m_hoveredPassages.begin(), m_hoveredPassages.end()));
            selectDirectOnClickOnUnderlines();
            m_codeAssignmentDlg->open();
            // Its size is known once it is laid out for these rows.
            setCodeAssignmentDlgPos();
        } else if (m_codeAssignmentDlg->IsShown()) {
            m_codeAssignmentDlg->close();
        }
    }
    // The repaint comes with the next paint event; painting here at once would paint twice.
    m_selectionOptionPanel->update();
}

// Works on the block that holds the caret, not on the one under the pointer. The pointer serves
// only to tell which side of the caret was meant.
void Editor::onDoubleClick(wxMouseEvent& event)
{
    Block* block = getBlockWithCaret();
    if (block == nullptr || !block->getDocument()) {
        return;
    }
    const std::shared_ptr<Document> document = block->getDocument();
    // The word of the character under the pointer: the one before the caret when the click put
    // the caret right of the pointer (on that character's right half, or right of a line's end).
    int under = block->getCaretPos();
    Block* clicked = nullptr;
    wxRect caret;
    const int offset = getCaretForClick(event.GetPosition(), clicked, caret);
    if (clicked == block && block->getStart() + offset == under &&
        event.GetPosition().x < caret.x && under > block->getStart()) {
        // Steps back by a whole grapheme, as a single index could land inside a character made of
        // several units.
        under = Graphemes::previous(document->getContentView(), under);
    }
    if (document->isInvisiblePosition(under)) {
        return;
    }
    const Range word = document->getWordRange(under);
    if (word.getStart() < 0 || word.getLength() <= 0) {
        return;
    }
    // `onClickUp` has kept the selections for Shift as well as Control; here only Control keeps
    // them, so a double click with Shift drops them.
    clearSelectionsUnlessKept(event.ControlDown());
    setCaretOnBlock(block, word.getStart(), true, false);
    preprocessSelection();
    selectContent(m_anchorBlock, m_anchorPos, block, word.getEnd());
    selectCurrentSelection();
    if (m_passageHandler->isPassageSet()) {
        const int end = m_passageHandler->getRange().getEnd();
        setCaretPosition(end, document.get(), false);
        scrollForwardToCaret(block, end, document.get(), kMouseScrollDistance, kMouseScrollFlags);
    }
    Refresh(true);
    m_selectionOptionPanel->update();
}

// Takes the block under the pointer, wherever the caret is, and selects it from start to end. The
// caret is put at the start first because `selectContent` runs from the anchor.
void Editor::onTrippleClick(wxMouseEvent& event)
{
    Block* block = blockUnderPointer(event.GetPosition(), nullptr);
    if (block == nullptr) {
        return;
    }
    clearSelectionsUnlessKept(event.ControlDown());
    setCaretOnBlock(block, block->getStart(), true, false);
    preprocessSelection();
    selectContent(m_anchorBlock, m_anchorPos, block, block->getEnd());
    selectCurrentSelection();
    if (m_passageHandler->isPassageSet()) {
        Document* document = block->getDocument().get();
        const int end = m_passageHandler->getRange().getEnd();
        setCaretPosition(end, document, false);
        scrollForwardToCaret(block, end, document, kTripleClickScrollDistance, kMouseScrollFlags);
    }
    Refresh(true);
    m_selectionOptionPanel->update();
}

// ---- Shared steps ----

void Editor::clearSelectionsUnlessKept(bool keep)
{
    if (!keep) {
        clearSelections();
        resetPlayRange();
    }
}

// Restarting the timer gives the shown caret a full blink interval. Pass true whenever marks may
// have changed, since `refreshCaret` normally repaints only the caret's own area.
void Editor::restartCaretAfterMouse(bool repaintAll)
{
    m_caretVisible = true;
    m_caretTimer.Start(CARET_BLINK_MS);
    if (repaintAll) {
        Refresh(true);
    } else {
        refreshCaret();
    }
}
