// The drawing half of `Painted`: scopes, backgrounds, images and the colours of the states.
#include "gui/painted/Painted.h"

#include "gui/scaling/ScalingSizes.h"
#include "gui/styles/Styles.h"

namespace {

/// The first colour whose condition holds and which is set, else `fallback`.
struct ColourRule {
    bool applies;
    // A reference, so a rule is meant to live only as long as the call to `firstSet` it is built
    // for.
    const wxColour& colour;
};

// The order of the rules is their priority. A rule that applies but has an unset colour is passed
// over, so a state without its own colour takes that of the next state that holds. The fallback is
// returned unchecked and may itself be unset.
wxColour firstSet(std::initializer_list<ColourRule> rules, const wxColour& fallback)
{
    for (const ColourRule& rule : rules) {
        if (rule.applies && rule.colour.IsOk()) {
            return rule.colour;
        }
    }
    return fallback;
}

}  // namespace

void Painted::draw(ScopeId id)
{
    if (!isVisible()) {
        return;
    }
    const auto scope = exposedScopeAtOrigin(id);
    if (!scope) {
        return;
    }
    const InnerScope& copy = *scope;
    // Turning the context instead of the content lets `useDraw` work in unturned coordinates.
    if (isRotatedQuarter() && getDc() != nullptr) {
        // Content x runs upward: (x, y) lands at origin + (y, w - x). The device draws in
        // continuous coordinates, where the content's pixel column [x, x + 1] must land on the
        // row [w - 1 - x, w - x] (the integer rule of transformRelPos), so the turned content
        // fills exactly the scope's rectangle, whose extents are the content's swapped.
        const wxAffineMatrix2D current = getTransformMatrix();
        wxMatrix2D linear;
        wxPoint2DDouble origin;
        current.Get(&linear, &origin);
        // Only the translation of the current matrix is carried over. With a content width of 100,
        // the point (0, 0) lands 100 below the origin and (100, 0) on the origin itself. `draw`
        // does not put the former matrix back.
        wxAffineMatrix2D turned;
        turned.Set(wxMatrix2D(0, -1, 1, 0),
                   wxPoint2DDouble(origin.m_x, origin.m_y + copy.getRect().width));
        setTransformMatrix(turned);
    }
    useDraw(copy);
}

// Paints the background for the full scope alone; other scopes draw nothing here.
void Painted::useDraw(const InnerScope& scope)
{
    if (scope.getId() != SCOPE_FULL) {
        return;
    }
    if (isUsePadding()) {
        // With padding in use, the rectangle is widened by it first, so that the background also
        // covers the padding around the content.
        drawBackground(fromPaddingRect(scope.getRect()), SCOPE_FULL, 0);
    } else {
        drawBackground(scope.getRect(), scope.getId(), 0);
    }
}

// `squareSides` matters only for a radius above 0, as it is handed to the rounded drawing alone.
void Painted::drawBackground(const wxRect& rect, ScopeId id, int squareSides) const
{
    if (getDc() == nullptr) {
        return;
    }
    Styles* styles = getStyles();
    const wxColour background = determineBackgroundColor(styles, id, true, true, true, true, true);
    const int radius = styles->getScaledBorderRadius();
    // An unset colour means no fill; the border below does not depend on it.
    if (background.IsOk()) {
        if (radius > 0) {
            drawRoundedRectangle(rect, background, radius, squareSides);
        } else {
            drawRectangle(rect, background);
        }
    }
    // The border is drawn along straight edges, so it is left out when the corners are rounded.
    if (radius == 0) {
        drawBorder(rect, determineBorderColor(id), wxALL, 1);
    }
}

// Grows a content rectangle by the scaled padding: (10, 10, 50, 20) with a padding of 4 on every
// side becomes (6, 6, 58, 28).
wxRect Painted::fromPaddingRect(const wxRect& rect) const
{
    const Styles& styles = *getStyles();
    wxRect result = rect;
    result.x -= styles.getScaledPaddingLeft();
    result.y -= styles.getScaledPaddingTop();
    // An extent of 0 or -1 stays as it is; adding the padding would turn a missing size into a
    // real one. The position moves in either case.
    if (result.width > 0) {
        result.width += styles.getScaledPaddingLeft() + styles.getScaledPaddingRight();
    }
    if (result.height > 0) {
        result.height += styles.getScaledPaddingTop() + styles.getScaledPaddingBottom();
    }
    return result;
}

// The reverse of `fromPaddingRect`: (6, 6, 58, 28) with a padding of 4 becomes (10, 10, 50, 20).
// Extents that are not positive are again left alone.
wxRect Painted::toPaddingRect(const wxRect& rect) const
{
    const Styles& styles = *getStyles();
    wxRect result = rect;
    result.x += styles.getScaledPaddingLeft();
    result.y += styles.getScaledPaddingTop();
    if (result.width > 0) {
        result.width -= styles.getScaledPaddingLeft() + styles.getScaledPaddingRight();
    }
    if (result.height > 0) {
        result.height -= styles.getScaledPaddingTop() + styles.getScaledPaddingBottom();
    }
    return result;
}

wxColour Painted::determineBackgroundColor(ScopeId id) const
{
    return determineBackgroundColor(getStyles(), id, true, true, true, true, true);
}

// The flags switch single rules off; the focus rule has no flag. `styles` supplies the colours,
// while the states are those of this element. A disabled and selected element without a colour for
// that pair tries the disabled colour, then dragging, then selected, before the plain background.
wxColour Painted::determineBackgroundColor(Styles* styles, ScopeId id, bool checkDisabled,
                                           bool checkDisabledAndSelected, bool checkDragging,
                                           bool checkHovered, bool checkSelected) const
{
    const bool disabled = !isEnabled();
    return firstSet(
        {
            {checkDisabledAndSelected && disabled && isSelected(),
             styles->getBackgroundColorDisabledAndSelected()},
            {checkDisabled && disabled, styles->getBackgroundColorDisabled()},
            {checkDragging && isActiveDragElement(), styles->getBackgroundColorDragging()},
            // A disabled element does nothing under the pointer and never looks as if it would.
            {checkHovered && !disabled && isHovered(id), styles->getBackgroundColorHovered()},
            {checkSelected && isSelected(), styles->getBackgroundColorSelected()},
            {isFocused(), styles->getBackgroundColorFocused()},
        },
        styles->getBackgroundColor());
}

wxColour Painted::determineForegroundColor(ScopeId id) const
{
    return determineForegroundColor(getStyles(), id, true, true, true, true);
}

// Same priorities as for the background, but without a rule for dragging. An enabled element both
// hovered and selected takes the hovered colour if that is set, else the selected one.
wxColour Painted::determineForegroundColor(Styles* styles, ScopeId id, bool checkDisabled,
                                           bool checkDisabledAndSelected, bool checkHovered,
                                           bool checkSelected) const
{
    const bool disabled = !isEnabled();
    return firstSet(
        {
            {checkDisabledAndSelected && disabled && isSelected(),
             styles->getForegroundColorDisabledAndSelected()},
            {checkDisabled && disabled, styles->getForegroundColorDisabled()},
            {checkHovered && !disabled && isHovered(id), styles->getForegroundColorHovered()},
            {checkSelected && isSelected(), styles->getForegroundColorSelected()},
            {isFocused(), styles->getForegroundColorFocused()},
        },
        styles->getForegroundColor());
}

// There is no border colour for the disabled state: a disabled element merely loses the hover rule
// and goes on to selected, focused and the plain colour.
wxColour Painted::determineBorderColor(ScopeId id) const
{
    const Styles& styles = *getStyles();
    return firstSet(
        {
            {isEnabled() && isHovered(id), styles.getBorderColorHovered()},
            {isSelected(), styles.getBorderColorSelected()},
            {isFocused(), styles.getBorderColorFocused()},
        },
        styles.getBorderColor());
}

int Painted::determineOpacity(ScopeId id) const
{
    return determineOpacity(getStyles(), id, true, true, true);
}

// Unlike the colours, the first matching state decides here without a test whether its opacity is
// set. Focus is the exception.
int Painted::determineOpacity(Styles* styles, ScopeId id, bool checkDisabled, bool checkHovered,
                              bool checkSelected) const
{
    if (checkDisabled && !isEnabled()) {
        return styles->getOpacityDisabled();
    }
    if (checkHovered && isHovered(id)) {
        return styles->getOpacityHovered();
    }
    if (checkSelected && isSelected()) {
        return styles->getOpacitySelected();
    }
    // A focused opacity of 0 or less counts as not set, and the plain opacity is used.
    if (isFocused() && styles->getOpacityFocused() > 0) {
        return styles->getOpacityFocused();
    }
    return styles->getOpacity();
}

// Picks the size for the element style, then scales it: 16x16 at a factor of 1.5 is drawn as
// 24x24.
void Painted::drawImage(const InnerScope& scope, Q7ImageResource* image,
                        const BaseSize<wxSize>& size) const
{
    drawImage(scope, image, ::scale(size.get(getElementStyle()), getScaleFactor()));
}

// `size` is final here and is not scaled again.
void Painted::drawImage(const InnerScope& scope, Q7ImageResource* image, const wxSize& size) const
{
    if (getDc() == nullptr || image == nullptr) {
        return;
    }
    const wxRect& rect = scope.getRect();
    // Centres the image on the scope: x 10, width 100 and an image width of 24 give 10 + 50 - 12 =
    // 48. An image larger than the scope starts in front of it and overlaps on both sides.
    const wxPoint at(rect.x + rect.width / 2 - size.x / 2, rect.y + rect.height / 2 - size.y / 2);
    drawBitmap(image, size, determineOpacity(getStyles(), scope.getId(), true, true, true), at);
}
