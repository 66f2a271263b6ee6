#pragma once

#include "gui/theming/ThemedStyles.h"

/// The looks of buttons: the own button control, the painted button and the painted tool bar.
/// Applying a theme sets only the fields that the theme names, so looks applied one after the
/// other add up (an image button that then gets an arrow look).
class ButtonStyles : public ThemedStyles {
public:
    explicit ButtonStyles(Theme theme) : ThemedStyles(theme) {}
    ButtonStyles(const ButtonStyles& other) = default;
    ~ButtonStyles() override = default;

    ButtonStyles* clone() const override;
    /// THEME_NONE changes nothing; every other number sets the arrow cursor and the image
    /// opacities, and the numbers up to 40 add their own look.
    void useApplyTheme(Theme theme) override;

private:
    void applyToolBarButtonLook();
};
