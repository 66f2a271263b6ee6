#pragma once

#include "data/RelativePosition.h"
#include "gui/painted/PaintedScope.h"

#include <boost/any.hpp>
#include <wx/gdicmn.h>

#include <optional>
#include <utility>

/// Where a drop would land on a canvas: the mouse position, the scope that receives the drop
/// (an element to drop onto, or a sizer whose list takes the item), the neighbour next to which
/// the item goes and on which side, where a line indicator is drawn, and an optional record that
/// the finder attaches for the panel performing the drop. A value: copies copy the record.
class DropPosition {
public:
    /// No drop area, no neighbour, ONTO, no indicator position, no target data.
    DropPosition() = default;
    DropPosition(const wxPoint& virtualPos, const PaintedScope& dropArea,
                 const PaintedScope& neighbor, RelativePosition relativeToNeighbor,
                 const wxPoint& indicatorPos)
        : m_virtualPos(virtualPos), m_dropArea(dropArea), m_neighbor(neighbor),
          m_relativeToNeighbor(relativeToNeighbor), m_indicatorPos(indicatorPos)
    {
    }

    /// The mouse position in virtual (scrolled) canvas coordinates.
    const wxPoint& getVirtualPos() const { return m_virtualPos; }
    /// The scope receiving the drop; empty when no drop is possible.
    const PaintedScope& getDropArea() const { return m_dropArea; }
    /// The element next to which the item goes; empty when there is none.
    const PaintedScope& getNeighbor() const { return m_neighbor; }
    RelativePosition getRelativeToNeighbor() const { return m_relativeToNeighbor; }
    /// Top-left corner of a line indicator in virtual coordinates; `wxDefaultPosition` when the
    /// finder computed none.
    const wxPoint& getIndicatorPos() const { return m_indicatorPos; }

    /// The drop area is not empty.
    bool isValid() const { return !m_dropArea.isEmpty(); }

    bool hasTargetData() const { return !m_targetData.empty(); }
    /// The attached record as a T; none without a record or with a record of another type.
    template <class T> std::optional<T> getTargetData() const
    {
        if (const T* data = boost::any_cast<T>(&m_targetData)) {
            return *data;
        }
        return std::nullopt;
    }
    /// Attaches a record (replacing any previous one).
    template <class T> void setTargetData(T data) { m_targetData = std::move(data); }
    void clearTargetData() { m_targetData = boost::any(); }

private:
    wxPoint m_virtualPos = wxDefaultPosition;
    PaintedScope m_dropArea;
    PaintedScope m_neighbor;
    RelativePosition m_relativeToNeighbor = RelativePosition::ONTO;
    wxPoint m_indicatorPos = wxDefaultPosition;
    boost::any m_targetData;
};
