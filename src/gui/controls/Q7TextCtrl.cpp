/*
 * Wraps a native text field in a panel and turns its key, text and focus events into undo steps,
 * filtered typing and an Enter when an edit is left. Except for passwords, `onKey` snapshots the
 * old text, the native field changes, and `onInput` lets `completePendingStep` add the new text
 * and store the step. Global catchers run beside this path: key down from construction to
 * destruction, left click while a delayed focus is waiting, focus changes from an edit until Enter
 * or focus loss. Font and line count feed `updateSizes`, which sets the field's minimum height and
 * refreshes the tooltip.
 */
#include "gui/controls/Q7TextCtrl.h"

#include "gui/controls/Q7TextCtrlCommand.h"
#include "gui/fonts/Fonts.h"
#include "gui/scaling/ScalingSizerInfo.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"
#include "settings/HotkeyManager.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventManager.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/secretstore.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cctype>

namespace {

constexpr int FOCUS_DELAY_MS = 100;
// Starting space on all four sides of the native field, until the padding and border setters
// replace it.
const BaseSize<int> PADDING_BASE(4);

/// Whether the key, as typed without Control or Alt, inserts the character `code`: Tab, Enter
/// and the other control keys are never filtered, so that navigation and Enter keep working.
bool insertsCharacter(const wxKeyEvent& event, int code)
{
    // The upper bound leaves out special keys such as the arrows, whose wxWidgets codes start at
    // 300, and keeps `code` in the range that `std::isspace` and `std::ispunct` accept.
    return code >= 32 && code < 256 && !event.ControlDown() && !event.AltDown();
}

bool isUndoKey(const wxKeyEvent& event)
{
    HotkeyManager* hotkeys = HotkeyManager::getInstance();
    return hotkeys->isHotkeyEvent(event, KEYID_UNDO) || hotkeys->isHotkeyEvent(event, KEYID_UNDO2);
}

bool isRedoKey(const wxKeyEvent& event)
{
    HotkeyManager* hotkeys = HotkeyManager::getInstance();
    return hotkeys->isHotkeyEvent(event, KEYID_REDO) ||
           hotkeys->isHotkeyEvent(event, KEYID_REDO2) || hotkeys->isHotkeyEvent(event, KEYID_REDO3);
}

}  // namespace

Q7TextCtrl::Q7TextCtrl(wxWindow* parent, int id, const wxString& value, long style)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      PPISupport(this, new Styles()), m_commands(-1), m_focusTimer(this, wxID_ANY)
{
    m_textCtrl = new wxTextCtrl(this, GetId(), wxString(), wxDefaultPosition, wxDefaultSize, style,
                                wxDefaultValidator, "text");
    m_textCtrl->SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Must come before the handlers are bound: `SetValue` sends a `wxEVT_TEXT`, which `onInput`
    // would take for an edit by the user.
    m_textCtrl->SetValue(value);

    updateColours();
    layoutControl();

    Bind(wxEVT_TIMER, &Q7TextCtrl::onTimer, this);
    m_textCtrl->Bind(wxEVT_TEXT, &Q7TextCtrl::onInput, this);
    if (m_textCtrl->HasFlag(wxTE_PROCESS_ENTER)) {
        // Only such a field sends Enter.
        m_textCtrl->Bind(wxEVT_TEXT_ENTER, &Q7TextCtrl::onInput, this);
    }
    m_textCtrl->Bind(wxEVT_KEY_DOWN, &Q7TextCtrl::onKey, this);
    m_textCtrl->Bind(wxEVT_KEY_UP, &Q7TextCtrl::onKeyUp, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &Q7TextCtrl::onSysColourChanged, this);
    GlobalEventManager::registerCatcher(this, wxEVT_KEY_DOWN, false);

    updateAutoToolTip();
}

Q7TextCtrl::~Q7TextCtrl()
{
    // The native field outlives this object by a little (the panel destroys its children
    // later): nothing it sends may reach this object any more.
    m_textCtrl->Unbind(wxEVT_TEXT, &Q7TextCtrl::onInput, this);
    if (m_textCtrl->HasFlag(wxTE_PROCESS_ENTER)) {
        m_textCtrl->Unbind(wxEVT_TEXT_ENTER, &Q7TextCtrl::onInput, this);
    }
    m_textCtrl->Unbind(wxEVT_KEY_DOWN, &Q7TextCtrl::onKey, this);
    m_textCtrl->Unbind(wxEVT_KEY_UP, &Q7TextCtrl::onKeyUp, this);
    Fonts::getInstance()->removeWindow(m_textCtrl);
    GlobalEventManager::deregisterCatcher(this);
    m_focusTimer.Stop();
    // Points into the history, so it is dropped before `ClearCommands` deletes the commands.
    m_keyPressStep = nullptr;
    m_pendingCommand.reset();
    m_commands.ClearCommands();
}

Q7TextCtrl* Q7TextCtrl::getOwnerOf(wxWindow* window)
{
    if (dynamic_cast<wxTextCtrl*>(window) == nullptr) {
        return nullptr;
    }
    auto* owner = dynamic_cast<Q7TextCtrl*>(window->GetParent());
    // The panel may have other text fields as children; only its own native field counts.
    return owner != nullptr && owner->getTextCtrl() == window ? owner : nullptr;
}

void Q7TextCtrl::layoutControl()
{
    setFont(FONT_33);
    // A base of 0 sets no lower bound on the best height until `setHeightBase` replaces it.
    m_heightCell = addScalableSize(BaseSize<int>(0));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    m_leftSpacer = addScalableSpacer(sizer, PADDING_BASE);
    m_textItem = sizer->Add(m_textCtrl, 1, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 0);
    addScalableBorderItem(m_textItem, PADDING_BASE);
    m_rightSpacer = addScalableSpacer(sizer, PADDING_BASE);
    SetSizer(sizer);
    updatePPI();
}

// Counts below 1 become 1, and an unchanged count costs no new layout.
void Q7TextCtrl::setLineCount(int lines)
{
    lines = std::max(1, lines);
    if (lines != m_lines) {
        m_lines = lines;
        updateSizes();
    }
}

// Derives the minimum height from the font, or from the character height when the font gives none,
// plus 2 pixels. With a font height of 16 and a character height of 19, one line gives 16 + 2 = 18
// and three lines give 3 * 19 + 2 = 59. The width of -1 sets no minimum.
void Q7TextCtrl::updateSizes()
{
    int height = 0;
    if (const wxFont* font = Fonts::getFont(m_font)) {
        height = font->GetPixelSize().GetHeight();
    }
    if (height <= 0) {
        height = m_textCtrl->GetCharHeight();
    }
    if (m_lines > 1) {
        // The lines of a multi-line field stand as far apart as the font's ascent and
        // descent, more than its size.
        height = m_lines * std::max(height, m_textCtrl->GetCharHeight());
    }
    m_textCtrl->SetMinSize(wxSize(-1, height + 2));
    Layout();
    Refresh();
    updateAutoToolTip();
}

void Q7TextCtrl::updateColours()
{
    // Alpha 0 makes the native field's background transparent, so that the panel's colour set
    // below shows through.
    m_textCtrl->SetBackgroundColour(wxColour(255, 255, 255, 0));
    if (wxSystemSettings::GetAppearance().IsDark()) {
        SetBackgroundColour(TEXTCTRL_BG_DARK_CLR);
        m_borderColour = TEXTCTRL_BORDER_DARK_CLR;
    } else {
        SetBackgroundColour(TEXTCTRL_BG_CLR);
        m_borderColour = TEXTCTRL_BORDER_CLR;
        m_textCtrl->Refresh();
    }
}

void Q7TextCtrl::onSysColourChanged(wxSysColourChangedEvent& event)
{
    updateColours();
    event.Skip();
}

void Q7TextCtrl::changeFieldText(wxTextCtrl* field, const wxString& text)
{
    if (field->GetValue() != text) {
        field->ChangeValue(text);
    }
}

void Q7TextCtrl::setValue(const wxString& value)
{
    m_textCtrl->SetValue(value);
}

// `ChangeValue` sends no event, so `onInput` does not run and the tooltip has to be updated here.
void Q7TextCtrl::changeValue(const wxString& value)
{
    changeFieldText(m_textCtrl, value);
    updateAutoToolTip();
}

wxString Q7TextCtrl::GetValue() const
{
    return m_textCtrl->GetValue();
}

void Q7TextCtrl::clear()
{
    m_textCtrl->Clear();
}

bool Q7TextCtrl::isEmpty() const
{
    return m_textCtrl->GetLastPosition() <= 0;
}

bool Q7TextCtrl::isPassword() const
{
    return m_textCtrl->HasFlag(wxTE_PASSWORD);
}

void Q7TextCtrl::selectAll()
{
    m_textCtrl->SelectAll();
}

void Q7TextCtrl::setFocus(bool selectAll)
{
    // `IsEnabled` asks the overridden `IsThisEnabled` and the parents, so a field made read-only
    // by `Enable(false)` does not take the focus here.
    if (!IsEnabled()) {
        return;
    }
    m_textCtrl->SetFocus();
    if (selectAll) {
        m_textCtrl->SelectAll();
    } else {
        m_textCtrl->SetSelection(0, 0);
    }
}

void Q7TextCtrl::SetFocus()
{
    setDelayedFocus(true);
}

void Q7TextCtrl::setDelayedFocus(bool selectAll)
{
    m_selectAllOnFocus = selectAll;
    // A running timer is not restarted: with requests at 0 and 60 ms the focus still comes at 100
    // ms, using the `selectAll` of the second.
    if (!m_focusTimer.IsRunning()) {
        m_focusTimer.StartOnce(FOCUS_DELAY_MS);
        // A click elsewhere before the delay ends puts the focus where the user wants it: the
        // field must not take it back from there.
        GlobalEventManager::registerCatcher(this, wxEVT_LEFT_DOWN, false);
    }
}

// The wait is over, so clicks no longer matter. Without `m_selectAllOnFocus` the selection stays
// as the toolkit leaves it, whereas `setFocus(false)` moves the cursor to the start.
void Q7TextCtrl::onTimer(wxTimerEvent&)
{
    GlobalEventManager::deregisterCatcher(this, wxEVT_LEFT_DOWN);
    m_textCtrl->SetFocus();
    if (m_selectAllOnFocus) {
        m_textCtrl->SelectAll();
        m_selectAllOnFocus = false;
    }
}

void Q7TextCtrl::undo()
{
    // Ends the current key press's step; otherwise a later change without a key press would
    // overwrite the new text of a step that has just been undone.
    m_keyPressStep = nullptr;
    if (m_commands.CanUndo()) {
        m_commands.Undo();
    }
}

void Q7TextCtrl::redo()
{
    m_keyPressStep = nullptr;
    if (m_commands.CanRedo()) {
        m_commands.Redo();
    }
}

void Q7TextCtrl::clearCommands()
{
    // The pointer refers to a command that the history owns and is about to delete.
    m_keyPressStep = nullptr;
    m_commands.ClearCommands();
}

// A text of "abc" becomes "***" and then empty. Both changes go through `changeFieldText`, so
// `onInput` sees neither and no edit or undo step arises.
void Q7TextCtrl::wipe()
{
    wxString text = m_textCtrl->GetValue();
    changeFieldText(m_textCtrl, wxString('*', text.length()));
    changeFieldText(m_textCtrl, wxString());
    wxSecretValue::WipeString(text);
}

void Q7TextCtrl::reset()
{
    wipe();
    // The pending command holds the text from before the last key press, so clearing the stored
    // history alone would leave that copy behind.
    m_pendingCommand.reset();
    clearCommands();
}

// The base class is not called, so for the toolkit the panel and field stay enabled and only
// editing is blocked. The Enter from `onFocusLost` still arrives although `m_enabled` is already
// false, because it is queued on the panel and does not pass the native field's `onInput`.
bool Q7TextCtrl::Enable(bool enable)
{
    if (enable) {
        m_enabled = true;
        m_textCtrl->SetEditable(true);
    } else {
        m_enabled = false;
        onFocusLost();
        m_textCtrl->SetEditable(false);
    }
    return true;
}

void Q7TextCtrl::setFont(const FontName& font)
{
    // Kept because `updateSizes` and `updateAutoToolTip` look the font up by this name to measure
    // with it.
    m_font = font;
    if (Fonts::getInstance()->getFontBase(font).getBaseSize().isStyled()) {
        enableElementStyleAutoUpdate(false);
    }
    Fonts::getInstance()->addWindow(m_textCtrl, font);
}

void Q7TextCtrl::setBorder(int sides)
{
    m_borderSides = sides;
    // The paint handler is bound once, at the first border, and stays bound when the sides go back
    // to 0; the flag prevents a second binding.
    if (sides != 0 && !m_paintBound) {
        m_paintBound = true;
        Bind(wxEVT_PAINT, &Q7TextCtrl::onPaint, this);
    }
    Refresh();
}

void Q7TextCtrl::setHeightBase(const BaseSize<int>& height)
{
    updateScalableSize(m_heightCell, height);
    updatePPI();
}

void Q7TextCtrl::setVerticalBorderBase(const BaseSize<int>& border)
{
    if (m_textItem == nullptr) {
        return;
    }
    // The new base goes into the item's scaling info for later rescaling, while `SetBorder` below
    // applies the size scaled for now.
    if (auto* info = dynamic_cast<ScalingSizerInfo*>(m_textItem->GetUserData())) {
        info->setSize(border);
    }
    m_textItem->SetBorder(ScalingSizes<int>::scale(border));
    Layout();
}

void Q7TextCtrl::setPaddingLeftRightBase(const BaseSize<int>& padding)
{
    setPaddingLeftBase(padding);
    setPaddingRightBase(padding);
}

void Q7TextCtrl::setPaddingLeftBase(const BaseSize<int>& padding)
{
    updateScalableSpacer(m_leftSpacer, padding);
    Layout();
}

void Q7TextCtrl::setPaddingRightBase(const BaseSize<int>& padding)
{
    updateScalableSpacer(m_rightSpacer, padding);
    Layout();
}

void Q7TextCtrl::SetToolTip(const wxString& tip)
{
    // Cleared so that `updateAutoToolTip`, which runs after text and size changes, returns at once
    // and leaves the fixed tip alone.
    m_autoToolTip = false;
    m_textCtrl->SetToolTip(tip);
}

bool Q7TextCtrl::AcceptsFocus() const
{
    return m_textCtrl->IsEditable() && wxPanel::AcceptsFocus();
}

wxSize Q7TextCtrl::DoGetBestSize() const
{
    wxSize best = wxPanel::DoGetBestSize();
    // The cell is null until `layoutControl` has run. After that, a cell of 30 raises a best
    // height of 22 to 30 and leaves one of 36 as it is.
    if (m_heightCell != nullptr && best.y < *m_heightCell) {
        best.y = *m_heightCell;
    }
    return best;
}

void Q7TextCtrl::onPaint(wxPaintEvent&)
{
    // A paint handler has to create a `wxPaintDC` even if it draws nothing, or the window may stay
    // marked as needing a repaint.
    wxPaintDC dc(this);
    const wxRect rect(0, 0, GetSize().x, GetSize().y);
    const wxColour background = GetBackgroundColour();
    // Scaled displays draw through a graphics context; if none can be created, the plain device
    // context below does the work.
    if (GetContentScaleFactor() > 1.0) {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        if (gc) {
            GuiUtils::drawBorderedRectangle(*gc, rect, background, m_borderSides, m_borderColour,
                                            1);
            return;
        }
    }
    GuiUtils::drawBorderedRectangle(dc, rect, background, m_borderSides, m_borderColour, 1);
}

// Finishes the snapshot taken by `onKey`. Typing "b" after "a" gives a step from "a" to "ab",
// stored at the first change; further changes before the next key event only update its new text.
// A change with neither a pending command nor a current step is not recorded.
void Q7TextCtrl::completePendingStep()
{
    if (!m_pendingCommand) {
        // A second change of the same key press (GTK replaces a selection in two changes).
        if (m_keyPressStep != nullptr) {
            m_keyPressStep->setNewText(m_textCtrl->GetValue());
            m_keyPressStep->setNewPosition(m_textCtrl->GetInsertionPoint());
        }
        return;
    }
    if (isPassword()) {
        m_pendingCommand.reset();
        return;
    }
    m_pendingCommand->setNewText(m_textCtrl->GetValue());
    m_pendingCommand->setNewPosition(m_textCtrl->GetInsertionPoint());
    // Taken before `release` hands ownership to the history. From here on the pointer does not own
    // the step, so whatever may delete stored commands must reset it first.
    m_keyPressStep = m_pendingCommand.get();
    // Stored, not submitted: the field shows the new text already.
    m_commands.Store(m_pendingCommand.release());
}

void Q7TextCtrl::onInput(wxCommandEvent& event)
{
    // Returning without `Skip` ends the event here, so parent windows do not see it either.
    if (!m_enabled) {
        return;
    }
    if (event.GetEventType() == wxEVT_TEXT) {
        GlobalEventManager::registerCatcher(this, wxEVT_SET_FOCUS, false);
        m_edited = true;
        completePendingStep();
    } else if (event.GetEventType() == wxEVT_TEXT_ENTER) {
        // Enter closes the edit, so leaving the field afterwards does not send a second one.
        GlobalEventManager::deregisterCatcher(this, wxEVT_SET_FOCUS);
        m_edited = false;
    }
    event.Skip();
    updateAutoToolTip();
}

void Q7TextCtrl::onKey(wxKeyEvent& event)
{
    // A new key press starts a new step. The snapshot below has to be taken now, while the field
    // still shows the text from before the key.
    m_keyPressStep = nullptr;
    // A password field keeps no copy of its text.
    if (isPassword()) {
        m_pendingCommand.reset();
    } else {
        m_pendingCommand = std::make_unique<Q7TextCtrlCommand>(this, m_textCtrl->GetValue(),
                                                               m_textCtrl->GetInsertionPoint());
    }
    const int code = event.GetKeyCode();
    // Without `Skip` the key never reaches the native field: with white space disallowed, a space
    // (code 32) is dropped here.
    if (!m_allowWhiteSpace && insertsCharacter(event, code) && std::isspace(code)) {
        return;
    }
    if (!m_allowPunct && insertsCharacter(event, code) && std::ispunct(code)) {
        return;
    }
    // Collects number pad digits typed with Alt alone until `onKeyUp` sees Alt released; another
    // key pressed with Alt discards them.
    if (event.GetModifiers() == wxMOD_ALT) {
        if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) {
            m_numpadKeys.push_back(code);
            return;
        }
        m_numpadKeys.clear();
    }
    event.Skip();
}

void Q7TextCtrl::onKeyUp(wxKeyEvent& event)
{
    m_keyPressStep = nullptr;
    // A combination needs at least two digits; with fewer, the release of Alt is passed on like
    // that of other keys.
    if (event.GetKeyCode() == WXK_ALT && m_numpadKeys.size() >= 2) {
        // The digits form a character code; this platform inserts no character for it.
        (void)GuiUtils::createKeyCodeOfNumpadCombination(m_numpadKeys);
        m_numpadKeys.clear();
        return;
    }
    event.Skip();
}

// Returning true lets the event continue, false consumes it. Undo is tested before redo, so a key
// bound to both undoes.
bool Q7TextCtrl::handleEvent(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_KEY_DOWN) {
        // Each control's catcher sees every key press handed out, so only the one whose native
        // field has the focus may act on it.
        if (wxWindow::FindFocus() != m_textCtrl) {
            return true;
        }
        const auto& key = static_cast<const wxKeyEvent&>(event);
        if (isUndoKey(key)) {
            undo();
            return false;
        }
        if (isRedoKey(key)) {
            redo();
            return false;
        }
        return true;
    }
    if (event.GetEventType() == wxEVT_LEFT_DOWN) {
        // A click inside this control leaves the delayed focus running; one outside cancels it
        // along with its catcher.
        if (!GuiUtils::isChildOf(this, dynamic_cast<wxWindow*>(event.GetEventObject()))) {
            m_focusTimer.Stop();
            m_selectAllOnFocus = false;
            GlobalEventManager::deregisterCatcher(this, wxEVT_LEFT_DOWN);
        }
        return true;
    }
    if (event.GetEventType() == wxEVT_SET_FOCUS) {
        wxWindow* focused = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (focused == nullptr) {
            focused = wxWindow::FindFocus();
        }
        // Focus moving within the control, such as back to the native field, does not end the
        // edit.
        if (!GuiUtils::isChildOf(this, focused)) {
            onFocusLost();
        }
    }
    return true;
}

// The Enter is queued, so listeners run after the current focus handling. The event carries only
// the panel's id, not the text, which they have to read from the control. Clearing `m_edited`
// makes a second call without a new edit send nothing.
void Q7TextCtrl::onFocusLost()
{
    GlobalEventManager::deregisterCatcher(this, wxEVT_SET_FOCUS);
    if (m_textCtrl != nullptr && m_edited && m_enterOnFocusLost) {
        GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_TEXT_ENTER, GetId()));
    }
    m_edited = false;
}

void Q7TextCtrl::updateAutoToolTip()
{
    if (!m_autoToolTip) {
        return;
    }
    const wxString text = m_textCtrl->GetValue();
    bool wider = false;
    wxDC* dc = getSilentDc();
    const wxFont* font = Fonts::getFont(m_font);
    // A field that wraps its words shows the whole text on its lines.
    const bool wraps = m_textCtrl->HasFlag(wxTE_MULTILINE) && m_textCtrl->HasFlag(wxTE_WORDWRAP);
    if (!isPassword() && !wraps && dc != nullptr && font != nullptr && !text.empty()) {
        dc->SetFont(*font);
        // A text of 180 pixels in a field 150 wide gets a tooltip, one of exactly 150 does not.
        // The font is set first because the extent depends on it.
        wider = dc->GetTextExtent(text).x > m_textCtrl->GetSize().x;
    }
    if (wider) {
        m_textCtrl->SetToolTip(text);
    } else {
        m_textCtrl->UnsetToolTip();
    }
    Refresh();
}
