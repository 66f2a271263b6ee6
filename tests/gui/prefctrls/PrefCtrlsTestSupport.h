#pragma once

#include "gui/controls/ControlsTestSupport.h"
#include "settings/HotkeyManager.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace prefctrlstest {

/// The folder of the process-wide hotkey table, which is initialised on first use with its
/// default keys.
inline const TempDir& hotkeyDir()
{
    static TempDir dir;
    static bool done = false;
    if (!done) {
        done = true;
        HotkeyManager::getInstance()->init(wxString::FromUTF8(dir.path().string()));
    }
    return dir;
}

/// The content of a text file; empty when it does not exist.
inline wxString readText(const wxString& path)
{
    wxString content;
    wxFFile file(path, "r");
    if (file.IsOpened()) {
        file.ReadAll(&content);
    }
    return content;
}

/// A frame to hold preference controls and a store whose file lies in a temporary folder; the
/// store serves as the main preferences meanwhile, the texts are the English ones and events
/// pass the global catchers first.
class PrefCtrlTest : public ::testing::Test {
protected:
    PrefCtrlTest() : prefs(wxString::FromUTF8((dir / "prefs.pref").string()))
    {
        controlstest::logToStderr();
        hotkeyDir();
        m_savedPrefs = mainPrefs;
        mainPrefs = &prefs;
        Inits::setLanguage();
        frame = new wxFrame(nullptr, wxID_ANY, "prefs", wxPoint(40, 40), wxSize(560, 400));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    ~PrefCtrlTest() override
    {
        frame->Destroy();
        testsupport::waitForInputHandled();
        mainPrefs = m_savedPrefs;
    }

    /// Adds `control` to the frame's column.
    template <typename Control> Control* place(Control* control)
    {
        frame->GetSizer()->Add(control, 0, wxEXPAND);
        frame->Layout();
        return control;
    }

    /// The content of the preference file; empty when it does not exist.
    wxString fileContent() const { return readText(prefs.GetFile()); }

    /// Whether the preference file holds the line key=value.
    bool fileHas(const wxString& key, const wxString& value) const
    {
        return ("\n" + fileContent()).Contains("\n" + key + "=" + value + "\n");
    }

    TempDir dir;
    PreferenceManager prefs;
    /// The application's event catchers, as the controls meet them in the program.
    controlstest::CatcherFilter filter;
    wxFrame* frame;

private:
    PreferenceManager* m_savedPrefs;
};

}  // namespace prefctrlstest
