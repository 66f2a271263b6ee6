/*
 * Makes the central views as hidden children of one panel and swaps which of them is visible.
 * `create` runs the constructor and then the creation steps in a fixed order, and
 * `createComponents` enters the views in a map by id that the lookups read. `findView` returns an
 * entry as it stands, while `getView` also has its content built. `setShownView` goes through
 * `getView`, so a view's content exists before the view appears. The shown view is remembered in
 * `state`, which is how the next switch knows what to hide.
 */
#include "gui/views/ViewPanelArea.h"

#include "gui/styles/Colours.h"
#include "gui/views/SelectiveViewArea.h"
#include "gui/views/TableViewArea.h"
#include "gui/views/ViewArea.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>

#include <utility>

namespace {

/// A view that has only its id and tab label so far.
ViewArea* plainView(wxWindow* parent, int viewId, const char* labelKey)
{
    auto* view = new ViewArea(parent, viewId);
    // Without loaded language preferences the label stays empty instead of dereferencing null.
    view->setLabel(languagePrefs != nullptr ? languagePrefs->GetPref(labelKey) : wxString());
    return view;
}

}  // namespace

ViewPanelArea* ViewPanelArea::create(wxWindow* parent, TextViewFactory makeTextView,
                                     ViewFactories makeViews)
{
    auto* area = new ViewPanelArea(parent, std::move(makeTextView), std::move(makeViews));
    area->createComponents();
    area->initControllers();
    area->connectComponents();
    // Set last, so the flag is true only after all three steps have run.
    area->componentsReady = true;
    return area;
}

ViewPanelArea::ViewPanelArea(wxWindow* parent, TextViewFactory makeTextView,
                             ViewFactories makeViews)
    : wxPanel(parent, VIEW_PANEL_AREA_ID, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxBORDER_NONE, "viewPanelArea"),
      m_makeTextView(std::move(makeTextView)), m_makeViews(std::move(makeViews))
{
    SetBackgroundColour(WINDOW_BG_CLR);
}

ViewPanelArea::~ViewPanelArea() = default;

void ViewPanelArea::createComponents()
{
    ViewArea* text = m_makeTextView ? m_makeTextView(this)
                                    : plainView(this, VIEW_ID_TEXT, "EDITOR_MODE_LABEL_01");
    ViewArea* selective = SelectiveViewArea::createDeferred(this);
    ViewArea* aiDialog = makeView(VIEW_ID_AI_DIALOG, "EDITOR_MODE_LABEL_08");
    ViewArea* summary = makeView(VIEW_ID_SUMMARY, "EDITOR_MODE_LABEL_05");
    ViewArea* search = makeView(VIEW_ID_SEARCH, "EDITOR_MODE_LABEL_03");
    ViewArea* table = TableViewArea::createDeferred(this);
    // The key is the id the view itself carries, not the one its factory was asked for;
    // `setShownView(ViewArea*)` relies on this when it looks a view up by its own id.
    for (ViewArea* view : {text, selective, aiDialog, summary, search, table}) {
        m_views[view->getViewId()] = view;
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // A sizer gives hidden windows no space, so the one visible view, with proportion 1, fills the
    // whole panel wherever it stands in this order.
    for (ViewArea* view : {text, aiDialog, selective, summary, search, table}) {
        sizer->Add(view, 1, wxEXPAND);
    }
    SetSizer(sizer);
    for (ViewArea* view : {text, aiDialog, selective, summary, search, table}) {
        view->Hide();
    }
    Layout();
}

ViewArea* ViewPanelArea::makeView(int viewId, const char* labelKey)
{
    const auto factory = m_makeViews.find(viewId);
    // An entry holding an empty function counts as missing, since calling it would throw.
    return factory != m_makeViews.end() && factory->second ? factory->second(this)
                                                           : plainView(this, viewId, labelKey);
}

void ViewPanelArea::setShownView(int viewId)
{
    // Looked up before anything is hidden, so an unknown id leaves the current view on screen.
    ViewArea* view = getView(viewId);
    if (view == nullptr) {
        return;
    }
    if (state.shownView != nullptr) {
        state.shownView->Hide();
    }
    view->Show();
    state.shownView = view;
    Layout();
}

void ViewPanelArea::setShownView(ViewArea* view)
{
    if (view != nullptr) {
        setShownView(view->getViewId());
    }
}

ViewArea* ViewPanelArea::getView(int viewId) const
{
    ViewArea* view = findView(viewId);
    if (view != nullptr) {
        view->makeContent();
    }
    return view;
}

ViewArea* ViewPanelArea::findView(int viewId) const
{
    const auto found = m_views.find(viewId);
    return found != m_views.end() ? found->second : nullptr;
}

void ViewPanelArea::reset()
{
    for (const auto& [viewId, view] : m_views) {
        if (view->isContentMade()) {
            view->reset();
        }
    }
}

void ViewPanelArea::dropContentMadeHandlers()
{
    for (const auto& [viewId, view] : m_views) {
        view->setContentMadeHandler({});
    }
}
