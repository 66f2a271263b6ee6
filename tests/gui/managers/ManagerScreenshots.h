#pragma once

// Saving pictures of the side panels for a person to look at (build/screenshots/<name>.png).
#include "gui/draw/WindowCapture.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/window.h>

#include <cstdlib>

namespace managerscreens {

/// Captures the window once it is painted, saves it as build/screenshots/<name>.png and returns
/// the picture (not ok when none was taken); with `pointerAway` the pointer leaves the screen
/// first so that no hover state shows.
inline wxImage saveManagerScreenshot(wxWindow* window, const wxString& name,
                                     bool pointerAway = true)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    EXPECT_NE(root, nullptr);
    const wxString folder = wxString(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxInitAllImageHandlers();
    if (pointerAway) {
        WindowCapture::movePointerAway();
    }
    const wxImage picture = WindowCapture::captureWhenSettled(window, 3000);
    EXPECT_TRUE(picture.IsOk());
    if (picture.IsOk()) {
        EXPECT_TRUE(picture.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG));
    }
    return picture;
}

}  // namespace managerscreens
