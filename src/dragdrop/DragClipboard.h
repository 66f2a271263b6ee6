#pragma once

/// The kinds of objects that can be dragged inside the program; compared for equality only.
enum class DragObjectType { NONE = 0 };

/// An object that can be dragged inside the program.
class Dragable {
public:
    virtual ~Dragable() = default;
    virtual DragObjectType getDragObjectType() = 0;
    /// Told each time the internal drag stops (also repeatedly).
    virtual void onDragStopped() = 0;
};

/// The process-wide holder of the object dragged inside the program. It does not own the object;
/// whoever sets one clears it before the object dies. The application's event filter calls
/// `clear` on a left-button press while an object is set and `stopDrag` on every left-button
/// release. Main thread only.
class DragClipboard {
public:
    DragClipboard() = delete;

    static Dragable* getDragObject();
    /// Holds `object` (null allowed) and marks a drag as under way.
    static void setDragObject(Dragable* object);
    /// With an object held: tells it the drag stopped, ends the drag and forgets the object.
    /// Without one: nothing.
    static void clear();
    /// With an object held: tells it the drag stopped and ends the drag; the object stays held.
    /// Without one: nothing.
    static void stopDrag();
    static bool isDraging();
    /// A drag is under way and the held object is of `type`.
    static bool isDragingFor(DragObjectType type);
    /// The held object is of `type`, whether or not a drag is under way.
    static bool isDragObjectSet(DragObjectType type);

private:
    static Dragable* CUR_DRAG_OBJ;
    static bool DRAGING;
};
