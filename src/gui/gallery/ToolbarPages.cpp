// Gallery page of the tool bars: the horizontal bar sized for the ratio base 1280 and the
// vertical bar beside it with the widths handed over, as the sync controller does.
#include "GalleryPage.h"

#include "gui/styles/Colours.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/VerticalToolBar.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <vector>

namespace {

void fillToolBars(wxPanel* page)
{
    page->SetBackgroundColour(MANAGER_BG_CLR);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* vertical = new VerticalToolBar(page, wxID_ANY);
    row->Add(vertical, 0, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* horizontal = new ToolBar(page, wxID_ANY, true);
    column->Add(horizontal, 0, wxEXPAND);
    row->Add(column, 1, wxEXPAND | wxLEFT, 20);
    page->SetSizer(row);
    page->Layout();
    horizontal->setHorizontalRatioBase(1280);
    horizontal->reLayout();
    vertical->updateButtons(horizontal->getSquareIconWidth(), horizontal->getRectIconWidth());
    page->Layout();
}

}  // namespace

std::vector<GalleryPage> toolbarPages()
{
    return {
        {"toolbar-bars", wxSize(440, 400), fillToolBars},
    };
}
