#pragma once

#include <boost/filesystem/path.hpp>

#include <string>

/// A folder of this process only (mode 0700) in the system's temporary folder, removed with its
/// content when it goes. The constructor throws a runtime error when none could be made.
class PrivateTempFolder {
public:
    /// `prefix` starts the folder's name ("q7-refi-").
    explicit PrivateTempFolder(const std::string& prefix);
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    const boost::filesystem::path& path() const { return m_path; }

private:
    boost::filesystem::path m_path;
};
