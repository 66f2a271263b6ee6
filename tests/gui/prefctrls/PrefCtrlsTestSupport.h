#pragma once

#include "gui/controls/ControlsTestSupport.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace prefctrlstest {

/// A frame to hold preference controls and a store whose file lies in a temporary folder.
class PrefCtrlTest : public ::testing::Test {
protected:
    PrefCtrlTest() : prefs(wxString::FromUTF8((dir / "prefs.pref").string()))
    {
        controlstest::logToStderr();
        frame = new wxFrame(nullptr, wxID_ANY, "prefs", wxPoint(40, 40), wxSize(560, 400));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    ~PrefCtrlTest() override
    {
        frame->Destroy();
        controlstest::settle(30);
    }

    /// Adds `control` to the frame's column.
    template <typename Control> Control* place(Control* control)
    {
        frame->GetSizer()->Add(control, 0, wxEXPAND);
        frame->Layout();
        return control;
    }

    /// The content of the preference file; empty when it does not exist.
    wxString fileContent() const
    {
        wxString content;
        wxFFile file(prefs.GetFile(), "r");
        if (file.IsOpened()) {
            file.ReadAll(&content);
        }
        return content;
    }

    /// Whether the preference file holds the line key=value.
    bool fileHas(const wxString& key, const wxString& value) const
    {
        return ("\n" + fileContent()).Contains("\n" + key + "=" + value + "\n");
    }

    TempDir dir;
    PreferenceManager prefs;
    wxFrame* frame;
};

}  // namespace prefctrlstest
