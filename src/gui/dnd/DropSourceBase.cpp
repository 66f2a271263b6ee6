/*
 * Runs the platform's drag loop for one source and frames it with notifications through which
 * observers follow the drag. The constructor registers the object with the DnDController under two
 * of its base types, and the destructor takes both registrations back. dragAndDrop picks the
 * flags, DoDragDrop returns only when the drag is over, and GiveFeedback is called back from
 * inside that loop.
 */
#include "gui/dnd/DropSourceBase.h"

#include "gui/dnd/DnDController.h"
#include "gui/dnd/DragIcon.h"
#include "gui/dnd/DragMotionReporter.h"
#include "gui/painted/LayoutSupport.h"

#include <wx/evtloop.h>
#include <wx/log.h>

DropSourceBase::DropSourceBase(wxWindow* window, DropSourceId id)
    : wxDropSource(window), m_id(id), m_window(window)
{
    DnDController* controller = DnDController::getInstance();
    // The casts choose the overload, because the object is registered once per role.
    controller->add(static_cast<DropSourceBase*>(this));
    controller->add(static_cast<DragElementUpdater*>(this));
    setMillisToWait(20);
    hideToolkitDragIcon(*this);
}

DropSourceBase::~DropSourceBase()
{
    DnDController* controller = DnDController::getInstance();
    controller->remove(static_cast<DragElementUpdater*>(this));
    controller->remove(static_cast<DropSourceBase*>(this));
    m_internalData = boost::any();
}

void DropSourceBase::setDragElement(LayoutSupport* element)
{
    m_dragElement.reset(element);
}

std::unique_ptr<LayoutSupport> DropSourceBase::releaseDragElement()
{
    return std::move(m_dragElement);
}

wxDragResult DropSourceBase::dragAndDrop(ScopeDragHandleType type)
{
    switch (type) {
    case 1:
        return DoDragDrop(wxDrag_CopyOnly);
    case 2:
        return DoDragDrop(wxDrag_DefaultMove);
    default:
        return wxDragNone;
    }
}

wxDragResult DropSourceBase::DoDragDrop(int flags)
{
    if (wxEventLoopBase::GetActive() == nullptr) {
        wxLogError("Drag & Drop aborted. Event loop necessary for Drag & Drop");
        return wxDragError;
    }
    // This hook comes first because a subclass can install the drag element here, and the check
    // below looks for it.
    useBeforeDragging();
    if (m_dragElement) {
        notifyDropSourceAction(DropSourceAction::DRAG_ELEMENT_PROVIDED);
    }
    notifyDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STARTED);
    wxDragResult result = wxDragNone;
    {
        // The reporter lives only in this block, so its callback, which captures this, is gone
        // before observers hear that the drag stopped.
        const std::unique_ptr<DragMotionReporter> motion = DragMotionReporter::create(
            [this] { notifyDragElementUpdaterAction(DragElementUpdaterAction::UPDATE); });
        result = wxDropSource::DoDragDrop(flags);
    }
    // The frame took the element when it showed it; one it never took ends with the drag.
    m_dragElement.reset();
    notifyDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STOPPED);
    useAfterDragging();
    return result;
}

bool DropSourceBase::GiveFeedback(wxDragResult)
{
    notifyDragElementUpdaterAction(DragElementUpdaterAction::UPDATE);
    return false;
}
