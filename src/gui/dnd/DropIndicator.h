#pragma once

#include "gui/dnd/DropPosition.h"

#include <wx/dnd.h>

class Q7Canvas;

/// Shows a drop to the user without touching the element tree: lays out a small painted mark
/// of its own and gives one of its scopes to the canvas as the canvas's single drop indicator
/// area, which the canvas paints over everything else. Keeps the canvas (not owned); owns its
/// marks and sub-indicators.
class DropIndicator {
public:
    explicit DropIndicator(Q7Canvas* canvas) : m_canvas(canvas) {}
    virtual ~DropIndicator() = default;
    DropIndicator(const DropIndicator&) = delete;
    DropIndicator& operator=(const DropIndicator&) = delete;

    /// Shows the mark for the position.
    virtual void updateIndicator(const DropPosition& position, wxDragResult result) = 0;
    /// Removes the mark: unsets the canvas's drop indicator area and refreshes the canvas.
    virtual void stopIndicator();

    Q7Canvas* getCanvas() const { return m_canvas; }

protected:
    /// Unsets the canvas's drop indicator area without refreshing.
    void unsetArea();
    /// For the destructors of the indicators that own a mark: the canvas must not keep painting
    /// a mark that is gone. Nothing while the canvas itself is being destroyed.
    void releaseArea();
    void refreshCanvas();

private:
    Q7Canvas* m_canvas;
};
