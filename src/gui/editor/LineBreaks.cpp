/*
 * Hands the text in UTF-16 to ICU's line break iterator and maps the boundaries it reports back to
 * positions in the wide string. `scriptBreaks` keeps those that touch a character accepted by
 * `writtenWithoutSpaces`, while `graphemeBreaks` passes its work on to `Graphemes`. One iterator
 * per thread serves all calls, so each search binds it to its own converted text.
 */
#include "gui/editor/LineBreaks.h"

#include "data/Graphemes.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <memory>

namespace {

struct BreakIteratorClose {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
using BreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorClose>;

/// The thread's line break iterator, opened on first use: opening one loads its rules.
UBreakIterator* lineIterator()
{
    // Static, because the iterator goes on referring to this text after the function returns.
    static const UChar none[] = {0};
    thread_local BreakIterator kept;
    if (!kept) {
        UErrorCode status = U_ZERO_ERROR;
        kept.reset(ubrk_open(UBRK_LINE, "", none, 0, &status));
        // After a failed opening `kept` stays empty: the caller finds no breaks, and the next call
        // tries again.
        if (U_FAILURE(status)) {
            kept.reset();
        }
    }
    return kept.get();
}

/// The text in UTF-16 with, for each of its code units, the character it belongs to.
struct Utf16Text {
    std::vector<UChar> units;
    std::vector<int> characterOf;
};

Utf16Text toUtf16(std::wstring_view text)
{
    Utf16Text converted;
    converted.units.reserve(text.size() + 1);
    converted.characterOf.reserve(text.size() + 1);
    for (std::size_t k = 0; k < text.size(); ++k) {
        auto c = static_cast<UChar32>(text[k]);
        // A value that is no valid character becomes U+FFFD instead of being dropped, so it still
        // has its unit and its position.
        if (c < 0 || c > 0x10FFFF || U_IS_SURROGATE(c)) {
            c = 0xFFFD;
        }
        if (c <= 0xFFFF) {
            converted.units.push_back(static_cast<UChar>(c));
            converted.characterOf.push_back(static_cast<int>(k));
        } else {
            // A character above U+FFFF takes two units with the same position: "a", U+1F600, "b"
            // gives four units and `characterOf` 0, 1, 1, 2, 3.
            converted.units.push_back(U16_LEAD(c));
            converted.units.push_back(U16_TRAIL(c));
            converted.characterOf.push_back(static_cast<int>(k));
            converted.characterOf.push_back(static_cast<int>(k));
        }
    }
    // One entry more than there are units, so that the boundary at the end of the text can be
    // looked up too.
    converted.characterOf.push_back(static_cast<int>(text.size()));
    return converted;
}

/// The line break opportunities inside `text` that `accept` takes, ascending.
template <typename Accept>
void lineBoundaries(std::wstring_view text, std::vector<int>& breaks, Accept accept)
{
    breaks.clear();
    UBreakIterator* iterator = lineIterator();
    if (iterator == nullptr || text.size() < 2) {
        return;
    }
    const Utf16Text converted = toUtf16(text);
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(iterator, converted.units.data(), static_cast<int32_t>(converted.units.size()),
                 &status);
    if (U_FAILURE(status)) {
        return;
    }
    for (int32_t at = ubrk_following(iterator, 0); at != UBRK_DONE; at = ubrk_next(iterator)) {
        const int position = converted.characterOf[static_cast<std::size_t>(at)];
        if (position >= static_cast<int>(text.size())) {
            break;
        }
        // The comparison with the last break keeps the result strictly ascending should two
        // boundaries fall on one character.
        if (position > 0 && (breaks.empty() || breaks.back() < position) && accept(position)) {
            breaks.push_back(position);
        }
    }
    // The iterator must not keep a pointer to the freed text.
    static const UChar none[] = {0};
    ubrk_setText(iterator, none, 0, &status);
}

}  // namespace

namespace LineBreaks {

bool writtenWithoutSpaces(wchar_t c)
{
    const auto code = static_cast<UChar32>(c);
    if (code < 0x0E00) {
        return false;
    }
    switch (u_getIntPropertyValue(code, UCHAR_LINE_BREAK)) {
    case U_LB_IDEOGRAPHIC:
    case U_LB_CONDITIONAL_JAPANESE_STARTER:
    case U_LB_COMPLEX_CONTEXT:
        return true;
    default:
        break;
    }
    // Punctuation such as "「" has line break classes it shares with Western brackets, so its
    // Unicode block decides.
    switch (ublock_getCode(code)) {
    case UBLOCK_CJK_SYMBOLS_AND_PUNCTUATION:
    case UBLOCK_HALFWIDTH_AND_FULLWIDTH_FORMS:
    case UBLOCK_CJK_COMPATIBILITY_FORMS:
    case UBLOCK_VERTICAL_FORMS:
        return true;
    default:
        return false;
    }
}

bool anyWrittenWithoutSpaces(std::wstring_view text)
{
    for (const wchar_t c : text) {
        if (writtenWithoutSpaces(c)) {
            return true;
        }
    }
    return false;
}

void scriptBreaks(std::wstring_view text, std::vector<int>& breaks)
{
    // `lineBoundaries` offers positions from 1 to the length - 1, so both neighbours exist. In "ab
    // cd 日本" the boundary at 3 is refused, those at 6 and 7 are taken.
    lineBoundaries(text, breaks, [text](int position) {
        return writtenWithoutSpaces(text[static_cast<std::size_t>(position) - 1]) ||
               writtenWithoutSpaces(text[static_cast<std::size_t>(position)]);
    });
}

void graphemeBreaks(std::wstring_view text, std::vector<int>& breaks)
{
    Graphemes::innerBoundaries(text, breaks);
}

}  // namespace LineBreaks
