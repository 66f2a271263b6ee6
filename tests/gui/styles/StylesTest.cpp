/*
 * Exercises a style record that keeps base sizes and yields them multiplied by a factor, with an
 * optional separate base for the extra small element style. Setters register the bases, scale()
 * applies a factor and an element style to them, and the getters return the results unless an
 * absolute size takes precedence. Each test builds its own records, so none depends on another.
 * The last two cover ownership: a clone has cells of its own, while a holder either owns its
 * record or borrows one marked as shared.
 */
#include "gui/styles/Styles.h"
#include "gui/styles/StylesSupport.h"

#include <gtest/gtest.h>

#include <memory>

TEST(StylesTest, NewRecordHasTheDefaults)
{
    const Styles styles;
    EXPECT_EQ(styles.getWidth(), -1);
    EXPECT_EQ(styles.getHeight(), -1);
    EXPECT_EQ(styles.getLeft(), 0);
    EXPECT_EQ(styles.getTop(), 0);
    EXPECT_EQ(styles.getSize(), wxSize(-1, -1));
    EXPECT_EQ(styles.getScaledPaddingTop(), 0);
    EXPECT_EQ(styles.getScaledBorderRadius(), 0);
    EXPECT_EQ(styles.getContentAlignment(), 0x900);
    EXPECT_EQ(styles.getLayoutAlignment(), 0);
    EXPECT_EQ(styles.getFont(), FONT_30);
    for (const int opacity :
         {styles.getOpacity(), styles.getOpacityDisabled(), styles.getOpacityFocused(),
          styles.getOpacityHovered(), styles.getOpacitySelected()}) {
        EXPECT_EQ(opacity, 100);
    }
    // An unset colour is an invalid wxColour, so callers can tell it from a chosen one with
    // IsOk().
    for (const wxColour* colour :
         {&styles.getBackgroundColor(), &styles.getBackgroundColorDisabled(),
          &styles.getBackgroundColorDisabledAndSelected(), &styles.getBackgroundColorDragging(),
          &styles.getBackgroundColorFocused(), &styles.getBackgroundColorHighlighted(),
          &styles.getBackgroundColorHovered(), &styles.getBackgroundColorSelected(),
          &styles.getForegroundColor(), &styles.getForegroundColorDisabled(),
          &styles.getForegroundColorDisabledAndSelected(), &styles.getForegroundColorFocused(),
          &styles.getForegroundColorSelected(), &styles.getForegroundColorHovered(),
          &styles.getBorderColor(), &styles.getBorderColorDisabled(),
          &styles.getBorderColorFocused(), &styles.getBorderColorHovered(),
          &styles.getBorderColorSelected()}) {
        EXPECT_FALSE(colour->IsOk());
    }
    EXPECT_EQ(styles.getBorderDirection(), wxALL);
    EXPECT_FALSE(styles.getCursor().IsOk());
    EXPECT_FALSE(styles.isShared());
    EXPECT_EQ(styles.getTheme(), THEME_NONE);
    EXPECT_FALSE(styles.isHighlighted());
    EXPECT_EQ(styles.countScalableSizes(), 0);
    EXPECT_DOUBLE_EQ(styles.getScaleFactor(), 1.0);
    EXPECT_EQ(styles.getElementStyle(), ELEMENT_STYLE_NORMAL);
}

TEST(StylesTest, AbsoluteSizesWinOverScaledOnes)
{
    Styles styles;
    styles.setScaledWidth(25).setScaledLeft(7);
    EXPECT_EQ(styles.getWidth(), 25);
    styles.setAbsoluteWidth(40);
    EXPECT_EQ(styles.getWidth(), 40);
    // -1 means no absolute width, so the scaled 25 shows through again.
    styles.setAbsoluteWidth(-1);
    EXPECT_EQ(styles.getWidth(), 25);

    styles.setAbsoluteLeftTop(wxPoint(3, 4));
    EXPECT_EQ(styles.getLeft(), 3);
    EXPECT_EQ(styles.getTop(), 4);
    // Each dimension is resolved by itself: width -1 falls back to the scaled 25, while the
    // absolute height 12 stands.
    styles.setAbsoluteSize(wxSize(-1, 12));
    EXPECT_EQ(styles.getSize(), wxSize(25, 12));
}

TEST(StylesTest, ScaledSettersKeepOneCellPerProperty)
{
    Styles styles;
    styles.setScaledHeight(10);
    // Setting the property again replaces the base in its existing cell, so the count stays at 1.
    styles.setScaledHeight(BaseSize<int>(20).xsmall(10));
    EXPECT_EQ(styles.countScalableSizes(), 1);
    EXPECT_EQ(styles.getScaledHeight(), 20);
    // The extra small base is used here: 10 * 2.0 = 20. Back in the normal style below, 20 * 1.5 =
    // 30.
    styles.scale(2.0, ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(styles.getScaledHeight(), 20);
    styles.scale(1.5, ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(styles.getHeight(), 30);
    // A property set after a rescale starts at the record's factor.
    styles.setScaledSpace(4);
    EXPECT_EQ(styles.getScaledSpace(), 6);
}

TEST(StylesTest, CombinedSettersRegisterInTheirOrder)
{
    Styles styles;
    // One call fills four cells, one per side, each with the standard base 6 and the extra small
    // base 2.
    styles.setPadding(BaseSize<int>(6).xsmall(2));
    EXPECT_EQ(styles.countScalableSizes(), 4);
    EXPECT_EQ(styles.getScaledPaddingTop(), 6);
    EXPECT_EQ(styles.getScaledPaddingBottom(), 6);
    EXPECT_EQ(styles.getScaledPaddingLeft(), 6);
    EXPECT_EQ(styles.getScaledPaddingRight(), 6);
    EXPECT_EQ(styles.getPaddingTopBase().get(ELEMENT_STYLE_EXTRA_SMALL), 2);

    styles.setScaledSize(BaseSize<wxSize>(wxSize(30, 40)).xsmall(wxSize(20, 25)));
    styles.setScaledLeftTop(BaseSize<wxPoint>(wxPoint(1, 2)));
    styles.setMargin(3);
    // 4 paddings + 2 for width and height + 2 for left and top + 4 margins = 12 cells.
    EXPECT_EQ(styles.countScalableSizes(), 12);
    // Bases with an extra small value use it: (20, 25) becomes (40, 50) and padding 2 becomes 4.
    // Left, top and margin have none and fall back to the standard: 1, 2 and 3 become 2, 4 and 6.
    styles.scale(2.0, ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(styles.getSize(), wxSize(40, 50));
    EXPECT_EQ(styles.getLeft(), 2);
    EXPECT_EQ(styles.getTop(), 4);
    EXPECT_EQ(styles.getScaledMarginRight(), 6);
    EXPECT_EQ(styles.getScaledPaddingLeft(), 4);
}

// The base getters must also work on a record whose padding was never set, giving an unstyled 0.
TEST(StylesTest, PaddingBaseWithoutPaddingIsZero)
{
    const Styles styles;
    EXPECT_EQ(styles.getPaddingTopBase().getStandard(), 0);
    EXPECT_FALSE(styles.getPaddingTopBase().isStyled());
    EXPECT_EQ(styles.getPaddingBottomBase().getStandard(), 0);
}

TEST(StylesTest, CloneOwnsCellsOfItsOwnWithTheSameBasesAndLook)
{
    Styles source;
    source.setScaledBorderRadius(BaseSize<int>(4).xsmall(2))
        .setScaledWidth(10)
        .setScaledStandardHeight(44)
        .setBackgroundColor(*wxRED)
        .setFont(FONT_3)
        .setAbsoluteTop(9)
        .setDropTarget(true);
    source.setTheme(THEME_DARK_ENTITY);
    source.setShared(true);
    source.scale(2.0, ELEMENT_STYLE_EXTRA_SMALL);

    // The caller owns what clone() returns, hence the unique_ptr.
    std::unique_ptr<Styles> copy(source.clone());
    // Radius, width and standard height count; the absolute top has no scalable cell.
    EXPECT_EQ(copy->countScalableSizes(), 3);
    // The copy arrives already scaled, without a scale() call of its own: 2 * 2.0 = 4, 10 * 2.0 =
    // 20, 44 * 2.0 = 88.
    EXPECT_EQ(copy->getScaledBorderRadius(), 4);
    EXPECT_EQ(copy->getScaledWidth(), 20);
    EXPECT_EQ(copy->getScaledStandardHeight(), 88);
    EXPECT_DOUBLE_EQ(copy->getScaleFactor(), 2.0);
    EXPECT_EQ(copy->getElementStyle(), ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(copy->getBackgroundColor(), *wxRED);
    EXPECT_EQ(copy->getFont(), FONT_3);
    EXPECT_EQ(copy->getTop(), 9);
    // setDropTarget(true) allows both copying and moving.
    EXPECT_TRUE(copy->isDropCopyAllowed());
    EXPECT_TRUE(copy->isDropMoveAllowed());
    EXPECT_EQ(copy->getTheme(), THEME_DARK_ENTITY);
    EXPECT_TRUE(copy->isShared());

    // Changing the copy leaves the source alone.
    copy->setScaledWidth(1);
    copy->scale(1.0, ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(source.getScaledWidth(), 20);
    EXPECT_EQ(source.getScaledBorderRadius(), 4);
}

TEST(StylesTest, SupportOwnsOrSharesItsRecord)
{
    StylesSupport own;
    ASSERT_NE(own.getStyles(), nullptr);
    own.getStyles()->setScaledHeight(10);
    own.scale(2.0, ELEMENT_STYLE_SMALL);
    EXPECT_EQ(own.getStyles()->getHeight(), 20);

    // An owned record is not replaced by a shared one.
    Styles shared;
    shared.setShared(true);
    Styles* before = own.getStyles();
    own.setSharedStyles(&shared);
    EXPECT_EQ(own.getStyles(), before);

    const StylesSupport copy(own);
    // Copying a holder that owns its record clones the record together with its factor, so the
    // height is 20 without rescaling.
    EXPECT_NE(copy.getStyles(), own.getStyles());
    EXPECT_EQ(copy.getStyles()->getHeight(), 20);
    EXPECT_DOUBLE_EQ(copy.getScaleFactor(), 2.0);

    // A shared record is neither rescaled nor deleted by its holders.
    auto* adopted = new Styles();
    adopted->setShared(true);
    adopted->setScaledHeight(10);
    {
        // The inner scope ends the holder's life before the record is read again below, which
        // shows that its destructor left the record alone.
        StylesSupport holder(adopted);
        holder.scale(3.0, ELEMENT_STYLE_NORMAL);
        // Still 10, not 10 * 3.0 = 30.
        EXPECT_EQ(adopted->getHeight(), 10);
        // Unlike the owned record above, a borrowed one gives way to another shared record.
        holder.setSharedStyles(&shared);
        EXPECT_EQ(holder.getStyles(), &shared);
    }
    EXPECT_EQ(adopted->getHeight(), 10);
    delete adopted;
}
