/*
 * Pairs texts that lack a usable recording with the media files of one folder. One pass over the
 * folder files each media file under two lower-cased keys, its full name and its name without
 * extension; a second pass over the project's texts queries these maps, the former file name first
 * and the text's own name after it. Both sides of a comparison must go through toComparableName,
 * or letter case would separate them.
 */
#include "media/MediaMatcher.h"

#include "data/DocumentRegistry.h"
#include "data/Text.h"
#include "files/FileKinds.h"

#include <boost/filesystem/operations.hpp>
#include <unicode/uchar.h>
#include <wx/string.h>

#include <map>
#include <optional>

namespace {

using NameMap = std::map<std::wstring, std::vector<std::wstring>>;

/// The one path filed under `key`; none for an absent or shared name.
std::optional<std::wstring> lookup(const NameMap& map, const std::wstring& key)
{
    const auto found = map.find(key);
    // With "a.mp3" and "a.wav" in the folder, the base name "a" holds two paths and so yields
    // none, while "a.mp3" is still found by full name.
    if (found == map.end() || found->second.size() != 1) {
        return std::nullopt;
    }
    return found->second.front();
}

/// The part after the last slash or backslash.
std::wstring fileNameOf(const std::wstring& path)
{
    const auto slash = path.find_last_of(L"/\\");
    // Backslashes count too, so a stored "C:\rec\a.mp3" gives "a.mp3" on Linux as well.
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::wstring MediaMatcher::toComparableName(const std::wstring& name)
{
    // Letter by letter with the Unicode case mapping: the C library's depends on the locale,
    // which would leave "Ä" unmatched with "ä" under the "C" locale.
    std::wstring result(name);
    for (wchar_t& c : result) {
        c = static_cast<wchar_t>(u_tolower(static_cast<UChar32>(c)));
    }
    return result;
}

std::vector<MediaMatch> MediaMatcher::findMatches(const boost::filesystem::path& folder,
                                                  const std::shared_ptr<Project>& project,
                                                  const std::shared_ptr<Text>& except)
{
    std::vector<MediaMatch> result;
    if (!project) {
        return result;
    }
    NameMap byFileName;
    NameMap byBaseName;
    boost::system::error_code error;
    if (boost::filesystem::is_directory(folder, error)) {
        for (boost::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const boost::filesystem::path& path = it->path();
            if (!boost::filesystem::is_regular_file(path, error) ||
                !FileKinds::isMediaFile(wxString(path.wstring()))) {
                // A failed check of a single entry must not end the loop, whose condition tests
                // the same variable; only a failing increment does.
                error.clear();
                continue;
            }
            byFileName[toComparableName(path.filename().wstring())].push_back(path.wstring());
            byBaseName[toComparableName(path.stem().wstring())].push_back(path.wstring());
        }
    }
    if (byFileName.empty()) {
        return result;
    }
    for (const std::shared_ptr<Text>& text : DocumentRegistry::getAllTexts(project)) {
        if (text == except || text->getMedia().isOk()) {
            continue;
        }
        std::optional<std::wstring> found;
        const std::wstring& former = text->getMedia().getMediaPath();
        if (!former.empty()) {
            found = lookup(byFileName, toComparableName(fileNameOf(former)));
        }
        // Also reached when the former file name is shared by two files, not just when it is
        // absent.
        if (!found) {
            found = lookup(byBaseName, toComparableName(text->getName()));
        }
        if (found) {
            result.push_back({text, *found});
        }
    }
    return result;
}
