// Text layout of DrawingSupport: emphasis marks, word wrap, line limits and the ellipsis.

#include "gui/draw/DrawingSupport.h"

#include "gui/utils/GuiUtils.h"
#include "gui/utils/TextFitProbe.h"
#include "gui/utils/TextSizeCache.h"
#include "utils/Definitions.h"
#include "utils/Tokenizer.h"

#include <wx/arrstr.h>
#include <wx/dc.h>

#include <algorithm>

namespace {

// Matched exactly and by case, so a mark written with capitals or attributes is left standing in
// the text.
const wxString EM_OPEN = "<em>";
const wxString EM_CLOSE = "</em>";

/// The ellipsis width in the DC's font, through the shared extent cache.
int ellipsisWidth(wxDC& dc)
{
    const wxFont font = dc.GetFont();
    return TextSizeCache::getInstance()
        ->getTextExtent(dc, font, resolutionScaleOf(dc), dc.GetContentScaleFactor(),
                        OMISSION_POINTS)
        .x;
}

/// The extent of `text` in the DC's font, through the shared extent cache: painted labels are
/// measured again at every paint, and measuring on a drawing context asks the font system.
wxSize cachedExtent(wxDC& dc, const wxString& text)
{
    return TextSizeCache::getInstance()->getTextExtent(dc, dc.GetFont(), resolutionScaleOf(dc),
                                                       dc.GetContentScaleFactor(), text);
}

/// The number of leading characters of `text` whose cumulative width stays within `room`.
size_t fittingPrefix(wxDC& dc, const wxString& text, int room)
{
    // Entry i is the width of the text from its start through character i. With widths 5, 11, 18
    // and a room of 12 the result is 2; a result of 0 means that not even the first character
    // fits.
    wxArrayInt widths;
    dc.GetPartialTextExtents(text, widths);
    size_t count = 0;
    while (count < widths.size() && widths[count] <= room) {
        ++count;
    }
    return count;
}

using TokenInfo = DrawingSupport::TokenInfo;

/// The running state of one layout.
class LineBuilder {
public:
    // The ranges are kept by reference and must outlive the builder. The ellipsis is measured
    // once, so the DC's font must stay the same until the layout is finished.
    LineBuilder(wxDC& dc, const std::vector<DrawingSupport::EmphasisRange>& ranges, int maxWidth)
        : m_dc(dc), m_ranges(ranges), m_maxWidth(maxWidth), m_ellipsis(ellipsisWidth(dc))
    {
    }

    int lineWidth() const { return m_lineWidth; }
    bool lineHasTokens() const { return static_cast<int>(m_tokens.size()) > m_lineFirst; }
    /// Steps over the line break between two paragraphs.
    void nextParagraph()
    {
        // The line break took one character of the plain text that the emphasis ranges count in.
        // Without this step, emphasis in later paragraphs would start one character late.
        ++m_offset;
        m_lineWidth = 0;
    }
    void growLineHeight(int height) { m_lineHeight = std::max(m_lineHeight, height); }

    /// `add` of a text whose extent in the context's font was just measured: without emphasis
    /// it is one token of that width.
    void add(const wxString& text, int measuredWidth)
    {
        // One measured width cannot be shared out among pieces of different emphasis, so with
        // ranges present the text is split and each piece measured.
        if (!m_ranges.empty()) {
            add(text);
            return;
        }
        if (!text.empty()) {
            m_tokens.push_back({text, measuredWidth, false});
            m_lineWidth += measuredWidth;
        }
        m_offset += static_cast<int>(text.length());
    }

    // Stores one token per run of equal emphasis. Text must arrive in reading order and without
    // gaps, because m_offset advances by its length and is what ties each character to the ranges.
    void add(const wxString& text)
    {
        for (const auto& [piece, emphasized] :
             DrawingSupport::splitTokenByEmphasis(text, m_offset, m_ranges)) {
            const int width = cachedExtent(m_dc, piece).x;
            m_tokens.push_back({piece, width, emphasized});
            m_lineWidth += width;
        }
        m_offset += static_cast<int>(text.length());
    }

    void closeLine()
    {
        const int count = static_cast<int>(m_tokens.size());
        // A line is the half-open token span from m_lineFirst to the current token count, and the
        // next line starts where this one ends.
        m_lines.push_back({m_lineFirst, count, m_lineWidth});
        m_lineFirst = count;
        m_lineWidth = 0;
    }

    /// Ends the layout on the current line, which keeps as much of `rest` (or of its own last
    /// tokens) as fits beside the ellipsis.
    TokenInfo finishTruncated(const wxString& rest)
    {
        // The candidate is the text that may be shown in part before the ellipsis. It starts as
        // the unplaced rest and is replaced by each token taken off the line, since that token
        // comes earlier in the text.
        TokenInfo::Token candidate{rest, 0, !m_tokens.empty() && m_tokens.back().emphasized};
        // With a maximal width of 100, an ellipsis of 10 and tokens of 40, 30 and 25, the sum 95 +
        // 10 is too wide. The token of 25 is taken off, which leaves a room of 100 - 80 = 20 for
        // its leading characters. The check for tokens keeps the loop from removing those of lines
        // already closed.
        while (m_lineWidth + m_ellipsis > m_maxWidth && lineHasTokens()) {
            candidate = m_tokens.back();
            m_lineWidth -= candidate.width;
            m_tokens.pop_back();
        }
        const int room = m_maxWidth - (m_lineWidth + m_ellipsis);
        if (room > 0 && !candidate.text.empty()) {
            const size_t count = fittingPrefix(m_dc, candidate.text, room);
            if (count > 0) {
                const wxString prefix = candidate.text.Left(count);
                const int width = cachedExtent(m_dc, prefix).x;
                m_tokens.push_back({prefix, width, candidate.emphasized});
                m_lineWidth += width;
            }
        }
        closeLine();
        return finish(true);
    }

    TokenInfo finish(bool truncated)
    {
        // Moves the tokens and lines out, so this is the last call on a builder.
        return TokenInfo(std::move(m_tokens), std::move(m_lines), m_maxWidth, m_lineHeight,
                         truncated);
    }

private:
    wxDC& m_dc;
    const std::vector<DrawingSupport::EmphasisRange>& m_ranges;
    const int m_maxWidth;
    const int m_ellipsis;
    std::vector<TokenInfo::Token> m_tokens;
    std::vector<TokenInfo::Line> m_lines;
    // Sum of the token widths from m_lineFirst on; it goes back to 0 when a line closes.
    int m_lineWidth = 0;
    int m_lineFirst = 0;
    // Position in the plain text of the next character to be added.
    int m_offset = 0;
    int m_lineHeight = 0;
};

}  // namespace

// The parameters hide the members of the same name, and `lines` has been moved from by the time
// the count is taken, hence `this->lines`. This relies on lineCount being declared after lines.
// `ok` is set even for a layout without tokens and tells it from a default-constructed one.
DrawingSupport::TokenInfo::TokenInfo(std::vector<Token> tokens, std::vector<Line> lines, int width,
                                     int lineHeight, bool truncated)
    : tokens(std::move(tokens)), lines(std::move(lines)), lineHeight(lineHeight),
      truncated(truncated), lineCount(static_cast<int>(this->lines.size())), width(width), ok(true)
{
}

// Copies the text piece by piece, with `position` counting characters of the output and not of the
// input. "a<em>bc</em>d" becomes "abcd" with the range [1, 3). The ranges come out ascending and
// without overlap. A second opening mark inside a run, or a closing mark without an opening one,
// stays in the text.
DrawingSupport::ParsedEmphasis DrawingSupport::parseEmphasis(const wxString& text)
{
    ParsedEmphasis parsed;
    wxString rest = text;
    int position = 0;
    while (!rest.empty()) {
        const int open = rest.Find(EM_OPEN);
        if (open == wxNOT_FOUND) {
            parsed.text += rest;
            break;
        }
        parsed.text += rest.Left(open);
        position += open;
        const wxString afterOpen = rest.Mid(open + EM_OPEN.length());
        const int close = afterOpen.Find(EM_CLOSE);
        if (close == wxNOT_FOUND) {
            // An unclosed mark stays in the text.
            parsed.text += rest.Mid(open);
            break;
        }
        const wxString run = afterOpen.Left(close);
        // An empty pair of marks disappears without leaving an empty range.
        if (!run.empty()) {
            const int length = static_cast<int>(run.length());
            parsed.ranges.push_back({position, position + length});
            parsed.text += run;
            position += length;
        }
        rest = afterOpen.Mid(close + EM_CLOSE.length());
    }
    return parsed;
}

bool DrawingSupport::isPositionEmphasized(int position, const std::vector<EmphasisRange>& ranges)
{
    return std::any_of(ranges.begin(), ranges.end(), [position](const EmphasisRange& range) {
        // The end is exclusive: the range [1, 3) covers positions 1 and 2.
        return range.start <= position && position < range.end;
    });
}

std::vector<std::pair<wxString, bool>>
DrawingSupport::splitTokenByEmphasis(const wxString& token, int offset,
                                     const std::vector<EmphasisRange>& ranges)
{
    std::vector<std::pair<wxString, bool>> pieces;
    int index = 0;
    for (const wxUniChar c : token) {
        const bool emphasized = isPositionEmphasized(offset + index, ranges);
        // A new piece starts only where the emphasis changes. The token "abcd" at offset 10 with
        // the range [11, 13) gives "a" plain, "bc" emphasised and "d" plain. An empty token gives
        // no pieces.
        if (pieces.empty() || pieces.back().second != emphasized) {
            pieces.emplace_back(wxString(), emphasized);
        }
        pieces.back().first += c;
        ++index;
    }
    return pieces;
}

// Fills lines greedily: a token joins the current line if it fits and otherwise opens the next
// one. For a width of 100, tokens of 40, 50 and 30 give a line of 90 and a line of 30. The ranges
// must refer to positions in `text`, and the DC must already have the font that is later used for
// drawing.
DrawingSupport::TokenInfo DrawingSupport::layoutTokens(wxDC* dc, const wxString& text,
                                                       const std::vector<EmphasisRange>& ranges,
                                                       int maxWidth, int maxLines) const
{
    LineBuilder builder(*dc, ranges, maxWidth);
    bool broken = false;
    // The builder knows nothing of broken words, so every return passes through here. The flag is
    // captured by reference and read at the time of the return.
    const auto result = [&broken](TokenInfo info) {
        info.brokenWord = broken;
        return info;
    };
    wxString normalized = text;
    // Most labels have no carriage return; a narrow literal would be converted at each call.
    if (normalized.find(L'\r') != wxString::npos) {
        // The pair has to be replaced first; otherwise its two characters would become two line
        // breaks.
        normalized.Replace(L"\r\n", L"\n");
        normalized.Replace(L"\r", L"\n");
    }
    const wxArrayString paragraphs = wxSplit(normalized, '\n', '\\');

    int lineNumber = 1;
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        // Earlier paragraphs have used up the line limit, so the remaining ones are dropped and
        // the layout is marked truncated. A limit below 1 ends here at once.
        if (lineNumber > maxLines) {
            return result(builder.finish(true));
        }
        Tokenizer tokenizer(paragraphs[p]);
        while (tokenizer.hasMoreTokens()) {
            const wxString token = tokenizer.getNextToken();
            const wxSize size = cachedExtent(*dc, token);
            // All lines share the height of the tallest token met, including one that is then cut
            // off.
            builder.growLineHeight(size.y);
            if (size.x <= maxWidth) {
                // The token fits a line of its own, so an overflow means that the current line
                // already holds something and closing it leaves no empty line.
                if (builder.lineWidth() + size.x > maxWidth) {
                    if (lineNumber >= maxLines) {
                        return result(builder.finishTruncated(token));
                    }
                    builder.closeLine();
                    ++lineNumber;
                }
                builder.add(token, size.x);
                continue;
            }
            // A token wider than a whole line is broken by characters. The word is broken
            // where a line ends after part of it and before its end (its blank aside).
            wxString rest = token;
            bool partAdded = false;
            const auto newLine = [&] {
                // Moving a whole word to the next line does not count as breaking it: some of its
                // visible characters must be placed already and some must still be left.
                broken = broken || (partAdded && !rest.Strip(wxString::both).empty());
                builder.closeLine();
                ++lineNumber;
            };
            while (!rest.empty()) {
                const size_t count = fittingPrefix(*dc, rest, maxWidth - builder.lineWidth());
                // Nothing more fits on this line. If the width is too small for even one
                // character, this repeats on each new line, and only the line limit ends the loop.
                if (count == 0) {
                    if (lineNumber >= maxLines) {
                        return result(builder.finishTruncated(rest));
                    }
                    newLine();
                    continue;
                }
                // The remainder fits, so the line stays open and the next token can follow on it.
                if (count == rest.length()) {
                    builder.add(rest);
                    break;
                }
                const wxString prefix = rest.Left(count);
                // The width of a prefix measured as a whole can differ from its partial extent, so
                // it is checked again and moved to the next line if it is too wide.
                if (builder.lineWidth() + dc->GetTextExtent(prefix).x > maxWidth) {
                    if (lineNumber >= maxLines) {
                        return result(builder.finishTruncated(rest));
                    }
                    newLine();
                }
                builder.add(prefix);
                // The blank before a word is no part of it.
                partAdded = partAdded || !prefix.Strip(wxString::both).empty();
                rest = rest.Mid(count);
            }
        }
        if (builder.lineHasTokens()) {
            builder.closeLine();
        }
        // The last paragraph has no line break after it, so neither the line number nor the offset
        // moves on.
        if (p + 1 < paragraphs.size()) {
            ++lineNumber;
            builder.nextParagraph();
        }
    }
    return result(builder.finish(false));
}

DrawingSupport::TokenInfo DrawingSupport::tokenizeText(wxDC* dc, const wxString& text, int maxWidth,
                                                       int maxLines) const
{
    // The ranges count in the text without marks, so the two results of the parsing must be passed
    // on together.
    const ParsedEmphasis parsed = parseEmphasis(text);
    return layoutTokens(dc, parsed.text, parsed.ranges, maxWidth, maxLines);
}

wxSize DrawingSupport::drawText(wxDC* dc, const TokenInfo& layout, bool measureOnly,
                                const wxPoint& origin, wxAlignment alignment,
                                const wxColour& emphasisColour) const
{
    // Also catches a default-constructed layout, which has no tokens and a width of 0.
    if (layout.tokens.empty() || layout.width <= 0) {
        return wxSize(0, 0);
    }
    const wxColour plainColour = dc->GetTextForeground();
    const int ellipsis = ellipsisWidth(*dc);
    // The joined text is built only when a probe is installed and the text is really drawn, so
    // measuring reports nothing.
    if ((layout.truncated || layout.brokenWord) && !measureOnly && TextFitProbe::get() != nullptr) {
        wxString shown;
        for (const TokenInfo::Token& token : layout.tokens) {
            shown += token.text;
        }
        if (layout.truncated) {
            TextFitProbe::cut(*dc, shown + OMISSION_POINTS);
        }
        if (layout.brokenWord) {
            TextFitProbe::broken(*dc, shown);
        }
    }
    // A graphics context makes a new font for each foreground colour: the colour is set only
    // where a drawn token needs another one, and measuring sets none.
    wxColour current = plainColour;
    const auto useColour = [dc, measureOnly, &current](const wxColour& colour) {
        if (!measureOnly && colour != current) {
            dc->SetTextForeground(colour);
            current = colour;
        }
    };
    int widest = 0;
    int y = 0;
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const TokenInfo::Line& line = layout.lines[l];
        const bool withEllipsis = layout.truncated && l + 1 == layout.lines.size();
        // With a layout width of 100, a last line of 70 and an ellipsis of 10, 20 stay free: a
        // centred line starts at 10, a right-aligned one at 20.
        const int free = layout.width - line.width - (withEllipsis ? ellipsis : 0);
        int x = 0;
        if (alignment & wxALIGN_CENTER_HORIZONTAL) {
            x = free / 2;
        } else if (alignment & wxALIGN_RIGHT) {
            x = free;
        }
        for (int t = line.firstToken; t < line.endToken; ++t) {
            const TokenInfo::Token& token = layout.tokens[t];
            wxString text = token.text;
            int advance = token.width;
            // A line that wraps does not start with the blank it wrapped at.
            if (l > 0 && t == line.firstToken &&
                (text.StartsWith(L" ") || text.StartsWith(L"\t"))) {
                text = text.Mid(1);
                // The stored width includes the dropped blank, so the shortened text is measured
                // again; otherwise the next token would be drawn too far right.
                advance = dc->GetTextExtent(text).x;
            }
            useColour(token.emphasized && emphasisColour.IsOk() ? emphasisColour : plainColour);
            if (!measureOnly) {
                GuiUtils::drawText(*dc, text, origin.x + x, origin.y + y);
            }
            x += advance;
        }
        if (withEllipsis) {
            useColour(plainColour);
            if (!measureOnly) {
                GuiUtils::drawText(*dc, OMISSION_POINTS, origin.x + x, origin.y + y);
            }
            x += ellipsis;
        }
        y += layout.lineHeight;
        // x counts from the origin and includes the alignment offset: a line of 70 centred in 100
        // starts at 15 and reports 85.
        widest = std::max(widest, x);
    }
    // The last token drawn may have been an emphasised one, so the caller's colour is put back.
    useColour(plainColour);
    return wxSize(widest, static_cast<int>(layout.lines.size()) * layout.lineHeight);
}

wxSize DrawingSupport::drawText(wxDC* dc, bool measureOnly, const wxString& text,
                                const wxPoint& point, int maxWidth, int maxLines) const
{
    // Marks are not parsed on this path, so they would show as text, and the line limit has no
    // effect.
    if (maxWidth < 1) {
        const wxSize extent = cachedExtent(*dc, text);
        if (!measureOnly) {
            GuiUtils::drawText(*dc, text, point);
        }
        return extent;
    }
    // wxNullColour is not a valid colour, which makes emphasised tokens fall back to the DC's text
    // colour.
    return drawText(dc, tokenizeText(dc, text, maxWidth, maxLines), measureOnly, point,
                    wxALIGN_LEFT, wxNullColour);
}

void DrawingSupport::drawText(const wxString& text, const wxPoint& point, int maxWidth,
                              int maxLines) const
{
    // The context must be set and hold a DC; neither is checked here.
    drawText(m_context->dc, false, text, point, maxWidth, maxLines);
}
