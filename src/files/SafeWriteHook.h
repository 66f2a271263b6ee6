#pragma once

#include <boost/filesystem/path.hpp>

#include <functional>

/// Test seam of the safe write (`FileUtils::streamOperation`): `hook` is called when the
/// temporary file holds the complete content and is synced and closed, just before it replaces
/// the target, with the temporary file's path. A standard exception thrown by it fails the write
/// there as a real failure would; ending the process there stands for a crash. Empty by default;
/// the program never sets it. Set it only while no safe write runs; an empty function removes it.
void setSafeWriteHook(std::function<void(const boost::filesystem::path& temporary)> hook);
