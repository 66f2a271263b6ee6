/*
 * Finds where a dragged text or speaker would land in the texts list. The nearest scopes are
 * collected once, then the type of the dragged item picks the overload that filters them into rows
 * and a neighbour, and DropPositionUtil turns those into a position. An item of another type, or
 * one that no longer exists, yields no position.
 */
#include "gui/dnd/TextManagerDropPositionFinder.h"

#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Text.h"
#include "gui/dnd/DropPositionUtil.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedPerson.h"
#include "gui/painted/rows/PaintedText.h"

namespace {

bool isTextRow(const PaintedScope& scope)
{
    return DropPositionUtil::rowOf<PaintedText>(scope) != nullptr;
}

}  // namespace

std::optional<DropPosition>
TextManagerDropPositionFinder::useFindInList(const DropDragContext& drag, const wxPoint& pos,
                                             const PaintedScope& area)
{
    std::vector<PaintedScope> candidates =
        DropPositionUtil::nearestByCenter(getCanvas(), pos, ROW_CANDIDATES);
    const std::shared_ptr<Memoable> item = drag.lockMemoable();
    if (const auto text = std::dynamic_pointer_cast<Text>(item)) {
        return findDropPosition(pos, area, candidates, text);
    }
    if (const auto person = std::dynamic_pointer_cast<Person>(item)) {
        return findDropPosition(pos, area, candidates, person);
    }
    return std::nullopt;
}

std::optional<DropPosition>
TextManagerDropPositionFinder::findDropPosition(const wxPoint& pos, const PaintedScope& area,
                                                std::vector<PaintedScope>& candidates,
                                                const std::shared_ptr<Text>& text)
{
    // Disabled rows take no part here.
    const auto isHead = [](const PaintedScope& scope) {
        return scope.isEnabled() && isTextRow(scope);
    };
    const auto isPart = [](const PaintedScope& scope) {
        return scope.isEnabled() && DropPositionUtil::rowOf<PaintedPerson>(scope) != nullptr;
    };
    // Text rows head a block and speaker rows are its parts, so a text is placed around a
    // neighbour's whole block and not between a text and its speakers.
    return DropPositionUtil::blockPositionNextTo(getCanvas(), pos, area, candidates, isHead, isPart,
                                                 text->getId());
}

std::optional<DropPosition>
TextManagerDropPositionFinder::findDropPosition(const wxPoint& pos, const PaintedScope& area,
                                                std::vector<PaintedScope>& candidates,
                                                const std::shared_ptr<Person>& person)
{
    const std::shared_ptr<Document> document = person->getParent().lock();
    // The text may be gone, and a lone speaker has no other to stand before or after.
    if (!document || PersonRegistry::getPersons(document).size() < 2) {
        return std::nullopt;
    }
    std::vector<PaintedScope> rows;
    // Two results come out of one pass: the rows of all found speakers of this text, the dragged
    // one included, and the first of them that is not the dragged one. With speakers A, B and C
    // and B dragged, the rows hold all three, while the neighbour is A or C, whichever comes first
    // among the candidates.
    PaintedScope neighbor;
    for (const PaintedScope& candidate : candidates) {
        const auto* row = DropPositionUtil::rowOf<PaintedPerson>(candidate);
        const std::shared_ptr<Person> shown = row != nullptr ? row->getPerson().lock() : nullptr;
        if (!shown || shown->getParent().lock() != document) {
            continue;
        }
        rows.push_back(candidate);
        if (neighbor.isEmpty() && candidate.getPainted()->getBusinessId() != person->getId()) {
            neighbor = candidate;
        }
    }
    if (neighbor.isEmpty()) {
        return std::nullopt;
    }
    // The candidates were gathered by distance from the pointer, so the rows need sorting before
    // their order on screen means anything.
    DropPositionUtil::sortIntoScreenOrder(rows);
    return DropPositionUtil::positionNextTo(getCanvas(), pos, area, neighbor, rows,
                                            person->getId());
}
