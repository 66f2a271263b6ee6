// The resumed layout of a block: what changed since its kept lines were laid out (characters,
// document styles, the editor's stylings, timestamps and speakers), and the layout of only the
// lines from shortly before the change until one begins where one began before; the hand-over
// of kept lines when a block splits or joins another.
#include "gui/editor/Block.h"

#include "data/Document.h"
#include "gui/editor/BlockShownStyles.h"
#include "gui/styles/BaseSizes.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

bool Block::joinKeptLines(const ResumePoint& resume, int counter, int height, int& shift)
{
    const int oldOffset = counter - resume.delta;
    const auto found =
        std::lower_bound(resume.oldLines.begin(), resume.oldLines.end(), oldOffset,
                         [](const KeptLine& kept, int offset) { return kept.offset < offset; });
    if (found == resume.oldLines.end() || found->offset != oldOffset ||
        found->token != m_styledText.cursorToken() || found->inner != m_styledText.cursorInner()) {
        return false;
    }
    shift = height - found->top;
    for (auto it = found; it != resume.oldLines.end(); ++it) {
        m_kept.lines.push_back({it->offset + resume.delta, it->ordinal + resume.tokenDelta,
                                it->inner, it->top + shift, it->token});
    }
    m_lineStarts.appendMoved(resume.oldStarts, oldOffset, resume.delta, shift);
    m_lineEnds.appendMoved(resume.oldEnds, oldOffset, resume.delta, shift);
    for (const KeptSpecial& special : resume.oldSpecials) {
        if (special.offset >= oldOffset) {
            m_kept.specials.push_back({special.offset + resume.delta, special.token});
        }
    }
    m_lastLayoutWork.linesTakenOver = static_cast<int>(resume.oldLines.end() - found);
    return true;
}

bool Block::keptLinesInOwnList() const
{
    // A line that starts behind the last token holds the end of a token list: this block's, or
    // that of a list its tokens were taken over from, whose end is not this one's.
    const StyledText::TokenList& tokens = m_styledText.getTokens();
    return m_kept.lines.empty() ||
           static_cast<std::size_t>(m_kept.lines.back().ordinal) < tokens.size() ||
           m_kept.lines.back().token == StyledText::TokenList::const_iterator(tokens.end());
}

bool Block::keptTextCurrent() const
{
    const auto& document = getDocument();
    const StyledText& current = m_styledText;
    return m_kept.valid && keptLinesInOwnList() && m_kept.textGeneration == m_textGeneration &&
           m_measured && !current.empty() && document && document.get() == m_kept.document &&
           m_maxCharsPerLine <= 0 && m_silentDc != nullptr && m_font != nullptr &&
           m_font == m_kept.font && fontKey() == m_kept.fontKey &&
           getLineSpace() == m_kept.lineSpace && current.getTokens().size() == m_kept.tokenCount &&
           current.getZoom() == m_kept.zoom && current.getFont() == m_font &&
           current.isMonospace() == m_mono;
}

bool Block::keptLinesHold(int width) const
{
    return width > 0 && width == m_kept.width && m_indentChars == m_kept.indentChars &&
           keptTextCurrent();
}

std::optional<Block::Change> Block::documentChange() const
{
    const auto& document = getDocument();
    if (!document || document.get() != m_kept.document) {
        return std::nullopt;
    }
    const int length = document->getContentLength();
    if (getEnd() > length) {
        return std::nullopt;
    }
    // The document as it is: an unchanged head [0, first), a changed middle and an unchanged
    // tail of `tail` characters, moved by `shift`.
    const int first = document->getFirstChangeSince(m_kept.revision);
    const int tail = document->getUnchangedTailSince(m_kept.revision);
    const int shift = length - m_kept.documentLength;
    const int oldLength = m_kept.length;
    const int newLength = getLength();
    const int shorter = std::min(oldLength, newLength);
    int head = 0;
    if (getStart() == m_kept.start) {
        head = first == INT_MAX ? shorter : std::clamp(first - getStart(), 0, shorter);
    }
    if (getStart() >= length - tail && getStart() - shift == m_kept.start) {
        head = shorter;
    }
    int same = 0;
    if (getEnd() - shift == m_kept.start + oldLength) {
        same = std::clamp(getEnd() - (length - tail), 0, shorter);
    }
    if (getEnd() <= first && getEnd() == m_kept.start + oldLength) {
        same = std::max(same, std::min(shorter, getEnd() - getStart()));
    }
    same = std::min(same, shorter - head);
    if (head == 0 && same == 0) {
        return std::nullopt;
    }
    return Change{head, oldLength - same, newLength - same};
}

std::vector<PlacedStyle> Block::movedSteps(const Change& change) const
{
    const int delta = change.delta();
    std::vector<PlacedStyle> moved;
    moved.reserve(m_kept.source.steps.size());
    for (PlacedStyle step : m_kept.source.steps) {
        step.from = step.from < change.first     ? step.from
                    : step.from >= change.oldEnd ? step.from + delta
                                                 : change.first;
        step.to = step.to <= change.first    ? step.to
                  : step.to >= change.oldEnd ? step.to + delta
                                             : change.first;
        // The block may have become shorter than its stylings.
        step.to = std::min(step.to, getLength());
        if (step.to > step.from) {
            moved.push_back(step);
        }
    }
    return moved;
}

namespace {

/// The window of a change in the new text, widened over the places where the old and the new
/// stylings differ: an old place outside the change is moved as the characters there moved.
class ChangeWindow {
public:
    /// No characters changed when all three are equal: the window is empty until widened.
    ChangeWindow(int first, int oldEnd, int newEnd)
        : m_first(first), m_oldEnd(oldEnd), m_delta(newEnd - oldEnd), m_low(first), m_high(newEnd)
    {
        if (first == oldEnd && oldEnd == newEnd) {
            m_low = INT_MAX;
            m_high = INT_MIN;
        }
    }
    bool empty() const { return m_low > m_high; }
    void include(int position)
    {
        m_low = std::min(m_low, position);
        m_high = std::max(m_high, position);
    }
    /// An old place, as the new text has it; false inside the changed characters.
    bool moved(int position, int& now) const
    {
        if (position <= m_first) {
            now = position;
            return true;
        }
        if (position >= m_oldEnd) {
            now = position + m_delta;
            return true;
        }
        return false;
    }
    /// A place of an old styling and the same place of the new one.
    void match(int old, int now)
    {
        int moved = 0;
        if (!this->moved(old, moved)) {
            include(now);
        } else if (moved != now) {
            include(moved);
            include(now);
        }
    }
    /// The places of an old styling, as far as they lie outside the changed characters.
    void includeOld(int oldFrom, int oldTo)
    {
        int moved = 0;
        if (this->moved(oldFrom, moved)) {
            include(moved);
        }
        if (this->moved(oldTo, moved)) {
            include(moved);
        }
    }
    /// An old styling and a new one that style differently: both lie in the window.
    void includeBoth(int oldFrom, int oldTo, int from, int to)
    {
        includeOld(oldFrom, oldTo);
        include(from);
        include(to);
    }
    int low() const { return m_low; }
    int high() const { return m_high; }
    int delta() const { return m_delta; }

private:
    int m_first;
    int m_oldEnd;
    int m_delta;
    int m_low;
    int m_high;
};

}  // namespace

namespace {

/// Widens `widened` over the places where the stylings `now` differ from `old` (both in the
/// order they are put on): those that stay the same at their places from the front and from the
/// back change nothing; of the others, taken pair by pair where as many remain on both sides,
/// one styling alike but moved changes the characters between its old and new ends only.
template <typename Styling, typename Alike, typename InPlace>
void widenOver(const std::vector<Styling>& old, const std::vector<Styling>& now,
               ChangeWindow& widened, Alike alike, InPlace inPlace)
{
    const auto same = [&](const Styling& o, const Styling& n) {
        int from = 0;
        int to = 0;
        return alike(o, n) && widened.moved(o.from, from) && from == n.from &&
               widened.moved(o.to, to) && to == n.to;
    };
    std::size_t front = 0;
    while (front < old.size() && front < now.size() && same(old[front], now[front])) {
        ++front;
    }
    std::size_t back = 0;
    while (back < old.size() - front && back < now.size() - front &&
           same(old[old.size() - 1 - back], now[now.size() - 1 - back])) {
        ++back;
    }
    const std::size_t oldEnd = old.size() - back;
    const std::size_t nowEnd = now.size() - back;
    if (oldEnd - front == nowEnd - front) {
        for (std::size_t k = front; k < oldEnd; ++k) {
            int from = 0;
            int to = 0;
            if (alike(old[k], now[k])) {
                widened.match(old[k].from, now[k].from);
                widened.match(old[k].to, now[k].to);
            } else if (!(widened.moved(old[k].from, from) && from == now[k].from &&
                         widened.moved(old[k].to, to) && to == now[k].to &&
                         inPlace(old[k], now[k]))) {
                widened.includeBoth(old[k].from, old[k].to, now[k].from, now[k].to);
            }
        }
        return;
    }
    for (std::size_t k = front; k < oldEnd; ++k) {
        widened.includeOld(old[k].from, old[k].to);
    }
    for (std::size_t k = front; k < nowEnd; ++k) {
        widened.include(now[k].from);
        widened.include(now[k].to);
    }
}

}  // namespace

bool Block::widenWindow(const LayoutSource& source, const Change& change, Change& window,
                        std::vector<Recolour>& recolours) const
{
    const LayoutSource& kept = m_kept.source;
    ChangeWindow widened(change.first, change.oldEnd, change.newEnd);
    if (m_kept.staleTo > m_kept.staleFrom) {
        widened.includeOld(m_kept.staleFrom, m_kept.staleTo);
    }
    for (Style style : BLOCK_SHOWN_STYLES) {
        std::vector<ShownStyle> old;
        std::vector<ShownStyle> now;
        std::copy_if(kept.styles.begin(), kept.styles.end(), std::back_inserter(old),
                     [style](const ShownStyle& shown) { return shown.style == style; });
        std::copy_if(source.styles.begin(), source.styles.end(), std::back_inserter(now),
                     [style](const ShownStyle& shown) { return shown.style == style; });
        widenOver(
            old, now, widened, [](const ShownStyle&, const ShownStyle&) { return true; },
            [](const ShownStyle&, const ShownStyle&) { return false; });
    }
    // A coding whose underline alone changed (its colour under the mouse, its row once another
    // coding left the block) is coloured anew where it stands.
    widenOver(
        kept.steps, source.steps, widened,
        [](const PlacedStyle& o, const PlacedStyle& n) {
            PlacedStyle moved = n;
            moved.from = o.from;
            moved.to = o.to;
            return moved == o;
        },
        [&recolours](const PlacedStyle& o, const PlacedStyle& n) {
            const bool underlineOnly = o.style == n.style && !o.colours.bgColour.IsOk() &&
                                       !n.colours.bgColour.IsOk() && !o.colours.textColour.IsOk() &&
                                       !n.colours.textColour.IsOk() && o.colours.ulColour.IsOk() &&
                                       n.colours.ulColour.IsOk();
            if (underlineOnly) {
                recolours.push_back({n.from, n.to, o.row, n.row, n.colours.ulColour});
            }
            return underlineOnly;
        });
    // A timestamp or speaker outside the window that shows something else now lies in it.
    const int typedLength = source.typedAt >= 0 ? static_cast<int>(source.typed.length()) : 0;
    for (const KeptSpecial& special : m_kept.specials) {
        int now = 0;
        if (!widened.moved(special.offset, now) || now == change.first) {
            continue;
        }
        const int position =
            getStart() + (source.typedAt >= 0 && now >= source.typedAt ? now - typedLength : now);
        if (!specialHolds(*special.token, position, m_kept.start + special.offset)) {
            widened.include(now);
            widened.include(now + 1);
        }
    }
    window = widened.empty()
                 ? change
                 : Change{widened.low(), widened.high() - widened.delta(), widened.high()};
    return true;
}

bool Block::planResume(const Change& window, ResumePlan& plan) const
{
    const std::vector<KeptLine>& lines = m_kept.lines;
    if (lines.empty()) {
        return false;
    }
    const StyledText::TokenList& tokens = m_styledText.getTokens();
    // Two lines before the line of the first change: the token ending the line before it may
    // grow into that line, and the line before that counts the height of the first word it
    // refused.
    const auto after =
        std::upper_bound(lines.begin(), lines.end(), window.first,
                         [](int offset, const KeptLine& kept) { return offset < kept.offset; });
    std::size_t line =
        after == lines.begin() ? 0 : static_cast<std::size_t>(after - lines.begin()) - 1;
    line = line >= 2 ? line - 2 : 0;
    // The tokens are built again from a line that begins a token after the end of a word and
    // whose first token lies before the change, so that they are cut as the whole text is.
    while (line > 0) {
        const KeptLine& kept = lines[line];
        if (kept.inner == 0 && kept.token != tokens.begin() &&
            (*std::prev(kept.token))->isWordEnd() &&
            kept.offset + (*kept.token)->getRealCharCount() <= window.first) {
            break;
        }
        --line;
    }
    // The new tokens end with the first old one behind the change that ends a word.
    StyledText::Iterator token = lines[line].token;
    int offset = lines[line].offset;
    while (token != tokens.end()) {
        const bool behind = offset >= window.oldEnd;
        offset += (*token)->getRealCharCount();
        const bool wordEnd = (*token)->isWordEnd();
        ++token;
        if (behind && wordEnd) {
            break;
        }
    }
    plan.line = line;
    plan.rebuiltFrom = lines[line].offset;
    plan.rebuiltOldEnd = offset;
    plan.to = token;
    plan.window = window;
    return true;
}

int Block::resumeLayout(const ResumePlan& plan, const LayoutSource& source, double zoom, int width)
{
    const int delta = plan.window.delta();
    const int rebuiltEnd = plan.rebuiltOldEnd + delta;
    const KeptLine start = m_kept.lines[plan.line];
    const std::size_t tokensBefore = m_styledText.getTokens().size();
    const auto firstNew = m_styledText.replaceTokens(
        start.token, plan.to, m_silentDc, buildText(start.offset, rebuiltEnd, source, zoom));
    ++m_textGeneration;
    m_measured = true;
    ResumePoint resume;
    resume.line = plan.line;
    resume.start = KeptLine{start.offset, start.ordinal, 0, start.top, firstNew};
    resume.joinFrom = rebuiltEnd;
    resume.delta = delta;
    resume.tokenDelta =
        static_cast<int>(m_styledText.getTokens().size()) - static_cast<int>(tokensBefore);
    resume.oldLines.assign(m_kept.lines.begin() + static_cast<long>(plan.line), m_kept.lines.end());
    m_kept.lines.resize(plan.line);
    resume.oldStarts = m_lineStarts.takeFrom(start.offset);
    // The line before keeps its end, which lies where this one begins when it was cut inside a
    // word.
    resume.oldEnds = m_lineEnds.takeFrom(start.offset + 1);
    const auto specials = std::lower_bound(
        m_kept.specials.begin(), m_kept.specials.end(), start.offset,
        [](const KeptSpecial& special, int offset) { return special.offset < offset; });
    resume.oldSpecials.assign(specials, m_kept.specials.end());
    m_kept.specials.erase(specials, m_kept.specials.end());
    resume.oldEndX = m_kept.endX;
    resume.oldEndY = m_kept.endY;
    resume.oldEndHeight = m_kept.endHeight;
    m_lastLayoutWork.resumed = true;
    m_lastLayoutWork.charactersBuilt = rebuiltEnd - start.offset;
    return walk(m_styledText, width, m_silentDc, true, wxPoint(-1, -1), wxPoint(-1, -1), NULL_RECT,
                nullptr, nullptr, nullptr, &resume);
}

void Block::keepLayout(double zoom, int width, LayoutSource source)
{
    const auto& document = getDocument();
    if (!document || width <= 0 || m_silentDc == nullptr || m_font == nullptr || !m_measured ||
        m_kept.lines.empty()) {
        m_kept.valid = false;
        return;
    }
    m_kept.valid = true;
    m_kept.textGeneration = m_textGeneration;
    m_kept.document = document.get();
    m_kept.revision = document->getContentRevision();
    m_kept.documentLength = document->getContentLength();
    m_kept.start = getStart();
    m_kept.length = getLength();
    m_kept.zoom = zoom;
    m_kept.width = width;
    m_kept.dc = m_silentDc;
    m_kept.font = m_font;
    m_kept.fontKey = fontKey();
    m_kept.indentChars = m_indentChars;
    m_kept.lineSpace = getLineSpace();
    m_kept.tokenCount = m_styledText.getTokens().size();
    m_kept.staleFrom = 0;
    m_kept.staleTo = 0;
    m_kept.source = std::move(source);
}

void Block::rebindKeptTokens()
{
    StyledText::TokenList& tokens = m_styledText.getTokens();
    auto line = m_kept.lines.begin();
    auto special = m_kept.specials.begin();
    int ordinal = 0;
    int offset = 0;
    for (auto token = tokens.begin(); token != tokens.end(); ++token, ++ordinal) {
        for (; line != m_kept.lines.end() && line->ordinal == ordinal; ++line) {
            line->token = token;
        }
        for (; special != m_kept.specials.end() && special->offset == offset; ++special) {
            special->token = token->get();
        }
        offset += (*token)->getRealCharCount();
    }
    if (line != m_kept.lines.end() || special != m_kept.specials.end()) {
        m_kept.valid = false;
    }
}

void Block::handOverLayoutFrom(int pos, Block& second)
{
    const auto& document = getDocument();
    const int at = pos - m_kept.start;
    if (!keptTextCurrent() || m_kept.start != getStart() || at <= 0 || at >= m_kept.length ||
        document->getFirstChangeSince(m_kept.revision) < pos) {
        return;
    }
    // The token holding the place stays here; the second part gets the rest of it as a token
    // of its own, which its first layout builds again.
    StyledText::TokenList& tokens = m_styledText.getTokens();
    auto token = tokens.begin();
    int tokenStart = 0;
    int ordinal = 0;
    while (token != tokens.end() && tokenStart + (*token)->getRealCharCount() <= at) {
        tokenStart += (*token)->getRealCharCount();
        ++token;
        ++ordinal;
    }
    if (token == tokens.end()) {
        return;
    }
    const auto cut = token;
    StyledText::TokenList moved;
    int firstMoved = ordinal;
    if (tokenStart < at) {
        moved.push_back(StyledToken(**cut).splitTokenOn(at - tokenStart));
        ++token;
        ++firstMoved;
    }
    moved.splice(moved.end(), tokens, token, tokens.end());
    const int base = tokenStart < at ? 1 : 0;
    StyledText& text = second.m_styledText;
    text = StyledText(nullptr, Range(0, 0), m_styledText.getFont(), m_styledText.isMonospace(),
                      m_styledText.getZoom());
    text.getTokens().swap(moved);
    text.rewind();
    ++second.m_textGeneration;
    second.m_measured = true;

    KeptLayout& kept = second.m_kept;
    kept = m_kept;
    kept.textGeneration = second.m_textGeneration;
    kept.start = m_kept.start + at;
    kept.length = m_kept.length - at;
    kept.indentChars = second.m_indentChars;
    kept.tokenCount = text.getTokens().size();
    kept.lines.clear();
    kept.specials.clear();
    kept.source.styles.clear();
    kept.source.steps.clear();
    // The first line is the second part's own; the lines after the place are the old ones.
    const auto after =
        std::upper_bound(m_kept.lines.begin(), m_kept.lines.end(), at,
                         [](int offset, const KeptLine& line) { return offset < line.offset; });
    const int top = after != m_kept.lines.end() ? after->top : m_kept.endHeight;
    kept.lines.push_back({0, 0, 0, 0, text.getTokens().begin()});
    kept.staleFrom = 0;
    kept.staleTo = after != m_kept.lines.end() ? after->offset - at : kept.length;
    for (auto line = after; line != m_kept.lines.end(); ++line) {
        if (line->token == cut) {
            continue;
        }
        // The moved tokens keep their places in the second part's list, but a line behind the
        // last token holds the end of a list: this part's, not the second's.
        const StyledText::Iterator token =
            line->token == tokens.end() ? text.getTokens().end() : line->token;
        kept.lines.push_back({line->offset - at, line->ordinal - firstMoved + base, line->inner,
                              line->top - top, token});
    }
    for (const KeptSpecial& special : m_kept.specials) {
        if (special.offset >= at) {
            kept.specials.push_back({special.offset - at, special.token});
        }
    }
    for (const ShownStyle& shown : m_kept.source.styles) {
        if (shown.to > at) {
            kept.source.styles.push_back(
                {shown.style, std::max(0, shown.from - at), shown.to - at});
        }
    }
    for (PlacedStyle step : m_kept.source.steps) {
        if (step.to > at) {
            step.from = std::max(0, step.from - at);
            step.to -= at;
            kept.source.steps.push_back(step);
        }
    }
    kept.endY = m_kept.endY - top;
    kept.endHeight = m_kept.endHeight - top;
    second.m_lineStarts.clear();
    second.m_lineEnds.clear();
    second.m_lineStarts.appendMoved(LineMap::Entries(m_lineStarts.begin(), m_lineStarts.end()),
                                    at + 1, -at, -top);
    // A line that ends at the place (cut inside a word there) is this part's.
    second.m_lineEnds.appendMoved(LineMap::Entries(m_lineEnds.begin(), m_lineEnds.end()), at + 1,
                                  -at, -top);

    // What stays here: the lines up to the place, the tokens up to the one holding it.
    m_kept.lines.erase(after, m_kept.lines.end());
    m_kept.specials.erase(std::lower_bound(m_kept.specials.begin(), m_kept.specials.end(), at,
                                           [](const KeptSpecial& special, int offset) {
                                               return special.offset < offset;
                                           }),
                          m_kept.specials.end());
    m_kept.length = tokenStart < at ? tokenStart + (*cut)->getRealCharCount() : at;
    m_kept.tokenCount = tokens.size();
    std::erase_if(m_kept.source.styles,
                  [this](const ShownStyle& shown) { return shown.from >= m_kept.length; });
    for (ShownStyle& shown : m_kept.source.styles) {
        shown.to = std::min(shown.to, m_kept.length);
    }
    std::erase_if(m_kept.source.steps,
                  [this](const PlacedStyle& step) { return step.from >= m_kept.length; });
    for (PlacedStyle& step : m_kept.source.steps) {
        step.to = std::min(step.to, m_kept.length);
    }
}

void Block::applyRecolours(const std::vector<Recolour>& recolours, int skipFrom, int skipTo)
{
    // Rows are cleared before any is set: two codings may swap theirs.
    for (const bool setting : {false, true}) {
        for (const Recolour& recolour : recolours) {
            const int row = setting ? recolour.newRow : recolour.oldRow;
            if (row >= StyledToken::UL_ROWS) {
                continue;
            }
            const auto after = std::upper_bound(
                m_kept.lines.begin(), m_kept.lines.end(), recolour.from,
                [](int offset, const KeptLine& line) { return offset < line.offset; });
            if (after == m_kept.lines.begin()) {
                continue;
            }
            const KeptLine& line = *std::prev(after);
            int offset = line.offset - line.inner;
            for (auto token = line.token;
                 token != m_styledText.getTokens().end() && offset < recolour.to; ++token) {
                const int end = offset + (*token)->getRealCharCount();
                if (offset >= recolour.from && end <= recolour.to &&
                    (end <= skipFrom || offset >= skipTo)) {
                    (*token)->addUlClr(row, setting ? recolour.colour : wxColour());
                }
                offset = end;
            }
        }
    }
}

void Block::takeOverLayoutOf(Block& next)
{
    const KeptLayout& theirs = next.m_kept;
    const int gap = theirs.start - (m_kept.start + m_kept.length);
    if (!keptTextCurrent() || !next.keptTextCurrent() || m_kept.lines.empty() ||
        theirs.lines.empty() || theirs.revision != m_kept.revision ||
        theirs.document != m_kept.document || theirs.zoom != m_kept.zoom ||
        theirs.width != m_kept.width || theirs.dc != m_kept.dc || theirs.font != m_kept.font ||
        theirs.lineSpace != m_kept.lineSpace || gap < 0 || m_kept.source.typedAt >= 0 ||
        theirs.source.typedAt >= 0) {
        return;
    }
    // The characters between the two texts (a paragraph separator) stand in one token that the
    // next layout builds again with the lines around it.
    const int shift = theirs.start - m_kept.start;
    const int top = m_kept.endHeight;
    StyledText::TokenList& tokens = m_styledText.getTokens();
    StyledText::TokenList& theirTokens = next.m_styledText.getTokens();
    const int ordinals = static_cast<int>(tokens.size()) + (gap > 0 ? 1 : 0);
    const int lastLine = m_kept.lines.back().offset;
    // A line behind the last token holds its list's end: after the join, one of this text
    // starts at the first token joined, and one of the next text holds this list's end.
    const StyledText::Iterator theirEnd = theirTokens.end();
    StyledText::Iterator joined = theirTokens.begin();
    if (gap > 0) {
        tokens.push_back(
            std::make_shared<StyledToken>(wxString(static_cast<std::size_t>(gap), L' ')));
        joined = std::prev(tokens.end());
    } else if (theirTokens.empty()) {
        joined = tokens.end();
    }
    for (KeptLine& line : m_kept.lines) {
        if (line.token == tokens.end()) {
            line.token = joined;
        }
    }
    tokens.splice(tokens.end(), theirTokens);
    ++m_textGeneration;
    m_kept.textGeneration = m_textGeneration;
    m_kept.tokenCount = tokens.size();
    for (const KeptLine& line : theirs.lines) {
        m_kept.lines.push_back({line.offset + shift, line.ordinal + ordinals, line.inner,
                                line.top + top,
                                line.token == theirEnd ? tokens.end() : line.token});
    }
    for (const KeptSpecial& special : theirs.specials) {
        m_kept.specials.push_back({special.offset + shift, special.token});
    }
    m_lineStarts.appendMoved(LineMap::Entries(next.m_lineStarts.begin(), next.m_lineStarts.end()),
                             0, shift, top);
    m_lineEnds.appendMoved(LineMap::Entries(next.m_lineEnds.begin(), next.m_lineEnds.end()), 0,
                           shift, top);
    for (ShownStyle shown : theirs.source.styles) {
        m_kept.source.styles.push_back({shown.style, shown.from + shift, shown.to + shift});
    }
    // The rows the next text's codings were underlined in there, and where they lie here.
    std::vector<Recolour> rows;
    std::vector<PlacedStyle>& steps = m_kept.source.steps;
    for (PlacedStyle step : theirs.source.steps) {
        step.from += shift;
        step.to += shift;
        // A coding over the end of this text and the start of the next is one styling again.
        auto joined = std::find_if(steps.begin(), steps.end(), [&](const PlacedStyle& mine) {
            return mine.to == m_kept.length && step.from == shift && mine.style == step.style &&
                   mine.colours.bgColour == step.colours.bgColour &&
                   mine.colours.textColour == step.colours.textColour &&
                   mine.colours.ulColour == step.colours.ulColour;
        });
        if (step.colours.ulColour.IsOk()) {
            rows.push_back({step.from, step.to, step.row, step.row, step.colours.ulColour});
        }
        if (joined != steps.end()) {
            joined->to = step.to;
            continue;
        }
        // The editor puts its stylings on kind by kind: codings (an underline), comments (a
        // background and an underline), other passages (no colour), then backgrounds (search
        // hits, highlights) and selections (a background and a text colour). One goes behind
        // the last of this text of its kind or one before it; a wrong guess only widens what
        // the next layout builds again.
        const auto rank = [](const PlacedStyle& styling) {
            const bool underline = styling.colours.ulColour.IsOk();
            const bool background = styling.colours.bgColour.IsOk();
            if (styling.colours.textColour.IsOk()) {
                return 4;
            }
            return underline ? (background ? 1 : 0) : (background ? 3 : 2);
        };
        const auto last = std::find_if(steps.rbegin(), steps.rend(), [&](const PlacedStyle& mine) {
            return rank(mine) <= rank(step);
        });
        steps.insert(last.base(), step);
    }
    // Joined with this text's codings they take the rows a coding of the whole gets.
    placeUnderlineRows(steps);
    for (Recolour& row : rows) {
        const auto now = std::find_if(steps.begin(), steps.end(), [&](const PlacedStyle& step) {
            return step.from <= row.from && row.to == step.to &&
                   step.colours.ulColour == row.colour;
        });
        row.newRow = now != steps.end() ? now->row : row.oldRow;
    }
    std::erase_if(rows, [](const Recolour& row) { return row.newRow == row.oldRow; });
    // The last line here and the first one there become one or more others.
    m_kept.staleFrom = lastLine;
    m_kept.staleTo =
        theirs.lines.size() > 1 ? theirs.lines[1].offset + shift : shift + theirs.length;
    m_kept.length = shift + theirs.length;
    m_kept.endX = theirs.endX;
    m_kept.endY = theirs.endY + top;
    m_kept.endHeight = theirs.endHeight + top;
    applyRecolours(rows, 0, 0);
    next.m_kept.valid = false;
    next.m_measured = false;
}

int Block::layOutSource(double zoom, int width, LayoutSource source, std::optional<Change> change,
                        bool restyling)
{
    m_lastLayoutWork = LayoutWork{};
    int result = 0;
    m_keepingLines = true;
    try {
        bool resumed = false;
        Change window{0, 0, 0};
        ResumePlan plan;
        std::vector<Recolour> recolours;
        if (change && keptLinesHold(width) && zoom == m_kept.zoom && m_silentDc == m_kept.dc &&
            widenWindow(source, *change, window, recolours) &&
            !(window.first == 0 && window.oldEnd == m_kept.length)) {
            const bool laidOut = window.first == m_kept.length && window.oldEnd == m_kept.length &&
                                 window.newEnd == getLength();
            if (restyling && laidOut) {
                // Nothing moved: the underlines change where they stand.
                applyRecolours(recolours, 0, 0);
                m_lastLayoutWork.resumed = true;
                m_keepingLines = false;
                m_kept.source = std::move(source);
                return getLength();
            }
            if (planResume(window, plan)) {
                result = resumeLayout(plan, source, zoom, width);
                applyRecolours(recolours, plan.rebuiltFrom,
                               plan.rebuiltOldEnd + plan.window.delta());
                resumed = true;
            }
        }
        if (!resumed) {
            m_lastLayoutWork.charactersBuilt = getLength();
            result = render(buildText(0, getLength(), source, layoutZoom(zoom, width)), width);
        }
    } catch (...) {
        m_keepingLines = false;
        m_kept.valid = false;
        throw;
    }
    m_keepingLines = false;
    keepLayout(zoom, width, std::move(source));
    return result;
}

int Block::layOut(double zoom, int width)
{
    LayoutSource source;
    source.styles = shownStyles();
    const std::optional<Change> change = keptTextCurrent() ? documentChange() : std::nullopt;
    if (change) {
        // The editor's stylings stay until it paints the block with its own again.
        source.steps = movedSteps(*change);
    }
    return layOutSource(zoom, width, std::move(source), change);
}

bool Block::restyle(double zoom, int width, const StyleSteps& steps)
{
    if (!keptLinesHold(width) || zoom != m_kept.zoom || m_silentDc != m_kept.dc) {
        return false;
    }
    const std::optional<Change> change = documentChange();
    if (!change) {
        return false;
    }
    LayoutSource source;
    source.styles = shownStyles();
    source.steps = steps.placed();
    const bool unchanged = change->first == m_kept.length && change->oldEnd == m_kept.length &&
                           change->newEnd == getLength() && getLength() == m_kept.length;
    if (unchanged && source.styles == m_kept.source.styles && source.steps == m_kept.source.steps &&
        m_kept.source.typedAt < 0) {
        return true;
    }
    layOutSource(zoom, width, std::move(source), change, true);
    return true;
}

bool Block::layOutTyped(double zoom, int width, int offset, const wxString& typed, int extraStyle)
{
    const int length = static_cast<int>(typed.length());
    const auto& document = getDocument();
    if (length == 0 || !keptLinesHold(width) || zoom != m_kept.zoom || !document ||
        document->getContentRevision() != m_kept.revision || m_kept.start != getStart() ||
        m_kept.length + length != getLength() || offset < 0 || offset > m_kept.length ||
        m_kept.source.typedAt >= 0) {
        return false;
    }
    // The typed characters take the styles of the character before them, or after them where
    // none (or a speaker or timestamp) stands before; a styling of the editor only when it goes
    // on across them.
    const bool afterPlain =
        offset > 0 &&
        !std::binary_search(
            m_kept.specials.begin(), m_kept.specials.end(), KeptSpecial{offset - 1, nullptr},
            [](const KeptSpecial& a, const KeptSpecial& b) { return a.offset < b.offset; });
    LayoutSource source = m_kept.source;
    for (ShownStyle& shown : source.styles) {
        const bool takes = afterPlain ? shown.from < offset && shown.to >= offset
                                      : shown.from <= offset && shown.to > offset;
        if (takes) {
            shown.to += length;
        } else if (shown.from >= offset) {
            shown.from += length;
            shown.to += length;
        }
    }
    for (Style style : BLOCK_SHOWN_STYLES) {
        if ((extraStyle & static_cast<int>(style)) != 0) {
            source.styles.push_back({style, offset, offset + length});
        }
    }
    for (PlacedStyle& step : source.steps) {
        if (step.from < offset && offset < step.to) {
            step.to += length;
        } else if (step.from >= offset) {
            step.from += length;
            step.to += length;
        }
    }
    source.typedAt = offset;
    source.typed = typed;
    layOutSource(zoom, width, std::move(source), Change{offset, offset, offset + length});
    return true;
}
