#pragma once

namespace jobstest {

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

}  // namespace jobstest
