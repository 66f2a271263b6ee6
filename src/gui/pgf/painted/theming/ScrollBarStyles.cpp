/*
 * Sets the scroll bar's background for the AI editor or the upload dialog; other themes change
 * nothing.
 */
#include "gui/pgf/painted/theming/ScrollBarStyles.h"

#include "gui/styles/Colours.h"

ScrollBarStyles* ScrollBarStyles::clone() const
{
    return new ScrollBarStyles(*this);
}

void ScrollBarStyles::useApplyTheme(Theme theme)
{
    if (theme == THEME_AI_EDITOR) {
        setBackgroundColor(AI_BG_CLR);
    } else if (theme == THEME_UPLOAD_EDITOR) {
        setBackgroundColor(DIALOG_BG_CLR);
    }
}
