/*
 * Stacks the inherited buttons in one column and sizes them from a width given from outside.
 * Construction runs the inherited creation steps, then `layoutComponents` fills the column, and
 * later `updateButtons` calls resize the buttons and the top spacer.
 */
#include "gui/toolbar/VerticalToolBar.h"

#include "gui/controls/Q7Button.h"
#include "gui/styles/BaseSizes.h"

#include <wx/sizer.h>

#include <cmath>

namespace {

const BaseSize<int> kLargeSpacer = BaseSize<int>(20).xsmall(12);
const BaseSize<int> kSmallSpacer = BaseSize<int>(6).xsmall(4);
const BaseSize<int> kTinySpacer = BaseSize<int>(2).xsmall(1);

}  // namespace

VerticalToolBar::VerticalToolBar(wxWindow* parent, int id) : ToolBar(parent, id, false)
{
    // The base got false for `init` because virtual calls made in its constructor would not reach
    // this class's overrides.
    runCreationSteps();
    finishInitialization();
}

void VerticalToolBar::layoutComponents()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Starts from the zero base and gets its real height in `updateButtons`, so it is kept apart
    // from the column spacers.
    m_topSpacer = addScalableSpacer(column, ZERO_BASE);
    auto spacer = [this, column](const BaseSize<int>& size) {
        m_columnSpacers.push_back(addScalableSpacer(column, size));
    };
    column->Add(m_mainBut);
    spacer(kLargeSpacer);
    column->Add(m_loadBut);
    spacer(kSmallSpacer);
    column->Add(m_saveBut);
    spacer(kSmallSpacer);
    column->Add(m_exportBut);
    spacer(kLargeSpacer);
    column->Add(m_undoBut);
    spacer(kTinySpacer);
    column->Add(m_redoBut);
    spacer(kLargeSpacer);
    column->Add(m_memoBut);
    spacer(kSmallSpacer);
    column->Add(m_searchBut);
    spacer(kSmallSpacer);
    column->Add(m_pinBut);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(row, BaseSize<int>(2));
    row->Add(column, 1);
    addScalableSpacer(row, BaseSize<int>(2));
    addScalableSpacer(row, BaseSize<int>(9));
    SetSizer(row);
}

void VerticalToolBar::updateButtons(const double& squareWidth, const double&)
{
    const int square = static_cast<int>(squareWidth);
    // The image fills 24/29 of the button, and the casts drop fractions: a width of 29 gives 24,
    // and 30 gives 24.8, cut to 24.
    const double image = squareWidth * 24.0 / 29.0;
    for (Q7Button* button : m_squareButtons) {
        sizeButton(button, square, square, static_cast<int>(image));
    }
    for (Q7Button* button : m_rectButtons) {
        // At a width of 29 the image height is 24 / 1.28125 = 18.7, cut to 18.
        sizeButton(button, square, square, static_cast<int>(image / 1.28125));
    }
    const double headline = HEADLINE_HEIGHT_BASE.get(getElementStyle());
    // Half the leftover height goes above the first button, rounded up: a headline of 40 and a
    // width of 29 give 5.5, so 6.
    updateScalableSpacer(
        m_topSpacer, BaseSize<int>(static_cast<int>(std::ceil((headline - squareWidth) * 0.5))));
    updatePPI();
}
