/*
 * Decides on each pointer move over a canvas whether the dragged data may land there and where,
 * and tells observers the outcome. OnDragOver starts from a refused state and passes its checks in
 * turn, so an early return leaves neither a position nor permission. OnDrop merely repeats that
 * last decision, and OnData announces the finished drop, which the listeners then carry out. The
 * checks depend on the source id that setActiveDropSource stored beforehand.
 */
#include "gui/dnd/DropTarget.h"

#include "gui/dnd/DefaultCanvasDropPositionFinder.h"
#include "gui/dnd/DnDController.h"
#include "gui/dnd/DropIndicator.h"
#include "gui/dnd/DropPositionFinder.h"
#include "gui/dnd/DropSourceBase.h"
#include "gui/draw/ScrollBar.h"

#include <wx/dataobj.h>

DropTarget::DropTarget(Q7Canvas* canvas, DropPositionFinder* finder)
    : wxDropTarget(new wxTextDataObject(wxString())), m_finder(finder), m_canvas(canvas)
{
    DnDController::getInstance()->add(static_cast<DropTarget*>(this));
}

DropTarget::DropTarget(Q7Canvas* canvas)
    : DropTarget(canvas, new DefaultCanvasDropPositionFinder(canvas))
{
}

DropTarget::~DropTarget()
{
    DnDController::getInstance()->remove(static_cast<DropTarget*>(this));
    m_indicator.reset();
    m_finder.reset();
    m_internalValidators.clear();
    m_externalValidators.clear();
}

void DropTarget::setDropIndicator(DropIndicator* indicator)
{
    m_indicator.reset(indicator);
}

void DropTarget::setActiveDropSource(DropSourceId id)
{
    m_activeSource = id;
    if (id == NO_DROP_SOURCE) {
        if (m_entered && m_indicator) {
            m_indicator->stopIndicator();
        }
        m_entered = false;
    }
}

// The reference points into the active source, so it must not be kept beyond that source's life or
// a change of its data.
const boost::any& DropTarget::getInternalData() const
{
    if (const auto source = DnDController::getInstance()->getActiveInternalDropSource()) {
        return (*source)->getInternalData();
    }
    return m_ownInternalData;
}

wxDragResult DropTarget::platformAnswer(wxCoord x, wxCoord y, wxDragResult result)
{
    return wxDropTarget::OnDragOver(x, y, result);
}

wxDragResult DropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult def)
{
    m_entered = true;
    notifyDropTargetAction(DropTargetAction::ENTERED);
    // Entering runs the full check at once, so observers see ENTERED before any accepted action
    // and the platform gets its answer without waiting for a move.
    return OnDragOver(x, y, def);
}

bool DropTarget::acceptsExternalData()
{
    // GetData fills the target's own data object from the drag; the validators below read that
    // object, so it has to be fetched first.
    if (!GetData() || m_externalValidators.empty()) {
        return false;
    }
    for (const auto& validator : m_externalValidators) {
        if (validator->validateDropData(GetDataObject())) {
            notifyDropTargetAction(DropTargetAction::EXTERNAL_DATA_ACCEPTED);
            return true;
        }
    }
    return false;
}

bool DropTarget::acceptsInternalData()
{
    const boost::any& data = getInternalData();
    if (data.empty()) {
        return false;
    }
    // The validators get a value of their own, since data only refers to the one held by the
    // source.
    const boost::any copy = data;
    for (const auto& validator : m_internalValidators) {
        if (validator->validateDropData(copy)) {
            notifyDropTargetAction(DropTargetAction::INTERNAL_DATA_ACCEPTED);
            return true;
        }
    }
    return false;
}

wxDragResult DropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult def)
{
    m_dropPosition = DropPosition();
    m_dropPossible = false;
    if (m_activeSource == NO_DROP_SOURCE) {
        return platformAnswer(x, y, wxDragNone);
    }
    notifyDragElementUpdaterAction(DragElementUpdaterAction::UPDATE);
    // A non-empty set also filters external drags: with only 1 and 2 allowed, an external drag
    // (-10) is refused.
    if (!m_allowedSources.empty() && m_allowedSources.count(m_activeSource) == 0) {
        return platformAnswer(x, y, wxDragNone);
    }
    m_lastPos = wxPoint(x, y);
    m_lastDef = def;
    if (m_autoScrollBar != nullptr) {
        m_autoScrollBar->enableAutoScrollForDragging();
    }
    const bool accepted =
        m_activeSource == EXTERNAL_DROP_SOURCE ? acceptsExternalData() : acceptsInternalData();
    if (!accepted) {
        return platformAnswer(x, y, wxDragNone);
    }
    const std::optional<DropPosition> found = m_finder->findDropPosition(this, x, y, def);
    if (m_indicator) {
        // The old mark goes before the result is checked, so none stays on the canvas when no
        // position is found.
        m_indicator->stopIndicator();
    }
    if (!found) {
        return platformAnswer(x, y, wxDragNone);
    }
    m_dropPosition = *found;
    if (m_indicator) {
        m_indicator->updateIndicator(m_dropPosition, def);
    }
    m_dropPossible = true;
    return platformAnswer(x, y, def);
}

void DropTarget::OnLeave()
{
    if (m_indicator) {
        m_indicator->stopIndicator();
    }
    // The last position and m_dropPossible stay as they are; the next OnDragOver resets them.
    m_entered = false;
    notifyDropTargetAction(DropTargetAction::LEFT);
}

bool DropTarget::OnDrop(wxCoord, wxCoord)
{
    return m_dropPossible;
}

// The coordinates are unused: listeners read the position stored by the last OnDragOver.
wxDragResult DropTarget::OnData(wxCoord, wxCoord, wxDragResult def)
{
    if (m_activeSource == NO_DROP_SOURCE) {
        return wxDragError;
    }
    notifyDropTargetAction(m_activeSource == EXTERNAL_DROP_SOURCE
                               ? DropTargetAction::EXTERNAL_DROP_FINISHED
                               : DropTargetAction::INTERNAL_DROP_FINISHED);
    return def;
}
