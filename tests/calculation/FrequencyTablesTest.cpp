/*
 * Checks how codings, memos and AI impulses become cell figures, totals, labels and tooltips, and
 * how a table follows later changes. The tests build their data through the fixture's commands or
 * directly in the registries, pass a filter to calculateCells and read cells by column and row,
 * where the index -1 stands for the total. Tests of updates also activate the table and count its
 * signals with a ChangeCounter while they edit and undo. Labels of percentages are whole numbers,
 * while their tooltips keep up to two decimals.
 */
#include "CalculationFixture.h"

#include "calculation/FrequenceAbsoluteData.h"
#include "calculation/OccurencePerTextData.h"
#include "calculation/PercentagesPerCodeData.h"
#include "calculation/PercentagesPerTextData.h"
#include "calculation/TableDataFactory.h"
#include "commands/MemoOwnershipCommand.h"
#include "data/AIDialog.h"
#include "data/Memo.h"

#include <wx/intl.h>

#include <clocale>
#include <string>

namespace {

// Starts each test with two texts of 200 characters and two codes below the root code, with no
// codings yet.
class FrequencyTablesTest : public CalculationFixture {
protected:
    FrequencyTablesTest()
    {
        m_t1 = text(L"T1");
        m_t2 = text(L"T2");
        m_a = code(L"A");
        m_b = code(L"B");
    }

    std::shared_ptr<Text> m_t1;
    std::shared_ptr<Text> m_t2;
    std::shared_ptr<Code> m_a;
    std::shared_ptr<Code> m_b;
};

}  // namespace

TEST_F(FrequencyTablesTest, CountsCodingsMemosAndTotalsPerTextAndGroup)
{
    const auto a1 = coding(m_t1, 0, 10, m_a);
    const auto a2 = coding(m_t1, 20, 30, m_a);
    const auto a3 = coding(m_t1, 40, 50, m_a);
    coding(m_t1, 60, 70, m_b);
    const auto a4 = coding(m_t2, 0, 10, m_a);
    // A comment counts as one memo and a memo attached to it as another: T1 gets 2 in the memo
    // column, T2 with its bare comment gets 1.
    auto comment = PassageCommand::executeNewComment(m_t1, Range(100, 5));
    MemoOwnershipCommand::createMoveMemoCommand(
        DocumentRegistry::createMemo(std::weak_ptr<Memoable>()), comment, -1)
        ->execute();
    PassageCommand::executeNewComment(m_t2, Range(100, 5));
    const auto g = group(L"G", {m_t2});

    FrequenceAbsoluteData table;
    table.calculateCells(filter({m_t1, m_t2}, {g}, {m_a, m_b, m_project->getMemoCode()}));

    // Rows: T1, T2, G; columns: A, B, memos.
    struct Place {
        int column;
        int row;
        const char* label;
    };
    // G shows T2's coding and memo again: the totals count them once.
    const Place places[] = {{0, 0, "3"},  {1, 0, "1"},  {2, 0, "2"},  {0, 1, "1"},  {1, 1, "-"},
                            {2, 1, "1"},  {0, 2, "1"},  {2, 2, "1"},  {-1, 0, "6"}, {-1, 1, "2"},
                            {-1, 2, "2"}, {0, -1, "4"}, {1, -1, "1"}, {2, -1, "3"}, {-1, -1, "8"}};
    // The row totals 6 + 2 + 2 make 10, but the grand total is 8, because G only repeats the two
    // entries of T2. In the same way column A gives 4 and not 5. A cell without entries reads "-"
    // instead of 0.
    for (const auto& place : places) {
        EXPECT_EQ(table.getLabel(place.column, place.row), place.label)
            << place.column << ", " << place.row;
    }
    EXPECT_EQ(passageIds(table, 0, 0), (std::vector<int>{a1->getId(), a2->getId(), a3->getId()}));
    EXPECT_EQ(passageIds(table, 0, 2), (std::vector<int>{a4->getId()}));
    // The memo cell counts 2 but lists one passage, because the attached memo is no passage of its
    // own.
    EXPECT_EQ(passageIds(table, 2, 0), (std::vector<int>{comment->getId()}));
    // Totals list no passages, although this one has the label "6".
    EXPECT_TRUE(passageIds(table, -1, 0).empty());
    EXPECT_TRUE(table.isMemo(2));
    EXPECT_FALSE(table.isMemo(0));
    EXPECT_FALSE(table.isAIImpuls(2));
    EXPECT_TRUE(table.isGroup(2));

    EXPECT_EQ(table.getToolTip(0, 0), "In the text \"T1\" the code \"" +
                                          wxString(m_a->getSnippedPath(60)) +
                                          "\" was assigned 3 times.");
    EXPECT_EQ(table.getToolTip(2, 0), "There are 2 memo(s) in the text \"T1\".");
    EXPECT_EQ(table.getToolTip(-1, 2),
              "In the group, a total of 2 text passages were assigned to the selected codes.");
    // The label of this cell is "-", yet its tooltip spells out the 0.
    EXPECT_EQ(table.getToolTip(1, 1), "In the text \"T2\" the code \"" +
                                          wxString(m_b->getSnippedPath(60)) +
                                          "\" was assigned 0 times.");
    EXPECT_EQ(table.getToolTip(-1, -1), "Sum of all text passages");
}

TEST_F(FrequencyTablesTest, AggregationCountsSubcodeCodingsInTheParentToo)
{
    const auto sub = code(L"A1", m_a);
    coding(m_t1, 0, 10, m_a);
    coding(m_t1, 5, 20, sub);
    FrequenceAbsoluteData table;
    table.setAggregationByCodes(true);
    table.calculateCells(filter({m_t1}, {}, {m_a, sub}));
    // A counts its own coding and that of A1, 1 + 1 = 2, while the subcode's column keeps 1.
    EXPECT_EQ(table.getLabel(0, 0), "2");
    EXPECT_EQ(table.getLabel(1, 0), "1");
    EXPECT_EQ(table.getLabel(-1, 0), "2") << "the subcode's coding counts once in the total";

    // The same table is calculated again after the switch: A now has its own coding only, so 2
    // becomes 1.
    table.setAggregationByCodes(false);
    table.calculateCells(filter({m_t1}, {}, {m_a, sub}));
    EXPECT_EQ(table.getLabel(0, 0), "1");
}

TEST_F(FrequencyTablesTest, RefusedFiltersComputeNoCells)
{
    FrequenceAbsoluteData table;
    coding(m_t1, 0, 10, m_a);
    // One empty axis is enough to refuse the filter. The columns are still taken over, so the
    // code's id can be read although no cell exists.
    table.calculateCells(filter({}, {}, {m_a}));
    EXPECT_TRUE(table.containsColItems());
    EXPECT_FALSE(table.containsRowItems());
    EXPECT_EQ(table.size(), 0U);
    // The total column belongs to no code, so its id is 0.
    EXPECT_EQ(table.getColItem(-1), 0);
    EXPECT_EQ(table.getColItem(0), m_a->getId());

    // A second refused filter on the same table must also drop the column kept from the first one.
    table.calculateCells(filter({m_t1}, {}, {}));
    EXPECT_FALSE(table.containsColItems());
    EXPECT_EQ(table.size(), 0U);
    EXPECT_EQ(table.getLabel(-1, -1), "-");
}

TEST_F(FrequencyTablesTest, ActiveTableFollowsEditsAndInactiveOneCatchesUpOnActivation)
{
    const auto first = coding(m_t1, 0, 10, m_a);
    auto comment = PassageCommand::executeNewComment(m_t1, Range(100, 5));
    FrequenceAbsoluteData table;
    table.calculateCells(filter({m_t1}, {}, {m_a, m_project->getMemoCode()}));
    ChangeCounter changes(table);
    table.setActive(true);
    EXPECT_EQ(changes.count, 0);  // nothing pending

    // An active table recalculates during the edit, so the label can be read right after it, and
    // one edit gives one signal.
    coding(m_t1, 30, 40, m_a);
    EXPECT_EQ(table.getLabel(0, 0), "2");
    EXPECT_EQ(changes.count, 1);

    // Moving a coding changes no count, but may change the order of the cell's passages.
    PassageCommand::executeModifyCoding(first, Range(45, 5));
    EXPECT_EQ(table.getLabel(0, 0), "2");
    // The moved coding now starts at 45, behind the one at 30. It comes last although it was
    // created first, so the order follows the position in the text.
    EXPECT_EQ(passageIds(table, 0, 0).back(), first->getId());
    EXPECT_EQ(changes.count, 2);

    // A memo added to an existing comment counts at once.
    MemoOwnershipCommand::createMoveMemoCommand(
        DocumentRegistry::createMemo(std::weak_ptr<Memoable>()), comment, -1)
        ->execute();
    // The bare comment counted 1 before and its memo makes it 2. With the two codings the grand
    // total is 4.
    EXPECT_EQ(table.getLabel(1, 0), "2");
    EXPECT_EQ(table.getLabel(-1, -1), "4");
    EXPECT_EQ(changes.count, 3);

    // While inactive, the table keeps its old figure 2 although a third coding exists. Activation
    // catches up with a single signal.
    table.setActive(false);
    coding(m_t1, 60, 70, m_a);
    EXPECT_EQ(table.getLabel(0, 0), "2");
    // Only the step made by the activation is checked, so the count is taken anew just before it.
    const int before = changes.count;
    table.setActive(true);
    EXPECT_EQ(table.getLabel(0, 0), "3");
    EXPECT_EQ(changes.count, before + 1);
}

TEST_F(FrequencyTablesTest, GroupMembersAndDeletedCodingsUpdateTheirRows)
{
    coding(m_t1, 0, 10, m_a);
    const auto other = coding(m_t2, 0, 10, m_a);
    const auto g = group(L"G", {m_t1});
    FrequenceAbsoluteData table;
    table.calculateCells(filter({}, {g}, {m_a}));
    ChangeCounter changes(table);
    table.setActive(true);
    // T2 is not in the filter. Its coding can reach the table only through the group, which takes
    // the cell from 1 to 2.
    GroupCommand::createInsertToGroupCommand(g, m_t2)->execute();
    EXPECT_EQ(table.getLabel(0, 0), "2");
    EXPECT_EQ(changes.count, 1);
    PassageCommand::createDeletePassageCommand(other)->execute();
    EXPECT_EQ(table.getLabel(0, 0), "1");
    // Takes back only the deletion: T2 is still a member, so both codings count again.
    undo();
    EXPECT_EQ(table.getLabel(0, 0), "2");
}

TEST_F(FrequencyTablesTest, PercentagesPerCodeShareEachColumn)
{
    coding(m_t1, 0, 10, m_a);
    coding(m_t1, 20, 30, m_a);
    coding(m_t1, 40, 50, m_a);
    coding(m_t2, 0, 10, m_a);
    PercentagesPerCodeData table;
    table.calculateCells(filter({m_t1, m_t2}, {}, {m_a, m_b}));
    // Three of A's four codings lie in T1 and one in T2, so the column is shared out as 75 and 25.
    EXPECT_EQ(table.getLabel(0, 0), "75%");
    EXPECT_EQ(table.getLabel(0, 1), "25%");
    EXPECT_EQ(table.getLabel(0, -1), "100%");
    EXPECT_EQ(table.getLabel(-1, -1), "100%");
    // B has no codings at all. There is nothing to take a share of, so its cells and even its
    // column total show "-" and not a percentage.
    EXPECT_EQ(table.getLabel(1, 0), "-");
    EXPECT_EQ(table.getLabel(1, -1), "-");
    const wxString path(m_a->getSnippedPath(60));
    EXPECT_EQ(table.getToolTip(0, 0),
              "75% of the selected text passages of code \"" + path + "\" are from text \"T1\"");
    EXPECT_EQ(table.getToolTip(0, 1),
              "25% of the selected text passages of code \"" + path + "\" are from text \"T2\"");
    // The label of this total is always the whole column, so the tooltip gives the number of
    // codings instead.
    EXPECT_EQ(table.getToolTip(0, -1),
              "The code \"" + path + "\" has been assigned 4 times in the selected texts");
    // This share is taken over all selected codes together. As B adds nothing, it is again 3 of 4.
    EXPECT_EQ(table.getToolTip(-1, 0),
              "75% of the coded text passages of all selected codes are from text \"T1\"");
}

TEST_F(FrequencyTablesTest, PercentagesPerTextShareEachRow)
{
    coding(m_t1, 0, 10, m_a);
    coding(m_t1, 20, 30, m_b);
    coding(m_t1, 40, 50, m_b);
    PercentagesPerTextData table;
    table.calculateCells(filter({m_t1}, {}, {m_a, m_b}));
    // One of three codings is 33.33 % and two are 66.67 %: the label rounds to whole percent, the
    // tooltip to two decimals.
    EXPECT_EQ(table.getLabel(0, 0), "33%");
    EXPECT_EQ(table.getLabel(1, 0), "67%");
    EXPECT_EQ(table.getLabel(-1, 0), "100%");
    EXPECT_TRUE(table.getToolTip(0, 0).StartsWith("33.33% of the selected text passages"));
    EXPECT_TRUE(table.getToolTip(1, 0).StartsWith("66.67% of the selected text passages"));
    EXPECT_EQ(table.getToolTip(-1, 0),
              "In text \"T1\", a total of 3 text passages were assigned to all selected codes");
}

TEST_F(FrequencyTablesTest, ASmallShareShowsZeroPercentAndAnEmptyTableNoHundred)
{
    PercentagesPerTextData empty;
    empty.calculateCells(filter({m_t1}, {}, {m_a}));
    // Without codings the total must not claim 100%.
    EXPECT_EQ(empty.getLabel(-1, -1), "-");

    const int others = 250;
    std::vector<std::shared_ptr<Coding>> codings;
    const auto document = std::static_pointer_cast<Document>(m_t2);
    // One coding of A among 251 is 100 / 251 = 0.398 %. The label rounds this to "0%", which still
    // differs from the "-" of an empty cell; the tooltip rounds to 0.40 and drops the last zero.
    codings.push_back(std::make_shared<Coding>(document, Range(0, 1), m_a));
    for (int k = 0; k < others; ++k) {
        codings.push_back(std::make_shared<Coding>(document, Range(k * 2, 1), m_b));
    }
    PassageRegistry::bulkInsert(codings);
    // A text of 200 characters holds the codings at any place: the count alone matters here.
    PercentagesPerTextData table;
    table.calculateCells(filter({m_t2}, {}, {m_a, m_b}));
    EXPECT_EQ(table.getLabel(0, 0), "0%");
    EXPECT_TRUE(table.getToolTip(0, 0).StartsWith("0.4% of"));
}

TEST_F(FrequencyTablesTest, HalvesRoundToEvenInLabelsAndKeepTheirDecimalInToolTips)
{
    // 27, 25 and 148 of 200 codings: 13.5 %, 12.5 % and 74 % exactly (multiplication first).
    std::vector<std::shared_ptr<Coding>> codings;
    const auto document = std::static_pointer_cast<Document>(m_t2);
    const auto c = code(L"C");
    for (int k = 0; k < 200; ++k) {
        // k from 0 to 26 gives A its 27 codings, 27 to 51 gives B 25, and 52 to 199 gives C 148.
        const auto& counted = k < 27 ? m_a : k < 52 ? m_b : c;
        codings.push_back(std::make_shared<Coding>(document, Range(k, 1), counted));
    }
    PassageRegistry::bulkInsert(codings);
    PercentagesPerTextData table;
    table.calculateCells(filter({m_t2}, {}, {m_a, m_b, c}));
    // Both halves go to the even neighbour: 13.5 up to 14, but 12.5 down to 12, where plain
    // rounding up would give 13. The two values are exact in binary, so they are true ties.
    EXPECT_EQ(table.getLabel(0, 0), "14%");
    EXPECT_EQ(table.getLabel(1, 0), "12%");
    EXPECT_EQ(table.getLabel(2, 0), "74%");
    EXPECT_TRUE(table.getToolTip(0, 0).StartsWith("13.5% of")) << table.getToolTip(0, 0);
    EXPECT_TRUE(table.getToolTip(1, 0).StartsWith("12.5% of")) << table.getToolTip(1, 0);
    EXPECT_TRUE(table.getToolTip(2, 0).StartsWith("74% of")) << table.getToolTip(2, 0);
}

TEST_F(FrequencyTablesTest, PercentagesKeepTheDecimalPointInALanguageWithADecimalComma)
{
    // As at start-up: the language's locale, then the "C" numeric locale of the program.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The previous locale was copied into a string because later setlocale calls may overwrite the
    // returned buffer. If setlocale fails here it returns null and changes nothing, so skipping
    // needs no restoring.
    if (!wxLocale::IsAvailable(wxLANGUAGE_GERMAN) || !std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        GTEST_SKIP() << "no German locale installed";
    }
    {
        // Lives in a block of its own because its destructor sets back the locale it found. That
        // has to happen before the final restoring below.
        wxLocale german(wxLANGUAGE_GERMAN, wxLOCALE_DONT_LOAD_DEFAULT);
        // Has to follow the wxLocale, which sets the German number format along with the rest.
        std::setlocale(LC_NUMERIC, "C");
        coding(m_t1, 0, 10, m_a);
        coding(m_t1, 20, 30, m_b);
        coding(m_t1, 40, 50, m_b);
        PercentagesPerTextData table;
        table.calculateCells(filter({m_t1}, {}, {m_a, m_b}));
        // With a decimal comma the text would start with "33,33%".
        EXPECT_TRUE(table.getToolTip(0, 0).StartsWith("33.33% of")) << table.getToolTip(0, 0);
    }
    std::setlocale(LC_ALL, previous.c_str());
    // Restoring LC_ALL touches the numeric category too, so "C" is set after it.
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(FrequencyTablesTest, OccurrenceCountsEachOccurringCellOnce)
{
    coding(m_t1, 0, 10, m_a);
    coding(m_t1, 20, 30, m_a);
    coding(m_t1, 40, 50, m_b);
    coding(m_t2, 0, 10, m_b);
    OccurencePerTextData table;
    table.calculateCells(filter({m_t1, m_t2}, {}, {m_a, m_b}));
    // Two codings of A in T1 are one occurrence, yet both passages stay listed in the cell.
    EXPECT_EQ(table.getLabel(0, 0), "Yes");
    EXPECT_EQ(table.getLabel(0, 1), "-");
    // A cell without an occurrence has no tooltip, unlike in the frequency table, which reports 0
    // times.
    EXPECT_EQ(table.getToolTip(0, 1), "");
    // The totals add up occurring cells and not codings: A is in 1 text and B in 2, which makes 3,
    // although there are 4 codings.
    EXPECT_EQ(table.getLabel(0, -1), "1");
    EXPECT_EQ(table.getLabel(1, -1), "2");
    EXPECT_EQ(table.getLabel(-1, 0), "2");
    EXPECT_EQ(table.getLabel(-1, -1), "3");
    EXPECT_EQ(passageIds(table, 0, 0).size(), 2U);
    EXPECT_EQ(table.getToolTip(-1, -1), "Total occurrence");
    EXPECT_EQ(table.getToolTip(0, -1),
              "In 1 texts, the code \"" + wxString(m_a->getSnippedPath(60)) + "\" was assigned.");
}

TEST_F(FrequencyTablesTest, AnAIDialogRowCountsItsQuotedPassageButNoAIImpulses)
{
    auto dialog = std::make_shared<AIDialog>(L"D", m_t1, Range(0, 50));
    AIDialogRegistry::enter(dialog, m_project, -1, false);
    // The passages are attached to the dialog's original document, not to the dialog itself, and
    // the dialog's row has to find them there.
    const auto original = std::static_pointer_cast<Document>(dialog->getOriginal());
    ASSERT_TRUE(original);
    const auto quoted = coding(original, 0, 10, m_a);
    // Lies in the same original as the coding but must not count: the AI column stays empty and
    // the row total stays 1.
    PassageCommand::executeNewAIComment(original, Range(20, 5));

    FrequenceAbsoluteData table;
    // The filter helper takes no AI dialogs, so the data is filled in by hand.
    FilterData data;
    data.setAIDialogs({dialog});
    data.setCodes({m_a, m_project->getAIMemoCode()});
    table.calculateCells(TableFilterData(data));
    ASSERT_TRUE(table.isAIDialog(0));
    EXPECT_EQ(table.getLabel(0, 0), "1");
    EXPECT_EQ(passageIds(table, 0, 0), (std::vector<int>{quoted->getId()}));
    EXPECT_EQ(table.getLabel(1, 0), "-");
    EXPECT_EQ(table.getToolTip(1, 0), "There are 0 AI Impulse(s) in the AI Dialogue \"D\".");
    EXPECT_EQ(table.getToolTip(-1, 0), "In the AI Dialogue, a total of 1 passages were assigned "
                                       "to the selected codes.");
}

TEST_F(FrequencyTablesTest, RowsLiveUntilTheNextClearAndAGoneOneLeavesTheTableRefused)
{
    // Made by the registry and not by text(), so that no command on the undo stack can be a
    // further owner of it.
    auto loose = DocumentRegistry::createText(L"Loose", m_project);
    text(L"Newer");  // the registry's most recent text is another one now
    const std::weak_ptr<Text> watched = loose;
    // The filter does not own its texts: below, the text expires while this filter still exists.
    const auto withLoose = filter({loose}, {}, {m_a});
    FrequenceAbsoluteData table;
    table.calculateCells(withLoose);
    loose.reset();
    // The test has let go of its pointer, so it is now the table's row that keeps the text alive.
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(table.getTextName(0), "Loose");

    table.clear(true);
    EXPECT_TRUE(watched.expired());
    // The filter still names the text that is gone. This ends like an empty list of texts: the
    // column is there, but there are no rows and no cells.
    table.calculateCells(withLoose);
    EXPECT_TRUE(table.containsColItems());
    EXPECT_FALSE(table.containsRowItems());
    EXPECT_EQ(table.size(), 0U);
}

TEST_F(FrequencyTablesTest, NotificationsWhileTheRegistriesAreClearedAreIgnored)
{
    coding(m_t1, 0, 10, m_a);
    coding(m_t1, 5, 15, m_b);
    // Each round deletes the coding it adds, so both calculations start from the same data.
    for (const Calculation calculation :
         {Calculation::ABSOLUTE_FREQUENCY, Calculation::INTERSECTION}) {
        SCOPED_TRACE(static_cast<int>(calculation));
        std::unique_ptr<TableData> table(TableDataFactory::create(calculation));
        table->calculateCells(filter({m_t1}, {}, {m_a, m_b}));
        table->setActive(true);
        ChangeCounter changes(*table);
        const wxString before = table->getLabel(-1, -1);

        // The notification is sent by hand and nothing is really cleared, so the coding made next
        // is valid data that the table has to pass over.
        ProjectRegistry::beforeClearRegistryNotification(m_project.get());
        EXPECT_FALSE(table->isHandleNotifications());
        const auto ignored = coding(m_t1, 40, 50, m_a);
        EXPECT_EQ(table->getLabel(-1, -1), before);
        EXPECT_EQ(changes.count, 0);
        // From the start of the next project on, changes count again: the deletion of the
        // coding made meanwhile recalculates and gives the first figures back.

        ProjectRegistry::afterInitNotification(m_project);
        EXPECT_TRUE(table->isHandleNotifications());
        // The signal count goes from 0 to 1 only here, which shows that the ignored coding left no
        // late signal behind.
        PassageCommand::createDeletePassageCommand(ignored)->execute();
        EXPECT_EQ(table->getLabel(-1, -1), before);
        EXPECT_EQ(changes.count, 1);
    }
}

TEST_F(FrequencyTablesTest, EveryPlaceOfEveryKindFindsItsToolTipAndFillsItIn)
{
    coding(m_t1, 0, 10, m_a);
    const auto comment = PassageCommand::executeNewComment(m_t1, Range(20, 5));
    MemoOwnershipCommand::createMoveMemoCommand(
        DocumentRegistry::createMemo(std::weak_ptr<Memoable>()), comment, -1)
        ->execute();
    const auto aiComment = PassageCommand::executeNewAIComment(m_t1, Range(40, 5));
    MemoOwnershipCommand::createMoveMemoCommand(
        DocumentRegistry::createImpuls(std::weak_ptr<Memoable>()), aiComment, -1)
        ->execute();
    const auto g = group(L"G", {m_t1});
    auto dialog = std::make_shared<AIDialog>(L"D", m_t2, Range(0, 50));
    AIDialogRegistry::enter(dialog, m_project, -1, false);
    coding(std::static_pointer_cast<Document>(dialog->getOriginal()), 0, 10, m_a);

    // Rows: text, group, AI dialog; columns: code, memos, AI impulses.
    TableFilterData data =
        filter({m_t1}, {g}, {m_a, m_project->getMemoCode(), m_project->getAIMemoCode()});
    // The helper covers texts and groups only, so the dialog is added to its result and becomes
    // the third row.
    data.setAIDialogs({dialog});
    for (int value = 1; value <= 4; ++value) {
        const auto calculation = static_cast<Calculation>(value);
        std::unique_ptr<TableData> table(TableDataFactory::create(calculation));
        table->calculateCells(data);
        // Stops at once if a row is lost, because the loops below count on three of them.
        ASSERT_EQ(table->getRowToItems().size(), 3U);
        // With -1 for the totals there are 4 columns and 4 rows, so 16 places for each
        // calculation.
        for (int column = -1; column < 3; ++column) {
            for (int row = -1; row < 3; ++row) {
                SCOPED_TRACE(testing::Message()
                             << "calculation " << value << " at " << column << ", " << row);
                const wxString tip = table->getToolTip(column, row);
                // An inner cell of the occurrence table without an entry is the one place where
                // the tooltip may be empty, and there it has to be.
                const bool occurrenceWithoutEntry =
                    calculation == Calculation::OCCURRENCE_PER_TEXT && column >= 0 && row >= 0 &&
                    !table->findEntry(column, row);
                EXPECT_EQ(tip.empty(), occurrenceWithoutEntry) << tip;
                // A placeholder left in the text would mean that the pattern was not filled in for
                // this place.
                for (const char* placeholder :
                     {"%code%", "%text%", "%group%", "%dialog%", "%number%"}) {
                    EXPECT_EQ(tip.Find(placeholder), wxNOT_FOUND) << tip;
                }
            }
        }
        // The named items: the AI dialog's memo cell, as a sample.
        if (calculation != Calculation::OCCURRENCE_PER_TEXT) {
            EXPECT_NE(table->getToolTip(1, 2).Find("\"D\""), wxNOT_FOUND);
        }
        // Holds for all four calculations, since T1's coding gives the group an entry for A.
        EXPECT_NE(table->getToolTip(0, 1).Find("\"G\""), wxNOT_FOUND);
    }
}

TEST_F(FrequencyTablesTest, EachChangeOfAGroupsMembersSignalsOnce)
{
    coding(m_t1, 0, 10, m_a);
    coding(m_t1, 5, 15, m_b);
    coding(m_t2, 20, 30, m_a);
    coding(m_t2, 25, 35, m_b);
    // In both texts A and B overlap, as 0 to 10 does with 5 to 15. Adding T2 therefore changes the
    // intersections as well as the frequencies.
    const auto g = group(L"G", {m_t1});
    for (const Calculation calculation :
         {Calculation::ABSOLUTE_FREQUENCY, Calculation::INTERSECTION}) {
        SCOPED_TRACE(static_cast<int>(calculation));
        std::unique_ptr<TableData> table(TableDataFactory::create(calculation));
        table->calculateCells(filter({}, {g}, {m_a, m_b}));
        table->setActive(true);
        ChangeCounter changes(*table);
        const wxString before = table->getLabel(-1, -1);

        GroupCommand::createInsertToGroupCommand(g, m_t2)->execute();
        EXPECT_EQ(changes.count, 1);
        const wxString withBoth = table->getLabel(-1, -1);
        EXPECT_NE(withBoth, before);
        // A new order of the members counts as a change of the group and signals too.
        GroupCommand::createMoveMemberCommand(g, m_t2, m_t1)->execute();
        EXPECT_EQ(changes.count, 2);
        GroupCommand::createRemoveFromGroupCommand(g, m_t2)->execute();
        EXPECT_EQ(changes.count, 3);
        EXPECT_EQ(table->getLabel(-1, -1), before);
        // Brings T2 back into the group, so the figures with both members return.
        undo();
        EXPECT_EQ(changes.count, 4);
        EXPECT_EQ(table->getLabel(-1, -1), withBoth);
        // These two take back the move and the insertion, so the next calculation starts with T1
        // alone in the group.
        undo();
        undo();
    }
}

TEST_F(FrequencyTablesTest, TextMovingItsPassagesSignalsOnlyToATableFollowingEveryPassageChange)
{
    coding(m_t1, 50, 60, m_a);
    for (const bool followsEveryChange : {false, true}) {
        SCOPED_TRACE(followsEveryChange);
        FrequenceAbsoluteData table;
        table.setUpdateAfterPassageRangeUpdate(followsEveryChange);
        table.calculateCells(filter({m_t1}, {}, {m_a}));
        table.setActive(true);
        ChangeCounter changes(table);
        // Three characters inserted at 10 shift the coding from 50 to 53. No count changes, so
        // only the table that asked for range updates signals.
        DocumentCommand::createInsertTextCommand(m_t1, 10, L"abc", {})->execute();
        EXPECT_EQ(changes.count, followsEveryChange ? 1 : 0);
        EXPECT_EQ(table.getLabel(0, 0), "1");
        // Puts the coding back to 50 for the second round.
        undo();
    }
}
