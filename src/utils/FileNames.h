#pragma once

#include <string>
#include <vector>

/// How files are named to the user where several are listed together.
namespace FileNames {

/// The name to show for each of `paths` ('/'-separated), in order: the file name, and where
/// another path of the list has the same file name, as many of the folders above it as tell
/// the two apart ("Day 1/ZOOM0001.WAV" beside "Day 2/ZOOM0001.WAV"); a file in the root folder
/// shows its leading "/", and a path listed twice names the same file and keeps its file name.
std::vector<std::wstring> distinctNames(const std::vector<std::wstring>& paths);

}  // namespace FileNames
