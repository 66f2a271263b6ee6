// Gallery pages of the option lists and drop-down lists: a drop-down opened with a soft
// selection made by type-ahead, and an option panel with its bar, a selected and a focused row,
// a separator, details and emphasis. The option titles are the developers' samples, no texts of
// the program.
#include "GalleryPage.h"

#include "gui/images/ImageResources.h"
#include "gui/painted/DropDownOption.h"
#include "gui/painted/PaintedOption.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/Q7OptionPanel.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <memory>
#include <vector>

namespace {

const wxColour EMPHASIS_CLR(30, 110, 200);

/// Options that live as long as the page: a window owns them through its destroy event.
std::vector<DropDownOption*> keepOptions(wxWindow* owner,
                                         std::vector<std::unique_ptr<DropDownOption>> options)
{
    auto held = std::make_shared<std::vector<std::unique_ptr<DropDownOption>>>(std::move(options));
    std::vector<DropDownOption*> raw;
    for (const auto& option : *held) {
        raw.push_back(option.get());
    }
    owner->Bind(wxEVT_DESTROY, [held](wxWindowDestroyEvent& event) mutable {
        event.Skip();
        if (event.GetWindow() == event.GetEventObject()) {
            held.reset();
        }
    });
    return raw;
}

void fillOpenDropDown(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    std::vector<std::unique_ptr<DropDownOption>> owned;
    for (const char* title : {"Alpha", "Beta", "Bell", "Delta", "Echo", "Foxtrot", "Golf", "Hotel",
                              "India", "Juliett", "Kilo", "Lima"}) {
        owned.push_back(std::make_unique<DropDownOption>(title));
    }
    const std::vector<DropDownOption*> options = keepOptions(page, std::move(owned));
    auto* control = new DropDownCtrl(page, wxID_ANY, options, options[0], BaseSize<int>(30));
    control->createComponents();
    control->connectComponents();
    control->initComponents();
    control->setShownOptions(8);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(control, 0, wxALL, 20);
    control->SetMinSize(wxSize(260, -1));
    page->SetSizer(sizer);
    // Opened once the page is on screen: the list is a window of its own above the page.
    page->CallAfter([control] {
        wxKeyEvent down(wxEVT_CHAR_HOOK);
        down.m_keyCode = WXK_DOWN;
        control->handleKey(down);
        control->handleKey(down);
    });
}

void fillOptionPanel(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    std::vector<std::unique_ptr<DropDownOption>> owned;
    owned.push_back(std::make_unique<DropDownOption>("Open"));
    owned.push_back(std::make_unique<DropDownOption>("<em>Sa</em>ve as"));
    owned.push_back(std::make_unique<DropDownOption>(""));
    owned.push_back(std::make_unique<DropDownOption>(
        "Export", "Writes the texts with their <em>codes</em> into a document that opens in "
                  "any word processor"));
    owned.push_back(std::make_unique<DropDownOption>(
        "A title much too long for the row, so it is cut and offered as tool tip"));
    for (const char* title :
         {"Rename", "Duplicate", "Move up", "Move down", "Properties", "Print", "Close"}) {
        owned.push_back(std::make_unique<DropDownOption>(title));
    }
    owned.push_back(std::make_unique<DropDownOption>("Delete"));
    const std::vector<DropDownOption*> options = keepOptions(page, std::move(owned));

    auto* panel = new Q7OptionPanel(page);
    panel->SetBackgroundColour(MENU_BG_CLR);
    panel->setScalableMaxItems(BaseSize<int>(8));
    PaintedSizer* rows = panel->getCanvas()->getSizer();
    std::vector<PaintedOption*> painted;
    for (DropDownOption* option : options) {
        const bool last = option == options.back();
        auto* row =
            new PaintedOption(option, last ? THEME_MENU_DELETE_OPTION : THEME_DROPDOWN_OPTION);
        if (option == options[0]) {
            row->setImage(ImageResources::ARROW_RIGHT_GREY, BaseSize<wxSize>(wxSize(16, 16)));
        }
        // On the chosen row's orange the emphasis takes the row's own dark text.
        row->getEmphasisStyles()
            ->setForegroundColor(EMPHASIS_CLR)
            .setForegroundColorSelected(TEXT_ON_ACCENT_CLR);
        if (option->getTitle().empty()) {
            row->setInteractive(false);
        }
        painted.push_back(row);
        rows->addPainted(row);
    }
    panel->select(painted[1]);
    panel->focus(painted[3]);

    panel->getCanvas()->reLayout(320);
    panel->SetMinSize(wxSize(320, panel->getCanvas()->getBestSize().y));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(panel, 0, wxALL, 20);
    page->SetSizer(sizer);
}

}  // namespace

std::vector<GalleryPage> popupsPages()
{
    return {
        {"popups-dropdown-open", wxSize(320, 460), fillOpenDropDown},
        {"popups-option-panel", wxSize(380, 480), fillOptionPanel},
    };
}
