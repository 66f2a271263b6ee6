/*
 * Tests a media path against the file system afresh on each call, keeping no result.
 */
#include "data/Media.h"

#include "utils/Converter.h"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <unistd.h>

bool Media::isOk() const
{
    if (m_mediaPath.empty()) {
        return false;
    }
    const boost::filesystem::path path = Converter::q7str2BoostPath(m_mediaPath);
    // With an error code the query reports failure here instead of throwing.
    boost::system::error_code error;
    if (!boost::filesystem::is_regular_file(path, error) || error) {
        return false;
    }
    return ::access(path.c_str(), R_OK) == 0;
}
