#pragma once

#include "gui/controls/ControlsTestSupport.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/draw/WindowCapture.h"
#include "gui/frame/GlobalSwitch.h"
#include "settings/HotkeyManager.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <string>

namespace preferencestest {

using controlstest::settle;
using controlstest::waitFor;

/// The first control of type `C` inside `parent` bound to `key`.
template <typename C> C* findControl(wxWindow* parent, const wxString& key)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* control = dynamic_cast<C*>(child);
            control != nullptr && control->getKey() == key) {
            return control;
        }
        if (C* found = findControl<C>(child, key)) {
            return found;
        }
    }
    return nullptr;
}

/// Main preferences with every key declared at its default in a temporary "prefs.pref", the
/// English texts, the hotkey table with its default keys and the application's event catchers.
/// Both modes are enabled at the start.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        HotkeyManager::getInstance()->resetToDefaultKeys();
        Inits::setMainPrefs(dirPath());
        mainPrefs->ChangePref("LANGUAGE", wxString("en"));
        Inits::setLanguage();
        setAnalysisEnabled(true);
        GlobalSwitch::getInstance()->enabledMode(GlobalMode::TRANSCRIPTION);
    }
    ~PreferencesTest() override
    {
        for (wxWindow* window : m_windows) {
            window->Destroy();
        }
        // The controls leave the store as they go, so it must outlive them.
        waitFor([this] {
            for (wxWindow* window : m_windows) {
                if (wxPendingDelete.Member(window)) {
                    return false;
                }
            }
            return true;
        });
        testsupport::waitForInputHandled();
        setAnalysisEnabled(true);
        delete mainPrefs;
        mainPrefs = nullptr;
    }

    wxString dirPath() const { return wxString::FromUTF8(m_dir.path().string()) + "/"; }
    std::string prefsText() const { return m_dir.readFile("prefs.pref"); }
    /// Whether "prefs.pref" holds the line key=value.
    bool fileHas(const std::string& key, const std::string& value) const
    {
        return ("\n" + prefsText()).find("\n" + key + "=" + value + "\n") != std::string::npos;
    }

    static void setAnalysisEnabled(bool enabled)
    {
        GlobalSwitch* modes = GlobalSwitch::getInstance();
        enabled ? modes->enabledMode(GlobalMode::ANALYSIS)
                : modes->disabledMode(GlobalMode::ANALYSIS);
    }

    /// A shown frame holding `page` (built by `make(frame)`), destroyed after the test.
    template <typename Make> auto showInFrame(Make make, wxSize size = wxSize(760, 900))
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "preferences", wxPoint(20, 20), size);
        m_windows.push_back(frame);
        auto* page = make(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page, 1, wxEXPAND);
        frame->SetSizer(sizer);
        controlstest::showAndActivate(frame);
        return page;
    }

    /// Saves a picture of `window` as build/screenshots/`name`.
    static void saveScreenshot(wxWindow* window, const std::string& name)
    {
        const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
        const wxString folder =
            wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxInitAllImageHandlers();
        WindowCapture::movePointerAway();
        const wxImage picture = WindowCapture::captureWhenSettled(window, 5000);
        ASSERT_TRUE(picture.IsOk());
        EXPECT_TRUE(picture.SaveFile(folder + "/" + wxString::FromUTF8(name), wxBITMAP_TYPE_PNG));
    }

    TempDir m_dir;
    controlstest::CatcherFilter m_filter;
    std::vector<wxWindow*> m_windows;
};

}  // namespace preferencestest
