/*
 * Keeps the object pointer and the drag flag as two separate pieces of static state. After
 * stopDrag the object can therefore still be found through isDragObjectSet, while isDragingFor
 * already answers false.
 */
#include "dragdrop/DragClipboard.h"

Dragable* DragClipboard::CUR_DRAG_OBJ = nullptr;
bool DragClipboard::DRAGING = false;

Dragable* DragClipboard::getDragObject()
{
    return CUR_DRAG_OBJ;
}

void DragClipboard::setDragObject(Dragable* object)
{
    CUR_DRAG_OBJ = object;
    DRAGING = true;
}

void DragClipboard::clear()
{
    if (CUR_DRAG_OBJ) {
        // The callback runs before flag and pointer are reset, so queries made inside it still see
        // the drag.
        CUR_DRAG_OBJ->onDragStopped();
        DRAGING = false;
        CUR_DRAG_OBJ = nullptr;
    }
}

void DragClipboard::stopDrag()
{
    if (CUR_DRAG_OBJ) {
        CUR_DRAG_OBJ->onDragStopped();
        DRAGING = false;
    }
}

bool DragClipboard::isDraging()
{
    return DRAGING;
}

bool DragClipboard::isDragingFor(DragObjectType type)
{
    return DRAGING && CUR_DRAG_OBJ && CUR_DRAG_OBJ->getDragObjectType() == type;
}

bool DragClipboard::isDragObjectSet(DragObjectType type)
{
    return CUR_DRAG_OBJ && CUR_DRAG_OBJ->getDragObjectType() == type;
}
