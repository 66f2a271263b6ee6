/*
 * Creates a uniquely named folder on construction, reads and writes files in it as raw bytes, and
 * deletes the whole tree on destruction.
 */
#include "TempDir.h"

#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <iterator>

TempDir::TempDir()
    : m_path(boost::filesystem::temp_directory_path() /
             boost::filesystem::unique_path("q7-test-%%%%-%%%%-%%%%"))
{
    boost::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    boost::system::error_code ignored;
    boost::filesystem::remove_all(m_path, ignored);
}

boost::filesystem::path TempDir::writeFile(const std::string& name, const std::string& content) const
{
    const auto file = m_path / name;
    std::ofstream out(file.string(), std::ios::binary);
    out << content;
    return file;
}

std::string TempDir::readFile(const std::string& name) const
{
    std::ifstream in((m_path / name).string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
