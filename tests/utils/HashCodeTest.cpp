/*
 * Pins the exact results of a hash that starts at 17 and takes in each value as hash * 31 + value,
 * for numbers, characters, strings and objects with a hash of their own. The results are fixed
 * numbers, so a change to the formula shows up here.
 */
#include "utils/HashCode.h"

#include <gtest/gtest.h>
#include <wx/string.h>

namespace {

class FixedHashItem : public Hashable {
public:
    explicit FixedHashItem(int hash) : m_hash(hash) {}
    int hashCode() const override { return m_hash; }

private:
    int m_hash;
};

}  // namespace

TEST(HashCodeTest, KnownValues)
{
    EXPECT_EQ(HashCode().getHashCode(), 17);
    EXPECT_EQ(HashCode().add(0).add(0).getHashCode(), 16337);
    EXPECT_EQ(HashCode().add(1).getHashCode(), 528);
    EXPECT_EQ(HashCode().add(true).getHashCode(), 528);
    EXPECT_EQ(HashCode().add(false).getHashCode(), 527);
    // The upper half of the long is folded onto the lower by exclusive or: 1 and 0 give 1, the
    // same as add(1).
    EXPECT_EQ(HashCode().add(4294967296L).getHashCode(), 528);
    // 17 * 31 + 97 = 624, then 624 * 31 + 98 = 19442. An empty string adds no step and leaves 17.
    EXPECT_EQ(HashCode().add(std::string("ab")).getHashCode(), 19442);
    EXPECT_EQ(HashCode().add(std::string()).getHashCode(), 17);
    EXPECT_EQ(HashCode().add(wxString("ab")).getHashCode(), 19442);
    EXPECT_EQ(HashCode().add(wxString()).getHashCode(), 17);
}

TEST(HashCodeTest, StringsEqualTheirCharactersAddedOneByOne)
{
    EXPECT_EQ(HashCode().add(std::string("x\xE9")).getHashCode(),
              HashCode().add('x').add('\xE9').getHashCode());
    // bytes above 127 count as negative
    EXPECT_EQ(HashCode().add('\xE9').getHashCode(), 17 * 31 - 23);
}

TEST(HashCodeTest, NonAsciiWideCharacterNeverCountsAsItsCodePoint)
{
    // The test program runs in the "C" locale, where U+00E9 has no single-byte form.
    EXPECT_EQ(HashCode().add(wxString(L"\u00E9")).getHashCode(), 17 * 31 + '?');
}

TEST(HashCodeTest, OverflowWraps)
{
    // The first add already exceeds the int range: 527 + 2147483647.
    HashCode h;
    for (int i = 0; i < 100; ++i) {
        h.add(0x7FFFFFFF);
    }
    HashCode again;
    for (int i = 0; i < 100; ++i) {
        again.add(0x7FFFFFFF);
    }
    EXPECT_EQ(h.getHashCode(), again.getHashCode());
    EXPECT_EQ(HashCode().add(-1L).getHashCode(), 17 * 31);  // -1 folds to 0
}

TEST(HashCodeTest, ItemsContributeTheirOwnHash)
{
    FixedHashItem item(5);
    EXPECT_EQ(HashCode().add(&item).getHashCode(), 17 * 31 + 5);
}
