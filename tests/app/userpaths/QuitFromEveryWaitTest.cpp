// A quit ends the program from every wait it can be in, by every road: the quit key, the main
// window's close, SIGTERM and SIGINT, each in a main window as start-up builds it (the table's
// runner is QuitTable.h). The window is gone soon after the quit, no notice or question opens
// after it but the save question of a change the user made, and nothing is written that the
// user did not choose.
#include "app/userpaths/HeldWrites.h"
#include "app/userpaths/QuitTable.h"
#include "app/userpaths/WaitDrivers.h"

#include "Q7XService.h"
#include "Q7XTestTuning.h"
#include "app/AppHooks.h"
#include "data/DocumentRegistry.h"
#include "files/SafeWriteHook.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/account/Q7XAccountManager.h"
#include "gui/account/Q7XLoginDlg.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filedialogs/Files.h"
#include "gui/jobs/Q7XJobManager.h"
#include "gui/jobs/Q7XUploadDlg.h"
#include "gui/textview/TextViewArea.h"
#include "import/ProjectLoadHooks.h"
#include "import/XmlLoader.h"
#include "services/ai/AIQueryClient.h"
#include "services/ai/AIStreamingSupport.h"
#include "services/ai/LLMManager.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/RequestThreadCheck.h"
#include "services/transport/StatusManager.h"
#include "support/RecordedWorkHooks.h"
#include "support/TempDir.h"
#include "support/TranscriptProjectFile.h"
#include "support/service/AIStreamScripts.h"
#include "support/service/LlmsResource.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"
#include "utils/MainWindowId.h"

#include <boost/filesystem/operations.hpp>
#include <gtk/gtk.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>

using namespace quittable;
using namespace waitdrivers;
using controlstest::waitFor;
using userpaths::HeldWrites;
namespace fs = boost::filesystem;

namespace {

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The files of a folder, by name.
std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder), end; it != end; ++it) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// Answers the file dialogs with `file` while it lives.
class ChosenFile {
public:
    explicit ChosenFile(const fs::path& file)
    {
        m_previous = Files::setDialogRunner([file](wxFileDialog&) {
            return Files::DialogOutcome{wxID_OK, wxArrayString(1, wxString(file.wstring())),
                                        wxString(file.parent_path().wstring()), 0};
        });
    }
    ~ChosenFile() { Files::setDialogRunner(m_previous); }
    ChosenFile(const ChosenFile&) = delete;
    ChosenFile& operator=(const ChosenFile&) = delete;

private:
    Files::DialogRunner m_previous;
};

/// The program's load and long-work hooks, with the quit asked for at one step of an opening:
/// in front of the read of the file, once the filling of the texts shows its first step, at the
/// first paint between the steps after the filling, at the first paint while the first text
/// goes into the editor in batches, or after the last paint of the opening (the `lastPaint`th),
/// where only the opening's own end takes the user's input.
class QuitAtStep {
public:
    enum class Step { READ, FILL, AFTER_FILLING, TEXT_BATCHES, AFTER_LAST_PAINT };

    QuitAtStep(Step step, std::function<void()> quit, int lastPaint)
        : m_step(step), m_quit(std::move(quit)), m_lastPaint(lastPaint)
    {
        m_real = ProjectLoadHooks::set(nullptr);
        ProjectLoadHooks::set(std::make_unique<Forwarder>(*this));
        m_realWork = LongWork::setHooks(nullptr);
        LongWork::setHooks(std::make_unique<WorkForwarder>(*this));
        if (m_step == Step::TEXT_BATCHES) {
            // The editor pauses at most every few milliseconds, and a fast machine makes the
            // whole first text within that time: it pauses after every batch here.
            Editor::BlockBatchPause::setPeriodForTests(0);
        }
    }
    ~QuitAtStep()
    {
        Editor::BlockBatchPause::setPeriodForTests(-1);
        ProjectLoadHooks::set(std::move(m_real));
        LongWork::setHooks(std::move(m_realWork));
    }
    QuitAtStep(const QuitAtStep&) = delete;
    QuitAtStep& operator=(const QuitAtStep&) = delete;

    /// The paints between the steps after the filling so far.
    int paints = 0;
    /// Whether a quit stopped the read or the filling.
    bool interrupted = false;

private:
    class Forwarder : public ProjectLoadHooks {
    public:
        explicit Forwarder(QuitAtStep& owner) : m_owner(owner) {}
        void addLock() override { m_owner.m_real->addLock(); }
        void removeLock() override { m_owner.m_real->removeLock(); }
        void showProgress(const wxString& text, int percent) override
        {
            if (m_owner.m_step == Step::FILL && percent >= 1 &&
                text == quittable::uiText("PROJECT_LOAD_PROCESS_ITEM_TYPE_TEXT")) {
                m_owner.quitOnce();
                // The window takes the input at the next step, as at a paint that is due.
                if (LongWork* work = LongWork::current()) {
                    work->setPeriod(std::chrono::milliseconds(0));
                }
            }
            m_owner.m_real->showProgress(text, percent);
        }
        void endProgress(const wxString& text) override { m_owner.m_real->endProgress(text); }

    private:
        QuitAtStep& m_owner;
    };

    class WorkForwarder : public ForwardingWorkHooks {
    public:
        explicit WorkForwarder(QuitAtStep& owner)
            : ForwardingWorkHooks(owner.m_realWork), m_owner(owner)
        {
        }
        void answer(LongWork& work) override
        {
            // The opening's read has begun aside: the window answers at once as it waits.
            if (m_owner.m_step == Step::READ && opening() && work.isWaitingAside()) {
                m_owner.quitOnce();
            }
            // The steps after the filling paint in a work that a quit lets finish.
            if (work.getOnQuit() != LongWork::OnQuit::FINISH || work.isWaitingAside() ||
                !opening()) {
                inner().answer(work);
                return;
            }
            ++m_owner.paints;
            if (m_owner.m_step == Step::AFTER_FILLING) {
                m_owner.quitOnce();
            }
            if (m_owner.m_step == Step::TEXT_BATCHES && textShown()) {
                m_owner.quitOnce();
            }
            inner().answer(work);
            if (m_owner.m_step == Step::AFTER_LAST_PAINT && m_owner.paints == m_owner.m_lastPaint) {
                m_owner.quitOnce();
            }
        }
        void end(LongWork& work) override
        {
            if (work.isStopped() && opening()) {
                m_owner.interrupted = true;
            }
            inner().end(work);
        }

    private:
        static MainFrame* mainFrame()
        {
            return dynamic_cast<MainFrame*>(wxWindow::FindWindowById(MAIN_WINDOW_ID));
        }
        static bool opening()
        {
            const MainFrame* main = mainFrame();
            return main != nullptr && main->isOpening();
        }
        static bool textShown()
        {
            const MainFrame* main = mainFrame();
            return main != nullptr && main->getTextViewArea()->getShownText() != nullptr;
        }
        QuitAtStep& m_owner;
    };

    void quitOnce()
    {
        if (!m_quitAsked) {
            m_quitAsked = true;
            m_quit();
        }
    }

    Step m_step;
    std::function<void()> m_quit;
    int m_lastPaint;
    bool m_quitAsked = false;
    std::unique_ptr<ProjectLoadHooks> m_real;
    std::unique_ptr<LongWork::Hooks> m_realWork;
};

class QuitFromEveryWaitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        xercesc::XMLPlatformUtils::Initialize();
        Q7XTestTuning::install();
    }
    static void TearDownTestSuite()
    {
        Q7XTestTuning::remove();
        XmlLoader::waitForReleasedTrees();
        xercesc::XMLPlatformUtils::Terminate();
    }
    ~QuitFromEveryWaitTest() override { QuitState::reset(); }

    TempDir dir;
};

}  // namespace

namespace {

/// The paints between the steps after the filling of an undisturbed opening of `file`.
int paintsOfAnOpening(const fs::path& file)
{
    int paints = 0;
    MainFrame* window = userpaths::UserPathTest::openMainWindow();
    if (window == nullptr) {
        ADD_FAILURE() << "no main window";
        return 0;
    }
    window->newProject();
    const wxWeakRef<wxWindow> alive(window);
    {
        const apptest::ApplicationFilter filter(window);
        QuitAtStep counting(
            QuitAtStep::Step::AFTER_LAST_PAINT, [] {}, -1);
        const ChosenFile chosen(file);
        wxUIActionSimulator().Char('O', wxMOD_CONTROL);
        EXPECT_TRUE(
            waitFor([&] { return counting.paints > 0 && !window->getOpToken().isBusy(); }, 240000));
        paints = counting.paints;
        window->newProject();
    }
    window->Close(true);
    EXPECT_TRUE(waitFor([&] { return !alive; }, 20000));
    testsupport::waitForInputHandled();
    QuitState::reset();
    return paints;
}

}  // namespace

TEST_F(QuitFromEveryWaitTest, TheReadTheFillingAndEachStepOfAnOpening)
{
    // A long transcript, read and filled for a while, and a short one, whose steps after the
    // filling paint the same number of times at every opening.
    const fs::path longFile =
        dir.writeFile("long.q7project", transcriptProjectFile(40000, TranscriptSpeakers::RANGES));
    const fs::path shortFile =
        dir.writeFile("short.q7project", transcriptProjectFile(200, TranscriptSpeakers::RANGES));
    const std::string longBytes = bytesOf(longFile);
    const std::string shortBytes = bytesOf(shortFile);
    const int paints = paintsOfAnOpening(shortFile);
    ASSERT_GE(paints, 6) << "the steps after the filling paint between them";

    struct Case {
        const char* name;
        QuitAtStep::Step step;
        const fs::path& file;
    };
    const Case steps[] = {
        {"the read of an opening", QuitAtStep::Step::READ, longFile},
        {"the filling of an opening", QuitAtStep::Step::FILL, longFile},
        {"the steps after the filling", QuitAtStep::Step::AFTER_FILLING, longFile},
        {"the first text's batches", QuitAtStep::Step::TEXT_BATCHES, longFile},
        {"the end of an opening, after its last paint", QuitAtStep::Step::AFTER_LAST_PAINT,
         shortFile},
    };
    std::vector<Row> rows;
    for (const Case& c : steps) {
        Row row;
        row.name = c.name;
        row.run = [&paints, step = c.step, file = c.file](MainFrame*,
                                                          const std::function<void()>& quit) {
            struct Opening {
                Opening(QuitAtStep::Step step, const std::function<void()>& quit, int last,
                        const fs::path& file)
                    : hooks(step, quit, last), chosen(file)
                {
                }
                QuitAtStep hooks;
                ChosenFile chosen;
            };
            auto opening = std::make_shared<Opening>(step, quit, paints, file);
            wxUIActionSimulator().Char('O', wxMOD_CONTROL);
            return std::shared_ptr<void>(opening);
        };
        row.check = [&] {
            EXPECT_EQ(bytesOf(longFile), longBytes) << "the project files stay as they were";
            EXPECT_EQ(bytesOf(shortFile), shortBytes);
            EXPECT_EQ(filesIn(dir.path()),
                      (std::vector<std::string>{"long.q7project", "short.q7project"}));
        };
        rows.push_back(row);
    }
    runTable(rows);
}

namespace {

/// Counts the presses of a mouse button in `window` and its children while it lives.
class ClicksInto : public wxEventFilter {
public:
    ClicksInto(wxWindow* window, int& count) : m_window(window), m_count(count)
    {
        wxEvtHandler::AddFilter(this);
    }
    ~ClicksInto() override { wxEvtHandler::RemoveFilter(this); }
    ClicksInto(const ClicksInto&) = delete;
    ClicksInto& operator=(const ClicksInto&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
            auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
            m_count += window != nullptr && wxGetTopLevelParent(window) == m_window ? 1 : 0;
        }
        return Event_Skip;
    }

private:
    wxWindow* m_window;
    int& m_count;
};

}  // namespace

TEST_F(QuitFromEveryWaitTest, AMessageBoxNestedDialogsAFileChoosersOwnQuestionAndASave)
{
    const fs::path existing = dir.writeFile("study.q7project", "the project of another day");
    const fs::path saved = dir.path() / "saved.q7project";
    std::vector<Row> rows;

    // A click into the window behind the notice before the quit: the dialog keeps its grab,
    // while the window's close still reaches the window.
    int clicksBehind = 0;
    Row notice;
    notice.name = "a message box";
    notice.run = [&clicksBehind](MainFrame* window, const std::function<void()>& quit) {
        clicksBehind = 0;
        const ClicksInto clicks(window, clicksBehind);
        const WhenTrue shown([] { return dialogtest::findShown<MessageDlg>() != nullptr; },
                             [window, quit] {
                                 wxUIActionSimulator simulator;
                                 simulator.MouseMove(window->ClientToScreen(
                                     wxPoint(20, window->GetClientSize().GetHeight() - 20)));
                                 simulator.MouseClick();
                                 testsupport::waitForInputHandled();
                                 quit();
                             });
        MessageDlg::notify(window, "A notice.", wxString());
        return std::shared_ptr<void>();
    };
    notice.check = [&clicksBehind] {
        EXPECT_EQ(clicksBehind, 0) << "the window behind the notice took a click";
    };
    rows.push_back(notice);

    Row nested;
    nested.name = "nested dialogs";
    nested.unsavedChanges = true;
    nested.run = [](MainFrame* window, const std::function<void()>& quit) {
        const WhenTrue first([] { return dialogtest::findShown<MessageDlg>() != nullptr; },
                             [window] { MessageDlg::notify(window, "Second.", wxString()); });
        const WhenTrue both(
            [] {
                return std::count_if(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
                                     [](wxWindow* each) {
                                         return dynamic_cast<MessageDlg*>(each) != nullptr &&
                                                each->IsShownOnScreen();
                                     }) == 2;
            },
            quit);
        MessageDlg::notify(window, "First.", wxString());
        return std::shared_ptr<void>();
    };
    rows.push_back(nested);

    // Save As onto the file of another day: the toolkit asks whether to replace it.
    Row replace;
    replace.name = "a file chooser's own question";
    replace.unsavedChanges = true;
    replace.run = [&](MainFrame* window, const std::function<void()>& quit) {
        mainPrefs->ChangePref(PREFID_LAST_PATH, wxString(dir.path().wstring()));
        window->setCurProjectFile(wxString(existing.wstring()));
        struct Driver {
            std::optional<WhenTrue> chooser;
            std::optional<WhenTrue> question;
        };
        auto driver = std::make_shared<Driver>();
        // The chooser proposes the project's file in its folder: the user takes it.
        driver->chooser.emplace([] { return shownToolkitChooser() != nullptr; },
                                [] {
                                    focus(shownToolkitChooser());
                                    wxUIActionSimulator simulator;
                                    simulator.Char(WXK_RETURN);
                                });
        driver->question.emplace(toolkitQuestionShown, quit);
        wxUIActionSimulator().Char('S', wxMOD_CONTROL | wxMOD_SHIFT);
        return std::shared_ptr<void>(driver);
    };
    replace.check = [&] {
        EXPECT_EQ(bytesOf(existing), "the project of another day") << "nothing was replaced";
        EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"study.q7project"});
    };
    rows.push_back(replace);

    // Ctrl+S of a project with its file: the quit waits for the save and says so.
    Row save;
    save.name = "a save";
    // The save reports back to the main thread through the program's main loop.
    save.inMainLoop = true;
    save.allowedAfterQuit = {"PROJECT_SAVE_CLOSE_WAIT"};
    save.run = [&](MainFrame* window, const std::function<void()>& quit) {
        fs::remove(saved);
        window->setCurProjectFile(wxString(saved.wstring()));
        ProjectMutator::getInstance().setDirty(Project::getActiveProject(), true);
        struct Driver {
            HeldWrites writes;
            std::optional<WhenTrue> writing;
            std::optional<WhenTrue> told;
        };
        auto driver = std::make_shared<Driver>();
        driver->writing.emplace([d = driver.get()] { return d->writes.arrived(); }, quit);
        driver->told.emplace(
            [] {
                MessageDlg* dialog = dialogtest::findShown<MessageDlg>();
                return dialog != nullptr &&
                       textOf(dialog).Contains(quittable::uiText("PROJECT_SAVE_CLOSE_WAIT"));
            },
            [d = driver.get()] { d->writes.release(); });
        wxUIActionSimulator().Char('S', wxMOD_CONTROL);
        return std::shared_ptr<void>(driver);
    };
    save.check = [&] {
        EXPECT_TRUE(fs::exists(saved)) << "the save the user asked for was written";
        EXPECT_NE(bytesOf(saved).find("q7:project"), std::string::npos);
    };
    rows.push_back(save);

    runTable(rows);
}

namespace {

/// The process-wide transcription client pointed at a test service of its own, with the
/// service's client credentials; the client rests and forgets the service again afterwards.
struct OnlineService {
    OnlineService()
    {
        client->clearServers();
        client->addServer(service.baseUrl());
        AppCredentialsProvider::getInstance()->setClientCredentials(credentials());
    }
    ~OnlineService()
    {
        client->cancelLogin();
        client->stopAllInFlight();
        client->joinWorkerThreads();
        client->reopenWorkerThreads();
        wxTheApp->ProcessPendingEvents();
        client->clearServers();
        client->resumeAfterShutdown();
        StatusManager::getInstance()->reset();
        AppCredentialsProvider::getInstance()->clearUserCredentials();
    }
    OnlineService(const OnlineService&) = delete;
    OnlineService& operator=(const OnlineService&) = delete;

    Credentials credentials() const
    {
        return Credentials(service.user(), SecretValue::fromUtf8(service.password()));
    }

    TestService service;
    Q7XService resources{service};
    Q7XClient* client = Q7XClient::getInstance();
};

/// The service answers the next login that the account must accept new terms, and never answers
/// the read of the terms; returns the path of that read.
std::string stallTheTermsRead(TestService& service)
{
    const std::string validTerms = Q7XService::path("documents/agb/valid");
    service.addFault(
        "GET", Q7XService::path("myuser"),
        ScriptedFault::answer(403, TestService::halBody({{"self", Q7XService::path("myuser")},
                                                         {"validAgb", validTerms},
                                                         {"agb", Q7XService::path("myuser/agb")}},
                                                        R"("reason": "Q7E02", "title": "Terms", )"
                                                        R"("detail": "Accept the terms first.")"))
            .once());
    service.addFault("GET", validTerms, ScriptedFault::stall());
    return validTerms;
}

/// The AI service of a test service of its own, plain HTTP, with one fast model whose answer to
/// every query is held after its tenth frame until the service goes.
class StreamingService {
public:
    StreamingService() : m_service(plain()), m_llms(m_service)
    {
        m_llms.setModels({LlmsResource::model(1, "Fast", "IMPULSE_SHORT")});
        const std::string root = TestService::ROOT;
        const std::string queryPath = "/q7recognition/ws/aiquery";
        m_service.setResource(root, TestService::halBody({{"self", root},
                                                          {"config", root + "/config"},
                                                          {"myuser", root + "/myuser"},
                                                          {"llms", LlmsResource::path()},
                                                          {"aiQueryWebSocket", queryPath}}));
        std::vector<std::string> tokens;
        for (int i = 0; i < 100; ++i) {
            tokens.push_back("w" + std::to_string(i) + " ");
        }
        WebSocketScript script;
        script.respond = [frames = ai_stream::answer(tokens, 1)](const std::string&) {
            return frames;
        };
        script.afterFrame = [this](std::size_t sent) {
            if (sent != HELD_AFTER) {
                return;
            }
            std::unique_lock lock(m_mutex);
            m_holding = true;
            m_released.wait_for(lock, std::chrono::minutes(1), [this] { return m_release; });
        };
        m_service.setWebSocket(queryPath, script);
    }
    ~StreamingService()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
        Q7ServerConfigurationManager::getInstance()->shutdown();
        LLMManager::getInstance()->shutdown();
        AIStreamingSupport::shutdown({AIQueryClient::getInstanceIfCreated()});
        m_service.stop();
        Q7ServerConfigurationManager::getInstance()->reset();
        LLMManager::getInstance()->reset();
        AI::getInstance()->getServerConfig().clearServers();
        AppCredentialsProvider::getInstance()->clearUserCredentials();
        Q7XClient::getInstance()->setLoggedIn(false);
        Q7XClient::getInstance()->clearServers();
    }
    StreamingService(const StreamingService&) = delete;
    StreamingService& operator=(const StreamingService&) = delete;

    /// Signs in, asks for an impulse on a new text and calls `quit` once the answer streams.
    void answer(const std::function<void()>& quit)
    {
        ServiceStartup startup;
        startup.settings.recognitionServer = wxString::FromUTF8(m_service.baseUrl());
        startup.settings.clientId = wxString::FromUTF8(m_service.user());
        startup.settings.clientPassword = m_service.password();
        startup.jobPath = wxString::FromUTF8(m_jobs.path().string()) + "/";
        AppHooks::get().configureServices(startup);
        AppCredentialsProvider::getInstance()->setUserCredentials(
            Credentials(m_service.user(), SecretValue::fromUtf8(m_service.password())));
        Q7XClient::getInstance()->setLoggedIn(true);
        LLMManager* models = LLMManager::getInstance();
        {
            // The model list of the test's own sign-in, read before the wait.
            const RequestThreadCheck::Allowance direct;
            models->updateLLMsIfNecessary();
        }
        ASSERT_TRUE(waitFor(
            [&] { return !models->getLLMs(LLMType::IMPULSE_SHORT, std::nullopt).empty(); }, 20000))
            << "the model list is read";
        const std::shared_ptr<Project> project = Project::getActiveProject();
        auto text = DocumentRegistry::createText(L"Interview", L"", {0}, project);
        DocumentRegistry::insert(text, -1, project, false);
        m_streaming.emplace(
            [this] {
                const std::lock_guard lock(m_mutex);
                return m_holding;
            },
            quit);
        AIQueryClient::getInstance()->sendQuery(text, L"Sum it up.", true);
    }

private:
    static constexpr std::size_t HELD_AFTER = 10;
    static TestService::Options plain()
    {
        TestService::Options options;
        options.tls = false;
        return options;
    }

    mainframetest::FeatureSwitch m_impulses{FeatureId::AI_SHORT_IMPULSE_CREATE, true};
    TempDir m_jobs;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_holding = false;
    bool m_release = false;
    TestService m_service;
    LlmsResource m_llms;
    std::optional<WhenTrue> m_streaming;
};

}  // namespace

TEST_F(QuitFromEveryWaitTest, TheTermsCheckASignInAnUploadAndAStream)
{
    std::vector<Row> rows;

    // The login answers that the terms must be accepted, and the read of the terms waits for a
    // service that never answers: the quit stops it at once and tells nothing of it.
    Row terms;
    terms.name = "the terms check";
    terms.run = [](MainFrame*, const std::function<void()>& quit) {
        struct Session {
            mainframetest::FeatureSwitch service{FeatureId::Q7X_SERVICE, true};
            OnlineService online;
            std::optional<WhenTrue> reading;
        };
        auto session = std::make_shared<Session>();
        TestService& service = session->online.service;
        const std::string validTerms = stallTheTermsRead(service);
        session->reading.emplace(
            [&service, validTerms] { return !service.requestsFor(validTerms).empty(); }, quit);
        session->online.client->loginAsync(session->online.credentials());
        return std::shared_ptr<void>(session);
    };
    rows.push_back(terms);

    // A sign-in at a service that takes the connection and never answers, in the login dialog.
    Row signIn;
    signIn.name = "a sign-in";
    signIn.run = [](MainFrame*, const std::function<void()>& quit) {
        struct Session {
            mainframetest::FeatureSwitch service{FeatureId::Q7X_SERVICE, true};
            TestService stalling{TestService::connecting(TestService::Connections::STALL)};
            std::optional<dialogtest::WhenShown<Q7XLoginDlg>> login;
            std::optional<WhenTrue> working;
            Q7XClient* client = Q7XClient::getInstance();
            ~Session()
            {
                client->cancelLogin();
                client->joinWorkerThreads();
                client->reopenWorkerThreads();
                client->clearServers();
                client->resumeAfterShutdown();
            }
        };
        auto session = std::make_shared<Session>();
        session->client->clearServers();
        session->client->addServer(session->stalling.baseUrl());
        session->client->setLoggedIn(false);
        // The account strip with its login button shows in transcription.
        mainframetest::useMode(GlobalMode::TRANSCRIPTION);
        Q7XAccountManager* strip = MainFrame::getAccountManager();
        EXPECT_TRUE(waitFor([&] { return strip->getLoginButton()->IsShownOnScreen(); }, 4000));
        session->login.emplace([s = session.get(), quit](Q7XLoginDlg* dialog) {
            dialog->setCredentials(
                Credentials(s->stalling.user(), SecretValue::fromUtf8("secret")));
            dialogtest::click(dialog->getLoginButton());
            s->working.emplace([dialog] { return dialog->isWorking(); }, quit);
        });
        dialogtest::click(strip->getLoginButton());
        return std::shared_ptr<void>(session);
    };
    rows.push_back(signIn);

    // The upload dialog, which waits in a loop of its own under the main window's busy lock
    // (pseudo-modal): the window's close reaches the window there.
    Row upload;
    upload.name = "a pseudo-modal dialog (the upload)";
    upload.run = [](MainFrame*, const std::function<void()>& quit) {
        struct Session {
            mainframetest::FeatureSwitch service{FeatureId::Q7X_SERVICE, true};
            TempDir media;
            Files::DialogRunner previous;
            std::optional<dialogtest::WhenShown<Q7XUploadDlg>> shown;
            ~Session()
            {
                Files::setDialogRunner(previous);
                Q7XClient::getInstance()->setLoggedIn(false);
            }
        };
        auto session = std::make_shared<Session>();
        const fs::path recording = session->media.writeFile("interview.wav", "RIFF");
        // The chooser before the dialog answers with a recording.
        session->previous = Files::setDialogRunner([recording](wxFileDialog&) {
            return Files::DialogOutcome{wxID_OK, wxArrayString(1, wxString(recording.wstring())),
                                        wxString(recording.parent_path().wstring()), 0};
        });
        Q7XClient::getInstance()->setLoggedIn(true);
        mainframetest::useMode(GlobalMode::TRANSCRIPTION);
        Q7XJobManager* jobs = MainFrame::getJobManager();
        EXPECT_TRUE(waitFor([&] { return jobs->getHeadButton()->IsShownOnScreen(); }, 4000));
        session->shown.emplace([quit](Q7XUploadDlg*) { quit(); });
        dialogtest::click(jobs->getHeadButton());
        return std::shared_ptr<void>(session);
    };
    rows.push_back(upload);

    // An AI impulse whose answer streams into a text: the service holds the rest of the answer
    // after a few frames. The quit key and the window's close ask whether to end the running
    // answer (yes); the answer changed the project, which the save question asks about.
    Row stream;
    stream.name = "a stream";
    stream.unsavedChanges = true;
    stream.allowedAfterQuit = {"AI_ACTIVE_REQUESTS_CLOSE_QUESTION"};
    stream.run = [](MainFrame*, const std::function<void()>& quit) {
        auto session = std::make_shared<StreamingService>();
        session->answer(quit);
        return std::shared_ptr<void>(session);
    };
    rows.push_back(stream);

    runTable(rows);
}

// The toolkit runs every timer that comes due inside the paint between two steps of the
// filling: its handler (the editor's, the status line's, the code system's search) waits until
// the project is whole, and then runs once.
namespace {

/// The message dialog shown whose text holds the text of `key`; null while there is none.
MessageDlg* shownMessage(const char* key)
{
    MessageDlg* dialog = dialogtest::findShown<MessageDlg>();
    return dialog != nullptr && textOf(dialog).Contains(quittable::uiText(key)) ? dialog : nullptr;
}

}  // namespace

// The quit key while a save writes waits for the save; the save fails: the program stays with
// its changes and tells why, instead of ending with the changes lost.
TEST_F(QuitFromEveryWaitTest, AQuitThatWaitsForASaveThatFailsKeepsTheProgramAndItsChanges)
{
    MainFrame* window = userpaths::UserPathTest::openMainWindow();
    ASSERT_NE(window, nullptr);
    window->newProject();
    const wxWeakRef<wxWindow> alive(window);
    const fs::path file = dir.path() / "saved.q7project";
    window->setCurProjectFile(wxString(file.wstring()));
    ProjectMutator::getInstance().setDirty(Project::getActiveProject(), true);
    std::mutex mutex;
    std::condition_variable changed;
    bool arrived = false;
    bool released = false;
    setSafeWriteHook([&](const fs::path&) {
        std::unique_lock<std::mutex> lock(mutex);
        arrived = true;
        changed.wait(lock, [&] { return released; });
        throw std::runtime_error("the disk is full");
    });
    bool failureTold = false;
    {
        const apptest::ApplicationFilter filter(window);
        const WhenTrue writing(
            [&] {
                const std::lock_guard<std::mutex> lock(mutex);
                return arrived;
            },
            [] { wxUIActionSimulator().Char('q', wxMOD_CONTROL); });
        const WhenTrue waiting([] { return shownMessage("PROJECT_SAVE_CLOSE_WAIT") != nullptr; },
                               [&] {
                                   const std::lock_guard<std::mutex> lock(mutex);
                                   released = true;
                                   changed.notify_all();
                               });
        const WhenTrue failed([] { return shownMessage("PROJECT_FILE_SAVE_FAILED") != nullptr; },
                              [&] {
                                  failureTold = true;
                                  shownMessage("PROJECT_FILE_SAVE_FAILED")->close(wxID_OK);
                                  wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
                              });
        const Clock::time_point started = Clock::now();
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!alive || Clock::now() - started > std::chrono::minutes(1)) {
                watch.Stop();
                wxTheApp->ExitMainLoop();
            }
        });
        watch.Start(50);
        // The save reports back to the main thread through the program's main loop.
        wxTheApp->CallAfter([] { wxUIActionSimulator().Char('S', wxMOD_CONTROL); });
        wxTheApp->MainLoop();
        testsupport::waitForInputHandled();
    }
    setSafeWriteHook({});
    EXPECT_TRUE(failureTold) << "the failed save is told";
    ASSERT_TRUE(alive) << "the program ended with its changes unsaved";
    EXPECT_FALSE(QuitState::isUnderWay()) << "the quit is over";
    EXPECT_TRUE(Project::getActiveProject()->isDirty());
    EXPECT_FALSE(fs::exists(file));
    window->newProject();
    window->Close(true);
    EXPECT_TRUE(waitFor([&] { return !alive; }, 20000));
    testsupport::waitForInputHandled();
}

TEST_F(QuitFromEveryWaitTest, ATimerDueWhileAProjectFillsRunsOnceTheProjectIsWhole)
{
    const fs::path file =
        dir.writeFile("long.q7project", transcriptProjectFile(40000, TranscriptSpeakers::RANGES));
    MainFrame* window = userpaths::UserPathTest::openMainWindow();
    ASSERT_NE(window, nullptr);
    window->newProject();
    const wxWeakRef<wxWindow> alive(window);
    {
        const apptest::ApplicationFilter filter(window);
        wxTimer timer;
        int ticks = 0;
        bool ranWhileFilling = false;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ++ticks;
            const auto project = Project::getActiveProject();
            ranWhileFilling =
                ranWhileFilling ||
                (project != nullptr && project->getProjectState() == ProjectState::LOADING);
        });
        bool started = false;
        QuitAtStep hooks(
            QuitAtStep::Step::FILL,
            [&] {
                started = true;
                timer.StartOnce(1);
            },
            -1);
        const ChosenFile chosen(file);
        wxUIActionSimulator().Char('O', wxMOD_CONTROL);
        ASSERT_TRUE(waitFor([&] { return started && !window->getOpToken().isBusy(); }, 240000));
        EXPECT_TRUE(waitFor([&] { return ticks > 0; }, 5000));
        testsupport::waitForInputHandled();
        EXPECT_EQ(ticks, 1);
        EXPECT_FALSE(ranWhileFilling) << "the handler ran into a project half filled";
        EXPECT_FALSE(hooks.interrupted);
        window->newProject();
    }
    window->Close(true);
    ASSERT_TRUE(waitFor([&] { return !alive; }, 20000));
    testsupport::waitForInputHandled();
}

// A sign-in in the sign-in dialog whose account must accept new terms, the read of the terms
// stalled at the service: the terms check waits in a loop of its own under the dialog, and the
// quit key and the window's close, which arrive there as input of the display, end the program
// as the signals do.
//
// The second row holds the queue of pending events from the quit until the terms check's loop has
// ended, as a toolkit that never gets idle does: the quit command that the input hands to the main
// window waits in that queue, so the input itself must end the wait.
TEST_F(QuitFromEveryWaitTest, TheTermsCheckUnderTheSignInDialog)
{
    const auto termsRow = [](const char* name, bool holdTheQueue) {
        Row terms;
        terms.name = name;
        if (holdTheQueue) {
            // The signals reach the program through that queue.
            terms.roads = {Road::QUIT_KEY, Road::WINDOW_CLOSE};
        }
        terms.run = [holdTheQueue](MainFrame*, const std::function<void()>& askForQuit) {
            struct Session {
                mainframetest::FeatureSwitch service{FeatureId::Q7X_SERVICE, true};
                OnlineService online;
                std::optional<dialogtest::WhenShown<Q7XLoginDlg>> login;
                std::optional<WhenTrue> reading;
                std::optional<WhenTrue> released;
                bool held = false;
                ~Session()
                {
                    if (held) {
                        wxTheApp->ResumeProcessingOfPendingEvents();
                    }
                }
            };
            auto session = std::make_shared<Session>();
            const std::function<void()> quit = [s = session.get(), holdTheQueue, askForQuit] {
                if (!holdTheQueue) {
                    askForQuit();
                    return;
                }
                wxEventLoopBase* const termsLoop = wxEventLoopBase::GetActive();
                wxTheApp->SuspendProcessingOfPendingEvents();
                s->held = true;
                // A wait that the quit did not end waits for its result in the held queue: the
                // hold ends after a bound too, so that the row fails instead of waiting for ever.
                const Clock::time_point heldAt = Clock::now();
                s->released.emplace(
                    [termsLoop, heldAt] {
                        return wxEventLoopBase::GetActive() != termsLoop ||
                               Clock::now() - heldAt > std::chrono::seconds(10);
                    },
                    [s] {
                        s->held = false;
                        wxTheApp->ResumeProcessingOfPendingEvents();
                    });
                askForQuit();
            };
            TestService& service = session->online.service;
            const std::string validTerms = stallTheTermsRead(service);
            session->online.client->setLoggedIn(false);
            // The account strip with its login button shows in transcription.
            mainframetest::useMode(GlobalMode::TRANSCRIPTION);
            Q7XAccountManager* strip = MainFrame::getAccountManager();
            EXPECT_TRUE(waitFor([&] { return strip->getLoginButton()->IsShownOnScreen(); }, 4000));
            session->login.emplace([s = session.get(), quit, validTerms](Q7XLoginDlg* dialog) {
                dialog->setCredentials(s->online.credentials());
                dialogtest::click(dialog->getLoginButton());
                TestService& stalled = s->online.service;
                s->reading.emplace(
                    [&stalled, validTerms] { return !stalled.requestsFor(validTerms).empty(); },
                    quit);
            });
            dialogtest::click(strip->getLoginButton());
            return std::shared_ptr<void>(session);
        };
        return terms;
    };
    runTable({termsRow("the terms check under the sign-in dialog", false),
              termsRow("the terms check under the sign-in dialog, the queue held", true)});
}
