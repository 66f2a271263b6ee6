#pragma once

#include <boost/filesystem/operations.hpp>

#include <cstdlib>
#include <string>

/// Points TMPDIR (the system's temporary folder for this process) at `folder`, created empty,
/// until it goes, so that a test counts only the temporary files of its own exports, whatever
/// other programs do in the shared one.
class ScopedTmpDir {
public:
    explicit ScopedTmpDir(const boost::filesystem::path& folder) : m_folder(folder)
    {
        const char* previous = std::getenv("TMPDIR");
        m_had = previous != nullptr;
        m_previous = m_had ? previous : "";
        boost::filesystem::create_directories(folder);
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~ScopedTmpDir()
    {
        if (m_had) {
            ::setenv("TMPDIR", m_previous.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    ScopedTmpDir(const ScopedTmpDir&) = delete;
    ScopedTmpDir& operator=(const ScopedTmpDir&) = delete;

    /// The number of entries in the folder.
    std::size_t entries() const
    {
        return static_cast<std::size_t>(
            std::distance(boost::filesystem::directory_iterator(m_folder),
                          boost::filesystem::directory_iterator()));
    }

private:
    boost::filesystem::path m_folder;
    std::string m_previous;
    bool m_had = false;
};
