// Clicks and keys while an AI answer streams into the window, against the local test service:
// a click into the answer of an impulse, or of a dialogue in the AI dialog view, leaves the keys
// that follow as blocked as they are without it (the answer takes no keys, before and after its
// end), and the interview is saved unchanged; an edit at a caret out of view shows its caret.
#include "UserPathsTestSupport.h"

#include "app/AppHooks.h"
#include "controllers/wiring/AIRequestControllers.h"
#include "data/AIComment.h"
#include "data/AIDialog.h"
#include "data/Memo.h"
#include "features/FeatureController.h"
#include "gui/contentviews/AIDialogViewArea.h"
#include "gui/controls/Q7Button.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/editorwindow/AIImpulsePromptDlg.h"
#include "gui/editorwindow/AIReadyTestSupport.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "services/ai/AIQueryClient.h"
#include "services/ai/DefaultStreamMessageHandler.h"
#include "services/ai/LLMManager.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/StatusManager.h"
#include "support/TempDir.h"
#include "support/service/AIStreamScripts.h"
#include "support/service/LlmsResource.h"
#include "support/service/TestService.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

using namespace userpaths;
using namespace std::chrono_literals;

namespace {

/// The lines of a long answer: one block each in the editor.
constexpr std::size_t ANSWER_LINES = 600;
/// The answer holds after this many frames until the test lets it go on.
constexpr std::size_t HELD_AT = 400;

/// Holds the service's answer after `HELD_AT` frames, until released (or a minute passed, so
/// that a failing test cannot stop the service for ever).
class HeldAnswer {
public:
    ~HeldAnswer() { release(); }
    void afterFrame(std::size_t sent)
    {
        if (sent != HELD_AT) {
            return;
        }
        std::unique_lock lock(m_mutex);
        m_holding = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_released; });
    }
    bool holding()
    {
        const std::lock_guard lock(m_mutex);
        return m_holding;
    }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_released = false;
};

/// The AI service of the test: one impulse model and one dialogue model, each answering every
/// request with `ANSWER_LINES` lines, held after `HELD_AT` frames.
class AnsweringAIService {
public:
    AnsweringAIService() : m_service(TestService::plainHttp()), m_llms(m_service)
    {
        m_llms.setModels({LlmsResource::model(1, "Fast", "IMPULSE_SHORT", 0, "ACTIVE", {},
                                              "ONE_LLM_SERENDIPITY"),
                          LlmsResource::model(2, "Ava", "DIALOG", 1)});
        const std::string root = TestService::ROOT;
        const std::string queries = "/q7recognition/ws/aiquery";
        const std::string dialogs = "/q7recognition/ws/aidialog";
        m_service.setResource(root,
                              TestService::halBody({{"self", root},
                                                    {"config", root + "/config"},
                                                    {"aiqueryStatus", root + "/status/aiquery"},
                                                    {"aidialogStatus", root + "/status/aidialog"},
                                                    {"myuser", root + "/myuser"},
                                                    {"llms", LlmsResource::path()},
                                                    {"dialogs", root + "/dialogs"},
                                                    {"aiQueryWebSocket", queries},
                                                    {"aiDialogWebSocket", dialogs}}));
        // The answer held back for the whole test is no stalled stream.
        m_service.setResource(
            root + "/config",
            TestService::halBody({{"self", root + "/config"}},
                                 R"("values": {"aibClientStreamTimeout": "600000"})"));
        m_service.setRoute("POST", root + "/dialogs", [](const LoggedRequest&) {
            return ScriptedFault::answer(201, R"({"id": "dlg-1"})");
        });
        for (const int model : {1, 2}) {
            m_answers.set(
                model, ai_stream::answer(std::vector<std::string>(ANSWER_LINES, "- a line of it\n"),
                                         model));
        }
        for (const std::string& path : {queries, dialogs}) {
            WebSocketScript script;
            script.respond = [this](const std::string& message) {
                return m_answers.respond(message);
            };
            script.afterFrame = [this](std::size_t sent) { held.afterFrame(sent); };
            m_service.setWebSocket(path, script);
        }
    }
    const TestService& service() const { return m_service; }

    HeldAnswer held;

private:
    ai_stream::ModelAnswers m_answers;
    TestService m_service;
    LlmsResource m_llms;
};

/// The interview: the passage the impulse is made from is its first paragraph.
const std::wstring PASSAGE =
    L"The second workshop round reframed the whole study as Iterative Design Moves";
const std::wstring REST = L"The teachers then tried the moves in their own lessons for a term.";

class StreamingAnswerKeysTest : public UserPathTest {
protected:
    void SetUp() override
    {
        UserPathTest::SetUp();
        ServiceStartup startup;
        startup.settings.recognitionServer = wxString::FromUTF8(ai.service().baseUrl());
        startup.settings.clientId = wxString::FromUTF8(ai.service().user());
        startup.settings.clientPassword = ai.service().password();
        AppHooks::get().configureServices(startup);
        Q7ServerConfigurationManager::getInstance()->connectComponents(300ms);
        LLMManager::getInstance()->connectComponents(300ms);
        AppCredentialsProvider::getInstance()->setUserCredentials(
            Credentials(ai.service().user(), SecretValue::fromUtf8(ai.service().password())));
        Q7XClient::getInstance()->setLoggedIn(true);
        LLMManager* models = LLMManager::getInstance();
        ASSERT_TRUE(waitFor(
            [&] {
                return !models->getLLMs(LLMType::IMPULSE_SHORT, std::nullopt).empty() &&
                       !models->getLLMs(LLMType::DIALOG, std::nullopt).empty();
            },
            20000))
            << "the model list is read";
        ASSERT_TRUE(waitFor(
            [] {
                return Q7ServerConfigurationManager::getInstance()
                           ->getConfiguration()
                           .getStreamTimeout() == 600000;
            },
            20000))
            << "the service's settings are read";
    }
    void TearDown() override
    {
        ai.held.release();
        // What was left streaming ends before the service goes.
        waitFor([] { return !AIRequestController::getInstance()->hasActiveRequests(); }, 20000);
        main->getTextViewArea()->showText(nullptr);
        testsupport::waitForInputHandled();
        Q7ServerConfigurationManager::getInstance()->shutdown();
        LLMManager::getInstance()->shutdown();
        Q7XClient::getInstance()->setLoggedIn(false);
        Q7ServerConfigurationManager::getInstance()->reset();
        LLMManager::getInstance()->reset();
        StatusManager::getInstance()->reset();
        AppCredentialsProvider::getInstance()->clearUserCredentials();
        UserPathTest::TearDown();
    }

    Editor* textEditor() const { return main->getTextViewArea()->getEditor(); }

    /// The pointer on `position` of `document` in the editor, which first shows it near its top.
    void pointAt(Editor* editor, const std::shared_ptr<Document>& document, int position)
    {
        Block* block = blockOf(editor, document, position);
        ASSERT_NE(block, nullptr) << "position " << position << " is not shown";
        editor->scrollTo(std::max(0, editor->getBlockPos(block).y - 120), 0);
        testsupport::waitForInputHandled();
        moveTo(screenPointAt(editor, document, position));
    }
    void clickAt(Editor* editor, const std::shared_ptr<Document>& document, int position)
    {
        pointAt(editor, document, position);
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    }

    /// The keys after a click into an answer, each a case of the table below.
    struct Keys {
        const char* name;
        std::function<void()> press;
    };
    std::vector<Keys> keysAfterTheClick()
    {
        return {{"letters", [this] { simulator.Text("ZZZ"); }},
                {"Backspace", [this] { press(WXK_BACK); }},
                {"Delete", [this] { press(WXK_DELETE); }},
                {"Enter", [this] { press(WXK_RETURN); }},
                {"paste", [this] {
                     setClipboardText("ZZZ");
                     press('V', wxMOD_CONTROL);
                 }}};
    }

    AnsweringAIService ai;
    const FeatureSwitch m_impulses{FeatureId::AI_SHORT_IMPULSE_CREATE, true};
    const FeatureSwitch m_impulseReading{FeatureId::AI_SHORT_IMPULSE_READ, true};
    const FeatureSwitch m_dialogs{FeatureId::AI_DIALOG_CREATE, true};
    const FeatureSwitch m_reading{FeatureId::AI_DIALOG_READ, true};
};

}  // namespace

TEST_F(StreamingAnswerKeysTest, KeysAfterAClickIntoAStreamingImpulseChangeNothingAndAnEditShows)
{
    const auto text = addText(L"Interview", PASSAGE + PAR_SIGN + REST);
    std::wstring interview = text->getContent();
    Editor* editor = textEditor();
    clickRow(texts, text->getId());
    ASSERT_TRUE(waitFor([&] { return blockOf(editor, text, 0) != nullptr; }, 4000));

    // The impulse as a user asks for it: the first paragraph selected, the AI button, the
    // impulse entry, the prompt typed and sent with Return.
    dragOver(editor, text, 0, static_cast<int>(PASSAGE.size()));
    SelectionOptionPanel* panel = editor->getSelectionOptionPanel();
    ASSERT_TRUE(waitFor([&] { return panel->IsShown() && panel->getAiButton()->IsShown(); }));
    editorwintest::clickInMiddleOf(simulator, panel->getAiButton());
    ASSERT_TRUE(waitFor([&] { return panel->getAiMenu()->isOpen(); }));
    dialogtest::WhenShown<AIImpulsePromptDlg> prompt([this](AIImpulsePromptDlg*) {
        simulator.Text("Sum it up.");
        press(WXK_RETURN);
    });
    editorwintest::clickMenuRow(simulator, panel->getAiMenu(),
                                SelectionOptionPanel::AI_IMPULSE_ITEM_ID);
    ASSERT_TRUE(waitFor([&] { return ai.held.holding(); }, 30000)) << "the answer streams";
    // The newest document: the impulse that takes the answer.
    const auto impulse = std::dynamic_pointer_cast<AIImpuls>(DocumentRegistry::getRecent());
    ASSERT_NE(impulse, nullptr) << "the impulse's answer";
    // Every line sent before the hold has arrived (the first frame opens the answer).
    const std::wstring line = L"a line of it";
    const auto lines = [&] {
        std::size_t count = 0;
        for (std::size_t at = impulse->getContent().find(line); at != std::wstring::npos;
             at = impulse->getContent().find(line, at + 1)) {
            ++count;
        }
        return count;
    };
    ASSERT_TRUE(waitFor([&] { return lines() == HELD_AT - 1; }, 30000)) << lines() << " lines";
    testsupport::waitForInputHandled();
    const std::wstring answer = impulse->getContent();
    // A line in the middle of what came, far below the passage.
    const int middle = static_cast<int>(answer.find(line, answer.size() / 2));
    const int word = middle + 2;

    const auto keptAsTheyWere = [&](const std::wstring& whole) {
        // The typing buffer writes what the keys left in it at once.
        testsupport::waitForInputHandled();
        editor->writeBuffer();
        testsupport::waitForInputHandled();
        EXPECT_TRUE(text->getContent() == interview) << "the interview changed";
        EXPECT_TRUE(impulse->getContent() == whole) << "the answer changed";
    };
    // The old caret: at the end of the passage the impulse was made from.
    const auto caretAtThePassagesEnd = [&] {
        clickAt(editor, text, static_cast<int>(PASSAGE.size()));
        // The interval of a further click runs out before the next press.
        settle(400);
    };
    const auto caretInTheAnswer = [&] {
        ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor; }));
        Block* caret = editor->getBlockWithCaret();
        ASSERT_NE(caret, nullptr);
        EXPECT_EQ(caret->getDocument(), impulse) << "the caret is where the pointer went";
    };
    const std::vector<Keys> keys = keysAfterTheClick();
    for (const Keys& pressed : keys) {
        SCOPED_TRACE(std::string("a click, then ") + pressed.name);
        caretAtThePassagesEnd();
        clickAt(editor, impulse, word);
        caretInTheAnswer();
        pressed.press();
        keptAsTheyWere(answer);
    }
    struct Gesture {
        const char* name;
        std::function<void()> make;
    };
    const Gesture gestures[] = {
        {"a double click",
         [&] {
             pointAt(editor, impulse, word);
             simulator.MouseDblClick();
             testsupport::waitForInputHandled();
         }},
        {"a drag",
         [&] {
             pointAt(editor, impulse, middle);
             dragOver(editor, impulse, middle, middle + 8);
         }},
        {"a Shift click from the caret at the passage's end",
         [&] {
             pointAt(editor, impulse, word);
             simulator.KeyDown(WXK_SHIFT);
             simulator.MouseClick();
             simulator.KeyUp(WXK_SHIFT);
             testsupport::waitForInputHandled();
         }},
    };
    for (const Gesture& gesture : gestures) {
        for (const Keys& pressed : {keys.front(), keys.back()}) {
            SCOPED_TRACE(std::string(gesture.name) + ", then " + pressed.name);
            caretAtThePassagesEnd();
            gesture.make();
            caretInTheAnswer();
            pressed.press();
            keptAsTheyWere(answer);
        }
    }

    // The caret at the passage's end, the view far down in the streaming answer: a letter typed
    // there goes into the interview, and the view shows it with the caret.
    clickAt(editor, text, static_cast<int>(PASSAGE.size()));
    pointAt(editor, impulse, middle);
    simulator.Text("Y");
    testsupport::waitForInputHandled();
    editor->writeBuffer();
    editor->Update();
    testsupport::waitForInputHandled();
    interview = PASSAGE + L"Y" + PAR_SIGN + REST;
    EXPECT_EQ(text->getContent(), interview);
    const wxRect shown = editor->getCaretRect();
    EXPECT_TRUE(wxRect(editor->GetClientSize()).Contains(shown))
        << "the caret at " << shown.y << " in a view " << editor->GetClientSize().y << " high";

    // After its end the answer takes no keys either.
    ai.held.release();
    auto* handler = dynamic_cast<DefaultStreamMessageHandler*>(
        AIQueryClient::getInstance()->getMessageHandler());
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(waitFor([&] { return !handler->hasState(impulse); }, 30000)) << "the answer ends";
    const std::wstring whole = impulse->getContent();
    for (const Keys& pressed : {keys.front(), keys[3]}) {
        SCOPED_TRACE(std::string("after the end: a click, then ") + pressed.name);
        caretAtThePassagesEnd();
        clickAt(editor, impulse, word);
        caretInTheAnswer();
        pressed.press();
        keptAsTheyWere(whole);
    }
    const TempDir folder;
    {
        const SavedProject saved(
            main, simulator, std::filesystem::path(folder.path().string()) / "stream.q7project");
        ASSERT_NE(saved.text(L"Interview"), nullptr);
        EXPECT_EQ(saved.text(L"Interview")->getContent(), interview);
    }
}

TEST_F(StreamingAnswerKeysTest, KeysAfterAClickIntoAStreamingDialogueAnswerChangeNothing)
{
    // A dialogue in the AI dialog view, its prompt typed and sent as a user does: a click into
    // the answer while it streams, and the keys after it, change neither the dialogue nor the
    // quoted passage.
    auto dialog = AIDialogRegistry::create(L"Why the moves?", project, -1, true);
    dialog->getOriginal()->insertText(0, PASSAGE);
    testsupport::waitForInputHandled();
    auto* view =
        dynamic_cast<AIDialogViewArea*>(main->getViewPanelArea()->getView(VIEW_ID_AI_DIALOG));
    ASSERT_NE(view, nullptr);
    clickView(VIEW_ID_AI_DIALOG);
    clickRow(MainFrame::getAIDialogManager(), dialog->getId());
    ASSERT_TRUE(waitFor([&] { return view->getCurrentPage() == AIDialogViewAreaPages::DIALOG; }));
    clickWindow(view->getPromptEditor());
    simulator.Text("Why these moves?");
    testsupport::waitForInputHandled();
    ASSERT_TRUE(waitFor([&] { return view->getSendButton()->IsEnabled(); }));
    clickWindow(view->getSendButton());
    ASSERT_TRUE(waitFor([&] { return ai.held.holding(); }, 30000)) << "the answer streams";
    const std::shared_ptr<Document> answer = dialog->getDialogText();
    const std::wstring line = L"a line of it";
    ASSERT_TRUE(waitFor(
        [&] {
            const std::wstring& content = answer->getContent();
            return std::count(content.begin(), content.end(), L'\n') ==
                   static_cast<long>(HELD_AT) - 2;
        },
        30000));
    testsupport::waitForInputHandled();
    const std::wstring streamed = answer->getContent();
    const std::wstring quoted = dialog->getOriginal()->getContent();
    Editor* chat = view->getChatEditor();
    const int middle = static_cast<int>(streamed.find(line, streamed.size() / 2));
    for (const Keys& pressed : keysAfterTheClick()) {
        SCOPED_TRACE(std::string("a click, then ") + pressed.name);
        clickWindow(view->getPromptEditor());
        clickAt(chat, answer, middle + 2);
        ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == chat; }));
        pressed.press();
        testsupport::waitForInputHandled();
        chat->writeBuffer();
        testsupport::waitForInputHandled();
        EXPECT_TRUE(answer->getContent() == streamed) << "the dialogue changed";
        EXPECT_EQ(dialog->getOriginal()->getContent(), quoted);
    }
}
