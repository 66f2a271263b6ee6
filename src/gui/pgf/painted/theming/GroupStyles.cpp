/*
 * Applies the entity look first, because that sets the dark background which is then replaced
 * here.
 */
#include "gui/pgf/painted/theming/GroupStyles.h"

#include "gui/styles/Colours.h"

GroupStyles* GroupStyles::clone() const
{
    return new GroupStyles(*this);
}

void GroupStyles::useApplyTheme(Theme theme)
{
    EntityStyles::useApplyTheme(theme);
    if (theme == THEME_DARK_ENTITY) {
        setBackgroundColor(WIDGET_FILTER_ITEM_GROUP_BG_CLR);
    }
}
