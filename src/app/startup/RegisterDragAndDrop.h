#pragma once

/// Puts drag and drop into the application's hooks: the event filter's left button ends and
/// stops the internal drag of the drag clipboard, and shut-down lets the drag-and-drop
/// controller forget its drag image frame before the top-level windows are destroyed.
void registerDragAndDrop();
