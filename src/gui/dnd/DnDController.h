#pragma once

#include "gui/dnd/DecorableCollection.h"
#include "gui/dnd/DnDActionObserveable.h"
#include "gui/dnd/DragElementUpdater.h"
#include "gui/dnd/DropSourceActionObserveable.h"
#include "gui/dnd/DropSourceId.h"
#include "gui/dnd/DropTargetActionObserveable.h"

#include <wx/weakref.h>

#include <optional>

class DragProvider;
class DropSourceBase;
class DropTarget;

/// The one object every drop source and drop target of the painted lists registers with (they
/// do so themselves, in their constructors and destructors). It knows which drag is going on,
/// tells every registered target the id of the active source (`setActiveDropSource`), announces
/// the start and stop of internal drags (`DnDAction`) and shows the drag image in its
/// `DragProvider` frame.
///
/// Internal drag: `DRAG_ELEMENT_PROVIDED` of a source shows the image; its
/// `INTERNAL_DRAGGING_STARTED` is announced to `DnDAction` listeners first, then the targets
/// learn the id; its `INTERNAL_DRAGGING_STOPPED` hides the image, stops auto-scrolling, returns
/// the targets to `NO_DROP_SOURCE` and is announced last. External drag: a target's `ENTERED`
/// while no internal drag runs broadcasts `EXTERNAL_DROP_SOURCE`; its `LEFT` or
/// `EXTERNAL_DROP_FINISHED` broadcasts `NO_DROP_SOURCE`. Main thread only.
class DnDController : public DecorableCollection<DropTarget*>,
                      public DecorableCollection<DropSourceBase*>,
                      public DecorableCollection<DragElementUpdater*>,
                      public DnDActionObserveable {
public:
    /// Created on the first call (with its drag image frame), never destroyed.
    static DnDController* getInstance();
    /// The controller when it has been created, else null (creates nothing).
    static DnDController* findInstance();

    DnDController(const DnDController&) = delete;
    DnDController& operator=(const DnDController&) = delete;

    /// Registers a target and connects its ENTERED, LEFT and EXTERNAL_DROP_FINISHED.
    void add(DropTarget* const& target) override;
    /// Erases every entry of the target and disconnects those slots.
    void remove(DropTarget* const& target) override;
    /// Registers a source and connects its three `DropSourceAction`s.
    void add(DropSourceBase* const& source) override;
    void remove(DropSourceBase* const& source) override;
    /// Registers an updater and connects its `UPDATE`.
    void add(DragElementUpdater* const& updater) override;
    void remove(DragElementUpdater* const& updater) override;
    using DecorableCollection<DropTarget*>::contains;
    using DecorableCollection<DropSourceBase*>::contains;
    using DecorableCollection<DragElementUpdater*>::contains;

    /// The registered targets, in registration order.
    const std::vector<DropTarget*>& getDropTargets() const
    {
        return DecorableCollection<DropTarget*>::items();
    }

    /// The source of the running internal drag; empty while none runs.
    std::optional<DropSourceBase*> getActiveInternalDropSource() const;
    DropSourceId getActiveDropSourceId() const { return m_activeId; }
    bool isInternalDragging() const { return m_internalDragging; }
    bool isExternalDragging() const { return m_externalDragging; }
    /// The drag image frame; null after `cleanUp` or once something else destroyed it.
    DragProvider* getDragProvider() const;

    /// Sets the active id and tells every registered target, in registration order.
    void updateActiveDropSourceIdAndNotifyDropTargets(DropSourceId id);
    /// Destroys the drag image frame and forgets it; called when the program quits. Everything
    /// else goes on working, without drag images.
    void cleanUp();

    SlotResult onDropTargetEntered(DropTargetActionSlotData data);
    SlotResult onDropTargetLeft(DropTargetActionSlotData data);
    SlotResult onExternalDraggingStopped(DropTargetActionSlotData data);
    SlotResult onInternalDraggingStarted(DropSourceActionSlotData data);
    SlotResult onInternalDraggingStopped(DropSourceActionSlotData data);
    SlotResult onDragElementProvided(DropSourceActionSlotData data);
    SlotResult onDragElementUpdate(DragElementUpdaterActionSlotData data);

private:
    DnDController();
    ~DnDController() override;

    static DropSourceBase* sourceOf(const DropSourceActionSlotData& data);
    /// Marks an external drag as running or over and tells the targets.
    void setExternalDragging(bool dragging);

    bool m_internalDragging = false;
    bool m_externalDragging = false;
    // The frame is a top-level window: the toolkit may destroy it with the other windows at
    // shut-down, so the controller never holds it by a plain pointer.
    wxWeakRef<DragProvider> m_dragProvider;
    DropSourceBase* m_activeInternalSource = nullptr;
    DropSourceId m_activeId = NO_DROP_SOURCE;
};
