// The typing buffer: typed characters collected from the first of them until the buffer timer
// fires are written into the document as one undo step. Meanwhile they are shown at once: the
// caret block is painted from a copy laid out with them.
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
    // Whatever happens below, the typed characters are not kept for a later call, and an idle
    // editor has no timer to wake it.
    m_bufferTimer.Stop();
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
    m_bufferInterval = milliseconds;
    if (m_bufferTimer.IsRunning()) {
        m_bufferTimer.StartOnce(milliseconds);
    }
}

void Editor::bufferTypedText(const wxString& text)
{
    if (text.empty()) {
        return;
    }
    const bool first = m_typingBuffer.IsEmpty();
    m_typingBuffer += text;
    if (first) {
        m_bufferTimer.StartOnce(m_bufferInterval);
    }
    showTypedCharacters();
}

void Editor::showTypedCharacters()
{
    Block* block = getBlockWithCaret();
    if (block == nullptr || hasSelections()) {
        return;
    }
    const int top = getBlockContentTop(block);
    const std::unique_ptr<Block> preview =
        top >= 0 ? layOutTypingPreview(block, block->getSize().GetWidth(), nullptr) : nullptr;
    if (!preview || preview->getSize().GetHeight() != block->getSize().GetHeight()) {
        writeBuffer();
        return;
    }
    // The caret stays on while typing; the paint draws it behind the buffered characters.
    if (m_focused) {
        m_caretVisible = true;
        m_caretTimer.Start(CARET_BLINK_MS);
    }
    refreshContentRows(top, top + block->getSize().GetHeight());
}

std::unique_ptr<Block> Editor::layOutTypingPreview(Block* block, int width,
                                                   const std::shared_ptr<DataItem>* highlight)
{
    if (m_typingBuffer.IsEmpty() || block == nullptr || hasSelections() || width <= 0 ||
        block->isDirty() || block->getCaretPos() < 0 || !block->getDocument()) {
        return nullptr;
    }
    const std::shared_ptr<Document>& document = block->getDocument();
    const int position = AssignPersonCommand::pastePosition(document, block->getCaretPos());
    if (position < block->getStart() || position > block->getEnd()) {
        return nullptr;
    }
    StyledText text = getStyledTextForBlock(block, width, highlight);
    const bool toggled = m_toggleStyle != 0 && m_toggleStylePos.getDocument() == document &&
                         m_toggleStylePos.getPos() == position;
    text.insertTyped(position - block->getStart(), m_typingBuffer, toggled ? m_toggleStyle : 0);
    std::unique_ptr<Block> copy(block->clone());
    copy->append(static_cast<int>(m_typingBuffer.length()));
    copy->render(std::move(text), width);
    return copy;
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
