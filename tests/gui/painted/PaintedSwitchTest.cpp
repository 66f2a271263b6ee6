/*
 * Checks a two-sided switch: where its sides and texts lie, how high it gets, which side is
 * selected, which tool tip it gives and what it paints. Tests that ask for geometry, tool tips or
 * pixels first lay the element out on a MemoryCanvas; presetExtent replaces measured text sizes by
 * fixed ones and so must run before that layout. The drawing tests then read pixels and colours
 * back from the canvas image.
 */
#include "gui/painted/PaintedSwitch.h"
#include "gui/fonts/Fonts.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/utils/TextSizeCache.h"

#include "MemoryCanvas.h"

#include <gtest/gtest.h>

namespace {

const wxRect& switchScopeRect(const LayoutSupport& item, ScopeId id)
{
    return item.findScope(id)->getRect();
}

/// Makes the shared text-size cache answer `size` for `text` in the switch's font on `dc`, so
/// that layouts can be checked with exact text widths.
void presetExtent(wxDC& dc, const PaintedSwitch& element, const wxString& text, wxSize size)
{
    const wxFont& font = *Fonts::getFont(element.getStyles()->getFont());
    // The key must equal the one the layout builds from font, resolution relative to 96 dpi,
    // content scale and text; otherwise the preset size goes unused. The cache is a shared
    // instance, and the entry is not taken out again here.
    TextSizeCache::getInstance()->add(
        TextSizeCache::makeKey(font, dc.GetPPI().x / 96.0, dc.GetContentScaleFactor(), text), size);
}

}  // namespace

TEST(PaintedSwitchTest, SidesAndTextsArePlacedOnTheTrack)
{
    MemoryCanvas canvas;
    auto* styles = new Styles();
    styles->setScaledSpace(2).setScaledHeight(24);
    PaintedSwitch element(styles, new Styles(), new Styles());
    element.setLeftText("forty");
    element.setRightText("sixty");
    presetExtent(*canvas.dc(), element, "forty", wxSize(40, 14));
    presetExtent(*canvas.dc(), element, "sixty", wxSize(60, 14));
    const LayoutResult result = canvas.layout(element);
    // Each side is its text plus 10 at both ends: 40 + 20 = 60 and 60 + 20 = 80. With a margin of
    // 2 around each side, the right one starts at 2 + 60 + 2 + 2 = 66 and the track ends at 66 +
    // 80 + 2 = 148. The texts are centred in the height: 2 + (20 - 14) / 2 = 5.
    EXPECT_EQ(result.getOuterBoundaries().GetSize(), wxSize(148, 24));
    EXPECT_EQ(switchScopeRect(element, PaintedSwitch::SCOPE_LEFT), wxRect(2, 2, 60, 20));
    EXPECT_EQ(switchScopeRect(element, PaintedSwitch::SCOPE_RIGHT), wxRect(66, 2, 80, 20));
    EXPECT_EQ(switchScopeRect(element, PaintedSwitch::SCOPE_LEFT_TEXT), wxRect(12, 5, 40, 14));
    EXPECT_EQ(switchScopeRect(element, PaintedSwitch::SCOPE_RIGHT_TEXT), wxRect(76, 5, 60, 14));
    std::vector<ScopeId> exposed;
    for (const PaintedScope& scope : result.getScopes()) {
        exposed.push_back(scope.getId());
    }
    EXPECT_EQ(exposed, (std::vector<ScopeId>{SCOPE_FULL, 5013, 5023}));
    EXPECT_TRUE(element.matchesExactType(pgfTypeBit(24)));
}

TEST(PaintedSwitchTest, HeightComesFromTheRoom)
{
    struct Case {
        const char* name;
        int outerHeight;
        int expected;
    };
    // The switch has no height of its own here, unlike the 24 set through the styles above, so the
    // outer limit decides; -1 means no limit and gives the base item height.
    const Case cases[] = {
        {"unlimited", -1, ITEM_HEIGHT_BASE.get(ELEMENT_STYLE_NORMAL)},
        {"outer limit below the item height", 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas;
        PaintedSwitch element;
        const LayoutResult result = canvas.layout(element, Boundaries(0, 0, -1, c.outerHeight));
        EXPECT_EQ(result.getOuterBoundaries().height, c.expected);
    }
}

TEST(PaintedSwitchTest, SelectedFlagPicksASide)
{
    PaintedSwitch element;
    EXPECT_EQ(element.getSelection(), PaintedSwitch::RIGHT) << "new";
    EXPECT_TRUE(element.setSelected(true));
    EXPECT_EQ(element.getSelection(), PaintedSwitch::LEFT);
    EXPECT_FALSE(element.setSelected(true));
    // Flag and side are separate states: this moves the side but leaves the flag true, so the next
    // setSelected(true) finds nothing to change and does not move the side back.
    element.setSelection(PaintedSwitch::RIGHT);
    EXPECT_FALSE(element.setSelected(true)) << "no change of the flag, no change of the side";
    EXPECT_EQ(element.getSelection(), PaintedSwitch::RIGHT);
    EXPECT_TRUE(element.setSelected(false));
    EXPECT_EQ(element.getSelection(), PaintedSwitch::RIGHT);
    // Turns the mapping round: from here on true picks the right side and false the left.
    element.setSelectedSelection(PaintedSwitch::RIGHT);
    EXPECT_TRUE(element.setSelected(true));
    EXPECT_EQ(element.getSelection(), PaintedSwitch::RIGHT);
    EXPECT_TRUE(element.setSelected(false));
    EXPECT_EQ(element.getSelection(), PaintedSwitch::LEFT);
}

TEST(PaintedSwitchTest, SideToolTipsOnlyWhileEnabled)
{
    MemoryCanvas canvas;
    PaintedSwitch element;
    element.setLeftToolTip("Left");
    element.setToolTip("Switch");
    element.setDisabledToolTip("Off");
    canvas.layout(element);
    // The fallback "none" stands for no tool tip at all, which keeps that apart from an empty
    // text.
    EXPECT_EQ(element.provideToolTip(5013, wxPoint(1, 1)).value_or("none"), "Left");
    EXPECT_EQ(element.provideToolTip(5023, wxPoint(1, 1)).value_or("none"), "")
        << "an empty side tool tip is still the side's";
    EXPECT_EQ(element.provideToolTip(SCOPE_FULL, wxPoint(1, 1)).value_or("none"), "Switch");
    element.setEnabled(false);
    EXPECT_EQ(element.provideToolTip(5013, wxPoint(1, 1)).value_or("none"), "Off");
}

TEST(PaintedSwitchTest, ThemedSwitchDrawsTrackKnobAndSelectedText)
{
    MemoryCanvas canvas(wxSize(300, 60));
    PaintedSwitch element(THEME_MEDIA_SETTINGS_SWITCH);
    element.setLeftText("Audio");
    element.setRightText("Video");
    element.setParentColour(*wxBLUE);
    const LayoutResult result = canvas.layout(element);
    EXPECT_EQ(element.getLeftStyles()->getBackgroundColorSelected(), Q7_ORANGE);
    EXPECT_EQ(result.getOuterBoundaries().height, SWITCH_HEIGHT_BASE.get(ELEMENT_STYLE_NORMAL));
    canvas.drawAll(result);
    const wxImage drawn = canvas.image();
    const wxRect left = switchScopeRect(element, PaintedSwitch::SCOPE_LEFT);
    const wxRect right = switchScopeRect(element, PaintedSwitch::SCOPE_RIGHT);
    EXPECT_EQ(MemoryCanvas::at(drawn, 0, 0), MemoryCanvas::rgb(*wxBLUE)) << "parent colour";
    EXPECT_TRUE(MemoryCanvas::near(drawn, right.x + 3, right.y + right.height / 2, Q7_ORANGE))
        << "the selected right knob";
    EXPECT_TRUE(MemoryCanvas::near(drawn, left.x + 3, left.y + left.height / 2, GLOBAL_SWITCH_BG))
        << "the left side on the track";
    EXPECT_TRUE(MemoryCanvas::contains(drawn, right, LABEL_CLR)) << "selected text dark";
    // The track is as dark as the selected text: the other side shows its own light grey.
    EXPECT_TRUE(MemoryCanvas::contains(drawn, left, LABEL_CLR_DISABLED)) << "unselected text";
    // Together with the checks above this ties the light grey text to the unselected side alone.
    EXPECT_FALSE(MemoryCanvas::contains(drawn, right, LABEL_CLR_DISABLED));
}

TEST(PaintedSwitchTest, UncolouredSidesDrawNothing)
{
    MemoryCanvas canvas;
    PaintedSwitch element;
    element.setLeftText("Audio");
    element.setRightText("Video");
    canvas.drawAll(canvas.layout(element));
    const wxImage drawn = canvas.image();
    // A wxDC writes text in black unless told otherwise, so a text drawn without a colour would
    // show here.
    EXPECT_FALSE(MemoryCanvas::contains(drawn, wxRect(0, 0, 200, 60), *wxBLACK));
    EXPECT_TRUE(MemoryCanvas::near(drawn, 10, 10, *wxWHITE, 0));
}
