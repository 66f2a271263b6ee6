#pragma once

#include "gui/dnd/DropIndicator.h"

#include <memory>

class PaintedButton;

/// Highlights a tool-bar button that takes a drop onto it: a copy of the button in the look of
/// theme 40 is painted exactly over the real button's event scope. The copy is made from the
/// first button dropped onto and reused.
class ButtonDropIndicator : public DropIndicator {
public:
    explicit ButtonDropIndicator(Q7Canvas* canvas);
    ~ButtonDropIndicator() override;

    void updateIndicator(const DropPosition& position, wxDragResult result) override;

    /// The highlighted copy; null before the first drop onto a button.
    PaintedButton* getCopy() const { return m_copy.get(); }

private:
    std::unique_ptr<PaintedButton> m_copy;
};
