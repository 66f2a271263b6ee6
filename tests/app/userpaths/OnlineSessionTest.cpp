// The online session and the main window: the session ends when the last feature that needs
// the account goes off, and when the window is closed with the Exit shortcut; against the local
// test service.
#include "UserPathsTestSupport.h"

#include "Q7XJobService.h"
#include "Q7XService.h"
#include "Q7XTestTuning.h"
#include "data/Q7XJob.h"
#include "gui/account/Q7XAccountManager.h"
#include "gui/account/Q7XLoginDlg.h"
#include "gui/controls/Q7Button.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/jobs/Q7XJobManager.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/rows/PaintedQ7XFile.h"
#include "gui/painted/rows/PaintedQ7XJob.h"
#include "gui/preferences/PreferenceDlg.h"
#include "gui/preferences/PreferencePage.h"
#include "gui/textview/TextViewArea.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Credentials.h"
#include "services/transport/RequestThreadCheck.h"
#include "services/transport/StatusManager.h"
#include "support/TempDir.h"
#include "utils/crypt/CryptUtils.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <wx/weakref.h>

using namespace userpaths;

namespace {

// A stalled refresh holds its request for the deadline of 20 s. Ending the session or closing the
// main window without waiting for it takes about a second under the sanitizers, and on a loaded
// machine up to a few: a bound well between the two tells a wait from a slow machine.
constexpr auto FREEZE_BOUND = std::chrono::seconds(5);

/// The process-wide transcription client pointed at a test service of its own, with the
/// service's client credentials; logged out again afterwards.
class ServiceSession {
public:
    ServiceSession()
    {
        client->clearServers();
        client->addServer(service.baseUrl());
        client->setJobPath(m_jobs.path().string());
        AppCredentialsProvider::getInstance()->setClientCredentials(credentials());
    }
    ~ServiceSession()
    {
        if (client->isLoggedIn()) {
            const RequestThreadCheck::Allowance direct;
            client->logout();
        }
        client->joinWorkerThreads();
        client->reopenWorkerThreads();
        wxTheApp->ProcessPendingEvents();
        client->clearServers();
        StatusManager::getInstance()->reset();
    }
    ServiceSession(const ServiceSession&) = delete;
    ServiceSession& operator=(const ServiceSession&) = delete;

    Credentials credentials() const
    {
        return Credentials(service.user(), SecretValue::fromUtf8(service.password()));
    }
    /// Logs in at the service; true when the session stands.
    bool login()
    {
        {
            // The test's own call of the client, outside every window.
            const RequestThreadCheck::Allowance direct;
            client->login(credentials());
        }
        testsupport::waitForInputHandled();
        return client->isLoggedIn();
    }
    /// A refresh of the quota on a worker whose request the service never answers; returns
    /// once the request arrived there.
    bool stallARefresh()
    {
        // The login's own refresh of the quota ends first: while it runs, a refresh asked for
        // starts none of its own.
        client->joinWorkerThreads();
        client->reopenWorkerThreads();
        const std::string quota = Q7XService::path("myuser/quota");
        service.addFault("GET", quota, ScriptedFault::stall());
        service.clearLog();
        client->refreshQuotaAsync();
        return waitFor([&] { return !service.requestsFor(quota).empty(); }, 5000);
    }

    /// A job file of an earlier session for the job the service knows by `technicalId`,
    /// encrypted with the user's password as the client writes it.
    void writeJobFile(const std::string& technicalId, const std::wstring& media) const
    {
        auto job = Q7XJob::create();
        job->setTechnicalId(technicalId);
        job->setFilePath(media);
        job->setMediaLengthSeconds(60);
        job->setLang("en");
        std::ofstream(std::filesystem::path(m_jobs.path().string()) / (technicalId + ".q7xj"),
                      std::ios::binary)
            << CryptUtils::encryptSymmetric(job->asJson(), service.password());
    }

    TestService service;
    Q7XService resources{service};
    Q7XJobService jobs{service};
    Q7XClient* client = Q7XClient::getInstance();

private:
    TempDir m_jobs;
};

/// Counts the client's LOGGED_OUT announcements while it lives.
struct LogoutCounter {
    explicit LogoutCounter(Q7XClient& client) : client(client)
    {
        client.connectQ7XEvent(Q7XEvent::LOGGED_OUT, &LogoutCounter::onLoggedOut, this);
    }
    ~LogoutCounter()
    {
        client.disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &LogoutCounter::onLoggedOut, this);
    }
    LogoutCounter(const LogoutCounter&) = delete;
    LogoutCounter& operator=(const LogoutCounter&) = delete;
    SlotResult onLoggedOut(Q7XEventSlotData)
    {
        ++count;
        return SlotResult::NEXT_SLOT;
    }

    Q7XClient& client;
    int count = 0;
};

class OnlineSessionTest : public UserPathTest {
protected:
    static void SetUpTestSuite()
    {
        Q7XTestTuning::install();
        UserPathTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        UserPathTest::TearDownTestSuite();
        Q7XTestTuning::remove();
    }
};

}  // namespace

TEST_F(OnlineSessionTest, TheSessionEndsWithTheLastFeatureThatNeedsTheAccount)
{
    struct Case {
        const char* name;
        bool aiCreateStaysOn;
        bool loggedInAfter;
    };
    const Case cases[] = {
        {"the online service was the last", false, false},
        {"AI dialogs still need the account", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureSwitch service(FeatureId::Q7X_SERVICE, true);
        FeatureSwitch dialogs(FeatureId::AI_DIALOG_CREATE, c.aiCreateStaysOn);
        ServiceSession session;
        ASSERT_TRUE(session.login());
        LogoutCounter logouts(*session.client);
        ASSERT_TRUE(session.stallARefresh());
        {
            // The logout cuts the waiting refresh: a freeze would last its deadline (20 s).
            const auto started = std::chrono::steady_clock::now();
            FeatureSwitch off(FeatureId::Q7X_SERVICE, false);
            if (!c.loggedInAfter) {
                EXPECT_LT(std::chrono::steady_clock::now() - started, FREEZE_BOUND);
            }
            testsupport::waitForInputHandled();
            waitFor([&] {
                return session.client->isLoggedIn() == c.loggedInAfter &&
                       logouts.count == (c.loggedInAfter ? 0 : 1);
            });
            EXPECT_EQ(session.client->isLoggedIn(), c.loggedInAfter);
            EXPECT_EQ(logouts.count, c.loggedInAfter ? 0 : 1);
        }
    }
}

/// What the job panel's rows show, one line per row in name order: the name, then the state
/// text or the offered buttons.
std::vector<std::string> jobRowsShown(const Q7XJobManager& panel)
{
    std::vector<std::string> shown;
    for (const auto& [index, row] : panel.getJobRows()) {
        std::string line = row->getJobEntity()->getLabel().utf8_string();
        if (!row->getJobEntity()->getTag().empty()) {
            line += " | " + row->getJobEntity()->getTag().utf8_string();
        }
        const bool buttons = row->getButtonSizer()->isDisplayed();
        if (buttons && row->getTakeOverButton()->isDisplayed()) {
            line += " | " + row->getTakeOverButton()->getLabel().utf8_string();
        }
        if (buttons && row->getDeleteButton()->isDisplayed()) {
            line += " | delete";
        }
        shown.push_back(line);
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

// Started with the job files of an earlier session, the user logs in with the account strip:
// the job panel lists every job in the state the service gives it, also when the jobs are read
// after the window has taken the login, and again after a logout and a new login.
TEST_F(OnlineSessionTest, AfterTheLoginTheJobPanelListsTheJobsOfTheJobFilesInTheirStates)
{
    FeatureSwitch service(FeatureId::Q7X_SERVICE, true);
    mainframetest::useMode(GlobalMode::TRANSCRIPTION);
    ServiceSession session;
    session.jobs.addJob("delivered-job", {"TRANSCRIPT_DELIVERED"});
    session.jobs.addJob("queued-job", {"JOB_QUEUED"});
    session.jobs.setStatusText("JOB_QUEUED", "job queued");
    session.writeJobFile("delivered-job", L"/media/interviews/delivered.wav");
    session.writeJobFile("queued-job", L"/media/interviews/queued.wav");
    // The service takes its time to store the user's locale, which the login updates after the
    // window took the login and before it reads the job files.
    session.service.addFault("PATCH", Q7XService::path("myuser"),
                             ScriptedFault::delayed(std::chrono::milliseconds(1500)));
    Q7XJobManager* panel = MainFrame::getJobManager();
    ASSERT_NE(panel, nullptr);
    Q7XAccountManager* strip = MainFrame::getAccountManager();
    ASSERT_NE(strip, nullptr);
    const std::vector<std::string> expected = {"delivered.wav | Take over again | delete",
                                               "queued.wav | job queued"};
    for (const char* round : {"the first login", "a login after a logout"}) {
        SCOPED_TRACE(round);
        // The user's stored locale differs from the program's (the first login stored it).
        session.resources.setUser("de", "valid");
        ASSERT_TRUE(waitFor([&] { return strip->getLoginButton()->IsShownOnScreen(); }, 4000));
        bool loggedInBeforeTheImport = false;
        dialogtest::WhenShown<Q7XLoginDlg> login([&](Q7XLoginDlg* dialog) {
            dialog->setCredentials(session.credentials());
            dialogtest::click(dialog->getLoginButton());
        });
        dialogtest::click(strip->getLoginButton());
        ASSERT_TRUE(login.sawDialog());
        ASSERT_TRUE(waitFor(
            [&] {
                loggedInBeforeTheImport =
                    loggedInBeforeTheImport ||
                    (panel->getHeadButton()->IsEnabled() && panel->getJobRows().empty());
                return jobRowsShown(*panel) == expected;
            },
            15000))
            << testing::PrintToString(jobRowsShown(*panel));
        EXPECT_TRUE(loggedInBeforeTheImport) << "the window took the login before the import";
        // A state that changes at the service reaches its row.
        session.jobs.setStates("queued-job", {"TRANSCRIPT_PROVIDED"});
        {
            const RequestThreadCheck::Allowance direct;
            session.client->updateJobs(session.client->getJobs());
        }
        EXPECT_TRUE(waitFor(
            [&] {
                return jobRowsShown(*panel) ==
                       std::vector<std::string>{expected[0], "queued.wav | Take over"};
            },
            4000))
            << testing::PrintToString(jobRowsShown(*panel));
        session.jobs.setStates("queued-job", {"JOB_QUEUED"});
        {
            const RequestThreadCheck::Allowance direct;
            session.client->logout();
        }
        EXPECT_TRUE(waitFor([&] { return panel->getJobRows().empty(); }, 4000));
    }
}

/// A main window of its own for each test, which the test closes.
class SessionAtClosingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Q7XTestTuning::install(); }
    static void TearDownTestSuite() { Q7XTestTuning::remove(); }
};

TEST_F(SessionAtClosingTest, TheExitShortcutClosesTheWindowAndEndsTheSession)
{
    MainFrame* main = UserPathTest::openMainWindow();
    ASSERT_NE(main, nullptr);
    const wxWeakRef<wxWindow> window(main);
    auto filter = std::make_unique<ApplicationFilter>(main);
    FeatureSwitch service(FeatureId::Q7X_SERVICE, true);
    ServiceSession session;
    ASSERT_TRUE(session.login());

    // The caret in the text view's editor, on a text of a clean project.
    const auto project = Project::getActiveProject();
    auto text = DocumentRegistry::createText(L"Interview", L"Some words.", {0}, project);
    DocumentRegistry::insert(text, -1, project, true);
    MainFrame::getTextManager()->initManager();
    wxUIActionSimulator simulator;
    mainframetest::clickManagerRow(simulator, MainFrame::getTextManager(), text->getId());
    Editor* editor = main->getTextViewArea()->getEditor();
    ASSERT_TRUE(waitFor([&] { return blockOf(editor, text, 0) != nullptr; }, 4000));
    ASSERT_TRUE(scrolltest::movePointer(simulator, screenPointAt(editor, text, 4)));
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor; }));
    CommandRegistry::setDirty(false);

    // The window closes promptly while a refresh waits for a silent service.
    ASSERT_TRUE(session.stallARefresh());
    const auto started = std::chrono::steady_clock::now();
    simulator.Char('Q', wxMOD_CONTROL);
    EXPECT_TRUE(waitFor([&] { return window.get() == nullptr; }, 5000)) << "the window closed";
    EXPECT_LT(std::chrono::steady_clock::now() - started, FREEZE_BOUND);
    EXPECT_FALSE(session.client->isLoggedIn());
    filter.reset();
    if (window.get() != nullptr) {
        window->Destroy();
        testsupport::waitForInputHandled();
    }
}

TEST_F(SessionAtClosingTest, TheAccountButtonOpensThePreferencesNeverOpenedBefore)
{
    struct Case {
        const char* name;
        GlobalMode mode;
        PreferencePage page;
    };
    const Case cases[] = {
        {"analysis", GlobalMode::ANALYSIS, PreferencePage::ACCOUNT_ADDRESS},
        {"transcription", GlobalMode::TRANSCRIPTION, PreferencePage::QUOTA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The strip shows with the online service in transcription, with AI in analysis.
        FeatureSwitch service(FeatureId::Q7X_SERVICE, true);
        FeatureSwitch impulses(FeatureId::AI_SHORT_IMPULSE_CREATE, true);
        FeatureSwitch reading(FeatureId::AI_SHORT_IMPULSE_READ, true);
        // A fresh main window: its preference window is built only when first asked for.
        MainFrame* main = UserPathTest::openMainWindow();
        ASSERT_NE(main, nullptr);
        auto filter = std::make_unique<ApplicationFilter>(main);
        mainframetest::useMode(c.mode);
        ServiceSession session;
        ASSERT_TRUE(session.login());
        Q7XAccountManager* strip = MainFrame::getAccountManager();
        ASSERT_NE(strip, nullptr);
        Q7Button* button = strip->getAccountButton();
        ASSERT_TRUE(waitFor([&] { return button->IsShownOnScreen(); }, 4000));

        wxUIActionSimulator simulator;
        mainframetest::clickCentre(simulator, button);
        PreferenceDlg* dialog = nullptr;
        EXPECT_TRUE(waitFor([&] {
            // A top-level child, which FindWindow does not search.
            for (wxWindow* child : main->GetChildren()) {
                if (child->GetId() == PreferenceDlg::WINDOW_ID) {
                    dialog = dynamic_cast<PreferenceDlg*>(child);
                }
            }
            return dialog != nullptr && dialog->IsShownOnScreen();
        }));
        if (dialog != nullptr) {
            EXPECT_EQ(dialog->getCurrentPage(), c.page);
            dialog->close();
        }
        filter.reset();
        main->Destroy();
        testsupport::waitForInputHandled();
    }
}
