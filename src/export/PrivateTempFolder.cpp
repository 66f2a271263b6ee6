/*
 * Creates a randomly named folder, trying up to sixteen names, and removes it in the destructor,
 * which drops errors because throwing there could end the program.
 */
#include "export/PrivateTempFolder.h"

#include <boost/filesystem/operations.hpp>

#include <stdexcept>

PrivateTempFolder::PrivateTempFolder(const std::string& prefix)
{
    namespace fs = boost::filesystem;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / fs::unique_path(prefix + "%%%%-%%%%-%%%%-%%%%");
        // False means the folder already existed, so another name is tried.
        if (fs::create_directory(candidate)) {
            fs::permissions(candidate, fs::owner_all);
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("No private temporary folder could be made");
}

PrivateTempFolder::~PrivateTempFolder()
{
    boost::system::error_code ignored;
    boost::filesystem::remove_all(m_path, ignored);
}
