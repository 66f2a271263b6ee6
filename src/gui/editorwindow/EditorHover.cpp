// Hover feedback of the editor: cursor shapes, tool tips, hovered underlines and paragraph
// numbers. A move repaints only when what is hovered changed.
#include "gui/editorwindow/Editor.h"

#include "controllers/wiring/GlobalMode.h"
#include "data/Document.h"
#include "data/PassageRegistry.h"
#include "gui/editor/Block.h"
#include "gui/editor/StyledToken.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/styles/Styles.h"
#include "settings/PreferenceManager.h"

#include <wx/cursor.h>
#include <wx/utils.h>

#include <cmath>

namespace {

/// Where no block, number or marker lies, even after the view's offsets are taken off.
const wxPoint POINTER_OUTSIDE(-100000, -100000);

// Without language preferences the key itself becomes the text, so a tool tip is never left
// without words.
wxString hoverText(const char* key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
}

}  // namespace

// `m_hoverCursor` remembers the last shape set here, so the stream of move events reaches
// `SetCursor` only when the shape differs.
void Editor::setHoverCursor(wxStockCursor cursor)
{
    if (m_hoverCursor != cursor) {
        m_hoverCursor = cursor;
        SetCursor(wxCursor(cursor));
    }
}

// Clearing the flag matters as much as removing the tip: `onMouseMove` sets a quote's tip only
// while the flag is false, so the next quote entered gets its tip again.
void Editor::removeHoverToolTip()
{
    if (m_quoteOrPlayHovered || GetToolTip() != nullptr) {
        UnsetToolTip();
    }
    m_quoteOrPlayHovered = false;
}

// True means that the point lies in the strip under a token, even when no passage was found there;
// matches are appended to `passages`, which is not cleared first.
bool Editor::findUnderlinePassages(const wxPoint& point,
                                   std::vector<std::shared_ptr<Passage>>& passages)
{
    wxPoint origin;
    const wxPoint content = toContentPoint(point);
    Block* block = getBlockOnPoint(content, &origin);
    if (block == nullptr || !block->getDocument()) {
        return false;
    }
    const wxPoint inside = content - origin;
    int offset = 0;
    wxRect token;
    if (!block->getTokenOnPos(inside, offset, token)) {
        return false;
    }
    const double scale = determineScale();
    const auto scaled = [scale](int pixels) {
        return static_cast<int>(std::lround(pixels * scale));
    };
    // The strip starts at the token's bottom edge and is a little wider than the token. At scale 1
    // with a line space of 20, a token at x 100, y 40, 50 wide and 16 high gives x 95, y 56, width
    // 60, height 19.
    const wxRect band(token.x - scaled(5), token.y + token.height + scaled(1) - 1,
                      token.width + scaled(10), getLineSpace() - scaled(1));
    // A line space no larger than the scaled pixel leaves no strip to hit.
    if (band.height <= 0 || !band.Contains(inside)) {
        return false;
    }
    // An empty range meets only the passages that run across it.
    for (auto& passage : PassageRegistry::getPassages(
             block->getDocument(), Range(block->getStart() + offset, 0), TypeFilter<Passage>())) {
        passages.push_back(std::move(passage));
    }
    return true;
}

// Returns the mark's rectangle in client coordinates, or an empty one outside transcription mode,
// over text the user may not edit, or where no token with a person lies under the point.
wxRect Editor::speakerMarkOn(const wxPoint& point)
{
    if (GlobalModeHolder::get() != GlobalMode::TRANSCRIPTION) {
        return wxRect();
    }
    wxPoint origin;
    const wxPoint content = toContentPoint(point);
    Block* block = getBlockOnPoint(content, &origin);
    if (block == nullptr || !block->getDocument() ||
        !block->getDocument()->allowsUserTextEditing()) {
        return wxRect();
    }
    const wxPoint inside = content - origin;
    int offset = 0;
    wxRect token;
    const std::shared_ptr<StyledToken> found = block->getTokenOnPos(inside, offset, token);
    if (!found || !found->hasPerson() || !token.Contains(inside)) {
        return wxRect();
    }
    // `content - point` is the view's offset, taken off again here. With an offset of 200 and a
    // block origin at 210, a token at y 15 in its block ends up at client y 25.
    token.Offset(origin - (content - point));
    return token;
}

// Repaints the mark left and the mark entered, each grown by 2 pixels, and nothing while the
// pointer stays on the same mark. An empty rectangle stands for no mark.
void Editor::followSpeakerMarkHover(const wxRect& hovered)
{
    if (hovered == m_hoveredSpeakerMark) {
        return;
    }
    for (wxRect area : {m_hoveredSpeakerMark, hovered}) {
        if (!area.IsEmpty()) {
            area.Inflate(2);
            Refresh(true, &area);
        }
    }
    m_hoveredSpeakerMark = hovered;
}

// The targets are tested in order of precedence and the first hit returns, so moving a test
// changes which target wins where they overlap. The event is skipped on to further handling only
// when the editor is disabled or no target was hit.
void Editor::onMouseMove(wxMouseEvent& event)
{
    if (!IsEnabled()) {
        event.Skip();
        return;
    }
    const wxPoint point = event.GetPosition();
    if (updateMemoHover(point)) {
        Refresh(true);
    }
    followSpeakerMarkHover(speakerMarkOn(point));

    if (m_passageHandler->isPassageSet() &&
        (m_passageHandler->isInStartRect(point) || m_passageHandler->isInEndRect(point))) {
        setHoverCursor(wxCURSOR_ARROW);
        removeHoverToolTip();
        return;
    }

    if (getParagraphNumberOn(point)) {
        const bool changed = !m_paragraphNumberHovered;
        m_paragraphNumberHovered = true;
        setHoverCursor(wxCURSOR_ARROW);
        removeHoverToolTip();
        if (changed) {
            Refresh(true);
        }
        return;
    }
    // `due` carries a hover that has just ended down to whichever branch returns. Leaving a
    // paragraph number for plain text makes it true and clears the flag, so this move repaints
    // once and the next one does not.
    bool due = m_paragraphNumberHovered || m_commentMarkerHovered;
    m_paragraphNumberHovered = false;
    m_commentMarkerHovered = false;

    if (getFollowUpBlockOn(point) != nullptr) {
        const bool changed = !m_followUpHovered;
        m_followUpHovered = true;
        setHoverCursor(wxCURSOR_HAND);
        removeHoverToolTip();
        if (due || changed) {
            Refresh(true);
        }
        return;
    }
    due = due || m_followUpHovered;
    m_followUpHovered = false;

    if (isImmediateQuoteClickTarget(point)) {
        const bool changed = !m_quoteOrPlayHovered;
        m_quoteOrPlayHovered = true;
        setHoverCursor(wxCURSOR_HAND);
        // Set on entry only, since further moves over the quote find the flag already true.
        if (changed) {
            SetToolTip(hoverText("CONTEXT"));
        }
        if (due || changed) {
            Refresh(true);
        }
        return;
    }

    std::vector<std::shared_ptr<Passage>> passages;
    if (findUnderlinePassages(point, passages)) {
        setHoverCursor(wxCURSOR_HAND);
        removeHoverToolTip();
        // Must be compared before the move below, which empties `passages`. The comparison is by
        // pointer and order, so the same passages in another order count as a change.
        const bool changed = passages != m_hoveredPassages;
        m_hoveredPassages = std::move(passages);
        m_underlineHovered = true;
        if (due || changed) {
            Refresh(true);
        }
        return;
    }

    due = due || m_underlineHovered || !m_hoveredPassages.empty();
    m_hoveredPassages.clear();
    m_underlineHovered = false;
    removeHoverToolTip();
    const Styles* styles = getStyles();
    const int top = styles != nullptr ? styles->getScaledMarginTop() : 0;
    const int bottom =
        GetClientSize().GetHeight() - (styles != nullptr ? styles->getScaledMarginBottom() : 0);
    // In the top and bottom margins the previous cursor shape stays. With a height of 600 and
    // margins of 20, the text cursor appears from y 21 to 579.
    if (point.y > top && point.y < bottom) {
        setHoverCursor(wxCURSOR_IBEAM);
    }
    if (due) {
        Refresh(true);
    }
    event.Skip();
}

// Runs ahead of the event's own handlers, so the stored position is already current when they, or
// a paint they cause, ask for it.
bool Editor::TryBefore(wxEvent& event)
{
    if (auto* mouse = dynamic_cast<wxMouseEvent*>(&event); mouse != nullptr) {
        m_pointer = mouse->GetPosition();
        m_pointerKnown = true;
    }
    return wxWindow::TryBefore(event);
}

// The system is asked only until the first position is known; after that the stored one is used,
// including the outside position that `onLeave` sets.
wxPoint Editor::pointerInClient()
{
    if (!m_pointerKnown) {
        m_pointer = ScreenToClient(wxGetMousePosition());
        m_pointerKnown = true;
    }
    return m_pointer;
}

void Editor::onLeave(wxMouseEvent& event)
{
    event.Skip();
    if (GetScreenRect().Contains(wxGetMousePosition())) {
        // Over a child of the editor: the pointer stays where it crossed.
        return;
    }
    // Replaces the position `TryBefore` has just stored for this leave event, so later paints find
    // nothing under the pointer.
    m_pointer = POINTER_OUTSIDE;
    followSpeakerMarkHover(wxRect());
    // Has to be read before the flags below are cleared, or the last highlight would stay painted.
    const bool due = !m_hoveredPassages.empty() || m_underlineHovered || m_paragraphNumberHovered;
    m_hoveredPassages.clear();
    m_underlineHovered = false;
    m_paragraphNumberHovered = false;
    m_followUpHovered = false;
    removeHoverToolTip();
    // Memo hover state is kept apart from the flags above, so it is checked and repainted on its
    // own.
    if (getHoveredMemo() || !getHoveredMarkerComments().empty() || isDeleteIconHovered() ||
        !getHoveredMemoDeleteTarget().memo.expired()) {
        clearMemoHover();
        Refresh(true);
    }
    if (due) {
        Refresh(true);
    }
}
