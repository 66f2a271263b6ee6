// The editor's input policy, the input-limit state it announces and small host settings.
#include "gui/editorwindow/Editor.h"

#include "data/Document.h"
#include "data/Selection.h"
#include "gui/editor/Block.h"

// Computes the input-limit state and announces its changes to the editor's listeners. The policy
// supplies the state, either for the document as it stands or, while typed text is still buffered,
// for the document as it would be once that text is written. Each new state is compared with the
// last one stored, so an unchanged state announces nothing.
EditorInputLimitState EditorInputLimitState::make(int count, int limit)
{
    EditorInputLimitState state;
    state.count = count;
    state.limit = limit;
    state.limited = limit > 0;
    // With a limit of 100, a count of 100 is reached but not exceeded; 120 is both, and remaining
    // stays 0 instead of -20.
    state.remaining = state.limited && limit - count > 0 ? limit - count : 0;
    state.reached = state.limited && count >= limit;
    state.exceeded = state.limited && count > limit;
    return state;
}

bool EditorInputLimitState::sameAnnouncement(const EditorInputLimitState& other) const
{
    return count == other.count && limit == other.limit && limited == other.limited &&
           reached == other.reached && exceeded == other.exceeded;
}

// A null policy yields the default state, so removing a policy whose limit was reached still
// announces INPUT_LIMIT_LEFT.
void Editor::setInputPolicy(std::shared_ptr<EditorInputPolicy> policy)
{
    m_inputPolicy = std::move(policy);
    notifyInputLimitState(getInputLimitState());
}

EditorInputLimitState Editor::getInputLimitState() const
{
    if (!m_inputPolicy || m_firstBlock == nullptr) {
        return {};
    }
    if (!m_typingBuffer.IsEmpty()) {
        Block* caretBlock = getBlockWithCaret();
        if (caretBlock != nullptr && caretBlock->getDocument() &&
            caretBlock->getDocument()->allowsUserTextEditing()) {
            return m_inputPolicy
                ->constrainInsertion(caretBlock->getDocument(),
                                     getBufferedReplacementRange(caretBlock),
                                     m_typingBuffer.ToStdWstring())
                .state;
        }
    }
    return m_inputPolicy->evaluate(m_firstBlock->getDocument());
}

void Editor::notifyInputLimitState(const EditorInputLimitState& newState)
{
    const bool changed = !newState.sameAnnouncement(m_inputLimitState);
    const bool wasReached = m_inputLimitState.reached;
    // Stored before the notifications, so a listener that refreshes the state meanwhile compares
    // with the new one.
    m_inputLimitState = newState;
    if (changed) {
        notifyEditorAction(EditorAction::INPUT_LIMIT_CHANGED);
    }
    // Only a crossing counts: going from 100 to 101 at limit 100 sends just INPUT_LIMIT_CHANGED.
    if (!wasReached && newState.reached) {
        notifyEditorAction(EditorAction::INPUT_LIMIT_REACHED);
    } else if (wasReached && !newState.reached) {
        notifyEditorAction(EditorAction::INPUT_LIMIT_LEFT);
    }
}

void Editor::refreshInputLimitState()
{
    if (m_inputPolicy) {
        notifyInputLimitState(getInputLimitState());
    }
}

// The first selection in the block's document is what the buffered text would replace; without
// one, it is an empty range at the caret.
Range Editor::getBufferedReplacementRange(Block* block) const
{
    if (block == nullptr) {
        return Range(0, 0);
    }
    for (const auto& selection : m_selections) {
        if (selection && selection->getDocument() == block->getDocument()) {
            return selection->getRange();
        }
    }
    return Range(block->getCaretPos(), 0);
}

void Editor::setPlaceholder(const wxString& text)
{
    m_placeholder = text;
    Refresh(true);
}
