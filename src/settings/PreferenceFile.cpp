#include "PreferenceFile.h"

#include "utils/WriterLock.h"

#include <wx/strconv.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const wxUniChar ESCAPE = '\\';
/// The byte-order mark: at the start of a file it is taken for the encoding's mark, not text.
const wxUniChar BYTE_ORDER_MARK = 0xFEFF;

/// A Unicode scalar value: UTF-8 can carry it and every reader decodes it alike.
bool isScalarValue(wxUniChar c)
{
    const auto code = static_cast<std::uint32_t>(c.GetValue());
    return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

bool holdsOnlyScalarValues(const wxString& text)
{
    return std::all_of(text.begin(), text.end(), [](wxUniChar c) { return isScalarValue(c); });
}

/// `text` with every code point that is no scalar value replaced by U+FFFD, so that the line
/// is written rather than lost in the conversion to UTF-8.
wxString withScalarValuesOnly(const wxString& text)
{
    if (holdsOnlyScalarValues(text)) {
        return text;
    }
    wxString result;
    for (const wxUniChar c : text) {
        result += isScalarValue(c) ? c : wxUniChar(0xFFFD);
    }
    return result;
}

bool needsEscaping(const wxString& key, const wxString& value)
{
    const auto hasBreak = [](const wxString& text) {
        return text.find_first_of(wxS("\r\n")) != wxString::npos;
    };
    // A key that starts with the byte-order mark would lose it on the first line of a file.
    return hasBreak(key) || hasBreak(value) || key.find('=') != wxString::npos ||
           key.StartsWith(wxS("\\")) || (!key.empty() && key[0] == BYTE_ORDER_MARK);
}

void appendEscaped(wxString& line, const wxString& text, bool escapeEquals)
{
    for (const wxUniChar c : text) {
        if (c == ESCAPE) {
            line += wxS("\\\\");
        } else if (c == '\n') {
            line += wxS("\\n");
        } else if (c == '\r') {
            line += wxS("\\r");
        } else if (c == '=' && escapeEquals) {
            line += wxS("\\=");
        } else {
            line += c;
        }
    }
}

wxString lineOf(const wxString& key, const wxString& value)
{
    if (!needsEscaping(key, value)) {
        return key + '=' + value;
    }
    wxString line(ESCAPE);
    appendEscaped(line, key, true);
    line += '=';
    appendEscaped(line, value, false);
    return line;
}

/// Splits an escaped line (without its leading "\") into key and value.
PreferenceFile::Entry parseEscaped(const wxString& text)
{
    PreferenceFile::Entry entry;
    wxString* target = &entry.first;
    for (auto it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (c == '=' && target == &entry.first) {
            target = &entry.second;
        } else if (c == ESCAPE && it + 1 != text.end()) {
            const wxUniChar next = *++it;
            if (next == 'n') {
                *target += '\n';
            } else if (next == 'r') {
                *target += '\r';
            } else if (next == ESCAPE || next == '=') {
                *target += next;
            } else {  // not one of ours: keep as it stands
                *target += ESCAPE;
                *target += next;
            }
        } else {
            *target += c;
        }
    }
    return entry;
}

void addLine(const wxString& line, std::vector<PreferenceFile::Entry>& entries)
{
    PreferenceFile::Entry entry;
    if (line.StartsWith(wxS("\\"))) {
        entry = parseEscaped(line.Mid(1));
    } else {
        const size_t equals = line.find('=');
        if (equals == wxString::npos) {
            entry.first = line;
        } else {
            entry.first = line.Left(equals);
            entry.second = line.Mid(equals + 1);
        }
    }
    if (!entry.first.empty()) {
        entries.push_back(std::move(entry));
    }
}

wxString decodeLine(const char* begin, size_t length)
{
    if (length == 0) {
        return {};
    }
    wxString line = wxString::FromUTF8(begin, length);
    // The library's decoder lets encoded surrogates and code points beyond U+10FFFF through.
    if (line.empty() || !holdsOnlyScalarValues(line)) {  // not valid UTF-8
        line = wxString(begin, wxConvISO8859_1, length);
    }
    return line;
}

/// Splits at LF, CR LF and CR.
template <typename Char, typename Callback>
void forEachLine(const Char* text, size_t length, Callback callback)
{
    size_t begin = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == Char('\n') || text[i] == Char('\r')) {
            callback(text + begin, i - begin);
            if (text[i] == Char('\r') && i + 1 < length && text[i + 1] == Char('\n')) {
                ++i;
            }
            begin = i + 1;
        }
    }
    if (begin < length) {
        callback(text + begin, length - begin);
    }
}

bool startsWith(const std::string& bytes, const char* prefix, size_t length)
{
    return bytes.size() >= length && std::memcmp(bytes.data(), prefix, length) == 0;
}

std::string errnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::string PreferenceFile::format(const preferenceMap& entries)
{
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        // UTF-8 byte order is code-point order, so sorting the bytes sorts the texts.
        lines.push_back(
            lineOf(withScalarValuesOnly(key), withScalarValuesOnly(value)).utf8_string());
    }
    std::sort(lines.begin(), lines.end());
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += '\n';
    }
    return content;
}

bool PreferenceFile::parse(const std::string& bytes, std::vector<Entry>& entries)
{
    entries.clear();
    struct Bom {
        const char* mark;
        size_t length;
        wxMBConv* conv;
    };
    static wxMBConvUTF32LE utf32le;
    static wxMBConvUTF32BE utf32be;
    static wxMBConvUTF16LE utf16le;
    static wxMBConvUTF16BE utf16be;
    // UTF-32 LE first: its mark begins with the UTF-16 LE mark.
    const Bom boms[] = {{"\xFF\xFE\x00\x00", 4, &utf32le},
                        {"\x00\x00\xFE\xFF", 4, &utf32be},
                        {"\xFF\xFE", 2, &utf16le},
                        {"\xFE\xFF", 2, &utf16be}};
    for (const Bom& bom : boms) {
        if (startsWith(bytes, bom.mark, bom.length)) {
            const size_t length = bytes.size() - bom.length;
            const wxString text(bytes.data() + bom.length, *bom.conv, length);
            if ((text.empty() && length > 0) || !holdsOnlyScalarValues(text)) {
                return false;
            }
            const std::wstring wide = text.ToStdWstring();
            forEachLine(wide.data(), wide.size(), [&](const wchar_t* line, size_t size) {
                addLine(wxString(line, size), entries);
            });
            return true;
        }
    }
    const size_t skip = startsWith(bytes, "\xEF\xBB\xBF", 3) ? 3 : 0;
    forEachLine(bytes.data() + skip, bytes.size() - skip,
                [&](const char* line, size_t size) { addLine(decodeLine(line, size), entries); });
    return true;
}

bool PreferenceFile::writeAtomically(const std::string& path, const std::string& bytes,
                                     std::string& error)
{
    std::string target = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) {
            target = resolved;
        }
    }
    // The settings name the user's projects, folders and account: the owner's only, whatever
    // the umask and whatever mode an earlier copy had.
    const mode_t mode = S_IRUSR | S_IWUSR;

    // The temporary file carries the writer's lock while it is written, so that the start of
    // another instance, which removes the leftovers of killed writes, leaves it alone.
    constexpr int ATTEMPTS = 3;
    std::string temp;
    int fd = -1;
    for (int attempt = 1; fd < 0; ++attempt) {
        temp = target + ".tmpXXXXXX";
        fd = ::mkstemp(temp.data());
        if (fd < 0) {
            error = errnoText("creating a temporary file failed");
            return false;
        }
        if (!WriterLock::lockCreated(fd, temp) && attempt < ATTEMPTS) {
            ::close(fd);
            fd = -1;
        }
    }
    const auto fail = [&](const char* what) {
        error = errnoText(what);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail("writing failed");
        }
        written += static_cast<size_t>(n);
    }
    if (::fchmod(fd, mode) != 0) {
        return fail("setting permissions failed");
    }
    if (::fsync(fd) != 0) {
        return fail("flushing failed");
    }
    // The writer's lock stays until the file has its final name.
    const int lockHolder = ::dup(fd);
    const auto releaseLock = [lockHolder] {
        if (lockHolder >= 0) {
            ::close(lockHolder);
        }
    };
    if (::close(fd) != 0) {
        error = errnoText("closing failed");
        ::unlink(temp.c_str());
        releaseLock();
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = errnoText("replacing the file failed");
        ::unlink(temp.c_str());
        releaseLock();
        return false;
    }
    releaseLock();
    return true;
}
