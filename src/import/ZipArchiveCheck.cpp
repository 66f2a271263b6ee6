/*
 * Decides whether a zip archive is laid out without gaps or overlaps: entries from byte 0, then
 * the central directory, then the end records up to the last byte. Both public entry points wrap
 * their source, memory or a file, in a reader that takes an offset and a length and may return
 * fewer bytes, and hand it to one shared check. That check works backwards, from the end record to
 * the directory and from there to the local headers. The first test that fails ends it with a
 * reason. Entry data is neither unpacked nor compared with a checksum.
 */
#include "import/ZipArchiveCheck.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <fstream>
#include <vector>

namespace {

constexpr std::uint32_t LOCAL_SIGNATURE = 0x04034b50;
constexpr std::uint32_t CENTRAL_SIGNATURE = 0x02014b50;
constexpr std::uint32_t END_SIGNATURE = 0x06054b50;
constexpr std::uint32_t ZIP64_END_SIGNATURE = 0x06064b50;
constexpr std::uint32_t ZIP64_LOCATOR_SIGNATURE = 0x07064b50;
constexpr std::uint32_t DESCRIPTOR_SIGNATURE = 0x08074b50;

constexpr std::uint64_t END_SIZE = 22;
// The comment's length is a 16-bit field, so the end record starts at most 22 + 65535 = 65557
// bytes before the end of the file.
constexpr std::uint64_t MAX_COMMENT = 0xFFFF;
constexpr std::uint64_t LOCATOR_SIZE = 20;
constexpr std::uint64_t ZIP64_END_SIZE = 56;
/// The Zip64 end record's own size field counts the bytes after its first twelve.
constexpr std::uint64_t ZIP64_END_LEADING = 12;
// The fixed part of a directory entry; name, extra field and comment follow it, with their lengths
// at offsets 28, 30 and 32.
constexpr std::uint64_t CENTRAL_SIZE = 46;
constexpr std::uint64_t LOCAL_SIZE = 30;
constexpr std::uint16_t DESCRIPTOR_FLAG = 8;
constexpr std::uint32_t ZIP64_MARK = 0xFFFFFFFF;
constexpr std::uint16_t ZIP64_EXTRA_ID = 1;

// Takes the highest byte first and shifts it up, so the bytes 50 4b 03 04 give 0x04034b50. The
// range is not checked here: callers make sure that `at + width` lies within the bytes. Without
// the cast to unsigned char, a byte from 0x80 on could be sign-extended and overwrite the higher
// bits.
std::uint64_t little(std::string_view bytes, std::size_t at, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = width; i > 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i - 1]);
    }
    return value;
}

std::uint16_t u16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(little(bytes, at, 2));
}

std::uint32_t u32(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(little(bytes, at, 4));
}

std::uint64_t u64(std::string_view bytes, std::size_t at)
{
    return little(bytes, at, 8);
}

/// Whether `length` bytes from `offset` end at or before `limit`, without overflow.
bool fits(std::uint64_t offset, std::uint64_t length, std::uint64_t limit)
{
    // The order matters: `limit - offset` cannot wrap once `offset <= limit` holds. The plain sum
    // could: offset 10 and length 2^64 - 5 add up to 5, which would pass for any limit from 5 on.
    return offset <= limit && length <= limit - offset;
}

ZipArchiveCheck::Result damaged(std::string reason)
{
    return {ZipArchiveCheck::Verdict::DAMAGED, 0, std::move(reason)};
}

// What the layout walk needs of one directory entry. Offset and size start as the 32-bit fields
// and are replaced from the Zip64 extra field when they hold the mark.
struct Entry {
    std::uint64_t localOffset = 0;
    std::uint64_t compressedSize = 0;
    bool hasDescriptor = false;
};

/// The sizes and offset of a directory entry that the Zip64 extra field carries in place of
/// the 32-bit ones marked 0xFFFFFFFF; false when the field lacks one of them.
bool readZip64Extra(std::string_view extra, std::uint32_t uncompressed, Entry& entry)
{
    // Settled before anything is read, because `take` overwrites the entry's fields and a later
    // comparison with the mark would see the new values.
    const bool needsUncompressed = uncompressed == ZIP64_MARK;
    const bool needsCompressed = entry.compressedSize == ZIP64_MARK;
    const bool needsOffset = entry.localOffset == ZIP64_MARK;
    std::size_t at = 0;
    // The extra field is a chain of blocks, each a 2-byte id, a 2-byte length and that many bytes.
    // A rest of fewer than 4 bytes is ignored, but a block longer than the rest fails the entry
    // even when nothing is marked.
    while (at + 4 <= extra.size()) {
        const std::uint16_t id = u16(extra, at);
        const std::size_t length = u16(extra, at + 2);
        at += 4;
        if (length > extra.size() - at) {
            return false;
        }
        if (id == ZIP64_EXTRA_ID) {
            std::size_t field = at;
            const std::size_t end = at + length;
            const auto take = [&](std::uint64_t& value) {
                if (field + 8 > end) {
                    return false;
                }
                value = u64(extra, field);
                field += 8;
                return true;
            };
            // The block holds values for marked fields only, in this fixed order, so the
            // uncompressed size must be stepped over although nobody uses it. With all three
            // marked, the offset is at byte 16 of the block; with the offset alone marked, at byte
            // 0.
            std::uint64_t ignored = 0;
            return (!needsUncompressed || take(ignored)) &&
                   (!needsCompressed || take(entry.compressedSize)) &&
                   (!needsOffset || take(entry.localOffset));
        }
        at += length;
    }
    return !needsUncompressed && !needsCompressed && !needsOffset;
}

}  // namespace

ZipArchiveCheck::Result ZipArchiveCheck::check(std::string_view bytes, std::uint64_t maxEntries)
{
    return check(
        bytes.size(),
        [bytes](std::uint64_t offset, std::size_t length) {
            // Gives an empty string past the end, where `substr` would throw for an offset beyond
            // the size. The shared check compares the length of what it gets with what it asked
            // for.
            if (offset >= bytes.size()) {
                return std::string();
            }
            return std::string(bytes.substr(static_cast<std::size_t>(offset), length));
        },
        maxEntries);
}

ZipArchiveCheck::Result ZipArchiveCheck::checkFile(const boost::filesystem::path& file,
                                                   std::uint64_t maxEntries)
{
    boost::system::error_code error;
    const std::uint64_t size = boost::filesystem::file_size(file, error);
    std::ifstream in(file.string(), std::ios::binary);
    // `size` means nothing when `error` is set, so this test must come before its first use.
    if (error || !in) {
        return damaged("the archive cannot be read");
    }
    return check(
        size,
        [&in](std::uint64_t offset, std::size_t length) {
            std::string part(length, '\0');
            // A read that hit the end leaves the stream in a failed state, in which later seeks
            // and reads would do nothing; clearing it keeps each read independent of the one
            // before.
            in.clear();
            in.seekg(static_cast<std::streamoff>(offset));
            in.read(part.data(), static_cast<std::streamsize>(length));
            part.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
            return part;
        },
        maxEntries);
}

ZipArchiveCheck::Result ZipArchiveCheck::check(std::uint64_t size, const Reader& read,
                                               std::uint64_t maxEntries)
{
    if (size < END_SIZE) {
        return damaged("too short for a zip archive");
    }
    // The end record closes the file; only its comment may follow it.
    const std::uint64_t tailLength = std::min(size, END_SIZE + MAX_COMMENT);
    const std::string tail = read(size - tailLength, static_cast<std::size_t>(tailLength));
    if (tail.size() != tailLength) {
        return damaged("the archive cannot be read");
    }
    std::optional<std::size_t> endInTail;
    // Searches backwards from the last place where the record fits. The signature alone could also
    // occur inside a comment, so the comment length at offset 20 must lead exactly to the end of
    // the file. `tailLength` is at least `END_SIZE` here, and the break at 0 keeps the unsigned
    // index from wrapping.
    for (std::size_t at = static_cast<std::size_t>(tailLength - END_SIZE);; --at) {
        if (u32(tail, at) == END_SIGNATURE && at + END_SIZE + u16(tail, at + 20) == tailLength) {
            endInTail = at;
            break;
        }
        if (at == 0) {
            break;
        }
    }
    if (!endInTail) {
        return damaged("no end-of-directory record closes the file");
    }
    const std::string_view end = std::string_view(tail).substr(*endInTail, END_SIZE);
    const std::uint64_t endOffset = size - tailLength + *endInTail;
    std::uint64_t entries = u16(end, 10);
    std::uint64_t directorySize = u32(end, 12);
    std::uint64_t directoryOffset = u32(end, 16);
    // A field filled with ones says that the real value is in the Zip64 end record, so such an
    // archive must have one.
    const bool marked = entries == 0xFFFF || u16(end, 8) == 0xFFFF || directorySize == ZIP64_MARK ||
                        directoryOffset == ZIP64_MARK;
    if ((u16(end, 4) != 0 && u16(end, 4) != 0xFFFF) ||
        (u16(end, 6) != 0 && u16(end, 6) != 0xFFFF)) {
        return damaged("the archive spans several disks");
    }
    std::uint64_t directoryEnd = endOffset;
    // The locator has its place directly before the end record. It is looked for even when no
    // field is marked, and the values of its record then replace those read above.
    const std::string locator =
        endOffset >= LOCATOR_SIZE ? read(endOffset - LOCATOR_SIZE, LOCATOR_SIZE) : std::string();
    if (locator.size() == LOCATOR_SIZE && u32(locator, 0) == ZIP64_LOCATOR_SIGNATURE) {
        const std::uint64_t locatorOffset = endOffset - LOCATOR_SIZE;
        const std::uint64_t recordOffset = u64(locator, 8);
        if (!fits(recordOffset, ZIP64_END_SIZE, locatorOffset)) {
            return damaged("the Zip64 end record lies outside the archive");
        }
        const std::string record = read(recordOffset, ZIP64_END_SIZE);
        if (record.size() != ZIP64_END_SIZE || u32(record, 0) != ZIP64_END_SIGNATURE) {
            return damaged("no Zip64 end record where its locator points");
        }
        const std::uint64_t recordSize = u64(record, 4);
        // The smallest record declares 56 - 12 = 44 bytes. With 44 at offset 1000, the locator
        // must begin at 1000 + 12 + 44 = 1056.
        if (recordSize < ZIP64_END_SIZE - ZIP64_END_LEADING ||
            !fits(recordOffset + ZIP64_END_LEADING, recordSize, locatorOffset)) {
            return damaged("the Zip64 end record declares more bytes than the archive holds");
        }
        if (recordOffset + ZIP64_END_LEADING + recordSize != locatorOffset) {
            return damaged("bytes between the Zip64 end record and its locator");
        }
        if (u32(record, 16) != 0 || u32(record, 20) != 0) {
            return damaged("the archive spans several disks");
        }
        entries = u64(record, 32);
        directorySize = u64(record, 40);
        directoryOffset = u64(record, 48);
        // The directory must now end at the Zip64 record, which stands before the locator and the
        // end record.
        directoryEnd = recordOffset;
    } else if (marked) {
        return damaged("the Zip64 end record is missing");
    }
    if (!fits(directoryOffset, directorySize, directoryEnd) ||
        directoryOffset + directorySize != directoryEnd) {
        return damaged("the central directory does not end where the end records begin");
    }
    // Bounds the declared count by the real size before memory is reserved for it: a directory of
    // 100 bytes holds at most 2 entries of 46. The caller's limit is likewise applied before the
    // directory is read.
    if (entries > directorySize / CENTRAL_SIZE) {
        return damaged("the directory declares more entries than it can hold");
    }
    if (entries > maxEntries) {
        return {Verdict::TOO_MANY_ENTRIES, entries,
                "the directory lists " + std::to_string(entries) + " entries"};
    }

    const std::string directory = read(directoryOffset, static_cast<std::size_t>(directorySize));
    if (directory.size() != directorySize) {
        return damaged("the archive cannot be read");
    }
    std::vector<Entry> listed;
    listed.reserve(static_cast<std::size_t>(entries));
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < entries; ++i) {
        // `at` never passes the directory's size, since each step is checked before it is added,
        // so the subtraction cannot wrap.
        if (directory.size() - at < CENTRAL_SIZE || u32(directory, at) != CENTRAL_SIGNATURE) {
            return damaged("a directory entry is damaged");
        }
        const std::size_t nameLength = u16(directory, at + 28);
        const std::size_t extraLength = u16(directory, at + 30);
        const std::size_t commentLength = u16(directory, at + 32);
        const std::size_t length = CENTRAL_SIZE + nameLength + extraLength + commentLength;
        if (directory.size() - at < length) {
            return damaged("a directory entry reaches beyond the directory");
        }
        Entry entry;
        entry.hasDescriptor = (u16(directory, at + 8) & DESCRIPTOR_FLAG) != 0;
        entry.compressedSize = u32(directory, at + 20);
        entry.localOffset = u32(directory, at + 42);
        const std::string_view extra =
            std::string_view(directory).substr(at + CENTRAL_SIZE + nameLength, extraLength);
        if (!readZip64Extra(extra, u32(directory, at + 24), entry)) {
            return damaged("a directory entry lacks its Zip64 sizes");
        }
        listed.push_back(entry);
        at += length;
    }
    if (at != directory.size()) {
        return damaged("the directory holds more than its entries");
    }

    // The zip reader walks the records from the first byte: every one must be a listed entry.
    std::sort(listed.begin(), listed.end(),
              [](const Entry& a, const Entry& b) { return a.localOffset < b.localOffset; });
    // The offset at which the next entry must start. Each entry moves it on by at least 30 bytes,
    // so two directory entries that share one local header fail at the second. With no entries it
    // stays 0, and the directory must then start at byte 0.
    std::uint64_t expected = 0;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const Entry& entry = listed[i];
        if (entry.localOffset != expected ||
            !fits(entry.localOffset, LOCAL_SIZE, directoryOffset)) {
            return damaged("bytes outside the listed entries");
        }
        const std::string header = read(entry.localOffset, LOCAL_SIZE);
        if (header.size() != LOCAL_SIZE || u32(header, 0) != LOCAL_SIGNATURE) {
            return damaged("an entry's local header is damaged");
        }
        // The name and extra lengths come from the local header, since its extra field may differ
        // in length from the one in the directory.
        const std::uint64_t dataOffset =
            entry.localOffset + LOCAL_SIZE + u16(header, 26) + u16(header, 28);
        if (dataOffset > directoryOffset ||
            !fits(dataOffset, entry.compressedSize, directoryOffset)) {
            return damaged("an entry declares more data than the archive holds");
        }
        std::uint64_t next = dataOffset + entry.compressedSize;
        if (entry.hasDescriptor) {
            // The descriptor's length is not stored, so it is taken from the gap before the next
            // entry or the directory. It has 12 bytes, or 20 with 64-bit sizes, and 4 more with a
            // signature. Data ending at 100 with the next entry at 116 gives 16, so the signature
            // must stand at 100. An overlap counts as 0 and is refused.
            const std::uint64_t following =
                i + 1 < listed.size() ? listed[i + 1].localOffset : directoryOffset;
            const std::uint64_t descriptor = following >= next ? following - next : 0;
            const bool signed16or24 = descriptor == 16 || descriptor == 24;
            const bool fitting = descriptor == 12 || descriptor == 20 || signed16or24;
            if (!fitting || (signed16or24 && [&] {
                    const std::string signature = read(next, 4);
                    return signature.size() != 4 || u32(signature, 0) != DESCRIPTOR_SIGNATURE;
                }())) {
                return damaged("an entry's data descriptor is damaged");
            }
            next += descriptor;
        }
        expected = next;
    }
    // Catches a gap after the last entry, which no following entry's offset would reveal.
    if (expected != directoryOffset) {
        return damaged("bytes between the entries and the directory");
    }
    return {Verdict::OK, entries, {}};
}
