/*
 * Puts the caret of the active editor at a stored position and hands back the command that moves
 * it back. The editor is looked up at each run instead of being stored, so a run without an active
 * editor moves nothing and returns an empty command as its inverse.
 */
#include "gui/editorwindow/EditorCommand.h"

#include "commands/EmptyCommand.h"
#include "data/Document.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorSyncController.h"

namespace {

constexpr int CARET_SCROLL_FLAGS = 9;

}  // namespace

EditorCommand::EditorCommand(Action action, std::shared_ptr<Document> document, int position,
                             int scroll, int undoScroll)
    : m_action(action), m_document(std::move(document)), m_position(position), m_scroll(scroll),
      m_undoScroll(undoScroll)
{
    if (m_document) {
        setProject(m_document->getProject());
    }
}

std::shared_ptr<EditorCommand>
EditorCommand::createSetCaretCommand(const std::shared_ptr<Document>& document, int position,
                                     int scroll, int undoScroll)
{
    return std::make_shared<EditorCommand>(Action::SET_CARET, document, position, scroll,
                                           undoScroll);
}

std::shared_ptr<Command> EditorCommand::getUndoCommand() const
{
    if (m_action == Action::SET_CARET) {
        if (Editor* editor = EditorSyncController::getInstance().getActiveEditor()) {
            if (Block* block = editor->getBlockWithCaret(); block != nullptr) {
                // The scroll settings swap roles: this command's undo scroll becomes the inverse's
                // own scroll, while the inverse's undo scroll is the nonzero constant. With scroll
                // 0 and undo scroll 0, the undo does not scroll, but the redo built from it gets 9
                // and does.
                return createSetCaretCommand(block->getDocument(), block->getCaretPos(),
                                             m_undoScroll, CARET_SCROLL_FLAGS);
            }
        }
    }
    return std::make_shared<EmptyCommand>(getProject());
}

std::shared_ptr<Command> EditorCommand::doStuff()
{
    // The inverse first: it captures the caret from before the move.
    std::shared_ptr<Command> inverse = getUndoCommand();
    if (m_action == Action::SET_CARET) {
        if (Editor* editor = EditorSyncController::getInstance().getActiveEditor()) {
            const Editor::MoveStart start = editor->startOfMove();
            // The stored scroll is only tested against zero; the flags handed to the editor are
            // the constant, so 1 and 9 act alike.
            if (m_scroll != 0) {
                editor->setCaretPositionAndScroll(m_position, m_document.get(), CARET_SCROLL_FLAGS);
            } else {
                editor->setCaretPosition(m_position, m_document.get(), false);
            }
            editor->refreshAfterMove(start);
        }
    }
    return inverse;
}
