/*
 * Checks what a quote policy answers when a subclass overrides only what it must, how the shared
 * policy without quotes behaves, and which margins go with the quote themes. A stub subclass
 * reaches the base defaults, and the theme test runs the same checks on each look and on its
 * clone.
 */
#include "gui/editor/QuotePolicy.h"

#include "gui/editor/QuoteStyles.h"

#include <gtest/gtest.h>

namespace {

/// Defines only what every policy must define.
class MinimalPolicy : public QuotePolicy {
public:
    bool shouldShowQuote(Block*) const override { return true; }
    wxString generateLabel(Block*) const override { return "label"; }
    bool isQuoteClickable(Block*) const override { return true; }
    void onQuoteClick(Block*, const wxString&, SearchMode) const override {}
    bool needsRefreshForDocumentChange(Block*, Document*) const override { return true; }
    QuoteStyles& getQuoteStyles(Block*) const override { return m_styles; }

private:
    // Mutable because the const getQuoteStyles hands out a non-const reference to it.
    mutable QuoteStyles m_styles{THEME_QUOTE_1};
};

}  // namespace

TEST(QuotePolicyTest, DefaultsShowNoFollowUpAndPlaceItBeforeTheLabel)
{
    const MinimalPolicy policy;
    // The block is null in every call, so the defaults have to answer without reading it.
    EXPECT_FALSE(policy.shouldShowFollowUp(nullptr));
    EXPECT_TRUE(policy.generateFollowUpText(nullptr).empty());
    EXPECT_TRUE(policy.generateFollowUpLink(nullptr).empty());
    EXPECT_EQ(policy.getQuotePlacement(nullptr), 1);
    EXPECT_TRUE(policy.determineAffectedBlocksAfterInsertBlock(nullptr).empty());
    EXPECT_TRUE(policy.determineAffectedBlocksAfterInsertPassage(nullptr, nullptr).empty());

    const std::shared_ptr<QuotePolicy> none = NoQuotePolicy::getInstance();
    // Shared pointers compare by address, so this holds only if both calls give the same object.
    EXPECT_EQ(none, NoQuotePolicy::getInstance());
    EXPECT_FALSE(none->shouldShowQuote(nullptr));
    EXPECT_FALSE(none->isQuoteClickable(nullptr));
    EXPECT_FALSE(none->needsRefreshForDocumentChange(nullptr, nullptr));
    EXPECT_TRUE(none->generateLabel(nullptr).empty());
}

TEST(QuotePolicyTest, QuoteLooksSetTheirMarginsAndClonesKeepThem)
{
    struct Case {
        Theme theme;
        int right;
        int bottom;
    };
    // Only the sign of right and bottom is compared: for THEME_QUOTE_2 the bottom margin must be
    // above zero, whatever the 20 scales to.
    const Case cases[] = {{THEME_QUOTE_1, 0, 0}, {THEME_QUOTE_2, 0, 20}, {THEME_QUOTE_3, 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        const QuoteStyles styles(c.theme);
        const std::unique_ptr<const QuoteStyles> copy(styles.clone());
        for (const QuoteStyles* s : {&styles, copy.get()}) {
            EXPECT_EQ(s->getTheme(), c.theme);
            // Scaled sizes follow the screen's scale; at scale 1 they are the base values.
            EXPECT_EQ(s->getScaledMarginRight() > 0, c.right > 0);
            EXPECT_EQ(s->getScaledMarginBottom() > 0, c.bottom > 0);
            EXPECT_EQ(s->getScaledMarginLeft(), 0);
        }
    }
}
