/*
 * Paints documents as one block per paragraph, bundles the blocks into groups on a canvas and lets
 * the user edit them at a caret. A click or key leads to a document position, a command changes
 * the text, and the edit methods then bring the blocks into line. Small edits update the blocks
 * concerned, shift the ranges after them and lay out only what is dirty; where that fails,
 * everything is rebuilt from the documents. Lookups and shifts rely on m_blocks keeping document
 * order and on ranges that match the text.
 */
#include "gui/pgf/preview/PGFEditorPreviewPanel.h"

#include "commands/DocumentCommand.h"
#include "data/Document.h"
#include "data/TableCellTypes.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "features/FeatureId.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/PaintedAbsoluteSizer.h"
#include "gui/painted/PaintedArea.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedScope.h"
#include "gui/painted/PaintedWrapSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/pgf/preview/BlockGroupPanel.h"
#include "gui/pgf/preview/PaintedBlock.h"
#include "gui/pgf/utils/EditorFontContext.h"
#include "gui/styles/FontName.h"
#include "gui/styles/Styles.h"
#include "utils/Definitions.h"

#include <wx/event.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

using PreviewClock = std::chrono::steady_clock;

// Ends a block just as a line feed does, both when blocks are built and when a deleted separator
// joins two of them.
constexpr wchar_t kPreviewParagraphSign = 0x2029;
// Search heights, counted in caret heights and tried in this order: a move to a neighbouring line
// looks through a small area, and a larger one is searched only when nothing was found.
constexpr int kPreviewVerticalBands[] = {3, 8, 16, 32};

std::int64_t previewNanosSince(PreviewClock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(PreviewClock::now() - start)
        .count();
}

double previewMillis(std::int64_t nanos)
{
    return static_cast<double>(nanos) / 1e6;
}

/// Adds the time of its scope to a counter while the measurement runs.
class PreviewPerfScope {
public:
    // Keeps the counter's address only when measuring, so otherwise the destructor adds nothing.
    // The counter must outlive the scope. Scopes may nest, and then the same stretch of time goes
    // into several counters.
    PreviewPerfScope(bool measuring, std::int64_t& counter)
        : m_counter(measuring ? &counter : nullptr), m_start(PreviewClock::now())
    {
    }
    ~PreviewPerfScope()
    {
        if (m_counter != nullptr) {
            *m_counter += previewNanosSince(m_start);
        }
    }
    PreviewPerfScope(const PreviewPerfScope&) = delete;
    PreviewPerfScope& operator=(const PreviewPerfScope&) = delete;

private:
    std::int64_t* m_counter;
    PreviewClock::time_point m_start;
};

}  // namespace

PGFEditorPreviewPanel::PGFEditorPreviewPanel(wxWindow* parent, int id)
    : Q7CanvasPanel(parent, id), m_caretTimer(this)
{
    initStyles();
    m_fontContext = EditorFontContextCache::get(FontName::FONT_8, 1.0);
    // The panel owns this one caret area and puts it back into the overlay after a clear, so the
    // overlay's sizer must not dispose of it.
    m_caretArea = std::make_unique<PaintedArea>(BaseSize<wxSize>(wxSize(2, 1)), *wxBLACK);
    m_caretArea->setDisposable(false);
    Q7Canvas* canvas = getCanvas();
    canvas->setVirtualToClientWidth(true);
    canvas->setAcceptFocus(true);
    getHScrollBar()->Hide();
    canvas->Bind(wxEVT_LEFT_DOWN, &PGFEditorPreviewPanel::onLeftDown, this);
    canvas->Bind(wxEVT_CHAR_HOOK, &PGFEditorPreviewPanel::onCharHook, this);
    canvas->Bind(wxEVT_CHAR, &PGFEditorPreviewPanel::onChar, this);
    Bind(wxEVT_TIMER, &PGFEditorPreviewPanel::onCaretBlink, this, m_caretTimer.GetId());
    // Either layout can move the characters, so the caret is placed anew after both.
    for (const Q7CanvasAction action :
         {Q7CanvasAction::CANVAS_LAYOUTED, Q7CanvasAction::CANVAS_RELAYOUTED}) {
        m_connections.emplace_back(canvas->connectQ7CanvasAction(
            action, &PGFEditorPreviewPanel::onCanvasLayoutChanged, this));
    }
}

// Stops the timer and drops the canvas connections first, so that neither a blink nor a layout
// redraws the caret while the blocks are being cleared. The styles and the caret area are members
// and still exist during this body, which the painted elements that use them need.
PGFEditorPreviewPanel::~PGFEditorPreviewPanel()
{
    m_caretTimer.Stop();
    m_connections.clear();
    Q7Canvas* canvas = getCanvas();
    canvas->Unbind(wxEVT_LEFT_DOWN, &PGFEditorPreviewPanel::onLeftDown, this);
    canvas->Unbind(wxEVT_CHAR_HOOK, &PGFEditorPreviewPanel::onCharHook, this);
    canvas->Unbind(wxEVT_CHAR, &PGFEditorPreviewPanel::onChar, this);
    Unbind(wxEVT_TIMER, &PGFEditorPreviewPanel::onCaretBlink, this, m_caretTimer.GetId());
    clearCaretOverlay();
    clearPreview();
    canvas->clearGarbage();
}

// Creates one Styles object per slot, owned by this panel and shared by all characters of that
// slot. Index i is the slot number that styleSlotFromDocumentStyle returns. It must run before any
// block is built, because blocks are given m_styleSet.
void PGFEditorPreviewPanel::initStyles()
{
    for (std::size_t i = 0; i < m_styles.size(); ++i) {
        m_styles[i] = std::make_unique<Styles>();
        m_styles[i]->setShared(true);
        getCanvas()->addSharedStyles(m_styles[i].get());
        m_styleSet.slots[i] = m_styles[i].get();
    }
}

// ---- Building ----

void PGFEditorPreviewPanel::populateFromFilter(const FilterData& filter)
{
    const bool log = isTypingPerfEnabled();
    const auto start = PreviewClock::now();
    clearPreview();
    // clearPreview leaves both counters alone, so they are reset here before addBlock counts
    // again.
    m_blockCount = 0;
    m_charCount = 0;
    for (const auto& text : filter.getAllTexts()) {
        if (text) {
            m_documents.push_back(text);
        }
    }
    buildBlocks();
    if (log) {
        std::fprintf(stderr, "[EditorCompare] mode=pgf build=%.3fms texts=%zu blocks=%d chars=%d\n",
                     previewMillis(previewNanosSince(start)), m_documents.size(), m_blockCount,
                     m_charCount);
    }
}

void PGFEditorPreviewPanel::buildBlocks()
{
    // A size hint of four blocks per document, at least 1: three documents give 12, none gives 1.
    const int expected = std::max(1, static_cast<int>(m_documents.size()) * 4);
    PaintedBoxSizer* root = PaintedBoxSizer::create(expected, wxVERTICAL);
    getCanvas()->setSizer(root);
    // A full count and no group make the first block open a group. Both variables are carried from
    // one addText call to the next, so a group can hold blocks of several documents.
    int fill = GROUP_SIZE;
    BlockGroupPanel* group = nullptr;
    for (const auto& document : m_documents) {
        addText(document, fill, group);
    }
    m_populated = !m_documents.empty();
    layout();
    Refresh();
}

void PGFEditorPreviewPanel::addText(const std::shared_ptr<Document>& document, int& fill,
                                    BlockGroupPanel*& group)
{
    // Each block's range includes the separator that ends it: "ab\ncd" becomes Range(0, 3) and
    // Range(3, 2). Text that ends with a separator gets no empty block after it, and an empty
    // document gets no block at all.
    const std::wstring& content = document->getContent();
    int start = 0;
    const int length = static_cast<int>(content.size());
    for (int i = 0; i < length; ++i) {
        if (content[static_cast<std::size_t>(i)] == L'\n' ||
            content[static_cast<std::size_t>(i)] == kPreviewParagraphSign) {
            addBlock(document, start, i + 1 - start, fill, group);
            start = i + 1;
        }
    }
    if (start < length) {
        addBlock(document, start, length - start, fill, group);
    }
}

void PGFEditorPreviewPanel::addBlock(const std::shared_ptr<Document>& document, int start,
                                     int length, int& fill, BlockGroupPanel*& group)
{
    ++m_blockCount;
    m_charCount += length;
    if (group == nullptr || fill > GROUP_SIZE - 1) {
        group = createBlockGroup(getCanvas()->getSizer());
        fill = 0;
    }
    auto* block = new PaintedBlock(document, Range(start, length), m_fontContext, m_styleSet);
    block->populate();
    // The sizer lays the block out, while the child list ties it to the group; the position
    // lookup, the split and the merge need both links.
    group->getBoxSizer()->addPanel(block);
    group->addChild(block);
    m_blocks.push_back(block);
    ++fill;
}

BlockGroupPanel* PGFEditorPreviewPanel::createBlockGroup(PaintedSizer* root)
{
    auto* group = new BlockGroupPanel(GROUP_SIZE);
    root->addPanel(group);
    getCanvas()->getPaintedPanel().addChild(group);
    return group;
}

// Empties the view and forgets the caret. The caret's document and m_blocks are plain pointers, so
// they are reset before the canvas drops the blocks and m_documents releases the documents. A
// caller that still needs the documents must copy the list first.
void PGFEditorPreviewPanel::clearPreview()
{
    m_caretTimer.Stop();
    clearCaretOverlay();
    m_caretDocument = nullptr;
    m_caretPosition = -1;
    m_preferredX = -1;
    m_blocks.clear();
    getCanvas()->clear();
    scroll(wxPoint(0, 0));
    m_documents.clear();
    m_populated = false;
}

std::vector<BlockGroupPanel*> PGFEditorPreviewPanel::getGroups() const
{
    std::vector<BlockGroupPanel*> groups;
    if (PaintedSizer* root = getCanvas()->getSizer()) {
        for (const PaintedSizerItem& item : root->getSizerItems()) {
            if (auto* group = dynamic_cast<BlockGroupPanel*>(item.getReference().getPanel())) {
                groups.push_back(group);
            }
        }
    }
    return groups;
}

// ---- Lookups ----

std::shared_ptr<Document> PGFEditorPreviewPanel::resolveDocument(Document* document) const
{
    // Compares addresses without following the given pointer, so a document that is not in the
    // list, or null, simply gives null.
    for (const auto& each : m_documents) {
        if (each.get() == document) {
            return each;
        }
    }
    return nullptr;
}

int PGFEditorPreviewPanel::getDocumentLength(Document* document)
{
    return document != nullptr ? document->getContentLength() : 0;
}

PaintedBlock* PGFEditorPreviewPanel::findBlockAt(Document* document, int position) const
{
    // A position on a boundary belongs to the block that starts there: with Range(0, 3) and
    // Range(3, 2), position 3 gives the second block. A block that merely ends there is the
    // fallback, needed for the end of the text, here 5. The last such block wins, so an empty
    // Range(5, 0) after them is the one found for 5.
    PaintedBlock* ending = nullptr;
    for (PaintedBlock* block : m_blocks) {
        if (block->getDocument().get() != document) {
            continue;
        }
        const Range& range = block->getRange();
        if (range.getStart() <= position && position < range.getEnd()) {
            return block;
        }
        if (range.getEnd() == position) {
            ending = block;
        }
    }
    return ending;
}

std::optional<wxPoint> PGFEditorPreviewPanel::getBlockPositionInCanvas(PaintedBlock* block) const
{
    if (block == nullptr) {
        return std::nullopt;
    }
    auto* group = dynamic_cast<BlockGroupPanel*>(block->getParent());
    PaintedSizer* root = getCanvas()->getSizer();
    if (group == nullptr || root == nullptr) {
        return std::nullopt;
    }
    // A block's layout position is relative to its group and the group's to the canvas, hence the
    // sum below. Before the first layout there is no valid result and so no position.
    const auto groupItem = root->findSizerItem(group);
    const auto blockItem = group->getBoxSizer()->findSizerItem(block);
    if (!groupItem || !blockItem || !groupItem->getLayoutResult().isValid() ||
        !blockItem->getLayoutResult().isValid()) {
        return std::nullopt;
    }
    return groupItem->getLayoutResult().getPosition() + blockItem->getLayoutResult().getPosition();
}

std::optional<PGFEditorPreviewPanel::CharHit>
PGFEditorPreviewPanel::resolveCharScope(const PaintedScope& scope) const
{
    // Climbs from the painted character through its sizer to the owning block, which knows the
    // document position. Scopes of anything else, such as a group, give no hit, so callers can
    // pass in all scopes they find.
    auto* character = dynamic_cast<PaintedChar*>(scope.getPainted());
    if (character == nullptr) {
        return std::nullopt;
    }
    const auto sizer = character->getContainingSizer();
    if (!sizer || *sizer == nullptr) {
        return std::nullopt;
    }
    auto* block = dynamic_cast<PaintedBlock*>((*sizer)->getOwnerPanel());
    if (block == nullptr) {
        return std::nullopt;
    }
    const auto position = block->getDocumentPosition(character);
    if (!position) {
        return std::nullopt;
    }
    return CharHit{block->getDocument().get(), *position, scope.getRect(), character};
}

std::optional<PGFEditorPreviewPanel::CharHit>
PGFEditorPreviewPanel::findCharAt(const wxPoint& canvasPoint) const
{
    std::vector<PaintedScope> scopes;
    // An exact hit is preferred; only when no scope under the point leads to a character is the
    // nearest one taken.
    getCanvas()->findScopesByClickOrder(canvasPoint, scopes);
    for (const PaintedScope& scope : scopes) {
        if (auto hit = resolveCharScope(scope)) {
            return hit;
        }
    }
    return findNearestChar(canvasPoint);
}

std::optional<PGFEditorPreviewPanel::CharHit>
PGFEditorPreviewPanel::findNearestChar(const wxPoint& canvasPoint) const
{
    std::vector<PaintedScope> scopes;
    getCanvas()->getPaintedPanel().findNearestAtPosByCenter(canvasPoint, scopes, 16);
    for (const PaintedScope& scope : scopes) {
        // The candidate's rectangle is grown by the permitted distance on every side. A point
        // farther away than that is no hit, so a click in distant empty space leaves the caret
        // where it is.
        wxRect reach = scope.getRect();
        reach.Inflate(NEAREST_CHAR_DISTANCE);
        if (!reach.Contains(canvasPoint)) {
            continue;
        }
        if (auto hit = resolveCharScope(scope)) {
            return hit;
        }
    }
    return std::nullopt;
}

std::optional<PGFEditorPreviewPanel::CharHit>
PGFEditorPreviewPanel::findVerticalChar(int direction) const
{
    const auto caret = getCaretRect();
    if (!caret) {
        return std::nullopt;
    }
    const int lineHeight = std::max(1, caret->height);
    // The remembered column wins over the caret's own x, so moving through a short line does not
    // lose the column of the longer one.
    const int preferred = m_preferredX >= 0 ? m_preferredX : caret->x;
    const int width = std::max(1, getCanvas()->GetClientSize().GetWidth());
    for (const int lines : kPreviewVerticalBands) {
        const int height = lines * lineHeight;
        // The band lies directly above or below the caret. With the caret at y 100 and height 20,
        // the first band is 60 high: upwards it covers y 40 to 99, downwards it starts at 120.
        const wxRect band = direction < 0 ? wxRect(0, caret->y - height, width, height)
                                          : wxRect(0, caret->y + caret->height, width, height);
        std::vector<PaintedScope> scopes;
        getCanvas()->getPaintedPanel().findIntersecting(band, scopes);
        std::optional<CharHit> best;
        int bestGap = INT_MAX;
        int bestDistance = INT_MAX;
        for (const PaintedScope& scope : scopes) {
            auto hit = resolveCharScope(scope);
            // Vertical moves stay within the caret's document, even where the band reaches into
            // another one.
            if (!hit || hit->document != m_caretDocument) {
                continue;
            }
            const wxRect& r = hit->rect;
            // Measures the distance from the caret's edge plus 1. With the caret at y 100, a
            // character above that ends at 100 has gap 1 and one that overlaps by a pixel has gap
            // 0. A deeper overlap is negative and skipped, which rules out the caret's own line.
            const int gap = direction < 0 ? caret->y + 1 - (r.y + r.height)
                                          : r.y - (caret->y + caret->height) + 1;
            if (gap < 0) {
                continue;
            }
            const int distance = std::abs(r.x - preferred);
            // The nearer row wins first; the distance to the preferred column only decides between
            // characters with the same gap.
            if (gap < bestGap || (gap == bestGap && distance < bestDistance)) {
                best = hit;
                bestGap = gap;
                bestDistance = distance;
            }
        }
        if (best) {
            return best;
        }
    }
    return std::nullopt;
}

// ---- Caret ----

std::optional<wxRect> PGFEditorPreviewPanel::getCaretRect() const
{
    const PreviewPerfScope timing(m_perf.measuring, m_perf.caretRect);
    if (m_caretDocument == nullptr || m_caretPosition < 0) {
        return std::nullopt;
    }
    PaintedBlock* block = findBlockAt(m_caretDocument, m_caretPosition);
    if (block == nullptr) {
        return std::nullopt;
    }
    // The block gives the rectangle relative to itself, so its canvas position is added. Without a
    // valid layout there is no caret rectangle, and the overlay then stays empty.
    const auto inBlock = block->getCaretRect(m_caretPosition);
    const auto origin = getBlockPositionInCanvas(block);
    if (!inBlock || !origin) {
        return std::nullopt;
    }
    return wxRect(inBlock->GetPosition() + *origin, wxSize(2, inBlock->height));
}

// Every caret move ends here. A null document keeps the old caret but still shows it and restarts
// the blinking. Vertical moves pass keepPreferredX, while all others take the column from the new
// place.
void PGFEditorPreviewPanel::setCaret(Document* document, int position, bool keepPreferredX)
{
    if (document != nullptr) {
        m_caretDocument = document;
        // Keeps the caret inside the document: in a text of length 5, position 6 becomes 5 and -1
        // becomes 0.
        m_caretPosition = std::clamp(position, 0, getDocumentLength(document));
        if (!keepPreferredX) {
            const auto rect = getCaretRect();
            m_preferredX = rect ? rect->x : -1;
        }
    }
    showCaret();
}

void PGFEditorPreviewPanel::showCaret()
{
    // Visible state and timer are set together, so the caret stays shown for a full interval after
    // each move instead of vanishing at the next old tick.
    m_caretVisible = true;
    restartCaretBlink();
    showCaretOverlay();
}

void PGFEditorPreviewPanel::restartCaretBlink()
{
    m_caretTimer.Start(CARET_BLINK_MS);
}

void PGFEditorPreviewPanel::showCaretOverlay()
{
    const PreviewPerfScope timing(m_perf.measuring, m_perf.overlay);
    Q7Canvas* canvas = getCanvas();
    // The cast is unchecked: the overlay panel must already have an absolute sizer. Clearing first
    // removes the caret from its former place.
    auto* overlay = static_cast<PaintedAbsoluteSizer*>(canvas->getOverlayPanel().getSizer());
    overlay->clear();
    if (m_caretVisible) {
        if (const auto rect = getCaretRect()) {
            m_caretArea->setScaledSize(BaseSize<wxSize>(wxSize(2, std::max(1, rect->height))));
            overlay->addPainted(m_caretArea.get(), BaseSize<wxPoint>(rect->GetPosition()));
        }
    }
    // Runs also when nothing was added, since that is what wipes the caret in the dark half of a
    // blink.
    canvas->updateOverlay();
}

void PGFEditorPreviewPanel::clearCaretOverlay()
{
    Q7Canvas* canvas = getCanvas();
    if (PaintedSizer* overlay = canvas->getOverlayPanel().getSizer()) {
        overlay->clear();
    }
    canvas->clearOverlayCanvas();
}

void PGFEditorPreviewPanel::onCaretBlink(wxTimerEvent& /*event*/)
{
    m_caretVisible = !m_caretVisible;
    showCaretOverlay();
}

SlotResult PGFEditorPreviewPanel::onCanvasLayoutChanged(Q7CanvasActionSlotData /*data*/)
{
    if (m_caretDocument != nullptr) {
        showCaretOverlay();
    }
    return SlotResult::NEXT_SLOT;
}

void PGFEditorPreviewPanel::moveCaretHorizontal(int delta)
{
    // setCaret clamps the result, so the caret stops at either end of its document and does not
    // pass into the next one.
    if (m_caretDocument != nullptr) {
        setCaret(m_caretDocument, m_caretPosition + delta, false);
        return;
    }
    if (m_blocks.empty()) {
        return;
    }
    // Without a caret, the first key press only places it at the start of the first block; delta
    // is ignored.
    PaintedBlock* first = m_blocks.front();
    setCaret(first->getDocument().get(), first->getRange().getStart(), false);
}

void PGFEditorPreviewPanel::moveCaretVertical(int direction)
{
    if (m_caretDocument == nullptr) {
        moveCaretHorizontal(0);
        return;
    }
    if (m_preferredX < 0) {
        if (const auto rect = getCaretRect()) {
            m_preferredX = rect->x;
        }
    }
    // Passing true keeps m_preferredX for the next move. Without a target line the caret stays
    // where it is.
    if (const auto target = findVerticalChar(direction)) {
        setCaret(target->document, target->position, true);
    }
}

// ---- Events ----

void PGFEditorPreviewPanel::onLeftDown(wxMouseEvent& event)
{
    Q7Canvas* canvas = getCanvas();
    canvas->SetFocus();
    const wxPoint point = canvas->clientToVirtualPos(event.GetPosition());
    const auto hit = findCharAt(point);
    if (!hit) {
        event.Skip();
        return;
    }
    // Past the middle of a character the caret goes behind it. With x 10 and width 8, a click at
    // 14 gives the position before and 15 the one after.
    const int after = point.x > hit->rect.x + hit->rect.width / 2 ? 1 : 0;
    setCaret(hit->document, hit->position + after, false);
}

// Handles the editing and arrow keys before they become character events. Returning without Skip()
// ends the key there, so Return or Backspace does not also reach onChar.
void PGFEditorPreviewPanel::onCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_BACK:
        deleteBeforeCaret();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        insertParagraphAtCaret();
        return;
    case WXK_END:
    case WXK_HOME:
        if (m_caretDocument == nullptr) {
            event.Skip();
            return;
        }
        // Home and End go to the start and end of the whole document, not of the line.
        setCaret(m_caretDocument,
                 event.GetKeyCode() == WXK_END ? getDocumentLength(m_caretDocument) : 0, false);
        return;
    case WXK_LEFT:
    case WXK_RIGHT:
        moveCaretHorizontal(event.GetKeyCode() == WXK_LEFT ? -1 : 1);
        return;
    case WXK_UP:
    case WXK_DOWN:
        moveCaretVertical(event.GetKeyCode() == WXK_UP ? -1 : 1);
        return;
    default:
        // Printable keys, dead keys and input-method text arrive as character events.
        event.Skip();
        return;
    }
}

void PGFEditorPreviewPanel::onChar(wxKeyEvent& event)
{
    const wxChar character = event.GetUnicodeKey();
    // GTK reports AltGr as Control and Alt held together: that is typing.
    const bool altGr = event.ControlDown() && event.AltDown();
    // Control or Alt alone marks a shortcut, and codes below 32 are control characters; both are
    // passed on and not typed.
    if ((!altGr && (event.ControlDown() || event.AltDown())) || character == WXK_NONE ||
        character < 32) {
        event.Skip();
        return;
    }
    insertTextAtCaret(std::wstring(1, static_cast<wchar_t>(character)));
}

// ---- Edits ----

std::shared_ptr<Document> PGFEditorPreviewPanel::editableCaretDocument() const
{
    // Turns the plain caret pointer into shared ownership, which keeps the document alive through
    // the edit. Null means that no edit may happen, and each edit method checks it first.
    std::shared_ptr<Document> document = resolveDocument(m_caretDocument);
    if (!document || !document->allowsUserTextEditing()) {
        return nullptr;
    }
    return document;
}

void PGFEditorPreviewPanel::insertTextAtCaret(const std::wstring& text)
{
    const auto start = PreviewClock::now();
    // Only single characters are timed. The counters start from zero here, and measuring is
    // switched off at the end so that later blinks add nothing.
    const bool measure = isTypingPerfEnabled() && text.size() == 1;
    if (measure) {
        m_perf = TypingPerf();
        m_perf.measuring = true;
    }
    const std::shared_ptr<Document> document = editableCaretDocument();
    if (document && m_caretPosition >= 0 && !text.empty()) {
        if (text == PAR_SIGN || text == L"\n") {
            insertParagraphAtCaret();
        } else {
            const int position = m_caretPosition;
            // Looked up before the command runs, while the ranges still match the text.
            PaintedBlock* block = findBlockAt(document.get(), position);
            if (block != nullptr && measure) {
                m_perf.blockChars = block->getCharCount();
            }
            {
                const PreviewPerfScope timing(measure, m_perf.command);
                DocumentCommand::createInsertTextCommand(document, position, text, {})->execute();
            }
            bool synced = false;
            {
                const PreviewPerfScope timing(measure, m_perf.sync);
                // Only one character can be taken over by the block itself. Longer text, a missing
                // block or a refused sync leads to the rebuild below.
                synced =
                    block != nullptr && text.size() == 1 && block->syncInsertedCharAt(position);
            }
            const int caret = position + static_cast<int>(text.size());
            if (synced) {
                // The text behind the new character moved by one, so later blocks of the document
                // must too, before layout and caret lookup use their ranges.
                shiftFollowingBlocks(block, 1);
                finishLocalDocumentMutation(block, document.get(), caret);
            } else {
                const PreviewPerfScope timing(measure, m_perf.fallback);
                m_perf.fallbackUsed = measure;
                rebuildFromCurrentDocuments(document.get(), caret);
            }
        }
    }
    if (measure) {
        m_perf.total = previewNanosSince(start);
        logTypingPerf(text.front());
        m_perf.measuring = false;
    }
}

void PGFEditorPreviewPanel::deleteBeforeCaret()
{
    const std::shared_ptr<Document> document = editableCaretDocument();
    if (!document || m_caretPosition <= 0 || m_caretPosition > document->getContentLength()) {
        return;
    }
    const int index = m_caretPosition - 1;
    // Read before the command, which removes it; it decides between a merge and a deletion inside
    // one block.
    const wchar_t removed = document->getContent()[static_cast<std::size_t>(index)];
    PaintedBlock* block = nullptr;
    for (PaintedBlock* each : m_blocks) {
        if (each->getDocument() != document) {
            continue;
        }
        const Range& range = each->getRange();
        // Looks for the block that holds the removed character. findBlockAt would not do: with
        // Range(0, 3) and Range(3, 2) and the caret at 3, it gives the second block, but the
        // separator at index 2 belongs to the first.
        if (range.getStart() < m_caretPosition && m_caretPosition <= range.getEnd()) {
            block = each;
            break;
        }
        // Remembers the block that ends just before the removed character, in case no block
        // contains it.
        if (range.getEnd() == index) {
            block = each;
        }
    }
    DocumentCommand::createDeleteContentCommand(document, Range(index, 1))->execute();
    bool done = false;
    if (block != nullptr) {
        if (removed == L'\n' || removed == kPreviewParagraphSign) {
            done = mergeBlockAfter(block);
        } else if (block->syncDeletedCharAt(index)) {
            shiftFollowingBlocks(block, -1);
            done = true;
        }
    }
    if (done) {
        finishLocalDocumentMutation(block, document.get(), index);
    } else {
        rebuildFromCurrentDocuments(document.get(), index);
    }
}

void PGFEditorPreviewPanel::insertParagraphAtCaret()
{
    const std::shared_ptr<Document> document = editableCaretDocument();
    if (!document || m_caretPosition < 0) {
        return;
    }
    const int position = m_caretPosition;
    // The block must be found with the old ranges, whereas the split needs the separator to be in
    // the text already. That fixes the order: lookup, command, split.
    PaintedBlock* block = findBlockAt(document.get(), position);
    DocumentCommand::createInsertLineBreakCommand(document, position)->execute();
    if (splitBlockAt(block, position)) {
        finishLocalDocumentMutation(block, document.get(), position + 1);
    } else {
        rebuildFromCurrentDocuments(document.get(), position + 1);
    }
}

bool PGFEditorPreviewPanel::splitBlockAt(PaintedBlock* block, int position)
{
    if (block == nullptr) {
        return false;
    }
    // All conditions are tested before anything changes, so false leaves the blocks as they were
    // and the caller can rebuild. The range is copied because setRange replaces it below.
    const auto sizer = block->getContainingSizer();
    auto* group = dynamic_cast<BlockGroupPanel*>(block->getParent());
    const Range old = block->getRange();
    if (!sizer || *sizer == nullptr || (*sizer)->getOwnerPanel() == nullptr || group == nullptr ||
        position < old.getStart() || position > old.getEnd()) {
        return false;
    }
    // The blocks after this one move by the new separator before the rest gets its block.
    shiftFollowingBlocks(block, 1);
    // Splitting Range(10, 6) at 13 leaves Range(10, 4) with the new separator and gives the rest
    // Range(14, 3), together one more than before. At the end, 16, the rest is the empty Range(17,
    // 0).
    block->setRange(Range(old.getStart(), position - old.getStart() + 1));
    block->populate();
    auto* rest =
        new PaintedBlock(block->getDocument(), Range(position + 1, old.getEnd() - position),
                         m_fontContext, m_styleSet);
    rest->populate();
    PaintedSizer* box = group->getBoxSizer();
    auto at = box->begin();
    // Finds the place right behind the split block, so that the sizer has the same order as
    // m_blocks. The rest joins the same group, even if that takes it beyond GROUP_SIZE.
    for (; at != box->end(); ++at) {
        if (PaintedSizer::getPrimaryLayoutReference(*at) == block) {
            ++at;
            break;
        }
    }
    box->insertPanel(at, rest);
    group->addChild(rest);
    const auto own = std::find(m_blocks.begin(), m_blocks.end(), block);
    m_blocks.insert(own == m_blocks.end() ? m_blocks.end() : own + 1, rest);
    return true;
}

bool PGFEditorPreviewPanel::mergeBlockAfter(PaintedBlock* block)
{
    const auto own = std::find(m_blocks.begin(), m_blocks.end(), block);
    // No following block means there is nothing to merge, for instance when the deleted separator
    // ended the text; the caller then rebuilds.
    if (block == nullptr || own == m_blocks.end() || own + 1 == m_blocks.end()) {
        return false;
    }
    PaintedBlock* next = *(own + 1);
    const auto sizer = block->getContainingSizer();
    const auto nextSizer = next->getContainingSizer();
    auto* nextGroup = dynamic_cast<BlockGroupPanel*>(next->getParent());
    if (next->getDocument() != block->getDocument() || !sizer || *sizer == nullptr || !nextSizer ||
        *nextSizer == nullptr || nextGroup == nullptr) {
        return false;
    }
    // Needed after the block is deleted, so it is read now.
    const int nextLength = next->getRange().getLength();
    // Leaves the list before it is deleted, so no lookup meets a dead pointer and the shift below
    // does not touch it.
    m_blocks.erase(own + 1);
    // Deleted here at once rather than through the group's disposal list.
    next->setDisposable(false);
    (*nextSizer)->remove(next);
    nextGroup->removeChild(next);
    // The next block may sit in another group than the edited one. That group lost a row and must
    // be dirty itself, or a DirtyOnly layout would reuse its old result.
    nextGroup->markDirty();
    delete next;
    const Range range = block->getRange();
    // The separator is gone, hence the minus 1: Range(0, 3) and Range(3, 4) become Range(0, 6). A
    // block that started at 7 is moved to 6 by the shift below.
    block->setRange(Range(range.getStart(), std::max(range.getLength(), 1) + nextLength - 1));
    block->populate();
    shiftFollowingBlocks(block, -1);
    return true;
}

// Moves the ranges of the later blocks by delta and leaves the edited block to its caller. Blocks
// of other documents keep theirs, as each document counts from 0. It depends on m_blocks being in
// document order.
void PGFEditorPreviewPanel::shiftFollowingBlocks(PaintedBlock* edited, int delta)
{
    const auto own = std::find(m_blocks.begin(), m_blocks.end(), edited);
    if (own == m_blocks.end() || delta == 0) {
        return;
    }
    for (auto it = own + 1; it != m_blocks.end(); ++it) {
        if ((*it)->getDocument() == edited->getDocument()) {
            const Range& range = (*it)->getRange();
            (*it)->setRange(Range(range.getStart() + delta, range.getLength()));
        }
    }
}

// Finishes an edit that the blocks have already taken over. The order matters: the dirty mark
// makes the DirtyOnly pass reach the block, and the caret comes last because its rectangle is read
// from the new layout.
void PGFEditorPreviewPanel::finishLocalDocumentMutation(PaintedBlock* block, Document* document,
                                                        int position)
{
    const bool measure = m_perf.measuring;
    if (block != nullptr) {
        block->markDirty();
    }
    {
        const PreviewPerfScope timing(measure, m_perf.relayout);
        getCanvas()->reLayout(LayoutMode::DirtyOnly);
    }
    {
        const PreviewPerfScope timing(measure, m_perf.scrollbars);
        Layout();
    }
    if (document != nullptr) {
        const PreviewPerfScope timing(measure, m_perf.setCaret);
        setCaret(document, position, false);
    }
}

void PGFEditorPreviewPanel::rebuildFromCurrentDocuments(Document* document, int position)
{
    // clearPreview empties m_documents, so this copy keeps the documents alive, including the one
    // behind the plain pointer. The caret is forgotten there as well and is set again once the new
    // blocks are laid out.
    std::vector<std::shared_ptr<Document>> documents = m_documents;
    clearPreview();
    m_documents = std::move(documents);
    m_blockCount = 0;
    m_charCount = 0;
    buildBlocks();
    if (document != nullptr) {
        setCaret(document, position, false);
    }
}

// ---- Timing lines ----

bool PGFEditorPreviewPanel::isTypingPerfEnabled()
{
    // Switches the build line as well as the typing lines.
    return FeatureController::getInstance()->isFeatureEnabled(FeatureId::PERFORMANCE_LOG);
}

void PGFEditorPreviewPanel::logTypingPerf(wchar_t character) const
{
    if (!isTypingPerfEnabled()) {
        return;
    }
    // The times overlap and need not add up to the total: setCaret contains caretRect and overlay,
    // and fallback contains a whole rebuild with its caret. caretRect sums several calls.
    const auto& p = m_perf;
    std::fprintf(stderr,
                 "[PGF TypingPerf] char='%c' total=%.3fms command=%.3fms sync=%.3fms "
                 "relayout=%.3fms scrollbars=%.3fms setCaret=%.3fms caretRect=%.3fms "
                 "overlay=%.3fms fallback=%.3fms blockChars=%d fallbackUsed=%d\n",
                 static_cast<char>(character & 0xFF), previewMillis(p.total),
                 previewMillis(p.command), previewMillis(p.sync), previewMillis(p.relayout),
                 previewMillis(p.scrollbars), previewMillis(p.setCaret), previewMillis(p.caretRect),
                 previewMillis(p.overlay), previewMillis(p.fallback), p.blockChars,
                 p.fallbackUsed ? 1 : 0);
}
