// Gallery pages of the dialog framework: a popup opened at its trigger and a secondary frame.
#include "GalleryPage.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/Q7Frame.h"
#include "gui/dialogs/Q7PopupWindow.h"
#include "gui/scaling/BaseSize.h"
#include "gui/styles/Colours.h"
#include "gui/theming/Theme.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <vector>

namespace {

/// A popup with a caption and a column of choices.
class ChoicePopup : public Q7PopupWindow {
public:
    explicit ChoicePopup(wxTopLevelWindow* parent) : Q7PopupWindow(this, parent, wxID_ANY)
    {
        setPadding(BaseSize<int>(12));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(createCaptionLabel("Sort the codes"), 0, wxBOTTOM, 8);
        for (const char* label : {"By name", "By number of codings", "By colour"}) {
            sizer->Add(createButton(wxID_ANY, label, THEME_DARK_LABEL_BUTTON), 0,
                       wxEXPAND | wxBOTTOM, 4);
        }
        getContentPanel()->SetSizer(sizer);
        GetSizer()->SetSizeHints(this);
    }
};

void fillPopupAtTrigger(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    Q7Button* trigger =
        Q7Button::createLabelButton(page, wxID_ANY, "Sort", THEME_LIGHT_LABEL_BUTTON);
    trigger->enableToggleButton(true);
    sizer->Add(trigger, 0, wxALL, 24);
    page->SetSizer(sizer);

    auto* popup = new ChoicePopup(dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(page)));
    popup->setTrigger(trigger, true, wxALIGN_BOTTOM, wxDOWN);
    // Opened once the page is on the screen, so that it lines up with the shown trigger.
    page->CallAfter([popup] { popup->open(); });
}

/// A secondary frame with a caption, a text field and two buttons.
class EditFrame : public Q7Frame {
public:
    explicit EditFrame(wxTopLevelWindow* parent) : Q7Frame(this, parent, wxID_ANY, "Rename")
    {
        setPadding(BaseSize<int>(16));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(createCaptionLabel("Rename the text"), 0, wxBOTTOM, 10);
        Q7TextCtrl* text = createTextCtrl(wxID_ANY);
        text->setValue("Interview 3");
        sizer->Add(text, 0, wxEXPAND | wxBOTTOM, 12);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->AddStretchSpacer();
        buttons->Add(createButton(wxID_CANCEL, "Cancel", THEME_DARK_LABEL_BUTTON), 0, wxRIGHT, 8);
        buttons->Add(createButton(wxID_OK, "OK", THEME_DARK_LABEL_BUTTON));
        sizer->Add(buttons, 0, wxEXPAND);
        getContentPanel()->SetSizer(sizer);
        // As high as its controls need, at least 320 wide.
        Fit();
        SetClientSize(wxSize(std::max(GetClientSize().x, 320), GetClientSize().y));
    }
};

void fillSecondaryFrame(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    auto* frame = new EditFrame(dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(page)));
    page->CallAfter([page, frame] { frame->open(page->GetScreenPosition() + wxPoint(100, 60)); });
}

}  // namespace

std::vector<GalleryPage> dialogsPages()
{
    return {
        {"dialogs_popup_at_trigger", wxSize(360, 300), fillPopupAtTrigger},
        {"dialogs_secondary_frame", wxSize(520, 280), fillSecondaryFrame},
    };
}
