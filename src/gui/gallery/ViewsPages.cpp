// Gallery page of the views' frame: the tab bar over the container with the six views, the
// selective view's tab selected, and a selector of two tables below.
#include "GalleryPage.h"

#include "gui/styles/Colours.h"
#include "gui/views/Selector.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <vector>

namespace {

void fillViews(wxPanel* page)
{
    page->SetBackgroundColour(MANAGER_BG_CLR);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* tabs = new ViewSelector(page, 277, wxDefaultPosition);
    ViewPanelArea* area = ViewPanelArea::create(page);
    column->Add(tabs, 0, wxEXPAND);
    column->Add(area, 1, wxEXPAND);
    ViewSelectorData views;
    for (const int viewId :
         {VIEW_ID_TEXT, VIEW_ID_SELECTIVE, VIEW_ID_AI_DIALOG, VIEW_ID_SUMMARY, VIEW_ID_TABLE}) {
        views.addLeftView(area->getView(viewId));
    }
    views.addRightView(area->getView(VIEW_ID_SEARCH));
    tabs->setData(views);
    tabs->setSelectedView(VIEW_ID_SELECTIVE);
    area->setShownView(VIEW_ID_SELECTIVE);

    // The elements live as long as the page.
    static SelectorElement texts(369, "Texts by codes");
    static SelectorElement codes(370, "Codes by codes");
    auto* selector =
        new Selector<Q7GroupedButton, SelectorElement>(page, wxID_ANY, wxDefaultPosition);
    SelectorData<SelectorElement> elements;
    elements.elements = {&texts, &codes};
    selector->setData(elements);
    column->Add(selector, 0, wxALL, 10);
    page->SetSizer(column);
    page->Layout();
}

}  // namespace

std::vector<GalleryPage> viewsPages()
{
    return {
        {"views-tabs", wxSize(900, 300), fillViews},
    };
}
