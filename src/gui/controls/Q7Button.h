#pragma once

#include "gui/controls/Q7ButtonActionObserveable.h"
#include "gui/draw/CursorAwareness.h"
#include "gui/draw/wxDrawingSupport.h"
#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BaseSize.h"
#include "gui/styles/FontName.h"
#include "gui/theming/Themeable.h"
#include "utils/EnumNames.h"
#include "utils/GlobalEventCatcher.h"

#include <wx/colour.h>
#include <wx/window.h>

#include <memory>
#include <optional>

class Q7ImageResource;
class Styles;
class wxDC;
class wxFocusEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxSizeEvent;

/// Whether and from which end a `LABEL` button shortens a label that does not fit its width.
enum class CutDirection : int {
    NONE = 0,
    /// Keeps the end of the label; the omission points go in front.
    CUT_AT_START = 1,
    /// Keeps the beginning of the label; the omission points go at the end.
    CUT_AT_END = 2,
};

/// The self-drawn push button of windows built from wx controls: a colour field, a text label
/// (with "<em>" emphasis), an image, or an image with a label, optionally a toggle button with a
/// selected state. Its look comes from a `ButtonStyles` record (`getStyles()`), colours per
/// state: disabled, hovered, focused, selected, plain.
///
/// A press is a release of the left button over the enabled button after a left press on it
/// (the pointer may leave and come back in between), or Return, numpad Enter or Space without
/// modifiers while it has the focus. A press toggles a toggle button (unless `manualSelect`),
/// queues a `wxEVT_BUTTON` (the button's id, the button as object) to the parent and notifies
/// `PRESSED` at once, before that event is handled. State set from code reports nothing.
/// The release is seen through the global event catchers, so the application's event filter
/// must hand events to the `GlobalEventManager`. Main thread only.
class Q7Button : public wxWindow,
                 public GlobalEventCatcher,
                 public Q7ButtonActionObserveable,
                 public PPISupport,
                 public wxDrawingSupport,
                 public Themeable,
                 public CursorAwareness {
public:
    /// A button of `style` without a look (theme none); the factories below finish it.
    Q7Button(wxWindow* parent, int id, ButtonStyle style);
    ~Q7Button() override;

    static Q7Button* createColorButton(wxWindow* parent, int id, Theme theme);
    /// A label in font 3; the theme is applied after the label, so a theme's font wins.
    static Q7Button* createLabelButton(wxWindow* parent, int id, const wxString& label,
                                       Theme theme);
    static Q7Button* createLabelButton(wxWindow* parent, const wxString& label, Theme theme);
    /// An image button of the image look, on the parent's background colour.
    static Q7Button* createImageButton(wxWindow* parent, int id, Q7ImageResource* image,
                                       const BaseSize<wxSize>& size);
    /// An image with a label in font 3 (applied after the theme), on the parent's background.
    static Q7Button* createImageLabelButton(wxWindow* parent, int id, const wxString& label,
                                            Theme theme, Q7ImageResource* image,
                                            const BaseSize<wxSize>& size);

    /// Stores the label (also as the window label) and its font, and the text colour unless
    /// `colour` is `wxNullColour`; remeasures.
    void setLabel(const wxString& label, FontName font, const wxColour& colour);
    const wxString& getLabelText() const { return m_label; }

    // Plain setters: they store the value and do not repaint.
    void setStandardImg(Q7ImageResource* image) { m_standardImg = image; }
    void setToggleImg(Q7ImageResource* image) { m_toggleImg = image; }
    void setImageButton(bool imageButton) { m_imageButton = imageButton; }
    /// `wxLEFT`, `wxRIGHT` or `wxDOWN`: the side of the image where the label stands.
    void setLabelToImage(wxDirection direction) { m_labelToImage = direction; }
    void setMouseOver(bool mouseOver) { m_mouseOver = mouseOver; }
    void setHasFocus(bool hasFocus) { m_hasFocus = hasFocus; }
    /// The button refuses the keyboard focus; also the toolkit's own focus chain skips it.
    void setNoFocus(bool noFocus)
    {
        m_noFocus = noFocus;
        SetCanFocus(!noFocus);
    }
    void enableToggleButton(bool toggle) { m_toggleButton = toggle; }
    /// With a toggle button: a press keeps the state; the owner sets it.
    void setManualSelect(bool manual) { m_manualSelect = manual; }
    void setBestSizeAsMinSize(bool enable) { m_bestSizeAsMinSize = enable; }
    void setUseParentClrAsInnerClr(bool enable) { m_useParentClrAsInnerClr = enable; }
    /// Registers the image size on first use, else updates it.
    void setImageSize(const BaseSize<wxSize>& size);
    /// Registers the offset of the image of an `IMAGE` button on first use, else updates it.
    void setImageOffset(const BaseSize<wxPoint>& offset);
    /// The label cutting of a `LABEL` button; updates the window.
    void setLabelCutting(CutDirection direction);

    /// Sets the toggle state with its tooltip and accessibility text; no event, no notification.
    void setSelected(bool selected);
    void setToggleToolTips(const wxString& normal, const wxString& toggled);
    void setToggleAccessibilityTexts(const wxString& normal, const wxString& toggled);
    void refreshToggleTooltips(bool selectedState);
    void refreshAccessibilityTexts(bool selectedState);
    /// The hover state also follows the global mouse motion.
    void setMouseMotionHover(bool enable);
    /// Every release of the left button over the enabled button is a press, wherever it went
    /// down.
    void setAcceptFromOutside(bool accept);
    /// The tool bar's icon width decides the image size from now on.
    void enableIconWidthSync();

    ButtonStyle getButtonStyle() const { return m_buttonStyle; }
    bool isToggleButton() const { return m_toggleButton; }
    bool isSelected() const { return m_toggleButton && m_selected; }
    bool isManualSelect() const { return m_manualSelect; }
    bool isMouseOver() const { return m_mouseOver; }
    bool hasFocusState() const { return m_hasFocus; }
    bool isFocusBorderSuppressed() const { return m_focusBorderSuppressed; }
    bool isImageButton() const { return m_imageButton; }
    bool isLabelButton() const { return !m_label.empty(); }
    bool isImageLabelButton() const { return !m_label.empty() && m_imageButton; }
    Styles* getEmphasisStyles() const { return m_emphasisStyles.get(); }
    wxPoint getScaledImageOffset() const;
    /// The toggled image when selected and set, else the standard one.
    Q7ImageResource* determineImageResource() const;
    wxFont* determineFont() const;
    /// Both images set and their SVG sources differ: the image alone shows the state.
    bool isSelectedDefinedByImage() const;

    // Measuring.
    wxSize getLabelSize(wxDC* dc) const;
    wxSize getImageSize() const;
    std::optional<wxSize> getContentSize(wxDC* dc) const;
    /// The image opacity of the current state, in percent.
    int determineImageOpacity() const;

    // Hooks.
    /// A press: toggles, queues `wxEVT_BUTTON`, notifies `PRESSED`, repaints.
    virtual void onPress();
    /// The global release of the left button, and global motion for the motion hover.
    bool handleEvent(wxEvent& event) override;
    void updateSizes() override;
    void draw() override;
    virtual wxColour determineBorderColor() const;
    virtual wxColour determineBackgroundColor() const;
    virtual wxColour determineTextColor() const;
    void useApplyTheme(Theme theme) override;

    bool Show(bool show = true) override;
    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override;

protected:
    wxSize DoGetBestSize() const override;
    void DoSetToolTipText(const wxString& tip) override;
    void DoSetToolTip(wxToolTip* tip) override;

    /// Draws the label at `position` in the DC's font and text colour, the emphasised parts in
    /// the emphasis colour.
    void drawLabel(const wxString& text, const wxPoint& position);

private:
    void onClick(wxMouseEvent& event);
    void onCharHook(wxKeyEvent& event);
    void onChar(wxKeyEvent& event);
    void onMotion(wxMouseEvent& event);
    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onFocus(wxFocusEvent& event);
    void onSize(wxSizeEvent& event);
    /// Whether the pointer of a mouse event lies on the button.
    bool isOnButton(const wxMouseEvent& event) const;
    /// Applies the tooltip and accessibility text of the state (non-empty ones, toggle buttons
    /// only).
    void applyStateTexts(bool selectedState);
    /// The label as drawn: cut to `width` when label cutting is on.
    wxString labelForWidth(wxDC& dc, int width) const;
    /// Shows the button's tooltip on a parent panel while hovered, restores the panel's own.
    void updateParentToolTip();
    /// Applies the parent's valid background colour as the style's background.
    void adoptParentBackground();
    void drawImage(const wxPoint& position, const wxRect& buttonRect);
    bool isDisabled() const { return !IsThisEnabled(); }
    bool showsHover() const { return m_mouseOver && !m_selectedBeforePress; }

    ButtonStyle m_buttonStyle;
    wxDirection m_labelToImage = wxRIGHT;
    bool m_mouseOver = false;
    bool m_hasFocus = false;
    bool m_focusBorderSuppressed = false;
    bool m_toggleButton = false;
    bool m_manualSelect = false;
    bool m_selected = false;
    /// The state before the last toggling press; while set, the hover look stays off.
    bool m_selectedBeforePress = false;
    CutDirection m_labelCutting = CutDirection::NONE;
    bool m_imageButton = false;
    bool m_noFocus = false;
    wxString m_label;
    Q7ImageResource* m_standardImg = nullptr;
    Q7ImageResource* m_toggleImg = nullptr;
    wxSize* m_imageSize = nullptr;
    wxPoint* m_imageOffset = nullptr;
    bool m_acceptFromOutside = false;
    std::unique_ptr<Styles> m_emphasisStyles;
    bool m_bestSizeAsMinSize = false;
    bool m_useParentClrAsInnerClr = false;
    bool m_mouseMotionHover = false;
    wxString m_toolTip;
    wxString m_toggledToolTip;
    wxString m_accessibilityText;
    wxString m_toggledAccessibilityText;
    std::optional<wxString> m_savedParentToolTip;
};
