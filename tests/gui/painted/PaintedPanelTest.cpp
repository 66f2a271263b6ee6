#include "gui/painted/PaintedPanel.h"
#include "gui/painted/PaintedAbsoluteSizer.h"
#include "gui/painted/PaintedBoxSizer.h"

#include "PaintedTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// A panel whose tree holds the given scopes of one element.
class TreeTest : public ::testing::Test {
protected:
    PaintedScope scope(const wxRect& rect, ScopeId id = SCOPE_FULL)
    {
        return PaintedScope(&m_painted, rect, id);
    }
    static std::vector<wxRect> rects(const std::vector<PaintedScope>& scopes)
    {
        std::vector<wxRect> result;
        for (const PaintedScope& s : scopes) {
            result.push_back(s.getRect());
        }
        return result;
    }

    Painted m_painted;
    PaintedPanel m_panel;
};

}  // namespace

TEST_F(TreeTest, QueriesTreatTheLastPixelAsInside)
{
    m_panel.clearAndBulkInsert({scope(wxRect(10, 10, 20, 5))});
    struct Case {
        wxPoint point;
        bool found;
    };
    const Case points[] = {
        {{29, 14}, true}, {{30, 14}, false}, {{10, 10}, true}, {{29, 15}, false}};
    for (const Case& c : points) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        std::vector<PaintedScope> found;
        m_panel.findAtPos(c.point, found);
        EXPECT_EQ(found.size(), c.found ? 1u : 0u);
    }
    std::vector<PaintedScope> found;
    m_panel.findIntersecting(wxRect(30, 10, 5, 5), found);
    EXPECT_TRUE(found.empty());
    m_panel.findIntersecting(wxRect(29, 10, 5, 5), found);
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(TreeTest, NearestQueriesAndRemoval)
{
    m_panel.clearAndBulkInsert({scope(wxRect(0, 0, 10, 10), 1), scope(wxRect(100, 0, 10, 10), 2),
                                scope(wxRect(0, 100, 50, 50), 3)});
    EXPECT_EQ(m_panel.findNearestAtPos(wxPoint(95, 3)).getId(), 2);
    EXPECT_TRUE(PaintedPanel().findNearestAtPos(wxPoint(0, 0)).isEmpty());

    std::vector<PaintedScope> byCentre;
    m_panel.findNearestAtPosByCenter(wxPoint(30, 95), byCentre, 2);
    ASSERT_EQ(byCentre.size(), 2u);
    EXPECT_EQ(byCentre[0].getId(), 3) << "centre (24, 124) is nearer than (4, 4)";
    EXPECT_EQ(byCentre[1].getId(), 1);

    m_panel.insertIntoTree(scope(wxRect(0, 0, 10, 10), 9));
    EXPECT_EQ(m_panel.getTreeSize(), 4u);
    EXPECT_TRUE(m_panel.removeFromTree(scope(wxRect(0, 0, 10, 10), 77)));
    EXPECT_EQ(m_panel.getTreeSize(), 3u) << "one of the two equal rectangles";
    EXPECT_FALSE(m_panel.removeFromTree(scope(wxRect(1, 1, 1, 1))));
    EXPECT_TRUE(m_panel.findScope(scope(wxRect(), 2)));
    EXPECT_EQ(m_panel.findScope(scope(wxRect(), 2))->getRect(), wxRect(100, 0, 10, 10));
    EXPECT_FALSE(m_panel.findScope(scope(wxRect(), 42)));
}

TEST(PaintedPanelTest, NestedPanelScopesAreOffsetAndComeFirst)
{
    PaintedPanel parent;
    parent.setExposeFullScope(false);
    auto* parentBox = PaintedBoxSizer::create(2, wxVERTICAL);
    parent.setSizer(parentBox);
    auto* top = new SizedPainted(wxSize(30, 100));
    parentBox->addPainted(top);
    auto* child = new PaintedPanel(&parent);
    child->getStyles()->setScaledMarginLeft(8);
    auto* childBox = PaintedBoxSizer::create(2, wxVERTICAL);
    child->setSizer(childBox);
    auto* spacerBefore = new SizedPainted(wxSize(5, 5));
    spacerBefore->setExposeFullScope(false);
    childBox->addPainted(spacerBefore);
    auto* inner = new SizedPainted(wxSize(10, 10));
    inner->getStyles()->setScaledMarginLeft(5);
    childBox->addPainted(inner);
    parentBox->addPanel(child);
    EXPECT_EQ(child->getParent(), &parent);

    parent.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    parent.fillTree(true, LayoutMode::Force);
    EXPECT_EQ(child->getPosition(), wxPoint(0, 100));
    EXPECT_EQ(child->getTreeSize(), 2u) << "its own full scope and the element's";

    std::vector<PaintedScope> found;
    parent.findAtPos(wxPoint(8, 108), found);
    ASSERT_EQ(found.size(), 3u);
    const auto nested = std::find_if(found.begin(), found.begin() + 2,
                                     [inner](const auto& s) { return s.getPainted() == inner; });
    ASSERT_NE(nested, found.begin() + 2) << "the child's scopes come first";
    EXPECT_EQ(nested->getRect(), wxRect(5, 105, 10, 10));
    EXPECT_EQ(found[2].getPanel(), child);
    EXPECT_EQ(found[2].getRect(), wxRect(8, 100, 15, 15));

    // A DirtyOnly fill of a clean parent rebuilds only the dirty child's tree.
    child->invalidateTree();
    parent.fillTree(true, LayoutMode::DirtyOnly);
    EXPECT_FALSE(child->isTreeDirty());
    EXPECT_EQ(parent.getLastTreeFillPerf().scopeCount, 2) << "the child's two scopes only";
    EXPECT_EQ(parent.getTreeSize(), 2u);

    // A change inside the child marks the whole chain up to the parent.
    inner->markDirty();
    EXPECT_TRUE(child->isTreeDirty());
    EXPECT_TRUE(parent.isTreeDirty());

    deleteDisposed(&parent);
    EXPECT_TRUE(parent.getChildren().empty());
}

TEST(PaintedPanelTest, SpanningRectCoversTheOrigin)
{
    PaintedPanel panel;
    panel.setExposeFullScope(false);
    auto* sizer = PaintedAbsoluteSizer::create(1);
    panel.setSizer(sizer);
    sizer->addPainted(new SizedPainted(wxSize(10, 10)), BaseSize<wxPoint>(wxPoint(50, 50)));
    panel.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    panel.fillTree(false, LayoutMode::Force);
    EXPECT_EQ(panel.getRelativeSpanningRect(), wxRect(0, 0, 60, 60));
    EXPECT_EQ(panel.determineSpanningRect(), wxRect(0, 0, 60, 60));
    EXPECT_EQ(panel.getLastTreeFillPerf().scopeCount, 1);
    panel.clearTree(false);
    EXPECT_TRUE(panel.isTreeEmpty());
    EXPECT_TRUE(panel.isTreeDirty());
    deleteDisposed(&panel);
}

TEST(PaintedPanelTest, NonDisposableChildKeepsItsContent)
{
    PaintedPanel parent;
    auto* child = new PaintedPanel(&parent);
    child->setDisposable(false);
    auto* box = PaintedBoxSizer::create(1, wxVERTICAL);
    box->addPainted(new SizedPainted(wxSize(5, 5)));
    child->setSizer(box);
    std::vector<LayoutSupport*> garbage;
    child->dispose(garbage);
    EXPECT_TRUE(garbage.empty());
    EXPECT_EQ(child->getParent(), &parent);

    child->setDisposable(true);
    child->dispose(garbage);
    EXPECT_EQ(garbage.size(), 3u) << "element, sizer and panel";
    EXPECT_TRUE(parent.getChildren().empty());
    for (LayoutSupport* item : garbage) {
        delete item;
    }
}

TEST(PaintedPanelTest, CloneCopiesSizerAndChildren)
{
    PaintedPanel source;
    auto* box = PaintedBoxSizer::create(1, wxVERTICAL);
    box->addPainted(new SizedPainted(wxSize(5, 5)));
    source.setSizer(box);
    new PaintedPanel(&source);
    std::unique_ptr<PaintedPanel> copy(source.clone());
    ASSERT_NE(copy->getSizer(), nullptr);
    EXPECT_NE(copy->getSizer(), box);
    EXPECT_EQ(copy->getSizer()->getOwnerPanel(), copy.get());
    EXPECT_EQ(copy->getChildren().size(), 1u);
    EXPECT_TRUE(copy->isDirty());
    for (PaintedPanel* panel : {copy.get(), &source}) {
        std::vector<LayoutSupport*> garbage;
        panel->setDisposable(false);
        for (PaintedPanel* child : std::vector<PaintedPanel*>(panel->getChildren())) {
            child->dispose(garbage);
        }
        panel->dispose(garbage);
        for (LayoutSupport* item : garbage) {
            delete item;
        }
    }
}

TEST(PaintedPanelTest, CloneMakesTheSizersNestedPanelTheChild)
{
    PaintedPanel source;
    auto* box = PaintedBoxSizer::create(1, wxVERTICAL);
    auto* nested = new PaintedPanel(&source);
    nested->setSizer(PaintedBoxSizer::create(1, wxVERTICAL));
    box->addPanel(nested);
    source.setSizer(box);
    std::unique_ptr<PaintedPanel> copy(source.clone());
    ASSERT_EQ(copy->getChildren().size(), 1u);
    PaintedPanel* nestedCopy = copy->getChildren()[0];
    EXPECT_EQ(copy->getSizer()->getSizerItems()[0].getReference().getPanel(), nestedCopy)
        << "one clone, inside the copy's tree";
    EXPECT_EQ(nestedCopy->getParent(), copy.get());
    deleteDisposed(copy.get());
    EXPECT_TRUE(copy->getChildren().empty());
    deleteDisposed(&source);
}
