/*
 * Stores the theme number and the highlight flag, then hands the look to the derived class's
 * hooks; a highlight is removed by applying the whole stored theme again.
 */
#include "gui/theming/Themeable.h"

void Themeable::applyTheme(Theme theme)
{
    m_theme = theme;
    useApplyTheme(theme);
}

void Themeable::applyTheme()
{
    if (m_theme != THEME_NONE) {
        useApplyTheme(m_theme);
    }
}

void Themeable::setHighlighted(bool highlighted)
{
    if (m_theme == THEME_NONE) {
        return;
    }
    m_highlighted = highlighted;
    if (highlighted) {
        useHighlight();
    } else {
        useApplyTheme(m_theme);
    }
    useAfterHighlightChanged(highlighted);
}

void Themeable::useHighlight()
{
}

void Themeable::useAfterHighlightChanged(bool)
{
}
