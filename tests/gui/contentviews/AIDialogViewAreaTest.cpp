// The AI dialog view on a shown frame: its pages following the selection, the features and the
// login, the prompt's word limit, sending with driven client events, the send guard, status
// changes from a worker, and the status lines taken out of a shown conversation.
#include "gui/contentviews/AIDialogViewArea.h"

#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "data/AIDialog.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/DocumentRegistryObserver.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filters/AIDialogFilter.h"
#include "services/ai/AIDialogClient.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/StatusManager.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"

#include "features/FeatureSwitch.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "support/EventWaits.h"
#include "support/PointerTarget.h"
#include "support/TempDir.h"
#include "utils/MainLoopRunner.h"

#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using controlstest::waitFor;
using featurestest::FeatureSwitch;
using Page = AIDialogViewAreaPages;

class AIDialogViewAreaTest : public controlstest::ShownFrameTest {
protected:
    AIDialogViewAreaTest()
    {
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        StatusManager::getInstance()->reset();
        Q7ServerConfigurationManager::getInstance()->reset();
        AIDialogClient::getInstance()->reset();
        AIDialogClient::getInstance()->recordRequests(true);
        Q7XClient::getInstance()->setLoggedIn(true);
        CommandRegistry::createCommandStack(project);
        CommandRegistry::setDefaultStackFor(project);
        Project::setActiveProject(project);
        dialog = AIDialogRegistry::create(L"About moving", project, -1, false);
        dialog->getOriginal()->insertText(0, L"I moved to the city for my studies.");
        dialog->getDialogText()->insertText(0, L"Why did she move?");
        frame->SetSize(wxSize(1000, 800));
        view = AIDialogViewArea::create(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        show();
        view->setActive(true);
        view->doSetActive(true);
    }
    ~AIDialogViewAreaTest() override
    {
        view->reset();
        Q7XClient::getInstance()->setLoggedIn(false);
        AIDialogClient::getInstance()->recordRequests(false);
        AIDialogClient::getInstance()->reset();
        StatusManager::getInstance()->reset();
        Q7ServerConfigurationManager::getInstance()->reset();
        AIDialogRegistry::clear(project);
        Project::setActiveProject(nullptr);
        CommandRegistry::unsetDefaultStack();
        ProjectRegistry::remove(project);
    }

    void select(const std::shared_ptr<AIDialog>& shown)
    {
        view->getFilter()->setAIDialogFilterData(
            {shown ? FilterData::AIDialogs{shown} : FilterData::AIDialogs{}});
        testsupport::waitForInputHandled();
    }
    /// Clicks the middle of `window` and waits until the click's effect, `arrived`, holds. A
    /// button just shown takes its place when the toolkit has laid it out, and on a busy machine
    /// the click reaches the button after any fixed wait: the press goes out once the pointer is
    /// over the button as the toolkit places it.
    void clickOn(wxWindow* window, const std::function<bool()>& arrived)
    {
        wxPoint target;
        const bool over = waitFor([&] {
            const wxRect rect = window->GetScreenRect();
            const wxPoint centre(rect.GetLeft() + rect.GetWidth() / 2,
                                 rect.GetTop() + rect.GetHeight() / 2);
            if (centre != target) {
                target = centre;
                simulator.MouseMove(centre);
                return false;
            }
            return testsupport::isUnderPointer(window);
        });
        ASSERT_TRUE(over) << "the pointer never came over the button";
        simulator.MouseClick();
        EXPECT_TRUE(waitFor(arrived)) << "the click had no effect";
        wxTheApp->ProcessPendingEvents();
    }
    /// Types into the prompt and waits until the prompt holds the text: the editor commits a
    /// burst of typing on its buffer's timer, and a later commit would reach observers that
    /// the test installs after typing.
    void typeIntoPrompt(const char* typed)
    {
        ASSERT_TRUE(focus(view->getPromptEditor()));
        simulator.Text(typed);
        const std::wstring expected = wxString(typed).ToStdWstring();
        ASSERT_TRUE(waitFor([&] { return dialog->getUserPrompt()->getContent() == expected; }))
            << "the prompt holds \"" << dialog->getUserPrompt()->getContent() << "\"";
        wxTheApp->ProcessPendingEvents();
    }
    static wxString textOf(const char* key) { return languagePrefs->GetPref(key); }
    static wxString toolTipOf(wxWindow* window)
    {
        return window->GetToolTip() != nullptr ? window->GetToolTip()->GetTip() : wxString();
    }
    void setWordLimit(long words)
    {
        Q7ServerConfiguration configuration;
        configuration.setValue(Q7ServerConfiguration::DIALOG_MAX_USER_PROMPT_WORDS, words);
        Q7ServerConfigurationManager::getInstance()->setConfiguration(configuration);
        testsupport::waitForInputHandled();
    }

    FeatureSwitch m_create{FeatureId::AI_DIALOG_CREATE, true};
    FeatureSwitch m_read{FeatureId::AI_DIALOG_READ, true};
    TempDir m_settings;
    std::shared_ptr<Project> project = ProjectRegistry::create();
    std::shared_ptr<AIDialog> dialog;
    AIDialogViewArea* view = nullptr;
};

}  // namespace

TEST_F(AIDialogViewAreaTest, PagesFollowSelectionFeaturesAndLogin)
{
    EXPECT_EQ(view->getCurrentPage(), Page::INFO);
    Q7XClient::getInstance()->setLoggedIn(false);
    EXPECT_EQ(view->getCurrentPage(), Page::INFO_LOGIN_REQUIRED);
    EXPECT_TRUE(view->getInfoLoginButton()->IsShown());
    EXPECT_EQ(view->getFirstToFocus(), view->getInfoLoginButton());
    Q7XClient::getInstance()->setLoggedIn(true);
    EXPECT_EQ(view->getCurrentPage(), Page::INFO);

    select(dialog);
    EXPECT_EQ(view->getCurrentPage(), Page::DIALOG);
    EXPECT_EQ(view->getCurrentPromptPage(), AIDialogPromptPages::INPUT);
    EXPECT_EQ(view->getFirstToFocus(), view->getPromptEditor());
    EXPECT_EQ(view->getForcedFocus(), view->getPromptEditor());

    // Reading only: the read-only page, focus to the conversation.
    {
        FeatureSwitch createOff(FeatureId::AI_DIALOG_CREATE, false);
        EXPECT_EQ(view->getCurrentPage(), Page::DIALOG_RO);
        EXPECT_EQ(view->getFirstToFocus(), view->getChatEditor());
        EXPECT_EQ(view->getForcedFocus(), nullptr);
        // Neither feature: the page stays.
        FeatureSwitch readOff(FeatureId::AI_DIALOG_READ, false);
        EXPECT_EQ(view->getCurrentPage(), Page::DIALOG_RO);
    }
    EXPECT_EQ(view->getCurrentPage(), Page::DIALOG);

    // Logged out with a dialog: the prompt asks for the login and both buttons go.
    Q7XClient::getInstance()->setLoggedIn(false);
    EXPECT_EQ(view->getCurrentPromptPage(), AIDialogPromptPages::LOGIN_REQUIRED);
    EXPECT_FALSE(view->getSendButton()->IsShown());
    EXPECT_FALSE(view->getCancelButton()->IsShown());
    EXPECT_FALSE(view->getStatusLabel()->IsShown());

    // Emptied while logged out; the login rows need the creation feature.
    select(nullptr);
    EXPECT_EQ(view->getCurrentPage(), Page::INFO_LOGIN_REQUIRED);
    {
        FeatureSwitch createOff(FeatureId::AI_DIALOG_CREATE, false);
        EXPECT_FALSE(view->getInfoLoginButton()->IsShownOnScreen());
        EXPECT_EQ(view->getFirstToFocus(), view);
    }
    EXPECT_TRUE(view->getExportData().name.empty());
}

TEST_F(AIDialogViewAreaTest, TheWordLimitDecidesWhetherThePromptMayBeSent)
{
    setWordLimit(3);
    select(dialog);
    // Empty: shown but disabled.
    EXPECT_TRUE(view->getSendButton()->IsShown());
    EXPECT_FALSE(view->getSendButton()->IsEnabled());

    typeIntoPrompt("one two three");
    EXPECT_TRUE(view->getSendButton()->IsEnabled()) << "exactly the limit may be sent";
    EXPECT_TRUE(view->getStatusLabel()->IsShown());
    EXPECT_EQ(view->getStatusLabel()->getLabelText(),
              wxString::Format(textOf("AI_DIALOG_PROMPT_WORD_LIMIT_COUNTER"), 3, 3));

    // The server lowers the limit below the prompt.
    setWordLimit(2);
    EXPECT_FALSE(view->getSendButton()->IsEnabled());
    EXPECT_EQ(toolTipOf(view->getSendButton()), textOf("AI_DIALOG_PROMPT_WORD_LIMIT_BLOCKED"));
    EXPECT_EQ(view->getStatusLabel()->getLabelText(),
              wxString::Format(textOf("AI_DIALOG_PROMPT_WORD_LIMIT_COUNTER"), 3, 2));
    // Enter does not send either.
    simulator.Char(WXK_RETURN);
    testsupport::waitForInputHandled();
    EXPECT_TRUE(AIDialogClient::getInstance()->getStartedSequences().empty());
}

TEST_F(AIDialogViewAreaTest, UndoAndRedoInThePromptCountTheWordsAgain)
{
    setWordLimit(600);
    select(dialog);
    typeIntoPrompt("one two three");
    const wxString three = wxString::Format(textOf("AI_DIALOG_PROMPT_WORD_LIMIT_COUNTER"), 3, 600);
    const wxString none = wxString::Format(textOf("AI_DIALOG_PROMPT_WORD_LIMIT_COUNTER"), 0, 600);
    ASSERT_EQ(view->getStatusLabel()->getLabelText(), three);
    ASSERT_TRUE(view->getSendButton()->IsEnabled());

    // What Ctrl+Z and Ctrl+Y do with the prompt's own history.
    const auto promptProject = dialog->getUserPrompt()->getProject();
    ASSERT_TRUE(CommandRegistry::canUndo(promptProject));
    while (CommandRegistry::canUndo(promptProject)) {
        CommandRegistry::undo(promptProject);
    }
    testsupport::waitForInputHandled();
    ASSERT_EQ(dialog->getUserPrompt()->getContent(), L"");
    EXPECT_EQ(view->getStatusLabel()->getLabelText(), none);
    EXPECT_FALSE(view->getSendButton()->IsEnabled());

    while (CommandRegistry::canRedo(promptProject)) {
        CommandRegistry::redo(promptProject);
    }
    testsupport::waitForInputHandled();
    ASSERT_EQ(dialog->getUserPrompt()->getContent(), L"one two three");
    EXPECT_EQ(view->getStatusLabel()->getLabelText(), three);
    EXPECT_TRUE(view->getSendButton()->IsEnabled());
}

TEST_F(AIDialogViewAreaTest, SendingEmptiesThePromptAndTheSequenceHidesTheButton)
{
    select(dialog);
    typeIntoPrompt("why the city");
    ASSERT_TRUE(view->getSendButton()->IsEnabled());
    const auto stack = CommandRegistry::findCommandStack(project);
    const auto& started = AIDialogClient::getInstance()->getStartedSequences();
    clickOn(view->getSendButton(), [&] { return !started.empty(); });
    ASSERT_EQ(started.size(), 1U);
    EXPECT_EQ(started.front().prompt, L"why the city");
    EXPECT_EQ(started.front().dialog.lock(), dialog);
    // Without an AI service the client aborts at once and undoes the view's emptying.
    EXPECT_EQ(dialog->getUserPrompt()->getContent(), L"why the city");
    wxTheApp->ProcessPendingEvents();
    CommandRegistry::redo(dialog->getUserPrompt()->getProject());
    EXPECT_TRUE(dialog->getUserPrompt()->getContent().empty());

    // The client reports the sequence (its events are queued): send hidden, cancel shown until
    // it ends.
    AIDialogClient::getInstance()->setBusy(dialog, true);
    AIDialogClient::getInstance()->notify(Q7AIDlgClientEvent::SEQUENCE_STARTED,
                                          AIEventData{dialog->getDialogText(), nullptr, nullptr});
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(view->getSendButton()->IsShown());
    EXPECT_TRUE(view->getCancelButton()->IsShown());
    clickOn(view->getCancelButton(),
            [] { return !AIDialogClient::getInstance()->getCancelledSequences().empty(); });
    EXPECT_EQ(AIDialogClient::getInstance()->getCancelledSequences().size(), 1U);
    AIDialogClient::getInstance()->setBusy(dialog, false);
    AIDialogClient::getInstance()->notify(Q7AIDlgClientEvent::SEQUENCE_CANCELLED,
                                          AIEventData{dialog->getDialogText(), nullptr, nullptr});
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(view->getSendButton()->IsShown());
    EXPECT_FALSE(view->getCancelButton()->IsShown());
    // No model had answered: the cancel gave the prompt back.
    EXPECT_EQ(dialog->getUserPrompt()->getContent(), L"why the city");
    EXPECT_TRUE(view->getSendButton()->IsEnabled());
}

namespace {

/// Clicks the send button again from inside the send: when the prompt is emptied.
class SecondClick : public DocumentRegistryObserver {
public:
    SecondClick(AIDialogViewArea* view, Document* prompt) : m_view(view), m_prompt(prompt)
    {
        DocumentRegistry::enregisterObserver(*this, false);
    }
    ~SecondClick() override { DocumentRegistry::deregisterObserver(*this); }
    void afterUpdateDocument(DocumentChangeEvent event) override
    {
        if (event.getDocument() != m_prompt || clicked) {
            return;
        }
        clicked = true;
        sendingSeen = m_view->isSending();
        // A prompt again, so that only the guard can stop the second send.
        m_prompt->insertText(0, L"again");
        wxCommandEvent again(wxEVT_BUTTON, AIDialogViewArea::SEND_BUTTON_ID);
        again.SetEventObject(m_view->getSendButton());
        m_view->getSendButton()->GetEventHandler()->ProcessEvent(again);
    }
    bool clicked = false;
    bool sendingSeen = false;

private:
    AIDialogViewArea* m_view;
    Document* m_prompt;
};

}  // namespace

TEST_F(AIDialogViewAreaTest, ASecondClickDuringASendIsIgnored)
{
    select(dialog);
    typeIntoPrompt("one question");
    // The prompt goes back in from inside the send, so that a second send could pass.
    SecondClick second(view, dialog->getUserPrompt().get());
    clickOn(view->getSendButton(), [&] { return second.clicked; });
    ASSERT_TRUE(second.clicked);
    EXPECT_TRUE(second.sendingSeen);
    EXPECT_EQ(AIDialogClient::getInstance()->getStartedSequences().size(), 1U);
    EXPECT_FALSE(view->isSending());
}

TEST_F(AIDialogViewAreaTest, AStatusChangeFromAWorkerUpdatesTheButtonsOnTheMainThread)
{
    select(dialog);
    typeIntoPrompt("a question");
    ASSERT_TRUE(view->getSendButton()->IsEnabled());
    // The status checks report from a worker; the buttons change on the main thread.
    bool enabledRightAfter = false;
    runMainLoop(
        [&] {
            std::thread([] {
                StatusManager::getInstance()->setAIDialogStatus(false, false);
            }).join();
            enabledRightAfter = view->getSendButton()->IsEnabled();
        },
        [&] { return !view->getSendButton()->IsEnabled(); });
    EXPECT_TRUE(enabledRightAfter) << "the worker itself touches no window";
    ASSERT_FALSE(view->getSendButton()->IsEnabled());
    EXPECT_TRUE(view->getSendButton()->IsShown());
    EXPECT_EQ(toolTipOf(view->getSendButton()), textOf("AI_SERVICE_TEMPORARILY_UNAVAILABLE"));
    EXPECT_EQ(view->getStatusLabel()->getLabelText(), textOf("AI_SERVICE_TEMPORARILY_UNAVAILABLE"));
    EXPECT_TRUE(view->getStatusLabel()->IsShown());
}

TEST_F(AIDialogViewAreaTest, StatusLinesLeaveTheShownConversationWithoutUndo)
{
    auto talk = AIDialogRegistry::create(L"Talk", project, -1, false);
    const std::wstring thinking = textOf("AI_TEMP_THINKING").ToStdWstring();
    talk->getDialogText()->insertText(0, L"Question" + std::wstring(1, wchar_t(0x2029)) + thinking +
                                             std::wstring(1, wchar_t(0x2029)) + L"Answer " +
                                             thinking + L" end");
    const auto stack = CommandRegistry::findCommandStack(project);
    const std::size_t undoBefore = stack->getUndoCommands().size();
    select(talk);
    EXPECT_EQ(talk->getDialogText()->getContent(),
              L"Question" + std::wstring(1, wchar_t(0x2029)) + L"Answer  end");
    EXPECT_EQ(stack->getUndoCommands().size(), undoBefore);
}

TEST_F(AIDialogViewAreaTest, WhatIsTypedIntoTheEmptiedPromptStaysWhole)
{
    struct Case {
        const char* name;
        /// Empties the prompt that holds "abc def" (typed and committed).
        std::function<void()> empty;
        /// Whether the first word goes over a selection instead of into an empty prompt.
        bool overSelection;
    };
    const auto selectAll = [&] {
        simulator.Char('A', wxMOD_CONTROL);
        testsupport::waitForInputHandled();
    };
    const auto backspace = [&] {
        simulator.Char(WXK_BACK);
        testsupport::waitForInputHandled();
    };
    const Case cases[] = {
        {"everything selected and deleted",
         [&] {
             selectAll();
             backspace();
         },
         false},
        {"seven single backspaces",
         [&] {
             for (int i = 0; i < 7; ++i) {
                 backspace();
             }
         },
         false},
        {"typed over everything selected", selectAll, true},
    };
    select(dialog);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typeIntoPrompt("abc def");
        // A window shown in between (the hint of the key that selects one memo alone) would
        // take the first words typed; the prompt shows one document, there is nothing to hint.
        dialogtest::WhenShown<MessageDlg> shown([](MessageDlg* dialog) { dialog->close(wxID_OK); });
        c.empty();
        if (!c.overSelection) {
            ASSERT_TRUE(waitFor([&] { return dialog->getUserPrompt()->getContent().empty(); }));
        }
        simulator.Text("U3 hello there");
        EXPECT_TRUE(waitFor([&] {
            return dialog->getUserPrompt()->getContent() == L"U3 hello there";
        })) << "the prompt holds \""
            << dialog->getUserPrompt()->getContent() << "\"";
        EXPECT_FALSE(shown.sawDialog()) << "a window came between the keys and the prompt";
        // Empty for the next case.
        for (std::size_t i = dialog->getUserPrompt()->getContent().size(); i > 0; --i) {
            backspace();
        }
        ASSERT_TRUE(waitFor([&] { return dialog->getUserPrompt()->getContent().empty(); }));
    }
}
