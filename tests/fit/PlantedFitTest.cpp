// The fit check finds what it is there to find: a label of the program's own, given less room
// than its text needs, is reported with its text and the room it lacks.
#include "FitCheck.h"
#include "FitLanguage.h"

#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdlib>

TEST(FitPass, ReportsALabelTooNarrowForItsText)
{
    if (std::getenv(fitcheck::CHILD_VARIABLE) == nullptr) {
        GTEST_SKIP() << "runs on the screen of FitCheck.OnAScreenOfItsOwn";
    }
    fitcheck::useRunLanguage();
    const wxString text = languagePrefs->GetPref("FILTER_ALL_TEXTS_LABEL");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "planted", wxDefaultPosition, wxSize(400, 200));
    auto* panel = new wxPanel(frame);
    new wxStaticText(panel, wxID_ANY, text, wxPoint(10, 10), wxSize(30, -1), wxST_NO_AUTORESIZE);
    frame->Show();

    fitcheck::FitCheck check;
    const std::vector<std::string> problems = check.check("planted-narrow-label");
    frame->Destroy();
    wxTheApp->Yield(true);

    const std::string shown = "\"" + text.utf8_string() + "\"";
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [&shown](const std::string& problem) {
                                return problem.find(shown) != std::string::npos &&
                                       problem.find("needs") != std::string::npos;
                            }))
        << "no problem reported for " << shown << " among " << problems.size();
}
