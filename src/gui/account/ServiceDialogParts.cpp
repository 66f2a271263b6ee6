#include "gui/account/ServiceDialogParts.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/draw/ScrollBar.h"
#include "gui/images/ImageResources.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "settings/PreferenceManager.h"

#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

constexpr int CLOSE_BUTTON_ID = 5001;
const BaseSize<wxSize> CHECKBOX_IMAGE_SIZE(wxSize(20, 20));

}  // namespace

void ServiceDialogParts::setUp(Q7DialogBase& dialog)
{
    dialog.setModal(true);
    dialog.setCenterAlways(true);
    dialog.setCloseOnEscape(true);
    dialog.setMoveable(true);
    ScrollBar::addIgnorable(dialog.getDialogWindow());
}

void ServiceDialogParts::tearDown(Q7DialogBase& dialog)
{
    ScrollBar::removeIgnorable(dialog.getDialogWindow());
}

Q7Button* ServiceDialogParts::createCloseButton(wxWindow* parent)
{
    Q7Button* button = Q7Button::createImageButton(
        parent, CLOSE_BUTTON_ID, ImageResources::CLOSE_WHITE, DIALOG_CLOSE_BUTTON_IMAGE_SIZE);
    button->SetToolTip(languageStringOrKey("CANCEL"));
    return button;
}

Q7Button* ServiceDialogParts::createCheckBox(wxWindow* parent, const wxString& label, Theme theme)
{
    Q7Button* box = Q7Button::createImageLabelButton(
        parent, wxID_ANY, label, theme, ImageResources::CHECKBOX_WHITE, CHECKBOX_IMAGE_SIZE);
    box->enableToggleButton(true);
    box->setToggleImg(ImageResources::CHECKBOX_CHECKED_WHITE);
    return box;
}

void ServiceDialogParts::addHeaderRow(Q7DialogBase& dialog, wxSizer* column, Q7Button* close)
{
    auto* headline =
        new Q7ExtendedLabel(dialog.getContentPanel(), languageStringOrKey("Q7X_ACCOUNT"));
    headline->setFont(FONT_2);
    headline->setTextColor(DIALOG_TEXT_CLR);
    dialog.addToDragArea(headline);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    dialog.addScalableSpacer(row, ITEM_HEIGHT_BASE);
    row->Add(headline, 0, wxALIGN_CENTER_VERTICAL);
    row->AddStretchSpacer(1);
    row->Add(close, 0, wxALIGN_CENTER_VERTICAL);
    dialog.addScalableSpacer(row, ITEM_HEIGHT_BASE);
    dialog.addScalableBorderItem(column->Add(row, 0, wxEXPAND | wxBOTTOM), ITEM_HEIGHT_BASE);
}

void ServiceDialogParts::addHtmlRow(Q7DialogBase& dialog, wxSizer* column, wxWindow* page)
{
    dialog.addScalableSpacer(column, DIALOG_ROW_SPACE_BASE);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    dialog.addScalableSpacer(row, ITEM_HEIGHT_BASE);
    row->Add(page, 1, wxEXPAND);
    dialog.addScalableSpacer(row, ITEM_HEIGHT_BASE - SCROLLBAR_DEFAULT_WIDTH);
    column->Add(row, 1, wxEXPAND);
    dialog.addScalableSpacer(column, DIALOG_ROW_SPACE_BASE);
}
