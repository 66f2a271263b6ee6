#include "data/Graphemes.h"

#include "utils/Definitions.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>

namespace {

/// How far a query looks for a certain boundary on either side; only a run of this many regional
/// indicators, joiners or marks without one could be told wrong (by its parity or its start).
constexpr int LOOK_LIMIT = 256;

UChar32 codeOf(wchar_t c)
{
    const auto code = static_cast<UChar32>(c);
    return code < 0 || code > 0x10FFFF || U_IS_SURROGATE(code) ? 0xFFFD : code;
}

bool isPlaceholder(wchar_t c)
{
    return c == TS_CHAR || c == PERSON_CHAR;
}

enum class Pair { BREAK, JOIN, UNKNOWN };

/// What the two characters beside a place tell of it, by the cluster rules that need no
/// characters further away.
Pair pairOf(wchar_t before, wchar_t after)
{
    if (isPlaceholder(before) || isPlaceholder(after)) {
        return Pair::BREAK;
    }
    if (before < 0x7F && after < 0x7F && before >= 0x20 && after >= 0x20) {
        return Pair::BREAK;
    }
    const UChar32 a = codeOf(before);
    const UChar32 b = codeOf(after);
    const auto left =
        static_cast<UGraphemeClusterBreak>(u_getIntPropertyValue(a, UCHAR_GRAPHEME_CLUSTER_BREAK));
    const auto right =
        static_cast<UGraphemeClusterBreak>(u_getIntPropertyValue(b, UCHAR_GRAPHEME_CLUSTER_BREAK));
    if (left == U_GCB_CR && right == U_GCB_LF) {
        return Pair::JOIN;
    }
    const auto control = [](UGraphemeClusterBreak kind) {
        return kind == U_GCB_CONTROL || kind == U_GCB_CR || kind == U_GCB_LF;
    };
    if (control(left) || control(right)) {
        return Pair::BREAK;
    }
    if (right == U_GCB_EXTEND || right == U_GCB_ZWJ || right == U_GCB_SPACING_MARK ||
        left == U_GCB_PREPEND) {
        return Pair::JOIN;
    }
    switch (left) {
    case U_GCB_L:
        if (right == U_GCB_L || right == U_GCB_V || right == U_GCB_LV || right == U_GCB_LVT) {
            return Pair::JOIN;
        }
        break;
    case U_GCB_LV:
    case U_GCB_V:
        if (right == U_GCB_V || right == U_GCB_T) {
            return Pair::JOIN;
        }
        break;
    case U_GCB_LVT:
    case U_GCB_T:
        if (right == U_GCB_T) {
            return Pair::JOIN;
        }
        break;
    case U_GCB_ZWJ:
        // An emoji after a joiner belongs to the emoji before it, if one stands there.
        if (u_hasBinaryProperty(b, UCHAR_EXTENDED_PICTOGRAPHIC) != 0) {
            return Pair::UNKNOWN;
        }
        break;
    case U_GCB_REGIONAL_INDICATOR:
        // Indicators pair from the start of their run.
        if (right == U_GCB_REGIONAL_INDICATOR) {
            return Pair::UNKNOWN;
        }
        break;
    default:
        break;
    }
    return Pair::BREAK;
}

int lengthOf(std::wstring_view text)
{
    return static_cast<int>(text.size());
}

Pair pairAt(std::wstring_view text, int pos)
{
    if (pos <= 0 || pos >= lengthOf(text)) {
        return Pair::BREAK;
    }
    return pairOf(text[static_cast<std::size_t>(pos) - 1], text[static_cast<std::size_t>(pos)]);
}

/// The nearest certain boundary at or before `pos`, looking back as far as the limit.
int certainAtOrBefore(std::wstring_view text, int pos)
{
    const int last = std::max(0, pos - LOOK_LIMIT);
    for (int k = pos; k > last; --k) {
        if (pairAt(text, k) == Pair::BREAK) {
            return k;
        }
    }
    return last;
}

int certainAtOrAfter(std::wstring_view text, int pos)
{
    const int last = std::min(lengthOf(text), pos + LOOK_LIMIT);
    for (int k = pos; k < last; ++k) {
        if (pairAt(text, k) == Pair::BREAK) {
            return k;
        }
    }
    return last;
}

struct BreakIteratorClose {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

UBreakIterator* characterIterator()
{
    static const UChar none[] = {0};
    thread_local std::unique_ptr<UBreakIterator, BreakIteratorClose> kept;
    if (!kept) {
        UErrorCode status = U_ZERO_ERROR;
        kept.reset(ubrk_open(UBRK_CHARACTER, "", none, 0, &status));
        if (U_FAILURE(status)) {
            kept.reset();
        }
    }
    return kept.get();
}

/// The boundaries the iterator finds in [from, to) of the text, `from` and `to` among them,
/// ascending. Just these two when the iterator cannot be had.
std::vector<int> iteratorBoundaries(std::wstring_view text, int from, int to)
{
    std::vector<int> found{from};
    UBreakIterator* iterator = characterIterator();
    if (iterator != nullptr && to - from > 1) {
        std::vector<UChar> units;
        std::vector<int> characterOf;
        units.reserve(static_cast<std::size_t>(to - from) + 1);
        characterOf.reserve(static_cast<std::size_t>(to - from) + 1);
        for (int k = from; k < to; ++k) {
            const UChar32 c = codeOf(text[static_cast<std::size_t>(k)]);
            if (c <= 0xFFFF) {
                units.push_back(static_cast<UChar>(c));
                characterOf.push_back(k);
            } else {
                units.push_back(U16_LEAD(c));
                units.push_back(U16_TRAIL(c));
                characterOf.push_back(k);
                characterOf.push_back(k);
            }
        }
        characterOf.push_back(to);
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(iterator, units.data(), static_cast<int32_t>(units.size()), &status);
        if (U_SUCCESS(status)) {
            for (int32_t at = ubrk_following(iterator, 0); at != UBRK_DONE;
                 at = ubrk_next(iterator)) {
                const int position = characterOf[static_cast<std::size_t>(at)];
                if (position > found.back() && position < to) {
                    found.push_back(position);
                }
            }
        }
        // The iterator must not keep a pointer to the freed text.
        static const UChar none[] = {0};
        status = U_ZERO_ERROR;
        ubrk_setText(iterator, none, 0, &status);
    }
    found.push_back(to);
    return found;
}

/// The boundaries around `pos` (which no neighbour tells), between certain ones.
std::vector<int> boundariesAround(std::wstring_view text, int pos)
{
    return iteratorBoundaries(text, certainAtOrBefore(text, pos),
                              certainAtOrAfter(text, std::min(lengthOf(text), pos + 1)));
}

}  // namespace

namespace Graphemes {

bool isBoundary(std::wstring_view text, int pos)
{
    const Pair pair = pairAt(text, pos);
    if (pair != Pair::UNKNOWN) {
        return pair == Pair::BREAK;
    }
    const std::vector<int> found = boundariesAround(text, pos);
    return std::binary_search(found.begin(), found.end(), pos);
}

int floor(std::wstring_view text, int pos)
{
    pos = std::clamp(pos, 0, lengthOf(text));
    if (pairAt(text, pos) == Pair::BREAK) {
        return pos;
    }
    const std::vector<int> found = boundariesAround(text, pos);
    return *std::prev(std::upper_bound(found.begin(), found.end(), pos));
}

int ceil(std::wstring_view text, int pos)
{
    pos = std::clamp(pos, 0, lengthOf(text));
    if (pairAt(text, pos) == Pair::BREAK) {
        return pos;
    }
    const std::vector<int> found = boundariesAround(text, pos);
    return *std::lower_bound(found.begin(), found.end(), pos);
}

int previous(std::wstring_view text, int pos)
{
    pos = std::clamp(pos, 0, lengthOf(text));
    return pos == 0 ? 0 : floor(text, pos - 1);
}

int next(std::wstring_view text, int pos)
{
    pos = std::clamp(pos, 0, lengthOf(text));
    return pos == lengthOf(text) ? pos : ceil(text, pos + 1);
}

Range wholeClusters(std::wstring_view text, const Range& range)
{
    const int start = floor(text, range.getStart());
    const int end = ceil(text, range.getStart() + range.getLength());
    return Range(start, std::max(0, end - start));
}

void innerBoundaries(std::wstring_view text, std::vector<int>& breaks)
{
    breaks.clear();
    const int length = lengthOf(text);
    for (int pos = 1; pos < length;) {
        const Pair pair = pairAt(text, pos);
        if (pair == Pair::BREAK) {
            breaks.push_back(pos);
            ++pos;
        } else if (pair == Pair::JOIN) {
            ++pos;
        } else {
            // The iterator over the stretch between certain boundaries tells them all.
            const int to = certainAtOrAfter(text, pos + 1);
            for (const int found : iteratorBoundaries(text, certainAtOrBefore(text, pos), to)) {
                if (found >= pos && found < length && (breaks.empty() || found > breaks.back())) {
                    breaks.push_back(found);
                }
            }
            pos = to + 1;
        }
    }
}

}  // namespace Graphemes
