#include "files/FileUtils.h"

#include "files/SafeWriteHook.h"
#include "utils/WriterLock.h"

#include <boost/filesystem/operations.hpp>
#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/concepts.hpp>
#include <boost/iostreams/device/file_descriptor.hpp>
#include <boost/iostreams/filtering_stream.hpp>
#include <boost/iostreams/operations.hpp>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace io = boost::iostreams;
namespace fs = boost::filesystem;

namespace {

const char* const TEMPORARY_SUFFIX = ".q7tmp";

thread_local bool privateFiles = false;

std::function<void(const fs::path&)>& safeWriteHook()
{
    static std::function<void(const fs::path&)> hook;
    return hook;
}

fs::path temporaryPathFor(const fs::path& target)
{
    return fs::path(target.native() + TEMPORARY_SUFFIX);
}

// Log lines name paths as UTF-8; bytes that are not UTF-8 are shown as Latin-1 rather than lost.
wxString pathText(const fs::path& path)
{
    wxString text = wxString::FromUTF8(path.native().c_str());
    if (text.empty() && !path.empty()) {
        text = wxString(path.native().c_str(), wxConvISO8859_1);
    }
    return text;
}

wxString messageOf(const std::exception& e)
{
    wxString text = wxString::FromUTF8(e.what());
    if (text.empty()) {
        text = wxString(e.what(), wxConvISO8859_1);
    }
    return text;
}

[[noreturn]] void throwErrno()
{
    throw std::system_error(errno, std::generic_category());
}

// The open temporary file of one safe write, shared with its sink. The sink records any failed
// write here, also one that the stream swallows while flushing.
struct TemporaryFile {
    int fd = -1;
    /// Keeps the writer's lock after `fd` is closed, until the file has its final name.
    int lockHolder = -1;
    bool failed = false;

    ~TemporaryFile()
    {
        for (const int open : {fd, lockHolder}) {
            if (open >= 0) {
                ::close(open);
            }
        }
    }
};

// Writes every byte it is given or fails: a short or failed write sets the failure flag and
// throws, so a full disk can never end in a silently truncated file.
class CompleteFileSink {
public:
    using char_type = char;
    using category = io::sink_tag;

    explicit CompleteFileSink(std::shared_ptr<TemporaryFile> file) : m_file(std::move(file)) {}

    std::streamsize write(const char* bytes, std::streamsize count)
    {
        std::streamsize written = 0;
        while (written < count) {
            const ssize_t n = ::write(m_file->fd, bytes + written, count - written);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                m_file->failed = true;
                if (n < 0) {
                    throwErrno();
                }
                throw std::runtime_error("incomplete write");
            }
            written += n;
        }
        return count < 0 ? 0 : count;
    }

private:
    std::shared_ptr<TemporaryFile> m_file;
};

// Gives every line end of the written bytes (LF, CR or CR LF) as one CR LF, as the DOS target of
// the library's newline filter does, but copies the runs between line ends in bulk instead of
// putting one character at a time. A CR at the end of one block is written as CR LF at once; an
// LF that opens the next block belongs to it and is dropped.
class CrLfFilter : public io::multichar_output_filter {
public:
    template <typename Sink>
    std::streamsize write(Sink& sink, const char* bytes, std::streamsize count)
    {
        const char* p = bytes;
        const char* const end = bytes + std::max<std::streamsize>(count, 0);
        if (m_pendingCr && p != end) {
            m_pendingCr = false;
            if (*p == '\n') {
                ++p;
            }
        }
        const char* lf = nullptr;
        const char* cr = nullptr;
        while (p != end) {
            if (lf == nullptr || lf < p) {
                lf = find(p, end, '\n');
            }
            if (cr == nullptr || cr < p) {
                cr = find(p, end, '\r');
            }
            const char* lineEnd = std::min(lf, cr);
            if (lineEnd > p) {
                io::write(sink, p, lineEnd - p);
            }
            if (lineEnd == end) {
                break;
            }
            io::write(sink, "\r\n", 2);
            p = lineEnd + 1;
            if (*lineEnd == '\r') {
                if (p == end) {
                    m_pendingCr = true;
                } else if (*p == '\n') {
                    ++p;
                }
            }
        }
        return count;
    }

    template <typename Sink> void close(Sink&)
    {
        // The pending CR was already written as CR LF; nothing more follows it.
        m_pendingCr = false;
    }

private:
    static const char* find(const char* from, const char* end, char c)
    {
        const void* found = std::memchr(from, c, static_cast<size_t>(end - from));
        return found != nullptr ? static_cast<const char*>(found) : end;
    }

    bool m_pendingCr = false;
};

// Blocks handed between the writer, the line-end filter and the file; large blocks keep the
// number of system calls of a big file small.
constexpr std::streamsize FILTER_BUFFER_SIZE = 64 * 1024;
constexpr std::streamsize SINK_BUFFER_SIZE = 1024 * 1024;

// Creates the temporary file afresh: a leftover of an earlier run is removed first, so neither
// its permission bits nor a link placed there decide where the content goes. The file carries
// the writer's lock while it is written, so that the start of another instance, which removes
// the leftovers of killed writes, leaves it alone.
int createTemporary(const fs::path& temporary)
{
    constexpr int ATTEMPTS = 3;
    for (int attempt = 1;; ++attempt) {
        if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
            throwErrno();
        }
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              privateFiles ? 0600 : 0666);
        if (fd < 0) {
            throwErrno();
        }
        if (WriterLock::lockCreated(fd, temporary.string()) || attempt == ATTEMPTS) {
            return fd;
        }
        ::close(fd);
    }
}

// Gives the temporary file the permission bits of the target when the target exists (0600 in
// a private scope).
void copyPermissions(const fs::path& target, int fd)
{
    if (privateFiles) {
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        return;
    }
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) {
        ::fchmod(fd, status.st_mode & 07777);
    }
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the target is
// replaced either way, so a failure here is not reported.
void syncFolderOf(const fs::path& target)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void removeQuietly(const fs::path& path)
{
    boost::system::error_code ignored;
    fs::remove(path, ignored);
}

// The bytes of a regular file; false when it cannot be opened or read whole.
bool readWholeFile(const fs::path& path, std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    bool complete = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    bytes.clear();
    if (complete) {
        bytes.reserve(static_cast<std::size_t>(status.st_size));
        char buffer[1 << 16];
        for (;;) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                complete = count == 0;
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(count));
        }
    }
    ::close(fd);
    return complete;
}

// Lines end at LF, CR LF or CR; a last line without an end counts, none follows a final end.
std::vector<wxString> splitLines(const std::wstring& text)
{
    std::vector<wxString> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\n' || c == L'\r') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.emplace_back(text.substr(start));
    }
    return lines;
}

bool safeWrite(const fs::path& target, const std::function<bool(std::ostream&)>& writer)
{
    const fs::path temporary = temporaryPathFor(target);
    auto abandon = [&temporary] {
        removeQuietly(temporary);
        return false;
    };
    try {
        auto file = std::make_shared<TemporaryFile>();
        file->fd = createTemporary(temporary);
        {
            io::filtering_ostream out;
            out.push(CrLfFilter(), FILTER_BUFFER_SIZE);
            out.push(CompleteFileSink(file), SINK_BUFFER_SIZE);
            if (!out.good()) {
                wxLogError("Stream error while opening file \"%s\"", pathText(target));
                return abandon();
            }
            if (!writer(out)) {
                return abandon();
            }
            if (!out.good()) {
                wxLogError("Error writing to file \"%s\"", pathText(target));
                return abandon();
            }
            try {
                out.reset();
            } catch (const std::exception&) {
                // A write that failed while the chain was flushed and closed is reported below.
                if (!file->failed) {
                    throw;
                }
            }
        }
        copyPermissions(target, file->fd);
        const bool synced = !file->failed && ::fsync(file->fd) == 0;
        file->lockHolder = ::dup(file->fd);
        const bool closed = ::close(file->fd) == 0;
        file->fd = -1;
        if (!synced || !closed) {
            wxLogError("Error writing to file \"%s\"", pathText(target));
            return abandon();
        }
        if (const auto& hook = safeWriteHook()) {
            hook(temporary);
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            const std::error_code error(errno, std::generic_category());
            wxLogError("Error replacing file \"%s\": %s", pathText(target),
                       wxString::FromUTF8(error.message().c_str()));
            return abandon();
        }
        syncFolderOf(target);
        return true;
    } catch (const std::exception& e) {
        wxLogError("Error writing file \"%s\": %s", pathText(target), messageOf(e));
        return abandon();
    }
}

}  // namespace

void setSafeWriteHook(std::function<void(const boost::filesystem::path& temporary)> hook)
{
    safeWriteHook() = std::move(hook);
}

bool FileUtils::streamOperation(const fs::path& target, const Writer& writer)
{
    std::set<std::string> strings;
    return streamOperation(
        target, [&writer](std::ostream& out, std::set<std::string>&) { return writer(out); },
        strings);
}

bool FileUtils::streamOperation(const fs::path& target, const SetWriter& writer,
                                std::set<std::string>& strings)
{
    return safeWrite(target, [&](std::ostream& out) { return writer(out, strings); });
}

bool FileUtils::writeTextFile(const std::string& content, const fs::path& target)
{
    return streamOperation(target, [&content](std::ostream& out) {
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        return true;
    });
}

bool FileUtils::writeJsonToFile(const fs::path& target, const json_t* value)
{
    if (value == nullptr) {
        wxLogError("Failed to write JSON to file: JSON object is null");
        return false;
    }
    std::unique_ptr<char, decltype(&std::free)> text(nullptr, &std::free);
    try {
        text.reset(json_dumps(value, JSON_ENCODE_ANY));
        if (!text) {
            wxLogError("Failed to convert JSON to string for file: %s", pathText(target));
            return false;
        }
        if (!writeTextFile(text.get(), target)) {
            wxLogError("Failed to write JSON to file: %s", pathText(target));
            return false;
        }
        return true;
    } catch (const fs::filesystem_error& e) {
        wxLogError("Filesystem error when writing JSON to file %s: %s", pathText(target),
                   messageOf(e));
    } catch (const std::exception& e) {
        wxLogError("Exception when writing JSON to file %s: %s", pathText(target), messageOf(e));
    } catch (...) {
        wxLogError("Unknown exception when writing JSON to file: %s", pathText(target));
    }
    return false;
}

void FileUtils::replaceFile(const fs::path& source, const fs::path& target)
{
    const fs::path temporary = temporaryPathFor(target);
    removeQuietly(temporary);
    try {
        fs::copy_file(source, temporary, fs::copy_options::overwrite_existing);
        const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            const boost::system::error_code error(errno, boost::system::system_category());
            if (fd >= 0) {
                ::close(fd);
            }
            throw fs::filesystem_error("Cannot sync the copy", temporary, error);
        }
        copyPermissions(target, fd);
        ::close(fd);
        fs::rename(temporary, target);
    } catch (...) {
        removeQuietly(temporary);
        throw;
    }
    syncFolderOf(target);
}

bool FileUtils::tryAndCatchFileOperation(const fs::path& path,
                                         const std::function<bool()>& operation)
{
    try {
        return operation();
    } catch (const std::exception& e) {
        wxLogError("Error writing file \"%s\": %s", pathText(path), messageOf(e));
        return false;
    }
}

bool FileUtils::streamReadOperation(const fs::path& path, const Reader& reader)
{
    std::set<std::string> strings;
    return streamReadOperation(
        path, [&reader](std::istream& in, std::set<std::string>&) { return reader(in); }, strings);
}

bool FileUtils::streamReadOperation(const fs::path& path, const SetReader& reader,
                                    std::set<std::string>& strings)
{
    try {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            throwErrno();
        }
        io::filtering_istream in;
        in.push(io::file_descriptor_source(fd, io::close_handle));
        if (!in.good()) {
            wxLogError("Stream error while opening file \"%s\" for reading", pathText(path));
            return false;
        }
        return reader(in, strings);
    } catch (const std::exception& e) {
        wxLogError("Error reading file \"%s\": %s", pathText(path), messageOf(e));
        return false;
    }
}

json_t* FileUtils::readJsonFromFile(const fs::path& path, json_error_t* error)
{
    std::string content;
    const bool read = streamReadOperation(path, [&content](std::istream& in) {
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    });
    if (!read) {
        wxLogWarning("Could not read file: %s", pathText(path));
        return nullptr;
    }
    json_error_t local;
    json_t* value = json_loadb(content.data(), content.size(), 0, error ? error : &local);
    if (value == nullptr && error == nullptr) {
        wxLogWarning("JSON parsing error in file %s: %s (line: %d, column: %d)", pathText(path),
                     wxString::FromUTF8(local.text), local.line, local.column);
    }
    return value;
}

json_t* FileUtils::readJsonFromString(const std::string& text, json_error_t* error)
{
    json_error_t local;
    json_t* value = json_loadb(text.data(), text.size(), 0, error ? error : &local);
    if (value == nullptr && error == nullptr) {
        wxLogWarning("JSON parsing error: %s (line: %d, column: %d)",
                     wxString::FromUTF8(local.text), local.line, local.column);
    }
    return value;
}

bool FileUtils::readTextFile(const fs::path& path, DecodedText& decoded)
{
    try {
        std::string bytes;
        if (!readWholeFile(path, bytes)) {
            wxLogWarning("Could not open file: %s", pathText(path));
            return false;
        }
        decoded = decodeText(bytes);
        return true;
    } catch (const std::exception& e) {
        wxLogError("Error reading file lines from \"%s\": %s", pathText(path), messageOf(e));
    } catch (...) {
        wxLogError("Unknown error reading file lines from \"%s\"", pathText(path));
    }
    return false;
}

std::vector<wxString> FileUtils::readTextFile(const wxString& path)
{
    DecodedText decoded;
    if (!readTextFile(fs::path(path.utf8_string()), decoded)) {
        return {};
    }
    return splitLines(decoded.text);
}

bool FileUtils::fileExists(const fs::path& path)
{
    return fs::exists(fs::status(path));
}

bool FileUtils::isRegularFile(const fs::path& path)
{
    return fs::is_regular_file(fs::status(path));
}

bool FileUtils::isReadableFile(const fs::path& path, bool logReason)
{
    try {
        if (path.empty()) {
            if (logReason) {
                wxLogWarning("Path is empty");
            }
            return false;
        }
        const fs::file_status status = fs::status(path);
        if (!fs::exists(status)) {
            if (logReason) {
                wxLogWarning("File does not exist: %s", pathText(path));
            }
            return false;
        }
        if (!fs::is_regular_file(status)) {
            if (logReason) {
                wxLogWarning("Path is not a regular file: %s", pathText(path));
            }
            return false;
        }
        // The real access check of this process (owner, group, others, ACLs), not a mode bit.
        if (::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0) {
            if (logReason) {
                wxLogWarning("File is not readable: %s", pathText(path));
            }
            return false;
        }
        return true;
    } catch (const fs::filesystem_error& e) {
        wxLogError("Filesystem error: %s", messageOf(e));
        return false;
    }
}

bool FileUtils::isFileWritable(const std::string& path)
{
    // Non-blocking, so that a FIFO without a reader gives false instead of hanging.
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno != ENOENT) {
        return false;
    }
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(path.c_str());
    return true;
}

void FileUtils::normalizeFilename(std::wstring& name)
{
    for (wchar_t& c : name) {
        if (isIllegalFileChar(c)) {
            c = L'_';
        }
    }
}

bool FileUtils::isIllegalFileChar(wchar_t c)
{
    switch (c) {
    case L'\\':
    case L'/':
    case L':':
    case L'*':
    case L'?':
    case L'"':
    case L'<':
    case L'>':
    case L'|':
        return true;
    default:
        return false;
    }
}

FileUtils::PrivateFileScope::PrivateFileScope() : m_previous(privateFiles)
{
    privateFiles = true;
}

FileUtils::PrivateFileScope::~PrivateFileScope()
{
    privateFiles = m_previous;
}
