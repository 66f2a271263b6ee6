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

#include <functional>
#include <string>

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
    m_typingPreview = TypingPreview{};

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
    // The caret stays right after the letters typed, at the end of their line where a line cut
    // inside a word ends there.
    if (Block* caretBlock = getBlockWithCaret(); caretBlock != nullptr) {
        caretBlock->setCaretAtLineEnd(true);
    }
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
    const Block* preview =
        top >= 0 ? layOutTypingPreview(block, block->getSize().GetWidth(), nullptr) : nullptr;
    if (preview == nullptr || preview->getSize().GetHeight() != block->getSize().GetHeight()) {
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

Block* Editor::layOutTypingPreview(Block* block, int width,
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
    const bool toggled = m_toggleStyle != 0 && m_toggleStylePos.getDocument() == document &&
                         m_toggleStylePos.getPos() == position;
    const int extraStyle = toggled ? m_toggleStyle : 0;
    const int offset = position - block->getStart();
    const int typedLength = static_cast<int>(m_typingBuffer.length());
    const StyleSteps steps = getStylingSteps(block, passagesOverlapping(block), highlight);
    // What the copy shows: the same copy serves the paint that follows the key.
    std::uint64_t shows = mixFingerprint(reinterpret_cast<std::uintptr_t>(document.get()),
                                         document->getContentRevision());
    shows = mixFingerprint(shows, (static_cast<std::uint64_t>(block->getStart()) << 32) |
                                      static_cast<std::uint32_t>(block->getLength()));
    shows = mixFingerprint(shows, (static_cast<std::uint64_t>(width) << 32) |
                                      static_cast<std::uint32_t>(offset));
    shows = mixFingerprint(shows, std::hash<double>{}(m_zoom));
    shows = mixFingerprint(shows, static_cast<std::uint64_t>(extraStyle));
    shows = mixFingerprint(shows, std::hash<std::wstring>{}(m_typingBuffer.ToStdWstring()));
    shows = mixFingerprint(shows, Block::getLinkGeneration());
    shows = steps.fingerprint(mixFingerprint(shows, Block::getMembershipGeneration()));
    if (m_typingPreview.copy && m_typingPreview.block == block && m_typingPreview.shows == shows) {
        return m_typingPreview.copy.get();
    }
    std::unique_ptr<Block> copy;
    if (block->getLength() >= KEPT_PAINT_MIN_CHARS && block->restyle(m_zoom, width, steps)) {
        // The block's own lines with the characters put in: only what they change is built.
        copy.reset(block->clone());
        copy->append(typedLength);
        if (!copy->layOutTyped(m_zoom, width, offset, m_typingBuffer, extraStyle)) {
            copy.reset();
        }
    }
    if (!copy) {
        StyledText text = block->createStyledText(m_zoom, width);
        if (!text.empty()) {
            steps.applyTo(text);
        }
        text.insertTyped(offset, m_typingBuffer, extraStyle);
        copy.reset(block->clone());
        copy->append(typedLength);
        copy->render(std::move(text), width);
    }
    m_typingPreview = TypingPreview{std::move(copy), block, shows};
    return m_typingPreview.copy.get();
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
