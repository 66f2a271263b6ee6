#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/Memo.h"
#include "data/Selection.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"

#include "data/DocumentRegistry.h"
#include "gui/editorwindow/EditorInternals.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "utils/LongWork.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>

// ---- Adding and querying ----

void Editor::addSelection(const std::shared_ptr<Document>& document, const Range& range)
{
    if (!document || range.getLength() < 0) {
        return;
    }
    m_selections.push_back(std::make_shared<Selection>(document, range));
    Refresh(true);
}

void Editor::addSelection(const std::shared_ptr<Document>& document, int from, int to)
{
    if (!document || from == to) {
        return;
    }
    auto selection = std::make_shared<Selection>(document, Range(from, 0));
    selection->setEnd(to);
    m_selections.push_back(std::move(selection));
    Refresh(true);
}

std::shared_ptr<Selection> Editor::getSelectionOn(Document* document, int position) const
{
    for (const auto& selection : m_selections) {
        if (selection->getDocument().get() == document && selection->getStart() <= position &&
            selection->getEnd() >= position) {
            return selection;
        }
    }
    return nullptr;
}

bool Editor::hasSelectionIn(const Document* document) const
{
    const std::shared_ptr<Passage> handled = m_passageHandler->getPassage();
    if (handled && handled->getDocument().get() == document) {
        return true;
    }
    return std::any_of(m_selections.begin(), m_selections.end(),
                       [document](const auto& s) { return s->getDocument().get() == document; });
}

void Editor::clearSelectionsIn(const std::list<std::shared_ptr<Memo>>& memos)
{
    for (const auto& memo : memos) {
        if (memo && hasSelectionIn(memo.get())) {
            clearSelections();
            return;
        }
    }
}

// ---- Clearing ----

void Editor::clearSelections()
{
    const bool announce =
        !m_selectionsClearedNotified || !m_selections.empty() || m_passageHandler->getPassage();
    if (announce) {
        notifyEditorAction(EditorAction::SELECTIONS_CLEARED);
    }
    m_selectionsClearedNotified = true;
    m_codingSelectedNotified = false;
    m_selections.clear();
    clearActiveSelection();
    m_selectionSnapshot.clear();
    m_parNumAnchorDoc.reset();
    m_parNumAnchorBlock = nullptr;
    m_parNumAnchor = -1;
    m_anchorBlock = nullptr;
    m_anchorPos = -1;
    m_startNewSelection = true;
    m_selectionOptionPanel->update();
}

void Editor::withdrawHandledPassage()
{
    if (!m_passageHandler->getPassage()) {
        return;
    }
    m_passageHandler->reset();
    if (m_codingSelectedNotified && m_selections.empty()) {
        notifyEditorAction(EditorAction::SELECTIONS_CLEARED);
    }
    m_codingSelectedNotified = false;
}

void Editor::clearActiveSelection()
{
    state.activeSelection.reset();
    withdrawHandledPassage();
    m_selectionOptionPanel->update();
}

void Editor::resetPassageHandler()
{
    withdrawHandledPassage();
    m_selectionOptionPanel->update();
}

// ---- Current and active selection ----

void Editor::setCurrentSelection(const std::shared_ptr<Selection>& selection)
{
    const auto found = std::find(m_selections.begin(), m_selections.end(), selection);
    if (found == m_selections.end()) {
        return;
    }
    if (found + 1 != m_selections.end()) {
        m_selections.erase(found);
        m_selections.push_back(selection);
    }
    state.activeSelection = selection;
    notifyEditorAction(EditorAction::ACTIVE_SELECTION_SWITCHED);
}

void Editor::selectCurrentSelection()
{
    if (m_selections.empty()) {
        return;
    }
    const std::shared_ptr<Selection>& current = m_selections.back();
    m_passageHandler->setPassage(current);
    if (state.activeSelection != current) {
        state.activeSelection = current;
        notifyEditorAction(EditorAction::ACTIVE_SELECTION_SWITCHED);
    }
    notifySelectionsCreated();
}

void Editor::correctCurrentSelection()
{
    if (m_selections.empty()) {
        return;
    }
    const std::shared_ptr<Selection> current = m_selections.back();
    std::vector<std::shared_ptr<Selection>> kept;
    kept.reserve(m_selections.size());
    for (const auto& selection : m_selections) {
        if (selection == current) {
            continue;
        }
        if (selection->isDirectNeighbour(current.get())) {
            current->merge(selection);
        } else {
            kept.push_back(selection);
        }
    }
    if (current->getLength() > 0) {
        kept.push_back(current);
    }
    m_selections = std::move(kept);
}

void Editor::setSelections(const std::vector<std::shared_ptr<Selection>>& selections)
{
    clearSelections();
    resetPlayRange();
    m_selections = selections;
    if (!m_selections.empty()) {
        notifyEditorAction(EditorAction::SELECTIONS_CREATED);
    }
    Refresh(true);
}

void Editor::setSelectedCodes(const std::vector<std::weak_ptr<Code>>& codes)
{
    state.selectedCodes = codes;
}

bool Editor::compare_shared_selection(const std::shared_ptr<Selection>& a,
                                      const std::shared_ptr<Selection>& b)
{
    return *a < *b;
}

void Editor::resetPlayRange()
{
    if (state.playRange.getRange() == Range::NULL_RANGE) {
        return;
    }
    state.playRange = DocRange(DocumentRegistry::getNullDocument(), Range::NULL_RANGE);
    notifyEditorAction(EditorAction::PLAY_RANGE);
}

// ---- Announcements ----

void Editor::notifySelectionsCreated()
{
    if (!m_selectionsClearedNotified) {
        return;
    }
    m_selectionsClearedNotified = false;
    notifyEditorAction(EditorAction::SELECTIONS_CREATED);
}

void Editor::notifyCodingSelected()
{
    m_codingSelectedNotified = true;
    notifyEditorAction(EditorAction::CODING_SELECTED);
}

void Editor::showSelectionButtons()
{
    m_selectionOptionPanel->update();
}

// ---- Gestures ----

void Editor::preprocessSelection()
{
    if (!m_startNewSelection) {
        m_selections = m_selectionSnapshot;
        return;
    }
    Block* caretBlock = getBlockWithCaret();
    if (caretBlock == nullptr) {
        return;
    }
    withdrawHandledPassage();
    m_selectionOptionPanel->update();
    m_startNewSelection = false;
    m_anchorPos = caretBlock->getCaretPos();
    m_anchorBlock = caretBlock;
    m_selectionSnapshot = m_selections;
}

void Editor::processSelection(Block* block, int position)
{
    selectContent(m_anchorBlock, m_anchorPos, block, position);
}

void Editor::preprocessOrClearSelection(bool extend)
{
    if (extend) {
        preprocessSelection();
    } else {
        clearSelections();
        resetPlayRange();
    }
}

namespace {

/// Whether `a` comes before `b` in the chain (or is `b`).
bool isAtOrBefore(Block* a, Block* b)
{
    for (Block* block = a; block != nullptr; block = block->getNextBlock()) {
        if (block == b) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Editor::selectContent(Block* anchorBlock, int anchorPos, Block* block, int position)
{
    if (anchorBlock == nullptr || block == nullptr) {
        return;
    }
    // The caret goes to the end the range grows towards, as in every text editor: a drag or a
    // Shift click ends there, and the next Shift move goes on from there.
    if (!block->hasCaret() || block->getCaretPos() != position) {
        setCaretOnBlock(block, position, true, false);
    }
    Block* first = anchorBlock;
    int from = anchorPos;
    Block* last = block;
    int to = position;
    if (first == last ? to < from : !isAtOrBefore(first, last)) {
        std::swap(first, last);
        std::swap(from, to);
    }
    for (Block* each = first; each != nullptr; each = each->getNextBlock()) {
        const int start = each == first ? std::max(from, each->getStart()) : each->getStart();
        const int end = each == last ? std::min(to, each->getEnd()) : each->getEnd();
        if (end > start && each->getDocument()) {
            auto selection = std::make_shared<Selection>(each->getDocument(), Range(start, 0));
            selection->setEnd(end);
            // Intersecting selections of the snapshot are taken into the new one.
            for (auto it = m_selections.begin(); it != m_selections.end();) {
                if ((*it)->getDocument() == selection->getDocument() &&
                    (*it)->getRange().intersects(selection->getRange())) {
                    selection->merge(*it);
                    it = m_selections.erase(it);
                } else {
                    ++it;
                }
            }
            m_selections.push_back(std::move(selection));
            correctCurrentSelection();
        }
        if (each == last) {
            break;
        }
    }
    coverSeparatorsOfOneRun(first, from, last, to);
    Refresh(true);
}

void Editor::coverSeparatorsOfOneRun(Block* first, int from, Block* last, int to)
{
    // The blocks of a run end before their paragraph signs: a range from the anchor to the
    // caret in one run of one document covers those signs too, also at a caret that stands at
    // the very start of a block.
    if (m_selections.empty() || from >= to || first->getDocument() != last->getDocument()) {
        return;
    }
    for (Block* each = first; each != last; each = each->getNextBlock()) {
        if (each->getNextBlock() == nullptr ||
            each->getNextBlock()->getDocument() != first->getDocument()) {
            return;
        }
    }
    const std::shared_ptr<Selection>& current = m_selections.back();
    if (current->getDocument() != first->getDocument() || current->getRange().getEnd() < from ||
        current->getRange().getStart() > to) {
        return;
    }
    current->extend(from);
    current->extend(to);
    correctCurrentSelection();
}

// ---- Whole-block selections ----

int Editor::selectAll()
{
    return selectAll(m_firstBlock, nullptr, false);
}

namespace {

/// From this many blocks on, the whole-block walk of Ctrl+A takes longer than the window may wait.
constexpr std::size_t LONG_WALK_BLOCKS = 50000;
/// How many blocks the walk takes between two looks at the clock.
constexpr std::size_t SELECT_ALL_BLOCKS_BETWEEN_CLOCKS = 512;
/// How long the window waits at most between two answers during that walk: the keys typed right
/// behind Ctrl+A (a copy) wait for its end, and their own work comes on top of its last slice.
constexpr std::chrono::milliseconds LONG_WALK_PERIOD{20};

/// One selection of the whole-block walk while it grows, as plain positions.
struct BlockRun {
    std::shared_ptr<Document> document;
    Range range;
    /// Where the block it last took in starts: a selection that takes in the one before it keeps
    /// its own anchor.
    int anchor = 0;
    /// When it last became the current selection.
    std::size_t touched = 0;
};

}  // namespace

bool Editor::selectBlocksInOrder(Block* first, const Block* last, bool paced)
{
    // A block's selection joins the selection it touches, which moves to the end of the list
    // (the current one). Blocks come in the order of their texts, so only the last selection in
    // the block's own document can touch it: that one is looked up instead of every selection
    // made so far (each memo between a text's blocks keeps one of its own, and a walk of them
    // all for every block made a whole-text selection cost the square of the comments). The
    // walk keeps positions only and makes the selections at its end: a long text has a block
    // for every turn, and a selection made and merged for each of them held the window for a
    // fifth of a second at Ctrl+A.
    std::vector<BlockRun> runs;
    std::unordered_map<const Document*, std::size_t> lastIn;
    // Most blocks follow one of their own document: the last answer of the map is kept.
    const Document* cachedDocument = nullptr;
    std::size_t cachedRun = 0;
    std::size_t clock = 0;
    // The walk waits on memory, for the blocks and for the characters at their ends: the blocks
    // are asked for from the index ahead of the walk, and the characters at the end of the block
    // half as far ahead, which a second pointer reaches through the chain.
    const std::vector<Block*>& hints =
        m_indexBlocks.empty() ? m_previousIndexBlocks : m_indexBlocks;
    constexpr int CHARACTERS_AHEAD = static_cast<int>(WALK_PREFETCH_DISTANCE / 2);
    Block* lead = first;
    for (int k = 0; k < CHARACTERS_AHEAD && lead != nullptr && lead != last; ++k) {
        lead = lead->getNextBlock();
    }
    const std::uint64_t links = Block::getLinkGeneration();
    std::size_t untilPace = SELECT_ALL_BLOCKS_BETWEEN_CLOCKS;
    for (Block* block = first; block != nullptr; block = block->getNextBlock()) {
        if (paced && --untilPace == 0) {
            untilPace = SELECT_ALL_BLOCKS_BETWEEN_CLOCKS;
            LongWork::paceCurrent();
            if (Block::getLinkGeneration() != links) {
                return selectBlocksInOrder(m_firstBlock, nullptr, false);
            }
        }
        prefetchBlockAhead(hints, block, true);
        if (lead != nullptr) {
            if (lead->getDocument() == block->getDocument() && block->getDocument()) {
                const std::wstring_view content = block->getDocument()->getContentView();
                const auto end = static_cast<std::size_t>(std::max(lead->getEnd(), 0));
                if (end < content.size()) {
                    __builtin_prefetch(content.data() + end);
                }
            }
            lead = lead == last ? nullptr : lead->getNextBlock();
        }
        const std::shared_ptr<Document>& document = block->getDocument();
        if (document && !block->isNullDocument() && block->getRange().getLength() >= 0) {
            const Range range = document->getWholeClusters(block->getRange());
            if (document.get() != cachedDocument) {
                const auto found = lastIn.find(document.get());
                cachedDocument = found != lastIn.end() ? document.get() : nullptr;
                cachedRun = found != lastIn.end() ? found->second : 0;
            }
            BlockRun* before = cachedDocument != nullptr ? &runs[cachedRun] : nullptr;
            if (before != nullptr && range.getStart() < before->range.getStart()) {
                // Out of the text's order: the walk of every selection decides.
                return false;
            }
            if (before != nullptr &&
                (before->range.mergeable(range) ||
                 Passage::onlyBlockSeparatorsBetweenRanges(*document, before->range, range))) {
                before->range = document->getWholeClusters(Range::merge(range, before->range));
                before->anchor = block->getRange().getStart();
                before->touched = ++clock;
            } else if (range.getLength() > 0) {
                runs.push_back({document, range, block->getRange().getStart(), ++clock});
                lastIn[document.get()] = runs.size() - 1;
                cachedDocument = document.get();
                cachedRun = runs.size() - 1;
            }
        }
        if (block == last) {
            break;
        }
    }
    std::sort(runs.begin(), runs.end(),
              [](const BlockRun& a, const BlockRun& b) { return a.touched < b.touched; });
    m_selections.clear();
    m_selections.reserve(runs.size());
    for (BlockRun& run : runs) {
        m_selections.push_back(
            std::make_shared<Selection>(std::move(run.document), run.range, run.anchor));
    }
    return true;
}

int Editor::selectAll(Block* first, const Block* last, bool announce)
{
    clearSelections();
    resetPlayRange();
    // The walk over a whole long text lets the window paint between its slices; what is typed
    // meanwhile waits in the queue for the selections, as it would behind a walk in one go, and
    // the whole selection shows at once at its end. The window answers at its start too (the
    // key's hint has just held it) and once the selection is made, before the keys typed right
    // behind Ctrl+A (a copy) bring their own work.
    const std::vector<Block*>& hints =
        m_indexBlocks.empty() ? m_previousIndexBlocks : m_indexBlocks;
    std::optional<LongWork> walking;
    if (first == m_firstBlock && last == nullptr && LongWork::current() == nullptr &&
        hints.size() >= LONG_WALK_BLOCKS) {
        walking.emplace(wxString(), LongWork::OnQuit::STOP, LongWork::Answer::PAINT_KEEPING_INPUT);
        walking->setPeriod(LONG_WALK_PERIOD);
    }
    try {
        if (walking) {
            walking->answerNow();
        }
        if (!selectBlocksInOrder(first, last, walking.has_value())) {
            m_selections.clear();
            // A paced walk takes the whole chain, which may have changed under it.
            for (Block* block = walking ? m_firstBlock : first; block != nullptr;
                 block = block->getNextBlock()) {
                if (block->getDocument() && !block->isNullDocument()) {
                    addSelection(block->getDocument(), block->getRange());
                    correctCurrentSelection();
                }
                if (block == last) {
                    break;
                }
            }
        }
    } catch (const WorkStopped&) {
        // The program ends.
        return 0;
    }
    m_startNewSelection = true;
    if (announce) {
        selectCurrentSelection();
        Refresh(true);
        m_selectionOptionPanel->update();
    } else {
        Refresh(true);
    }
    notifySelectionsCreated();
    if (walking) {
        try {
            walking->answerNow();
        } catch (const WorkStopped&) {
            // The program ends with the selection made.
        }
    }
    return static_cast<int>(m_selections.size());
}

int Editor::selectDirectNeighbours(Block* block)
{
    if (block == nullptr) {
        return 0;
    }
    const Document* document = block->getDocument().get();
    Block* first = Block::findPreviousLastBlockForDoc(block, document, true);
    Block* last = Block::findLastBlockForDoc(block, document, true);
    return selectAll(first != nullptr ? first : block, last != nullptr ? last : block, true);
}

int Editor::selectGroup(Block* block)
{
    if (block == nullptr) {
        return 0;
    }
    Block* leader = block->getGroupLeader() != nullptr ? block->getGroupLeader() : block;
    return selectAll(leader, Block::getLastVisibleBlockOfGroup(leader), true);
}

int Editor::selectCommentMemoOrQuote()
{
    Block* caretBlock = getBlockWithCaret();
    if (caretBlock == nullptr) {
        return 0;
    }
    if (Comment::isMemoOfComment(caretBlock->getDocument())) {
        return selectDirectNeighbours(caretBlock);
    }
    return selectGroup(caretBlock);
}

namespace {

/// The last block of the unbroken same-document run from `block` whose paragraph number is
/// `number`.
Block* lastBlockOfParagraph(Block* block, int number)
{
    Block* last = block;
    for (Block* next = block->getNextBlockForSameDoc();
         next != nullptr && next->getPrevBlock() == last && next->getParNum() == number;
         next = next->getNextBlockForSameDoc()) {
        last = next;
    }
    return last;
}

}  // namespace

int Editor::selectParagraphNumberRange(Block* first, int firstNumber, Block* second,
                                       int secondNumber, bool keep, bool announce)
{
    if (first == nullptr || second == nullptr || !first->getDocument() ||
        first->getDocument() != second->getDocument() || first->getDocument()->getDocType() != 1) {
        return 0;
    }
    Block* from = first;
    Block* to = nullptr;
    if (first == second && firstNumber == secondNumber) {
        to = lastBlockOfParagraph(first, firstNumber);
    } else if (first == second || isAtOrBefore(first, second)) {
        to = lastBlockOfParagraph(second, secondNumber);
    } else if (isAtOrBefore(second, first)) {
        from = second;
        to = lastBlockOfParagraph(first, firstNumber);
    } else {
        return 0;
    }
    if (!keep) {
        clearSelections();
        resetPlayRange();
    }
    const std::vector<std::shared_ptr<Selection>> before = m_selections;
    for (Block* block = from; block != nullptr; block = block->getNextBlock()) {
        if (block->getDocument()) {
            addSelection(block->getDocument(), block->getRange());
            correctCurrentSelection();
        }
        if (block == to) {
            break;
        }
    }
    // The paragraphs grew from the first one chosen towards the one chosen last: the caret
    // stands at that end and Shift moves go on from the other, as after a drag.
    const bool backward = from != first;
    Block* caretBlock = backward ? from : to;
    const int caret = backward ? from->getStart() : to->getEnd();
    m_anchorBlock = backward ? to : from;
    m_anchorPos = backward ? to->getEnd() : from->getStart();
    m_selectionSnapshot = before;
    m_startNewSelection = false;
    setCaretOnBlock(caretBlock, caret, true, false);
    if (announce) {
        selectCurrentSelection();
        m_selectionOptionPanel->update();
    }
    Refresh(true);
    notifySelectionsCreated();
    return static_cast<int>(m_selections.size());
}

void Editor::selectDirectOnClickOnUnderlines()
{
    if (m_hoveredPassages.size() == 1) {
        const std::shared_ptr<Passage>& passage = m_hoveredPassages.front();
        m_passageHandler->setPassage(passage);
        if (std::dynamic_pointer_cast<Coding>(passage)) {
            notifyCodingSelected();
        }
        Refresh(true);
        return;
    }
    if (state.selectedCodes.empty() || m_hoveredPassages.empty()) {
        return;
    }
    std::shared_ptr<Coding> chosen;
    for (const auto& passage : m_hoveredPassages) {
        auto coding = std::dynamic_pointer_cast<Coding>(passage);
        if (!coding) {
            continue;
        }
        const bool selected = std::any_of(state.selectedCodes.begin(), state.selectedCodes.end(),
                                          [&coding](const auto& weak) {
                                              const std::shared_ptr<Code> code = weak.lock();
                                              return code && code == coding->getCode();
                                          });
        if (!selected) {
            continue;
        }
        if (chosen) {
            return;
        }
        chosen = coding;
    }
    if (chosen) {
        m_passageHandler->setPassage(chosen);
        notifyCodingSelected();
        Refresh(true);
    }
}

bool Editor::isSelectionExtensibleTo(Passage* passage, Block* block) const
{
    return passage != nullptr && block != nullptr && passage->getDocument() &&
           block->getDocument() &&
           passage->getDocument()->getDocType() == block->getDocument()->getDocType();
}

bool Editor::isSubSelectionExtensibleTo(Passage* passage, Block* block) const
{
    if (passage == nullptr || block == nullptr || !passage->getDocument() ||
        passage->getDocument() != block->getDocument()) {
        return false;
    }
    // Walk from the block towards the passage while the blocks between follow each other
    // without text in between: a handle may be dragged only over an unbroken run.
    const Range range = passage->getRange();
    int direction = 0;
    while (true) {
        const int step = range.getEnd() < block->getStart()    ? -1
                         : block->getEnd() >= range.getStart() ? 0
                                                               : 1;
        if (step == 0) {
            return range.mergeable(block->getRange());
        }
        if (step == -direction) {
            // The passage lies in the gap between two blocks.
            return false;
        }
        direction = step;
        Block* candidate =
            step < 0 ? block->getPrevBlockForSameDoc() : block->getNextBlockForSameDoc();
        if (candidate == nullptr || !candidate->isDirectNeighbour(block)) {
            return false;
        }
        block = candidate;
    }
}
