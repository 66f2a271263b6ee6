// The main window as start-up builds it stays responsive while the online services wait for a
// server that stalls, trickles or refuses: its menus open at once during the refreshes and the
// login, the login dialog shows its work and cancels at once, and a login against a silent
// server ends with the connection message by the probe's deadline.
#include "Q7XJobService.h"
#include "Q7XService.h"
#include "app/AppHooks.h"
#include "app/MainWindowLink.h"
#include "app/QuitRequest.h"
#include "app/QuitSignalWatch.h"
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainFrameClicks.h"
#include "app/startup/RegisterUserInterface.h"
#include "commands/CommandRegistry.h"
#include "controllers/wiring/AIRequestControllers.h"
#include "data/AIMetaInfo.h"
#include "data/AIDialog.h"
#include "data/DataLockRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/DocumentRegistryObserver.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Q7XJob.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "features/FeatureSwitch.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/account/Q7XAccountManager.h"
#include "gui/account/Q7XLoginDlg.h"
#include "gui/contentviews/AIDialogViewArea.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/WaitingDialogs.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filedialogs/Files.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/jobs/Q7XJobManager.h"
#include "gui/jobs/Q7XUploadDlg.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/rows/PaintedQ7XJob.h"
#include "gui/styles/Colours.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "import/Q7ProjectLoader.h"
#include "security/SecretStore.h"
#include "services/ai/AIDialogClient.h"
#include "services/ai/AIQueryClient.h"
#include "services/ai/AIStreamingClient.h"
#include "services/ai/DefaultStreamMessageHandler.h"
#include "services/ai/LLMManager.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/Q7WebSocketClient.h"
#include "services/transport/StatusManager.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "support/WindowStacking.h"
#include "support/service/AIStreamScripts.h"
#include "support/service/LlmsResource.h"
#include "support/service/TestService.h"
#include "utils/Definitions.h"
#include "utils/crypt/CryptUtils.h"

#include <boost/filesystem/path.hpp>
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace responsivenesstest {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using dialogtest::settle;
using dialogtest::waitFor;

long long millisecondsOf(Clock::duration duration)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

/// The longest time the main loop took between two ticks of a 20 ms timer while it lives: a
/// main thread that waits for the network shows as one long gap.
class LoopWatch {
public:
    LoopWatch()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            const Clock::time_point now = Clock::now();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.Start(20);
    }
    Clock::duration longest() const { return std::max(m_longest, Clock::now() - m_last); }

private:
    wxTimer m_timer;
    Clock::time_point m_last = Clock::now();
    Clock::duration m_longest{0};
};

/// A keyring that stores nothing.
class NoKeyring : public SecretBackend {
public:
    bool isAvailable() override { return false; }
    bool save(const std::string&, const std::string&, const SecretValue&) override { return false; }
    std::optional<Secret> load(const std::string&) override { return std::nullopt; }
    bool remove(const std::string&) override { return false; }
};

/// The main preferences with their defaults and the English texts, once per program: the
/// window's singletons keep the preferences they were built with.
void useProgramSettings()
{
    static TempDir settings;
    static bool done = false;
    if (!done) {
        done = true;
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
        Inits::setLanguage();
    }
}

class ServiceResponsivenessTest : public ::testing::Test {
protected:
    ServiceResponsivenessTest() : m_hooks(AppHooks::get())
    {
        useProgramSettings();
        registerUserInterface();
        // Another test of this program may have shut the services down as a quit does.
        Q7XClient::getInstance()->resumeAfterShutdown();
        FeatureController* features = FeatureController::getInstance();
        for (const FeatureId id : {FeatureId::AI_SHORT_IMPULSE_CREATE, FeatureId::AI_DIALOG_CREATE,
                                   FeatureId::Q7X_SERVICE}) {
            features->setFeatureCondition(id, FeatureCondition::RELEASED, true);
            features->setFeatureCondition(id, FeatureCondition::COMMAND_LINE, true);
        }
        openMainWindow();
        Q7XAccountCoordinator::getInstance()->setSecretStore(&m_keyring);
        testsupport::waitForInputHandled();
    }
    ~ServiceResponsivenessTest() override
    {
        Q7XAccountCoordinator::getInstance()->setSecretStore(nullptr);
        // What the window's start left running ends with it (the client stays usable for the
        // other tests of this program).
        Q7ServerConfigurationManager::getInstance()->shutdown();
        LLMManager::getInstance()->shutdown();
        Q7XClient* client = Q7XClient::getInstance();
        client->cancelLogin();
        client->stopAllInFlight();
        client->joinWorkerThreads();
        client->reopenWorkerThreads();
        client->clearServers();
        if (main != nullptr) {
            main->Destroy();
        }
        testsupport::waitForInputHandled();
        Q7ServerConfigurationManager::getInstance()->reset();
        LLMManager::getInstance()->reset();
        StatusManager::getInstance()->reset();
        AI::getInstance()->getServerConfig().clearServers();
        AppCredentialsProvider::getInstance()->clearUserCredentials();
        AppCredentialsProvider::getInstance()->setClientCredentials(Credentials());
        AppHooks::set(m_hooks);
    }

    /// A main window as start-up shows it, in transcription, whose side panel holds the
    /// account strip with the online service. (A window of an earlier test may have left the
    /// mode there: the switch announces it.)
    void openMainWindow()
    {
        m_link = AppHooks::get().createMainWindow(wxPoint(0, 0), wxSize(1200, 800));
        main = dynamic_cast<MainFrame*>(m_link);
        main->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            m_menuOpened = Clock::now();
            event.Skip();
        });
        controlstest::showAndActivate(main);
        main->finishStartup();
        FeatureController::getInstance()->finishStartup();
        AppHooks::get().enableModes(true);
        AppHooks::get().setGlobalMode(static_cast<int>(GlobalMode::ANALYSIS));
        AppHooks::get().setGlobalMode(static_cast<int>(GlobalMode::TRANSCRIPTION));
        testsupport::waitForInputHandled();
    }

    /// Signs in at `service`, which answers AI queries, and shows a new text "Interview" in the
    /// text view; the text, or null (with the failure) when the model list was not read.
    std::shared_ptr<Text> showNewTextAnsweredBy(const TestService& service);

    /// Points every service at `service`, as start-up does with the settings.
    void useService(const TestService& service)
    {
        ServiceStartup startup;
        startup.settings.recognitionServer = wxString::FromUTF8(service.baseUrl());
        startup.settings.clientId = wxString::FromUTF8(service.user());
        startup.settings.clientPassword = service.password();
        startup.jobPath = wxString::FromUTF8(m_jobs.path().string()) + "/";
        AppHooks::get().configureServices(startup);
        // The managers' timers tick every 300 ms: refreshes are under way at every moment.
        Q7ServerConfigurationManager::getInstance()->connectComponents(300ms);
        LLMManager::getInstance()->connectComponents(300ms);
        AppCredentialsProvider::getInstance()->setUserCredentials(
            Credentials(service.user(), SecretValue::fromUtf8(service.password())));
    }

    /// Clicks the File menu of the menu bar and waits until it is open; the time from the click
    /// to the menu, or a day when it did not open. Escape closes it again.
    Clock::duration openFileMenu()
    {
        wxMenuBar* bar = main->GetMenuBar();
        const wxRect area = bar->GetScreenRect();
        wxUIActionSimulator simulator;
        simulator.MouseMove(area.GetLeftTop() + wxPoint(18, area.GetHeight() / 2));
        testsupport::waitForInputHandled();
        m_menuOpened.reset();
        const Clock::time_point clicked = Clock::now();
        simulator.MouseClick();
        const bool opened = waitFor([this] { return m_menuOpened.has_value(); }, 30000);
        const Clock::duration took = opened ? *m_menuOpened - clicked : Clock::duration(24h);
        simulator.Char(WXK_ESCAPE);
        testsupport::waitForInputHandled();
        return took;
    }

    /// The slowest of a few menu openings while the refreshes wait for the service.
    Clock::duration slowestMenuDuringRefreshes()
    {
        Clock::duration slowest{0};
        for (int round = 0; round < 4; ++round) {
            slowest = std::max(slowest, openFileMenu());
        }
        return slowest;
    }

    AppHooks m_hooks;
    MainWindowLink* m_link = nullptr;
    MainFrame* main = nullptr;
    std::optional<Clock::time_point> m_menuOpened;
    SecretStore m_keyring{std::make_unique<NoKeyring>()};
    TempDir m_jobs;
    controlstest::CatcherFilter m_filter;
};

// A main thread that waits for the service freezes for 10 to 230 s; a busy machine delays a
// menu by a few hundred milliseconds. The figures are printed for the record.
constexpr auto RESPONSIVE = 2s;
/// A request that waited under the job list's lock would hold the panel's reads for the 2 s of
/// the slow service's answer.
constexpr auto RESUMING_RESPONSIVE = 1s;
/// The job panel follows the states of 100 jobs in one layout of its rows (a layout for each of
/// the poll's events held the window for one to two seconds); the bound leaves room for a
/// loaded machine and the sanitizers.
constexpr auto JOB_STATES_RESPONSIVE = 100ms;

TEST_F(ServiceResponsivenessTest, MenusOpenAtOnceWhileTheRefreshesAndTheLoginWait)
{
    struct Mode {
        const char* name;
        TestService::Options options;
        bool stallBelowTheRoot = false;
    };
    TestService::Options trickle;
    trickle.tls = false;
    trickle.trickle = 100ms;
    TestService::Options plain;
    plain.tls = false;
    const Mode modes[] = {
        {"accepts and never answers", TestService::connecting(TestService::Connections::STALL)},
        {"answers its root and stalls the rest", plain, true},
        {"one byte every 100 ms", trickle},
        {"refuses every connection", TestService::connecting(TestService::Connections::REFUSE)},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        TestService service(mode.options);
        if (mode.stallBelowTheRoot) {
            for (const char* path : {"/config", "/llms", "/myuser"}) {
                service.addFault("GET", std::string(TestService::ROOT) + path,
                                 ScriptedFault::stall());
            }
        }
        useService(service);
        // The ticks started the managers' fetches, which wait for the service now.
        if (mode.options.connections != TestService::Connections::REFUSE) {
            EXPECT_TRUE(waitFor([&] { return !service.requests().empty(); }));
        } else {
            // Refused connections leave no trace at the service: time for the ticks to start
            // their fetches.
            settle(700);
        }

        const Clock::duration refreshes = slowestMenuDuringRefreshes();
        EXPECT_LT(refreshes, RESPONSIVE);

        // The login through the account strip: the dialog shows its work, the main loop runs
        // on, and its close button ends the wait at once.
        Q7XAccountManager* strip = MainFrame::getAccountManager();
        ASSERT_NE(strip, nullptr);
        bool working = false;
        Clock::duration loopDuringLogin{0};
        Clock::duration closing{0};
        dialogtest::WhenShown<Q7XLoginDlg> login([&](Q7XLoginDlg* dialog) {
            dialog->setCredentials(
                Credentials(service.user(), SecretValue::fromUtf8(service.password())));
            const LoopWatch loop;
            dialogtest::click(dialog->getLoginButton());
            working = waitFor([&] { return dialog->isWorking(); });
            // The loop is watched for a while of the stalled sign-in: the time is what is
            // measured.
            settle(1500);
            loopDuringLogin = loop.longest();
            if (!dialog->IsShown()) {
                return;  // the refused connections ended the login already
            }
            const Clock::time_point clicked = Clock::now();
            dialogtest::click(dialog->getCloseButton());
            waitFor([&] { return !dialog->IsShown(); });
            closing = Clock::now() - clicked;
        });
        const dialogtest::WhenShown<MessageDlg> notice(
            [](MessageDlg* message) { message->close(wxID_OK); });
        dialogtest::click(strip->getLoginButton());
        ASSERT_TRUE(login.sawDialog());
        EXPECT_TRUE(working || mode.options.connections == TestService::Connections::REFUSE);
        EXPECT_LT(loopDuringLogin, RESPONSIVE);
        EXPECT_LT(closing, RESPONSIVE);
        const Clock::duration afterLogin = openFileMenu();
        EXPECT_LT(afterLogin, RESPONSIVE);
        std::fprintf(stderr,
                     "[ figures  ] %s: slowest menu during refreshes %lld ms, longest main-loop "
                     "gap during the login %lld ms, cancel %lld ms, menu after the login %lld "
                     "ms\n",
                     mode.name, millisecondsOf(refreshes), millisecondsOf(loopDuringLogin),
                     millisecondsOf(closing), millisecondsOf(afterLogin));
        EXPECT_FALSE(Q7XClient::getInstance()->isLoggedIn());
    }
}

TEST_F(ServiceResponsivenessTest,
       ALoginAgainstASilentServerEndsWithTheConnectionMessageByTheProbesDeadline)
{
    // The production deadlines: the probe of the service's root gives up after 10 s.
    TestService silent(TestService::connecting(TestService::Connections::STALL));
    useService(silent);
    Q7XAccountManager* strip = MainFrame::getAccountManager();
    ASSERT_NE(strip, nullptr);
    wxString title;
    Clock::time_point submitted;
    Clock::duration answered{0};
    Clock::duration loop{0};
    std::unique_ptr<LoopWatch> watch;
    const dialogtest::WhenShown<MessageDlg> notice([&](MessageDlg* message) {
        answered = Clock::now() - submitted;
        loop = watch->longest();
        if (!message->getLabels().empty()) {
            title = message->getLabels().front()->getLabelText();
        }
        message->close(wxID_OK);
    });
    dialogtest::WhenShown<Q7XLoginDlg> login([&](Q7XLoginDlg* dialog) {
        dialog->setCredentials(Credentials(silent.user(), SecretValue::fromUtf8("secret")));
        watch = std::make_unique<LoopWatch>();
        submitted = Clock::now();
        dialogtest::click(dialog->getLoginButton());
    });
    dialogtest::click(strip->getLoginButton());
    EXPECT_TRUE(waitFor([&] { return !title.empty(); }, 40000));
    std::fprintf(stderr,
                 "[ figures  ] silent server: the login answered after %lld ms, longest main-loop "
                 "gap %lld ms\n",
                 millisecondsOf(answered), millisecondsOf(loop));
    EXPECT_EQ(title, languagePrefs->GetPref("Q7X_Q7CE01_TITLE"));
    EXPECT_GE(answered, 9s) << "the probe waits for its deadline";
    EXPECT_LT(answered, 16s) << "and not for five retries of twenty seconds";
    EXPECT_LT(loop, RESPONSIVE);
    EXPECT_FALSE(Q7XClient::getInstance()->isLoggedIn());
}

TEST_F(ServiceResponsivenessTest, TheQuitKeyWhileSigningInCancelsTheSignInAndQuits)
{
    TestService stalling(TestService::connecting(TestService::Connections::STALL));
    useService(stalling);
    Q7XAccountManager* strip = MainFrame::getAccountManager();
    ASSERT_NE(strip, nullptr);
    // The main window's quit command is recorded here instead of closing the test's window.
    // (The window goes with the test, and the handler with it.)
    const auto quitCommands = std::make_shared<int>(0);
    main->Bind(
        wxEVT_MENU, [quitCommands](wxCommandEvent&) { ++*quitCommands; }, wxID_EXIT);
    bool working = false;
    dialogtest::WhenShown<Q7XLoginDlg> login([&](Q7XLoginDlg* dialog) {
        dialog->setCredentials(Credentials(stalling.user(), SecretValue::fromUtf8("secret")));
        dialogtest::click(dialog->getLoginButton());
        working = waitFor([&] { return dialog->isWorking(); }, 5000);
        wxUIActionSimulator().Char('q', wxMOD_CONTROL);
        Q7XAccountCoordinator* coordinator = Q7XAccountCoordinator::getInstance();
        if (!waitFor([&] { return !coordinator->isLoginDialogOpen(); }, 5000)) {
            ADD_FAILURE() << "the quit key left the dialog open";
            coordinator->closeLoginDialogIfOpen();
        }
    });
    dialogtest::click(strip->getLoginButton());
    ASSERT_TRUE(login.sawDialog());
    EXPECT_TRUE(working) << "the dialog showed that it signs in";
    EXPECT_TRUE(waitFor([&] { return *quitCommands == 1; }, 5000));
    EXPECT_FALSE(Q7XClient::getInstance()->isLoggedIn());
}

void saveScreenshot(const wxImage& picture, const char* name);

/// The job file of one job in `folder`, encrypted under `password` as the client writes it.
void writeJobFile(const std::filesystem::path& folder, const std::string& id,
                  const std::wstring& media, const std::string& password)
{
    auto job = Q7XJob::create();
    job->setTechnicalId(id);
    job->setFilePath(media);
    job->setMediaLengthSeconds(60);
    job->setLang("en");
    std::ofstream(folder / (id + ".q7xj"), std::ios::binary)
        << CryptUtils::encryptSymmetric(job->asJson(), password);
}

/// Job files of `count` jobs in `folder`, encrypted under `password` as the client writes them
/// (the keys are derived on a few threads at once: each costs tens of milliseconds).
void writeJobFiles(const std::filesystem::path& folder, int count, const std::string& password)
{
    std::vector<std::thread> writers;
    const int threads = 8;
    for (int first = 0; first < threads; ++first) {
        writers.emplace_back([=] {
            for (int index = first; index < count; index += threads) {
                char id[16];
                std::snprintf(id, sizeof id, "job%03d", index);
                auto job = Q7XJob::create();
                job->setTechnicalId(id);
                job->setFilePath(L"/media/interview " + std::to_wstring(index) + L".wav");
                job->setMediaLengthSeconds(60);
                job->setLang("en");
                std::ofstream(folder / (std::string(id) + ".q7xj"), std::ios::binary)
                    << CryptUtils::encryptSymmetric(job->asJson(), password);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
}

TEST_F(ServiceResponsivenessTest,
       TheMainLoopRunsOnWhileAnUnknownModelIsLookedUpAndAtALoginLogoutOrCloseWithAHundredJobs)
{
    // The fake services lack resources the window reads on its own (the model list stalls, a
    // login reads more than they hold): the notices of their errors are closed as they come,
    // whenever they come, and named in the figures.
    std::vector<std::string> notices;
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        MessageDlg* message = dialogtest::findShown<MessageDlg>();
        if (message == nullptr || !message->IsShownOnScreen()) {
            return;
        }
        if (!message->getLabels().empty()) {
            notices.push_back(message->getLabels().front()->getLabelText().utf8_string());
        }
        message->close(wxID_OK);
    });
    closer.Start(30);

    // The service answers its root and never the model list.
    TestService::Options plain;
    plain.tls = false;
    TestService service(plain);
    const LlmsResource llms(service);
    service.addFault("GET", LlmsResource::path(), ScriptedFault::stall());
    useService(service);
    ASSERT_TRUE(waitFor([&] { return !service.requestsFor(LlmsResource::path()).empty(); }));

    // The application's dialog client gets an answer naming a model that is not in the list.
    const std::shared_ptr<Project> project = ProjectRegistry::create();
    CommandRegistry::createCommandStack(project);
    const auto text = DocumentRegistry::createText(L"Dialog", L"", {0}, project);
    DocumentRegistry::insert(text, -1, project, false);
    auto* handler = dynamic_cast<DefaultStreamMessageHandler*>(
        AIDialogClient::getInstance()->getMessageHandler());
    ASSERT_NE(handler, nullptr);
    Clock::duration lookup{0};
    Clock::duration menuDuringLookup{0};
    {
        const LoopWatch loop;
        main->CallAfter([&] {
            handler->handleRawMessage(text,
                                      R"({"responseCode": "BEGIN_OF_STREAM", "llmId": 4711})");
        });
        menuDuringLookup = openFileMenu();
        // The loop is watched a while longer, for work that blocks it after the menu opened.
        settle(300);
        lookup = loop.longest();
    }
    EXPECT_TRUE(handler->holdsFrames(text)) << "the answer waits for the model list";
    handler->forceCleanup(text);
    DataLockRegistry::bulkClear();
    CommandRegistry::removeCommandStack(project);
    ProjectRegistry::remove(project);
    EXPECT_LT(lookup, RESPONSIVE);
    EXPECT_LT(menuDuringLookup, RESPONSIVE);

    // A hundred jobs of the user, read from their files; then the logout the window makes when
    // it closes or the last online feature goes off.
    Q7XClient* client = Q7XClient::getInstance();
    const std::filesystem::path folder(client->getJobPath());
    writeJobFiles(folder, 100, service.password());
    client->importJobs();
    ASSERT_EQ(client->getJobs().size(), 100U);
    std::map<std::filesystem::path, std::filesystem::file_time_type> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        written[entry.path()] = entry.last_write_time();
    }
    Clock::duration logout{0};
    Clock::duration menuAfterLogout{0};
    {
        const LoopWatch loop;
        main->CallAfter([client] { client->logout(); });
        menuAfterLogout = openFileMenu();
        // The loop is watched a while longer, for work that blocks it after the menu opened.
        settle(300);
        logout = loop.longest();
    }
    client->joinWorkerThreads();
    client->reopenWorkerThreads();
    EXPECT_TRUE(client->getJobs().empty());
    int rewritten = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        rewritten +=
            written.count(entry.path()) == 0 || written.at(entry.path()) != entry.last_write_time();
    }
    EXPECT_EQ(rewritten, 0) << "no job changed: no file is written again";
    EXPECT_LT(logout, RESPONSIVE);
    EXPECT_LT(menuAfterLogout, RESPONSIVE);

    // A login with the hundred job files: the job panel hears of it at once and asks for the
    // job list while the login's worker reads the files and derives their keys. (A service of
    // its own: the stalled model lists hold the first one's threads.)
    TestService answering(plain);
    const LlmsResource answeringLlms(answering);
    const std::string user = std::string(TestService::ROOT) + "/myuser";
    answering.setResource(user, TestService::halBody({{"self", user}},
                                                     R"("firstName": "Ada", "lastName": "Byron", )"
                                                     R"("locale": "en", "agbStatus": "valid")"));
    writeJobFiles(folder, 100, answering.password());
    useService(answering);
    Q7XJobManager* panel = MainFrame::getJobManager();
    ASSERT_NE(panel, nullptr);
    Clock::duration login{0};
    bool saidReading = false;
    {
        const LoopWatch loop;
        client->loginAsync(
            Credentials(answering.user(), SecretValue::fromUtf8(answering.password())));
        // While the files are read (seconds for a hundred), the panel says so.
        ASSERT_TRUE(waitFor(
            [&] {
                if (!saidReading && panel->getReadingLabel() != nullptr &&
                    panel->getJobRows().empty()) {
                    saidReading = true;
                    saveScreenshot(WindowCapture::captureWhenSettled(panel, 3000),
                                   "job-panel-reading");
                }
                return client->getJobs().size() == 100U;
            },
            120000));
        // The job panel lists them, whenever the import ended.
        EXPECT_TRUE(waitFor([&] { return panel->getJobRows().size() == 100U; }, 30000))
            << panel->getJobRows().size() << " rows";
        // The loop is watched a while longer, for work that blocks it after the import.
        settle(300);
        login = loop.longest();
    }
    EXPECT_TRUE(client->isLoggedIn());
    EXPECT_TRUE(saidReading) << "the empty panel said that the jobs are being read";
    EXPECT_EQ(panel->getReadingLabel(), nullptr) << "and says so no longer";
    EXPECT_LT(login, RESPONSIVE);
    for (const std::string& text : notices) {
        std::fprintf(stderr, "[ notice   ] %s\n", text.c_str());
    }
    client->logout();
    client->joinWorkerThreads();
    client->reopenWorkerThreads();
    testsupport::waitForInputHandled();
    EXPECT_TRUE(client->getJobs().empty());

    // The hundred jobs in the states a transcriber finds in the morning (20 provided, 20
    // delivered, 5 failed, 5 cancelled, 40 waiting, 10 in upload): the panel takes the first
    // poll's states, and later a poll that moves 25 of them on, in one layout each, and the main
    // loop never pauses for long meanwhile.
    TestService morning(plain);
    const Q7XService morningSession(morning);
    const LlmsResource morningLlms(morning);
    Q7XJobService morningJobs(morning);
    const TempDir morningMedia;
    writeJobFiles(folder, 100, morning.password());
    const auto jobId = [](int index) {
        char id[16];
        std::snprintf(id, sizeof id, "job%03d", index);
        return std::string(id);
    };
    for (int index = 0; index < 100; ++index) {
        const char* state = index < 20   ? "TRANSCRIPT_PROVIDED"
                            : index < 40 ? "TRANSCRIPT_DELIVERED"
                            : index < 45 ? "JOB_ERROR"
                            : index < 50 ? "JOB_CANCELED"
                            : index < 70 ? "JOB_QUEUED"
                            : index < 90 ? "JOB_IN_PROGRESS"
                                         : "JOB_IN_UPLOAD";
        morningJobs.addJob(jobId(index), {state});
        if (index >= 90) {
            // Its recording is still there: the login resumes its upload.
            const std::filesystem::path recording =
                std::filesystem::path(morningMedia.path().string()) / (jobId(index) + ".wav");
            std::ofstream(recording, std::ios::binary) << "abcd";
            writeJobFile(folder, jobId(index), recording.wstring(), morning.password());
        }
    }
    useService(morning);
    // What the rows show: the offered take-overs and deletions.
    const auto rowsOffering = [panel](bool takeOver) {
        int count = 0;
        for (const auto& [index, row] : panel->getJobRows()) {
            PaintedButton* button = takeOver ? row->getTakeOverButton() : row->getDeleteButton();
            count += row->getButtonSizer()->isDisplayed() && button->isDisplayed() &&
                             (!takeOver || !row->getDeleteButton()->isDisplayed())
                         ? 1
                         : 0;
        }
        return count;
    };
    Clock::duration firstPoll{0};
    {
        client->loginAsync(Credentials(morning.user(), SecretValue::fromUtf8(morning.password())));
        ASSERT_TRUE(waitFor([&] { return panel->getJobRows().size() == 100U; }, 120000))
            << panel->getJobRows().size() << " rows";
        const LoopWatch loop;
        EXPECT_TRUE(
            waitFor([&] { return rowsOffering(true) == 20 && rowsOffering(false) == 20; }, 60000))
            << rowsOffering(true) << " rows offer a take-over, " << rowsOffering(false)
            << " a deletion";
        // The loop is watched a while longer, for work that blocks it after the states came.
        settle(300);
        firstPoll = loop.longest();
    }
    client->joinWorkerThreads();
    client->reopenWorkerThreads();
    testsupport::waitForInputHandled();
    for (int index = 50; index < 75; ++index) {
        morningJobs.setStates(jobId(index), {"TRANSCRIPT_PROVIDED"});
    }
    const int layoutsBefore = panel->getStateLayouts();
    Clock::duration laterPoll{0};
    {
        const LoopWatch loop;
        // The update tick's poll, from a thread of its own as the tick's timer starts it.
        std::thread tick([client] { client->updateJobs(); });
        EXPECT_TRUE(waitFor([&] { return rowsOffering(true) == 45; }, 60000))
            << rowsOffering(true) << " rows offer a take-over";
        settle(300);
        laterPoll = loop.longest();
        tick.join();
    }
    EXPECT_EQ(panel->getStateLayouts() - layoutsBefore, 1) << "one layout for the poll's states";
    EXPECT_LT(firstPoll, JOB_STATES_RESPONSIVE);
    EXPECT_LT(laterPoll, JOB_STATES_RESPONSIVE);
    std::fprintf(stderr,
                 "[ figures  ] longest main-loop gap once 100 jobs are listed, while the first "
                 "poll's states arrive (20 provided, 20 delivered, 10 resumed uploads) %lld ms; "
                 "at a poll that moves 25 jobs to provided %lld ms\n",
                 millisecondsOf(firstPoll), millisecondsOf(laterPoll));
    client->logout();
    client->joinWorkerThreads();
    client->reopenWorkerThreads();
    testsupport::waitForInputHandled();
    for (int index = 0; index < 100; ++index) {
        std::filesystem::remove(folder / (jobId(index) + ".q7xj"));
    }

    // The hundred jobs and six interrupted uploads, against a service that answers each request
    // after 2 s: four uploads resume, two media vanished and their jobs are deleted at the
    // service. No request waits under the job list's lock, so the panel lists the jobs and the
    // main loop runs on meanwhile.
    TestService::Options slowly = plain;
    slowly.answerDelay = 2s;
    TestService slow(slowly);
    const Q7XService slowSession(slow);
    const LlmsResource slowLlms(slow);
    Q7XJobService slowJobs(slow);
    const TempDir media;
    writeJobFiles(folder, 100, slow.password());
    for (int index = 0; index < 6; ++index) {
        const bool resumes = index < 4;
        const std::string id = (resumes ? "upload" : "vanished") + std::to_string(index);
        const std::filesystem::path recording =
            std::filesystem::path(media.path().string()) / (id + ".wav");
        if (resumes) {
            std::ofstream(recording, std::ios::binary) << "abcd";
        }
        slowJobs.addJob(id, {"JOB_IN_UPLOAD"});
        writeJobFile(folder, id, recording.wstring(), slow.password());
    }
    useService(slow);
    Clock::duration resuming{0};
    {
        const LoopWatch loop;
        client->loginAsync(Credentials(slow.user(), SecretValue::fromUtf8(slow.password())));
        EXPECT_TRUE(waitFor([&] { return panel->getJobRows().size() == 106U; }, 120000))
            << panel->getJobRows().size() << " rows";
        // The deletions of the two whose media vanished, each answered after 2 s.
        EXPECT_TRUE(waitFor(
            [&] {
                const auto seen = slowJobs.jobs();
                return seen.at(4).deletes == 1 && seen.at(5).deletes == 1 &&
                       panel->getJobRows().size() == 104U;
            },
            120000))
            << panel->getJobRows().size() << " rows";
        // The resumed uploads, each request answered after 2 s.
        EXPECT_TRUE(waitFor(
            [&] {
                const auto seen = slowJobs.jobs();
                return std::all_of(
                    seen.begin(), seen.begin() + 4,
                    [](const Q7XJobService::Job& job) { return job.finishPosts == 1; });
            },
            120000));
        resuming = loop.longest();
    }
    EXPECT_LT(resuming, RESUMING_RESPONSIVE);
    client->logout();
    client->joinWorkerThreads();
    client->reopenWorkerThreads();
    testsupport::waitForInputHandled();
    for (const char* prefix : {"upload", "vanished"}) {
        for (int index = 0; index < 6; ++index) {
            std::filesystem::remove(folder / (prefix + std::to_string(index) + ".q7xj"));
        }
    }

    // Signed in again with the jobs, and the window closed as its close button does.
    AppCredentialsProvider::getInstance()->setUserCredentials(
        Credentials(slow.user(), SecretValue::fromUtf8(slow.password())));
    client->importJobs();
    ASSERT_EQ(client->getJobs().size(), 100U);
    Clock::duration closing{0};
    {
        const LoopWatch loop;
        bool closed = false;
        main->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
            closed = closed || event.GetWindow() == main;
            event.Skip();
        });
        main->CallAfter([this] { main->Close(); });
        ASSERT_TRUE(waitFor([&] { return closed; }));
        main = nullptr;
        // The loop is watched a while after the close, for work that blocks it then.
        settle(300);
        closing = loop.longest();
    }
    client->joinWorkerThreads();
    client->reopenWorkerThreads();
    EXPECT_TRUE(client->getJobs().empty()) << "the close logged out";
    EXPECT_LT(closing, RESPONSIVE);
    std::fprintf(stderr,
                 "[ figures  ] longest main-loop gap while an unknown model is looked up against "
                 "a stalling service %lld ms (the menu %lld ms); at a logout with 100 jobs %lld "
                 "ms (the menu %lld ms); at a login with 100 job files %lld ms; at a login "
                 "resuming 4 uploads and deleting 2 jobs against a service answering after 2 s "
                 "%lld ms; closing the window with 100 jobs %lld ms\n",
                 millisecondsOf(lookup), millisecondsOf(menuDuringLookup), millisecondsOf(logout),
                 millisecondsOf(menuAfterLogout), millisecondsOf(login), millisecondsOf(resuming),
                 millisecondsOf(closing));
}

/// Counts the content inserts into one document, and the layouts an editor had made by the
/// last of them.
class ContentInserts : public DocumentRegistryObserver {
public:
    explicit ContentInserts(const Document* document, const Editor* editor = nullptr)
        : m_document(document), m_editor(editor)
    {
        DocumentRegistry::enregisterObserver(*this, false);
    }
    ~ContentInserts() override { DocumentRegistry::deregisterObserver(*this); }
    ContentInserts(const ContentInserts&) = delete;
    ContentInserts& operator=(const ContentInserts&) = delete;

    void afterUpdateDocument(DocumentChangeEvent event) override
    {
        const bool insert =
            event.getMode() == EditMode::INSERT || event.getMode() == EditMode::INSERT_UNSTYLED;
        if (event.getDocument() == m_document && insert &&
            event.getProperty() == DocumentProperty::CONTENT) {
            ++count;
            if (m_editor != nullptr) {
                layoutsAtTheLastInsert = m_editor->getRenderCount();
            }
        }
    }

    int count = 0;
    int layoutsAtTheLastInsert = 0;

private:
    const Document* m_document;
    const Editor* m_editor;
};

/// Holds an answer back on the service's thread after each of some frame counts until the test
/// releases that count (or a minute passed, so that a failing test cannot stop the service for
/// ever).
class FrameGate {
public:
    explicit FrameGate(std::set<std::size_t> at) : m_at(std::move(at)) {}
    ~FrameGate() { releaseAll(); }
    FrameGate(const FrameGate&) = delete;
    FrameGate& operator=(const FrameGate&) = delete;

    void afterFrame(std::size_t sent)
    {
        std::unique_lock lock(m_mutex);
        if (m_at.count(sent) == 0 || m_all) {
            return;
        }
        m_holding.insert(sent);
        m_changed.wait_for(lock, std::chrono::minutes(1),
                           [&] { return m_all || m_released.count(sent) > 0; });
    }
    bool holding(std::size_t at)
    {
        const std::lock_guard lock(m_mutex);
        return m_holding.count(at) > 0;
    }
    void release(std::size_t at)
    {
        const std::lock_guard lock(m_mutex);
        m_released.insert(at);
        m_changed.notify_all();
    }
    void releaseAll()
    {
        const std::lock_guard lock(m_mutex);
        m_all = true;
        m_changed.notify_all();
    }

private:
    const std::set<std::size_t> m_at;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<std::size_t> m_holding;
    std::set<std::size_t> m_released;
    bool m_all = false;
};

/// The root of the AI service: its configuration, status, user and model list, and `more`.
std::string aiServiceRoot(std::map<std::string, std::string> more)
{
    const std::string root = TestService::ROOT;
    more.insert({{"self", root},
                 {"config", root + "/config"},
                 {"aiqueryStatus", root + "/status/aiquery"},
                 {"aidialogStatus", root + "/status/aidialog"},
                 {"myuser", root + "/myuser"},
                 {"llms", LlmsResource::path()}});
    return TestService::halBody(more);
}

/// A service whose AI query endpoint answers every request with `frames` from the model "Fast"
/// (id 1), signed in and with its model list read; `afterFrame` runs on the service's thread
/// after each frame sent (0 before the first).
class AnsweringService {
public:
    AnsweringService(std::vector<WebSocketFrame> frames,
                     std::function<void(std::size_t)> afterFrame)
        : m_frames(std::move(frames)), m_service(plain()), m_llms(m_service)
    {
        m_llms.setModels({LlmsResource::model(1, "Fast", "IMPULSE_SHORT")});
        const std::string queryPath = "/q7recognition/ws/aiquery";
        m_service.setResource(TestService::ROOT, aiServiceRoot({{"aiQueryWebSocket", queryPath}}));
        WebSocketScript script;
        script.respond = [this](const std::string&) { return m_frames; };
        script.afterFrame = std::move(afterFrame);
        m_service.setWebSocket(queryPath, script);
    }
    const TestService& service() const { return m_service; }
    /// Whether the model list has been read.
    static bool modelsRead()
    {
        LLMManager* models = LLMManager::getInstance();
        return waitFor(
            [&] { return !models->getLLMs(LLMType::IMPULSE_SHORT, std::nullopt).empty(); });
    }

private:
    static TestService::Options plain()
    {
        TestService::Options options;
        options.tls = false;
        return options;
    }

    const std::vector<WebSocketFrame> m_frames;
    TestService m_service;
    LlmsResource m_llms;
};

/// A text of the window's project, named "Interview".
std::shared_ptr<Text> interviewText()
{
    const std::shared_ptr<Project> project = Project::getActiveProject();
    if (project == nullptr) {
        return nullptr;
    }
    auto text = DocumentRegistry::createText(L"Interview", L"", {0}, project);
    DocumentRegistry::insert(text, -1, project, false);
    return text;
}

std::shared_ptr<Text> ServiceResponsivenessTest::showNewTextAnsweredBy(const TestService& service)
{
    useService(service);
    Q7XClient::getInstance()->setLoggedIn(true);
    if (!AnsweringService::modelsRead()) {
        ADD_FAILURE() << "the model list is not read";
        return nullptr;
    }
    std::shared_ptr<Text> text = interviewText();
    if (text != nullptr) {
        main->getTextViewArea()->showText(text);
        testsupport::waitForInputHandled();
    }
    return text;
}

/// The tokens "w0 " to "w<count-1> " of a long answer in one paragraph, and the text they give.
std::vector<std::string> wordTokens(std::size_t count, std::wstring* whole = nullptr)
{
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < count; ++i) {
        tokens.push_back("w" + std::to_string(i) + " ");
        if (whole != nullptr) {
            *whole += L"w" + std::to_wstring(i) + L" ";
        }
    }
    if (whole != nullptr && !whole->empty()) {
        whole->pop_back();  // the space before the end of the answer
    }
    return tokens;
}

TEST_F(ServiceResponsivenessTest, ATrickledAnswerOfTenThousandFramesInOneParagraphArrivesWhole)
{
    // A model writes 10,000 tokens into one paragraph of the text the editor shows, over about
    // a second: text goes in a few times per tenth of a second, and the Markdown of the end
    // (here a hundred bold words) is laid out once, not after each of its three hundred steps.
    struct Case {
        const char* name;
        std::size_t boldEvery;
    };
    const Case cases[] = {{"plain words", 0}, {"every hundredth word bold", 100}};
    constexpr std::size_t TOKENS = 10000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring whole;
        std::vector<std::string> tokens = wordTokens(TOKENS, &whole);
        for (std::size_t i = 0; c.boldEvery > 0 && i < TOKENS; i += c.boldEvery) {
            tokens[i] = "**w" + std::to_string(i) + "** ";
        }
        const AnsweringService answers(ai_stream::answer(tokens, 1), [](std::size_t sent) {
            if (sent % 20 == 0) {
                std::this_thread::sleep_for(2ms);
            }
        });
        const std::shared_ptr<Text> text = showNewTextAnsweredBy(answers.service());
        ASSERT_NE(text, nullptr);
        const Editor* editor = main->getTextViewArea()->getEditor();
        ASSERT_NE(editor, nullptr);

        ContentInserts inserts(text.get(), editor);
        auto* handler = dynamic_cast<DefaultStreamMessageHandler*>(
            AIQueryClient::getInstance()->getMessageHandler());
        ASSERT_NE(handler, nullptr);
        const std::wstring last = L"w" + std::to_wstring(TOKENS - 1);
        const LoopWatch loop;
        const Clock::time_point sent = Clock::now();
        AIQueryClient::getInstance()->sendQuery(text, L"Sum it up.", true);
        const bool ended = waitFor(
            [&] {
                return text->getContent().find(last) != std::wstring::npos &&
                       !handler->hasState(text);
            },
            60000);
        const Clock::duration took = Clock::now() - sent;
        const int layoutsAtTheEnd = editor->getRenderCount() - inserts.layoutsAtTheLastInsert;
        // The loop is watched a while longer, for work that blocks it after the end.
        settle(300);
        const Clock::duration longest = loop.longest();
        ASSERT_TRUE(ended) << "the answer ended";
        EXPECT_NE(text->getContent().find(whole), std::wstring::npos) << "the answer arrived whole";
        if (c.boldEvery > 0) {
            const std::size_t hundredth = text->getContent().find(L" w100 ");
            ASSERT_NE(hundredth, std::wstring::npos);
            EXPECT_TRUE(text->hasStyleInEntireRange(Range(static_cast<int>(hundredth) + 1, 4),
                                                    Style::BOLD));
            EXPECT_FALSE(text->hasStyle(Range(static_cast<int>(hundredth) + 6, 4), Style::BOLD));
        }
        // After the last text: the Markdown's steps laid out together, and the answer's
        // marking as the model's.
        EXPECT_LE(layoutsAtTheEnd, 2) << "the editor's layouts after the last insert";
        std::fprintf(stderr,
                     "[ figures  ] 10,000 frames (%s) trickled into one paragraph of the shown "
                     "text in %lld ms: %d inserts, %d editor layouts after the last, longest "
                     "main-loop gap %lld ms\n",
                     c.name, millisecondsOf(took), inserts.count, layoutsAtTheEnd,
                     millisecondsOf(longest));
        main->getTextViewArea()->showText(nullptr);
        DocumentRegistry::remove(text);
        testsupport::waitForInputHandled();
    }
}

TEST_F(ServiceResponsivenessTest, ABurstOfTenThousandLinesArrivesWholeInSlices)
{
    // A model in a repetition loop writes 10,000 short lines, all there before the window's
    // first turn: they go into the shown text in slices, the end after the last, and the
    // answer arrives whole.
    constexpr std::size_t LINES = 10000;
    const AnsweringService answers(
        ai_stream::answer(std::vector<std::string>(LINES, "- item\n"), 1), [](std::size_t) {});
    const std::shared_ptr<Text> text = showNewTextAnsweredBy(answers.service());
    ASSERT_NE(text, nullptr);
    const Editor* editor = main->getTextViewArea()->getEditor();
    ASSERT_NE(editor, nullptr);
    ContentInserts inserts(text.get(), editor);
    auto* handler = dynamic_cast<DefaultStreamMessageHandler*>(
        AIQueryClient::getInstance()->getMessageHandler());
    ASSERT_NE(handler, nullptr);
    const LoopWatch loop;
    const Clock::time_point sent = Clock::now();
    AIQueryClient::getInstance()->sendQuery(text, L"List them.", true);
    const std::wstring lastLines = L"- item\n- item";
    const bool ended = waitFor(
        [&] {
            return !handler->hasState(text) &&
                   text->getContent().find(L"- item") != std::wstring::npos;
        },
        60000);
    const Clock::duration took = Clock::now() - sent;
    settle(300);  // the loop is watched a while longer, for work that blocks it after the end
    const Clock::duration longest = loop.longest();
    ASSERT_TRUE(ended) << "the answer ended";
    const std::wstring& content = text->getContent();
    EXPECT_EQ(static_cast<std::size_t>(std::count(content.begin(), content.end(), L'\n')),
              LINES - 1)
        << "the answer arrived whole (its last line feed is held back at its end)";
    EXPECT_EQ(content.substr(content.size() - lastLines.size()), lastLines);
    EXPECT_GT(inserts.count, 2) << "the burst went in slices";
    std::fprintf(stderr,
                 "[ figures  ] 10,000 lines in one burst into the shown text in %lld ms: %d "
                 "inserts, longest main-loop gap %lld ms\n",
                 millisecondsOf(took), inserts.count, millisecondsOf(longest));
    main->getTextViewArea()->showText(nullptr);
    DocumentRegistry::remove(text);
    testsupport::waitForInputHandled();
}

/// A fast model's answer of 10,000 tokens in one paragraph, from a service of its own. The
/// service holds the answer before its first frame until the test waits without giving the main
/// thread a turn, and after half of it until the test releases the rest. Members end in reverse:
/// the gate opens before the service stops, so that a failing test cannot leave its threads held.
struct HeldLongAnswer {
    static constexpr std::size_t TOKENS = 10000;
    static constexpr std::size_t HALF = TOKENS / 2;

    /// The most inserts the first half can take: the processing message, then slices of 4,096
    /// bytes or more (the last one shorter).
    static int mostInsertsOfTheBurst()
    {
        std::size_t bytes = 0;
        for (const std::string& token : wordTokens(HALF)) {
            bytes += token.size();
        }
        return static_cast<int>(2 + bytes / 4096);
    }

    FrameGate gate{{0, HALF}};
    AnsweringService answers{ai_stream::answer(wordTokens(TOKENS), 1),
                             [this](std::size_t sent) { gate.afterFrame(sent); }};
    struct Releaser {
        FrameGate& gate;
        ~Releaser() { gate.releaseAll(); }
    } releaser{gate};
};

/// Sends a query about `text` to the service of `gate` and lets the first `half` frames of the
/// answer reach the connection while the main thread has no turn, as from a fast model; false
/// (with the failure) when the request or the frames did not come.
bool sendAndAwaitTheBurst(FrameGate& gate, const std::shared_ptr<Text>& text, std::size_t half)
{
    AIQueryClient* queries = AIQueryClient::getInstance();
    queries->sendQuery(text, L"Sum it up.", true);
    if (!waitFor([&] { return gate.holding(0); }, 30000)) {
        ADD_FAILURE() << "the request did not go out";
        return false;
    }
    const auto* info = queries->getStreamingClient()->findInfo(text);
    if (info == nullptr || !info->client) {
        ADD_FAILURE() << "the text has no connection";
        return false;
    }
    gate.release(0);
    const auto deadline = Clock::now() + 60s;
    while (info->client->getIncomingCountForTests() < half && Clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(info->client->getIncomingCountForTests(), half);
    EXPECT_TRUE(gate.holding(half));
    return info->client->getIncomingCountForTests() == half && gate.holding(half);
}

TEST_F(ServiceResponsivenessTest, TheQuitKeyInTheMiddleOfALongAnswerAsksAtOnceAndTheWindowCloses)
{
    // The first half of the answer comes in one burst, the rest once the window asked its close
    // question.
    HeldLongAnswer held;
    FrameGate& gate = held.gate;
    constexpr std::size_t HALF = HeldLongAnswer::HALF;
    useService(held.answers.service());
    Q7XClient::getInstance()->setLoggedIn(true);
    ASSERT_TRUE(AnsweringService::modelsRead()) << "the model list is read";

    // The answer goes into a text of the window's project.
    const std::shared_ptr<Text> text = interviewText();
    ASSERT_NE(text, nullptr);
    ContentInserts inserts(text.get());
    // The quit key is pressed at once.
    ASSERT_TRUE(sendAndAwaitTheBurst(gate, text, HALF));
    const int insertsBeforeTheBurst = inserts.count;

    bool destroyed = false;
    main->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        destroyed = destroyed || event.GetWindow() == main;
        event.Skip();
    });
    std::vector<std::string> questions;
    int insertsBeforeTheQuestion = -1;
    std::size_t lengthAtTheQuestion = 0;
    std::size_t lengthWhenAnswered = 0;
    // Each question is answered once, told apart by its buttons (the two dialogs may share an
    // address).
    wxTimer answering;
    answering.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        MessageDlg* dialog = dialogtest::findShown<MessageDlg>();
        if (dialog == nullptr || !dialog->IsShownOnScreen()) {
            return;
        }
        // The save question offers Discard; the question about the running answers asks Yes/No.
        const bool save = dialog->findButton(5104) != nullptr;
        const bool runningAnswers = !save && dialog->getType() == MessageDlg::QUESTION;
        const std::string kind = save ? "save" : runningAnswers ? "running answers" : "other";
        if (!questions.empty() && questions.back() == kind) {
            return;  // still closing
        }
        questions.push_back(kind);
        if (runningAnswers) {
            insertsBeforeTheQuestion = inserts.count - insertsBeforeTheBurst;
            lengthAtTheQuestion = text->getContent().size();
            // The rest of the answer arrives while the question is open; it goes in too.
            gate.release(HALF);
            waitFor([&] { return text->getContent().size() > lengthAtTheQuestion; }, 30000);
            lengthWhenAnswered = text->getContent().size();
            dialog->close(wxID_OK);
        } else if (save) {
            dialog->close(5104);  // Discard
        } else {
            dialog->close();
        }
    });
    answering.Start(30);
    wxUIActionSimulator().Char('q', wxMOD_CONTROL);
    const bool closed = waitFor([&] { return destroyed; }, 60000);
    answering.Stop();
    if (closed) {
        main = nullptr;
    }
    gate.releaseAll();
    ASSERT_TRUE(closed) << "the window closed after " << questions.size() << " questions";

    EXPECT_EQ(questions, (std::vector<std::string>{"running answers", "save"}))
        << "the running answer's question, then the save question";
    // Every frame of the burst had reached the program before the key: the begin of the answer
    // and the tokens that came together went in slices of thousands of bytes and the key was
    // handled between them, not after thousands of inserts.
    EXPECT_GE(insertsBeforeTheQuestion, 1);
    EXPECT_LE(insertsBeforeTheQuestion, HeldLongAnswer::mostInsertsOfTheBurst());
    EXPECT_GT(lengthAtTheQuestion, 0U);
    EXPECT_GT(lengthWhenAnswered, lengthAtTheQuestion)
        << "frames still arrived and went in while the close question was open";
    EXPECT_FALSE(AIRequestController::getInstance()->hasActiveRequests())
        << "the close ended the running answer";
    testsupport::waitForInputHandled();
}

TEST_F(ServiceResponsivenessTest, SigtermInTheMiddleOfALongAnswerAsksAtOnceAndTheWindowCloses)
{
    // The signals reach the window's quit as the application routes them; its recovery copy
    // goes where the application's start-up made the folder.
    std::filesystem::create_directories(mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string());
    QuitRequest quit([this] { return main != nullptr ? m_link : nullptr; });
    const QuitSignalWatch signals([&quit] { quit.request(); });
    // The answer of the quit key's test: half of it in one burst, the rest held until the
    // window has closed.
    HeldLongAnswer held;
    FrameGate& gate = held.gate;
    constexpr std::size_t HALF = HeldLongAnswer::HALF;
    useService(held.answers.service());
    Q7XClient::getInstance()->setLoggedIn(true);
    ASSERT_TRUE(AnsweringService::modelsRead()) << "the model list is read";
    const std::shared_ptr<Text> text = interviewText();
    ASSERT_NE(text, nullptr);
    ContentInserts inserts(text.get());
    // The signal comes at once.
    ASSERT_TRUE(sendAndAwaitTheBurst(gate, text, HALF));
    const int insertsBeforeTheBurst = inserts.count;

    bool destroyed = false;
    main->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        destroyed = destroyed || event.GetWindow() == main;
        event.Skip();
    });
    std::vector<std::string> questions;
    int insertsBeforeTheQuestion = -1;
    bool answerRunningAtTheQuestion = true;
    Clock::time_point signalled;
    Clock::duration asked{0};
    wxTimer answerer;
    answerer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        MessageDlg* dialog = dialogtest::findShown<MessageDlg>();
        if (dialog == nullptr || !dialog->IsShownOnScreen()) {
            return;
        }
        const bool save = dialog->findButton(5104) != nullptr;
        const std::string kind = save ? "save" : "other";
        if (!questions.empty() && questions.back() == kind) {
            return;  // still closing
        }
        questions.push_back(kind);
        if (save) {
            asked = Clock::now() - signalled;
            insertsBeforeTheQuestion = inserts.count - insertsBeforeTheBurst;
            answerRunningAtTheQuestion = AIRequestController::getInstance()->hasActiveRequests();
            dialog->close(5104);  // Discard
        } else {
            dialog->close();
        }
    });
    answerer.Start(30);
    signalled = Clock::now();
    std::raise(SIGTERM);
    const bool closed = waitFor([&] { return destroyed; }, 60000);
    const Clock::duration took = Clock::now() - signalled;
    answerer.Stop();
    if (closed) {
        main = nullptr;
    }
    gate.releaseAll();
    ASSERT_TRUE(closed) << "the window closed after " << questions.size() << " questions, the "
                        << (questions.empty() ? std::string("none") : questions.back())
                        << " question last";

    // The request cancelled the running answer before the close, which then asked only
    // whether to save; the burst that had come went in at most in slices before.
    EXPECT_EQ(questions, (std::vector<std::string>{"save"}));
    EXPECT_FALSE(answerRunningAtTheQuestion) << "the answer was cancelled before the question";
    EXPECT_GE(insertsBeforeTheQuestion, 0);
    EXPECT_LE(insertsBeforeTheQuestion, HeldLongAnswer::mostInsertsOfTheBurst());
    EXPECT_FALSE(AIRequestController::getInstance()->hasActiveRequests());
    std::fprintf(stderr,
                 "[ figures  ] SIGTERM in the middle of a long answer: the save question after "
                 "%lld ms, the window closed after %lld ms\n",
                 millisecondsOf(asked), millisecondsOf(took));
    testsupport::waitForInputHandled();
}

/// A service whose AI dialog endpoint lets two dialog models ("Ava" 1, "Bea" 2) answer a prompt
/// in turn with `words` words each, "a0 a1 ..." and "b0 b1 ...", one frame per word;
/// `afterFrame` runs on the service's thread after each frame sent (0 before the first).
class DialogueService {
public:
    DialogueService(std::size_t words, std::function<void(std::size_t)> afterFrame)
        : m_service(plain()), m_llms(m_service)
    {
        m_llms.setModels({LlmsResource::model(1, "Ava", "DIALOG", 1),
                          LlmsResource::model(2, "Bea", "DIALOG", 2)});
        const std::string root = TestService::ROOT;
        const std::string dialogPath = "/q7recognition/ws/aidialog";
        m_service.setResource(root, aiServiceRoot({{"dialogs", root + "/dialogs"},
                                                   {"aiDialogWebSocket", dialogPath}}));
        m_service.setRoute("POST", root + "/dialogs", [](const LoggedRequest&) {
            return ScriptedFault::answer(201, R"({"id": "dlg-1"})");
        });
        for (const auto& [id, letter] : {std::pair{1, "a"}, std::pair{2, "b"}}) {
            std::vector<std::string> tokens;
            for (std::size_t i = 0; i < words; ++i) {
                tokens.push_back(letter + std::to_string(i) + " ");
            }
            m_answers.set(id, ai_stream::answer(tokens, id));
        }
        WebSocketScript script;
        script.respond = [this](const std::string& message) { return m_answers.respond(message); };
        script.afterFrame = std::move(afterFrame);
        m_service.setWebSocket(dialogPath, script);
    }
    const TestService& service() const { return m_service; }
    static bool modelsRead()
    {
        LLMManager* models = LLMManager::getInstance();
        return waitFor([&] { return models->getLLMs(LLMType::DIALOG, std::nullopt).size() == 2; });
    }

private:
    static TestService::Options plain()
    {
        TestService::Options options;
        options.tls = false;
        return options;
    }

    ai_stream::ModelAnswers m_answers;
    TestService m_service;
    LlmsResource m_llms;
};

/// `picture` as build/screenshots/<name>.png, for a look at it.
void saveScreenshot(const wxImage& picture, const char* name)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(root != nullptr ? root : ".") / "build" / "screenshots";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    wxInitAllImageHandlers();
    EXPECT_TRUE(
        picture.IsOk() &&
        picture.SaveFile(wxString::FromUTF8((folder / name).string() + ".png"), wxBITMAP_TYPE_PNG))
        << name;
}

/// The share of the pixels of `picture` in `colour`; 0 for an invalid picture.
double shareOfColour(const wxImage& picture, const wxColour& colour)
{
    if (!picture.IsOk()) {
        return 0;
    }
    const long pixels = static_cast<long>(picture.GetWidth()) * picture.GetHeight();
    const unsigned char* data = picture.GetData();
    long matching = 0;
    for (long i = 0; i < pixels; ++i) {
        matching += data[3 * i] == colour.Red() && data[3 * i + 1] == colour.Green() &&
                            data[3 * i + 2] == colour.Blue()
                        ? 1
                        : 0;
    }
    return pixels > 0 ? static_cast<double>(matching) / static_cast<double>(pixels) : 0;
}

TEST_F(ServiceResponsivenessTest, SigtermInADialoguesSecondAnswerAsksInFrontAndSaveEndsTheProgram)
{
    // A dialogue whose second model is answering when the session ends. The stream's end moves
    // the dialog view's focus; on a display without a window manager (as here, unless one runs)
    // nothing but the program decides which window is in front and has the keys.
    std::filesystem::create_directories(mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string());
    QuitRequest quit([this] { return main != nullptr ? m_link : nullptr; });
    const QuitSignalWatch signals([&quit] { quit.request(); });
    constexpr std::size_t WORDS = 600;
    const DialogueService dialogue(WORDS, [](std::size_t) { std::this_thread::sleep_for(2ms); });
    useService(dialogue.service());
    Q7XClient::getInstance()->setLoggedIn(true);
    ASSERT_TRUE(DialogueService::modelsRead()) << "the dialog models are read";
    // A project with a file: Save writes it without asking for a name.
    const TempDir folder;
    const std::string file = (folder.path() / "dialogue.q7project").string();
    main->setCurProjectFile(wxString::FromUTF8(file));

    // The dialog in its view, the prompt typed and sent as a user does.
    const featurestest::FeatureSwitch read(FeatureId::AI_DIALOG_READ, true);
    AppHooks::get().setGlobalMode(static_cast<int>(GlobalMode::ANALYSIS));
    main->SetSize(wxSize(1400, 900));
    waitFor([this] { return main->GetSize().x == 1400; });
    testsupport::waitForInputHandled();
    auto dialog = AIDialogRegistry::create(L"Why the city?", Project::getActiveProject(), -1, true);
    dialog->getOriginal()->insertText(0, L"I moved to the city for my studies.");
    testsupport::waitForInputHandled();
    wxUIActionSimulator simulator;
    auto* view =
        dynamic_cast<AIDialogViewArea*>(main->getViewPanelArea()->getView(VIEW_ID_AI_DIALOG));
    ASSERT_NE(view, nullptr);
    mainframetest::clickCentre(simulator, main->getViewSelector()->getTab(VIEW_ID_AI_DIALOG));
    mainframetest::clickManagerRow(simulator, MainFrame::getAIDialogManager(), dialog->getId());
    ASSERT_TRUE(waitFor([&] { return view->getCurrentPage() == AIDialogViewAreaPages::DIALOG; }));
    mainframetest::clickCentre(simulator, view->getPromptEditor());
    simulator.Text("Why did she stay?");
    testsupport::waitForInputHandled();
    ASSERT_TRUE(waitFor([&] { return view->getSendButton()->IsEnabled(); }));
    mainframetest::clickCentre(simulator, view->getSendButton());
    const std::shared_ptr<Document> text = dialog->getDialogText();
    const std::wstring middleOfTheSecond = L"b" + std::to_wstring(WORDS / 2) + L" ";
    ASSERT_TRUE(waitFor(
        [&] { return text->getContent().find(middleOfTheSecond) != std::wstring::npos; }, 30000))
        << "the second model answers";

    bool destroyed = false;
    main->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        destroyed = destroyed || event.GetWindow() == main;
        event.Skip();
    });
    // The question waits in its own loop inside the signal's handling: a timer watches it from
    // the moment it is in front with the keys for half a second (the stream's cancel comes in
    // that time) and then clicks Save with the pointer.
    constexpr std::size_t LOOKS = 10;
    struct Look {
        bool inFront;
        bool focused;
    };
    std::vector<Look> looks;
    double questionPixels = 0;
    bool clicked = false;
    bool forced = false;
    Clock::time_point clickedAt;
    Clock::duration asked{0};
    const Clock::time_point signalled = Clock::now();
    wxTimer watcher;
    watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        MessageDlg* question = dialogtest::findShown<MessageDlg>();
        if (question != nullptr && Clock::now() - signalled > 20s) {
            forced = true;  // no click reached it: the test fails instead of waiting for ever
            question->close(5104);
            return;
        }
        if (question == nullptr || !question->IsShownOnScreen() || clicked) {
            return;
        }
        const Look look{testsupport::isInFrontOf(question, main),
                        testsupport::hasInputFocus(question)};
        // The looks start once the question has come to the front with the keys: the window
        // server takes a moment for each.
        if (looks.empty() && !(look.inFront && look.focused) && Clock::now() - signalled < 5s) {
            return;
        }
        if (looks.empty()) {
            asked = Clock::now() - signalled;
        }
        looks.push_back(look);
        Q7Button* save = question->findButton(wxID_SAVE);
        if (looks.size() < LOOKS || save == nullptr) {
            return;
        }
        // What the screen shows where the question is: the question's own grey.
        const wxImage picture = WindowCapture::captureClientArea(question);
        questionPixels = shareOfColour(picture, DIALOG_BG_CLR);
        saveScreenshot(picture, "sigterm-dialogue-save-question");
        clicked = true;
        clickedAt = Clock::now();
        const wxRect button = save->GetScreenRect();
        simulator.MouseMove(button.GetLeft() + button.GetWidth() / 2,
                            button.GetTop() + button.GetHeight() / 2);
        simulator.MouseClick();
    });
    watcher.Start(50);
    std::raise(SIGTERM);
    const bool closed = waitFor([&] { return destroyed; }, 60000);
    watcher.Stop();
    if (closed) {
        main = nullptr;
    }
    ASSERT_TRUE(closed);
    EXPECT_FALSE(forced) << "the click on Save did not reach the question";
    ASSERT_EQ(looks.size(), LOOKS);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        EXPECT_TRUE(looks[i].inFront) << "look " << i << ": the question is under the main window";
        EXPECT_TRUE(looks[i].focused) << "look " << i << ": the keys go elsewhere";
    }
    EXPECT_GT(questionPixels, 0.5) << "the screen shows the question";
    // The saved dialogue ends with its last whole answer.
    std::ifstream saved(file, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(saved)),
                              std::istreambuf_iterator<char>());
    EXPECT_NE(content.find("a" + std::to_string(WORDS - 1)), std::string::npos);
    EXPECT_EQ(content.find("b" + std::to_string(WORDS / 2)), std::string::npos);
    std::fprintf(stderr,
                 "[ figures  ] SIGTERM in a dialogue's second answer: the save question in front "
                 "with the keys after %lld ms, the window closed %lld ms after the click on Save\n",
                 millisecondsOf(asked), millisecondsOf(Clock::now() - clickedAt));
}

/// The shown top-level windows of type `D`.
template <typename D> std::size_t shownCount()
{
    return static_cast<std::size_t>(
        std::count_if(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), [](wxWindow* window) {
            return dynamic_cast<D*>(window) != nullptr && window->IsShownOnScreen();
        }));
}

TEST_F(ServiceResponsivenessTest, SigtermFromInsideEveryKindOfDialogEndsTheWindow)
{
    // The session ends while the user is inside a dialog: the signal closes every dialog, the
    // newest first, and then the window, which has nothing to save.
    std::filesystem::create_directories(mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string());
    QuitRequest quit([this] { return main != nullptr ? m_link : nullptr; });
    const QuitSignalWatch signals([&quit] { quit.request(); });
    const TempDir media;
    const std::string recording = (media.path() / "interview.wav").string();
    std::ofstream(recording) << "RIFF";
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<bool()> waiting;
    };
    const Case cases[] = {
        {"a notice over a notice",
         [&] {
             wxTimer second;
             second.Bind(wxEVT_TIMER,
                         [&](wxTimerEvent&) { MessageDlg::notify(main, "Second.", wxString()); });
             second.StartOnce(50);
             MessageDlg::notify(main, "First.", wxString());
         },
         [] { return shownCount<MessageDlg>() == 2; }},
        {"the upload dialog",
         [&] {
             // The file chooser before the dialog answers with a recording.
             const Files::DialogRunner previous = Files::setDialogRunner([&](wxFileDialog&) {
                 return Files::DialogOutcome{wxID_OK,
                                             wxArrayString(1, wxString::FromUTF8(recording)),
                                             wxString::FromUTF8(media.path().string()), 0};
             });
             Q7XClient::getInstance()->setLoggedIn(true);
             dialogtest::click(MainFrame::getJobManager()->getHeadButton());
             Files::setDialogRunner(previous);
         },
         [] { return shownCount<Q7XUploadDlg>() == 1; }},
        {"the login dialog",
         [&] {
             Q7XClient::getInstance()->setLoggedIn(false);
             dialogtest::click(MainFrame::getAccountManager()->getLoginButton());
         },
         [] { return shownCount<Q7XLoginDlg>() == 1; }},
        {"a file chooser",
         [&] {
             wxUIActionSimulator().Char('o', wxMOD_CONTROL);
             testsupport::waitForInputHandled();
         },
         [] {
             // The toolkit's file chooser is no top-level window of its list.
             const auto& waits = WaitingDialogs::all();
             return std::any_of(waits.begin(), waits.end(), [](const WaitingDialogs::Wait& wait) {
                 return dynamic_cast<wxFileDialog*>(wait.window) != nullptr &&
                        wait.window->IsShown();
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (main == nullptr) {
            openMainWindow();
        }
        bool destroyed = false;
        main->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
            destroyed = destroyed || event.GetWindow() == main;
            event.Skip();
        });
        // The signal comes from inside the dialogs' loops, once the dialogs are on the screen.
        bool raised = false;
        bool forced = false;
        Clock::time_point signalled;
        wxTimer driver;
        driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!raised && c.waiting()) {
                raised = true;
                signalled = Clock::now();
                std::raise(SIGTERM);
            } else if (raised && Clock::now() - signalled > 20s &&
                       wxEventLoopBase::GetActive() != nullptr) {
                // A loop that did not end: the test fails instead of waiting for ever.
                forced = true;
                wxEventLoopBase::GetActive()->Exit();
            }
        });
        driver.Start(30);
        c.open();
        const bool closed = waitFor([&] { return destroyed; }, 20000);
        driver.Stop();
        const Clock::duration took = Clock::now() - signalled;
        if (closed) {
            main = nullptr;
        }
        ASSERT_TRUE(raised) << "the dialog was never shown";
        EXPECT_FALSE(forced) << "a dialog's loop did not end";
        ASSERT_TRUE(closed) << "the window did not close";
        // A quit that waits for a dialog waits for ever; a busy machine takes some seconds.
        EXPECT_LT(took, 10s);
        EXPECT_EQ(shownCount<wxDialog>(), 0U) << "a dialog stayed on the screen";
        EXPECT_TRUE(WaitingDialogs::all().empty()) << "a dialog still waits";
        std::fprintf(stderr, "[ figures  ] SIGTERM in %s: the window closed after %lld ms\n",
                     c.name, millisecondsOf(took));
    }
}

/// The text named `name` of the project saved in `file`, read back as a load reads it; its
/// project stays in the registry while the object lives.
class SavedText {
public:
    SavedText(const std::filesystem::path& file, const std::wstring& name)
        : m_project(ProjectRegistry::create())
    {
        xercesc::XMLPlatformUtils::Initialize();
        Q7ProjectLoader loader(m_project);
        if (!loader.loadProject(boost::filesystem::path(file.string()))) {
            ADD_FAILURE() << "the saved project does not load";
            return;
        }
        for (const std::shared_ptr<Text>& text : DocumentRegistry::getAllTexts(m_project)) {
            if (text->getName() == name) {
                m_text = text;
            }
        }
    }
    ~SavedText() { ProjectRegistry::remove(m_project); }
    SavedText(const SavedText&) = delete;
    SavedText& operator=(const SavedText&) = delete;

    const std::shared_ptr<Text>& text() const { return m_text; }

private:
    std::shared_ptr<Project> m_project;
    std::shared_ptr<Text> m_text;
};

TEST_F(ServiceResponsivenessTest, SigtermInTheMiddleOfAnImpulseSavesItsAnswerEndedByTheNote)
{
    // The answer that streams when the signal comes is saved as far as it came, ended by the
    // note that the program closed, and marked as the model's: never as if it were whole.
    const TempDir folder;
    std::filesystem::create_directories(mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string());
    QuitRequest quit([this] { return main != nullptr ? m_link : nullptr; });
    const QuitSignalWatch signals([&quit] { quit.request(); });
    HeldLongAnswer held;
    FrameGate& gate = held.gate;
    useService(held.answers.service());
    Q7XClient::getInstance()->setLoggedIn(true);
    ASSERT_TRUE(AnsweringService::modelsRead()) << "the model list is read";
    const std::shared_ptr<Text> text = interviewText();
    ASSERT_NE(text, nullptr);
    const std::filesystem::path file = (folder.path() / "interrupted.q7project").string();
    main->setCurProjectFile(wxString::FromUTF8(file.string()));
    ASSERT_TRUE(sendAndAwaitTheBurst(gate, text, HeldLongAnswer::HALF));

    bool destroyed = false;
    main->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        destroyed = destroyed || event.GetWindow() == main;
        event.Skip();
    });
    bool saveAsked = false;
    dialogtest::WhenShown<MessageDlg> save([&](MessageDlg* dialog) {
        saveAsked = dialog->findButton(wxID_SAVE) != nullptr;
        dialogtest::click(saveAsked ? dialog->findButton(wxID_SAVE) : nullptr);
    });
    std::raise(SIGTERM);
    const bool closed = waitFor([&] { return destroyed; }, 60000);
    if (closed) {
        main = nullptr;
    }
    gate.releaseAll();
    ASSERT_TRUE(closed);
    EXPECT_TRUE(saveAsked) << "the save question came";

    const SavedText saved(file, L"Interview");
    ASSERT_NE(saved.text(), nullptr);
    const std::wstring content = saved.text()->getContent();
    const std::wstring note = DefaultStreamMessageHandler::interruptionNote();
    ASSERT_GE(content.size(), note.size());
    EXPECT_EQ(content.substr(content.size() - note.size()), note) << "the note ends the text";
    const std::size_t answerStart = content.find(L"Fast: ");
    ASSERT_NE(answerStart, std::wstring::npos);
    const std::size_t textStart = answerStart + 6;
    std::wstring came = content.substr(textStart, content.size() - note.size() - textStart);
    if (!came.empty() && came.back() == PAR_CHAR) {
        came.pop_back();  // the note's own paragraph
    }
    std::wstring whole;
    wordTokens(HeldLongAnswer::TOKENS, &whole);
    EXPECT_EQ(whole.rfind(came, 0), 0U) << "what came of the answer, in its order";
    EXPECT_LT(came.size(), whole.size()) << "the answer was not whole";
    const auto ranges = PassageRegistry::getMetaInfoRanges(saved.text());
    ASSERT_EQ(ranges.size(), 1U) << "the answer is marked as the model's";
    EXPECT_EQ(ranges.front()->getRange(),
              Range(static_cast<int>(textStart), static_cast<int>(content.size() - textStart)));
    const auto meta = std::dynamic_pointer_cast<AIMetaInfo>(ranges.front()->getMetaInfo());
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->getModelId(), 1);
}

}  // namespace responsivenesstest
