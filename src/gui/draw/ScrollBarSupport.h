#pragma once

/// Marker of the top-level windows whose own scroll bars take part in wheel routing (the dialogs
/// and the main window). A scroll element counts only inside such a window, and two elements
/// compete for the wheel only when they lie in the same one.
class ScrollBarSupport {
public:
    virtual ~ScrollBarSupport() = default;
};
