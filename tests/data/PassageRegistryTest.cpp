/*
 * Exercises the passage registry and the store behind it: inserting, removing, querying, merging,
 * reusing and clearing codings, comments and speaker ranges. The fixture gives each of its tests a
 * new project with one text of 100 characters, one code and an observer that records
 * notifications. Passages go through two steps, creation and insertion, and several tests depend
 * on the difference, since a created passage is not yet found by queries. The later tests hold the
 * index by code and the packing of removed entries against plain lists or walks over the store,
 * because both put work off until later.
 */
#include "data/PassageRegistry.h"
#include "utils/Definitions.h"

#include "data/AIComment.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocRange.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistryObserver.h"
#include "data/PassageStore.h"
#include "data/Person.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/StyledPassage.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Writes down notifications by name in the order they arrive. One removal leaves two entries,
// `beforeDelete` and `afterDelete`, so expected counts of deletions are doubled. The passages
// handed in are not looked at.
struct PassageRecorder : PassageRegistryObserver {
    std::vector<std::string> events;
    void afterInsertPassage(Passage*) override { events.push_back("insert"); }
    void beforeDeletePassage(Passage*) override { events.push_back("beforeDelete"); }
    void afterDeletePassage(void*) override { events.push_back("afterDelete"); }
    void afterUpdatePassage(PassageEvent) override { events.push_back("update"); }
};

// Works for lists and vectors of pointers to passages alike and keeps their order, so a comparison
// checks the order of a query too.
std::vector<Range> rangesOf(const auto& passages)
{
    std::vector<Range> out;
    for (const auto& passage : passages) {
        out.push_back(passage->getRange());
    }
    return out;
}

// Gives a test its own project, so counts and queries start from an empty store. `m_doc` and
// `m_text` are the same object under two types; the document type spares the casts that other
// texts need in queries.
class PassageRegistryTest : public ::testing::Test {
protected:
    PassageRegistryTest()
    {
        // The tests that use this text keep their ranges within its 100 characters.
        m_text =
            DocumentRegistry::createText(L"Interview", std::wstring(100, L'x'), {0}, m_project);
        DocumentRegistry::insert(m_text, -1, m_project, false);
        m_doc = m_text;
        m_code = Code::create(L"A", m_project);
        PassageRegistry::enregisterObserver(m_recorder, false);
    }
    ~PassageRegistryTest() override
    {
        // The observer is a member of this object and must be signed off before it is destroyed.
        // Doing so first also keeps the clearing below from reaching it.
        PassageRegistry::deregisterObserver(m_recorder);
        PassageRegistry::bulkClear(m_project);
    }

    // Creates and inserts in one go, with `m_code` standing in when no code is given. Tests that
    // need a passage that is not stored call `create` themselves.
    std::shared_ptr<Coding> store(Range range, const std::shared_ptr<Code>& code = nullptr)
    {
        auto coding = PassageRegistry::create(m_doc, range, code ? code : m_code);
        PassageRegistry::insert(coding, false);
        return coding;
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Text> m_text;
    std::shared_ptr<Document> m_doc;
    std::shared_ptr<Code> m_code;
    PassageRecorder m_recorder;
};

}  // namespace

TEST(PassageTest, DefaultAppendPolicyWidensOnlyStrictlyInside)
{
    const DocRange passage(nullptr, Range(10, 5));
    struct Case {
        int at;
        bool widens;
    };
    // The passage covers 10 up to 15. Text inserted at 10 or at 15 lies at its border and leaves
    // it as it is; at 11 or 14 it falls between two of its characters and widens it.
    for (const Case c : {Case{10, false}, Case{11, true}, Case{14, true}, Case{15, false}}) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(passage.appendPolicyMet(Range(c.at, 3)), c.widens);
    }
}

TEST(PassageTest, PoliciesAreKeptByCopiesReplacedAndNullOnesRefuseToAnswer)
{
    DocRange passage(nullptr, Range(10, 5));
    passage.setAppendPolicy(passages::speakerAppendPolicy);
    passage.setMergePolicy([](const Passage&, const Passage&, const Range&) { return false; });
    // Taken before the policies are set to null, so it shows that a copy has its own functions and
    // does not look them up in the original.
    const DocRange copy(passage);
    // Text typed at the end widens a speaker's range, unlike the default.
    EXPECT_TRUE(copy.appendPolicyMet(Range(15, 1)));
    EXPECT_FALSE(copy.mergePolicyMet(passage, Range(15, 1)));

    // Null leaves an empty std::function and does not bring the default back; calling an empty one
    // throws std::bad_function_call.
    passage.setAppendPolicy(nullptr);
    passage.setMergePolicy(nullptr);
    EXPECT_THROW(passage.appendPolicyMet(Range(11, 1)), std::bad_function_call);
    EXPECT_THROW(passage.mergePolicyMet(copy, Range(11, 1)), std::bad_function_call);
    EXPECT_TRUE(copy.appendPolicyMet(Range(15, 1))) << "the copy keeps its own policies";
}

TEST_F(PassageRegistryTest, TrimCutsBlanksFromBothEnds)
{
    auto text = DocumentRegistry::createText(L"T", L"  ab  ", {0}, m_project);
    DocRange passage(text, Range(0, 6));
    passage.trim();
    // Two blanks go at either end of six characters, which leaves the two letters starting at 2.
    EXPECT_EQ(passage.getRange(), Range(2, 2));
}

TEST_F(PassageRegistryTest, CodingsOfDifferentCodesAreNeverMergeable)
{
    auto other = Code::create(L"B", m_project);
    // `a` ends at 10, where both others begin, so position allows a merge in both cases and the
    // code alone decides.
    auto a = PassageRegistry::create(m_doc, Range(0, 10), m_code);
    auto b = PassageRegistry::create(m_doc, Range(10, 5), other);
    auto c = PassageRegistry::create(m_doc, Range(10, 5), m_code);
    // The casts pick the overload: the refusal is checked for a raw pointer and for a shared one.
    EXPECT_FALSE(a->mergeable(static_cast<Passage*>(b.get())));
    EXPECT_FALSE(a->mergeable(std::static_pointer_cast<Passage>(b)));
    EXPECT_TRUE(a->mergeable(static_cast<Passage*>(c.get())));
}

TEST_F(PassageRegistryTest, QueriesSortByPositionThenCodePath)
{
    store(Range(20, 10));
    store(Range(0, 5));
    store(Range(0, 3));
    // Stored as 20, 0 and 0; with equal starts the shorter range comes first.
    EXPECT_EQ(rangesOf(PassageRegistry::getCodings(m_doc)),
              (std::vector<Range>{Range(0, 3), Range(0, 5), Range(20, 10)}));

    // Code B is created and used before A2, so neither age nor storing order can explain that the
    // coding of A2 comes out in front.
    auto b = Code::create(L"B", m_project);
    auto a = Code::create(L"A2", m_project);
    auto ofB = store(Range(50, 5), b);
    auto ofA = store(Range(50, 5), a);
    const auto hits = PassageRegistry::getCodings(m_doc, Range(50, 5));
    ASSERT_EQ(hits.size(), 2U);
    EXPECT_EQ(hits.front(), ofA);
    // The array form walks the same order, the codings over the same characters included.
    const auto listed = PassageRegistry::getCodings(m_doc);
    const auto sorted = PassageRegistry::getSortedCodings(m_doc);
    // The four-iterator form of std::equal also fails on different lengths, so no separate size
    // check is needed.
    EXPECT_TRUE(std::equal(listed.begin(), listed.end(), sorted.begin(), sorted.end()));

    auto comment = PassageRegistry::create(m_doc, Range(0, 3));
    PassageRegistry::insert(comment, false);
    EXPECT_EQ(PassageRegistry::getPassages(m_doc).front()->getRange(), Range(0, 3));
    // Coding and comment cover the same characters; the coding stands in front of the comment.
    EXPECT_NE(PassageRegistry::getPassages(m_doc).front(),
              std::static_pointer_cast<Passage>(comment));
}

TEST_F(PassageRegistryTest, BulkInsertionStoresWhatSingleInsertionsStore)
{
    // Runs of one document, documents taking turns, ranges out of order, a coding given twice
    // and a second batch behind the first: each document's codings as single insertions of the
    // same codings store them.
    const auto other =
        DocumentRegistry::createText(L"Second", std::wstring(100, L'y'), {0}, m_project);
    DocumentRegistry::insert(other, -1, m_project, false);
    const std::vector<std::pair<std::shared_ptr<Document>, Range>> batches[] = {
        {{m_doc, Range(0, 5)},
         {m_doc, Range(10, 5)},
         {m_doc, Range(4, 2)},
         {other, Range(30, 5)},
         {m_doc, Range(60, 1)},
         {other, Range(0, 9)},
         {other, Range(0, 9)}},
        {{m_doc, Range(2, 2)}, {m_doc, Range(90, 3)}, {other, Range(95, 1)}},
    };
    std::vector<std::shared_ptr<Coding>> all;
    for (const auto& batch : batches) {
        std::vector<std::shared_ptr<Coding>> codings;
        for (const auto& [document, range] : batch) {
            codings.push_back(std::make_shared<Coding>(document, range, m_code));
        }
        // The repeated coding and the null pointer must both be passed over without upsetting the
        // rest of the batch.
        codings.push_back(codings.front());
        codings.push_back(nullptr);
        PassageRegistry::bulkInsert(codings);
        // Leaves out the last two elements, the repeat and the null, so `all` lists each coding
        // once.
        all.insert(all.end(), codings.begin(), codings.end() - 2);
    }

    const auto expected = [&all](const std::shared_ptr<Document>& document) {
        std::vector<Range> ranges;
        for (const auto& coding : all) {
            if (coding->getDocument() == document) {
                ranges.push_back(coding->getRange());
            }
        }
        std::sort(ranges.begin(), ranges.end());
        return ranges;
    };
    EXPECT_EQ(rangesOf(PassageRegistry::getCodings(m_doc)), expected(m_doc));
    EXPECT_EQ(rangesOf(PassageRegistry::getCodings(std::static_pointer_cast<Document>(other))),
              expected(other));
    // The query covers 3 up to 6 and has to bring together passages of both batches: Range(2, 2),
    // from the second, reaches in with the character at 3.
    EXPECT_EQ(rangesOf(PassageRegistry::getCodings(m_doc, Range(3, 3))),
              (std::vector<Range>{Range(0, 5), Range(2, 2), Range(4, 2)}));
    // The two codings over Range(0, 9) are separate objects and both stay, so the total is 7 + 3 =
    // 10. What is refused is the same object twice, not the same range.
    EXPECT_EQ(PassageRegistry::getCodings(m_doc).size() +
                  PassageRegistry::getCodings(std::static_pointer_cast<Document>(other)).size(),
              all.size());
}

TEST_F(PassageRegistryTest, RangeQueriesSkipTouchingPassages)
{
    auto touching = PassageRegistry::create(m_doc, Range(20, 10));
    auto overlapping = PassageRegistry::create(m_doc, Range(19, 11));
    PassageRegistry::insert(touching, false);
    PassageRegistry::insert(overlapping, false);
    // The query covers 10 up to 20. A comment starting at 20 shares no character with it; the one
    // starting at 19 shares one.
    const auto hits = PassageRegistry::getComments(m_doc, Range(10, 10));
    ASSERT_EQ(hits.size(), 1U);
    EXPECT_EQ(hits.front(), overlapping);
}

TEST_F(PassageRegistryTest, QueriesFollowRangeChangesOfStoredPassages)
{
    auto coding = store(Range(0, 5));
    // The change is made on the passage alone; the store has to hear of it, or the queries below
    // would still look at 0 to 5.
    coding->setRange(Range(60, 5));
    EXPECT_TRUE(PassageRegistry::getCodings(m_doc, Range(0, 10)).empty());
    EXPECT_EQ(PassageRegistry::getCodings(m_doc, Range(62, 1)).size(), 1U);
    // Merge candidates are looked up by position too: the probe starts at 65, where the moved
    // coding now ends.
    EXPECT_EQ(
        PassageRegistry::findMergeCandidates(PassageRegistry::create(m_doc, Range(65, 2), m_code))
            .size(),
        1U);
}

TEST_F(PassageRegistryTest, RemovingAnUnstoredPassageReportsFalseAndNotifiesNothing)
{
    store(Range(0, 5));
    // Created but not inserted, which is what makes `remove` return false.
    auto never = PassageRegistry::create(m_doc, Range(10, 5), m_code);
    m_recorder.events.clear();
    EXPECT_FALSE(PassageRegistry::remove(never));
    EXPECT_TRUE(m_recorder.events.empty());
}

TEST_F(PassageRegistryTest, OnlyTheStoredObjectIsFoundAndOnlyWhileItIsStored)
{
    // A stored passage knows where it is kept: a copy of it is not stored, a removed one is
    // found no more, and stored again it is found and followed once more.
    const auto coding = store(Range(0, 5));
    const auto comment = PassageRegistry::create(m_doc, Range(0, 5));
    PassageRegistry::insert(comment, false);
    // `clone` returns an owning raw pointer, taken over here. The copy has the same range and
    // code, so finding a passage by its content and not by its identity would show below.
    const std::shared_ptr<Coding> copy(dynamic_cast<Coding*>(coding->clone()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(PassageRegistry::getCoding(coding.get()), coding);
    EXPECT_EQ(PassageRegistry::getCoding(copy.get()), nullptr);
    EXPECT_EQ(PassageRegistry::getComment(comment.get()), comment);
    EXPECT_EQ(PassageRegistry::getPassage(comment.get()), comment);
    EXPECT_FALSE(PassageRegistry::remove(copy));
    EXPECT_EQ(PassageRegistry::getCodings(m_doc).size(), 1U);

    EXPECT_TRUE(PassageRegistry::remove(coding));
    EXPECT_EQ(PassageRegistry::getCoding(coding.get()), nullptr);
    EXPECT_FALSE(PassageRegistry::remove(coding));
    // Once removed, the passage must no longer report its changes to the store, or it would turn
    // up in a query again.
    coding->setRange(Range(40, 5));
    EXPECT_TRUE(PassageRegistry::getCodings(m_doc, Range(40, 5)).empty());

    EXPECT_TRUE(PassageRegistry::insert(coding, false));
    EXPECT_EQ(PassageRegistry::getCoding(coding.get()), coding);
    // Inserting it again restores the link, so the move from 40 to 60 is followed.
    coding->setRange(Range(60, 5));
    EXPECT_EQ(rangesOf(PassageRegistry::getCodings(m_doc, Range(60, 5))),
              (std::vector<Range>{Range(60, 5)}));
    EXPECT_TRUE(PassageRegistry::getCodings(m_doc, Range(40, 5)).empty());
    EXPECT_EQ(PassageRegistry::getComment(comment.get()), comment);
}

TEST_F(PassageRegistryTest, InsertingTwiceIsRefused)
{
    auto coding = PassageRegistry::create(m_doc, Range(0, 5), m_code);
    EXPECT_TRUE(PassageRegistry::insert(coding, true));
    // The second call changes nothing: no further entry, no higher count by code and no second
    // notification.
    EXPECT_FALSE(PassageRegistry::insert(coding, true));
    EXPECT_EQ(PassageRegistry::getCodings(m_doc).size(), 1U);
    EXPECT_EQ(PassageRegistry::getCodingCount(m_code), 1);
    EXPECT_EQ(m_recorder.events, (std::vector<std::string>{"insert"}));
}

TEST_F(PassageRegistryTest, RecentPointersExcludeEachOther)
{
    auto coding = PassageRegistry::create(m_doc, Range(0, 5), m_code);
    // Creation alone sets the recent coding; this one is not inserted.
    EXPECT_EQ(PassageRegistry::getRecentCoding(), coding);
    EXPECT_FALSE(PassageRegistry::getRecentComment());
    auto comment = PassageRegistry::create(m_doc, Range(0, 5));
    PassageRegistry::insert(comment, false);
    EXPECT_EQ(PassageRegistry::getRecent(), std::static_pointer_cast<Passage>(comment));
    // The comment has taken its place, so at most one of the two kinds is the recent one.
    EXPECT_FALSE(PassageRegistry::getRecentCoding());
}

TEST_F(PassageRegistryTest, CodingCandidatesTouchButNeverFindThemselves)
{
    auto stored = store(Range(10, 10));
    // The probe covers 5 up to 10 and touches the stored coding at 10, which is enough for a
    // candidate.
    EXPECT_EQ(
        PassageRegistry::findMergeCandidates(PassageRegistry::create(m_doc, Range(5, 5), m_code))
            .size(),
        1U);
    // A stored coding lies over its own range and would match itself if it were not left out.
    EXPECT_TRUE(PassageRegistry::findMergeCandidates(stored).empty());
    auto apart = Code::create(L"B", m_project);
    EXPECT_TRUE(
        PassageRegistry::findMergeCandidates(PassageRegistry::create(m_doc, Range(15, 10), apart))
            .empty());
}

TEST_F(PassageRegistryTest, CommentCandidatesDoNotDependOnStoringOrder)
{
    auto later = PassageRegistry::create(m_doc, Range(20, 5));
    auto earlier = PassageRegistry::create(m_doc, Range(10, 10));
    PassageRegistry::insert(later, false);
    PassageRegistry::insert(earlier, false);
    // The probe covers 0 up to 12 and reaches just the comment from 10 to 20. The one from 20 to
    // 25 is found through it, although it was stored first, so the search has to go on from what
    // it finds.
    auto probe = PassageRegistry::create(m_doc, Range(0, 12));
    const auto found = PassageRegistry::findMergeCandidates(probe);
    EXPECT_EQ(found.size(), 2U);

    // Touches the comment that ends at 25, yet an AI comment does not join the chain of plain
    // ones.
    auto ai = PassageRegistry::createAIComment(m_doc, Range(25, 5));
    PassageRegistry::insert(std::static_pointer_cast<Comment>(ai), false);
    EXPECT_EQ(PassageRegistry::findMergeCandidates(probe).size(), 2U);
}

TEST_F(PassageRegistryTest, MergePassagesJoinsChainedRunsIntoTheFirst)
{
    auto first = store(Range(0, 5));
    store(Range(3, 5));
    store(Range(8, 2));
    store(Range(12, 3));
    const int id = first->getId();
    m_recorder.events.clear();
    PassageRegistry::mergePassages(
        PassageRegistry::asPassageList(PassageRegistry::getCodings(m_doc)));
    const auto left = PassageRegistry::getCodings(m_doc);
    // 0–5 and 3–8 overlap and give 0–8, which 8–10 touches, giving 0–10. The gap from 10 to 12
    // keeps the last one apart.
    EXPECT_EQ(rangesOf(left), (std::vector<Range>{Range(0, 10), Range(12, 3)}));
    EXPECT_EQ(left.front()->getId(), id);
    // Two codings were absorbed, hence two pairs. The one that grew sends no update here.
    EXPECT_EQ(m_recorder.events, (std::vector<std::string>{"beforeDelete", "afterDelete",
                                                           "beforeDelete", "afterDelete"}));
}

TEST_F(PassageRegistryTest, MergingCommentsAppendsTheOthersMemosInOrder)
{
    std::vector<std::shared_ptr<Comment>> comments;
    std::vector<std::shared_ptr<Memo>> memos;
    // The two comments overlap from 5 to 10, so they merge; each brings two memos, listed in
    // `memos` in the order expected afterwards.
    for (const Range range : {Range(0, 10), Range(5, 10)}) {
        auto comment = PassageRegistry::create(m_doc, range);
        for (int k = 0; k < 2; ++k) {
            auto memo = DocumentRegistry::createMemo(comment);
            comment->insertMemo(memo, -1);
            memos.push_back(memo);
        }
        PassageRegistry::insert(comment, false);
        comments.push_back(comment);
    }
    PassageRegistry::mergePassages(
        PassageRegistry::asPassageList(PassageRegistry::getComments(m_doc, TypeFilter<Passage>())));
    const auto left = PassageRegistry::getComments(m_doc, TypeFilter<Passage>());
    ASSERT_EQ(left.size(), 1U);
    const auto list = left.front()->getMemos(TypeFilter<Memo>());
    EXPECT_EQ(std::vector<std::shared_ptr<Memo>>(list.begin(), list.end()), memos);
    // A moved memo must also name its new owner; the list alone would not show that it still
    // pointed to the absorbed comment.
    EXPECT_EQ(memos[3]->getOwner().lock(), std::static_pointer_cast<Memoable>(comments[0]));
}

TEST_F(PassageRegistryTest, ACommentCopyHoldsCopiesOfTheMemos)
{
    auto comment = PassageRegistry::create(m_doc, Range(0, 5));
    auto memo = DocumentRegistry::createMemo(comment);
    comment->insertMemo(memo, -1);
    std::shared_ptr<Comment> copy(comment->clone());
    ASSERT_EQ(copy->getMemos(TypeFilter<Memo>()).size(), 1U);
    EXPECT_NE(copy->getMemos(TypeFilter<Memo>()).front(), memo);
    // The copy is an object of its own, with its own id, so the two can be told apart later.
    EXPECT_NE(copy->getId(), comment->getId());
}

TEST_F(PassageRegistryTest, SpeakersWithTheSameNameAreDifferentSpeakers)
{
    auto anna = std::make_shared<Person>(L"Anna", m_doc, m_project);
    auto otherAnna = std::make_shared<Person>(L"Anna", m_doc, m_project);
    const PersonMetaInfo first(anna);
    const PersonMetaInfo second(otherAnna);
    const PersonMetaInfo again(anna);
    // Equality goes by the person object: the name is the same in all three, but `second` was
    // built from another one.
    EXPECT_FALSE(first.equals(second));
    EXPECT_TRUE(first.equals(again));
}

TEST_F(PassageRegistryTest, SpeakerRangesMeetingAtAParagraphStayApart)
{
    // Nine letters and the paragraph sign fill 0 to 10, so the second paragraph starts at 10,
    // exactly where the first range ends.
    auto text = DocumentRegistry::createText(
        L"T", std::wstring(9, L'a') + PAR_SIGN + std::wstring(10, L'b'), {0, 10}, m_project);
    auto anna = std::make_shared<Person>(L"Anna", text, m_project);
    auto item = std::make_shared<PersonMetaInfo>(anna);
    auto first = PassageRegistry::createMetaInfoRange(text, Range(0, 10), item);
    PassageRegistry::insert(first, false);
    auto second = PassageRegistry::createMetaInfoRange(text, Range(10, 10), item);
    // Position and speaker are the same in all three calls; the last argument alone decides
    // whether the touching range counts.
    EXPECT_TRUE(PassageRegistry::findMergeCandidates(second, second->getRange(), {0, 0}).empty());
    EXPECT_EQ(PassageRegistry::findMergeCandidates(second, second->getRange(), {1, 1}).size(), 1U);
    EXPECT_TRUE(PassageRegistry::findMergeCandidates(second, second->getRange(), {2, 2}).empty());
    // Text typed at 10, the end of the first range, still widens it, as speakers' ranges accept
    // text at their end.
    EXPECT_TRUE(first->appendPolicyMet(Range(10, 3)));
    // Done while the local text and person still exist; the fixture's clearing runs after they
    // have gone out of scope.
    PassageRegistry::bulkClear(m_project);
}

TEST_F(PassageRegistryTest, CombinesSubPassages)
{
    auto p = store(Range(0, 10));
    auto q = store(Range(40, 10));
    auto elsewhere = DocumentRegistry::createText(L"T", std::wstring(20, L'x'), {0}, m_project);
    auto r = PassageRegistry::create(elsewhere, Range(0, 20), m_code);
    const PassageRegistry::SubPassages a{{Range(0, 10), p}};
    // The pair counts with the range written here, 5 up to 8, not with the range of `q`, which
    // lies at 40.
    const PassageRegistry::SubPassages b{{Range(5, 3), q}};
    struct Case {
        CodeFilterOperator op;
        PassageRegistry::SubPassages b;
        std::vector<Range> expected;
    };
    // AND keeps the common part, 5 to 8. NAND takes that part out of the first list and leaves 0
    // to 5 and 8 to 10. Ranges in different documents have nothing in common, so with `r` AND
    // gives nothing and NAND leaves the first list whole. OR lists both without joining them.
    const Case cases[] = {
        {CodeFilterOperator::AND, b, {Range(5, 3)}},
        {CodeFilterOperator::NAND, b, {Range(0, 5), Range(8, 2)}},
        {CodeFilterOperator::AND, {{Range(0, 20), r}}, {}},
        {CodeFilterOperator::NAND, {{Range(0, 20), r}}, {Range(0, 10)}},
        {CodeFilterOperator::OR, b, {Range(0, 10), Range(5, 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        std::vector<Range> got;
        for (const auto& [range, passage] : PassageRegistry::combineSubPassages(a, c.b, c.op)) {
            got.push_back(range);
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(PassageRegistryTest, StyledPassagesSplitAtStyleBorders)
{
    auto text = DocumentRegistry::createText(L"T", L"abcdefghij", {0}, m_project);
    text->addStyling(Range(0, 5), Style::BOLD);
    text->addStyling(Range(3, 5), Style::ITALIC);
    const auto runs = StyledPassage::createStyledPassages(text);
    // Bold covers 0 to 5 and italic 3 to 8, so the borders fall at 3 and 5. The last two
    // characters have no style and give no run.
    EXPECT_EQ(rangesOf(runs), (std::vector<Range>{Range(0, 3), Range(3, 2), Range(5, 3)}));
    std::vector<int> styles;
    for (const auto& run : runs) {
        styles.push_back(static_cast<int>(run->getStyle()));
    }
    // Styles combine as bits: 1 and 2 for the single ones, 3 where they overlap.
    EXPECT_EQ(styles, (std::vector<int>{1, 3, 2}));
}

TEST_F(PassageRegistryTest, ClearSendsDeletesKindByKind)
{
    store(Range(0, 5));
    store(Range(10, 5));
    PassageRegistry::insert(PassageRegistry::create(m_doc, Range(30, 5)), false);
    m_recorder.events.clear();
    PassageRegistry::clear(m_project);
    // Three passages with two notifications each; their order is not checked.
    EXPECT_EQ(m_recorder.events.size(), 6U);
    EXPECT_TRUE(PassageRegistry::getPassages(m_doc).empty());
    EXPECT_EQ(PassageRegistry::getCodingCount(m_code), 0);
}

TEST_F(PassageRegistryTest, AReuseScopeHandsOutTheSamePassagesToTheNextRun)
{
    using Passages = PassageRegistry::ReuseScope::Passages;
    const auto item =
        std::make_shared<PersonMetaInfo>(std::make_shared<Person>(L"Anna", m_doc, m_project));
    // Shared by the scopes and the test, so what the first run records is still there when the
    // second starts.
    const auto made = std::make_shared<Passages>();
    std::shared_ptr<Coding> coding;
    std::shared_ptr<Comment> comment;
    std::shared_ptr<AIComment> aiComment;
    std::shared_ptr<MetaInfoRange> speaker;
    {
        const PassageRegistry::ReuseScope run(made);
        coding = PassageRegistry::create(m_doc, Range(0, 5), m_code);
        comment = PassageRegistry::create(m_doc, Range(1, 2));
        {
            // Inside a run, the run's list records.
            const PassageRegistry::ReuseScope nested(std::make_shared<Passages>());
            aiComment = PassageRegistry::createAIComment(m_doc, Range(2, 2));
        }
        speaker = PassageRegistry::createMetaInfoRange(m_doc, Range(0, 10), item);
    }
    // The AI comment made under the nested scope is counted here, so the outer list recorded all
    // four.
    ASSERT_EQ(made->size(), 4U);

    // The next run asks in another order and for other ranges: the same objects come back.
    {
        const PassageRegistry::ReuseScope run(made);
        // The match goes by kind, document and item, not by range; a reused passage is given the
        // range asked for.
        EXPECT_EQ(PassageRegistry::createMetaInfoRange(m_doc, Range(3, 4), item), speaker);
        EXPECT_EQ(PassageRegistry::createAIComment(m_doc, Range(5, 1)), aiComment);
        EXPECT_EQ(PassageRegistry::create(m_doc, Range(6, 1)), comment);
        EXPECT_EQ(PassageRegistry::create(m_doc, Range(7, 3), m_code), coding);
        // Each object only once per run.
        EXPECT_NE(PassageRegistry::create(m_doc, Range(7, 3), m_code), coding);
    }
    EXPECT_EQ(speaker->getRange(), Range(3, 4));
    EXPECT_EQ(coding->getRange(), Range(7, 3));
    EXPECT_EQ(made->size(), 5U);
    // Outside a scope every call makes a new passage and nothing is recorded.
    EXPECT_NE(PassageRegistry::create(m_doc, Range(7, 3), m_code), coding);
    EXPECT_EQ(made->size(), 5U);
}

TEST_F(PassageRegistryTest, AReuseScopeNeverHandsOutStoredOrDifferentPassages)
{
    const auto made = std::make_shared<PassageRegistry::ReuseScope::Passages>();
    std::shared_ptr<Coding> stored;
    std::shared_ptr<Coding> ofA;
    std::shared_ptr<Comment> withMemo;
    {
        const PassageRegistry::ReuseScope run(made);
        stored = PassageRegistry::create(m_doc, Range(0, 5), m_code);
        ofA = PassageRegistry::create(m_doc, Range(10, 5), m_code);
        withMemo = PassageRegistry::create(m_doc, Range(20, 5));
    }
    // From here on the coding belongs to the store. Handing it out again would move a stored
    // passage to another range.
    PassageRegistry::insert(stored, false);
    // A comment that has gained a memo must not return as a new, empty one.
    withMemo->addMemo(DocumentRegistry::createMemo(withMemo));
    const auto other =
        DocumentRegistry::createText(L"Other", std::wstring(50, L'y'), {0}, m_project);
    {
        const PassageRegistry::ReuseScope run(made);
        // The requests up to the last differ from the recorded passages in code, document, memos
        // or kind. None of them may use up `ofA`, which has to be left for the final one.
        EXPECT_NE(PassageRegistry::create(m_doc, Range(0, 5), Code::create(L"B", m_project)), ofA);
        EXPECT_NE(PassageRegistry::create(other, Range(0, 5), m_code), ofA);
        EXPECT_NE(PassageRegistry::create(m_doc, Range(20, 5)), withMemo);
        EXPECT_NE(PassageRegistry::createAIComment(m_doc, Range(20, 5)), withMemo);
        // The stored coding is passed over; the unstored one of the same code comes back.
        EXPECT_EQ(PassageRegistry::create(m_doc, Range(0, 5), m_code), ofA);
    }
}

TEST_F(PassageRegistryTest, BulkInsertedCodingsAreFoundByCodeInStoreOrderAndFollowChanges)
{
    auto second = DocumentRegistry::createText(L"Second", std::wstring(100, L'y'), {0}, m_project);
    DocumentRegistry::insert(second, -1, m_project, false);
    const auto other = Code::create(L"B", m_project);
    // Stored singly before the bulk, so its code already has a coding when the batch arrives.
    const auto early = store(Range(50, 5));
    std::vector<std::shared_ptr<Coding>> bulk;
    // Documents and codes alternate, so neither comes in one run. The explicit
    // shared_ptr<Document> gives the tuples one common type, which the braced list needs.
    for (const auto& [doc, start, code] :
         {std::tuple{m_doc, 0, m_code}, std::tuple{std::shared_ptr<Document>(second), 0, other},
          std::tuple{m_doc, 20, other}, std::tuple{std::shared_ptr<Document>(second), 40, m_code},
          std::tuple{m_doc, 60, m_code}}) {
        bulk.push_back(PassageRegistry::create(doc, Range(start, 5), code));
    }
    PassageRegistry::bulkInsert(bulk);

    // As inserted one by one: each code's codings document by document, then in insertion order.
    const auto same = [](std::list<std::shared_ptr<Coding>> found,
                         std::vector<std::shared_ptr<Coding>> expected) {
        // `expected` lists each document's codings in insertion order.
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            // Documents stand in the order of their control blocks, which may differ from run to
            // run, so the expectation is sorted by the same rule. The stable sort keeps the
            // insertion order within a document.
            return a->getDocument().owner_before(b->getDocument());
        });
        return std::vector<std::shared_ptr<Coding>>(found.begin(), found.end()) == expected;
    };
    // `early` starts at 50 and `bulk[0]` at 0, yet `early` comes first: the answer by code follows
    // insertion, not position.
    EXPECT_TRUE(same(PassageRegistry::getCodings(m_code), {early, bulk[0], bulk[4], bulk[3]}));
    EXPECT_TRUE(same(PassageRegistry::getCodings(other), {bulk[1], bulk[2]}));
    EXPECT_EQ(PassageRegistry::getCodingCount(m_code), 4);

    // Removing one and storing another after the bulk keep the index right.
    PassageRegistry::remove(bulk[4]);
    const auto late = store(Range(80, 5), other);
    EXPECT_EQ(PassageRegistry::getCodingCount(m_code), 3);
    EXPECT_TRUE(same(PassageRegistry::getCodings(other), {bulk[1], bulk[2], late}));
}

TEST_F(PassageRegistryTest, BulkInsertionHoldsRoomForItsCodingsOnly)
{
    // A loaded text's codings come in one bulk: its list takes room for just those, where
    // growth by doubling would keep up to twice as much for as long as the project is open.
    auto loaded = DocumentRegistry::createText(L"Loaded", std::wstring(1000, L'z'), {0}, m_project);
    DocumentRegistry::insert(loaded, -1, m_project, false);
    std::vector<std::shared_ptr<Coding>> bulk;
    for (int k = 0; k < 700; ++k) {
        bulk.push_back(PassageRegistry::create(loaded, Range(k, 3), m_code));
    }
    PassageRegistry::bulkInsert(bulk);
    const DocumentPassages* passages = PassageStore::find(loaded.get());
    ASSERT_NE(passages, nullptr);
    // Growing by doubling from 1, the list would hold 1024 places for these 700.
    EXPECT_EQ(passages->codings.heldNodes(), bulk.size());
    EXPECT_EQ(PassageRegistry::getCodings(loaded, m_code).size(), bulk.size());
    EXPECT_EQ(PassageRegistry::getCodingCount(m_code), 700);
}

TEST_F(PassageRegistryTest, ClearOfAProjectNobodyFollowsLetsItsPassagesGoWithoutNotifying)
{
    const auto quiet = ProjectRegistry::create();
    auto text = DocumentRegistry::createText(L"Quiet", std::wstring(40, L'q'), {0}, quiet);
    DocumentRegistry::insert(text, -1, quiet, false);
    const auto code = Code::create(L"Q", quiet);
    // The temporary shared pointer ends with this statement, and the coding lives on because the
    // registry holds the most recent one. It has to be inserted before the comment is created,
    // which takes the place of the recent coding.
    std::weak_ptr<Coding> coding = PassageRegistry::create(text, Range(0, 5), code);
    PassageRegistry::insert(coding.lock(), false);
    std::weak_ptr<Comment> comment = PassageRegistry::create(text, Range(5, 5));
    PassageRegistry::insert(comment.lock(), false);
    // Only projects that let the recorder through are heard of.
    PassageRegistry::deregisterObserver(m_recorder);
    Subscription onlyOthers;
    onlyOthers.byType = true;
    // One bit per project type; this mask lets through temporary projects alone.
    onlyOthers.typeMask = 1U << static_cast<int>(ProjectType::TEMP);
    PassageRegistry::enregisterObserver(m_recorder, onlyOthers);
    m_recorder.events.clear();

    PassageRegistry::clear(quiet);
    EXPECT_TRUE(m_recorder.events.empty());
    // An expired weak pointer shows that the store, the index by code and the recent pointers have
    // all let go.
    EXPECT_TRUE(coding.expired()) << "nothing keeps the passages, the recent ones neither";
    EXPECT_TRUE(comment.expired());
    EXPECT_EQ(PassageRegistry::getCodingCount(code), 0);
    // The fixture's destructor deals with its own project and would leave this one behind.
    ProjectRegistry::remove(quiet);
}

TEST_F(PassageRegistryTest, TheRepairAfterLoadingMergesEachCodesOverlappingCodingsAndNothingElse)
{
    const auto root = m_project->getRootCode();
    const auto a = Code::create(L"A", root);
    const auto b = Code::create(L"B", root);
    // A code without codings, which the repair has to get past.
    const auto unused = Code::create(L"Unused", root);
    root->addChild(a, -1);
    root->addChild(b, -1);
    root->addChild(unused, -1);
    // A second document, so that the repair is seen to work beyond the text, within the memo's 40
    // characters.
    const std::shared_ptr<Document> memo =
        DocumentRegistry::createMemo(m_text, std::wstring(40, L'm'), {0});
    DocumentRegistry::insert(memo, -1, m_project, false);

    const auto first = store(Range(0, 10), a);
    store(Range(5, 10), a);  // overlaps the first: joins it
    store(Range(40, 5), a);  // apart: stays
    store(Range(8, 4), b);   // another code over the same place: stays
    const auto chainStart = store(Range(60, 5), b);
    store(Range(65, 5), b);  // touches the one before: joins it
    auto inMemo = PassageRegistry::create(memo, Range(0, 6), a);
    PassageRegistry::insert(inMemo, false);
    PassageRegistry::insert(PassageRegistry::create(memo, Range(3, 6), a), false);

    // Codings are joined within one code and one document: 0–10 and 5–15 give 0–15, 60–65 and
    // 65–70 give 60–70, and in the memo 0–6 and 3–9 give 0–9. The coding of B from 8 to 12
    // overlaps one of A and stays.
    PassageRegistry::fixPassages(m_project);

    EXPECT_EQ(rangesOf(PassageRegistry::getCodings(m_doc, a)),
              (std::vector<Range>{Range(0, 15), Range(40, 5)}));
    EXPECT_EQ(rangesOf(PassageRegistry::getCodings(m_doc, b)),
              (std::vector<Range>{Range(8, 4), Range(60, 10)}));
    EXPECT_EQ(PassageRegistry::getCodings(m_doc, a).front(), first) << "the first one absorbs";
    EXPECT_EQ(PassageRegistry::getCodings(m_doc, b).back(), chainStart);
    EXPECT_EQ(rangesOf(PassageRegistry::getCodings(memo, a)), (std::vector<Range>{Range(0, 9)}));
    EXPECT_TRUE(PassageRegistry::getCodings(m_doc, unused).empty());
}

TEST_F(PassageRegistryTest, TheCodeIndexAnswersAsAWalkOverTheStoreAfterEveryKindOfChange)
{
    // The index of codings by code must give what a walk over the store gives: documents in the
    // store's order, each one's codings in insertion order. A fixed sequence of bulk insertions
    // (into codes with and without codings), single insertions, removals and code changes over
    // three documents and three codes is checked after every step.
    std::vector<std::shared_ptr<Document>> docs{m_doc};
    for (const wchar_t* title : {L"Second", L"Third"}) {
        auto text = DocumentRegistry::createText(title, std::wstring(100, L'y'), {0}, m_project);
        DocumentRegistry::insert(text, -1, m_project, false);
        docs.push_back(text);
    }
    const std::vector<std::shared_ptr<Code>> codes{m_code, Code::create(L"B", m_project),
                                                   Code::create(L"C", m_project)};
    // The reference answer: goes through the stored lists without the index by code. A null `only`
    // takes in all documents.
    const auto walked = [&](const std::shared_ptr<Code>& code, const Document* only) {
        std::vector<std::shared_ptr<Coding>> out;
        for (const auto& [document, entry] : PassageStore::find(m_project)->documents()) {
            for (const auto& coding : entry->codings.items()) {
                if (coding->getCode() == code && (only == nullptr || document.get() == only)) {
                    out.push_back(coding);
                }
            }
        }
        return out;
    };
    // Reading is part of the test: pending changes go into the index when it is asked, so calling
    // this after a step tests that step alone, and calling it late tests many together.
    const auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        for (const auto& code : codes) {
            const auto byCode = PassageRegistry::getCodings(code);
            EXPECT_EQ(std::vector<std::shared_ptr<Coding>>(byCode.begin(), byCode.end()),
                      walked(code, nullptr));
            EXPECT_EQ(PassageRegistry::getCodingCount(code), static_cast<int>(byCode.size()));
            for (const auto& doc : docs) {
                // Per document the answer is in position order; the walk gives insertion order.
                auto expected = walked(code, doc.get());
                // A stable sort, so codings at the same position stay in insertion order, which
                // the index must reproduce.
                std::stable_sort(
                    expected.begin(), expected.end(),
                    [](const auto& a, const auto& b) { return passages::lessPos(a, b); });
                const auto inDoc = PassageRegistry::getCodings(doc, code);
                EXPECT_EQ(std::vector<std::shared_ptr<Coding>>(inDoc.begin(), inDoc.end()),
                          expected);
            }
        }
    };

    // The fixed seed repeats the sequence from run to run. Several draws stand in one call,
    // though, and their order is up to the compiler, so another compiler may give another
    // sequence.
    std::mt19937 random(7);
    // Gives 0 to count - 1; count must not be 0, so the helpers below need at least one stored
    // coding.
    const auto any = [&](std::size_t count) { return random() % count; };
    std::vector<std::shared_ptr<Coding>> stored;
    const auto bulkOf = [&](std::size_t count, const std::shared_ptr<Code>& onlyCode) {
        std::vector<std::shared_ptr<Coding>> bulk;
        for (std::size_t k = 0; k < count; ++k) {
            const auto& code = onlyCode ? onlyCode : codes[any(codes.size())];
            // Hands the documents out in runs: with 30 codings and three documents, k = 0 to 9 go
            // to the first, 10 to 19 to the second and the rest to the third.
            bulk.push_back(PassageRegistry::create(docs[k * docs.size() / count],
                                                   Range(static_cast<int>(any(90)), 5), code));
        }
        PassageRegistry::bulkInsert(bulk);
        // `stored` follows the insertions and removals made here, so that the removals and code
        // changes pick codings which are really in the store.
        stored.insert(stored.end(), bulk.begin(), bulk.end());
    };
    const auto storeOne = [&] {
        auto coding = PassageRegistry::create(
            docs[any(docs.size())], Range(static_cast<int>(any(90)), 5), codes[any(codes.size())]);
        ASSERT_TRUE(PassageRegistry::insert(coding, false));
        stored.push_back(coding);
    };
    const auto removeOne = [&] {
        const std::size_t k = any(stored.size());
        ASSERT_TRUE(PassageRegistry::remove(stored[k]));
        stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(k));
    };
    // May draw the code the coding already has, so setting the same code again is covered too.
    const auto changeOne = [&] { stored[any(stored.size())]->setCode(codes[any(codes.size())]); };
    bulkOf(30, codes[0]);
    check("a bulk into a code without codings");
    bulkOf(40, nullptr);
    check("a bulk into codes with codings and without");
    // Forty rounds give each of the four kinds ten turns, with a read after every one.
    for (int round = 0; round < 40; ++round) {
        const std::string step = "round " + std::to_string(round);
        switch (round % 4) {
        case 0:
            storeOne();
            check(step + ": one stored");
            break;
        case 1:
            removeOne();
            check(step + ": one removed");
            break;
        case 2:
            changeOne();
            check(step + ": a code changed");
            break;
        default:
            bulkOf(1 + any(6), nullptr);
            check(step + ": a small bulk");
            break;
        }
    }
    ASSERT_FALSE(PassageRegistry::insert(stored.front(), false)) << "stored already";
    check("a second insertion refused");

    // The index takes its changes when it is next read: many in a row, the same coding's among
    // them, must come out as they would one by one.
    {
        // Stored and removed with no read between, so the index must end up without a trace of it.
        auto coding = PassageRegistry::create(docs[1], Range(3, 4), codes[1]);
        ASSERT_TRUE(PassageRegistry::insert(coding, false));
        ASSERT_TRUE(PassageRegistry::remove(coding));
        // The same coding goes to the third code, to the first and back; just the last one may
        // count.
        stored.front()->setCode(codes[2]);
        stored.front()->setCode(codes[0]);
        stored.front()->setCode(codes[2]);
        stored[1]->setCode(codes[1]);
        stored[1]->setCode(stored[2]->getCode());
        ASSERT_TRUE(PassageRegistry::remove(stored[3]));
        stored.erase(stored.begin() + 3);
        bulkOf(12, nullptr);
        // The last coding comes from the bulk just above, which has not been read yet. Its change
        // must take effect after the bulk, or the bulk would bring the old code back; the removal
        // below concerns the same bulk.
        stored.back()->setCode(codes[0]);
        ASSERT_TRUE(PassageRegistry::remove(stored[stored.size() - 2]));
        stored.erase(stored.end() - 2);
    }
    check("a coding stored and removed, codes changed and back, a bulk changed, unread");
    // No check inside the loop, so the changes pile up until the read that follows.
    for (int round = 0; round < 300; ++round) {
        switch (any(5)) {
        case 0:
            storeOne();
            break;
        case 1:
        case 2:
            removeOne();
            break;
        case 3:
            changeOne();
            break;
        default:
            bulkOf(1 + any(20), nullptr);
            break;
        }
    }
    check("300 changes of every kind, unread");

    // The changes of a long work (the codings a merge copies) go into the index by the thousand
    // while nobody reads it, and not while a bulk waits to be sorted in, whose codings the
    // changes may name: across those batches, behind such a bulk and after it, the index must
    // come out as the walk.
    const std::size_t batch = PassageStore::CODE_CHANGES_APPLIED_FROM;
    const auto manyChanges = [&](std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) {
            // Of five steps two store, one removes and two change a code, so the stock grows by
            // one and removals do not run out of codings.
            switch (k % 5) {
            case 0:
            case 1:
                storeOne();
                break;
            case 2:
                removeOne();
                break;
            default:
                changeOne();
                break;
            }
        }
    };
    // Three and a half batches: whole ones to be applied on the way and a rest that waits for the
    // read.
    manyChanges(3 * batch + batch / 2);
    check("thousands of changes, unread");
    // The bulk is still unread when the changes begin, and they may name its codings; the call
    // after the next check meets the same load with the bulk already sorted in.
    bulkOf(50, nullptr);
    manyChanges(2 * batch + 7);
    check("thousands of changes behind a bulk, unread");
    manyChanges(batch + 1);
    check("thousands of changes after the bulk was read, unread");
}

TEST_F(PassageRegistryTest, StoringOrderAndLookupsOutlastManyRemovalsWithinBoundedRoom)
{
    // The project's walk over its passages lists each document's in the order of storing. A
    // removed passage leaves room behind that is packed away once it outgrows the stored ones:
    // the order, the position queries, finding a stored passage and removing it must survive
    // every packing, and the room stays bounded by the passages held.
    std::vector<std::shared_ptr<Comment>> expected;
    std::size_t mostRoom = 0;
    for (int round = 0; round < 400; ++round) {
        auto comment = PassageRegistry::create(m_doc, Range(round % 90, 4));
        ASSERT_TRUE(PassageRegistry::insert(comment, false));
        expected.push_back(comment);
        if (round % 3 != 0) {
            // Takes out an older one, from the front, the middle and the back in turn.
            const std::size_t k = (round % 3 == 1 ? 0 : expected.size() / 2) % expected.size();
            ASSERT_TRUE(PassageRegistry::remove(expected[k])) << round;
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(k));
        }
        // The peak is followed through the rounds, as the room at the end could look small after a
        // late packing.
        mostRoom = std::max(mostRoom, PassageStore::find(m_doc.get())->comments.heldNodes());
        if (round % 50 == 49) {
            SCOPED_TRACE("round " + std::to_string(round));
            // The walk over the project must match in order too, since packing may move entries
            // but not swap them.
            const auto walked = PassageRegistry::getComments(m_project);
            EXPECT_EQ(std::vector<std::shared_ptr<Comment>>(walked.begin(), walked.end()),
                      expected);
            const DocumentPassages& passages = *PassageStore::find(m_doc.get());
            for (const auto& comment : expected) {
                EXPECT_EQ(passages.comments.find(comment.get()), comment);
            }
            std::vector<std::shared_ptr<Comment>> near;
            for (const auto& comment : expected) {
                if (comment->intersects(Range(40, 2))) {
                    near.push_back(comment);
                }
            }
            const auto found = PassageRegistry::getComments(m_doc, Range(40, 2));
            std::vector<std::shared_ptr<Comment>> foundSorted(found.begin(), found.end());
            // The query answers by position and `near` is in storing order; sorting both by
            // pointer compares which comments were found, leaving order aside.
            std::sort(foundSorted.begin(), foundSorted.end());
            std::sort(near.begin(), near.end());
            EXPECT_EQ(foundSorted, near);
        }
    }
    // After 400 insertions and 266 removals 134 comments are held, the highest number after any
    // round, so the bound is 2 * 134 + 64 = 332.
    EXPECT_LE(mostRoom, 2 * expected.size() + 64) << "room of removed passages is given back";
    for (const auto& comment : expected) {
        ASSERT_TRUE(PassageRegistry::remove(comment));
    }
    EXPECT_TRUE(PassageRegistry::getComments(m_project).empty());
}

TEST_F(PassageRegistryTest, APassageStoredAgainInAnotherDocumentOutlastsThePackingOfTheFirst)
{
    // A stored comment moved to another document and stored there stays listed in both: the
    // first list packing its room away must leave the second one's hold on it intact.
    auto second = DocumentRegistry::createText(L"Second", std::wstring(100, L'y'), {0}, m_project);
    DocumentRegistry::insert(second, -1, m_project, false);
    const std::shared_ptr<Document> other = second;
    auto moved = PassageRegistry::create(m_doc, Range(10, 5));
    ASSERT_TRUE(PassageRegistry::insert(moved, false));
    // Now the comment names the other document, so the insertion that follows is accepted although
    // the first list still has it.
    moved->setDocument(other);
    ASSERT_TRUE(PassageRegistry::insert(moved, false));
    std::vector<std::shared_ptr<Comment>> passing;
    // Eighty more entries beside the moved one. By the bound the test above demands, a list
    // holding one passage may keep room for 66, so removing them has to cause a packing.
    for (int k = 0; k < 80; ++k) {
        passing.push_back(PassageRegistry::create(m_doc, Range(k, 3)));
        ASSERT_TRUE(PassageRegistry::insert(passing.back(), false));
    }
    for (const auto& comment : passing) {
        ASSERT_TRUE(PassageRegistry::remove(comment));
    }
    // Asks the second list directly: packing the first must not have changed where the comment is
    // found here.
    EXPECT_EQ(PassageStore::find(other.get())->comments.find(moved.get()), moved);
    // Removal goes by the document the comment names now, so it leaves the second list and not the
    // first.
    EXPECT_TRUE(PassageRegistry::remove(moved));
    EXPECT_TRUE(PassageRegistry::getComments(other, Range(0, 100)).empty());
    // The first document's list still holds its entry, which answers its queries.
    const auto first = PassageRegistry::getComments(m_doc, Range(0, 100));
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first.front(), moved);
}
