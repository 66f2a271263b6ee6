#include "gui/account/ServiceDialogSupport.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/PaintedLabel.h"
#include "gui/painted/wxPGFComponent.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "settings/PreferenceManager.h"

#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

namespace servicedialog {

namespace {

const BaseSize<int> LINK_HEIGHT_BASE(28);

}  // namespace

Q7ExtendedLabel* createHeadline(Q7DialogBase& dialog, const wxString& text)
{
    auto* label = new Q7ExtendedLabel(dialog.getContentPanel(), text);
    label->setFont(FONT_2);
    label->setTextColor(DIALOG_TEXT_CLR);
    dialog.addToDragArea(label);
    return label;
}

Q7Button* createCloseButton(Q7DialogBase& dialog)
{
    Q7Button* button =
        Q7Button::createImageButton(dialog.getContentPanel(), CLOSE_BUTTON_ID,
                                    ImageResources::CLOSE_WHITE, DIALOG_CLOSE_BUTTON_IMAGE_SIZE);
    button->SetToolTip(languageStringOrKey("CANCEL"));
    return button;
}

wxPGFComponent* createLink(wxWindow* parent, int id, const wxString& text, const wxColour& colour,
                           const wxColour& hover)
{
    auto* label = new PaintedLabel(text, wxString());
    Styles* styles = label->getStyles();
    styles->setFont(FONT_4);
    styles->setScaledHeight(LINK_HEIGHT_BASE);
    styles->setForegroundColor(colour);
    if (hover.IsOk()) {
        styles->setForegroundColorHovered(hover);
        styles->setCursor(wxCursor(wxCURSOR_HAND));
    }
    wxPGFComponent* component = wxPGFComponent::create(parent, id, label);
    component->setMaxClickCount(1);
    return component;
}

void fitWidthTo(Q7DialogBase& dialog, wxWindow* control, const BaseSize<int>& padding)
{
    const ElementStyle style = dialog.getElementStyle();
    const double scale = std::max(1.0, dialog.determineScale());
    int width = DIALOG_WIDTH_BASE.get(style);
    if (control != nullptr && control->IsShown()) {
        const int needed = static_cast<int>(std::ceil(control->GetBestSize().x / scale));
        width = std::max(width, needed + 2 * padding.get(style));
    }
    dialog.getStyles()->setScaledWidth(BaseSize<int>(width));
    dialog.relayout();
}

bool validateTextFields(const Q7DialogBase& dialog)
{
    bool valid = true;
    for (wxWindow* child : dialog.getContentPanel()->GetChildren()) {
        auto* field = dynamic_cast<Q7TextCtrl*>(child);
        if (field == nullptr) {
            continue;
        }
        wxTextCtrl* input = field->getTextCtrl();
        if (wxValidator* validator = input->GetValidator()) {
            valid = validator->Validate(dialog.getContentPanel()) && valid;
        }
    }
    return valid;
}

void notifyHidden(wxDialog& dialog, const wxString& text)
{
    // wxDialog::Show(false) would end a modal loop; the window is only taken off the screen.
    dialog.wxTopLevelWindow::Show(false);
    MessageDlg::notify(&dialog, text, wxString());
    dialog.wxTopLevelWindow::Show(true);
}

}  // namespace servicedialog
