#pragma once

#include "gui/dnd/DnDController.h"
#include "gui/dnd/DragProvider.h"
#include "gui/dnd/DropPositionFinder.h"
#include "gui/dnd/DropSourceBase.h"
#include "gui/dnd/DropTarget.h"
#include "gui/painted/PaintedArea.h"
#include "gui/painted/Q7Canvas.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dndtest {

/// A painted box that counts its destructions, to see who frees drag elements.
class CountedArea : public PaintedArea {
public:
    CountedArea(int* deleted, const wxSize& size)
        : PaintedArea(BaseSize<wxSize>(size), *wxBLUE), m_deleted(deleted)
    {
    }
    CountedArea(const CountedArea& other) = default;
    ~CountedArea() override { ++*m_deleted; }
    CountedArea* clone() const override { return new CountedArea(*this); }

private:
    int* m_deleted;
};

/// A finder that answers what the test set: a position, or none.
class FixedFinder : public DropPositionFinder {
public:
    std::optional<DropPosition> findDropPosition(DropTarget*, int x, int y, wxDragResult) override
    {
        ++calls;
        if (!answer) {
            return std::nullopt;
        }
        DropPosition position = *answer;
        position.setTargetData(wxPoint(x, y));
        return position;
    }

    std::optional<DropPosition> answer;
    int calls = 0;
};

/// A hidden frame with a canvas that takes no input, for targets and sources driven directly.
class CanvasWindow {
public:
    CanvasWindow()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "dnd");
        m_canvas = new Q7Canvas(m_frame, wxID_ANY, 0, wxString(), false);
    }
    ~CanvasWindow()
    {
        m_frame->Destroy();
        wxTheApp->Yield(true);
    }
    CanvasWindow(const CanvasWindow&) = delete;
    CanvasWindow& operator=(const CanvasWindow&) = delete;

    Q7Canvas* canvas() const { return m_canvas; }

private:
    wxFrame* m_frame;
    Q7Canvas* m_canvas;
};

/// Writes one line per notification it hears into a shared journal, so that tests can check
/// the order across objects. Disconnects from the controller (which never dies) with itself.
class Journal {
public:
    Journal()
    {
        DnDController* controller = DnDController::getInstance();
        controller->connectDnDAction(DnDAction::INTERNAL_DRAGGING_STARTED, &Journal::onDnDStarted,
                                     this);
        controller->connectDnDAction(DnDAction::INTERNAL_DRAGGING_STOPPED, &Journal::onDnDStopped,
                                     this);
    }
    ~Journal()
    {
        DnDController* controller = DnDController::getInstance();
        controller->disconnectDnDAction(DnDAction::INTERNAL_DRAGGING_STARTED,
                                        &Journal::onDnDStarted, this);
        controller->disconnectDnDAction(DnDAction::INTERNAL_DRAGGING_STOPPED,
                                        &Journal::onDnDStopped, this);
    }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    /// Records the three actions of `source`.
    void listenTo(DropSourceBase& source)
    {
        source.connectDropSourceAction(DropSourceAction::DRAG_ELEMENT_PROVIDED,
                                       &Journal::onProvided, this);
        source.connectDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STARTED,
                                       &Journal::onStarted, this);
        source.connectDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STOPPED,
                                       &Journal::onStopped, this);
    }
    /// Records the drop-finished actions of `target`.
    void listenTo(DropTarget& target)
    {
        target.connectDropTargetAction(DropTargetAction::INTERNAL_DROP_FINISHED,
                                       &Journal::onInternalDrop, this);
        target.connectDropTargetAction(DropTargetAction::EXTERNAL_DROP_FINISHED,
                                       &Journal::onExternalDrop, this);
    }
    /// The active id of `target` is written with each `DnDAction` line.
    void watch(const DropTarget* target) { m_watched = target; }

    /// Each line then says whether the drag image is shown.
    bool noteImage = false;
    std::vector<std::string> lines;

private:
    SlotResult onDnDStarted(DnDActionSlotData) { return write("dnd started"); }
    SlotResult onDnDStopped(DnDActionSlotData) { return write("dnd stopped"); }
    SlotResult onProvided(DropSourceActionSlotData) { return write("element provided"); }
    SlotResult onStarted(DropSourceActionSlotData) { return write("source started"); }
    SlotResult onStopped(DropSourceActionSlotData) { return write("source stopped"); }
    /// With the watched target's id and whether the controller has an active internal source.
    SlotResult write(const std::string& what)
    {
        std::string line = what;
        if (m_watched != nullptr) {
            line += ": target " + std::to_string(m_watched->getActiveDropSource());
            line += DnDController::getInstance()->getActiveInternalDropSource() ? ", active source"
                                                                                : ", idle";
        }
        if (noteImage) {
            const DragProvider* frame = DnDController::getInstance()->getDragProvider();
            line += frame != nullptr && frame->IsShown() ? ", image" : ", no image";
        }
        lines.push_back(line);
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onInternalDrop(DropTargetActionSlotData) { return write("internal drop"); }
    SlotResult onExternalDrop(DropTargetActionSlotData) { return write("external drop"); }

    const DropTarget* m_watched = nullptr;
};

}  // namespace dndtest
