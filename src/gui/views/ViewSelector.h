#pragma once

#include "gui/component/DataTransceiver.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <wx/panel.h>

#include <initializer_list>
#include <map>
#include <vector>

class Q7GroupedButton;
class ViewArea;
class ViewSelector;
class wxBoxSizer;
class wxCommandEvent;
class wxSizer;

/// The views the tab bar offers and the order of their tabs (left ones, then the right end).
struct ViewSelectorData {
    /// The views by view id (not owned).
    std::map<int, ViewArea*> views;
    std::vector<int> leftViews;
    std::vector<int> rightViews;

    /// Enters the view under its id (replacing one with that id) and appends the id to the left
    /// tabs; nothing for null.
    ViewSelectorData& addLeftView(ViewArea* view);
    /// Likewise for the tabs at the right end.
    ViewSelectorData& addRightView(ViewArea* view);

    bool operator==(const ViewSelectorData& other) const = default;
};

struct ViewSelectorState {
    /// -1 while nothing is selected.
    int selectedViewId = -1;
};

/// The argument of the tab bar's slots: the tab bar.
struct ViewSelectorActionSlotData {
    ViewSelector* source = nullptr;
};

/// The tab bar's notifications, one signal per `ViewSelectorAction`.
class ViewSelectorActionObserveable
    : public RegistryActionObserveable<ViewSelectorAction, ViewSelectorActionSlotData> {
public:
    ViewSelectorActionObserveable()
        : RegistryActionObserveable<ViewSelectorAction, ViewSelectorActionSlotData>(1)
    {
    }

    template <typename T>
    boost::signals2::connection
    connectViewSelectorAction(ViewSelectorAction action,
                              SlotResult (T::*slot)(ViewSelectorActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
};

/// The strip of tabs above the views: one tab per offered view, the views the global mode
/// allows, and the selected view, announced by `VIEW_SELECTED`. It neither shows nor hides the
/// views; the view-selection wiring does. Main thread only.
class ViewSelector : public wxPanel,
                     public DataTransceiver<ViewSelectorData, ViewSelectorState>,
                     public ViewSelectorActionObserveable {
public:
    ViewSelector(wxWindow* parent, int id, const wxPoint& position);
    ~ViewSelector() override;

    /// Replaces the offered views and rebuilds the tabs; nothing for an equal record. The
    /// selection survives when the new record holds it; otherwise the first left view is
    /// selected (and notified).
    void setData(ViewSelectorData newData) override;
    const ViewSelectorData& getViews() const { return data; }

    /// Enables exactly the listed views and shows only their tabs; a selected view that is
    /// disabled now gives way to the first enabled one.
    void setEnabledViews(std::initializer_list<int> viewIds);
    /// The ids last given to `setEnabledViews`, in the order given.
    const std::vector<int>& getEnabledViews() const { return m_enabledViews; }

    /// Selects the view with that id when the record holds it.
    void setSelectedView(int viewId);
    /// Selects `view` and notifies `VIEW_SELECTED`; nothing without tabs, for null, for a
    /// disabled view or for the selected one.
    void setSelectedView(ViewArea* view);
    /// Selects the next (or previous) enabled view in tab order, wrapping at the ends.
    void setNextSelectedView(bool forward);
    /// Selects the first enabled view, left tabs first.
    void selectFirstEnabledView();

    /// The selected view, or null.
    ViewArea* getSelectedView() const;
    int getSelectedViewId() const { return state.selectedViewId; }
    /// The tab of a view, or null.
    Q7GroupedButton* getTab(int viewId) const;
    /// The tabs in creation order.
    const std::vector<Q7GroupedButton*>& getTabs() const { return m_tabs; }
    /// The sizer of the tabs.
    wxSizer* getSizer() const;

    void createComponents() override;

private:
    void clear();
    void addViews();
    Q7GroupedButton* addTab(int viewId, bool left);
    void markSelectedTab();
    void relayoutParents();
    /// Narrows the tabs' padding while their labels would not fit the bar otherwise.
    void fitTabs();
    void onTabSelect(wxCommandEvent& event);

    std::vector<Q7GroupedButton*> m_tabs;
    wxBoxSizer* m_tabSizer = nullptr;
    int m_selectedTabIndex = -1;
    std::vector<int> m_enabledViews;
};
