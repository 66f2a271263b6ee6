#pragma once

#include <cstddef>
#include <string>

/// The characters of a text file and what reading them had to change. Made by
/// `FileUtils::decodeText`: `text` holds one code point per element, every one a Unicode scalar
/// value other than U+0000, so it always encodes to UTF-8.
struct DecodedText {
    enum class Encoding { UTF8, UTF16_LE, UTF16_BE, UTF32_LE, UTF32_BE, WINDOWS_1252 };

    std::wstring text;
    Encoding encoding = Encoding::UTF8;
    /// Whether a byte-order mark chose the encoding (it is not part of `text`).
    bool byteOrderMark = false;
    /// NUL characters (zero bytes in UTF-8) left out: no text of the program can hold them.
    std::size_t droppedNuls = 0;
    /// Bytes of a UTF-8 file that are not UTF-8, each taken as its Windows-1252 character.
    std::size_t bytesAsWindows1252 = 0;
    /// Code units that are no character (a lone surrogate, a value beyond U+10FFFF, a cut-off
    /// last unit, a byte that Windows-1252 leaves undefined), each replaced by U+FFFD.
    std::size_t replacedUnits = 0;

    /// Whether the text differs from the file's content in more than its encoding.
    bool isChanged() const { return droppedNuls + bytesAsWindows1252 + replacedUnits > 0; }
};
