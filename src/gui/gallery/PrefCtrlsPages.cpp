// Gallery page of the preference controls: a preference page with every control kind.
#include "GalleryPage.h"

#include "gui/painted/DropDownOption.h"
#include "gui/popups/Q7ScrollPanel.h"
#include "gui/popups/ScrollPanelWindow.h"
#include "gui/prefctrls/CheckBoxPrefCtrl.h"
#include "gui/prefctrls/DropDownPrefCtrl.h"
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
        values["EXPORT_FORMAT"] = "docx";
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

/// The export formats offered, alive as long as the program.
std::vector<DropDownOption*> formatOptions()
{
    static TypedDropDownOption<wxString> word("Word document", "docx");
    static TypedDropDownOption<wxString> text("Plain text", "txt");
    static TypedDropDownOption<wxString> rich("Rich text", "rtf");
    return {&word, &text, &rich};
}

/// The page scrolls behind the program's own bar, as the preference pages do.
void fillPreferencePage(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    useDefaultHotkeys();
    PreferenceManager* settings = pageSettings();
    auto* scrollPanel = new Q7ScrollPanel(page, wxID_ANY);
    ScrollPanelWindow* content = scrollPanel->getContentPanel();
    content->SetBackgroundColour(PAGE_CLR);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto add = [column](PrefCtrl* control) { column->Add(control, 0, wxEXPAND | wxBOTTOM, 12); };

    add(new CheckBoxPrefCtrl(content, wxID_ANY, "Save the project automatically", settings,
                             "AUTOSAVE", wxString(), false));
    add(new CheckBoxPrefCtrl(content, wxID_ANY, "Hide the tips at start", settings, "SHOW_TIPS",
                             wxString(), true));
    add(new DropDownPrefCtrl(content, wxID_ANY, "Export format", settings, "EXPORT_FORMAT",
                             formatOptions()));
    add(new PathPrefCtrl(content, wxID_ANY, "Export folder", settings, "EXPORT_DIR"));
    auto* speed = new SliderPrefCtrl(content, wxID_ANY, "Playback speed", settings, "SPEED", 5, 20);
    speed->setValueLabel(
        [](long value) { return wxString::Format("%ld,%ld x", value / 10, value % 10); });
    add(speed);
    add(new KeyPrefCtrl(content, "Bold", KEYID_BOLD));
    add(new KeyPrefCtrl(content, "Italic", KEYID_ITALIC));

    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(column, 1, wxEXPAND | wxALL, 16);
    content->SetSizer(inner);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(scrollPanel, 1, wxEXPAND);
    page->SetSizer(sizer);
    page->Layout();
    scrollPanel->refresh();
}

}  // namespace

std::vector<GalleryPage> prefCtrlsPages()
{
    return {
        {"prefctrls-page", wxSize(560, 340), fillPreferencePage},
    };
}
