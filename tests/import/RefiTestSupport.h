#pragma once

#include <Poco/DateTime.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <boost/filesystem/path.hpp>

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

/// A REFI-QDA project document around `body`.
inline std::string refiProject(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Project xmlns=\"urn:QDA-XML:project:1.0\" name=\"test\" origin=\"test\">\n" +
           body + "</Project>\n";
}
