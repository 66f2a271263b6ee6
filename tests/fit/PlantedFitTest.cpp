// The fit check finds what it is there to find: a label of the program's own, given less room
// than its text needs, is reported with its text and the room it lacks; a faint text is reported
// with the contrast the screen shows, a disabled one is not; a short name cut counts where the
// texts must show whole.
#include "FitCheck.h"
#include "FitLanguage.h"

#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/draw/DrawingSupport.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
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

TEST(FitPass, ReportsAFaintTextByTheContrastTheScreenShows)
{
    if (std::getenv(fitcheck::CHILD_VARIABLE) == nullptr) {
        GTEST_SKIP() << "runs on the screen of FitCheck.OnAScreenOfItsOwn";
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "planted", wxDefaultPosition, wxSize(400, 200));
    auto* panel = new wxPanel(frame);
    panel->SetBackgroundColour(*wxWHITE);
    struct Planted {
        const char* text;
        wxColour colour;
        bool enabled;
        bool reported;
    };
    const Planted planted[] = {
        {"Faint words", wxColour(192, 192, 192), true, true},
        {"Dark words", wxColour(36, 36, 36), true, false},
        {"Greyed words", wxColour(192, 192, 192), false, false},
    };
    int y = 10;
    for (const Planted& p : planted) {
        auto* label = new Q7ExtendedLabel(panel, p.text);
        label->SetBackgroundColour(*wxWHITE);
        label->setTextColor(p.colour);
        label->SetPosition(wxPoint(10, y));
        label->SetSize(label->GetBestSize());
        label->Enable(p.enabled);
        y += 40;
    }
    frame->Show();

    fitcheck::FitCheck check;
    const std::vector<std::string> problems = check.check("planted-faint-text");
    frame->Destroy();
    wxTheApp->Yield(true);

    for (const Planted& p : planted) {
        SCOPED_TRACE(p.text);
        // A label may draw its words one by one: the first names it.
        const std::string text = p.text;
        const std::string shown = "\"" + text.substr(0, text.find(' '));
        EXPECT_EQ(std::any_of(problems.begin(), problems.end(),
                              [&shown](const std::string& problem) {
                                  return problem.find(shown) != std::string::npos &&
                                         problem.find("reads at") != std::string::npos;
                              }),
                  p.reported);
    }
}

TEST(FitPass, ReportsAShortNameCutInAWindowWhoseTextsMustShowWhole)
{
    if (std::getenv(fitcheck::CHILD_VARIABLE) == nullptr) {
        GTEST_SKIP() << "runs on the screen of FitCheck.OnAScreenOfItsOwn";
    }
    // A name cut to a letter or two: too short to be told from a user's name cut to its
    // room, so it counts only where the window's texts must show whole.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "planted", wxDefaultPosition, wxSize(400, 200));
    auto* panel = new wxPanel(frame);
    panel->Bind(wxEVT_PAINT, [panel](wxPaintEvent&) {
        wxPaintDC dc(panel);
        dc.SetFont(panel->GetFont());
        const int room = dc.GetTextExtent("Log").x;
        DrawingSupport().drawText(&dc, false, "Logbook", wxPoint(10, 10), room, 1);
    });
    frame->Show();

    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "must show whole" : "may be cut");
        fitcheck::FitCheck check;
        if (whole) {
            check.requireWhole({panel});
        }
        const std::vector<std::string> problems = check.check("planted-short-name");
        EXPECT_EQ(std::any_of(problems.begin(), problems.end(),
                              [](const std::string& problem) {
                                  return problem.find("\"L") != std::string::npos &&
                                         problem.find("cut for lack of room") != std::string::npos;
                              }),
                  whole)
            << ::testing::PrintToString(problems);
    }
    frame->Destroy();
    wxTheApp->Yield(true);
}
