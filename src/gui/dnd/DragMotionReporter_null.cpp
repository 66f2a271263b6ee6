/*
 * Creates no reporter outside GTK, so callers must accept null.
 */
#include "gui/dnd/DragMotionReporter.h"

#if !defined(__WXGTK__)

std::unique_ptr<DragMotionReporter> DragMotionReporter::create(std::function<void()>)
{
    return nullptr;
}

#endif
