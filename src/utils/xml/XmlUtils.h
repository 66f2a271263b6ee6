#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// String helpers for the XML parser library, and the one rule for characters that XML 1.0
/// cannot carry. The library must be initialised (`xercesc::XMLPlatformUtils::Initialize`)
/// before any of the transcoding helpers is called; the character and number helpers do not
/// need it.
///
/// Characters XML 1.0 cannot carry: every code point outside the production Char (#x9, #xA,
/// #xD, #x20-#xD7FF, #xE000-#xFFFD, #x10000-#x10FFFF), that is the control characters below
/// 0x20 except tab, line feed and carriage return, NUL, the surrogates and U+FFFE and U+FFFF.
/// The project writer and reader both replace each of them by one space (U+0020): one code point
/// for one, so every stored position and length stays valid, and a file never holds a character
/// that would make it fail to load. `toXmlSafeText` is the writer's side, `cleanXmlBytes` the
/// reader's.
class XmlUtils {
public:
    XmlUtils() = delete;

    /// Frees a string made by the library (`xercesc::XMLString::release`).
    struct TransChDeleter {
        void operator()(XMLCh* text) const;
    };

    /// The text transcoded by the library's transcoder of the local code page
    /// (`xercesc::XMLString::transcode`), owned by the returned pointer and freed with
    /// `TransChDeleter`. Meant for ASCII names, namespace URIs and paths. Null for a null text.
    static std::shared_ptr<XMLCh> ch2XmlChShPtr(const char* text);

    /// The NUL-terminated UTF-16 text of the parser library as UTF-8, the bytes of the library's
    /// "utf-8" transcoder; the result ends at the first NUL. A null pointer gives an empty
    /// string. Never fails for valid UTF-16; text with a lone surrogate goes to that transcoder,
    /// whose affair it is (it may throw a `xercesc::XMLException` or yield bytes that are not
    /// UTF-8).
    static std::string xmlCh2Str(const XMLCh* text);

    /// The UTF-8 text transcoded into the library's UTF-16 form (`xercesc::TranscodeFromStr`
    /// for "utf-8"); an empty string for empty input.
    static std::u16string str2XmlStr(std::string_view utf8);

    /// Whether XML 1.0 can carry the code point (the production Char).
    static constexpr bool isXmlChar(char32_t c)
    {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
               (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    }

    /// The writer's side of the rule above: the text with every code point that XML 1.0 cannot
    /// carry replaced by one space. Text and attribute values go through it before they are
    /// put into a project tree.
    static std::wstring toXmlSafeText(std::wstring text);

    /// The reader's side of the rule above, on the raw bytes of a file before parsing: each
    /// byte 0x00-0x08, 0x0B, 0x0C and 0x0E-0x1F, each UTF-8 sequence of U+FFFE or U+FFFF and each
    /// three-byte sequence of a surrogate (which is not UTF-8 at all) becomes one space. Tab, line
    /// feed, carriage return and everything else stay; in UTF-8 none of the replaced bytes is
    /// part of another character. Input in UTF-16 or UTF-32 (recognised by a byte-order mark or
    /// by the zero bytes around the first "<") is left alone, since the rule works on bytes of
    /// an ASCII-compatible encoding. Returns the number of replacements.
    static std::size_t cleanXmlBytes(std::string& bytes);

    /// A decimal integer as XML writes it: optional XML white space, an optional sign, one or
    /// more ASCII digits, optional white space. Nothing when the text has any other form or the
    /// value does not fit an int; never throws.
    static std::optional<int> parseXmlInt(std::string_view text);
};
