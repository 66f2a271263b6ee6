/*
 * Keeps a single board window that shows as many pins side by side as its width allows and leaves
 * the rest as entries in a popup. The sizer of the pins panel is the record of which pins are on
 * the board; the popup is given only a pinable and its view state, so a pin window is destroyed on
 * the way in and created anew on the way out. Requests enter through addPinable, while size
 * changes, close requests and popup choices move pins between the two places. m_busy keeps size
 * events from rearranging while pins are being changed.
 */
#include "gui/pinboard/PinBoard.h"

#include "data/ProjectRegistry.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editorwindow/Editor.h"
#include "gui/pinboard/AIMetaInfoPin.h"
#include "gui/pinboard/CommentPins.h"
#include "gui/pinboard/DocRangePin.h"
#include "gui/pinboard/Pin.h"
#include "gui/pinboard/TableSelectionPin.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/views/SearchBar.h"
#include "gui/views/SearchBarEditorController.h"
#include "settings/PreferenceManager.h"

#include <wx/app.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int HIGHLIGHT_MS = 250;
constexpr Theme BOARD_BUTTON_THEME = 12;
constexpr int BOARD_HEIGHT = 550;
const BaseSize<int> PIN_GAP_BASE(4);

PinBoard*& instance()
{
    static PinBoard* board = nullptr;
    return board;
}

wxString text(const char* key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
}

}  // namespace

PinBoard* PinBoard::getInstance(wxTopLevelWindow* parent)
{
    // A board whose main window went is only waiting for its deletion.
    if (instance() != nullptr && wxPendingDelete.Member(instance())) {
        PinRequests::setPinBoard(nullptr);
        instance() = nullptr;
    }
    if (instance() == nullptr) {
        instance() = new PinBoard(parent);
        PinRequests::setPinBoard(instance());
    }
    return instance();
}

PinBoard* PinBoard::findInstance()
{
    return instance();
}

PinBoard::PinBoard(wxTopLevelWindow* parent)
    : Q7Frame(this, parent, wxID_ANY, wxString()),
      m_highlightTimer(this, PINBOARD_HIGHLIGHT_TIMER_ID)
{
    SetTitle(text("PINBOARD"));
    setCenterOnFirstView(true);
    setMoveable(true);
    setStayInDisplayWhileMoving(false);
    Q7DialogBase::addToIgnoreListForCancelAll(this);
    // These sizes come before the components because updateMinSize and SetSize below read them
    // through the pointers. Reading through the pointer at each use also picks up a changed scale.
    m_pinWidth = addScalableSize(BaseSize<int>(300));
    m_minHeight = addScalableSize(BaseSize<int>(300));
    m_halfPinGap = addScalableSize(PIN_GAP_BASE / 2);
    m_searchBarMaxSize = addScalableSize(BaseSize<wxSize>(wxSize(1000, -1)));
    m_searchBar = new SearchBar(getContentPanel());
    createComponents();
    layoutComponents();
    updateMinSize();
    SetSize(3 * *m_pinWidth, BOARD_HEIGHT);
    autoShowMsgAndClearAllButton();
    m_searchController = std::make_unique<SearchBarEditorController>();
    connectComponents();
    m_searchController->setSearchBar(m_searchBar);
    ProjectRegistry::enregisterObserver(*this, true);
    Centre();
    Hide();
    m_searchBar->Hide();
    updatePPI();
    m_lastSize = GetSize();
    ScrollBar::addIgnorable(this);
}

PinBoard::~PinBoard()
{
    m_highlightTimer.Stop();
    ScrollBar::removeIgnorable(this);
    ProjectRegistry::deregisterObserver(*this);
    // By now a newer board may have taken this one's place, as getInstance replaces a board that
    // is pending deletion, so only an entry that still names this board is cleared.
    if (instance() == this) {
        instance() = nullptr;
    }
    if (&PinRequests::getPinBoard() == this) {
        PinRequests::setPinBoard(nullptr);
    }
    if (m_searchController) {
        m_searchController->removeAllEditors();
    }
}

void PinBoard::createComponents()
{
    wxPanel* content = getContentPanel();
    content->SetBackgroundColour(WIDGET_FILTER_ITEM_BG_CLR);
    m_buttonPanel = new wxPanel(content);
    m_messagePanel = new wxPanel(content);
    m_pinsPanel = new wxPanel(content);
    for (wxPanel* panel : {m_buttonPanel, m_messagePanel, m_pinsPanel}) {
        panel->SetBackgroundColour(content->GetBackgroundColour());
    }
    addToDragArea(m_buttonPanel);
    addToDragArea(m_messagePanel);
    m_messageLabel = new Q7ExtendedLabel(m_messagePanel, text("PINBOARD_EMPTY"));
    m_messageLabel->setTextColor(*wxWHITE);
    m_messageLabel->setFont(static_cast<FontName>(30));
    m_messageLabel->SetBackgroundColour(WIDGET_FILTER_ITEM_BG_CLR);
    m_messageLabel->setMultiline(true);
    addToDragArea(m_messageLabel);
    m_clearAllButton = Q7Button::createLabelButton(m_buttonPanel, PINBOARD_CLEAR_ALL_ID,
                                                   text("PINBOARD_CLEAR"), BOARD_BUTTON_THEME);
    m_closeButton = Q7Button::createLabelButton(m_buttonPanel, PINBOARD_CLOSE_ID, text("CLOSE"),
                                                BOARD_BUTTON_THEME);
    for (Q7Button* button : {m_clearAllButton, m_closeButton}) {
        button->SetMinSize(button->GetBestSize());
    }
    m_popup = new PinPopup(this);
}

void PinBoard::layoutComponents()
{
    wxPanel* content = getContentPanel();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(sizer, DIALOG_PADDING_BASE);

    auto* message = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddStretchSpacer(1);
    column->Add(m_messageLabel, 0, wxEXPAND);
    column->AddStretchSpacer(2);
    message->AddStretchSpacer(1);
    addScalableBorderItem(message->Add(column, 1, wxEXPAND | wxLEFT | wxRIGHT),
                          BaseSize<int>(32).xsmall(24));
    message->AddStretchSpacer(1);
    m_messagePanel->SetSizer(message);
    sizer->Add(m_messagePanel, 1, wxEXPAND);

    m_pinsSizer = new wxBoxSizer(wxHORIZONTAL);
    m_pinsPanel->SetSizer(m_pinsSizer);
    // Each pin has half a gap on both sides, so the outer border is that much smaller: a gap of 4
    // leaves 2 + 2 between two pins, and padding - 2 + 2, the full padding, at the edges.
    addScalableBorderItem(sizer->Add(m_pinsPanel, 1, wxEXPAND | wxLEFT | wxRIGHT),
                          DIALOG_PADDING_BASE - PIN_GAP_BASE / 2);

    auto* search = new wxBoxSizer(wxHORIZONTAL);
    search->AddStretchSpacer(1);
    search->Add(m_searchBar, 1000);
    search->AddStretchSpacer(1);
    m_searchBar->hideLabel();
    sizer->Add(search, 0, wxEXPAND);
    addScalableSpacer(sizer, BUTTON_SPACE_BASE);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(m_clearAllButton);
    addScalableBorderItem(buttons->Add(m_closeButton, 0, wxLEFT), BUTTON_SPACE_BASE);
    addScalableSpacer(buttons, DIALOG_PADDING_BASE);
    m_buttonPanel->SetSizer(buttons);
    sizer->Add(m_buttonPanel, 0, wxEXPAND);
    addScalableSpacer(sizer, DIALOG_PADDING_BASE);
    content->SetSizer(sizer);
}

void PinBoard::connectComponents()
{
    m_popup->connectPinPopupAction(PinPopupAction::ON_ITEM_SELECT, &PinBoard::onPopupItem, this);
    m_popup->connectPinPopupAction(PinPopupAction::LAST_REMOVED,
                                   &PinBoard::onLastPinRemovedFromPopup, this);
    Bind(EVT_PIN_CLOSE, &PinBoard::onPinClose, this, PIN_CLOSE_EVENT_ID);
    Bind(wxEVT_BUTTON, &PinBoard::onPopupButton, this, PIN_POPUP_BUTTON_ID);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ok(); }, PINBOARD_CLOSE_ID);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { clear(); }, PINBOARD_CLEAR_ALL_ID);
    Bind(wxEVT_SIZE, &PinBoard::onSize, this);
    Bind(wxEVT_TIMER, &PinBoard::onHighlightTimer, this, PINBOARD_HIGHLIGHT_TIMER_ID);
}

// Returns a copy in sizer order, left to right, so callers can detach and destroy pins while they
// loop over it.
std::vector<Pin*> PinBoard::getPins() const
{
    std::vector<Pin*> pins;
    for (wxSizerItem* item : m_pinsSizer->GetChildren()) {
        if (auto* pin = dynamic_cast<Pin*>(item->GetWindow())) {
            pins.push_back(pin);
        }
    }
    return pins;
}

// Whole pins only: 1199 / 300 gives 3 and 1200 / 300 gives 4. A pin width of 0 yields 0 pins
// instead of a division by zero.
int PinBoard::calcMaxPins() const
{
    return *m_pinWidth > 0 ? GetSize().GetWidth() / *m_pinWidth : 0;
}

bool PinBoard::isOnBoard(const Pinable& pinable) const
{
    return findPinOnBoard(pinable) != nullptr;
}

Pin* PinBoard::findPinOnBoard(const Pinable& pinable) const
{
    for (Pin* pin : getPins()) {
        if (pin->getPinable() == pinable) {
            return pin;
        }
    }
    return nullptr;
}

bool PinBoard::containsPinable(const Pinable& pinable) const
{
    return isOnBoard(pinable) || m_popup->contains(pinable);
}

void PinBoard::setActive(bool active)
{
    for (Pin* pin : getPins()) {
        pin->setActive(active);
    }
}

// The message needs both places empty, while the clear button looks at the board alone. To be
// called after a change to either place, since the panels do not follow the sizer or the popup by
// themselves.
void PinBoard::autoShowMsgAndClearAllButton()
{
    const bool hasPins = !m_pinsSizer->IsEmpty();
    const bool empty = !hasPins && m_popup->isEmpty();
    m_messagePanel->Show(empty);
    m_pinsPanel->Show(!empty);
    m_clearAllButton->Show(hasPins);
    m_buttonPanel->Layout();
    getContentPanel()->Layout();
}

void PinBoard::updateMinSize()
{
    SetMinSize(wxSize(*m_pinWidth, *m_minHeight));
}

void PinBoard::updateSizes()
{
    Q7Frame::updateSizes();
    if (m_searchBar != nullptr) {
        m_searchBar->SetMaxSize(*m_searchBarMaxSize);
    }
    updateMinSize();
    if (m_pinsSizer != nullptr) {
        rearrangeFor(GetSize());
    }
}

void PinBoard::endHighlight()
{
    m_highlightTimer.Stop();
    if (m_highlighted) {
        // A copy, because highlightPinable resets m_highlighted first, which would leave a
        // reference to its content dangling.
        const Pinable highlighted = *m_highlighted;
        highlightPinable(highlighted, false);
    }
    if (m_popup->IsShown()) {
        m_popup->Refresh();
    }
}

void PinBoard::unhighlightPinable()
{
    endHighlight();
}

void PinBoard::onHighlightTimer(wxTimerEvent&)
{
    endHighlight();
}

// Switches the highlight of one pinable, wherever it is. A pin on the board is marked directly;
// otherwise the popup is asked, and its answer is kept as the highlighted pinable. Switching on
// starts the one-shot timer of 250 ms, whose handler calls back here with false, so the mark ends
// by itself.
void PinBoard::highlightPinable(const Pinable& pinable, bool highlight)
{
    if (highlight) {
        open();
    }
    m_highlighted.reset();
    if (Pin* pin = findPinOnBoard(pinable)) {
        if (highlight) {
            m_highlighted = pinable;
        }
        pin->setHighlighted(highlight);
        if (highlight) {
            m_highlightTimer.StartOnce(HIGHLIGHT_MS);
        }
        return;
    }
    m_highlighted = m_popup->highlight(pinable, highlight);
    // The popup opens at the button of a pin on the board, so it is shown only if there is one.
    if (highlight && m_highlighted && !m_pinsSizer->IsEmpty()) {
        showPopupAfterAdding();
    }
    if (highlight) {
        m_highlightTimer.StartOnce(HIGHLIGHT_MS);
    }
}

void PinBoard::clear()
{
    // The controller lets go of the editors before the pins that own them are destroyed, and the
    // popup drops the buttons for the same reason.
    m_searchController->removeAllEditors();
    endHighlight();
    m_busy = true;
    for (Pin* pin : getPins()) {
        m_popup->removeFromIgnoreListForAutoClose(pin->getPinPopupButton());
        m_pinsSizer->Detach(pin);
        pin->Destroy();
    }
    m_pinToReplace = nullptr;
    m_busy = false;
    m_popup->Hide();
    m_popup->clear();
    autoShowMsgAndClearAllButton();
}

void PinBoard::beforeClearRegistries(Project*)
{
    clear();
}

void PinBoard::beforeOpen()
{
    setActive(true);
}

void PinBoard::beforeOk()
{
    setActive(false);
    removeUnpinnedPins();
}

void PinBoard::beforeCancel()
{
    // The window's close box closes the board as its close button does.
    ok();
}

// Placement of pins between the board and the popup.

void PinBoard::addPinable(const Pinable& pinable, const DocRange& origin,
                          const std::wstring& search, SearchMode mode)
{
    if (!pinable.handlesAny()) {
        return;
    }
    // The tack starts off; for a pin already on the board its present flag is put in below, so
    // adding the same thing twice does not clear the tack.
    PinViewState state{origin, search, mode, false};
    if (!isOnBoard(pinable) && !m_popup->contains(pinable)) {
        // A free place counts only while the popup is empty, so a new pin does not overtake the
        // ones waiting there. On a board 900 wide with pins of 300, the fourth goes to the popup.
        if (m_popup->isEmpty() && static_cast<int>(getPins().size()) < calcMaxPins()) {
            addPin(createPin(pinable));
        } else {
            m_popup->pushPin(pinable, state);
            autoShowPinPopupButtons();
            open();
            if (!m_pinsSizer->IsEmpty()) {
                showPopupAfterAdding();
            }
            autoShowMsgAndClearAllButton();
        }
    }
    endHighlight();
    highlightPinable(pinable, true);
    if (Pin* pin = findPinOnBoard(pinable)) {
        state.pinned = pin->isPinned();
        pin->applyViewState(state);
    } else if (std::optional<PinViewState> stored = m_popup->getViewState(pinable)) {
        // setViewState is given a whole state, so only the parts this request brings are put into
        // the stored one: a request without a search term keeps the old term, and one without a
        // document keeps the old origin.
        if (origin.getDocument()) {
            stored->origin = origin;
        }
        if (!search.empty()) {
            stored->searchString = search;
            stored->searchMode = mode;
        }
        m_popup->setViewState(pinable, *stored);
    }
}

// Makes the window but places it nowhere: the caller adds it to the sizer and its editor to the
// search controller. The chain relies on the pinable handling something, which addPinable checks,
// since the last branch takes whatever is left.
Pin* PinBoard::createPin(const Pinable& pinable)
{
    Pin* pin = nullptr;
    if (pinable.handlesTableCell()) {
        pin = TableSelectionPin::create(m_pinsPanel, pinable.getTableCell());
    } else if (pinable.handlesDocRange()) {
        pin = DocRangePin::create(m_pinsPanel, pinable.getDocRange());
    } else if (pinable.handlesText()) {
        pin = TextCommentPin::create(m_pinsPanel, pinable.getTxt());
    } else if (pinable.handlesCode()) {
        pin = CodeCommentPin::create(m_pinsPanel, pinable.getCode());
    } else if (pinable.handlesGroup()) {
        pin = GroupCommentPin::create(m_pinsPanel, pinable.getGrp());
    } else if (pinable.handlesAIDialog()) {
        pin = AIDialogCommentPin::create(m_pinsPanel, pinable.getAIDialog());
    } else {
        pin = AIMetaInfoPin::create(m_pinsPanel, pinable.getAIMetaInfo());
    }
    // Otherwise a press on the button could close the popup first, and showPinPopup would reopen
    // it instead of toggling it off.
    m_popup->addToIgnoreListForAutoClose(pin->getPinPopupButton());
    return pin;
}

void PinBoard::addPin(Pin* pin)
{
    m_busy = true;
    addPinToSizer(pin, false);
    m_searchController->addEditor(pin->getEditor());
    autoShowMsgAndClearAllButton();
    autoShowPinPopupButtons();
    open();
    m_busy = false;
}

void PinBoard::addPinToSizer(Pin* pin, bool atFront)
{
    const int border = *m_halfPinGap;
    if (atFront) {
        m_pinsSizer->Insert(0, pin, 1, wxEXPAND | wxLEFT | wxRIGHT, border);
    } else {
        m_pinsSizer->Add(pin, 1, wxEXPAND | wxLEFT | wxRIGHT, border);
    }
    m_pinsPanel->Layout();
    getContentPanel()->Layout();
}

// The highlight ends first, while the pin can still be found on the board. The rest depends on
// Detach, so a pin that is not in the sizer is not destroyed. After a removal the pointer is dead,
// which is why m_pinToReplace is cleared if it named this pin.
void PinBoard::removePin(Pin* pin)
{
    m_busy = true;
    if (m_highlighted && *m_highlighted == pin->getPinable()) {
        endHighlight();
    }
    if (m_pinsSizer->Detach(pin)) {
        m_searchController->removeEditor(pin->getEditor());
        m_popup->removeFromIgnoreListForAutoClose(pin->getPinPopupButton());
        if (m_pinToReplace == pin) {
            m_pinToReplace = nullptr;
        }
        pin->Destroy();
        autoShowMsgAndClearAllButton();
    }
    m_busy = false;
}

void PinBoard::moveLastPinToPopup()
{
    const std::vector<Pin*> pins = getPins();
    if (pins.empty()) {
        return;
    }
    Pin* last = pins.back();
    m_popup->pushPin(last->getPinable(), last->getViewState());
    removePin(last);
    autoShowPinPopupButtons();
}

// Takes one entry off the popup and builds a new pin from it; an empty popup changes nothing.
// Unlike addPin it does not open the board, so it can also run while the board is closing.
void PinBoard::restoreFirstPopupPin()
{
    if (m_popup->isEmpty()) {
        return;
    }
    const auto [pinable, state] = m_popup->popPin();
    Pin* pin = createPin(pinable);
    addPinToSizer(pin, false);
    m_searchController->addEditor(pin->getEditor());
    pin->applyViewState(state);
    autoShowPinPopupButtons();
    autoShowMsgAndClearAllButton();
}

void PinBoard::onSize(wxSizeEvent& event)
{
    if (!m_busy) {
        rearrangeFor(event.GetSize());
    }
    // Set after rearranging, which needs the former size, and also while busy, so that the next
    // event is measured from the right width.
    m_lastSize = event.GetSize();
    event.Skip();
}

// Only the width counts, compared with m_lastSize. Shrinking moves pins out until the rest fit: 4
// pins of 300 need 1200, so at a width of 1100 one goes and the remaining 900 fit. Growing brings
// back at most one pin per call: 3 pins at 1199 stay 3, at 1200 a fourth returns.
void PinBoard::rearrangeFor(const wxSize& size)
{
    const int width = size.GetWidth();
    const int pinWidth = *m_pinWidth;
    if (width < m_lastSize.GetWidth()) {
        while (!getPins().empty() && static_cast<int>(getPins().size()) * pinWidth > width) {
            moveLastPinToPopup();
        }
    } else if (width > m_lastSize.GetWidth()) {
        const int pins = static_cast<int>(getPins().size());
        if (pins < width / std::max(1, pinWidth) && width > pins * pinWidth + pinWidth / 2) {
            restoreFirstPopupPin();
        }
    }
}

void PinBoard::autoShowPinPopupButtons()
{
    const bool show = !m_popup->isEmpty();
    for (Pin* pin : getPins()) {
        pin->showPinPopupButton(show);
    }
}

void PinBoard::showPopupAfterAdding()
{
    if (m_popupTrigger) {
        showPinPopup(m_popupTrigger.get(), false);
        return;
    }
    const std::vector<Pin*> pins = getPins();
    if (!pins.empty()) {
        showPinPopup(pins.back()->getPinPopupButton(), false);
    }
}

void PinBoard::onPopupButton(wxCommandEvent& event)
{
    m_pinToReplace = nullptr;
    auto* button = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (button != nullptr && button->GetParent() != nullptr &&
        m_pinsSizer->GetItem(button->GetParent()) != nullptr) {
        showPinPopup(button, true);
    }
}

void PinBoard::showPinPopup(wxWindow* trigger, bool toggle)
{
    const wxPoint aligned =
        m_popup->alignTo(trigger->GetScreenRect(), wxALIGN_RIGHT | wxALIGN_BOTTOM, 128);
    // A second press on the same button at the same place closes the popup. If the board has moved
    // meanwhile or another pin's button was pressed, the popup opens again there and
    // m_pinToReplace changes to that button's pin.
    if (toggle && m_popup->IsShown() && m_popup->GetPosition() == aligned &&
        (!m_popupTrigger || m_popupTrigger.get() == trigger)) {
        m_popup->ok();
        return;
    }
    m_pinToReplace = dynamic_cast<Pin*>(trigger->GetParent());
    m_popupTrigger = trigger;
    m_popup->open();
}

SlotResult PinBoard::onPopupItem(PinPopupActionSlotData)
{
    const std::optional<Pinable> selected = m_popup->getLastSelectedPinable();
    if (selected && m_pinToReplace != nullptr) {
        // The replaced pin is destroyed, so the new one takes over as target for a further choice
        // in the popup.
        m_pinToReplace = replacePinInView(m_pinToReplace, *selected);
    }
    return SlotResult::NEXT_SLOT;
}

// Swaps a pin on the board with an entry of the popup, in the same place. Both states are read
// before their sources go: the entry's before replacePin, the old pin's before Destroy.
Pin* PinBoard::replacePinInView(Pin* old, const Pinable& pinable)
{
    const PinViewState state = m_popup->getViewState(pinable).value_or(PinViewState());
    Pin* pin = createPin(pinable);
    pin->showPinPopupButton(true);
    if (m_highlighted && *m_highlighted == pinable) {
        endHighlight();
    }
    m_busy = true;
    // Replace keeps the sizer item with its position, proportion and border; addPinToSizer would
    // put the pin at an end.
    m_pinsSizer->Replace(old, pin, false);
    m_popup->replacePin(pinable, old->getPinable(), old->getViewState());
    if (m_popupTrigger.get() == old->getPinPopupButton()) {
        m_popupTrigger = pin->getPinPopupButton();
    }
    m_popup->removeFromIgnoreListForAutoClose(old->getPinPopupButton());
    m_searchController->replaceEditor(old->getEditor(), pin->getEditor());
    pin->applyViewState(state);
    old->Destroy();
    m_pinsPanel->Layout();
    m_busy = false;
    return pin;
}

SlotResult PinBoard::onLastPinRemovedFromPopup(PinPopupActionSlotData)
{
    autoShowPinPopupButtons();
    autoShowMsgAndClearAllButton();
    return SlotResult::NEXT_SLOT;
}

void PinBoard::onPinClose(wxCommandEvent& event)
{
    // A request may outlive its pin (taken off the board meanwhile): only a pin still on the
    // board that recognises the request is removed.
    for (Pin* pin : getPins()) {
        if (pin->isCloseRequestOf(event)) {
            removePin(pin);
            restoreFirstPopupPin();
            return;
        }
    }
}

// The popup is purged first, so that only pinned entries are left to fill the free places. With
// room for 3, one pinned pin on the board and 4 pinned entries, two entries move up and two stay.
void PinBoard::removeUnpinnedPins()
{
    endHighlight();
    m_popup->removeUnpinned();
    std::vector<Pin*> unpinned;
    for (Pin* pin : getPins()) {
        if (!pin->isPinned()) {
            unpinned.push_back(pin);
        }
    }
    m_pinToReplace = nullptr;
    for (Pin* pin : unpinned) {
        removePin(pin);
    }
    while (!m_popup->isEmpty() && static_cast<int>(getPins().size()) < calcMaxPins()) {
        restoreFirstPopupPin();
    }
    if (m_popup->isEmpty()) {
        m_popup->Hide();
    }
    autoShowPinPopupButtons();
    autoShowMsgAndClearAllButton();
}
