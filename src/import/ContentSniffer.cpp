/*
 * Recognises zip and XML content by its leading bytes, and fetches such bytes from disk.
 * `sniffXmlRoot` is a small forward scanner: one position moves over the bytes through
 * `skipSpace`, `skipPast` and `readName`, and input that does not fit ends the scan without a
 * result. Text in UTF-16 is first rewritten as UTF-8, so one scanner serves both. `probeFile`
 * reports file errors through the status of its result. Nothing is kept between calls.
 */
#include "import/ContentSniffer.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace ContentSniffer {

namespace {

// Exactly the white space of XML; `std::isspace` would also accept form feed and vertical tab and
// depends on the locale.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Looser than XML's own rule for names: a byte counts unless it ends a name inside a tag, so UTF-8
// bytes above 0x7F and the colon after a prefix stay in the name.
bool isNameChar(char c)
{
    return !isSpace(c) && c != '/' && c != '>' && c != '=' && c != '<' && c != '"' && c != '\'';
}

/// Reads a run of name characters from `pos`; empty when there is none.
std::string_view readName(std::string_view bytes, std::size_t& pos)
{
    const std::size_t start = pos;
    while (pos < bytes.size() && isNameChar(bytes[pos])) {
        ++pos;
    }
    return bytes.substr(start, pos - start);
}

void skipSpace(std::string_view bytes, std::size_t& pos)
{
    while (pos < bytes.size() && isSpace(bytes[pos])) {
        ++pos;
    }
}

/// Passes over the markup from `pos` up to and including `end`; false when it does not end.
bool skipPast(std::string_view bytes, std::size_t& pos, std::string_view end)
{
    const std::size_t found = bytes.find(end, pos);
    // On failure `pos` stays where it was.
    if (found == std::string_view::npos) {
        return false;
    }
    pos = found + end.size();
    return true;
}

/// How much of a text in UTF-16 the root is looked for in.
constexpr std::size_t UTF16_SNIFF_UNITS = 1 << 16;

/// One code unit of UTF-16 as UTF-8; a surrogate, which names no character alone, as U+FFFD.
void appendUtf8(std::string& out, char32_t unit)
{
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        unit = 0xFFFD;
    }
    // U+20AC takes the last branch and becomes 0xE2 0x82 0xAC. Three bytes suffice, since one unit
    // is at most 0xFFFF.
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
}

}  // namespace

bool hasZipSignature(std::string_view head)
{
    // Any zip record may come first in a damaged archive, which is then refused as one.
    if (head.size() < 4 || head[0] != 'P' || head[1] != 'K') {
        return false;
    }
    const std::string_view kind = head.substr(2, 2);
    for (const std::string_view record :
         {"\x03\x04", "\x05\x06", "\x01\x02", "\x06\x06", "\x06\x07", "\x07\x08"}) {
        if (kind == record) {
            return true;
        }
    }
    return false;
}

std::optional<XmlRootName> sniffXmlRoot(std::string_view bytes)
{
    const bool littleEndian = bytes.substr(0, 2) == "\xFF\xFE";
    if (littleEndian || bytes.substr(0, 2) == "\xFE\xFF") {
        // The text marked as UTF-16, from its start up to where the root's start tag must end in
        // any file written by a program, in UTF-8.
        std::string utf8;
        // Two bytes for the mark and two for each unit, 131074 at most; the loop's `at + 1 < end`
        // drops an odd last byte.
        const std::size_t end = std::min<std::size_t>(bytes.size(), 2 + 2 * UTF16_SNIFF_UNITS);
        for (std::size_t at = 2; at + 1 < end; at += 2) {
            const auto low = static_cast<unsigned char>(bytes[littleEndian ? at : at + 1]);
            const auto high = static_cast<unsigned char>(bytes[littleEndian ? at + 1 : at]);
            appendUtf8(utf8, static_cast<char32_t>(high << 8 | low));
        }
        // This recurses only once: the UTF-8 made above holds no 0xFF or 0xFE byte, so no mark is
        // found again. The result owns its strings and outlives `utf8`.
        return sniffXmlRoot(utf8);
    }
    std::size_t pos = 0;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        pos = 3;
    }
    for (;;) {
        skipSpace(bytes, pos);
        if (pos >= bytes.size() || bytes[pos] != '<') {
            return std::nullopt;
        }
        const std::string_view rest = bytes.substr(pos);
        if (rest.substr(0, 2) == "<?") {
            if (!skipPast(bytes, pos, "?>")) {
                return std::nullopt;
            }
        } else if (rest.substr(0, 4) == "<!--") {
            // Comments are matched before the general `<!` case, because a comment may hold a `>`
            // and has to run on to `-->`.
            if (!skipPast(bytes, pos, "-->")) {
                return std::nullopt;
            }
        } else if (rest.substr(0, 2) == "<!") {
            if (!skipPast(bytes, pos, ">")) {
                return std::nullopt;
            }
        } else {
            break;
        }
    }
    ++pos;
    const std::string_view qualified = readName(bytes, pos);
    if (qualified.empty()) {
        return std::nullopt;
    }
    XmlRootName root;
    const std::size_t colon = qualified.find(':');
    if (colon == std::string_view::npos) {
        root.localName = qualified;
    } else {
        root.prefix = qualified.substr(0, colon);
        root.localName = qualified.substr(colon + 1);
    }
    // For `<w:document>` the prefix is `w` and the attribute sought is `xmlns:w`; without a prefix
    // it is plain `xmlns`.
    const std::string wanted = root.prefix.empty() ? "xmlns" : "xmlns:" + root.prefix;
    for (;;) {
        skipSpace(bytes, pos);
        if (pos >= bytes.size()) {
            return std::nullopt;
        }
        // Only a closed start tag gives a result, so bytes cut off inside it yield none although
        // the name is already known.
        if (bytes[pos] == '>' || bytes.substr(pos, 2) == "/>") {
            return root;
        }
        const std::string_view name = readName(bytes, pos);
        skipSpace(bytes, pos);
        if (name.empty() || pos >= bytes.size() || bytes[pos] != '=') {
            return std::nullopt;
        }
        ++pos;
        skipSpace(bytes, pos);
        if (pos >= bytes.size() || (bytes[pos] != '"' && bytes[pos] != '\'')) {
            return std::nullopt;
        }
        const char quote = bytes[pos++];
        // The value ends at the kind of quote that opened it, so the other kind and a `>` may
        // stand inside.
        const std::size_t end = bytes.find(quote, pos);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        if (name == wanted) {
            root.namespaceUri = bytes.substr(pos, end - pos);
        }
        pos = end + 1;
    }
}

FileProbe probeFile(const boost::filesystem::path& path, std::size_t headBytes)
{
    FileProbe probe;
    boost::system::error_code error;
    const boost::filesystem::file_status status = boost::filesystem::status(path, error);
    // Tested before `error`, so that a missing path gives `NOT_FOUND` even when the call reports
    // an error for it as well.
    if (status.type() == boost::filesystem::file_not_found) {
        probe.status = FileProbe::Status::NOT_FOUND;
        return probe;
    }
    if (error) {
        probe.status = FileProbe::Status::NOT_READABLE;
        probe.detail = error.message();
        return probe;
    }
    if (status.type() == boost::filesystem::directory_file) {
        probe.status = FileProbe::Status::NOT_READABLE;
        probe.detail = std::strerror(EISDIR);
        return probe;
    }
    // Cleared so that a value left by an earlier call is not taken for the reason; a stream need
    // not set it, hence the fallback codes.
    errno = 0;
    std::ifstream in(path.string(), std::ios::binary);
    if (!in) {
        probe.status = FileProbe::Status::NOT_READABLE;
        probe.detail = std::strerror(errno != 0 ? errno : EACCES);
        return probe;
    }
    probe.head.resize(headBytes);
    in.read(probe.head.data(), static_cast<std::streamsize>(headBytes));
    // A file shorter than `headBytes` sets the end and fail bits but not the bad bit, so it still
    // counts as read; `gcount` then cuts the buffer to what arrived.
    if (in.bad()) {
        probe.status = FileProbe::Status::NOT_READABLE;
        probe.detail = std::strerror(errno != 0 ? errno : EIO);
        probe.head.clear();
        return probe;
    }
    probe.head.resize(static_cast<std::size_t>(in.gcount()));
    return probe;
}

}  // namespace ContentSniffer
