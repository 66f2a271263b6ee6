// Gallery page of the preference controls: a preference page with every control kind.
#include "GalleryPage.h"

#include "gui/prefctrls/CheckBoxPrefCtrl.h"
#include "gui/prefctrls/KeyPrefCtrl.h"
#include "gui/prefctrls/PathPrefCtrl.h"
#include "gui/prefctrls/SliderPrefCtrl.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <vector>

namespace {

const wxColour PAGE_CLR(255, 255, 255);

/// The settings the page shows; it has no file, so nothing the page does is written.
PreferenceManager* pageSettings()
{
    static PreferenceManager settings{wxString()};
    static bool filled = false;
    if (!filled) {
        filled = true;
        settings.setSaveBlocked(true);
        preferenceMap values;
        values["AUTOSAVE"] = "1";
        values["SHOW_TIPS"] = "1";
        values["EXPORT_DIR"] = "/home/anna/Interviews/Export";
        values["SPEED"] = "15";
        settings.SetPreferences(values);
    }
    return &settings;
}

/// The hotkey table with its default keys, read from a folder without a key file.
void useDefaultHotkeys()
{
    static bool done = false;
    if (!done) {
        done = true;
        HotkeyManager::getInstance()->init(wxFileName::GetTempDir() + "/q7-gallery-hotkeys");
    }
}

void fillPreferencePage(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    useDefaultHotkeys();
    PreferenceManager* settings = pageSettings();
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto add = [column](PrefCtrl* control) { column->Add(control, 0, wxEXPAND | wxBOTTOM, 12); };

    add(new CheckBoxPrefCtrl(page, wxID_ANY, "Save the project automatically", settings, "AUTOSAVE",
                             wxString(), false));
    add(new CheckBoxPrefCtrl(page, wxID_ANY, "Hide the tips at start", settings, "SHOW_TIPS",
                             wxString(), true));
    add(new PathPrefCtrl(page, wxID_ANY, "Export folder", settings, "EXPORT_DIR"));
    auto* speed = new SliderPrefCtrl(page, wxID_ANY, "Playback speed", settings, "SPEED", 5, 20);
    speed->setValueLabel(
        [](long value) { return wxString::Format("%ld,%ld x", value / 10, value % 10); });
    add(speed);
    add(new KeyPrefCtrl(page, "Bold", KEYID_BOLD));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(column, 1, wxEXPAND | wxALL, 16);
    page->SetSizer(sizer);
}

}  // namespace

std::vector<GalleryPage> prefCtrlsPages()
{
    return {
        {"prefctrls-page", wxSize(560, 340), fillPreferencePage},
    };
}
