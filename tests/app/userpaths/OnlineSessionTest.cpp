// The online session and the main window: the session ends when the last feature that needs
// the account goes off, and when the window is closed with the Exit shortcut; against the local
// test service.
#include "UserPathsTestSupport.h"

#include "Q7XJobService.h"
#include "Q7XResultService.h"
#include "Q7XService.h"
#include "Q7XTestTuning.h"
#include "data/AIDialog.h"
#include "data/MediaLengthProbe.h"
#include "data/Q7XJob.h"
#include "gui/DrawnTexts.h"
#include "gui/account/Q7XAccountManager.h"
#include "gui/account/Q7XLoginDlg.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/filedialogs/Files.h"
#include "gui/jobs/JobsTestSupport.h"
#include "gui/jobs/Q7XFailuresDlg.h"
#include "gui/jobs/Q7XJobManager.h"
#include "gui/jobs/Q7XUploadDlg.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/managers/GroupManager.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/rows/PaintedQ7XFile.h"
#include "gui/painted/rows/PaintedQ7XJob.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/popups/Q7ScrollPanel.h"
#include "gui/popups/ScrollPanelWindow.h"
#include "gui/preferences/PreferenceDlg.h"
#include "gui/preferences/PreferencePage.h"
#include "gui/textview/TextViewArea.h"
#include "gui/utils/QueuedInput.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Credentials.h"
#include "services/transport/RequestThreadCheck.h"
#include "services/transport/StatusManager.h"
#include "settings/HintKeys.h"
#include "settings/PreferenceManager.h"
#include "support/DoubleClickTime.h"
#include "support/PointerMoves.h"
#include "support/TempDir.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/ScopedHook.h"
#include "utils/crypt/CryptUtils.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <wx/display.h>
#include <wx/timer.h>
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

namespace {

/// A session with recordings: media files in a folder of their own (a byte a second; ".txt"
/// files are no recordings), real key pairs, the service's results, and the file choices of
/// the upload dialog answered from `choose`.
class RecordingSession : public ServiceSession {
public:
    /// A recording of `content` (its bytes, a second each) in the media folder; its path.
    wxString media(const std::string& name, const std::string& content)
    {
        // The names are UTF-8, as the file system's are.
        const std::filesystem::path path = std::filesystem::path(m_media.path().string()) / name;
        std::ofstream(path, std::ios::binary) << content;
        return wxString::FromUTF8(path.string());
    }
    /// The recordings, created and uploaded by the client outside every window.
    void createJobs(const std::vector<std::string>& names)
    {
        std::vector<std::wstring> paths;
        for (const std::string& name : names) {
            paths.push_back(media(name, "bytes of " + name).ToStdWstring());
        }
        {
            const RequestThreadCheck::Allowance direct;
            client->createNewJobs(paths, "en-US", Q7XJobOptions(), "");
        }
        settleJobs();
    }
    /// One status poll, outside every window, and its events.
    void poll()
    {
        {
            const RequestThreadCheck::Allowance direct;
            client->updateJobs(client->getJobs());
        }
        testsupport::waitForInputHandled();
    }
    /// The workers' requests ended and their events taken.
    void settleJobs()
    {
        client->joinWorkerThreads();
        client->reopenWorkerThreads();
        testsupport::waitForInputHandled();
    }
    /// Every job deleted, outside every window.
    void deleteAllJobs()
    {
        for (const std::shared_ptr<Q7XJob>& job : client->getJobs()) {
            const RequestThreadCheck::Allowance direct;
            client->deleteJob(job);
        }
        settleJobs();
    }
    void choose(const std::vector<wxString>& paths) { m_choices.choose(paths); }

    Q7XResultService results{service, jobs};

private:
    ScopedHook<MediaLengthProbe::Probe> m_probe{
        &MediaLengthProbe::setProbe, [](const std::wstring& path) -> std::optional<std::int64_t> {
            if (path.ends_with(L".txt")) {
                return std::nullopt;
            }
            std::error_code error;
            const auto size = std::filesystem::file_size(Converter::wstr2StdPath(path), error);
            return error ? std::nullopt : std::optional<std::int64_t>(size * 1000);
        }};
    ScopedHook<std::function<Q7XJob::KeyPair()>> m_keys{
        &Q7XJob::setKeyPairFactory, [] { return CryptUtils::createQ7XKeyPair(); }};
    TempDir m_media;
    jobstest::FileChoices m_choices;
};

/// The online transcription on, in transcription mode, signed in at a session with recordings,
/// and the job panel ready for the user.
class JobPanelSession {
public:
    /// False, with the failure told, when the panel is not ready.
    bool start()
    {
        mainframetest::useMode(GlobalMode::TRANSCRIPTION);
        EXPECT_TRUE(session.login());
        panel = MainFrame::getJobManager();
        EXPECT_NE(panel, nullptr);
        return panel != nullptr && session.client->isLoggedIn() &&
               waitFor(
                   [this] {
                       return panel->getHeadButton()->IsShownOnScreen() &&
                              panel->getHeadButton()->IsEnabled();
                   },
                   4000);
    }
    /// Every job deleted, the pointer off the list first so that it closes up.
    void clearJobs()
    {
        WindowCapture::movePointerAway();
        session.deleteAllJobs();
        EXPECT_TRUE(waitFor([this] { return panel->getJobRows().empty(); }, 4000));
    }

    FeatureSwitch feature{FeatureId::Q7X_SERVICE, true};
    RecordingSession session;
    Q7XJobManager* panel = nullptr;
};

/// While it lives, the question whether to switch the correction mode on for a text the
/// service transcribed is answered No, as a user who ticked "Never show again" answered it.
class CorrectionModeDeclined {
public:
    CorrectionModeDeclined()
    {
        HintKeys::remember(mainPrefs, PREFID_SHOW_ENABLE_CORRECTIONMODE_QUESTION, wxID_NO);
    }
    ~CorrectionModeDeclined()
    {
        mainPrefs->ChangePref(PREFID_SHOW_ENABLE_CORRECTIONMODE_QUESTION, false);
    }
    CorrectionModeDeclined(const CorrectionModeDeclined&) = delete;
    CorrectionModeDeclined& operator=(const CorrectionModeDeclined&) = delete;
};

const std::string TRANSCRIPT =
    R"({"results":[{"alternatives":[{"confidence":0.9,"content":"Hello","speaker":"A"}],)"
    R"("start_time":0.5,"end_time":0.9,"type":"word"}]})";

/// The panel's row of the job at `index` of the client's list; null when none.
PaintedQ7XJob* jobRow(const Q7XJobManager& panel, int index)
{
    const auto found = panel.getJobRows().find(index);
    return found != panel.getJobRows().end() ? found->second : nullptr;
}

/// The screen rectangle of a scope of one of the panel's elements; empty when it has none.
wxRect onScreen(Q7Canvas* canvas, const PaintedPanel& panel, Painted* element, ScopeId id)
{
    const auto scope = panel.findScope(PaintedScope(element, wxRect(), id));
    if (!scope) {
        return wxRect();
    }
    const wxRect rect = panel.relToParent(scope->getRect());
    return wxRect(canvas->virtualToScreenPos(rect.GetPosition()), rect.GetSize());
}

/// Whether a drawn text is one of `names`, whole or cut.
bool isNameOf(const wxString& text, const std::vector<std::string>& names)
{
    return text.Find(OMISSION_POINTS) != wxNOT_FOUND ||
           std::find(names.begin(), names.end(), text.utf8_string()) != names.end();
}

/// The drawn texts of `canvas` that are `names`, whole or cut, once it painted them anew; at
/// least as many as there are names, or what was drawn when they did not come.
std::vector<wxString> namesDrawn(drawntexts::DrawnTexts& drawn, Q7Canvas* canvas,
                                 const std::vector<std::string>& names)
{
    std::vector<wxString> shown;
    drawn.clear();
    canvas->Refresh();
    waitFor([&] {
        shown.clear();
        for (const wxString& text : drawn.of(canvas)) {
            if (isNameOf(text, names)) {
                shown.push_back(text);
            }
        }
        return shown.size() >= names.size();
    });
    return shown;
}

/// Whether the names differ pairwise; the first two alike are named in `failure`.
bool pairwiseDifferent(const std::vector<wxString>& names, std::string& failure)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            if (names[i] == names[j]) {
                failure = "two rows show " + names[i].utf8_string();
                return false;
            }
        }
    }
    return true;
}

std::vector<wxString> noticeTexts(MessageDlg* dialog);

/// Closes every message shown while it lives, as they come, with `answer`, keeping the texts of
/// each.
class NoticeCloser {
public:
    explicit NoticeCloser(int answer = wxID_OK)
    {
        m_timer.Bind(wxEVT_TIMER, [this, answer](wxTimerEvent&) {
            MessageDlg* dialog = dialogtest::findShown<MessageDlg>();
            if (dialog == nullptr || !dialog->IsShownOnScreen()) {
                return;
            }
            std::vector<std::string> texts;
            for (const wxString& text : noticeTexts(dialog)) {
                texts.push_back(text.utf8_string());
            }
            notices.push_back(texts);
            dialog->close(answer);
        });
        m_timer.Start(30);
    }
    /// The notice whose first text is `title`; empty when none came.
    std::vector<std::string> titled(const std::string& title) const
    {
        for (const std::vector<std::string>& texts : notices) {
            if (!texts.empty() && texts.front() == title) {
                return texts;
            }
        }
        return {};
    }

    std::vector<std::vector<std::string>> notices;

private:
    wxTimer m_timer;
};

/// The texts a failure notice shows: its title, message and the recordings of its list.
std::vector<wxString> noticeTexts(MessageDlg* dialog)
{
    std::vector<wxString> texts;
    for (const Q7ExtendedLabel* label : dialog->getLabels()) {
        texts.push_back(label->getLabelText());
    }
    if (auto* failures = dynamic_cast<Q7XFailuresDlg*>(dialog)) {
        for (const Q7ExtendedLabel* label : failures->getItems()) {
            texts.push_back(label->getLabelText());
        }
    }
    return texts;
}

}  // namespace

/// While it lives, the toolkit's double-click interval holds the longest series of the press
/// table below (three presses 250 ms apart) with room to spare: its presses stay one gesture also
/// where the work of the first press keeps the next ones from the panels, so that a later one
/// is measured from the first.
class SeriesClickTime : public testsupport::LongDoubleClickTime {
public:
    static constexpr int SERIES_MS = 650;
    SeriesClickTime() : LongDoubleClickTime(SERIES_MS) {}
};

// A transcriber presses a job button two, three or four times in quick succession (a double
// click, an impatient hand): the button acts once, and no other button that comes under the
// resting pointer meanwhile (the next row's delete button, "Take over again", a row in the
// place of "Add all") acts at all. The presses are spaced by the window server itself, so the
// window sees each at its time while the first one's work goes on. Each series begins once the
// one before is past the double-click interval on the display's clock: a row of this table
// takes less than the interval on a fast machine, and a press at the place of the last one
// within it is a further click of the same gesture, for the toolkit as for the panels.
TEST_F(OnlineSessionTest, EveryJobButtonActsOnceForTwoThreeOrFourQuickPresses)
{
    const CorrectionModeDeclined declined;
    const SeriesClickTime seriesTime;
    std::uint32_t lastSeriesEnd = 0;
    JobPanelSession jobs;
    ASSERT_TRUE(jobs.start());
    RecordingSession& session = jobs.session;
    Q7XJobManager* panel = jobs.panel;
    Q7Canvas* canvas = panel->getCanvas();
    enum class Button { TRASH, TOOL_BAR_DELETE, TAKE_OVER, TAKE_OVER_AGAIN, ADD_ALL };
    const struct {
        const char* name;
        Button button;
        std::vector<std::string> states;
    } buttons[] = {
        {"a delivered row's trash, the next row's under it after",
         Button::TRASH,
         {"TRANSCRIPT_DELIVERED", "TRANSCRIPT_DELIVERED"}},
        {"the hover tool bar's trash of a failed row",
         Button::TOOL_BAR_DELETE,
         {"JOB_ERROR", "JOB_ERROR"}},
        {"Take over, \"Take over again\" under it after",
         Button::TAKE_OVER,
         {"TRANSCRIPT_PROVIDED", "JOB_QUEUED"}},
        {"Take over again", Button::TAKE_OVER_AGAIN, {"TRANSCRIPT_DELIVERED", "JOB_QUEUED"}},
        {"Add all", Button::ADD_ALL, {"TRANSCRIPT_PROVIDED", "TRANSCRIPT_PROVIDED"}},
    };
    const struct {
        int presses;
        std::chrono::milliseconds interval;
    } gestures[] = {{2, std::chrono::milliseconds(120)},
                    {3, std::chrono::milliseconds(250)},
                    {4, std::chrono::milliseconds(150)}};
    int round = 0;
    for (const auto& button : buttons) {
        for (const auto& gesture : gestures) {
            SCOPED_TRACE(std::string(button.name) + ", " + std::to_string(gesture.presses) +
                         " presses " + std::to_string(gesture.interval.count()) + " ms apart");
            WindowCapture::movePointerAway();
            const std::size_t first = session.jobs.jobs().size();
            const std::string n = std::to_string(round++);
            session.createJobs({"Gespräch " + n + ".mp3", "интервью " + n + ".wav"});
            const auto created = session.jobs.jobs();
            ASSERT_EQ(created.size(), first + 2);
            const std::string a = created[first].technicalId;
            const std::string b = created[first + 1].technicalId;
            session.jobs.setStates(a, {button.states[0]});
            session.jobs.setStates(b, {button.states[1]});
            session.results.provide(a, TRANSCRIPT);
            session.results.provide(b, TRANSCRIPT);
            session.poll();
            ASSERT_TRUE(waitFor(
                [&] { return panel->getJobRows().size() == 2 && !panel->areStatesPending(); },
                4000));
            PaintedQ7XJob* row = jobRow(*panel, 0);
            ASSERT_NE(row, nullptr);

            // Where the first press lands.
            wxRect target;
            switch (button.button) {
            case Button::TRASH:
                target = onScreen(canvas, *row, row->getDeleteButton(), JOB_SCOPE_DELETE);
                break;
            case Button::TOOL_BAR_DELETE: {
                const wxRect name = onScreen(canvas, *row, row->getJobEntity(), SCOPE_FULL);
                moveTo(name.GetPosition() + wxPoint(8, name.height / 2));
                ASSERT_TRUE(waitFor([&] { return panel->getToolBar()->isEnabled(); }, 4000));
                Painted* trash = panel->getToolBar()
                                     ->getButtonSizer()
                                     ->getSizerItems()
                                     .front()
                                     .getReference()
                                     .getPainted();
                target = onScreen(canvas, *panel->getToolBar(), trash, JOB_SCOPE_DELETE);
                break;
            }
            case Button::TAKE_OVER:
            case Button::TAKE_OVER_AGAIN:
                target = onScreen(canvas, *row, row->getTakeOverButton(), JOB_SCOPE_TAKE_OVER);
                break;
            case Button::ADD_ALL:
                ASSERT_TRUE(waitFor([&] { return panel->getTakeOverAllButton()->IsShown(); }));
                target = panel->getTakeOverAllButton()->GetScreenRect();
                break;
            }
            ASSERT_FALSE(target.IsEmpty());
            moveTo(target.GetPosition() + target.GetSize() / 2);
            const std::size_t textsBefore = DocumentRegistry::getAllTexts(project).size();
            // Time itself is the condition: the display's clock past the interval since the
            // last series.
            ASSERT_TRUE(waitFor(
                [&] {
                    return lastSeriesEnd == 0 ||
                           QueuedInput::displayTimeNow(panel) >
                               lastSeriesEnd + SeriesClickTime::SERIES_MS + 50;
                },
                4000));

            auto pressing = std::async(std::launch::async, [&] {
                return testsupport::clickRepeatedly(gesture.presses, gesture.interval);
            });
            ASSERT_TRUE(waitFor(
                [&] {
                    return pressing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                },
                10000));
            ASSERT_TRUE(pressing.get()) << "the display takes synthetic presses";
            lastSeriesEnd = QueuedInput::displayTimeNow(panel);
            // Every request of the presses is sent and answered, and its result shown.
            session.settleJobs();
            session.settleJobs();

            const auto seen = session.jobs.jobs();
            const std::size_t texts = DocumentRegistry::getAllTexts(project).size() - textsBefore;
            switch (button.button) {
            case Button::TRASH:
            case Button::TOOL_BAR_DELETE:
                EXPECT_EQ(seen[first].deletes, 1);
                EXPECT_EQ(seen[first + 1].deletes, 0) << "the next job stays";
                EXPECT_EQ(texts, 0U);
                break;
            case Button::TAKE_OVER:
            case Button::TAKE_OVER_AGAIN:
                EXPECT_EQ(session.results.downloads(a), 1);
                EXPECT_EQ(session.results.downloads(b), 0);
                EXPECT_EQ(texts, 1U);
                EXPECT_EQ(seen[first].deletes, 0);
                break;
            case Button::ADD_ALL:
                EXPECT_EQ(session.results.downloads(a), 1);
                EXPECT_EQ(session.results.downloads(b), 1);
                EXPECT_EQ(texts, 2U);
                break;
            }
            EXPECT_EQ(seen[first + 1].deletes, 0);
            jobs.clearJobs();
        }
    }
}

// "Add all" for several transcripts: each text is shown as it comes, and the question whether to
// switch the correction mode on for a transcript is asked once for them all, whatever the user
// answers. A take-over asked for later is a request of its own and asks again, unless the first
// answer switched the mode on.
TEST_F(OnlineSessionTest, AddAllAsksOnceWhetherToCorrectTheTranscripts)
{
    JobPanelSession jobs;
    ASSERT_TRUE(jobs.start());
    RecordingSession& session = jobs.session;
    Q7XJobManager* panel = jobs.panel;
    const struct Case {
        const char* name;
        int answer;
        int jobs;
        int asksOfALaterTakeOver;
    } cases[] = {
        {"No for two", wxID_NO, 2, 1},
        {"No for three", wxID_NO, 3, 1},
        {"No for seven", wxID_NO, 7, 1},
        {"Yes for three", wxID_YES, 3, 0},
    };
    int round = 0;
    // Recordings made ready for taking over, their rows shown; their job ids.
    auto readyJobs = [&](int count) {
        const std::size_t first = session.jobs.jobs().size();
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back("interview " + std::to_string(round) + "-" + std::to_string(i) +
                            ".wav");
        }
        ++round;
        session.createJobs(names);
        std::vector<std::string> ids;
        for (std::size_t i = first; i < session.jobs.jobs().size(); ++i) {
            ids.push_back(session.jobs.jobs()[i].technicalId);
            session.jobs.setStates(ids.back(), {"TRANSCRIPT_PROVIDED"});
            session.results.provide(ids.back(), TRANSCRIPT);
        }
        session.poll();
        EXPECT_TRUE(waitFor(
            [&] { return panel->getJobRows().size() == ids.size() && !panel->areStatesPending(); },
            4000));
        return ids;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainPrefs->ChangePref(PREFID_CORRECTION_MODE, false);
        mainPrefs->ChangePref(PREFID_SHOW_ENABLE_CORRECTIONMODE_QUESTION, false);
        WindowCapture::movePointerAway();
        ASSERT_EQ(readyJobs(c.jobs).size(), static_cast<std::size_t>(c.jobs));
        ASSERT_TRUE(waitFor([&] { return panel->getTakeOverAllButton()->IsShown(); }));
        const std::size_t textsBefore = DocumentRegistry::getAllTexts(project).size();
        auto textsMade = [&] {
            return DocumentRegistry::getAllTexts(project).size() - textsBefore;
        };
        {
            const NoticeCloser answering(c.answer);
            clickWindow(panel->getTakeOverAllButton());
            ASSERT_TRUE(waitFor(
                [&] {
                    return textsMade() == static_cast<std::size_t>(c.jobs) &&
                           !panel->getTakeOverAllButton()->IsShown();
                },
                15000))
                << textsMade() << " texts made";
            session.settleJobs();
            EXPECT_EQ(answering.notices.size(), 1U) << testing::PrintToString(answering.notices);
        }
        EXPECT_EQ(mainPrefs->GetPrefBool(PREFID_CORRECTION_MODE), c.answer == wxID_YES);
        jobs.clearJobs();

        // A later job, taken over with its row's button.
        ASSERT_EQ(readyJobs(1).size(), 1U);
        PaintedQ7XJob* row = jobRow(*panel, 0);
        ASSERT_NE(row, nullptr);
        const wxRect target =
            onScreen(panel->getCanvas(), *row, row->getTakeOverButton(), JOB_SCOPE_TAKE_OVER);
        ASSERT_FALSE(target.IsEmpty());
        {
            const NoticeCloser answering(wxID_NO);
            moveTo(target.GetPosition() + target.GetSize() / 2);
            auto pressing = std::async(std::launch::async, [] {
                return testsupport::clickRepeatedly(1, std::chrono::milliseconds(100));
            });
            ASSERT_TRUE(waitFor(
                [&] {
                    return pressing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                },
                10000));
            ASSERT_TRUE(pressing.get()) << "the display takes synthetic presses";
            ASSERT_TRUE(waitFor([&] { return textsMade() == static_cast<std::size_t>(c.jobs) + 1; },
                                15000));
            session.settleJobs();
            EXPECT_EQ(answering.notices.size(), static_cast<std::size_t>(c.asksOfALaterTakeOver))
                << testing::PrintToString(answering.notices);
        }
        jobs.clearJobs();
    }
    mainPrefs->ChangePref(PREFID_CORRECTION_MODE, false);
}

// A day's recordings chosen in the Job overview, against a service that fails at the third, and
// one that answers two creations without a job: every created recording arrives whole (the
// ones created before the failure too), each recording is created once, and the notice names
// every other one with its reason.
TEST_F(OnlineSessionTest, ABatchUploadsEveryCreatedRecordingWholeAndNamesTheRest)
{
    JobPanelSession jobs;
    ASSERT_TRUE(jobs.start());
    RecordingSession& session = jobs.session;
    Q7XJobManager* panel = jobs.panel;
    const ScriptedFault failure = ScriptedFault::answer(
        500, TestService::errorBody("Q7E99", "Failure", "The service failed."));
    struct Recording {
        std::string name;
        /// The service's answer to its creation; none: the job is created.
        std::optional<ScriptedFault> answer;
        /// Empty: uploaded; else the reason the notice gives.
        std::string reason;
        bool posted = true;
    };
    const struct {
        const char* what;
        std::vector<Recording> recordings;
    } batches[] = {
        {"the service fails at the third",
         {{"Gespräch.mp3", std::nullopt, ""},
          {"интервью.wav", std::nullopt, ""},
          {"会议.flac", failure, "The service refused it: The service failed."},
          {"\xF0\x9F\x8E\xA4 take 1.ogg", std::nullopt,
           "Not started: the service stopped the upload at \u201c会议.flac\u201d.", false}}},
        {"two creations answered without a job",
         {{"Ça_va «Øresund».m4a", std::nullopt, ""},
          {"Interview (video).mp4", ScriptedFault::answer(201, "{}"),
           "q7 could not register it with the service."},
          {"Stationsbesprechung.wav", ScriptedFault::html(201, "<html><body>Hello</body></html>"),
           "q7 could not register it with the service."},
          {"unlesbar.txt", std::nullopt,
           "q7 cannot read it as a recording: it was moved or deleted, cannot be read, or is "
           "shorter than a second.",
           false},
          {"Nachgespräch.mp3", std::nullopt, ""}}},
    };
    for (const auto& batch : batches) {
        SCOPED_TRACE(batch.what);
        const std::size_t servedBefore = session.jobs.jobs().size();
        const int postsBefore = session.jobs.createRequests();
        std::vector<wxString> paths;
        std::vector<std::string> expected = {"The creation of one or more jobs has failed!",
                                             "One or more jobs cannot be created"};
        int posts = 0;
        for (const Recording& recording : batch.recordings) {
            paths.push_back(session.media(recording.name, "the bytes of " + recording.name));
            if (recording.posted) {
                ++posts;
                if (recording.answer) {
                    session.jobs.answerCreation(*recording.answer);
                } else {
                    session.jobs.acceptCreation();
                }
            }
            if (!recording.reason.empty()) {
                expected.push_back(recording.name + ": " + recording.reason);
            }
        }
        session.choose(paths);
        dialogtest::WhenShown<Q7XUploadDlg> upload(
            [&](Q7XUploadDlg* dialog) { clickWindow(dialog->getUploadButton()); });
        // The service's failure is told on its own as well.
        const NoticeCloser notices;
        clickWindow(panel->getHeadButton());
        ASSERT_TRUE(waitFor([&] { return !notices.titled(expected.front()).empty(); }, 15000));
        EXPECT_TRUE(upload.sawDialog());
        session.settleJobs();
        EXPECT_EQ(notices.titled(expected.front()), expected);
        EXPECT_EQ(session.jobs.createRequests() - postsBefore, posts) << "one create each";
        const auto seen = session.jobs.jobs();
        std::size_t served = servedBefore;
        for (const Recording& recording : batch.recordings) {
            if (!recording.reason.empty()) {
                continue;
            }
            SCOPED_TRACE(recording.name);
            ASSERT_LT(served, seen.size());
            EXPECT_EQ(seen[served].bytes, "the bytes of " + recording.name) << "arrived whole";
            EXPECT_EQ(seen[served].finishPosts, 1);
            ++served;
        }
        EXPECT_EQ(seen.size(), served) << "no recording is created twice";
        // The panel lists what the service created, and only that.
        std::vector<std::string> rows;
        for (const auto& [index, row] : panel->getJobRows()) {
            rows.push_back(row->getJobEntity()->getLabel().utf8_string());
        }
        std::vector<std::string> created;
        for (const Recording& recording : batch.recordings) {
            if (recording.reason.empty()) {
                created.push_back(recording.name);
            }
        }
        EXPECT_EQ(rows, created);
        jobs.clearJobs();
    }
}

// Sixty recordings that cannot be read: the notice names them all in a list that scrolls, and
// lies inside the screen with its title, its message and its OK button.
TEST_F(OnlineSessionTest, TheNoticeOfSixtyFailedRecordingsLiesInsideTheScreen)
{
    JobPanelSession jobs;
    ASSERT_TRUE(jobs.start());
    RecordingSession& session = jobs.session;
    Q7XJobManager* panel = jobs.panel;
    std::vector<wxString> paths;
    for (int n = 1; n <= 60; ++n) {
        paths.push_back(session.media("Interview 2026-12-01 Anna Müller teil " + std::to_string(n) +
                                          " (unreadable).txt",
                                      "x"));
    }
    session.choose(paths);
    dialogtest::WhenShown<Q7XUploadDlg> upload(
        [&](Q7XUploadDlg* dialog) { clickWindow(dialog->getUploadButton()); });
    bool looked = false;
    dialogtest::WhenShown<MessageDlg> notice([&](MessageDlg* dialog) {
        looked = true;
        const wxRect screen = wxDisplay(dialog).GetClientArea();
        const wxRect shown = dialog->GetScreenRect();
        EXPECT_TRUE(screen.Contains(shown))
            << "the notice at " << shown.x << ", " << shown.y << " is " << shown.width << " x "
            << shown.height << " on a screen of " << screen.width << " x " << screen.height;
        auto* failures = dynamic_cast<Q7XFailuresDlg*>(dialog);
        EXPECT_NE(failures, nullptr);
        if (failures != nullptr && failures->getList() != nullptr) {
            EXPECT_EQ(failures->getItems().size(), 60U);
            const ScrollPanelWindow* list = failures->getList()->getContentPanel();
            EXPECT_GT(list->GetVirtualSize().y, list->GetClientSize().y) << "the list scrolls";
            EXPECT_TRUE(screen.Contains(dialog->findButton(wxID_OK)->GetScreenRect()));
        }
        mainframetest::saveScreenshot(dialog, "job-creation-sixty-failures");
        dialog->close(wxID_OK);
    });
    clickWindow(panel->getHeadButton());
    ASSERT_TRUE(waitFor([&] { return looked; }, 15000));
    EXPECT_TRUE(upload.sawDialog());
    EXPECT_EQ(session.jobs.createRequests(), 0);
    EXPECT_TRUE(panel->getJobRows().empty());
}

// Interviews named by day and part ("… 2026-12-01 … teil 1" and its three siblings) read apart
// wherever they are listed, cut to their rows: in the job panel, in the Job overview and, as
// dialogues named the same way, in the AI Dialogues panel; also on the row under the pointer,
// whose buttons and icons take room from the name.
TEST_F(OnlineSessionTest, NamesOfTwoDaysAndTwoPartsReadApartInEveryListAlsoUnderThePointer)
{
    FeatureSwitch read(FeatureId::AI_DIALOG_READ, true);
    FeatureSwitch create(FeatureId::AI_DIALOG_CREATE, true);
    // The main window at the width of a small laptop's screen: the side column is narrow.
    main->SetSize(wxSize(1280, 1000));
    testsupport::waitForInputHandled();
    JobPanelSession jobs;
    ASSERT_TRUE(jobs.start());
    RecordingSession& session = jobs.session;
    Q7XJobManager* panel = jobs.panel;
    std::vector<std::string> names;
    std::vector<wxString> paths;
    for (const char* day : {"01", "02"}) {
        for (const char* part : {"1", "2"}) {
            names.push_back(std::string("Interview 2026-12-") + day + " Anna Müller teil " + part +
                            ".mp3");
            paths.push_back(session.media(names.back(), "bytes"));
        }
    }
    drawntexts::DrawnTexts drawn;
    // Where the hover bar of a panel stands on screen, its ground included; empty where there
    // is none.
    const auto barOnScreen = [](Q7Canvas* canvas, PaintedToolBar* bar) {
        if (bar == nullptr || !bar->isEnabled()) {
            return wxRect();
        }
        const auto item = canvas->getOverlayPanel().getSizer()->findSizerItem(bar);
        EXPECT_TRUE(item.has_value()) << "the hover bar stands on the overlay";
        if (!item) {
            return wxRect();
        }
        const wxPoint at(bar->getStyles()->getLeft(), bar->getStyles()->getTop());
        return wxRect(canvas->virtualToScreenPos(at),
                      item->getLayoutResult().getOuterBoundaries().GetSize());
    };
    // Every row, and every row again with the pointer on it; what each showed.
    const auto look = [&](Q7Canvas* canvas, const std::vector<std::string>& listed,
                          const std::function<std::vector<wxRect>()>& rows, const char* where,
                          const wxString& picture, PaintedToolBar* bar) {
        SCOPED_TRACE(where);
        WindowCapture::movePointerAway();
        std::vector<wxString> shown = namesDrawn(drawn, canvas, listed);
        ASSERT_EQ(shown.size(), listed.size()) << testing::PrintToString(shown);
        EXPECT_TRUE(std::any_of(
            shown.begin(), shown.end(),
            [](const wxString& name) { return name.Find(OMISSION_POINTS) != wxNOT_FOUND; }))
            << "the names are cut here: " << testing::PrintToString(shown);
        std::string failure;
        EXPECT_TRUE(pairwiseDifferent(shown, failure)) << failure;
        const std::vector<wxRect> rects = rows();
        ASSERT_EQ(rects.size(), listed.size());
        for (std::size_t hovered = 0; hovered < rects.size(); ++hovered) {
            SCOPED_TRACE("the pointer on row " + std::to_string(hovered));
            moveTo(rects[hovered].GetPosition() +
                   wxPoint(rects[hovered].width / 3, rects[hovered].height / 2));
            settle(250);  // the hover's icons show after the pointer rested
            shown = namesDrawn(drawn, canvas, listed);
            ASSERT_EQ(shown.size(), listed.size()) << testing::PrintToString(shown);
            EXPECT_TRUE(pairwiseDifferent(shown, failure)) << failure;
            // The hovered row's name ends where its hover bar begins: what the user reads is
            // what was drawn. Its row is cut anew, narrower than the others.
            if (bar != nullptr) {
                const wxRect covered = barOnScreen(canvas, bar);
                const auto barRow =
                    std::find_if(rects.begin(), rects.end(), [&](const wxRect& row) {
                        return row.y <= covered.y + covered.height / 2 &&
                               covered.y + covered.height / 2 < row.y + row.height;
                    });
                ASSERT_NE(barRow, rects.end()) << "the hover bar stands on a row";
                std::vector<int> widths;
                for (const drawntexts::DrawnTexts::Drawn& text : drawn.placedOf(canvas)) {
                    if (isNameOf(text.text, listed)) {
                        widths.push_back(text.rect.width);
                    }
                }
                std::sort(widths.begin(), widths.end());
                ASSERT_EQ(widths.size(), listed.size());
                EXPECT_LE(widths.front(), covered.x - barRow->x) << "a name runs under the bar";
                EXPECT_LT(widths.front(), widths.back()) << "the hovered row's name is cut anew";
            }
            if (hovered == 0) {
                mainframetest::saveScreenshot(canvas->GetParent(), picture, false);
            }
        }
        WindowCapture::movePointerAway();
    };

    // The Job overview, as the upload dialog lists the chosen recordings.
    session.choose(paths);
    dialogtest::WhenShown<Q7XUploadDlg> upload([&](Q7XUploadDlg* dialog) {
        Q7Canvas* canvas = dialog->getFileCanvas();
        look(
            canvas, names,
            [&] {
                std::vector<wxRect> rects;
                for (const PaintedSizerItem& item :
                     canvas->getPaintedPanel().getSizer()->getSizerItems()) {
                    rects.push_back(onScreen(canvas, canvas->getPaintedPanel(),
                                             item.getReference().getPainted(), SCOPE_FULL));
                }
                return rects;
            },
            "the Job overview", "job-overview-two-days-two-parts-hovered", nullptr);
        mainframetest::saveScreenshot(dialog, "job-overview-two-days-two-parts");
        clickWindow(dialog->getUploadButton());
    });
    clickWindow(panel->getHeadButton());
    ASSERT_TRUE(
        waitFor([&] { return upload.sawDialog() && panel->getJobRows().size() == 4; }, 15000));
    session.settleJobs();
    // The job panel, given the room of its four rows, its jobs in upload: the pointer on a row
    // shows the trash of the hover bar.
    mainframetest::dragBorder(simulator, MainFrame::getTextManager(), panel, -300);
    for (const std::shared_ptr<Q7XJob>& job : session.client->getJobs()) {
        job->setState(Q7XJob::IN_UPLOAD);
        job->setProgressPercent(40);
    }
    testsupport::waitForInputHandled();
    look(
        panel->getCanvas(), names,
        [&] {
            std::vector<wxRect> rects;
            for (const auto& [index, row] : panel->getJobRows()) {
                rects.push_back(
                    onScreen(panel->getCanvas(), *row, row->getJobEntity(), SCOPE_FULL));
            }
            return rects;
        },
        "the job panel", "job-panel-two-days-two-parts-hovered", panel->getToolBar());
    mainframetest::saveScreenshot(main, "job-panel-two-days-two-parts");

    // The AI Dialogues panel, with dialogues named the same way.
    mainframetest::useMode(GlobalMode::ANALYSIS);
    std::vector<std::string> dialogueNames;
    for (const char* day : {"01", "02"}) {
        for (const char* part : {"1", "2"}) {
            dialogueNames.push_back(std::string("Gespräch 2026-12-") + day +
                                    " Station 3 Nachtdienst Teil " + part);
            AIDialogRegistry::create(wxString::FromUTF8(dialogueNames.back()).ToStdWstring(),
                                     project, -1, true);
        }
    }
    AIDialogManager* dialogs = MainFrame::getAIDialogManager();
    ASSERT_NE(dialogs, nullptr);
    dialogs->initManager();
    ASSERT_TRUE(waitFor([&] { return dialogs->IsShownOnScreen(); }, 4000));
    testsupport::waitForInputHandled();
    // The room the groups take from the texts goes on to the dialogues.
    mainframetest::dragBorder(simulator, MainFrame::getTextManager(), MainFrame::getGroupManager(),
                              -300);
    mainframetest::dragBorder(simulator, MainFrame::getGroupManager(), dialogs, -200);
    look(
        dialogs->getCanvas(), dialogueNames,
        [&] {
            std::vector<wxRect> rects;
            for (const auto& dialog : AIDialogRegistry::getAllItems(project)) {
                Painted* row = managertest::rowOf(dialogs, dialog->getId());
                const wxRect rect = managertest::rowRect(dialogs, row);
                rects.emplace_back(dialogs->getCanvas()->virtualToScreenPos(rect.GetPosition()),
                                   rect.GetSize());
            }
            return rects;
        },
        "the AI Dialogues panel", "ai-dialogues-two-days-two-parts-hovered", dialogs->getToolBar());
    mainframetest::saveScreenshot(main, "ai-dialogues-two-days-two-parts");
    jobs.clearJobs();
    main->SetSize(wxSize(1600, 1000));
    testsupport::waitForInputHandled();
}
