/*
 * Turns a stretch of a document into a list of styled tokens, measures them and hands them out as
 * words and lines. Building cuts the characters into tokens and looks up timestamps and speakers
 * by document position; styling then cuts tokens further at the ends of each styling. Taking over
 * new content measures its tokens, copying sizes from old tokens that look alike. Reading runs
 * through one cursor shared by the token, word and line methods, so a second pass starts with a
 * rewind. The cursor and the remembered styling place are iterators into the list, and code that
 * replaces tokens resets both.
 */
#include "gui/editor/StyledText.h"

#include "data/Document.h"
#include "data/PersonRegistry.h"
#include "data/Text.h"
#include "gui/editor/EditorTextSizes.h"
#include "gui/editor/LineBreaks.h"
#include "utils/Definitions.h"
#include "utils/LogManager.h"
#include "utils/Tokenizer.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

/// Display characters of a timestamp whose rendering is empty.
constexpr int EMPTY_TIMESTAMP_DISPLAY = 12;

void logUnheldDocumentOnce()
{
    // `exchange` returns the earlier value, so a single call logs in the life of the program, even
    // if several threads arrive together. Building and refreshing speakers share this one message.
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true)) {
        LogManager::getInstance()->log(
            "StyledText: the document of a speaker mark is no longer held; shown without person");
    }
}

StyledToken::Ptr speakerTokenAt(Document* document, int position)
{
    // Gives null for a document that no shared pointer owns, where `shared_from_this` would throw.
    // The pointer also keeps the document alive during the registry look-up.
    const std::shared_ptr<Document> held = document->weak_from_this().lock();
    if (!held) {
        // Layout runs inside toolkit callbacks, where an escaping exception ends the program.
        logUnheldDocumentOnce();
        return std::make_shared<PersonToken>();
    }
    const std::optional<PersonRegistry::PersonPtr> person =
        PersonRegistry::getPerson(held, position);
    // The look-up can come back without a value or with a null pointer; both lead to a plain token
    // that holds the mark character itself.
    if (person && *person) {
        return std::make_shared<PersonToken>(*person);
    }
    return std::make_shared<StyledToken>(wxString(PERSON_STRING));
}

int channel(const wxColour& colour, unsigned char (wxColour::*part)() const)
{
    // An unset colour reads as 0 in each channel, so `print` shows it just like black.
    return colour.IsOk() ? (colour.*part)() : 0;
}

}  // namespace

// The hash so far is shifted into the sum, so the order of the values counts as well as the
// values. For one `hash`, two different values cannot give the same result, since each step can be
// undone: the multipliers are odd and unsigned arithmetic wraps.
std::uint64_t mixFingerprint(std::uint64_t hash, std::uint64_t value)
{
    // splitmix64 of the value joined to the hash so far.
    std::uint64_t z = hash ^ (value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void StyleSteps::addStyle(int start, int length, Style style, const clrStyle& colours)
{
    // Recorded unchecked: a step of no length is kept and counts in the fingerprint, but `placed`
    // and `StyledText::addStyle` skip it.
    m_steps.push_back({start, length, style, colours});
}

void StyleSteps::applyTo(StyledText& text) const
{
    // The order of recording matters: a later step's text and background colours replace earlier
    // ones where they overlap, and an earlier underline has first choice of row.
    for (const Step& step : m_steps) {
        text.addStyle(step.start, step.length, step.style, step.colours);
    }
}

bool PlacedStyle::operator==(const PlacedStyle& other) const
{
    return from == other.from && to == other.to && style == other.style && row == other.row &&
           colours.bgColour == other.colours.bgColour &&
           colours.textColour == other.colours.textColour &&
           colours.ulColour == other.colours.ulColour;
}

// Finds, from the ranges alone, the lowest free underline row for each styling, in list order.
// With underlines over 0 to 10, 5 to 15 and 12 to 20, the first takes row 0 and the second row 1;
// the third overlaps just the second and gets row 0 again. `UL_ROWS` stands for no row, either
// because there is no underline or because the rows are used up.
void placeUnderlineRows(std::vector<PlacedStyle>& stylings)
{
    for (std::size_t k = 0; k < stylings.size(); ++k) {
        PlacedStyle& styling = stylings[k];
        styling.row = StyledToken::UL_ROWS;
        if (!styling.colours.ulColour.IsOk()) {
            continue;
        }
        // A row taken over a character stays taken there: the tokens are cut at every
        // styling's ends, so the tokens a styling overlaps hold only its characters.
        std::array<bool, StyledToken::UL_ROWS> taken{};
        for (std::size_t e = 0; e < k; ++e) {
            const PlacedStyle& earlier = stylings[e];
            // The row test comes first because an earlier styling without a row holds `UL_ROWS`,
            // which would index past the end of `taken`. Ranges are half-open, so stylings that
            // merely touch do not overlap.
            if (earlier.row < StyledToken::UL_ROWS && earlier.from < styling.to &&
                styling.from < earlier.to) {
                taken[static_cast<std::size_t>(earlier.row)] = true;
            }
        }
        styling.row =
            static_cast<int>(std::find(taken.begin(), taken.end(), false) - taken.begin());
    }
}

std::vector<PlacedStyle> StyleSteps::placed() const
{
    std::vector<PlacedStyle> placed;
    placed.reserve(m_steps.size());
    for (const Step& step : m_steps) {
        if (step.length > 0) {
            // Start and length become a half-open range: start 4 with length 3 gives 4 to 7. The
            // row is a placeholder until `placeUnderlineRows` fills it in, which needs the whole
            // list in its order.
            placed.push_back({step.start, step.start + step.length, step.style, step.colours,
                              StyledToken::UL_ROWS});
        }
    }
    placeUnderlineRows(placed);
    return placed;
}

std::uint64_t StyleSteps::fingerprint(std::uint64_t seed) const
{
    const auto colour = [](const wxColour& c) -> std::uint64_t {
        // Bit 32 marks a colour that is set, so a fully transparent black, whose RGBA value is 0,
        // still differs from an unset colour.
        return c.IsOk() ? (std::uint64_t{1} << 32) | c.GetRGBA() : 0;
    };
    std::uint64_t hash = mixFingerprint(seed, m_steps.size());
    for (const Step& step : m_steps) {
        // Start and length share one value: start 4 and length 3 give 0x0000000400000003. The
        // casts through 32 unsigned bits keep a negative length from spreading its sign into the
        // half of the start.
        hash = mixFingerprint(
            hash, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(step.start)) << 32) |
                      static_cast<std::uint32_t>(step.length));
        hash = mixFingerprint(hash, static_cast<std::uint64_t>(step.style));
        hash = mixFingerprint(hash, colour(step.colours.bgColour));
        hash = mixFingerprint(hash, colour(step.colours.textColour));
        hash = mixFingerprint(hash, colour(step.colours.ulColour));
    }
    // A result of 0 is turned into 1, which leaves 0 free as a value that no fingerprint has.
    return hash != 0 ? hash : 1;
}

// `m_tokens` has to be declared before `m_cursor` in the class, here and in the copying and moving
// constructors: members are initialised in order of declaration, and the cursor is taken from the
// list.
StyledText::StyledText() : m_cursor(m_tokens.end())
{
}

StyledText::StyledText(Document* document, const Range& range, wxFont* font, bool monospace,
                       double zoom)
    : m_font(font), m_zoom(zoom), m_monospace(monospace)
{
    if (document != nullptr) {
        build(document, wxString(document->getSubcontent(range)), range.getStart(), 0, 0);
    }
    // Runs for a null document too, so that the cursor is valid for the empty list.
    rewind();
}

StyledText::StyledText(Document* document, const wxString& characters, int position, int typedAt,
                       int typedLength, wxFont* font, bool monospace, double zoom)
    : m_font(font), m_zoom(zoom), m_monospace(monospace)
{
    if (document != nullptr) {
        build(document, characters, position, typedAt, typedLength);
    }
    rewind();
}

// Cuts `characters` into tokens, where `typedLength` of them from `typedAt` on are not in the
// document yet. In a `Text`, a timestamp or speaker mark standing alone in its token becomes a
// token with the content found at its document position. A mark among the typed characters stays
// plain, as the document has no position for it. In other documents each token is plain.
void StyledText::build(Document* document, const wxString& characters, int position, int typedAt,
                       int typedLength)
{
    Text* transcript = dynamic_cast<Text*>(document);
    const wxUniChar timestampChar(TS_STRING[0]);
    const wxUniChar personChar(PERSON_STRING[0]);
    Tokenizer tokenizer(characters);
    int offset = 0;
    while (tokenizer.hasMoreTokens()) {
        wxString token = tokenizer.getNextToken();
        // Read before the token is moved from below, since the offset still has to advance by it.
        const int length = static_cast<int>(token.length());
        if (length == 0) {
            continue;
        }
        const bool typed = offset >= typedAt && offset < typedAt + typedLength;
        // Characters after the typed ones sit `typedLength` further on than in the document. With
        // position 100, typedAt 3 and typedLength 2, offset 2 is document position 102, offsets 3
        // and 4 are typed, and offset 5 is position 103.
        const int at = position + (offset < typedAt ? offset : offset - typedLength);
        if (transcript != nullptr && !typed && length == 1 && token[0] == timestampChar) {
            m_tokens.push_back(std::make_shared<TimestampToken>(
                transcript->toDisplayTimestamp(transcript->getTimeStampOn(at))));
        } else if (transcript != nullptr && !typed && length == 1 && token[0] == personChar) {
            m_tokens.push_back(speakerTokenAt(document, at));
        } else {
            m_tokens.push_back(std::make_shared<StyledToken>(std::move(token)));
        }
        offset += length;
    }
}

// The list is copied but the tokens are shared: a style, size or cache set on a token through one
// text shows in the other. The cursor starts at the front of this text's own list, wherever the
// other one was reading.
StyledText::StyledText(const StyledText& other)
    : m_font(other.m_font), m_tokens(other.m_tokens), m_cursor(m_tokens.begin()),
      m_zoom(other.m_zoom), m_monospace(other.m_monospace)
{
}

StyledText& StyledText::operator=(const StyledText& other)
{
    if (this != &other) {
        m_font = other.m_font;
        m_tokens = other.m_tokens;
        m_zoom = other.m_zoom;
        m_monospace = other.m_monospace;
        // The cursor and the styling place still point at tokens of the old list, so both are
        // reset once the list is replaced.
        rewind();
        forgetStylingPlace();
    }
    return *this;
}

StyledText::StyledText(StyledText&& other) noexcept
    : m_font(other.m_font), m_tokens(std::move(other.m_tokens)), m_cursor(m_tokens.begin()),
      m_zoom(other.m_zoom), m_monospace(other.m_monospace)
{
    // Moving hands the list's nodes to this text, so the other's cursor and styling place would
    // point into a list it no longer owns. Clearing and resetting leaves it a usable empty text.
    other.m_tokens.clear();
    other.rewind();
    other.forgetStylingPlace();
}

StyledText& StyledText::operator=(StyledText&& other) noexcept
{
    if (this != &other) {
        m_font = other.m_font;
        m_tokens = std::move(other.m_tokens);
        m_zoom = other.m_zoom;
        m_monospace = other.m_monospace;
        rewind();
        forgetStylingPlace();
        other.m_tokens.clear();
        other.rewind();
        other.forgetStylingPlace();
    }
    return *this;
}

// Puts typed text at `offset`, cutting the token there if needed. With tokens "ab" and "cd",
// offset 3 cuts the second into "c" and "d" and inserts between them; offset 2 falls on a border
// and cuts nothing; an offset past the end appends. The new tokens take after a plain neighbour
// and then get `extraStyle` as well.
void StyledText::insertTyped(int offset, const wxString& text, int extraStyle)
{
    forgetStylingPlace();
    Iterator at = m_tokens.begin();
    int start = 0;
    while (at != m_tokens.end() && start + (*at)->getRealCharCount() <= offset) {
        start += (*at)->getRealCharCount();
        ++at;
    }
    if (at != m_tokens.end() && offset > start) {
        // Only plain tokens hold more than one character; the cut one is this text's own copy.
        *at = std::make_shared<StyledToken>(**at);
        StyledToken::Ptr rest = (*at)->splitTokenOn(offset - start);
        at = m_tokens.insert(std::next(at), rest);
    }
    const auto plain = [](const StyledToken* token) {
        return token != nullptr && !token->hasTimeStamp() && !token->hasPerson();
    };
    const StyledToken* before = at == m_tokens.begin() ? nullptr : std::prev(at)->get();
    const StyledToken* after = at == m_tokens.end() ? nullptr : at->get();
    // The plain token before the place is preferred, then the plain one after it; timestamps and
    // speakers do not pass on their look. If neither is plain, `source` is null and `other` goes
    // unused.
    const StyledToken* source = plain(before) ? before : (plain(after) ? after : nullptr);
    const StyledToken* other = source == before ? after : before;
    Tokenizer tokenizer(text);
    while (tokenizer.hasMoreTokens()) {
        const wxString part = tokenizer.getNextToken();
        if (part.empty()) {
            continue;
        }
        StyledToken::Ptr token = source != nullptr ? source->typedBeside(part, other)
                                                   : std::make_shared<StyledToken>(part);
        token->addStyle(static_cast<Style>(extraStyle));
        // Inserts before `at`, which stays where it is, so several parts end up in the order they
        // were typed.
        m_tokens.insert(at, token);
    }
    rewind();
}

void StyledText::addStyle(int start, int length, Style style, const clrStyle& colours)
{
    if (length <= 0) {
        return;
    }
    // The row is chosen over the whole range before any token is cut, so the underline asks for
    // the same row in its first token as is free in the rest. Without an underline colour the row
    // has no use.
    addStyleInRow(start, length, style, colours,
                  colours.ulColour.IsOk() ? getFreeUlLine(start, length) : StyledToken::UL_ROWS);
}

// Cuts the tokens at both ends of the range and styles what lies between. Styling 2 characters
// from 1 in "hello" first cuts off "h", then cuts "ello" into "el" and "lo", and styles "el".
// Colours that are not set leave the tokens' own in place, so stylings can be laid over each
// other.
void StyledText::addStyleInRow(int start, int length, Style style, const clrStyle& colours, int row)
{
    if (length <= 0) {
        return;
    }
    const bool underline = colours.ulColour.IsOk();
    const int end = start + length;
    int s = 0;
    // The first token found may end exactly at `start`; it then passes the cuts and the styling
    // test untouched and just moves `s` on.
    for (auto it = tokenNear(start, s); it != m_tokens.end() && s < end; ++it) {
        // Splits insert after the token and keep its start.
        rememberStylingPlace(it, s);
        int e = s + (*it)->getRealCharCount();
        if (s < start && start < e) {
            // Goes on with the second half, which begins at `start`; the first half keeps its old
            // look.
            it = m_tokens.insert(std::next(it), (*it)->splitTokenOn(start - s));
            s = start;
            e = s + (*it)->getRealCharCount();
        }
        if (s < end && e > end) {
            m_tokens.insert(std::next(it), (*it)->splitTokenOn(end - s));
            e = end;
        }
        if (s >= start && e <= end) {
            StyledToken& token = **it;
            token.addStyle(style);
            if (colours.textColour.IsOk()) {
                token.setTextColour(colours.textColour);
            }
            if (colours.bgColour.IsOk()) {
                token.setBgColour(colours.bgColour);
            }
            if (underline) {
                // The row the token reports back is the one asked for in the next token.
                row = token.addUlClr(row, colours.ulColour);
            }
        }
        s = e;
    }
}

// Collects the rows taken by any token that overlaps the range and returns the lowest one left:
// rows 0 and 2 taken in different tokens give 1. If none is left the result is `UL_ROWS`. Tokens
// without characters are passed over.
int StyledText::getFreeUlLine(int start, int length) const
{
    if (length <= 0) {
        return 0;
    }
    // The lowest row free in every overlapping token: collect the rows taken anywhere.
    const int end = start + length;
    std::array<bool, StyledToken::UL_ROWS> taken{};
    int s = 0;
    for (auto it = tokenNear(start, s); it != m_tokens.end(); ++it) {
        const StyledToken& token = **it;
        const int e = s + token.getRealCharCount();
        if (s >= end) {
            break;
        }
        if (s < end && start < e && e > s) {
            for (int r = 0; r < StyledToken::UL_ROWS; ++r) {
                taken[static_cast<size_t>(r)] =
                    taken[static_cast<size_t>(r)] || token.getUlClr(r).IsOk();
            }
        }
        s = e;
    }
    const auto free = std::find(taken.begin(), taken.end(), false);
    return static_cast<int>(free - taken.begin());
}

namespace {

/// The measured tokens of a text looked up by what they show, for the measuring of its next
/// content: the first token rendered as a fresh one at or after a place in the list, else the
/// nearest one before it. Plain tokens are found through their text, so that a paragraph whose
/// tokens were all cut anew (a new search highlight) is not walked once per token; the index
/// is built at the first look-up.
class MeasuredTokenIndex {
public:
    using TokenList = StyledText::TokenList;
    using Iterator = TokenList::iterator;

    explicit MeasuredTokenIndex(TokenList& tokens) : m_tokens(tokens) {}

    /// `from` is the token numbered `ordinal` in the list; the found token's number replaces
    /// it. The end when no token matches.
    Iterator find(const StyledToken& token, Iterator from, int& ordinal)
    {
        // Timestamps are not entered in the text index, so they are looked for along the list
        // itself.
        if (token.hasTimeStamp()) {
            return walk(token, from, ordinal);
        }
        if (token.hasPerson()) {
            // A speaker never takes another token's size.
            return m_tokens.end();
        }
        if (!m_built) {
            build();
        }
        const auto candidates = m_plain.find(token.getText().ToStdWstring());
        if (candidates == m_plain.end()) {
            return m_tokens.end();
        }
        const std::vector<Entry>& entries = candidates->second;
        // `build` adds entries in list order, so they are sorted by number and can be searched by
        // halving. For entries 2, 7 and 11 and a place of 5, the order tried is 7, 11, then 2.
        const auto at =
            std::lower_bound(entries.begin(), entries.end(), ordinal,
                             [](const Entry& entry, int value) { return entry.ordinal < value; });
        for (auto it = at; it != entries.end(); ++it) {
            // The same text can occur in another style, so each candidate's look is compared as
            // well.
            if (token.hasSameRenderAttr(**it->token)) {
                ordinal = it->ordinal;
                return it->token;
            }
        }
        for (auto it = at; it != entries.begin();) {
            --it;
            if (token.hasSameRenderAttr(**it->token)) {
                ordinal = it->ordinal;
                return it->token;
            }
        }
        return m_tokens.end();
    }

private:
    struct Entry {
        int ordinal;
        Iterator token;
    };

    void build()
    {
        int ordinal = 0;
        for (auto it = m_tokens.begin(); it != m_tokens.end(); ++it, ++ordinal) {
            const StyledToken& token = **it;
            if (!token.hasTimeStamp() && !token.hasPerson()) {
                m_plain[token.getText().ToStdWstring()].push_back({ordinal, it});
            }
        }
        m_built = true;
    }

    /// The list walked on from `from` to its end, then back from `from` to its start.
    Iterator walk(const StyledToken& token, Iterator from, int& ordinal)
    {
        // Counts along in a copy, so that `ordinal` changes just when a token is found.
        int at = ordinal;
        for (auto it = from; it != m_tokens.end(); ++it, ++at) {
            if (token.hasSameRenderAttr(**it)) {
                ordinal = at;
                return it;
            }
        }
        at = ordinal;
        for (auto back = from; back != m_tokens.begin();) {
            --back;
            --at;
            if (token.hasSameRenderAttr(**back)) {
                ordinal = at;
                return back;
            }
        }
        return m_tokens.end();
    }

    // The entries hold iterators into this list, so no token may be taken out of it while the
    // index is in use. `measureTokensOf` does its clearing before it makes the index.
    TokenList& m_tokens;
    bool m_built = false;
    std::unordered_map<std::wstring, std::vector<Entry>> m_plain;
};

/// From `first` (whose inner start is `tokenStart`): the first token that does not end before
/// `position`, or the end; every token skipped ends before `position`.
template <typename It> It skipTokensBefore(It first, It last, int position, int& tokenStart)
{
    for (; first != last; ++first) {
        const int end = tokenStart + (*first)->getRealCharCount();
        // Tokens of 3, 2 and 4 characters with position 5: the first ends at 3 and is skipped, the
        // second ends at 5 and is returned with `tokenStart` 3.
        if (end >= position) {
            break;
        }
        tokenStart = end;
    }
    return first;
}

}  // namespace

StyledText::Iterator StyledText::tokenNear(int position, int& tokenStart)
{
    // Stylings applied in rising order go on from the last styled place and so walk the list about
    // once in all; one that starts earlier begins again at the front. A negative start means that
    // no place is kept. The place is valid while tokens are merely split, so code that inserts or
    // removes tokens otherwise has to forget it first.
    if (m_stylingPlaceStart >= 0 && m_stylingPlaceStart <= position) {
        tokenStart = m_stylingPlaceStart;
        return skipTokensBefore(m_stylingPlace, m_tokens.end(), position, tokenStart);
    }
    tokenStart = 0;
    return skipTokensBefore(m_tokens.begin(), m_tokens.end(), position, tokenStart);
}

StyledText::TokenList::const_iterator StyledText::tokenNear(int position, int& tokenStart) const
{
    if (m_stylingPlaceStart >= 0 && m_stylingPlaceStart <= position) {
        tokenStart = m_stylingPlaceStart;
        // Converted explicitly because the template needs both iterators to be of one type.
        return skipTokensBefore(TokenList::const_iterator(m_stylingPlace), m_tokens.cend(),
                                position, tokenStart);
    }
    tokenStart = 0;
    return skipTokensBefore(m_tokens.cbegin(), m_tokens.cend(), position, tokenStart);
}

void StyledText::rememberStylingPlace(Iterator token, int tokenStart)
{
    m_stylingPlace = token;
    m_stylingPlaceStart = tokenStart;
}

wxFont StyledText::zoomedFont(wxDC* dc) const
{
    // The cast drops the fraction: 11 points at zoom 1.5 are 16.5 and become 16. The result is a
    // separate font, which callers may restyle token by token without changing `m_font`. `m_font`
    // must not be null here; the callers in this class test it first.
    wxFont working = EditorTextSizes::sizedFont(
        *m_font, static_cast<int>(m_font->GetFractionalPointSize() * m_zoom));
    if (dc != nullptr) {
        EditorTextSizes::selectFont(*dc, working);
    }
    return working;
}

void StyledText::adaptZoomToDC(wxDC* dc, wxFont& font) const
{
    // Changes the caller's font itself, so a second call zooms again: 10 points at 1.5 become 15,
    // then 22.
    font.SetPointSize(static_cast<int>(font.GetFractionalPointSize() * m_zoom));
    if (dc != nullptr) {
        dc->SetFont(font);
    }
}

// `working` must already carry the token's style, since width, cache and kerning are all taken
// with it. The last token has nothing to be kerned against and gets 0.
void StyledText::measureFresh(wxDC* dc, wxFont& working, StyledToken& token,
                              const StyledToken* next, bool withCache)
{
    token.calcAndSetWidth(dc, &working, m_monospace);
    if (withCache) {
        token.calcCache(working);
    }
    if (next == nullptr) {
        token.setKerning(0);
    } else {
        token.calcAndSetKerning(dc, *next, &working, m_monospace);
    }
}

// Measures the tokens of `fresh` and takes them over; afterwards both texts share them. Without a
// font or drawing context nothing is taken over: the old tokens stay, unless zoom, font or
// monospace changed, which has already emptied the list. Passing the text itself measures it in
// place.
void StyledText::setContent(wxDC* dc, StyledText& fresh, bool withCache)
{
    if (measureTokensOf(dc, fresh, withCache)) {
        if (&fresh != this) {
            m_tokens = fresh.m_tokens;
        }
        rewind();
    }
}

void StyledText::setContent(wxDC* dc, StyledText&& fresh, bool withCache)
{
    if (measureTokensOf(dc, fresh, withCache)) {
        if (&fresh != this) {
            m_tokens = std::move(fresh.m_tokens);
            // A list that was moved from is in an unspecified state, so it is emptied before its
            // cursor is set again.
            fresh.m_tokens.clear();
            fresh.rewind();
        }
        rewind();
    }
}

StyledText::Iterator StyledText::replaceTokensFrom(Iterator first, wxDC* dc, StyledText&& fresh)
{
    return replaceTokens(first, m_tokens.end(), dc, std::move(fresh));
}

StyledText::Iterator StyledText::replaceTokens(Iterator first, Iterator last, wxDC* dc,
                                               StyledText&& fresh)
{
    forgetStylingPlace();
    // The replaced tokens are the measurements the new ones look up, as in `setContent`.
    StyledText replaced;
    // With equal settings `measureTokensOf` sees no change of font and keeps the replaced tokens
    // as a source of sizes. A default-made text has other settings, and the tokens would be
    // cleared unread.
    replaced.m_font = m_font;
    replaced.m_zoom = m_zoom;
    replaced.m_monospace = m_monospace;
    replaced.m_tokens.splice(replaced.m_tokens.end(), m_tokens, first, last);
    replaced.rewind();
    replaced.setContent(dc, std::move(fresh), false);
    if (!replaced.m_tokens.empty() && last != m_tokens.end() && m_font != nullptr &&
        dc != nullptr) {
        // `setContent` kerns its last token against nothing; here the text goes on.
        StyledToken& end = *replaced.m_tokens.back();
        wxFont working = zoomedFont(dc);
        StyledToken::setStyleToFont(&working, end.getStyle());
        end.calcAndSetKerning(dc, **last, &working, m_monospace);
    }
    // Has to be taken before the splice, which empties `replaced`; list iterators stay valid when
    // their nodes move. If there are no new tokens, the place returned is the token after the gap.
    const Iterator at = replaced.m_tokens.empty() ? last : replaced.m_tokens.begin();
    m_tokens.splice(last, replaced.m_tokens);
    rewind();
    // The inner call compared just the replaced stretch, which says nothing about the text as a
    // whole.
    m_tookEqualTokens = false;
    return at;
}

// Gives every token of `fresh` its size, kerning and, if asked, its cache. It walks the fresh and
// the old tokens side by side, copies from an old token that renders alike and measures where
// there is none. The old tokens stay in `m_tokens`; on true the caller puts the fresh ones in
// their place. False means that there was no font or context to measure with.
bool StyledText::measureTokensOf(wxDC* dc, StyledText& fresh, bool withCache)
{
    // The tokens are replaced, and `fresh` gives its own up.
    forgetStylingPlace();
    fresh.forgetStylingPlace();
    m_tookEqualTokens = false;
    // Sizes taken at another zoom are of no use. With the old list emptied, the look-ups below
    // find nothing to copy. The same goes for the font and the monospace setting.
    if (m_zoom != fresh.m_zoom) {
        m_tokens.clear();
        m_zoom = fresh.m_zoom;
    }
    if (m_font != fresh.m_font || m_monospace != fresh.m_monospace) {
        m_tokens.clear();
        m_font = fresh.m_font;
        m_monospace = fresh.m_monospace;
    }
    if (m_font == nullptr || dc == nullptr) {
        if (m_tokens.empty()) {
            rewind();
        }
        return false;
    }
    wxFont working = zoomedFont(dc);
    int lastStyle = 0;
    auto search = m_tokens.begin();
    int searchOrdinal = 0;
    MeasuredTokenIndex measured(m_tokens);
    // Every fresh token so far is equal to the old one at its place and took its measurements.
    bool equal = &fresh != this && fresh.m_tokens.size() == m_tokens.size();
    auto oldAt = m_tokens.begin();
    int freshOrdinal = 0;
    const auto freshEnd = fresh.m_tokens.end();
    for (auto q = fresh.m_tokens.begin(); q != freshEnd; ++q, ++freshOrdinal) {
        StyledToken& token = **q;
        bool tookOld = false;
        const auto freshNext = std::next(q);
        const StyledToken* next = freshNext == freshEnd ? nullptr : freshNext->get();
        const int style = static_cast<int>(token.getStyle());
        // The working font has to match the token's style for every measurement below; it is
        // restyled just when the style changes from one token to the next.
        if (style != lastStyle) {
            StyledToken::setStyleToFont(&working, token.getStyle());
            lastStyle = style;
        }
        // This happens just when there are no old tokens, since the place wraps to the front
        // below.
        if (search == m_tokens.end()) {
            search = m_tokens.begin();
            searchOrdinal = 0;
        } else {
            // In mostly unchanged text the old token at the place already matches, and the index
            // is not needed. After a find, the walk goes on from the token found, so the tokens
            // following an insertion line up again.
            if (!token.hasSameRenderAttr(**search)) {
                int ordinal = searchOrdinal;
                const auto found = measured.find(token, search, ordinal);
                if (found != m_tokens.end()) {
                    search = found;
                    searchOrdinal = ordinal;
                }
            }
            if (token.hasSameRenderAttr(**search)) {
                const StyledToken& old = **search;
                // To count as unchanged, the old token has to be at the same number in the list,
                // have been measured and be equal in full; a token that just renders alike lends
                // its size but not this mark.
                tookOld = searchOrdinal == freshOrdinal && old.getWidth() != 0 && token == old;
                token.setSize(old.getWidth(), old.getHeight());
                if (withCache) {
                    // The cache is rendered in the token's colours, so it is shared just between
                    // tokens of the same colours; size does not depend on them.
                    if (old.hasSameColourAttr(token) && old.getCache() && old.getCache()->IsOk()) {
                        token.setCache(old.getCache());
                    } else {
                        token.calcCache(working);
                    }
                }
                const auto oldNext = std::next(search);
                if (next == nullptr) {
                    tookOld = tookOld && old.getKerning() == 0;
                    // A token that is now last loses its kerning. If the old one had some, the two
                    // are not the same.
                    token.setKerning(0);
                } else if (oldNext != m_tokens.end() && next->getText() == (*oldNext)->getText()) {
                    // Kerning belongs to a pair of neighbours, so the old value holds just if the
                    // next token's text is the same as before.
                    token.setKerning(old.getKerning());
                } else {
                    tookOld = false;
                    token.calcAndSetKerning(dc, *next, &working, m_monospace);
                }
                // Wraps to the front after the last old token, so that the place stays on a token
                // as long as there are any.
                search = oldNext == m_tokens.end() ? m_tokens.begin() : oldNext;
                searchOrdinal = oldNext == m_tokens.end() ? 0 : searchOrdinal + 1;
            }
        }
        // A width of 0 means that nothing was copied, or that the old token had not been measured
        // itself. `measureFresh` then sets width, cache and kerning together.
        if (token.getWidth() == 0) {
            measureFresh(dc, working, token, next, withCache);
        }
        if (equal && !tookOld && token.hasPerson() && oldAt != m_tokens.end() &&
            (*oldAt)->hasPerson()) {
            // A speaker is measured anew every time: the same person, shown as large, is the
            // same token.
            const auto& now = static_cast<const PersonToken&>(token);
            const auto& before = static_cast<const PersonToken&>(**oldAt);
            tookOld = now.getPerson() == before.getPerson() && token == **oldAt &&
                      before.getWidth() == now.getWidth() &&
                      before.getHeight() == now.getHeight() &&
                      before.getKerning() == now.getKerning() &&
                      before.getDisplayString() == now.getDisplayString();
        }
        equal = equal && tookOld;
        if (oldAt != m_tokens.end()) {
            ++oldAt;
        }
    }
    // True if the old and the new list match token for token in content and measurements.
    // Measuring a text against itself reports false.
    m_tookEqualTokens = equal;
    return true;
}

// Copies size and cache from tokens of `other` that render alike, without any drawing context.
// Kerning is left alone, and tokens without a match stay as they are. Nothing happens if zoom or
// font differ, as the sizes would not fit.
void StyledText::reuseContentFrom(const StyledText& other)
{
    if (m_zoom != other.m_zoom || m_font != other.m_font || m_tokens.empty() ||
        other.m_tokens.empty()) {
        return;
    }
    for (const StyledToken::Ptr& token : m_tokens) {
        const auto found =
            std::find_if(other.m_tokens.begin(), other.m_tokens.end(),
                         [&](const StyledToken::Ptr& y) { return token->hasSameRenderAttr(*y); });
        if (found != other.m_tokens.end()) {
            token->setSize((*found)->getWidth(), (*found)->getHeight());
            token->setCache((*found)->getCache());
        }
    }
}

// Looks up each timestamp again and measures again those that changed. `position` is the document
// position of the first character and advances over each token, stamp or not: after a token of 5
// characters starting at 40, a stamp is looked up at 45. The tokens therefore have to match the
// document's present characters.
void StyledText::refreshTimestamps(wxDC* dc, Text* transcript, int position)
{
    if (transcript == nullptr || m_font == nullptr || m_tokens.empty()) {
        return;
    }
    std::optional<wxFont> working;
    for (const StyledToken::Ptr& token : m_tokens) {
        if (token->hasTimeStamp()) {
            auto& stamp = static_cast<TimestampToken&>(*token);
            const Timestamp now =
                transcript->toDisplayTimestamp(transcript->getTimeStampOn(position));
            if (now != stamp.getTimestamp()) {
                // The font is made at the first change, so a refresh that finds none does not
                // touch the drawing context.
                if (!working) {
                    working = zoomedFont(dc);
                }
                stamp.setTimestamp(dc, now, *working);
            }
        }
        position += token->getRealCharCount();
    }
}

void StyledText::refreshPersons(wxDC* dc, Text* transcript, int position)
{
    if (transcript == nullptr || m_font == nullptr || m_tokens.empty()) {
        return;
    }
    const std::shared_ptr<Document> held = transcript->weak_from_this().lock();
    if (!held) {
        logUnheldDocumentOnce();
        return;
    }
    std::optional<wxFont> working;
    for (const StyledToken::Ptr& token : m_tokens) {
        if (token->hasPerson()) {
            const std::optional<PersonRegistry::PersonPtr> person =
                PersonRegistry::getPerson(held, position);
            // A mark for which no person is found keeps the one it showed before.
            if (person && *person) {
                if (!working) {
                    working = zoomedFont(dc);
                }
                static_cast<PersonToken&>(*token).setPerson(dc, *person, *working);
            }
        }
        position += token->getRealCharCount();
    }
}

// Counts document characters, not what is displayed; `getCharCountForTokens` gives both.
int StyledText::getLength() const
{
    int length = 0;
    for (const StyledToken::Ptr& token : m_tokens) {
        length += token->getRealCharCount();
    }
    return length;
}

wxString StyledText::getText() const
{
    wxString text;
    for (const StyledToken::Ptr& token : m_tokens) {
        text += token->getText();
    }
    return text;
}

StyledToken::Ptr StyledText::getNextToken()
{
    // Null marks the end; further calls keep returning it until the cursor is set back.
    if (m_cursor == m_tokens.end()) {
        return nullptr;
    }
    return *m_cursor++;
}

// A word runs up to and including the first token that ends one; the last word may stop at the end
// of the list instead. At the end of the text both iterators are equal.
StyledText::IteratorPair StyledText::getNextWordAsIteratorPair()
{
    const Iterator first = m_cursor;
    while (m_cursor != m_tokens.end()) {
        const bool wordEnd = (*m_cursor)->isWordEnd();
        ++m_cursor;
        if (wordEnd) {
            break;
        }
    }
    return {first, m_cursor};
}

std::vector<StyledToken::Ptr> StyledText::getNextWord()
{
    const IteratorPair word = getNextWordAsIteratorPair();
    // The braces choose the vector's range constructor, as an iterator does not convert to a token
    // pointer.
    return {word.first, word.second};
}

// Expects a font that is already zoomed. Results are kept by token address and style, so a measure
// must not be used on after the text of its tokens has changed.
StyledText::LineMeasure::LineMeasure(wxDC* dc, const wxFont& zoomedFont, bool monospace)
    : m_dc(dc), m_base(zoomedFont), m_monospace(monospace)
{
}

const wxFont& StyledText::LineMeasure::styledFont(Style style)
{
    if (static_cast<int>(style) != m_styledBits) {
        // Starts again from the unstyled font, so that styles do not pile up. The reference
        // returned shows another font after a call with another style.
        m_styled = m_base;
        StyledToken::setStyleToFont(&m_styled, style);
        m_styledBits = static_cast<int>(style);
    }
    return m_styled;
}

int StyledText::LineMeasure::advanceTo(const StyledToken& token, int n)
{
    const int length = token.getRealCharCount();
    if (n >= length) {
        // The kerning is taken off the stored width to get how far the pen moves over the whole
        // token.
        return token.getWidth() - token.getKerning();
    }
    if (n <= 0 || m_dc == nullptr) {
        return 0;
    }
    // The widths of one token are kept, so asking for one length after another measures once. A
    // call for another style in between changes `m_styledBits` and makes them be measured again.
    if (&token != m_token || static_cast<int>(token.getStyle()) != m_styledBits ||
        m_widths.size() != static_cast<std::size_t>(length)) {
        wxFont font = styledFont(token.getStyle());
        if (m_monospace) {
            m_dc->SetFont(font);
            m_widths.resize(static_cast<std::size_t>(length));
            for (int k = 0; k < length; ++k) {
                m_widths[static_cast<std::size_t>(k)] = (k + 1) * m_dc->GetCharWidth();
            }
        } else {
            m_widths = EditorTextSizes::getPartialWidths(*m_dc, font, token.getText());
            // Makes one entry for each character even if fewer come back; missing ones repeat the
            // last width, so the index below stays in range.
            m_widths.resize(static_cast<std::size_t>(length),
                            m_widths.empty() ? 0 : m_widths.back());
        }
        m_token = &token;
    }
    return m_widths[static_cast<std::size_t>(n) - 1];
}

// Width of the characters `from` up to `to`, measured as a text of their own, the way a cut piece
// is drawn. `advanceTo` reads the partial widths of the whole token instead, and the two may
// differ.
int StyledText::LineMeasure::advance(const StyledToken& token, int from, int to)
{
    const int length = token.getRealCharCount();
    if (from <= 0 && to >= length) {
        return token.getWidth() - token.getKerning();
    }
    if (to <= from || m_dc == nullptr) {
        return 0;
    }
    // Kerning concerns the token after this one, so it applies just to a part that reaches the
    // token's end.
    const int kerning = to >= length ? token.getKerning() : 0;
    const wxFont font = styledFont(token.getStyle());
    if (m_monospace) {
        m_dc->SetFont(font);
        return (to - from) * m_dc->GetCharWidth() - kerning;
    }
    const wxString part =
        token.getText().Mid(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    return EditorTextSizes::getTextExtent(*m_dc, font, part).x - kerning;
}

double StyledText::LineMeasure::ascent(const StyledToken& token, const wxString& text)
{
    if (m_dc == nullptr) {
        return 0;
    }
    const wxFont& font = styledFont(token.getStyle());
    // For these texts the ascent of the styled font itself is used, taken from one letter and kept
    // for each style in turn. Other text may be drawn in substitute fonts with a higher ascent, so
    // it is measured itself.
    const bool ownFont = token.isTab() || token.hasTimeStamp() || token.hasPerson() ||
                         std::all_of(text.begin(), text.end(),
                                     [](const wxUniChar& c) { return c.GetValue() < 0x250; });
    if (!ownFont) {
        return EditorTextSizes::getTextAscent(*m_dc, font, text);
    }
    if (m_fontAscentBits != m_styledBits) {
        m_fontAscent = EditorTextSizes::getTextAscent(*m_dc, font, wxString("x"));
        m_fontAscentBits = m_styledBits;
    }
    return m_fontAscent;
}

// Keeps the joined text of the last run asked for, recognised by its first and last token and its
// style. Widths are measured when first needed, since `advance` and `height` do without them. The
// run must hold at least one token, and for widths the drawing context must not be null.
const StyledText::LineMeasure::KeptRun&
StyledText::LineMeasure::keepRun(KeptRun& kept, Iterator first, Iterator last, bool withWidths)
{
    const StyledToken* runLast = std::prev(last)->get();
    const int style = static_cast<int>((*first)->getStyle());
    if (first->get() != kept.first || runLast != kept.last || style != kept.style) {
        kept.text.clear();
        for (Iterator it = first; it != last; ++it) {
            kept.text += (*it)->getText();
        }
        kept.widths.clear();
        kept.first = first->get();
        kept.last = runLast;
        kept.style = style;
    }
    if (withWidths && kept.widths.empty()) {
        const wxFont font = styledFont((*first)->getStyle());
        const auto length = static_cast<std::size_t>(kept.text.length());
        if (m_monospace) {
            m_dc->SetFont(font);
            kept.widths.resize(length);
            for (std::size_t k = 0; k < length; ++k) {
                kept.widths[k] = static_cast<int>(k + 1) * m_dc->GetCharWidth();
            }
        } else {
            kept.widths = EditorTextSizes::getPartialWidths(*m_dc, font, kept.text);
            kept.widths.resize(length, kept.widths.empty() ? 0 : kept.widths.back());
        }
    }
    return kept;
}

int StyledText::LineMeasure::advanceTo(Iterator first, Iterator last, int n)
{
    if (std::next(first) == last) {
        return advanceTo(**first, n);
    }
    if (n <= 0 || m_dc == nullptr) {
        return 0;
    }
    // A separate slot from the one `advance` and `height` use, so the two kinds of question do not
    // throw out each other's run. It also keeps `run` unchanged if `advance` is called below.
    const KeptRun& run = keepRun(m_measuredRun, first, last, true);
    const int length = static_cast<int>(run.text.length());
    if (n >= length) {
        // The whole run is measured as it is drawn, so both methods agree on its width.
        return advance(first, last, 0, length);
    }
    return run.widths[static_cast<std::size_t>(n) - 1];
}

int StyledText::LineMeasure::advance(Iterator first, Iterator last, int from, int to)
{
    if (std::next(first) == last) {
        return advance(**first, from, to);
    }
    if (to <= from || m_dc == nullptr) {
        return 0;
    }
    const KeptRun& run = keepRun(m_drawnRun, first, last, false);
    const int length = static_cast<int>(run.text.length());
    // Just the last token's kerning counts. The tokens inside the run are measured as one text, so
    // their own kerning plays no part.
    const int kerning = to >= length ? (*std::prev(last))->getKerning() : 0;
    const wxFont font = styledFont((*first)->getStyle());
    if (m_monospace) {
        m_dc->SetFont(font);
        return (std::min(to, length) - from) * m_dc->GetCharWidth() - kerning;
    }
    const wxString part =
        run.text.Mid(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    return EditorTextSizes::getTextExtent(*m_dc, font, part).x - kerning;
}

int StyledText::LineMeasure::height(Iterator first, Iterator last)
{
    if (std::next(first) == last || m_dc == nullptr) {
        return (*first)->getHeight();
    }
    const KeptRun& run = keepRun(m_drawnRun, first, last, false);
    const wxFont font = styledFont((*first)->getStyle());
    if (m_monospace) {
        m_dc->SetFont(font);
        return m_dc->GetCharHeight();
    }
    return EditorTextSizes::getTextExtent(*m_dc, font, run.text).y;
}

// A run is a row of plain tokens of one style; tabs, timestamps and speakers each stand alone. Two
// bold tokens, a tab and another bold token give three runs. `first` must not be `last`.
StyledText::Iterator StyledText::runEnd(Iterator first, Iterator last)
{
    const auto plain = [](const StyledToken& token) {
        return !token.isTab() && !token.hasTimeStamp() && !token.hasPerson();
    };
    Iterator end = std::next(first);
    if (!plain(**first)) {
        return end;
    }
    while (end != last && (*end)->getStyle() == (*first)->getStyle() && plain(**end)) {
        ++end;
    }
    return end;
}

int StyledText::Line::pieceEnd(Iterator token) const
{
    // `last` lies one past the line's last token, and that token may continue on the next line, so
    // it ends at `lastEnd` and not at its own length.
    return std::next(token) == last ? lastEnd : (*token)->getRealCharCount();
}

StyledText::IteratorPair StyledText::getLineAsIteratorPair(int maxWidth, wxSize& size)
{
    // Without a measure lines break between words alone, and a word wider than the line is taken
    // whole.
    const Line line = takeLine(maxWidth, size, nullptr);
    return {line.first, line.last};
}

StyledText::Line StyledText::nextLine(int maxWidth, wxSize& size, LineMeasure& measure)
{
    return takeLine(maxWidth, size, &measure);
}

// Fills one line word by word from the cursor and leaves the cursor where the next line begins,
// `m_cursorInner` characters into its token. `size.x` is set to the line's width, while `size.y`
// is just raised, so the caller chooses its starting value. At the end of the text the line comes
// back empty, with equal iterators.
StyledText::Line StyledText::takeLine(int maxWidth, wxSize& size, LineMeasure* measure)
{
    Line line{m_cursor, m_cursorInner, m_cursor, 0};
    int x = 0;
    bool empty = true;
    while (m_cursor != m_tokens.end()) {
        const Iterator wordFirst = m_cursor;
        const int wordInner = m_cursorInner;
        Iterator wordLast = wordFirst;
        int width = 0;
        int height = 0;
        for (bool end = false; !end && wordLast != m_tokens.end(); ++wordLast) {
            const StyledToken& token = **wordLast;
            end = token.isWordEnd();
            // A lone tab ends its word (it is a delimiter): it reaches the next tab stop.
            if (token.isTab() && (end || std::next(wordLast) == m_tokens.end())) {
                // The division rounds down to the last stop and one stop is added. With stops
                // every 40 and the pen at 50 the word reaches 80; a pen exactly on 40 moves to 80
                // as well. `x` is taken off because `width` counts from the start of the word.
                width = (x + width) / StyledToken::TAB_STOP * StyledToken::TAB_STOP - x +
                        StyledToken::TAB_STOP;
            } else if (wordLast == wordFirst && wordInner > 0) {
                // The line before ended inside this token, so just the rest of it counts.
                width += measure != nullptr
                             ? measure->advance(token, wordInner, token.getRealCharCount())
                             : token.getWidth() - token.getKerning();
            } else {
                width += token.getWidth() - token.getKerning();
            }
            height = std::max(height, token.getHeight());
        }
        // Widths of single tokens do not add up to the width of their joined text, so a word of
        // several tokens is corrected here.
        if (measure != nullptr && std::next(wordFirst) != wordLast) {
            width += joinedRunsCorrection(wordFirst, wordInner, wordLast, *measure, height);
        }
        size.y = std::max(size.y, height);
        if (x + width > maxWidth) {
            Iterator cut;
            int at = 0;
            int advance = 0;
            if (measure != nullptr && findWordBreak(wordFirst, wordInner, wordLast, maxWidth - x,
                                                    empty, *measure, cut, at, advance)) {
                x += advance;
                if (at == 0) {
                    // The break falls between two tokens of the word.
                    line.last = cut;
                    line.lastEnd = (*std::prev(cut))->getRealCharCount();
                } else {
                    // The cut token belongs to both lines. If 10 characters are cut after 4, this
                    // line ends with `lastEnd` 4 and the next starts at the same token with
                    // `m_cursorInner` 4.
                    line.last = std::next(cut);
                    line.lastEnd = at;
                }
                m_cursor = cut;
                m_cursorInner = at;
                break;
            }
            // The word waits for the next line, with the cursor still in front of it. On an empty
            // line it is taken although it is too wide; otherwise the cursor would never move and
            // a caller looping over lines would not finish.
            if (!empty) {
                break;
            }
        }
        x += width;
        empty = false;
        m_cursor = wordLast;
        m_cursorInner = 0;
        line.last = wordLast;
        line.lastEnd = (*std::prev(wordLast))->getRealCharCount();
    }
    size.x = x;
    return line;
}

// Returns what to add to the sum of the token widths to get the width of the word as drawn, and
// raises `height` to that of the joined runs. Two tokens of 10 and 12 whose joined text is 21 wide
// give -1.
int StyledText::joinedRunsCorrection(Iterator first, int inner, Iterator last, LineMeasure& measure,
                                     int& height)
{
    int correction = 0;
    for (Iterator run = first; run != last;) {
        const Iterator runLast = runEnd(run, last);
        if (std::next(run) != runLast) {
            // Tokens of one style that colours cut apart: as wide as their text together.
            int length = 0;
            for (Iterator it = run; it != runLast; ++it) {
                const StyledToken& token = **it;
                length += token.getRealCharCount();
                // Has to take off exactly what `takeLine` added for this token, including the case
                // of a token begun on the line before.
                correction -= it == first && inner > 0
                                  ? measure.advance(token, inner, token.getRealCharCount())
                                  : token.getWidth() - token.getKerning();
            }
            correction += measure.advance(run, runLast, run == first ? inner : 0, length);
            // The letters of several fonts in one run stand on one baseline, with the lowest
            // descent below it: as high as the text together, higher than its parts apart.
            height = std::max(height, measure.height(run, runLast));
        } else if ((*run)->isTab()) {
            // A tab reaches the stop after what comes before it: nothing is moved there.
            return 0;
        }
        run = runLast;
    }
    return correction;
}

// Looks for the last place where the word can be cut so that its front part fits into `room`.
// Breaks between characters of scripts without spaces come first; on an empty line any border
// between grapheme clusters will do. On success `token` and `at` name the first character of the
// next line and `advance` is the width before it. False leaves the decision to `takeLine`.
bool StyledText::findWordBreak(Iterator first, int inner, Iterator last, int room, bool lineEmpty,
                               LineMeasure& measure, Iterator& token, int& at, int& advance) const
{
    if (!lineEmpty) {
        // Only a script written without spaces breaks a word that a line holding words before
        // it cannot take whole.
        bool breakable = false;
        for (Iterator it = first; it != last && !breakable; ++it) {
            const wxString& text = (*it)->getText();
            for (auto c = text.begin() + (it == first ? inner : 0); c != text.end(); ++c) {
                if (LineBreaks::writtenWithoutSpaces(static_cast<wchar_t>((*c).GetValue()))) {
                    breakable = true;
                    break;
                }
            }
        }
        if (!breakable) {
            return false;
        }
    }
    // The word's characters as far as they fit, and a few after them for the break rules.
    constexpr int LOOK_AHEAD = 8;
    std::wstring characters;
    int fitting = 0;
    int total = 0;
    int x = 0;
    bool exceeded = false;
    for (Iterator run = first; run != last;) {
        // Each run of one style as one text, so that colours cut into it move no break.
        const Iterator runLast = runEnd(run, last);
        const int from = run == first ? inner : 0;
        int length = 0;
        for (Iterator it = run; it != runLast; ++it) {
            length += (*it)->getRealCharCount();
        }
        // Counted for the runs skipped below too: the full length is needed to tell a break inside
        // the word from its end.
        total += length - from;
        if (exceeded && static_cast<int>(characters.size()) >= fitting + LOOK_AHEAD) {
            run = runLast;
            continue;
        }
        // Widths are counted from the start of the run, so the part already on the line before is
        // taken off. With widths 8, 16 and 24 and one character gone, the second character reaches
        // 16 - 8 = 8.
        const int base = measure.advanceTo(run, runLast, from);
        int k = 0;
        for (Iterator it = run; it != runLast; ++it) {
            const wxString& text = (*it)->getText();
            for (auto c = text.begin(); c != text.end(); ++c) {
                if (++k <= from) {
                    continue;
                }
                if (exceeded && static_cast<int>(characters.size()) >= fitting + LOOK_AHEAD) {
                    break;
                }
                const int reach = x + measure.advanceTo(run, runLast, k) - base;
                characters.push_back(static_cast<wchar_t>((*c).GetValue()));
                // Once a character is over the edge no later one counts as fitting, so `fitting`
                // is the length of an unbroken front part.
                if (!exceeded && reach <= room) {
                    fitting = static_cast<int>(characters.size());
                } else {
                    exceeded = true;
                }
            }
        }
        x += measure.advanceTo(run, runLast, length) - base;
        run = runLast;
    }
    // The partial extents tell about where a part ends; the part as it is drawn must fit, or
    // the break before it is taken.
    const auto fits = [&](const std::vector<int>& breaks) {
        // Goes from the last break to the first, so the longest part that fits wins. Breaks are
        // character counts from where the word begins on this line; one at `total` would leave
        // nothing for the next line.
        for (auto b = breaks.rbegin(); b != breaks.rend(); ++b) {
            if (*b > fitting || *b >= total) {
                continue;
            }
            if (placeOfBreak(first, inner, last, *b, token, at)) {
                advance = partAdvance(first, inner, token, at, measure);
                if (advance <= room) {
                    return true;
                }
            }
        }
        return false;
    };
    std::vector<int> breaks;
    if (LineBreaks::anyWrittenWithoutSpaces(characters)) {
        LineBreaks::scriptBreaks(characters, breaks);
        if (fits(breaks)) {
            return true;
        }
    }
    // A line that already holds words is not filled up with part of an ordinary word; the word
    // moves to the next line.
    if (!lineEmpty) {
        return false;
    }
    LineBreaks::graphemeBreaks(characters, breaks);
    if (fits(breaks)) {
        return true;
    }
    // Not even one cluster fits: it stands alone on its line.
    if (breaks.empty() || breaks.front() >= total ||
        !placeOfBreak(first, inner, last, breaks.front(), token, at)) {
        return false;
    }
    // `advance` may be larger than `room` here; the line then sticks out, but the text still moves
    // forward.
    advance = partAdvance(first, inner, token, at, measure);
    return true;
}

// Turns a count of characters into a token and a place in it. With `inner` 2 and tokens of 5 and 4
// characters, a count of 1 is place 3 of the first token, 3 is place 0 of the second, and 4 is
// place 1 of the second. A break at the end of the word returns false, as `token` would then lie
// outside it.
bool StyledText::placeOfBreak(Iterator first, int inner, Iterator last, int chosen, Iterator& token,
                              int& at)
{
    int left = chosen;
    for (Iterator it = first; it != last; ++it) {
        const int from = it == first ? inner : 0;
        const int piece = (*it)->getRealCharCount() - from;
        if (left < piece) {
            token = it;
            at = from + left;
            return true;
        }
        left -= piece;
        if (left == 0) {
            token = std::next(it);
            at = 0;
            return token != last;
        }
    }
    return false;
}

// Width of the word's part before the break, measured as drawn. `token` itself is included in the
// walk even when `at` is 0; it then adds no characters. It must be a real token, which
// `placeOfBreak` makes sure of by returning true.
int StyledText::partAdvance(Iterator first, int inner, Iterator token, int at, LineMeasure& measure)
{
    // Each run of one style as one text, up to `at` characters of `token`.
    const Iterator stop = std::next(token);
    int advance = 0;
    for (Iterator run = first; run != stop;) {
        const Iterator runLast = runEnd(run, stop);
        int upTo = 0;
        for (Iterator it = run; it != runLast; ++it) {
            upTo += it == token ? at : (*it)->getRealCharCount();
        }
        advance += measure.advance(run, runLast, run == first ? inner : 0, upTo);
        run = runLast;
    }
    return advance;
}

// Returns the count of document characters and sets `display` to the count of characters shown. A
// speaker counts as at least one shown character and an empty timestamp as
// `EMPTY_TIMESTAMP_DISPLAY`, so neither disappears from the count.
int StyledText::getCharCountForTokens(Iterator first, Iterator last, int& display)
{
    int count = 0;
    display = 0;
    for (auto it = first; it != last; ++it) {
        StyledToken& token = **it;
        count += token.getRealCharCount();
        if (token.hasTimeStamp()) {
            const int shown = static_cast<int>(
                static_cast<TimestampToken&>(token).getTimestamp().getRenderString().length());
            display += shown == 0 ? EMPTY_TIMESTAMP_DISPLAY : shown;
        } else if (token.hasPerson()) {
            const int shown =
                static_cast<int>(static_cast<PersonToken&>(token).getDisplayString().length());
            display += std::max(1, shown);
        } else {
            display += token.getVisibleCharCount();
        }
    }
    return count;
}

// Wraps the words at `width` displayed characters and returns where the line holding `position`
// starts, counted in displayed characters. `position` comes in as document characters and is
// changed to displayed ones. With width 10, two plain words of 6 and position 8, the second word
// opens a new line and the result is 6. A position past the end gives the last line. The cursor is
// moved.
int StyledText::getInnerLineStartForInnerPos(int& position, int width)
{
    rewind();
    int lineStart = 0;
    int lineLength = 0;
    while (hasMoreTokens()) {
        const IteratorPair word = getNextWordAsIteratorPair();
        int shown = 0;
        const int count = getCharCountForTokens(word.first, word.second, shown);
        // Each word up to the one sought shifts the position by what it shows beyond its document
        // characters: a mark of 1 character shown as 12 adds 11.
        position += shown - count;
        if (lineLength + shown > width) {
            lineStart += lineLength;
            lineLength = shown;
        } else {
            lineLength += shown;
        }
        if (position < lineStart + lineLength) {
            return lineStart;
        }
    }
    return lineStart;
}

// A caret on a border belongs to the token that begins there: with tokens of 3 and 2 characters,
// position 3 gives the second token and `start` 3. Position 5, past the end, gives the last token,
// also with `start` 3. For an empty text the result is null and `start` is not set.
StyledToken::Ptr StyledText::getTokenOnCaret(int position, int& start)
{
    if (m_tokens.empty()) {
        return nullptr;
    }
    int s = 0;
    for (const StyledToken::Ptr& token : m_tokens) {
        const int e = s + token->getRealCharCount();
        if (s <= position && position < e) {
            start = s;
            return token;
        }
        s = e;
    }
    start = s - m_tokens.back()->getRealCharCount();
    return m_tokens.back();
}

void StyledText::clearCache()
{
    for (const StyledToken::Ptr& token : m_tokens) {
        // Sizes and kerning stay, so lines can still be laid out without measuring again. Copies
        // of this text share the tokens and lose their caches too.
        token->setCache(nullptr);
    }
}

bool StyledText::operator==(const StyledText& other) const
{
    // Compares the tokens behind the pointers, and lists of different length are unequal. The same
    // characters cut into other tokens are unequal too; font and zoom play no part.
    return std::equal(
        m_tokens.begin(), m_tokens.end(), other.m_tokens.begin(), other.m_tokens.end(),
        [](const StyledToken::Ptr& a, const StyledToken::Ptr& b) { return *a == *b; });
}

void StyledText::print() const
{
    for (const StyledToken::Ptr& token : m_tokens) {
        std::printf("TOKEN %ls\t", token->getText().wc_str());
        for (const wxColour& c : token->getUlClrs()) {
            std::printf("(%d %d %d) ", channel(c, &wxColour::Red), channel(c, &wxColour::Green),
                        channel(c, &wxColour::Blue));
        }
        std::printf("\n");
    }
}

// `n` counts tokens, not characters. A number past the end stops at the end, and 0 or less stays
// at the front.
void StyledText::seekTo(int n)
{
    rewind();
    for (int i = 0; i < n && m_cursor != m_tokens.end(); ++i) {
        ++m_cursor;
    }
}
