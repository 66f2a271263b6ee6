#pragma once

#include <memory>
#include <string>

class Text;
class wxTopLevelWindow;

/// Assigns a recording to a text and, as one undo step with it, matching recordings of the same
/// folder to the other texts whose recording is missing or was never set (see `MediaMatcher`),
/// after asking (the answer can be remembered; a remembered "Skip" stops the folder search).
/// Main thread only.
class MediaAssignment {
public:
    static constexpr int ASSIGN = 5103;
    static constexpr int SKIP = 5104;

    /// Nothing for a null text. `window` is the parent of the question.
    static void assignMedia(wxTopLevelWindow* window, const std::shared_ptr<Text>& text,
                            const std::wstring& mediaPath);
    /// True when the user chose to assign the found files.
    static bool askForAssignment(wxTopLevelWindow* window);
};
