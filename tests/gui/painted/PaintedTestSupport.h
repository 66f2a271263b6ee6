#pragma once

#include "gui/painted/Geometry.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7CanvasActionObserveable.h"
#include "gui/styles/Styles.h"

#include <memory>
#include <vector>

/// A painted element of an exact natural size (no 20 x 20 minimum), counting its layouts.
class SizedPainted : public Painted {
public:
    explicit SizedPainted(wxSize size) : m_size(size) {}
    SizedPainted(const SizedPainted& other)
        : TypedObjectBase(other), Painted(other), m_size(other.m_size)
    {
    }
    SizedPainted* clone() const override { return new SizedPainted(*this); }

    /// A rigid element keeps its size whatever room it gets.
    void setRigid(bool rigid) { m_rigid = rigid; }
    void setSize(wxSize size)
    {
        m_size = size;
        markDirty();
    }
    int layoutCount() const { return m_layoutCount; }

protected:
    LayoutResult useLayout(double, ElementStyle, wxDC*, Boundaries& outer, Boundaries& inner,
                           LayoutMode) override
    {
        ++m_layoutCount;
        if (m_rigid) {
            return LayoutResult(Boundaries(wxPoint(0, 0), m_size));
        }
        return LayoutResult(geometry::calcBoundaries(outer, inner, m_size));
    }

private:
    wxSize m_size;
    int m_layoutCount = 0;
    bool m_rigid = false;
};

/// Deletes what a disposal of a container that the test owns itself collects, so that tests
/// leak nothing; the container stays.
inline void deleteDisposed(LayoutSupport* root)
{
    root->setDisposable(false);
    std::vector<LayoutSupport*> garbage;
    root->dispose(garbage);
    for (LayoutSupport* item : garbage) {
        delete item;
    }
}

/// Appends its action to a shared log each time the canvas notifies it, so that tests see the
/// order of notifications.
struct ActionRecorder {
    std::vector<Q7CanvasAction>* log = nullptr;
    Q7CanvasAction action = Q7CanvasAction::LEFT_CLICK;

    SlotResult record(Q7CanvasActionSlotData)
    {
        log->push_back(action);
        return SlotResult::NEXT_SLOT;
    }
};
