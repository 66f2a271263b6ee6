#pragma once

#include <boost/filesystem/path.hpp>

#include <memory>
#include <string>
#include <vector>

class Project;
class Text;

/// A text and the recording found for it.
struct MediaMatch {
    std::shared_ptr<Text> text;
    std::wstring mediaPath;
};

/// Finds, in one folder, the recordings of the texts whose recording is missing or was never
/// set: by the file name of the former recording, else by the text's name equal to a
/// recording's name without extension. Letter case never matters; a name that two files share
/// matches nothing; texts whose recording still exists are left alone.
class MediaMatcher {
public:
    /// The matches for the texts of `project` other than `except`, in the project's text order.
    /// A missing or unreadable folder gives none.
    static std::vector<MediaMatch> findMatches(const boost::filesystem::path& folder,
                                               const std::shared_ptr<Project>& project,
                                               const std::shared_ptr<Text>& except);
    /// The name lower-cased letter by letter (Unicode case mapping, whatever the locale).
    static std::wstring toComparableName(const std::wstring& name);
};
