/*
 * Lends the drawing context of another drawing object to this one for a single draw call, shifted
 * so that the scope's corner becomes the origin.
 */
#include "gui/painted/PaintedDrawingSupport.h"

#include <wx/dc.h>

void PaintedDrawingSupport::draw(DrawingSupport* drawing, const wxPoint& position, ScopeId id)
{
    setDrawingSupport(drawing);
    const bool canTransform = getDc() != nullptr;
    if (canTransform) {
        wxAffineMatrix2D translation;
        translation.Translate(position.x, position.y);
        setTransformMatrix(translation);
    }
    // Runs even without a device, so each implementation has to check getDc() itself.
    draw(id);
    if (canTransform) {
        resetTransformMatrix();
    }
    setDrawingContext(nullptr);
}

void PaintedDrawingSupport::setDrawingSupport(DrawingSupport* drawing)
{
    setDrawingContext(drawing != nullptr ? drawing->getDrawingContext() : nullptr);
}
