/*
 * Turns text and its style ranges into RTF. `buildBody` splits the text at the styling boundaries,
 * passes each stretch through `escape` and puts control words between them; `wrapDocument` then
 * sets the header and the closing brace around one or more bodies. Each control word written ends
 * in a space, a line feed or its fallback character, so text that follows cannot run into it. No
 * state is kept between calls.
 */
#include "clipboard/ClipboardRtfWriter.h"

#include "utils/LongWork.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace {

void appendUnit(std::string& out, long unit)
{
    const long value = unit < 32768 ? unit : unit - 65536;
    out += "\\u" + std::to_string(value) + "?";
}

// The space at the end closes the control word and is not shown as text. A style without a case
// writes nothing, here and in `switchOff`, so the two must list the same styles.
const char* switchOn(Style style)
{
    switch (style) {
    case Style::BOLD:
        return "\\b ";
    case Style::ITALIC:
        return "\\i ";
    case Style::UNDERLINE:
        return "\\ul ";
    case Style::STRIKETHROUGH:
        return "\\strike ";
    case Style::EMPHASIS:
        return "\\cf1 ";
    default:
        return "";
    }
}

const char* switchOff(Style style)
{
    switch (style) {
    case Style::BOLD:
        return "\\b0 ";
    case Style::ITALIC:
        return "\\i0 ";
    case Style::UNDERLINE:
        return "\\ulnone ";
    case Style::STRIKETHROUGH:
        return "\\strike0 ";
    case Style::EMPHASIS:
        return "\\cf0 ";
    default:
        return "";
    }
}

// The colour table opens with an empty entry, which is colour 0, the reader's default. That makes
// the defined colour number 1, the one "\cf1" selects and "\cf0" leaves. The brace opened first is
// closed by `DOCUMENT_END`.
constexpr std::string_view DOCUMENT_START = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n"
                                            "{\\fonttbl{\\f0\\fswiss\\fcharset0 Helvetica;}}\n"
                                            "{\\colortbl ;\\red0\\green128\\blue192;}\n"
                                            "\\f0\\fs24 ";
constexpr std::string_view DOCUMENT_END = "\n}";

}  // namespace

std::string ClipboardRtfWriter::escape(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t ch : text) {
        // Made unsigned first, since `wchar_t` is signed on some platforms and a negative value
        // would slip into the branch for control characters.
        const unsigned long c =
            static_cast<unsigned long>(static_cast<std::make_unsigned_t<wchar_t>>(ch));
        if (c == 9) {
            out += "\\tab ";
        } else if (c == 10) {
            out += "\\line\n";
        } else if (c == 92) {
            out += "\\\\";
        } else if (c == 123) {
            out += "\\{";
        } else if (c == 125) {
            out += "\\}";
        } else if (c == 0x2029) {
            out += "\\par\n";
        } else if (c < 32) {
            // Carriage returns and other control characters have no RTF form here.
        } else if (c <= 127) {
            out += static_cast<char>(c);
        } else if (c <= 0xFFFF) {
            appendUnit(out, static_cast<long>(c));
        } else {
            // Reached only where `wchar_t` is wider than 16 bits; elsewhere the surrogates arrive
            // singly and take the branch above. U+1F600 gives v = 0xF600, hence 0xD83D and 0xDE00,
            // written as -10179 and -8704. The low ten bits can be taken from `c` because
            // subtracting 0x10000 does not change them.
            const unsigned long v = c - 0x10000;
            appendUnit(out, static_cast<long>(0xD800 + (v >> 10)));
            appendUnit(out, static_cast<long>(0xDC00 + (c & 1023)));
        }
    }
    return out;
}

std::string ClipboardRtfWriter::buildBody(const std::wstring& text, StyleList styles)
{
    const int n = static_cast<int>(text.size());
    // Ordered by position, so one pass over the map meets the boundaries in text order. Bold from
    // 1 to 3 in "abcd" gives "a\b bc\b0 d".
    std::map<int, std::vector<std::pair<Style, bool>>> toggles;
    for (const Style style : StyleList::styleTypes) {
        for (const Range& range : styles.getStyleRanges(style)) {
            if (range.getLength() <= 0) {
                continue;
            }
            const int start = std::clamp(range.getStart(), 0, n);
            const int end = std::clamp(range.getEnd(), 0, n);
            if (start >= end) {
                continue;
            }
            toggles[start].emplace_back(style, true);
            toggles[end].emplace_back(style, false);
        }
    }
    std::string body;
    int last = 0;
    for (const auto& [position, list] : toggles) {
        LongWork::paceCurrent();
        if (last < position) {
            body += escape(text.substr(last, position - last));
            last = position;
        }
        // Switching off first matters where two ranges of one style touch: with bold 0 to 2 and 2
        // to 4, the reverse order would end the second range at its start.
        for (const auto& [style, on] : list) {
            if (!on) {
                body += switchOff(style);
            }
        }
        for (const auto& [style, on] : list) {
            if (on) {
                body += switchOn(style);
            }
        }
    }
    if (last < n) {
        body += escape(text.substr(last));
    }
    return body;
}

// The body is inserted as it is and must already be escaped, as `buildBody` returns it.
std::string ClipboardRtfWriter::wrapDocument(const std::string& body)
{
    std::string document(DOCUMENT_START);
    document += body;
    document += DOCUMENT_END;
    return document;
}

std::string ClipboardRtfWriter::wrapDocument(const std::vector<std::string>& bodyParts)
{
    std::size_t size = DOCUMENT_START.size() + DOCUMENT_END.size();
    for (const std::string& part : bodyParts) {
        size += part.size();
    }
    std::string document;
    document.reserve(size);
    document += DOCUMENT_START;
    // Parts are joined with nothing between them. A body from `buildBody` switches off each style
    // it switched on, at the latest at its end, so no styling runs on into the next part.
    for (const std::string& part : bodyParts) {
        document += part;
    }
    document += DOCUMENT_END;
    return document;
}
