#pragma once

#include "gui/scaling/BaseSize.h"
#include "gui/scaling/ScalingSizes.h"
#include "gui/styles/Cloneable.h"
#include "gui/styles/FontName.h"
#include "gui/theming/Themeable.h"

#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/defs.h>

/// How a painted element can be dragged; read by the painted elements.
using StylesDragHandleType = int;

/// The look of a painted element or own control: sizes that follow the display scale and element
/// style (each registered in the record's own scaled value registry on first use), sizes in
/// plain pixels, colours and opacities per interaction state, alignment, font, cursor, layering
/// and drag-and-drop flags. The look families fill it from a theme (`useApplyTheme`).
///
/// Colours that were never set are invalid (wxColour::IsOk() false), so that the element falls
/// back to its own default. Every setter except `setShared` returns the record for chaining.
/// A shared record is rescaled and deleted only by the window that adopted it. Main thread only.
class Styles : public ScalingSizes<int>, public Themeable, public Cloneable {
public:
    /// Defaults everywhere, no scaled cells, factor 1.0, element style normal, no theme.
    Styles();
    /// A copy with cells of its own (same bases, same values), the same colours, theme,
    /// highlight flag and shared flag, rescaled to the source's factor and element style.
    Styles(const Styles& other);
    Styles& operator=(const Styles&) = delete;
    ~Styles() override;

    /// A new record made with the copy constructor; the caller owns it.
    Styles* clone() const override;
    /// Does nothing here; the look families fill the record.
    void useApplyTheme(Theme theme) override;

    bool isShared() const { return m_shared; }
    void setShared(bool shared) { m_shared = shared; }

    /// 0: in the flow of the sizer (the painted layout also knows 1).
    int getPosition() const { return m_position; }
    Styles& setPosition(int position);
    const wxCursor& getCursor() const { return m_cursor; }
    Styles& setCursor(const wxCursor& cursor);
    StylesDragHandleType getDragHandleType() const { return m_dragHandleType; }
    Styles& setDragHandleType(StylesDragHandleType type);
    bool isDropCopyAllowed() const { return m_dropCopyAllowed; }
    Styles& setDropCopyAllowed(bool allowed);
    bool isDropMoveAllowed() const { return m_dropMoveAllowed; }
    Styles& setDropMoveAllowed(bool allowed);
    /// Sets both drop flags.
    Styles& setDropTarget(bool dropTarget);
    /// wx alignment bits; wxALIGN_CENTER by default.
    int getContentAlignment() const { return m_contentAlignment; }
    Styles& setContentAlignment(int alignment);
    int getLayoutAlignment() const { return m_layoutAlignment; }
    Styles& setLayoutAlignment(int alignment);
    bool isExpand() const { return m_expand; }
    Styles& setExpand(bool expand);
    /// FONT_30 by default.
    FontName getFont() const { return m_font; }
    Styles& setFont(FontName font);

    // Opacities in percent, 100 by default.
    int getOpacity() const { return m_opacity; }
    Styles& setOpacity(int opacity);
    int getOpacityDisabled() const { return m_opacityDisabled; }
    Styles& setOpacityDisabled(int opacity);
    int getOpacityFocused() const { return m_opacityFocused; }
    Styles& setOpacityFocused(int opacity);
    int getOpacityHovered() const { return m_opacityHovered; }
    Styles& setOpacityHovered(int opacity);
    int getOpacitySelected() const { return m_opacitySelected; }
    Styles& setOpacitySelected(int opacity);
    /// The opacities of the built-in images: 50, disabled 30, focused 80, hovered 100,
    /// selected 90.
    Styles& setDefaultImageResourceOpacities();

    int getProportion() const { return m_proportion; }
    Styles& setProportion(int proportion);
    int getZIndex() const { return m_zIndex; }
    Styles& setZIndex(int zIndex);
    double getRotate() const { return m_rotate; }
    Styles& setRotate(double angle);

    // Scaled sizes. A setter registers the base on first use and updates the same cell
    // afterwards; the value is the base scaled for the record's factor and element style. The
    // getters give the scaled value, or -1 (width, height) or 0 (all others) while unset.
    Styles& setScaledBorderRadius(const BaseSize<int>& base);
    int getScaledBorderRadius() const { return m_borderRadiusCell ? *m_borderRadiusCell : 0; }
    Styles& setScaledIndent(const BaseSize<int>& base);
    int getScaledIndent() const { return m_indentCell ? *m_indentCell : 0; }
    Styles& setScaledWidth(const BaseSize<int>& base);
    int getScaledWidth() const { return m_widthCell ? *m_widthCell : -1; }
    Styles& setScaledHeight(const BaseSize<int>& base);
    int getScaledHeight() const { return m_heightCell ? *m_heightCell : -1; }
    Styles& setScaledStandardHeight(const BaseSize<int>& base);
    int getScaledStandardHeight() const { return m_standardHeightCell ? *m_standardHeightCell : 0; }
    Styles& setScaledLeft(const BaseSize<int>& base);
    int getScaledLeft() const { return m_leftCell ? *m_leftCell : 0; }
    Styles& setScaledTop(const BaseSize<int>& base);
    int getScaledTop() const { return m_topCell ? *m_topCell : 0; }
    Styles& setScaledPaddingLeft(const BaseSize<int>& base);
    int getScaledPaddingLeft() const { return m_paddingLeftCell ? *m_paddingLeftCell : 0; }
    Styles& setScaledPaddingRight(const BaseSize<int>& base);
    int getScaledPaddingRight() const { return m_paddingRightCell ? *m_paddingRightCell : 0; }
    Styles& setScaledPaddingTop(const BaseSize<int>& base);
    int getScaledPaddingTop() const { return m_paddingTopCell ? *m_paddingTopCell : 0; }
    Styles& setScaledPaddingBottom(const BaseSize<int>& base);
    int getScaledPaddingBottom() const { return m_paddingBottomCell ? *m_paddingBottomCell : 0; }
    Styles& setScaledMarginLeft(const BaseSize<int>& base);
    int getScaledMarginLeft() const { return m_marginLeftCell ? *m_marginLeftCell : 0; }
    Styles& setScaledMarginRight(const BaseSize<int>& base);
    int getScaledMarginRight() const { return m_marginRightCell ? *m_marginRightCell : 0; }
    Styles& setScaledMarginTop(const BaseSize<int>& base);
    int getScaledMarginTop() const { return m_marginTopCell ? *m_marginTopCell : 0; }
    Styles& setScaledMarginBottom(const BaseSize<int>& base);
    int getScaledMarginBottom() const { return m_marginBottomCell ? *m_marginBottomCell : 0; }
    Styles& setScaledSpace(const BaseSize<int>& base);
    int getScaledSpace() const { return m_spaceCell ? *m_spaceCell : 0; }
    Styles& setScaledPaddingLeftRight(const BaseSize<int>& base);
    Styles& setScaledPaddingTopBottom(const BaseSize<int>& base);
    /// Top, bottom, left and right, in this order.
    Styles& setPadding(const BaseSize<int>& base);
    Styles& setScaledMarginLeftRight(const BaseSize<int>& base);
    Styles& setScaledMarginTopBottom(const BaseSize<int>& base);
    /// Top, bottom, left and right, in this order.
    Styles& setMargin(const BaseSize<int>& base);
    /// Width from the widths, height from the heights.
    Styles& setScaledSize(const BaseSize<wxSize>& base);
    /// Left from the x values, top from the y values.
    Styles& setScaledLeftTop(const BaseSize<wxPoint>& base);

    /// The base registered for the top (bottom) padding, or a shared zero base while unset.
    const BaseSize<int>& getPaddingTopBase() const;
    const BaseSize<int>& getPaddingBottomBase() const;

    // Sizes in plain pixels, which win over the scaled ones; -1 unsets.
    Styles& setAbsoluteWidth(int width);
    Styles& setAbsoluteHeight(int height);
    Styles& setAbsoluteLeft(int left);
    Styles& setAbsoluteTop(int top);
    Styles& setAbsoluteSize(const wxSize& size);
    Styles& setAbsoluteLeftTop(const wxPoint& position);

    /// The absolute width when set, else the scaled width, else -1 (likewise the height).
    int getWidth() const;
    int getHeight() const;
    /// The absolute left when set, else the scaled left, else 0 (likewise the top).
    int getLeft() const;
    int getTop() const;
    wxSize getSize() const { return wxSize(getWidth(), getHeight()); }

    // Colours per state.
    const wxColour& getBackgroundColor() const { return m_backgroundColor; }
    Styles& setBackgroundColor(const wxColour& colour)
    {
        m_backgroundColor = colour;
        return *this;
    }
    const wxColour& getBackgroundColorDisabled() const { return m_backgroundColorDisabled; }
    Styles& setBackgroundColorDisabled(const wxColour& colour)
    {
        m_backgroundColorDisabled = colour;
        return *this;
    }
    const wxColour& getBackgroundColorDisabledAndSelected() const
    {
        return m_backgroundColorDisabledAndSelected;
    }
    Styles& setBackgroundColorDisabledAndSelected(const wxColour& colour)
    {
        m_backgroundColorDisabledAndSelected = colour;
        return *this;
    }
    const wxColour& getBackgroundColorDragging() const { return m_backgroundColorDragging; }
    Styles& setBackgroundColorDragging(const wxColour& colour)
    {
        m_backgroundColorDragging = colour;
        return *this;
    }
    const wxColour& getBackgroundColorFocused() const { return m_backgroundColorFocused; }
    Styles& setBackgroundColorFocused(const wxColour& colour)
    {
        m_backgroundColorFocused = colour;
        return *this;
    }
    const wxColour& getBackgroundColorHighlighted() const { return m_backgroundColorHighlighted; }
    Styles& setBackgroundColorHighlighted(const wxColour& colour)
    {
        m_backgroundColorHighlighted = colour;
        return *this;
    }
    const wxColour& getBackgroundColorHovered() const { return m_backgroundColorHovered; }
    Styles& setBackgroundColorHovered(const wxColour& colour)
    {
        m_backgroundColorHovered = colour;
        return *this;
    }
    const wxColour& getBackgroundColorSelected() const { return m_backgroundColorSelected; }
    Styles& setBackgroundColorSelected(const wxColour& colour)
    {
        m_backgroundColorSelected = colour;
        return *this;
    }
    const wxColour& getForegroundColor() const { return m_foregroundColor; }
    Styles& setForegroundColor(const wxColour& colour)
    {
        m_foregroundColor = colour;
        return *this;
    }
    const wxColour& getForegroundColorDisabled() const { return m_foregroundColorDisabled; }
    Styles& setForegroundColorDisabled(const wxColour& colour)
    {
        m_foregroundColorDisabled = colour;
        return *this;
    }
    const wxColour& getForegroundColorDisabledAndSelected() const
    {
        return m_foregroundColorDisabledAndSelected;
    }
    Styles& setForegroundColorDisabledAndSelected(const wxColour& colour)
    {
        m_foregroundColorDisabledAndSelected = colour;
        return *this;
    }
    const wxColour& getForegroundColorFocused() const { return m_foregroundColorFocused; }
    Styles& setForegroundColorFocused(const wxColour& colour)
    {
        m_foregroundColorFocused = colour;
        return *this;
    }
    const wxColour& getForegroundColorSelected() const { return m_foregroundColorSelected; }
    Styles& setForegroundColorSelected(const wxColour& colour)
    {
        m_foregroundColorSelected = colour;
        return *this;
    }
    const wxColour& getForegroundColorHovered() const { return m_foregroundColorHovered; }
    Styles& setForegroundColorHovered(const wxColour& colour)
    {
        m_foregroundColorHovered = colour;
        return *this;
    }
    const wxColour& getBorderColor() const { return m_borderColor; }
    Styles& setBorderColor(const wxColour& colour)
    {
        m_borderColor = colour;
        return *this;
    }
    const wxColour& getBorderColorDisabled() const { return m_borderColorDisabled; }
    Styles& setBorderColorDisabled(const wxColour& colour)
    {
        m_borderColorDisabled = colour;
        return *this;
    }
    const wxColour& getBorderColorFocused() const { return m_borderColorFocused; }
    Styles& setBorderColorFocused(const wxColour& colour)
    {
        m_borderColorFocused = colour;
        return *this;
    }
    const wxColour& getBorderColorHovered() const { return m_borderColorHovered; }
    Styles& setBorderColorHovered(const wxColour& colour)
    {
        m_borderColorHovered = colour;
        return *this;
    }
    const wxColour& getBorderColorSelected() const { return m_borderColorSelected; }
    Styles& setBorderColorSelected(const wxColour& colour)
    {
        m_borderColorSelected = colour;
        return *this;
    }

    /// wxALL by default.
    wxDirection getBorderDirection() const { return m_borderDirection; }
    Styles& setBorderDirection(wxDirection direction);

private:
    void setScaled(int*& cell, const BaseSize<int>& base);
    void copyScaled(const Styles& other, const int* otherCell, int*& cell);

    bool m_shared = false;
    int m_position = 0;
    wxCursor m_cursor;
    StylesDragHandleType m_dragHandleType = 0;
    bool m_dropCopyAllowed = false;
    bool m_dropMoveAllowed = false;
    int m_contentAlignment = wxALIGN_CENTER;
    int m_layoutAlignment = 0;
    bool m_expand = false;
    FontName m_font = FONT_30;
    int m_opacity = 100;
    int m_opacityDisabled = 100;
    int m_opacityFocused = 100;
    int m_opacityHovered = 100;
    int m_opacitySelected = 100;
    int m_proportion = 0;
    int m_absoluteWidth = -1;
    int m_absoluteHeight = -1;
    int m_absoluteLeft = -1;
    int m_absoluteTop = -1;
    int m_zIndex = 0;
    double m_rotate = 0.0;
    wxDirection m_borderDirection = wxALL;
    int* m_borderRadiusCell = nullptr;
    int* m_indentCell = nullptr;
    int* m_widthCell = nullptr;
    int* m_heightCell = nullptr;
    int* m_standardHeightCell = nullptr;
    int* m_leftCell = nullptr;
    int* m_topCell = nullptr;
    int* m_paddingLeftCell = nullptr;
    int* m_paddingRightCell = nullptr;
    int* m_paddingTopCell = nullptr;
    int* m_paddingBottomCell = nullptr;
    int* m_marginLeftCell = nullptr;
    int* m_marginRightCell = nullptr;
    int* m_marginTopCell = nullptr;
    int* m_marginBottomCell = nullptr;
    int* m_spaceCell = nullptr;
    wxColour m_backgroundColor;
    wxColour m_backgroundColorDisabled;
    wxColour m_backgroundColorDisabledAndSelected;
    wxColour m_backgroundColorDragging;
    wxColour m_backgroundColorFocused;
    wxColour m_backgroundColorHighlighted;
    wxColour m_backgroundColorHovered;
    wxColour m_backgroundColorSelected;
    wxColour m_foregroundColor;
    wxColour m_foregroundColorDisabled;
    wxColour m_foregroundColorDisabledAndSelected;
    wxColour m_foregroundColorFocused;
    wxColour m_foregroundColorSelected;
    wxColour m_foregroundColorHovered;
    wxColour m_borderColor;
    wxColour m_borderColorDisabled;
    wxColour m_borderColorFocused;
    wxColour m_borderColorHovered;
    wxColour m_borderColorSelected;
};
