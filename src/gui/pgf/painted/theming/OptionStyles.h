#pragma once

#include "gui/theming/ThemedStyles.h"

/// The looks of the rows of the own menus (THEME_MENU_OPTION, THEME_MENU_DELETE_OPTION) and
/// drop-down lists (THEME_DROPDOWN_OPTION).
class OptionStyles : public ThemedStyles {
public:
    explicit OptionStyles(Theme theme) : ThemedStyles(theme) {}
    OptionStyles(const OptionStyles& other) = default;
    ~OptionStyles() override = default;

    OptionStyles* clone() const override;
    /// THEME_NONE changes nothing; every other number sets the image opacities and the option
    /// numbers add their own look.
    void useApplyTheme(Theme theme) override;
};
