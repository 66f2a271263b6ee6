/*
 * Checks how positions in a text are carried over to the text after a set of replacements, and
 * back again through the inverse map. An edit pairs a source range, given as start and length,
 * with the length of its replacement. Adjoining edits act as one run, and the end flag decides
 * which side of a replacement a position inside it goes to. Most tests share one sample map, so
 * their numbers can be compared.
 */
#include "utils/TextReplacementMap.h"

#include <gtest/gtest.h>

namespace {

using Edit = TextReplacementMap::Edit;

// (2, 3) by 1 character and (5, 2) by 4 characters adjoin and form one run; (10, 1) is deleted.
TextReplacementMap sampleMap()
{
    return TextReplacementMap({{Range(2, 3), 1}, {Range(5, 2), 4}, {Range(10, 1), 0}}, true);
}

struct Case {
    int pos;
    bool end;
    int want;
};

void expectMapped(const TextReplacementMap& map, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pos " << c.pos << (c.end ? " end" : " start"));
        EXPECT_EQ(map.mapPosition(c.pos, c.end), c.want);
    }
}

}  // namespace

TEST(TextReplacementMapTest, MapsPositionsOutsideEditsByTheShiftBeforeThem)
{
    // The run replaces five characters by 1 + 4 = 5, so 8 stays 8. The deletion at 10 takes one
    // away, which moves 12 to 11 and 100 to 99.
    const TextReplacementMap map = sampleMap();
    expectMapped(map, {{0, false, 0},
                       {1, false, 1},
                       {1, true, 1},
                       {8, false, 8},
                       {8, true, 8},
                       {12, false, 11},
                       {12, true, 11},
                       {100, false, 99}});
}

TEST(TextReplacementMapTest, MapsPositionsInsideARunToItsReplacement)
{
    const TextReplacementMap map = sampleMap();
    expectMapped(map, {
                          {2, false, 2},  // start of the first edit
                          {3, false, 2},
                          {3, true, 3},   // end of the first replacement
                          {5, false, 2},  // start of the second edit: start of the run
                          {6, false, 2},
                          {6, true, 7},  // end of the second replacement
                          {7, true, 7},
                          {11, false, 10},  // a deletion maps to one point
                          {11, true, 10},
                          {10, false, 10},
                      });
}

TEST(TextReplacementMapTest, MapsDeletedPositions)
{
    const TextReplacementMap map = sampleMap();
    // These results count as if the edited ranges were removed and nothing put in their place.
    // Position 8 has five removed characters before it and becomes 3; 12 has six and becomes 6.
    const struct {
        int pos, want;
    } cases[] = {{1, 1}, {2, 2}, {4, 2}, {6, 2}, {7, 2}, {8, 3}, {10, 5}, {11, 5}, {12, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(map.mapDeletedPosition(c.pos), c.want);
    }
}

TEST(TextReplacementMapTest, SourceRangeSpansAllEdits)
{
    // The range runs from the first edit's start, 2, to the last one's end, 10 + 1 = 11, and so
    // has length 9. The unedited characters in between are included.
    EXPECT_EQ(sampleMap().sourceRange(), Range(2, 9));
    EXPECT_EQ(TextReplacementMap({{Range(4, 0), 3}}, true).sourceRange(), Range(4, 0));
}

TEST(TextReplacementMapTest, InverseMapsBackAndTakesTheOtherEndOfARun)
{
    const TextReplacementMap inverse = sampleMap().inverse();
    // Each inverse edit starts where its replacement lies in the new text and swaps the lengths.
    // The second moves from 5 to 3 because the first shrank by two; for the third, minus two and
    // plus two cancel out, so it stays at 10.
    const std::vector<Edit> want = {{Range(2, 1), 3}, {Range(3, 4), 2}, {Range(10, 0), 1}};
    EXPECT_EQ(inverse.getEdits(), want);
    EXPECT_FALSE(inverse.isForward());
    // The inverse treats a run differently: position 5 inside the second replacement goes back to
    // 5, the start of that edit, while the forward map sends 6 to the start of the whole run.
    expectMapped(inverse, {
                              {11, false, 12},
                              {3, false, 2},  // between the two replacements: the earlier one
                              {3, true, 7},   // end of the run
                              {2, true, 7},
                              {5, false, 5},  // inside the second replacement
                              {10, false, 10},
                              {10, true, 11},  // the deleted character comes back
                          });
    EXPECT_TRUE(inverse.inverse().isForward());
    EXPECT_EQ(inverse.inverse().getEdits(), sampleMap().getEdits());
}

TEST(TextReplacementMapTest, InverseRestoresPositionsOutsideEdits)
{
    const TextReplacementMap map = sampleMap();
    const TextReplacementMap inverse = map.inverse();
    // The chosen positions lie outside the edits, as those inside cannot be restored: 3 and 6, for
    // example, both map to 2.
    for (int pos : {0, 1, 8, 9, 12, 50}) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(inverse.mapPosition(map.mapPosition(pos, false), false), pos);
    }
}

TEST(TextReplacementMapTest, MapWithoutEditsChangesNothing)
{
    const TextReplacementMap map({}, true);
    for (int pos : {0, 7, 1000}) {
        EXPECT_EQ(map.mapPosition(pos, false), pos);
        EXPECT_EQ(map.mapPosition(pos, true), pos);
        EXPECT_EQ(map.mapDeletedPosition(pos), pos);
    }
    EXPECT_EQ(map.sourceRange(), Range(0, 0));
    EXPECT_TRUE(map.inverse().getEdits().empty());
}

TEST(TextReplacementMapTest, InsertionAtAPosition)
{
    // Three characters inserted at 4: a position there goes before or after the insertion.
    const TextReplacementMap map({{Range(4, 0), 3}}, true);
    expectMapped(map, {{3, false, 3}, {4, false, 4}, {4, true, 7}, {5, false, 8}});
    // The three inserted characters do not count here, so 5 stays 5, whereas mapPosition moves it
    // to 8.
    EXPECT_EQ(map.mapDeletedPosition(5), 5);
}
