#pragma once

namespace jobstest {

/// While it lives, the toolkit counts two presses as one double click however long the main
/// loop takes between them (its interval at a minute), so that a test can let a take-over end
/// between the presses of one double click.
class LongDoubleClickTime {
public:
    LongDoubleClickTime();
    ~LongDoubleClickTime();
    LongDoubleClickTime(const LongDoubleClickTime&) = delete;
    LongDoubleClickTime& operator=(const LongDoubleClickTime&) = delete;

private:
    int m_previous = 0;
};

}  // namespace jobstest
