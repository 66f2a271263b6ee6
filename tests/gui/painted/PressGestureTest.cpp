// The gesture of a series of presses: which press continues the one before, and whether
// something acted earlier in the gesture, by time, distance and the pointer's leaving.
#include "gui/painted/PressGesture.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <vector>

namespace {

// One press of a scripted series. Times are plain numbers on the same scale as the interval limit,
// so no test waits for a real clock.
struct Press {
    long time;
    wxPoint at;
    bool toolkitDouble = false;
    /// The element under this press acts at once when the press begins no gesture's rest.
    bool acts = true;
};

struct Expected {
    bool continued;
    bool actedBefore;
};

}  // namespace

TEST(PressGestureTest, PressesWithinTheIntervalAndDistanceAreOneGesture)
{
    // An interval of 400 and a distance of 5 in each direction; both limits are inclusive.
    const PressGesture::Limits limits{400, 5, 5};
    const wxPoint here(100, 100);
    struct Case {
        const char* name;
        std::vector<Press> presses;
        std::vector<Expected> expected;
    };
    // The interval runs from the previous press, not from the first: presses at 0, 250, 500 and
    // 750 stay together although 750 exceeds 400. In the next case the gap from 0 to 400 is just
    // allowed, and the one from 400 to 801 is 401 and begins anew. Distance is judged per axis, so
    // (5, -5) still counts as near.
    const Case cases[] = {
        {"a double click", {{0, here}, {180, here}}, {{false, false}, {true, true}}},
        {"four presses, each within the interval of the one before",
         {{0, here}, {250, here}, {500, here}, {750, here}},
         {{false, false}, {true, true}, {true, true}, {true, true}}},
        {"at the interval still one gesture, one past it a new one",
         {{0, here}, {400, here}, {801, here}},
         {{false, false}, {true, true}, {false, false}}},
        {"at the distance still one gesture",
         {{0, here}, {120, here + wxPoint(5, -5)}},
         {{false, false}, {true, true}}},
        {"one pixel beyond the distance: another row",
         {{0, here}, {120, here + wxPoint(0, 6)}},
         {{false, false}, {false, false}}},
        {"the toolkit's double click continues whatever the clock says",
         {{0, here}, {5000, here + wxPoint(50, 0), true}},
         {{false, false}, {true, true}}},
        {"a clock that ran back begins anew",
         {{500, here}, {100, here}},
         {{false, false}, {false, false}}},
        {"nothing acted on the first press",
         {{0, here, false, false}, {150, here}},
         {{false, false}, {true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressGesture gesture;
        // Guards the shared index below against a case with lists of different lengths.
        ASSERT_EQ(c.presses.size(), c.expected.size());
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            SCOPED_TRACE(i);
            const Press& press = c.presses[i];
            const bool continued = gesture.press(press.time, press.at, press.toolkitDouble, limits);
            EXPECT_EQ(continued, c.expected[i].continued);
            EXPECT_EQ(gesture.continued(), c.expected[i].continued);
            EXPECT_EQ(gesture.actedBefore(), c.expected[i].actedBefore);
            // Marked after the checks, because it concerns later presses only. One mark lasts for
            // the whole gesture, so presses three and four of a series still report an earlier
            // action, and a press that begins a new gesture clears it.
            if (press.acts && !continued) {
                gesture.setActed();
            }
        }
    }
}

TEST(PressGestureTest, APointerThatWentAwayEndsTheGesture)
{
    const PressGesture::Limits limits{400, 5, 5};
    const wxPoint here(10, 10);
    struct Case {
        const char* name;
        wxPoint left;
        bool continued;
    };
    const Case cases[] = {
        {"a window that went from under the resting pointer", here, true},
        {"a pointer still within the distance", here + wxPoint(4, 4), true},
        {"a pointer that went beyond it", here + wxPoint(0, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressGesture gesture;
        gesture.press(0, here, false, limits);
        gesture.setActed();
        // The next press comes back to the starting point well within the interval, so only the
        // position reported here can end the gesture. An offset of (4, 4) stays within 5, while
        // (0, 40) does not.
        gesture.pointerAt(c.left, limits);
        EXPECT_EQ(gesture.press(100, here, false, limits), c.continued);
        EXPECT_EQ(gesture.actedBefore(), c.continued);
        // Reading the flag this way also resets it, so a second read is false even when the
        // gesture did continue.
        EXPECT_EQ(gesture.takeContinued(), c.continued);
        EXPECT_FALSE(gesture.takeContinued()) << "taken once";
    }
}

TEST(PressGestureTest, APressInAnotherWindowOrAfterItsWindowWentBeginsAnew)
{
    const PressGesture::Limits limits{400, 5, 5};
    const wxPoint here(10, 10);
    auto* first = new wxFrame(nullptr, wxID_ANY, "first");
    auto* second = new wxFrame(nullptr, wxID_ANY, "second");
    PressGesture gesture;
    gesture.press(0, here, false, limits, first);
    EXPECT_TRUE(gesture.press(100, here, false, limits, first)) << "the same window";
    // The toolkit reports a double click here, which overrides time and distance but not a change
    // of window.
    EXPECT_FALSE(gesture.press(200, here, true, limits, second)) << "another window";
    // The gesture last saw this window, so the next press meets a remembered window that is gone.
    // Deleting directly makes that happen at once, whereas Destroy may defer the deletion of a
    // frame.
    delete second;
    EXPECT_FALSE(gesture.press(300, here, false, limits, first)) << "after its window went";
    delete first;
}
