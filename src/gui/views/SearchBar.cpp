/*
 * Builds the search and replace strip of a view and turns clicks, keys and typing into search
 * signals; the searching itself is left to the listeners. The text field and `data.term` are
 * separate: the term is what listeners search for and may be empty while the field still holds
 * text. VALUE_CHANGED announces a new term, SHOWN and HIDDEN the visibility. Two shared
 * controllers are attached when the components are connected, one of them to the signals, and
 * disabling the bar hides it until it is enabled again.
 */
#include "gui/views/SearchBar.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/images/ImageResources.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "gui/utils/GuiUtils.h"
#include "gui/views/SearchBarControllers.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

const BaseSize<wxSize> SEARCH_BAR_ICON_SIZE(wxSize(20, 20));
const BaseSize<int> SEARCH_BAR_BUTTON_SIZE(32);

}  // namespace

SearchBar::SearchBar(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      PPISupport(this, new Styles())
{
    SetBackgroundColour(WINDOW_BG_CLR);
    runCreationSteps();
    // Both keys are named in tooltips, which `onPreferenceEvent` renews when one of them is
    // changed.
    HotkeyManager::getInstance()->registerObserver(this, KEYID_SEARCH_PREV);
    HotkeyManager::getInstance()->registerObserver(this, KEYID_SEARCH_NEXT);
}

SearchBar::~SearchBar()
{
    // Undoes the entry made in `connectComponents`. Both singletons live on after the bar and must
    // not keep a pointer to it.
    SearchBarToolBarController::getInstance()->removeSearchBar(this);
    HotkeyManager::getInstance()->deregisterObserver(this);
}

void SearchBar::createComponents()
{
    m_label = new Q7ExtendedLabel(this, languageString("SEARCH_IN_VIEW"));
    m_label->setTextColor(*wxWHITE);
    m_label->setFont(FONT_2);
    m_prevButton = Q7Button::createImageButton(this, PREV_ID, ImageResources::ARROW_LEFT_THIN,
                                               SEARCH_BAR_ICON_SIZE);
    m_nextButton = Q7Button::createImageButton(this, NEXT_ID, ImageResources::ARROW_RIGHT_THIN,
                                               SEARCH_BAR_ICON_SIZE);
    m_fieldPanel = new wxPanel(this, wxID_ANY);
    m_termField =
        new Q7TextCtrl(m_fieldPanel, TERM_ID, wxString(), wxTE_PROCESS_ENTER | wxNO_BORDER);
    // Field and magnifier share this panel; with the field's own background the two look like one
    // control.
    m_fieldPanel->SetBackgroundColour(m_termField->GetBackgroundColour());
    m_magnifier = Q7Button::createImageButton(
        m_fieldPanel, wxID_ANY, ImageResources::MAGNIFYING_GLASS_DARK, SEARCH_BAR_ICON_SIZE);
    // An icon, not a button: disabled, but drawn as if it were enabled.
    m_magnifier->setNoFocus(true);
    m_magnifier->getStyles()->setOpacityDisabled(100);
    m_magnifier->Disable();
    m_replacementField =
        new Q7TextCtrl(this, wxID_ANY, wxString(), wxTE_PROCESS_ENTER | wxNO_BORDER);
    m_replaceButton = Q7Button::createLabelButton(this, REPLACE_ID, languageString("REPLACE_WITH"),
                                                  THEME_DARK_LABEL_BUTTON);
    // Both replace buttons start disabled and wait for `setReplaceEnabled` and
    // `setReplaceAllEnabled` from outside.
    m_replaceButton->Disable();
    m_replaceAllButton = Q7Button::createLabelButton(
        this, REPLACE_ALL_ID, languageString("REPLACE_ALL"), THEME_DARK_LABEL_BUTTON);
    m_replaceAllButton->Disable();
    m_closeButton = Q7Button::createImageButton(this, CLOSE_ID, ImageResources::CLOSE_WHITE_BIG,
                                                SEARCH_BAR_ICON_SIZE);
    for (Q7Button* button : {m_prevButton, m_nextButton, m_closeButton, m_magnifier}) {
        button->getStyles()
            ->setScaledWidth(SEARCH_BAR_BUTTON_SIZE)
            .setScaledHeight(SEARCH_BAR_BUTTON_SIZE);
    }
    for (Q7Button* button : {m_replaceButton, m_replaceAllButton}) {
        button->getStyles()->setScaledHeight(HEADLINE_HEIGHT_BASE);
    }
    // Kept as a step of its own because it runs again whenever a hotkey changes.
    setTooltips();
    layoutComponents();
}

void SearchBar::setTooltips()
{
    HotkeyManager* hotkeys = HotkeyManager::getInstance();
    m_prevButton->SetToolTip(hotkeys->getTooltip(KEYID_SEARCH_PREV));
    m_nextButton->SetToolTip(hotkeys->getTooltip(KEYID_SEARCH_NEXT));
    m_closeButton->SetToolTip(languageString("CLOSE"));
}

void SearchBar::layoutComponents()
{
    auto* fieldSizer = new wxBoxSizer(wxHORIZONTAL);
    fieldSizer->Add(m_termField, 1, wxALIGN_CENTER_VERTICAL);
    addScalableBorderItem(fieldSizer->Add(m_magnifier, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT),
                          BaseSize<int>(8));
    m_fieldPanel->SetSizer(fieldSizer);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The border is a gap on the left only, in unscaled units. Small gaps tie controls together,
    // such as 4 between the two arrows, and 16 sets groups apart.
    const auto add = [&](wxWindow* window, int proportion, int border) {
        wxSizerItem* item = row->Add(window, proportion, wxALIGN_CENTER_VERTICAL | wxLEFT);
        addScalableBorderItem(item, BaseSize<int>(border));
    };
    add(m_label, 0, 0);
    add(m_prevButton, 0, 16);
    add(m_nextButton, 0, 4);
    // The two text fields share the width that the fixed parts leave, 3 to 2: of 500 free pixels
    // the search field gets 300 and the replacement 200, as long as no minimum width interferes.
    add(m_fieldPanel, 3, 16);
    add(m_replaceButton, 0, 16);
    add(m_replacementField, 2, 4);
    add(m_replaceAllButton, 0, 4);
    add(m_closeButton, 0, 16);
    for (Q7Button* button : {m_prevButton, m_nextButton, m_closeButton}) {
        button->enableIconWidthSync();
    }
    m_replacementField->SetMinSize(wxSize(-1, HEADLINE_HEIGHT_BASE.getStandard()));

    auto* outer = new wxBoxSizer(wxVERTICAL);
    addScalableBorderItem(outer->Add(row, 1, wxEXPAND | wxTOP | wxBOTTOM),
                          VIEW_AREA_SPLITTER_HEIGHT_BASE);
    SetSizer(outer);
    updatePPI();
}

void SearchBar::updateSizes()
{
    // The check allows a call while the panel does not exist yet.
    if (m_fieldPanel != nullptr) {
        addScalablePanel(m_fieldPanel, HEADLINE_WX_HEIGHT_BASE);
    }
}

void SearchBar::connectComponents()
{
    // Button events travel up from the children, so one handler on the bar serves them all and
    // tells them apart by id.
    Bind(wxEVT_BUTTON, &SearchBar::onButtonClick, this);
    // A double click on the stepping and close buttons counts as a click.
    for (Q7Button* button : {m_prevButton, m_nextButton, m_closeButton}) {
        // The event is built by hand with the button's id, by which `onButtonClick` chooses the
        // action. The button is captured by value, since the handler outlives the loop variable.
        button->Bind(wxEVT_LEFT_DCLICK, [this, button](wxMouseEvent&) {
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            onButtonClick(click);
        });
    }
    // Key events do not travel up to the parent window, so they have to be bound at the inner text
    // control itself.
    m_termField->getTextCtrl()->Bind(wxEVT_KEY_DOWN, &SearchBar::onKey, this);
    m_termField->getTextCtrl()->Bind(wxEVT_TEXT, &SearchBar::onSearchFieldTextChange, this);
    m_replacementField->getTextCtrl()->Bind(wxEVT_KEY_DOWN, &SearchBar::onReplacementKey, this);

    SearchBarSyncController* sync = SearchBarSyncController::getInstance();
    connectSearchAction(SearchAction::VALUE_CHANGED,
                        &SearchBarSyncController::onSearchBarValueChange, sync);
    connectSearchAction(SearchAction::SHOWN, &SearchBarSyncController::onSearchBarShown, sync);
    SearchBarToolBarController::getInstance()->addSearchSearchBar(this);
}

void SearchBar::setData(SearchBarData newData)
{
    if (newData == data) {
        return;
    }
    data = newData;
    // A term that the field already shows is stored without a signal. Bars that pass a term on to
    // each other therefore come to rest instead of answering without end.
    if (m_termField->GetValue().ToStdWstring() != data.term) {
        m_termField->changeValue(data.term);
        notifySearchAction(SearchAction::VALUE_CHANGED);
    }
}

bool SearchBar::Show(bool show)
{
    // A bar that is both disabled and hidden stays hidden; `Enable` has to switch it on before it
    // can show it.
    if (show && !IsEnabled() && !IsShown()) {
        return false;
    }
    const bool result = wxPanel::Show(show);
    for (wxSizerItem* item : m_visibilityItems) {
        item->Show(show);
    }
    if (show) {
        notifySearchAction(SearchAction::SHOWN);
        // Showing takes the whole field, without the typing minimum: the listeners of SHOWN
        // may have put the shared term or the editor's selection in.
        data.term = m_termField->GetValue().ToStdWstring();
        data.mode = 0;
        notifySearchAction(SearchAction::VALUE_CHANGED);
        m_termField->SetFocus();
    } else {
        // Only the term is emptied, so that listeners drop their search; the field keeps its text.
        // With "tree" in the field, hiding announces an empty term and the next showing can take
        // "tree" up again.
        data.term.clear();
        data.mode = 0;
        notifySearchAction(SearchAction::VALUE_CHANGED);
        notifySearchAction(SearchAction::HIDDEN);
    }
    // The bar takes its space from its neighbours, so the windows around it are laid out anew
    // after both showing and hiding.
    GuiUtils::ReLayoutParent(this, 3);
    if (GetParent() != nullptr) {
        GetParent()->Refresh();
    }
    return result;
}

bool SearchBar::Enable(bool enable)
{
    // The base class reports false when the state was already the wanted one; the flag below must
    // then stay as it is.
    const bool changed = wxPanel::Enable(enable);
    if (!changed) {
        return false;
    }
    // The flag tells the two kinds of hiding apart. A visible bar that is disabled is hidden with
    // the flag set and comes back when enabled; one that was hidden before clears the flag and
    // stays hidden.
    if (enable && m_hiddenByDisable && !IsShown()) {
        m_hiddenByDisable = false;
        Show(true);
    } else if (!enable && IsShown()) {
        m_hiddenByDisable = true;
        Show(false);
    } else if (!enable) {
        m_hiddenByDisable = false;
    }
    return true;
}

void SearchBar::setActive(bool active)
{
    // Listeners get one signal per change, not one per call.
    if (active == state.active) {
        return;
    }
    state.active = active;
    notifySearchAction(active ? SearchAction::ACTIVATE : SearchAction::DEACTIVATE);
}

void SearchBar::setSearchResults(unsigned count)
{
    // With 12 results the label is the counted text with 12 filled in, with 0 the plain one. Its
    // width changes with the text, so the row is laid out again.
    const wxString label = count > 0 ? wxString::Format(languageString("REPLACE_ALL_X"), int(count))
                                     : languageString("REPLACE_ALL");
    m_replaceAllButton->setLabel(label, FONT_3, wxNullColour);
    Layout();
    Refresh();
}

void SearchBar::setReplaceEnabled(bool enabled)
{
    m_replaceButton->Enable(enabled);
}

void SearchBar::setReplaceAllEnabled(bool enabled)
{
    m_replaceAllButton->Enable(enabled);
}

wxString SearchBar::getReplacement() const
{
    return m_replacementField->GetValue();
}

void SearchBar::setReplaceFocus()
{
    m_replacementField->SetFocus();
}

void SearchBar::reset()
{
    // No signal is sent from here, unlike in `setData`; the mode stays as it was.
    m_termField->changeValue(wxString());
    data.term.clear();
}

void SearchBar::hideLabel()
{
    m_label->Hide();
    // Sizers skip hidden windows, so this closes the gap the label leaves.
    Layout();
}

void SearchBar::onPreferenceEvent(wxString key, PreferenceEventType)
{
    if (key == KEYID_SEARCH_PREV || key == KEYID_SEARCH_NEXT) {
        setTooltips();
        Layout();
    }
}

void SearchBar::onButtonClick(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case NEXT_ID:
        notifySearchAction(SearchAction::NEXT);
        // The focus goes back to the search field, so that typing and the stepping keys work on
        // after a click.
        m_termField->SetFocus();
        break;
    case PREV_ID:
        notifySearchAction(SearchAction::PREV);
        m_termField->SetFocus();
        break;
    case REPLACE_ID:
        notifySearchAction(SearchAction::REPLACE);
        // The focus stays on the button, so the next replacement can be set off from the keyboard.
        m_replaceButton->SetFocus();
        break;
    case REPLACE_ALL_ID:
        notifySearchAction(SearchAction::REPLACE_ALL);
        break;
    case CLOSE_ID:
        hideByUser();
        break;
    default:
        // Button events with other ids travel on to the parent windows.
        event.Skip();
        break;
    }
}

void SearchBar::hideByUser()
{
    // This HIDDEN goes out while the bar is still visible and `data.term` still holds the search.
    // `Show` then empties the term and sends VALUE_CHANGED and HIDDEN, so listeners must cope with
    // getting HIDDEN twice.
    notifySearchAction(SearchAction::HIDDEN);
    Show(false);
}

void SearchBar::onKey(wxKeyEvent& event)
{
    HotkeyManager* hotkeys = HotkeyManager::getInstance();
    const int code = event.GetKeyCode();
    // A handled key is not skipped, so the field does not also act on it. The next key is tested
    // first and wins if both hotkeys are the same.
    if (hotkeys->isHotkeyEvent(event, KEYID_SEARCH_NEXT) || code == WXK_DOWN ||
        code == WXK_PAGEDOWN) {
        notifySearchAction(SearchAction::NEXT);
    } else if (hotkeys->isHotkeyEvent(event, KEYID_SEARCH_PREV) || code == WXK_UP ||
               code == WXK_PAGEUP) {
        notifySearchAction(SearchAction::PREV);
    } else if (code == WXK_ESCAPE || hotkeys->isHotkeyEvent(event, KEYID_OPEN_SEARCH)) {
        hideByUser();
    } else {
        // Without this, ordinary typing would not reach the field.
        event.Skip();
    }
}

void SearchBar::onReplacementKey(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // Unlike in the search field, the arrow and page keys are left to the text control here; Enter
    // replaces.
    if (code == WXK_ESCAPE ||
        HotkeyManager::getInstance()->isHotkeyEvent(event, KEYID_OPEN_SEARCH)) {
        hideByUser();
    } else if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        notifySearchAction(SearchAction::REPLACE);
    } else {
        event.Skip();
    }
}

void SearchBar::onSearchFieldTextChange(wxCommandEvent&)
{
    const std::wstring text = m_termField->GetValue().ToStdWstring();
    // A single character would match too much while typing, so it counts as no term: "a" gives an
    // empty term, "ab" gives "ab".
    data.term = text.size() < 2 ? std::wstring() : text;
    data.mode = 0;
    // Sent for an empty term too, so that deleting the text ends the earlier search.
    notifySearchAction(SearchAction::VALUE_CHANGED);
}
