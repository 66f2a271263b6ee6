/*
 * Puts one index through a fixed chain of edits and compares its answers with a linear scan after
 * each of them. The fixture stores 200 passages and has helpers that add, erase and replace
 * entries. `expectAgreement` asks two kinds of question, entries near a span and entries from a
 * position on, and works out the expected answers from a walk of the same index. The edits form a
 * table run in order, so a row starts from what the earlier rows left, gaps included; moving or
 * dropping a row changes what the later ones meet.
 */
#include "data/PassageIndex.h"

#include "data/DocRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The index keeps the greatest end per block of entries and moves it along with a shift; every
// question is compared here with a plain scan of the entries after each edit of a table.
class PassageIndexTest : public ::testing::Test {
protected:
    PassageIndexTest()
    {
        // 200 passages over several blocks: nested, touching, empty and long ones.
        for (int k = 0; k < 200; ++k) {
            // 37 and 1000 share no factor, so the 200 starts are distinct, and they arrive out of
            // order: k = 27 gives 999, k = 28 gives 36.
            const int start = (k * 37) % 1000;
            // The test for 7 comes first, so k = 77 is empty although 11 divides it too. k = 11
            // runs from 407 to 807, k = 1 from 37 to 50.
            const int length = k % 7 == 0 ? 0 : (k % 11 == 0 ? 400 : (k * 13) % 50);
            add(Range(start, length));
        }
    }

    // Stores a passage under the next sequence number, so the newest entry carries `m_seq - 1`,
    // which the `update` calls in the table rely on. The index gets a raw pointer; `m_passages`
    // owns the passage.
    void add(const Range& range)
    {
        m_passages.push_back(std::make_shared<DocRange>(nullptr, range));
        m_index.insert(m_passages.back().get(), nullptr, range, m_seq++);
    }

    /// The held entries as a walk from the start gives them, which leaves the gaps of removed
    /// entries in place (asking for `entries()` closes them).
    std::vector<PassageIndex::Entry> walked() const
    {
        std::vector<PassageIndex::Entry> all;
        // A callback that returns true ends the walk, so false carries it on to the last entry.
        m_index.forEachFrom(INT_MIN, [&](const PassageIndex::Entry& e) {
            all.push_back(e);
            return false;
        });
        return all;
    }

    void expectAgreement(const std::string& stage)
    {
        SCOPED_TRACE(stage);
        const std::vector<PassageIndex::Entry> entries = walked();
        // The expected answers come from this walk, so an entry it lost would be missing on both
        // sides below; the size catches that.
        ASSERT_EQ(entries.size(), m_index.size());
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (k > 0) {
                EXPECT_TRUE(entries[k - 1] < entries[k]) << "order at " << k;
            }
            // Ties an entry to its passage: a shift has to move both alike. Lengths are not
            // compared, so a row may shorten an entry without touching its passage.
            EXPECT_EQ(entries[k].start, entries[k].passage->getStart()) << "passage " << k;
        }
        for (int from = -10; from <= 1500; from += 7) {
            for (int width : {0, 1, 25, 300}) {
                std::vector<std::uint64_t> expected;
                for (const auto& e : entries) {
                    // Both ends are inclusive, so touching counts: with from = 4 and width = 25,
                    // an entry starting at 29 is near, and so is one ending at 4.
                    if (e.start <= from + width && e.end() >= from) {
                        expected.push_back(e.seq);
                    }
                }
                std::vector<std::uint64_t> found;
                m_index.forEachNear(from, from + width,
                                    [&](const PassageIndex::Entry& e) { found.push_back(e.seq); });
                ASSERT_EQ(found, expected) << "near " << from << "+" << width;
            }
            std::vector<std::uint64_t> expected;
            for (const auto& e : entries) {
                if (e.start >= from && expected.size() < 3) {
                    expected.push_back(e.seq);
                }
            }
            std::vector<std::uint64_t> found;
            m_index.forEachFrom(from, [&](const PassageIndex::Entry& e) {
                found.push_back(e.seq);
                // Stops at the third hit, which tries the early end of the walk as well.
                return found.size() == 3;
            });
            ASSERT_EQ(found, expected) << "from " << from;
        }
    }

    /// Erases the k-th held entries (counted along the order) for which `erased(k)` holds.
    void eraseWhere(const std::function<bool(std::size_t)>& erased)
    {
        // A copy taken beforehand, so k counts along the order as it was before the first erasure.
        // The sequence number tells entries over the same range apart.
        const std::vector<PassageIndex::Entry> all = walked();
        for (std::size_t k = 0; k < all.size(); ++k) {
            if (erased(k)) {
                m_index.erase(Range(all[k].start, all[k].length), all[k].seq);
            }
        }
    }
    /// Each `every`th held entry gives way to a new passage over the same characters.
    void replaceEvery(std::size_t every)
    {
        const std::vector<PassageIndex::Entry> all = walked();
        for (std::size_t k = 0; k < all.size(); k += every) {
            m_index.erase(Range(all[k].start, all[k].length), all[k].seq);
            add(Range(all[k].start, all[k].length));
        }
    }
    void eraseLast(std::size_t count)
    {
        const std::vector<PassageIndex::Entry> all = walked();
        for (std::size_t k = 0; k < count && k < all.size(); ++k) {
            const auto& e = all[all.size() - 1 - k];
            m_index.erase(Range(e.start, e.length), e.seq);
        }
    }

    PassageIndex m_index;
    std::vector<std::shared_ptr<DocRange>> m_passages;
    std::uint64_t m_seq = 0;
};

TEST_F(PassageIndexTest, QueriesAgreeWithAPlainScanThroughEdits)
{
    expectAgreement("as stored");
    const LifeCycle::Time moved = LifeCycle::now();
    struct Edit {
        const char* name;
        std::function<void(PassageIndex&)> apply;
    };
    // The rows depend on each other: the shortening names Range(450, 900), which fits as no shift
    // lies between it and the row storing that passage. Shifting from 300 by -200 takes an entry
    // at 310 to 110, in front of entries that stay where they are, so the order has to be
    // restored.
    const Edit edits[] = {
        {"shift from the start", [&](PassageIndex& i) { i.shiftFrom(0, 5, moved); }},
        {"shift from the middle", [&](PassageIndex& i) { i.shiftFrom(500, 120, moved); }},
        {"shift at a block boundary start",
         [&](PassageIndex& i) { i.shiftFrom(i.entries()[32].start, 3, moved); }},
        {"shift of the last entry only",
         [&](PassageIndex& i) { i.shiftFrom(i.entries().back().start, 40, moved); }},
        {"shift behind every entry", [&](PassageIndex& i) { i.shiftFrom(5000, 9, moved); }},
        {"shift back in the middle", [&](PassageIndex& i) { i.shiftFrom(700, -60, moved); }},
        {"shift back past entries before it",
         [&](PassageIndex& i) { i.shiftFrom(300, -200, moved); }},
        {"long passage stored in the middle", [&](PassageIndex&) { add(Range(450, 900)); }},
        {"entry at the start erased",
         [&](PassageIndex& i) {
             const auto e = i.entries().front();
             i.erase(Range(e.start, e.length), e.seq);
         }},
        {"long passage shortened in place",
         [&](PassageIndex& i) { i.update(Range(450, 900), Range(450, 10), m_seq - 1); }},
        {"shift after the shortening", [&](PassageIndex& i) { i.shiftFrom(455, 30, moved); }},
        {"every fourth entry erased",
         [&](PassageIndex&) { eraseWhere([](std::size_t k) { return k % 4 == 0; }); }},
        {"passages replaced over the same characters", [&](PassageIndex&) { replaceEvery(3); }},
        {"a long passage stored among the gaps", [&](PassageIndex&) { add(Range(300, 700)); }},
        {"the long passage moved across gaps",
         [&](PassageIndex& i) {
             // `update` is told ranges and a sequence number, so the passage is moved separately;
             // otherwise its start would stay 300 while the entry says 20.
             m_passages.back()->setRange(Range(20, 3));
             i.update(Range(300, 700), Range(20, 3), m_seq - 1);
         }},
        {"shift over the gaps", [&](PassageIndex& i) { i.shiftFrom(200, 17, moved); }},
        {"shift back over the gaps", [&](PassageIndex& i) { i.shiftFrom(600, -35, moved); }},
        {"the last entries erased", [&](PassageIndex&) { eraseLast(5); }},
        {"most entries erased",
         [&](PassageIndex&) { eraseWhere([](std::size_t k) { return k % 5 != 4; }); }},
        {"passages stored into the thinned index",
         [&](PassageIndex&) {
             for (int k = 0; k < 40; ++k) {
                 add(Range((k * 53) % 900, k % 9));
             }
         }},
    };
    for (const Edit& edit : edits) {
        edit.apply(m_index);
        expectAgreement(edit.name);
    }
    // Walked before `entries()` is called, as that call closes the gaps whose effect is compared
    // here.
    const std::vector<PassageIndex::Entry> before = walked();
    const auto& closed = m_index.entries();
    ASSERT_EQ(closed.size(), before.size());
    for (std::size_t k = 0; k < closed.size(); ++k) {
        EXPECT_EQ(closed[k].seq, before[k].seq);
    }
    expectAgreement("the gaps closed");
}

}  // namespace
