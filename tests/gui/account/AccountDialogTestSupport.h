#pragma once

#include "gui/dialogs/DialogTestSupport.h"
#include "gui/draw/WindowCapture.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdlib>

namespace accounttest {

/// Saves the client area of the shown `window` as "build/screenshots/<name>.png" of the source
/// tree, with the pointer out of the way.
inline void saveScreenshot(wxWindow* window, const wxString& name)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxInitAllImageHandlers();
    WindowCapture::movePointerAway();
    const wxImage picture = WindowCapture::captureWhenSettled(window, 5000);
    ASSERT_TRUE(picture.IsOk()) << name;
    EXPECT_TRUE(picture.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG));
}

}  // namespace accounttest
