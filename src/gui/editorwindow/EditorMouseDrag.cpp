// Dragging in the editor: selecting text and moving the handles of a selection, coding or
// comment. A dragged coding or comment changes its range once, at the release.
#include "gui/editorwindow/Editor.h"

#include "commands/CommandChain.h"
#include "commands/ContextCommand.h"
#include "commands/PassageCommand.h"
#include "commands/PassageHandlerCommand.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocRange.h"
#include "data/Document.h"
#include "data/MetaInfoRange.h"
#include "data/Selection.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/EditorGuard.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "utils/GlobalEventManager.h"

#include <wx/event.h>
#include <wx/utils.h>

namespace {

/// The undo context of a handle drag.
constexpr int kHandleDragContext = 6;
constexpr int kDragScrollDistance = 9;
constexpr int kDragScrollFlags = ScrollBar::SCROLL_PLAIN | ScrollBar::SCROLL_IF_OUTSIDE;

}  // namespace

void Editor::onDragBegin(wxMouseEvent& event)
{
    if (!HasFocus()) {
        // Moves of a press that did not focus the editor are plain moves.
        cancelDrag();
    }
    m_selectionOptionPanel->Hide();
    m_caretVisible = false;
    Refresh(true);

    const wxPoint press = getInitPos();
    if (m_passageHandler->isInStartRect(press)) {
        m_passageHandler->selectStart();
    } else if (m_passageHandler->isInEndRect(press)) {
        m_passageHandler->selectEnd();
    } else if (blockUnderPointer(press, nullptr) != nullptr) {
        clearSelectionsUnlessKept(event.ControlDown());
        m_startNewSelection = true;
    }

    if (!m_dragCatcherRegistered) {
        GlobalEventManager::registerCatcher(this, wxEVT_LEFT_UP, false);
        m_dragCatcherRegistered = true;
    }
    Refresh(true);
    if (isDragging() && !HasCapture()) {
        CaptureMouse();
    }
    // The motion that began the drag lies past the press already; with no motion after it (a
    // quick flick, or the toolkit holding back the next motions) the selection must reach it.
    if (isDragging()) {
        onDragging(ScreenToClient(wxGetMousePosition()));
    }
}

void Editor::onDrag(wxMouseEvent& /*event*/)
{
    // The toolkit reports a motion as a hint and drops the motions that follow until that one is
    // handled. A hint handled late (a busy machine, a quick hand) then tells an earlier place than
    // the pointer's, and with the pointer resting no motion comes to correct it: the selection
    // would stop short of the pointer and end there at the release. The pointer itself says where
    // the drag is.
    onDragging(ScreenToClient(wxGetMousePosition()));
}

void Editor::onDragging(wxPoint point)
{
    if (m_mouseDownPoint == wxPoint(-1, -1)) {
        return;
    }
    m_dragPointOffset = wxPoint(0, 0);
    const int grabbed = m_passageHandler->getSelection();
    if (grabbed != EditorPassageHandler::GRABBED_NONE) {
        const wxRect& handle = grabbed == EditorPassageHandler::GRABBED_START
                                   ? m_passageHandler->getStartRect()
                                   : m_passageHandler->getEndRect();
        if (point.y >= handle.y && point.y <= handle.y + handle.height - 1) {
            point.y = grabbed == EditorPassageHandler::GRABBED_END
                          ? handle.y + getLineSpace() / 2 + 1
                          : handle.y + handle.height - 2;
        }
    } else {
        m_dragPointOffset = wxPoint(0, getLineSpace() / 2);
    }

    Block* block = nullptr;
    wxRect rect;
    const int offset = getCaretForClick(point + m_dragPointOffset, block, rect);
    // The same offset in another block is another position.
    if (offset == m_lastDragCaretOffset && block == m_lastDragBlock) {
        return;
    }
    m_lastDragCaretOffset = offset;
    m_lastDragBlock = block;
    if (block == nullptr || offset < 0) {
        return;
    }
    const int position = block->getStart() + offset;

    if (grabbed != EditorPassageHandler::GRABBED_NONE) {
        const std::shared_ptr<Passage> passage = m_passageHandler->getPassage();
        if (passage && isSubSelectionExtensibleTo(passage.get(), block)) {
            Range range = m_passageHandler->getRange();
            int caret = position;
            if (grabbed == EditorPassageHandler::GRABBED_START) {
                if (position > range.getEnd()) {
                    m_passageHandler->selectEnd();
                    range = Range(range.getEnd(), position - range.getEnd());
                    caret = range.getEnd();
                } else {
                    range = Range(position, range.getEnd() - position);
                    caret = range.getStart();
                }
            } else if (position < range.getStart()) {
                m_passageHandler->selectStart();
                range = Range(position, range.getStart() - position);
                caret = range.getStart();
            } else {
                range = Range(range.getStart(), position - range.getStart());
                caret = range.getEnd();
            }
            Document* document = block->getDocument().get();
            setCaretPosition(caret, document, false);
            scrollForwardToCaret(block, caret, document, kDragScrollDistance, kDragScrollFlags);
            m_passageHandler->setRange(range);
        }
    } else {
        preprocessSelection();
        selectContent(m_anchorBlock, m_anchorPos, block, position);
        showClickedLineEnd(block, offset, rect);
    }
    Refresh(true);
}

void Editor::onDragEnd(wxMouseEvent& /*event*/)
{
    // The release ends the drag where the button went up, also when no motion told that place.
    onDragging(ScreenToClient(wxGetMousePosition()));
    m_lastDragCaretOffset = -1;
    m_lastDragBlock = nullptr;
    m_passageHandler->selectNone();
    if (hasSelections()) {
        correctCurrentSelection();
        if (hasSelections()) {
            selectCurrentSelection();
        } else {
            notifyEditorAction(EditorAction::SELECTIONS_CLEARED);
        }
    } else if (const std::shared_ptr<Passage> passage = m_passageHandler->getPassage();
               passage && !std::dynamic_pointer_cast<Selection>(passage)) {
        if (!editorGuard("handle drag", [this] { applyHandleDrag(); })) {
            m_passageHandler->setPassage(passage);
        }
    }
    if (m_dragCatcherRegistered) {
        GlobalEventManager::deregisterCatcher(this, wxEVT_LEFT_UP);
        m_dragCatcherRegistered = false;
    }
    m_mouseDownPoint = wxPoint(-1, -1);
    Update();
    m_selectionOptionPanel->update();
    restartCaretAfterMouse(true);
    if (HasCapture()) {
        ReleaseMouse();
    }
}

void Editor::applyHandleDrag()
{
    const std::shared_ptr<Passage> passage = m_passageHandler->getPassage();
    const std::shared_ptr<Document> document = passage ? passage->getDocument() : nullptr;
    if (!document) {
        return;
    }
    DocRange dragged(document, m_passageHandler->getRange());
    dragged.trim();
    const Range trimmed = dragged.getRange();
    if (trimmed.getLength() < 1 || trimmed == passage->getRange()) {
        // Nothing to change: the handles go back to the passage's own range.
        m_passageHandler->setPassage(passage);
        return;
    }
    const std::shared_ptr<Project> project = getUsedProject();
    auto head = PassageHandlerCommand::createSetPassageCommand(m_passageHandler, passage);
    head->execute();
    CommandChain chain(head.get());
    chain.add(
        [project] { return ContextCommand::createStartCommand(kHandleDragContext, project); });
    std::shared_ptr<Coding> changedCoding;
    std::shared_ptr<Comment> changedComment;
    std::shared_ptr<MetaInfoRange> changedRange;
    if (auto comment = std::dynamic_pointer_cast<Comment>(passage)) {
        PassageCommand::chainModifyComment(chain, comment, trimmed, changedComment);
    } else if (auto coding = std::dynamic_pointer_cast<Coding>(passage)) {
        PassageCommand::chainModifyCoding(chain, coding, trimmed, changedCoding);
    } else if (auto meta = std::dynamic_pointer_cast<MetaInfoRange>(passage)) {
        PassageCommand::chainModifyMetaInfoRange(chain, meta, trimmed, changedRange,
                                                 MergeIntent{-1, -1});
    }
    chain.add([project] { return ContextCommand::createEndCommand(kHandleDragContext, project); });
    std::weak_ptr<EditorPassageHandler> handler = m_passageHandler;
    chain.add([&, handler]() -> std::shared_ptr<Command> {
        std::shared_ptr<Passage> result = changedComment;
        if (!result) {
            result = changedCoding;
        }
        if (!result) {
            result = changedRange;
        }
        const std::shared_ptr<Passage> alternative =
            result ? PassageHandlerCommand::findAlternativePassage(result) : nullptr;
        return PassageHandlerCommand::createSetPassageCommand(handler,
                                                              alternative ? alternative : result);
    });
    chain.execute();
}
