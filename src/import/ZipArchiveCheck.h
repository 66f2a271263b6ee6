#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// Checks what the records of a zip archive declare against the bytes the archive has, before a
/// zip reader sees it. The zip reader walks the records from the first byte and allocates what
/// they declare, so a file of a dozen bytes can make it ask for gigabytes; and it lists every
/// entry before anything can be counted.
///
/// The check reads the end-of-directory record (and the Zip64 record and locator when there
/// are), the central directory and each entry's local header, and accepts only an archive whose
/// records lie one after the other as a zip writer puts them: the local entries from the first
/// byte on, each followed by its data (and data descriptor), then the central directory, the
/// Zip64 records and the end record, every declared size inside the file. The number of entries
/// is taken from the directory, so an archive with too many is refused before anything is
/// unpacked. No entry is decompressed.
class ZipArchiveCheck {
public:
    enum class Verdict {
        OK,
        DAMAGED,           ///< not a zip archive, or a record that does not fit the file
        TOO_MANY_ENTRIES,  ///< the directory lists more entries than allowed
    };

    struct Result {
        Verdict verdict = Verdict::OK;
        std::uint64_t entries = 0;
        /// What was found wrong, in English for the log; empty when OK.
        std::string reason;

        bool ok() const { return verdict == Verdict::OK; }
    };

    /// Reads `length` bytes at `offset`; returns fewer (or none) when the source has fewer.
    using Reader = std::function<std::string(std::uint64_t offset, std::size_t length)>;

    /// Checks an archive held in memory.
    static Result check(std::string_view bytes, std::uint64_t maxEntries);
    /// Checks the archive file; an unreadable file is DAMAGED.
    static Result checkFile(const boost::filesystem::path& file, std::uint64_t maxEntries);
    /// Checks an archive of `size` bytes that `read` gives.
    static Result check(std::uint64_t size, const Reader& read, std::uint64_t maxEntries);
};
