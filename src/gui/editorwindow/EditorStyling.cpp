// How the editor dresses a block's text for display: codings as underline rows, comments as
// backgrounds, search hits, highlight ranges, the handler passage and the selections.
#include "gui/editorwindow/Editor.h"

#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/Graphemes.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/PassageType.h"
#include "data/PersonRegistry.h"
#include "data/Selection.h"
#include "features/FeatureController.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/CodeAssignmentDlg.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/styles/Colours.h"
#include "gui/utils/GuiUtils.h"

#include <algorithm>
#include <array>
#include <set>
#include <unordered_map>

namespace {

// Opaque, for search hits and the core highlight; HIGHLIGHT_CLR is the same yellow with alpha 100
// for the plain highlight range.
const wxColour SEARCH_CLR(255, 230, 30, 255);
const wxColour HIGHLIGHT_CLR(255, 230, 30, 100);

// A colour that is not ok becomes a default wxColour, whose IsOk() is false; addBGColorStyle
// relies on that to leave the text unpainted.
wxColour toWx(const CodeColour& colour)
{
    return colour.isOk() ? wxColour(colour.red(), colour.green(), colour.blue(), colour.alpha())
                         : wxColour();
}

// The tag alone decides the static_cast to Coding in getStylingSteps and addBGColorStyle, so a
// passage tagged CODING has to be a Coding object.
PassageType kindOf(const Passage& passage)
{
    return passage.getTagValue();
}

/// The part of `range` inside the block's range; length 0 when they do not overlap. A range
/// whose end lies inside a character the user sees as one (a letter and its marks, an emoji
/// sequence), as older files or other programs may give it, shows that character whole: the
/// text is never cut there, where a mark would be drawn apart from its letter.
Range partInBlock(const Range& range, const Block* block)
{
    // Clips in document positions: for a block from 100 to 150, a range at 90 of length 30 gives
    // start 100 and end 120, so the result is 20 characters at 100.
    int start = std::max(range.getStart(), block->getStart());
    int end = std::min(range.getStart() + range.getLength(), block->getEnd());
    // Ranges that merely touch the block end here too: one ending at 100 gives end 100 and start
    // 100. Callers test the length, not the start.
    if (end <= start) {
        return Range(start, 0);
    }
    // A block reaching past the document's content is only clipped, because the cluster lookup
    // below reads the content at these positions.
    if (const std::shared_ptr<Document>& document = block->getDocument();
        document && block->getEnd() <= document->getContentLength()) {
        const Range whole =
            Graphemes::wholeClusters(document->getContentView(), Range(start, end - start));
        // Widening to whole characters can step over the block's edge again, so both ends are
        // clamped a second time. With a block starting at 100 and a character covering 99 to 101,
        // the start returns to 100, and the offsets callers compute from it never become negative.
        start = std::max(whole.getStart(), block->getStart());
        end = std::min(whole.getEnd(), block->getEnd());
    }
    return Range(start, end - start);
}

// Compares by identity, not by content: two passages with equal ranges count as different.
bool contains(const std::vector<std::shared_ptr<Passage>>& list, const Passage* passage)
{
    return std::any_of(list.begin(), list.end(),
                       [passage](const auto& p) { return p.get() == passage; });
}

// Built on the first call and shared afterwards. The number of entries has to match the modulus
// that getStylingSteps applies to a person's position.
const std::array<wxColour, 12>& speakerPalette()
{
    static const std::array<wxColour, 12> palette{
        wxColour(255, 0, 0),     wxColour(0, 255, 0),     wxColour(255, 255, 0),
        wxColour(0, 0, 255),     wxColour(255, 0, 255),   wxColour(0, 255, 255),
        wxColour(255, 128, 128), wxColour(128, 255, 128), wxColour(255, 255, 128),
        wxColour(128, 128, 255), wxColour(255, 128, 255), wxColour(128, 255, 255)};
    return palette;
}

// Turns a part in document positions into a step relative to the block: a part at 120 in a block
// starting at 100 is recorded at offset 20. The part must already be clipped by partInBlock.
// Without `fg` the text colour is left unset, and the underline colour is never set here.
void addBackground(StyleSteps& text, const Block* block, const Range& part, const wxColour& bg,
                   const wxColour& fg = wxColour())
{
    // Lets callers hand over the result of partInBlock unchecked, also when nothing overlaps.
    if (part.getLength() <= 0) {
        return;
    }
    text.addStyle(part.getStart() - block->getStart(), part.getLength(), Style::NONE,
                  clrStyle{bg, fg, wxColour()});
}

}  // namespace

// A block without a document yields an empty list. The sort uses the same comparison as
// getBlockPassages, so a block is styled in the same passage order whichever of the two supplied
// the list.
std::list<std::shared_ptr<Passage>> Editor::passagesOverlapping(const Block* block)
{
    std::list<std::shared_ptr<Passage>> passages;
    if (block->getDocument()) {
        // Only the passages overlapping the block, never all of the document's.
        passages = PassageRegistry::getPassages(block->getDocument(), block->getRange(),
                                                TypeFilter<Passage>());
        passages.sort(PassageRegistry::compare_pos_code);
    }
    return passages;
}

// `item` has three cases: a null pointer makes getStylingSteps look up the caret's memo target
// itself, a pointer to an empty item means no target, and any other item is used as the target
// when it is a Comment.
StyledText Editor::getStyledTextForBlock(Block* block, int width,
                                         const std::shared_ptr<DataItem>* item)
{
    return getStyledTextForBlock(block, passagesOverlapping(block), width, item);
}

// Takes the passages from the caller, so a list already gathered, for instance by
// getBlockPassages, needs no second registry query.
StyledText Editor::getStyledTextForBlock(Block* block,
                                         const std::list<std::shared_ptr<Passage>>& passages,
                                         int width, const std::shared_ptr<DataItem>* item)
{
    StyledText text = block->createStyledText(m_zoom, width);
    if (!text.empty()) {
        getStylingSteps(block, passages, item).applyTo(text);
    }
    return text;
}

// Tries to restyle the block's own text first and falls back to a separate styled copy. The flag
// tells the caller which one to paint: with true the returned text is empty and the block itself
// holds the result.
Editor::PaintedText Editor::getPaintedTextForBlock(Block* block, int width,
                                                   const std::shared_ptr<DataItem>* item)
{
    // The length test comes first, so that short blocks don't gather steps for a restyle. When
    // restyle declines, the fallback below gathers them again.
    if (block->getLength() >= KEPT_PAINT_MIN_CHARS &&
        block->restyle(m_zoom, width, getStylingSteps(block, passagesOverlapping(block), item))) {
        // The block's own text shows the stylings now, laid out again only where they changed.
        return {StyledText(), true};
    }
    return {getStyledTextForBlock(block, width, item), false};
}

// Collects the stylings as steps relative to the block's start without touching its text, so the
// same steps can serve restyle, a fresh styled text or the typing preview. The sequence of the
// sections below is the sequence in which steps are recorded; moving one changes which step comes
// later where several cover the same characters.
StyleSteps Editor::getStylingSteps(Block* block,
                                   const std::list<std::shared_ptr<Passage>>& passages,
                                   const std::shared_ptr<DataItem>* item)
{
    StyleSteps text;
    std::shared_ptr<Comment> highlight;
    if (item != nullptr) {
        highlight = std::dynamic_pointer_cast<Comment>(*item);
    } else {
        highlight = std::dynamic_pointer_cast<Comment>(getMemoCaretHighlightTarget());
    }
    const std::shared_ptr<Passage> handlerPassage = m_passageHandler->getPassage();
    const Range handlerRange = m_passageHandler->getRange();
    // The dialog is asked for its passage only while it is shown, so a hidden popup leaves no
    // passage emphasised.
    const bool popupShown = m_codeAssignmentDlg && m_codeAssignmentDlg->IsShown();
    Passage* popupPassage = popupShown ? m_codeAssignmentDlg->getMouseOverSelection() : nullptr;

    // Runs over the whole list once per kind. PASSAGE stands for whatever is neither CODING nor
    // COMMENT, so an AI_COMMENT is handled in the last pass, and each passage is taken in exactly
    // one of the three.
    auto styleKind = [&](PassageType kind) {
        for (const auto& passage : passages) {
            const PassageType passageKind = kindOf(*passage);
            const bool wanted =
                kind == PassageType::PASSAGE
                    ? passageKind != PassageType::CODING && passageKind != PassageType::COMMENT
                    : passageKind == kind;
            if (!wanted) {
                continue;
            }
            // The handler's range takes the place of the stored one for the passage it holds, so
            // the display follows the handler even where the two differ. NULL_RANGE falls back to
            // the passage's own range.
            const Range range = passage == handlerPassage && handlerRange != Range::NULL_RANGE
                                    ? handlerRange
                                    : passage->getRange();
            const Range part = partInBlock(range, block);
            if (part.getLength() <= 0) {
                continue;
            }
            // Stays at its defaults for a coding without a code and for the remaining passage
            // types; their step is recorded all the same.
            clrStyle colours;
            if (passageKind == PassageType::CODING) {
                const auto* coding = static_cast<const Coding*>(passage.get());
                if (coding->getCode()) {
                    const wxColour colour = toWx(coding->getCode()->getColour());
                    colours.ulColour = contains(m_hoveredPassages, passage.get())
                                           ? GuiUtils::getHoverClr(colour)
                                           : colour;
                }
            } else if (passageKind == PassageType::COMMENT ||
                       passageKind == PassageType::AI_COMMENT) {
                const bool ai = passageKind == PassageType::AI_COMMENT;
                const wxColour& selected = ai ? EDITOR_AIMEMO_COMMENT_SELECTED_BG_CLR
                                              : EDITOR_MEMO_COMMENT_SELECTED_BG_CLR;
                // Only the underline is set for the passage of the popup or the handler; its
                // background comes from addBGColorStyle further down.
                if ((popupPassage != nullptr && popupPassage == passage.get()) ||
                    passage == handlerPassage) {
                    colours.ulColour = selected;
                } else {
                    colours.bgColour = ai ? AI_COMMENT_BG_CLR : EDITOR_MEMO_COMMENT_BG_CLR;
                    // Hovering emphasises both kinds of comment, the caret's memo target only
                    // those that are not AI comments.
                    const bool emphasised =
                        (!ai && highlight && highlight.get() == passage.get()) ||
                        contains(m_hoveredPassages, passage.get());
                    colours.ulColour = emphasised ? selected
                                                  : (ai ? EDITOR_AIMEMO_COMMENT_UNDERLINE_CLR
                                                        : EDITOR_MEMO_COMMENT_UNDERLINE_CLR);
                }
            }
            text.addStyle(part.getStart() - block->getStart(), part.getLength(), Style::NONE,
                          colours);
        }
    };
    styleKind(PassageType::CODING);
    styleKind(PassageType::COMMENT);
    styleKind(PassageType::PASSAGE);

    const std::shared_ptr<Document>& document = block->getDocument();
    if (!m_searchString.IsEmpty() && document) {
        for (const Range& hit :
             document->find(m_searchString.ToStdWstring(), block->getRange(), m_searchMode)) {
            addBackground(text, block, partInBlock(hit, block), SEARCH_CLR);
        }
    }
    // Positions mean something only within their own document, so a range is used only when its
    // document is the block's.
    if (state.highlightRange.getDocument() == document && !state.highlightRange.isEmpty()) {
        addBackground(text, block, partInBlock(state.highlightRange.getRange(), block),
                      HIGHLIGHT_CLR);
    }
    // Recorded after the plain highlight, so where both cover a character the opaque colour is the
    // later step.
    if (state.coreHighlightRange.getDocument() == document && !state.coreHighlightRange.isEmpty()) {
        addBackground(text, block, partInBlock(state.coreHighlightRange.getRange(), block),
                      SEARCH_CLR);
    }
    if (handlerPassage) {
        addBGColorStyle(text, block, handlerPassage.get(), handlerRange);
    }
    if (popupPassage != nullptr) {
        addBGColorStyle(text, block, popupPassage, popupPassage->getRange());
    }
    for (const auto& selection : m_selections) {
        if (selection && selection->getDocument() == document) {
            addBackground(text, block, partInBlock(selection->getRange(), block),
                          m_selectionBackground, m_selectionForeground);
        }
    }
    FeatureController* features = FeatureController::getInstance();
    if (document && features != nullptr &&
        features->isFeatureEnabled(FeatureId::PERSON_HIGHLIGHT)) {
        // Goes through all meta info ranges of the document for each block; those that carry no
        // person or lie outside the block are dropped before the person is looked up.
        for (const auto& range : PassageRegistry::getMetaInfoRanges(document)) {
            const auto* person = dynamic_cast<const PersonMetaInfo*>(range->getMetaInfo().get());
            if (person == nullptr || !range->intersects(block->getRange())) {
                continue;
            }
            const int position = PersonRegistry::getPersonPosition(person->getPerson());
            // A negative position gets no colour. Others wrap around the palette: position 14
            // gives 14 % 12 = 2, the yellow that position 2 has as well.
            if (position >= 0) {
                addBackground(text, block, partInBlock(range->getRange(), block),
                              speakerPalette()[position % 12]);
            }
        }
    }
    return text;
}

// Paints the full background of the one passage held by the handler or the popup. The range is
// passed separately because the handler's may differ from the passage's own.
void Editor::addBGColorStyle(StyleSteps& text, Block* block, Passage* passage, const Range& range)
{
    if (passage == nullptr || passage->getDocument() != block->getDocument()) {
        return;
    }
    const Range part = partInBlock(range, block);
    if (part.getLength() <= 0) {
        return;
    }
    wxColour colour;
    switch (kindOf(*passage)) {
    case PassageType::CODING: {
        const auto* coding = static_cast<const Coding*>(passage);
        if (coding->getCode()) {
            colour = toWx(coding->getCode()->getColour());
        }
        break;
    }
    case PassageType::AI_COMMENT:
        colour = EDITOR_AIMEMO_COMMENT_SELECTED_BG_CLR;
        break;
    case PassageType::COMMENT:
        colour = EDITOR_MEMO_COMMENT_SELECTED_BG_CLR;
        break;
    default:
        return;
    }
    // Still unset when a coding has no code or its code has no valid colour; the text then keeps
    // what earlier steps gave it.
    if (!colour.IsOk()) {
        return;
    }
    addBackground(text, block, part, colour,
                  GuiUtils::isDarkClr(colour) ? wxColour(255, 255, 255) : wxColour());
}

// Finds the passages of all buffered blocks with one registry query per document, by sweeping over
// the sorted start and end borders of blocks and passages. With blocks 0-50 and 50-100 and a
// passage 40-60, the passage opens inside the first block and is still open when the second one
// starts, so both lists get it. Passages are appended; lists already in `result` are not cleared.
void Editor::getBlockPassages(std::map<Block*, std::list<std::shared_ptr<Passage>>>& result)
{
    // Blocks grouped by document, each group in chain order.
    std::vector<std::pair<Document*, std::vector<Block*>>> groups;
    std::unordered_map<Document*, std::size_t> groupOf;
    for (Block* block = m_firstBufferBlock; block != nullptr; block = block->getNextBlock()) {
        // Creates the entry, so a block without passages is still found in the result, with an
        // empty list.
        result[block];
        Document* document = block->getDocument().get();
        // groups.size() is the index the new group is about to get; for a document already known,
        // emplace keeps the earlier index.
        auto [it, added] = groupOf.emplace(document, groups.size());
        if (added) {
            groups.emplace_back(document, std::vector<Block*>());
        }
        groups[it->second].second.push_back(block);
    }
    for (auto& [document, blocks] : groups) {
        if (blocks.empty() || !blocks.front()->getDocument()) {
            continue;
        }
        std::vector<BlockOrPassageBorder> borders;
        // Empty ranges overlap nothing; their end border would sort before their start.
        for (Block* block : blocks) {
            if (block->getLength() > 0) {
                borders.emplace_back(block->getStart(), true, block);
                borders.emplace_back(block->getEnd(), false, block);
            }
        }
        for (auto& passage : PassageRegistry::getPassages(blocks.front()->getDocument())) {
            if (passage->getLength() <= 0) {
                continue;
            }
            borders.emplace_back(passage->getStart(), true, passage);
            borders.emplace_back(passage->getEnd(), false, passage);
        }
        std::stable_sort(borders.begin(), borders.end());
        std::set<Block*> openBlocks;
        std::vector<std::shared_ptr<Passage>> openPassages;
        for (const auto& border : borders) {
            if (border.getBlock() != nullptr) {
                Block* block = border.getBlock();
                if (border.isLeft()) {
                    // An overlapping pair is recorded once, by whichever starts later: here the
                    // block takes the passages already open, below a passage is added to the
                    // blocks already open.
                    openBlocks.insert(block);
                    auto& list = result[block];
                    list.insert(list.end(), openPassages.begin(), openPassages.end());
                } else {
                    openBlocks.erase(block);
                }
                continue;
            }
            const auto& passage = border.getPassage();
            if (border.isLeft()) {
                openPassages.push_back(passage);
                for (Block* block : openBlocks) {
                    result[block].push_back(passage);
                }
            } else {
                std::erase_if(openPassages, [&passage](const auto& p) { return p == passage; });
            }
        }
        for (Block* block : blocks) {
            result[block].sort(PassageRegistry::compare_pos_code);
        }
    }
}

// Only stores the range and repaints; getStylingSteps reads it on the next styling. An empty range
// takes the highlight away.
void Editor::highlightTextRange(const DocRange& range)
{
    state.highlightRange = range;
    Refresh(true);
}

void Editor::coreHighlightTextRange(const DocRange& range)
{
    state.coreHighlightRange = range;
    Refresh(true);
}
