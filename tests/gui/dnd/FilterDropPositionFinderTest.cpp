// The drop rules of the search filter's and the selective filters' lists on real rows.
#include "gui/dnd/SearchFilterDropPositionFinder.h"
#include "gui/dnd/SelectiveFilterCodeDropPositionFinder.h"

#include "data/Code.h"
#include "data/GroupRegistry.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"

#include "DropListCanvas.h"
#include "gui/painted/rows/ProjectFixture.h"
#include "gui/painted/rows/RowsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace {

/// A filter list of criteria rows named by the test.
class FilterDropTest : public ::testing::Test {
protected:
    explicit FilterDropTest(wxOrientation orientation = wxVERTICAL)
        : m_list(orientation, wxSize(900, 300))
    {
    }

    void code(const std::string& name)
    {
        auto created = m_project.addCode(std::wstring(name.begin(), name.end()));
        m_items[name] = created;
        m_rows[name] = m_list.add(new PaintedCode(&m_rowStyles, created, false), created->getId());
    }
    void group(const std::string& name)
    {
        auto created = GroupRegistry::create(name, m_project.m_project, -1, false);
        m_items[name] = created;
        m_rows[name] = m_list.add(new PaintedGroup(&m_rowStyles, created, false), created->getId());
    }
    void text(const std::string& name)
    {
        m_items[name] = m_project.m_text;
        m_rows[name] = m_list.add(new PaintedText(&m_rowStyles, m_project.m_text, false),
                                  m_project.m_text->getId());
    }

    /// The client point at a fraction of the named row's width and height.
    wxPoint at(const std::string& name, double fx, double fy) const
    {
        const wxRect rect = m_list.rectOf(m_rows.at(name));
        return m_list.client(wxPoint(rect.x + static_cast<int>(rect.width * fx),
                                     rect.y + static_cast<int>(rect.height * fy)));
    }

    void expectNextTo(const std::optional<DropPosition>& position, const std::string& neighbor,
                      RelativePosition relative) const
    {
        ASSERT_TRUE(position.has_value());
        EXPECT_EQ(position->getNeighbor().getPainted(), m_rows.at(neighbor));
        EXPECT_EQ(position->getRelativeToNeighbor(), relative);
    }

    ProjectFixture m_project;
    SharedEntityStyles m_rowStyles;
    DropListCanvas m_list;
    std::map<std::string, std::shared_ptr<Memoable>> m_items;
    std::map<std::string, Painted*> m_rows;
};

/// A wrapped row of criteria: codes C1, C2, C3 among a text and a group.
class SearchFilterDropTest : public FilterDropTest {
protected:
    SearchFilterDropTest() : FilterDropTest(wxHORIZONTAL) {}
    void SetUp() override
    {
        code("C1");
        text("T");
        code("C2");
        group("G");
        code("C3");
        ASSERT_TRUE(m_list.show());
    }
    std::optional<DropPosition> drop(const std::string& dragged, const wxPoint& client)
    {
        return m_finder.findDropPositionFor(DropListCanvas::dragOf(m_items.at(dragged)), client,
                                            wxDragMove);
    }

    SearchFilterDropPositionFinder m_finder{m_list.canvas()};
};

}  // namespace

TEST_F(SearchFilterDropTest, CriteriaMoveAmongCriteriaOfTheirKind)
{
    expectNextTo(drop("C1", at("C3", 0.25, 0.5)), "C3", RelativePosition::BEFORE);
    expectNextTo(drop("C1", at("C3", 0.75, 0.5)), "C3", RelativePosition::AFTER);
    // Above the row counts as before only left of its left edge.
    const wxRect c3 = m_list.rectOf(m_rows.at("C3"));
    expectNextTo(drop("C1", m_list.client(wxPoint(c3.x + 5, c3.y - 1))), "C3",
                 RelativePosition::AFTER);

    // Over a row of the other kind the neighbour is the nearest of the own kind.
    const auto overText = drop("C3", at("T", 0.5, 0.5));
    ASSERT_TRUE(overText.has_value());
    EXPECT_NE(dynamic_cast<PaintedCode*>(overText->getNeighbor().getPainted()), nullptr);
    EXPECT_NE(overText->getNeighbor().getPainted(), m_rows.at("C3"));
    // Among the texts, groups and AI dialogs the text already stands right before the group;
    // the order on the line decides, not which row is nearer.
    EXPECT_FALSE(drop("T", at("C2", 0.75, 0.5)).has_value());
    expectNextTo(drop("G", at("T", 0.25, 0.5)), "T", RelativePosition::BEFORE);

    // A disabled row is never the neighbour.
    m_rows.at("C3")->setEnabled(false);
    const auto disabled = drop("C1", at("C3", 0.25, 0.5));
    ASSERT_TRUE(disabled.has_value());
    EXPECT_EQ(disabled->getNeighbor().getPainted(), m_rows.at("C2"));
}

TEST(SearchFilterTypeTest, KindsOfCriteria)
{
    ProjectFixture project;
    const auto code = project.addCode(L"code");
    const auto group = GroupRegistry::create("group", project.m_project, -1, false);
    EXPECT_TRUE(SearchFilterDropPositionFinder::isLeftItemType(*project.m_text));
    EXPECT_TRUE(SearchFilterDropPositionFinder::isLeftItemType(*group));
    EXPECT_FALSE(SearchFilterDropPositionFinder::isLeftItemType(*code));
    EXPECT_TRUE(SearchFilterDropPositionFinder::isSameTypeGroup(*project.m_text, *group));
    EXPECT_TRUE(SearchFilterDropPositionFinder::isSameTypeGroup(*code, *code));
    EXPECT_FALSE(SearchFilterDropPositionFinder::isSameTypeGroup(*code, *group));
}

namespace {

/// A selective filter's code list showing C2, C1, C3 while the filter's own order is C1, C2,
/// C3.
class SelectiveCodeDropTest : public FilterDropTest {
protected:
    void SetUp() override
    {
        code("C2");
        code("C1");
        code("C3");
        ASSERT_TRUE(m_list.show());
    }
    SelectiveFilterCodeDropPositionFinder::CodeList order() const
    {
        return {std::dynamic_pointer_cast<Code>(m_items.at("C1")),
                std::dynamic_pointer_cast<Code>(m_items.at("C2")),
                std::dynamic_pointer_cast<Code>(m_items.at("C3"))};
    }
    std::optional<DropPosition> drop(SelectiveFilterCodeDropPositionFinder& finder,
                                     const std::string& dragged, const std::string& over, double fy)
    {
        return finder.findDropPositionFor(DropListCanvas::dragOf(m_items.at(dragged)),
                                          at(over, 0.5, fy), wxDragMove);
    }
};

}  // namespace

TEST_F(SelectiveCodeDropTest, TheFiltersOwnOrderDecidesWhatChangesNothing)
{
    SelectiveFilterCodeDropPositionFinder finder(
        m_list.canvas(), [this] { return order(); }, false);
    // On screen C1 sits right before C3, in the filter's order it does not.
    expectNextTo(drop(finder, "C1", "C3", 0.25), "C3", RelativePosition::BEFORE);
    // On screen C1 is after C2, in the filter's order it is right before it.
    EXPECT_FALSE(drop(finder, "C1", "C2", 0.25).has_value());
    expectNextTo(drop(finder, "C1", "C3", 0.75), "C3", RelativePosition::AFTER);
    // A text is no code.
    EXPECT_FALSE(finder
                     .findDropPositionFor(DropListCanvas::dragOf(m_project.m_text),
                                          at("C3", 0.5, 0.25), wxDragMove)
                     .has_value());

    SelectiveFilterCodeDropPositionFinder beforeOnly(
        m_list.canvas(), [this] { return order(); }, true);
    EXPECT_TRUE(drop(beforeOnly, "C1", "C3", 0.25).has_value());
    EXPECT_FALSE(drop(beforeOnly, "C1", "C3", 0.75).has_value());
}

TEST_F(SelectiveCodeDropTest, IndexLookupSkipsCodesThatAreGone)
{
    std::weak_ptr<Code> gone;
    {
        auto code = Code::create(L"gone", m_project.m_project);
        gone = code;
    }
    const auto c1 = std::dynamic_pointer_cast<Code>(m_items.at("C1"));
    const auto c2 = std::dynamic_pointer_cast<Code>(m_items.at("C2"));
    const SelectiveFilterCodeDropPositionFinder::CodeList codes = {c1, gone, c2};
    EXPECT_EQ(SelectiveFilterCodeDropPositionFinder::findIndexByBusinessId(codes, c1->getId()), 0);
    EXPECT_EQ(SelectiveFilterCodeDropPositionFinder::findIndexByBusinessId(codes, c2->getId()), 2);
    EXPECT_EQ(SelectiveFilterCodeDropPositionFinder::findIndexByBusinessId(codes, -1), -1);

    SelectiveFilterCodeDropPositionFinder finder(
        m_list.canvas(), [&] { return codes; }, false);
    // The dead entry between them keeps C1 and C2 apart.
    EXPECT_FALSE(finder.isNoOpDrop(c1->getId(), c2->getId(), RelativePosition::BEFORE));
    SelectiveFilterCodeDropPositionFinder noProvider(m_list.canvas(), {}, false);
    EXPECT_THROW(noProvider.isNoOpDrop(1, 2, RelativePosition::BEFORE), std::bad_function_call);
}
