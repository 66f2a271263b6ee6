#pragma once

#include "gui/theming/ThemedStyles.h"

/// The looks of painted rows that show a project entity (THEME_LIGHT_ENTITY, THEME_DARK_ENTITY,
/// THEME_PIN_ENTITY). Every theme, known or not, sets the row padding, font and image
/// opacities; the known ones add their colours. Highlighting changes the normal background.
class EntityStyles : public ThemedStyles {
public:
    explicit EntityStyles(Theme theme) : ThemedStyles(theme) {}
    EntityStyles(const EntityStyles& other) = default;
    ~EntityStyles() override = default;

    EntityStyles* clone() const override;
    void useApplyTheme(Theme theme) override;
    /// The pin selection colour (light rows) or the pin popup selection colour (dark rows) as
    /// the background; other themes change nothing.
    void useHighlight() override;
};
