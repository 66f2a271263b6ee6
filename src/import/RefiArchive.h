#pragma once

#include <boost/filesystem/path.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

/// The archive cannot be unpacked as a whole: it is no zip archive, or it breaks one of the
/// limits (`RefiArchive::Limits`) or the size an entry declares; `getLimit` says which.
class RefiArchiveError : public std::runtime_error {
public:
    enum class Reason {
        DAMAGED,  ///< no zip archive, unreadable or malformed, or no temporary folder
        LIMITS    ///< a limit below, named by `getLimit`
    };
    enum class Limit {
        NONE,            ///< not a limit (`DAMAGED`)
        ENTRIES,         ///< more entries than `Limits::maxEntries`
        ENTRY_BYTES,     ///< an entry larger than `Limits::maxEntryBytes`
        TOTAL_BYTES,     ///< more than `Limits::maxTotalBytes` in all
        DECLARED_BYTES,  ///< an entry that unpacks to more than the size its header declares
    };
    explicit RefiArchiveError(const std::string& message, Reason reason = Reason::DAMAGED)
        : std::runtime_error(message), m_reason(reason)
    {
    }
    /// A broken limit: `bound` is the limit in entries or bytes, `entry` the entry's name (for
    /// the limits of one entry).
    RefiArchiveError(const std::string& message, Limit limit, std::uint64_t bound,
                     std::string entry = {})
        : std::runtime_error(message), m_reason(Reason::LIMITS), m_limit(limit), m_bound(bound),
          m_entry(std::move(entry))
    {
    }
    Reason getReason() const { return m_reason; }
    Limit getLimit() const { return m_limit; }
    std::uint64_t getBound() const { return m_bound; }
    const std::string& getEntry() const { return m_entry; }

private:
    Reason m_reason;
    Limit m_limit = Limit::NONE;
    std::uint64_t m_bound = 0;
    std::string m_entry;
};

/// A REFI-QDA project archive (".qdpx") unpacked into a private temporary folder: made fresh
/// for this archive (mode 0700, a random name below the system's temporary folder) and removed
/// with everything in it when the object goes.
///
/// Untrusted input is handled so:
/// - an entry name that is absolute, holds a ".." step, a drive letter or a NUL, or is empty
///   is not written; it is listed in `getSkippedEntries()` (a backslash counts as a folder
///   separator);
/// - an entry that fails to unpack (unsupported method, encryption, broken data) is left out
///   and listed there too; its partly written file is removed;
/// - an archive whose records do not fit the file (`ZipArchiveCheck`) is refused as damaged,
///   and one whose directory lists more than `Limits::maxEntries` entries is refused before
///   anything is unpacked;
/// - an entry larger than `Limits::maxEntryBytes` or more than `Limits::maxTotalBytes` in all
///   throw `RefiArchiveError` (sizes are counted while unpacking, not taken from the headers),
///   and nothing stays on disk;
/// - so does an entry that unpacks to more than the size its header declares: the unpacking
///   stops there, so a lying entry costs no more than an honest one;
/// - a plain or rich text that declares more than `Limits::maxTextBytes` is left packed, so that
///   a small archive whose text inflates to gigabytes is refused without unpacking it.
///
/// Entry names are read in UTF-8 when the entry says so and in code page 437 otherwise, as the
/// zip format has it (see `RefiArchive.cpp` for the details). Entries are found by name without
/// regard to case (`find`). One thread at a time.
class RefiArchive {
public:
    struct Limits {
        std::uint64_t maxEntryBytes = std::uint64_t{1} << 30;
        std::uint64_t maxTotalBytes = std::uint64_t{4} << 30;
        std::size_t maxEntries = 100000;
        /// A plain or rich text (".txt", ".rtf") that declares more is not unpacked: no reader
        /// would take it (`getOversizedEntries`).
        std::uint64_t maxTextBytes = std::uint64_t{64} << 20;
    };

    /// Unpacks the archive. Throws `RefiArchiveError` (also for an unreadable or malformed
    /// archive) or the file system's error when the temporary folder cannot be made.
    explicit RefiArchive(const boost::filesystem::path& archive);
    /// With `stop` (may be null): once it is raised, the unpacking ends at its next block with
    /// `RefiArchiveError` and leaves nothing on disk.
    RefiArchive(const boost::filesystem::path& archive, const Limits& limits,
                const std::atomic<bool>* stop = nullptr);
    ~RefiArchive();
    RefiArchive(const RefiArchive&) = delete;
    RefiArchive& operator=(const RefiArchive&) = delete;

    /// The private folder holding the unpacked entries.
    const boost::filesystem::path& getFolder() const { return m_folder; }

    /// The unpacked file of the entry named `entryName` ("project.qde", "sources/x.txt"; "/"
    /// between folders): the exact name first, else a name that differs only in the case of
    /// ASCII letters. None when there is no such file or the name is unsafe.
    std::optional<boost::filesystem::path> find(const std::string& entryName) const;

    /// The names of the entries that were not unpacked, in archive order.
    const std::vector<std::string>& getSkippedEntries() const { return m_skipped; }
    /// The size that an entry left packed for `Limits::maxTextBytes` declares, found by name as
    /// `find` finds an unpacked one; none for any other entry.
    std::optional<std::uint64_t> oversizedSize(const std::string& entryName) const;

    /// The steps of a safe relative entry name ("a/./b/" gives "a", "b"); none when the name is
    /// unsafe (see the class comment).
    static std::optional<std::vector<std::string>> safeSteps(const std::string& name);

private:
    void unpack(const boost::filesystem::path& archive, const Limits& limits,
                const std::atomic<bool>* stop);
    void removeFolder() noexcept;

    boost::filesystem::path m_folder;
    std::map<std::string, boost::filesystem::path> m_exact;
    std::map<std::string, boost::filesystem::path> m_folded;
    std::vector<std::string> m_skipped;
    /// The text entries left packed for their size, by name as `m_exact` and `m_folded` hold
    /// them.
    std::map<std::string, std::uint64_t> m_oversizedExact;
    std::map<std::string, std::uint64_t> m_oversizedFolded;
};
