/*
 * Entity rows are built as TestEntity objects, given flags, icons, a count or a level, then laid
 * out and compared with widths worked out from padding, bar, indentation and icon sizes. Setters
 * and updateItemCount come before the layout, because the scope rectangles read afterwards are its
 * result. Tests on RowDrawingTest measure text with the fixture's device context and, where the
 * look matters, draw the row on a canvas and read back single pixels. The plain PaintedEntityTest
 * cases pass a null device context and look at state, tool tips, icon images and copies instead.
 */
#include "gui/painted/rows/PaintedEntity.h"

#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include "RowsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int PADDING = 22;
constexpr int STANDARD_HEIGHT = 44;
constexpr int BAR_WIDTH = 8;

// Keeps the order of getIcons, so comparing the result with a list checks the position of an icon
// as well as its presence.
std::vector<ScopeId> iconIds(const PaintedEntity& row)
{
    std::vector<ScopeId> ids;
    for (const auto& icon : row.getIcons()) {
        ids.push_back(icon.id);
    }
    return ids;
}

}  // namespace

TEST_F(RowDrawingTest, CountsOfOneLengthReserveTheSameWidth)
{
    TestEntity row;
    row.setWithCount(true);
    layout(row);
    auto reserved = [&](unsigned count) {
        row.count = count;
        row.updateItemCount();
        return row.countExtent(m_dc).x;
    };
    EXPECT_EQ(reserved(5), reserved(7));
    EXPECT_EQ(reserved(5), extent("g").x);
    EXPECT_EQ(reserved(10), extent("g9").x);
    EXPECT_EQ(row.getCountText(), "10");
}

TEST_F(RowDrawingTest, UpdateItemCountNeedsWithCount)
{
    // The flag has to be set before updateItemCount: the first call leaves the item count at 0
    // although the source already says 3, and the second one takes the 3 over.
    TestEntity row;
    row.count = 3;
    row.updateItemCount();
    EXPECT_EQ(row.getItemCount(), 0u);
    row.setWithCount(true);
    row.updateItemCount();
    EXPECT_EQ(row.getItemCount(), 3u);
}

TEST_F(RowDrawingTest, TheCloseBoxStaysLast)
{
    TestEntity row(true);
    row.addIcon(4711, nullptr, nullptr, "");
    EXPECT_EQ(iconIds(row), (std::vector<ScopeId>{4711, ENTITY_SCOPE_CLOSE}));
    // An id is held once. Adding 4711 again, even with another text key, neither appends a second
    // icon nor moves the first.
    row.addIcon(4711, nullptr, nullptr, "OTHER");
    EXPECT_EQ(iconIds(row), (std::vector<ScopeId>{4711, ENTITY_SCOPE_CLOSE}));
    EXPECT_EQ(row.getMaxExposedScopeCount(), 6);

    layout(row, 400);
    row.addIcon(4712, nullptr, nullptr, "");
    EXPECT_EQ(iconIds(row), (std::vector<ScopeId>{4711, 4712, ENTITY_SCOPE_CLOSE}));
    // A new icon after a layout makes the row dirty, and the rectangles compared below need the
    // second layout. The order on screen has to match the order of the list: 4711, 4712, close
    // box.
    ASSERT_TRUE(row.isDirty());
    layout(row, 400);
    const int first = row.findExposedScope(4711)->getRect().x;
    const int second = row.findExposedScope(4712)->getRect().x;
    const int close = row.findExposedScope(ENTITY_SCOPE_CLOSE)->getRect().x;
    EXPECT_LT(first, second);
    EXPECT_LT(second, close);

    // No layout follows either switch, so the icon list and the exposed scope have to change
    // together at once. A close box that is switched on again returns to the end of the list,
    // behind the icons added earlier.
    row.setWithClose(false);
    EXPECT_EQ(iconIds(row), (std::vector<ScopeId>{4711, 4712}));
    EXPECT_EQ(row.findExposedScope(ENTITY_SCOPE_CLOSE), nullptr);
    row.setWithClose(true);
    EXPECT_EQ(iconIds(row).back(), ENTITY_SCOPE_CLOSE);
    EXPECT_NE(row.findExposedScope(ENTITY_SCOPE_CLOSE), nullptr);
}

TEST_F(RowDrawingTest, IconRunMetrics)
{
    TestEntity row(true);
    row.addIcon(4711, nullptr, nullptr, "");
    layout(row, 400);
    // Item height 44, icon width 18, space 8: lead 13, trail 13.
    EXPECT_EQ(row.iconLeadingPad(), 13);
    EXPECT_EQ(row.iconTrailingPad(), 13);
    // Two icons, one space between them and both pads: 36 + 8 + 26 = 70.
    EXPECT_EQ(row.iconsWidth(), 2 * 18 + 8 + 13 + 13);
    const wxRect first = row.findExposedScope(4711)->getRect();
    const wxRect close = row.findExposedScope(ENTITY_SCOPE_CLOSE)->getRect();
    // The space of 8 is split between the neighbours, 4 to each, so the scopes touch and leave no
    // dead strip between the icons. Both are 35 wide here, which adds up to the 70 of the whole
    // run.
    EXPECT_EQ(first.width, 13 + 18 + 4);
    EXPECT_EQ(close.width, 4 + 18 + 13);
    EXPECT_EQ(close.x, first.x + first.width);
    EXPECT_EQ(first.width + close.width, row.iconsWidth());
    // The image centre counts from the left edge of the icon's own scope, so it differs with the
    // pad on that side: 13 + 9 = 22 for the first icon, 4 + 9 = 13 for the last.
    EXPECT_EQ(row.findIcon(4711)->imageCentre, 13 + 9);
    EXPECT_EQ(row.findIcon(ENTITY_SCOPE_CLOSE)->imageCentre, 4 + 9);
}

TEST_F(RowDrawingTest, UnlimitedLayoutTakesTheLabelAndPaddings)
{
    TestEntity row;
    const wxSize text = extent("Label");
    const LayoutResult plain = layout(row);
    // Without limits the row is as wide as its text plus 2 pixels of slack and both paddings, that
    // is text.x + 46. Its height stays 44.
    EXPECT_EQ(plain.getOuterBoundaries().GetSize(),
              wxSize(text.x + 2 + 2 * PADDING, STANDARD_HEIGHT));

    // The label takes up the extra room, as the paddings are fixed: 300 - 44 = 256.
    const LayoutResult widened = layout(row, -1, -1, 300);
    EXPECT_EQ(widened.getOuterBoundaries().width, 300) << "an inner width widens the label";
    EXPECT_EQ(row.findScope(ENTITY_SCOPE_LABEL)->getRect().width, 300 - 2 * PADDING);

    row.label = "";
    const LayoutResult empty = layout(row);
    EXPECT_EQ(empty.getOuterBoundaries().height, STANDARD_HEIGHT);
    EXPECT_GT(row.findScope(ENTITY_SCOPE_LABEL)->getRect().height, 0)
        << "an empty label takes the font's line height";
}

TEST_F(RowDrawingTest, LimitedLayoutWrapsUpToTheLineLimits)
{
    TestEntity row;
    row.label = "alpha beta gamma";
    const int wordWidth = extent("gamma").x;
    const int lineHeight = extent("Ag").y;
    // Room for about one word per line: three lines.
    const int width = wordWidth + 6 + 2 * PADDING;

    struct Case {
        const char* name;
        // The row obeys two limits at once, maxLines and the height it is given, and the tighter
        // one decides. A height of -1 sets no limit.
        unsigned maxLines;
        int height;
        unsigned expectedLines;
    };
    const Case cases[] = {
        {"one line by default", 1, -1, 1},
        {"two of three lines", 2, -1, 2},
        {"room for one line only", 2, STANDARD_HEIGHT, 1},
        {"room for more lines", 2, 200, 2},
    };
    // One row goes through the cases in turn, so the line count has to be worked out afresh by
    // each layout. The third case, for instance, has to fall back from two lines to one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row.setMaxLines(c.maxLines);
        const LayoutResult result = layout(row, width, c.height);
        EXPECT_EQ(row.getEffectiveLines(), c.expectedLines);
        const int labelHeight = row.findScope(ENTITY_SCOPE_LABEL)->getRect().height;
        EXPECT_EQ(labelHeight, static_cast<int>(c.expectedLines) * lineHeight);
        // The room above and below the text stays that of a one-line row. With a line height of 16
        // it is 44 - 16 = 28, so one line gives 44 and two give 28 + 32 = 60, which is why a
        // height of 44 admits one line. If a line is higher than 44, that room is 0 and the label
        // alone sets the height.
        EXPECT_EQ(result.getOuterBoundaries().height,
                  std::max(STANDARD_HEIGHT - lineHeight, 0) + labelHeight);
    }
}

TEST_F(RowDrawingTest, RowWithoutIconsEndsWithTheRightPadding)
{
    TestEntity row;
    const LayoutResult result = layout(row, 400);
    const wxRect label = row.findScope(ENTITY_SCOPE_LABEL)->getRect();
    EXPECT_EQ(label.x, PADDING);
    // The 400 is an upper limit, not a width to fill: the row ends one padding after its label,
    // and the main area spans the whole of it from x 0.
    EXPECT_EQ(result.getOuterBoundaries().width, label.width + 2 * PADDING);
    EXPECT_EQ(row.findScope(ENTITY_SCOPE_MAIN)->getRect(),
              wxRect(0, 0, label.width + 2 * PADDING, STANDARD_HEIGHT));
}

TEST_F(RowDrawingTest, TooNarrowRoomGivesNoNegativeLabel)
{
    TestEntity row(true);
    // The two paddings alone need 44, so 30 leaves 30 - 44 = -14 before the close box is counted.
    // The label width has to stop at 0.
    layout(row, 30);
    EXPECT_GE(row.findScope(ENTITY_SCOPE_LABEL)->getRect().width, 0);
}

TEST_F(RowDrawingTest, ExposedColourBarAbsorbsTheLeftPadding)
{
    TestEntity row;
    row.setWithColorBar(true);
    row.setExposeColorBarScope(true);
    layout(row, 400);
    const InnerScope* bar = row.findExposedScope(ENTITY_SCOPE_COLOR_BAR);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getDragHandleType(), ENTITY_DRAG_HANDLE);
    // An exposed bar takes the left padding into its own scope except for one pixel: 8 + 22 - 1 =
    // 29. The main area starts at 29 and adds that last pixel, so the label stands at 30, the same
    // place as with a hidden bar.
    EXPECT_EQ(bar->getRect(), wxRect(0, 0, BAR_WIDTH + PADDING - 1, STANDARD_HEIGHT));
    EXPECT_EQ(row.findScope(ENTITY_SCOPE_MAIN)->getRect().x, BAR_WIDTH + PADDING - 1);
    EXPECT_EQ(row.findScope(ENTITY_SCOPE_LABEL)->getRect().x, BAR_WIDTH + PADDING - 1 + 1);

    // Both states go into one image: the plain bar at the top and the hovered one 50 pixels lower,
    // clear of the 44 pixels of the first. Hence y 10 below reads the plain bar and y 60 the
    // hovered one.
    row.draw(&m_canvas, wxPoint(0, 0), ENTITY_SCOPE_COLOR_BAR);
    row.setHovered(ENTITY_SCOPE_COLOR_BAR);
    row.draw(&m_canvas, wxPoint(0, 50), ENTITY_SCOPE_COLOR_BAR);
    const wxImage drawn = image();
    const std::string blue = rgb(*wxBLUE);
    // The plain fill covers x 0 to 6 and the hovered one x 0 to 8, so each state is checked on the
    // last blue pixel and on the first background pixel.
    EXPECT_EQ(rgb(pixel(drawn, BAR_WIDTH - 2, 10)), blue);
    EXPECT_EQ(rgb(pixel(drawn, BAR_WIDTH - 1, 10)), rgb(COMMENT_EDITOR_BG_CLR))
        << "the bar is filled over its width less one pixel";
    EXPECT_EQ(rgb(pixel(drawn, BAR_WIDTH, 60)), blue) << "hovered: two pixels wider";
    EXPECT_EQ(rgb(pixel(drawn, BAR_WIDTH + 1, 60)), rgb(COMMENT_EDITOR_BG_CLR));
}

TEST_F(RowDrawingTest, HiddenColourBarIsPartOfTheMainArea)
{
    TestEntity row;
    row.setWithColorBar(true);
    layout(row, 400);
    // A bar that is not exposed still has a scope with a rectangle, but it can't be found among
    // the exposed ones.
    EXPECT_EQ(row.findExposedScope(ENTITY_SCOPE_COLOR_BAR), nullptr);
    EXPECT_EQ(row.findScope(ENTITY_SCOPE_COLOR_BAR)->getRect(),
              wxRect(0, 0, BAR_WIDTH, STANDARD_HEIGHT));
    EXPECT_EQ(row.findScope(ENTITY_SCOPE_LABEL)->getRect().x, BAR_WIDTH + PADDING);
    // The main area draws the bar to its left.
    const wxRect main = row.findScope(ENTITY_SCOPE_MAIN)->getRect();
    // The draw point is the main area's own position in the row, so the bar painted to the left of
    // it lands at the left edge of the canvas.
    row.draw(&m_canvas, main.GetPosition(), ENTITY_SCOPE_MAIN);
    const wxImage drawn = image();
    EXPECT_EQ(rgb(pixel(drawn, 3, 10)), rgb(*wxBLUE));
    EXPECT_EQ(rgb(pixel(drawn, BAR_WIDTH + 2, 2)), rgb(COMMENT_EDITOR_BG_CLR));
}

TEST_F(RowDrawingTest, CountIsDrawnRightAlignedInTheQuoteColour)
{
    TestEntity row;
    row.setWithCount(true);
    row.count = 42;
    row.updateItemCount();
    // The inner width of 400 makes the label much wider than its text, so a count aligned to the
    // right stands well apart from the label text.
    const LayoutResult result = layout(row, 400, -1, 400);
    row.draw(&m_canvas, wxPoint(0, 0), ENTITY_SCOPE_MAIN);
    const wxImage drawn = image();
    const wxRect label = row.findScope(ENTITY_SCOPE_LABEL)->getRect();
    // GetRight is the last pixel inside the rectangle, so this limit lies one pixel left of where
    // the reserved room begins. With a right edge of 377 and an extent of 20 it is 357, and the
    // room starts at 358.
    const int countLeft = label.GetRight() - row.countExtent(m_dc).x;
    int quotePixels = 0;
    int leftOfCount = 0;
    for (int x = 0; x < result.getOuterBoundaries().width; ++x) {
        for (int y = 0; y < STANDARD_HEIGHT; ++y) {
            // Pixels count when they have exactly the quote colour, so blended glyph edges are
            // passed over. The check for more than 0 below keeps the test from passing when no
            // count is drawn.
            if (pixel(drawn, x, y) == QUOTE_SRC_CLR) {
                ++quotePixels;
                leftOfCount += x < countLeft ? 1 : 0;
            }
        }
    }
    EXPECT_GT(quotePixels, 0);
    EXPECT_EQ(leftOfCount, 0);
}

TEST(PaintedEntityTest, CollapseStateChangesMarkTheRowDirty)
{
    TestEntity row;
    EXPECT_TRUE(row.isCollapsed()) << "a new row is collapsed";
    // The forced layout leaves the row clean, so a dirty flag seen later comes from setCollapsed.
    // Setting the value the row already has returns false and must not ask for a new layout.
    row.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    EXPECT_FALSE(row.setCollapsed(true));
    EXPECT_FALSE(row.isDirty());
    EXPECT_TRUE(row.setCollapsed(false));
    EXPECT_TRUE(row.isDirty());
}

TEST(PaintedEntityTest, ToolTipsOfTheMainAreaAndIcons)
{
    // The row is never handed this table but finds its texts through it, so the table has to live
    // as long as tool tips are asked for.
    TextTable texts{{"REMOVE_FROM_FILTER", "Remove from selection"}, {"OTHER", "Other"}};
    TestEntity row(true);
    row.addIcon(4711, nullptr, nullptr, "");
    row.addIcon(4712, nullptr, nullptr, "OTHER");
    row.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    auto tip = [&row](ScopeId id) {
        return row.provideToolTip(id, wxPoint(1, 1)).value_or("<none>");
    };
    EXPECT_EQ(tip(ENTITY_SCOPE_MAIN), "Label");
    EXPECT_EQ(tip(ENTITY_SCOPE_CLOSE), "Remove from selection");
    EXPECT_EQ(tip(4711), "<none>") << "an empty key gives no tool tip";
    EXPECT_EQ(tip(4712), "Other");
}

TEST(PaintedEntityTest, ThemeChoosesTheIconImages)
{
    for (Theme theme : {THEME_LIGHT_ENTITY, THEME_DARK_ENTITY, THEME_PIN_ENTITY}) {
        SCOPED_TRACE(static_cast<int>(theme));
        TestEntity row(true, theme);
        row.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
        const auto* close = row.findIcon(ENTITY_SCOPE_CLOSE);
        // The pin theme shares the light images; the dark theme alone takes the other set.
        EXPECT_EQ(close->current,
                  theme == THEME_DARK_ENTITY ? close->imageDark : close->imageLight);
    }
}

TEST(PaintedEntityTest, CopyCarriesIconsAndFlagsOnly)
{
    TestEntity row(true);
    row.setWithColorBar(true);
    row.setWithCount(true);
    row.setMaxLines(3);
    row.setLevel(2);
    row.setTag("tag");
    row.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    // The clone comes back as a plain pointer that the caller owns.
    const std::unique_ptr<TestEntity> copy(row.clone());
    EXPECT_TRUE(copy->isWithClose());
    EXPECT_TRUE(copy->isWithColorBar());
    EXPECT_TRUE(copy->isWithCount());
    // Level and tag belong to the place of a row in its list, so the copy starts with level 0 and
    // no tag, although the source has both.
    EXPECT_EQ(copy->getLevel(), 0u);
    EXPECT_TRUE(copy->getTag().empty());
    EXPECT_TRUE(copy->getTagSet() & (std::uint64_t{1} << PGF_BIT_ENTITY));
    copy->layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    EXPECT_NE(copy->findExposedScope(ENTITY_SCOPE_CLOSE), nullptr);
    // The icon in the copy has to point at the copy's own scope. A pointer taken over from the
    // source row would lead into another object, which may be gone first.
    EXPECT_EQ(copy->findIcon(ENTITY_SCOPE_CLOSE)->scope,
              copy->findExposedScope(ENTITY_SCOPE_CLOSE));
}

TEST_F(RowDrawingTest, IndentationAndCollapseRoomPrecedeTheLabel)
{
    TestEntity row;
    row.getStyles()->setScaledIndent(BaseSize<int>(10));
    row.setWithLevelIndent(true);
    row.setWithCollapsible(true);
    row.setLevel(2);
    const LayoutResult result = layout(row, 400);
    // Level 2 times an indent of 10 gives 20. The collapse box takes the next 20, so the main area
    // starts at 40 and the label at 40 + 22 = 62.
    EXPECT_EQ(row.getIndent(), 20);
    EXPECT_EQ(row.findScope(ENTITY_SCOPE_INDENT)->getRect(), wxRect(0, 0, 20, STANDARD_HEIGHT));
    EXPECT_EQ(row.findExposedScope(ENTITY_SCOPE_COLLAPSE)->getRect(),
              wxRect(20, 0, 20, STANDARD_HEIGHT));
    const wxRect main = row.findScope(ENTITY_SCOPE_MAIN)->getRect();
    EXPECT_EQ(main.x, 40);
    EXPECT_EQ(row.findScope(ENTITY_SCOPE_LABEL)->getRect().x, 40 + PADDING);
    EXPECT_EQ(result.getOuterBoundaries().width, 40 + main.width);

    // At level 0 the indentation shrinks to nothing while the collapse box keeps its 20 pixels, so
    // the main area moves from 40 to 20.
    row.setLevel(0);
    layout(row, 400);
    EXPECT_EQ(row.findScope(ENTITY_SCOPE_INDENT)->getRect().width, 0);
    EXPECT_EQ(row.findScope(ENTITY_SCOPE_MAIN)->getRect().x, 20);
}
