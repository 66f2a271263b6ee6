#pragma once

#include "files/DecodedText.h"

#include <boost/filesystem/path.hpp>
#include <jansson.h>
#include <wx/string.h>

#include <functional>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

/// Stateless file operations: the safe write, replacing a file, reading through a stream,
/// existence and access tests, JSON and text files, and safe file names.
///
/// The safe write puts the content into a temporary file beside the target (the target's path
/// with ".q7tmp" appended), syncs it to the disk, gives it the target's permission bits and
/// renames it over the target, so that the target is either replaced by the complete new file or
/// left as it was, also across a crash or power loss. Everything written through it gets CR LF
/// line ends (each LF, CR or CR LF becomes one CR LF), so content that is not text must not go
/// through it.
///
/// Failures are reported by the result (false, null, an empty list) and one line in the wx log
/// (error level for failed reads and writes, warning level for missing or unparsable input);
/// only standard exceptions are caught. `replaceFile`, `fileExists` and `isRegularFile` throw the
/// filesystem error instead. Safe for use from any thread on different files; two writes of one
/// target at the same time would share the temporary file and must not be started.
class FileUtils {
public:
    FileUtils() = delete;

    /// Puts the whole content into the stream; true commits the write, false abandons it. A
    /// standard exception counts as a failed write. The stream is closed by the safe write.
    using Writer = std::function<bool(std::ostream& out)>;
    using SetWriter = std::function<bool(std::ostream& out, std::set<std::string>& strings)>;
    /// Reads what it needs from the stream (the file's bytes unchanged); true on success.
    using Reader = std::function<bool(std::istream& in)>;
    using SetReader = std::function<bool(std::istream& in, std::set<std::string>& strings)>;

    /// The safe write of `target`. True only when the target was replaced by the complete
    /// content; on false the target is unchanged and the temporary file is gone.
    static bool streamOperation(const boost::filesystem::path& target, const Writer& writer);
    /// As above; `strings` is handed to the writer unchanged.
    static bool streamOperation(const boost::filesystem::path& target, const SetWriter& writer,
                                std::set<std::string>& strings);
    /// Safe write of the bytes of `content`.
    static bool writeTextFile(const std::string& content, const boost::filesystem::path& target);
    /// Safe write of `value` as compact JSON on one line (keys in insertion order, ", " and ": "
    /// as separators). The value stays owned by the caller.
    static bool writeJsonToFile(const boost::filesystem::path& target, const json_t* value);

    /// Replaces `target` by a copy of `source` through the temporary name (synced, with the
    /// target's permission bits); `source` stays. Throws the filesystem error on failure, with
    /// the target unchanged and no temporary file left.
    static void replaceFile(const boost::filesystem::path& source,
                            const boost::filesystem::path& target);

    /// Runs `operation` and returns its result; a standard exception (also for an empty
    /// operation) is logged with `path` and gives false.
    static bool tryAndCatchFileOperation(const boost::filesystem::path& path,
                                         const std::function<bool()>& operation);

    /// Opens `path` for reading and runs `reader` on its bytes; its result, false when the file
    /// cannot be opened or a standard exception occurs.
    static bool streamReadOperation(const boost::filesystem::path& path, const Reader& reader);
    static bool streamReadOperation(const boost::filesystem::path& path, const SetReader& reader,
                                    std::set<std::string>& strings);

    /// Parses the whole file as JSON (the top level must be an object or an array). A new value
    /// that the caller releases with json_decref, or null. With `error` given a parse failure
    /// fills it and is not logged.
    static json_t* readJsonFromFile(const boost::filesystem::path& path, json_error_t* error);
    static json_t* readJsonFromString(const std::string& text, json_error_t* error);

    /// The lines of a text file without their ends (LF, CR LF or CR), decoded as `decodeText`
    /// does. Empty when the file cannot be read.
    static std::vector<wxString> readTextFile(const wxString& path);
    /// The decoded content of a text file; false (with the warning "Could not open file: %s" or
    /// the error logged) when it cannot be read.
    static bool readTextFile(const boost::filesystem::path& path, DecodedText& decoded);
    /// Decodes the bytes of a text file. A byte-order mark chooses UTF-8, UTF-16 or UTF-32 in
    /// either byte order; without one, UTF-16 and UTF-32 are recognised by their pattern of zero
    /// bytes, else the bytes are UTF-8. A byte outside a well-formed UTF-8 sequence is taken as its
    /// Windows-1252 character, and a file with such bytes but no multi-byte sequence at all is read
    /// whole as Windows-1252. Never fails: what could not be kept is counted in the result.
    static DecodedText decodeText(const std::string& bytes);

    /// Whether the path exists (following symbolic links); throws on a failure other than
    /// absence.
    static bool fileExists(const boost::filesystem::path& path);
    /// Whether the path is a regular file (following symbolic links); throws like `fileExists`.
    static bool isRegularFile(const boost::filesystem::path& path);
    /// Whether the path is a non-empty path to an existing regular file that this process may
    /// read. With `logReason` the reason of a false result is logged as a warning; a filesystem
    /// error is always logged.
    static bool isReadableFile(const boost::filesystem::path& path, bool logReason);
    /// Whether the file (path in UTF-8) can be opened for writing. Changes nothing: an existing
    /// file keeps its content, a probe file created for the test is removed again.
    static bool isFileWritable(const std::string& path);

    /// Replaces each character that is illegal in file names (\ / : * ? " < > |) by "_".
    static void normalizeFilename(std::wstring& name);
    static bool isIllegalFileChar(wchar_t c);

    /// While it lives, the safe writes of the calling thread give their files the mode 0600,
    /// whatever the umask and whatever the mode of the file they replace: for copies of the
    /// user's interviews that no other user may read (autosave).
    class PrivateFileScope {
    public:
        PrivateFileScope();
        ~PrivateFileScope();
        PrivateFileScope(const PrivateFileScope&) = delete;
        PrivateFileScope& operator=(const PrivateFileScope&) = delete;

    private:
        bool m_previous;
    };
};
