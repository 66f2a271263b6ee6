// The table filter: what a new record changes, the comparison results the table scrolls by and
// the order of the announcements.
#include "gui/filters/TableFilter.h"

#include "data/Code.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using CompareResult = CollectionUtils::CompareResult;

/// Counts the recomputations and records the announcements as letters: C codes, A AI dialogs,
/// T texts, G groups, F filter changed.
class RecordingTable : public TableFilter {
public:
    // The table listens to its own signals, so announcements land in the log in the order they are
    // sent, and the connections never refer to another object.
    RecordingTable()
    {
        connectFilterAction(FilterAction::FILTER_CHANGED, &RecordingTable::onFilter, this);
        connectCodeFilterAction(CodeFilterAction::CODE_SELECTION_CHANGED, &RecordingTable::onCode,
                                this);
        connectTextFilterAction(TextFilterAction::TEXT_SELECTION_CHANGED, &RecordingTable::onText,
                                this);
        connectGroupFilterAction(GroupFilterAction::GROUP_SELECTION_CHANGED,
                                 &RecordingTable::onGroup, this);
        connectAIDialogFilterAction(AIDialogFilterAction::AIDIALOG_SELECTION_CHANGED,
                                    &RecordingTable::onDialog, this);
    }
    // Replaces the recomputation with a counter, which lets a test tell "recomputed" apart from
    // "announced".
    void applyFilter() override { ++applied; }
    // Hands out the log and empties it. Tests also call it without using the result, to drop the
    // announcements of their set-up; `applied` is not touched and has to be reset separately.
    std::string take()
    {
        std::string out = log;
        log.clear();
        return out;
    }

    int applied = 0;
    std::string log;

private:
    SlotResult add(char letter)
    {
        log += letter;
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onFilter(FilterActionSlotData) { return add('F'); }
    SlotResult onCode(CodeFilterActionSlotData) { return add('C'); }
    SlotResult onText(TextFilterActionSlotData) { return add('T'); }
    SlotResult onGroup(GroupFilterActionSlotData) { return add('G'); }
    SlotResult onDialog(AIDialogFilterActionSlotData) { return add('A'); }
};

class TableFilterTest : public ::testing::Test {
protected:
    TableFilterTest()
    {
        for (const wchar_t* name : {L"A", L"B", L"C"}) {
            m_codes.push_back(Code::create(name, m_project));
        }
        m_t1 = DocumentRegistry::createText(L"T1", L"one", {0}, m_project);
        m_t2 = DocumentRegistry::createText(L"T2", L"two", {0}, m_project);
        m_group = GroupRegistry::create(L"G", m_project, -1, false);
    }

    // Starts from the record the table holds now and replaces only its codes, so texts and groups
    // compare as equal when the result is set. The indexes refer to the fixture's codes: {0, 2}
    // gives A and C. An index outside 0 to 2 is not caught.
    FilterData withCodes(std::initializer_list<int> indexes) const
    {
        FilterData data = m_table.getFilterData();
        FilterData::Codes codes;
        for (int index : indexes) {
            codes.push_back(m_codes[static_cast<std::size_t>(index)]);
        }
        data.setCodes(codes);
        return data;
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::vector<std::shared_ptr<Code>> m_codes;
    std::shared_ptr<Text> m_t1;
    std::shared_ptr<Text> m_t2;
    std::shared_ptr<Group> m_group;
    RecordingTable m_table;
};

}  // namespace

TEST_F(TableFilterTest, ANewFilterIsEmptyWithUnsetChanges)
{
    EXPECT_TRUE(m_table.getFilterData().empty());
    EXPECT_EQ(m_table.getCodesChange(), CompareResult::UNSET);
    EXPECT_EQ(m_table.getLeftItemsChange(), CompareResult::UNSET);
    EXPECT_FALSE(m_table.isActive());
}

TEST_F(TableFilterTest, CodeChangesAreNamedAndOnlyTheCodeSignalIsSent)
{
    struct Case {
        std::initializer_list<int> held;
        std::initializer_list<int> next;
        CompareResult expected;
    };
    // The third row has the same three codes in reverse, which shows that order counts: equal
    // members in another order are DIFFERENT.
    const Case cases[] = {
        {{0, 1}, {0, 1, 2}, CompareResult::ONE_ADDED},
        {{0, 1, 2}, {0, 2}, CompareResult::ONE_REMOVED},
        {{0, 1, 2}, {2, 1, 0}, CompareResult::DIFFERENT},
    };
    for (const Case& c : cases) {
        // Each row first brings the table to its starting codes; log and counter are then reset so
        // that only the second call is measured.
        m_table.setFilterData(withCodes(c.held));
        m_table.take();
        m_table.applied = 0;
        m_table.setFilterData(withCodes(c.next));
        EXPECT_EQ(m_table.getCodesChange(), c.expected);
        EXPECT_EQ(m_table.getLeftItemsChange(), CompareResult::EQUAL);
        EXPECT_EQ(m_table.applied, 1);
        // One signal for the kind that changed, then the filter signal last; the text, group and
        // dialog signals stay out.
        EXPECT_EQ(m_table.take(), "CF");
    }
}

TEST_F(TableFilterTest, TheSameRecordTwiceSendsNothingTheSecondTime)
{
    FilterData data = withCodes({0, 1});
    data.setTexts({m_t1});
    m_table.setFilterData(data);
    // A single text is enough to announce all three left-hand kinds, A, T and G, after the codes
    // and before the final F.
    EXPECT_EQ(m_table.take(), "CATGF");
    m_table.applied = 0;
    m_table.setFilterData(data);
    EXPECT_EQ(m_table.take(), "");
    EXPECT_EQ(m_table.applied, 0);
    // The results describe the latest call, so they become EQUAL here even though the first call
    // did change the record.
    EXPECT_EQ(m_table.getCodesChange(), CompareResult::EQUAL);
    EXPECT_EQ(m_table.getLeftItemsChange(), CompareResult::EQUAL);
}

TEST_F(TableFilterTest, ASliceComparesWithItsKindLast)
{
    // Held [T1, G]: the text slice [T1] compares as [G, T1].
    FilterData data;
    data.setTexts({m_t1});
    data.setGroups(FilterData::Groups{m_group});
    m_table.setFilterData(data);
    m_table.take();
    // The order differs, so the table announces a change, but the stored order stays [T1, G], as
    // the check below shows. The codes are not part of the slice, hence no C.
    m_table.setTextFilterData(TextFilterData{{m_t1}});
    EXPECT_EQ(m_table.getLeftItemsChange(), CompareResult::DIFFERENT);
    EXPECT_EQ(m_table.take(), "ATGF");
    const auto order = [this] {
        std::vector<std::shared_ptr<Memoable>> out;
        // The copy keeps the list alive while the loop runs over it; the entries are weak and have
        // to be locked before they can be compared.
        const FilterData held = m_table.getFilterData();
        for (const auto& item : held.getTextAndGroups()) {
            out.push_back(item.lock());
        }
        return out;
    };
    const std::shared_ptr<Memoable> t1 = m_t1, t2 = m_t2, group = m_group;
    EXPECT_EQ(order(), (std::vector<std::shared_ptr<Memoable>>{t1, group}));
    // T1 keeps its place and the new T2 goes to the end, behind the group.
    m_table.setTextFilterData(TextFilterData{{m_t1, m_t2}});
    EXPECT_EQ(order(), (std::vector<std::shared_ptr<Memoable>>{t1, group, t2}));

    // Held [G, T1]: the text slice [T1] is equal and sends nothing.
    m_table.clear();
    // Setting the group first and the text second is what yields the order [G, T1].
    m_table.setGroupFilterData(GroupFilterData{{m_group}});
    m_table.setTextFilterData(TextFilterData{{m_t1}});
    m_table.take();
    m_table.setTextFilterData(TextFilterData{{m_t1}});
    EXPECT_EQ(m_table.getLeftItemsChange(), CompareResult::EQUAL);
    EXPECT_EQ(m_table.take(), "");
}

TEST_F(TableFilterTest, SettingsOfASliceAreNotTakenOver)
{
    CodeFilterData slice;
    slice.codes = {m_codes[0]};
    slice.withSubcodes = true;
    slice.codeOperator = CodeFilterOperator::NAND;
    // Only the code list is taken from the slice; its subcode flag and its NAND operator are
    // dropped, and the table keeps false and OR.
    m_table.setCodeFilterData(slice);
    const CodeFilterData held = m_table.getCodeFilterData();
    EXPECT_EQ(held.codes.size(), 1U);
    EXPECT_FALSE(held.withSubcodes);
    EXPECT_EQ(held.codeOperator, CodeFilterOperator::OR);
}

TEST_F(TableFilterTest, ClearSendsTheKindsThatChangedAndNothingWhenEmpty)
{
    m_table.setFilterData(withCodes({0}));
    m_table.take();
    m_table.clear();
    // Only a code was held, so the left-hand kinds have nothing to announce. The second call finds
    // an empty record and stays silent.
    EXPECT_EQ(m_table.take(), "CF");
    m_table.clear();
    EXPECT_EQ(m_table.take(), "");
}

TEST_F(TableFilterTest, ExpiredEntriesDoNotCountButAreCopiedWithAChange)
{
    FilterData data = withCodes({0});
    data.addCode(Code::create(L"gone", m_project));  // expires at once
    m_table.setFilterData(data);
    // The table was empty and the new record has two entries, A and an expired one. Only A counts,
    // so the result is one added code, while the size below shows that both entries were stored.
    EXPECT_EQ(m_table.getCodesChange(), CompareResult::ONE_ADDED);
    EXPECT_EQ(m_table.getFilterData().getCodes().size(), 2U);
    // The held [A, expired] and the new [A] agree in their living entries, so the comparison finds
    // no change.
    m_table.setFilterData(withCodes({0}));
    EXPECT_EQ(m_table.getCodesChange(), CompareResult::EQUAL);
}
