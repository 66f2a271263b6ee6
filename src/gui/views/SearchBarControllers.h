#pragma once

// The two process-wide companions of the search bars: the shared term and the active bar.

#include "gui/toolbar/ToolBarActionObserveable.h"
#include "gui/views/SearchBar.h"
#include "utils/GlobalEventCatcher.h"

#include <string>
#include <vector>

class ToolBar;

/// Remembers the term last typed in any search bar for the program's run and puts it into a bar
/// when that bar is shown (keeping the bar's mode).
class SearchBarSyncController {
public:
    static SearchBarSyncController* getInstance();

    SlotResult onSearchBarValueChange(SearchActionSlotData data);
    SlotResult onSearchBarShown(SearchActionSlotData data);
    const std::wstring& getLastTerm() const { return m_lastTerm; }

private:
    SearchBarSyncController() = default;
    std::wstring m_lastTerm;
};

/// Knows the active search bar (the one whose view's editor became active last), keeps the tool
/// bars' search buttons in step with it and opens it on the search button and on the search and
/// replace hotkeys. Without an active bar the hotkeys reach the focused control.
class SearchBarToolBarController : public GlobalEventCatcher {
public:
    static SearchBarToolBarController* getInstance();

    void addSearchSearchBar(SearchBar* bar);
    /// Forgets the bar when it is the active one (the bar's destructor calls it).
    void removeSearchBar(SearchBar* bar);
    void addToolBar(ToolBar* toolBar);
    void removeToolBar(ToolBar* toolBar);
    SearchBar* getActiveSearchBar() const { return m_activeBar; }

    SlotResult onSearchBarActivated(SearchActionSlotData data);
    SlotResult onSearchBarShown(SearchActionSlotData data);
    SlotResult onSearchBarHidden(SearchActionSlotData data);
    SlotResult onToolBarSearchButton(ToolBarActionSlotData data);
    bool handleEvent(wxEvent& event) override;

private:
    SearchBarToolBarController();
    void selectSearchButtons(bool selected);

    SearchBar* m_activeBar = nullptr;
    std::vector<ToolBar*> m_toolBars;
};
