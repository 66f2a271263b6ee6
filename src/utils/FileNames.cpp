#include "utils/FileNames.h"

#include <cstddef>
#include <map>

namespace {

/// The folders of a path from the top down (an absolute path begins with the empty name of
/// the root) and its file name.
struct Split {
    std::vector<std::wstring> folders;
    std::wstring name;
};

Split split(const std::wstring& path)
{
    Split parts;
    std::size_t from = 0;
    for (std::size_t slash = path.find(L'/'); slash != std::wstring::npos;
         slash = path.find(L'/', from)) {
        if (slash > from || slash == 0) {
            parts.folders.push_back(path.substr(from, slash - from));
        }
        from = slash + 1;
    }
    parts.name = path.substr(from);
    return parts;
}

/// The name with the last `count` folders before it; all of them, the root's leading "/"
/// among them, where the path has no more.
std::wstring withFolders(const Split& parts, std::size_t count)
{
    std::wstring shown = parts.name;
    const std::size_t taken = std::min(count, parts.folders.size());
    for (std::size_t i = 0; i < taken; ++i) {
        shown = parts.folders[parts.folders.size() - 1 - i] + L"/" + shown;
    }
    return shown;
}

}  // namespace

std::vector<std::wstring> FileNames::distinctNames(const std::vector<std::wstring>& paths)
{
    std::vector<Split> parts;
    parts.reserve(paths.size());
    std::map<std::wstring, std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        parts.push_back(split(paths[i]));
        byName[parts.back().name].push_back(i);
    }
    std::vector<std::wstring> names;
    names.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::vector<std::size_t>& same = byName[parts[i].name];
        // The fewest folders that no other file of that name shares with this one.
        std::size_t count = 0;
        for (const std::size_t other : same) {
            if (paths[other] == paths[i]) {
                continue;
            }
            while (count < parts[i].folders.size() &&
                   withFolders(parts[i], count) == withFolders(parts[other], count)) {
                ++count;
            }
        }
        names.push_back(withFolders(parts[i], count));
    }
    return names;
}
