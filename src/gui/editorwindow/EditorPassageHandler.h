#pragma once

#include "commands/PassageHandler.h"
#include "gui/painted/PaintedDrawingSupport.h"
#include "gui/scaling/BaseSize.h"
#include "gui/scaling/ScalingSizes.h"
#include "utils/Range.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <memory>

class Passage;

/// The drag handles an editor shows on its active passage (a selection, a coding or a comment):
/// a line with a dot rising from the passage's first character and one falling from its last,
/// in the passage's colour. Holds the passage weakly, the range being dragged, the hit areas of
/// the two handles and which handle is grabbed. The handle rectangles serve hit tests; drawing
/// uses the caret rectangles of the two ends. Main thread.
class EditorPassageHandler : public PassageHandler,
                             public PaintedDrawingSupport,
                             public ScalingSizes<int> {
public:
    static constexpr int GRABBED_NONE = 0;
    static constexpr int GRABBED_START = 1;
    static constexpr int GRABBED_END = 2;

    EditorPassageHandler();
    ~EditorPassageHandler() override;

    /// Drops the passage, the grabbed handle, the stored range and both handle rectangles.
    void reset();
    /// `reset`, then holds the passage.
    void setPassage(std::weak_ptr<Passage> passage) override;
    bool isPassageSet() const { return !m_passage.expired(); }
    /// The held passage; empty when none is held or it is gone.
    std::shared_ptr<Passage> getPassage() const { return m_passage.lock(); }
    /// False for an AI comment, whose range only its writer changes.
    bool isPassageChangeable() const;

    /// Stores the dragged range; a held selection takes it at once, other passages keep their
    /// range until the owner applies it.
    void setRange(const Range& range);
    /// The stored range, or the passage's own while none was stored.
    Range getRange() const;

    void selectNone() { m_grabbed = GRABBED_NONE; }
    void selectStart() { m_grabbed = GRABBED_START; }
    void selectEnd() { m_grabbed = GRABBED_END; }
    int getSelection() const { return m_grabbed; }

    void setStartRect(const wxRect& rect) { m_startRect = rect; }
    void setEndRect(const wxRect& rect) { m_endRect = rect; }
    const wxRect& getStartRect() const { return m_startRect; }
    const wxRect& getEndRect() const { return m_endRect; }
    const wxRect& getStartCaretRect() const { return m_startCaret; }
    const wxRect& getEndCaretRect() const { return m_endCaret; }
    /// Whether either handle was laid out.
    bool hasRects() const;
    bool isInStartRect(const wxPoint& point) const;
    bool isInEndRect(const wxPoint& point) const;

    /// Lays out the start handle from the caret rectangle of the passage's start; `offset` is
    /// the block's place in the view, `extra` its underline space.
    void layoutStart(const wxRect& caret, const wxPoint& offset, int extra);
    /// The same for the end handle.
    void layoutEnd(const wxRect& caret, const wxPoint& offset, int extra);

    using PaintedDrawingSupport::draw;
    /// Draws both handles while a passage is held.
    void draw(ScopeId id) override;
    /// The code's colour for a coding, the selected comment colours for comments, else the
    /// selection colour.
    static wxColour determineColour(const std::shared_ptr<Passage>& passage);

    /// Replaces the base of the handle size (dialogs give their editors a size of their own).
    void setPassageHandlerRectBase(const BaseSize<int>& base);
    int getHandleSize() const { return *m_handleSize; }
    int getEndInset() const { return *m_endInset; }

private:
    int* m_endInset = nullptr;
    int* m_handleSize = nullptr;
    int* m_dotRadius = nullptr;
    int* m_lineWidth = nullptr;
    int* m_dotGap = nullptr;
    int* m_endDotGap = nullptr;
    wxRect m_startCaret{0, 0, 0, 0};
    wxRect m_startRect;
    wxRect m_endCaret{0, 0, 0, 0};
    wxRect m_endRect;
    std::weak_ptr<Passage> m_passage;
    int m_grabbed = GRABBED_NONE;
    Range m_range = Range::NULL_RANGE;
};
