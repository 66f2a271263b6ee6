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
#include "app/startup/RegisterUserInterface.h"
#include "commands/CommandRegistry.h"
#include "controllers/wiring/AIRequestControllers.h"
#include "data/DataLockRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/DocumentRegistryObserver.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Q7XJob.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/account/Q7XAccountManager.h"
#include "gui/account/Q7XLoginDlg.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/editorwindow/Editor.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/jobs/Q7XJobManager.h"
#include "gui/textview/TextViewArea.h"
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
#include "support/service/AIStreamScripts.h"
#include "support/service/LlmsResource.h"
#include "support/service/TestService.h"
#include "utils/Definitions.h"
#include "utils/crypt/CryptUtils.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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
        m_link = AppHooks::get().createMainWindow(wxPoint(0, 0), wxSize(1200, 800));
        main = dynamic_cast<MainFrame*>(m_link);
        main->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            m_menuOpened = Clock::now();
            event.Skip();
        });
        controlstest::showAndActivate(main);
        main->finishStartup();
        features->finishStartup();
        // Transcription, whose side panel holds the account strip with the online service.
        // (A window of an earlier test may have left the mode there: the switch announces it.)
        AppHooks::get().enableModes(true);
        AppHooks::get().setGlobalMode(static_cast<int>(GlobalMode::ANALYSIS));
        AppHooks::get().setGlobalMode(static_cast<int>(GlobalMode::TRANSCRIPTION));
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
    {
        const LoopWatch loop;
        client->loginAsync(
            Credentials(answering.user(), SecretValue::fromUtf8(answering.password())));
        ASSERT_TRUE(waitFor([&] { return client->getJobs().size() == 100U; }, 120000));
        // The job panel lists them, whenever the import ended.
        EXPECT_TRUE(waitFor([&] { return panel->getJobRows().size() == 100U; }, 30000))
            << panel->getJobRows().size() << " rows";
        // The loop is watched a while longer, for work that blocks it after the import.
        settle(300);
        login = loop.longest();
    }
    EXPECT_TRUE(client->isLoggedIn());
    EXPECT_LT(login, RESPONSIVE);
    for (const std::string& text : notices) {
        std::fprintf(stderr, "[ notice   ] %s\n", text.c_str());
    }
    client->logout();
    client->joinWorkerThreads();
    client->reopenWorkerThreads();
    testsupport::waitForInputHandled();
    EXPECT_TRUE(client->getJobs().empty());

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
        const std::string root = TestService::ROOT;
        const std::string queryPath = "/q7recognition/ws/aiquery";
        m_service.setResource(root,
                              TestService::halBody({{"self", root},
                                                    {"config", root + "/config"},
                                                    {"aiqueryStatus", root + "/status/aiquery"},
                                                    {"aidialogStatus", root + "/status/aidialog"},
                                                    {"myuser", root + "/myuser"},
                                                    {"llms", LlmsResource::path()},
                                                    {"aiQueryWebSocket", queryPath}}));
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
        useService(answers.service());
        Q7XClient::getInstance()->setLoggedIn(true);
        ASSERT_TRUE(AnsweringService::modelsRead()) << "the model list is read";
        const std::shared_ptr<Text> text = interviewText();
        ASSERT_NE(text, nullptr);
        main->getTextViewArea()->showText(text);
        testsupport::waitForInputHandled();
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

/// A fast model's answer of 10,000 tokens in one paragraph, from a service of its own. The
/// service holds the answer before its first frame until the test waits without giving the main
/// thread a turn, and after half of it until the test releases the rest. Members end in reverse:
/// the gate opens before the service stops, so that a failing test cannot leave its threads held.
struct HeldLongAnswer {
    static constexpr std::size_t TOKENS = 10000;
    static constexpr std::size_t HALF = TOKENS / 2;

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
    // and the tokens that came together went in at once and the key was handled in the next
    // turn, not after thousands of inserts.
    EXPECT_GE(insertsBeforeTheQuestion, 1);
    EXPECT_LE(insertsBeforeTheQuestion, 2);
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
    // whether to save; the burst that had come went in at most in the turn before.
    EXPECT_EQ(questions, (std::vector<std::string>{"save"}));
    EXPECT_FALSE(answerRunningAtTheQuestion) << "the answer was cancelled before the question";
    EXPECT_GE(insertsBeforeTheQuestion, 0);
    EXPECT_LE(insertsBeforeTheQuestion, 2);
    EXPECT_FALSE(AIRequestController::getInstance()->hasActiveRequests());
    std::fprintf(stderr,
                 "[ figures  ] SIGTERM in the middle of a long answer: the save question after "
                 "%lld ms, the window closed after %lld ms\n",
                 millisecondsOf(asked), millisecondsOf(took));
    testsupport::waitForInputHandled();
}

}  // namespace responsivenesstest
