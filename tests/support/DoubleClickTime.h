#pragma once

namespace testsupport {

/// While it lives, the toolkit counts two presses as one double click however long the main
/// loop takes between them (its interval at a minute), so that a test can let a take-over end
/// between the presses of one double click.
class LongDoubleClickTime {
public:
    LongDoubleClickTime() : LongDoubleClickTime(60000) {}
    ~LongDoubleClickTime();
    LongDoubleClickTime(const LongDoubleClickTime&) = delete;
    LongDoubleClickTime& operator=(const LongDoubleClickTime&) = delete;

protected:
    explicit LongDoubleClickTime(int milliseconds);

private:
    int m_previous = 0;
};

/// While it lives, the toolkit's double-click interval is a millisecond: the separate clicks of
/// a test that follow each other at once are never taken for the presses of one double click.
class SeparateClicks : public LongDoubleClickTime {
public:
    SeparateClicks() : LongDoubleClickTime(1) {}
};

/// While it lives, the toolkit's double-click interval is `GESTURE_MS`: long enough that the
/// presses of a quick series (a quarter second apart) stay one gesture on a busy machine, short
/// enough that a test can let it pass (`letItPass`) before the next series.
class GestureClickTime : public LongDoubleClickTime {
public:
    static constexpr int GESTURE_MS = 1000;
    GestureClickTime() : LongDoubleClickTime(GESTURE_MS) {}
    /// Waits out the interval: the toolkit and the panels then take the next press as the first
    /// of a gesture of its own. Time itself is the condition here.
    static void letItPass();
};

}  // namespace testsupport

namespace testsupport {

/// A quick series of presses on a row's button, as the press tables of the panels and dialogs
/// make them: the presses come `gapMs` apart on the place of the first one, or on another row
/// each (`twoRows`), and make `actions` actions.
struct PressSeries {
    const char* name;
    int presses;
    int gapMs;
    bool twoRows;
    int actions;
};

inline constexpr PressSeries PRESS_SERIES[] = {
    {"a double click", 2, 120, false, 1},     {"a double click, slow", 2, 250, false, 1},
    {"a triple click", 3, 185, false, 1},     {"four presses", 4, 120, false, 1},
    {"four presses, slow", 4, 250, false, 1}, {"a press on each of two rows", 2, 120, true, 2},
};

}  // namespace testsupport
