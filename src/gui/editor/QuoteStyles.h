#pragma once

#include "gui/theming/ThemedStyles.h"

/// The element styles of a quote label for one of the three quote looks (THEME_QUOTE_1 to
/// THEME_QUOTE_3). Beyond the themed defaults only margins are set: the third look a right
/// margin, the second a bottom margin. The block painting chooses the label's colours.
class QuoteStyles : public ThemedStyles {
public:
    /// The styles of `theme`, applied at once.
    explicit QuoteStyles(Theme theme);
    QuoteStyles(const QuoteStyles& other) = default;
    ~QuoteStyles() override = default;

    QuoteStyles* clone() const override;
    /// The themed defaults, then the margins of the look.
    void useApplyTheme(Theme theme) override;
};
