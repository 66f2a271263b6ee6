#pragma once

#include <boost/filesystem/operations.hpp>

/// A new folder of its own in the temporary folder for what a benchmark writes, removed with
/// everything in it at the end.
struct BenchFolder {
    /// `pattern` as `boost::filesystem::unique_path` takes it: "q7-bench-view-%%%%-%%%%".
    explicit BenchFolder(const char* pattern)
        : path(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path(pattern))
    {
        boost::filesystem::create_directories(path);
    }
    ~BenchFolder()
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(path, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    boost::filesystem::path path;
};
