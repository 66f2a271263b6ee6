#pragma once

#include <functional>
#include <memory>

/// Reports the pointer's movement during the platform's drag loop where the loop itself does
/// not: GTK calls a drop source's `GiveFeedback` only when the drag's action changes, not as the
/// pointer moves, so there the reporter watches the pointer on a short timer. Lives for one
/// drag; main thread only.
class DragMotionReporter {
public:
    virtual ~DragMotionReporter() = default;

    /// Calls `onMotion` whenever the pointer has moved, until the reporter is destroyed; null
    /// where the platform's loop reports movement itself.
    static std::unique_ptr<DragMotionReporter> create(std::function<void()> onMotion);
};
