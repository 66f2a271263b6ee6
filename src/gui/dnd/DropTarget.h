#pragma once

#include "gui/dnd/DragElementUpdater.h"
#include "gui/dnd/DropDataValidator.h"
#include "gui/dnd/DropPosition.h"
#include "gui/dnd/DropSourceId.h"
#include "gui/dnd/DropTargetActionObserveable.h"

#include <boost/any.hpp>
#include <wx/dnd.h>

#include <memory>
#include <set>
#include <vector>

class DropIndicator;
class DropPositionFinder;
class Q7Canvas;
class ScrollBar;

/// The drop target of a painted canvas (installed with `SetDropTarget`; the canvas then owns
/// it). Each drag-over answers four questions: is a drag going on (the `DnDController` tells
/// the active source id through `setActiveDropSource`), may this target take data from that
/// source, is the data of an accepted kind, and where would it land (its `DropPositionFinder`);
/// the answer is shown by its `DropIndicator`. The owning panel listens to
/// `INTERNAL_DROP_FINISHED` / `EXTERNAL_DROP_FINISHED` and performs the drop, reading
/// `getInternalData()` and `getDropPosition()`.
///
/// Notifications: `ENTERED` and `LEFT` as the pointer crosses the canvas during a drag,
/// `INTERNAL_DATA_ACCEPTED` / `EXTERNAL_DATA_ACCEPTED` on each drag-over whose data a validator
/// took, the two drop-finished actions from `OnData`, and `UPDATE` (drag element updater) on
/// each drag-over of a running drag. Main thread only; the platform calls the callbacks from its
/// drag loop.
class DropTarget : public wxDropTarget,
                   public DragElementUpdater,
                   public DropTargetActionObserveable {
public:
    /// Takes ownership of `finder`; registers with the controller.
    DropTarget(Q7Canvas* canvas, DropPositionFinder* finder);
    /// With a `DefaultCanvasDropPositionFinder` for the canvas.
    explicit DropTarget(Q7Canvas* canvas);
    ~DropTarget() override;

    /// An empty set accepts every internal source.
    void addAllowedDropSource(DropSourceId id) { m_allowedSources.insert(id); }
    template <typename T> void addAllowedInternalDropData()
    {
        m_internalValidators.push_back(std::make_shared<InternalDropDataValidator<T>>());
    }
    void addExternalDropDataValidator(std::shared_ptr<IExternalDropDataValidator> validator)
    {
        m_externalValidators.push_back(std::move(validator));
    }
    /// Takes ownership; a previous indicator is deleted.
    void setDropIndicator(DropIndicator* indicator);
    DropIndicator* getDropIndicator() const { return m_indicator.get(); }
    /// Not owned; scrolls while something is dragged over the target.
    void setAutoScrollBar(ScrollBar* bar) { m_autoScrollBar = bar; }
    ScrollBar* getAutoScrollBar() const { return m_autoScrollBar; }
    /// Told by the controller. `NO_DROP_SOURCE` ends the drag here: the indicator is stopped
    /// when the drag was inside this target.
    void setActiveDropSource(DropSourceId id);
    DropSourceId getActiveDropSource() const { return m_activeSource; }

    bool isDragging() const { return m_activeSource != NO_DROP_SOURCE; }
    bool isExternalDragging() const { return m_activeSource == EXTERNAL_DROP_SOURCE; }
    bool isInternalDragging() const { return isDragging() && !isExternalDragging(); }
    bool isEntered() const { return m_entered; }
    bool isDropPossible() const { return m_dropPossible; }
    Q7Canvas* getCanvas() const { return m_canvas; }
    DropPositionFinder* getDropPositionFinder() const { return m_finder.get(); }
    /// The position found by the last drag-over.
    const DropPosition& getDropPosition() const { return m_dropPosition; }
    /// The internal data of the controller's active internal source, else the target's own
    /// (empty).
    const boost::any& getInternalData() const;

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

private:
    /// What the platform answers for `result`: `result` when the dragged data offers the
    /// format of the target's data object, else `wxDragNone`.
    wxDragResult platformAnswer(wxCoord x, wxCoord y, wxDragResult result);
    bool acceptsExternalData();
    bool acceptsInternalData();

    std::unique_ptr<DropPositionFinder> m_finder;
    Q7Canvas* m_canvas;
    std::set<DropSourceId> m_allowedSources;
    ScrollBar* m_autoScrollBar = nullptr;
    DropSourceId m_activeSource = NO_DROP_SOURCE;
    std::unique_ptr<DropIndicator> m_indicator;
    std::vector<std::shared_ptr<IInternalDropDataValidator>> m_internalValidators;
    std::vector<std::shared_ptr<IExternalDropDataValidator>> m_externalValidators;
    DropPosition m_dropPosition;
    bool m_dropPossible = false;
    boost::any m_ownInternalData;
    bool m_entered = false;
    wxPoint m_lastPos{-1, -1};
    wxDragResult m_lastDef = wxDragNone;
};
