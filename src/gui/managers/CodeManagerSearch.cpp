// The code system panel: the search row and its filter.
#include "gui/managers/CodeManager.h"

#include "data/Code.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/images/ImageResources.h"
#include "gui/managers/CodeSearch.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

// Builds the panel with field and icon once and keeps it in m_searchPanel; a later call only wraps
// the same panel in a new row. m_searchRow then points to the item in the latest `content`, so
// showing and hiding act on that one.
void CodeManager::useAddContentAboveCanvas(wxBoxSizer* content)
{
    if (m_searchPanel == nullptr) {
        m_searchPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxTAB_TRAVERSAL | wxBORDER_NONE);
        m_searchCtrl =
            new Q7TextCtrl(m_searchPanel, wxID_ANY, wxString(), wxBORDER_NONE | wxTE_PROCESS_ENTER);
        m_searchPanel->SetBackgroundColour(m_searchCtrl->getTextCtrl()->GetBackgroundColour());
        m_searchIcon = Q7Button::createImageButton(m_searchPanel, wxID_ANY,
                                                   ImageResources::MAGNIFYING_GLASS_DARK,
                                                   MANAGER_PLUS_BUTTON_SIZE_BASE);
        m_searchIcon->getStyles()->setOpacityDisabled(100);
        m_searchIcon->getStyles()->setScaledHeight(ITEM_HEIGHT_BASE);
        // Disabled, so the button is only a picture beside the field and takes no clicks.
        m_searchIcon->Enable(false);
        auto* inner = new wxBoxSizer(wxHORIZONTAL);
        inner->Add(m_searchCtrl, 1, wxEXPAND);
        addScalableBorderItem(
            inner->Add(m_searchIcon, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 0),
            BaseSize<int>(8));
        m_searchPanel->SetSizer(inner);
    }
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(row, ENTITY_COLLAPSIBLE_WITH_BASE);
    row->Add(m_searchPanel, 1, wxEXPAND);
    addScalableSpacer(row, SCROLLBAR_DEFAULT_WIDTH);
    m_searchRow = content->Add(row, 0, wxEXPAND | wxBOTTOM, 0);
    addScalableBorderItem(m_searchRow, FILTER_ITEM_SPACE_BASE);
    m_searchRow->Show(false);
}

bool CodeManager::isCodeSearchShown() const
{
    return m_searchRow != nullptr && m_searchRow->IsShown();
}

// Needs the row from useAddContentAboveCanvas. Hiding clears the filter first, so no code stays
// filtered out by a text that can no longer be seen.
void CodeManager::setCodeSearchShown(bool shown)
{
    m_searchToggle->setSelected(shown);
    if (!shown) {
        clearCodeSearchFilter();
    }
    m_searchRow->Show(shown);
    if (shown) {
        m_searchCtrl->setFocus(false);
    }
    Layout();
    GuiUtils::ReLayoutParent(this, 3);
    Refresh();
}

SlotResult CodeManager::onSearchToggle(Q7ButtonActionSlotData)
{
    setCodeSearchShown(m_searchToggle->isSelected());
    return SlotResult::NEXT_SLOT;
}

// Stops the timer first, or a pending run would filter a second time. The filter is applied at
// once, without the typing delay.
void CodeManager::clearCodeSearchFilter()
{
    m_searchTimer->Stop();
    m_searchText.clear();
    m_searchCtrl->changeValue(wxString());
    applyCodeFilter();
}

// Stores the text at once but leaves the rows to the timer. A new keystroke restarts the single
// shot, so quick typing leads to one filter run after the last key. A text that CodeSearch does
// not count as active is stored as empty.
void CodeManager::onSearchText(wxCommandEvent& event)
{
    const std::wstring value = m_searchCtrl->GetValue().ToStdWstring();
    m_searchText = CodeSearch::isActive(value) ? value : std::wstring();
    m_searchTimer->StartOnce(SEARCH_DELAY_MS);
    event.Skip();
}

void CodeManager::onSearchTimer(wxTimerEvent&)
{
    applyCodeFilter();
}

bool CodeManager::isCodeFilterActive() const
{
    return CodeSearch::isActive(m_searchText);
}

bool CodeManager::matchesCodeFilter(const std::shared_ptr<Code>& code) const
{
    return code && CodeSearch::matchesSearchString(code->getName(), m_searchText);
}

void CodeManager::applyCodeFilter()
{
    m_canvasPanel->Freeze();
    const bool active = isCodeFilterActive();
    // Saves the position only when the filter switches on. Scrolled to 400, a first search text
    // saves 400 and jumps to the top; a second one finds m_searchWasActive set and keeps the 400;
    // clearing the text scrolls back to it.
    if (active && !m_searchWasActive) {
        m_savedScrollPos = m_canvasPanel->getScrollPos();
    }
    disableToolBars();
    if (updateExpandInLayout()) {
        m_canvas->reLayout(LayoutMode::DirtyOnly);
    }
    if (active) {
        m_canvasPanel->scroll(wxPoint(0, 0));
    } else if (m_searchWasActive) {
        m_canvasPanel->scroll(m_savedScrollPos);
    }
    m_searchWasActive = active;
    m_canvas->pushMouseMotionEvent();
    m_canvas->refresh();
    m_canvasPanel->Thaw();
}
