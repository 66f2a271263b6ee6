// Memo surfaces: the coloured rectangles under memo blocks, their hover states and the icons
// that delete a memo.
#include "gui/editorwindow/Editor.h"

#include "data/AIComment.h"
#include "data/Code.h"
#include "data/Comment.h"
#include "data/Group.h"
#include "data/Memo.h"
#include "data/Text.h"
#include "data/TypeFilter.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/CodeAssignmentDlg.h"
#include "gui/editorwindow/VisibleComments.h"
#include "gui/images/ImageResources.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"

#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

constexpr int kSurfaceMemoDocType = 2;
constexpr int kDeleteIconHoverOpacity = 70;
constexpr int kDeleteIconPlainOpacity = 50;

// Accepts null, so callers can pass the result of getNextBlock() directly at the end of the block
// chain.
bool isSurfaceMemoBlock(const Block* block)
{
    return block != nullptr && block->getDocument() &&
           block->getDocument()->getDocType() == kSurfaceMemoDocType;
}

// Halves move away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundHalfAway(double value)
{
    return static_cast<int>(std::lround(value));
}

/// Whether `document` is one of the memos of the listed comments.
bool isMemoOfAny(const std::vector<std::shared_ptr<Comment>>& comments, const Document* document)
{
    // Null entries are skipped, and an empty list yields false.
    return std::any_of(comments.begin(), comments.end(),
                       [&](const auto& comment) { return comment && comment->hasMemo(document); });
}

}  // namespace

// ---- Geometry ----

wxRect Editor::getMemoBackgroundRect(Block* block, const wxPoint& topLeft)
{
    // Takes topLeft in scrolled document coordinates; the y of the result is relative to the top
    // of the view, so it can be tested against client points and drawn without further conversion.
    if (block == nullptr) {
        return NULL_RECT;
    }
    const int available = m_viewRect.width;
    const int indent = computeMemoIndent(available);
    const int width = available - (shouldIndentMemoBlock(block, nullptr) ? indent : 0);
    // An indented memo loses width on the left only, and the padding then widens it on both sides.
    // With a view 600 wide, an indent of 40 and a padding of 8, width is 560, the surface starts
    // 32 right of the view's left edge and is 576 wide. The height given here is provisional, as
    // applyMemoBackgroundHeight() replaces it.
    wxRect rect(m_viewRect.x + available - width - *m_memoPaddingH,
                topLeft.y - m_viewRect.y - *m_memoPaddingV, width + 2 * *m_memoPaddingH,
                block->getSize().GetHeight());
    applyMemoBackgroundHeight(rect, block);
    return rect;
}

// Sets the final height and may move the top edge up. Expects rect.y to be already raised by the
// vertical padding, which is why one padding is added back at the end to keep the bottom edge in
// place.
void Editor::applyMemoBackgroundHeight(wxRect& rect, Block* block)
{
    int height = block->getSize().GetHeight();
    if (Block* previous = block->getPrevBlock();
        previous != nullptr && block->isDirectNeighbour(previous)) {
        // Between direct neighbours the surface reaches up over the strip used by the underlines
        // of the block above. Top and height change by the same amount, so the bottom edge stays
        // where it was.
        const int underlines = isShowUnderlines() ? *m_markHeight * getMaxUnderlines() : 0;
        rect.y -= underlines;
        height += underlines;
    }
    Block* next = block->getNextBlock();
    // Where a different memo follows, the surface stops short so that the two stay visually apart.
    // With a block height of 100, a document space of 10 and a padding of 4, height becomes 94 and
    // the rectangle ends 94 below the block's top; the next surface starts at 96, leaving a gap of
    // 2. A quote part outside the surface suppresses this, since it is subtracted below instead.
    if (isSurfaceMemoBlock(block) && isSurfaceMemoBlock(next) &&
        next->getDocument() != block->getDocument() && block->getQuoteHeightOutsideSurface() == 0) {
        height = height - *m_memoDocumentSpace + *m_memoPaddingV;
    }
    // Clamped after each subtraction, so large quote or spacing values cannot produce a negative
    // height.
    height = std::max(0, height - block->getQuoteHeightOutsideSurface());
    height = std::max(0, height - block->getSpaceBelowSurface());
    rect.height = height + *m_memoPaddingV;
}

// ---- Colours and highlight ----

wxColour Editor::determineMemoBackgroundColour(const std::shared_ptr<Document>& document,
                                               const std::shared_ptr<DataItem>* target) const
{
    // A document that is no memo, or a memo whose owner has expired, gets the default colour.
    const auto memo = std::dynamic_pointer_cast<Memo>(document);
    const auto owner = memo ? memo->getOwner().lock() : nullptr;
    if (!owner) {
        return EDITOR_MEMO_BG_CLR;
    }
    // The owner picks the branch, and within it an AIImpuls can get its own colour.
    const bool impulse = std::dynamic_pointer_cast<AIImpuls>(memo) != nullptr;
    if (std::dynamic_pointer_cast<Text>(owner) || std::dynamic_pointer_cast<Group>(owner)) {
        return impulse ? AI_SHORT_IMPULS_BG_CLR : COMMENT_IN_EDITOR_BG_CLR;
    }
    // Compares the exact type, so a class derived from Code falls through to the later cases.
    if (typeid(*owner) == typeid(Code)) {
        return COMMENT_IN_EDITOR_BG_CLR;
    }
    if (std::dynamic_pointer_cast<AIComment>(owner)) {
        if (!impulse) {
            return EDITOR_MEMO_BG_CLR;
        }
        // A null target means the caller has not looked up the highlight, so it is computed here.
        // A pointer to an empty shared_ptr means it was looked up and nothing is highlighted,
        // which must not trigger a second lookup.
        const std::shared_ptr<DataItem> highlighted =
            target != nullptr ? *target : getMemoCaretHighlightTarget();
        return highlighted.get() == static_cast<DataItem*>(memo.get())
                   ? AI_SHORT_IMPULS_BG_HOVER_CLR
                   : AI_SHORT_IMPULS_BG_CLR;
    }
    return EDITOR_MEMO_BG_CLR;
}

wxColour Editor::determineHoveredMemoBackgroundColour(const std::shared_ptr<Document>& document,
                                                      const std::shared_ptr<DataItem>* target) const
{
    // Starts from the unhovered colour because that tells which hover colour fits: impulse colours
    // map to the impulse hover colour, everything else to the general memo one. An impulse already
    // highlighted through the caret therefore looks the same when hovered.
    const wxColour colour = determineMemoBackgroundColour(document, target);
    if (!isMemoSelectorHovered(document) && !isMemoCodeAssignmentHovered(document) &&
        !isMemoDeleteHovered(document)) {
        return colour;
    }
    if (colour == AI_SHORT_IMPULS_BG_CLR || colour == AI_SHORT_IMPULS_BG_HOVER_CLR) {
        return AI_SHORT_IMPULS_BG_HOVER_CLR;
    }
    return EDITOR_MEMO_BG_HOVER_CLR;
}

std::shared_ptr<DataItem> Editor::getMemoCaretHighlightTarget() const
{
    Block* caretBlock = getBlockWithCaret();
    // Only a document whose exact type is Memo counts, so a caret inside an AIImpuls highlights
    // nothing. The same check makes the static cast below valid.
    if (caretBlock == nullptr || !caretBlock->getDocument() ||
        typeid(*caretBlock->getDocument()) != typeid(Memo)) {
        return nullptr;
    }
    return getMemoHighlightTarget(std::static_pointer_cast<Memo>(caretBlock->getDocument()));
}

std::shared_ptr<DataItem> Editor::getMemoHighlightTarget(const std::shared_ptr<Memo>& memo)
{
    const auto owner = memo ? memo->getOwner().lock() : nullptr;
    if (!owner) {
        return nullptr;
    }
    // Within an AIComment the answer is the nearest impulse before the memo. For the order I1, M1,
    // I2, M2, passing M2 gives I2 and M1 gives I1; a memo ahead of the first impulse gives null.
    // For other comments the comment itself is the target.
    if (const auto aiComment = std::dynamic_pointer_cast<AIComment>(owner)) {
        std::shared_ptr<Memo> lastImpulse;
        for (const auto& each : aiComment->getMemos(TypeFilter<Memo>())) {
            if (each == memo) {
                return lastImpulse;
            }
            if (std::dynamic_pointer_cast<AIImpuls>(each)) {
                lastImpulse = each;
            }
        }
        return nullptr;
    }
    if (auto comment = std::dynamic_pointer_cast<Comment>(owner)) {
        return comment;
    }
    return nullptr;
}

// ---- Hover ----

bool Editor::updateMemoSelectorHover(const wxPoint& point)
{
    calcVisibleComments();
    const CommentMarker marker = m_visibleComments->getCommentMarkerOn(point);
    std::vector<std::shared_ptr<Comment>> comments;
    if (!marker.isEmpty()) {
        comments = marker.getComments();
    }
    // Compares sizes and membership, so the same comments in another order do not count as a
    // change.
    const bool same = comments.size() == m_hoveredMarkerComments.size() &&
                      std::all_of(m_hoveredMarkerComments.begin(), m_hoveredMarkerComments.end(),
                                  [&](const auto& hovered) {
                                      return std::find(comments.begin(), comments.end(), hovered) !=
                                             comments.end();
                                  });
    if (same) {
        return false;
    }
    m_hoveredMarkerComments = std::move(comments);
    return true;
}

// Walks the blocks from the top of the view down and returns true only if the memo under the point
// changed. In single-document style, or with the point outside the client area, the candidate
// stays null, which clears an earlier hover.
bool Editor::updateMemoSurfaceHover(const wxPoint& point)
{
    std::shared_ptr<Document> candidate;
    if ((m_editorStyle & STYLE_SINGLE_DOCUMENT) == 0 &&
        wxRect(wxPoint(0, 0), GetClientSize()).Contains(point)) {
        const int viewTop = m_viewRect.y;
        wxPoint origin;
        Block* block = getBlockOnPoint(wxPoint(m_viewRect.x, viewTop), &origin);
        for (int top = origin.y; block != nullptr && top <= viewTop + m_viewRect.height - 1;
             top += block->getSize().GetHeight(), block = block->getNextBlock()) {
            if (!isSurfaceMemoBlock(block) || top + block->getSize().GetHeight() <= viewTop) {
                continue;
            }
            // No break after a hit: padding can make neighbouring surfaces overlap, and the lower
            // block then wins.
            if (getMemoBackgroundRect(block, wxPoint(m_viewRect.x, top)).Contains(point)) {
                candidate = block->getDocument();
            }
        }
    }
    if (candidate == m_hoveredMemo.lock()) {
        return false;
    }
    // Held weakly, so hovering does not keep a memo alive.
    m_hoveredMemo = candidate;
    return true;
}

bool Editor::isMemoSelectorHovered(const std::shared_ptr<Document>& document) const
{
    return document && isMemoOfAny(m_hoveredMarkerComments, document.get());
}

bool Editor::isMemoCodeAssignmentHovered(const std::shared_ptr<Document>& document) const
{
    if (!document || !m_codeAssignmentDlg || !m_codeAssignmentDlg->IsShown()) {
        return false;
    }
    // A selection that is not a Comment fails the cast and counts as not hovered.
    const auto* comment =
        dynamic_cast<const Comment*>(m_codeAssignmentDlg->getMouseOverSelection());
    return comment != nullptr && comment->hasMemo(document.get());
}

bool Editor::isMemoDeleteHovered(const std::shared_ptr<Document>& document) const
{
    // Uses the state stored by updateMemoDeleteTargetAt(). Being over the memo's area is not
    // enough; the pointer must have been on the icon's square.
    const auto memo = m_hoveredDeleteTarget.memo.lock();
    return m_deleteIconHovered && memo && document && memo.get() == document.get();
}

bool Editor::updateMemoHover(const wxPoint& point)
{
    // Each result is stored before being combined. Joining the calls directly with || would skip
    // the later ones after the first true and leave their hover state stale.
    const bool marker = updateMemoSelectorHover(point);
    const bool surface = updateMemoSurfaceHover(point);
    const bool deleteTarget = updateMemoDeleteTargetAt(point);
    return marker || surface || deleteTarget;
}

void Editor::clearMemoHover()
{
    // Resets what the three hover updates store but keeps the cached list of delete targets, which
    // depends on layout and not on the pointer.
    m_hoveredMemo.reset();
    m_hoveredMarkerComments.clear();
    m_deleteIconHovered = false;
    m_hoveredDeleteTarget = MemoDeleteTarget{};
}

// ---- Delete targets ----

bool Editor::canDeleteMemoFromIcon(const std::shared_ptr<Memo>& memo) const
{
    if (!memo) {
        return false;
    }
    // In a result list only locally created memos can be deleted this way.
    if ((m_editorStyle & STYLE_RESULT_LIST) != 0 && !isLocallyCreatedMemo(memo)) {
        return false;
    }
    // An expired owner locks to null, which also fails the cast and gives false.
    return std::dynamic_pointer_cast<Comment>(memo->getOwner().lock()) != nullptr;
}

void Editor::calcVisibleMemoDeleteTargets()
{
    // The list is rebuilt only while the dirty flag is set, so whatever moves blocks, scrolls or
    // resizes the view must set it, or hit tests run against old rectangles.
    if (!m_memoDeleteTargetsDirty) {
        return;
    }
    m_memoDeleteTargets.clear();
    // Cleared before the early return, so an empty result is cached too.
    m_memoDeleteTargetsDirty = false;
    if ((m_editorStyle & STYLE_SINGLE_DOCUMENT) != 0 || m_firstBlock == nullptr) {
        return;
    }
    const int viewTop = m_viewRect.y;
    const int viewBottom = viewTop + m_viewRect.height;
    wxPoint origin;
    Block* block = getBlockOnPoint(wxPoint(m_viewRect.x, viewTop), &origin);
    int top = origin.y;
    while (block != nullptr && top <= viewBottom) {
        if (!isSurfaceMemoBlock(block)) {
            top += block->getSize().GetHeight();
            block = block->getNextBlock();
            continue;
        }
        // Gathers consecutive blocks of one document into a single target. The inner loop advances
        // block and top itself, past the end of the view if the memo continues there, so the outer
        // loop resumes at the next document.
        const std::shared_ptr<Document> document = block->getDocument();
        wxRect area;
        bool contributed = false;
        for (; block != nullptr && block->getDocument() == document;
             top += block->getSize().GetHeight(), block = block->getNextBlock()) {
            const int height = block->getSize().GetHeight();
            if (top + height <= viewTop || top > viewBottom) {
                continue;
            }
            const wxRect surface = getMemoBackgroundRect(block, wxPoint(m_viewRect.x, top));
            // The first visible block replaces the empty rectangle instead of being united with
            // it; contributed also tells whether the memo is visible at all.
            area = contributed ? area.Union(surface) : surface;
            contributed = true;
        }
        const auto memo = std::dynamic_pointer_cast<Memo>(document);
        if (contributed && canDeleteMemoFromIcon(memo)) {
            m_memoDeleteTargets.push_back(createMemoDeleteTarget(memo, area));
        }
    }
}

Editor::MemoDeleteTarget Editor::createMemoDeleteTarget(const std::shared_ptr<Memo>& memo,
                                                        const wxRect& area) const
{
    // Sizes scale from a 24-unit grid. With s = 24, a client-independent window width of 500, a
    // scroll bar of 16 and area.y = 100, x0 is 460 and centre 467.5. The icon is then 19 wide at
    // (458, 102), and the hit square 24 wide at (456, 100).
    const int s = *m_commentMarkerSize;
    const int x0 = GetSize().GetWidth() - (m_scrollBar->GetSize().GetWidth() + s);
    const double centre = x0 + (15.0 * s / 24.0) * 0.5;
    const int k = std::max(1, roundHalfAway(19.0 * s / 24.0));
    const int iconY = area.y + roundHalfAway(2.0 * s / 24.0);
    const wxRect icon(roundHalfAway(centre - k / 2.0), iconY, k, k);
    const wxRect hit(roundHalfAway(centre - s / 2.0), iconY - (s - k) / 2, s, s);
    // The area includes the hit square, so moving the pointer from the memo to an icon outside its
    // surface does not lose the target.
    return MemoDeleteTarget{memo, area.Union(hit), hit, icon};
}

bool Editor::updateMemoDeleteTargetAt(const wxPoint& point)
{
    calcVisibleMemoDeleteTargets();
    MemoDeleteTarget found;
    // Targets are stored from top to bottom, so where areas overlap the upper memo wins.
    for (const MemoDeleteTarget& target : m_memoDeleteTargets) {
        if (target.area.Contains(point)) {
            found = target;
            break;
        }
    }
    // The rectangles are compared as well as the memo, so an icon that moved, for example after
    // scrolling, is reported as a change.
    const bool targetChanged = !isSameMemoDeleteTarget(found.memo, m_hoveredDeleteTarget.memo) ||
                               found.hitSquare != m_hoveredDeleteTarget.hitSquare ||
                               found.icon != m_hoveredDeleteTarget.icon;
    const bool iconHovered = !found.memo.expired() && found.hitSquare.Contains(point);
    const bool hoverChanged = iconHovered != m_deleteIconHovered;
    m_hoveredDeleteTarget = found;
    m_deleteIconHovered = iconHovered;
    if (!iconHovered) {
        UnsetToolTip();
    }
    return targetChanged || hoverChanged;
}

std::optional<Editor::MemoDeleteTarget> Editor::getMemoDeleteTargetOn(const wxPoint& point)
{
    calcVisibleMemoDeleteTargets();
    for (const MemoDeleteTarget& target : m_memoDeleteTargets) {
        if (target.area.Contains(point)) {
            return target;
        }
    }
    return std::nullopt;
}

bool Editor::isSameMemoDeleteTarget(const std::weak_ptr<Memo>& a, const std::weak_ptr<Memo>& b)
{
    // Two empty or expired pointers count as the same target.
    return a.lock() == b.lock();
}

void Editor::drawMemoDeleteIcon(const wxColour& background)
{
    calcVisibleMemoDeleteTargets();
    const MemoDeleteTarget& target = m_hoveredDeleteTarget;
    // Without a hovered memo the stored target is default-constructed and nothing is drawn.
    if (target.memo.expired() || target.icon.width <= 0 || target.icon.height <= 0) {
        return;
    }
    const wxPoint mouse = pointerInClient();
    // Tests the current pointer position, not the stored hover flag. Elsewhere in the memo's area
    // the icon is still drawn, only fainter.
    const bool hovered = target.hitSquare.Contains(mouse);
    // Fills the square first, so the translucent icon does not blend with what was painted there
    // before.
    drawRectangle(target.hitSquare, background);
    drawBitmap(ImageResources::DELETE_DARK, target.icon.GetSize(),
               hovered ? kDeleteIconHoverOpacity : kDeleteIconPlainOpacity,
               target.icon.GetTopLeft());
}

// ---- Painting ----

void Editor::drawMemoSurfaces()
{
    if ((m_editorStyle & STYLE_SINGLE_DOCUMENT) != 0 || m_firstBlock == nullptr) {
        return;
    }
    // Looked up once per paint and passed by address, so the colour lookup need not search for it
    // again for each block.
    const std::shared_ptr<DataItem> target = getMemoCaretHighlightTarget();
    const int viewTop = m_viewRect.y;
    wxPoint origin;
    Block* block = getBlockOnPoint(wxPoint(m_viewRect.x, viewTop), &origin);
    for (int top = origin.y; block != nullptr && top <= viewTop + m_viewRect.height;
         top += block->getSize().GetHeight(), block = block->getNextBlock()) {
        if (!isSurfaceMemoBlock(block)) {
            continue;
        }
        const wxRect surface = getMemoBackgroundRect(block, wxPoint(m_viewRect.x, top));
        // The height can be clamped to zero when quote and spacing take up the whole block.
        if (surface.height > 0) {
            drawRectangle(surface,
                          determineHoveredMemoBackgroundColour(block->getDocument(), &target));
        }
    }
}

void Editor::drawCommentMarkersAndDeleteIcon(const wxColour& background, const wxPoint& mouse)
{
    calcVisibleComments();
    // Background and mouse position must be set before draw(). The delete icon comes last so that
    // its filled square lies over any marker it overlaps.
    m_visibleComments->setBackgroundColour(background);
    m_visibleComments->setMousePos(mouse);
    m_visibleComments->draw(this, wxPoint(0, 0), -1);
    drawMemoDeleteIcon(background);
}
