/*
 * Keeps the state of the running drag and passes it on between drag sources, drop targets and the
 * drag image. Sources and targets report through slots connected on registration; the handlers
 * update the active source and id, then broadcast the id to the targets. Internal and external
 * drags share that id, so the target handlers check which kind is running before they change it.
 * The image frame may be gone at any time, and each use of it tests for null first.
 */
#include "gui/dnd/DnDController.h"

#include "gui/dnd/DragProvider.h"
#include "gui/dnd/DropSourceBase.h"
#include "gui/dnd/DropTarget.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/LayoutSupport.h"

#include <vector>

namespace {

// A plain pointer rather than a static object: no destructor runs at exit, and the lookup can tell
// whether the controller exists without creating it.
DnDController*& instanceSlot()
{
    static DnDController* instance = nullptr;
    return instance;
}

}  // namespace

DnDController* DnDController::getInstance()
{
    DnDController*& instance = instanceSlot();
    if (instance == nullptr) {
        // Also creates the drag image frame, so the toolkit must be initialised before the first
        // call.
        instance = new DnDController();
    }
    return instance;
}

DnDController* DnDController::findInstance()
{
    return instanceSlot();
}

DnDController::DnDController() : m_dragProvider(DragProvider::create())
{
}

DnDController::~DnDController() = default;

void DnDController::add(DropTarget* const& target)
{
    DecorableCollection<DropTarget*>::add(target);
    target->connectDropTargetAction(DropTargetAction::ENTERED, &DnDController::onDropTargetEntered,
                                    this);
    target->connectDropTargetAction(DropTargetAction::LEFT, &DnDController::onDropTargetLeft, this);
    target->connectDropTargetAction(DropTargetAction::EXTERNAL_DROP_FINISHED,
                                    &DnDController::onExternalDraggingStopped, this);
}

// Needs a target that is still alive, since its slots are disconnected through it after its
// entries are erased.
void DnDController::remove(DropTarget* const& target)
{
    DecorableCollection<DropTarget*>::remove(target);
    target->disconnectDropTargetAction(DropTargetAction::ENTERED,
                                       &DnDController::onDropTargetEntered, this);
    target->disconnectDropTargetAction(DropTargetAction::LEFT, &DnDController::onDropTargetLeft,
                                       this);
    target->disconnectDropTargetAction(DropTargetAction::EXTERNAL_DROP_FINISHED,
                                       &DnDController::onExternalDraggingStopped, this);
}

void DnDController::add(DropSourceBase* const& source)
{
    DecorableCollection<DropSourceBase*>::add(source);
    source->connectDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STARTED,
                                    &DnDController::onInternalDraggingStarted, this);
    source->connectDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STOPPED,
                                    &DnDController::onInternalDraggingStopped, this);
    source->connectDropSourceAction(DropSourceAction::DRAG_ELEMENT_PROVIDED,
                                    &DnDController::onDragElementProvided, this);
}

void DnDController::remove(DropSourceBase* const& source)
{
    DecorableCollection<DropSourceBase*>::remove(source);
    source->disconnectDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STARTED,
                                       &DnDController::onInternalDraggingStarted, this);
    source->disconnectDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STOPPED,
                                       &DnDController::onInternalDraggingStopped, this);
    source->disconnectDropSourceAction(DropSourceAction::DRAG_ELEMENT_PROVIDED,
                                       &DnDController::onDragElementProvided, this);
    // A source that dies in the middle of its drag ends it: nothing may reach it any more.
    if (m_activeInternalSource == source) {
        // Called directly because the source's signals were disconnected just above. The handler
        // does not read its argument; it clears the active source, so no pointer to the dying
        // object stays behind.
        onInternalDraggingStopped(DropSourceActionSlotData{source});
    }
}

void DnDController::add(DragElementUpdater* const& updater)
{
    DecorableCollection<DragElementUpdater*>::add(updater);
    updater->connectDragElementUpdaterAction(DragElementUpdaterAction::UPDATE,
                                             &DnDController::onDragElementUpdate, this);
}

void DnDController::remove(DragElementUpdater* const& updater)
{
    DecorableCollection<DragElementUpdater*>::remove(updater);
    updater->disconnectDragElementUpdaterAction(DragElementUpdaterAction::UPDATE,
                                                &DnDController::onDragElementUpdate, this);
}

std::optional<DropSourceBase*> DnDController::getActiveInternalDropSource() const
{
    if (m_activeInternalSource == nullptr) {
        return std::nullopt;
    }
    return m_activeInternalSource;
}

DragProvider* DnDController::getDragProvider() const
{
    return m_dragProvider.get();
}

void DnDController::updateActiveDropSourceIdAndNotifyDropTargets(DropSourceId id)
{
    // Stored before the broadcast, so a target that asks the controller from its slot already gets
    // the new id.
    m_activeId = id;
    // A target may be created or destroyed by a slot of another one.
    const std::vector<DropTarget*> targets = getDropTargets();
    for (DropTarget* target : targets) {
        // The loop runs over a copy, so each pointer is looked up in the live list before it is
        // used; a target destroyed meanwhile is skipped. One added meanwhile is not in the copy
        // and is not told here.
        if (DecorableCollection<DropTarget*>::contains(target)) {
            target->setActiveDropSource(id);
        }
    }
}

void DnDController::cleanUp()
{
    if (DragProvider* provider = m_dragProvider.get()) {
        // Forgotten before it is destroyed: the toolkit may delete a top-level window later, and
        // until then the weak reference would still return the dying frame.
        m_dragProvider = nullptr;
        provider->Destroy();
    }
}

DropSourceBase* DnDController::sourceOf(const DropSourceActionSlotData& data)
{
    return dynamic_cast<DropSourceBase*>(data.source);
}

SlotResult DnDController::onInternalDraggingStarted(DropSourceActionSlotData data)
{
    DropSourceBase* source = sourceOf(data);
    if (source == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // Listeners run while the controller still shows the state before the drag: no internal drag
    // flag, and neither the source nor its id set yet.
    notifyDnDAction(DnDAction::INTERNAL_DRAGGING_STARTED);
    m_activeInternalSource = source;
    updateActiveDropSourceIdAndNotifyDropTargets(source->getId());
    // Set after the targets have been told, so during that broadcast `isInternalDragging` still
    // returns false.
    m_internalDragging = true;
    return SlotResult::NEXT_SLOT;
}

SlotResult DnDController::onInternalDraggingStopped(DropSourceActionSlotData)
{
    if (DragProvider* provider = getDragProvider()) {
        provider->stop();
    }
    // A target may have been left scrolling by the drag, so each one is asked for its bar, not
    // just the last one entered.
    for (DropTarget* target : getDropTargets()) {
        if (ScrollBar* bar = target->getAutoScrollBar()) {
            bar->disableAutoScrollForDragging();
        }
    }
    // Cleared before the broadcast, so targets that ask for the active source while handling
    // `NO_DROP_SOURCE` find none.
    m_activeInternalSource = nullptr;
    updateActiveDropSourceIdAndNotifyDropTargets(NO_DROP_SOURCE);
    m_internalDragging = false;
    // Comes last, so listeners find the drag completely over: image stopped, targets reset and
    // flag cleared.
    notifyDnDAction(DnDAction::INTERNAL_DRAGGING_STOPPED);
    return SlotResult::NEXT_SLOT;
}

SlotResult DnDController::onDragElementProvided(DropSourceActionSlotData data)
{
    DropSourceBase* source = sourceOf(data);
    DragProvider* provider = getDragProvider();
    // Without an element there is nothing to show, and after `cleanUp` there is no frame; the drag
    // itself goes on in both cases.
    if (source == nullptr || source->getDragElement() == nullptr || provider == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // The source gives up its element here and the provider receives the bare pointer. The element
    // must be set before `start`, which has nothing new to show otherwise.
    provider->setDragElement(source->releaseDragElement().release());
    provider->start();
    return SlotResult::NEXT_SLOT;
}

SlotResult DnDController::onDragElementUpdate(DragElementUpdaterActionSlotData)
{
    if (DragProvider* provider = getDragProvider()) {
        provider->update();
    }
    return SlotResult::NEXT_SLOT;
}

void DnDController::setExternalDragging(bool dragging)
{
    // The flag changes before the targets are told, so it agrees with the id they receive.
    m_externalDragging = dragging;
    updateActiveDropSourceIdAndNotifyDropTargets(dragging ? EXTERNAL_DROP_SOURCE : NO_DROP_SOURCE);
}

SlotResult DnDController::onDropTargetEntered(DropTargetActionSlotData)
{
    // An internal drag also enters targets; without this check the id of its source would be
    // overwritten by `EXTERNAL_DROP_SOURCE`.
    if (!m_internalDragging) {
        setExternalDragging(true);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult DnDController::onDropTargetLeft(DropTargetActionSlotData)
{
    // During an internal drag, leaving one target must not reset the id, as the drag may go on to
    // the next one.
    if (!m_internalDragging) {
        setExternalDragging(false);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult DnDController::onExternalDraggingStopped(DropTargetActionSlotData)
{
    // If `LEFT` has already ended the external drag, the flag is false and the targets are not
    // told a second time.
    if (m_externalDragging) {
        setExternalDragging(false);
    }
    return SlotResult::NEXT_SLOT;
}
