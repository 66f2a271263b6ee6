#pragma once

// The controllers that carry the tab bar's choice of view to the container, the tool bars and
// the status line.

#include "gui/filters/SearchFilterActionObserveable.h"
#include "gui/managers/TextManagerActionObserveable.h"
#include "gui/views/ViewSelector.h"
#include "utils/GlobalEventCatcher.h"

#include <wx/weakref.h>
#include <wx/window.h>

#include <map>
#include <vector>

class StatusCtrl;
class TextManager;
class ToolBar;
class ViewArea;
class ViewPanelArea;

/// Switches the views: deactivates the shown one, activates and shows the selected one, and
/// gives the focus back to the window the user left in it. Also turns the view hotkeys into
/// selections whichever control has the focus. Main thread only.
class ViewSelectorViewAreaController : public GlobalEventCatcher {
public:
    /// Catches key-down events behind the catchers registered before.
    ViewSelectorViewAreaController();
    ~ViewSelectorViewAreaController() override;

    void setViewSelector(ViewSelector* viewSelector);
    void setViewPanelArea(ViewPanelArea* viewPanelArea) { m_viewPanelArea = viewPanelArea; }
    SlotResult onViewSelected(ViewSelectorActionSlotData data);
    /// The view hotkeys; a matching key is consumed even when the selector ignores it.
    bool handleEvent(wxEvent& event) override;

    ViewArea* getShownView() const { return m_shownView; }

private:
    ViewPanelArea* m_viewPanelArea = nullptr;
    ViewArea* m_shownView = nullptr;
    ViewSelector* m_viewSelector = nullptr;
    /// The window inside each view that had the focus when the view was left.
    std::map<const ViewArea*, wxWeakRef<wxWindow>> m_focusMemory;
};

/// Tells the tool bars which view is selected.
class ViewSelectorToolBarController {
public:
    void addToolBar(ToolBar* toolBar) { m_toolBars.push_back(toolBar); }
    void setViewSelector(ViewSelector* viewSelector);
    SlotResult onViewSelected(ViewSelectorActionSlotData data);

private:
    std::vector<ToolBar*> m_toolBars;
    ViewSelector* m_viewSelector = nullptr;
};

/// Offers the printable view of the current text only while the text view is selected and the
/// text list has a selection.
class ViewSelectorToolBarTextManagerController {
public:
    void addToolBar(ToolBar* toolBar) { m_toolBars.push_back(toolBar); }
    void setTextManager(TextManager* textManager);
    void setViewSelector(ViewSelector* viewSelector);
    SlotResult onTextSelected(TextManagerActionSlotData data);
    SlotResult onViewSelected(ViewSelectorActionSlotData data);

private:
    void updateToolBars();

    std::vector<ToolBar*> m_toolBars;
    TextManager* m_textManager = nullptr;
    ViewSelector* m_viewSelector = nullptr;
    int m_selectedViewId = -1;
    bool m_textSelected = false;
};

/// Shows the result of the last search in the status line while the search view is selected and
/// clears the status line when another view is selected.
class ViewSelectorSearchFilterStatusCtrlController {
public:
    void setStatusCtrl(StatusCtrl* statusCtrl) { m_statusCtrl = statusCtrl; }
    /// Null: no search filter yet.
    void setSearchFilter(SearchFilterActionObserveable* searchFilter);
    void setViewSelector(ViewSelector* viewSelector);
    SlotResult onSearch(SearchFilterActionSlotData data);
    SlotResult onViewSelected(ViewSelectorActionSlotData data);
    void showStatus();

private:
    void clearStatus();

    StatusCtrl* m_statusCtrl = nullptr;
    SearchFilterActionObserveable* m_searchFilter = nullptr;
    ViewSelector* m_viewSelector = nullptr;
};
