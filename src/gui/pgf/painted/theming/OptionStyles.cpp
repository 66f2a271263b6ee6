/*
 * Sets the look of menu and drop-down rows in layers: image opacities for every theme but
 * THEME_NONE, then the option's measures and colours, then the delete option's text colour. Both
 * kinds share their measures, but only menu rows get border colours and only drop-down rows a
 * selected background.
 */
#include "gui/pgf/painted/theming/OptionStyles.h"

#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"

OptionStyles* OptionStyles::clone() const
{
    return new OptionStyles(*this);
}

void OptionStyles::useApplyTheme(Theme theme)
{
    if (theme == THEME_NONE) {
        return;
    }
    setDefaultImageResourceOpacities();
    if (theme == THEME_MENU_OPTION || theme == THEME_MENU_DELETE_OPTION) {
        setScaledPaddingLeftRight(8);
        setScaledIndent(8);
        setScaledStandardHeight(ITEM_HEIGHT_BASE);
        setScaledSpace(8);
        setForegroundColor(LABEL_CLR);
        setForegroundColorDisabled(LABEL_CLR_DISABLED);
        setBackgroundColor(MENU_BG_CLR);
        setBackgroundColorHovered(DROPDOWN_POPUP_HOVER_CLR);
        setBorderColorFocused(BUTTON_BORDER_FOCUSED_CLR);
        setBorderColorHovered(BUTTON_BORDER_HOVERED_CLR);
        setFont(FONT_33);
        setExpand(true);
    }
    if (theme == THEME_DROPDOWN_OPTION) {
        setScaledPaddingLeftRight(8);
        setScaledIndent(8);
        setScaledStandardHeight(ITEM_HEIGHT_BASE);
        setScaledSpace(8);
        setForegroundColor(LABEL_CLR);
        setForegroundColorDisabled(LABEL_CLR_DISABLED);
        setBackgroundColor(DROPDOWN_POPUP_BG_CLR);
        setBackgroundColorSelected(DROPDOWN_POPUP_SELECTION_CLR);
        setBackgroundColorHovered(DROPDOWN_POPUP_HOVER_CLR);
        setFont(FONT_33);
        setExpand(true);
    }
    // Has to follow the menu block, which first gives THEME_MENU_DELETE_OPTION the plain
    // LABEL_CLR; the disabled text colour stays the menu's.
    if (theme == THEME_MENU_DELETE_OPTION) {
        setForegroundColor(MENU_DELETE_OPTION_TEXT_CLR);
    }
}
