// A selection's anchor, spanning, merging and mapping through edits.
#include "data/Selection.h"

#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "utils/TextReplacementMap.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SelectionTest : public ::testing::Test {
protected:
    ~SelectionTest() override { ProjectRegistry::remove(m_project); }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Text> m_text =
        DocumentRegistry::createText(L"T", std::wstring(40, L'x'), {0}, m_project);
};

TEST_F(SelectionTest, SetEndSpansFromTheAnchorInEitherDirection)
{
    struct Case {
        int end;
        Range expected;
    };
    const Case cases[] = {{15, Range(10, 5)}, {4, Range(4, 6)}, {10, Range(10, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        Selection selection(m_text, Range(10, 3));
        selection.setEnd(c.end);
        EXPECT_EQ(selection.getRange(), c.expected);
        EXPECT_EQ(selection.getAnchor(), 10);
    }
    // Moving the end back and forth keeps the anchor fixed.
    Selection selection(m_text, Range(10, 0));
    selection.setEnd(2);
    selection.setEnd(20);
    EXPECT_EQ(selection.getRange(), Range(10, 10));
}

TEST_F(SelectionTest, MergeTakesOnlySelectionsAndCoversTheGap)
{
    auto selection = std::make_shared<Selection>(m_text, Range(5, 3));
    selection->merge(std::make_shared<Coding>(m_text, Range(0, 20), nullptr));
    selection->merge(nullptr);
    EXPECT_EQ(selection->getRange(), Range(5, 3));

    selection->merge(std::make_shared<Selection>(m_text, Range(20, 2)));
    EXPECT_EQ(selection->getRange(), Range(5, 17));
    EXPECT_EQ(selection->getAnchor(), 5);

    selection->extend(1);
    EXPECT_EQ(selection->getRange(), Range(1, 21));
    selection->extend(10);
    EXPECT_EQ(selection->getRange(), Range(1, 21));
    EXPECT_EQ(selection->getAnchor(), 5);
}

TEST_F(SelectionTest, MapPositionsMovesStartEndAndAnchor)
{
    struct Case {
        const char* name;
        TextReplacementMap::Edit edit;
        Range expected;
        int anchor;
    };
    const Case cases[] = {
        {"insertion before", {Range(2, 0), 4}, Range(14, 6), 14},
        {"deletion before", {Range(0, 5), 0}, Range(5, 6), 5},
        {"deletion inside", {Range(12, 2), 0}, Range(10, 4), 10},
        {"replacement covering all", {Range(8, 10), 3}, Range(8, 0), 8},
        {"edit after", {Range(30, 2), 0}, Range(10, 6), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Selection selection(m_text, Range(10, 6));
        selection.mapPositions(TextReplacementMap({c.edit}, true));
        EXPECT_EQ(selection.getRange(), c.expected);
        EXPECT_EQ(selection.getAnchor(), c.anchor);
    }
}

TEST_F(SelectionTest, OrderAndCloneKeepStartLengthAndAnchor)
{
    Selection a(m_text, Range(3, 2));
    Selection b(m_text, Range(3, 5));
    Selection c(m_text, Range(1, 9));
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(c < a);
    a.setEnd(1);
    std::unique_ptr<Selection> copy(a.clone());
    EXPECT_EQ(copy->getRange(), Range(1, 2));
    EXPECT_EQ(copy->getAnchor(), 3);
}

}  // namespace
