#include "utils/xml/XmlUtils.h"

#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include <charconv>
#include <cstring>
#include <limits>

void XmlUtils::TransChDeleter::operator()(XMLCh* text) const
{
    xercesc::XMLString::release(&text);
}

std::shared_ptr<XMLCh> XmlUtils::ch2XmlChShPtr(const char* text)
{
    if (text == nullptr) {
        return {};
    }
    // Should the owner's control block fail to allocate, the constructor frees the copy
    // through the deleter before the error passes on.
    return std::shared_ptr<XMLCh>(xercesc::XMLString::transcode(text), TransChDeleter());
}

std::string XmlUtils::xmlCh2Str(const XMLCh* text)
{
    if (text == nullptr) {
        return {};
    }
    // Encoded here: the library makes a new transcoder for every call, which cost more than a
    // tenth of reading a project file with its two million attribute values. A lone surrogate
    // still goes to the library, whose answer to it callers may know.
    std::string out;
    for (const XMLCh* at = text; *at != 0; ++at) {
        const char32_t c = *at;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c >= 0xD800 && c <= 0xDBFF && at[1] >= 0xDC00 && at[1] <= 0xDFFF) {
            const char32_t point = 0x10000 + ((c - 0xD800) << 10) + (at[1] - 0xDC00);
            out.push_back(static_cast<char>(0xF0 | (point >> 18)));
            out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
            ++at;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            const xercesc::TranscodeToStr utf8(text, "utf-8");
            const char* bytes = reinterpret_cast<const char*>(utf8.str());
            return bytes != nullptr ? std::string(bytes) : std::string();
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string XmlUtils::str2XmlStr(std::string_view utf8)
{
    if (utf8.empty()) {
        return {};
    }
    const xercesc::TranscodeFromStr transcoded(reinterpret_cast<const XMLByte*>(utf8.data()),
                                               utf8.size(), "utf-8");
    const XMLCh* text = transcoded.str();
    return text != nullptr ? std::u16string(text, transcoded.length()) : std::u16string();
}

std::wstring XmlUtils::toXmlSafeText(std::wstring text)
{
    static_assert(sizeof(wchar_t) == 4, "wide strings hold one code point per element");
    for (wchar_t& c : text) {
        if (!isXmlChar(static_cast<char32_t>(c))) {
            c = L' ';
        }
    }
    return text;
}

namespace {

/// True for input that starts like UTF-16 or UTF-32: a byte-order mark, or a zero byte next to
/// the first "<" (XML 1.0, appendix F).
bool isWideEncoding(const std::string& bytes)
{
    const auto starts = [&bytes](std::string_view prefix) {
        return bytes.size() >= prefix.size() && bytes.compare(0, prefix.size(), prefix) == 0;
    };
    using namespace std::string_view_literals;
    return starts("\xFE\xFF"sv) || starts("\xFF\xFE"sv) || starts("\x00\x00\xFE\xFF"sv) ||
           starts("\x00<"sv) || starts("<\x00"sv);
}

}  // namespace

std::size_t XmlUtils::cleanXmlBytes(std::string& bytes)
{
    if (isWideEncoding(bytes)) {
        return 0;
    }
    // Runs of bytes that need nothing are skipped (and moved once something shrank before them):
    // a project file is tens of megabytes, read before every open.
    const auto needsLook = [](unsigned char b) {
        return (b < 0x20 && b != 0x09 && b != 0x0A && b != 0x0D) || b == 0xEF || b == 0xED;
    };
    std::size_t replaced = 0;
    std::size_t out = 0;
    const std::size_t size = bytes.size();
    for (std::size_t in = 0; in < size;) {
        std::size_t end = in;
        while (end < size && !needsLook(static_cast<unsigned char>(bytes[end]))) {
            ++end;
        }
        if (out != in) {
            std::memmove(bytes.data() + out, bytes.data() + in, end - in);
        }
        out += end - in;
        in = end;
        if (in == size) {
            break;
        }
        const auto b = static_cast<unsigned char>(bytes[in]);
        if (b < 0x20) {
            bytes[out++] = ' ';
            ++in;
            ++replaced;
            continue;
        }
        if (in + 2 < size) {
            const auto b1 = static_cast<unsigned char>(bytes[in + 1]);
            const auto b2 = static_cast<unsigned char>(bytes[in + 2]);
            const bool nonCharacter = b == 0xEF && b1 == 0xBF && (b2 == 0xBE || b2 == 0xBF);
            const bool surrogate =
                b == 0xED && b1 >= 0xA0 && b1 <= 0xBF && b2 >= 0x80 && b2 <= 0xBF;
            if (nonCharacter || surrogate) {
                bytes[out++] = ' ';
                in += 3;
                ++replaced;
                continue;
            }
        }
        bytes[out++] = bytes[in++];
    }
    bytes.resize(out);
    return replaced;
}

std::optional<int> XmlUtils::parseXmlInt(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    // Parsed as unsigned magnitude so that the smallest int, whose magnitude int cannot hold,
    // is read too.
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    constexpr auto maxPositive = static_cast<unsigned long long>(std::numeric_limits<int>::max());
    if (negative) {
        if (magnitude > maxPositive + 1) {
            return std::nullopt;
        }
        return static_cast<int>(-static_cast<long long>(magnitude));
    }
    if (magnitude > maxPositive) {
        return std::nullopt;
    }
    return static_cast<int>(magnitude);
}
