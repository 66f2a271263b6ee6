/*
 * Checks the table that counts, for pairs of codes, the ranges where their codings overlap in a
 * text. The codes stand on both axes, so a pair has two mirrored cells, and index -1 gives the
 * totals. The tests place codings by start and end, pass the selected items through a filter to
 * calculateCells and then read labels, ranges or tooltips. One test activates the table and
 * changes codings to see when it recalculates, and the last checks which calculation the factory
 * makes for a value.
 */
#include "CalculationFixture.h"

#include "calculation/FrequenceAbsoluteData.h"
#include "calculation/IntersectionData.h"
#include "calculation/TableDataFactory.h"

#include <memory>

namespace {

class IntersectionDataTest : public CalculationFixture {
protected:
    IntersectionDataTest()
    {
        m_t = text(L"T");
        m_a = code(L"A");
        m_b = code(L"B");
    }

    /// The overlap ranges of the cell as (start, end) pairs.
    static std::vector<std::pair<int, int>> ranges(IntersectionData& table, int column, int row)
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& passage : table.getPassages(column, row)) {
            out.emplace_back(passage->getRange().getStart(), passage->getRange().getEnd());
        }
        return out;
    }

    std::shared_ptr<Text> m_t;
    std::shared_ptr<Code> m_a;
    std::shared_ptr<Code> m_b;
};

}  // namespace

TEST_F(IntersectionDataTest, OverlappingCodingsCountOnceInEachCellAndTwiceInTheGlobalCell)
{
    coding(m_t, 0, 10, m_a);
    coding(m_t, 5, 15, m_b);
    IntersectionData table;
    table.calculateCells(filter({m_t}, {}, {m_a, m_b}));
    EXPECT_EQ(table.getLabel(0, 1), "1");
    EXPECT_EQ(table.getLabel(1, 0), "1");
    EXPECT_EQ(table.getLabel(-1, 0), "1");
    EXPECT_EQ(table.getLabel(1, -1), "1");
    // The one overlap counts in cell (0, 1) and again in its mirror (1, 0), and the grand total
    // adds both.
    EXPECT_EQ(table.getLabel(-1, -1), "2");
    EXPECT_EQ(table.getLabel(0, 0), "-");
    EXPECT_EQ(ranges(table, 1, 0), (std::vector<std::pair<int, int>>{{5, 10}}));
    const wxString a(m_a->getSnippedPath(60));
    const wxString b(m_b->getSnippedPath(60));
    EXPECT_EQ(table.getToolTip(0, 1), "\"" + a + "\" overlaps 1 times with \"" + b + "\"");
    EXPECT_EQ(table.getToolTip(-1, 1),
              "\"" + b + "\" overlaps 1 times with the other selected codes");
    EXPECT_EQ(table.getToolTip(-1, -1), "Total intersections");
}

TEST_F(IntersectionDataTest, TouchingCodingsDoNotOverlap)
{
    coding(m_t, 0, 10, m_a);
    coding(m_t, 10, 20, m_b);
    IntersectionData table;
    table.calculateCells(filter({m_t}, {}, {m_a, m_b}));
    // A coding's end is exclusive, so 0 to 10 and 10 to 20 share no character. A pair without
    // overlaps gets no entry in the store, and its label is then a dash.
    EXPECT_EQ(table.size(), 0U);
    EXPECT_EQ(table.getLabel(0, 1), "-");
    EXPECT_EQ(table.getToolTip(0, 1), "\"" + wxString(m_a->getSnippedPath(60)) +
                                          "\" overlaps 0 times with \"" +
                                          wxString(m_b->getSnippedPath(60)) + "\"");
}

TEST_F(IntersectionDataTest, OneCodingOverTwoGivesTwoOverlapRangesInPositionOrder)
{
    const auto c = code(L"C");
    coding(m_t, 30, 40, m_a);
    coding(m_t, 0, 10, m_a);
    coding(m_t, 5, 35, m_b);
    coding(m_t, 0, 50, c);  // three codes over one place: each pair counts
    IntersectionData table;
    table.calculateCells(filter({m_t}, {}, {m_a, m_b, c}));
    EXPECT_EQ(table.getLabel(0, 1), "2");
    EXPECT_EQ(ranges(table, 0, 1), (std::vector<std::pair<int, int>>{{5, 10}, {30, 35}}));
    EXPECT_EQ(table.getLabel(0, 2), "2");
    EXPECT_EQ(table.getLabel(1, 2), "1");
    EXPECT_EQ(table.getLabel(-1, 2), "3");
    // A meets B twice and C twice, and B meets C once. These 5 overlaps stand in two mirrored
    // cells each, which gives 10.
    EXPECT_EQ(table.getLabel(-1, -1), "10");
}

TEST_F(IntersectionDataTest, OneCodeNeedsAggregationWhichCountsItsBranchOnTheDiagonal)
{
    const auto a1 = code(L"A1", m_a);
    const auto a2 = code(L"A2", m_a);
    coding(m_t, 0, 10, a1);
    coding(m_t, 5, 15, a2);
    IntersectionData table;
    table.calculateCells(filter({m_t}, {}, {m_a}));
    EXPECT_EQ(table.size(), 0U);
    EXPECT_TRUE(table.containsColItems());

    table.setAggregationByCodes(true);
    table.calculateCells(filter({m_t}, {}, {m_a}));
    // A1 and A2 share 5 to 10, and both now count as A. A diagonal cell has no mirror, so the
    // grand total stays at 1 instead of doubling.
    EXPECT_EQ(table.getLabel(0, 0), "1");
    EXPECT_EQ(table.getLabel(-1, -1), "1");
}

TEST_F(IntersectionDataTest, RecalculatesOnRelevantChangesOnly)
{
    const auto other = code(L"X");
    coding(m_t, 0, 10, m_a);
    IntersectionData table;
    table.calculateCells(filter({m_t}, {}, {m_a, m_b}));
    table.setActive(true);
    const auto unrelated = coding(m_t, 50, 60, other);
    EXPECT_FALSE(table.isRelevant(unrelated.get()));
    const auto b = coding(m_t, 5, 15, m_b);
    EXPECT_EQ(table.getLabel(0, 1), "1");
    // Leaving a table code for another code is relevant by the old code.
    PassageCommand::executeSetCode(b, other);
    EXPECT_EQ(table.getLabel(0, 1), "-");
    undo();
    EXPECT_EQ(table.getLabel(0, 1), "1");

    // Disconnected, the table misses changes until it is connected again.
    table.disconnectComponents();
    const auto second = coding(m_t, 30, 40, m_a);
    coding(m_t, 35, 45, m_b);
    // The two new codings overlap from 35 to 40, but the label still shows the count from before
    // the disconnection.
    EXPECT_EQ(table.getLabel(0, 1), "1");
    table.connectComponents();
    // The label is read after a further change, not straight after reconnecting. That change makes
    // the table count afresh, which also brings in B's coding added in the meantime: one overlap
    // from 5 to 10 and one starting at 35.
    PassageCommand::executeModifyCoding(second, Range(30, 12));
    EXPECT_EQ(table.getLabel(0, 1), "2");
}

TEST(TableDataFactoryTest, CreatesTheCalculationOfEachValue)
{
    for (int value = 1; value <= 5; ++value) {
        std::unique_ptr<TableData> table(TableDataFactory::create(static_cast<Calculation>(value)));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(static_cast<int>(table->getCalculation()), value);
        EXPECT_EQ(table->getCalculationType(), value == 5 ? 2 : 1);
        EXPECT_FALSE(table->isActive());
        EXPECT_FALSE(table->isAggregationByCodes());
    }
    // The valid values run from 1 to 5. The neighbours on both sides give null, so a caller with
    // an unchecked value has to test the result.
    EXPECT_EQ(TableDataFactory::create(static_cast<Calculation>(0)), nullptr);
    EXPECT_EQ(TableDataFactory::create(static_cast<Calculation>(6)), nullptr);
}
