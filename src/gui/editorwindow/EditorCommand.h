#pragma once

#include "commands/Command.h"

#include <memory>

class Document;

/// The undoable step that puts the caret of the active editor at a document position. Text
/// edits of the editor put one before and one after their change into the same undo step, so
/// that undo and redo leave the caret where the user expects it. Main thread only.
class EditorCommand : public Command {
public:
    /// Only `SET_CARET` does anything.
    enum class Action : int { SET_CARET = 0, NONE = 1 };

    /// Stores the fields; the command lands on the stack of the document's project.
    EditorCommand(Action action, std::shared_ptr<Document> document, int position, int scroll,
                  int undoScroll);

    /// Puts the active editor's caret at `position` of `document`; with a nonzero `scroll` the
    /// caret is scrolled into view. The inverse (scrolling when `undoScroll` is nonzero) puts
    /// the caret back where it was.
    static std::shared_ptr<EditorCommand>
    createSetCaretCommand(const std::shared_ptr<Document>& document, int position, int scroll,
                          int undoScroll);

    Action getAction() const { return m_action; }
    int getPosition() const { return m_position; }
    int getScroll() const { return m_scroll; }
    const std::shared_ptr<Document>& getDocument() const { return m_document; }

    /// An empty command, or for a caret move while an editor holds a caret, the move back to
    /// that caret.
    std::shared_ptr<Command> getUndoCommand() const;

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    Action m_action;
    std::shared_ptr<Document> m_document;
    int m_position;
    int m_scroll;
    int m_undoScroll;
};
