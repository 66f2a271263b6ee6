// The editor's block chains: adding ranges, the buffer swap, layout and its throttle, and the
// view geometry the scroll bar sees.
#include "gui/editorwindow/Editor.h"

#include "commands/Command.h"
#include "commands/CommandRegistry.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editor/EditorTextSizes.h"
#include "gui/editorwindow/CodeAssignmentDlg.h"
#include "gui/editorwindow/EditorGuard.h"
#include "gui/editorwindow/EditorInternals.h"
#include "gui/editorwindow/VisibleComments.h"
#include "gui/fonts/Fonts.h"
#include "gui/frame/StatusProgress.h"
#include "gui/styles/Styles.h"
#include "utils/CharacterScan.h"

#include <wx/dc.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

constexpr int DOC_TYPE_TEXT = 1;
constexpr int DOC_TYPE_MEMO = 2;

bool isMemo(const Document* document)
{
    return document != nullptr && document->getDocType() == DOC_TYPE_MEMO;
}

}  // namespace

// ---- Adding ranges ----

Block* Editor::createBlock(const std::shared_ptr<Document>& document, int start, int length)
{
    const int maxChars =
        m_fixedWidth > 0 && isMemo(document.get()) ? m_fixedWidth - 5 : m_fixedWidth;
    auto* block =
        new Block(document, start, length, getMaxUnderlines(), getSilentDc(), &m_font, m_monospace,
                  maxChars, *m_markHeight, *m_quoteSpace, *m_memoDocumentSpace);
    block->setQuotePolicy(m_quotePolicy.get());
    block->setMemoBottomPadding(*m_memoPaddingV);
    return block;
}

int Editor::blockStyleBits() const
{
    int bits = 0;
    if ((m_editorStyle & STYLE_BLOCK_BIT_1) != 0) {
        bits |= 0x1;
    }
    if ((m_editorStyle & STYLE_QUOTE_LABELS) != 0) {
        bits |= 0x2;
    }
    if ((m_editorStyle & STYLE_COMPACT_TEXT) != 0) {
        bits |= 0x4;
    }
    if ((m_editorStyle & STYLE_PLAY_BUTTONS) != 0) {
        bits |= 0x8;
    }
    return bits;
}

void Editor::addText(const std::shared_ptr<Document>& document, int start, int length,
                     bool toBuffer, Block* anchor)
{
    if (!document) {
        return;
    }
    state.docIds.insert(document->getId());
    Enable(true);
    if (length < 1) {
        length = document->getContentLength();
        if (length < 0) {
            return;
        }
    }
    Block*& head = toBuffer ? m_firstBufferBlock : m_firstBlock;
    if (head == nullptr && anchor == nullptr &&
        !((m_editorStyle & STYLE_RESULT_LIST) != 0 && isMemo(document.get()))) {
        head = addParagraphBlocks(document, start, length);
        if (!toBuffer) {
            invalidateBlockIndex();
        }
        return;
    }
    Block* block = createBlock(document, start, length);
    block->setStyle(block->getStyle() | blockStyleBits());
    placeBlock(block, head, anchor, document);
    if ((m_editorStyle & STYLE_RESULT_LIST) != 0 && isMemo(document.get())) {
        auto* memo = dynamic_cast<Memo*>(document.get());
        // A comment's memo in a result list leads a group of its own; one written in this
        // editor stays in the group of the passage it was written under.
        if (memo != nullptr &&
            std::dynamic_pointer_cast<Comment>(memo->getOwner().lock()) != nullptr &&
            !isLocallyCreatedMemo(document)) {
            block->setGroupLeader(block);
        }
    }
    block->autoSplitBlock();
    if (!toBuffer) {
        invalidateBlockIndex();
    }
}

namespace {

/// The ranges, each one that starts inside the one before it or right at its end joined to that
/// one where neither holds a line feed or paragraph separator: the editor would merge the second
/// into the first one's block and split nothing, only after a walk over the grown block.
std::vector<Range> joinUnbrokenRuns(const Document& document, const std::vector<Range>& ranges)
{
    const std::wstring_view content = document.getContentView();
    const int size = static_cast<int>(content.size());
    const auto unbroken = [&content, size](int from, int to) {
        from = std::clamp(from, 0, size);
        to = std::clamp(to, from, size);
        return CharacterScan::findFirstOf(content.substr(static_cast<std::size_t>(from),
                                                         static_cast<std::size_t>(to - from)),
                                          L"\n\u2029") == std::wstring_view::npos;
    };
    std::vector<Range> joined;
    joined.reserve(ranges.size());
    bool lastUnbroken = false;
    for (const Range& range : ranges) {
        if (lastUnbroken && range.getLength() >= 1) {
            Range& last = joined.back();
            if (range.getStart() >= last.getStart() && range.getStart() <= last.getEnd()) {
                if (range.getEnd() <= last.getEnd()) {
                    continue;
                }
                if (unbroken(last.getEnd(), range.getEnd())) {
                    last = Range(last.getStart(), range.getEnd() - last.getStart());
                    continue;
                }
            }
        }
        joined.push_back(range);
        lastUnbroken = range.getLength() >= 1 && unbroken(range.getStart(), range.getEnd());
    }
    return joined;
}

}  // namespace

namespace {

Block* lastBlockFrom(Block* block)
{
    while (block->getNextBlock() != nullptr) {
        block = block->getNextBlock();
    }
    return block;
}

/// `Block::addBlock` for a block of a text in a chain of that text alone whose last block is
/// known: the block it goes after is looked for from the last one back, as there, without a walk
/// to the chain's end first.
void addToOwnChain(Block*& block, Block*& head, Block* last)
{
    Block* at = last;
    while (at != nullptr && at->getStart() > block->getStart()) {
        at = at->getPrevBlock();
    }
    if (at == nullptr) {
        head->insert(block, true);
        head = block;
    } else if (!Block::mergeIfMergeable(at, block)) {
        at->insert(block, false);
    }
}

}  // namespace

void Editor::addTextOfNewDocument(const std::shared_ptr<Document>& document,
                                  const std::vector<Range>& given)
{
    NewDocumentFeed feed(*this, document);
    feed.add(given);
    feed.finish();
}

Editor::NewDocumentFeed::NewDocumentFeed(Editor& editor, std::shared_ptr<Document> document)
    : m_editor(editor), m_document(std::move(document))
{
    m_memo = std::dynamic_pointer_cast<Memo>(m_document) != nullptr;
}

Editor::NewDocumentFeed::~NewDocumentFeed()
{
    finish();
}

void Editor::NewDocumentFeed::add(const std::vector<Range>& given)
{
    if (!m_document || given.empty() || m_finished) {
        return;
    }
    // The runs are joined as one list of all of them would be: the last one joined so far waits
    // for the next part.
    std::vector<Range> ranges;
    ranges.reserve(given.size() + 1);
    if (m_open) {
        ranges.push_back(*m_open);
    }
    ranges.insert(ranges.end(), given.begin(), given.end());
    std::vector<Range> joined = joinUnbrokenRuns(*m_document, ranges);
    m_open = joined.back();
    joined.pop_back();
    place(joined);
}

void Editor::NewDocumentFeed::finish()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (m_open) {
        place({*m_open});
        m_open.reset();
    }
    if (m_head != nullptr && m_editor.m_firstBlock != nullptr) {
        // `addText` puts the document's first block on top of the chain and every later one
        // among the document's blocks: the document's chain goes on top as a whole.
        m_last->setNextBlock(m_editor.m_firstBlock);
        m_editor.m_firstBlock->setPrevBlock(m_last);
    }
    if (m_head != nullptr) {
        m_editor.m_firstBlock = m_head;
    }
    if (m_started) {
        m_editor.invalidateBlockIndex();
    }
}

void Editor::NewDocumentFeed::place(const std::vector<Range>& ranges)
{
    if (ranges.empty()) {
        return;
    }
    const bool resultList = (m_editor.m_editorStyle & STYLE_RESULT_LIST) != 0;
    if (m_memo && !resultList) {
        // A memo's place depends on the owners of the blocks shown already.
        for (const Range& range : ranges) {
            m_editor.addText(m_document, range.getStart(), range.getLength(), false, nullptr);
        }
        return;
    }
    if (!m_started) {
        m_started = true;
        m_editor.state.docIds.insert(m_document->getId());
        m_editor.Enable(true);
        m_emptyChain = m_editor.m_firstBlock == nullptr;
    }
    const int bits = m_editor.blockStyleBits();
    for (const Range& range : ranges) {
        int length = range.getLength();
        if (length < 1) {
            length = m_document->getContentLength();
            if (length < 0) {
                continue;
            }
        }
        if (m_head == nullptr && m_emptyChain && !m_memo) {
            m_head = m_editor.addParagraphBlocks(m_document, range.getStart(), length);
            m_last = lastBlockFrom(m_head);
            continue;
        }
        Block* block = m_editor.createBlock(m_document, range.getStart(), length);
        block->setStyle(block->getStyle() | bits);
        if (m_memo || m_head == nullptr) {
            m_editor.placeBlock(block, m_head, nullptr, m_document);
        } else {
            addToOwnChain(block, m_head, m_last);
        }
        block->autoSplitBlock();
        m_last = lastBlockFrom(block);
    }
}

namespace {

struct BatchPause {
    std::function<void()> pause;
    int periodMs = 0;
};

BatchPause& blockBatchPause()
{
    static BatchPause pause;
    return pause;
}

int& periodForTests()
{
    static int period = -1;
    return period;
}

}  // namespace

Editor::BlockBatchPause::BlockBatchPause(std::function<void()> pause, int periodMs)
{
    blockBatchPause() =
        BatchPause{std::move(pause), periodForTests() >= 0 ? periodForTests() : periodMs};
}

void Editor::BlockBatchPause::setPeriodForTests(int periodMs)
{
    periodForTests() = periodMs;
}

Editor::BlockBatchPause::~BlockBatchPause()
{
    blockBatchPause() = BatchPause{};
}

Block* Editor::addParagraphBlocks(const std::shared_ptr<Document>& document, int start, int length)
{
    // A look at the clock every few thousand blocks: making one takes about a microsecond.
    const BatchPause pause = blockBatchPause();
    const wxStopWatch sincePause;
    long pausedAt = 0;
    int made = 0;
    int madeAtPause = 0;
    // What one block over the range split at every line feed and paragraph separator gives
    // (the separators belong to no block; the pieces form one group), built in one pass: the
    // general split inserts piece by piece and walks the group each time.
    const std::wstring separators{L'\n', L'\u2029'};
    const int end = start + length;
    const int bits = blockStyleBits();
    Block* first = nullptr;
    Block* last = nullptr;
    int pieceStart = start;
    while (true) {
        const int found = pieceStart <= end
                              ? document->findFirstInRange(separators, pieceStart, end - pieceStart)
                              : -1;
        const int pieceEnd = found < 0 ? end : pieceStart + found;
        Block* block = createBlock(document, pieceStart, pieceEnd - pieceStart);
        block->setStyle(block->getStyle() | bits);
        if (first == nullptr) {
            first = block;
        } else {
            last->setNextBlock(block);
            block->setPrevBlock(last);
            block->setGroupLeader(first);
        }
        // Its indent depends on its own range only: set while the block is in the cache, within
        // the batch that makes it.
        block->updateIndent();
        last = block;
        if (found < 0) {
            break;
        }
        pieceStart = pieceEnd + 1;
        if (pause.pause && ++made % BLOCK_BATCH == 0 &&
            sincePause.Time() - pausedAt >= pause.periodMs) {
            pause.pause();
            pausedAt = sincePause.Time();
            madeAtPause = made;
        }
    }
    // The batches made since the last pause would otherwise join the work that puts the chain
    // into view in one step: a last pause, while the chain is still apart.
    if (pause.pause && made - madeAtPause >= BLOCK_BATCH) {
        pause.pause();
    }
    return first;
}

void Editor::placeBlock(Block*& block, Block*& head, Block* anchor,
                        const std::shared_ptr<Document>& document)
{
    auto mergeOrInsertAfter = [&head](Block* at, Block*& nb) {
        if (!Block::mergeIfMergeable(at, nb)) {
            at->insert(nb, false);
        }
        (void)head;
    };
    if (anchor != nullptr) {
        mergeOrInsertAfter(anchor, block);
        return;
    }
    if ((m_editorStyle & STYLE_RESULT_LIST) != 0 && isMemo(document.get())) {
        auto* memo = dynamic_cast<Memo*>(document.get());
        const bool commentOwner = memo != nullptr && std::dynamic_pointer_cast<Comment>(
                                                         memo->getOwner().lock()) != nullptr;
        if (!commentOwner) {
            Block* at = Block::findFirstBlockForDoc(head, document.get());
            if (at == nullptr) {
                if (head != nullptr) {
                    head->insert(block, true);
                }
                head = block;
                return;
            }
            while (at->getNextBlock() != nullptr && at->getNextBlock()->getDocument() == document &&
                   at->getNextBlock()->getStart() <= block->getStart()) {
                at = at->getNextBlock();
            }
            if (Block::mergeIfMergeable(at, block)) {
                return;
            }
            if (block->getStart() < at->getStart()) {
                at->insert(block, true);
                if (at == head) {
                    head = block;
                }
            } else {
                at->insert(block, false);
            }
            return;
        }
        // A memo of a comment goes beside the comment's other memos shown here.
        if (Block* at = findInsertionAnchorForMemo(std::dynamic_pointer_cast<Memo>(document), head);
            at != nullptr) {
            mergeOrInsertAfter(at, block);
            return;
        }
    }
    head = Block::addBlock(head, block);
}

// ---- Buffer swap ----

namespace {

/// The shown chain's blocks by document and range, for the buffer swap.
class ShownBlockIndex {
public:
    explicit ShownBlockIndex(Block* head)
    {
        for (Block* block = head; block != nullptr; block = block->getNextBlock()) {
            const Range range = block->getRange();
            m_byRange.emplace(Key{block->getDocument().get(), range.getStart(), range.getLength()},
                              block);
            m_byDocument[block->getDocument().get()].push_back(block);
        }
        // Blocks of one document lie in document order within their runs; a sort by start makes
        // the overlap search a binary search also where runs interleave.
        for (auto& [document, blocks] : m_byDocument) {
            std::stable_sort(blocks.begin(), blocks.end(),
                             [](Block* a, Block* b) { return a->getStart() < b->getStart(); });
        }
    }

    /// The shown block over exactly this range of the document, not yet taken.
    Block* findEqual(const Block* block) const
    {
        const Range range = block->getRange();
        auto [first, last] = m_byRange.equal_range(
            Key{block->getDocument().get(), range.getStart(), range.getLength()});
        for (auto it = first; it != last; ++it) {
            if (!m_taken.contains(it->second)) {
                return it->second;
            }
        }
        return nullptr;
    }

    /// The first shown block of the document (by start) whose range intersects the block's.
    Block* findIntersecting(const Block* block) const
    {
        auto found = m_byDocument.find(block->getDocument().get());
        if (found == m_byDocument.end()) {
            return nullptr;
        }
        const Range range = block->getRange();
        const auto& blocks = found->second;
        // Blocks before the first one that ends after the range start cannot intersect.
        auto it = std::partition_point(blocks.begin(), blocks.end(), [&range](Block* b) {
            return b->getStart() + b->getLength() <= range.getStart();
        });
        // Block ranges of one document do not overlap, so ends grow with starts; a few empty
        // blocks may lie before the first candidate.
        for (; it != blocks.end() && (*it)->getStart() < range.getStart() + range.getLength();
             ++it) {
            if (!m_taken.contains(*it) && (*it)->getRange().intersects(range)) {
                return *it;
            }
        }
        return nullptr;
    }

    void take(Block* block) { m_taken.insert(block); }

private:
    using Key = std::tuple<const Document*, int, int>;
    std::multimap<Key, Block*> m_byRange;
    std::unordered_map<const Document*, std::vector<Block*>> m_byDocument;
    std::unordered_set<const Block*> m_taken;
};

/// Unlinks `block` from its chain, moving the head on when it was the head.
void unlink(Block* block, Block*& head)
{
    Block* prev = block->getPrevBlock();
    Block* next = block->getNextBlock();
    if (prev != nullptr) {
        prev->setNextBlock(next);
    }
    if (next != nullptr) {
        next->setPrevBlock(prev);
    }
    if (head == block) {
        head = next;
    }
    block->setPrevBlock(nullptr);
    block->setNextBlock(nullptr);
}

/// Puts `old` in the place of `fresh` in the buffer chain, with its group ties.
void replaceInBuffer(Block* fresh, Block* old, Block*& bufferHead)
{
    Block* prev = fresh->getPrevBlock();
    Block* next = fresh->getNextBlock();
    old->setPrevBlock(prev);
    old->setNextBlock(next);
    if (prev != nullptr) {
        prev->setNextBlock(old);
    }
    if (next != nullptr) {
        next->setPrevBlock(old);
    }
    if (bufferHead == fresh) {
        bufferHead = old;
    }
    if (fresh->getGroupLeader() == fresh) {
        for (Block* b = next; b != nullptr && b->getGroupLeader() == fresh; b = b->getNextBlock()) {
            b->setGroupLeader(old);
        }
        old->setGroupLeader(old);
    } else {
        old->setGroupLeader(fresh->getGroupLeader());
    }
    fresh->setPrevBlock(nullptr);
    fresh->setNextBlock(nullptr);
}

}  // namespace

void Editor::matchBufferWithShown(
    const std::map<Block*, std::list<std::shared_ptr<Passage>>>& passages, StatusProgress& progress)
{
    ShownBlockIndex shown(m_firstBlock);
    static const std::list<std::shared_ptr<Passage>> none;
    const int total = static_cast<int>(passages.size());
    int index = 0;
    Block* fresh = m_firstBufferBlock;
    while (fresh != nullptr) {
        progress.update(index++, total);
        Block* following = fresh->getNextBlock();
        if (Block* old = shown.findEqual(fresh); old != nullptr) {
            const StyledText& oldText = old->getCurrentStyledText();
            StyledText newText = fresh->getCurrentStyledText();
            // Most shown blocks still show their document's plain text: that is checked in place,
            // without tokenising the paragraph again.
            bool same = newText.empty() && old->showsPlainText();
            if (!same && newText.empty()) {
                newText = fresh->createStyledText(m_zoom, -1);
            }
            same = same || oldText == newText;
            if (!same) {
                auto found = passages.find(fresh);
                same = oldText ==
                       getStyledTextForBlock(fresh, found != passages.end() ? found->second : none,
                                             -1, nullptr);
            }
            if (same) {
                shown.take(old);
                unlink(old, m_firstBlock);
                replaceInBuffer(fresh, old, m_firstBufferBlock);
                delete fresh;
                fresh = following;
                continue;
            }
            // An equal range with changed text still lends its measurements.
            newText.reuseContentFrom(oldText);
            fresh->setStyledText(newText);
        } else if (Block* overlapping = shown.findIntersecting(fresh); overlapping != nullptr) {
            StyledText newText = fresh->getCurrentStyledText();
            if (newText.empty()) {
                newText = fresh->createStyledText(m_zoom, -1);
            }
            newText.reuseContentFrom(overlapping->getCurrentStyledText());
            fresh->setStyledText(newText);
        }
        fresh = following;
    }
}

void Editor::flushBuffer(const wxString& progressText)
{
    std::map<Block*, std::list<std::shared_ptr<Passage>>> passages;
    getBlockPassages(passages);
    {
        StatusProgress progress(progressText, !progressText.IsEmpty());
        matchBufferWithShown(passages, progress);
    }
    clearSelections();
    resetPlayRange();
    if (m_codeAssignmentDlg && m_codeAssignmentDlg->IsShown()) {
        m_codeAssignmentDlg->close();
    }
    Block::deleteAllBlock(m_firstBlock);
    m_firstBlock = m_firstBufferBlock;
    m_firstBufferBlock = nullptr;
    invalidateBlockIndex();
    m_keepCleanBlocks = true;
    delayedRenderAll(false, wxEmptyString);
}

void Editor::clear()
{
    clearForNewContent();
    Enable(false);
}

void Editor::clearForNewContent()
{
    clearSelections();
    if (m_codeAssignmentDlg && m_codeAssignmentDlg->IsShown()) {
        m_codeAssignmentDlg->close();
    }
    Block::deleteAllBlock(m_firstBlock);
    Block::deleteAllBlock(m_firstBufferBlock);
    m_firstBlock = nullptr;
    m_firstBufferBlock = nullptr;
    m_paragraphGutterExtra = 0;
    invalidateBlockIndex();
    m_layoutPending = false;
    m_commentsDirty = true;
    resetMemoViewState();
    m_scrollBar->setScrollPosition(0, ScrollBar::SCROLL_PLAIN);
    // Painted with the emptied editor, not before it.
    m_scrollBar->setCurScrollPosLater(0);
    m_renderWidth = 0;
    m_contentHeight = 0;
    resetViewRect();
    Refresh(true);
}

// ---- Layout ----

int Editor::computeMemoIndent(int width) const
{
    if (m_monospace) {
        wxDC* dc = getSilentDc();
        if (dc == nullptr) {
            return 0;
        }
        int rest = 0;
        wxFont font(m_font);
        Block::getZoomForWidth(width, rest, &font, dc, m_fixedWidth);
        return 5 * dc->GetCharWidth();
    }
    return static_cast<int>(std::trunc(width * 0.05));
}

void Editor::layoutBlock(Block* block, int width)
{
    try {
        block->layOut(m_zoom, width);
    } catch (...) {
        // A half laid-out block must not be painted.
        block->setDirty(true);
        throw;
    }
    ++m_renderedBlocks;
}

void Editor::renderAll(bool onlyDirty, const wxString& progressText)
{
    if (m_pacingRenderWalk) {
        m_renderAfterPacedWalk = m_renderAfterPacedWalk.value_or(true) && onlyDirty;
        return;
    }
    if (!editorGuard("render", [&] { renderAllUnguarded(onlyDirty, progressText); })) {
        // The paint shows the background while blocks wait for layout.
        Refresh(true);
    }
    if (const std::optional<bool> again = std::exchange(m_renderAfterPacedWalk, std::nullopt)) {
        renderAll(*again, wxEmptyString);
    }
}

Editor::RenderBatch::RenderBatch(Editor& editor) : m_editor(editor)
{
    ++m_editor.m_renderBatchDepth;
}

Editor::RenderBatch::~RenderBatch()
{
    if (--m_editor.m_renderBatchDepth > 0) {
        return;
    }
    if (std::exchange(m_editor.m_renderBatched, false)) {
        m_editor.renderAll(true, wxEmptyString);
    }
}

void Editor::renderAllUnguarded(bool onlyDirty, const wxString& progressText)
{
    if (onlyDirty && progressText.IsEmpty() && m_renderBatchDepth > 0) {
        m_renderBatched = true;
        return;
    }
    if (onlyDirty) {
        if (m_deferredRenderContext != -1) {
            return;
        }
        const std::shared_ptr<Project> project = getUsedProject();
        if (project) {
            const int context = CommandRegistry::getContext(project);
            if (context != -1) {
                m_deferredRenderContext = context;
                return;
            }
        }
    }
    // Links set elsewhere than by the edits this editor follows (other chains, as a rule).
    if (!m_indexBlocks.empty() && !repairBlockIndex()) {
        invalidateBlockIndex();
    }
    // After `clear` no block is laid out: all are dirty, and a long chain is laid out lazily.
    onlyDirty = onlyDirty && m_renderWidth > 0;
    // The room of the largest paragraph number is made before the text is laid out, so that the
    // text does not move right once it shows.
    if (!onlyDirty && fitParagraphGutter()) {
        resetViewRect();
    }
    ++m_renderCount;
    const bool restartBlink = m_caretTimer.IsRunning() && m_focused;

    Document* anchorDocument = nullptr;
    Block* anchorBlock = nullptr;
    int anchorPosition = 0;
    int anchorDistance = 0;
    if (m_firstBlock != nullptr && m_renderWidth > 0) {
        Block* block = nullptr;
        wxRect rect;
        const int scrollPosition = getScrollPosition();
        const int offset = getCaretForClick(wxPoint(0, scrollPosition - m_viewRect.y), block, rect);
        if (block != nullptr && offset >= 0) {
            anchorBlock = block;
            anchorDocument = block->getDocument().get();
            anchorPosition = block->getStart() + offset;
            anchorDistance = scrollPosition - rect.y;
        }
    }

    m_caretTimer.Stop();
    const bool caretWasVisible = std::exchange(m_caretVisible, false);

    ScopedMainLock busy(this);
    const long laidOutBefore = m_renderedBlocks;
    // A repair of the index since the last render moved what the view shows.
    const int previousHeight = m_heightBeforeRepair.value_or(m_contentHeight);
    m_heightBeforeRepair.reset();
    const int previousScroll = getScrollPosition();
    m_renderWidth = m_viewRect.width;
    m_pendingMemoIndent = computeMemoIndent(m_renderWidth);
    // After a buffer swap, blocks taken over unchanged keep their layout when it was made for
    // this width and zoom.
    const bool keepClean = std::exchange(m_keepCleanBlocks, false) && !m_layoutPending &&
                           m_laidOutWidth == m_renderWidth && m_laidOutZoom == m_zoom;
    const bool wholeChainCurrent = !onlyDirty || keepClean;
    RenderedRows rows;
    const bool quick =
        onlyDirty && !keepClean && progressText.IsEmpty() && layOutLoggedBlocks(rows);
    onlyDirty = onlyDirty || keepClean;
    if (!quick) {
        renderChainWalk(onlyDirty, wholeChainCurrent, progressText, anchorBlock, rows);
    }
    rows.movedTop = std::min(rows.movedTop, std::exchange(m_repairedTop, INT_MAX));
    m_laidOutByLastRender = m_renderedBlocks - laidOutBefore;

    if (m_contentHeight != previousHeight && anchorDocument != nullptr) {
        scrollForwardToCaret(m_firstBlock, anchorPosition, anchorDocument, anchorDistance,
                             ScrollBar::SCROLL_PLAIN);
    }
    m_scrollBar->autoShowHide();
    if (m_contentHeight != previousHeight) {
        // The thumb's length and place follow the content's height; a partial repaint of the
        // rows leaves the bar as it was.
        m_scrollBar->Refresh();
    }
    m_commentsDirty = true;
    m_memoDeleteTargetsDirty = true;
    if (restartBlink) {
        m_caretVisible = true;
        m_caretTimer.Start(CARET_BLINK_MS);
    } else {
        m_caretTimer.Stop();
    }
    const int laidTop = rows.laidTop;
    const int laidBottom = rows.laidBottom;
    const bool heightChanged = rows.heightChanged;
    // Rows above the first block that moved, changed or appeared show what they showed.
    const int moved = rows.movedTop;
    const bool partial = onlyDirty && getScrollPosition() == previousScroll && moved != INT_MIN &&
                         (laidTop <= laidBottom || moved != INT_MAX);
    if (!partial) {
        Refresh(true);
        return;
    }
    const int viewBottom = m_viewRect.y + GetClientSize().GetHeight();
    if (laidTop <= laidBottom) {
        // A block that changed its height moves what lies below it, or uncovers it.
        refreshContentRows(laidTop, heightChanged ? viewBottom : laidBottom);
    }
    if (moved != INT_MAX) {
        refreshContentRows(moved, viewBottom);
    }
    if (caretWasVisible != m_caretVisible) {
        refreshCaret();
    }
}

void Editor::renderChainWalk(bool onlyDirty, bool wholeChainCurrent, const wxString& progressText,
                             const Block* anchorBlock, RenderedRows& rows)
{
    // A new width or zoom for a long chain already indexed: the blocks in view first, from the
    // one at the view's top, and the rest in slices; no walk over the chain.
    const Styles* margins = getStyles();
    if (!onlyDirty && progressText.IsEmpty() &&
        m_indexBlocks.size() >= static_cast<std::size_t>(LAZY_LAYOUT_MIN_BLOCKS) &&
        isIndexCurrent() && anchorBlock != nullptr && ownsIndexSlot(anchorBlock) &&
        m_indexTops.front() == (margins != nullptr ? margins->getScaledMarginTop() : 0)) {
        layOutViewFirst(static_cast<std::size_t>(anchorBlock->getIndexSlot()), rows);
        return;
    }
    if (!onlyDirty && m_renderWidth <= 0 && isLongChain()) {
        // An editor not yet given its width (a page still hidden while a project opens) lays out
        // nothing, and its first render with a width is a full one (it lays out what it shows
        // then and marks the rest): no walk over a long chain now. The index stays as it was,
        // current for an unchanged chain, else made by the next walk.
        const StatusProgress progress(progressText, !progressText.IsEmpty());
        m_layoutPending = false;
        if (wholeChainCurrent) {
            m_laidOutWidth = m_renderWidth;
            m_laidOutZoom = m_zoom;
        }
        rows.movedTop = INT_MIN;
        return;
    }
    ++m_chainWalks;
    // The chain's length and size only decide the lazy layout and the progress: a render of the
    // changed blocks alone, without progress, needs no walk for them, and one without progress
    // only as far as it takes to tell a long chain.
    int total = 0;
    int count = 0;
    if (!progressText.IsEmpty()) {
        for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
            total += block->getLength();
            ++count;
        }
    }
    // A long chain is laid out up to the view's bottom now and the rest in idle slices. The
    // blocks above the view top must be laid out to know where the view lies.
    const bool lazy =
        !onlyDirty && (progressText.IsEmpty() ? isLongChain()
                                              : count >= LAZY_LAYOUT_MIN_BLOCKS ||
                                                    total >= LAZY_LAYOUT_MIN_CHARACTERS);
    const Styles* styles = getStyles();
    // Links changed during the walk leave the index stale: taken before it.
    const std::uint64_t links = Block::getLinkGeneration();
    int y = styles != nullptr ? styles->getScaledMarginTop() : 0;
    int stopY = getScrollPosition() + m_viewRect.height;
    bool anchorSeen = anchorBlock == nullptr;
    const wxStopWatch watch;
    bool leftWaiting = false;
    StatusProgress progress(progressText, !progressText.IsEmpty());
    int done = 0;
    // The rows of the blocks laid out again; when none changed its height, only they need a
    // repaint.
    int& laidTop = rows.laidTop;
    int& laidBottom = rows.laidBottom;
    bool& heightChanged = rows.heightChanged;
    // The index is collected along the walk (and past the lazy stop, where the blocks are
    // marked to wait) instead of by a walk of its own, and taken over once the walk is through
    // (a failed layout or a paint during the progress still meets the previous index).
    std::vector<Block*> indexBlocks;
    std::vector<int> indexTops;
    indexBlocks.reserve(m_indexBlocks.size() + 16);
    indexTops.reserve(m_indexBlocks.size() + 16);
    // Without a progress nothing can look at the index before the walk is through: the blocks
    // take their new slots on the way (a failed layout puts the old ones back). Their old slots
    // tell which blocks the walk meets next, so that they are in the cache when it gets there.
    const bool slotsHere = progressText.IsEmpty();
    std::vector<int> oldSlots;
    if (slotsHere) {
        oldSlots.reserve(indexBlocks.capacity());
    }
    const auto restoreSlots = [&] {
        for (std::size_t k = 0; k < oldSlots.size(); ++k) {
            indexBlocks[k]->setIndexSlot(oldSlots[k]);
        }
    };
    // A chain changed since the last walk left its index as the previous one.
    const std::vector<Block*>& slotHints =
        m_indexBlocks.empty() ? m_previousIndexBlocks : m_indexBlocks;
    // Nothing paints a frozen editor while the window answers between the steps: the slots
    // taken on the way and the index of the previous walk meet no paint.
    const bool paced = m_paceRenderWalks && IsFrozen();
    auto pacing = [this, paced, steps = 0U]() mutable {
        constexpr unsigned PACE_EVERY = 64;
        if (paced && ++steps % PACE_EVERY == 0) {
            m_pacingRenderWalk = true;
            try {
                Command::paceFinishingWork();
            } catch (...) {
                m_pacingRenderWalk = false;
                throw;
            }
            m_pacingRenderWalk = false;
        }
    };
    Block* block = m_firstBlock;
    try {
        for (; block != nullptr; block = block->getNextBlock()) {
            pacing();
            if (slotsHere) {
                prefetchBlockAhead(slotHints, block, false);
            }
            // An editor not yet given its width (a page still hidden while a project opens)
            // lays out nothing: its first size lays out what it shows then.
            if (lazy && anchorSeen && (y > stopY || m_viewRect.width <= 0)) {
                break;
            }
            if (!progressText.IsEmpty()) {
                done += block->getLength();
                progress.update(done, total);
            }
            // Blocks out of view wait for the background layout: those it has still to do
            // unless an edit marked them, and all once the render has taken its time (many
            // paragraphs added at once, as a long answer brings them).
            const bool outOfView =
                y > stopY || y + block->getSize().GetHeight() < getScrollPosition();
            if (onlyDirty && outOfView && block->isDirty() &&
                ((m_layoutPending && !block->isInDirtyLog()) || watch.Time() >= RENDER_BUDGET_MS)) {
                block->markWaitingForLayout();
                leftWaiting = true;
            } else if (!onlyDirty || block->isDirty()) {
                const int before = block->getSize().GetHeight();
                layoutBlock(block, blockWidth(block));
                const int after = block->getSize().GetHeight();
                heightChanged = heightChanged || after != before;
                laidTop = std::min(laidTop, y);
                laidBottom = std::max(laidBottom, y + after);
            }
            if (block == anchorBlock) {
                anchorSeen = true;
                stopY = y + block->getSize().GetHeight() + m_viewRect.height;
            }
            if (slotsHere) {
                oldSlots.push_back(block->getIndexSlot());
                block->setIndexSlot(static_cast<int>(indexBlocks.size()));
                block->setIndexOwner(this);
            }
            indexBlocks.push_back(block);
            indexTops.push_back(y);
            y += block->getSize().GetHeight();
        }
    } catch (...) {
        restoreSlots();
        throw;
    }
    const bool stopped = block != nullptr && m_renderWidth > 0;
    // Past the progress and every layout: nothing looks at the index before it is taken over,
    // and these blocks take their slots on the way.
    const std::size_t walked = indexBlocks.size();
    for (; block != nullptr; block = block->getNextBlock()) {
        pacing();
        prefetchBlockAhead(slotHints, block, false);
        block->markWaitingForLayout();
        block->setIndexSlot(static_cast<int>(indexBlocks.size()));
        block->setIndexOwner(this);
        indexBlocks.push_back(block);
        indexTops.push_back(y);
        y += block->getSize().GetHeight();
    }
    if (stopped || leftWaiting || (m_layoutPending && onlyDirty)) {
        // The slices go on from the first block on (those laid out now are passed over).
        startBackgroundLayout(0);
    } else {
        m_layoutPending = false;
    }
    if (!m_layoutPending && wholeChainCurrent) {
        m_laidOutWidth = m_renderWidth;
        m_laidOutZoom = m_zoom;
    }
    if (!m_indexBlocks.empty()) {
        m_previousIndexBlocks.swap(m_indexBlocks);
        m_previousIndexTops.swap(m_indexTops);
    }
    m_indexBlocks = std::move(indexBlocks);
    m_indexTops = std::move(indexTops);
    if (!slotsHere) {
        for (std::size_t k = 0; k < walked; ++k) {
            m_indexBlocks[k]->setIndexSlot(static_cast<int>(k));
            m_indexBlocks[k]->setIndexOwner(this);
        }
    }
    m_contentHeight = y + (styles != nullptr ? styles->getScaledMarginBottom() : 0);
    m_indexLinkGeneration = links;
    rows.movedTop = firstMovedRowTop();
}

bool Editor::isLongChain() const
{
    int total = 0;
    int count = 0;
    for (const Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        total += block->getLength();
        ++count;
        if (count >= LAZY_LAYOUT_MIN_BLOCKS || total >= LAZY_LAYOUT_MIN_CHARACTERS) {
            return true;
        }
    }
    return false;
}

bool Editor::layOutLoggedBlocks(RenderedRows& rows)
{
    // More waiting blocks than a few edits leave are laid out by the walk, which needs no look
    // at each of them to find them.
    constexpr std::size_t MAX_LOGGED = 64;
    const std::vector<Block*>& log = Block::getDirtyLog();
    if (m_indexBlocks.empty() || m_indexBlocks.front() != m_firstBlock ||
        m_indexLinkGeneration != Block::getLinkGeneration() || log.size() > MAX_LOGGED) {
        return false;
    }
    // The log may hold blocks of other chains; those of this one are in its index.
    std::vector<std::size_t> slots;
    for (const Block* block : log) {
        const int slot = block != nullptr ? block->getIndexSlot() : -1;
        if (slot >= 0 && static_cast<std::size_t>(slot) < m_indexBlocks.size() &&
            m_indexBlocks[static_cast<std::size_t>(slot)] == block) {
            slots.push_back(static_cast<std::size_t>(slot));
        }
    }
    // In chain order, as the walk lays them out.
    std::sort(slots.begin(), slots.end());
    std::size_t firstGrown = m_indexBlocks.size();
    int firstGrowth = 0;
    // How far the blocks behind the last one laid out move.
    std::vector<std::pair<std::size_t, int>> growths;
    int shift = 0;
    try {
        for (const std::size_t slot : slots) {
            Block* block = m_indexBlocks[slot];
            const int before = block->getSize().GetHeight();
            layoutBlock(block, blockWidth(block));
            const int after = block->getSize().GetHeight();
            const int top = m_indexTops[slot] + shift;
            rows.laidTop = std::min(rows.laidTop, top);
            rows.laidBottom = std::max(rows.laidBottom, top + after);
            if (after != before) {
                rows.heightChanged = true;
                if (growths.empty()) {
                    firstGrown = slot;
                    firstGrowth = after - before;
                }
                shift += after - before;
                growths.emplace_back(slot, shift);
            }
        }
    } catch (...) {
        // Heights changed that the tops do not follow yet: the next render walks the chain.
        invalidateBlockIndex();
        throw;
    }
    // The first row that moved, as a comparison of the index before and after would find it.
    rows.movedTop = INT_MAX;
    if (firstGrown + 1 < m_indexTops.size()) {
        const int oldTop = m_indexTops[firstGrown + 1];
        rows.movedTop = std::min(oldTop, oldTop + firstGrowth);
    }
    shiftTopsBehind(growths);
    m_contentHeight += shift;
    return true;
}

void Editor::shiftTopsBehind(const std::vector<std::pair<std::size_t, int>>& growths)
{
    for (std::size_t g = 0; g < growths.size(); ++g) {
        const std::size_t end =
            g + 1 < growths.size() ? growths[g + 1].first + 1 : m_indexTops.size();
        for (std::size_t k = growths[g].first + 1; k < end; ++k) {
            m_indexTops[k] += growths[g].second;
        }
    }
}

void Editor::startBackgroundLayout(std::size_t from)
{
    m_layoutPending = true;
    m_layoutCursor = from;
    // From a later block on, the slices go to the end and then once more over all.
    m_layoutCursorWrapped = from == 0;
}

void Editor::layOutViewFirst(std::size_t anchorSlot, RenderedRows& rows)
{
    const std::size_t count = m_indexBlocks.size();
    // The blocks above the view keep their heights until the slices reach them: the view's
    // text stays where it is, and the scroll bar settles as they are laid out.
    const int viewHeight = m_viewRect.height;
    int y = m_indexTops[anchorSlot];
    int stopY = y + viewHeight;
    std::size_t slot = anchorSlot;
    int shift = 0;
    try {
        for (; slot < count && y <= stopY; ++slot) {
            Block* block = m_indexBlocks[slot];
            const int before = block->getSize().GetHeight();
            layoutBlock(block, blockWidth(block));
            const int after = block->getSize().GetHeight();
            m_indexTops[slot] = y;
            if (slot == anchorSlot) {
                // The anchor's line may move down by as much as the block grew.
                stopY = y + std::max(before, after) + viewHeight;
            }
            y += after;
            shift += after - before;
        }
    } catch (...) {
        invalidateBlockIndex();
        throw;
    }
    for (std::size_t k = slot; k < count; ++k) {
        m_indexTops[k] += shift;
    }
    m_contentHeight += shift;
    for (std::size_t k = 0; k < count; ++k) {
        if (k < anchorSlot || k >= slot) {
            m_indexBlocks[k]->markWaitingForLayout();
        }
    }
    startBackgroundLayout(slot);
    rows.laidTop = m_indexTops[anchorSlot];
    rows.laidBottom = y;
    rows.heightChanged = shift != 0;
    // A new width or zoom changes every row.
    rows.movedTop = INT_MIN;
}

int Editor::blockWidth(Block* block)
{
    if ((m_editorStyle & STYLE_SINGLE_DOCUMENT) == 0 && shouldIndentMemoBlock(block)) {
        return m_renderWidth - m_pendingMemoIndent;
    }
    return m_renderWidth;
}

bool Editor::layoutSlice(int milliseconds)
{
    return layOutWaitingBlocks(milliseconds, false);
}

void Editor::layOutWaitingBlocksInView()
{
    if (m_layoutPending && hasDirtyBlockInView()) {
        // A view of some twenty blocks: no slice's time limit.
        layOutWaitingBlocks(1000, true);
    }
}

bool Editor::layOutWaitingBlocks(int milliseconds, bool viewOnly)
{
    if (m_layoutPending && m_renderWidth <= 0) {
        // Nothing can be laid out without a width; the next size event renders again.
        m_layoutPending = false;
    }
    if (!m_layoutPending) {
        return true;
    }
    if (!repairBlockIndex()) {
        // Not indexed (the chain changed since): the slices go by the index.
        updateBlockIndex();
        startBackgroundLayout(0);
    }
    const wxStopWatch watch;
    const std::size_t count = m_indexBlocks.size();
    const int viewTop = getScrollPosition();
    const int viewBottom = viewTop + m_viewRect.height;
    // The block at the view's top: blocks above it that change their height move the scroll
    // position with them, so that the view shows the same text.
    int anchorTop = 0;
    Block* anchor = findBlockAtContentY(std::max(viewTop, 0), &anchorTop);
    std::size_t anchorSlot = 0;
    if (anchor != nullptr) {
        anchorSlot = static_cast<std::size_t>(anchor->getIndexSlot());
    } else if (count > 0 && viewTop > m_indexTops.front()) {
        // Below the content's end: the view keeps to the last block.
        anchorSlot = count - 1;
    }
    // Long blocks set the pace; a slice lays out one block at least.
    constexpr int PACE_MIN_CHARS = 1000;
    bool laidOut = false;
    bool inView = false;
    bool outOfTime = false;
    std::vector<std::pair<std::size_t, int>> growths;
    int aboveAnchor = 0;
    const auto layOut = [&](std::size_t slot) {
        Block* block = m_indexBlocks[slot];
        const double elapsed = static_cast<double>(watch.TimeInMicro().GetValue());
        const double expected = m_layoutMicrosPerChar * block->getLength();
        if (elapsed >= milliseconds * 1000.0 ||
            (laidOut && elapsed + expected > milliseconds * 1000.0)) {
            outOfTime = true;
            return;
        }
        const int before = block->getSize().GetHeight();
        layoutBlock(block, blockWidth(block));
        laidOut = true;
        if (block->getLength() >= PACE_MIN_CHARS) {
            const double took = static_cast<double>(watch.TimeInMicro().GetValue()) - elapsed;
            m_layoutMicrosPerChar = took / block->getLength();
        }
        const int top = m_indexTops[slot];
        inView = inView || (top + before >= viewTop && top <= viewBottom);
        if (const int growth = block->getSize().GetHeight() - before; growth != 0) {
            growths.emplace_back(slot, growth);
            if (slot < anchorSlot) {
                aboveAnchor += growth;
            }
        }
    };
    // What is in view first (after a scroll into blocks still waiting), then on from where the
    // last slice ended. The blocks laid out in view push those below them down (blocks never
    // laid out stand there without a height).
    int viewGrowth = 0;
    for (std::size_t slot = anchorSlot;
         slot < count && m_indexTops[slot] + viewGrowth <= viewBottom && !outOfTime; ++slot) {
        if (m_indexBlocks[slot]->isDirty()) {
            const std::size_t grown = growths.size();
            layOut(slot);
            viewGrowth += growths.size() > grown ? growths.back().second : 0;
        }
    }
    while (!outOfTime && !viewOnly) {
        if (m_layoutCursor >= count) {
            if (m_layoutCursorWrapped) {
                m_layoutPending = false;
                break;
            }
            m_layoutCursor = 0;
            m_layoutCursorWrapped = true;
            continue;
        }
        if (m_indexBlocks[m_layoutCursor]->isDirty()) {
            layOut(m_layoutCursor);
            if (outOfTime) {
                break;
            }
        }
        ++m_layoutCursor;
    }
    // The tops behind the blocks that changed their height move, once for the slice.
    std::sort(growths.begin(), growths.end());
    int shift = 0;
    for (auto& [slot, growth] : growths) {
        shift += growth;
        growth = shift;
    }
    shiftTopsBehind(growths);
    m_contentHeight += shift;
    if (!m_layoutPending) {
        m_laidOutWidth = m_renderWidth;
        m_laidOutZoom = m_zoom;
    }
    if (aboveAnchor != 0) {
        // The view keeps its text; only the bar shows the new place (with the next paint:
        // painting it now would paint the view with it, in every slice).
        const int position = std::max(0, viewTop + aboveAnchor);
        m_scrollBar->setCurScrollPosLater(position);
        m_viewRect.y = position;
    } else if (shift != 0) {
        // The content grows below the view: the view keeps its absolute position, the bar its
        // length.
        m_scrollBar->setCurScrollPosLater(viewTop);
    }
    if (inView || !m_layoutPending) {
        m_commentsDirty = true;
        Refresh(true);
    }
    return !m_layoutPending;
}

void Editor::completeLayout()
{
    while (m_layoutPending) {
        layoutSlice(1000);
    }
}

bool Editor::hasDirtyBlockInView() const
{
    if (m_indexBlocks.empty()) {
        // Not indexed since the chain changed: nothing is placed yet.
        return isDirty();
    }
    const int viewTop = getScrollPosition();
    const int viewBottom = viewTop + m_viewRect.height;
    int top = 0;
    Block* block = findBlockAtContentY(std::max(viewTop, 0), &top);
    if (block == nullptr && !m_indexBlocks.empty() && viewTop <= m_indexTops.front()) {
        block = m_indexBlocks.front();
        top = m_indexTops.front();
    }
    for (; block != nullptr && top <= viewBottom; block = block->getNextBlock()) {
        if (block->isDirty()) {
            return true;
        }
        const int next = getBlockContentTop(block->getNextBlock());
        if (next < 0) {
            break;
        }
        top = next;
    }
    return false;
}

void Editor::delayedRenderAll(bool onlyDirty, const wxString& progressText)
{
    m_pendingOnlyDirty = onlyDirty;
    m_pendingProgressText = progressText;
    if (m_renderTimer.IsRunning()) {
        m_renderPending = true;
        return;
    }
    renderAll(m_pendingOnlyDirty, m_pendingProgressText);
    m_renderTimer.StartOnce(RENDER_THROTTLE_MS);
}

void Editor::invalidateBlockIndex()
{
    if (!m_indexBlocks.empty()) {
        m_previousIndexBlocks.swap(m_indexBlocks);
        m_previousIndexTops.swap(m_indexTops);
    }
    m_indexBlocks.clear();
    m_indexTops.clear();
    // Markers and delete targets point at blocks: a changed chain makes them stale.
    m_commentsDirty = true;
    m_memoDeleteTargetsDirty = true;
}

void Editor::updateBlockIndex()
{
    const Styles* styles = getStyles();
    const int marginTop = styles != nullptr ? styles->getScaledMarginTop() : 0;
    const int marginBottom = styles != nullptr ? styles->getScaledMarginBottom() : 0;
    if (!m_indexBlocks.empty()) {
        m_previousIndexBlocks.swap(m_indexBlocks);
        m_previousIndexTops.swap(m_indexTops);
    }
    m_indexBlocks.clear();
    m_indexTops.clear();
    m_indexLinkGeneration = Block::getLinkGeneration();
    int top = marginTop;
    // The index just left (or the one left before it) tells the blocks ahead.
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        prefetchBlockAhead(m_previousIndexBlocks, block, false);
        block->setIndexSlot(static_cast<int>(m_indexBlocks.size()));
        block->setIndexOwner(this);
        m_indexBlocks.push_back(block);
        m_indexTops.push_back(top);
        top += block->getSize().GetHeight();
    }
    m_contentHeight = top + marginBottom;
    if (m_layoutPending) {
        // The slots may have changed: the background layout passes over all blocks again.
        startBackgroundLayout(0);
    }
}

bool Editor::ownsIndexSlot(const Block* block) const
{
    const int slot = block->getIndexSlot();
    return block->getIndexOwner() == this && slot >= 0 &&
           static_cast<std::size_t>(slot) < m_indexBlocks.size() &&
           m_indexBlocks[static_cast<std::size_t>(slot)] == block;
}

bool Editor::repairBlockIndex()
{
    const std::uint64_t since = m_indexLinkGeneration;
    if (since == Block::getLinkGeneration()) {
        return !m_indexBlocks.empty();
    }
    if (m_indexBlocks.empty() || m_firstBlock == nullptr || since < Block::getRelinkLogFloor()) {
        return false;
    }
    // The blocks of the index whose links were set since: the chain changed between the first
    // and the last of them. Those in the log are alive; the index's own entries may not be and
    // are only compared.
    std::size_t low = m_indexBlocks.size();
    std::size_t high = 0;
    const std::vector<Block*>& log = Block::getRelinkLog();
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        const Block* block = *it;
        if (block == nullptr) {
            continue;
        }
        if (block->getRelinkGeneration() <= since) {
            break;
        }
        if (ownsIndexSlot(block)) {
            const auto slot = static_cast<std::size_t>(block->getIndexSlot());
            low = std::min(low, slot);
            high = std::max(high, slot);
        }
    }
    const bool headKept = ownsIndexSlot(m_firstBlock) && m_firstBlock->getIndexSlot() == 0;
    if (low > high) {
        // None of this chain's links changed (a new head would have relinked the old one).
        if (!headKept) {
            return false;
        }
        m_indexLinkGeneration = Block::getLinkGeneration();
        return true;
    }
    const std::size_t start = headKept ? low : 0;
    Block* from = m_indexBlocks[start];
    if (!headKept) {
        from = m_firstBlock;
    } else if (start > 0 && from->getPrevBlock() != m_indexBlocks[start - 1]) {
        // The block before the change kept its links, so it must still lead to the first one
        // that changed; else the chain was changed in another way than by relinks.
        return false;
    }
    // The chain from there up to the first indexed block behind the last one changed: from it
    // on the index holds again, its blocks moved by as many slots as the change added.
    std::vector<Block*> changed;
    std::size_t resume = m_indexBlocks.size();
    for (Block* block = from; block != nullptr; block = block->getNextBlock()) {
        if (ownsIndexSlot(block) && static_cast<std::size_t>(block->getIndexSlot()) > high) {
            resume = static_cast<std::size_t>(block->getIndexSlot());
            break;
        }
        changed.push_back(block);
    }
    const Styles* styles = getStyles();
    const int regionTop = m_indexTops[start];
    const int oldRegionBottom =
        resume < m_indexTops.size()
            ? m_indexTops[resume]
            : m_contentHeight - (styles != nullptr ? styles->getScaledMarginBottom() : 0);
    if (!m_heightBeforeRepair) {
        m_heightBeforeRepair = m_contentHeight;
    }
    const std::size_t oldLength = resume - start;
    if (changed.size() != oldLength) {
        const auto blocks = m_indexBlocks.begin() + static_cast<std::ptrdiff_t>(start + oldLength);
        const auto tops = m_indexTops.begin() + static_cast<std::ptrdiff_t>(start + oldLength);
        if (changed.size() > oldLength) {
            m_indexBlocks.insert(blocks, changed.size() - oldLength, nullptr);
            m_indexTops.insert(tops, changed.size() - oldLength, 0);
        } else {
            const auto fewer = static_cast<std::ptrdiff_t>(oldLength - changed.size());
            m_indexBlocks.erase(blocks - fewer, blocks);
            m_indexTops.erase(tops - fewer, tops);
        }
        // The blocks behind take their new slots (a few behind an edit near the end).
        for (std::size_t k = start + changed.size(); k < m_indexBlocks.size(); ++k) {
            m_indexBlocks[k]->setIndexSlot(static_cast<int>(k));
        }
    }
    int top = regionTop;
    for (std::size_t k = 0; k < changed.size(); ++k) {
        m_indexBlocks[start + k] = changed[k];
        m_indexTops[start + k] = top;
        changed[k]->setIndexSlot(static_cast<int>(start + k));
        changed[k]->setIndexOwner(this);
        top += changed[k]->getSize().GetHeight();
    }
    if (const int shift = top - oldRegionBottom; shift != 0) {
        for (std::size_t k = start + changed.size(); k < m_indexTops.size(); ++k) {
            m_indexTops[k] += shift;
        }
        m_contentHeight += shift;
    }
    // The background layout goes on with the same block.
    if (m_layoutCursor >= resume) {
        m_layoutCursor = m_layoutCursor - oldLength + changed.size();
    } else if (m_layoutCursor > start) {
        m_layoutCursor = start;
    }
    m_indexLinkGeneration = Block::getLinkGeneration();
    m_repairedTop = std::min(m_repairedTop, regionTop);
    return true;
}

int Editor::firstMovedRowTop() const
{
    if (m_previousIndexBlocks.empty()) {
        return INT_MIN;
    }
    const std::size_t common = std::min(m_indexBlocks.size(), m_previousIndexBlocks.size());
    for (std::size_t k = 0; k < common; ++k) {
        if (m_indexBlocks[k] != m_previousIndexBlocks[k] ||
            m_indexTops[k] != m_previousIndexTops[k]) {
            return std::min(m_indexTops[k], m_previousIndexTops[k]);
        }
    }
    if (m_indexBlocks.size() == m_previousIndexBlocks.size()) {
        return INT_MAX;
    }
    const auto& longer = m_indexBlocks.size() > common ? m_indexTops : m_previousIndexTops;
    return longer[common];
}

bool Editor::isIndexCurrent() const
{
    return !m_indexBlocks.empty() && m_indexBlocks.front() == m_firstBlock &&
           m_indexLinkGeneration == Block::getLinkGeneration();
}

bool Editor::indexHoldsAt(const Block* block, int slot) const
{
    // While the index is current it is the chain: a block found in it is alive.
    return slot >= 0 && static_cast<std::size_t>(slot) < m_indexBlocks.size() &&
           m_indexBlocks[static_cast<std::size_t>(slot)] == block && isIndexCurrent();
}

Block* Editor::findDocumentBlockReaching(const Document* document, int pos) const
{
    ReachingBlockHint& hint = m_reachingBlockHint;
    Block* block = nullptr;
    // The block found last is still a member of the chain while no block left any chain, or
    // while the index, current, holds it where it was.
    if (hint.block != nullptr && hint.first == m_firstBlock &&
        (hint.generation == Block::getMembershipGeneration() ||
         indexHoldsAt(hint.block, hint.slot)) &&
        hint.block->getDocument().get() == document) {
        block = hint.block;
    }
    // A document's blocks follow its text in order, so their ends grow along the chain: from
    // the hint a few steps, else a search of the current index, else a walk.
    constexpr int HINT_STEPS = 8;
    const bool searchable = isIndexCurrent();
    bool settled = false;
    if (block != nullptr && block->getEnd() >= pos) {
        for (int steps = 0; !(searchable && steps == HINT_STEPS); ++steps) {
            Block* prev = block->getPrevBlockForSameDoc();
            if (prev == nullptr || prev->getEnd() < pos) {
                settled = true;
                break;
            }
            block = prev;
        }
    } else if (block != nullptr) {
        for (int steps = 0; !(searchable && steps == HINT_STEPS); ++steps) {
            block = block->getNextBlockForSameDoc();
            if (block == nullptr || block->getEnd() >= pos) {
                settled = true;
                break;
            }
        }
    }
    if (!settled && searchable) {
        block = searchIndexForBlockReaching(document, pos);
    } else if (!settled) {
        block = Block::findFirstBlockForDoc(m_firstBlock, document);
        while (block != nullptr && block->getEnd() < pos) {
            block = block->getNextBlockForSameDoc();
        }
    }
    if (block != nullptr) {
        hint = ReachingBlockHint{block, m_firstBlock, Block::getMembershipGeneration(),
                                 block->getIndexSlot()};
    }
    return block;
}

Block* Editor::searchIndexForBlockReaching(const Document* document, int pos) const
{
    const std::size_t count = m_indexBlocks.size();
    const auto ofDocumentFrom = [this, count, document](std::size_t slot) {
        while (slot < count && m_indexBlocks[slot]->getDocument().get() != document) {
            ++slot;
        }
        return slot;
    };
    // The first slot from which on the document's next block, if any, reaches the position.
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const std::size_t at = ofDocumentFrom(middle);
        if (at == count || m_indexBlocks[at]->getEnd() >= pos) {
            high = middle;
        } else {
            low = at + 1;
        }
    }
    const std::size_t at = ofDocumentFrom(low);
    return at < count ? m_indexBlocks[at] : nullptr;
}

Block* Editor::findLastDocumentBlock(const Document* document) const
{
    if (isIndexCurrent()) {
        // Most chains end with the document's last block.
        for (auto it = m_indexBlocks.rbegin(); it != m_indexBlocks.rend(); ++it) {
            if ((*it)->getDocument().get() == document) {
                return *it;
            }
        }
        return nullptr;
    }
    Block* last = nullptr;
    for (Block* block = Block::findFirstBlockForDoc(m_firstBlock, document); block != nullptr;
         block = block->getNextBlockForSameDoc()) {
        last = block;
    }
    return last;
}

Block* Editor::findBlockAtContentY(int y, int* top) const
{
    if (m_indexBlocks.empty()) {
        return nullptr;
    }
    // The last block whose top lies at or above y; a y on a border belongs to the upper block.
    auto it = std::upper_bound(m_indexTops.begin(), m_indexTops.end(), y);
    std::size_t index = it == m_indexTops.begin() ? 0 : (it - m_indexTops.begin()) - 1;
    while (index > 0 && m_indexTops[index] == y) {
        --index;
    }
    Block* block = m_indexBlocks[index];
    const int blockTop = m_indexTops[index];
    if (y < blockTop || y > blockTop + block->getSize().GetHeight()) {
        return nullptr;
    }
    if (top != nullptr) {
        *top = blockTop;
    }
    return block;
}

int Editor::getBlockContentTop(Block* block) const
{
    if (block == nullptr) {
        return -1;
    }
    const int slot = block->getIndexSlot();
    const bool indexed = slot >= 0 && static_cast<std::size_t>(slot) < m_indexBlocks.size() &&
                         m_indexBlocks[static_cast<std::size_t>(slot)] == block;
    return indexed ? m_indexTops[static_cast<std::size_t>(slot)] : -1;
}

// ---- Font, width and underlines ----

void Editor::setFont(const wxFont& font)
{
    m_font = font;
    const wxFont* mono = Fonts::getFont(FontName::FONT_9);
    m_monospace = mono != nullptr && font.GetFaceName() == mono->GetFaceName();
    // Blocks keep a pointer to the editor's font, which now holds the new face.
    const std::shared_ptr<DataItem> highlight = getMemoCaretHighlightTarget();
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        block->setFont(&m_font);
        block->setStyledText(getStyledTextForBlock(block, -1, &highlight));
    }
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        // The mono flag of a block is fixed at creation; a changed face rebuilds the blocks.
        if (block->isMono() != m_monospace) {
            setData(getData());
            break;
        }
    }
    renderAll(false, wxEmptyString);
    updateScrollBarLineHeight();
}

void Editor::setFixedWidth(int characters)
{
    m_fixedWidth = characters;
    const std::shared_ptr<DataItem> highlight = getMemoCaretHighlightTarget();
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        block->setMaxCharsPerLine(isMemo(block->getDocument().get()) ? characters - 5 : characters);
        block->setStyledText(getStyledTextForBlock(block, -1, &highlight));
    }
    renderAll(false, wxEmptyString);
    updateScrollBarLineHeight();
}

void Editor::setShowUnderlines(bool show)
{
    if (show == state.showUnderlines) {
        return;
    }
    state.showUnderlines = show;
    m_laidOutWidth = -1;
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        block->setMaxUnderlinings(show ? m_maxUnderlines : 0);
    }
    renderAll(false, wxEmptyString);
}

void Editor::setMaxUnderlines(int rows)
{
    m_maxUnderlines = rows;
    m_laidOutWidth = -1;
    if (!state.showUnderlines) {
        return;
    }
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        block->setMaxUnderlinings(rows);
    }
    renderAll(false, wxEmptyString);
}

int Editor::getMaxUnderlines() const
{
    return state.showUnderlines ? m_maxUnderlines : 0;
}

int Editor::getLineSpace() const
{
    return state.showUnderlines ? *m_markHeight * m_maxUnderlines : 0;
}

void Editor::updateScrollBarLineHeight()
{
    if (m_scrollBar == nullptr) {
        return;
    }
#ifdef __WXGTK__
    // GTK's convention: a notch of the wheel scrolls three lines of text (the event's lines per
    // action), a line as high as the characters at the zoom with the underline rows below them;
    // a touchpad's smooth scrolling moves by its fractions of that (the scroll bar's rule).
    m_measureDc.SetFont(EditorTextSizes::sizedFont(
        m_font, std::max(1, static_cast<int>(m_font.GetPointSize() * m_zoom))));
    m_scrollBar->setLineHeight(std::max(1, m_measureDc.GetCharHeight() + getLineSpace()));
#else
    const int points = static_cast<int>(std::trunc(m_font.GetFractionalPointSize() * m_zoom));
    m_scrollBar->setLineHeight(static_cast<int>(std::trunc(points / 100.0 * 35)));
#endif
}

// ---- Activation ----

void Editor::activate(bool active)
{
    m_active = active;
    if (active) {
        m_caretVisible = true;
        m_caretTimer.Start(CARET_BLINK_MS);
        Refresh(true);
        notifyEditorAction(EditorAction::ACTIVE);
    } else {
        clearSelections();
        if (m_codeAssignmentDlg && m_codeAssignmentDlg->IsShown()) {
            m_codeAssignmentDlg->close();
        }
        m_caretTimer.Stop();
        m_caretVisible = false;
        Refresh(true);
        notifyEditorAction(EditorAction::INACTIVE);
    }
}

void Editor::showCaret(bool show)
{
    if (show) {
        m_caretVisible = true;
        m_caretTimer.Start(CARET_BLINK_MS);
    } else {
        m_caretTimer.Stop();
        m_caretVisible = false;
    }
    Refresh(true);
}

void Editor::updateDocIDs()
{
    state.docIds.clear();
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        if (block->getDocument()) {
            state.docIds.insert(block->getDocument()->getId());
        }
    }
}

bool Editor::hasNoDocument() const
{
    if (m_firstBlock == nullptr) {
        return false;
    }
    const std::shared_ptr<Document> document = m_firstBlock->getDocument();
    return !document || document == DocumentRegistry::getNullDocument();
}

// ---- Sizes ----

int Editor::getTextLeft() const
{
    const Styles* styles = getStyles();
    return (styles != nullptr ? styles->getScaledMarginLeft() : 0) + m_paragraphGutterExtra;
}

bool Editor::fitParagraphGutter()
{
    if ((m_editorStyle & STYLE_NO_PARAGRAPH_NUMBERS) != 0 || m_firstBlock == nullptr) {
        return false;
    }
    const std::shared_ptr<Document>& document = m_firstBlock->getDocument();
    if (!document ||
        (document->getDocType() != TEXT_DOC_TYPE && (m_editorStyle & STYLE_SINGLE_DOCUMENT) == 0)) {
        return false;
    }
    wxDC* dc = getSilentDc();
    wxFont* numberFont = Fonts::getFont(FontName::FONT_7);
    if (dc == nullptr || numberFont == nullptr || !numberFont->IsOk()) {
        return false;
    }
    dc->SetFont(*numberFont);
    return growParagraphGutter(
        dc->GetTextExtent(wxString::Format("%zu", document->getParaStartsRef().size())).GetWidth());
}

bool Editor::growParagraphGutter(int widestLabel)
{
    // A number wider than the room left of the text takes from its gap first; where even the
    // smallest gap leaves it too little room, the room grows by the whole gap and a little.
    const int textLeft = getTextLeft();
    const int smallestGap = std::max(1, *m_parNumGap / 3);
    if (widestLabel + smallestGap <= textLeft) {
        return false;
    }
    m_paragraphGutterExtra += widestLabel + *m_parNumGap + smallestGap - textLeft;
    return true;
}

void Editor::resetViewRect()
{
    const Styles* styles = getStyles();
    const int left = getTextLeft();
    const int right = styles != nullptr ? styles->getScaledMarginRight() : 0;
    const wxSize size = GetSize();
    m_viewRect = wxRect(left, getScrollPosition(), std::max(0, size.GetWidth() - (right + left)),
                        size.GetHeight());
    m_commentsDirty = true;
    m_memoDeleteTargetsDirty = true;
    Refresh(true);
}

void Editor::recalcCurSize()
{
    const int previous = m_contentHeight;
    // The tops of a current index follow every height a render or a slice changed; new margins
    // move them all.
    const Styles* styles = getStyles();
    const int marginTop = styles != nullptr ? styles->getScaledMarginTop() : 0;
    const int marginBottom = styles != nullptr ? styles->getScaledMarginBottom() : 0;
    if (repairBlockIndex() && m_indexTops.front() == marginTop) {
        m_contentHeight =
            m_indexTops.back() + m_indexBlocks.back()->getSize().GetHeight() + marginBottom;
    } else if (m_viewRect.width > 0 || !isLongChain()) {
        // A view without a width shows nothing of a long chain: its first render with a width
        // indexes it on the walk that lays it out.
        updateBlockIndex();
    }
    m_renderWidth = m_viewRect.width;
    if (m_contentHeight != previous && m_scrollBar != nullptr) {
        m_scrollBar->refreshWithAutoscroll();
    }
}
