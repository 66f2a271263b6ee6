// AI impulses and AI dialogs from the selection panel, the memo button and the code-assignment
// pop-up's changes.
#include "AIReadyTestSupport.h"
#include "TypingTestSupport.h"
#include "commands/PassageCommand.h"
#include "data/AIComment.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Memo.h"
#include "data/Selection.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7Button.h"
#include "gui/editorwindow/EditorAIServices.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "gui/popups/Q7MenuPopup.h"
#include "services/ai/AIQueryClient.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/StatusManager.h"

#include <wx/uiaction.h>

#include <gtest/gtest.h>

namespace editorwintest {
namespace {

/// Stands for the prompt dialog: answers with a prompt and the text as the source.
class AnsweringPrompt : public AIImpulsePromptAsker {
public:
    // Hands back whatever closeCode and prompt hold at the moment of the call, so a test can
    // change them between two menu clicks on the same fixture.
    AIImpulsePromptAnswer ask(wxWindow* /*parent*/, const std::shared_ptr<Document>& document,
                              const Range& range) override
    {
        // Counting the calls separates a prompt that was opened and cancelled (1) from one that
        // never opened (0).
        ++asked;
        askedRange = range;
        return {closeCode, prompt, std::dynamic_pointer_cast<Text>(document)};
    }
    int closeCode = AI_PROMPT_OK;
    std::wstring prompt = L"What stands out?";
    int asked = 0;
    Range askedRange;
};

/// Stands for the AI dialog manager.
class RecordingDialogs : public AIDialogCreator {
public:
    void newDialog(const std::wstring& name, const std::shared_ptr<Text>& text,
                   const Range& range) override
    {
        names.push_back(name);
        // The parameters hide the fields of the same name, hence this->. Names grow with each
        // call, while text and range keep just the latest one.
        this->text = text;
        this->range = range;
    }
    std::vector<std::wstring> names;
    std::shared_ptr<Text> text;
    Range range;
};

// Replaces the prompt dialog and the dialog manager for the length of one test and records the AI
// queries, so that a test drives the real panel with the mouse and then reads what was asked, sent
// or created.
class EditorAIActionsTest : public TypingTest {
protected:
    EditorAIActionsTest()
    {
        // Members with initialisers are built before this body runs, so prompt and dialogs already
        // exist when they are handed over.
        AIQueryClient::getInstance()->recordRequests(true);
        EditorAIServices::setPromptAsker(prompt);
        EditorAIServices::setDialogCreator(dialogs);
    }
    ~EditorAIActionsTest() override
    {
        // The setters are static, so without this reset the fakes would stay registered for later
        // tests in the same process.
        EditorAIServices::setPromptAsker(nullptr);
        EditorAIServices::setDialogCreator(nullptr);
        AIQueryClient::getInstance()->recordRequests(false);
    }

    // Opens the text with memo creation switched on and makes `range` its one selection. The
    // repaint is waited for because chooseAIEntry expects the option panel to be on the screen
    // already.
    Editor* selectIn(const std::shared_ptr<Text>& text, const Range& range, int style = 0)
    {
        Editor* editor = open(text, 0, style | Editor::STYLE_CREATE_MEMOS);
        editor->addSelection(text, range);
        editor->selectCurrentSelection();
        editorwintest::repaintAndWait(editor);
        return editor;
    }

    void clickOn(wxWindow* window) { clickInMiddleOf(m_sim, window); }

    /// Opens the AI menu with the mouse and clicks the entry.
    void chooseAIEntry(Editor* editor, int id)
    {
        SelectionOptionPanel* panel = editor->getSelectionOptionPanel();
        // A failing ASSERT returns from this helper alone; the calling test runs on to its own
        // checks.
        ASSERT_TRUE(panel->IsShown());
        clickOn(panel->getAiButton());
        ASSERT_TRUE(panel->getAiMenu()->isOpen());
        clickMenuRow(m_sim, panel->getAiMenu(), id);
        EXPECT_FALSE(panel->getAiMenu()->isOpen());
    }

    // Collects the AI comments on the whole text. The cast drops comments of other kinds, so an
    // ordinary memo does not disturb the counts.
    static std::vector<std::shared_ptr<AIComment>> aiComments(const std::shared_ptr<Text>& text)
    {
        std::vector<std::shared_ptr<AIComment>> out;
        for (const auto& comment :
             PassageRegistry::getComments(text, Range(0, text->getContentLength()))) {
            if (auto ai = std::dynamic_pointer_cast<AIComment>(comment)) {
                out.push_back(ai);
            }
        }
        return out;
    }

    // Shared with EditorAIServices: what a test changes here is what the editor's next prompt
    // answers.
    std::shared_ptr<AnsweringPrompt> prompt = std::make_shared<AnsweringPrompt>();
    std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
    GlobalCatcherEventFilter m_filter;
    wxUIActionSimulator m_sim;

private:
    AIReady m_aiReady;
    EnglishTexts m_english;
};

// Follows one impulse all the way: menu click, prompt, comment on the passage, query, memo, and
// finally caret and focus.
TEST_F(EditorAIActionsTest, AnImpulseCreatesTheCommentAndShowsItsMemoUnderThePassage)
{
    auto text = textOf(L"Anna grew up in the village.\u2029The school was far away.");
    // The first paragraph fills positions 0 to 27 and its separator is 28, so the second starts at
    // 29. Range takes a start and a length: 10 covers 29 to 38.
    Editor* editor = selectIn(text, Range(29, 10));  // "The school" with a blank trimmed away
    chooseAIEntry(editor, SelectionOptionPanel::AI_IMPULSE_ITEM_ID);

    EXPECT_EQ(prompt->asked, 1);
    EXPECT_EQ(prompt->askedRange, Range(29, 10));
    const auto comments = aiComments(text);
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_EQ(comments.size(), 1U);
    EXPECT_EQ(comments.front()->getRange(), Range(29, 10));
    const auto& sent = AIQueryClient::getInstance()->getSentConversations();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent.front().type, LLMType::IMPULSE_SHORT);
    EXPECT_EQ(sent.front().category, LLMCategory::ONE_LLM_SERENDIPITY);
    const auto& turns = sent.front().conversation.getContributions();
    ASSERT_FALSE(turns.empty());
    EXPECT_EQ(turns.back().originType, OriginType::USER);
    // The user's turn comes last and is the prompt closed by a paragraph separator.
    EXPECT_EQ(turns.back().content, L"What stands out?\u2029");
    // rfind with start 0 can match at index 0 alone, which makes it a "starts with" test. The
    // passage lies in the second paragraph, hence [2].
    EXPECT_EQ(turns.front().content.rfind(L"[2] ", 0),
              0U);  // numbered from the passage's paragraph

    // The query holds its target weakly. The result is null if the impulse is gone or the target
    // has another type, and the ASSERT below stops the test before it is used.
    auto impulse = std::dynamic_pointer_cast<AIImpuls>(sent.front().target.lock());
    ASSERT_TRUE(impulse);
    EXPECT_TRUE(comments.front()->hasMemo(impulse));
    EXPECT_EQ(impulse->getContent().rfind(L"You: What stands out?", 0), 0U);

    // Shown under the passage with the caret at its start and the keyboard in the editor.
    Block* caretBlock = editor->getBlockWithCaret();
    ASSERT_NE(caretBlock, nullptr);
    EXPECT_EQ(caretBlock->getDocument(), impulse);
    EXPECT_EQ(caretBlock->getCaretPos(), 0);
    EXPECT_EQ(wxWindow::FindFocus(), editor);
    EXPECT_FALSE(editor->hasSelections());
    EXPECT_FALSE(editor->getSelectionOptionPanel()->IsShown());
}

TEST_F(EditorAIActionsTest, AnEmptyPromptWritesNoHeaderAndAResultListShowsTheImpulseBlock)
{
    // A result list (search, summary and selective views) shows the new impulse as a memo block
    // of its own; the query is sent all the same.
    auto text = textOf(L"Anna grew up in the village.\u2029The school was far away.");
    // closeCode stays AI_PROMPT_OK, so an empty prompt counts as an answer and not as a cancel.
    prompt->prompt.clear();
    Editor* editor = selectIn(text, Range(0, 4), Editor::STYLE_RESULT_LIST);
    chooseAIEntry(editor, SelectionOptionPanel::AI_IMPULSE_ITEM_ID);

    const auto comments = aiComments(text);
    ASSERT_EQ(comments.size(), 1U);
    const auto& sent = AIQueryClient::getInstance()->getSentConversations();
    ASSERT_EQ(sent.size(), 1U);
    // With nothing typed, the separator is all that remains of the user's turn.
    EXPECT_EQ(sent.front().conversation.getContributions().back().content, L"\u2029");
    auto impulse = std::dynamic_pointer_cast<AIImpuls>(sent.front().target.lock());
    ASSERT_TRUE(impulse);
    EXPECT_EQ(impulse->getContent().find(L"You: "), std::wstring::npos);

    Block* impulseBlock = Block::findFirstBlockForDoc(editor->getFirstBlock(), impulse.get());
    ASSERT_NE(impulseBlock, nullptr);
    // The impulse block must directly follow a block of the text, not merely exist somewhere in
    // the list.
    EXPECT_EQ(impulseBlock->getPrevBlock()->getDocument(), text);
    EXPECT_EQ(editor->getBlockWithCaret(), impulseBlock);
    EXPECT_EQ(impulseBlock->getCaretPos(), impulseBlock->getStart());
    EXPECT_EQ(wxWindow::FindFocus(), editor);
}

TEST_F(EditorAIActionsTest, ACancelledPromptOrAnAICommentInTheSelectionCreatesNothing)
{
    auto text = textOf(L"first part second part");
    prompt->closeCode = AI_PROMPT_CANCEL;
    Editor* editor = selectIn(text, Range(0, 10));
    chooseAIEntry(editor, SelectionOptionPanel::AI_IMPULSE_ITEM_ID);
    EXPECT_EQ(prompt->asked, 1);
    EXPECT_TRUE(aiComments(text).empty());
    // Cancelling keeps the selection, unlike a finished impulse, which clears it.
    EXPECT_TRUE(editor->hasSelections());

    // With an AI comment in the selection the impulse is disabled: its event does nothing.
    ASSERT_TRUE(PassageCommand::executeNewAIComment(text, Range(11, 6)));
    // Were the prompt asked now, it would answer OK and a second comment would appear; the counts
    // below would show it.
    prompt->closeCode = AI_PROMPT_OK;
    editor->clearSelections();
    // All 22 characters, so the selection includes "second" (11 to 16), which carries the AI
    // comment.
    editor->addSelection(text, Range(0, 22));
    editor->selectCurrentSelection();
    editorwintest::repaintAndWait(editor);
    EXPECT_FALSE(editor->getSelectionOptionPanel()->getAiMenuState().impulseEnabled);
    // The event goes straight to the panel, past the menu, to prove that the handler itself
    // refuses. ProcessEvent returns after the handlers ran, so no wait is needed.
    wxCommandEvent chosen(wxEVT_BUTTON, SelectionOptionPanel::AI_IMPULSE_ITEM_ID);
    editor->getSelectionOptionPanel()->GetEventHandler()->ProcessEvent(chosen);
    // Still the one call from the cancelled prompt above.
    EXPECT_EQ(prompt->asked, 1);
    EXPECT_EQ(aiComments(text).size(), 1U);
}

TEST_F(EditorAIActionsTest, ADialogIsMadeThroughTheManagerAndTheSelectionGoes)
{
    auto text = textOf(L"Anna grew up in the village.");
    // Positions 5 to 11: "grew up".
    Editor* editor = selectIn(text, Range(5, 7));
    chooseAIEntry(editor, SelectionOptionPanel::AI_DIALOG_ITEM_ID);
    ASSERT_EQ(dialogs->names.size(), 1U);
    EXPECT_EQ(dialogs->names.front(), text->getReferenceString(Range(5, 7)));
    EXPECT_EQ(dialogs->text, text);
    EXPECT_EQ(dialogs->range, Range(5, 7));
    EXPECT_FALSE(editor->hasSelections());
    // The dialog entry goes to the dialog creator without passing through the impulse prompt.
    EXPECT_EQ(prompt->asked, 0);
}

TEST_F(EditorAIActionsTest, TheMemoButtonWithTwoSelectionsMakesOneCommentAndHidesThePanel)
{
    auto text = textOf(L"one two three four");
    Editor* editor = open(text, 0, Editor::STYLE_CREATE_MEMOS);
    // "one" (0 to 2) and "three" (8 to 12), with "two" left unselected between them.
    editor->addSelection(text, Range(0, 3));
    editor->addSelection(text, Range(8, 5));
    editor->selectCurrentSelection();
    editorwintest::repaintAndWait(editor);
    SelectionOptionPanel* panel = editor->getSelectionOptionPanel();
    ASSERT_TRUE(panel->getMemoButton()->IsShown());
    // Listens before the play range is set, so that setting it is the first of the two events
    // counted below.
    ActionSpy spy(editor, {EditorAction::PLAY_RANGE});
    editor->requestPlayRange(DocRange(text, Range(0, 3)));
    clickOn(panel->getMemoButton());
    EXPECT_EQ(PassageRegistry::getComments(text, Range(0, text->getContentLength())).size(), 1U);
    EXPECT_FALSE(editor->hasSelections());
    EXPECT_FALSE(panel->IsShown());

    // The play range went with the selections, announced once; resetting a null one is silent.
    EXPECT_EQ(editor->getPlayRange().getRange(), Range::NULL_RANGE);
    EXPECT_EQ(spy[EditorAction::PLAY_RANGE], 2);
    editor->resetPlayRange();
    EXPECT_EQ(spy[EditorAction::PLAY_RANGE], 2);
}

}  // namespace
}  // namespace editorwintest
