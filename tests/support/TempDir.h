#pragma once

#include <boost/filesystem/path.hpp>

#include <string>

/// A fresh, empty folder below the system's temporary folder, removed with everything in it when
/// the object is destroyed. Each test that touches files takes its own.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const boost::filesystem::path& path() const { return m_path; }

    /// The path of `name` inside the folder.
    boost::filesystem::path operator/(const std::string& name) const { return m_path / name; }

    /// Writes `content` byte for byte into the file `name` inside the folder and returns its path.
    boost::filesystem::path writeFile(const std::string& name, const std::string& content) const;

    /// The bytes of the file `name` inside the folder (empty when it cannot be read).
    std::string readFile(const std::string& name) const;

private:
    boost::filesystem::path m_path;
};
