#pragma once

#include "gui/theming/ThemedStyles.h"

/// The looks of the own overlay scroll bar: the background of the AI editors
/// (THEME_AI_EDITOR) and of the upload dialog (THEME_UPLOAD_EDITOR).
class ScrollBarStyles : public ThemedStyles {
public:
    explicit ScrollBarStyles(Theme theme) : ThemedStyles(theme) {}
    ScrollBarStyles(const ScrollBarStyles& other) = default;
    ~ScrollBarStyles() override = default;

    ScrollBarStyles* clone() const override;
    void useApplyTheme(Theme theme) override;
};
