/*
 * Checks which passages are collected from a project's texts and memos when codes are combined
 * with AND, NAND or OR. Most tests ask for a single text through collectPassagesForText; the last
 * two go through collect, which takes texts, groups and codes from a FilterData. A result entry
 * pairs a range with the passage it was cut from, so the range can be shorter than the passage.
 * The fixture supplies a project with one text and the codes A and B, and makes it the active
 * project while a test runs.
 */
#include "data/SelectiveCollection.h"

#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/TableCellTypes.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps the order of the entries, so the comparisons below check the order of the results as well.
std::vector<Range> rangesOf(const SelectiveCollection::SubPassages& entries)
{
    std::vector<Range> out;
    for (const auto& entry : entries) {
        out.push_back(entry.first);
    }
    return out;
}

class SelectiveCollectionTest : public ::testing::Test {
protected:
    SelectiveCollectionTest()
    {
        // The active project is shared by the whole program, so the former one is saved before it
        // is replaced and put back in the destructor.
        m_previous = Project::getActiveProject();
        Project::setActiveProject(m_project);
        m_text = addText(L"Interview");
        m_a = addCode(L"A");
        m_b = addCode(L"B");
    }
    ~SelectiveCollectionTest() override
    {
        PassageRegistry::bulkClear(m_project);
        Project::setActiveProject(m_previous);
    }

    std::shared_ptr<Text> addText(const std::wstring& title)
    {
        auto text = DocumentRegistry::createText(title, std::wstring(100, L'x'), {0}, m_project);
        DocumentRegistry::insert(text, -1, m_project, false);
        return text;
    }
    // Without a parent the code goes directly under the project's root code.
    std::shared_ptr<Code> addCode(const std::wstring& name,
                                  const std::shared_ptr<Code>& parent = nullptr)
    {
        const auto under = parent ? parent : m_project->getRootCode();
        auto code = Code::create(name, under);
        under->addChild(code, -1);
        return code;
    }
    // Takes any document, because memos are coded in the same way as texts.
    std::shared_ptr<Coding> code(const std::shared_ptr<Document>& doc, Range range,
                                 const std::shared_ptr<Code>& code)
    {
        auto coding = PassageRegistry::create(doc, range, code);
        PassageRegistry::insert(coding, false);
        return coding;
    }
    // Attaches a memo to a comment on the text and returns the memo, which is a document with
    // positions of its own: the given range belongs to the text, not to the memo.
    std::shared_ptr<Memo> commentWithMemo(const std::shared_ptr<Text>& text, Range range,
                                          const std::wstring& content)
    {
        auto comment = PassageRegistry::create(text, range);
        auto memo = DocumentRegistry::createMemo(comment, content, {0});
        comment->insertMemo(memo, -1);
        PassageRegistry::insert(comment, false);
        return memo;
    }

    std::shared_ptr<Project> m_previous;
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Text> m_text;
    std::shared_ptr<Code> m_a;
    std::shared_ptr<Code> m_b;
};

}  // namespace

TEST_F(SelectiveCollectionTest, OperatorsCutTheFirstCodesCodings)
{
    struct Case {
        const char* name;
        CodeFilterOperator op;
        std::vector<Range> b;
        std::vector<Range> expected;
    };
    // A covers 10 to 30. With B at 20 to 25 and 27 to 40, AND keeps 20 to 25 and 27 to 30, while
    // NAND keeps the rest, 10 to 20 and 25 to 27. B at 30 to 40 only touches A: AND then gives no
    // entry, not an empty range, and NAND leaves A whole. OR cuts nothing.
    const std::vector<Case> cases{
        {"AND overlapping", CodeFilterOperator::AND, {Range(20, 20)}, {Range(20, 10)}},
        {"AND two pieces",
         CodeFilterOperator::AND,
         {Range(20, 5), Range(27, 13)},
         {Range(20, 5), Range(27, 3)}},
        {"NAND overlapping", CodeFilterOperator::NAND, {Range(20, 20)}, {Range(10, 10)}},
        {"NAND two pieces",
         CodeFilterOperator::NAND,
         {Range(20, 5), Range(27, 13)},
         {Range(10, 10), Range(25, 2)}},
        {"AND touching", CodeFilterOperator::AND, {Range(30, 10)}, {}},
        {"NAND touching", CodeFilterOperator::NAND, {Range(30, 10)}, {Range(10, 20)}},
        {"NAND without B", CodeFilterOperator::NAND, {}, {Range(10, 20)}},
        {"AND without B", CodeFilterOperator::AND, {}, {}},
        {"OR", CodeFilterOperator::OR, {Range(20, 20)}, {Range(10, 20), Range(20, 20)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the fixture's text, so the codings of the case before have to go first.
        PassageRegistry::bulkClear(m_project);
        const auto a = code(m_text, Range(10, 20), m_a);
        for (const Range& range : c.b) {
            code(m_text, range, m_b);
        }
        const auto entries =
            SelectiveCollection::collectPassagesForText(m_text, {m_a, m_b}, c.op, false);
        EXPECT_EQ(rangesOf(entries), c.expected);
        // Each piece points to A's coding, the one that was cut, never to B's. OR is left out
        // because it lists the codings of both codes.
        if (c.op != CodeFilterOperator::OR) {
            for (const auto& [range, passage] : entries) {
                EXPECT_EQ(passage, a);
            }
        }
    }
}

TEST_F(SelectiveCollectionTest, CodeOrderDecidesWhosePassagesStay)
{
    const auto a = code(m_text, Range(0, 10), m_a);
    const auto b = code(m_text, Range(5, 10), m_b);
    // A covers 0 to 10 and B covers 5 to 15. The first code is the one that gets cut: A without B
    // leaves 0 to 5, B without A leaves 10 to 15.
    const auto ab = SelectiveCollection::collectPassagesForText(m_text, {m_a, m_b},
                                                                CodeFilterOperator::NAND, false);
    const auto ba = SelectiveCollection::collectPassagesForText(m_text, {m_b, m_a},
                                                                CodeFilterOperator::NAND, false);
    EXPECT_EQ(rangesOf(ab), std::vector<Range>{Range(0, 5)});
    EXPECT_EQ(ab.front().second, a);
    EXPECT_EQ(rangesOf(ba), std::vector<Range>{Range(10, 5)});
    EXPECT_EQ(ba.front().second, b);
}

TEST_F(SelectiveCollectionTest, SubcodesCountAsTheSelectedCode)
{
    const auto child = addCode(L"A1", m_a);
    code(m_text, Range(50, 10), child);
    code(m_text, Range(55, 20), m_b);
    struct Case {
        bool withSubcodes;
        std::vector<Range> expected;
    };
    // Only the child of A has a coding, 50 to 60. Without subcodes A has nothing to cut and the
    // result is empty; with them it meets B's 55 to 75 in 55 to 60.
    for (const Case& c : {Case{false, {}}, Case{true, {Range(55, 5)}}}) {
        SCOPED_TRACE(c.withSubcodes);
        EXPECT_EQ(rangesOf(SelectiveCollection::collectPassagesForText(
                      m_text, {m_a, m_b}, CodeFilterOperator::AND, c.withSubcodes)),
                  c.expected);
    }
}

TEST_F(SelectiveCollectionTest, MemoPseudoCodeShowsWholeMemosAndHidesTheirCodings)
{
    // The content is exactly twenty characters long, which the expected Range(0, 20) below relies
    // on.
    const auto memo = commentWithMemo(m_text, Range(0, 5), L"a memo of twenty chr");
    code(memo, Range(2, 5), m_b);
    code(m_text, Range(40, 5), m_b);
    const auto memoCode = m_project->getMemoCode();

    const auto memoOnly = SelectiveCollection::collectPassagesForText(m_text, {memoCode},
                                                                      CodeFilterOperator::OR, true);
    ASSERT_EQ(memoOnly.size(), 1U);
    // The entry belongs to the memo and counts positions in it; the commented place in the text, 0
    // to 5, is not what is returned.
    EXPECT_EQ(memoOnly.front().second->getDocument(), std::static_pointer_cast<Document>(memo));
    EXPECT_EQ(memoOnly.front().first, Range(0, memo->getContentLength()));

    // Under OR the coding inside the memo gives way to the whole memo; the text's own stays.
    const auto withB = SelectiveCollection::collectPassagesForText(m_text, {memoCode, m_b},
                                                                   CodeFilterOperator::OR, false);
    // The two ranges count in different documents, the first in the memo and the second in the
    // text.
    EXPECT_EQ(rangesOf(withB), (std::vector<Range>{Range(0, 20), Range(40, 5)}));

    // AND: only the parts of the memo inside codings of B within that memo.
    const auto anded = SelectiveCollection::collectPassagesForText(m_text, {memoCode, m_b},
                                                                   CodeFilterOperator::AND, false);
    ASSERT_EQ(anded.size(), 1U);
    EXPECT_EQ(anded.front().first, Range(2, 5));
    EXPECT_EQ(anded.front().second->getDocument(), std::static_pointer_cast<Document>(memo));
}

TEST_F(SelectiveCollectionTest, CodingsInMemosOfCommentsAreConnectedToTheText)
{
    const auto memo = commentWithMemo(m_text, Range(0, 5), L"a memo of twenty chr");
    // Both codings have the same numbers on purpose. Comparing positions without looking at the
    // document would make them overlap under AND.
    const auto inMemo = code(memo, Range(2, 5), m_a);
    const auto inText = code(m_text, Range(2, 5), m_b);
    // No code: every coding of the text and of its memos.
    const auto all =
        SelectiveCollection::collectPassagesForText(m_text, {}, CodeFilterOperator::OR, false);
    ASSERT_EQ(all.size(), 2U);
    // The text's own codings come before those in its memos, although the one in the memo was
    // created first.
    EXPECT_EQ(all.front().second, inText);
    EXPECT_EQ(all.back().second, inMemo);
    // A coding in a memo and one in the text never meet: different documents.
    EXPECT_TRUE(SelectiveCollection::collectPassagesForText(m_text, {m_a, m_b},
                                                            CodeFilterOperator::AND, false)
                    .empty());
}

TEST_F(SelectiveCollectionTest, TextSelectedDirectlyAndThroughAGroupIsCollectedTwice)
{
    code(m_text, Range(0, 5), m_a);
    const auto group = GroupRegistry::create(L"G", m_project, -1, false);
    group->add(std::static_pointer_cast<Groupable>(m_text));
    // The text is reached twice, once by name and once as a member of the group. The results are
    // joined without removing duplicates, so its one coding appears twice.
    FilterData data;
    data.setTexts({m_text});
    data.setGroups(FilterData::Groups{group});
    data.setCodes({m_a});
    EXPECT_EQ(rangesOf(SelectiveCollection::collect(data, m_project)),
              (std::vector<Range>{Range(0, 5), Range(0, 5)}));
}

TEST_F(SelectiveCollectionTest, WithoutLeftItemsEveryTextAndTheMemosOfCodesAndGroupsCount)
{
    const auto other = addText(L"Other");
    code(m_text, Range(0, 5), m_a);
    code(other, Range(10, 5), m_a);
    // Must not show up in the result, since only A is selected below.
    code(other, Range(20, 5), m_b);
    // The memo hangs on B, which is not selected, and is searched all the same: the selected codes
    // choose the codings, not the codes whose memos are read.
    const auto codeMemo = DocumentRegistry::createMemo(m_b, L"memo of code", {0});
    m_b->addMemo(codeMemo);
    const auto inCodeMemo = code(codeMemo, Range(0, 4), m_a);
    const auto group = GroupRegistry::create(L"G", m_project, -1, false);
    const auto groupMemo = DocumentRegistry::createMemo(group, L"memo of group", {0});
    group->addMemo(groupMemo);
    const auto inGroupMemo = code(groupMemo, Range(1, 4), m_a);

    FilterData data;
    data.setCodes({m_a});
    const auto entries = SelectiveCollection::collect(data, m_project);
    // The texts come first in registry order, then the memo of the code, then the memo of the
    // group.
    EXPECT_EQ(rangesOf(entries),
              (std::vector<Range>{Range(0, 5), Range(10, 5), Range(0, 4), Range(1, 4)}));
    EXPECT_EQ(std::next(entries.begin(), 2)->second, inCodeMemo);
    EXPECT_EQ(entries.back().second, inGroupMemo);

    // With a left item and no code the memos of codes are not searched, those of groups are.
    FilterData grouped;
    // The group holds no text, so what remains is the coding in its own memo, found although no
    // code is named.
    grouped.setGroups(FilterData::Groups{group});
    EXPECT_EQ(rangesOf(SelectiveCollection::collect(grouped, m_project)),
              std::vector<Range>{Range(1, 4)});
    // A filter with nothing set collects nothing. This differs from collectPassagesForText, where
    // an empty list of codes stands for every coding of the text.
    EXPECT_TRUE(SelectiveCollection::collect(FilterData(), m_project).empty());
}
