/*
 * Drives a Q7XClient through login, logout, registration, password reset and background reloads
 * against a scripted service. The client's notices arrive through the wx queue of the main thread,
 * so a test acts, pumps that queue until the awaited event is recorded, and then checks the
 * client, the recorded events and errors, and the service's request log. The client's clock is a
 * number that the tests advance by hand, which lets reload intervals of minutes and hours pass
 * without waiting. Tests that count events or requests first clear the record or the log, since a
 * login already fills both.
 */
#include "Q7XService.h"
#include "Q7XTestTuning.h"
#include "TestCredentialsProvider.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Hal.h"
#include "services/transport/Q7RestClient.h"
#include "services/transport/StatusManager.h"

#include <gtest/gtest.h>

#include <Poco/Net/NetException.h>
#include <Poco/Timer.h>
#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

/// Every event of a client, in the order the main thread received them, with the errors
/// stored under it at that moment.
struct EventRecorder {
    // Connects to the enumerators from 0 to USER_CHANGED, so it relies on their values having no
    // gaps; an event numbered after USER_CHANGED would go unrecorded. The client must outlive the
    // recorder, because the destructor disconnects from it.
    explicit EventRecorder(Q7XClient& observed) : client(observed)
    {
        for (int i = 0; i <= static_cast<int>(Q7XEvent::USER_CHANGED); ++i) {
            client.connectQ7XEvent(static_cast<Q7XEvent>(i), &EventRecorder::onEvent, this);
        }
    }
    ~EventRecorder()
    {
        for (int i = 0; i <= static_cast<int>(Q7XEvent::USER_CHANGED); ++i) {
            client.disconnectQ7XEvent(static_cast<Q7XEvent>(i), &EventRecorder::onEvent, this);
        }
    }
    SlotResult onEvent(Q7XEventSlotData data)
    {
        events.push_back(data.event);
        // Errors are copied now because the client may drop or replace them before the test looks.
        // An event with no stored error adds nothing here.
        for (const Q7RestError& error : client.getErrors(data.event)) {
            errors.emplace_back(data.event, error);
        }
        return SlotResult::NEXT_SLOT;
    }
    int count(Q7XEvent event) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    // Compares the first occurrence of both events. The end checks are needed: for a missing
    // second event, b is the end iterator and a < b alone would be true.
    bool has(Q7XEvent event) const { return count(event) > 0; }
    /// Whether `first` was received before `second`.
    bool before(Q7XEvent first, Q7XEvent second) const
    {
        const auto a = std::find(events.begin(), events.end(), first);
        const auto b = std::find(events.begin(), events.end(), second);
        return a != events.end() && b != events.end() && a < b;
    }
    // Returns the oldest recorded error of the event, so a test that provokes the same event again
    // has to clear the errors first.
    std::optional<Q7RestError> errorOf(Q7XEvent event) const
    {
        for (const auto& [stored, error] : errors) {
            if (stored == event) {
                return error;
            }
        }
        return std::nullopt;
    }

    Q7XClient& client;
    std::vector<Q7XEvent> events;
    std::vector<std::pair<Q7XEvent, Q7RestError>> errors;
};

/// Runs the main thread's queue until `done` holds or 30 seconds passed (the sanitizer and a busy
/// machine make the TLS of the test service slow).
bool pumpUntil(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (true) {
        // The queue runs before the condition is checked, so a condition that already holds still
        // gets one pass, and notices that came in during the last sleep count before the time
        // limit does.
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
}

// Handles what is queued now and does not wait for notices that worker threads have yet to post;
// those need pumpUntil().
void pump()
{
    wxAppConsole::GetInstance()->ProcessPendingEvents();
}

class Q7XSessionTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Q7XTestTuning::install(); }
    static void TearDownTestSuite() { Q7XTestTuning::remove(); }

    void SetUp() override
    {
        // Keeps the client's output out of passing runs; TearDown() prints it if the test failed.
        // One capture of stdout can be open at a time, so a test that reads the output itself has
        // to open a new one.
        testing::internal::CaptureStdout();
        provider.setClientCredentials(credentials());
        client = std::make_unique<Q7XClient>(&provider);
        client->addServer(service.baseUrl());
        // The lambda reads the fixture's value at the moment of the call, so adding to
        // clockMicroseconds moves the client's time. The value is atomic, as worker threads may
        // ask for the time while a test changes it.
        client->setClock([this] { return clockMicroseconds.load(); });
        recorder = std::make_unique<EventRecorder>(*client);
    }
    void TearDown() override
    {
        // The recorder disconnects from the client in its destructor and so has to go first. The
        // pump afterwards clears notices still queued, and the reset of the status singleton keeps
        // one test's maintenance state out of the next.
        recorder.reset();
        client.reset();
        pump();
        StatusManager::getInstance()->reset();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) {
            std::fputs(output.c_str(), stdout);
        }
    }

    // An empty password stands for the service's right one, so a login with an empty password
    // cannot be expressed through this helper.
    Credentials credentials(const std::string& password = {}) const
    {
        return Credentials(service.user(),
                           SecretValue::fromUtf8(password.empty() ? service.password() : password));
    }
    /// Logs in and waits for the background reloads of the login.
    void loginAndSettle()
    {
        // The login itself is finished when the call returns, as the next line relies on; the
        // quota and the models come from background threads. A failed ASSERT here leaves just this
        // helper, and the calling test goes on.
        client->login(credentials());
        ASSERT_TRUE(client->isLoggedIn());
        ASSERT_TRUE(pumpUntil([this] {
            return recorder->has(Q7XEvent::QUOTA_CHANGED) &&
                   recorder->has(Q7XEvent::LANGUAGE_MODELS_CHANGED);
        }));
        // The reload threads end after their notices were posted.
        client->joinWorkerThreads();
        // Joining also closes the list of worker threads, so it must be opened again before the
        // test starts further reloads.
        client->reopenWorkerThreads();
    }
    // Counts the logged requests to the path whatever their method, so GET and PATCH of "myuser"
    // add up.
    std::size_t requestsFor(const std::string& below) const
    {
        return service.requestsFor(Q7XService::path(below)).size();
    }

public:
    // The session stops the service in its destructor and is therefore declared after it. These
    // members are public because the arrange functions of LoginFailure reach them through a
    // Q7XSessionTest reference, which protected access would not allow from the derived test
    // class.
    TestService service;
    Q7XService session{service};
    TestCredentialsProvider provider;
    std::atomic<std::int64_t> clockMicroseconds{1000000000};
    std::unique_ptr<Q7XClient> client;
    std::unique_ptr<EventRecorder> recorder;
};

TEST_F(Q7XSessionTest, LoginAnnouncesItselfReadsTheUserAndTheMessages)
{
    // Set before the login, because the login is what fetches the messages.
    session.setMessages({"First", "Second"});
    client->login(credentials());
    ASSERT_TRUE(client->isLoggedIn());
    ASSERT_TRUE(pumpUntil([this] { return recorder->has(Q7XEvent::USER_MESSAGES_RECEIVED); }));

    EXPECT_TRUE(recorder->before(Q7XEvent::BEFORE_LOGIN, Q7XEvent::LOGGED_IN));
    EXPECT_TRUE(recorder->before(Q7XEvent::LOGGED_IN, Q7XEvent::USER_MESSAGES_RECEIVED));
    EXPECT_EQ(recorder->count(Q7XEvent::USER_MESSAGES_RECEIVED), 1);
    // 2 stands for the "valid" terms state that the service answers by default; the refused logins
    // further down give 0, 1 and 3.
    EXPECT_EQ(client->getAgbStatus(), 2);
    EXPECT_EQ(client->getUser().firstName, "Ada");
    const std::list<Q7XMessage> messages = client->getPendingMessages();
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages.front().getTitle(), "First");
    EXPECT_EQ(messages.front().getIsoDateTime(), "2024-03-05T14:07:09");
    // The served time "2024-03-05T14:07:09" becomes month, day and year, without the time of day.
    EXPECT_EQ(messages.front().getDate(), "03/05/2024");
    EXPECT_EQ(messages.back().getSelf(), Q7XService::path("myuser/messages/1"));

    ASSERT_TRUE(pumpUntil([this] {
        return recorder->has(Q7XEvent::QUOTA_CHANGED) &&
               recorder->has(Q7XEvent::LANGUAGE_MODELS_CHANGED);
    }));
    const std::vector<Q7XModel> models = client->getLanguageModels();
    // The service lists three models, but fr-FR is disabled and must not reach the caller.
    ASSERT_EQ(models.size(), 2U);
    EXPECT_EQ(models[0].getLocale(), L"de-DE");
    EXPECT_EQ(models[1].getModelCategory(), Q7XModel::ModelCategory::SECONDARY);
    EXPECT_TRUE(client->hasQuotaLoaded());
    EXPECT_TRUE(recorder->errors.empty());

    client->markAsRead(messages);
    // Checked without pumping: the PUTs are done, in list order, when markAsRead() returns. A mark
    // is the path, a space and the request body.
    EXPECT_EQ(
        session.readMarks(),
        (std::vector<std::string>{Q7XService::path("myuser/messages/0") + " {\"read\": true}",
                                  Q7XService::path("myuser/messages/1") + " {\"read\": true}"}));
}

TEST_F(Q7XSessionTest, LoginWithoutMessagesPostsNoMessageNotice)
{
    // The test sets no titles, so the empty list that the service starts with stays in place.
    loginAndSettle();
    EXPECT_FALSE(recorder->has(Q7XEvent::USER_MESSAGES_RECEIVED));
    EXPECT_TRUE(client->getPendingMessages().empty());
}

TEST_F(Q7XSessionTest, StoredLocaleOtherThanTheProgramsIsSentOnce)
{
    // The service stores "de" while the client wants "en", which the login has to correct with a
    // PATCH. The login reads the same path with GET, hence the filter by method below.
    session.setUser("de", "valid");
    loginAndSettle();
    const auto patches = service.requestsFor(Q7XService::path("myuser"));
    const auto sent = std::count_if(patches.begin(), patches.end(),
                                    [](const LoggedRequest& r) { return r.method == "PATCH"; });
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(client->getUser().locale, "en");
}

TEST_F(Q7XSessionTest, LoginWhileLoggedInLogsOutFirst)
{
    loginAndSettle();
    // Without this the LOGGED_IN of the first login would satisfy the wait and spoil the order
    // checks.
    recorder->events.clear();
    client->login(credentials());
    ASSERT_TRUE(pumpUntil([this] { return recorder->has(Q7XEvent::LOGGED_IN); }));
    EXPECT_TRUE(recorder->before(Q7XEvent::LOGGED_OUT, Q7XEvent::BEFORE_LOGIN));
    EXPECT_TRUE(recorder->before(Q7XEvent::BEFORE_LOGIN, Q7XEvent::LOGGED_IN));
    // A logout caused by a new login is no forced one and leaves no reason behind.
    EXPECT_EQ(client->consumeLogoutContext().reason, Q7XClient::NONE);
}

// One refused login: arrange scripts the service and may be null, an empty password means the
// right one, and the last three fields are the expected status, reason and terms state.
struct LoginFailure {
    const char* name;
    std::function<void(Q7XSessionTest&)> arrange;
    std::string password;
    int status;
    const char* reason;
    int agbStatus;
};

TEST_F(Q7XSessionTest, LoginFailuresAreReportedWithoutForcedLogout)
{
    // The wrong password needs no scripting, as the service itself refuses it. The other rows
    // refuse one GET of "myuser", which the row's own login uses up, so nothing is left over for
    // the next row.
    const std::vector<LoginFailure> rows = {
        {"wrong password", nullptr, "wrong", 401, "Q7E05", 0},
        {"terms never accepted",
         [](Q7XSessionTest& test) { test.session.refuseUser(403, "Q7E02"); },
         {},
         403,
         "Q7E02",
         1},
        {"terms outdated",
         [](Q7XSessionTest& test) { test.session.refuseUser(403, "Q7E15"); },
         {},
         403,
         "Q7E15",
         3},
        {"other refusal",
         [](Q7XSessionTest& test) { test.session.refuseUser(400, "Q7E99"); },
         {},
         400,
         "Q7E99",
         0},
    };
    for (const LoginFailure& row : rows) {
        SCOPED_TRACE(row.name);
        recorder->events.clear();
        recorder->errors.clear();
        if (row.arrange) {
            row.arrange(*this);
        }
        client->login(credentials(row.password));
        ASSERT_TRUE(pumpUntil([this] { return recorder->has(Q7XEvent::LOGIN_FAILED); }));
        EXPECT_FALSE(client->isLoggedIn());
        EXPECT_FALSE(client->isLogoutPending());
        EXPECT_EQ(client->getAgbStatus(), row.agbStatus);
        const auto error = recorder->errorOf(Q7XEvent::LOGIN_FAILED);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->getStatusCode(), row.status);
        EXPECT_EQ(error->getReasonStr(), row.reason);
        EXPECT_FALSE(recorder->has(Q7XEvent::LOGGED_OUT));
        EXPECT_FALSE(recorder->has(Q7XEvent::LOGGED_IN));
        // The rows share one client, and the last one expects terms state 0 after the row before
        // it left 3, so state must not carry over.
        client->clear();
    }
}

TEST_F(Q7XSessionTest, UnverifiedAccountAsksForTheCodeAndTakesOnlyTheRightOne)
{
    // The refusal links the verification resource, from which the client obtains the code length
    // of 6 and the path that takes the code.
    session.refuseUser(403, "Q7E01");
    client->login(credentials());
    ASSERT_TRUE(pumpUntil([this] { return recorder->has(Q7XEvent::VERIFICATION_PENDING); }));
    EXPECT_TRUE(recorder->before(Q7XEvent::LOGIN_FAILED, Q7XEvent::VERIFICATION_PENDING));
    EXPECT_EQ(client->getVerificationPending().codeLength, 6);

    // The order matters: a wrong and an expired code must leave the verification pending, and the
    // right code ends it. The service answers them with 403, 408 and 200.
    const std::vector<std::pair<std::string, Q7XEvent>> codes = {
        {"999999", Q7XEvent::VERIFICATION_CODE_WRONG},
        {Q7XService::EXPIRED_CODE, Q7XEvent::VERIFICATION_CODE_EXPIRED},
        {Q7XService::RIGHT_CODE, Q7XEvent::VERIFICATION_SUCCESSFUL},
    };
    for (const auto& [typed, expected] : codes) {
        SCOPED_TRACE(typed);
        SecurityCode code;
        code.securityCode = typed;
        client->finishVerification(code);
        // The init capture copies the event, because C++17 does not let a lambda capture a
        // structured binding by its name.
        ASSERT_TRUE(pumpUntil([&, expected = expected] { return recorder->has(expected); }));
    }
    EXPECT_FALSE(client->getVerificationPending().verificationPending);
    EXPECT_TRUE(client->getVerificationPending().links.empty());

    // Nothing pending any more: nothing is sent.
    service.clearLog();
    client->finishVerification(SecurityCode());
    EXPECT_EQ(requestsFor("userVerification/code"), 0U);
}

TEST_F(Q7XSessionTest, UnreachableServersFailTheLoginWithAConnectionError)
{
    auto lonely = std::make_unique<Q7XClient>(&provider);
    // Declared after the client, so that it is destroyed first and can still disconnect.
    EventRecorder events(*lonely);
    lonely->addServer("https://127.0.0.1:1");
    lonely->addServer("https://127.0.0.1:2");
    lonely->login(credentials());
    ASSERT_TRUE(pumpUntil([&] { return events.has(Q7XEvent::LOGIN_FAILED); }));
    const auto error = events.errorOf(Q7XEvent::LOGIN_FAILED);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->getStatusCode(), -1);
    EXPECT_EQ(error->getReasonStr(), "Q7CE01");
    EXPECT_EQ(error->getTitle(), "Can't create connection");
    // Both servers fail and move to the back in turn: {1, 2} becomes {2, 1} and then {1, 2} again,
    // so the list ends as it began.
    EXPECT_EQ(lonely->getServers(),
              (std::list<std::string>{"https://127.0.0.1:1", "https://127.0.0.1:2"}));

    // The registration reports the same failure under LOGIN_FAILED.
    EXPECT_FALSE(lonely->createUser(credentials()));
    // The login above already left one LOGIN_FAILED, so the registration's notice is the second.
    ASSERT_TRUE(pumpUntil([&] { return events.count(Q7XEvent::LOGIN_FAILED) == 2; }));
}

TEST_F(Q7XSessionTest, AFailingServerMovesToTheBack)
{
    auto twoServers = std::make_unique<Q7XClient>(&provider);
    twoServers->addServer("https://127.0.0.1:1");
    twoServers->addServer(service.baseUrl());
    // No login precedes createClient() here, so the test puts the user's credentials into the
    // provider itself.
    provider.setUserCredentials(credentials());
    EXPECT_TRUE(twoServers->createClient());
    EXPECT_EQ(twoServers->getServers().front(), service.baseUrl());
    // This closes the capture opened in SetUp(), and a new one is opened at the end because
    // TearDown() closes one too.
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string line = "Connection to https://127.0.0.1:1 not working\n";
    const std::size_t first = output.find(line);
    EXPECT_NE(first, std::string::npos);
    // The message must appear once. If it was missing altogether, first + 1 wraps from npos to 0
    // and this search covers the whole text.
    EXPECT_EQ(output.find(line, first + 1), std::string::npos);
    testing::internal::CaptureStdout();
}

TEST_F(Q7XSessionTest, MaintenanceAtTheSessionTestFailsTheLoginAndMarksTheServiceDown)
{
    // The root is the first thing a login asks for, so a single maintenance answer there is enough
    // to fail it. The 120 seconds must then turn up in the global status.
    service.addFault("GET", TestService::ROOT, ScriptedFault::maintenance(120).once());
    client->login(credentials());
    ASSERT_TRUE(pumpUntil([this] { return recorder->has(Q7XEvent::LOGIN_FAILED); }));
    const auto error = recorder->errorOf(Q7XEvent::LOGIN_FAILED);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->getStatusCode(), 503);
    EXPECT_EQ(error->getReasonStr(), "Q7S01");
    const ServiceStatus status = StatusManager::getInstance()->getGlobalStatus();
    EXPECT_FALSE(status.available);
    EXPECT_EQ(status.retryAfterSeconds, 120);
}

TEST_F(Q7XSessionTest, ForcedLogoutPolicy)
{
    loginAndSettle();
    // The field stored tells whether the error is reported under Q7REC_ERROR, and reason whether a
    // logout is forced, with NONE for none. The two are independent: a 401 in a session gives
    // both, a lost connection while polling gives neither.
    struct Row {
        const char* name;
        Q7RestError error;
        RequestContextType type;
        bool stored;
        Q7XClient::LogoutReason reason;
    };
    const Q7RestError unauthorized(401, TestService::errorBody("Q7E05", "Typo?", "Wrong."));
    const Q7RestError lost(503, "Lost", "Lost", "Q7CE01");
    const Q7RestError other(400, TestService::errorBody("Q7E99", "Bad", "Bad."));
    const std::vector<Row> rows = {
        {"401 in a session", unauthorized, REQUEST_CONTEXT_LOGGED_IN, true,
         Q7XClient::UNAUTHORIZED},
        {"401 while polling", unauthorized, REQUEST_CONTEXT_POLLING, true, Q7XClient::UNAUTHORIZED},
        {"401 at an explicit login", unauthorized, REQUEST_CONTEXT_LOGIN, true, Q7XClient::NONE},
        {"lost connection in a session", lost, REQUEST_CONTEXT_LOGGED_IN, false,
         Q7XClient::CONNECTIVITY_LOST},
        {"lost connection while polling", lost, REQUEST_CONTEXT_POLLING, false, Q7XClient::NONE},
        {"lost connection at an explicit login", lost, REQUEST_CONTEXT_LOGIN, true,
         Q7XClient::NONE},
        {"other error in a session", other, REQUEST_CONTEXT_LOGGED_IN, true, Q7XClient::NONE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A row that forced a logout has ended the session, so the next one logs in again. Pumping
        // before the clear removes that login's notices from the record.
        if (!client->isLoggedIn()) {
            client->login(credentials());
            ASSERT_TRUE(client->isLoggedIn());
        }
        pump();
        recorder->events.clear();
        recorder->errors.clear();
        client->handleError(Q7XEvent::Q7REC_ERROR, row.error, row.type);
        const bool forced = row.reason != Q7XClient::NONE;
        // Checked before the queue runs: handleError() just marks the logout as pending, and the
        // logout itself happens while pumping.
        EXPECT_EQ(client->isLogoutPending(), forced);
        EXPECT_EQ(client->isUnauthorized(), row.reason == Q7XClient::UNAUTHORIZED);
        // For a row without a logout the condition holds at once, so this is a single pass of the
        // queue, enough to deliver a stored error.
        pumpUntil([&] { return !forced || recorder->has(Q7XEvent::LOGGED_OUT); });
        EXPECT_EQ(recorder->has(Q7XEvent::Q7REC_ERROR), row.stored);
        EXPECT_EQ(recorder->has(Q7XEvent::LOGGED_OUT), forced);
        EXPECT_EQ(client->isLoggedIn(), !forced);
        EXPECT_EQ(client->consumeLogoutContext().reason, row.reason);
        // Consuming the context resets it, so a second call finds no reason.
        EXPECT_EQ(client->consumeLogoutContext().reason, Q7XClient::NONE);
    }
}

TEST_F(Q7XSessionTest, MaintenanceWhilePollingReportsRetryAfterAndForcesALogout)
{
    loginAndSettle();
    provider.setUserCredentials(credentials());
    auto polling = client->createClient();
    ASSERT_TRUE(polling);
    service.addFault("GET", Q7XService::path("myuser/quota"),
                     ScriptedFault::maintenance(120).once());
    try {
        polling->resourceGet(hal::path::myuser().append(hal::rel::quota));
        FAIL() << "maintenance answer expected";
    } catch (const Poco::Net::HTTPException&) {
    }
    const Q7RestError error(polling->getResponseStatusCode(), polling->getResponseString());
    client->handleError(Q7XEvent::Q7REC_ERROR, error,
                        RestRequestContext{REQUEST_CONTEXT_POLLING, polling});
    ASSERT_TRUE(pumpUntil([this] { return recorder->has(Q7XEvent::LOGGED_OUT); }));
    EXPECT_FALSE(recorder->has(Q7XEvent::Q7REC_ERROR));
    EXPECT_EQ(StatusManager::getInstance()->getGlobalStatus().retryAfterSeconds, 120);
    const Q7XClient::LogoutContext context = client->consumeLogoutContext();
    EXPECT_EQ(context.reason, Q7XClient::MAINTENANCE);
    ASSERT_TRUE(context.error);
    EXPECT_EQ(context.error->getReasonStr(), "Q7S01");
}

TEST_F(Q7XSessionTest, OtherServicesEndTheSessionForLostConnectionAndMaintenance)
{
    const Q7RestError maintenance(503, TestService::errorBody("Q7S01", "Maintenance", "Later."));
    // These calls come from outside the client's own requests, so no request context is involved.
    // Each row logs in anew because the one before ended the session.
    const std::vector<std::pair<std::function<void()>, Q7XClient::LogoutReason>> rows = {
        {[this] { client->handleConnectivityLost(); }, Q7XClient::CONNECTIVITY_LOST},
        {[&] { client->handleMaintenance(maintenance, 60); }, Q7XClient::MAINTENANCE},
    };
    for (const auto& [report, reason] : rows) {
        SCOPED_TRACE(reason);
        client->login(credentials());
        ASSERT_TRUE(client->isLoggedIn());
        pump();
        recorder->events.clear();
        report();
        ASSERT_TRUE(pumpUntil([this] { return recorder->has(Q7XEvent::LOGGED_OUT); }));
        EXPECT_EQ(client->consumeLogoutContext().reason, reason);
    }
    // The maintenance row runs last, so its 60 seconds are what the status still holds.
    EXPECT_EQ(StatusManager::getInstance()->getGlobalStatus().retryAfterSeconds, 60);
}

TEST_F(Q7XSessionTest, ThreeUnauthorizedAnswersOnThreeThreadsGiveOneLogout)
{
    loginAndSettle();
    recorder->events.clear();
    const Q7RestError unauthorized(401, TestService::errorBody("Q7E05", "Typo?", "Wrong."));
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back([&] {
            client->handleError(Q7XEvent::Q7REC_ERROR, unauthorized, REQUEST_CONTEXT_LOGGED_IN);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // The threads are joined but the queue has not run, so the logout is still pending and a new
    // guard answers true. After the logout has run and its context is consumed, the guard answers
    // false.
    EXPECT_TRUE(client->makeRequestGuard()());
    ASSERT_TRUE(pumpUntil([this] { return recorder->has(Q7XEvent::LOGGED_OUT); }));
    // A second LOGGED_OUT could still be queued behind the first; this pass brings it into the
    // count.
    pump();
    EXPECT_EQ(recorder->count(Q7XEvent::LOGGED_OUT), 1);
    EXPECT_EQ(client->consumeLogoutContext().reason, Q7XClient::UNAUTHORIZED);
    EXPECT_FALSE(client->makeRequestGuard()());
}

TEST_F(Q7XSessionTest, ForcedLogoutAfterTheSessionEndedOnlyResetsTheContext)
{
    // Nobody is logged in here, so the queued logout finds no session to end: it must post nothing
    // and still clear the pending mark and the reason.
    client->requestLogout(Q7XClient::UNAUTHORIZED);
    pump();
    EXPECT_FALSE(client->isLogoutPending());
    EXPECT_FALSE(recorder->has(Q7XEvent::LOGGED_OUT));
    EXPECT_EQ(client->consumeLogoutContext().reason, Q7XClient::NONE);
}

TEST_F(Q7XSessionTest, LogoutAbortsASlowRequestAndJoinsItsThread)
{
    loginAndSettle();
    service.addFault("GET", Q7XService::path("myuser/quota"), ScriptedFault::delayed(60s));
    service.clearLog();
    // 300 seconds in microseconds, which makes the quota due. The tick then starts the reload,
    // whose answer is held back for 60 seconds.
    clockMicroseconds += 300000000;
    Poco::Timer timer;
    client->onUpdateTimer(timer);
    // Waits until the request has reached the service; otherwise the logout might come before
    // there is anything to abort.
    ASSERT_TRUE(pumpUntil([this] { return requestsFor("myuser/quota") > 0; }));
    recorder->events.clear();
    recorder->errors.clear();

    const auto started = std::chrono::steady_clock::now();
    client->logout();
    // Well below the delay of 60 seconds, so passing means the request was aborted and not waited
    // for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    pumpUntil([this] { return recorder->has(Q7XEvent::LOGGED_OUT); });
    pump();
    // LOGGED_OUT must be the sole event: the aborted request may not show up as an error.
    EXPECT_EQ(recorder->events, std::vector<Q7XEvent>{Q7XEvent::LOGGED_OUT});
    EXPECT_TRUE(recorder->errors.empty());
    EXPECT_FALSE(client->isLoggedIn());
    EXPECT_FALSE(client->hasQuotaLoaded());
    EXPECT_TRUE(client->getLanguageModels().empty());
    EXPECT_FALSE(provider.getUserCredentials());
    EXPECT_EQ(client->consumeLogoutContext().reason, Q7XClient::NONE);

    // A second logout finds nothing to stop and says so again.
    client->logout();
    pump();
    EXPECT_EQ(recorder->count(Q7XEvent::LOGGED_OUT), 2);
}

TEST_F(Q7XSessionTest, ARefreshAskedForTwiceStartsOneThread)
{
    loginAndSettle();
    // The delay keeps the first quota reload running while the second is asked for, so the second
    // call meets a thread still at work.
    service.addFault("GET", Q7XService::path("myuser/quota"), ScriptedFault::delayed(300ms));
    service.clearLog();
    client->refreshQuotaAsync();
    client->refreshQuotaAsync();
    client->refreshLanguageModelsAsync();
    client->refreshLanguageModelsAsync();
    // Waits for the started reloads to end, so the counts below are final.
    client->joinWorkerThreads();
    client->reopenWorkerThreads();
    EXPECT_EQ(requestsFor("myuser/quota"), 1U);
    EXPECT_EQ(requestsFor("i18n/models"), 1U);
}

TEST_F(Q7XSessionTest, AThreadRegisteredWhileTheListIsClosedIsJoinedByItsStarter)
{
    // Joining closes the list even when it is empty. A thread registered afterwards is joined
    // inside registerWorkerThread(), so ended is already true when that call returns.
    client->joinWorkerThreads();
    std::atomic<bool> ended{false};
    client->registerWorkerThread(std::thread([&] {
        std::this_thread::sleep_for(50ms);
        ended = true;
    }));
    EXPECT_TRUE(ended);

    // A worker that joins the list itself is detached, not joined.
    client->reopenWorkerThreads();
    // Holds the thread back until it is registered; it starts running on construction and could
    // otherwise join the list before it is on it. A thread cannot join itself, which is why it has
    // to be detached.
    std::atomic<bool> go{false};
    std::atomic<bool> joined{false};
    client->registerWorkerThread(std::thread([&] {
        while (!go) {
            std::this_thread::sleep_for(1ms);
        }
        client->joinWorkerThreads();
        joined = true;
    }));
    go = true;
    // The detached thread uses go and joined by reference, so the test has to wait for its last
    // write before these locals go away.
    ASSERT_TRUE(pumpUntil([&] { return joined.load(); }));
}

TEST_F(Q7XSessionTest, ASessionCallWithoutAServerEndsTheSessionButPollingStaysSilent)
{
    loginAndSettle();
    auto lonely = std::make_unique<Q7XClient>(&provider);
    lonely->addServer("https://127.0.0.1:1");
    provider.setUserCredentials(credentials());
    // The same failure twice, with a different context: while polling it is swallowed, and in a
    // session it asks for a logout. The queue does not run in between, so the request is still
    // pending when its reason is consumed.
    EXPECT_FALSE(lonely->doLogin(true, REQUEST_CONTEXT_POLLING));
    EXPECT_FALSE(lonely->isLogoutPending());
    EXPECT_FALSE(lonely->doLogin(true, REQUEST_CONTEXT_LOGGED_IN));
    EXPECT_TRUE(lonely->isLogoutPending());
    EXPECT_EQ(lonely->consumeLogoutContext().reason, Q7XClient::CONNECTIVITY_LOST);
    EXPECT_TRUE(lonely->getErrors(Q7XEvent::Q7REC_ERROR).empty());
}

TEST_F(Q7XSessionTest, MarkingStopsAtTheFirstRefusedMessage)
{
    session.setMessages({"One", "Two", "Three"});
    loginAndSettle();
    // The fault answers in place of the route, so the second message leaves no read mark. Ids
    // start at 0: message 0 is marked, 1 is refused and 2 must not be sent.
    service.addFault("PUT", Q7XService::path("myuser/messages/1"),
                     ScriptedFault::answer(400, TestService::errorBody("Q7E99", "No", "No.")));
    recorder->errors.clear();
    client->markAsRead(client->getPendingMessages());
    EXPECT_EQ(session.readMarks().size(), 1U);
    EXPECT_EQ(requestsFor("myuser/messages/2"), 0U);
    ASSERT_TRUE(pumpUntil([this] { return recorder->errorOf(Q7XEvent::Q7REC_ERROR).has_value(); }));
    EXPECT_EQ(recorder->errors.size(), 1U);
}

TEST_F(Q7XSessionTest, RefreshesStartOnlyInARunningSession)
{
    client->refreshQuotaAsync();
    client->refreshLanguageModelsAsync();
    client->requestQuotaAsync();
    // A reload started by mistake would have sent its request by the time this returns, so the
    // empty log is conclusive.
    client->joinWorkerThreads();
    EXPECT_EQ(service.requests().size(), 0U);
}

TEST_F(Q7XSessionTest, TheTickReloadsQuotaAndModelsByTheirIntervals)
{
    session.setBalance(5);
    loginAndSettle();
    Poco::Timer timer;
    // Moves the clock, runs one tick and waits for the reloads it started; the result is the
    // number of quota and of model requests in that tick.
    auto tick = [&](std::int64_t seconds) {
        clockMicroseconds += seconds * 1000000;
        service.clearLog();
        client->onUpdateTimer(timer);
        client->joinWorkerThreads();
        client->reopenWorkerThreads();
        return std::make_pair(requestsFor("myuser/quota"), requestsFor("i18n/models"));
    };
    // The clock stood still during the login, so the steps add up from there: 30 and 299 seconds
    // are too early, and at 300 the quota is due. After another 30 seconds nothing is, and six
    // hours later both are.
    EXPECT_EQ(tick(30), std::make_pair(std::size_t{0}, std::size_t{0}));
    EXPECT_EQ(tick(269), std::make_pair(std::size_t{0}, std::size_t{0}));
    EXPECT_EQ(tick(1), std::make_pair(std::size_t{1}, std::size_t{0}));
    EXPECT_EQ(tick(30), std::make_pair(std::size_t{0}, std::size_t{0}));
    EXPECT_EQ(tick(6 * 3600), std::make_pair(std::size_t{1}, std::size_t{1}));

    // An empty model list is reloaded on every tick.
    client->clearLanguageModels();
    EXPECT_TRUE(client->shouldRefreshLanguageModels());
    EXPECT_EQ(tick(30).second, 1U);

    // The same quota again posts nothing; a changed one posts QUOTA_CHANGED.
    pump();
    recorder->events.clear();
    // The balance is still 5, so the reload takes place but brings no news. Events were cleared
    // after a pump, so an older notice cannot be mistaken for a new one.
    tick(300);
    pump();
    EXPECT_FALSE(recorder->has(Q7XEvent::QUOTA_CHANGED));
    session.setBalance(7);
    tick(300);
    pump();
    EXPECT_TRUE(recorder->has(Q7XEvent::QUOTA_CHANGED));
    EXPECT_EQ(client->getQuota().balance, 7);
}

TEST_F(Q7XSessionTest, RegistrationAndPasswordResetPostTheirEvents)
{
    EXPECT_TRUE(client->createUser(credentials()));
    ASSERT_TRUE(pumpUntil([this] { return recorder->has(Q7XEvent::USER_CREATED); }));

    // Without a pending reset nothing is sent.
    client->confirmPasswordReset(SecurityCodeAndMail(service.user(), Q7XService::RIGHT_CODE));
    // The log is not cleared afterwards, so the 3 expected at the end are exactly the codes sent
    // in the loop.
    EXPECT_EQ(requestsFor("passwordLoss/code"), 0U);

    const auto pending = client->requestPasswordReset(credentials("new password"));
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->passwordCodeLength, 6);
    ASSERT_TRUE(pumpUntil([this] { return recorder->has(Q7XEvent::PASSWORD_LOSS_PENDING); }));

    // The right code comes last because it ends the pending reset; after a wrong or an expired one
    // the reset must still accept another try.
    const std::vector<std::pair<std::string, Q7XEvent>> codes = {
        {"999999", Q7XEvent::PASSWORD_LOSS_CODE_WRONG},
        {Q7XService::EXPIRED_CODE, Q7XEvent::PASSWORD_LOSS_CODE_EXPIRED},
        {Q7XService::RIGHT_CODE, Q7XEvent::PASSWORD_LOSS_SUCCESSFUL},
    };
    for (const auto& [typed, expected] : codes) {
        SCOPED_TRACE(typed);
        client->confirmPasswordReset(SecurityCodeAndMail(service.user(), typed));
        ASSERT_TRUE(pumpUntil([&, expected = expected] { return recorder->has(expected); }));
    }
    EXPECT_FALSE(client->getPasswordLossPending().passwordUpdatePending);
    EXPECT_EQ(requestsFor("passwordLoss/code"), 3U);
}

TEST_F(Q7XSessionTest, ARefusedResetRequestIsReportedUnderItsEvent)
{
    service.addFault("POST", Q7XService::path("passwordLoss"),
                     ScriptedFault::answer(400, TestService::errorBody("Q7E30", "No", "No.")));
    // The refusal is told twice: by the empty result to the caller and by the event with the
    // service's reason to the listeners.
    EXPECT_FALSE(client->requestPasswordReset(credentials()));
    ASSERT_TRUE(pumpUntil([this] { return recorder->has(Q7XEvent::PASSWORD_LOSS_FAILED); }));
    EXPECT_EQ(recorder->errorOf(Q7XEvent::PASSWORD_LOSS_FAILED)->getReasonStr(), "Q7E30");
}

}  // namespace
