// The decoding of text files (`FileUtils::decodeText`): the encoding by its byte-order mark or,
// without one, by the pattern of zero bytes that UTF-16 and UTF-32 give the common characters;
// else UTF-8, byte by byte where a file is not UTF-8 throughout.
#include "files/FileUtils.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

/// Windows-1252 for the bytes 0x80-0x9F; zero where the code page leaves a byte undefined. The
/// other bytes are the code points of the same value.
constexpr std::array<char16_t, 32> WINDOWS_1252_HIGH = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

/// Collects the characters and counts what had to change.
class TextSink {
public:
    explicit TextSink(DecodedText& result) : m_result(result) {}

    void put(char32_t c)
    {
        if (c == 0) {
            ++m_result.droppedNuls;
        } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            replace();
        } else {
            m_result.text.push_back(static_cast<wchar_t>(c));
        }
    }
    void replace()
    {
        ++m_result.replacedUnits;
        m_result.text.push_back(static_cast<wchar_t>(REPLACEMENT));
    }
    /// A byte of Windows-1252; true when the code page defines it.
    bool putWindows1252(unsigned char byte)
    {
        const char32_t c = byte >= 0x80 && byte < 0xA0 ? WINDOWS_1252_HIGH[byte - 0x80] : byte;
        if (c == 0 && byte != 0) {
            replace();
            return false;
        }
        put(c);
        return true;
    }

private:
    DecodedText& m_result;
};

struct Bytes {
    const unsigned char* data;
    std::size_t size;

    unsigned char operator[](std::size_t i) const { return data[i]; }
};

/// The length of the well-formed UTF-8 sequence at `i` (1 to 4) and its code point; 0 when the
/// byte there starts none.
std::size_t utf8Sequence(const Bytes& bytes, std::size_t i, char32_t& c)
{
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size - i < length) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = bytes[i + k];
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            return 0;
        }
        c = (c << 6) | (next & 0x3F);
    }
    return length;
}

/// Whether the bytes hold a byte that no UTF-8 sequence explains, and whether they hold a
/// sequence of more than one byte.
struct Utf8Survey {
    bool invalid = false;
    bool multiByte = false;
};

Utf8Survey surveyUtf8(const Bytes& bytes)
{
    Utf8Survey survey;
    for (std::size_t i = 0; i < bytes.size;) {
        char32_t c = 0;
        const std::size_t length = utf8Sequence(bytes, i, c);
        survey.invalid = survey.invalid || length == 0;
        survey.multiByte = survey.multiByte || length > 1;
        i += length == 0 ? 1 : length;
    }
    return survey;
}

/// UTF-8, each byte outside a well-formed sequence taken as its Windows-1252 character.
void decodeUtf8(const Bytes& bytes, TextSink& sink, DecodedText& result)
{
    for (std::size_t i = 0; i < bytes.size;) {
        char32_t c = 0;
        const std::size_t length = utf8Sequence(bytes, i, c);
        if (length == 0) {
            if (sink.putWindows1252(bytes[i])) {
                ++result.bytesAsWindows1252;
            }
            ++i;
        } else {
            sink.put(c);
            i += length;
        }
    }
}

void decodeWindows1252(const Bytes& bytes, TextSink& sink)
{
    for (std::size_t i = 0; i < bytes.size; ++i) {
        sink.putWindows1252(bytes[i]);
    }
}

char32_t unitAt(const Bytes& bytes, std::size_t i, std::size_t width, bool bigEndian)
{
    char32_t unit = 0;
    for (std::size_t k = 0; k < width; ++k) {
        const unsigned char byte = bytes[i + (bigEndian ? k : width - 1 - k)];
        unit = (unit << 8) | byte;
    }
    return unit;
}

void decodeUtf16(const Bytes& bytes, bool bigEndian, TextSink& sink)
{
    const std::size_t whole = bytes.size - bytes.size % 2;
    for (std::size_t i = 0; i < whole; i += 2) {
        const char32_t unit = unitAt(bytes, i, 2, bigEndian);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 4 <= whole) {
            const char32_t trail = unitAt(bytes, i + 2, 2, bigEndian);
            if (trail >= 0xDC00 && trail <= 0xDFFF) {
                sink.put(0x10000 + ((unit - 0xD800) << 10) + (trail - 0xDC00));
                i += 2;
                continue;
            }
        }
        sink.put(unit);
    }
    if (whole != bytes.size) {
        sink.replace();
    }
}

void decodeUtf32(const Bytes& bytes, bool bigEndian, TextSink& sink)
{
    const std::size_t whole = bytes.size - bytes.size % 4;
    for (std::size_t i = 0; i < whole; i += 4) {
        sink.put(unitAt(bytes, i, 4, bigEndian));
    }
    if (whole != bytes.size) {
        sink.replace();
    }
}

/// The encoding that a byte-order mark at the start names, and the mark's length; 0 for none.
std::size_t byteOrderMark(const Bytes& bytes, DecodedText::Encoding& encoding)
{
    const auto startsWith = [&bytes](std::initializer_list<unsigned char> mark) {
        if (bytes.size < mark.size()) {
            return false;
        }
        std::size_t i = 0;
        for (const unsigned char byte : mark) {
            if (bytes[i++] != byte) {
                return false;
            }
        }
        return true;
    };
    using Encoding = DecodedText::Encoding;
    if (startsWith({0xEF, 0xBB, 0xBF})) {
        encoding = Encoding::UTF8;
        return 3;
    }
    if (startsWith({0xFF, 0xFE, 0x00, 0x00})) {
        encoding = Encoding::UTF32_LE;
        return 4;
    }
    if (startsWith({0x00, 0x00, 0xFE, 0xFF})) {
        encoding = Encoding::UTF32_BE;
        return 4;
    }
    if (startsWith({0xFF, 0xFE})) {
        encoding = Encoding::UTF16_LE;
        return 2;
    }
    if (startsWith({0xFE, 0xFF})) {
        encoding = Encoding::UTF16_BE;
        return 2;
    }
    return 0;
}

/// Whether the high bytes of UTF-16 units (every second byte from `first`) look like a text's:
/// zero in half of the units (a Latin script), or zero in one unit in eight at least (the
/// spaces, digits and punctuation) with most of the others in one block of 256 characters (one
/// alphabet: Greek, Cyrillic, Hebrew, Arabic, ...). A UTF-8 text with NUL bytes in every second
/// place has letters there instead, spread over many values.
bool utf16HighBytes(const Bytes& bytes, std::size_t first)
{
    std::array<std::size_t, 256> counts{};
    for (std::size_t i = first; i < bytes.size; i += 2) {
        ++counts[bytes[i]];
    }
    const std::size_t units = bytes.size / 2;
    const std::size_t zero = counts[0];
    if (zero < 2 || zero * 8 < units) {
        return false;
    }
    if (zero * 2 >= units) {
        return true;
    }
    std::size_t block = 0;
    for (std::size_t value = 1; value < counts.size(); ++value) {
        block = std::max(block, counts[value]);
    }
    return block * 2 > units - zero;
}

/// UTF-16 or UTF-32 without a mark, by the zero bytes that the characters below U+0100 (the
/// spaces, digits and punctuation of every script, and all of the Latin ones) leave in their
/// high bytes. UTF-32: the top byte of every unit is zero, and the one below it in half of them
/// at least. UTF-16: the high bytes look like a text's (`utf16HighBytes`) and the low bytes are
/// hardly ever zero (only a NUL or a character U+xx00 has one). A UTF-8 file holds zero bytes
/// only as NUL characters, which real texts do not hold in such numbers and places.
bool unitPattern(const Bytes& bytes, DecodedText::Encoding& encoding)
{
    using Encoding = DecodedText::Encoding;
    std::array<std::size_t, 4> zeros{};
    for (std::size_t i = 0; i < bytes.size; ++i) {
        zeros[i % 4] += bytes[i] == 0 ? 1 : 0;
    }
    if (zeros[0] + zeros[1] + zeros[2] + zeros[3] == 0 || bytes.size < 2) {
        return false;
    }
    if (bytes.size % 4 == 0) {
        const std::size_t units = bytes.size / 4;
        if (zeros[3] == units && zeros[2] * 2 >= units && zeros[0] < units) {
            encoding = Encoding::UTF32_LE;
            return true;
        }
        if (zeros[0] == units && zeros[1] * 2 >= units && zeros[3] < units) {
            encoding = Encoding::UTF32_BE;
            return true;
        }
    }
    if (bytes.size % 2 == 0) {
        const std::size_t even = zeros[0] + zeros[2];
        const std::size_t odd = zeros[1] + zeros[3];
        if (even * 8 <= odd && utf16HighBytes(bytes, 1)) {
            encoding = Encoding::UTF16_LE;
            return true;
        }
        if (odd * 8 <= even && utf16HighBytes(bytes, 0)) {
            encoding = Encoding::UTF16_BE;
            return true;
        }
    }
    return false;
}

}  // namespace

DecodedText FileUtils::decodeText(const std::string& content)
{
    using Encoding = DecodedText::Encoding;
    DecodedText result;
    TextSink sink(result);
    Bytes bytes{reinterpret_cast<const unsigned char*>(content.data()), content.size()};
    const std::size_t mark = byteOrderMark(bytes, result.encoding);
    result.byteOrderMark = mark > 0;
    bytes.data += mark;
    bytes.size -= mark;
    if (!result.byteOrderMark && !unitPattern(bytes, result.encoding)) {
        const Utf8Survey survey = surveyUtf8(bytes);
        // Bytes that are not UTF-8 in a file without a single multi-byte sequence: a file of
        // a Windows code page, read whole as one.
        result.encoding =
            survey.invalid && !survey.multiByte ? Encoding::WINDOWS_1252 : Encoding::UTF8;
    }
    result.text.reserve(bytes.size);
    switch (result.encoding) {
    case Encoding::UTF8:
        decodeUtf8(bytes, sink, result);
        break;
    case Encoding::WINDOWS_1252:
        decodeWindows1252(bytes, sink);
        break;
    case Encoding::UTF16_LE:
    case Encoding::UTF16_BE:
        decodeUtf16(bytes, result.encoding == Encoding::UTF16_BE, sink);
        break;
    case Encoding::UTF32_LE:
    case Encoding::UTF32_BE:
        decodeUtf32(bytes, result.encoding == Encoding::UTF32_BE, sink);
        break;
    }
    result.text.shrink_to_fit();
    return result;
}
