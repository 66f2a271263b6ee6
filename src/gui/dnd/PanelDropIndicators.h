#pragma once

#include "gui/dnd/ButtonDropIndicator.h"
#include "gui/dnd/DropDragContext.h"
#include "gui/dnd/LineDropIndicators.h"

class DropTarget;

/// The tool-bar buttons that take drops in the side panels.
inline constexpr ScopeId SCOPE_ADD_BUTTON = 5004;
inline constexpr ScopeId SCOPE_FUSION_BUTTON = 5009;

/// The code system's indicator: the line for a drop before or after a row, the highlighted
/// button for a drop onto a tool-bar button.
class CodeManagerDropIndicator : public DropIndicator {
public:
    explicit CodeManagerDropIndicator(Q7Canvas* canvas);

    void updateIndicator(const DropPosition& position, wxDragResult result) override;
    void stopIndicator() override;

private:
    CodeManagerLineDropIndicator m_line;
    ButtonDropIndicator m_button;
};

/// The texts panel's indicator: the highlighted "FUSION" button for a drop onto it, the line
/// for a drop into the list.
class TextManagerDropIndicator : public DropIndicator {
public:
    explicit TextManagerDropIndicator(Q7Canvas* canvas);

    void updateIndicator(const DropPosition& position, wxDragResult result) override;

private:
    TextManagerLineDropIndicator m_line;
    ButtonDropIndicator m_button;
};

/// The groups panel's indicator. A group dragged inside the panel shows the line or the
/// highlighted "FUSION" button; a text or AI dialog (from this panel or theirs) highlights only
/// the "ADD" button, never the line. Nothing shows without a drag from a drag handle.
class GroupManagerDropIndicator : public DropIndicator {
public:
    /// The target is the one this indicator serves (not owned).
    GroupManagerDropIndicator(Q7Canvas* canvas, DropTarget* target);

    void updateIndicator(const DropPosition& position, wxDragResult result) override;
    /// As `updateIndicator`, with the drag given.
    void updateIndicatorFor(const DropDragContext& drag, const DropPosition& position,
                            wxDragResult result);

private:
    TextManagerLineDropIndicator m_line;
    DropTarget* m_target;
    ButtonDropIndicator m_fusion;
    ButtonDropIndicator m_add;
};
