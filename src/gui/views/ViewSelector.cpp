/*
 * Keeps a row of tab buttons in step with a record of views and turns clicks, calls and changes of
 * the enabled set into one selected view id. Each tab's window id is the id of its view, and that
 * shared number links events, tabs, views and `state.selectedViewId`. A change of selection passes
 * through `setSelectedView(ViewArea*)`, which has the content built, updates the state and the
 * tabs and then notifies. `setData` tears the tabs down and rebuilds them, and `fitTabs` adapts
 * their padding to the width of the bar.
 */
#include "gui/views/ViewSelector.h"

#include "gui/controls/Q7GroupedButton.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "gui/utils/GuiUtils.h"
#include "gui/views/ViewArea.h"

#include <wx/sizer.h>

#include <algorithm>
#include <cmath>

ViewSelectorData& ViewSelectorData::addLeftView(ViewArea* view)
{
    if (view != nullptr) {
        views[view->getViewId()] = view;
        // The list sets the tab order and the map serves lookups. Adding a view twice keeps one
        // map entry but lists its id twice.
        leftViews.push_back(view->getViewId());
    }
    return *this;
}

ViewSelectorData& ViewSelectorData::addRightView(ViewArea* view)
{
    if (view != nullptr) {
        views[view->getViewId()] = view;
        rightViews.push_back(view->getViewId());
    }
    return *this;
}

ViewSelector::ViewSelector(wxWindow* parent, int id, const wxPoint& position)
    : wxPanel(parent, id, position, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "viewSelector")
{
    SetBackgroundColour(VIEW_SELECTOR_BG_CLR);
    SetMinSize(wxSize(-1, HEADLINE_HEIGHT_BASE.getStandard()));
    // Creates the sizer that `fitTabs` lays out, so it comes before the size handler is bound.
    runCreationSteps();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skipping lets the default size handling run as well, which lays out the panel's own
        // sizer.
        event.Skip();
        fitTabs();
    });
}

ViewSelector::~ViewSelector() = default;

void ViewSelector::createComponents()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_tabSizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_tabSizer, 1, wxEXPAND);
    SetSizer(sizer);
    m_tabSizer->Layout();
}

wxSizer* ViewSelector::getSizer() const
{
    return m_tabSizer;
}

void ViewSelector::setData(ViewSelectorData newData)
{
    if (newData == data) {
        return;
    }
    const int selected = state.selectedViewId;
    // Decided before `data` is replaced. Only the id is compared, so a new view object under the
    // same id keeps the selection.
    const bool survives = selected != -1 && newData.views.contains(selected);
    clear();
    data = std::move(newData);
    addViews();
    if (survives) {
        // The rebuilt tabs need their mark again, but the selected id has not changed, so nothing
        // is notified.
        markSelectedTab();
    } else if (!data.leftViews.empty() && data.views.contains(data.leftViews.front())) {
        setSelectedView(data.views.at(data.leftViews.front()));
    }
    relayoutParents();
}

void ViewSelector::clear()
{
    for (Q7GroupedButton* tab : m_tabs) {
        // Needs the tab's id, so it comes before `Destroy`. Each `Bind` in `addTab` is undone
        // here; otherwise a rebuilt tab with the same id would have its handler bound twice.
        Unbind(wxEVT_BUTTON, &ViewSelector::onTabSelect, this, tab->GetId());
        m_tabSizer->Detach(tab);
        tab->Destroy();
    }
    m_tabs.clear();
    m_selectedTabIndex = -1;
    // Removes what is left in the sizer, namely the stretch spacer in front of the right tabs,
    // without deleting windows.
    m_tabSizer->Clear(false);
}

void ViewSelector::addViews()
{
    for (const int viewId : data.leftViews) {
        if (data.views.contains(viewId)) {
            addTab(viewId, true);
        }
    }
    if (!data.rightViews.empty()) {
        // The spacer takes all the free width and so pushes the tabs added after it to the right
        // end.
        m_tabSizer->AddStretchSpacer(1);
        for (const int viewId : data.rightViews) {
            if (data.views.contains(viewId)) {
                addTab(viewId, false);
            }
        }
    }
    fitTabs();
    relayoutParents();
}

Q7GroupedButton* ViewSelector::addTab(int viewId, bool left)
{
    ViewArea* view = data.views.at(viewId);
    const wxString label = view != nullptr ? view->getData().label : wxString();
    auto* tab = Q7GroupedButton::createLabelButton(this, viewId, label, THEME_VIEW_SELECTOR_TAB);
    if (left) {
        tab->setNoFocus(true);
        if (viewId == VIEW_ID_AI_DIALOG) {
            tab->getEmphasisStyles()->setForegroundColor(AI_WORD_CLR_ON_DARK_BG);
        }
    }
    // Stored before the group is set, so the group handed over includes the new tab itself.
    m_tabs.push_back(tab);
    tab->setButtonGroup(m_tabs);
    Bind(wxEVT_BUTTON, &ViewSelector::onTabSelect, this, viewId);
    m_tabSizer->Add(tab, 0, 0, 0);
    return tab;
}

void ViewSelector::markSelectedTab()
{
    // Stays -1 when no tab carries the selected id.
    m_selectedTabIndex = -1;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        const bool selected = m_tabs[i]->GetId() == state.selectedViewId;
        m_tabs[i]->setSelected(selected);
        m_tabs[i]->Refresh();
        if (selected) {
            m_selectedTabIndex = static_cast<int>(i);
        }
    }
}

void ViewSelector::fitTabs()
{
    const int width = GetClientSize().x;
    if (m_tabs.empty() || width <= 0) {
        return;
    }
    // Gives every tab the same padding and returns the width they need together. wxWidgets caches
    // best sizes, so each must be invalidated before it is measured again.
    const auto pad = [this](const BaseSize<int>& padding) {
        int total = 0;
        for (Q7GroupedButton* tab : m_tabs) {
            tab->getStyles()->setScaledPaddingLeftRight(padding);
            tab->InvalidateBestSize();
            total += tab->GetBestSize().x;
        }
        return total;
    };
    // Starts from the full padding on every call, so tabs narrowed earlier widen again when the
    // bar grows.
    const int total = pad(VIEW_SELECTOR_TAB_PADDING_BASE);
    if (total > width) {
        // The tabs come closer together rather than cut their labels: each loses the same
        // padding, down to a few pixels.
        const int count = static_cast<int>(m_tabs.size());
        const double scale = m_tabs.front()->determineScale();
        const int natural = m_tabs.front()->getStyles()->getScaledPaddingLeft();
        // Each tab has a left and a right padding, so the excess is shared by 2 * count sides and
        // rounded up. With 4 tabs needing 530 pixels in a bar of 500, (30 + 7) / 8 gives 4, and
        // the 8 sides give up 32 pixels.
        const int lost = (total - width + 2 * count - 1) / (2 * count);
        // The floor is 4 units at the current scale, for example 6 pixels at 1.5. Once it is
        // reached, the tabs may still be wider than the bar.
        const int padding = std::max(natural - lost, static_cast<int>(std::lround(4 * scale)));
        // The style scales the value itself, so the pixels are converted back first: 9 pixels at
        // scale 1.5 become 6.
        pad(BaseSize<int>(static_cast<int>(padding / scale)));
    }
    m_tabSizer->Layout();
}

void ViewSelector::relayoutParents()
{
    if (!m_tabs.empty()) {
        GuiUtils::ReLayoutParent(m_tabs.front(), 2);
    }
}

void ViewSelector::onTabSelect(wxCommandEvent& event)
{
    const auto found = data.views.find(event.GetId());
    if (found != data.views.end()) {
        setSelectedView(found->second);
    }
    Layout();
}

void ViewSelector::setSelectedView(int viewId)
{
    const auto found = data.views.find(viewId);
    if (found != data.views.end()) {
        setSelectedView(found->second);
    }
}

void ViewSelector::setSelectedView(ViewArea* view)
{
    if (m_tabs.empty() || view == nullptr || !view->isViewEnabled() ||
        view->getViewId() == state.selectedViewId) {
        return;
    }
    // Whoever hears of the selection finds the view's content built.
    view->makeContent();
    // State and tabs are updated before the notification, so a slot that asks for the selected
    // view gets the new one, and a slot that selects the same view again returns at once.
    state.selectedViewId = view->getViewId();
    markSelectedTab();
    m_tabSizer->Layout();
    notify(ViewSelectorAction::VIEW_SELECTED, ViewSelectorActionSlotData{this});
}

void ViewSelector::setNextSelectedView(bool forward)
{
    if (m_tabs.empty() || data.views.empty()) {
        return;
    }
    const int count = static_cast<int>(m_tabs.size());
    int index = m_selectedTabIndex;
    for (int step = 0; step < count; ++step) {
        // Adding count - 1 steps back without a negative operand, for which % would give a
        // negative index: from tab 0 of 4 it yields 3. Going forward from -1, with no tab marked,
        // starts at tab 0.
        index = forward ? (index + 1) % count : (index + count - 1) % count;
        // Back at the start: no other view is enabled, so the selection stays.
        if (index == m_selectedTabIndex) {
            return;
        }
        const auto found = data.views.find(m_tabs[index]->GetId());
        if (found != data.views.end() && found->second != nullptr &&
            found->second->isViewEnabled()) {
            setSelectedView(found->second);
            return;
        }
    }
}

void ViewSelector::selectFirstEnabledView()
{
    // Walks the tab lists rather than the map, which is ordered by id and not by tab position.
    for (const std::vector<int>* ids : {&data.leftViews, &data.rightViews}) {
        for (const int viewId : *ids) {
            const auto found = data.views.find(viewId);
            if (found != data.views.end() && found->second != nullptr &&
                found->second->isViewEnabled()) {
                setSelectedView(found->second);
                return;
            }
        }
    }
}

void ViewSelector::setEnabledViews(std::initializer_list<int> viewIds)
{
    m_enabledViews.assign(viewIds.begin(), viewIds.end());
    for (const auto& [viewId, view] : data.views) {
        const bool enabled = std::find(viewIds.begin(), viewIds.end(), viewId) != viewIds.end();
        if (view != nullptr) {
            view->setViewEnabled(enabled);
        }
        // Tabs are hidden, not destroyed, so the positions in `m_tabs` and the selected index
        // remain valid. A view listed on neither side has no tab.
        if (Q7GroupedButton* tab = getTab(viewId)) {
            tab->Show(enabled);
        }
    }
    // Runs after the loop because the fallback reads the enabled flags of all views. If none is
    // enabled, the selection stays as it was.
    const auto selected = data.views.find(state.selectedViewId);
    if (selected != data.views.end() && selected->second != nullptr &&
        !selected->second->isViewEnabled()) {
        selectFirstEnabledView();
    }
    relayoutParents();
}

ViewArea* ViewSelector::getSelectedView() const
{
    const auto found = data.views.find(state.selectedViewId);
    return found != data.views.end() ? found->second : nullptr;
}

Q7GroupedButton* ViewSelector::getTab(int viewId) const
{
    const auto found = std::find_if(m_tabs.begin(), m_tabs.end(),
                                    [viewId](const auto* tab) { return tab->GetId() == viewId; });
    return found != m_tabs.end() ? *found : nullptr;
}
