#include "gui/painted/PaintedScope.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedPanel.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/styles/Styles.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(PaintedScopeTest, EmptyScopeIsNeitherSpecifiedNorEnabled)
{
    const PaintedScope empty;
    EXPECT_EQ(empty.getId(), -100);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isFullySpecified());
    EXPECT_FALSE(empty.isEnabled());

    Painted painted;
    EXPECT_FALSE(PaintedScope(&painted, wxRect(-1, 0, 5, 5), SCOPE_FULL).isFullySpecified());
    EXPECT_FALSE(PaintedScope(&painted, wxRect(0, 0, 0, 5), SCOPE_FULL).isFullySpecified());
    EXPECT_TRUE(PaintedScope(&painted, wxRect(0, 0, 1, 1), SCOPE_FULL).isFullySpecified());
}

TEST(PaintedScopeTest, EqualityIgnoresTheRectangle)
{
    Painted a;
    Painted b;
    EXPECT_EQ(PaintedScope(&a, wxRect(0, 0, 5, 5), 3), PaintedScope(&a, wxRect(9, 9, 1, 1), 3));
    EXPECT_FALSE(PaintedScope(&a, wxRect(0, 0, 5, 5), 3) ==
                 PaintedScope(&b, wxRect(0, 0, 5, 5), 3));
    EXPECT_FALSE(PaintedScope(&a, wxRect(0, 0, 5, 5), 3) ==
                 PaintedScope(&a, wxRect(0, 0, 5, 5), 4));
}

TEST(PaintedScopeTest, OrdersPutPaintedElementsBeforePanelsAndSizers)
{
    Painted low;
    low.getStyles()->setZIndex(2);
    Painted high;
    high.getStyles()->setZIndex(2);
    Painted top;
    top.getStyles()->setZIndex(3);
    PaintedPanel panel;
    PaintedSizer sizer;
    const PaintedScope id5(&low, wxRect(), 5);
    const PaintedScope id7(&high, wxRect(), 7);
    const PaintedScope z3(&top, wxRect(), 1);
    const PaintedScope panelScope(&panel, wxRect(), SCOPE_FULL);
    const PaintedScope sizerScope(&sizer, wxRect(), SCOPE_FULL);

    struct Case {
        const char* name;
        bool (*compare)(const PaintedScope&, const PaintedScope&);
        std::vector<const PaintedScope*> expected;
    };
    const Case cases[] = {
        {"hover", &PaintedScope::compareByHoverOrder, {&z3, &id7, &id5, &panelScope, &sizerScope}},
        {"click", &PaintedScope::compareByClickOrder, {&z3, &id7, &id5, &panelScope, &sizerScope}},
        {"drawing",
         &PaintedScope::compareByDrawingOrder,
         {&id5, &id7, &z3, &panelScope, &sizerScope}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PaintedScope> scopes = {sizerScope, id5, panelScope, z3, id7};
        std::sort(scopes.begin(), scopes.end(), c.compare);
        ASSERT_EQ(scopes.size(), c.expected.size());
        for (std::size_t i = 0; i < scopes.size(); ++i) {
            EXPECT_TRUE(scopes[i] == *c.expected[i]) << i;
        }
    }
    EXPECT_TRUE(PaintedScope::compareByY(PaintedScope(&low, wxRect(0, 1, 1, 1), 1),
                                         PaintedScope(&low, wxRect(0, 2, 1, 1), 1)));
}
