#include "data/Graphemes.h"

#include "utils/Definitions.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>

namespace {

UChar32 codeOf(wchar_t c)
{
    const auto code = static_cast<UChar32>(c);
    return code < 0 || code > 0x10FFFF || U_IS_SURROGATE(code) ? 0xFFFD : code;
}

/// What the iterator reads for a character. The placeholders of timestamps and speakers stand
/// for objects, not letters: the iterator reads them as a control, around which every cluster
/// ends, so that no mark typed after one joins it.
UChar32 readAs(wchar_t c)
{
    return c == TS_CHAR || c == PERSON_CHAR ? 0x001F : codeOf(c);
}

int lengthOf(std::wstring_view text)
{
    return static_cast<int>(text.size());
}

// The iterator reads the text where it lies, through a read-only UText whose native indexes are
// the text's characters: a query costs what the iterator reads around its position, never a
// copy of the text.

/// How many characters one chunk of UTF-16 holds.
constexpr int CHUNK_CHARACTERS = 64;

struct Chunk {
    UChar units[2 * CHUNK_CHARACTERS];
    /// The unit offset at which each character of the chunk starts, and the chunk's length.
    int32_t unitOf[CHUNK_CHARACTERS + 1];
    /// The character (from the chunk's start) that holds each unit offset, and the character
    /// count at the chunk's length.
    int32_t characterOf[2 * CHUNK_CHARACTERS + 1];
};

const wchar_t* charactersOf(const UText* ut)
{
    return static_cast<const wchar_t*>(ut->context);
}

Chunk* chunkOf(UText* ut)
{
    return static_cast<Chunk*>(ut->pExtra);
}

void fillChunk(UText* ut, int64_t start, int64_t limit)
{
    Chunk* chunk = chunkOf(ut);
    const wchar_t* characters = charactersOf(ut);
    int32_t units = 0;
    int32_t oneToOne = -1;
    for (int64_t k = start; k < limit; ++k) {
        const auto character = static_cast<int32_t>(k - start);
        const UChar32 c = readAs(characters[k]);
        chunk->unitOf[character] = units;
        chunk->characterOf[units] = character;
        if (c <= 0xFFFF) {
            chunk->units[units++] = static_cast<UChar>(c);
        } else {
            if (oneToOne < 0) {
                oneToOne = units;
            }
            chunk->units[units++] = U16_LEAD(c);
            chunk->characterOf[units] = character;
            chunk->units[units++] = U16_TRAIL(c);
        }
    }
    chunk->unitOf[limit - start] = units;
    chunk->characterOf[units] = static_cast<int32_t>(limit - start);
    ut->chunkContents = chunk->units;
    ut->chunkLength = units;
    ut->chunkNativeStart = start;
    ut->chunkNativeLimit = limit;
    ut->nativeIndexingLimit = oneToOne < 0 ? units : oneToOne;
}

UBool accessText(UText* ut, int64_t index, UBool forward)
{
    const int64_t length = ut->a;
    index = std::clamp<int64_t>(index, 0, length);
    const bool inChunk = forward ? index >= ut->chunkNativeStart && index < ut->chunkNativeLimit
                                 : index > ut->chunkNativeStart && index <= ut->chunkNativeLimit;
    if (!inChunk) {
        if (forward) {
            const int64_t start = index < length ? index : std::max<int64_t>(0, length - 1);
            fillChunk(ut, start, std::min<int64_t>(length, start + CHUNK_CHARACTERS));
        } else {
            const int64_t limit = index > 0 ? index : std::min<int64_t>(length, 1);
            fillChunk(ut, std::max<int64_t>(0, limit - CHUNK_CHARACTERS), limit);
        }
    }
    ut->chunkOffset = chunkOf(ut)->unitOf[index - ut->chunkNativeStart];
    return forward ? index < length : index > 0;
}

int64_t nativeLength(UText* ut)
{
    return ut->a;
}

int32_t extractText(UText* ut, int64_t start, int64_t limit, UChar* dest, int32_t capacity,
                    UErrorCode* status)
{
    if (U_FAILURE(*status)) {
        return 0;
    }
    if (capacity < 0 || (dest == nullptr && capacity > 0) || start > limit) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    start = std::clamp<int64_t>(start, 0, ut->a);
    limit = std::clamp<int64_t>(limit, 0, ut->a);
    int32_t units = 0;
    for (int64_t k = start; k < limit; ++k) {
        const UChar32 c = readAs(charactersOf(ut)[k]);
        const int32_t size = U16_LENGTH(c);
        if (units + size <= capacity) {
            U16_APPEND_UNSAFE(dest, units, c);
        } else {
            units += size;
        }
    }
    utext_setNativeIndex(ut, limit);
    if (units < capacity) {
        dest[units] = 0;
    } else if (units == capacity) {
        *status = U_STRING_NOT_TERMINATED_WARNING;
    } else {
        *status = U_BUFFER_OVERFLOW_ERROR;
    }
    return units;
}

int64_t mapOffsetToNative(const UText* ut)
{
    return ut->chunkNativeStart +
           static_cast<const Chunk*>(ut->pExtra)->characterOf[ut->chunkOffset];
}

int32_t mapNativeIndexToUTF16(const UText* ut, int64_t index)
{
    return static_cast<const Chunk*>(ut->pExtra)->unitOf[index - ut->chunkNativeStart];
}

UText* cloneText(UText* dest, const UText* source, UBool /*deep*/, UErrorCode* status);

const UTextFuncs CHARACTER_TEXT_FUNCS = {
    sizeof(UTextFuncs),
    0,
    0,
    0,
    cloneText,
    nativeLength,
    accessText,
    extractText,
    nullptr,
    nullptr,
    mapOffsetToNative,
    mapNativeIndexToUTF16,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

/// Opens `ut` on `length` characters, which must outlive its use.
UText* openCharacterText(UText* ut, const wchar_t* characters, int64_t length, UErrorCode* status)
{
    ut = utext_setup(ut, sizeof(Chunk), status);
    if (U_FAILURE(*status)) {
        return ut;
    }
    ut->providerProperties = 0;
    ut->pFuncs = &CHARACTER_TEXT_FUNCS;
    ut->context = characters;
    ut->a = length;
    // An empty chunk before the text's start: the first access fills one.
    ut->chunkContents = chunkOf(ut)->units;
    chunkOf(ut)->unitOf[0] = 0;
    chunkOf(ut)->characterOf[0] = 0;
    return ut;
}

UText* cloneText(UText* dest, const UText* source, UBool /*deep*/, UErrorCode* status)
{
    dest = openCharacterText(dest, charactersOf(source), source->a, status);
    if (U_SUCCESS(*status)) {
        const int64_t at = utext_getNativeIndex(source);
        utext_setNativeIndex(dest, at);
    }
    return dest;
}

struct BreakIteratorClose {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

/// The thread's character break iterator on `text` until the next call on the same thread, or
/// nothing when ICU cannot give one.
UBreakIterator* iteratorOn(std::wstring_view text)
{
    static const UChar none[] = {0};
    thread_local std::unique_ptr<UBreakIterator, BreakIteratorClose> kept;
    struct Reader {
        UText text = UTEXT_INITIALIZER;
        Reader() = default;
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        ~Reader() { utext_close(&text); }
    };
    thread_local Reader reader;
    UErrorCode status = U_ZERO_ERROR;
    if (!kept) {
        kept.reset(ubrk_open(UBRK_CHARACTER, "", none, 0, &status));
        if (U_FAILURE(status)) {
            kept.reset();
            return nullptr;
        }
    }
    openCharacterText(&reader.text, text.data(), lengthOf(text), &status);
    ubrk_setUText(kept.get(), &reader.text, &status);
    return U_SUCCESS(status) ? kept.get() : nullptr;
}

/// Whether the rules of extended grapheme clusters break between two characters (as the
/// iterator reads them) on those two alone: after and before a control, a carriage return or a
/// line feed (but never inside CR LF), and between two characters below U+0300, none of which
/// extends, prepends or joins. Answers false where the iterator must decide.
bool plainlyBreaksBetween(UChar32 before, UChar32 after)
{
    constexpr UChar32 CR = 0x0D;
    constexpr UChar32 LF = 0x0A;
    if (before == CR && after == LF) {
        return false;
    }
    const auto control = [](UChar32 c) {
        return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
    };
    return control(before) || control(after) || (before < 0x300 && after < 0x300);
}

/// Whether `pos` (inside the text) is plainly a boundary, without the iterator: the positions
/// between the words of most texts, and on either side of a paragraph sign.
bool plainBoundary(std::wstring_view text, int pos)
{
    return plainlyBreaksBetween(readAs(text[static_cast<std::size_t>(pos) - 1]),
                                readAs(text[static_cast<std::size_t>(pos)]));
}

}  // namespace

namespace Graphemes {

bool isBoundary(std::wstring_view text, int pos)
{
    if (pos <= 0 || pos >= lengthOf(text) || plainBoundary(text, pos)) {
        return true;
    }
    UBreakIterator* iterator = iteratorOn(text);
    return iterator == nullptr || ubrk_isBoundary(iterator, pos) != 0;
}

int floor(std::wstring_view text, int pos)
{
    pos = std::clamp(pos, 0, lengthOf(text));
    if (pos == 0 || pos == lengthOf(text) || plainBoundary(text, pos)) {
        return pos;
    }
    UBreakIterator* iterator = iteratorOn(text);
    if (iterator == nullptr || ubrk_isBoundary(iterator, pos) != 0) {
        return pos;
    }
    return std::max(0, static_cast<int>(ubrk_preceding(iterator, pos)));
}

int ceil(std::wstring_view text, int pos)
{
    pos = std::clamp(pos, 0, lengthOf(text));
    if (pos == 0 || pos == lengthOf(text) || plainBoundary(text, pos)) {
        return pos;
    }
    UBreakIterator* iterator = iteratorOn(text);
    if (iterator == nullptr || ubrk_isBoundary(iterator, pos) != 0) {
        return pos;
    }
    const int32_t after = ubrk_following(iterator, pos);
    return after == UBRK_DONE ? lengthOf(text) : static_cast<int>(after);
}

int previous(std::wstring_view text, int pos)
{
    pos = std::clamp(pos, 0, lengthOf(text));
    if (pos == 0) {
        return 0;
    }
    UBreakIterator* iterator = iteratorOn(text);
    if (iterator == nullptr) {
        return pos - 1;
    }
    return std::max(0, static_cast<int>(ubrk_preceding(iterator, pos)));
}

int next(std::wstring_view text, int pos)
{
    pos = std::clamp(pos, 0, lengthOf(text));
    if (pos == lengthOf(text)) {
        return pos;
    }
    UBreakIterator* iterator = iteratorOn(text);
    if (iterator == nullptr) {
        return pos + 1;
    }
    const int32_t after = ubrk_following(iterator, pos);
    return after == UBRK_DONE ? lengthOf(text) : static_cast<int>(after);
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
    if (length < 2) {
        return;
    }
    UBreakIterator* iterator = iteratorOn(text);
    if (iterator == nullptr) {
        for (int pos = 1; pos < length; ++pos) {
            breaks.push_back(pos);
        }
        return;
    }
    for (int32_t at = ubrk_following(iterator, 0); at != UBRK_DONE && at < length;
         at = ubrk_next(iterator)) {
        breaks.push_back(static_cast<int>(at));
    }
}

}  // namespace Graphemes
