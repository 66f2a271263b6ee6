/*
 * Two process-wide singletons react to the signals of the search bars and tool bars. One keeps the
 * last term: a changed bar writes it, and a bar being shown takes it over. The other keeps a
 * pointer to the active bar, which activation sets and removeSearchBar clears; the search buttons
 * and the two hotkeys act through that pointer and do nothing while it is null. It holds bars and
 * tool bars as plain pointers, so they have to be taken out before they are destroyed.
 */
#include "gui/views/SearchBarControllers.h"

#include "gui/controls/Q7Button.h"
#include "gui/toolbar/ToolBar.h"
#include "settings/HotkeyManager.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventManager.h"

#include <algorithm>

SearchBarSyncController* SearchBarSyncController::getInstance()
{
    // Created on the first call and never deleted, so slots connected to it have a valid object
    // until the process ends.
    static auto* const instance = new SearchBarSyncController();
    return instance;
}

SlotResult SearchBarSyncController::onSearchBarValueChange(SearchActionSlotData data)
{
    if (auto* bar = dynamic_cast<SearchBar*>(data.source)) {
        m_lastTerm = bar->getData().term;
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchBarSyncController::onSearchBarShown(SearchActionSlotData data)
{
    if (auto* bar = dynamic_cast<SearchBar*>(data.source)) {
        SearchBarData shared = bar->getData();
        shared.term = m_lastTerm;
        // setData sends VALUE_CHANGED if the field showed another term. Should that come back to
        // onSearchBarValueChange, it stores the term already held and the exchange ends.
        bar->setData(shared);
    }
    return SlotResult::NEXT_SLOT;
}

SearchBarToolBarController* SearchBarToolBarController::getInstance()
{
    static auto* const instance = new SearchBarToolBarController();
    return instance;
}

SearchBarToolBarController::SearchBarToolBarController()
{
    GlobalEventManager::registerCatcher(this, wxEVT_KEY_DOWN, false);
}

void SearchBarToolBarController::addSearchSearchBar(SearchBar* bar)
{
    bar->connectSearchAction(SearchAction::ACTIVATE,
                             &SearchBarToolBarController::onSearchBarActivated, this);
    bar->connectSearchAction(SearchAction::SHOWN, &SearchBarToolBarController::onSearchBarShown,
                             this);
    bar->connectSearchAction(SearchAction::HIDDEN, &SearchBarToolBarController::onSearchBarHidden,
                             this);
}

void SearchBarToolBarController::removeSearchBar(SearchBar* bar)
{
    if (m_activeBar == bar) {
        m_activeBar = nullptr;
    }
}

void SearchBarToolBarController::addToolBar(ToolBar* toolBar)
{
    m_toolBars.push_back(toolBar);
    toolBar->connectToolBarAction(ToolBarAction::ON_SEARCH_BUT,
                                  &SearchBarToolBarController::onToolBarSearchButton, this);
}

void SearchBarToolBarController::removeToolBar(ToolBar* toolBar)
{
    std::erase(m_toolBars, toolBar);
}

SlotResult SearchBarToolBarController::onSearchBarActivated(SearchActionSlotData data)
{
    auto* bar = dynamic_cast<SearchBar*>(data.source);
    // A repeated activation ends here; going on would treat the same bar as the previous one and
    // deactivate it.
    if (bar == nullptr || bar == m_activeBar) {
        return SlotResult::NEXT_SLOT;
    }
    SearchBar* previous = m_activeBar;
    // Stored before the old bar is deactivated, so whatever setActive(false) sets off already
    // finds the new one.
    m_activeBar = bar;
    if (previous != nullptr) {
        previous->setActive(false);
    }
    // The newly active bar may be hidden, so the buttons follow its visibility.
    selectSearchButtons(bar->IsShown());
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchBarToolBarController::onSearchBarShown(SearchActionSlotData)
{
    selectSearchButtons(true);
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchBarToolBarController::onSearchBarHidden(SearchActionSlotData)
{
    selectSearchButtons(false);
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchBarToolBarController::onToolBarSearchButton(ToolBarActionSlotData data)
{
    if (m_activeBar == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // Toggles by the bar's own visibility, not by the button's state. Show may refuse, hence the
    // second check before the focus moves.
    m_activeBar->Show(!m_activeBar->IsShown());
    if (m_activeBar->IsShown()) {
        m_activeBar->SetFocus();
    }
    // When showing failed (a bar without editors is disabled), the sender's button state is
    // the one the others take.
    auto* sender = dynamic_cast<ToolBar*>(data.source);
    if (sender != nullptr) {
        const bool selected = sender->isSearchButSelected();
        for (ToolBar* toolBar : m_toolBars) {
            if (toolBar != sender && toolBar->isSearchButSelected() != selected) {
                toolBar->setSearchButSelected(selected);
            }
        }
    }
    return SlotResult::NEXT_SLOT;
}

bool SearchBarToolBarController::handleEvent(wxEvent& event)
{
    // True lets the key go on to the focused control; false ends its way here.
    if (event.GetEventType() != wxEVT_KEY_DOWN || m_activeBar == nullptr) {
        return true;
    }
    const auto* key = dynamic_cast<const wxKeyEvent*>(&event);
    if (key == nullptr) {
        return true;
    }
    HotkeyManager* hotkeys = HotkeyManager::getInstance();
    if (hotkeys->isHotkeyEvent(*key, KEYID_OPEN_SEARCH)) {
        m_activeBar->Show(true);
        return false;
    }
    if (hotkeys->isHotkeyEvent(*key, KEYID_REPLACE)) {
        m_activeBar->Show(true);
        m_activeBar->setReplaceFocus();
        return false;
    }
    return true;
}

void SearchBarToolBarController::selectSearchButtons(bool selected)
{
    for (ToolBar* toolBar : m_toolBars) {
        toolBar->setSearchButSelected(selected);
    }
}
