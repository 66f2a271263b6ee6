/*
 * Styles the switch for one theme, with the scope deciding the part: either side gets the selected
 * background and its text colours, any other scope the height. Font, space and background are
 * common.
 */
#include "gui/pgf/painted/theming/SwitchStyles.h"

#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"

SwitchStyles* SwitchStyles::clone() const
{
    return new SwitchStyles(*this);
}

void SwitchStyles::useApplyTheme(Theme theme)
{
    if (theme != THEME_MEDIA_SETTINGS_SWITCH) {
        return;
    }
    setFont(FONT_27);
    setScaledSpace(SWITCH_SPACE_BASE);
    setBackgroundColor(GLOBAL_SWITCH_BG);
    if (m_scopeId == SCOPE_SWITCH_LEFT || m_scopeId == SCOPE_SWITCH_RIGHT) {
        setBackgroundColorSelected(Q7_ORANGE);
        setForegroundColor(LABEL_CLR_DISABLED);
        setForegroundColorSelected(LABEL_CLR);
    } else {
        setScaledHeight(SWITCH_HEIGHT_BASE);
    }
}
