#pragma once

#include "FitProbe.h"

#include <wx/image.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <map>
#include <string>
#include <vector>

class wxTopLevelWindow;

namespace fitcheck {

/// Set in the child that runs the checks on the run's own screen.
inline constexpr const char* CHILD_VARIABLE = "Q7_FIT_CHILD";

/// The language and content scale this run of the fit check shows its windows in: the
/// variables Q7_FIT_LANGUAGE (a language id, "en" when unset) and GDK_SCALE.
struct FitRun {
    std::string language;
    int scale = 1;

    static const FitRun& get();
    /// "<language>-scale<scale>", the folder of the run's screenshots.
    std::string name() const;
};

/// Finds the texts of the shown windows that do not fit the room they are given: a text cut
/// with an ellipsis, a text that reaches beyond its painted element, its window or a window
/// around it, or the screen, and two texts that run into each other. It also measures every
/// text of an enabled control on the screen's picture, glyphs against their background, and
/// finds those below 4.5:1 (3:1 for large bold text). Texts of a scrolled view
/// may pass its edges, but the view must show at least two lines of them (or all). Each
/// problem names the place, the window, the control, the text and what is wrong.
class FitCheck {
public:
    FitCheck();
    ~FitCheck();
    FitCheck(const FitCheck&) = delete;
    FitCheck& operator=(const FitCheck&) = delete;

    /// Paints every shown top-level window anew and checks what they drew; `where` names the
    /// state in the problems and the screenshots' names. The pictures of the windows are saved
    /// under build/screenshots/fit/<run>/<where>[-<n>].png for a person to look at.
    std::vector<std::string> check(const std::string& where);

    /// Texts that a place shows cut on purpose (a sample of cutting, a path): the problems of
    /// texts containing one of them are left out.
    void allowCut(const std::vector<std::string>& texts) { m_allowedCuts = texts; }

    /// Windows whose texts must show whole whatever they say: a name the program gave itself
    /// (the memo rows' names), cut to a letter or two, would otherwise pass for a user's name
    /// cut to its room.
    void requireWhole(const std::vector<wxWindow*>& windows);

private:
    void repaint(const std::vector<wxTopLevelWindow*>& windows);
    /// Handles events until each of `windows` (the first window inside it) has painted.
    void waitUntilPainted(const std::vector<wxTopLevelWindow*>& windows);
    void saveScreenshots(const std::string& where, const std::vector<wxTopLevelWindow*>& windows,
                         std::map<const wxTopLevelWindow*, wxImage>& pictures);
    bool allowed(const wxString& text) const;
    bool mustBeWhole(const wxWindow* window) const;

    FitProbe m_probe;
    std::vector<std::string> m_allowedCuts;
    std::vector<wxWeakRef<wxWindow>> m_wholeWindows;
};

/// The shown top-level windows, the main or page frame first.
std::vector<wxTopLevelWindow*> shownTopLevelWindows();

/// Handles every event queued, idle time included.
void pumpEvents();

}  // namespace fitcheck
