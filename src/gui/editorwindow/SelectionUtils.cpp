/*
 * Reorders selections of texts and memos, splits them, and turns them into clipboard text. One
 * step puts selections in the order of the editor's block chain and drops those that no block
 * shows. Another cuts text selections behind commented passages, so that the selected memos of a
 * comment directly follow the piece that ends with it. The clipboard step relies on that
 * neighbourhood: it compares a memo with the last text before it to decide whether to print it as
 * a bracketed note. Selections are tied to their documents by pointer identity, and the long loops
 * pause through LongWork.
 */
#include "gui/editorwindow/SelectionUtils.h"

#include "data/Comment.h"
#include "data/DataItemType.h"
#include "data/Document.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Selection.h"
#include "data/TypeFilter.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/EditorInternals.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

const wxString LINE_END = "\n";

// False for a null selection or one without a document, so callers can test before they look at
// the memo.
bool isMemoSelection(const std::shared_ptr<Selection>& selection)
{
    return selection && selection->getDocument() &&
           selection->getDocument()->getDocType() == MEMO_DOC_TYPE;
}

// Without loaded language preferences the key itself is returned, so labels and quote signs still
// show something.
wxString text(const char* key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
}

// The selection must not be null; one without a document gives an empty string.
wxString contentOf(const std::shared_ptr<Selection>& selection)
{
    const auto& document = selection->getDocument();
    return document ? wxString(document->getPlainContent(selection->getRange())) : wxString();
}

wxString referenceOf(const std::shared_ptr<Selection>& selection)
{
    const auto& document = selection->getDocument();
    return document ? wxString(document->getReferenceString(selection->getRange())) : wxString();
}

// An AI impulse is a memo selection too, so only the type of its document tells the two labels
// apart.
wxString memoLabel(const std::shared_ptr<Selection>& selection)
{
    const auto& document = selection->getDocument();
    const bool impulse = document && document->matchesType(DataItemType::AI_IMPULS);
    return text(impulse ? "AI_IMPULS" : "MEMO").Upper();
}

/// Appends a line: the line end first unless the result is empty.
void addLine(wxString& result, const wxString& line)
{
    // The check on the result keeps the first line from being preceded by an empty one.
    if (!result.IsEmpty()) {
        result += LINE_END;
    }
    result += line;
}

/// Appends text: the line end first unless the result is empty or the text begins a paragraph.
void addText(wxString& result, const wxString& text)
{
    // The clipboard builder finally turns each paragraph mark into a line end, so adding one here
    // as well would leave a blank line. The empty test comes first because an empty text has no
    // first character to read.
    if (!result.IsEmpty() && (text.IsEmpty() || text[0] != PAR_CHAR)) {
        result += LINE_END;
    }
    result += text;
}

// Null when the selection is no memo, the memo's owner is gone, or the owner is not a comment. The
// returned pointer keeps the comment alive while the caller uses it.
std::shared_ptr<Comment> memoPassageOf(const std::shared_ptr<Selection>& memoSelection)
{
    if (!isMemoSelection(memoSelection)) {
        return nullptr;
    }
    const auto* memo = dynamic_cast<const Memo*>(memoSelection->getDocument().get());
    if (memo == nullptr) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Comment>(memo->getOwner().lock());
}

/// The positions that the selections of one document hold: `holds` answers in logarithmic time
/// after `finish`.
class CoveredPositions {
public:
    // The end is exclusive. Ranges may come in random order and overlap, but `holds` sees them
    // correctly only once `finish` has run after the last one.
    void add(int start, int end) { m_ranges.emplace_back(start, end); }

    void finish()
    {
        // Sorts by start and stores for each range the furthest end up to and including it. The
        // ranges 0–10, 2–4 and 12–15 give the reaches 10, 10 and 15, so a short range cannot hide
        // a longer one that began earlier.
        std::sort(m_ranges.begin(), m_ranges.end());
        int reach = std::numeric_limits<int>::min();
        m_reach.clear();
        m_reach.reserve(m_ranges.size());
        for (const auto& [start, end] : m_ranges) {
            reach = std::max(reach, end);
            m_reach.push_back(reach);
        }
    }

    /// Whether a selection's range holds the position (start ≤ position < end).
    bool holds(int position) const
    {
        // Finds the first range that starts behind the position; only those before it can hold it.
        // With the ranges 0–10, 2–4 and 12–15, position 7 leaves two candidates with reach 10 and
        // is held, while position 11 has the same two and is not.
        const auto after = std::upper_bound(
            m_ranges.begin(), m_ranges.end(), position,
            [](int value, const std::pair<int, int>& range) { return value < range.first; });
        const auto count = static_cast<std::size_t>(after - m_ranges.begin());
        // The count is tested first because a position before all ranges has no reach to look up.
        return count > 0 && m_reach[count - 1] > position;
    }

private:
    std::vector<std::pair<int, int>> m_ranges;
    std::vector<int> m_reach;
};

/// One document's blocks with their places in the chain.
class DocumentBlocks {
public:
    void add(std::size_t order, const Range& range)
    {
        // Blocks must be added in chain order. One block whose start or end falls behind its
        // predecessor's clears the flag for good, because the binary search needs ends that never
        // fall.
        if (!m_blocks.empty()) {
            const Range& last = m_blocks.back().second;
            m_inPositionOrder = m_inPositionOrder && last.getStart() <= range.getStart() &&
                                last.getEnd() <= range.getEnd();
        }
        m_blocks.emplace_back(order, range);
    }

    /// The place of the first block in the chain that the selection intersects.
    std::optional<std::size_t> firstIntersecting(const Selection& selection) const
    {
        if (m_inPositionOrder) {
            // Ends rise along the chain: the blocks that end after the selection's start form
            // its tail, and only the tail's first can be the first one met.
            const auto tail = std::upper_bound(
                m_blocks.begin(), m_blocks.end(), selection.getStart(),
                [](int start, const auto& block) { return start < block.second.getEnd(); });
            // The block found may still begin behind the selection's end, as when the selection
            // lies in a gap between blocks, so the intersection is tested as well.
            if (tail != m_blocks.end() && selection.intersects(tail->second)) {
                return tail->first;
            }
            return std::nullopt;
        }
        // Without rising ends a search by halves could miss a block. The blocks are stored in
        // chain order, so the first hit is also the earliest place.
        for (const auto& [order, range] : m_blocks) {
            if (selection.intersects(range)) {
                return order;
            }
        }
        return std::nullopt;
    }

private:
    std::vector<std::pair<std::size_t, Range>> m_blocks;
    bool m_inPositionOrder = true;
};

}  // namespace

// Keeps the order of the given list and compares memo and document by identity. A null comment
// gives an empty result.
SelectionUtils::Selections
SelectionUtils::getSelectionsOfMemo(const std::shared_ptr<Comment>& comment,
                                    const Selections& selections)
{
    Selections result;
    if (!comment) {
        return result;
    }
    const auto memos = comment->getMemos(TypeFilter<Memo>());
    for (const auto& selection : selections) {
        if (!isMemoSelection(selection)) {
            continue;
        }
        const bool ofComment = std::any_of(memos.begin(), memos.end(), [&](const auto& memo) {
            return memo.get() == selection->getDocument().get();
        });
        if (ofComment) {
            result.push_back(selection);
        }
    }
    return result;
}

// Only the last position of the memo's passage counts: a text that holds the beginning of the
// passage but not its end answers false. The length is checked first because an empty passage has
// no last position.
bool SelectionUtils::containsEndOfMemoPassage(const std::shared_ptr<Selection>& text,
                                              const std::shared_ptr<Selection>& memo)
{
    const std::shared_ptr<Comment> comment = memoPassageOf(memo);
    if (!comment || !text || comment->getDocument() != text->getDocument()) {
        return false;
    }
    return comment->getLength() > 0 && text->inRange(comment->getRange().getLast());
}

bool SelectionUtils::containsEndOfMemoPassage(const Selections& selections,
                                              const std::shared_ptr<Selection>& memo)
{
    return std::any_of(selections.begin(), selections.end(),
                       [&memo](const auto& text) { return containsEndOfMemoPassage(text, memo); });
}

// Example: a text selection 0–20 with a comment 5–10 whose memo is selected becomes 0–10, the
// memo, 10–20. A further comment 7–9 with a selected memo makes no cut of its own; its memo
// follows the first one.
SelectionUtils::Selections SelectionUtils::splitSelectionsByMemos(const Selections& selections)
{
    const std::vector<std::shared_ptr<Selection>> listed(selections.begin(), selections.end());
    // One pass over the list answers every comment's question: its memo selections by their
    // memo, in list order, and, per document, whether a selection holds a position.
    std::unordered_map<const Document*, std::vector<std::size_t>> memoSelections;
    std::unordered_map<const Document*, CoveredPositions> covered;
    for (std::size_t index = 0; index < listed.size(); ++index) {
        const auto& selection = listed[index];
        if (!selection) {
            continue;
        }
        if (isMemoSelection(selection)) {
            memoSelections[selection->getDocument().get()].push_back(index);
        }
        covered[selection->getDocument().get()].add(selection->getStart(), selection->getEnd());
    }
    // The ranges must be sorted before the first question below is asked.
    for (auto& [document, positions] : covered) {
        positions.finish();
    }
    // Gives the answer of containsEndOfMemoPassage for the whole list, but searches the prepared
    // ranges instead of walking all selections for each memo.
    const auto holdsEndOfItsComment = [&](const std::shared_ptr<Selection>& memoSelection) {
        const std::shared_ptr<Comment> comment = memoPassageOf(memoSelection);
        if (!comment || comment->getLength() <= 0) {
            return false;
        }
        const auto found = covered.find(comment->getDocument().get());
        return found != covered.end() && found->second.holds(comment->getRange().getLast());
    };
    const auto selectionsOfMemos = [&](const std::shared_ptr<Comment>& comment) {
        std::vector<std::size_t> indices;
        for (const auto& memo : comment->getMemos(TypeFilter<Memo>())) {
            const auto found = memoSelections.find(memo.get());
            if (found != memoSelections.end()) {
                indices.insert(indices.end(), found->second.begin(), found->second.end());
            }
        }
        // The indices were gathered memo by memo. Sorting them restores the order of the list, and
        // removing duplicates keeps a memo that was met twice from being output twice.
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        Selections result;
        for (const std::size_t index : indices) {
            result.push_back(listed[index]);
        }
        return result;
    };

    Selections result;
    for (const auto& selection : listed) {
        LongWork::paceCurrent();
        if (isMemoSelection(selection)) {
            // A memo whose passage end is covered is left to the turn of the text selection that
            // holds it; any other memo keeps its own place in the list.
            if (!holdsEndOfItsComment(selection)) {
                result.push_back(selection);
            }
            continue;
        }
        const std::shared_ptr<Document>& document = selection->getDocument();
        int position = selection->getStart();
        if (document) {
            auto comments = PassageRegistry::getComments(document, selection->getRange());
            // With equal starts the shorter comment comes first: 5–8 and 5–12 give cuts at 8 and
            // at 12. The other way round, the first cut would be at 12 and the memos of the
            // shorter comment would move behind it.
            comments.sort([](const auto& a, const auto& b) {
                return a->getStart() != b->getStart() ? a->getStart() < b->getStart()
                                                      : a->getLength() < b->getLength();
            });
            for (const auto& comment : comments) {
                // A selection of a whole text holds all its comments.
                LongWork::paceCurrent();
                if (comment->getLength() <= 0 ||
                    !selection->inRange(comment->getRange().getLast())) {
                    continue;
                }
                const Selections memos = selectionsOfMemos(comment);
                // A comment without selected memos makes no cut, so the text runs on through it.
                if (memos.empty()) {
                    continue;
                }
                // A comment nested in an earlier one may end before the cut already made.
                if (comment->getEnd() > position) {
                    // Range takes a start and a length, hence the subtraction. The piece begins at
                    // the last cut, not at the comment's start, so the text before the comment is
                    // included.
                    result.push_back(std::make_shared<Selection>(
                        document, Range(position, comment->getEnd() - position)));
                    position = comment->getEnd();
                }
                // Runs even when no new piece was made, otherwise the memos of a nested comment
                // would be lost.
                result.insert(result.end(), memos.begin(), memos.end());
            }
        }
        // Adds the rest behind the last cut, or the whole selection when there was none. If a
        // comment ends exactly at the selection's end, nothing is left to add.
        if (position < selection->getEnd()) {
            result.push_back(std::make_shared<Selection>(
                document, Range(position, selection->getEnd() - position)));
        }
    }
    return result;
}

namespace {

/// How many blocks the walk of a long chain takes between two looks at the work's clock.
constexpr std::size_t ORDER_BLOCKS_BETWEEN_PACES = 512;

/// Each document's blocks of the chain from `first`, in chain order. Paced, the window answers
/// between slices of the walk; a chain that changed meanwhile (its blocks may be gone) is walked
/// again from `firstAgain()`, in one go.
std::unordered_map<const Document*, DocumentBlocks>
blocksOfChain(Block* first, const std::function<Block*()>& firstAgain,
              const std::vector<Block*>& hints, bool paced)
{
    std::unordered_map<const Document*, DocumentBlocks> blocksOf;
    std::size_t order = 0;
    // A long text's blocks follow one another: the entry of the block before is kept instead of
    // asking the map for each of them (the map keeps its entries where they are).
    const Document* lastDocument = nullptr;
    DocumentBlocks* lastBlocks = nullptr;
    // Remembered before the walk starts, so that a relinked chain can be noticed after each pause.
    const std::uint64_t links = Block::getLinkGeneration();
    std::size_t untilPace = ORDER_BLOCKS_BETWEEN_PACES;
    // The walk waits on memory for each block: the index asks for them ahead.
    for (Block* block = first; block != nullptr;) {
        prefetchBlockAhead(hints, block, true);
        const Document* document = block->getDocument().get();
        // The test for a missing entry is needed besides the comparison: a first block without a
        // document would equal the initial null and leave no entry to add to.
        if (lastBlocks == nullptr || document != lastDocument) {
            lastDocument = document;
            lastBlocks = &blocksOf[document];
        }
        // One counter runs through the blocks of all documents, which makes places comparable
        // between documents.
        lastBlocks->add(order++, block->getRange());
        block = block->getNextBlock();
        // No pause follows the last block, since nothing is left to walk and the map is already
        // complete.
        if (!paced || block == nullptr || --untilPace > 0) {
            continue;
        }
        untilPace = ORDER_BLOCKS_BETWEEN_PACES;
        LongWork::paceCurrent();
        // The next block was fetched before the pause and may no longer exist, so the check must
        // come before it is touched. The partial map is dropped, and the new walk does not pause,
        // so it cannot be interrupted in this way again.
        if (Block::getLinkGeneration() != links) {
            return blocksOfChain(firstAgain(), firstAgain, hints, false);
        }
    }
    return blocksOf;
}

// The result can be shorter than the input: null and empty selections, those of documents outside
// the chain and those that meet no block are left out. An empty `firstAgain` makes the walk of the
// chain run without pauses, because there would be no way to start it again.
SelectionUtils::Selections sortInBlockOrder(const SelectionUtils::Selections& selections,
                                            Block* first, const std::function<Block*()>& firstAgain,
                                            const std::vector<Block*>& hints)
{
    SelectionUtils::Selections result;
    if (selections.empty() || first == nullptr) {
        return result;
    }
    // Each document's blocks in chain order; a chain that shows a document's blocks in
    // position order (every editor does) is searched by halves, any other walked.
    const std::unordered_map<const Document*, DocumentBlocks> blocksOf =
        blocksOfChain(first, firstAgain, hints, static_cast<bool>(firstAgain));
    std::vector<std::pair<std::size_t, std::shared_ptr<Selection>>> placed;
    placed.reserve(selections.size());
    for (const auto& selection : selections) {
        // An empty selection shares no position with any block.
        if (!selection || selection->getLength() <= 0) {
            continue;
        }
        const auto found = blocksOf.find(selection->getDocument().get());
        if (found == blocksOf.end()) {
            continue;
        }
        if (const auto at = found->second.firstIntersecting(*selection)) {
            placed.emplace_back(*at, selection);
        }
        LongWork::paceCurrent();
    }
    // With blocks of documents A, B, A, a selection in B comes before one in the second block of
    // A. Selections that begin in the same block are ordered by the registry's comparison, and
    // those it finds equal keep their order in the list.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return PassageRegistry::compare_shared_doc_pos_code(a.second, b.second);
    });
    for (auto& [at, selection] : placed) {
        result.push_back(std::move(selection));
    }
    return result;
}

}  // namespace

// For callers that hold a plain block pointer: the chain is walked in one go, as a changed chain
// could not be fetched anew.
SelectionUtils::Selections
SelectionUtils::sortSelectionsInBlockOrder(const Selections& selections, Block* first,
                                           const std::vector<Block*>& hints)
{
    return sortInBlockOrder(selections, first, {}, hints);
}

// The function is called once now and again if the chain is relinked during a pause, so it must
// return the current first block each time.
SelectionUtils::Selections
SelectionUtils::sortSelectionsInBlockOrder(const Selections& selections,
                                           const std::function<Block*()>& first,
                                           const std::vector<Block*>& hints)
{
    return sortInBlockOrder(selections, first(), first, hints);
}

// Builds the text in the order of the given selections. An unknown copy type gives an empty
// string.
wxString SelectionUtils::createClipboardData(const Selections& selections, SelectionCopyType type)
{
    wxString result;
    switch (type) {
    case SelectionCopyType::COPY_REFERENCE_ONLY:
        for (const auto& selection : selections) {
            const wxString reference = referenceOf(selection);
            if (!reference.IsEmpty()) {
                addLine(result, "(" + reference + ")");
            }
        }
        break;
    case SelectionCopyType::COPY_WITHOUT_REFERENCE: {
        std::shared_ptr<Selection> lastText;
        for (const auto& selection : selections) {
            const bool memo = isMemoSelection(selection);
            // A memo is bracketed only if the text before it holds the end of its passage;
            // otherwise its content is copied like ordinary text.
            if (memo && lastText && containsEndOfMemoPassage(lastText, selection)) {
                addLine(result, "[" + memoLabel(selection) + ": " + contentOf(selection) + "]");
            } else {
                addText(result, contentOf(selection));
            }
            // Memos do not replace the last text, so several memos behind one piece are all
            // compared with that piece.
            if (!memo) {
                lastText = selection;
            }
        }
        break;
    }
    case SelectionCopyType::COPY_WITH_REFERENCE: {
        // The selection that began the quote now open, or null when none is open.
        std::shared_ptr<Selection> opener;
        std::shared_ptr<Selection> lastText;
        // Needs an open quote. The reference is read only here, when the quote has reached its
        // full extent.
        auto close = [&]() {
            result += text("QUOTE_CLOSESIGN");
            const wxString reference = referenceOf(opener);
            if (!reference.IsEmpty()) {
                result += " (" + reference + ")";
            }
            opener.reset();
        };
        for (const auto& selection : selections) {
            const bool memo = isMemoSelection(selection);
            wxString content = contentOf(selection);
            if (memo && lastText && containsEndOfMemoPassage(lastText, selection)) {
                addLine(result, "[" + memoLabel(selection) + ": " + content + "]");
            } else if (opener && lastText && lastText->getDocument() == selection->getDocument() &&
                       lastText->getEnd() == selection->getStart()) {
                // A piece that continues the last text joins the open quote, even across a memo
                // line. The pieces 0–10, a memo and 10–20 give one pair of quote signs and one
                // reference for 0–20.
                opener->setEnd(selection->getEnd());
                addText(result, content);
            } else {
                if (opener) {
                    close();
                }
                opener = selection;
                addText(result, text("QUOTE_OPENSIGN") + content);
            }
            if (!memo) {
                lastText = selection;
            }
        }
        // Inside the loop a quote is closed only when the next one begins, so the last one is
        // still open here.
        if (opener) {
            close();
        }
        break;
    }
    default:
        return {};
    }
    // Must come last, because addText recognises the beginning of a paragraph by this mark.
    result.Replace(wxString(PAR_CHAR), LINE_END);
    return result;
}
