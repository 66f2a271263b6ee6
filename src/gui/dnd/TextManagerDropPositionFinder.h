#pragma once

#include "gui/dnd/ListDropPositionFinder.h"

#include <memory>
#include <vector>

class Person;
class Text;

/// The drop rules of the texts panel, whose list shows each text row followed by the rows of
/// its speakers: texts are reordered among texts, a text's block covering its speakers; a
/// speaker is reordered among the speakers of its own text. A drop onto a tool-bar button is a
/// drop onto that element.
class TextManagerDropPositionFinder : public ListDropPositionFinder {
public:
    /// How many nearest scopes are searched for rows.
    static constexpr int ROW_CANDIDATES = 200;

    using ListDropPositionFinder::findDropPosition;
    using ListDropPositionFinder::ListDropPositionFinder;

    /// A dragged text; disabled text rows never become the neighbour.
    std::optional<DropPosition> findDropPosition(const wxPoint& pos, const PaintedScope& area,
                                                 std::vector<PaintedScope>& candidates,
                                                 const std::shared_ptr<Text>& text);
    /// A dragged speaker, among the speakers of its own text only.
    std::optional<DropPosition> findDropPosition(const wxPoint& pos, const PaintedScope& area,
                                                 std::vector<PaintedScope>& candidates,
                                                 const std::shared_ptr<Person>& person);

protected:
    std::optional<DropPosition> useFindInList(const DropDragContext& drag, const wxPoint& pos,
                                              const PaintedScope& area) override;
};
