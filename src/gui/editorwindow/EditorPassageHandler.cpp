/*
 * Places and paints the two drag handles of an editor's active passage and keeps the range while
 * it is dragged. Setting a passage comes first, then laying out both ends, which stores the carets
 * that drawing uses and the rectangles that hit tests read. A new passage clears the rectangles
 * and the range but not the carets, so layout has to precede drawing.
 */
#include "gui/editorwindow/EditorPassageHandler.h"

#include "data/Code.h"
#include "data/Coding.h"
#include "data/PassageType.h"
#include "data/Selection.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"

#include <cmath>

namespace {

/// Half a size, rounded half away from zero (25 gives 13).
int half(int size)
{
    return static_cast<int>(std::lround(size * 0.5));
}

}  // namespace

EditorPassageHandler::EditorPassageHandler() : m_startRect(NULL_RECT), m_endRect(NULL_RECT)
{
    m_endInset = addScalableSize(BaseSize<int>(2));
    m_handleSize = addScalableSize(BaseSize<int>(20));
    m_dotRadius = addScalableSize(BaseSize<int>(5));
    m_lineWidth = addScalableSize(BaseSize<int>(2));
    m_dotGap = addScalableSize(BaseSize<int>(2));
    m_endDotGap = addScalableSize(BaseSize<int>(5));
}

EditorPassageHandler::~EditorPassageHandler() = default;

void EditorPassageHandler::reset()
{
    m_startRect = NULL_RECT;
    m_endRect = NULL_RECT;
    m_passage.reset();
    m_grabbed = GRABBED_NONE;
    m_range = Range::NULL_RANGE;
}

void EditorPassageHandler::setPassage(std::weak_ptr<Passage> passage)
{
    // Has to come first: reset also drops m_passage, and an old stored range would hide the new
    // passage's own in getRange.
    reset();
    m_passage = std::move(passage);
}

bool EditorPassageHandler::isPassageChangeable() const
{
    const std::shared_ptr<Passage> passage = getPassage();
    return !passage || passage->getTagValue() != PassageType::AI_COMMENT;
}

void EditorPassageHandler::setRange(const Range& range)
{
    m_range = range;
    if (auto* selection = dynamic_cast<Selection*>(getPassage().get())) {
        selection->setRange(range);
    }
}

Range EditorPassageHandler::getRange() const
{
    // NULL_RANGE means nothing is stored, so handing it to setRange brings back the passage's own
    // range; without a passage the result is NULL_RANGE.
    if (m_range == Range::NULL_RANGE) {
        if (const std::shared_ptr<Passage> passage = getPassage()) {
            return passage->getRange();
        }
    }
    return m_range;
}

bool EditorPassageHandler::hasRects() const
{
    return m_startRect != NULL_RECT || m_endRect != NULL_RECT;
}

bool EditorPassageHandler::isInStartRect(const wxPoint& point) const
{
    // The passage can expire while its rectangles stay set, so a hit needs both.
    return isPassageSet() && m_startRect.Contains(point);
}

bool EditorPassageHandler::isInEndRect(const wxPoint& point) const
{
    return isPassageSet() && m_endRect.Contains(point);
}

void EditorPassageHandler::layoutStart(const wxRect& caret, const wxPoint& offset, int extra)
{
    m_startCaret = wxRect(caret.GetPosition() + offset, caret.GetSize());
    const int size = *m_handleSize;
    // Reaches one handle size above the caret: caret (100, 50), height 16, size 20 and extra 4
    // give x 90, y 30, height 38, ending 2 below the caret.
    m_startRect = wxRect(m_startCaret.x - half(size), m_startCaret.y - size, size,
                         size + extra / 2 + m_startCaret.height);
}

void EditorPassageHandler::layoutEnd(const wxRect& caret, const wxPoint& offset, int extra)
{
    m_endCaret = wxRect(caret.GetPosition() + offset, caret.GetSize());
    const int size = *m_handleSize;
    const int e = extra / 2;
    // Mirrors the start and reaches below the caret: the same numbers with inset 2 give x 88, y
    // 48, height 38, ending 20 below it.
    m_endRect = wxRect(m_endCaret.x - (half(size) + *m_endInset), m_endCaret.y - e, size,
                       size + e + m_endCaret.height);
}

void EditorPassageHandler::draw(ScopeId /*id*/)
{
    const std::shared_ptr<Passage> passage = getPassage();
    if (!passage) {
        return;
    }
    const wxColour colour = determineColour(passage);
    const int radius = *m_dotRadius;
    const int width = *m_lineWidth;
    const wxPoint startFoot(m_startCaret.x + m_startCaret.width + width / 2, m_startCaret.y);
    const wxPoint startDot(startFoot.x, m_startCaret.y - (radius + *m_dotGap));
    drawCircle(startDot, radius, colour);
    drawLine(startDot, startFoot, colour, width);
    const wxPoint endFoot(m_endCaret.x + m_endCaret.width - 1,
                          m_endCaret.y + m_endCaret.height - 1);
    // The foot is the caret's last pixel, so the gap counts from there: foot y 65, radius 5 and
    // gap 5 put the centre at 75.
    const wxPoint endDot(endFoot.x, endFoot.y + radius + *m_endDotGap);
    drawCircle(endDot, radius, colour);
    drawLine(endFoot, endDot, colour, width);
}

wxColour EditorPassageHandler::determineColour(const std::shared_ptr<Passage>& passage)
{
    if (!passage) {
        return EDITOR_SEL_CLR;
    }
    switch (passage->getTagValue()) {
    case PassageType::CODING: {
        // The cast is unchecked and relies on the CODING tag belonging only to Coding objects.
        const auto* coding = static_cast<const Coding*>(passage.get());
        if (coding->getCode()) {
            const CodeColour& colour = coding->getCode()->getColour();
            if (colour.isOk()) {
                return wxColour(colour.red(), colour.green(), colour.blue());
            }
        }
        return EDITOR_SEL_CLR;
    }
    case PassageType::COMMENT:
        return EDITOR_MEMO_COMMENT_SELECTED_BG_CLR;
    case PassageType::AI_COMMENT:
        return EDITOR_AIMEMO_COMMENT_SELECTED_BG_CLR;
    default:
        return EDITOR_SEL_CLR;
    }
}

void EditorPassageHandler::setPassageHandlerRectBase(const BaseSize<int>& base)
{
    // Rectangles already laid out keep their old size until layoutStart and layoutEnd run again.
    updateScalableSize(m_handleSize, base);
}
