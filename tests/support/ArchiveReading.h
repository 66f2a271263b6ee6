#pragma once

// Reading written files back in tests: raw bytes, and what an independent program (Python's
// standard library) finds in an archive.

#include <boost/filesystem/path.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

/// The file's bytes; empty when it cannot be read.
inline std::string readBytes(const boost::filesystem::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// What `python3 -c script path` prints; the script reads the path as sys.argv[1] and must not
/// contain a single quote.
inline std::string pythonOutput(const std::string& script, const boost::filesystem::path& path)
{
    const std::string command = "python3 -c '" + script + "' '" + path.string() + "'";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
            out += buffer.data();
        }
        ::pclose(pipe);
    }
    return out;
}

/// "name method" per entry of a zip archive, one per line, as Python's zip reader lists them.
inline std::string listArchive(const boost::filesystem::path& path)
{
    return pythonOutput("import sys, zipfile\n"
                        "for i in zipfile.ZipFile(sys.argv[1]).infolist(): "
                        "print(i.filename, i.compress_type)",
                        path);
}

}  // namespace testsupport
