#include "CalculationFixture.h"
#include "TableReference.h"

#include "calculation/FrequenceAbsoluteData.h"
#include "calculation/IntersectionData.h"
#include "calculation/TableDataFactory.h"
#include "commands/CommandChain.h"
#include "commands/MemoOwnershipCommand.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"

#include <random>
#include <sstream>

// Random edits of a small project, each followed by a comparison of the active (incrementally
// updated) calculation with a fresh full calculation and with counts made straight from the
// counting rules.

namespace {

struct CheckerRun {
    Calculation calculation;
    bool aggregation;
    unsigned seed;
};

std::string checkerRunName(const ::testing::TestParamInfo<CheckerRun>& info)
{
    std::ostringstream name;
    name << "Calculation" << static_cast<int>(info.param.calculation)
         << (info.param.aggregation ? "Aggregated" : "Plain") << "Seed" << info.param.seed;
    return name.str();
}

class CalculationCheckerTest : public CalculationFixture,
                               public ::testing::WithParamInterface<CheckerRun> {
protected:
    static constexpr int TEXT_LENGTH = 300;
    static constexpr int STEPS = 60;

    CalculationCheckerTest() : m_random(GetParam().seed)
    {
        for (int k = 0; k < 3; ++k) {
            m_textList.push_back(text(L"T" + std::to_wstring(k), TEXT_LENGTH));
        }
        const auto a = code(L"A");
        const auto a1 = code(L"A1", a);
        const auto a2 = code(L"A2", a);
        const auto b = code(L"B");
        const auto c = code(L"C");
        const auto x = code(L"X");
        m_codes = {a, a1, a2, b, c, x};
        m_group = group(L"G", {m_textList[1]});
        // A memo with content of its own inside a comment of T0: its codings count for T0.
        m_memoComment = PassageCommand::executeNewComment(m_textList[0], Range(250, 10));
        m_memoDocument = DocumentRegistry::createMemo(std::weak_ptr<Memoable>(),
                                                      std::wstring(TEXT_LENGTH, L'y'), {0});
        MemoOwnershipCommand::createMoveMemoCommand(m_memoDocument, m_memoComment, -1)->execute();
        PassageCommand::executeNewAIComment(m_textList[1], Range(200, 10));
        for (int k = 0; k < 12; ++k) {
            newCoding();
        }
        coding(std::static_pointer_cast<Document>(m_memoDocument), 0, 20, a1);

        std::vector<std::shared_ptr<Code>> columns = {a, a1, b, c};
        if (GetParam().calculation != Calculation::INTERSECTION) {
            columns.push_back(m_project->getMemoCode());
            columns.push_back(m_project->getAIMemoCode());
        }
        m_filter = filter({m_textList[0], m_textList[1]}, {m_group}, columns);
    }

    std::unique_ptr<TableData> makeTable()
    {
        std::unique_ptr<TableData> table(TableDataFactory::create(GetParam().calculation));
        table->setAggregationByCodes(GetParam().aggregation);
        table->calculateCells(m_filter);
        return table;
    }

    int pick(int size) { return static_cast<int>(m_random() % static_cast<unsigned>(size)); }
    template <class T> const T& pickFrom(const std::vector<T>& items)
    {
        return items[pick(static_cast<int>(items.size()))];
    }

    std::vector<std::shared_ptr<Document>> documents()
    {
        std::vector<std::shared_ptr<Document>> out(m_textList.begin(), m_textList.end());
        out.push_back(m_memoDocument);
        return out;
    }
    std::vector<std::shared_ptr<Coding>> allCodings()
    {
        std::vector<std::shared_ptr<Coding>> out;
        for (const auto& document : documents()) {
            for (const auto& found : PassageRegistry::getCodings(document)) {
                out.push_back(found);
            }
        }
        return out;
    }
    std::vector<std::shared_ptr<Comment>> allComments()
    {
        std::vector<std::shared_ptr<Comment>> out;
        for (const auto& document : m_textList) {
            for (const auto& found : PassageRegistry::getComments(
                     std::static_pointer_cast<Document>(document), TypeFilter<Passage>())) {
                out.push_back(found);
            }
        }
        return out;
    }
    Range randomRange()
    {
        const int start = pick(TEXT_LENGTH - 30);
        return Range(start, 1 + pick(25));
    }

    void newCoding()
    {
        auto document = pick(5) == 0 ? std::static_pointer_cast<Document>(m_memoDocument)
                                     : std::static_pointer_cast<Document>(pickFrom(m_textList));
        PassageCommand::executeNewCoding(document, randomRange(), pickFrom(m_codes));
    }

    /// One random edit; returns its description for failure messages.
    std::string step()
    {
        switch (pick(13)) {
        case 0:
        case 1:
            newCoding();
            return "new coding";
        case 2:
            if (const auto codings = allCodings(); !codings.empty()) {
                PassageCommand::createDeletePassageCommand(pickFrom(codings))->execute();
            }
            return "delete coding";
        case 3:
            if (const auto codings = allCodings(); !codings.empty()) {
                PassageCommand::executeSetCode(pickFrom(codings), pickFrom(m_codes));
            }
            return "change code";
        case 4:
            if (const auto codings = allCodings(); !codings.empty()) {
                PassageCommand::executeModifyCoding(pickFrom(codings), randomRange());
            }
            return "move coding";
        case 5:
            GroupCommand::createInsertToGroupCommand(m_group, pickFrom(m_textList))->execute();
            return "add member";
        case 6:
            GroupCommand::createRemoveFromGroupCommand(m_group, pickFrom(m_textList))->execute();
            return "remove member";
        case 7:
            if (const auto comments = allComments(); !comments.empty()) {
                const auto& comment = pickFrom(comments);
                std::shared_ptr<Memo> memo;
                if (comment->Passage::getTagValue() == PassageType::AI_COMMENT && pick(2) == 0) {
                    memo = DocumentRegistry::createImpuls(std::weak_ptr<Memoable>());
                } else {
                    memo = DocumentRegistry::createMemo(std::weak_ptr<Memoable>());
                }
                MemoOwnershipCommand::createMoveMemoCommand(memo, comment, -1)->execute();
            }
            return "add memo";
        case 8:
            if (const auto comments = allComments(); !comments.empty()) {
                // The memo with codings changes its comment (and so its text).
                MemoOwnershipCommand::createMoveMemoCommand(m_memoDocument, pickFrom(comments), -1)
                    ->execute();
            }
            return "move memo";
        case 9: {
            auto document = std::static_pointer_cast<Document>(pickFrom(m_textList));
            if (pick(2) == 0) {
                PassageCommand::executeNewComment(document, randomRange());
            } else {
                PassageCommand::executeNewAIComment(document, randomRange());
            }
            return "new comment";
        }
        case 10: {
            CommandChain chain(m_project, -1);
            std::shared_ptr<Coding> first;
            std::shared_ptr<Coding> second;
            const int firstCode = pick(static_cast<int>(m_codes.size()));
            const int secondCode = (firstCode + 1 + pick(static_cast<int>(m_codes.size()) - 1)) %
                                   static_cast<int>(m_codes.size());
            PassageCommand::chainNewCoding(chain, pickFrom(documents()), randomRange(),
                                           m_codes[firstCode], first);
            PassageCommand::chainNewCoding(chain, pickFrom(documents()), randomRange(),
                                           m_codes[secondCode], second);
            chain.execute();
            return "two codings in one step";
        }
        case 11:
            undo();
            return "undo";
        default:
            redo();
            return "redo";
        }
    }

    /// Deletes a code (not a top-level table code's branch root), checks, and undoes it.
    bool deleteCodeStep(TableData* table, const std::string& where)
    {
        const auto& victim = m_codes[1 + pick(static_cast<int>(m_codes.size()) - 1)];
        CodeCommand::createDeleteCodeCommand(victim)->execute();
        if (table) {
            expectCurrent(*table, where + " after deleting a code");
        }
        undo();
        return true;
    }

    void expectSamePlaces(TableData& table, TableData& fresh, const std::string& where)
    {
        const int columns = static_cast<int>(fresh.getColToItems().size());
        const int rows = static_cast<int>(fresh.getRowToItems().size());
        ASSERT_EQ(table.getColToItems(), fresh.getColToItems()) << where;
        ASSERT_EQ(table.getRowToItems(), fresh.getRowToItems()) << where;
        for (int c = -1; c < columns; ++c) {
            for (int r = -1; r < rows; ++r) {
                const BaseTypeDataEntry* mine = table.findEntry(c, r);
                const BaseTypeDataEntry* theirs = fresh.findEntry(c, r);
                ASSERT_EQ(mine != nullptr, theirs != nullptr) << where << " at " << c << "," << r;
                if (mine) {
                    EXPECT_EQ(mine->valueType, theirs->valueType) << where;
                    EXPECT_EQ(mine->intValue, theirs->intValue) << where << " at " << c << "," << r;
                    EXPECT_EQ(mine->doubleValue, theirs->doubleValue) << where;
                    EXPECT_EQ(mine->boolValue, theirs->boolValue) << where;
                    EXPECT_EQ(mine->passageIds, theirs->passageIds)
                        << where << " at " << c << "," << r;
                }
                EXPECT_EQ(table.getLabel(c, r), fresh.getLabel(c, r)) << where;
                EXPECT_EQ(table.getToolTip(c, r), fresh.getToolTip(c, r)) << where;
                EXPECT_EQ(passageKeys(table, c, r), passageKeys(fresh, c, r)) << where;
            }
        }
    }

    /// Each passage as (document, start, end, id or 0 for an overlap range).
    static std::vector<std::tuple<int, int, int, int>> passageKeys(TableData& table, int c, int r)
    {
        std::vector<std::tuple<int, int, int, int>> keys;
        for (const auto& passage : table.getPassages(c, r)) {
            const auto* item = dynamic_cast<const DataItem*>(passage.get());
            keys.emplace_back(passage->getDocument()->getId(), passage->getRange().getStart(),
                              passage->getRange().getEnd(), item ? item->getId() : 0);
        }
        return keys;
    }

    void expectReference(TableData& table, const std::string& where)
    {
        const auto calculation = GetParam().calculation;
        const bool intersection = calculation == Calculation::INTERSECTION;
        const ReferenceTable reference =
            intersection ? referenceIntersections(m_filter, GetParam().aggregation)
                         : referenceFrequencies(m_filter, calculation, GetParam().aggregation);
        const int columns = static_cast<int>(table.getColToItems().size());
        const int rows = static_cast<int>(table.getRowToItems().size());
        for (int c = -1; c < columns; ++c) {
            for (int r = -1; r < rows; ++r) {
                auto key = std::make_pair(c, r);
                if (intersection && r < c) {
                    key = std::make_pair(r, c);
                }
                const auto expected = reference.find(key);
                const BaseTypeDataEntry* entry = table.findEntry(c, r);
                ASSERT_EQ(entry != nullptr, expected != reference.end())
                    << where << " at " << c << "," << r;
                if (!entry) {
                    continue;
                }
                EXPECT_EQ(entry->intValue, expected->second.count)
                    << where << " at " << c << "," << r;
                if (!intersection && c >= 0 && r >= 0) {
                    EXPECT_EQ(entry->passageIds, expected->second.passageIds)
                        << where << " at " << c << "," << r;
                }
                if (calculation == Calculation::PERCENTAGES_PER_CODE ||
                    calculation == Calculation::PERCENTAGES_PER_TEXT) {
                    EXPECT_NEAR(entry->doubleValue, expected->second.percent, 1e-9)
                        << where << " at " << c << "," << r;
                }
            }
        }
    }

    void expectCurrent(TableData& table, const std::string& where)
    {
        auto fresh = makeTable();
        expectSamePlaces(table, *fresh, where);
        expectReference(table, where);
    }

    std::mt19937 m_random;
    std::vector<std::shared_ptr<Text>> m_textList;
    std::vector<std::shared_ptr<Code>> m_codes;
    std::shared_ptr<Group> m_group;
    std::shared_ptr<Comment> m_memoComment;
    std::shared_ptr<Memo> m_memoDocument;
    TableFilterData m_filter;
};

}  // namespace

TEST_P(CalculationCheckerTest, ActiveCalculationEqualsAFreshOneAfterEveryEdit)
{
    auto table = makeTable();
    table->setActive(true);
    expectCurrent(*table, "start");
    for (int k = 0; k < STEPS && !HasFatalFailure(); ++k) {
        const std::string where = "step " + std::to_string(k);
        if (pick(12) == 0) {
            deleteCodeStep(table.get(), where);
            expectCurrent(*table, where + " after undoing the deletion");
            continue;
        }
        const std::string what = step();
        expectCurrent(*table, where + " (" + what + ")");
    }
}

TEST_P(CalculationCheckerTest, InactiveCalculationCatchesUpWithOneChange)
{
    auto table = makeTable();
    ChangeCounter changes(*table);
    for (int k = 0; k < STEPS; ++k) {
        if (pick(12) == 0) {
            deleteCodeStep(nullptr, "");
            continue;
        }
        step();
    }
    EXPECT_EQ(changes.count, 0);
    table->setActive(true);
    EXPECT_EQ(changes.count, 1);
    expectCurrent(*table, "after activation");
}

INSTANTIATE_TEST_SUITE_P(EveryCalculation, CalculationCheckerTest,
                         ::testing::Values(CheckerRun{Calculation::ABSOLUTE_FREQUENCY, false, 7},
                                           CheckerRun{Calculation::ABSOLUTE_FREQUENCY, true, 11},
                                           CheckerRun{Calculation::PERCENTAGES_PER_TEXT, false, 13},
                                           CheckerRun{Calculation::PERCENTAGES_PER_TEXT, true, 17},
                                           CheckerRun{Calculation::PERCENTAGES_PER_CODE, false, 19},
                                           CheckerRun{Calculation::PERCENTAGES_PER_CODE, true, 23},
                                           CheckerRun{Calculation::OCCURRENCE_PER_TEXT, false, 29},
                                           CheckerRun{Calculation::OCCURRENCE_PER_TEXT, true, 31},
                                           CheckerRun{Calculation::INTERSECTION, false, 37},
                                           CheckerRun{Calculation::INTERSECTION, true, 41}),
                         checkerRunName);
