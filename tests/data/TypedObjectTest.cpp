/*
 * Objects answer questions about their type from a list of aspects, each tying one enumeration to
 * a set of tags and an exact value. The tests check that matchesType also accepts broader types,
 * that matchesExactType accepts only the most derived one, and that an enumeration without an
 * aspect gives false. TypeFilter asks the same questions as a predicate, alone or joined with ||.
 * The last test repeats the checks on several threads at once.
 */
#include "utils/TypedObject.h"
#include "data/TypeFilter.h"

#include "TestItems.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

TEST(TypedObjectTest, MostDerivedClassSetsValueAndTagSet)
{
    TestImpuls impuls;
    EXPECT_EQ(impuls.getTagValue(), DataItemType::AI_IMPULS);
    // The set is a sum of bits, 1 + 4096 + 8192 + 32768 + 65536 + 131072 = 241665, which is how
    // one object can answer to several types of the same enumeration.
    EXPECT_EQ(impuls.getTagSet(), 241665u);
    EXPECT_TRUE(impuls.matchesType(DataItemType::MEMO));
    EXPECT_TRUE(impuls.matchesType(DataItemType::DATA_ITEM));
    EXPECT_FALSE(impuls.matchesExactType(DataItemType::MEMO));
    EXPECT_TRUE(impuls.matchesExactType(DataItemType::AI_IMPULS));
    EXPECT_FALSE(impuls.matchesType(TestPassageType::PASSAGE)) << "no aspect of that enumeration";
}

TEST(TypedObjectTest, ObjectTaggedByTwoEnumerationsCarriesTwoAspects)
{
    TestCoding coding;
    EXPECT_TRUE(coding.matchesExactType(TestPassageType::CODING));
    EXPECT_TRUE(coding.matchesType(TestPassageType::PASSAGE));
    EXPECT_TRUE(coding.matchesExactType(DataItemType::CODING));
    EXPECT_TRUE(coding.matchesType(DataItemType::DATA_ITEM));
    EXPECT_FALSE(coding.matchesType(DataItemType::MEMO));
}

TEST(TypedObjectTest, CopyGetsItsOwnAspectList)
{
    using Aspect = TypedObjectBase::TypeAspect;
    TypedObjectBase original;
    // 0x1001 is 4096 + 1, so the last number is itself one of the bits in the set before it.
    original.appendTypeAspect(Aspect{TypedObjectBase::typeKey<DataItemType>(), 0x1001, 4096});
    original.appendTypeAspect(Aspect{TypedObjectBase::typeKey<TestPassageType>(), 3, 2});

    TypedObjectBase copy(original);
    // This is appended after the copying, so a list shared by both objects would make the original
    // match LOCK too.
    copy.appendTypeAspect(Aspect{TypedObjectBase::typeKey<DataLockTypeForTest>(), 3, 2});
    TypedObjectBase assigned;
    assigned = original;
    // Self-assignment has to keep the aspects; a list cleared before being read would fail in the
    // loop below.
    assigned = assigned;

    for (const TypedObjectBase* object : {&original, &copy, &assigned}) {
        EXPECT_TRUE(object->matchesExactType(TestPassageType::PASSAGE));
        EXPECT_TRUE(object->matchesType(DataItemType::DATA_ITEM));
    }
    EXPECT_TRUE(copy.matchesType(DataLockTypeForTest::LOCK));
    EXPECT_FALSE(original.matchesType(DataLockTypeForTest::LOCK));
    EXPECT_FALSE(assigned.matchesType(DataLockTypeForTest::LOCK));
}

TEST(TypeFilterTest, ExactTellsPlainMemosFromImpulses)
{
    TestMemo memo;
    TestImpuls impuls;
    const auto plain = TypeFilter<TestMemo>::exact(DataItemType::MEMO);
    const auto anyMemo = TypeFilter<TestMemo>::of(DataItemType::MEMO);
    EXPECT_TRUE(plain(memo));
    // The impulse counts as a memo for anyMemo, but its exact value is AI_IMPULS, so the exact
    // filter rejects it.
    EXPECT_FALSE(plain(impuls));
    EXPECT_TRUE(anyMemo(impuls));
    // A filter built without a condition accepts the object.
    EXPECT_TRUE(TypeFilter<TestMemo>()(impuls));
}

TEST(TypeFilterTest, PassageFilteredByDataItemTypeGoesThroughAspects)
{
    TestCoding coding;
    TestComment comment;
    const auto dataItems = TypeFilter<TestPassage>::of(DataItemType::DATA_ITEM);
    EXPECT_TRUE(dataItems(coding));
    EXPECT_FALSE(dataItems(comment));

    const auto codings = TypeFilter<TestPassage>::exact(TestPassageType::CODING);
    EXPECT_TRUE(codings(coding));
    EXPECT_FALSE(codings(comment));
    EXPECT_TRUE(TypeFilter<TestPassage>::of(TestPassageType::PASSAGE)(comment));
}

TEST(TypeFilterTest, OrAsksTheSecondOnlyWhenTheFirstRejects)
{
    int secondAsked = 0;
    // The counter is captured by reference, so calls made through the combined filter still reach
    // the local variable.
    const TypeFilter<TestMemo> second([&secondAsked](const TestMemo&) {
        ++secondAsked;
        return true;
    });
    const auto either = TypeFilter<TestMemo>::exact(DataItemType::MEMO) || second;
    TestMemo memo;
    TestImpuls impuls;
    EXPECT_TRUE(either(memo));
    EXPECT_EQ(secondAsked, 0);
    // The exact test fails for an impulse, so the answer comes from the second filter, which is
    // asked once.
    EXPECT_TRUE(either(impuls));
    EXPECT_EQ(secondAsked, 1);
}

TEST(TypedObjectTest, ObjectsTaggedOnManyThreadsAtOnceKeepTheirOwnTypes)
{
    // Each thread tags objects of two classes in turn, and objects of both enumerations by
    // hand, with values that no class uses: every object must answer for its own tags only.
    constexpr int THREADS = 4;
    constexpr int OBJECTS = 2000;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // The index is captured by value because the loop changes it while earlier threads run;
        // the shared counter is atomic and outlives the threads, which are joined below.
        threads.emplace_back([t, &wrong] {
            using Aspect = TypedObjectBase::TypeAspect;
            for (int k = 0; k < OBJECTS; ++k) {
                TestCoding coding;
                TestImpuls impuls;
                TypedObjectBase custom;
                // Uses bits 40 to 47: thread 3 at k = 6 gets 40 + 9 % 8 = 41. For the same k the
                // four threads get different bits, so a mixed-up tag shows.
                const std::uint64_t own = 1ULL << (40 + (t + k) % 8);
                custom.appendTypeAspect(Aspect{TypedObjectBase::typeKey<DataItemType>(), own, own});
                const TypedObjectBase copy(custom);
                if (!coding.matchesExactType(TestPassageType::CODING) ||
                    !coding.matchesExactType(DataItemType::CODING) ||
                    !impuls.matchesExactType(DataItemType::AI_IMPULS) ||
                    impuls.matchesType(TestPassageType::PASSAGE) ||
                    !copy.matchesExactType(static_cast<DataItemType>(own)) ||
                    copy.matchesType(static_cast<DataItemType>(own << 1))) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}
