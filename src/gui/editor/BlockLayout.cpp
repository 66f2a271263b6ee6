// Layout, painting and geometry of a block: the one walk over its styled text.
#include "gui/editor/Block.h"
#include "gui/editor/BlockShownStyles.h"

#include "controllers/wiring/GlobalMode.h"
#include "data/Document.h"
#include "data/Graphemes.h"
#include "data/Memo.h"
#include "data/PersonRegistry.h"
#include "data/StyleList.h"
#include "data/Text.h"
#include "gui/draw/DrawingSupport.h"
#include "gui/editor/EditorTextSizes.h"
#include "gui/editor/QuotePolicy.h"
#include "gui/editor/QuoteStyles.h"
#include "gui/editor/TextRunPainter.h"
#include "gui/fonts/Fonts.h"
#include "gui/images/ImageResources.h"
#include "gui/images/Q7ImageResource.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/utils/CachedBrushList.h"
#include "gui/utils/CachedPenList.h"
#include "gui/utils/GuiUtils.h"
#include "utils/Definitions.h"
#include "utils/timestamp/Timestamp.h"

#include <unicode/uchar.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// Stops lie 60 pixels apart, counted from the left edge of the block. The walk passes an x that
// already holds the first line's indent, so tabs of an indented line end at the same places as
// those of the lines below it.
constexpr int TAB_STOP = 60;

/// Whether a line that ends in `c` broke at a blank: it ends before the blank, which shows as
/// nothing there. Any other line (cut inside a word, or after a hyphen or a slash) ends after its
/// last character.
bool isBlankLineEnd(wxUniChar c)
{
    return u_isUWhiteSpace(static_cast<UChar32>(c.GetValue())) != 0;
}

/// How many of the characters of `text` a point `reach` pixels right of its start stands
/// nearest to, between two characters the user sees as one nowhere: the boundary of clusters
/// whose edge is nearest (the one before on a tie). `fullWidth` is how far the whole text moves
/// the pen; `width` measures a part from its start.
template <typename Measure>
int nearestClusterEdge(const wxString& text, int fullWidth, int reach, std::vector<int>& breaks,
                       Measure width, int& edgeWidth)
{
    // The indices in `breaks` cut the wide-character form of the text. The vector belongs to the
    // caller, which hands the same one in for each token, so one buffer serves the whole walk.
    const std::wstring characters = text.ToStdWstring();
    Graphemes::innerBoundaries(characters, breaks);
    int after = static_cast<int>(characters.size());
    int afterWidth = fullWidth;
    // From the right: the longest part whose end lies left of the point, and the one after it.
    for (auto b = breaks.rbegin(); b != breaks.rend(); ++b) {
        // Each candidate is measured as a whole part from the start, not summed up from single
        // characters. With edges at 10, 18 and 30 and a reach of 15, 18 is passed first, then 10
        // is found left of the point; 18 is 3 away and 10 is 5 away, so 18 wins. At a reach of 14
        // both are 4 away and 10 wins.
        const int partWidth = width(text.Left(static_cast<std::size_t>(*b)));
        if (partWidth <= reach) {
            const bool nearerAfter = afterWidth - reach < reach - partWidth;
            edgeWidth = nearerAfter ? afterWidth : partWidth;
            return nearerAfter ? after : *b;
        }
        after = *b;
        afterWidth = partWidth;
    }
    // No inner boundary lies at or left of the point, so the choice is between the start of the
    // text and the edge of its first cluster. With that edge at 10, a reach of 5 gives 0 and a
    // reach of 6 gives the edge.
    const bool nearerAfter = afterWidth - reach < reach;
    edgeWidth = nearerAfter ? afterWidth : 0;
    return nearerAfter ? after : 0;
}

int tabWidthAt(int x)
{
    // The way to the next stop, never 0 for an x from 0 up: x = 0 gives 60, x = 59 gives 1, and x
    // = 60, already on a stop, gives a full 60 again. An x of 125 gives 120 - 125 + 60 = 55.
    return (x / TAB_STOP) * TAB_STOP - x + TAB_STOP;
}

void fill(wxDC* dc, const wxColour& colour, const wxRect& rect)
{
    // Without an outline: the brush alone covers the same rectangle, and stroking the outline of
    // every underline and background cost a fifth of a paint.
    dc->SetBrush(*CachedBrushList::getInstance()->findOrCreateBrush(colour));
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->DrawRectangle(rect);
}

/// Whether two positions of the document lie in the same non-empty paragraph as
/// `Document::getNonemptyParagraphByPosition` counts them; visits only the paragraphs starting
/// between them, where the count walks every paragraph before them.
bool sameNonemptyParagraph(const Document* document, int a, int b)
{
    // Without a document there are no paragraphs to tell apart, and the answer true makes
    // `layoutEnd` add no paragraph gap.
    if (document == nullptr) {
        return true;
    }
    if (a > b) {
        std::swap(a, b);
    }
    const std::vector<int>& starts = document->getParaStartsRef();
    // A paragraph that begins exactly at `a` already holds `a` and is not visited, while one that
    // begins at `b` is. With starts 0, 8 and 9 and the positions 0 and 9, the paragraphs at 8 and
    // 9 are looked at, and the positions count as together only when both have length 0.
    for (auto k = std::upper_bound(starts.begin(), starts.end(), a); k != starts.end() && *k <= b;
         ++k) {
        if (document->getParaRange(static_cast<int>(k - starts.begin())).getLength() > 0) {
            return false;
        }
    }
    return true;
}

struct CharMetrics {
    int width;
    int height;
};

/// Character width and height by font: asking the context costs a font selection and a
/// measurement each time, and the same few fonts serve every block. The last fonts asked are
/// recognised by their shared data (a held copy keeps it unchanged) before the face is read.
CharMetrics charMetrics(wxDC* dc, const wxFont& font)
{
    struct Recent {
        wxFont font;
        CharMetrics metrics;
    };
    static std::array<Recent, 4> recent;
    auto hit = std::find_if(recent.begin(), recent.end(), [&](const Recent& r) {
        // The slots start out with invalid fonts; the IsOk test keeps an unused slot from being
        // compared.
        return r.font.IsOk() && r.font.IsSameAs(font);
    });
    if (hit == recent.end()) {
        using Key = std::tuple<wxString, int, int, int, bool, bool>;
        static std::map<Key, CharMetrics> cache;
        const Key key{font.GetFaceName(), font.GetPointSize(),  font.GetNumericWeight(),
                      font.GetStyle(),    font.GetUnderlined(), font.GetStrikethrough()};
        auto found = cache.find(key);
        if (found == cache.end()) {
            // A miss leaves this font selected in the context, so callers select their own font
            // again before they draw or measure. The key names no context: the numbers from the
            // first context that asks are handed to the later ones too.
            dc->SetFont(font);
            found = cache.emplace(key, CharMetrics{dc->GetCharWidth(), dc->GetCharHeight()}).first;
        }
        // The last slot is the one unused for longest, since each hit is moved to the front below.
        // Its font and metrics are replaced together so that they go on describing the same font.
        hit = std::prev(recent.end());
        hit->font = font;
        hit->metrics = found->second;
    }
    // Moves the hit to the front and keeps the order of the others: with A B C D and a hit on C
    // the slots become C A B D.
    std::rotate(recent.begin(), hit, std::next(hit));
    return recent.front().metrics;
}

/// Whether both texts hold the very same token objects with the same zoom, font and mode.
bool sharesTokens(const StyledText& a, const StyledText& b)
{
    // An empty text never counts as shared, so a walk given one goes through `setContent` instead
    // of only rewinding.
    if (a.getZoom() != b.getZoom() || a.getFont() != b.getFont() ||
        a.isMonospace() != b.isMonospace() || a.getTokens().size() != b.getTokens().size() ||
        a.empty()) {
        return false;
    }
    // Tokens are compared by identity, not by what they show. A token of width 0 also refuses the
    // shortcut, because the walk takes `getWidth` of a whole token as it stands and needs it
    // measured.
    return std::equal(a.getTokens().begin(), a.getTokens().end(), b.getTokens().begin()) &&
           std::all_of(a.getTokens().begin(), a.getTokens().end(),
                       [](const StyledToken::Ptr& token) { return token->getWidth() != 0; });
}

wxFont zoomedCopy(const wxFont& base, double zoom)
{
    // The zoomed size is cut to whole points, not rounded: 11 points at a zoom of 1.25 are 13.75
    // and become 13. Zooms that lie close together can therefore give the same font.
    return EditorTextSizes::sizedFont(base, static_cast<int>(base.GetPointSize() * zoom));
}

}  // namespace

int Block::getLineSpace() const
{
    // The room below the characters of each line, where the underline rows are painted. One row is
    // reserved even without underlines: with marks 3 high, no underlines give 3 and four give 12.
    return std::max(m_markHeight, m_markHeight * m_maxUnderlines);
}

int Block::getSpaceBeforeMemoSurface() const
{
    const int n = m_maxUnderlines;
    // Up to three underline rows count in full; a fourth and a fifth are left out of the sum,
    // later ones count again. With a padding of 10, marks 2 high and five rows, the line space is
    // 10 and k is 2, so the result is 10 - 10 + 3 * 2 = 6. With three rows it is 10 - 6 + 6 = 10.
    const int k = std::min(2, std::max(0, n - 3));
    return std::max(0, m_memoBottomPadding - getLineSpace() + (n - k) * m_markHeight);
}

bool Block::isLastBlockOfDocument() const
{
    return getNextBlockForSameDoc() == nullptr;
}

int Block::render(StyledText& text, int width, wxDC* dc, bool measureOnly, const wxPoint& origin,
                  const wxPoint& mouse, const wxRect& clip, wxRect* caretRect, int* pos,
                  Timestamp* timestampOut)
{
    return walk(text, width, dc, measureOnly, origin, mouse, clip, caretRect, pos, timestampOut,
                nullptr);
}

// One loop serves layout, painting and queries, so that they agree on where each character stands.
// Without a caret rectangle, a position and a clip it is a full pass, which stores the geometry. A
// `*pos` from 0 up asks for the caret rectangle of that offset; a negative `*pos` with a point in
// `caretRect` asks for the offset nearest to the point. The clip is in the context's coordinates,
// while `mouse`, the point and the stored rectangles are relative to the block. Returns the offset
// at which the walk ended.
int Block::walk(StyledText& text, int width, wxDC* dc, bool measureOnly, const wxPoint& origin,
                const wxPoint& mouse, const wxRect& clip, wxRect* caretRect, int* pos,
                Timestamp* timestampOut, ResumePoint* resume)
{
    const bool hasClip = clip != NULL_RECT;
    // Queries and clipped paints must leave the stored lines and sizes alone, since they see only
    // part of the block or stop early. The writes to the geometry members below therefore hang on
    // this flag.
    const bool fullPass = caretRect == nullptr && pos == nullptr && !hasClip;
    const bool keeping = fullPass && m_keepingLines;
    if (fullPass) {
        m_quoteRect = NULL_RECT;
        m_playButtonRect = NULL_RECT;
        m_followUpRect = NULL_RECT;
        setDirty(false);
        // A full pass that keeps no lines rebuilds the line maps and may wrap differently, so
        // lines kept by an earlier pass no longer describe the block.
        if (!keeping) {
            m_kept.valid = false;
        }
    }
    // Nothing can be measured without a width, a context and a font. The line maps and `m_size`
    // stay as the last pass left them, and 0 is returned.
    if (width <= 0 || dc == nullptr || m_font == nullptr) {
        m_kept.valid = false;
        return 0;
    }
    const bool ownMeasured = &text == &m_styledText && m_measured && !m_styledText.empty();
    if (ownMeasured || sharesTokens(text, m_styledText)) {
        // The measured tokens themselves: nothing to take over, only the walk starts again.
        m_styledText.rewind();
    } else {
        m_styledText.setContent(dc, text, false);
        ++m_textGeneration;
        // A paint hands over a text of its own; equal to the kept one, the lines still hold.
        if (m_kept.valid && m_kept.textGeneration + 1 == m_textGeneration &&
            m_styledText.tookEqualTokens()) {
            m_kept.textGeneration = m_textGeneration;
            // The kept lines hold iterators into the token list and the specials hold plain token
            // pointers, so they must point into the new list before a later `seek` uses them.
            rebindKeptTokens();
        }
    }
    m_measured = m_styledText.getFont() != nullptr;
    const double zoom = m_styledText.getZoom();
    int height = 0;
    // The pixels that `layoutZoom` found left over are taken off, so that lines wrap at the chosen
    // number of characters and not at the full width.
    const int available = width - m_zoomRestWidth;
    if (fullPass) {
        m_position = origin;
    }
    wxFont font = zoomedCopy(*m_font, zoom);
    StyledText::LineMeasure measure(dc, font, m_mono);
    const CharMetrics baseMetrics = charMetrics(dc, font);
    // `ch` follows the style of the token walked last and gives carets their height. `baseCh`
    // stays that of the unstyled font and is the least height of the block.
    int ch = baseMetrics.height;
    const int cw = baseMetrics.width;
    const int baseCh = ch;
    // The context gets the font only when something is drawn or measured with it.
    bool fontSelected = false;
    auto selectFont = [&] {
        if (!fontSelected) {
            dc->SetFont(font);
            fontSelected = true;
        }
    };
    dc->SetTextForeground(EDITOR_TXT_CLR);
    const bool painting = !measureOnly;

    const int indent = m_indentChars > 0 ? m_indentChars * cw : 0;
    int penX = indent;
    int penY = 0;
    int counter = 0;
    int tokenOrdinal = 0;
    Style appliedStyle = static_cast<Style>(0);
    const bool transcript = dynamic_cast<const Text*>(getDocument().get()) != nullptr;
    if (resume != nullptr) {
        // The lines before the resumed one stay as they are, with their entries.
        m_styledText.seek(resume->start.token, 0);
        counter = resume->start.offset;
        tokenOrdinal = resume->start.ordinal;
        height = resume->start.top;
        penY = resume->start.top;
        if (counter == 0) {
            // Offset 0 gets its entry before the first line is wrapped, so that a block without
            // characters has a line start as well.
            m_lineStarts.emplace(0, wxRect(penX, 0, 0, ch));
        }
        if (resume->start.token != m_styledText.getTokens().begin()) {
            // The walk's font as the token before left it.
            appliedStyle = (*std::prev(resume->start.token))->getStyle();
            if (appliedStyle != static_cast<Style>(0)) {
                StyledToken::setStyleToFont(&font, appliedStyle);
                ch = charMetrics(dc, font).height;
            }
        }
    } else if (fullPass) {
        m_lineStarts.clear();
        m_lineEnds.clear();
        m_lineStarts.emplace(0, wxRect(penX, 0, 0, ch));
        if (keeping) {
            m_kept.lines.clear();
            m_kept.specials.clear();
        }
    }
    // With a negative `*pos`, `pos` is output: it receives the offset where the walk ended. A
    // position query takes precedence over a point, so the two are never active together.
    const bool positionQuery = pos != nullptr && *pos >= 0;
    const bool pointQuery = caretRect != nullptr && caretRect->x >= 0 && caretRect->y >= 0 &&
                            (pos == nullptr || *pos < 0);
    const wxPoint point = caretRect != nullptr ? caretRect->GetPosition() : wxPoint(-1, -1);
    const int lineSpace = getLineSpace();
    const bool caretHere = m_caret >= 0;
    // Speaker marks answer the mouse and the caret while the user transcribes.
    const bool highlightMode = GlobalModeHolder::get() == GlobalMode::TRANSCRIPTION &&
                               getDocument() && getDocument()->allowsUserTextEditing();

    if (hasClip && caretRect == nullptr && pos == nullptr && resume == nullptr &&
        keptLinesHold(width)) {
        // A paint passes over the lines whose top lies above the clip; the kept lines say where
        // the first one it paints begins, as the walk over the others would have found it.
        const std::vector<KeptLine>& lines = m_kept.lines;
        const auto painted =
            std::lower_bound(lines.begin(), lines.end(), clip.y - origin.y,
                             [](const KeptLine& kept, int top) { return kept.top < top; });
        // When the first line is already the one to paint there is nothing to pass over, and when
        // no line starts at or below the clip's top the ordinary walk runs through them all.
        if (painted != lines.begin() && painted != lines.end()) {
            const KeptLine& before = *std::prev(painted);
            // The same pen the walk leaves behind after a line it passes over: that line's top and
            // left edge, not its end.
            penY = before.top;
            penX = (before.top == 0 && m_indentChars > 0) ? indent : 0;
            height = painted->top;
            counter = painted->offset;
            m_styledText.seek(painted->token, painted->inner);
        }
    }
    if (!hasClip && (positionQuery || pointQuery) && resume == nullptr && keptLinesHold(width)) {
        // A query walks the lines before the one it stops in to the end without stopping; the
        // kept lines say where that one begins. The token that stops a position query is the
        // first ending at or after the position; a point query stops in the line of the point.
        const std::vector<KeptLine>& lines = m_kept.lines;
        auto stop = lines.begin();
        if (positionQuery) {
            // Searching for `*pos` - 1 picks the line that ends at the position over the one that
            // begins there. With lines at 0, 10 and 20, position 10 searches for 9 and gives the
            // line at 0, whose last token ends at 10; position 11 gives the line at 10. Position 0
            // gives the first line, and the walk starts there as usual.
            const auto after = std::upper_bound(
                lines.begin(), lines.end(), *pos - 1,
                [](int offset, const KeptLine& kept) { return offset < kept.offset; });
            stop = after != lines.begin() ? std::prev(after) : after;
        } else {
            const auto after =
                std::upper_bound(lines.begin(), lines.end(), point.y,
                                 [](int y, const KeptLine& kept) { return y < kept.top; });
            // No line before it may be taken for the last one, which catches points below it.
            if (after != lines.begin() && m_lastLineTop >= std::prev(after)->top) {
                stop = std::prev(after);
            }
        }
        if (stop != lines.begin()) {
            height = stop->top;
            counter = stop->offset;
            // The font need not be the one the lines before left: the walk sets each token's
            // style where it differs from the last one set, and a style sets every bit.
            m_styledText.seek(stop->token, stop->inner);
        }
    }
    bool stopped = (positionQuery || pointQuery) && m_styledText.empty();
    std::vector<int> clusterBreaks;
    std::vector<double> ascents;
    bool joined = false;
    int joinedShift = 0;
    while (m_styledText.hasMoreTokens() && !stopped) {
        // Once the walk has passed the offset `joinFrom`, it asks before each line whether the
        // kept lines can follow from here. If so, wrapping stops and their shift is applied to the
        // old end of the text below.
        if (resume != nullptr && counter >= resume->joinFrom &&
            joinKeptLines(*resume, counter, height, joinedShift)) {
            joined = true;
            break;
        }
        const int y = height;
        // Only the first line is indented. It is recognised by a height of 0, which holds for no
        // later line because each line adds its own height and the line space.
        const int x0 = (height == 0 && m_indentChars > 0) ? indent : 0;
        int x = x0;
        wxSize lineSize(0, 0);
        if (keeping) {
            // Recorded before `nextLine` moves the cursor, so that a later `seek` to this token
            // and inner offset starts exactly this line again.
            m_kept.lines.push_back(
                {counter, tokenOrdinal, m_styledText.cursorInner(), y, m_styledText.cursorToken()});
        }
        const StyledText::Line line = m_styledText.nextLine(available - x0, lineSize, measure);
        if (fullPass) {
            ++m_lastLayoutWork.linesWrapped;
        }
        if (keeping) {
            // Counts the tokens the line has used up. A line of three tokens from ordinal 3 leads
            // to 6, but if it breaks inside the third, the next line starts with that same token,
            // at 5.
            tokenOrdinal += static_cast<int>(std::distance(line.first, line.last));
            // A line that breaks inside its last token leaves the rest of it to the next one.
            if (line.lastEnd < (*std::prev(line.last))->getRealCharCount()) {
                --tokenOrdinal;
            }
        }
        const bool lastLine = !m_styledText.hasMoreTokens();
        const int lineHeight = lineSize.GetHeight();
        const int fullLineHeight = lineHeight + lineSpace;
        height = std::max(height, y + fullLineHeight);
        penY = y;
        penX = x;
        if (hasClip) {
            // A line whose top lies above the clip is left out even if its lower part reaches into
            // it, so a clip has to start at or above the top of the first line it wants painted.
            // The characters passed over still count, as the offsets of later lines build on them.
            if (y + origin.y < clip.y) {
                for (auto it = line.first; it != line.last; ++it) {
                    counter += line.pieceEnd(it) - line.pieceStart(it);
                }
                continue;
            }
            // Lines come from top to bottom, so the first one that begins below the clip ends the
            // loop.
            if (y + origin.y > clip.y + clip.height - 1) {
                break;
            }
        }
        // The tokens of a line are drawn apart, each with its own fonts: all stand on the
        // line's one baseline, the lowest of theirs, so that a colour cutting a word into two
        // or a word in another script moves no glyph up or down.
        double lineAscent = 0;
        ascents.clear();
        if (painting) {
            for (auto it = line.first; it != line.last; ++it) {
                const int from = line.pieceStart(it);
                const int to = line.pieceEnd(it);
                const wxString& whole = (*it)->getText();
                // A piece can have a smaller ascent than its whole token, so the piece itself is
                // measured. The uncut case passes the token's own text and saves the copy.
                const double ascent =
                    from == 0 && to == (*it)->getRealCharCount()
                        ? measure.ascent(**it, whole)
                        : measure.ascent(**it, whole.Mid(static_cast<std::size_t>(from),
                                                         static_cast<std::size_t>(to - from)));
                ascents.push_back(ascent);
                lineAscent = std::max(lineAscent, ascent);
            }
        }
        std::size_t inLine = 0;
        for (auto it = line.first; it != line.last && !stopped; ++it, ++inLine) {
            StyledToken& token = **it;
            const int pieceStart = line.pieceStart(it);
            const int pieceEnd = line.pieceEnd(it);
            // The line breaks inside the token: only its characters [pieceStart, pieceEnd).
            const bool whole = pieceStart == 0 && pieceEnd == token.getRealCharCount();
            const int length = pieceEnd - pieceStart;
            const bool isTab = token.isTab();
            // In a transcript these tokens can change what they show without a change of the
            // characters, so their places are noted apart. A lone placeholder character without a
            // speaker is noted too, since a speaker may be found for it later.
            if (keeping && transcript &&
                (token.hasTimeStamp() || token.hasPerson() ||
                 (length == 1 && token.getText()[0] == wxUniChar(PERSON_STRING[0])))) {
                m_kept.specials.push_back({counter, &token});
            }
            // A tab has no width of its own: it depends on where it stands in the line. A whole
            // token uses its stored width less the kerning, and a cut one has to be measured over
            // its piece.
            int w = isTab   ? tabWidthAt(x)
                    : whole ? token.getWidth() - token.getKerning()
                            : measure.advance(token, pieceStart, pieceEnd);
            const wxRect tokenRect(origin.x + x, origin.y + y, w, token.getHeight());
            // Consecutive tokens of one style share the font already set up. When the style
            // changes, the flag is dropped so that the next drawing selects the changed font.
            if (token.getStyle() != appliedStyle) {
                StyledToken::setStyleToFont(&font, token.getStyle());
                fontSelected = false;
                ch = charMetrics(dc, font).height;
                appliedStyle = token.getStyle();
            }
            if (fullPass) {
                // Where a line ends depends on how it broke. A line "hello " in front of "world"
                // ends at offset 5, before the blank, and the next begins at 6. A word cut after
                // six characters ends its line at 6, where the next begins too; `isSoftLineEnd`
                // looks for just that pair. The last line ends after its last character, blank or
                // not.
                if (std::next(it) == line.last) {
                    if (lastLine) {
                        m_lineEnds.emplace(std::max(0, counter + length),
                                           wxRect(x0 + lineSize.GetWidth(), y, 0, ch));
                    } else if (length > 0 &&
                               !isBlankLineEnd(
                                   token.getText()[static_cast<std::size_t>(pieceEnd - 1)])) {
                        // The next line begins at the same place: which of the two lines the
                        // caret shows in there is the caret's own (`isCaretAtLineEnd`).
                        m_lineEnds.emplace(counter + length, wxRect(x + w, y, 0, ch));
                    } else if (whole) {
                        // The caret belongs in front of the trailing blank: the line's width
                        // without this token, plus the token's width up to its last character.
                        const int lastCharX = x0 + lineSize.GetWidth() - token.getWidth() +
                                              token.getWidthOnLength(dc, length - 1, &font, m_mono);
                        m_lineEnds.emplace(std::max(0, counter + length - 1),
                                           wxRect(lastCharX, y, 0, ch));
                    } else {
                        const int lastCharX = x + measure.advance(token, pieceStart, pieceEnd - 1);
                        m_lineEnds.emplace(std::max(0, counter + length - 1),
                                           wxRect(lastCharX, y, 0, ch));
                    }
                }
                if (it == line.first) {
                    m_lineStarts.emplace(counter, wxRect(x, y, 0, lineHeight));
                }
            }
            const bool visible = !hasClip || clip.Intersects(tokenRect);
            if (painting && visible) {
                const wxColour textColour =
                    token.getTextColour().IsOk() ? token.getTextColour() : EDITOR_TXT_CLR;
                dc->SetTextForeground(textColour);
                if (token.getBgColour().IsOk()) {
                    // The background takes the height of the line, not of the token, so that
                    // neighbours in different fonts form one even band.
                    fill(dc, token.getBgColour(),
                         wxRect(origin.x + x, origin.y + y, w, lineHeight));
                }
                const auto& rows = token.getUlClrs();
                for (int i = 0; i < m_maxUnderlines && i < static_cast<int>(rows.size()); ++i) {
                    if (rows[static_cast<std::size_t>(i)].IsOk()) {
                        fill(dc, rows[static_cast<std::size_t>(i)],
                             wxRect(origin.x + x, origin.y + y + lineHeight + i * m_markHeight, w,
                                    m_markHeight));
                    }
                }
            }
            const wxString piece = whole ? wxString()
                                         : token.getText().Mid(static_cast<std::size_t>(pieceStart),
                                                               static_cast<std::size_t>(length));
            const wxString& text = whole ? token.getText() : piece;
            // The characters left of the point, copied only when the hit test cuts the token.
            wxString cut;
            bool isCut = false;
            const bool special = token.hasTimeStamp() || token.hasPerson() || isTab;
            // The first token that ends at or after the position stops the walk. Ordinary text is
            // measured up to the position, while a timestamp, a speaker or a tab has no inside and
            // keeps its full width. The offset still advances by the whole token, so a position
            // query is answered by the rectangle and not by the return value.
            if (positionQuery && counter + length >= *pos) {
                stopped = true;
                if (!special) {
                    w = whole ? token.getWidthOnLength(dc, *pos - counter, &font, m_mono)
                              : measure.advance(token, pieceStart, pieceStart + *pos - counter);
                }
            }
            // The first token whose right edge lies beyond the point takes it. The underline rows
            // belong to the line above them, and the last line also takes points below it. A point
            // right of its whole line stops no token; `getCaret` answers that case from the line
            // ends when its maps match.
            if (pointQuery && point.y >= y &&
                (point.y < y + fullLineHeight || y == m_lastLineTop) && !text.empty() &&
                x + w > point.x) {
                // The point lies on this token: the caret goes to the edge of the characters
                // the user sees as one that it is nearest to, never between them.
                stopped = true;
                isCut = true;
                if (token.hasTimeStamp() || isTab) {
                    // One place wide: before it, or after it right of its middle.
                    if (x + w / 2 < point.x) {
                        cut = text;
                    } else {
                        w = 0;
                    }
                } else if (token.hasPerson()) {
                    // A click on a speaker's name puts the caret before the mark.
                    w = 0;
                } else {
                    int edgeWidth = 0;
                    const int edge = nearestClusterEdge(
                        text, w, point.x - x, clusterBreaks,
                        [&](const wxString& part) {
                            return EditorTextSizes::getTextExtent(*dc, font, part).GetWidth();
                        },
                        edgeWidth);
                    cut = text.Left(static_cast<std::size_t>(edge));
                    w = edgeWidth;
                }
            }
            const wxString& s = isCut ? cut : text;
            // The mouse is relative to the block, so the token's rectangle is built here without
            // the origin, unlike `tokenRect`, which is compared with the clip.
            if (timestampOut != nullptr && token.hasTimeStamp() &&
                wxRect(x, y, token.getWidth(), token.getHeight()).Contains(mouse)) {
                *timestampOut = static_cast<TimestampToken&>(token).getTimestamp();
            }
            if (painting && visible) {
                // How far this token has to come down to reach the common baseline: ascents of 12
                // and 15 in one line move the first token down by 3 and the second by 0.
                const double down = lineAscent - ascents[inLine];
                const wxPoint at(origin.x + x, origin.y + y);
                // Where the token draws itself, to the nearest pixel.
                const wxPoint near(at.x, at.y + static_cast<int>(std::lround(down)));
                if (token.hasTimeStamp()) {
                    Timestamp stamp = static_cast<TimestampToken&>(token).getTimestamp();
                    fontSelected = true;
                    stamp.render(dc, false, font, near,
                                 wxRect(x, y, w, token.getHeight()).Contains(mouse));
                } else if (token.hasPerson()) {
                    // `m_caret` counts from the end of the block, so the caret's offset from the
                    // start is the length less `m_caret`: in a block of 50 characters a value of
                    // 50 means offset 0.
                    const bool highlight =
                        highlightMode && (wxRect(x, y, w, token.getHeight()).Contains(mouse) ||
                                          (caretHere && counter == getLength() - m_caret));
                    static_cast<PersonToken&>(token).render(dc, false, font, near, highlight);
                    fontSelected = true;
                } else if (!isTab) {
                    if (m_mono) {
                        selectFont();
                        GuiUtils::drawMonoSpaceTextPerChar(*dc, s, near);
                    } else {
                        selectFont();
                        TextRunPainter::draw(*dc, s, at, down);
                    }
                }
            }
            x += w;
            penX = x;
            // For a token cut by the hit test only the characters left of the point are added,
            // which makes the returned offset the caret's place inside the token.
            counter += static_cast<int>(s.length());
        }
    }
    if (joined) {
        // The text ends as it ended before, moved down or up with the lines.
        penX = resume->oldEndX;
        penY = resume->oldEndY + joinedShift;
        height = resume->oldEndHeight + joinedShift;
        counter = getLength();
    }
    if (caretRect != nullptr) {
        *caretRect = wxRect(penX, penY, 0, ch);
    }
    if (pos != nullptr && *pos < 0) {
        *pos = counter;
    }

    // Set before `layoutEnd` adds spacing, quote and follow-up, so `m_lastRenderPos` describes the
    // last line of text alone. The two quote and surface values are cleared because `layoutEnd`
    // sets them only in some cases.
    if (fullPass) {
        m_lastRenderPos = wxRect(penX, penY, 0, height - penY);
        m_quoteHeightOutsideSurface = 0;
        m_spaceBelowSurface = 0;
    }
    if (keeping) {
        m_kept.endX = penX;
        m_kept.endY = penY;
        m_kept.endHeight = height;
    }
    // A block without lines still takes the height of one line of the base font. If the next block
    // of the same document is empty too, it takes half of that, cut to whole pixels: 17 becomes 8.
    if (height < baseCh) {
        height = baseCh + (showsDocType(2) ? lineSpace : 0);
        if (m_next != nullptr && m_next->isEmpty() && m_next->getDocument() == getDocument()) {
            height /= 2;
        }
        if (fullPass) {
            m_lastRenderPos.height = height;
        }
    }
    EndContext end{dc, zoom, available, origin, mouse, fullPass, painting};
    layoutEnd(end, height, penY);
    if (fullPass) {
        m_lastLineTop = penY;
        m_size = wxSize(width, height);
    }
    return counter;
}

// Adds everything below the text, in a fixed order: the gap to the next block, then the quote and
// the follow-up link, then the padding at the end of a memo. `height` grows with each part, and
// `penY` moves only with the quote and the follow-up. Paints run through it as well, because these
// parts are painted where the same sums put them.
void Block::layoutEnd(EndContext& c, int& height, int& penY)
{
    bool memoSeparation = false;
    if (m_next != nullptr && !((m_style & 4) != 0 && showsDocType(1))) {
        const bool bothMemos = showsDocType(2) && m_next->showsDocType(2);
        if (bothMemos && m_next->getDocument() != getDocument()) {
            memoSeparation = true;
        } else if (m_next->getDocument() == getDocument()) {
            // Blocks of one non-empty paragraph follow each other without a gap. Across paragraphs
            // an empty block before a filled one adds 2, two filled ones add 10, and a block
            // followed by an empty one adds nothing.
            if (!sameNonemptyParagraph(getDocument().get(), getStart(), m_next->getStart())) {
                if (isEmpty() && !m_next->isEmpty()) {
                    height += 2;
                } else if (!isEmpty() && !m_next->isEmpty()) {
                    height += 10;
                }
            }
        } else if (!isEmpty() && !showsDocType(2) && m_next->showsDocType(1)) {
            height += 10;
        }
    }
    // Read once, before anything is laid out: `layoutQuote` clears `m_quoteDirty`, and a follow-up
    // placed after the quote still has to know that its rectangle needs storing.
    const bool refresh = c.fullPass || m_quoteDirty;
    bool placementOne = false;
    bool paddingAdded = false;
    if (m_quotePolicy != nullptr) {
        const bool showQuote = m_quotePolicy->shouldShowQuote(this);
        const bool showFollowUp = m_quotePolicy->shouldShowFollowUp(this);
        placementOne = showQuote && m_quotePolicy->getQuotePlacement(this) == 1;
        if (refresh) {
            m_followUpRect = NULL_RECT;
        }
        if (showFollowUp && placementOne) {
            layoutFollowUp(c, height, penY, refresh);
        }
        if (showQuote) {
            // Here the padding goes between the text and the quote, so the quote ends up below it.
            // The flag keeps the same padding from being added a second time further down.
            if (placementOne && showsDocType(2) && isLastBlockOfDocument()) {
                height += m_memoBottomPadding;
                paddingAdded = true;
            }
            layoutQuote(c, height, penY, placementOne);
        }
        if (showFollowUp && !placementOne) {
            layoutFollowUp(c, height, penY, refresh);
        }
    }
    // With placement 1, `layoutQuote` has already added `m_memoDocumentSpace` below the quote;
    // adding it here as well would double the distance between the two memos.
    if (memoSeparation && !placementOne) {
        height += m_memoDocumentSpace;
    } else if (showsDocType(2) && isLastBlockOfDocument() && !paddingAdded) {
        // With a padding of 12 and marks 2 high the block grows by 16, and 4 of them are recorded
        // as lying below the surface.
        m_spaceBelowSurface = 2 * m_markHeight;
        height += m_memoBottomPadding + 2 * m_markHeight;
    }
    if (!showsDocType(2) && m_next != nullptr && m_next->showsDocType(2)) {
        height += getSpaceBeforeMemoSurface();
    }
}

// Built on the first call and shared by all blocks from then on.
Q7ImageResource& Block::pin()
{
    static Q7ImageResource image(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"18\" height=\"18\" "
        "viewBox=\"0 0 18 18\"><path d=\"M6.5 2.5h5l-.8 4.2 2.8 2.8v1h-9v-1l2.8-2.8z"
        "M9 10.5v5\" fill=\"none\" stroke=\"#242424\" stroke-width=\"1.3\" "
        "stroke-linejoin=\"round\" stroke-linecap=\"round\"/></svg>");
    return image;
}

namespace {

int roundHalfAway(double value)
{
    return static_cast<int>(std::lround(value));
}

wxFont quoteFont(double zoom)
{
    // Works on a copy, since the font from `Fonts` is shared and must not take on this block's
    // zoom.
    wxFont font(*Fonts::getFont(FONT_25));
    font.SetPointSize(static_cast<int>(font.GetPointSize() * zoom));
    return font;
}

void drawImage(wxDC* dc, Q7ImageResource& image, int size, const wxPoint& at)
{
    const wxBitmap bitmap = image.getBitmapWithAlpha(wxSize(size, size), 100);
    if (bitmap.IsOk()) {
        dc->DrawBitmap(bitmap, at, true);
    }
}

}  // namespace

// Lays out the label, the pin behind it and, where there is one, the play button before it. All is
// measured first, in the block's coordinates; the origin is added only when painting. The
// rectangles are stored by a full pass, or by any other pass while `m_quoteDirty` is set.
void Block::layoutQuote(EndContext& c, int& height, int& penY, bool placementOne)
{
    wxDC* dc = c.dc;
    const wxString label = m_quotePolicy->generateLabel(this);
    wxFont font = quoteFont(c.zoom);
    const bool hoverLabel = m_quoteLinkMode == QuoteLinkMode::LINK && m_quoteRect.Contains(c.mouse);
    dc->SetTextForeground(hoverLabel ? QUOTE_SRC_SELECTED_CLR : QUOTE_SRC_CLR);
    dc->SetFont(font);
    const int cw = dc->GetCharWidth();
    const int ch = dc->GetCharHeight();
    const Styles& styles = m_quotePolicy->getQuoteStyles(this);
    const int top = styles.getScaledMarginTop();
    const int right = styles.getScaledMarginRight();
    const int bottom = styles.getScaledMarginBottom();
    const int gap = std::max(1, roundHalfAway(cw * 0.5));
    const int pinSize = std::max(roundHalfAway((ch + cw) * 0.5), roundHalfAway(ch * 0.9));
    const int pinBlock = gap + pinSize;
    int playSize = 0;
    int playGap = 0;
    const auto& leaderDoc = m_groupLeader != nullptr ? m_groupLeader->getDocument() : nullptr;
    // Without the style bit, a group leader or a document that allows playback, the size and the
    // gap stay 0, and the sums below hold without a special case.
    if ((m_style & 8) != 0 && leaderDoc && leaderDoc->allowsPlayback()) {
        playSize = roundHalfAway(ch * 0.8);
        playGap = cw;
    }
    const int available = c.available;
    // The label wraps at what the margin, the pin and the button leave. If nothing is left it may
    // use the whole width, and it never gets less than 12 characters or four line heights, even if
    // that reaches past the block. With 100 available, 30 taken, a character width of 8 and a
    // height of 16, the 70 left are raised to 96.
    int limit = available - (right + pinBlock + playGap + playSize);
    if (limit < 1) {
        limit = available;
    }
    limit = std::max(limit, std::max(12 * cw, 4 * ch));
    const TokenInfo layout = tokenizeText(dc, label, limit, 20);
    const wxSize labelSize = drawText(dc, layout, true, wxPoint(0, 0), wxALIGN_LEFT, wxNullColour);
    const int labelTop = height + top;
    // A label of one line is pushed to the right edge, while a wrapped one starts at the left.
    // With 300 available, a right margin of 10, a pin block of 20, no button and a label of 100,
    // the offset is 170.
    const int offset =
        layout.lines.size() <= 1
            ? std::max(0, available - (right + playGap + playSize + pinBlock + labelSize.x))
            : 0;
    const int labelX = offset + playGap + playSize;
    wxRect playRect = NULL_RECT;
    if (playSize > 0) {
        // Centres the button on the height of the label, raised by a small share of the character
        // height but at least one pixel.
        playRect = wxRect(offset,
                          labelTop - std::max(1, roundHalfAway(ch * 0.08)) +
                              (labelSize.y - playSize) / 2 + m_markHeight,
                          playSize, playSize);
    }
    // Covers the pin as well as the label, so moving the mouse from the label onto the pin keeps
    // both in the link.
    const wxRect quoteRect(labelX, labelTop, labelSize.x + pinBlock,
                           m_markHeight + labelSize.y + 3 + m_quoteSpace);
    if (c.painting) {
        if (playSize > 0) {
            const bool hover = playRect.Contains(c.mouse);
            Q7ImageResource* image =
                isGroupPlaying() ? (hover ? ImageResources::STOP_DARK : ImageResources::STOP_GREY)
                                 : (hover ? ImageResources::PLAY_DARK : ImageResources::PLAY_GREY);
            drawImage(dc, *image, playSize, c.origin + playRect.GetPosition());
        }
        drawText(dc, layout, false, c.origin + wxPoint(labelX, labelTop + m_markHeight),
                 wxALIGN_LEFT, wxNullColour);
        if (m_quoteLinkMode == QuoteLinkMode::LINK && quoteRect.Contains(c.mouse)) {
            drawImage(dc, pin(), pinSize,
                      c.origin +
                          wxPoint(labelX + gap + labelSize.x,
                                  labelTop + m_markHeight + std::max(1, roundHalfAway(ch * 0.03)) +
                                      (labelSize.y - pinSize) / 2));
        }
    }
    // `penY` ends below the quote's bottom margin, while `height` also takes in the space between
    // memos for placement 1. With margins of 4 and 6 and a rectangle 25 high, 35 are added: from
    // 100 `penY` comes to 135, and with a space of 20 `height` comes to 155.
    const int added = top + quoteRect.height + bottom;
    penY = height + added;
    height += added + (placementOne ? m_memoDocumentSpace : 0);
    if (c.fullPass) {
        m_quoteRect = quoteRect;
        m_playButtonRect = playRect;
        m_quoteDirty = false;
        if (placementOne) {
            m_quoteHeightOutsideSurface = added + m_memoDocumentSpace;
        }
    } else if (m_quoteDirty) {
        m_quoteRect = quoteRect;
        m_playButtonRect = playRect;
        m_quoteDirty = false;
    }
}

// Draws a line across the block and below it the text followed by the link. Both start from
// `height`, so `penY` and `height` are equal again when it returns.
void Block::layoutFollowUp(EndContext& c, int& height, int& penY, bool refresh)
{
    wxDC* dc = c.dc;
    const wxString text = m_quotePolicy->generateFollowUpText(this);
    const wxString link = m_quotePolicy->generateFollowUpLink(this);
    wxFont font = quoteFont(c.zoom);
    dc->SetFont(font);
    const int cw = dc->GetCharWidth();
    const int ch = dc->GetCharHeight();
    penY = height;
    const int t = std::max(1, roundHalfAway(ch * 0.5));
    const int c1 = std::max(1, cw);
    const wxSize linkSize = drawText(dc, true, link, wxPoint(0, 0), c.available, 1);
    // The link is measured first and gets the width it needs; the text has to make do with the
    // rest. With 200 available and a character width of 8, a link of 90 leaves 102, enough for the
    // 96 that twelve characters take. A link of 100 leaves 92, so the text is dropped and the link
    // moves to the left edge.
    const int room = c.available - c1 - linkSize.x;
    const bool withText = room >= 12 * cw;
    int linkX = 0;
    if (withText) {
        linkX = c1 + drawText(dc, true, text, wxPoint(0, 0), room, 1).x;
    }
    const wxRect linkRect(linkX, penY + 2 * t, linkSize.x, linkSize.y);
    if (c.painting) {
        dc->SetPen(*CachedPenList::getInstance()->findOrCreatePen(AI_IMPULS_FOLLOW_UP_LINE_CLR, 1));
        dc->DrawLine(c.origin + wxPoint(0, penY + t), c.origin + wxPoint(c.available, penY + t));
        if (withText) {
            dc->SetTextForeground(QUOTE_SRC_CLR);
            drawText(dc, false, text, c.origin + wxPoint(0, penY + 2 * t), room, 1);
        }
        dc->SetTextForeground(linkRect.Contains(c.mouse) ? AI_IMPULS_FOLLOW_UP_LINK_HOVER_CLR
                                                         : AI_WORD_CLR);
        drawText(dc, false, link, c.origin + wxPoint(linkX, penY + 2 * t), c.available - linkX, 1);
    }
    // One `t` lies above the line and one below it: with a character height of 16, `t` is 8, the
    // line lies at 8, the link starts at 16, and a link 16 high makes 32 in all.
    height += 2 * t + linkSize.y;
    penY += 2 * t + linkSize.y;
    if (refresh) {
        m_followUpRect = linkRect;
    }
}

int Block::render(StyledText text, int width)
{
    // After the move the walk is given the block's own measured text and only rewinds it. A text
    // that already shares the block's tokens takes the general path, which leaves the text
    // generation as it is.
    if (width > 0 && m_silentDc != nullptr && m_font != nullptr &&
        !sharesTokens(text, m_styledText)) {
        // The text is this call's own: its tokens become the block's without copying the list.
        m_styledText.setContent(m_silentDc, std::move(text), false);
        ++m_textGeneration;
        m_measured = m_styledText.getFont() != nullptr;
        return render(m_styledText, width, m_silentDc, true, wxPoint(-1, -1), wxPoint(-1, -1),
                      NULL_RECT, nullptr, nullptr, nullptr);
    }
    return render(text, width, m_silentDc, true, wxPoint(-1, -1), wxPoint(-1, -1), NULL_RECT,
                  nullptr, nullptr, nullptr);
}

// The drawing support is set only while the call runs, since the block must not hold on to the
// caller's object. `getDc` is asked after it has been set for that reason.
int Block::draw(StyledText text, int width, DrawingSupport* drawing, const wxPoint& origin,
                const wxPoint& mouse, const wxRect& clip)
{
    setDrawingSupport(drawing);
    const int result =
        render(text, width, getDc(), false, origin, mouse, clip, nullptr, nullptr, nullptr);
    setDrawingSupport(nullptr);
    return result;
}

// Like `draw`, but with the tokens the block already holds: once they are measured, no content is
// taken over and the text generation stays the same.
int Block::drawOwnText(int width, DrawingSupport* drawing, const wxPoint& origin,
                       const wxPoint& mouse, const wxRect& clip)
{
    setDrawingSupport(drawing);
    const int result =
        render(m_styledText, width, getDc(), false, origin, mouse, clip, nullptr, nullptr, nullptr);
    setDrawingSupport(nullptr);
    return result;
}

// Runs at the width of the last layout, so its lines break as the stored ones do. What is asked
// depends on the values passed in, as `walk` describes; the results come back through the same two
// pointers.
int Block::renderForPosition(wxRect* caretRect, int* pos)
{
    return render(m_styledText, m_size.GetWidth(), m_silentDc, true, wxPoint(-1, -1),
                  wxPoint(-1, -1), NULL_RECT, caretRect, pos, nullptr);
}

int Block::renderForTimestamp(const wxPoint& mouse, Timestamp* out)
{
    const int width = m_size.GetWidth();
    if (out != nullptr && keptLinesHold(width)) {
        // Only the line under the point can hold the timestamp there: the kept lines say which
        // it is, and a measuring walk over that line alone leaves the layout as it is.
        const std::vector<KeptLine>& lines = m_kept.lines;
        const auto after =
            std::upper_bound(lines.begin(), lines.end(), mouse.y,
                             [](int y, const KeptLine& line) { return y < line.top; });
        // Above the first line there is no token, and `out` keeps the value the caller gave it.
        if (after == lines.begin()) {
            return 0;
        }
        const int top = std::prev(after)->top;
        const int bottom = after != lines.end() ? after->top : m_size.GetHeight();
        // The clip spans just this line: the next one begins at `bottom`, one pixel past the clip,
        // and ends the walk. The origin has to be (0, 0) here because the walk adds it to each
        // line's top before comparing with the clip.
        return render(m_styledText, width, m_silentDc, true, wxPoint(0, 0), mouse,
                      wxRect(0, top, width, std::max(1, bottom - top)), nullptr, nullptr, out);
    }
    // Without kept lines, and with neither a clip nor a query, this is a full pass: it lays the
    // whole block out again and stores the result.
    return render(m_styledText, width, m_silentDc, true, wxPoint(-1, -1), mouse, NULL_RECT, nullptr,
                  nullptr, out);
}

Timestamp Block::getTimestampOn(const wxPoint& point)
{
    // Stays a default Timestamp when no timestamp lies under the point.
    Timestamp stamp;
    renderForTimestamp(point, &stamp);
    return stamp;
}

int Block::getCaret(const wxPoint& p, wxRect& rect)
{
    // Outside the block the answer is 0, and `rect` is left as the caller set it.
    if (p.y < 0 || p.y > m_size.GetHeight()) {
        return 0;
    }
    // Points in the spacing, the quote or the follow-up below the text are pulled up into the last
    // line.
    const int y = std::min(p.y, m_lastRenderPos.y + m_lastRenderPos.height - 1);
    // The n-th start and the n-th end belong to one line only while both maps have the same size.
    // An empty text has a start but no end and goes on to the query below.
    if (!m_lineStarts.empty() && m_lineStarts.size() == m_lineEnds.size()) {
        // The line under the point reaches down to the next one's top, its underline rows
        // with it; the first takes points above it, the last those below it.
        auto start = std::upper_bound(
            m_lineStarts.begin(), m_lineStarts.end(), y,
            [](int top, const LineMap::value_type& line) { return top < line.second.y; });
        if (start != m_lineStarts.begin()) {
            --start;
        }
        const auto& [endOffset, end] = *(m_lineEnds.begin() + (start - m_lineStarts.begin()));
        // Points right of the line's end or left of its start are answered from the maps; a point
        // inside the line needs the walk to find the nearest character edge.
        if (end.x <= p.x) {
            rect = end;
            return endOffset;
        }
        if (start->second.x > p.x) {
            rect = start->second;
            return start->first;
        }
    }
    if (m_lineStarts.empty() && p.x < 0) {
        rect = wxRect(0, 0, 0, 0);
        return 0;
    }
    wxRect query(p.x, y, 0, 0);
    // A negative position makes the walk treat `query` as a point and return the offset there.
    int position = -1;
    const int result = renderForPosition(&query, &position);
    query.y = std::min(query.y, m_lastLineTop);
    rect = query;
    return result;
}

wxRect Block::getCaretRect()
{
    // `m_caret` is the distance from the end of the block, and a negative value means that the
    // caret is not in this block.
    return m_caret < 0 ? NULL_RECT : getCaretRectOn(getEnd() - m_caret, m_caretAtLineEnd);
}

wxRect Block::getCaretRectOn(int pos, bool atLineEnd)
{
    const int offset = pos - getStart();
    if (atLineEnd && isSoftLineEnd(offset)) {
        return m_lineEnds.find(offset)->second;
    }
    return getCaretRectOn(pos);
}

bool Block::isSoftLineEnd(int offset) const
{
    // True for an offset that ends one line and begins the next. In "abcdef" cut after the third
    // character, offset 3 stands in both maps. After a blank the two offsets differ, so such a
    // break never counts, and neither do the start and the end of the block.
    return offset > 0 && offset < getLength() && m_lineEnds.find(offset) != m_lineEnds.end() &&
           m_lineStarts.find(offset) != m_lineStarts.end();
}

bool Block::showsAtLineEnd(int offset, const wxRect& rect) const
{
    // A soft line end has two possible rectangles; one that lies higher than the start of the
    // lower line must be the end of the upper line.
    return isSoftLineEnd(offset) && rect.y < m_lineStarts.find(offset)->second.y;
}

bool Block::isCaretAtLineEnd() const
{
    return m_caret >= 0 && m_caretAtLineEnd && isSoftLineEnd(getRelativeCaretPos());
}

// Takes a position in the document and returns an offset in the block. With lines at 0, 10 and 20,
// offset 15 gives 10. If the break at 10 is soft, offset 10 gives 0 when the caret shows at the
// upper line's end and 10 otherwise.
int Block::getLineStartOf(int pos, bool atLineEnd) const
{
    const int offset = pos - getStart();
    if (atLineEnd && isSoftLineEnd(offset)) {
        const auto here = m_lineStarts.find(offset);
        return here == m_lineStarts.begin() ? 0 : std::prev(here)->first;
    }
    const auto after = m_lineStarts.upper_bound(offset);
    return after == m_lineStarts.begin() ? 0 : std::prev(after)->first;
}

int Block::getLineEndOf(int pos, bool atLineEnd) const
{
    const int offset = pos - getStart();
    if (atLineEnd && isSoftLineEnd(offset)) {
        return offset;
    }
    auto end = m_lineEnds.lower_bound(offset);
    // With starts at 0, 10 and 20 and ends at 10, 19 and 30, offset 10 first finds the end at 10.
    // Seen from the lower line that end is behind it, so the next one, 19, is taken. Offset 19
    // begins no line and stays at 19.
    if (end != m_lineEnds.end() && end->first == offset && isSoftLineEnd(offset)) {
        // The place ends the line before; the line that begins there ends further on.
        ++end;
    }
    return end == m_lineEnds.end() ? getLength() : end->first;
}

wxRect Block::getCaretRectOn(int pos)
{
    // The line starts are asked first because a position query stops in the line that ends at the
    // position. Without this, an offset at a soft break would show at the end of the upper line
    // instead of the start of the lower one.
    const auto found = m_lineStarts.find(pos - getStart());
    if (found != m_lineStarts.end()) {
        return found->second;
    }
    wxRect rect = NULL_RECT;
    int offset = pos - getStart();
    renderForPosition(&rect, &offset);
    return rect;
}

int Block::getLineHeightOn(int pos) const
{
    const int offset = pos - getStart();
    int previousY = 0;
    bool any = false;
    // Relies on the line starts being visited in ascending order. The height is the distance to
    // the next line's top, underline rows included: with tops at 0, 20 and 40, an offset in the
    // second line gives 20. The last line is measured down to the end of the text, and an offset
    // before the first line gives 0.
    for (const auto& [key, r] : m_lineStarts) {
        if (key > offset) {
            return any ? r.y - previousY : 0;
        }
        previousY = r.y;
        any = true;
    }
    return m_lastRenderPos.y + m_lastRenderPos.height - previousY;
}

int Block::getRelativePosToLineStart(int pos) const
{
    const int offset = pos - getStart();
    auto it = m_lineStarts.upper_bound(offset);
    if (it == m_lineStarts.begin()) {
        return offset;
    }
    return offset - std::prev(it)->first;
}

int Block::getPrevLineStart(int pos) const
{
    const int offset = pos - getStart();
    // With line starts at 0 and 10, offset 14 gives 4. Offset 10 gives 0, as it is counted as the
    // start of the lower line even at a soft break.
    auto it = m_lineStarts.lower_bound(offset);
    return it == m_lineStarts.begin() ? 0 : std::prev(it)->first;
}

std::shared_ptr<StyledToken> Block::getTokenOnPos(const wxPoint& p, int& pos, wxRect& rect)
{
    wxRect caret;
    // `pos` receives the caret's offset even when no token is hit; `rect` becomes NULL_RECT in
    // that case.
    pos = getCaret(p, caret);
    auto tokenAt = [this](int offset, wxRect& r) -> std::shared_ptr<StyledToken> {
        int start = 0;
        auto token = m_styledText.getTokenOnCaret(offset, start);
        if (!token) {
            return nullptr;
        }
        r = getCaretRectOn(getStart() + start);
        // The width of a tab depends on its place in the line, so it is taken from the distance to
        // the position after it.
        if (token->isTab()) {
            int nextStart = start + token->getRealCharCount();
            r.width = getCaretRectOn(getStart() + nextStart).x - r.x;
        } else {
            r.width = token->getWidth();
        }
        return token;
    };
    auto token = tokenAt(pos, rect);
    // The caret goes to the nearest edge, so a point in the right half of a token's last character
    // gives the offset where the next token begins. The point then lies left of that token, and
    // the one before it is tried. The rightmost pixel of a token does not count as a hit.
    if (token && p.x < rect.x) {
        int start = 0;
        m_styledText.getTokenOnCaret(pos, start);
        wxRect before;
        auto previous = start > 0 ? tokenAt(start - 1, before) : nullptr;
        if (previous && p.x >= before.x && p.x < before.x + before.width - 1) {
            rect = before;
            return previous;
        }
    } else if (token && p.x < rect.x + rect.width - 1) {
        return token;
    }
    rect = NULL_RECT;
    return nullptr;
}

bool Block::isQuoteOn(const wxPoint& p) const
{
    return m_quoteLinkMode == QuoteLinkMode::LINK && m_quoteRect != NULL_RECT &&
           m_quoteRect.Contains(p);
}

bool Block::isFollowUpOn(const wxPoint& p) const
{
    return m_followUpRect != NULL_RECT && m_followUpRect.Contains(p);
}

bool Block::isPlayButtonOn(const wxPoint& p) const
{
    return m_playButtonRect != NULL_RECT && m_playButtonRect.Contains(p);
}

// Looks in steps of 0.1 for the zoom at which `chars` characters come close to the width.
// Character widths are whole pixels and sizes whole points, so the width grows in jumps and is
// measured at each step. The context is left with the font measured last.
double Block::getZoomForWidth(int width, int& rest, wxFont* font, wxDC* dc, int chars)
{
    wxFont copy(*font);
    const int basePoints = font->GetPointSize();
    auto charsWidth = [&](double zoom) {
        copy.SetPointSize(static_cast<int>(basePoints * zoom));
        dc->SetFont(copy);
        return dc->GetCharWidth() * chars;
    };
    const int total = charsWidth(1.0);
    double result = 1.0;
    if (total < width) {
        double zoom = 1.0;
        double previous = 1.0;
        // Takes the last zoom that stays below the width, even if the next one fits exactly. With
        // 80 characters that are 8, 9 and 10 wide at zooms 1.0, 1.1 and 1.2 and a width of 800,
        // 1.2 reaches 800 and ends the loop, so 1.1 is taken and 80 pixels are left over.
        while (!(charsWidth(zoom) >= width || zoom > 2.5)) {
            previous = zoom;
            zoom += 0.1;
        }
        result = previous;
    } else if (total > width) {
        double zoom = 1.0;
        for (;;) {
            zoom -= 0.1;
            result = zoom;
            // Stops at the first zoom that fits, or when a further step would fall below 0.5. In
            // the second case the text may still be too wide, and the rest becomes negative.
            if (charsWidth(zoom) <= width || zoom - 0.1 < 0.5) {
                break;
            }
        }
    }
    rest = width - charsWidth(result);
    return result;
}

double Block::getZoomForWidth(int width, int& rest)
{
    return getZoomForWidth(width, rest, m_font, m_silentDc, m_maxCharsPerLine);
}

void Block::adaptZoomToDC(wxDC* dc, double zoom, wxFont& font)
{
    // Scales the size the caller's font has now, so a second call scales it again: 12 points at
    // 1.5 become 18, then 27.
    font.SetPointSize(static_cast<int>(font.GetPointSize() * zoom));
    dc->SetFont(font);
}

namespace {

clrStyle coloursOfStyle(Style style)
{
    clrStyle colours;
    if (style == Style::EMPHASIS) {
        colours.textColour = AI_WORD_CLR;
    }
    return colours;
}

}  // namespace

StyledText Block::createStyledText(double zoom, int width)
{
    if (!getDocument()) {
        return StyledText();
    }
    LayoutSource source;
    source.styles = shownStyles();
    // `layoutZoom` also sets `m_zoomRestWidth`, which the next walk takes off its width; a text
    // built here belongs with that value.
    return buildText(0, getLength(), source, layoutZoom(zoom, width));
}

double Block::layoutZoom(double zoom, int width)
{
    m_zoomRestWidth = 0;
    // With a fixed number of characters per line the width decides and the zoom passed in is
    // ignored. A negative width stands for that of the last layout. Without such a number no
    // pixels are left over.
    if (m_maxCharsPerLine > 0) {
        return getZoomForWidth(width < 0 ? m_size.GetWidth() : width, m_zoomRestWidth);
    }
    return zoom;
}

// `from` and `to` are offsets in the text as shown, typed characters included. The result covers
// just that part, so styles and steps are clipped to it and moved to its start; ranges that lie
// outside fall away.
StyledText Block::buildText(int from, int to, const LayoutSource& source, double zoom) const
{
    const auto& document = getDocument();
    if (!document || to <= from) {
        return StyledText(nullptr, Range(0, 0), m_font, m_mono, zoom);
    }
    StyledText text;
    if (source.typedAt < 0) {
        text =
            StyledText(document.get(), Range(getStart() + from, to - from), m_font, m_mono, zoom);
    } else {
        // The document's characters with the typed ones put in: [from, to) of what is shown.
        const int at = source.typedAt;
        const int typedLength = static_cast<int>(source.typed.length());
        wxString characters;
        // Up to three parts are joined: before, within and after the typed text. With "abcdef" in
        // the document, "XY" typed at 3 and the range [1, 7), they are "bc", "XY" and "de". Behind
        // the typed text the document's offsets are smaller by its length: shown offset 5 is read
        // at 3.
        if (from < at) {
            characters += document->getSubcontent(getStart() + from, std::min(to, at) - from);
        }
        const int typedFrom = std::max(from, at);
        const int typedTo = std::min(to, at + typedLength);
        if (typedTo > typedFrom) {
            characters += source.typed.Mid(static_cast<std::size_t>(typedFrom - at),
                                           static_cast<std::size_t>(typedTo - typedFrom));
        }
        const int afterFrom = std::max(from, at + typedLength);
        if (to > afterFrom) {
            characters +=
                document->getSubcontent(getStart() + afterFrom - typedLength, to - afterFrom);
        }
        text = StyledText(document.get(), characters, getStart() + from, at - from, typedLength,
                          m_font, m_mono, zoom);
    }
    for (const ShownStyle& shown : source.styles) {
        const int lo = std::max(shown.from, from);
        const int hi = std::min(shown.to, to);
        if (hi > lo) {
            text.addStyle(lo - from, hi - lo, shown.style, coloursOfStyle(shown.style));
        }
    }
    for (const PlacedStyle& step : source.steps) {
        const int lo = std::max(step.from, from);
        const int hi = std::min(step.to, to);
        if (hi > lo) {
            text.addStyleInRow(lo - from, hi - lo, step.style, step.colours, step.row);
        }
    }
    return text;
}

std::vector<Block::ShownStyle> Block::shownStyles() const
{
    std::vector<ShownStyle> shown;
    const auto& document = getDocument();
    if (!document) {
        return shown;
    }
    const StyleList styles = document->getStylingsInRange(getRange());
    const bool inContent = getEnd() <= document->getContentLength();
    for (Style style : BLOCK_SHOWN_STYLES) {
        for (Range range : styles.getStyleRanges(style)) {
            if (inContent) {
                // A character the user sees as one is shown in one style, never cut.
                range = Graphemes::wholeClusters(document->getContentView(), range);
            }
            // Clipped only after the widening to whole clusters, which may have moved an edge past
            // the block. The result is relative to the block, as `buildText` expects.
            const int from = std::max(range.getStart(), getStart());
            const int to = std::min(range.getEnd(), getEnd());
            if (to > from) {
                shown.push_back({style, from - getStart(), to - getStart()});
            }
        }
    }
    return shown;
}

std::uint64_t Block::fontKey() const
{
    // No font gives the key 0. Otherwise the attributes are mixed in one after the other, with
    // underline and strikethrough packed into two bits of a single number.
    if (m_font == nullptr) {
        return 0;
    }
    std::uint64_t hash =
        mixFingerprint(std::hash<std::wstring>{}(m_font->GetFaceName().ToStdWstring()),
                       static_cast<std::uint64_t>(m_font->GetPointSize()));
    hash = mixFingerprint(hash, static_cast<std::uint64_t>(m_font->GetNumericWeight()));
    hash = mixFingerprint(hash, static_cast<std::uint64_t>(m_font->GetStyle()));
    hash = mixFingerprint(hash, static_cast<std::uint64_t>(m_font->GetFamily()));
    hash = mixFingerprint(hash, (m_font->GetUnderlined() ? 1U : 0U) |
                                    (m_font->GetStrikethrough() ? 2U : 0U));
    return hash;
}

// Tells whether a kept timestamp or speaker token still shows what the document holds at its
// place. `position` is where the token stands now and `before` where it stood earlier. Outside a
// transcript there is nothing to compare, and the answer is yes.
bool Block::specialHolds(const StyledToken& token, int position, int before) const
{
    const std::shared_ptr<Document>& document = getDocument();
    const auto* transcript = dynamic_cast<const Text*>(document.get());
    if (transcript == nullptr) {
        return true;
    }
    if (token.hasTimeStamp()) {
        // An edit of a transcript notifies its characters first and moves its timestamps
        // after them: one still where it stood is the one that moves here.
        const auto shows = [&](int at) {
            return TimestampToken(transcript->toDisplayTimestamp(transcript->getTimeStampOn(at)))
                .hasSameRenderAttr(token);
        };
        return shows(position) || (before != position && shows(before));
    }
    const std::optional<PersonRegistry::PersonPtr> person =
        PersonRegistry::getPerson(document, position);
    // Both the optional and the pointer inside it may be empty, and either one means that no
    // speaker is found there.
    const bool speaker = person && *person;
    if (!token.hasPerson()) {
        // A mark without a speaker stays one while none is found.
        return !speaker;
    }
    const auto& shown = static_cast<const PersonToken&>(token);
    if (!speaker || *person != shown.getPerson()) {
        return false;
    }
    // The name may have changed: its size tells.
    wxFont font = zoomedCopy(*m_font, m_kept.zoom);
    StyledToken::setStyleToFont(&font, token.getStyle());
    wxSize size;
    // Measured the way the token's width came about: a fixed cell per character in monospace, so
    // 12 characters of 9 pixels give 108, and the bold font otherwise. Another size means that the
    // line could wrap differently, so the token no longer holds.
    if (m_mono) {
        const CharMetrics metrics = charMetrics(m_silentDc, font);
        size = wxSize(metrics.width * static_cast<int>(shown.getDisplayString().length()),
                      metrics.height);
    } else {
        size = EditorTextSizes::getTextExtent(*m_silentDc, EditorTextSizes::boldFont(font),
                                              shown.getDisplayString());
    }
    return size == wxSize(token.getWidth(), token.getHeight());
}

// True when the block's tokens show just the document's characters with the shown styles, without
// background or underline colours. It compares token by token and builds no second text; the first
// difference ends it with false.
bool Block::showsPlainText() const
{
    const auto& document = getDocument();
    if (!document || m_styledText.empty() || getEnd() > document->getContentLength()) {
        return false;
    }
    const std::wstring_view content = document->getContentView().substr(
        static_cast<size_t>(getStart()), static_cast<size_t>(getLength()));
    const StyleList styles = document->getStylingsInRange(getRange());
    std::array<std::vector<Range>, BLOCK_SHOWN_STYLES.size()> styled;
    for (size_t k = 0; k < BLOCK_SHOWN_STYLES.size(); ++k) {
        styled[k] = styles.getStyleRanges(BLOCK_SHOWN_STYLES[k]);
    }
    // Which of the shown styles cover [from, to) entirely; false when one covers it in part,
    // since the styled text is cut at every styling's edge.
    auto stylesOver = [&](int from, int to, int& bits, wxColour& textColour) {
        bits = 0;
        textColour = wxColour();
        for (size_t k = 0; k < BLOCK_SHOWN_STYLES.size(); ++k) {
            for (const Range& range : styled[k]) {
                const int start = std::max(range.getStart(), from);
                const int end = std::min(range.getEnd(), to);
                if (end <= start) {
                    continue;
                }
                // For a token over [10, 20) a style on [5, 25) is cut to the token and covers it,
                // so its bit is set. A style on [10, 15) covers only half, and the token would
                // have to be split at 15.
                if (start != from || end != to) {
                    return false;
                }
                bits |= static_cast<int>(BLOCK_SHOWN_STYLES[k]);
                const wxColour colour = coloursOfStyle(BLOCK_SHOWN_STYLES[k]).textColour;
                if (colour.IsOk()) {
                    textColour = colour;
                }
                break;
            }
        }
        return true;
    };
    // Timestamps and speaker marks compare by their placeholder character, as tokens do.
    size_t offset = 0;
    for (const StyledToken::Ptr& token : m_styledText.getTokens()) {
        const wxString& text = token->getText();
        const size_t length = text.length();
        // The length is checked before the comparison, so that the tokens never reach past the
        // block's characters.
        if (length == 0 || offset + length > content.size() ||
            content.compare(offset, length, text.wc_str(), length) != 0) {
            return false;
        }
        if (token->getBgColour().IsOk()) {
            return false;
        }
        for (const wxColour& row : token->getUlClrs()) {
            if (row.IsOk()) {
                return false;
            }
        }
        const int from = getStart() + static_cast<int>(offset);
        int bits = 0;
        wxColour textColour;
        if (!stylesOver(from, from + static_cast<int>(length), bits, textColour) ||
            static_cast<int>(token->getStyle()) != bits || token->getTextColour() != textColour) {
            return false;
        }
        offset += length;
    }
    // The tokens may all match and still end too early; only when they cover the whole block do
    // they show its text.
    return offset == content.size();
}

void Block::setStyledText(const StyledText& text)
{
    m_styledText = text;
    ++m_textGeneration;
    // The tokens may not be measured yet. With this flag down, the next walk of the own text
    // checks their widths before it settles for a rewind, and the raised generation parts the text
    // from the kept lines.
    m_measured = false;
    setDirty(true);
}

void Block::clearCache()
{
    m_styledText.clearCache();
}

void Block::refreshTimestamp()
{
    if (keptTextCurrent()) {
        // The next layout reads every timestamp it keeps at its place in the document as it is
        // now; the kept tokens still stand where they stood before the change.
        return;
    }
    auto* text = dynamic_cast<Text*>(getDocument().get());
    m_styledText.refreshTimestamps(m_silentDc, text, getStart());
    // New timestamps can have other widths and wrap differently, so the kept lines cannot be used
    // any more.
    m_kept.valid = false;
}
