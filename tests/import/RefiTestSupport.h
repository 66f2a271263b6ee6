#pragma once

#include <Poco/Checksum.h>
#include <Poco/DateTime.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

/// A valid GUID numbered n: "00000000-0000-4000-8000-00000000000n".
inline std::string refiGuid(int n)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "00000000-0000-4000-8000-%012d", n);
    return buffer;
}

/// One entry of a hand-made archive. A name ending in "/" is a folder. `rawName`, when given,
/// replaces `name` byte for byte in the finished archive (same length), so that names the zip
/// library would refuse to write ("../x", "/x") can be tested.
struct ZipEntry {
    ZipEntry(std::string entryName, std::string entryContent, std::string entryRawName = {})
        : name(std::move(entryName)), content(std::move(entryContent)),
          rawName(std::move(entryRawName))
    {
    }

    std::string name;
    std::string content;
    std::string rawName;
};

inline void writeZip(const boost::filesystem::path& target, const std::vector<ZipEntry>& entries)
{
    {
        std::ofstream out(target.string(), std::ios::binary | std::ios::trunc);
        Poco::Zip::Compress zip(out, true);
        for (const ZipEntry& entry : entries) {
            if (!entry.name.empty() && entry.name.back() == '/') {
                zip.addDirectory(Poco::Path(entry.name, Poco::Path::PATH_UNIX), Poco::DateTime());
            } else {
                std::istringstream in(entry.content);
                zip.addFile(in, Poco::DateTime(), Poco::Path(entry.name, Poco::Path::PATH_UNIX));
            }
        }
        zip.close();
    }
    std::string bytes;
    {
        std::ifstream in(target.string(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool patched = false;
    for (const ZipEntry& entry : entries) {
        if (entry.rawName.empty() || entry.rawName.size() != entry.name.size()) {
            continue;
        }
        for (std::size_t at = bytes.find(entry.name); at != std::string::npos;
             at = bytes.find(entry.name, at + 1)) {
            bytes.replace(at, entry.name.size(), entry.rawName);
            patched = true;
        }
    }
    if (patched) {
        std::ofstream out(target.string(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
}

/// One entry of an archive written byte for byte (`writeStoredZip`): its name as stored, the
/// general purpose flags (bit 11: the name is UTF-8) and the extra field. A deflated entry's
/// `content` is its raw deflate data, which unpacks to `size` bytes with the checksum `crc`.
struct StoredZipEntry {
    std::string name;
    std::string content;
    std::uint16_t flags = 0;
    std::string extra = {};
    bool deflated = false;
    std::uint32_t size = 0;
    std::uint32_t crc = 0;
};

/// The bytes of an archive of the entries, each record as given: for names in another encoding
/// than UTF-8, which the zip library always writes, and for data made by hand.
inline std::string storedZip(const std::vector<StoredZipEntry>& entries)
{
    const auto put16 = [](std::string& out, std::uint32_t value) {
        out.push_back(static_cast<char>(value & 0xFF));
        out.push_back(static_cast<char>((value >> 8) & 0xFF));
    };
    const auto put32 = [&put16](std::string& out, std::uint32_t value) {
        put16(out, value & 0xFFFF);
        put16(out, value >> 16);
    };
    std::string archive;
    std::string directory;
    for (const StoredZipEntry& entry : entries) {
        Poco::Checksum crc(Poco::Checksum::TYPE_CRC32);
        crc.update(entry.content);
        const auto offset = static_cast<std::uint32_t>(archive.size());
        const auto size = static_cast<std::uint32_t>(entry.content.size());
        // The fields from the version needed up to the lengths of name and extra field.
        std::string common;
        put16(common, 20);
        put16(common, entry.flags);
        put16(common, entry.deflated ? 8 : 0);  // deflated or stored
        put16(common, 0);                       // time
        put16(common, 0x21);                    // 1980-01-01
        put32(common, entry.deflated ? entry.crc : crc.checksum());
        put32(common, size);
        put32(common, entry.deflated ? entry.size : size);
        put16(common, static_cast<std::uint32_t>(entry.name.size()));
        put16(common, static_cast<std::uint32_t>(entry.extra.size()));
        put32(archive, 0x04034b50);
        archive += common + entry.name + entry.extra + entry.content;
        put32(directory, 0x02014b50);
        put16(directory, 20);
        directory += common;
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory += entry.name + entry.extra;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<std::uint32_t>(entries.size()));
    put16(archive, static_cast<std::uint32_t>(entries.size()));
    put32(archive, static_cast<std::uint32_t>(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

/// An archive of the entries (`storedZip`) at `target`.
inline void writeStoredZip(const boost::filesystem::path& target,
                           const std::vector<StoredZipEntry>& entries)
{
    std::ofstream(target.string(), std::ios::binary | std::ios::trunc) << storedZip(entries);
}

/// A REFI-QDA project document around `body`.
inline std::string refiProject(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Project xmlns=\"urn:QDA-XML:project:1.0\" name=\"test\" origin=\"test\">\n" +
           body + "</Project>\n";
}
