// A selection's anchor, spanning, merging and mapping through edits.
#include "data/Selection.h"

#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "support/ClusterSamples.h"
#include "utils/TextReplacementMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class SelectionTest : public ::testing::Test {
protected:
    ~SelectionTest() override { ProjectRegistry::remove(m_project); }

    // Declared before the text because members are initialised in this order and the text is
    // created in this project.
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    // Forty equal letters, each a cluster of its own, so widening to whole clusters cannot shift
    // the ranges in the tests of this fixture.
    std::shared_ptr<Text> m_text =
        DocumentRegistry::createText(L"T", std::wstring(40, L'x'), {0}, m_project);
};

TEST_F(SelectionTest, SetEndSpansFromTheAnchorInEitherDirection)
{
    struct Case {
        int end;
        Range expected;
    };
    // The selection starts as 10 to 13 with its anchor at 10. The new end replaces the old one: 15
    // gives 10 to 15, 4 lies before the anchor and gives 4 to 10, and 10 leaves an empty range.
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
    // The range is now 2 to 10, so its start is no longer the anchor. Measuring the next end from
    // the start would give 2 to 20 instead of 10 to 20.
    selection.setEnd(2);
    selection.setEnd(20);
    EXPECT_EQ(selection.getRange(), Range(10, 10));
}

TEST_F(SelectionTest, MergeTakesOnlySelectionsAndCoversTheGap)
{
    auto selection = std::make_shared<Selection>(m_text, Range(5, 3));
    // Had the coding been accepted, the range would have become 0 to 20.
    selection->merge(std::make_shared<Coding>(m_text, Range(0, 20), nullptr));
    selection->merge(nullptr);
    EXPECT_EQ(selection->getRange(), Range(5, 3));

    // 5 to 8 and 20 to 22 become 5 to 22, a length of 17 with the gap included.
    selection->merge(std::make_shared<Selection>(m_text, Range(20, 2)));
    EXPECT_EQ(selection->getRange(), Range(5, 17));
    EXPECT_EQ(selection->getAnchor(), 5);

    // Unlike setEnd, extend only ever adds: the end stays at 22 while the start moves to 1.
    // Position 10 is already inside and changes nothing. The anchor stays at 5, now in the middle
    // of the range.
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
    // The selection covers 10 to 16. Edits before it shift start and anchor by the change in
    // length, +4 or -5. A deletion of two characters inside shortens it to 4. A replacement of 8
    // to 18 swallows it, leaving an empty range at the start of the edit.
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
    // The start decides first and the length breaks ties, so c comes before a although it is
    // longer.
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(c < a);
    // Puts the anchor at the end of the range, 1 to 3. A clone that took its anchor from the start
    // would report 1.
    a.setEnd(1);
    std::unique_ptr<Selection> copy(a.clone());
    EXPECT_EQ(copy->getRange(), Range(1, 2));
    EXPECT_EQ(copy->getAnchor(), 3);
}

}  // namespace

namespace {

/// The smallest range of whole clusters that holds [from, to), by the oracle's boundaries.
Range oracleWhole(const std::vector<int>& bounds, int from, int to)
{
    if (from == to) {
        return Range(from, 0);
    }
    // Takes the last boundary at or before from and the first at or after to. With boundaries 0,
    // 1, 4, 6, the span 2 to 5 becomes 1 to 6. The boundaries have to be sorted and include 0 and
    // the text length, or the iterators would leave the vector.
    const int start = *std::prev(std::upper_bound(bounds.begin(), bounds.end(), from));
    const int end = *std::lower_bound(bounds.begin(), bounds.end(), to);
    return Range(start, end - start);
}

TEST(SelectionClustersTest, EveryWayToSpanASelectionTakesWholeClusters)
{
    auto project = ProjectRegistry::create();
    const std::wstring line = testsupport::scriptsLine() + L" " + testsupport::clusterLine().text;
    auto text = DocumentRegistry::createText(L"T", line, {0}, project);
    const std::vector<int> bounds = testsupport::icuBoundaries(line);
    const int length = static_cast<int>(line.size());
    for (int anchor = 0; anchor <= length; ++anchor) {
        for (int end = 0; end <= length; ++end) {
            const Range expected =
                oracleWhole(bounds, std::min(anchor, end), std::max(anchor, end));
            // A Shift move or a drag from the anchor, and a range given whole.
            Selection spanned(text, Range(anchor, 0));
            spanned.setEnd(end);
            ASSERT_EQ(spanned.getRange(), expected) << anchor << " to " << end;
            // Only the range is widened; the anchor stays where it was set, even inside a cluster.
            EXPECT_EQ(spanned.getAnchor(), anchor);
            const Selection given(text, Range(std::min(anchor, end), std::abs(end - anchor)));
            ASSERT_EQ(given.getRange(), expected) << anchor << " to " << end;
        }
    }
    // Extending and merging widen as well; a bare caret inside a cluster stays bare.
    const int inHindi = 12;
    // Guards the sample: if position 12 were a boundary, the checks below would no longer show any
    // widening.
    ASSERT_FALSE(std::binary_search(bounds.begin(), bounds.end(), inHindi));
    Selection caret(text, Range(inHindi, 0));
    EXPECT_EQ(caret.getRange(), Range(inHindi, 0));
    caret.extend(inHindi + 1);
    EXPECT_EQ(caret.getRange(), oracleWhole(bounds, inHindi, inHindi + 1));
    auto merged = std::make_shared<Selection>(text, Range(0, 1));
    // The caret adds no characters, but it moves the end to 12, inside a cluster, so the merged
    // range runs on to the end of that cluster.
    merged->merge(std::make_shared<Selection>(text, Range(inHindi, 0)));
    EXPECT_EQ(merged->getRange(), oracleWhole(bounds, 0, inHindi));
    ProjectRegistry::remove(project);
}

}  // namespace
