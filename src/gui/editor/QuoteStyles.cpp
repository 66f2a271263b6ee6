/*
 * Builds the styles of a quote label by laying one look's scaled margin over the themed defaults.
 */
#include "gui/editor/QuoteStyles.h"

#include "gui/scaling/BaseSize.h"

namespace {

const BaseSize<int> QUOTE_3_RIGHT_MARGIN_BASE(12);
const BaseSize<int> QUOTE_2_BOTTOM_MARGIN_BASE(20);

}  // namespace

QuoteStyles::QuoteStyles(Theme theme) : ThemedStyles(theme)
{
    applyTheme(theme);
}

QuoteStyles* QuoteStyles::clone() const
{
    return new QuoteStyles(*this);
}

void QuoteStyles::useApplyTheme(Theme theme)
{
    // Runs first, so that the margins set below are not overwritten by the defaults.
    ThemedStyles::useApplyTheme(theme);
    if (theme == THEME_QUOTE_3) {
        setScaledMarginRight(QUOTE_3_RIGHT_MARGIN_BASE);
    } else if (theme == THEME_QUOTE_2) {
        setScaledMarginBottom(QUOTE_2_BOTTOM_MARGIN_BASE);
    }
}
