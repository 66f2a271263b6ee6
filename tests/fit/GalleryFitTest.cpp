// The fit check over every page of the widget gallery, in the language and at the content scale
// of this run (see FitCheck.h).
#include "FitCheck.h"
#include "FitLanguage.h"

#include "GalleryPage.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdlib>

namespace {

/// The texts that gallery pages show cut on purpose, as samples of cutting.
const std::vector<std::string> CUT_SAMPLES = {
    // The status line of a text longer than its room.
    "Loading the project: every text",
    // A turned label whose text is too long for its height even in two lines.
    "Field notes of the second visit",
};

}  // namespace

TEST(FitPass, GalleryPages)
{
    if (std::getenv(fitcheck::CHILD_VARIABLE) == nullptr) {
        GTEST_SKIP() << "runs on the screen of FitCheck.OnAScreenOfItsOwn";
    }
    fitcheck::useRunLanguage();
    fitcheck::FitCheck check;
    check.allowCut(CUT_SAMPLES);
    std::vector<std::string> problems;
    const wxSize screen = wxGetDisplaySize();
    for (const GalleryPage& page : galleryPages()) {
        if (page.size.x > screen.x || page.size.y > screen.y) {
            continue;
        }
        wxWindow* frame = wxGetTopLevelParent(showPageInFrame(page, "gallery: " + page.name));
        for (std::string& problem : check.check("gallery-" + page.name)) {
            problems.push_back(std::move(problem));
        }
        frame->Destroy();
        // Closes the frame for good before the next one shows up in its place.
        wxTheApp->Yield(true);
    }
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
}
