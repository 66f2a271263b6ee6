// Which range changes only follow a text edit: the editor repaints the rows of any other range
// change, so a range wrongly taken as following would leave stale underlines on the screen.
#include "gui/editorwindow/TextEditFollowing.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: a range before and after an edit, each as start and length, and whether
// the change counts as following it. The edit's range is the removed characters, or the place and
// length of the inserted ones.
struct Case {
    const char* name;
    Range before;
    Range after;
    Range edit;
    bool removal;
    bool follows;
};

TEST(TextEditFollowingTest, ARangeFollowsAnEditWhenItKeepsTheSameSurvivingCharacters)
{
    // Worked example: removing 15 to 19 from the range (18, 10) takes its characters 18 and 19.
    // The eight survivors, 20 to 27, move to 15, so (15, 8) follows and (18, 3) does not. At the
    // edges of an insertion two results are accepted, since the old characters are kept whether or
    // not the new ones are taken in: (10, 10) may become (10, 15) or stay. An empty edit is never
    // followed, not even by an unchanged range.
    const Case cases[] = {
        // Removal of the characters 20 to 24.
        {"removed inside: the end comes closer", {10, 30}, {10, 25}, {20, 5}, true, true},
        {"removed at the start", {20, 10}, {20, 5}, {20, 5}, true, true},
        {"removed over the start", {18, 10}, {18, 3}, {15, 5}, true, false},
        {"removed over the start, clamped", {18, 10}, {15, 8}, {15, 5}, true, true},
        {"removed over the end", {10, 12}, {10, 10}, {20, 5}, true, true},
        {"ending right at the removal", {10, 10}, {10, 10}, {20, 5}, true, true},
        {"behind the removal, moved", {30, 4}, {25, 4}, {20, 5}, true, true},
        {"behind the removal, not moved", {30, 4}, {30, 4}, {20, 5}, true, false},
        {"shortened by more than the removal", {10, 30}, {10, 24}, {20, 5}, true, false},
        {"shortened by less than the removal", {10, 30}, {10, 26}, {20, 5}, true, false},
        {"moved to another start", {10, 30}, {11, 25}, {20, 5}, true, false},
        {"a paragraph join: one character", {0, 100}, {0, 99}, {50, 1}, true, true},
        // Insertion of five characters at 20.
        {"inserted inside: the end moves on", {10, 30}, {10, 35}, {20, 5}, false, true},
        {"inserted at the end, taken in", {10, 10}, {10, 15}, {20, 5}, false, true},
        {"inserted at the end, left out", {10, 10}, {10, 10}, {20, 5}, false, true},
        {"inserted at the start, taken in", {20, 10}, {20, 15}, {20, 5}, false, true},
        {"inserted at the start, left out", {20, 10}, {25, 10}, {20, 5}, false, true},
        {"behind the insertion, moved", {30, 4}, {35, 4}, {20, 5}, false, true},
        {"behind the insertion, not moved", {30, 4}, {30, 4}, {20, 5}, false, false},
        {"before the insertion, moved", {5, 4}, {10, 4}, {20, 5}, false, false},
        {"grown by other text", {10, 30}, {10, 36}, {20, 5}, false, false},
        // No edit to follow.
        {"an empty edit", {10, 30}, {10, 30}, {20, 0}, true, false},
    };
    for (const Case& each : cases) {
        // Names the row in a failure message, as all rows share the one check below.
        SCOPED_TRACE(each.name);
        EXPECT_EQ(rangeFollowsTextEdit(each.before, each.after, each.edit, each.removal),
                  each.follows);
    }
}

}  // namespace
