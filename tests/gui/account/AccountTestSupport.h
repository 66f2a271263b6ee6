#pragma once

#include "gui/dialogs/DialogTestSupport.h"
#include "gui/draw/WindowCapture.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>

namespace accounttest {

using dialogtest::settle;
using dialogtest::waitFor;

/// Saves a picture of `window` as build/screenshots/<name>.
inline void screenshot(wxWindow* window, const char* name)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxInitAllImageHandlers();
    WindowCapture::movePointerAway();
    const wxImage picture = WindowCapture::captureWhenSettled(window, 3000);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_TRUE(picture.SaveFile(folder + "/" + name, wxBITMAP_TYPE_PNG));
}

/// Clicks into the native field and types `text` with the keyboard of the display.
inline void typeInto(wxTextCtrl* field, const wxString& text)
{
    dialogtest::click(field);
    waitFor([field] { return wxWindow::FindFocus() == field; }, 2000);
    wxUIActionSimulator simulator;
    simulator.Text(text.utf8_str());
    settle(150);
}

/// Presses a key while the pointer rests over `window`.
inline void press(wxWindow* window, int keyCode)
{
    dialogtest::pressKey(window, keyCode);
}

}  // namespace accounttest
