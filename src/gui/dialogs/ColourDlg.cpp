/*
 * Builds a grid of swatches from CODE_CLRS and closes with the colour of the one pressed. The
 * constructor registers the scalable sizes first, because the size calculations read them through
 * the stored pointers; it then creates the swatches, preselects the current colour and places the
 * dialog. A press travels up to the content panel, where onClrSelect takes the colour from the
 * swatch's styles before it calls ok.
 */
#include "gui/dialogs/ColourDlg.h"

#include "gui/controls/Q7Button.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

namespace {

constexpr int COLOUR_DIALOG_ID = 132;
constexpr int COLUMNS = 8;
constexpr int ROWS = 3;

}  // namespace

ColourDlg::ColourDlg(wxTopLevelWindow* parent, wxPoint position, const wxColour& current)
    : wxDialog(parent, COLOUR_DIALOG_ID, wxString(), wxDefaultPosition, wxDefaultSize,
               wxBORDER_NONE, "dialog"),
      Q7DialogBase(this)
{
    m_padding = addScalableSize(m_paddingBase);
    m_swatchSize = addScalableSize(m_swatchSizeBase);
    m_gap = addScalableSize(BaseSize<int>(3));

    setModal(true);
    setAutoCloseOnMove(true);
    setAutoCloseOnClick(true, false);
    setAutoCloseOnParentMoveOrResize(true);
    setCloseOnEscape(true);

    createComponents();
    if (current.IsOk()) {
        setSelectedClr(current);
    }
    updatePPI();
    // Shifts the left edge by half the width, so that x marks the centre: a width of 287 moves it
    // 143 to the left.
    position.x -= calcWidth() / 2;
    setPosition(position, true);
    Bind(wxEVT_ERASE_BACKGROUND, &ColourDlg::onErase, this);
}

void ColourDlg::createComponents()
{
    wxPanel* content = getContentPanel();
    m_grid = new wxGridSizer(COLUMNS, 0, 0);
    for (const wxColour& colour : CODE_CLRS) {
        Q7Button* swatch = Q7Button::createColorButton(content, wxID_ANY, THEME_NONE);
        swatch->getStyles()
            ->setBackgroundColor(colour)
            .setBorderColorFocused(GetBackgroundColour())
            .setBorderColorHovered(GetBackgroundColour())
            .setScaledWidth(m_swatchSizeBase)
            .setScaledHeight(m_swatchSizeBase);
        swatch->updatePPI();
        m_grid->Add(swatch, 0, 0, 0);
        m_swatches.push_back(swatch);
    }
    content->Bind(wxEVT_BUTTON, &ColourDlg::onClrSelect, this);
    content->SetSizer(m_grid);
    setPadding(m_paddingBase);
}

void ColourDlg::setSelectedClr(const wxColour& colour)
{
    for (Q7Button* swatch : m_swatches) {
        // A colour without a swatch falls through the loop and leaves both focus and selection as
        // they were.
        if (swatch->getStyles()->getBackgroundColor() == colour) {
            swatch->SetFocus();
            setFocusWindowAfterShow(swatch);
            m_selectedClr = colour;
            return;
        }
    }
}

int ColourDlg::calcWidth() const
{
    // With the unscaled sizes: 2 * 5 + 8 * 32 + 7 * 3 = 287.
    return 2 * *m_padding + COLUMNS * *m_swatchSize + (COLUMNS - 1) * *m_gap;
}

int ColourDlg::calcHeight() const
{
    // With the unscaled sizes: 3 * 32 + 2 * 3 + 2 * 5 = 112.
    return ROWS * *m_swatchSize + (ROWS - 1) * *m_gap + 2 * *m_padding;
}

void ColourDlg::updateSizes()
{
    // Without the grid there is nothing to size yet, so a call before createComponents has no
    // effect.
    if (m_grid == nullptr) {
        return;
    }
    m_grid->SetVGap(*m_gap);
    m_grid->SetHGap(*m_gap);
    const wxPoint position = GetPosition();
    SetSize(position.x, position.y, calcWidth(), calcHeight());
    Layout();
}

void ColourDlg::onClrSelect(wxCommandEvent& event)
{
    if (auto* swatch = dynamic_cast<Q7Button*>(event.GetEventObject())) {
        m_selectedClr = swatch->getStyles()->getBackgroundColor();
    }
    ok();
}

void ColourDlg::onErase(wxEraseEvent&)
{
}
