/*
 * Paints a button itself and turns mouse and key input into presses. A left press only registers
 * the button with GlobalEventManager; handleEvent then receives the release, even over another
 * window, and calls onPress if the pointer is on the enabled button. There the toggle state flips,
 * a wxEVT_BUTTON is queued for the parent and the observers are notified. Hover, focus, selection
 * and the disabled state are shared fields from which the determine methods derive colours, image
 * and opacity at each paint. Best size and painting both measure through getContentSize, so they
 * agree.
 */
#include "gui/controls/Q7Button.h"

#include "gui/controls/ControlInput.h"
#include "gui/controls/ToolBarButtonController.h"
#include "gui/fonts/Fonts.h"
#include "gui/images/Q7ImageResource.h"
#include "gui/painted/Geometry.h"
#include "gui/pgf/painted/theming/ButtonStyles.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"
#include "utils/GlobalEventManager.h"

#include <wx/dc.h>
#include <wx/panel.h>
#include <wx/tooltip.h>

#include <algorithm>

namespace {
/// The label without its emphasis marks, as it is measured.
wxString withoutMarks(const wxString& label)
{
    // "Save <em>all</em>" is measured as "Save all"; counting the marks would make the button too
    // wide.
    wxString plain = label;
    plain.Replace("<em>", wxEmptyString);
    plain.Replace("</em>", wxEmptyString);
    return plain;
}

/// The first valid colour of a state, else the plain one (which may be invalid).
wxColour firstValid(std::initializer_list<std::pair<bool, const wxColour*>> rules,
                    const wxColour& plain)
{
    // The order of the rules is their priority. A rule that applies but has an invalid colour is
    // passed over: a button both hovered and focused, with no hover colour, gets the focus colour.
    for (const auto& [applies, colour] : rules) {
        if (applies && colour->IsOk()) {
            return *colour;
        }
    }
    return plain;
}
}  // namespace

Q7Button::Q7Button(wxWindow* parent, int id, ButtonStyle style)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, 0, "panel"),
      PPISupport(this, new ButtonStyles(THEME_NONE)), wxDrawingSupport(this), CursorAwareness(this),
      m_buttonStyle(style), m_emphasisStyles(new Styles())
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    enableElementStyleAutoUpdate(false);
    Bind(wxEVT_SIZE, &Q7Button::onSize, this);
    Bind(wxEVT_LEFT_DOWN, &Q7Button::onClick, this);
    // The toolkit reports the second press of a double click as a double click only.
    Bind(wxEVT_LEFT_DCLICK, &Q7Button::onClick, this);
    Bind(wxEVT_CHAR_HOOK, &Q7Button::onCharHook, this);
    Bind(wxEVT_CHAR, &Q7Button::onChar, this);
    Bind(wxEVT_MOTION, &Q7Button::onMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &Q7Button::onEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &Q7Button::onLeave, this);
    Bind(wxEVT_SET_FOCUS, &Q7Button::onFocus, this);
    Bind(wxEVT_KILL_FOCUS, &Q7Button::onFocus, this);
}

Q7Button::~Q7Button()
{
    // Called without an event type, to end the motion and release registrations alike; one left
    // behind would refer to a destroyed button.
    GlobalEventManager::deregisterCatcher(this);
}

Q7Button* Q7Button::createColorButton(wxWindow* parent, int id, Theme theme)
{
    auto* button = new Q7Button(parent, id, ButtonStyle::COLOR);
    button->SetBackgroundStyle(wxBG_STYLE_PAINT);
    button->applyTheme(theme);
    button->updatePPI();
    return button;
}

Q7Button* Q7Button::createLabelButton(wxWindow* parent, int id, const wxString& label, Theme theme)
{
    auto* button = new Q7Button(parent, id, ButtonStyle::LABEL);
    button->SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The label comes before the theme here, so a font brought by the theme replaces FONT_3. In
    // createImageLabelButton the order is reversed and FONT_3 stays.
    button->setLabel(label, FONT_3, wxNullColour);
    button->applyTheme(theme);
    button->updatePPI();
    return button;
}

Q7Button* Q7Button::createLabelButton(wxWindow* parent, const wxString& label, Theme theme)
{
    return createLabelButton(parent, wxID_ANY, label, theme);
}

Q7Button* Q7Button::createImageButton(wxWindow* parent, int id, Q7ImageResource* image,
                                      const BaseSize<wxSize>& size)
{
    auto* button = new Q7Button(parent, id, ButtonStyle::IMAGE);
    button->SetBackgroundStyle(wxBG_STYLE_PAINT);
    button->applyTheme(THEME_IMAGE_BUTTON);
    button->m_standardImg = image;
    button->m_imageButton = true;
    button->setImageSize(size);
    // Has to follow applyTheme, or the theme's background could replace the parent's colour.
    button->adoptParentBackground();
    button->updatePPI();
    return button;
}

Q7Button* Q7Button::createImageLabelButton(wxWindow* parent, int id, const wxString& label,
                                           Theme theme, Q7ImageResource* image,
                                           const BaseSize<wxSize>& size)
{
    auto* button = new Q7Button(parent, id, ButtonStyle::IMAGE_LABEL);
    button->SetBackgroundStyle(wxBG_STYLE_PAINT);
    button->applyTheme(theme);
    button->m_standardImg = image;
    button->m_imageButton = true;
    button->setImageSize(size);
    button->setLabel(label, FONT_3, wxNullColour);
    button->adoptParentBackground();
    button->updatePPI();
    return button;
}

// The parent's colour is taken once. If the parent changes its background later, the button's
// style has to be set again, as FeedbackBanner::applySeverity does.
void Q7Button::adoptParentBackground()
{
    if (GetParent() != nullptr && GetParent()->GetBackgroundColour().IsOk()) {
        getStyles()->setBackgroundColor(GetParent()->GetBackgroundColour());
    }
}

void Q7Button::setLabel(const wxString& label, FontName font, const wxColour& colour)
{
    // This is the text that gets painted. The window label set below is separate: applyStateTexts
    // may later replace it with an accessibility text without changing what is drawn.
    m_label = label;
    getStyles()->setFont(font);
    SetLabel(label);
    if (colour.IsOk()) {
        getStyles()->setForegroundColor(colour);
    }
    // wxWidgets caches the best size, and updateSizes drops that cache only for buttons with
    // m_bestSizeAsMinSize. Without this call the others would be laid out with the old text's
    // width.
    InvalidateBestSize();
    updateSizes();
}

void Q7Button::setImageSize(const BaseSize<wxSize>& size)
{
    // The first call registers the size and keeps the pointer to the scaled value that
    // getImageSize reads; later calls update that entry instead of adding another.
    if (m_imageSize == nullptr) {
        m_imageSize = addScalableSize(size);
    } else {
        updateScalableSize(m_imageSize, size);
    }
}

void Q7Button::setImageOffset(const BaseSize<wxPoint>& offset)
{
    if (m_imageOffset == nullptr) {
        m_imageOffset = addScalableSize(offset);
    } else {
        updateScalableSize(m_imageOffset, offset);
    }
}

void Q7Button::setLabelCutting(CutDirection direction)
{
    m_labelCutting = direction;
    Refresh();
}

void Q7Button::applyStateTexts(bool selectedState)
{
    if (!m_toggleButton) {
        return;
    }
    const wxString& tip = selectedState ? m_toggledToolTip : m_toolTip;
    // An empty text leaves the current one in place: with only a normal tooltip set, a selected
    // button goes on showing it. The same holds for the label below.
    if (!tip.empty()) {
        SetToolTip(tip);
    }
    const wxString& text = selectedState ? m_toggledAccessibilityText : m_accessibilityText;
    if (!text.empty()) {
        SetLabel(text);
    }
}

void Q7Button::setSelected(bool selected)
{
    // Unlike onPress, this neither queues an event nor notifies observers, so code can set the
    // state without triggering the button's action.
    m_selected = selected;
    applyStateTexts(selected);
    Refresh();
}

void Q7Button::setToggleToolTips(const wxString& normal, const wxString& toggled)
{
    m_toolTip = normal;
    m_toggledToolTip = toggled;
    // Takes effect now only if m_toggleButton is already set; otherwise the texts are just stored
    // until the next state change or refresh.
    refreshToggleTooltips(m_selected);
}

void Q7Button::setToggleAccessibilityTexts(const wxString& normal, const wxString& toggled)
{
    m_accessibilityText = normal;
    m_toggledAccessibilityText = toggled;
    refreshAccessibilityTexts(m_selected);
}

void Q7Button::refreshToggleTooltips(bool selectedState)
{
    const wxString& tip = selectedState ? m_toggledToolTip : m_toolTip;
    if (m_toggleButton && !tip.empty()) {
        SetToolTip(tip);
    }
}

void Q7Button::refreshAccessibilityTexts(bool selectedState)
{
    const wxString& text = selectedState ? m_toggledAccessibilityText : m_accessibilityText;
    if (m_toggleButton && !text.empty()) {
        SetLabel(text);
    }
}

void Q7Button::setMouseMotionHover(bool enable)
{
    // With the hover registration handleEvent recomputes m_mouseOver from caught motion events, in
    // addition to the enter and leave events.
    m_mouseMotionHover = enable;
    if (enable) {
        GlobalEventManager::registerCatcher(this, wxEVT_MOTION, false);
    } else {
        GlobalEventManager::deregisterCatcher(this, wxEVT_MOTION);
    }
}

void Q7Button::setAcceptFromOutside(bool accept)
{
    // While this is on, the button stays registered for releases, so a mouse button pressed
    // elsewhere and let go over this one counts as a press.
    m_acceptFromOutside = accept;
    // Switched off, the button listens for releases again only after a press on it.
    if (accept) {
        GlobalEventManager::registerCatcher(this, wxEVT_LEFT_UP, true);
    } else {
        GlobalEventManager::deregisterCatcher(this, wxEVT_LEFT_UP);
    }
}

void Q7Button::enableIconWidthSync()
{
    ToolBarButtonController::getInstance()->addButton(this);
}

wxPoint Q7Button::getScaledImageOffset() const
{
    return m_imageOffset != nullptr ? *m_imageOffset : wxPoint(0, 0);
}

Q7ImageResource* Q7Button::determineImageResource() const
{
    if (m_toggleButton && m_selected && m_toggleImg != nullptr) {
        return m_toggleImg;
    }
    return m_standardImg;
}

wxFont* Q7Button::determineFont() const
{
    return Fonts::getFont(getStyles()->getFont());
}

// Two different drawings already tell the states apart, so determineImageOpacity keeps the normal
// opacity for a selected button. With the same drawing twice, or no toggle image, the opacity has
// to show the selection.
bool Q7Button::isSelectedDefinedByImage() const
{
    return m_standardImg != nullptr && m_toggleImg != nullptr &&
           m_standardImg->getSvg() != m_toggleImg->getSvg();
}

wxColour Q7Button::determineBackgroundColor() const
{
    // With this flag the parent's valid colour beats every state, even the disabled one. Otherwise
    // disabled excludes the rest, and hover comes before focus and focus before selection. The
    // result may be invalid, which draw handles.
    if (m_useParentClrAsInnerClr && GetParent() != nullptr &&
        GetParent()->GetBackgroundColour().IsOk()) {
        return GetParent()->GetBackgroundColour();
    }
    const Styles* styles = getStyles();
    if (isDisabled()) {
        return firstValid({{true, &styles->getBackgroundColorDisabled()}},
                          styles->getBackgroundColor());
    }
    return firstValid({{showsHover(), &styles->getBackgroundColorHovered()},
                       {m_hasFocus, &styles->getBackgroundColorFocused()},
                       {m_toggleButton && m_selected, &styles->getBackgroundColorSelected()}},
                      styles->getBackgroundColor());
}

wxColour Q7Button::determineBorderColor() const
{
    const Styles* styles = getStyles();
    if (isDisabled()) {
        return firstValid({{true, &styles->getBorderColorDisabled()}}, styles->getBorderColor());
    }
    // After a press has toggled the button, m_focusBorderSuppressed drops the focus rule, so the
    // border can show the new selection although the button still has the focus. Losing the focus
    // lifts the suppression.
    return firstValid({{showsHover(), &styles->getBorderColorHovered()},
                       {m_hasFocus && !m_focusBorderSuppressed, &styles->getBorderColorFocused()},
                       {m_toggleButton && m_selected, &styles->getBorderColorSelected()}},
                      styles->getBorderColor());
}

wxColour Q7Button::determineTextColor() const
{
    const Styles* styles = getStyles();
    if (isDisabled()) {
        return firstValid({{true, &styles->getForegroundColorDisabled()}},
                          styles->getForegroundColor());
    }
    return firstValid({{showsHover(), &styles->getForegroundColorHovered()},
                       {m_hasFocus, &styles->getForegroundColorFocused()},
                       {m_toggleButton && m_selected, &styles->getForegroundColorSelected()}},
                      styles->getForegroundColor());
}

int Q7Button::determineImageOpacity() const
{
    const Styles* styles = getStyles();
    if (isDisabled()) {
        return styles->getOpacityDisabled();
    }
    // An opacity has no invalid value to fall through on, as the colours do, so the first state
    // that applies decides.
    if (showsHover()) {
        return styles->getOpacityHovered();
    }
    if (m_hasFocus) {
        return styles->getOpacityFocused();
    }
    if (m_toggleButton && m_selected) {
        return isSelectedDefinedByImage() ? styles->getOpacity() : styles->getOpacitySelected();
    }
    return styles->getOpacity();
}

wxSize Q7Button::getLabelSize(wxDC* dc) const
{
    if (dc == nullptr) {
        return {0, 0};
    }
    if (wxFont* font = determineFont()) {
        dc->SetFont(*font);
    }
    return dc->GetTextExtent(withoutMarks(m_label));
}

wxSize Q7Button::getImageSize() const
{
    if (m_imageSize == nullptr || m_standardImg == nullptr) {
        return {0, 0};
    }
    // The size is that of the rendered bitmap, not the requested box. It is taken from the
    // standard image even when the toggle image is shown, so the layout does not move when the
    // state changes.
    const wxBitmap bitmap =
        m_standardImg->getBitmapWithAlpha(*m_imageSize, determineImageOpacity());
    return bitmap.IsOk() ? bitmap.GetSize() : wxSize(0, 0);
}

std::optional<wxSize> Q7Button::getContentSize(wxDC* dc) const
{
    // A label of 40 by 12 and an image of 16 by 16 with a space of 4 need 60 by 16 side by side
    // and 40 by 32 stacked. No value means that there is nothing to lay out: draw stops after the
    // background and DoGetBestSize counts zero.
    const int space = getStyles()->getScaledSpace();
    switch (m_buttonStyle) {
    case ButtonStyle::LABEL:
        return getLabelSize(dc);
    case ButtonStyle::IMAGE:
        return getImageSize();
    case ButtonStyle::IMAGE_LABEL: {
        const wxSize label = getLabelSize(dc);
        const wxSize image = getImageSize();
        if (m_labelToImage == wxLEFT || m_labelToImage == wxRIGHT) {
            return wxSize(label.x + space + image.x, std::max(label.y, image.y));
        }
        if (m_labelToImage == wxUP || m_labelToImage == wxDOWN) {
            return wxSize(std::max(label.x, image.x), image.y + space + label.y);
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

wxSize Q7Button::DoGetBestSize() const
{
    std::optional<wxSize> content;
    if (wxDC* dc = getSilentDc()) {
        content = getContentSize(dc);
    }
    const_cast<Q7Button*>(this)->deleteSilentDC();
    const wxSize size = content.value_or(wxSize(0, 0));
    const Styles* styles = getStyles();
    const int radius = styles->getScaledBorderRadius();
    // The radius counts twice in the width because draw insets the content by it on the left and
    // right, but not in the height. Content of 60 by 16 with paddings of 8 at the sides and 3
    // above and below and a radius of 4 gives 84 by 22; a larger width or height in the styles
    // wins.
    return {std::max(size.x + styles->getScaledPaddingLeft() + styles->getScaledPaddingRight() +
                         2 * radius,
                     styles->getWidth()),
            std::max(size.y + styles->getScaledPaddingTop() + styles->getScaledPaddingBottom(),
                     styles->getHeight())};
}

void Q7Button::updateSizes()
{
    if (m_bestSizeAsMinSize) {
        InvalidateBestSize();
        SetMinSize(DoGetBestSize());
    }
    Refresh();
}

void Q7Button::useApplyTheme(Theme theme)
{
    getStyles()->applyTheme(theme);
    SetCursor(getStyles()->getCursor());
}

wxString Q7Button::labelForWidth(wxDC& dc, int width) const
{
    // In draw only plain label buttons come through here; a label beside an image is painted
    // uncut.
    if (m_labelCutting == CutDirection::NONE) {
        return m_label;
    }
    wxSize size;
    return GuiUtils::cutStringToLength(dc, m_label, width, size,
                                       m_labelCutting == CutDirection::CUT_AT_START);
}

void Q7Button::drawLabel(const wxString& text, const wxPoint& position)
{
    wxDC* dc = getDc();
    const wxColour& emphasis = m_emphasisStyles->getForegroundColor();
    // The emphasis colour is passed on only if it is valid and differs from the text colour, so
    // the caller must have set the text foreground on the dc before.
    const wxColour colour =
        emphasis.IsOk() && emphasis != dc->GetTextForeground() ? emphasis : wxNullColour;
    const TokenInfo layout = tokenizeText(dc, text, 10000, 1);
    drawText(dc, layout, false, position, wxALIGN_LEFT, colour);
}

void Q7Button::drawImage(const wxPoint& position, const wxRect& buttonRect)
{
    drawBitmap(determineImageResource(), getImageSize(), determineImageOpacity(), position);
    drawBorder(buttonRect, determineBorderColor(), getStyles()->getBorderDirection(), 1);
}

void Q7Button::draw()
{
    wxDC* dc = getDc();
    const wxSize size = GetClientSize();
    if (dc == nullptr || size.x <= 0 || size.y <= 0) {
        return;
    }
    const wxRect rect(0, 0, size.x, size.y);
    const Styles* styles = getStyles();
    const wxWindow* parent = GetParent();
    const bool parentColour = parent != nullptr && parent->GetBackgroundColour().IsOk();
    wxColour background = determineBackgroundColor();
    // No state supplied a valid colour: the parent's makes the button blend into its surroundings.
    if (!background.IsOk() && parentColour) {
        background = parent->GetBackgroundColour();
    }
    const int radius = styles->getScaledBorderRadius();
    if (radius < 1) {
        if (background.IsOk()) {
            drawRectangle(rect, background);
        }
        // An image button gets its border from drawImage, on top of the image.
        if (!m_imageButton) {
            drawBorder(rect, determineBorderColor(), styles->getBorderDirection(), 1);
        }
    } else {
        if (parentColour) {
            // Shows in the corners outside the rounded shape.
            drawRectangle(rect, parent->GetBackgroundColour());
        }
        if (background.IsOk()) {
            drawRoundedRectangle(rect, background, radius);
        }
    }

    const std::optional<wxSize> content = getContentSize(dc);
    if (!content) {
        return;
    }
    // The same paddings and radius as in DoGetBestSize, so at its best size the content fits
    // exactly.
    const wxRect inner = geometry::createInnerRect(
        rect, styles->getScaledPaddingLeft() + radius, styles->getScaledPaddingTop(),
        styles->getScaledPaddingRight() + radius, styles->getScaledPaddingBottom());
    // Only the size is known at this point; alignRect moves the rectangle to its place within
    // inner.
    wxRect placed(wxPoint(0, 0), *content);
    const int alignment = styles->getContentAlignment();
    geometry::alignRect(inner, placed, static_cast<wxAlignment>(alignment));
    const int x = placed.x;
    const int y = placed.y;
    const int cw = placed.width;
    const int ch = placed.height;

    if (m_buttonStyle == ButtonStyle::IMAGE) {
        // The image offset applies to buttons without a label only.
        drawImage(wxPoint(x, y) + getScaledImageOffset(), rect);
        return;
    }
    if (wxFont* font = determineFont()) {
        dc->SetFont(*font);
    }
    const wxColour text = determineTextColor();
    dc->SetTextForeground(text.IsOk() ? text : *wxBLACK);
    if (m_buttonStyle == ButtonStyle::LABEL) {
        const int shift =
            (alignment & wxALIGN_CENTER_VERTICAL) != 0 ? ::scale(1, determineScale()) : 0;
        drawLabel(labelForWidth(*dc, inner.width), wxPoint(x, y + shift));
        return;
    }
    const wxSize image = getImageSize();
    const wxSize label = getLabelSize(dc);
    const int space = styles->getScaledSpace();
    const bool centredVertically = (alignment & wxALIGN_CENTER_VERTICAL) != 0;
    // m_labelToImage names the side of the image on which the label stands. With wxRIGHT, content
    // at x 10, an image 16 wide and a space of 4, the label starts at 30; a label 12 high in
    // content 16 high is moved down by 2.
    if (m_labelToImage == wxRIGHT && centredVertically) {
        drawImage(wxPoint(x, y + (ch - image.y) / 2), rect);
        drawLabel(m_label, wxPoint(x + image.x + space, y + (ch - label.y) / 2));
    } else if (m_labelToImage == wxLEFT && centredVertically) {
        drawLabel(m_label, wxPoint(x, y + (ch - label.y) / 2));
        drawImage(wxPoint(x + label.x + space, y + (ch - image.y) / 2), rect);
    } else if (m_labelToImage == wxDOWN && (alignment & wxALIGN_CENTER_HORIZONTAL) != 0) {
        drawImage(wxPoint(x + (cw - image.x) / 2, y), rect);
        GuiUtils::drawText(*dc, m_label, x + (cw - label.x) / 2, y + image.y + space);
    }
}

bool Q7Button::isOnButton(const wxMouseEvent& event) const
{
    // Compared in screen coordinates, because a caught release may carry a position relative to
    // another window.
    const wxPoint screen = controlinput::screenPosition(event);
    return IsShownOnScreen() && GetScreenRect().Contains(screen);
}

void Q7Button::onClick(wxMouseEvent&)
{
    // The press only arms the button. With m_acceptFromOutside the release registration already
    // stands, so none is added.
    if (!m_acceptFromOutside) {
        GlobalEventManager::registerCatcher(this, wxEVT_LEFT_UP, true);
    }
}

bool Q7Button::handleEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_UP) {
        // The registration ends wherever the release happens, so letting go outside the button
        // cancels the press. It also ends before onPress, whose observers can run arbitrary code.
        if (!m_acceptFromOutside) {
            // Only the press registration ends; a motion hover stays registered.
            GlobalEventManager::deregisterCatcher(this, wxEVT_LEFT_UP);
        }
        if (isOnButton(static_cast<wxMouseEvent&>(event)) && IsEnabled()) {
            onPress();
        }
    } else if (type == wxEVT_MOTION && m_mouseMotionHover) {
        // Motion of other windows arrives here too, so the current pointer position is used
        // instead of the event's, and a repaint follows only when the hover state changes.
        const bool inside = GetScreenRect().Contains(wxGetMousePosition());
        if (inside != m_mouseOver) {
            m_mouseOver = inside;
            Refresh();
        }
    }
    return true;
}

void Q7Button::onPress()
{
    // With m_manualSelect a press leaves the state alone, and the owner changes it through
    // setSelected.
    if (m_toggleButton && !m_manualSelect) {
        m_selectedBeforePress = m_selected;
        m_selected = !m_selected;
        m_focusBorderSuppressed = true;
        applyStateTexts(m_selected);
    }
    if (GetParent() != nullptr) {
        wxCommandEvent pressed(wxEVT_BUTTON, GetId());
        pressed.SetEventObject(this);
        // Queued, so the parent handles it only after control returns to the event loop. The
        // observers notified below run first, and they already see the flipped state.
        GetParent()->GetEventHandler()->AddPendingEvent(pressed);
    }
    // An observer must not delete the button directly, since Refresh still runs on it afterwards.
    notifyQ7ButtonAction(Q7ButtonAction::PRESSED);
    Refresh();
}

void Q7Button::onCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Any modifier rules the press out, so Shift+Enter does nothing here. The key is passed on in
    // either case.
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE) &&
        event.GetModifiers() == wxMOD_NONE) {
        onPress();
    }
    event.Skip();
}

void Q7Button::onChar(wxKeyEvent& event)
{
    if (!controlinput::navigateOnTab(*this, event)) {
        event.Skip();
    }
}

void Q7Button::onMotion(wxMouseEvent& event)
{
    Refresh();
    event.Skip();
}

void Q7Button::onEnter(wxMouseEvent& event)
{
    if (getStyles()->getCursor().IsOk()) {
        SetCursor(getStyles()->getCursor());
    }
    // Set before updateParentToolTip, which reads it to decide between showing and restoring.
    m_mouseOver = true;
    updateParentToolTip();
    Refresh();
    event.Skip();
}

void Q7Button::onLeave(wxMouseEvent& event)
{
    m_mouseOver = false;
    m_selectedBeforePress = false;
    updateParentToolTip();
    Refresh();
    event.Skip();
}

void Q7Button::onFocus(wxFocusEvent& event)
{
    m_hasFocus = event.GetEventType() == wxEVT_SET_FOCUS;
    // The suppression lasts for one stay of the focus: when the button is focused again, its focus
    // border is back.
    if (!m_hasFocus) {
        m_focusBorderSuppressed = false;
    }
    Refresh();
    event.Skip();
}

void Q7Button::onSize(wxSizeEvent& event)
{
    event.Skip();
}

bool Q7Button::Enable(bool enable)
{
    const bool changed = wxWindow::Enable(enable);
    // A disabled window receives no mouse events, so no leave event would clear the hover, and the
    // button would look hovered when enabled again.
    if (!enable) {
        m_mouseOver = false;
    }
    Refresh();
    return changed;
}

bool Q7Button::Show(bool show)
{
    if (!show) {
        m_mouseOver = false;
    }
    const bool changed = wxWindow::Show(show);
    // Has to follow wxWindow::Show, because it asks IsShown; hiding a hovered button thereby gives
    // the parent its own tooltip back.
    updateParentToolTip();
    return changed;
}

bool Q7Button::AcceptsFocus() const
{
    return !m_noFocus && wxWindow::AcceptsFocus();
}

void Q7Button::DoSetToolTipText(const wxString& tip)
{
    // Both tooltip overrides update the parent afterwards, so a text that changes under the
    // pointer, as on a toggle, is shown there too.
    wxWindow::DoSetToolTipText(tip);
    updateParentToolTip();
}

void Q7Button::DoSetToolTip(wxToolTip* tip)
{
    wxWindow::DoSetToolTip(tip);
    updateParentToolTip();
}

void Q7Button::updateParentToolTip()
{
    // While the pointer is over the button, the parent panel carries a copy of the button's
    // tooltip. m_savedParentToolTip has a value only during that time, and an empty value is
    // distinct from none.
    auto* panel = dynamic_cast<wxPanel*>(GetParent());
    if (panel == nullptr) {
        return;
    }
    const wxString own = GetToolTipText();
    if (m_mouseOver && IsShown() && !own.empty()) {
        // Saved once per hover. A second call after the button's text changed would otherwise
        // store the button's own tip as the panel's.
        if (!m_savedParentToolTip) {
            m_savedParentToolTip = panel->GetToolTipText();
        }
        if (panel->GetToolTipText() != own) {
            panel->SetToolTip(own);
        }
    } else if (m_savedParentToolTip) {
        // The panel had no tooltip before, so it is removed instead of being set to an empty text.
        if (m_savedParentToolTip->empty()) {
            panel->UnsetToolTip();
        } else {
            panel->SetToolTip(*m_savedParentToolTip);
        }
        m_savedParentToolTip.reset();
    }
}
