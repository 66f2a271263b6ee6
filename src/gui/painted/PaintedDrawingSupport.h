#pragma once

#include "gui/draw/DrawingSupport.h"
#include "gui/pgf/painted/theming/ScopeId.h"

/// The drawing half of a painted element: a drawing object that owns no context and borrows the
/// canvas's for one draw call, with the scope's origin as its translation.
class PaintedDrawingSupport : public DrawingSupport {
public:
    PaintedDrawingSupport() = default;
    PaintedDrawingSupport(const PaintedDrawingSupport&) : DrawingSupport() {}
    PaintedDrawingSupport& operator=(const PaintedDrawingSupport&) = delete;
    ~PaintedDrawingSupport() override = default;

    /// Takes over the context of `drawing` (none for null), translates to `position` (client
    /// coordinates of the scope's top-left corner), draws the scope, then resets the
    /// transformation and releases the context.
    virtual void draw(DrawingSupport* drawing, const wxPoint& position, ScopeId id);
    /// Draws one scope in coordinates whose origin is the scope's top-left corner.
    virtual void draw(ScopeId id) = 0;
    /// Takes over the context of another drawing object (none for null), for drawing outside
    /// a canvas.
    void setDrawingSupport(DrawingSupport* drawing);
};
