/*
 * Unpacks a zip archive into a fresh temporary folder and then answers lookups of its entries by
 * name. The constructor makes the folder and calls `unpack`, which has the records checked, walks
 * the local headers, decodes an entry's name and splits it into steps before it touches the disk.
 * A file then ends up in the maps of unpacked files, in the maps of oversized texts or in the
 * skipped list. Lookups put the requested name through the same `safeSteps`, `joinSteps` and
 * `foldCase` as the unpacking did, so a change to one side must be made to the other. A
 * `RefiArchiveError` ends the whole archive, while another standard exception during the writing
 * of a file costs that entry alone.
 */
#include "import/RefiArchive.h"

#include "import/ZipArchiveCheck.h"

#include <Poco/Checksum.h>
#include <Poco/Exception.h>
#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipLocalFileHeader.h>
#include <Poco/Zip/ZipStream.h>
#include <boost/filesystem/operations.hpp>
#include <utf8.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <istream>

namespace fs = boost::filesystem;

namespace {

// Changes ASCII letters only, without regard to the locale. The bytes of multi-byte UTF-8
// characters are 0x80 or above and pass through untouched, so the result stays valid UTF-8, but
// "Ä" and "ä" remain different.
std::string foldCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Builds the key under which the maps hold an entry: "a", "b" gives "a/b", whichever separators
// the archive used. The steps must not be empty, as `safeSteps` ensures, since the separator
// depends on what has been joined so far.
std::string joinSteps(const std::vector<std::string>& steps)
{
    std::string joined;
    for (const std::string& step : steps) {
        if (!joined.empty()) {
            joined += '/';
        }
        joined += step;
    }
    return joined;
}

/// The characters of the bytes 0x80 to 0xFF in code page 437, the encoding of a zip entry's
/// name without the flag for UTF-8.
constexpr char16_t CP437_UPPER_HALF[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Bytes below 0x80 are the same in both encodings. A higher one is looked up and encoded by hand:
// 0x84 is index 4, which holds 0x00E4 and becomes the bytes 0xC3 0xA4.
std::string cp437ToUtf8(const std::string& name)
{
    std::string utf8;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
            continue;
        }
        const char16_t unit = CP437_UPPER_HALF[byte - 0x80];
        // Two bytes carry up to 0x7FF, three the rest; the table's greatest value is 0x25A0, so no
        // longer form is needed. Byte 0xB0, for example, gives 0x2591 and so 0xE2 0x96 0x91.
        if (unit < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        } else {
            utf8.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        }
        utf8.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
    return utf8;
}

// The caller must make sure that `at + 1` lies within the text. The casts to unsigned keep a byte
// of 0x80 or more from being extended with its sign and spoiling the other half.
std::uint16_t littleEndian16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

/// The name that the entry's "Info-ZIP Unicode Path" extra field gives in UTF-8, when the field
/// belongs to the name as stored (its checksum matches).
std::optional<std::string> unicodePathOf(const std::string& extra, const std::string& stored)
{
    constexpr std::uint16_t UNICODE_PATH = 0x7075;
    // The extra field is a run of records, each with a two-byte id, a two-byte size and that many
    // bytes of data. Fewer than four bytes left cannot hold another record.
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const std::uint16_t id = littleEndian16(extra, at);
        const std::size_t size = littleEndian16(extra, at + 2);
        // A record that claims more than is left ends the search; the reads and the `substr` below
        // rely on this check.
        if (at + 4 + size > extra.size()) {
            break;
        }
        // The data is a version byte, a four-byte checksum and the name, so a size above 5 leaves
        // at least one byte of name. With size 12, the name is the 7 bytes from `at + 9`.
        if (id == UNICODE_PATH && size > 5 && extra[at + 4] == 1) {
            std::uint32_t crc = 0;
            for (int i = 0; i < 4; ++i) {
                crc |= static_cast<std::uint32_t>(static_cast<unsigned char>(extra[at + 5 + i]))
                       << (8 * i);
            }
            // The checksum covers the name as stored in the header. If a tool renamed the entry
            // and kept the old field, the two differ, and the field is passed over.
            Poco::Checksum checksum(Poco::Checksum::TYPE_CRC32);
            checksum.update(stored);
            std::string name = extra.substr(at + 9, size - 5);
            if (checksum.checksum() == crc && utf8::is_valid(name.begin(), name.end())) {
                return name;
            }
        }
        at += 4 + size;
    }
    return std::nullopt;
}

/// The entry's name in UTF-8. The zip format writes names in UTF-8 when the entry's flag says
/// so, else in code page 437, as older zip tools (and Windows' own) write "Interview Müller.txt";
/// an "Info-ZIP Unicode Path" field beside a name of code page 437 gives it in UTF-8. A name
/// without the flag that is valid UTF-8 is taken as such: some tools write UTF-8 without
/// saying so, while a name of code page 437 beyond ASCII is almost never valid UTF-8.
std::string entryNameOf(std::istream& in, const Poco::Zip::ZipLocalFileHeader& header)
{
    const std::string& stored = header.getFileName();
    const auto isAscii = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    // An ASCII name reads the same in either encoding, which spares the seek into the archive.
    if (isAscii(stored)) {
        return stored;
    }
    // The general purpose flags follow the signature and the version in the local header.
    constexpr std::uint16_t UTF8_NAME = 1u << 11;
    std::string flags(2, '\0');
    // The stream is shared with the unpacking of entries, which may leave it in a failed state,
    // and a seek on a failed stream does nothing.
    in.clear();
    in.seekg(header.getStartPos() + 6);
    // A failed read counts as a missing flag, so the name goes on to the other ways of decoding
    // it. The state is cleared again afterwards for the next user of the stream.
    const bool flagged = in.read(flags.data(), 2) && (littleEndian16(flags, 0) & UTF8_NAME) != 0;
    in.clear();
    if (flagged) {
        return stored;
    }
    if (header.hasExtraField()) {
        if (std::optional<std::string> unicode = unicodePathOf(header.getExtraField(), stored)) {
            return *unicode;
        }
    }
    if (utf8::is_valid(stored.begin(), stored.end())) {
        return stored;
    }
    // "Müller" in code page 437 holds the byte 0x81 after the "M"; UTF-8 allows such a byte only
    // inside a longer sequence, so the name fails the check above and is converted here.
    return cp437ToUtf8(stored);
}

/// An entry that fails to unpack on its own; the rest of the archive goes on.
class EntryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A plain or rich text by its name's extension, whatever its letters' case.
bool isTextEntry(const std::string& name)
{
    const std::string folded = foldCase(name);
    for (const char* extension : {".txt", ".rtf"}) {
        const std::size_t length = std::char_traits<char>::length(extension);
        // The length is compared first because `folded.size() - length` would wrap around for a
        // name shorter than the extension.
        if (folded.size() >= length &&
            folded.compare(folded.size() - length, length, extension) == 0) {
            return true;
        }
    }
    return false;
}

// Shared by the count taken before unpacking and the count in the loop, so that both report the
// same limit and message.
RefiArchiveError tooManyEntries(const RefiArchive::Limits& limits)
{
    return RefiArchiveError("The archive holds more than " + std::to_string(limits.maxEntries) +
                                " entries",
                            RefiArchiveError::Limit::ENTRIES, limits.maxEntries);
}

RefiArchiveError entryTooLarge(const std::string& name, const RefiArchive::Limits& limits)
{
    return RefiArchiveError("The archive entry \"" + name + "\" is larger than " +
                                std::to_string(limits.maxEntryBytes) + " bytes",
                            RefiArchiveError::Limit::ENTRY_BYTES, limits.maxEntryBytes, name);
}

}  // namespace

RefiArchive::RefiArchive(const fs::path& archive) : RefiArchive(archive, Limits{})
{
}

RefiArchive::RefiArchive(const fs::path& archive, const Limits& limits,
                         const std::atomic<bool>* stop)
{
    // `create_directory` returns false when the path already exists as a folder. Another name is
    // then tried, so an existing folder is never taken over, nor later removed.
    for (int attempt = 0; attempt < 16 && m_folder.empty(); ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / fs::unique_path("q7-refi-import-%%%%-%%%%-%%%%-%%%%");
        if (fs::create_directory(candidate)) {
            m_folder = candidate;
        }
    }
    if (m_folder.empty()) {
        throw RefiArchiveError("No private temporary folder could be made");
    }
    // The destructor does not run for an object whose constructor throws, so each handler has to
    // remove the folder itself.
    try {
        fs::permissions(m_folder, fs::owner_all);
        unpack(archive, limits, stop);
    } catch (const Poco::Exception& e) {
        removeFolder();
        throw RefiArchiveError("The archive could not be read: " + e.displayText());
    } catch (const std::bad_alloc&) {
        removeFolder();
        throw RefiArchiveError("The archive could not be read: it declares more than fits");
    } catch (...) {
        // A `RefiArchiveError` comes through here and is thrown on unchanged, with its limit,
        // bound and entry name.
        removeFolder();
        throw;
    }
}

RefiArchive::~RefiArchive()
{
    removeFolder();
}

void RefiArchive::removeFolder() noexcept
{
    if (m_folder.empty()) {
        return;
    }
    // The overload with an error code is used because this runs in the destructor and is
    // `noexcept`: an exception leaving it would end the program.
    boost::system::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

std::optional<std::vector<std::string>> RefiArchive::safeSteps(const std::string& entryName)
{
    // Archives made on Windows may separate folders by backslashes.
    std::string name = entryName;
    // Done before the tests, so that a leading backslash or "a\..\b" is judged just like its form
    // with slashes.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    std::vector<std::string> steps;
    std::size_t start = 0;
    // For "a//b" the steps are "a", an empty one that is dropped, and "b"; `start` is then 5, past
    // the size of 4, and the loop ends.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string step = name.substr(start, end - start);
        start = end + 1;
        if (step.empty() || step == ".") {
            continue;
        }
        // One such step refuses the whole name, even "a/../b", which would stay inside the folder.
        // A colon is refused anywhere in a step, so "10:30.txt" is refused as well as "C:".
        if (step == ".." || step.find(':') != std::string::npos) {
            return std::nullopt;
        }
        steps.push_back(step);
    }
    // A name such as "./" leaves no step and would stand for the temporary folder itself.
    if (steps.empty()) {
        return std::nullopt;
    }
    return steps;
}

void RefiArchive::unpack(const fs::path& archive, const Limits& limits,
                         const std::atomic<bool>* stop)
{
    std::ifstream in(archive.string(), std::ios::binary);
    if (!in) {
        throw RefiArchiveError("The archive could not be opened: " + archive.string());
    }
    // The zip reader takes the records' sizes as they are declared: they are checked against
    // the file first, and the entries are counted from the directory before any is unpacked.
    const ZipArchiveCheck::Result checked = ZipArchiveCheck::checkFile(archive, limits.maxEntries);
    // Kept apart from the other verdicts so that the caller sees the limit `ENTRIES` rather than
    // plain damage.
    if (checked.verdict == ZipArchiveCheck::Verdict::TOO_MANY_ENTRIES) {
        throw tooManyEntries(limits);
    }
    if (!checked.ok()) {
        throw RefiArchiveError("The archive is damaged: " + checked.reason);
    }
    const Poco::Zip::ZipArchive zip(in);
    std::size_t entries = 0;
    std::uint64_t total = 0;
    for (auto it = zip.headerBegin(); it != zip.headerEnd(); ++it) {
        const Poco::Zip::ZipLocalFileHeader& header = it->second;
        // Folders and skipped entries count too. With a limit of 100000, the entry numbered 100001
        // throws.
        if (++entries > limits.maxEntries) {
            throw tooManyEntries(limits);
        }
        const std::string name = entryNameOf(in, header);
        const auto steps = safeSteps(name);
        if (!steps) {
            wxLogWarning("Archive entry \"%s\" not unpacked: unsafe name", name);
            m_skipped.push_back(name);
            continue;
        }
        fs::path target = m_folder;
        for (const std::string& step : *steps) {
            target /= step;
        }
        // Folders are created but not entered in the maps, so `find` does not return them. A
        // failure here costs only this entry.
        if (header.isDirectory()) {
            boost::system::error_code error;
            fs::create_directories(target, error);
            if (error) {
                wxLogWarning("Archive entry \"%s\" not unpacked: %s", name, error.message());
                m_skipped.push_back(name);
            }
            continue;
        }
        const std::uint64_t declared = header.getUncompressedSize();
        if (declared > limits.maxEntryBytes) {
            throw entryTooLarge(name, limits);
        }
        const std::string joined = joinSteps(*steps);
        // This comes after the limit for any entry: with the default limits, a text declaring 100
        // MiB is left packed, while one declaring 2 GiB has already ended the unpacking.
        if (declared > limits.maxTextBytes && isTextEntry(joined)) {
            wxLogWarning("Archive entry \"%s\" not unpacked: it declares %llu bytes", name,
                         static_cast<unsigned long long>(declared));
            m_oversizedExact.emplace(joined, declared);
            m_oversizedFolded.emplace(foldCase(joined), declared);
            continue;
        }
        try {
            // An archive need not list a folder before the files in it, or at all.
            fs::create_directories(target.parent_path());
            if (header.isEncrypted() || !header.hasSupportedCompressionMethod()) {
                throw EntryError("encrypted or unsupported compression");
            }
            // The previous entry and the reading of the name have moved the shared stream and may
            // have left it failed. It is cleared here, and the `true` makes the entry's stream
            // seek to its own header.
            in.clear();
            Poco::Zip::ZipInputStream entry(in, header, true);
            std::ofstream out(target.string(), std::ios::binary | std::ios::trunc);
            if (!out) {
                throw EntryError("the file could not be created");
            }
            std::uint64_t written = 0;
            char buffer[65536];
            while (entry) {
                if (stop != nullptr && stop->load()) {
                    throw RefiArchiveError("The unpacking was stopped");
                }
                // The last block is usually short, which sets the failure state although bytes
                // arrived, so `gcount` decides: 70000 bytes come as 65536 and then 4464.
                entry.read(buffer, sizeof buffer);
                const std::streamsize got = entry.gcount();
                if (got <= 0) {
                    break;
                }
                written += static_cast<std::uint64_t>(got);
                total += static_cast<std::uint64_t>(got);
                // The sizes are tested before the block is written, so the bytes that break a
                // limit do not reach the disk.
                if (written > declared) {
                    throw RefiArchiveError("The archive entry \"" + name +
                                               "\" unpacks to more than the " +
                                               std::to_string(declared) + " bytes it declares",
                                           RefiArchiveError::Limit::DECLARED_BYTES, declared, name);
                }
                if (written > limits.maxEntryBytes) {
                    throw entryTooLarge(name, limits);
                }
                // `total` runs over all entries and is not lowered when one fails and its file is
                // removed.
                if (total > limits.maxTotalBytes) {
                    throw RefiArchiveError("The archive unpacks to more than " +
                                               std::to_string(limits.maxTotalBytes) + " bytes",
                                           RefiArchiveError::Limit::TOTAL_BYTES,
                                           limits.maxTotalBytes);
                }
                out.write(buffer, got);
            }
            // A normal end also sets the end and failure bits; only the bad bit tells broken data
            // from it.
            if (entry.bad()) {
                throw EntryError("its data is broken");
            }
            // Closing flushes what is still buffered, so a full disk may show only now; the test
            // has to follow it.
            out.close();
            if (!out) {
                throw EntryError("the file could not be written");
            }
        } catch (const RefiArchiveError&) {
            throw;
        } catch (const std::exception& e) {
            // Poco's exceptions derive from std::exception as well.
            boost::system::error_code ignored;
            // Both streams went out of scope when the exception left the block, so the file is
            // closed by now; Windows would not normally delete an open one.
            fs::remove(target, ignored);
            wxLogWarning("Archive entry \"%s\" not unpacked: %s", name, e.what());
            m_skipped.push_back(name);
            continue;
        }
        // Reached only by files written in full. `emplace` keeps an existing key, so of "A.txt"
        // and "a.txt" the first one met stands in the folded map.
        m_exact.emplace(joined, target);
        m_folded.emplace(foldCase(joined), target);
    }
}

std::optional<fs::path> RefiArchive::find(const std::string& entryName) const
{
    const auto steps = safeSteps(entryName);
    if (!steps) {
        return std::nullopt;
    }
    const std::string joined = joinSteps(*steps);
    if (const auto exact = m_exact.find(joined); exact != m_exact.end()) {
        return exact->second;
    }
    // Tried second, so that names differing only in case are each found by their own spelling;
    // "A.TXT" would give whichever of them was met first.
    if (const auto folded = m_folded.find(foldCase(joined)); folded != m_folded.end()) {
        return folded->second;
    }
    return std::nullopt;
}

// An entry left packed is not put into the maps that `find` reads; its declared size is kept here
// under the same keys, with the exact name again going before the folded one.
std::optional<std::uint64_t> RefiArchive::oversizedSize(const std::string& entryName) const
{
    const auto steps = safeSteps(entryName);
    if (!steps) {
        return std::nullopt;
    }
    const std::string joined = joinSteps(*steps);
    if (const auto exact = m_oversizedExact.find(joined); exact != m_oversizedExact.end()) {
        return exact->second;
    }
    if (const auto folded = m_oversizedFolded.find(foldCase(joined));
        folded != m_oversizedFolded.end()) {
        return folded->second;
    }
    return std::nullopt;
}
