/*
 * Tests when Themeable calls its hooks and in which order. Recorder overrides the three hooks and
 * writes each call as text into one list, so a comparison covers order, number and arguments at
 * once.
 */
#include "gui/theming/Themeable.h"
#include "gui/theming/ThemedStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Recorder : public Themeable {
public:
    void useApplyTheme(Theme theme) override { calls.push_back("apply " + std::to_string(theme)); }
    void useHighlight() override { calls.push_back("highlight"); }
    void useAfterHighlightChanged(bool highlighted) override
    {
        calls.push_back(highlighted ? "after on" : "after off");
    }
    std::vector<std::string> calls;
};

}  // namespace

TEST(ThemeableTest, WithoutThemeHighlightingIsIgnored)
{
    Recorder element;
    element.setHighlighted(true);
    EXPECT_FALSE(element.isHighlighted());
    EXPECT_TRUE(element.calls.empty());
}

TEST(ThemeableTest, ApplyingNoThemeStillCallsTheHookOnce)
{
    Recorder element;
    // An explicit theme reaches the hook even if it is THEME_NONE; the bare call that follows adds
    // nothing, because no theme is stored.
    element.applyTheme(THEME_NONE);
    element.applyTheme();
    EXPECT_EQ(element.getTheme(), THEME_NONE);
    EXPECT_EQ(element.calls, std::vector<std::string>{"apply 255"});
}

TEST(ThemeableTest, HighlightSwitchesLookAndBackInOrder)
{
    Recorder element;
    element.applyTheme(12);
    // Drops the "apply 12" from the set-up, so the list below holds only what highlighting causes.
    // Ending the highlight applies the stored theme again.
    element.calls.clear();
    element.setHighlighted(true);
    EXPECT_TRUE(element.isHighlighted());
    element.setHighlighted(false);
    EXPECT_EQ(element.calls,
              (std::vector<std::string>{"highlight", "after on", "apply 12", "after off"}));
    // No test for an unchanged flag.
    element.calls.clear();
    element.setHighlighted(false);
    EXPECT_EQ(element.calls, (std::vector<std::string>{"apply 12", "after off"}));
}

TEST(ThemeableTest, StoredThemeIsAppliedAgainOnRequest)
{
    Recorder element;
    // setTheme() only stores the number; the look changes with the next applyTheme().
    element.setTheme(21);
    EXPECT_TRUE(element.calls.empty());
    element.applyTheme();
    EXPECT_EQ(element.calls, std::vector<std::string>{"apply 21"});
}

TEST(ThemeableTest, ThemedStylesShowTheDefaultsUntilApplied)
{
    const ThemedStyles styles(THEME_DARK_LABEL_BUTTON);
    EXPECT_EQ(styles.getTheme(), THEME_DARK_LABEL_BUTTON);
    EXPECT_EQ(styles.countScalableSizes(), 0);
    EXPECT_FALSE(styles.getBackgroundColor().IsOk());
    EXPECT_EQ(styles.getOpacity(), 100);
}
