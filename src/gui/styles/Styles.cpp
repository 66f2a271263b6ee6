#include "gui/styles/Styles.h"

Styles::Styles() = default;

Styles::Styles(const Styles& other)
    : ScalingSupport(other), ScalingSizes<int>(other), Themeable(other), Cloneable(),
      m_shared(other.m_shared), m_position(other.m_position), m_cursor(other.m_cursor),
      m_dragHandleType(other.m_dragHandleType), m_dropCopyAllowed(other.m_dropCopyAllowed),
      m_dropMoveAllowed(other.m_dropMoveAllowed), m_contentAlignment(other.m_contentAlignment),
      m_layoutAlignment(other.m_layoutAlignment), m_expand(other.m_expand), m_font(other.m_font),
      m_opacity(other.m_opacity), m_opacityDisabled(other.m_opacityDisabled),
      m_opacityFocused(other.m_opacityFocused), m_opacityHovered(other.m_opacityHovered),
      m_opacitySelected(other.m_opacitySelected), m_proportion(other.m_proportion),
      m_absoluteWidth(other.m_absoluteWidth), m_absoluteHeight(other.m_absoluteHeight),
      m_absoluteLeft(other.m_absoluteLeft), m_absoluteTop(other.m_absoluteTop),
      m_zIndex(other.m_zIndex), m_rotate(other.m_rotate),
      m_borderDirection(other.m_borderDirection), m_backgroundColor(other.m_backgroundColor),
      m_backgroundColorDisabled(other.m_backgroundColorDisabled),
      m_backgroundColorDisabledAndSelected(other.m_backgroundColorDisabledAndSelected),
      m_backgroundColorDragging(other.m_backgroundColorDragging),
      m_backgroundColorFocused(other.m_backgroundColorFocused),
      m_backgroundColorHighlighted(other.m_backgroundColorHighlighted),
      m_backgroundColorHovered(other.m_backgroundColorHovered),
      m_backgroundColorSelected(other.m_backgroundColorSelected),
      m_foregroundColor(other.m_foregroundColor),
      m_foregroundColorDisabled(other.m_foregroundColorDisabled),
      m_foregroundColorDisabledAndSelected(other.m_foregroundColorDisabledAndSelected),
      m_foregroundColorFocused(other.m_foregroundColorFocused),
      m_foregroundColorSelected(other.m_foregroundColorSelected),
      m_foregroundColorHovered(other.m_foregroundColorHovered), m_borderColor(other.m_borderColor),
      m_borderColorDisabled(other.m_borderColorDisabled),
      m_borderColorFocused(other.m_borderColorFocused),
      m_borderColorHovered(other.m_borderColorHovered),
      m_borderColorSelected(other.m_borderColorSelected)
{
    reserve(16);
    copyScaled(other, other.m_borderRadiusCell, m_borderRadiusCell);
    copyScaled(other, other.m_indentCell, m_indentCell);
    copyScaled(other, other.m_widthCell, m_widthCell);
    copyScaled(other, other.m_heightCell, m_heightCell);
    copyScaled(other, other.m_leftCell, m_leftCell);
    copyScaled(other, other.m_topCell, m_topCell);
    copyScaled(other, other.m_paddingLeftCell, m_paddingLeftCell);
    copyScaled(other, other.m_paddingRightCell, m_paddingRightCell);
    copyScaled(other, other.m_paddingTopCell, m_paddingTopCell);
    copyScaled(other, other.m_paddingBottomCell, m_paddingBottomCell);
    copyScaled(other, other.m_marginLeftCell, m_marginLeftCell);
    copyScaled(other, other.m_marginRightCell, m_marginRightCell);
    copyScaled(other, other.m_marginTopCell, m_marginTopCell);
    copyScaled(other, other.m_marginBottomCell, m_marginBottomCell);
    copyScaled(other, other.m_spaceCell, m_spaceCell);
    copyScaled(other, other.m_standardHeightCell, m_standardHeightCell);
    scale(other.getScaleFactor(), other.getElementStyle());
}

Styles::~Styles() = default;

Styles* Styles::clone() const
{
    return new Styles(*this);
}

void Styles::useApplyTheme(Theme)
{
}

void Styles::setScaled(int*& cell, const BaseSize<int>& base)
{
    if (cell == nullptr) {
        cell = addScalableSize(base);
    } else {
        updateScalableSize(cell, base);
    }
}

void Styles::copyScaled(const Styles& other, const int* otherCell, int*& cell)
{
    if (otherCell != nullptr) {
        setScaled(cell, other.getBase(otherCell));
    }
}

Styles& Styles::setPosition(int position)
{
    m_position = position;
    return *this;
}

Styles& Styles::setCursor(const wxCursor& cursor)
{
    m_cursor = cursor;
    return *this;
}

Styles& Styles::setDragHandleType(StylesDragHandleType type)
{
    m_dragHandleType = type;
    return *this;
}

Styles& Styles::setDropCopyAllowed(bool allowed)
{
    m_dropCopyAllowed = allowed;
    return *this;
}

Styles& Styles::setDropMoveAllowed(bool allowed)
{
    m_dropMoveAllowed = allowed;
    return *this;
}

Styles& Styles::setDropTarget(bool dropTarget)
{
    m_dropCopyAllowed = dropTarget;
    m_dropMoveAllowed = dropTarget;
    return *this;
}

Styles& Styles::setContentAlignment(int alignment)
{
    m_contentAlignment = alignment;
    return *this;
}

Styles& Styles::setLayoutAlignment(int alignment)
{
    m_layoutAlignment = alignment;
    return *this;
}

Styles& Styles::setExpand(bool expand)
{
    m_expand = expand;
    return *this;
}

Styles& Styles::setFont(FontName font)
{
    m_font = font;
    return *this;
}

Styles& Styles::setOpacity(int opacity)
{
    m_opacity = opacity;
    return *this;
}

Styles& Styles::setOpacityDisabled(int opacity)
{
    m_opacityDisabled = opacity;
    return *this;
}

Styles& Styles::setOpacityFocused(int opacity)
{
    m_opacityFocused = opacity;
    return *this;
}

Styles& Styles::setOpacityHovered(int opacity)
{
    m_opacityHovered = opacity;
    return *this;
}

Styles& Styles::setOpacitySelected(int opacity)
{
    m_opacitySelected = opacity;
    return *this;
}

Styles& Styles::setDefaultImageResourceOpacities()
{
    m_opacity = 50;
    m_opacityDisabled = 30;
    m_opacityFocused = 80;
    m_opacityHovered = 100;
    m_opacitySelected = 90;
    return *this;
}

Styles& Styles::setProportion(int proportion)
{
    m_proportion = proportion;
    return *this;
}

Styles& Styles::setZIndex(int zIndex)
{
    m_zIndex = zIndex;
    return *this;
}

Styles& Styles::setRotate(double angle)
{
    m_rotate = angle;
    return *this;
}

Styles& Styles::setScaledBorderRadius(const BaseSize<int>& base)
{
    setScaled(m_borderRadiusCell, base);
    return *this;
}

Styles& Styles::setScaledIndent(const BaseSize<int>& base)
{
    setScaled(m_indentCell, base);
    return *this;
}

Styles& Styles::setScaledWidth(const BaseSize<int>& base)
{
    setScaled(m_widthCell, base);
    return *this;
}

Styles& Styles::setScaledHeight(const BaseSize<int>& base)
{
    setScaled(m_heightCell, base);
    return *this;
}

Styles& Styles::setScaledStandardHeight(const BaseSize<int>& base)
{
    setScaled(m_standardHeightCell, base);
    return *this;
}

Styles& Styles::setScaledLeft(const BaseSize<int>& base)
{
    setScaled(m_leftCell, base);
    return *this;
}

Styles& Styles::setScaledTop(const BaseSize<int>& base)
{
    setScaled(m_topCell, base);
    return *this;
}

Styles& Styles::setScaledPaddingLeft(const BaseSize<int>& base)
{
    setScaled(m_paddingLeftCell, base);
    return *this;
}

Styles& Styles::setScaledPaddingRight(const BaseSize<int>& base)
{
    setScaled(m_paddingRightCell, base);
    return *this;
}

Styles& Styles::setScaledPaddingTop(const BaseSize<int>& base)
{
    setScaled(m_paddingTopCell, base);
    return *this;
}

Styles& Styles::setScaledPaddingBottom(const BaseSize<int>& base)
{
    setScaled(m_paddingBottomCell, base);
    return *this;
}

Styles& Styles::setScaledMarginLeft(const BaseSize<int>& base)
{
    setScaled(m_marginLeftCell, base);
    return *this;
}

Styles& Styles::setScaledMarginRight(const BaseSize<int>& base)
{
    setScaled(m_marginRightCell, base);
    return *this;
}

Styles& Styles::setScaledMarginTop(const BaseSize<int>& base)
{
    setScaled(m_marginTopCell, base);
    return *this;
}

Styles& Styles::setScaledMarginBottom(const BaseSize<int>& base)
{
    setScaled(m_marginBottomCell, base);
    return *this;
}

Styles& Styles::setScaledSpace(const BaseSize<int>& base)
{
    setScaled(m_spaceCell, base);
    return *this;
}

Styles& Styles::setScaledPaddingLeftRight(const BaseSize<int>& base)
{
    setScaled(m_paddingLeftCell, base);
    setScaled(m_paddingRightCell, base);
    return *this;
}

Styles& Styles::setScaledPaddingTopBottom(const BaseSize<int>& base)
{
    setScaled(m_paddingTopCell, base);
    setScaled(m_paddingBottomCell, base);
    return *this;
}

Styles& Styles::setPadding(const BaseSize<int>& base)
{
    setScaledPaddingTopBottom(base);
    return setScaledPaddingLeftRight(base);
}

Styles& Styles::setScaledMarginLeftRight(const BaseSize<int>& base)
{
    setScaled(m_marginLeftCell, base);
    setScaled(m_marginRightCell, base);
    return *this;
}

Styles& Styles::setScaledMarginTopBottom(const BaseSize<int>& base)
{
    setScaled(m_marginTopCell, base);
    setScaled(m_marginBottomCell, base);
    return *this;
}

Styles& Styles::setMargin(const BaseSize<int>& base)
{
    setScaledMarginTopBottom(base);
    return setScaledMarginLeftRight(base);
}

Styles& Styles::setScaledSize(const BaseSize<wxSize>& base)
{
    setScaled(m_widthCell, getX(base));
    setScaled(m_heightCell, getY(base));
    return *this;
}

Styles& Styles::setScaledLeftTop(const BaseSize<wxPoint>& base)
{
    setScaled(m_leftCell, getX(base));
    setScaled(m_topCell, getY(base));
    return *this;
}

const BaseSize<int>& Styles::getPaddingTopBase() const
{
    static const BaseSize<int> unset(0);
    return m_paddingTopCell != nullptr ? getBase(m_paddingTopCell) : unset;
}

const BaseSize<int>& Styles::getPaddingBottomBase() const
{
    static const BaseSize<int> unset(0);
    return m_paddingBottomCell != nullptr ? getBase(m_paddingBottomCell) : unset;
}

Styles& Styles::setAbsoluteWidth(int width)
{
    m_absoluteWidth = width;
    return *this;
}

Styles& Styles::setAbsoluteHeight(int height)
{
    m_absoluteHeight = height;
    return *this;
}

Styles& Styles::setAbsoluteLeft(int left)
{
    m_absoluteLeft = left;
    return *this;
}

Styles& Styles::setAbsoluteTop(int top)
{
    m_absoluteTop = top;
    return *this;
}

Styles& Styles::setAbsoluteSize(const wxSize& size)
{
    m_absoluteWidth = size.GetWidth();
    m_absoluteHeight = size.GetHeight();
    return *this;
}

Styles& Styles::setAbsoluteLeftTop(const wxPoint& position)
{
    m_absoluteLeft = position.x;
    m_absoluteTop = position.y;
    return *this;
}

int Styles::getWidth() const
{
    return m_absoluteWidth != -1 ? m_absoluteWidth : getScaledWidth();
}

int Styles::getHeight() const
{
    return m_absoluteHeight != -1 ? m_absoluteHeight : getScaledHeight();
}

int Styles::getLeft() const
{
    return m_absoluteLeft != -1 ? m_absoluteLeft : getScaledLeft();
}

int Styles::getTop() const
{
    return m_absoluteTop != -1 ? m_absoluteTop : getScaledTop();
}

Styles& Styles::setBorderDirection(wxDirection direction)
{
    m_borderDirection = direction;
    return *this;
}
