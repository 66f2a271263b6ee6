// The read-only word, paragraph and search queries of Document.
#include "data/Document.h"
#include "data/DocumentWordSteps.h"

#include "data/FixedWidthLines.h"
#include "data/Graphemes.h"
#include "utils/CharacterScan.h"
#include "utils/DefinitionRegexes.h"
#include "utils/Definitions.h"
#include "utils/LogManager.h"

#include <boost/regex.hpp>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <locale>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

UChar32 cp(wchar_t c)
{
    return static_cast<UChar32>(c);
}

/// The character classes the word queries ask of every character they pass.
enum CharClass : std::uint8_t {
    ALNUM = 1,
    PUNCT = 2,
    SPACE = 4,
    IGNORABLE = 8,
    /// Visible, and neither a letter nor a digit.
    OTHER_GRAPH = 16,
    /// Joins the character before it into one that the user sees (a combining mark, a joiner, a
    /// variation selector): it never begins a cluster, except after a control character.
    FOLLOWER = 32,
};

std::uint8_t classesFromIcu(wchar_t c)
{
    const UChar32 code = cp(c);
    std::uint8_t classes = 0;
    if (u_isalnum(code) != 0) {
        classes |= ALNUM;
    } else if (u_isgraph(code) != 0) {
        classes |= OTHER_GRAPH;
    }
    if (u_ispunct(code) != 0) {
        classes |= PUNCT;
    }
    if (u_isspace(code) != 0) {
        classes |= SPACE;
    }
    if (u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0) {
        classes |= IGNORABLE;
    }
    switch (u_getIntPropertyValue(code, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_EXTEND:
    case U_GCB_SPACING_MARK:
    case U_GCB_ZWJ:
        classes |= FOLLOWER;
        break;
    default:
        break;
    }
    return classes;
}

/// The classes of the Basic Multilingual Plane, read from ICU once, since a search widens
/// hundreds of thousands of hits word by word.
const std::uint8_t* planeClasses()
{
    static const std::vector<std::uint8_t> plane = [] {
        std::vector<std::uint8_t> classes(0x10000);
        for (std::size_t code = 0; code < classes.size(); ++code) {
            classes[code] = classesFromIcu(static_cast<wchar_t>(code));
        }
        return classes;
    }();
    return plane.data();
}

/// The classes of characters beyond the plane, asked of ICU once per character while it stays
/// in this small cache (the emoji and symbols of a text recur).
std::uint8_t astralClasses(wchar_t c)
{
    struct Entry {
        wchar_t character = 0;
        std::uint8_t classes = 0;
    };
    thread_local std::array<Entry, 64> cache{};
    Entry& entry = cache[static_cast<std::size_t>(c) % cache.size()];
    if (entry.character != c) {
        entry = Entry{c, classesFromIcu(c)};
    }
    return entry.classes;
}

/// The classes of a character: from the table in the plane, cached beyond it.
inline std::uint8_t classesOf(const std::uint8_t* plane, wchar_t c)
{
    return c >= 0 && c < 0x10000 ? plane[c] : astralClasses(c);
}

std::uint8_t classesOf(wchar_t c)
{
    return classesOf(planeClasses(), c);
}

bool isAlnum(wchar_t c)
{
    return (classesOf(c) & ALNUM) != 0;
}

bool isSpace(wchar_t c)
{
    return (classesOf(c) & SPACE) != 0;
}

}  // namespace

bool Document::isUnicodeWhitespace(int pos) const
{
    if (pos < 0 || pos >= getContentLength()) {
        return false;
    }
    const wchar_t c = getContent()[pos];
    return u_isUWhiteSpace(cp(c)) != 0 || c == L'\n' || c == PAR_CHAR;
}

bool Document::isUnicodePunctuation(int pos) const
{
    return pos >= 0 && pos < getContentLength() && u_ispunct(cp(getContent()[pos])) != 0;
}

bool Document::isInvisiblePosition(int pos) const
{
    return pos < 0 || pos >= getContentLength() || u_isUWhiteSpace(cp(getContent()[pos])) != 0;
}

bool Document::isInvisibleRange(const Range& range) const
{
    const int from = std::max(range.getStart(), 0);
    const int to = std::min(range.getEnd(), getContentLength());
    for (int pos = from; pos < to; ++pos) {
        if (u_isUWhiteSpace(cp(getContent()[pos])) == 0) {
            return false;
        }
    }
    return true;
}

bool Document::isParSign(int pos) const
{
    return pos >= 0 && pos < getContentLength() && getContent()[pos] == PAR_CHAR;
}

namespace {

/// The one class that decides which characters join a word starting from a character of
/// `classes`.
std::uint8_t runClassOf(std::uint8_t classes)
{
    if ((classes & ALNUM) != 0) {
        return ALNUM;
    }
    if ((classes & PUNCT) != 0) {
        return PUNCT;
    }
    if ((classes & SPACE) != 0) {
        return SPACE;
    }
    return OTHER_GRAPH;
}

/// The word around `pos`: the run of characters of the class of the one at `pos` (ignorable
/// ones join any word; timestamps join letters and digits), as its start and exclusive end. A
/// character the user sees as one with others (a letter and its combining marks, an emoji
/// sequence) takes the class of its cluster's first character and is never cut: a word begins
/// and ends between clusters. Without `withEnd` only its start is searched and the end is left
/// as it was. Outside the content both are 0.
inline void wordBounds(const std::uint8_t* plane, const wchar_t* content, int length, int pos,
                       bool withEnd, int& start, int& end)
{
    if (pos < 0 || pos >= length) {
        start = 0;
        end = 0;
        return;
    }
    const std::wstring_view text(content, static_cast<std::size_t>(length));
    // A mark or joiner is a member of its cluster's word.
    const int base =
        (classesOf(plane, content[pos]) & FOLLOWER) != 0 ? Graphemes::floor(text, pos) : pos;
    int probe = base;
    while (probe < length - 1 && (classesOf(plane, content[probe]) & IGNORABLE) != 0) {
        ++probe;
    }
    const std::uint8_t runClasses =
        IGNORABLE | FOLLOWER | runClassOf(classesOf(plane, content[probe]));
    const bool timestampsJoin = (runClasses & ALNUM) != 0;
    const auto member = [plane, runClasses, timestampsJoin](wchar_t x) {
        return (classesOf(plane, x) & runClasses) != 0 || (timestampsJoin && x == TS_CHAR);
    };
    int first = base - 1;
    while (first >= 0 && member(content[first])) {
        --first;
    }
    start = first + 1;
    if (start < base && !Graphemes::isBoundary(text, start)) {
        // Marks after a character of another word belong to that character's cluster; a
        // character joined to the one before it (after a prepended sign) brings that one along.
        start = (classesOf(plane, content[start]) & FOLLOWER) != 0 ? Graphemes::ceil(text, start)
                                                                   : Graphemes::floor(text, start);
    }
    if (!withEnd) {
        return;
    }
    int last = base + 1;
    while (last < length && content[last] != 0 && member(content[last])) {
        ++last;
    }
    end = Graphemes::ceil(text, last);
}

Range wordAround(const std::wstring& content, int pos, bool withEnd)
{
    int start = 0;
    int end = 0;
    wordBounds(planeClasses(), content.c_str(), static_cast<int>(content.size()), pos, withEnd,
               start, end);
    return withEnd ? Range(start, end - start) : Range(start, 0);
}

int wordStart(const std::wstring& content, int pos)
{
    return wordAround(content, pos, false).getStart();
}

/// The start of the word before the one at `pos`, spaces skipped (as `getWordBefore`).
int wordStartBefore(const std::wstring& content, int pos)
{
    int s = wordStart(content, pos);
    while (s > 0) {
        const int before = wordStart(content, s - 1);
        if (!isSpace(content[before])) {
            return before;
        }
        s = wordStart(content, before);
    }
    return s;
}

int wordStartOnLeft(const std::wstring& content, int pos)
{
    const int s = wordStart(content, pos);
    return s != pos ? s : wordStartBefore(content, pos);
}

}  // namespace

Range Document::getWordRange(int pos) const
{
    return wordAround(getContent(), pos, true);
}

Range Document::getWordBefore(int pos) const
{
    const int s = getWordRange(pos).getStart();
    if (s <= 0) {
        return Range(s, 0);
    }
    const Range w = getWordRange(s - 1);
    if (isSpace(getContent()[w.getStart()])) {
        return getWordBefore(w.getStart());
    }
    return w;
}

Range Document::getWordAfter(int pos) const
{
    const int length = getContentLength();
    if (pos > length) {
        LogManager::getInstance()->log(
            "ERROR: Invalid parameter pos for getWordAfter: " + std::to_string(pos) +
            ". Content length: " + std::to_string(length));
    }
    const Range r = pos == length ? getWordRange(pos - 1) : getWordRange(pos);
    const int e = r.getEnd();
    if (e < length) {
        const Range w = getWordRange(e);
        if (std::iswspace(static_cast<wint_t>(getContent()[w.getStart()]))) {
            return getWordAfter(w.getStart());
        }
        return w;
    }
    return Range(e, 0);
}

int Document::getWordstartOnLeft(int pos) const
{
    return wordStartOnLeft(getContent(), pos);
}

int Document::getAlnumWordstartOnLeft(int pos) const
{
    const std::wstring& content = getContent();
    int start = wordStartOnLeft(content, pos);
    while (start > 0 && !isAlnum(content[start])) {
        start = wordStartOnLeft(content, start);
    }
    return start;
}

int Document::getNextWordBegin(int pos) const
{
    return getWordAfter(pos).getStart();
}

int Document::getNextWordEnd(int pos) const
{
    return getWordAfter(pos).getEnd();
}

int Document::getNextAlnumWordEnd(int pos) const
{
    int end = getWordAfter(pos).getEnd();
    while (end < getContentLength() && isAlnum(getContent()[end])) {
        end = getWordAfter(end).getEnd();
    }
    return end;
}

Range Document::getRangeByWords(const Range& range, int n) const
{
    int b = getWordRange(range.getStart()).getStart();
    int c = getWordRange(range.getLast()).getEnd();
    for (int i = 0; i < n && b > 0; ++i) {
        b = getAlnumWordstartOnLeft(b);
    }
    for (int i = 0; i < n && c < getContentLength(); ++i) {
        c = getNextAlnumWordEnd(c);
    }
    return Range(b, c - b);
}

DocumentWordSteps::DocumentWordSteps(const Document& document)
{
    setDocument(document);
}

void DocumentWordSteps::setDocument(const Document& document)
{
    m_document = &document;
    m_plane = planeClasses();
    m_content = document.getContent().c_str();
    m_length = document.getContentLength();
    m_lastStartPos = -1;
    if (++m_generation == 0) {
        // After four billion documents the old marks would pass for current ones.
        std::fill(m_slots.begin(), m_slots.end(), Slot{});
        m_generation = 1;
    }
    if (m_slots.empty()) {
        m_slots.resize(SLOTS);
    }
}

DocumentWordSteps::Slot* DocumentWordSteps::slot(int pos)
{
    if (pos < 0 || pos > m_length) {
        return nullptr;
    }
    Slot& known = m_slots[static_cast<std::size_t>(pos) & (SLOTS - 1)];
    if (known.generation != m_generation || known.position != pos) {
        known = Slot{m_generation, pos};
    }
    return &known;
}

int DocumentWordSteps::wordStart(int pos)
{
    if (pos != m_lastStartPos) {
        int unused = 0;
        wordBounds(m_plane, m_content, m_length, pos, false, m_lastStart, unused);
        m_lastStartPos = pos;
    }
    return m_lastStart;
}

int DocumentWordSteps::wordEnd(int pos)
{
    int start = 0;
    int end = 0;
    wordBounds(m_plane, m_content, m_length, pos, true, start, end);
    return end;
}

int DocumentWordSteps::wordStartBefore(int pos)
{
    int s = wordStart(pos);
    while (s > 0) {
        const int before = wordStart(s - 1);
        if ((classesOf(m_plane, m_content[before]) & SPACE) == 0) {
            return before;
        }
        s = wordStart(before);
    }
    return s;
}

int DocumentWordSteps::wordStartOnLeft(int pos)
{
    const int s = wordStart(pos);
    return s != pos ? s : wordStartBefore(pos);
}

int DocumentWordSteps::wordAfterEnd(int pos)
{
    // `Document::getWordAfter`, which goes on behind a word of white space.
    for (;;) {
        const int e = wordEnd(pos == m_length ? pos - 1 : pos);
        if (e >= m_length) {
            return e;
        }
        int start = 0;
        int end = 0;
        wordBounds(m_plane, m_content, m_length, e, true, start, end);
        if (!std::iswspace(static_cast<wint_t>(m_content[start]))) {
            return end;
        }
        pos = start;
    }
}

namespace {

/// The ASCII letters and digits, marked for a lookup per character.
constexpr std::array<bool, 0x80> ASCII_ALNUM = [] {
    std::array<bool, 0x80> marks{};
    for (int c = 0; c < 0x80; ++c) {
        marks[static_cast<std::size_t>(c)] =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    return marks;
}();

inline bool isAsciiAlnum(wchar_t c)
{
    return static_cast<std::uint32_t>(c) < 0x80 && ASCII_ALNUM[static_cast<std::size_t>(c)];
}

/// Whether a character is one of ASCII that is no letter or digit: it joins no word of letters
/// (no ASCII character is ignorable or a timestamp).
inline bool endsAsciiWord(wchar_t c)
{
    return static_cast<std::uint32_t>(c) < 0x80 && !ASCII_ALNUM[static_cast<std::size_t>(c)];
}

}  // namespace

int DocumentWordSteps::plainWordStart(int pos) const
{
    // Inside a word of ASCII letters or digits that ASCII or the text's start bounds.
    if (pos < 0 || pos >= m_length || !isAsciiAlnum(m_content[pos])) {
        return -1;
    }
    int first = pos - 1;
    while (first >= 0 && isAsciiAlnum(m_content[first])) {
        --first;
    }
    return first < 0 || endsAsciiWord(m_content[first]) ? first + 1 : -1;
}

int DocumentWordSteps::plainWordEnd(int pos) const
{
    if (pos < 0 || pos >= m_length || !isAsciiAlnum(m_content[pos])) {
        return -1;
    }
    int last = pos + 1;
    while (last < m_length && isAsciiAlnum(m_content[last])) {
        ++last;
    }
    return last == m_length || endsAsciiWord(m_content[last]) ? last : -1;
}

int DocumentWordSteps::plainWordStartOnLeft(int pos) const
{
    // Prose: a word of ASCII letters or digits, one space and the plain word before.
    if (pos < 2 || pos >= m_length || m_content[pos - 1] != L' ' || !isAsciiAlnum(m_content[pos])) {
        return -1;
    }
    return plainWordStart(pos - 2);
}

int DocumentWordSteps::plainNextWordEnd(int pos) const
{
    // Prose: one space behind a word, then a plain word.
    if (pos < 0 || pos >= m_length || m_content[pos] != L' ') {
        return -1;
    }
    return plainWordEnd(pos + 1);
}

int DocumentWordSteps::alnumWordstartOnLeft(int pos)
{
    Slot* known = slot(pos);
    if (known != nullptr && known->hasAlnumStartOnLeft) {
        return known->alnumStartOnLeft;
    }
    int start = plainWordStartOnLeft(pos);
    if (start < 0) {
        start = wordStartOnLeft(pos);
        while (start > 0 && (classesOf(m_plane, m_content[start]) & ALNUM) == 0) {
            start = wordStartOnLeft(start);
        }
    }
    if (known != nullptr) {
        known->alnumStartOnLeft = start;
        known->hasAlnumStartOnLeft = true;
    }
    return start;
}

int DocumentWordSteps::nextAlnumWordEnd(int pos)
{
    Slot* known = slot(pos);
    if (known != nullptr && known->hasNextAlnumEnd) {
        return known->nextAlnumEnd;
    }
    int end = plainNextWordEnd(pos);
    if (end < 0) {
        end = wordAfterEnd(pos);
        while (end < m_length && (classesOf(m_plane, m_content[end]) & ALNUM) != 0) {
            end = wordAfterEnd(end);
        }
    }
    if (known != nullptr) {
        known->nextAlnumEnd = end;
        known->hasNextAlnumEnd = true;
    }
    return end;
}

Range DocumentWordSteps::getRangeByWords(const Range& range, int words)
{
    if (range.getStart() > m_length || range.getLast() > m_length) {
        // Out of the text: the document's own answer, with its log line.
        return m_document->getRangeByWords(range, words);
    }
    const int plainStart = plainWordStart(range.getStart());
    const int plainEnd = plainWordEnd(range.getLast());
    int b = plainStart >= 0 ? plainStart : wordStart(range.getStart());
    int c = plainEnd >= 0 ? plainEnd : wordEnd(range.getLast());
    // The kept steps are read here directly: most steps of a hit were made for the hit before.
    for (int i = 0; i < words && b > 0; ++i) {
        const Slot& known = m_slots[static_cast<std::size_t>(b) & (SLOTS - 1)];
        b = known.generation == m_generation && known.position == b && known.hasAlnumStartOnLeft
                ? known.alnumStartOnLeft
                : alnumWordstartOnLeft(b);
    }
    for (int i = 0; i < words && c < m_length; ++i) {
        const Slot& known = m_slots[static_cast<std::size_t>(c) & (SLOTS - 1)];
        c = known.generation == m_generation && known.position == c && known.hasNextAlnumEnd
                ? known.nextAlnumEnd
                : nextAlnumWordEnd(c);
    }
    return Range(b, c - b);
}

Range Document::getRangeBoundedByCharClass(int pos,
                                           const std::unordered_set<wchar_t>& delimiters) const
{
    const std::wstring& content = getContent();
    const int length = getContentLength();
    if (pos < 0 || pos >= length) {
        return Range::NULL_RANGE;
    }
    int start = pos - 1;
    while (start >= 0 && delimiters.count(content[start]) == 0) {
        --start;
    }
    ++start;
    int end = start;
    while (end < length && delimiters.count(content[end]) == 0) {
        ++end;
    }
    return Range(start, end - start);
}

namespace {

/// The characters that no word of `WORD_REGEX` holds: white space by the regex's own character
/// class and locale, the parentheses, the placeholders and the paragraph sign. Those of the basic
/// plane are looked up in a table made once; the count of a long transcript's words then takes
/// a pass over its characters instead of a match per word.
class WordSeparators {
public:
    WordSeparators()
    {
        m_traits.imbue(WORD_REGEX.getloc());
        const wchar_t space[] = L"s";
        m_space = m_traits.lookup_classname(space, space + 1);
        for (std::size_t c = 0; c < m_plane.size(); ++c) {
            m_plane[c] = classify(static_cast<wchar_t>(c));
        }
    }
    bool operator()(wchar_t c) const
    {
        const auto code = static_cast<std::size_t>(c);
        return code < m_plane.size() ? m_plane[code] : classify(c);
    }

private:
    bool classify(wchar_t c) const
    {
        return c == L'(' || c == L')' || c == TS_STRING[0] || c == PERSON_STRING[0] ||
               c == PAR_SIGN[0] || m_traits.isctype(c, m_space);
    }

    boost::wregex::traits_type m_traits;
    boost::wregex::traits_type::char_class_type m_space{};
    std::array<bool, 0x10000> m_plane{};
};

}  // namespace

int Document::getWordCountInRange(const Range& range) const
{
    static const WordSeparators separates;
    const std::wstring& content = getContent();
    const int length = static_cast<int>(content.size());
    // The range as `getSubcontent` cuts it: nothing from outside the text, a negative length
    // reaches its end.
    const int start = range.getStart();
    if (start < 0 || start >= length) {
        return 0;
    }
    const int end = range.getLength() < 0 ? length : std::min(length, start + range.getLength());
    int words = 0;
    bool inWord = false;
    for (int i = start; i < end; ++i) {
        const bool separator = separates(content[static_cast<std::size_t>(i)]);
        words += !separator && !inWord ? 1 : 0;
        inWord = !separator;
    }
    return words;
}

int Document::getParagraphIndexByCharIndex(int pos) const
{
    const std::vector<int>& starts = getParaStartsRef();
    if (starts.empty()) {
        return -1;
    }
    const auto after = std::upper_bound(starts.begin(), starts.end(), pos);
    return std::max(static_cast<int>(after - starts.begin()) - 1, 0);
}

int Document::getNonemptyParagraphByPosition(int pos) const
{
    const std::vector<int>& starts = getParaStartsRef();
    if (starts.empty() || pos < starts.front()) {
        return -1;
    }
    // Asked for every painted block: the paragraph by a binary search, less the empty ones
    // before it.
    const int paragraph = getParagraphIndexByCharIndex(pos);
    const std::vector<int>& empty = emptyParagraphs();
    const auto emptyUpTo = std::upper_bound(empty.begin(), empty.end(), paragraph) - empty.begin();
    return paragraph - static_cast<int>(emptyUpTo);
}

const std::vector<int>& Document::emptyParagraphs() const
{
    const std::uint64_t revision = getContentRevision();
    if (m_emptyParagraphsKnown && m_emptyParagraphsRevision == revision) {
        return m_emptyParagraphs;
    }
    const std::vector<int>& starts = getParaStartsRef();
    // Paragraphs before the one where the changes since the last count began kept their
    // numbers and their characters.
    const int change = m_emptyParagraphsKnown ? getFirstChangeSince(m_emptyParagraphsRevision) : 0;
    const int from = change <= 0 ? 0 : std::max(getParagraphIndexByCharIndex(change) - 1, 0);
    m_emptyParagraphs.erase(
        std::lower_bound(m_emptyParagraphs.begin(), m_emptyParagraphs.end(), from),
        m_emptyParagraphs.end());
    const std::size_t last = starts.size() - 1;
    for (std::size_t k = static_cast<std::size_t>(from); k < starts.size(); ++k) {
        // A paragraph is empty when it holds no more than its separator (the last one: nothing).
        const int end = k == last ? getContentLength() : starts[k + 1] - 1;
        if (end <= starts[k]) {
            m_emptyParagraphs.push_back(static_cast<int>(k));
        }
    }
    m_emptyParagraphsRevision = revision;
    m_emptyParagraphsKnown = true;
    return m_emptyParagraphs;
}

bool Document::isLastPara(int index) const
{
    return index == static_cast<int>(getParaStartsRef().size()) - 1;
}

Range Document::getParaRange(int index) const
{
    const std::vector<int>& starts = getParaStartsRef();
    Range range;
    if (isLastPara(index)) {
        range.setLimits(starts[index], getContentLength());
    } else {
        range.setLimits(starts[index], starts[index + 1] - 1);
    }
    return range;
}

std::vector<int> Document::getParaStartsInRange(const Range& range) const
{
    const std::vector<int>& starts = getParaStartsRef();
    return std::vector<int>(std::lower_bound(starts.begin(), starts.end(), range.getStart()),
                            std::upper_bound(starts.begin(), starts.end(), range.getEnd()));
}

int Document::getParaStartPosition(int index) const
{
    const std::vector<int>& starts = getParaStartsRef();
    if (index < 0 || index >= static_cast<int>(starts.size())) {
        return -1;
    }
    return starts[index];
}

int Document::getParaStartForPosition(int pos) const
{
    int index = 0;
    return getParaStartForPosition(pos, index);
}

int Document::getParaStartForPosition(int pos, int& index) const
{
    const std::vector<int>& starts = getParaStartsRef();
    const auto after = std::upper_bound(starts.begin(), starts.end(), pos);
    if (after == starts.begin()) {
        index = -1;
        return 0;
    }
    index = static_cast<int>(after - starts.begin()) - 1;
    return starts[index];
}

Range Document::getRangeByParagraphBounding(const Range& range) const
{
    const std::vector<int>& starts = getParaStartsRef();
    const int first = getParagraphIndexByCharIndex(range.getStart());
    const int last = getParagraphIndexByCharIndex(range.getEnd());
    if (first < 0) {
        return Range(0, getContentLength());
    }
    const int end = isLastPara(last) ? getContentLength() : starts[last + 1];
    Range result;
    result.setLimits(starts[first], end);
    return result;
}

std::list<Range> Document::getParaTextRanges() const
{
    const std::vector<int>& starts = getParaStartsRef();
    std::list<Range> ranges;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        if (k + 1 < starts.size()) {
            ranges.emplace_back(starts[k], starts[k + 1] - starts[k] - 1);
        } else {
            ranges.emplace_back(starts[k], getContentLength() - starts[k]);
        }
    }
    return ranges;
}

std::wstring Document::getTextForParagraph(int index) const
{
    if (index < 0 || index >= static_cast<int>(getParaStartsRef().size())) {
        return {};
    }
    return getSubcontent(getParaRange(index));
}

int Document::findFirstInRange(const std::wstring& characters, int start, int length) const
{
    if (characters.empty() || start < 0 || start >= getContentLength() || length <= 0) {
        return -1;
    }
    // Only the range is looked through: a search to the next such character anywhere behind it
    // walked the rest of a long text for every paragraph of a search's results.
    const std::size_t found = CharacterScan::findFirstOf(
        getContentView().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)),
        characters);
    return found == std::wstring_view::npos ? -1 : static_cast<int>(found);
}

int Document::findFirstInRange(const std::wstring& characters, const Range& range) const
{
    return findFirstInRange(characters, range.getStart(), range.getLength());
}

std::list<Range> Document::find(const std::wstring& text, int mode) const
{
    return find(text, Range(0, getContentLength()), mode);
}

namespace {

/// The regular expression of one search term; empty when the term finds nothing.
std::wstring searchPattern(std::wstring term, int mode)
{
    if ((mode & REGULAR_EXPRESSION) == 0) {
        std::wstring escaped;
        for (wchar_t c : term) {
            if (c == L'\\') {
                escaped += L"\\\\";
            } else if (std::wstring(L".[]{}()+|^$").find(c) != std::wstring::npos) {
                escaped += L'\\';
                escaped += c;
            } else {
                escaped += c;
            }
        }
        if (escaped.find_first_not_of(L'*') == std::wstring::npos) {
            return {};
        }
        const std::wstring cls = L"[^" + TS_STRING + PERSON_STRING + PAR_SIGN + L"]";
        const bool trailingStar = escaped.back() == L'*';
        if (trailingStar) {
            escaped.pop_back();
        }
        term.clear();
        for (wchar_t c : escaped) {
            if (c == L'?') {
                term += cls;
            } else if (c == L'*') {
                term += cls + L"*?";
            } else {
                term += c;
            }
        }
        if (trailingStar) {
            term += cls + L"*";
        }
    }
    if ((mode & WHOLE_WORDS) != 0) {
        term = L"\\b" + term + L"\\b";
    }
    return term;
}

/// The compiled expression of a pattern, kept for the last few patterns this thread searched
/// for: an editor counts and highlights its term block by block, thousands of calls with one
/// pattern, and compiling it is most of a call's cost. A pattern that does not compile throws
/// every time and is not kept.
const boost::wregex& compiledSearchExpression(const std::wstring& pattern,
                                              boost::regex_constants::syntax_option_type flags)
{
    struct Entry {
        std::wstring pattern;
        boost::regex_constants::syntax_option_type flags{};
        boost::wregex expression;
    };
    constexpr std::size_t KEPT = 4;
    thread_local std::vector<Entry> entries;
    thread_local std::size_t next = 0;
    // Never reallocated, so a returned expression stays where it is.
    entries.reserve(KEPT);
    for (const Entry& entry : entries) {
        if (entry.flags == flags && entry.pattern == pattern) {
            return entry.expression;
        }
    }
    boost::wregex expression(pattern, flags);
    if (entries.size() < KEPT) {
        entries.push_back(Entry{pattern, flags, std::move(expression)});
        return entries.back().expression;
    }
    Entry& replaced = entries[next];
    next = (next + 1) % KEPT;
    replaced = Entry{pattern, flags, std::move(expression)};
    return replaced.expression;
}

/// Whether a term is found as it stands, character by character: a plain term without the
/// wildcards, searched for anywhere (not only as a whole word).
bool isLiteralTerm(const std::wstring& term, int mode)
{
    return (mode & (REGULAR_EXPRESSION | WHOLE_WORDS)) == 0 &&
           term.find_first_of(L"?*") == std::wstring::npos;
}

/// The lower case of characters as the search expressions compare them without case (the
/// expression's character type facet of the global locale), read once for the first plane.
class CaseFolding {
public:
    CaseFolding() : m_ctype(&std::use_facet<std::ctype<wchar_t>>(m_locale))
    {
        m_plane.resize(0x10000);
        for (std::size_t c = 0; c < m_plane.size(); ++c) {
            m_plane[c] = m_ctype->tolower(static_cast<wchar_t>(c));
        }
    }

    wchar_t fold(wchar_t c) const
    {
        return c >= 0 && c < 0x10000 ? m_plane[static_cast<std::size_t>(c)] : m_ctype->tolower(c);
    }

    /// The characters of the first plane that fold to `folded`, kept once found.
    const std::vector<wchar_t>& foldingTo(wchar_t folded) const
    {
        const auto [known, added] = m_preimages.try_emplace(folded);
        if (added) {
            for (std::size_t c = 0; c < m_plane.size(); ++c) {
                if (m_plane[c] == folded) {
                    known->second.push_back(static_cast<wchar_t>(c));
                }
            }
        }
        return known->second;
    }

    /// The folding of the global locale of the moment, kept per thread while that stays.
    static const CaseFolding& current()
    {
        thread_local std::unique_ptr<CaseFolding> folding;
        if (!folding || !(folding->m_locale == std::locale())) {
            folding = std::make_unique<CaseFolding>();
        }
        return *folding;
    }

private:
    /// Holds the facet alive while it is read.
    const std::locale m_locale;
    const std::ctype<wchar_t>* m_ctype;
    std::vector<wchar_t> m_plane;
    mutable std::unordered_map<wchar_t, std::vector<wchar_t>> m_preimages;
};

/// The leftmost occurrences of a literal term that do not overlap, in [from, to): what the
/// escaped term's expression finds, without the expression engine.
void findLiteral(const std::wstring& content, int from, int to, const std::wstring& term,
                 bool matchCase, std::list<Range>& hits)
{
    const int length = static_cast<int>(term.size());
    const wchar_t* text = content.c_str();
    if (matchCase) {
        for (int pos = from; pos + length <= to;) {
            if (text[pos] == term.front() &&
                std::wmemcmp(text + pos, term.c_str(), static_cast<std::size_t>(length)) == 0) {
                hits.emplace_back(pos, length);
                pos += length;
            } else {
                ++pos;
            }
        }
        return;
    }
    const CaseFolding& folding = CaseFolding::current();
    std::wstring folded(term);
    for (wchar_t& c : folded) {
        c = folding.fold(c);
    }
    const wchar_t first = folded.front();
    // Mostly a letter and its capital fold to the first character: the scan passes over what
    // is neither of them (nor beyond the first plane) without folding it.
    const std::vector<wchar_t>& starts = folding.foldingTo(first);
    const bool twoStarts = starts.size() <= 2;
    const wchar_t one = starts.empty() ? 0 : starts.front();
    const wchar_t other = starts.empty() ? 0 : starts.back();
    const int lastStart = to - length;
    for (int pos = from; pos <= lastStart;) {
        if (twoStarts) {
            while (pos <= lastStart && text[pos] != one && text[pos] != other &&
                   static_cast<std::uint32_t>(text[pos]) < 0x10000) {
                ++pos;
            }
            if (pos > lastStart) {
                break;
            }
        }
        if (folding.fold(text[pos]) != first) {
            ++pos;
            continue;
        }
        int k = 1;
        while (k < length && folding.fold(text[pos + k]) == folded[static_cast<std::size_t>(k)]) {
            ++k;
        }
        if (k == length) {
            hits.emplace_back(pos, length);
            pos += length;
        } else {
            ++pos;
        }
    }
}

}  // namespace

std::list<Range> Document::find(const std::wstring& text, const Range& range, int mode) const
{
    const std::wstring& content = getContent();
    const int from = std::clamp(range.getStart(), 0, getContentLength());
    const int to = std::clamp(range.getEnd(), from, getContentLength());
    std::list<Range> hits;
    int searched = 0;
    std::size_t termStart = 0;
    while (termStart <= text.size()) {
        std::size_t termEnd = text.find(L';', termStart);
        if (termEnd == std::wstring::npos) {
            termEnd = text.size();
        }
        const std::wstring term = text.substr(termStart, termEnd - termStart);
        termStart = termEnd + 1;
        if (term.empty()) {
            continue;
        }
        ++searched;
        if (isLiteralTerm(term, mode)) {
            findLiteral(content, from, to, term, (mode & MATCH_CASE) != 0, hits);
            continue;
        }
        const std::wstring pattern = searchPattern(term, mode);
        if (pattern.empty()) {
            continue;
        }
        boost::regex_constants::syntax_option_type flags = boost::regex_constants::perl;
        if ((mode & MATCH_CASE) == 0) {
            flags |= boost::regex_constants::icase;
        }
        const boost::wregex& expression = compiledSearchExpression(pattern, flags);
        auto position = content.begin() + from;
        const auto end = content.begin() + to;
        boost::wsmatch match;
        while (position < end && boost::regex_search(position, end, match, expression)) {
            const int start = static_cast<int>(match[0].first - content.begin());
            const int length = static_cast<int>(match[0].length());
            if (length == 0) {
                // An empty match would be found again at the same place: go on behind it.
                position = match[0].first + 1;
                continue;
            }
            hits.emplace_back(start, length);
            position = match[0].second;
        }
    }
    if (searched <= 1) {
        // One term's hits come in order and apart already.
        return hits;
    }
    hits.sort([](const Range& a, const Range& b) {
        if (a.getStart() != b.getStart()) {
            return a.getStart() < b.getStart();
        }
        return a.getLength() > b.getLength();
    });
    int bound = -1;
    for (auto hit = hits.begin(); hit != hits.end();) {
        if (hit->getStart() < bound) {
            hit = hits.erase(hit);
        } else {
            bound = hit->getEnd();
            ++hit;
        }
    }
    return hits;
}

int Document::getLineStartForPosOnFixedWidth(int& pos, int lineWidth) const
{
    const std::wstring& content = getContent();
    const std::size_t at = static_cast<std::size_t>(std::max(pos, 0));
    const std::size_t newline = content.rfind(L'\n', at);
    const std::size_t separator = content.rfind(PAR_CHAR, at);
    const int nl = newline == std::wstring::npos ? -1 : static_cast<int>(newline);
    const int ps = separator == std::wstring::npos ? -1 : static_cast<int>(separator);
    const int h = std::max(nl, ps) + 1;
    const int g = std::max(getWordAfter(pos).getStart(), h);
    int inner = pos - h;
    const int lineStart = FixedWidthLines::get().getInnerLineStartForInnerPos(
        *this, Range(h, g - h), inner, lineWidth);
    pos = h + inner;
    return h + lineStart;
}
