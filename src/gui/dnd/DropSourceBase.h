#pragma once

#include "gui/dnd/DragElementUpdater.h"
#include "gui/dnd/DropSourceActionObserveable.h"
#include "gui/dnd/DropSourceId.h"
#include "gui/painted/InnerScope.h"
#include "utils/EventFlowLimiter.h"

#include <boost/any.hpp>
#include <wx/dnd.h>

#include <memory>

class LayoutSupport;

/// Runs one drag from a window. Carries what the drag is about twice: the platform data object
/// (set by the factory) for other programs and text fields, and an internal value that drop
/// targets inside the program validate and use. Registers with the `DnDController` for its
/// whole life (as source and as drag element updater), so that the controller shows the drag
/// image and tells the targets the source's id.
///
/// `DoDragDrop` sends `DRAG_ELEMENT_PROVIDED` (only with a drag element), then
/// `INTERNAL_DRAGGING_STARTED`, runs the platform's drag loop (whose feedback calls, and on GTK
/// the pointer's movement, send `UPDATE`), and sends `INTERNAL_DRAGGING_STOPPED` after the loop
/// returned, whatever the result. Main thread only.
class DropSourceBase : public wxDropSource,
                       public EventFlowLimiter,
                       public DragElementUpdater,
                       public DropSourceActionObserveable {
public:
    DropSourceBase(wxWindow* window, DropSourceId id);
    ~DropSourceBase() override;

    /// Without an active event loop: logs an error and returns `wxDragError` without any
    /// notification. Otherwise runs the drag as described in the class comment.
    wxDragResult DoDragDrop(int flags = wxDrag_CopyOnly) override;
    /// Sends `UPDATE` (every call) and lets the platform show its standard cursors.
    bool GiveFeedback(wxDragResult effect) override;

    /// Type 1 copies only, type 2 moves by default; other types start nothing (`wxDragNone`).
    virtual wxDragResult dragAndDrop(ScopeDragHandleType type);

    DropSourceId getId() const { return m_id; }
    wxWindow* getWindow() const { return m_window; }
    /// The element the drag image shows during this drag; null when none.
    LayoutSupport* getDragElement() const { return m_dragElement.get(); }
    /// Takes ownership; a previous element is deleted.
    void setDragElement(LayoutSupport* element);
    /// Hands the element over (the drag image frame takes it); the source keeps none.
    std::unique_ptr<LayoutSupport> releaseDragElement();
    const boost::any& getInternalData() const { return m_internalData; }
    /// Stores a copy; an empty value empties it.
    void setInternalData(const boost::any& data) { m_internalData = data; }

protected:
    /// Runs before the notifications of a drag; the base does nothing.
    virtual void useBeforeDragging() {}
    /// Runs after the drag; the base does nothing.
    virtual void useAfterDragging() {}

private:
    DropSourceId m_id;
    std::unique_ptr<LayoutSupport> m_dragElement;
    boost::any m_internalData;
    wxWindow* m_window;
};
