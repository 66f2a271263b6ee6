#pragma once

#include "gui/editor/StyledToken.h"
#include "utils/Range.h"

#include <wx/colour.h>
#include <wx/font.h>

#include <cstdint>
#include <utility>
#include <vector>

class Document;
class Text;
class wxDC;
class wxFont;

/// The colours `StyledText::addStyle` applies: a null colour leaves the token's colour as it is,
/// a null underline colour adds no underline.
struct clrStyle {
    wxColour bgColour;
    wxColour textColour;
    wxColour ulColour;
};

class StyledText;

/// One styling of `StyleSteps` with the coding underline row it takes (10: none).
struct PlacedStyle {
    int from;
    int to;
    Style style;
    clrStyle colours;
    int row;
    bool operator==(const PlacedStyle& other) const;
};

/// Gives each of `stylings` (in the order they are put on) the underline row `addStyle` gives
/// it: the lowest row no earlier underline over any of its characters took; 10 without one.
void placeUnderlineRows(std::vector<PlacedStyle>& stylings);

/// Stylings for `StyledText::addStyle`, kept in their order to be put on a text later, and
/// compared through a fingerprint. Main thread only.
class StyleSteps {
public:
    void addStyle(int start, int length, Style style, const clrStyle& colours);
    /// Puts every styling on `text` in the order they came.
    void applyTo(StyledText& text) const;
    /// The stylings of at least one character, in their order, each with the underline row
    /// `StyledText::addStyle` gives it on any text: the lowest row no earlier underline over
    /// any of its characters took.
    std::vector<PlacedStyle> placed() const;
    /// `seed` combined with every styling in order: equal stylings give equal fingerprints,
    /// different ones different fingerprints but by a chance of one in 2^64. Never 0.
    std::uint64_t fingerprint(std::uint64_t seed) const;
    bool empty() const { return m_steps.empty(); }

private:
    struct Step {
        int start;
        int length;
        Style style;
        clrStyle colours;
    };
    std::vector<Step> m_steps;
};

/// Mixes `value` into `hash` for fingerprints of what a text is built from.
std::uint64_t mixFingerprint(std::uint64_t hash, std::uint64_t value);

/// The tokenised, styled and measured text of one document range, as one editor block shows
/// it. Inner positions count characters from the range start. Built from the document, then
/// styled range by range (`addStyle`), measured (`setContent`) and walked word by word and line
/// by line through a cursor. Copies share their token objects. Main thread only.
class StyledText {
public:
    using TokenList = StyledToken::List;
    using Iterator = TokenList::iterator;
    using IteratorPair = std::pair<Iterator, Iterator>;

    /// What a line is measured with when it may break inside a word: the context, the zoomed
    /// base font (each token's style is put on a copy of it) and the mode. Keeps the partial
    /// widths of the token asked last, so a long word is measured once for all its lines.
    class LineMeasure {
    public:
        LineMeasure(wxDC* dc, const wxFont& zoomedFont, bool monospace);
        /// About how far the first `n` characters of `token` move the pen, from the context's
        /// partial extents of the whole token (which drift from the extents of its parts over a
        /// long token): to find where a line may end, not to place anything.
        int advanceTo(const StyledToken& token, int n);
        /// How far the characters [from, to) of `token` move the pen when they are drawn as a
        /// part of their own: all of them, its width less its kerning; a part, its extent (less
        /// the kerning when it ends the token).
        int advance(const StyledToken& token, int from, int to);
        /// How far below its top the baseline of `text` (the characters of `token` drawn, all
        /// or a part) lies in the token's style: the font's ascent for characters of the first
        /// Latin blocks, timestamps and speakers, else the highest ascent of the fonts that draw
        /// it (other scripts, emoji).
        double ascent(const StyledToken& token, const wxString& text);
        /// The same two for a run of a word's tokens in one style, [first, last), as one text:
        /// the colours that cut a word into tokens (a selection, a coding, a search hit) change
        /// nothing of where its lines break. A run of one token is that token.
        int advanceTo(Iterator first, Iterator last, int n);
        int advance(Iterator first, Iterator last, int from, int to);
        /// The height of the run's text as one: the highest ascent and descent of its fonts.
        int height(Iterator first, Iterator last);

    private:
        const wxFont& styledFont(Style style);
        /// A run of several tokens asked for: its first and last token, its style, its text
        /// and (for `advanceTo`) the partial widths of that.
        struct KeptRun {
            const StyledToken* first = nullptr;
            const StyledToken* last = nullptr;
            int style = -1;
            wxString text;
            std::vector<int> widths;
        };
        /// Makes [first, last) the run `kept` holds, with its partial widths when `withWidths`.
        const KeptRun& keepRun(KeptRun& kept, Iterator first, Iterator last, bool withWidths);

        wxDC* m_dc;
        wxFont m_base;
        bool m_monospace;
        wxFont m_styled;
        int m_styledBits = -1;
        const StyledToken* m_token = nullptr;
        std::vector<int> m_widths;
        /// The runs asked last: for their partial widths and for their parts' extents (a line
        /// breaking inside a long run asks both for each line).
        KeptRun m_measuredRun;
        KeptRun m_drawnRun;
        int m_fontAscentBits = -1;
        double m_fontAscent = 0;
    };

    /// One laid-out line: the tokens [first, last), of which the first may begin and the last
    /// may end inside the token when the line breaks inside a word.
    struct Line {
        Iterator first;
        /// Characters of `first` on the lines before.
        int firstInner = 0;
        Iterator last;
        /// Characters of the line's last token on this line: its length unless the next line
        /// goes on inside it.
        int lastEnd = 0;
        /// The characters of `token` (one of [first, last)) on this line.
        int pieceStart(Iterator token) const { return token == first ? firstInner : 0; }
        int pieceEnd(Iterator token) const;
    };

    /// Empty, no font, zoom 1.0, proportional.
    StyledText();
    /// The tokens of `range` of `document`: in a transcript the timestamp and speaker
    /// placeholders become timestamp and speaker tokens. `font` (not owned) is the unzoomed
    /// base font. A speaker placeholder whose document is no longer held by a shared pointer
    /// becomes a speaker without person ("?: ") and is logged once; construction never throws
    /// for it. The cursor is at the first token.
    StyledText(Document* document, const Range& range, wxFont* font, bool monospace, double zoom);
    /// The tokens of `characters`, as the constructor above builds those of a range: they are
    /// the document's from `position` on, except `typedLength` characters at `typedAt` that are
    /// not in it (yet). Placeholders among the document's characters become timestamp and
    /// speaker tokens from their document positions; typed ones stay plain.
    StyledText(Document* document, const wxString& characters, int position, int typedAt,
               int typedLength, wxFont* font, bool monospace, double zoom);
    /// Shares the token objects; the copy's cursor is at its first token.
    StyledText(const StyledText& other);
    StyledText& operator=(const StyledText& other);
    /// Takes the token objects over; `other` is left empty. The cursor is at the first token.
    StyledText(StyledText&& other) noexcept;
    StyledText& operator=(StyledText&& other) noexcept;

    /// Applies style bits and colours to exactly [start, start + length), splitting tokens at
    /// its ends. A coding underline takes the row of `getFreeUlLine`; row 10 stores none.
    void addStyle(int start, int length, Style style, const clrStyle& colours);
    /// `addStyle` with the underline in `row` (10: none), found beforehand for the whole text.
    void addStyleInRow(int start, int length, Style style, const clrStyle& colours, int row);
    /// Puts `text`, typed at the inner position `offset` and not yet in the document, into the
    /// tokens as the document will show it once written: split into tokens as the document's
    /// text is, styled as the characters beside it (`StyledToken::typedBeside`) plus the style
    /// bits `extraStyle`; a token holding `offset` is cut there. The new tokens are unmeasured;
    /// the cursor is at the first token.
    void insertTyped(int offset, const wxString& text, int extraStyle);
    /// The lowest underline row (0 to 9) free in every token overlapping [start, start +
    /// length); 10 when every row is taken somewhere; 0 for a zero length.
    int getFreeUlLine(int start, int length) const;

    /// Takes over the tokens of `fresh` and measures them with `dc`, reusing the sizes and
    /// kerning of this text's tokens where text and style match (colours do not matter).
    /// A change of zoom, font or monospace drops every old measurement. `withCache` asks for
    /// token bitmaps. Afterwards the cursor is at the first token.
    void setContent(wxDC* dc, StyledText& fresh, bool withCache);
    /// `setContent` of a text no longer needed: its token list is taken over, not copied.
    void setContent(wxDC* dc, StyledText&& fresh, bool withCache);
    /// Whether the last `setContent` took tokens equal to those it replaced (text, style and
    /// colours), one for one and in order, each with the measurements of the one it replaced.
    bool tookEqualTokens() const { return m_tookEqualTokens; }
    /// Replaces the tokens from `first` (one of this text's) to the end with those of `fresh`
    /// (same zoom, font and mode), measured with `dc` reusing the sizes of the replaced tokens;
    /// the tokens before `first` keep their measurements, kerning included, so `first` must
    /// follow a word end. Answers the first of the new tokens (the end when there are none);
    /// the cursor is at the first token.
    Iterator replaceTokensFrom(Iterator first, wxDC* dc, StyledText&& fresh);
    /// Replaces the tokens [first, last) with those of `fresh` (same zoom, font and mode),
    /// measured with `dc` reusing the sizes of the replaced tokens; the last new one is kerned
    /// against `last`. `first` must follow a word end. Answers the first of the new tokens
    /// (`last` when there are none); the cursor is at the first token.
    Iterator replaceTokens(Iterator first, Iterator last, wxDC* dc, StyledText&& fresh);
    /// Copies sizes and bitmaps from the first matching token of `other` (same zoom and font).
    void reuseContentFrom(const StyledText& other);
    /// Re-reads every timestamp token from `transcript` (`position`: the document position of
    /// the first token) and re-measures the changed ones.
    void refreshTimestamps(wxDC* dc, Text* transcript, int position);
    /// Re-reads every speaker token from `transcript` (`position`: the document position of the
    /// first token, the range start) and re-measures it.
    void refreshPersons(wxDC* dc, Text* transcript, int position);

    double getZoom() const { return m_zoom; }
    wxFont* getFont() const { return m_font; }
    bool isMonospace() const { return m_monospace; }
    /// Sets the point size of `font` to its size times the zoom (truncated) and selects it.
    void adaptZoomToDC(wxDC* dc, wxFont& font) const;
    bool empty() const { return m_tokens.empty(); }
    int getLength() const;
    wxString getText() const;
    /// The tokens to change in place; forgets where the last styling stopped.
    TokenList& getTokens()
    {
        forgetStylingPlace();
        return m_tokens;
    }
    const TokenList& getTokens() const { return m_tokens; }

    bool hasMoreTokens() const { return m_cursor != m_tokens.end(); }
    /// The token at the cursor (null at the end); the cursor moves on.
    StyledToken::Ptr getNextToken();
    /// The tokens up to and including the next word end (or the last token).
    std::vector<StyledToken::Ptr> getNextWord();
    IteratorPair getNextWordAsIteratorPair();
    /// The next line of at most `maxWidth` pixels from the cursor (a wider word stands alone).
    /// The height of `size` grows to the tallest word taken or refused; its width becomes the
    /// line's width.
    IteratorPair getLineAsIteratorPair(int maxWidth, wxSize& size);
    /// The next line as above, measured with `measure`: a word that does not fit breaks where
    /// a script written without spaces allows it, and a word wider than the line alone breaks
    /// between two of its characters (grapheme clusters) as the last resort. The line then ends
    /// inside a token, and the cursor stays in that token.
    Line nextLine(int maxWidth, wxSize& size, LineMeasure& measure);
    /// The character count of [first, last); `display` receives the count as shown (timestamp
    /// texts, 12 for an empty one; speaker names with ": ", at least 1).
    int getCharCountForTokens(Iterator first, Iterator last, int& display);
    /// From the first token: the start of the wrapped line of `width` display characters that
    /// holds `position`; `position` is converted to display characters on the way.
    int getInnerLineStartForInnerPos(int& position, int width);
    /// The token holding `position` and its inner start; the last token for a position outside
    /// the text; null for an empty text.
    StyledToken::Ptr getTokenOnCaret(int position, int& start);
    /// Drops every token bitmap.
    void clearCache();
    /// Token by token equality (timestamps and speakers compare as their placeholders).
    bool operator==(const StyledText& other) const;
    /// Writes the tokens to standard output.
    void print() const;
    /// Moves the cursor `n` tokens on from the first token.
    void seekTo(int n);
    /// Puts the cursor at the first token.
    void rewind()
    {
        m_cursor = m_tokens.begin();
        m_cursorInner = 0;
    }
    /// Puts the cursor at `token`, one of this text's, after its first `inner` characters.
    void seek(Iterator token, int inner = 0)
    {
        m_cursor = token;
        m_cursorInner = inner;
    }
    /// The token at the cursor and the characters of it that lines before took.
    Iterator cursorToken() const { return m_cursor; }
    int cursorInner() const { return m_cursorInner; }

private:
    /// The token holding `position` or an earlier one, and its inner start in `tokenStart`:
    /// walked from the place the last styling stopped when that lies at or before `position`,
    /// else from the first token, so that a run of stylings in text order walks the tokens
    /// once instead of once per styling.
    Iterator tokenNear(int position, int& tokenStart);
    TokenList::const_iterator tokenNear(int position, int& tokenStart) const;
    void rememberStylingPlace(Iterator token, int tokenStart);
    void forgetStylingPlace() { m_stylingPlaceStart = -1; }

    /// The line of `nextLine`; without `measure` no word breaks.
    Line takeLine(int maxWidth, wxSize& size, LineMeasure* measure);
    /// The place inside the word [first, last) (from `inner` characters of `first` on) where
    /// the line ends: a break of a script written without spaces whose part fits `room`, else
    /// on an empty line the last grapheme boundary that fits (at least one cluster). False when
    /// the word goes whole to the next line, or stays whole on an empty one. `advance` receives
    /// how far the part taken moves the pen.
    bool findWordBreak(Iterator first, int inner, Iterator last, int room, bool lineEmpty,
                       LineMeasure& measure, Iterator& token, int& at, int& advance) const;
    /// The token and place `chosen` characters into the word from `inner` characters of
    /// `first` on; a place at a token's start is that token at 0. False at the word's end.
    static bool placeOfBreak(Iterator first, int inner, Iterator last, int chosen, Iterator& token,
                             int& at);
    /// How far the word's part from `inner` characters of `first` up to `at` characters of
    /// `token` moves the pen, each run of one style measured as one text.
    static int partAdvance(Iterator first, int inner, Iterator token, int at, LineMeasure& measure);
    /// How much wider the word [first, last) (from `inner` characters of `first` on) is than
    /// the sum of its tokens' widths, its runs of one style measured as one text each; `height`
    /// grows to the height of each such run.
    static int joinedRunsCorrection(Iterator first, int inner, Iterator last, LineMeasure& measure,
                                    int& height);
    /// The end of the run of tokens in one style from `first` on, inside [first, last): the
    /// plain tokens that follow with its style; a tab, timestamp or speaker token alone.
    static Iterator runEnd(Iterator first, Iterator last);
    /// Builds the tokens of `characters` (see the constructors).
    void build(Document* document, const wxString& characters, int position, int typedAt,
               int typedLength);

    /// The measuring of `setContent`; false when nothing could be measured and the tokens stay.
    bool measureTokensOf(wxDC* dc, StyledText& fresh, bool withCache);
    void measureFresh(wxDC* dc, wxFont& working, StyledToken& token, const StyledToken* next,
                      bool withCache);
    /// The working font of a measuring pass: the base font at the zoomed size, selected in `dc`.
    wxFont zoomedFont(wxDC* dc) const;

    wxFont* m_font = nullptr;
    TokenList m_tokens;
    Iterator m_cursor;
    /// Characters of the cursor's token that lines before took.
    int m_cursorInner = 0;
    /// A token and its inner start where the last styling stopped; unknown while the start is
    /// negative. Splitting tokens after it moves neither.
    Iterator m_stylingPlace;
    int m_stylingPlaceStart = -1;
    double m_zoom = 1.0;
    bool m_monospace = false;
    bool m_tookEqualTokens = false;
};
