/*
 * Exercises the layout template that wraps an element's own measuring: it narrows the offered
 * room, calls the hook, then adds margins and moves the scopes. A probe element records what
 * reaches the hook, while plain elements show the finished result. Later cases cover the scopes
 * that outlive a layout, the counts passed up through nested sizers, and what a clone takes along.
 * A scope has to exist and be exposed before its drag, drop or enabled state counts, so those
 * cases lay the element out first.
 */
#include "gui/painted/LayoutSupport.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedUserData.h"
#include "gui/styles/Styles.h"

#include "PaintedTestSupport.h"

#include <gtest/gtest.h>

namespace {

/// Records the boundaries the measuring hook receives.
class ProbePainted : public Painted {
public:
    Boundaries seenOuter;
    Boundaries seenInner;

    /// The default measuring hook on its own.
    LayoutResult measure(Boundaries& outer, Boundaries& inner)
    {
        // The qualified call bypasses the override below, so the recorded boundaries stay
        // untouched and no template step changes the measure.
        return Painted::useLayout(1.0, ELEMENT_STYLE_NORMAL, nullptr, outer, inner,
                                  LayoutMode::Force);
    }

protected:
    LayoutResult useLayout(double scale, ElementStyle style, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override
    {
        // Both parameters are mutable references, so they are copied before the base hook gets a
        // chance to change them.
        seenOuter = outer;
        seenInner = inner;
        return Painted::useLayout(scale, style, dc, outer, inner, mode);
    }
};

LayoutResult layoutAt(LayoutSupport& item, const Boundaries& outer)
{
    // No drawing context is passed, so only elements that can be measured without one may be used
    // here. Force keeps the outcome independent of the dirty flag.
    return item.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, outer, Boundaries::NULL_BOUNDARIES,
                       LayoutMode::Force);
}

}  // namespace

TEST(LayoutSupportTest, DefaultMeasureIsAtLeastTwentyByTwenty)
{
    ProbePainted painted;
    painted.getStyles()->setAbsoluteSize(wxSize(10, 10));
    Boundaries outer = Boundaries::NULL_BOUNDARIES;
    Boundaries inner = Boundaries::NULL_BOUNDARIES;
    // Measured directly, the hook ignores the 10x10 of the styles and reports its 20x20 minimum.
    EXPECT_EQ(painted.measure(outer, inner).getInnerBoundaries(), Boundaries(0, 0, 20, 20));

    // Through the template the fixed size is also the room, which caps the measure.
    LayoutResult result = painted.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    EXPECT_EQ(result.getInnerBoundaries(), Boundaries(0, 0, 10, 10));

    Painted plain;
    result = plain.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    EXPECT_EQ(result.getInnerBoundaries(), Boundaries(0, 0, 20, 20));
    EXPECT_EQ(result.getOuterBoundaries(), Boundaries(0, 0, 20, 20));
    ASSERT_EQ(result.getScopeCount(), 1u);
    EXPECT_EQ(result.getScopes()[0].getId(), SCOPE_FULL);
    EXPECT_EQ(result.getScopes()[0].getRect(), wxRect(0, 0, 20, 20));
    // A completed layout clears the dirty flag; compare the hidden element further down, which
    // keeps it.
    EXPECT_FALSE(plain.isDirty());
}

TEST(LayoutSupportTest, MarginsAndFixedSizesNarrowTheRoom)
{
    struct Case {
        int outerWidth;
        int fixedWidth;
        bool usePadding;
        int expectedLimit;
        int expectedMinimum;
    };
    // The side margins take 10 and the paddings 6, the latter only with usePadding. Room 100 gives
    // 90 without and 84 with padding. Fixed 120 exceeds the 90 available, so it sets no minimum,
    // while fixed 60 becomes both limit and minimum. With padding the limit drops to 60 - 6 = 54,
    // yet the minimum stays 60.
    const Case cases[] = {
        {100, 120, false, 90, -1}, {100, 60, false, 60, 60}, {-1, -1, true, -1, -1},
        {-1, 60, true, 54, 60},    {100, -1, true, 84, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outerWidth << " fixed " << c.fixedWidth);
        ProbePainted painted;
        painted.getStyles()->setScaledMarginLeft(5).setScaledMarginRight(5);
        painted.getStyles()->setScaledPaddingLeft(3).setScaledPaddingRight(3);
        painted.getStyles()->setAbsoluteWidth(c.fixedWidth);
        painted.setUsePadding(c.usePadding);
        layoutAt(painted, Boundaries(7, 9, c.outerWidth, -1));
        EXPECT_EQ(painted.seenOuter.width, c.expectedLimit);
        EXPECT_EQ(painted.seenInner.width, c.expectedMinimum);
        // The hook works in local coordinates: the offered position (7, 9) does not reach it.
        EXPECT_EQ(painted.seenOuter.GetPosition(), wxPoint(0, 0));
    }
}

TEST(LayoutSupportTest, MarginsGrowTheBoxAndMoveContentAndScopes)
{
    Painted painted;
    painted.getStyles()->setScaledMarginLeft(5).setScaledMarginTop(2).setScaledMarginRight(1);
    const LayoutResult result = layoutAt(painted, Boundaries(30, 40, -1, -1));
    EXPECT_EQ(result.getPosition(), wxPoint(30, 40));
    // The content moves by the left and top margins, and the outer box grows to 5 + 20 + 1 = 26 by
    // 2 + 20 = 22. The position is kept apart from both, and only the client boundaries combine it
    // with the size.
    EXPECT_EQ(result.getInnerBoundaries(), Boundaries(5, 2, 20, 20));
    EXPECT_EQ(result.getOuterBoundaries(), Boundaries(0, 0, 26, 22));
    ASSERT_EQ(result.getScopeCount(), 1u);
    EXPECT_EQ(result.getScopes()[0].getRect(), wxRect(5, 2, 20, 20));
    EXPECT_EQ(result.getClientBoundaries(), Boundaries(30, 40, 26, 22));

    // A result without a full size keeps its boundaries but its scopes still move.
    LayoutResult partial(Boundaries(0, 0, -1, 10));
    partial.addScope(&painted, wxRect(0, 0, 4, 4), 7);
    partial.setOuterBoundaries(partial.getInnerBoundaries());
    painted.applyBoxLayout(partial);
    EXPECT_EQ(partial.getInnerBoundaries(), Boundaries(0, 0, -1, 10));
    EXPECT_EQ(partial.getScopes()[0].getRect(), wxRect(5, 2, 4, 4));
}

TEST(LayoutSupportTest, HiddenItemLaysOutEmptyAndKeepsItsDirtyFlag)
{
    Painted painted;
    EXPECT_TRUE(painted.setDisplay(false));
    // The return value tells whether the state changed, so the repeated call gives false.
    EXPECT_FALSE(painted.setDisplay(false));
    // The counter is static and shared by all elements, so only its difference is meaningful. Even
    // a hidden element's layout counts as a call.
    const std::uint64_t before = LayoutSupport::getLayoutCallCount();
    const LayoutResult result = layoutAt(painted, Boundaries(3, 3, 50, 50));
    EXPECT_EQ(LayoutSupport::getLayoutCallCount(), before + 1);
    EXPECT_FALSE(result.hasScopes());
    EXPECT_EQ(result.getInnerBoundaries(), Boundaries::NULL_BOUNDARIES);
    EXPECT_TRUE(painted.isDirty());
    EXPECT_FALSE(painted.isScopesDefined());
}

TEST(LayoutSupportTest, InnerScopesAreExposedConcealedAndRemoved)
{
    Painted painted;
    // The first layout creates the full scope, which the exposure order checked below starts with.
    layoutAt(painted, Boundaries::NULL_BOUNDARIES);
    InnerScope* close = painted.addInnerScope(5001, true);
    close->setRect(wxRect(1, 1, 4, 4));
    painted.addScalableInnerScope(5002, BaseSize<wxRect>(wxRect(2, 2, 10, 10)), false);
    EXPECT_TRUE(painted.isExposedScope(5001));
    EXPECT_FALSE(painted.isExposedScope(5002));
    EXPECT_NE(painted.findScope(5002), nullptr);

    painted.exposeInnerScope(5002);
    painted.scale(2.0, ELEMENT_STYLE_NORMAL);
    // A scalable scope keeps a base rectangle, and scaling multiplies position and size alike: (2,
    // 2, 10, 10) at 2.0 gives (4, 4, 20, 20).
    EXPECT_EQ(painted.findScope(5002)->getRect(), wxRect(4, 4, 20, 20));
    std::vector<ScopeId> order;
    painted.forEachExposedScope([&order](InnerScope* scope) { order.push_back(scope->getId()); });
    EXPECT_EQ(order, (std::vector<ScopeId>{SCOPE_FULL, 5001, 5002}));

    // Concealing only takes the scope out of the exposed ones and it can still be found, whereas
    // removing deletes it from both lookups.
    painted.conceilInnerScope(5001);
    EXPECT_FALSE(painted.isExposedScope(5001));
    EXPECT_NE(painted.findScope(5001), nullptr);
    painted.removeInnerScope(5002);
    EXPECT_EQ(painted.findScope(5002), nullptr);
    EXPECT_FALSE(painted.isExposedScope(5002));
    // Removing an id that was never added has to be tolerated.
    painted.removeInnerScope(4711);

    // Without a full scope the next layout does not make one: the scope hooks run once.
    painted.removeInnerScope(SCOPE_FULL);
    const LayoutResult result = layoutAt(painted, Boundaries::NULL_BOUNDARIES);
    EXPECT_FALSE(result.getFullScope());
    EXPECT_FALSE(painted.getFullScopeSize());
}

TEST(LayoutSupportTest, DropAndDragPropertiesNeedAnExposedScope)
{
    Painted painted;
    layoutAt(painted, Boundaries::NULL_BOUNDARIES);
    InnerScope* handle = painted.addInnerScope(5000, true);
    handle->setDragHandleType(2);
    handle->setDropTarget(true);
    EXPECT_EQ(painted.getDragHandleType(5000), 2);
    // Two permissions must agree: the scope is a drop target already, but the styles must allow
    // drops as well.
    EXPECT_FALSE(painted.isDropCopyAllowed(5000)) << "the styles forbid drops";
    painted.getStyles()->setDropTarget(true);
    EXPECT_TRUE(painted.isDropCopyAllowed(5000));
    EXPECT_TRUE(painted.isDropMoveAllowed(5000));
    painted.conceilInnerScope(5000);
    EXPECT_EQ(painted.getDragHandleType(5000), 0);
    EXPECT_FALSE(painted.isDropMoveAllowed(5000));
    // Qualifying the call selects the base class's rule, in which a concealed scope counts as
    // disabled even though the element itself is enabled.
    EXPECT_FALSE(painted.LayoutSupport::isEnabled(5000));
    EXPECT_TRUE(painted.LayoutSupport::isEnabled(SCOPE_FULL));
    painted.setEnabled(false);
    EXPECT_FALSE(painted.LayoutSupport::isEnabled(SCOPE_FULL));
}

TEST(LayoutSupportTest, ExposedScopeCountsSaturateAndTravelUpTheSizers)
{
    PaintedBoxSizer outer(4, wxVERTICAL);
    auto* inner = PaintedBoxSizer::create(4, wxVERTICAL);
    outer.addSizer(inner);
    auto* painted = new Painted();
    inner->addPainted(painted);
    EXPECT_EQ(outer.getRecursiveMaxExposedScopeCount(), 1u);

    painted->setMaxExposedScopeCount(1000);
    // The count saturates at 255 instead of wrapping, and both enclosing sizers see the same
    // saturated value.
    EXPECT_EQ(painted->getMaxExposedScopeCount(), 255);
    EXPECT_EQ(inner->getRecursiveMaxExposedScopeCount(), 255u);
    EXPECT_EQ(outer.getRecursiveMaxExposedScopeCount(), 255u);

    // A delta far below zero stops at 0, so the sums in the sizers cannot become negative either.
    painted->addRecursiveMaxExposedScopeCountDelta(-100000);
    EXPECT_EQ(painted->getRecursiveMaxExposedScopeCount(), 0u);
    EXPECT_EQ(outer.getRecursiveMaxExposedScopeCount(), 0u);
    deleteDisposed(&outer);
}

TEST(LayoutSupportTest, CopyKeepsLookAndScopesButNotIdentity)
{
    Painted source;
    source.setBusinessId(42);
    source.setUserData(new PaintedUserData());
    source.getStyles()->setBackgroundColor(*wxRED);
    layoutAt(source, Boundaries::NULL_BOUNDARIES);
    source.addInnerScope(5001, true)->setRect(wxRect(1, 2, 3, 4));
    source.addInnerScope(5003, false);
    source.setSelected(true);
    source.setHovered(5001);
    source.setToolTip("tip");

    // Look, tool tip and scopes, including the concealed 5003, are carried over. Id, business id,
    // user data, selection and hover belong to the source alone. The clone starts dirty although
    // its scopes are already defined.
    std::unique_ptr<Painted> copy(source.clone());
    EXPECT_NE(copy->getId(), source.getId());
    EXPECT_EQ(copy->getBusinessId(), -1);
    EXPECT_EQ(copy->getUserData(), nullptr);
    EXPECT_TRUE(copy->isDirty());
    EXPECT_TRUE(copy->isScopesDefined());
    // Unshared styles are duplicated, so editing the clone's record leaves the source's alone.
    EXPECT_NE(copy->getStyles(), source.getStyles());
    EXPECT_EQ(copy->getStyles()->getBackgroundColor(), *wxRED);
    ASSERT_TRUE(copy->isExposedScope(5001));
    EXPECT_EQ(copy->findExposedScope(5001)->getRect(), wxRect(1, 2, 3, 4));
    EXPECT_FALSE(copy->isExposedScope(5003));
    EXPECT_NE(copy->findScope(5003), nullptr);
    EXPECT_FALSE(copy->isSelected());
    EXPECT_FALSE(copy->isHovered(5001));
    EXPECT_EQ(copy->getToolTip(), "tip");
    EXPECT_TRUE(copy->matchesExactType(pgfTypeBit(PGF_BIT_PAINTED)));
}

TEST(LayoutSupportTest, CopyOfASharedRecordSharesIt)
{
    // Declared first so that it is destroyed last: the source and its clone both point to this
    // record.
    Styles shared;
    shared.setShared(true);
    Painted source(&shared);
    std::unique_ptr<Painted> copy(source.clone());
    EXPECT_EQ(copy->getStyles(), &shared);
}

TEST(LayoutSupportTest, LayoutReferenceKindsAndNullPointers)
{
    // The cast chooses the panel constructor, since a bare nullptr names no pointer type. A null
    // panel yields an empty reference rather than a panel reference holding null.
    const LayoutReference empty(static_cast<PaintedPanel*>(nullptr));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.hasPanel());
    EXPECT_EQ(empty.getPanel(), nullptr);

    Painted painted;
    LayoutReference reference(&painted);
    EXPECT_TRUE(reference.hasPainted());
    EXPECT_EQ(reference.getPainted(), &painted);
    EXPECT_EQ(reference.getPanel(), nullptr);
    // Setting a null sizer also drops the painted element held before, leaving the reference equal
    // to EMPTY.
    EXPECT_EQ(reference.setSizer(nullptr), LayoutReference::EMPTY);
}

TEST(LayoutSupportTest, TypeTagsCarryTheBitsOfTheBases)
{
    Painted painted;
    PaintedBoxSizer box(1, wxHORIZONTAL);
    // 0x7 has bits 0 to 2 set. The box sizer's 0x280000003 has bits 0, 1, 31 and 33, so it shares
    // two bits with the element and needs a type wider than 32 bits.
    EXPECT_EQ(painted.getTagSet(), 0x7u);
    EXPECT_EQ(box.getTagSet(), 0x280000003u);
    EXPECT_TRUE(box.matchesType(pgfTypeBit(PGF_BIT_SIZER)));
    EXPECT_TRUE(box.matchesExactType(pgfTypeBit(PGF_BIT_BOX_SIZER)));
    EXPECT_FALSE(painted.matchesType(pgfTypeBit(PGF_BIT_SIZER)));
}
