/*
 * Drives the AI prompt dialog with typed text, key strokes and clicks, and checks when it may send
 * and what it hands back. Each test sets the word limit in the shared server configuration and
 * then calls run() with an action; run() opens the dialog, performs the action while it is shown,
 * and copies the results out before destroying it. Typed text first sits in the editor's buffer,
 * so a test calls writeBuffer and then updateSendState before it looks at the button or the status
 * line. The tests around the limit cover a count at, below and above it.
 */
#include "gui/editorwindow/AIImpulsePromptDlg.h"

#include "CodeAssignmentTestSupport.h"
#include "TypingTestSupport.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/editorwindow/AISelectionActions.h"
#include "gui/styles/Colours.h"
#include "services/transport/Q7ServerConfigurationManager.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <functional>

namespace editorwintest {
namespace {

using dialogtest::WhenShown;

// The results of the last run() stay in the members, so tests can check them after the dialog is
// gone.
class AIImpulsePromptDlgTest : public TypingTest {
protected:
    AIImpulsePromptDlgTest()
    {
        makeEditor();
        source = textOf(L"I was nervous on the first day.\u2029Then it got better.");
    }
    // The manager is one shared instance, so a limit left in it would reach the tests that follow.
    ~AIImpulsePromptDlgTest() override { Q7ServerConfigurationManager::getInstance()->reset(); }

    static void setLimit(long words)
    {
        // Starts from a fresh configuration, so the word limit is the only value set here. Tests
        // call this before run(); 0 means no limit.
        Q7ServerConfiguration configuration;
        configuration.setValue(Q7ServerConfiguration::IMPULSE_MAX_USER_PROMPT_WORDS, words);
        Q7ServerConfigurationManager::getInstance()->setConfiguration(configuration);
    }

    /// Opens the dialog for the first sentence, runs `action` once it is shown, and returns the
    /// close action; the prompt is left in `prompt`.
    int run(const std::function<void(AIImpulsePromptDlg*)>& action)
    {
        // The first sentence has 31 characters, at 0 to 30, and the paragraph separator stands at
        // 31.
        AIImpulsePromptDlg* dialog = AIImpulsePromptDlg::create(frame, source, Range(0, 31));
        // Has to exist before open(), which returns only after the dialog has been closed, so the
        // action could not be started afterwards.
        WhenShown<AIImpulsePromptDlg> when([&](AIImpulsePromptDlg* shown) {
            action(shown);
            // A dialog the action left open is cancelled so that the test goes on.
            if (shown->IsShown()) {
                // Tells a dialog closed by the action from one closed here: both answer
                // wxID_CANCEL. The flag is only ever raised in run(), so a test with several runs
                // must reset it.
                stillOpen = true;
                shown->cancel();
            }
        });
        const int answer = dialog->open(wxDefaultPosition);
        EXPECT_TRUE(when.sawDialog());
        // Prompt and passage belong to the result of the dialog and have to be fetched before
        // Destroy().
        prompt = dialog->getPrompt();
        sourceText = dialog->getSourceText();
        dialog->Destroy();
        testsupport::waitForInputHandled();
        return answer;
    }

public:
    /// A real key stroke while the pointer rests over the dialog.
    void key(AIImpulsePromptDlg* dialog, int code, int modifiers = wxMOD_NONE)
    {
        const wxRect area = dialog->GetScreenRect();
        controlstest::movePointerAndWait(m_sim, area.GetPosition() +
                                                    wxPoint(area.width / 2, area.height / 2));
        m_sim.Char(code, modifiers);
        testsupport::waitForInputHandled();
    }

protected:
    std::shared_ptr<Text> source;
    std::wstring prompt;
    std::shared_ptr<Text> sourceText;
    bool stillOpen = false;
    EnglishTexts m_english;
    GlobalCatcherEventFilter m_catcher;
    wxUIActionSimulator m_sim;
};

TEST_F(AIImpulsePromptDlgTest, AnEmptyPromptCannotBeSentAndWithoutLimitTheStatusStaysEmpty)
{
    setLimit(0);
    const int answer = run([this](AIImpulsePromptDlg* dialog) {
        EXPECT_EQ(dialog->getSourceEditor()->getStartBlock() != nullptr, true);
        EXPECT_FALSE(dialog->getSendButton()->IsEnabled());
        // Both Enter keys are tried, as the keypad one has a key code of its own.
        key(dialog, WXK_RETURN);
        key(dialog, WXK_NUMPAD_ENTER);
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_TRUE(dialog->getStatusLabel()->getLabelText().empty());
        // No limit: many words go in and the status line stays empty.
        type(dialog->getPromptEditor(), L"word word word a b c d e f g h i j");
        // Moves the typed text from the buffer into the document; the send state is then worked
        // out again from it.
        dialog->getPromptEditor()->writeBuffer();
        dialog->updateSendState();
        EXPECT_TRUE(dialog->getSendButton()->IsEnabled());
        EXPECT_TRUE(dialog->getStatusLabel()->getLabelText().empty());
        // Closed by the action itself, so stillOpen stays false.
        dialog->cancel();
    });
    EXPECT_EQ(answer, wxID_CANCEL);
    EXPECT_FALSE(stillOpen);
    // The caller still gets the copied passage to read before it destroys the dialog.
    ASSERT_TRUE(sourceText);
    EXPECT_EQ(sourceText->getContent().find(L"nervous") != std::wstring::npos, true);
}

TEST_F(AIImpulsePromptDlgTest, AtTheLimitTheCountedPromptMaySendAboveItNot)
{
    setLimit(3);
    bool pictured = false;
    const int answer = run([&](AIImpulsePromptDlg* dialog) {
        Editor* editor = dialog->getPromptEditor();
        type(editor, L"one two three");
        editor->writeBuffer();
        dialog->updateSendState();
        dialog->updatePromptStatusInfo();
        // The limit is inclusive: three words of three may still be sent.
        EXPECT_TRUE(dialog->getSendButton()->IsEnabled());
        EXPECT_EQ(dialog->getStatusLabel()->getLabelText(), "3 of 3 words");
        EXPECT_EQ(dialog->getSendButton()->GetToolTipText(), "");
        if (!pictured) {
            pictured = true;
            WindowCapture::movePointerAway();
            codeassignmenttest::saveScreenshot(dialog, "ai-impulse-prompt-at-limit.png");
        }

        // A fourth word is refused: the status line says so in the failure colour.
        type(editor, L" four");
        editor->writeBuffer();
        // The refusal is checked right after writeBuffer, without a call to refresh the status, so
        // the dialog must have set the message by itself.
        EXPECT_TRUE(dialog->isInputBlocked());
        EXPECT_EQ(dialog->getStatusLabel()->getLabelText(),
                  "The word limit has been reached. The last input was not added.");
        EXPECT_EQ(dialog->getStatusLabel()->getTextColour(), FEEDBACK_FAILED_BORDER_CLR);
        EXPECT_EQ(dialog->getSendButton()->GetToolTipText(),
                  "The word limit has been reached. The last input was not added.");

        // Removing a word changes the count: the counter line comes back. (The space before
        // "four" went in; the word did not.)
        editor->writeBuffer();
        press(editor, WXK_END);
        // The text is "one two three " with 14 characters. Seven deletions take the last space,
        // "three" and the space before it, and leave "one two".
        for (int i = 0; i < 7; ++i) {
            press(editor, WXK_BACK);
        }
        editor->writeBuffer();
        // Falling below the limit has to lift the block as well as the message, or the Enter below
        // could not send.
        EXPECT_FALSE(dialog->isInputBlocked());
        EXPECT_EQ(dialog->getStatusLabel()->getLabelText(), "2 of 3 words");
        EXPECT_EQ(dialog->getStatusLabel()->getTextColour(), NULL_CODE_CLR);

        key(dialog, WXK_RETURN);
    });
    EXPECT_EQ(answer, wxID_OK);
    EXPECT_EQ(prompt, L"one two");
}

TEST_F(AIImpulsePromptDlgTest, APromptOfExactlyTheLimitIsSent)
{
    setLimit(4);
    const int answer = run([&](AIImpulsePromptDlg* dialog) {
        type(dialog->getPromptEditor(), L"she felt very welcome");
        // Nothing writes the buffer before this Enter, so the send has to take in the waiting text
        // and count it: four words against a limit of 4.
        key(dialog, WXK_RETURN);
    });
    EXPECT_EQ(answer, wxID_OK);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(prompt, L"she felt very welcome");
}

TEST_F(AIImpulsePromptDlgTest, AWordCountAboveTheLimitCannotBeSent)
{
    setLimit(2);
    const int answer = run([&](AIImpulsePromptDlg* dialog) {
        // More words than allowed can only arrive from outside the editor's typing.
        auto promptDocument = dialog->getPromptEditor()->getStartBlock()->getDocument();
        // Inserting into the document goes around the check that refuses a word while typing,
        // which makes a count of 3 against a limit of 2 possible.
        promptDocument->insertText(0, L"one two three");
        dialog->updatePromptStatusInfo();
        dialog->updateSendState();
        EXPECT_FALSE(dialog->canSend());
        EXPECT_FALSE(dialog->getSendButton()->IsEnabled());
        EXPECT_EQ(dialog->getSendButton()->GetToolTipText(),
                  "The word limit has been reached. The last input was not added.");
        EXPECT_EQ(dialog->getStatusLabel()->getTextColour(), FEEDBACK_FAILED_BORDER_CLR);
        key(dialog, WXK_RETURN);
        EXPECT_TRUE(dialog->IsShown());
    });
    EXPECT_EQ(answer, wxID_CANCEL);
    // Enter did not close the dialog, so the wxID_CANCEL above comes from the clean-up in run().
    EXPECT_TRUE(stillOpen);
}

TEST_F(AIImpulsePromptDlgTest, ShiftEnterBreaksTheLineAndTheTypingBufferIsSent)
{
    setLimit(10);
    const int answer = run([&](AIImpulsePromptDlg* dialog) {
        Editor* editor = dialog->getPromptEditor();
        // A long buffer interval: the text is still in the typing buffer at the send.
        editor->setTypingBufferInterval(60000);
        type(editor, L"first");
        // With Shift the key belongs to the editor and adds a line break, which arrives in the
        // prompt as "\n"; without it the key sends.
        press(editor, WXK_RETURN, wxMOD_SHIFT);
        type(editor, L"second");
        EXPECT_TRUE(dialog->IsShown());
        key(dialog, WXK_RETURN);
    });
    EXPECT_EQ(answer, wxID_OK);
    EXPECT_EQ(prompt, L"first\nsecond");
}

TEST_F(AIImpulsePromptDlgTest, OnlyASendClosesWithOk)
{
    struct Case {
        const char* name;
        // Gets the fixture as a pointer. key() is public for this reason: a test is a class
        // derived from the fixture and may not call a protected member through a pointer to the
        // base.
        std::function<void(AIImpulsePromptDlgTest*, AIImpulsePromptDlg*)> close;
        int expected;
    };
    const Case cases[] = {
        {"Cancel button",
         [](AIImpulsePromptDlgTest*, AIImpulsePromptDlg* d) {
             dialogtest::click(d->getCancelButton());
         },
         wxID_CANCEL},
        {"Escape", [](AIImpulsePromptDlgTest* t, AIImpulsePromptDlg* d) { t->key(d, WXK_ESCAPE); },
         wxID_CANCEL},
        {"Ctrl+W",
         [](AIImpulsePromptDlgTest* t, AIImpulsePromptDlg* d) { t->key(d, 'W', wxMOD_CONTROL); },
         wxID_CANCEL},
        {"send button",
         [](AIImpulsePromptDlgTest*, AIImpulsePromptDlg* d) {
             dialogtest::click(d->getSendButton());
         },
         wxID_OK},
    };
    setLimit(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise one case that left its dialog open would make all later cases fail too.
        stillOpen = false;
        const int answer = run([&](AIImpulsePromptDlg* dialog) {
            type(dialog->getPromptEditor(), L"my reading");
            dialog->getPromptEditor()->writeBuffer();
            // The send button has to be enabled before it is clicked. The other cases get the same
            // text, so a cancel is shown to win even when the prompt could be sent.
            dialog->updateSendState();
            c.close(this, dialog);
        });
        EXPECT_EQ(answer, c.expected);
        EXPECT_FALSE(stillOpen);
    }
}

}  // namespace
}  // namespace editorwintest
