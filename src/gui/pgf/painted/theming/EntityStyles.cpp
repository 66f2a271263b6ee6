/*
 * Gives painted entity rows their padding, font, image opacities and theme colours. What all rows
 * share is set before the switch, so an unknown theme returns with that alone. Highlighting is a
 * separate, later step that picks by getTheme() and overwrites the normal background, so applying
 * a known theme after it replaces the highlight.
 */
#include "gui/pgf/painted/theming/EntityStyles.h"

#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"

EntityStyles* EntityStyles::clone() const
{
    return new EntityStyles(*this);
}

void EntityStyles::useApplyTheme(Theme theme)
{
    setScaledPaddingLeftRight(FILTER_ITEM_PADDING_LEFT_RIGHT_BASE);
    setFont(FONT_10);
    setDefaultImageResourceOpacities();

    wxColour foreground;
    wxColour background;
    // Stays an invalid colour except in the dark theme, and is passed on as such.
    wxColour dragging;
    switch (theme) {
    case THEME_LIGHT_ENTITY:
        foreground = PAINTED_ENTITY_LIGHT_FG_CLR;
        background = COMMENT_EDITOR_BG_CLR;
        break;
    case THEME_DARK_ENTITY:
        foreground = PAINTED_ENTITY_DARK_FG_CLR;
        background = PAINTED_ENTITY_DARK_BG_CLR;
        dragging = BUTTON_INNER_CLR_ON_DARK_BG;
        break;
    case THEME_PIN_ENTITY:
        foreground = PAINTED_ENTITY_LIGHT_FG_CLR;
        background = PAINTED_ENTITY_LIGHT_BG_CLR;
        break;
    default:
        return;
    }
    setForegroundColor(foreground);
    setForegroundColorSelected(wxNullColour);
    setBackgroundColor(background);
    setBackgroundColorDragging(dragging);
    setBackgroundColorSelected(wxNullColour);
}

void EntityStyles::useHighlight()
{
    switch (getTheme()) {
    case THEME_LIGHT_ENTITY:
    case THEME_PIN_ENTITY:
        setBackgroundColor(PINBOARD_SELECTION_CLR);
        break;
    case THEME_DARK_ENTITY:
        setBackgroundColor(PINPOPUP_SELECTION_CLR);
        break;
    default:
        break;
    }
}
