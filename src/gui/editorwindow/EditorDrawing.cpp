// The editor's paint pass.
#include "gui/editorwindow/Editor.h"

#include "data/Document.h"
#include "data/Graphemes.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editor/QuotePolicy.h"
#include "gui/editorwindow/EditorGuard.h"
#include "gui/editorwindow/EditorInternals.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/editorwindow/OffscreenText.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "gui/editorwindow/VisibleComments.h"
#include "gui/fonts/Fonts.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/FontName.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr int MAX_PLACEHOLDER_LINES = 5;
/// Painting reaches this far above a block's top, so that what a line draws above itself shows.
constexpr int CLIP_ABOVE = 30;
/// The toggle style ends when the caret moves this many characters away from where it started.
constexpr int TOGGLE_STYLE_REACH = 11;

/// The rows in which `block`, painted at `position` (client coordinates), draws the lines that
/// can reach into `area`: from the line above the one at the area's top (what a line draws below
/// itself) to CLIP_ABOVE below the area (what a line draws above itself), within `view`. Lines
/// outside it would only be clipped away.
wxRect linesReaching(const Block& block, const wxPoint& position, const wxRect& area,
                     const wxRect& view)
{
    const int areaTop = area.y - position.y;
    int top = 0;
    int previous = 0;
    for (const auto& [offset, line] : block.getLineStarts()) {
        if (line.y > areaTop) {
            break;
        }
        top = previous;
        previous = line.y;
    }
    const int clipTop = std::max(view.y, position.y + top - CLIP_ABOVE);
    const int clipBottom = std::min(view.y + view.height, area.y + area.height + CLIP_ABOVE);
    if (clipBottom <= clipTop) {
        return view;
    }
    return {view.x, clipTop, view.width, clipBottom - clipTop};
}

/// One block in view: where it is painted and how wide. `block` is what is painted: the chain's
/// block, or the copy that shows the typed characters in it.
struct VisibleBlock {
    Block* block;
    wxPoint position;
    int width;
    Block* chained = block;
};

}  // namespace

void Editor::draw()
{
    const wxRegion& update = GetUpdateRegion();
    drawArea(update.IsEmpty() ? wxRegion(wxRect(wxPoint(0, 0), GetClientSize())) : update);
}

void Editor::drawRefreshedArea()
{
    const bool partial = !m_wholeRefreshPending && !m_pendingRefreshArea.IsEmpty();
    drawArea(partial ? m_pendingRefreshArea : wxRegion(wxRect(wxPoint(0, 0), GetClientSize())));
}

void Editor::drawArea(const wxRegion& area)
{
    const bool blinkOnly = std::exchange(m_blinkRefreshOnly, false);
    // Requests made from here on need a paint of their own.
    m_wholeRefreshPending = false;
    m_pendingRefreshArea.Clear();
    m_rowRefreshes = 0;
    // Requests after the paint belong to other changes than the edit followed before it.
    m_followedEdit = {};
    m_rangeChanging = nullptr;
    m_paintArea = area;
    m_paintArea.Intersect(wxRect(wxPoint(0, 0), GetClientSize()));
    // The scroll bar paints its own area over the text: a paint of the bar alone (its picker
    // moved) draws nothing here.
    if (m_scrollBar != nullptr && m_scrollBar->IsShown()) {
        m_paintArea.Subtract(m_scrollBar->GetRect());
    }
    m_paintedBlocks = 0;
    drawContainersWithoutEraseEvents();
    if (m_paintArea.IsEmpty()) {
        return;
    }
    wxDC* dc = getDc();
    if (blinkOnly && dc != nullptr && drawBlinkFromCaretPixels(*dc)) {
        ++m_blinkPaints;
        return;
    }
    // Any other paint may change what lies under the caret.
    m_caretPixels = wxNullBitmap;
    const bool clipped =
        dc != nullptr && m_paintArea.GetBox() != wxRect(wxPoint(0, 0), GetClientSize());
    if (clipped) {
        dc->SetDeviceClippingRegion(m_paintArea);
    }
    if (!editorGuard("paint", [&] { drawUnguarded(); })) {
        // A failed paint still leaves a clean window, never half-drawn text.
        editorGuard("paint background", [&] { drawBackground(determineBackgroundColor()); });
    }
    if (clipped) {
        dc->DestroyClippingRegion();
    }
    // The speaker drop-down and the input method's candidate window follow the caret as drawn.
    editorGuard("caret companions", [&] {
        updatePersonDropDown();
        updateInputMethodCaret();
    });
}

bool Editor::drawBlinkFromCaretPixels(wxDC& dc)
{
    const wxRect rect = blinkRect();
    if (m_caretRect.height <= 0 || wxDrawingSupport::m_paintContext.retina ||
        !rect.Contains(m_paintArea.GetBox())) {
        return false;
    }
    if (!m_caretPixels.IsOk() || m_caretPixelsRect != rect) {
        // The text under the caret, painted once without it into a bitmap of the rectangle.
        wxBitmap pixels(rect.GetSize(), 24);
        if (!pixels.IsOk()) {
            return false;
        }
        wxMemoryDC memory(pixels);
        OffscreenText::matchFontOptions(dc, memory);
        memory.SetDeviceOrigin(-rect.x, -rect.y);
        const bool caretVisible = std::exchange(m_caretVisible, false);
        const wxRegion area = std::exchange(m_paintArea, wxRegion(rect));
        DrawingSupportContext* context = m_context;
        DrawingSupportContext own = wxDrawingSupport::m_paintContext;
        own.dc = &memory;
        m_context = &own;
        const bool drawn = editorGuard("caret pixels", [&] { drawUnguarded(); });
        m_context = context;
        m_paintArea = area;
        m_caretVisible = caretVisible;
        memory.SelectObject(wxNullBitmap);
        // The caret moved while drawing (a block laid out anew): a normal paint follows.
        if (!drawn || blinkRect() != rect) {
            return false;
        }
        m_caretPixels = pixels;
        m_caretPixelsRect = rect;
    }
    drawKeptCaretPixels(dc);
    return true;
}

void Editor::drawKeptCaretPixels(wxDC& dc)
{
    dc.DrawBitmap(m_caretPixels, m_caretPixelsRect.GetTopLeft());
    if (m_caretVisible) {
        DrawingSupportContext* context = m_context;
        DrawingSupportContext own = wxDrawingSupport::m_paintContext;
        own.dc = &dc;
        m_context = &own;
        drawLine(m_caretRect.GetTopLeft(),
                 wxPoint(m_caretRect.x, m_caretRect.y + m_caretRect.height), *wxBLACK);
        m_context = context;
    }
}

bool Editor::drawBlinkOntoWindow()
{
    const wxRect rect = blinkRect();
    if (!m_caretPixels.IsOk() || m_caretPixelsRect != rect || !IsShownOnScreen() ||
        !wxRect(GetClientSize()).Contains(rect)) {
        return false;
    }
    // Drawing outside a paint reaches the screen on X11 only (Wayland composes what a paint
    // drew); elsewhere the paint of the caret's rectangle runs as before.
#ifdef __WXGTK__
    if (wxGetDisplayInfo().type != wxDisplayX11) {
        return false;
    }
#endif
    // A child (the scroll bar, the speaker drop-down) over the caret paints its own pixels.
    for (const wxWindow* child : GetChildren()) {
        if (child->IsShown() && !child->IsTopLevel() && child->GetRect().Intersects(rect)) {
            return false;
        }
    }
    wxClientDC dc(this);
    if (!dc.IsOk()) {
        return false;
    }
    drawKeptCaretPixels(dc);
    m_paintedBlocks = 0;
    ++m_blinkPaints;
    return true;
}

void Editor::drawUnguarded()
{
    const wxColour background = determineBackgroundColor();
    // Layout never happens while painting: while a block in view waits for its layout, only the
    // background. Blocks below the view may still wait for their idle-time slices. Before the
    // first render there is no index of the blocks, and any waiting block counts.
    const bool indexed = !m_indexBlocks.empty() && m_indexBlocks.front() == m_firstBlock;
    if (indexed ? hasDirtyBlockInView() : isDirty()) {
        drawBackground(background);
        return;
    }
    m_paragraphNumbers.clear();
    const wxPoint mouse = pointerInClient();

    drawBackground(background);
    m_visibleComments->setBackgroundColour(background);
    if (shouldShowPlaceholder()) {
        drawPlaceholder();
    }

    // The blocks in view, found by position (binary search over the block tops).
    std::vector<VisibleBlock> visible;
    const int viewTop = m_viewRect.y;
    const int viewBottom = viewTop + m_viewRect.height;
    wxPoint origin;
    Block* block = getBlockOnPoint(wxPoint(m_viewRect.x, viewTop), &origin);
    int top = origin.y;
    int memoIndent = -1;
    for (; block != nullptr && top <= viewBottom; block = block->getNextBlock()) {
        VisibleBlock each{block, wxPoint(m_viewRect.x, top - viewTop), m_viewRect.width, block};
        // Memo blocks are laid out narrower than the text; they are painted as laid out.
        if ((m_editorStyle & STYLE_SINGLE_DOCUMENT) == 0 && shouldIndentMemoBlock(block)) {
            if (memoIndent < 0) {
                memoIndent = computeMemoIndent(m_viewRect.width);
            }
            each.width -= memoIndent;
            each.position.x += memoIndent;
        }
        visible.push_back(each);
        top += block->getSize().GetHeight();
    }

    // The caret's memo target is found once per paint, not by a walk of the chain per block.
    const std::shared_ptr<DataItem> highlight = getMemoCaretHighlightTarget();
    // Characters still waiting in the typing buffer are painted in the caret block: a copy laid
    // out with them takes its place when it is as high, so that nothing below moves.
    Block* typed = nullptr;
    if (!m_typingBuffer.IsEmpty()) {
        for (VisibleBlock& each : visible) {
            if (!each.block->hasCaret()) {
                continue;
            }
            typed = layOutTypingPreview(each.block, each.width, &highlight);
            if (typed != nullptr &&
                typed->getSize().GetHeight() == each.block->getSize().GetHeight()) {
                each.block = typed;
            } else {
                typed = nullptr;
            }
            break;
        }
    }

    // The memo surfaces lie under everything else.
    drawMemoSurfaces();

    // Pass 1: paragraph numbers.
    if ((m_editorStyle & STYLE_NO_PARAGRAPH_NUMBERS) == 0) {
        wxDC* dc = getDc();
        const int textLeft = getTextLeft();
        // A number too wide for its room makes more of it once the paint is done
        // (`growParagraphGutter`).
        int widestLabel = 0;
        wxFont* numberFont = Fonts::getFont(FontName::FONT_7);
        if (dc != nullptr && numberFont != nullptr) {
            dc->SetFont(*numberFont);
        }
        // The labels' sizes are kept between the window's paints (the caret's pixels are painted
        // into a bitmap: measured there afresh).
        const bool keepSizes = m_context == &(wxDrawingSupport::m_paintContext) &&
                               numberFont != nullptr && numberFont->IsOk();
        constexpr std::size_t MAX_KEPT_SIZES = 4096;
        if (!keepSizes || m_paragraphNumberSizes.size() > MAX_KEPT_SIZES ||
            !(m_paragraphNumberSizesFont == *numberFont)) {
            m_paragraphNumberSizes.clear();
            m_paragraphNumberSizesFont = keepSizes ? *numberFont : wxNullFont;
        }
        int lastNumber = -1;
        const Document* measured = nullptr;
        for (VisibleBlock& each : visible) {
            // The numbers remember their blocks: those of the chain.
            Block* b = each.chained;
            const std::shared_ptr<Document>& document = b->getDocument();
            if (b->isEmpty() || !document || dc == nullptr) {
                continue;
            }
            if (document->getDocType() != TEXT_DOC_TYPE &&
                (m_editorStyle & STYLE_SINGLE_DOCUMENT) == 0) {
                continue;
            }
            if (document.get() != measured) {
                // The room is that of the document's largest number, shown now or later.
                measured = document.get();
                const wxString largest =
                    wxString::Format("%zu", document->getParaStartsRef().size());
                widestLabel = std::max(widestLabel, dc->GetTextExtent(largest).GetWidth());
            }
            const int bottom = each.position.y + b->getSize().GetHeight();
            const int number = b->getParNum();
            if (bottom <= 0 || number == lastNumber) {
                continue;
            }
            const wxString label = wxString::Format("%d", number + 1);
            wxCoord w = 0;
            wxCoord h = 0;
            if (const auto kept = m_paragraphNumberSizes.find(number);
                keepSizes && kept != m_paragraphNumberSizes.end()) {
                w = kept->second.GetWidth();
                h = kept->second.GetHeight();
            } else {
                dc->GetTextExtent(label, &w, &h);
                if (keepSizes) {
                    m_paragraphNumberSizes[number] = wxSize(w, h);
                }
            }
            // Centred on the caret height at document position 0: the first line of a block
            // that starts there, else the character height at the end of the block's text.
            const int c = b->getCaretRectOn(0).height;
            int y = each.position.y + (c - h) / 2;
            if (each.position.y < 0) {
                // A paragraph reaching in from above keeps its number at the top edge while its
                // last line is in view.
                if (each.position.y + b->getLastRenderPos().y < 0) {
                    continue;
                }
                y = 0;
            }
            widestLabel = std::max(widestLabel, w);
            const wxPoint at(std::max(0, textLeft - *m_parNumGap - w), y);
            drawParagraphNumber(number, label, at, w, h, b, mouse);
            lastNumber = number;
        }
        if (growParagraphGutter(widestLabel)) {
            // The text moves right by that much: laid out anew for its narrower width, as
            // after a change of the window's width.
            CallAfter([this] {
                editorGuard("paragraph numbers", [this] {
                    resetViewRect();
                    renderAll(false, wxEmptyString);
                    recalcCurSize();
                });
            });
        }
    }

    // Pass 2: text, of the blocks in the painted area.
    const wxRect paintBox = m_paintArea.GetBox();
    for (VisibleBlock& each : visible) {
        Block* b = each.block;
        const wxRect rows(0, each.position.y, GetClientSize().GetWidth(), b->getSize().GetHeight());
        if (m_paintArea.Contains(rows) == wxOutRegion) {
            continue;
        }
        ++m_paintedBlocks;
        if (QuotePolicy* policy = b->getQuotePolicy(); policy != nullptr) {
            b->setQuoteLinkMode(policy->isQuoteClickable(b) ? Block::QuoteLinkMode::LINK
                                                            : Block::QuoteLinkMode::PLAIN);
        }
        PaintedText painted = b == typed ? PaintedText{StyledText(), true}
                                         : getPaintedTextForBlock(b, each.width, &highlight);
        const StyledText& styled = painted.text;
        const wxRect view(each.position.x, -CLIP_ABOVE, m_viewRect.width,
                          m_viewRect.height + CLIP_ABOVE);
        const wxRect clip = linesReaching(*b, each.position, paintBox, view);
        if (painted.own) {
            b->drawOwnText(each.width, this, each.position, mouse - each.position, clip);
        } else {
            b->draw(styled, each.width, this, each.position, mouse - each.position, clip);
        }
    }

    // Pass 3: the caret.
    for (VisibleBlock& each : visible) {
        Block* b = each.block;
        if (!b->hasCaret()) {
            continue;
        }
        wxRect caret = b->getCaretRect();
        caret.Offset(each.position);
        m_caretRect = caret;
        if (m_caretVisible) {
            drawLine(caret.GetTopLeft(), wxPoint(caret.x, caret.y + caret.height), *wxBLACK);
            if (m_toggleStyle != 0) {
                const int position = b->getCaretPos();
                if (b->getDocument() != m_toggleStylePos.getDocument() ||
                    position < m_toggleStylePos.getPos() ||
                    position - m_toggleStylePos.getPos() >= TOGGLE_STYLE_REACH) {
                    m_toggleStyle = 0;
                    m_toggleStylePos = DocPos::NULL_POS;
                }
            }
        }
        break;
    }

    // Pass 4: the handles of the active passage, laid out for the visible ends.
    m_passageHandler->setStartRect(NULL_RECT);
    m_passageHandler->setEndRect(NULL_RECT);
    const std::shared_ptr<Passage> handled = m_passageHandler->getPassage();
    if (handled && m_passageHandler->isPassageChangeable()) {
        // At the edges of its highlight, which shows every character it touches whole.
        Range range = m_passageHandler->getRange();
        if (const std::shared_ptr<Document>& document = handled->getDocument();
            document && range.getEnd() <= document->getContentLength()) {
            range = Graphemes::wholeClusters(document->getContentView(), range);
        }
        for (VisibleBlock& each : visible) {
            Block* b = each.block;
            if (b->getDocument() != handled->getDocument()) {
                continue;
            }
            if (range.getStart() >= b->getStart() && range.getStart() < b->getEnd()) {
                m_passageHandler->layoutStart(b->getCaretRectOn(range.getStart()), each.position,
                                              getLineSpace());
            }
            if (range.getEnd() > b->getStart() && range.getEnd() <= b->getEnd()) {
                // A range that ends where a line cut inside a word ends, ends on that line.
                m_passageHandler->layoutEnd(b->getCaretRectOn(range.getEnd(), true), each.position,
                                            getLineSpace());
            }
        }
        if (m_passageHandler->hasRects()) {
            m_passageHandler->draw(this, wxPoint(-1, -1), -1);
        }
    }

    // Comment markers and the hovered delete icon come last, over the text.
    drawCommentMarkersAndDeleteIcon(background, mouse);
    m_selectionOptionPanel->update();
}

void Editor::drawBackground(const wxColour& colour)
{
    wxRect area(wxPoint(0, 0), GetClientSize());
    const Styles* styles = getStyles();
    const int radius = styles != nullptr ? styles->getScaledBorderRadius() : 0;
    if (radius < 1) {
        drawRectangle(area, colour);
        return;
    }
    if (m_scrollBar != nullptr && m_scrollBar->determineBackgroundColor() != colour) {
        // The rounded corners must not run under a bar of another colour.
        area.width -= m_scrollBar->GetSize().GetWidth();
    }
    drawRoundedRectangle(area, colour, radius);
}

bool Editor::isDirty() const
{
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        if (block->isDirty()) {
            return true;
        }
    }
    return false;
}

bool Editor::shouldShowPlaceholder() const
{
    if (m_placeholder.empty()) {
        return false;
    }
    if (m_firstBlock == nullptr || hasNoDocument()) {
        return true;
    }
    return m_firstBlock->getNextBlock() == nullptr && m_firstBlock->isEmpty();
}

void Editor::drawPlaceholder()
{
    wxDC* dc = getDc();
    if (dc == nullptr) {
        return;
    }
    wxFont font(m_font);
    font.SetPointSize(std::max(1, static_cast<int>(std::trunc(font.GetPointSize() * m_zoom))));
    if (m_fixedWidth >= 1) {
        if (wxDC* silent = getSilentDc(); silent != nullptr) {
            int rest = 0;
            const double zoom =
                Block::getZoomForWidth(m_viewRect.width, rest, &m_font, silent, m_fixedWidth);
            font = m_font;
            font.SetPointSize(std::max(1, static_cast<int>(font.GetPointSize() * zoom)));
        }
    }
    const Styles* styles = getStyles();
    const wxPoint at(styles != nullptr ? styles->getScaledMarginLeft() : 0,
                     styles != nullptr ? styles->getScaledMarginTop() : 0);
    dc->SetFont(font);
    dc->SetTextForeground(EDITOR_PLACEHOLDER_CLR);
    const TokenInfo layout =
        tokenizeText(dc, m_placeholder, std::max(1, m_viewRect.width), MAX_PLACEHOLDER_LINES);
    drawText(dc, layout, false, at, wxALIGN_LEFT, EDITOR_PLACEHOLDER_CLR);
}

Editor::ParagraphNumber Editor::drawParagraphNumber(int number, const wxString& text,
                                                    const wxPoint& position, int width, int height,
                                                    Block*& block, const wxPoint& mouse)
{
    wxRect area(position, wxSize(width, height));
    area.Inflate(*m_parNumPadding);
    if (wxDC* dc = getDc(); dc != nullptr && m_paintArea.Contains(area) != wxOutRegion) {
        dc->SetTextForeground(area.Contains(mouse) ? EDITOR_TXT_CLR : PARAGRAPH_NUMBER_CLR);
        GuiUtils::drawText(*dc, text, position);
    }
    ParagraphNumber entry{block, number, area};
    m_paragraphNumbers.push_back(entry);
    return entry;
}
