#include "gui/painted/PaintedSizer.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedPanel.h"

#include "PaintedTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// A sizer of five painted elements whose business ids are their first positions.
class FiveItems : public ::testing::Test {
protected:
    FiveItems()
    {
        for (int i = 0; i < 5; ++i) {
            auto* painted = new SizedPainted(wxSize(10, 10));
            painted->setBusinessId(i);
            m_sizer.addPainted(painted);
        }
    }
    ~FiveItems() override { deleteDisposed(&m_sizer); }

    std::vector<int> order()
    {
        std::vector<int> ids;
        for (const PaintedSizerItem& item : m_sizer.getSizerItems()) {
            ids.push_back(PaintedSizer::getPrimaryLayoutReference(item)->getBusinessId());
        }
        return ids;
    }

    PaintedSizer m_sizer;
};

}  // namespace

TEST_F(FiveItems, MoveItemPutsTheItemInFrontOfTheTarget)
{
    struct Case {
        std::size_t index;
        std::size_t target;
        bool moved;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {2, 0, true, {2, 0, 1, 3, 4}},  {0, 5, true, {1, 2, 3, 4, 0}},
        {1, 2, false, {0, 1, 2, 3, 4}}, {1, 1, false, {0, 1, 2, 3, 4}},
        {5, 0, false, {0, 1, 2, 3, 4}}, {0, 6, false, {0, 1, 2, 3, 4}},
        {4, 1, true, {0, 4, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " -> " << c.target);
        const std::vector<int> before = order();
        m_sizer.clearDirty();
        EXPECT_EQ(m_sizer.moveItem(c.index, c.target), c.moved);
        EXPECT_EQ(order(), c.expected);
        EXPECT_EQ(m_sizer.isDirty(), c.moved);
        if (c.moved) {
            // Back to 0..4 for the next case.
            std::vector<int> ids = order();
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const auto at =
                    std::find(ids.begin(), ids.end(), static_cast<int>(i)) - ids.begin();
                m_sizer.moveItem(static_cast<std::size_t>(at), i);
                ids = order();
            }
        }
        ASSERT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4})) << "restored";
        (void)before;
    }
}

TEST_F(FiveItems, MoveRangeKeepsTheOrderOfTheRange)
{
    struct Case {
        std::size_t first;
        std::size_t count;
        std::size_t target;
        bool moved;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1, 2, 4, true, {0, 3, 1, 2, 4}},  {1, 2, 2, false, {0, 1, 2, 3, 4}},
        {1, 2, 3, false, {0, 1, 2, 3, 4}}, {3, 2, 0, true, {3, 4, 0, 1, 2}},
        {0, 0, 3, false, {0, 1, 2, 3, 4}}, {4, 2, 0, false, {0, 1, 2, 3, 4}},
        {0, 2, 5, true, {2, 3, 4, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "+" << c.count << " -> " << c.target);
        PaintedSizer copy;
        for (PaintedSizerItem& item : m_sizer.getSizerItems()) {
            copy.getSizerItems().push_back(item);
        }
        EXPECT_EQ(copy.moveRange(c.first, c.count, c.target), c.moved);
        std::vector<int> ids;
        for (const PaintedSizerItem& item : copy.getSizerItems()) {
            ids.push_back(PaintedSizer::getPrimaryLayoutReference(item)->getBusinessId());
        }
        EXPECT_EQ(ids, c.expected);
        copy.getSizerItems().clear();
    }
}

TEST_F(FiveItems, ErasedElementsWaitForTheSizersDisposal)
{
    auto* second = PaintedSizer::getPrimaryLayoutReference(m_sizer.getSizerItems()[1]);
    EXPECT_EQ(m_sizer.getRecursiveMaxExposedScopeCount(), 5u);
    EXPECT_TRUE(m_sizer.remove(second));
    EXPECT_FALSE(m_sizer.remove(second));
    EXPECT_EQ(second->getSizerId(), -1);
    EXPECT_FALSE(second->getContainingSizer());
    EXPECT_EQ(m_sizer.getRecursiveMaxExposedScopeCount(), 4u);
    m_sizer.setDisposable(false);
    std::vector<LayoutSupport*> garbage;
    m_sizer.dispose(garbage);
    EXPECT_EQ(garbage.size(), 5u);
    EXPECT_NE(std::find(garbage.begin(), garbage.end(), second), garbage.end());
    EXPECT_TRUE(m_sizer.isEmpty());
    EXPECT_EQ(m_sizer.getRecursiveMaxExposedScopeCount(), 0u);
    for (LayoutSupport* item : garbage) {
        delete item;
    }
}

TEST(PaintedSizerTest, CountsTravelUpAndDirtyMarksStopAtTheFirstDirtySizer)
{
    PaintedBoxSizer outer(2, wxVERTICAL);
    auto* nested = PaintedBoxSizer::create(2, wxVERTICAL);
    outer.addSizer(nested);
    EXPECT_EQ(outer.getRecursiveMaxExposedScopeCount(), 0u) << "a new sizer exposes nothing";
    auto* painted = new SizedPainted(wxSize(5, 5));
    painted->setMaxExposedScopeCount(3);
    nested->addPainted(painted);
    EXPECT_EQ(nested->getRecursiveMaxExposedScopeCount(), 3u);
    EXPECT_EQ(outer.getRecursiveMaxExposedScopeCount(), 3u);
    EXPECT_EQ(*painted->getContainingSizer(), nested);

    outer.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    EXPECT_FALSE(outer.isDirty());
    EXPECT_FALSE(nested->isDirty());
    nested->markDirty();
    EXPECT_TRUE(outer.isDirty());
    outer.clearDirty();
    nested->markDirty();
    EXPECT_FALSE(outer.isDirty()) << "the nested sizer was dirty already";

    nested->pop_back();
    EXPECT_EQ(outer.getRecursiveMaxExposedScopeCount(), 0u);
    nested->pop_back();
    deleteDisposed(&outer);
}

TEST(PaintedSizerTest, ClearForgetsWithoutDisposing)
{
    PaintedSizer sizer;
    sizer.clearDirty();
    sizer.clear();
    EXPECT_FALSE(sizer.isDirty()) << "clearing an empty sizer changes nothing";
    SizedPainted painted(wxSize(5, 5));
    sizer.addPainted(&painted);
    sizer.clearDirty();
    sizer.clear();
    EXPECT_TRUE(sizer.isDirty());
    EXPECT_TRUE(sizer.isEmpty());
    EXPECT_EQ(painted.getSizerId(), -1);
    std::vector<LayoutSupport*> garbage;
    sizer.setDisposable(false);
    sizer.dispose(garbage);
    EXPECT_TRUE(garbage.empty());
}

TEST(PaintedSizerTest, AddDispatchesOnTheType)
{
    PaintedSizer sizer;
    auto* panel = new PaintedPanel();
    auto* nested = new PaintedSizer();
    auto* painted = new SizedPainted(wxSize(5, 5));
    sizer.add(painted);
    sizer.add(nested);
    const auto at = sizer.insert(sizer.begin(), panel);
    EXPECT_EQ(at, sizer.begin());
    ASSERT_EQ(sizer.size(), 3u);
    EXPECT_TRUE(sizer.getSizerItems()[0].getReference().hasPanel());
    EXPECT_TRUE(sizer.getSizerItems()[1].getReference().hasPainted());
    EXPECT_EQ(sizer.getSizerItems()[1].getReference().getPainted(), painted);
    EXPECT_TRUE(sizer.getSizerItems()[2].getReference().hasSizer());
    EXPECT_EQ(sizer.getChildren(), std::vector<PaintedSizer*>{nested});
    EXPECT_EQ(nested->getParent(), &sizer);
    EXPECT_TRUE(sizer.findSizerItem(painted));
    EXPECT_FALSE(sizer.findSizerItem(&sizer));
    deleteDisposed(&sizer);
}

TEST(PaintedSizerTest, CloneCopiesItemsAndNestedSizers)
{
    PaintedBoxSizer source(2, wxVERTICAL);
    auto* nested = PaintedBoxSizer::create(2, wxHORIZONTAL);
    nested->addPainted(new SizedPainted(wxSize(5, 5)));
    source.addSizer(nested);
    std::unique_ptr<PaintedBoxSizer> copy(source.clone());
    ASSERT_EQ(copy->getChildren().size(), 1u);
    PaintedSizer* nestedCopy = copy->getChildren()[0];
    EXPECT_NE(nestedCopy, nested);
    EXPECT_EQ(nestedCopy->getParent(), copy.get());
    EXPECT_EQ(static_cast<PaintedBoxSizer*>(nestedCopy)->getOrientation(), wxHORIZONTAL);
    EXPECT_EQ(*nestedCopy->getContainingSizer(), copy.get());
    ASSERT_EQ(nestedCopy->size(), 1u);
    EXPECT_EQ(PaintedSizer::findById(copy->getId()).value_or(nullptr), copy.get());
    deleteDisposed(copy.get());
    deleteDisposed(&source);
    const int id = copy->getId();
    copy.reset();
    EXPECT_FALSE(PaintedSizer::findById(id));
}

TEST(PaintedSizerTest, CollectPlacesNestedScopesAndSkipsEmptyOnes)
{
    PaintedBoxSizer outer(3, wxVERTICAL);
    outer.getStyles()->setScaledSpace(2);
    auto* first = new SizedPainted(wxSize(30, 10));
    auto* empty = new SizedPainted(wxSize(30, 0));
    auto* nested = PaintedBoxSizer::create(2, wxHORIZONTAL);
    nested->getStyles()->setScaledMarginLeft(4);
    auto* inner = new SizedPainted(wxSize(8, 8));
    nested->addPainted(inner);
    outer.addPainted(first);
    outer.addSizer(nested);
    outer.addPainted(empty);
    outer.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, Boundaries(0, 0, 100, -1),
                 Boundaries::NULL_BOUNDARIES, LayoutMode::Force);
    std::vector<PaintedScope> scopes;
    outer.collect(scopes, wxPoint(100, 0));
    ASSERT_EQ(scopes.size(), 2u);
    EXPECT_EQ(scopes[0].getPainted(), first);
    EXPECT_EQ(scopes[0].getRect(), wxRect(100, 0, 30, 10));
    EXPECT_EQ(scopes[1].getPainted(), inner);
    EXPECT_EQ(scopes[1].getRect(), wxRect(104, 12, 8, 8))
        << "moved by the nested sizer's position and its content's offset";
    deleteDisposed(&outer);
}

TEST(PaintedSizerTest, KeptNestedSizerOutlivesItsDisposedParent)
{
    PaintedBoxSizer kept(1, wxVERTICAL);
    kept.setDisposable(false);
    auto* element = new SizedPainted(wxSize(5, 5));
    kept.addPainted(element);
    auto* parent = PaintedBoxSizer::create(1, wxVERTICAL);
    parent->addSizer(&kept);

    std::vector<LayoutSupport*> garbage;
    parent->dispose(garbage);
    EXPECT_EQ(garbage, (std::vector<LayoutSupport*>{element, parent}));
    for (LayoutSupport* item : garbage) {
        delete item;
    }
    EXPECT_EQ(kept.getParent(), nullptr);
    EXPECT_TRUE(kept.isEmpty());
    kept.clearDirty();
    kept.markDirty();
    EXPECT_FALSE(kept.getContainingSizer()) << "the deleted parent is not found by its id";
}
