/*
 * Runs a single choice over two pointers, the committed option and the pending one. Keys from the
 * control, its button and its popup share one hook, which opens the popup, moves or matches an
 * entry, commits or cancels. The popup answers through signal connections: a soft selection
 * changes the pending option and the field, a hard one commits, a cancellation reverts. The
 * create, connect and init steps must run in that order, as the later ones use what the earlier
 * ones built. The size and width methods measure titles in the field's font to work out widths and
 * line counts.
 */
#include "gui/popups/DropDownCtrl.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/DropDownPopup.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <wx/arrstr.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>

wxDEFINE_EVENT(ABORT_DD_SELECTION, wxCommandEvent);

namespace {

/// The border sides of the field: top, bottom and left.
constexpr int FIELD_BORDER_SIDES = wxTOP | wxBOTTOM | wxLEFT;

// A steady clock does not jump when the system time is changed, so the time between two keys stays
// meaningful.
long steadyMillis()
{
    using namespace std::chrono;
    return static_cast<long>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// One clock for the whole program, built at first use; replacing it affects existing controls as
// well.
DropDownCtrl::KeyClock& keyClock()
{
    static DropDownCtrl::KeyClock clock = steadyMillis;
    return clock;
}

bool isReturn(int code)
{
    return code == WXK_RETURN || code == WXK_NUMPAD_ENTER;
}

}  // namespace

DropDownCtrl::KeyClock DropDownCtrl::setKeyClock(KeyClock clock)
{
    KeyClock previous = keyClock();
    // An empty function would throw at the next typed character, so the steady clock takes its
    // place.
    keyClock() = clock ? std::move(clock) : KeyClock(steadyMillis);
    return previous;
}

DropDownCtrl::DropDownCtrl(wxWindow* parent, int id, const std::vector<DropDownOption*>& options,
                           DropDownOption* selected, const BaseSize<int>& height)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
              "panel"),
      PPISupport(wxWeakRef<wxWindow>(this), new Styles()), m_heightBase(height), m_options(options),
      m_selectedOption(selected)
{
    // Both sizes come from the same base, which makes the button as wide as the control's least
    // height. They are separate values, so setHeightBase has to update the two together.
    m_buttonWidth = ScalingSizes<int>::addScalableSize(height);
    m_height = ScalingSizes<int>::addScalableSize(height);
}

DropDownCtrl::~DropDownCtrl()
{
    // Cutting the connections first keeps the closing popup from calling back into a control that
    // is being destroyed. The hook is unbound for the same reason, as Destroy may delete the popup
    // later than this call.
    m_connections.clear();
    if (m_popup != nullptr) {
        m_popup->removeTrigger();
        m_popup->Unbind(wxEVT_CHAR_HOOK, &DropDownCtrl::onCharHook, this);
        m_popup->Hide();
        m_popup->Destroy();
        m_popup = nullptr;
    }
}

void DropDownCtrl::createComponents()
{
    SetDoubleBuffered(true);
    SetBackgroundColour(WIDGET_DROPDOWN_BUTTON_BG_CLR);
    const long wrapping = m_wrapsTitle ? wxTE_MULTILINE | wxTE_NO_VSCROLL | wxTE_WORDWRAP : 0;
    m_textCtrl = new Q7TextCtrl(this, TEXT_CTRL_ID, wxString(),
                                wxTE_PROCESS_ENTER | wxBORDER_NONE | wrapping);
    // Typed characters thus serve the type-ahead in handleKey and do not edit the text; showTitle
    // can still set it from code.
    m_textCtrl->getTextCtrl()->SetEditable(false);
    m_button = Q7Button::createImageButton(this, BUTTON_ID, ImageResources::ARROW_DOWN_WHITE,
                                           BUTTON_DEFAULT_IMAGE_SIZE);
    m_button->enableToggleButton(true);
    m_popup = new DropDownPopup(this);
    m_popup->runCreationSteps();
    // Must follow the creation of the popup, because the padding set in there is passed on to the
    // popup's options too.
    layoutComponents();
}

void DropDownCtrl::layoutComponents()
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_textCtrl, 1, wxEXPAND);
    sizer->Add(m_button, 0, wxEXPAND);
    SetSizer(sizer);
    setPaddingLeftBase(BaseSize<int>(6));
}

// The same key hook is bound in three places, so that keys work alike wherever the focus is. The
// connections are scoped: clearing the vector disconnects them.
void DropDownCtrl::connectComponents()
{
    Bind(wxEVT_CHAR_HOOK, &DropDownCtrl::onCharHook, this);
    m_button->Bind(wxEVT_CHAR_HOOK, &DropDownCtrl::onCharHook, this);
    m_popup->Bind(wxEVT_CHAR_HOOK, &DropDownCtrl::onCharHook, this);
    m_popup->setTrigger(m_button, true, wxALIGN_RIGHT | wxALIGN_BOTTOM, wxDOWN);
    m_connections.emplace_back(m_popup->connectDropDownPopupAction(
        DropDownPopupAction::HARD_SELECT, &DropDownCtrl::onHardSelectedOption, this));
    m_connections.emplace_back(m_popup->connectDropDownPopupAction(
        DropDownPopupAction::SOFT_SELECT, &DropDownCtrl::onSoftSelectedOption, this));
    m_connections.emplace_back(m_popup->connectQ7DialogAction(
        Q7DialogAction::CANCELLED, &DropDownCtrl::onCancelledPopup, this));
}

void DropDownCtrl::initComponents()
{
    m_textCtrl->setBorder(FIELD_BORDER_SIDES);
    updatePPI();
    m_popup->setData(DropDownPopupData{m_options});
    if (m_selectedOption != nullptr) {
        // Shown without notifying, so the parent gets no text event while the control is still
        // being set up.
        setSelection(m_selectedOption, false);
    }
}

void DropDownCtrl::setOptions(const std::vector<DropDownOption*>& options)
{
    // The committed and pending pointers are left as they are, so the options they point to must
    // stay alive even when the new list lacks them.
    m_options = options;
    m_popup->setData(DropDownPopupData{m_options});
    if (m_autoFitTextWidth) {
        fitTextWidthToOptions();
    }
}

void DropDownCtrl::clear()
{
    // Cancelling comes first, while the committed option can still be shown. It queues an abort
    // event even when no popup was open.
    cancelSelection();
    setSelection(nullptr, false);
    m_options.clear();
    m_popup->setData(DropDownPopupData{});
    if (m_autoFitTextWidth) {
        fitTextWidthToOptions();
    }
}

void DropDownCtrl::showTitle(DropDownOption* option, bool caretAtEnd)
{
    wxTextCtrl* field = m_textCtrl->getTextCtrl();
    // Through the control, so that its tool tip follows the title: a tip left with the title
    // before would name the previous choice.
    m_textCtrl->changeValue(option != nullptr ? option->getTitle() : wxString());
    if (caretAtEnd) {
        field->SetInsertionPointEnd();
    } else {
        field->SetInsertionPoint(0);
        // Scrolls a title longer than the field back to its beginning.
        field->ShowPosition(0);
    }
}

void DropDownCtrl::setSelection(DropDownOption* option, bool notify)
{
    // A commit ends the soft selection. There is no comparison with the former choice, so
    // committing the same option again notifies the parent again.
    m_pendingOption = nullptr;
    m_selectedOption = option;
    showTitle(option, false);
    if (option != nullptr && notify) {
        notifySelected();
    }
}

void DropDownCtrl::commitSelection(DropDownOption* option)
{
    setSelection(option, true);
}

void DropDownCtrl::sendToParent(wxCommandEvent& event, bool queued)
{
    event.SetEventObject(this);
    wxWindow* parent = GetParent();
    if (parent == nullptr) {
        return;
    }
    if (queued) {
        // The queue stores a clone, so the caller's local event may go out of scope. The parent
        // handles it later, after the cancellation has finished; ProcessEvent below runs the
        // handler before it returns.
        parent->GetEventHandler()->AddPendingEvent(event);
    } else {
        parent->GetEventHandler()->ProcessEvent(event);
    }
}

void DropDownCtrl::notifySelected()
{
    wxCommandEvent event(wxEVT_TEXT, GetId());
    if (m_selectedOption != nullptr) {
        event.SetString(m_selectedOption->getTitle());
    }
    sendToParent(event, false);
}

// The popup's own cancellation comes back through `onCancelledPopup`; the flag keeps that from
// queueing a second abort.
void DropDownCtrl::cancelSelection()
{
    if (m_cancelling) {
        return;
    }
    m_cancelling = true;
    wxCommandEvent event(ABORT_DD_SELECTION, GetId());
    sendToParent(event, true);
    // When the popup's own cancellation led here it is already marked as cancelled and must not be
    // cancelled again.
    if (isPopupShown() && !m_popup->isCancelled()) {
        m_popup->cancel();
    }
    revertSelection();
    m_typeAhead.reset();
    m_cancelling = false;
}

void DropDownCtrl::revertSelection()
{
    m_pendingOption = nullptr;
    showTitle(m_selectedOption, true);
}

bool DropDownCtrl::isPopupShown() const
{
    return m_popup != nullptr && m_popup->IsShown();
}

void DropDownCtrl::showPopup()
{
    if (!isPopupShown()) {
        m_popup->open();
    }
}

void DropDownCtrl::closePopupWithOk()
{
    if (isPopupShown() && !m_popup->isOk()) {
        m_popup->ok();
    }
    // Reset even if the popup was already closed, so the next character starts a new search text.
    m_typeAhead.reset();
}

bool DropDownCtrl::Show(bool show)
{
    // The popup is cancelled before the control disappears, so it does not stay open without its
    // field.
    if (!show && isPopupShown() && !m_popup->isCancelled()) {
        m_popup->cancel();
    }
    return wxPanel::Show(show);
}

bool DropDownCtrl::Enable(bool enable)
{
    m_textCtrl->Enable(enable);
    return wxPanel::Enable(enable);
}

wxString DropDownCtrl::GetValue() const
{
    return m_textCtrl->GetValue();
}

void DropDownCtrl::selectMostMatchingElement()
{
    // An empty text is the beginning of any title and would match the first option.
    if (getTypedText().empty()) {
        return;
    }
    showPopup();
    // Without a match the popup keeps its current entry, and the typed text is kept as well.
    if (DropDownOption* match = DropDownTypeAhead::findMatch(m_options, getTypedText())) {
        m_popup->setSelectedOption(match, false, false, true);
    }
}

SlotResult DropDownCtrl::onSoftSelectedOption(DropDownPopupActionSlotData)
{
    // The committed option is not touched, which is what lets a cancellation bring its title back.
    // The parent is not told.
    m_pendingOption = m_popup->getSelectedOption();
    showTitle(m_pendingOption, false);
    return SlotResult::NEXT_SLOT;
}

SlotResult DropDownCtrl::onHardSelectedOption(DropDownPopupActionSlotData)
{
    // Committing comes before closing, so the parent's handler has already run when the popup is
    // told to close with OK.
    commitSelection(m_popup->getSelectedOption());
    closePopupWithOk();
    return SlotResult::NEXT_SLOT;
}

SlotResult DropDownCtrl::onCancelledPopup(Q7DialogActionSlotData)
{
    cancelSelection();
    return SlotResult::NEXT_SLOT;
}

void DropDownCtrl::onCharHook(wxKeyEvent& event)
{
    if (!handleKey(event)) {
        // wx takes a hook event that is not skipped as consumed, and the key would then go no
        // further.
        event.Skip();
    }
}

bool DropDownCtrl::handleKey(const wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code == WXK_TAB) {
        if (isPopupShown()) {
            m_popup->cancel();
        }
        // Tab is passed on even after closing the popup, so that it can still move the focus.
        return false;
    }
    if (isReturn(code)) {
        if (!isPopupShown()) {
            // Ids are compared, not pointers, so another object with the same id counts as no
            // change. With A committed and B reached by keys, Return commits B; after moving back
            // to A, Return just cancels, and the parent gets an abort but no text event.
            showPopup();
        } else if (m_pendingOption == nullptr ||
                   (m_selectedOption != nullptr &&
                    m_pendingOption->getId() == m_selectedOption->getId())) {
            m_popup->cancel();
        } else {
            commitSelection(m_pendingOption);
            closePopupWithOk();
        }
        return true;
    }
    if (code == WXK_ESCAPE) {
        if (!isPopupShown()) {
            // With no popup open, Escape is left to the surrounding window.
            return false;
        }
        cancelSelection();
        return true;
    }
    if (code == WXK_UP || code == WXK_DOWN || code == WXK_NUMPAD_UP || code == WXK_NUMPAD_DOWN) {
        // Opening and moving happen in the same key press, so the first arrow on a closed list
        // already moves the selection.
        showPopup();
        m_popup->selectNext(code == WXK_DOWN || code == WXK_NUMPAD_DOWN);
        return true;
    }
    const wxChar character = event.GetUnicodeKey();
    // Shortcuts with these modifiers pass through. Shift is not among them, so capital letters can
    // be typed.
    const bool modified = event.ControlDown() || event.AltDown() || event.RawControlDown();
    if (character != WXK_NONE && character >= WXK_SPACE && !modified) {
        showPopup();
        m_typeAhead.type(character, keyClock()());
        selectMostMatchingElement();
        return true;
    }
    return false;
}

// Sizes.

void DropDownCtrl::setHeightBase(const BaseSize<int>& height)
{
    m_heightBase = height;
    // The values are updated behind the existing pointers, which stay valid.
    ScalingSizes<int>::updateScalableSize(m_buttonWidth, height);
    ScalingSizes<int>::updateScalableSize(m_height, height);
    m_textCtrl->setVerticalBorderBase(BaseSize<int>(0));
    updateSizes();
}

void DropDownCtrl::updateSizes()
{
    // The button does not exist before createComponents.
    if (m_button == nullptr) {
        return;
    }
    m_button->SetSize(*m_buttonWidth, -1);
    m_button->SetMinSize(wxSize(*m_buttonWidth, -1));
    // wx caches the best size; without this, DoGetBestSize would not be asked again.
    InvalidateBestSize();
}

wxSize DropDownCtrl::DoGetBestSize() const
{
    if (m_textCtrl == nullptr) {
        return wxSize(*m_buttonWidth, *m_height);
    }
    // A wrapped title makes the control as high as its lines.
    const wxSize field = m_textCtrl->GetBestSize();
    // With a button width and least height of 24, a field of 120 by 18 gives 144 by 24, and one of
    // 120 by 40 gives 144 by 40.
    return wxSize(field.x + *m_buttonWidth, std::max(*m_height, field.y));
}

void DropDownCtrl::setPaddingLeftBase(const BaseSize<int>& padding)
{
    m_textCtrl->setPaddingLeftBase(padding);
    m_popup->setOptionPaddingLeftRightBase(padding + BaseSize<int>(1));
}

void DropDownCtrl::setButtonImageSizeBase(const BaseSize<wxSize>& size)
{
    m_button->setImageSize(size);
}

void DropDownCtrl::setBorder(bool border)
{
    m_textCtrl->setBorder(border ? FIELD_BORDER_SIDES : 0);
}

void DropDownCtrl::setFont(const FontName& font)
{
    m_textCtrl->setFont(font);
}

// Widths.

int DropDownCtrl::textWidth(const wxString& text) const
{
    // Measures with the font the native field has now, so the font should be set before widths are
    // asked for.
    wxClientDC dc(m_textCtrl->getTextCtrl());
    dc.SetFont(m_textCtrl->getTextCtrl()->GetFont());
    return dc.GetTextExtent(text).x;
}

void DropDownCtrl::setAutoFitTextWidth(bool autoFit)
{
    m_autoFitTextWidth = autoFit;
    // Switching the fitting off leaves the last minimum width in place.
    if (autoFit) {
        fitTextWidthToOptions();
    }
}

void DropDownCtrl::fitTextWidthToOptions()
{
    const int width = getWidestOptionTextWidth() + ScalingSizes<int>::scale(BaseSize<int>(8));
    m_textCtrl->getTextCtrl()->SetMinSize(wxSize(width, -1));
    InvalidateBestSize();
    // The parent has to lay out again, as the new minimum width may move the control's neighbours.
    if (GetParent() != nullptr) {
        GetParent()->Layout();
    }
}

// Fills lines greedily, word by word. With a width of 100, a blank of 4 and words of 40, 50 and
// 30, the first two make 94 and the third would reach 128, so the result is 2. A word wider than
// the field still counts as one line, and an empty title gives 1.
int DropDownCtrl::titleLines(const wxString& title, int width) const
{
    int lines = 1;
    int line = 0;
    const int blank = textWidth(" ");
    for (const wxString& word : wxSplit(title, ' ', '\0')) {
        const int extent = textWidth(word);
        if (line > 0 && line + blank + extent > width) {
            ++lines;
            line = extent;
        } else {
            line += (line > 0 ? blank : 0) + extent;
        }
    }
    return lines;
}

// Searches by halving for the smallest text width that needs at most the given number of lines,
// which works because a wider field never needs more lines. The upper bound is the whole label on
// one line, so `lines` must be at least 1. For words of 40, 50 and 30 with a blank of 4 and two
// lines, the result is 84, since the last two words together need 50 + 4 + 30. The room beside the
// text and the wrap margin are then added.
int DropDownCtrl::getWidthToFitLabelInLines(const wxString& label, int lines) const
{
    const int whole = getWidthToFitLabel(label);
    const int besideText = whole - textWidth(label);
    int low = 1;
    int high = whole - besideText;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (titleLines(label, middle) <= lines) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return high + besideText + wrapMargin();
}

int DropDownCtrl::wrapMargin() const
{
    // The native field wraps a little before the room the paddings leave it.
    return ScalingSizes<int>::scale(BaseSize<int>(4));
}

void DropDownCtrl::fitTitleToWidth(int width)
{
    if (!m_wrapsTitle || m_textCtrl == nullptr) {
        return;
    }
    const wxString title = GetValue();
    // Subtracting the title's own width leaves the fixed part: the scaled 12 and the button.
    const int besideText = getWidthToFitLabel(title) - textWidth(title);
    // The lines the native field shows at this width: it holds a line as long as the room the
    // paddings leave (the margin kept in the widths offered above is slack, not room it lacks),
    // so a title counted one line longer would stand over an empty line.
    const int field = width - besideText;
    // A control too narrow for any text falls back to one line.
    setTitleLines(field > 0 ? titleLines(title, field) : 1);
}

void DropDownCtrl::setTitleLines(int lines)
{
    // An unchanged count does nothing, so repeated calls at the same width do not invalidate the
    // best size.
    if (lines != m_textCtrl->getLineCount()) {
        m_textCtrl->setLineCount(lines);
        InvalidateBestSize();
    }
}

int DropDownCtrl::getWidestOptionTextWidth() const
{
    // An empty list gives 0, which leaves the fitted field with just its scaled extra of 8.
    int widest = 0;
    for (const DropDownOption* option : m_options) {
        widest = std::max(widest, textWidth(option->getTitle()));
    }
    return widest;
}

int DropDownCtrl::getWidthToFitLabel(const wxString& label) const
{
    // At a scale of one, a label of 100 and a button of 24 give 136.
    return textWidth(label) + ScalingSizes<int>::scale(BaseSize<int>(12)) + *m_buttonWidth;
}

int DropDownCtrl::getWidthToFitSelectedLabel() const
{
    // Measures what the field shows, so a soft-selected title counts here before it is committed.
    return getWidthToFitLabel(GetValue());
}
