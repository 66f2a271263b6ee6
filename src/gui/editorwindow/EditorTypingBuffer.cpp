// The typing buffer: typed characters collected between two ticks of the buffer timer are
// written into the document as one undo step.
#include "commands/AssignPersonCommand.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "data/Document.h"
#include "data/DocumentUtils.h"
#include "data/Selection.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"

void Editor::writeBuffer()
{
    if (m_typingBuffer.IsEmpty()) {
        return;
    }
    // Whatever happens below, the typed characters are not kept for a later call.
    std::wstring text = m_typingBuffer.ToStdWstring();
    m_typingBuffer.clear();

    Block* block = getBlockWithCaret();
    if (block == nullptr || block->getCaretPos() < 0 || !block->getDocument() ||
        !block->getDocument()->allowsUserTextEditing()) {
        return;
    }
    std::shared_ptr<Document> document = block->getDocument();
    auto head = std::make_shared<EmptyCommand>(document->getProject());
    Command* group = head.get();

    const EditorInsertionConstraint allowed =
        constrainUserInsertion(document, getBufferedReplacementRange(block), text);
    if (!allowed.text) {
        return;
    }
    text = *allowed.text;
    if (hasSelections()) {
        // The deletion's undo group takes the insertion too.
        if (Command* deletion = deleteTextInSelections(); deletion != nullptr) {
            group = deletion;
        }
        block = getBlockWithCaret();
        if (block == nullptr) {
            return;
        }
        document = block->getDocument();
    }
    if (text.empty()) {
        return;
    }
    const int position = AssignPersonCommand::pastePosition(document, block->getCaretPos());
    const int length = static_cast<int>(text.size());
    group->executeAndBundleWith(DocumentCommand::createInsertTextCommand(
        document, position, text, DocumentUtils::getParaStartsFromParaSeps(text)));
    group->executeAndBundleWith(
        AssignPersonCommand::createParagraphBreakBeforeMarkerCommand(document, position + length));
    applyToggleStyle(group, document, Range(position, length));
    // The state announced before the insertion lags by the text just written.
    if (m_inputPolicy) {
        notifyInputLimitState(m_inputPolicy->evaluate(document));
    }
}

void Editor::setTypingBufferInterval(int milliseconds)
{
    m_bufferTimer.Start(milliseconds);
}

EditorInsertionConstraint Editor::constrainUserInsertion(const std::shared_ptr<Document>& document,
                                                         const Range& range,
                                                         const std::wstring& text)
{
    if (!m_inputPolicy) {
        return {text, false, {}};
    }
    EditorInsertionConstraint result = m_inputPolicy->constrainInsertion(document, range, text);
    if (result.blocked) {
        notifyEditorAction(EditorAction::INPUT_BLOCKED);
    }
    notifyInputLimitState(m_inputPolicy->evaluate(document));
    return result;
}

EditorInsertionConstraint Editor::constrainUserBufferInsertion(const wxString& text)
{
    Block* block = getBlockWithCaret();
    if (!m_inputPolicy || block == nullptr || !block->getDocument() ||
        !block->getDocument()->allowsUserTextEditing()) {
        return {text.ToStdWstring(), false, {}};
    }
    const std::wstring buffered = m_typingBuffer.ToStdWstring();
    EditorInsertionConstraint result = constrainUserInsertion(
        block->getDocument(), getBufferedReplacementRange(block), buffered + text.ToStdWstring());
    // The answer covers the buffer and the text; the caller appends only the text's part.
    if (result.text) {
        if (result.text->size() > buffered.size() &&
            result.text->compare(0, buffered.size(), buffered) == 0) {
            result.text = result.text->substr(buffered.size());
        } else {
            result.text.reset();
        }
    }
    return result;
}
