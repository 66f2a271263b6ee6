/*
 * Lets the window's parts follow the view selector. On a selection, one controller swaps the shown
 * view area and moves the keyboard focus, and others update the tool bars' view id, their XHTML
 * export entry and the search result in the status line. The view hotkeys only ask the selector
 * for a change; the swap itself is done in `onViewSelected`. The controllers do not call one
 * another. Their `setViewSelector` methods dereference the argument at once, so it must not be
 * null, and the parts they store as raw pointers must outlive the events.
 */
#include "gui/wiring/ViewSelectorControllers.h"

#include "gui/frame/StatusCtrl.h"
#include "gui/managers/TextManager.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/utils/GuiUtils.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventManager.h"

#include <wx/event.h>

ViewSelectorViewAreaController::ViewSelectorViewAreaController()
{
    // Keys may arrive before `setViewSelector` is called; `handleEvent` passes them on until then.
    GlobalEventManager::registerCatcher(this, wxEVT_KEY_DOWN, false);
}

ViewSelectorViewAreaController::~ViewSelectorViewAreaController() = default;

void ViewSelectorViewAreaController::setViewSelector(ViewSelector* viewSelector)
{
    m_viewSelector = viewSelector;
    viewSelector->connectViewSelectorAction(ViewSelectorAction::VIEW_SELECTED,
                                            &ViewSelectorViewAreaController::onViewSelected, this);
}

SlotResult ViewSelectorViewAreaController::onViewSelected(ViewSelectorActionSlotData data)
{
    if (data.source == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    ViewArea* selected = data.source->getSelectedView();
    if (selected == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // Null until the first selection. Selecting the shown view again switches it off and on, and
    // the focus saved here is found again below.
    if (m_shownView != nullptr) {
        // The focus is read while the old view is still active, since deactivating it could move
        // the focus away. A focus outside the view, say on a tool bar, leaves the remembered
        // control as it was.
        wxWindow* focused = wxWindow::FindFocus();
        if (focused != nullptr && GuiUtils::isChildOf(m_shownView, focused)) {
            m_focusMemory[m_shownView] = focused;
        }
        m_shownView->doSetActive(false);
        m_shownView->PostSizeEvent();
        m_shownView->setActive(false);
    }
    // The content comes first, so that activation, layout and the focus search below can work with
    // it. This runs on every selection, so `makeContent` has to cope with repeated calls.
    selected->makeContent();
    selected->doSetActive(true);
    selected->PostSizeEvent();
    selected->setActive(true);
    m_shownView = selected;
    if (m_viewPanelArea != nullptr) {
        m_viewPanelArea->setShownView(selected);
    }

    // The focus goes to the first of these that exists: the control the view insists on, the one
    // remembered from its last showing, its first focusable control, the view itself.
    wxWindow* focus = selected->getForcedFocus();
    if (focus == nullptr) {
        const auto remembered = m_focusMemory.find(selected);
        if (remembered != m_focusMemory.end()) {
            // This may give null, in which case the search goes on with `getFirstToFocus`.
            focus = remembered->second.get();
        }
    }
    if (focus == nullptr) {
        focus = selected->getFirstToFocus();
    }
    if (focus == nullptr) {
        focus = selected;
    }
    focus->SetFocus();
    return SlotResult::NEXT_SLOT;
}

bool ViewSelectorViewAreaController::handleEvent(wxEvent& event)
{
    if (event.GetEventType() != wxEVT_KEY_DOWN || m_viewSelector == nullptr) {
        return true;
    }
    const auto* keyEvent = dynamic_cast<const wxKeyEvent*>(&event);
    if (keyEvent == nullptr) {
        return true;
    }
    const wxKeyEvent key(*keyEvent);
    // Built once, with the addresses of the id strings instead of copies. The rows are tried in
    // order, so if two views share a key, the earlier row wins; the forward and backward keys come
    // after all of them.
    static const std::pair<const wxString*, int> viewKeys[] = {
        {&KEYID_VIEW_TEXT, VIEW_ID_TEXT},           {&KEYID_VIEW_SELECTION, VIEW_ID_SELECTIVE},
        {&KEYID_VIEW_AI_DIALOG, VIEW_ID_AI_DIALOG}, {&KEYID_VIEW_SUMMARY, VIEW_ID_SUMMARY},
        {&KEYID_VIEW_TABLE, VIEW_ID_TABLE},         {&KEYID_VIEW_SEARCH, VIEW_ID_SEARCH},
    };
    HotkeyManager* hotkeys = HotkeyManager::getInstance();
    for (const auto& [id, viewId] : viewKeys) {
        if (hotkeys->isHotkeyEvent(key, *id)) {
            m_viewSelector->setSelectedView(viewId);
            // False consumes the key, so a matched hotkey does not also reach the focused control.
            return false;
        }
    }
    if (hotkeys->isHotkeyEvent(key, KEYID_VIEW_FORWARD)) {
        m_viewSelector->setNextSelectedView(true);
        return false;
    }
    if (hotkeys->isHotkeyEvent(key, KEYID_VIEW_BACKWARD)) {
        m_viewSelector->setNextSelectedView(false);
        return false;
    }
    return true;
}

void ViewSelectorToolBarController::setViewSelector(ViewSelector* viewSelector)
{
    viewSelector->connectViewSelectorAction(ViewSelectorAction::VIEW_SELECTED,
                                            &ViewSelectorToolBarController::onViewSelected, this);
    m_viewSelector = viewSelector;
}

SlotResult ViewSelectorToolBarController::onViewSelected(ViewSelectorActionSlotData)
{
    // `setViewSelector` stores the pointer only after connecting, so the pointer may still be null
    // when an event arrives.
    if (m_viewSelector != nullptr) {
        for (ToolBar* toolBar : m_toolBars) {
            toolBar->setSelectedViewId(m_viewSelector->getSelectedViewId());
        }
    }
    return SlotResult::NEXT_SLOT;
}

void ViewSelectorToolBarTextManagerController::setTextManager(TextManager* textManager)
{
    m_textManager = textManager;
    textManager->connectTextManagerAction(TextManagerAction::SELECT_TEXT,
                                          &ViewSelectorToolBarTextManagerController::onTextSelected,
                                          this);
    // A reset can share the handler of a selection because the handler asks the manager for its
    // selections and does not read the event.
    textManager->connectTextManagerAction(
        TextManagerAction::RESET, &ViewSelectorToolBarTextManagerController::onTextSelected, this);
}

void ViewSelectorToolBarTextManagerController::setViewSelector(ViewSelector* viewSelector)
{
    m_viewSelector = viewSelector;
    viewSelector->connectViewSelectorAction(
        ViewSelectorAction::VIEW_SELECTED,
        &ViewSelectorToolBarTextManagerController::onViewSelected, this);
}

SlotResult ViewSelectorToolBarTextManagerController::onTextSelected(TextManagerActionSlotData)
{
    // Remembered so that a later change of view can be judged without a new text event.
    m_textSelected = m_textManager != nullptr && !m_textManager->getSelections().empty();
    updateToolBars();
    return SlotResult::NEXT_SLOT;
}

SlotResult ViewSelectorToolBarTextManagerController::onViewSelected(ViewSelectorActionSlotData)
{
    if (m_viewSelector != nullptr) {
        m_selectedViewId = m_viewSelector->getSelectedViewId();
    }
    updateToolBars();
    return SlotResult::NEXT_SLOT;
}

void ViewSelectorToolBarTextManagerController::updateToolBars()
{
    // Both halves are kept separately. With a text selected, going from the text view to the table
    // view turns the entry off, and going back turns it on again, although the text selection
    // never changed.
    const bool exportable = m_selectedViewId == VIEW_ID_TEXT && m_textSelected;
    for (ToolBar* toolBar : m_toolBars) {
        toolBar->setExportXHTML(exportable);
    }
}

void ViewSelectorSearchFilterStatusCtrlController::setSearchFilter(
    SearchFilterActionObserveable* searchFilter)
{
    m_searchFilter = searchFilter;
    if (searchFilter == nullptr) {
        return;
    }
    // An aborted search is listened to as well, since it also has a count to report, with a
    // wording of its own.
    for (const SearchFilterAction action :
         {SearchFilterAction::SEARCH_FINISHED, SearchFilterAction::RESET_SEARCH,
          SearchFilterAction::ABORT_SEARCH}) {
        searchFilter->connectSearchFilterAction(
            action, &ViewSelectorSearchFilterStatusCtrlController::onSearch, this);
    }
}

void ViewSelectorSearchFilterStatusCtrlController::setViewSelector(ViewSelector* viewSelector)
{
    m_viewSelector = viewSelector;
    viewSelector->connectViewSelectorAction(
        ViewSelectorAction::VIEW_SELECTED,
        &ViewSelectorSearchFilterStatusCtrlController::onViewSelected, this);
}

SlotResult ViewSelectorSearchFilterStatusCtrlController::onSearch(SearchFilterActionSlotData)
{
    showStatus();
    return SlotResult::NEXT_SLOT;
}

SlotResult ViewSelectorSearchFilterStatusCtrlController::onViewSelected(ViewSelectorActionSlotData)
{
    // Coming back to the search view shows the last result again. Selecting another view clears
    // the status line, whatever it shows.
    if (m_viewSelector != nullptr && m_viewSelector->getSelectedViewId() == VIEW_ID_SEARCH) {
        showStatus();
    } else {
        clearStatus();
    }
    return SlotResult::NEXT_SLOT;
}

void ViewSelectorSearchFilterStatusCtrlController::showStatus()
{
    // The -1 for a missing filter joins it with a negative result count, so one test handles both.
    // A count of 0 is a result and is shown.
    const int count = m_searchFilter != nullptr ? m_searchFilter->getResultCount() : -1;
    if (count < 0) {
        clearStatus();
        return;
    }
    if (m_statusCtrl == nullptr) {
        return;
    }
    // `m_searchFilter` cannot be null here, because a missing filter gave -1 and returned above.
    // Both language strings must have a placeholder for one int, which receives the count.
    const wxString format =
        languageString(m_searchFilter->isAborted() ? "SEARCH_CANCELED" : "END_SEARCH");
    m_statusCtrl->setStatusText(wxString::Format(format, count), -1, -1, wxNullColour);
}

void ViewSelectorSearchFilterStatusCtrlController::clearStatus()
{
    // The short timeout makes the status line clear itself once more right after.
    if (m_statusCtrl != nullptr) {
        m_statusCtrl->setStatusText(wxString(), 5, -1, wxNullColour);
    }
}
