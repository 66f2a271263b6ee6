#pragma once

#include "gui/draw/DrawingSupport.h"

class wxPaintEvent;
class wxWindow;

/// The base of self-drawn windows: binds the window's paint event and, for each paint, fills
/// its own context with a paint DC (and, for a content scale above 1, a graphics context on it),
/// calls `draw()` and tears the context down again.
class wxDrawingSupport : public DrawingSupport {
public:
    wxDrawingSupport();
    explicit wxDrawingSupport(wxWindow* window);
    ~wxDrawingSupport() override;
    wxDrawingSupport(const wxDrawingSupport&) = delete;
    wxDrawingSupport& operator=(const wxDrawingSupport&) = delete;

    /// The derived window paints itself here through the inherited primitives.
    virtual void draw() = 0;

    /// Moves the paint handler to `window`.
    void bindPainting(wxWindow* window);
    void onPaint(wxPaintEvent& event);
    /// Reads the window's content scale; above 1 it switches to graphics-context mode on the
    /// current DC, as at the start of a paint.
    void updateRetinaScale();

protected:
    wxWindow* m_window = nullptr;
    DrawingSupportContext m_paintContext;

private:
    void enterGraphicsMode();
};
