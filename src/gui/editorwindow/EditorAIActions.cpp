// AI impulses and AI dialogs started from the handled passage, the memo button, the new impulse
// shown under its passage and the code-assignment pop-up's changes.
#include "gui/editorwindow/Editor.h"

#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/StylingCommand.h"
#include "data/AIComment.h"
#include "data/Coding.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/DocumentUtils.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Text.h"
#include "gui/draw/CursorManager.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/AISelectionActions.h"
#include "gui/editorwindow/CodeAssignmentDlg.h"
#include "gui/editorwindow/EditorAIServices.h"
#include "gui/editorwindow/EditorInternals.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "gui/editorwindow/VisibleComments.h"
#include "gui/styles/BaseSizes.h"
#include "services/ai/AIQueryClient.h"
#include "utils/Definitions.h"

#include <wx/toplevel.h>

namespace {

// Holds the one slot that setPromptAsker and getPromptAsker share. It is a function-local static,
// so it is built on first use and does not depend on the initialization order of other files. It
// starts out null, and startAIImpulse then ends without asking.
std::shared_ptr<AIImpulsePromptAsker>& installedPromptAsker()
{
    static std::shared_ptr<AIImpulsePromptAsker> asker;
    return asker;
}

// Same pattern for the dialog creator. While it is null, startAIDialog opens no dialog but still
// clears the selection.
std::shared_ptr<AIDialogCreator>& installedDialogCreator()
{
    static std::shared_ptr<AIDialogCreator> creator;
    return creator;
}

}  // namespace

void EditorAIServices::setPromptAsker(std::shared_ptr<AIImpulsePromptAsker> asker)
{
    installedPromptAsker() = std::move(asker);
}

std::shared_ptr<AIImpulsePromptAsker> EditorAIServices::getPromptAsker()
{
    return installedPromptAsker();
}

void EditorAIServices::setDialogCreator(std::shared_ptr<AIDialogCreator> creator)
{
    installedDialogCreator() = std::move(creator);
}

std::shared_ptr<AIDialogCreator> EditorAIServices::getDialogCreator()
{
    return installedDialogCreator();
}

// ---- AI menu ----

std::optional<DocRange> Editor::trimmedHandledPassage() const
{
    const std::shared_ptr<Passage> passage = m_passageHandler->getPassage();
    if (!passage || !passage->getDocument()) {
        return std::nullopt;
    }
    // The range comes from the passage handler, not from the passage itself; the passage supplies
    // only the document.
    DocRange range(passage->getDocument(), m_passageHandler->getRange());
    // Trimming can leave nothing, so a returned range may still be empty. Callers have to test
    // isEmpty() as well as the optional.
    range.trim();
    return range;
}

void Editor::onAIMenuButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == SelectionOptionPanel::AI_DIALOG_ITEM_ID) {
        startAIDialog();
    } else if (id == SelectionOptionPanel::AI_IMPULSE_ITEM_ID) {
        startAIImpulse();
    }
}

// Starts a dialog about the handled passage. An empty range or a document that is not a Text
// creates no dialog, yet once the action counts as possible the selection and play range are reset
// in every case.
void Editor::startAIDialog()
{
    const std::optional<DocRange> range = trimmedHandledPassage();
    if (!range) {
        return;
    }
    if (!AISelectionActions::evaluate(*this, *range, AISelectionAction::DIALOG).isPossible()) {
        return;
    }
    if (auto text = std::dynamic_pointer_cast<Text>(range->getDocument());
        text && !range->isEmpty()) {
        if (const std::shared_ptr<AIDialogCreator> creator = EditorAIServices::getDialogCreator()) {
            creator->newDialog(text->getReferenceString(range->getRange()), text,
                               range->getRange());
        }
    }
    clearSelections();
    resetPlayRange();
    Refresh(true);
}

void Editor::startAIImpulse()
{
    // Held by value, so the range outlives the prompt and stays usable until the selections are
    // cleared at the end.
    const std::optional<DocRange> range = trimmedHandledPassage();
    if (!range || range->isEmpty()) {
        return;
    }
    if (!AISelectionActions::evaluate(*this, *range, AISelectionAction::IMPULSE).isPossible()) {
        return;
    }
    const std::shared_ptr<AIImpulsePromptAsker> asker = EditorAIServices::getPromptAsker();
    if (!asker) {
        return;
    }
    // The impulse is created only when the close code is AI_PROMPT_OK. On any other code the
    // method returns with selection, play range and option panel untouched.
    const AIImpulsePromptAnswer answer =
        asker->ask(wxGetTopLevelParent(this), range->getDocument(), range->getRange());
    const Conversation conversation = buildImpulseSourceConversation(answer.sourceText, *range);
    if (answer.closeCode != AI_PROMPT_OK) {
        return;
    }
    createAIComment(*range, answer.prompt, conversation);
    clearSelections();
    resetPlayRange();
    m_selectionOptionPanel->Hide();
    Refresh(true);
}

// Collects the source text that goes along with the prompt. Without a source or a document the
// result is an empty conversation, and the query then carries the user's prompt alone.
Conversation Editor::buildImpulseSourceConversation(const std::shared_ptr<Text>& source,
                                                    const DocRange& range)
{
    Conversation conversation;
    if (!source || !range.getDocument()) {
        return conversation;
    }
    // Only the start of the range picks the paragraph, however far the passage extends. The value
    // is handed on plus one, so a result of 4 is passed as 5.
    const int paragraph = range.getDocument()->getNonemptyParagraphByPosition(range.getStart());
    conversation.addText(source, &Conversation::interviewOriginSelector,
                         &Conversation::personNameRangeModifier, paragraph + 1, true);
    return conversation;
}

void Editor::createAIComment(const DocRange& range, const std::wstring& prompt,
                             const Conversation& conversation)
{
    // Checked again although startAIImpulse has already done so, because the prompt was open in
    // between and this method can also be called on its own.
    if (!AISelectionActions::evaluate(*this, range, AISelectionAction::IMPULSE).isPossible()) {
        return;
    }
    const auto comment = std::dynamic_pointer_cast<AIComment>(
        PassageCommand::executeNewAIComment(range.getDocument(), range.getRange()));
    if (!comment) {
        return;
    }
    CursorManager* cursors = CursorManager::getInstance();
    // From here on each way out must call reset, or the busy cursor stays. Keep this in mind when
    // adding another early return.
    cursors->busy(this, this);
    // The new impulse is fetched as the most recent document, so nothing may register another one
    // after executeNewAIComment. The hasMemo test makes sure that it really belongs to this
    // comment before text is written into it.
    const auto impulse = std::dynamic_pointer_cast<AIImpuls>(DocumentRegistry::getRecent());
    if (!impulse || !comment->hasMemo(impulse)) {
        cursors->reset(this);
        return;
    }
    const wxString you = languageString("YOU");
    if (!prompt.empty()) {
        const std::wstring header = you.ToStdWstring() + L": ";
        // Read before inserting, because the styling needs the header's start. If the label is
        // "You" and the impulse is empty, the header "You: " has 5 characters, the style gets
        // Range(0, 5) and the prompt follows at 5.
        const int headerStart = impulse->getContentLength();
        DocumentCommand::createInsertPlainTextCommand(impulse, headerStart, header, {})
            ->fireAndForget();
        StylingCommand::createInsertCommand(
            impulse, Range(headerStart, static_cast<int>(header.size())), static_cast<Style>(1))
            ->fireAndForget();
        // The content length is read anew for each insertion, since the previous command has made
        // the text longer.
        DocumentCommand::createInsertTextCommand(impulse, impulse->getContentLength(), prompt,
                                                 DocumentUtils::getParagraphSeparators(prompt))
            ->fireAndForget();
        DocumentCommand::createInsertPlainLineBreakCommand(impulse, impulse->getContentLength())
            ->fireAndForget();
    }
    Conversation query = conversation;
    // Added to a copy, as the conversation passed in is const. This also happens with an empty
    // prompt, which leaves no text in the impulse but is still sent as a lone PAR_SIGN.
    query.addContribution(Contribution{OriginType::USER, you.ToStdWstring(), prompt + PAR_SIGN});
    AIQueryClient::getInstance()->sendQuery(impulse, query, LLMType::IMPULSE_SHORT,
                                            LLMCategory::ONE_LLM_SERENDIPITY);
    showCreatedImpuls(comment, impulse);
    cursors->reset(this);
}

void Editor::showCreatedImpuls(const std::shared_ptr<AIComment>& comment,
                               const std::shared_ptr<AIImpuls>& impulse)
{
    if (!comment || !impulse) {
        return;
    }
    Block* first = Block::findFirstBlockForDoc(m_firstBlock, comment->getDocument().get());
    int end = comment->getEnd();
    // The comment's document may have no block in this editor, or none that fits the comment's
    // end. The impulse exists all the same; it just gets no block here and the view only scrolls
    // to the caret.
    if (first == nullptr || VisibleComments::getSplitBlock(end, first) == nullptr) {
        scrollToCaret();
        return;
    }
    rememberLocallyCreatedMemo(impulse);
    // A result list gets a single block for the impulse inserted, while other editors build the
    // memo blocks of the comment.
    if ((m_editorStyle & STYLE_RESULT_LIST) != 0) {
        insertLocallyCreatedMemoBlock(impulse, false);
    } else {
        buildMemoBlocksFor(comment.get(), first);
    }
    renderAll(true, "");
    // Searched from m_firstBlock only now, because the impulse's block does not exist until the
    // step above has created it.
    if (Block* block = Block::findFirstBlockForDoc(m_firstBlock, impulse.get()); block != nullptr) {
        clearCaretMarks();
        block->setCaret(block->getStart(), false);
        writeBuffer();
        m_goalCaretRect = NULL_RECT;
        m_commentsDirty = true;
        SetFocus();
    }
    scrollToCaret();
}

// ---- Memo button and code-assignment pop-up ----

void Editor::onMemoButton(wxCommandEvent& /*event*/)
{
    // The comment is created first; clearing the selections and hiding the panel come afterwards,
    // as in startAIImpulse.
    createComment();
    clearSelections();
    resetPlayRange();
    m_selectionOptionPanel->Hide();
    Refresh(true);
}

// Handles a deleted coding and a chosen entry independently, so one call may do both, the deletion
// first.
SlotResult Editor::onCodeAssignmentChanged(CodeAssignmentDlgActionSlotData)
{
    m_commentsDirty = true;
    // Only a coding whose start lies in a block of this editor is reselected; otherwise selection
    // and caret stay as they are.
    if (Passage* deleted = m_codeAssignmentDlg->getLastDeletedCoding();
        deleted != nullptr && deleted->getDocument() &&
        Block::getBlockOnPos(deleted->getStart(), deleted->getDocument().get(), m_firstBlock) !=
            nullptr) {
        // The text of the deleted entry stays selected so that it can be coded again at once.
        addSelection(deleted->getDocument(), deleted->getRange());
        selectCurrentSelection();
        setCaretPosition(deleted->getEnd(), deleted->getDocument().get(), false);
        scrollForwardToCaret(m_firstBlock, deleted->getEnd(), deleted->getDocument().get(),
                             CARET_SCROLL, 0);
    }
    if (Passage* chosen = m_codeAssignmentDlg->getSelection()) {
        // Determined before the pop-up closes, so that the raw pointer from the dialog is not used
        // after close().
        const bool comment = dynamic_cast<Comment*>(chosen) != nullptr;
        // The dialog returns a raw pointer while the handler needs shared ownership, which the
        // registry provides. If the registry has no entry, the handler keeps its former passage,
        // but the pop-up still closes and the notification is still sent.
        if (const std::shared_ptr<Passage> shared = PassageRegistry::getPassage(chosen)) {
            m_passageHandler->setPassage(shared);
        }
        m_codeAssignmentDlg->close();
        if (!comment) {
            m_selectionOptionPanel->update();
        }
        notifyCodingSelected();
    }
    Refresh(true);
    return SlotResult::NEXT_SLOT;
}
