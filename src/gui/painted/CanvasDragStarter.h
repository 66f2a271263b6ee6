#pragma once

#include "gui/painted/InnerScope.h"

class PaintedScope;
class Q7Canvas;

/// Runs the drag of a painted element that the pointer pulled from a drag handle. The canvas
/// holds one and knows nothing of drag and drop itself; the drag-and-drop library, which lies
/// above this one, implements it.
class CanvasDragStarter {
public:
    virtual ~CanvasDragStarter() = default;
    /// Runs the whole drag; returns when it is over. `dragHandle` refers to the dragged element
    /// (rectangle (0, 0, 1, 1), id -1).
    virtual void startDrag(Q7Canvas& canvas, const PaintedScope& dragHandle,
                           ScopeDragHandleType type) = 0;
};
