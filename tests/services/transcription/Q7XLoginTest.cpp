// The login on a worker with its cancellation, the answers to a login retried from inside the
// failure's slot, the credentials kept only once the service accepted them, and the update
// tick of a second session.
#include "Q7XService.h"
#include "Q7XTestSupport.h"
#include "Q7XTestTuning.h"
#include "TestCredentialsProvider.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/HostResolver.h"
#include "services/transport/Q7ErrorUtil.h"
#include "services/transport/StatusManager.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <Poco/Net/NetException.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace q7xlogintest {

using Clock = std::chrono::steady_clock;

using q7x_test::pumpUntil;

/// The events of a client with the newest error each saw under its own event, and a slot run
/// inside the first delivery of LOGIN_FAILED (as a dialog that asks again would).
struct LoginEvents {
    // Subscribes to the list from watched(), which the destructor walks again to unsubscribe. The
    // client is held by reference, so it has to outlive this object.
    explicit LoginEvents(Q7XClient& observed) : client(observed)
    {
        for (const Q7XEvent event : watched()) {
            client.connectQ7XEvent(event, &LoginEvents::onEvent, this);
        }
    }
    ~LoginEvents()
    {
        for (const Q7XEvent event : watched()) {
            client.disconnectQ7XEvent(event, &LoginEvents::onEvent, this);
        }
    }
    static std::vector<Q7XEvent> watched()
    {
        return {Q7XEvent::BEFORE_LOGIN, Q7XEvent::LOGGED_IN, Q7XEvent::LOGGED_OUT,
                Q7XEvent::LOGIN_FAILED, Q7XEvent::VERIFICATION_PENDING};
    }
    // Records the event first, then asks the client for its details while the event is still being
    // delivered. Every LOGIN_FAILED adds one entry to answers, with "(no error)" when the client
    // has none to give, so a missing error shows up in a comparison instead of shifting the list.
    SlotResult onEvent(Q7XEventSlotData data)
    {
        events.push_back(data.event);
        if (data.event == Q7XEvent::VERIFICATION_PENDING) {
            codeLengths.push_back(client.getVerificationPending().codeLength);
        }
        if (data.event == Q7XEvent::LOGIN_FAILED) {
            const std::list<Q7RestError> errors = client.getErrors(data.event);
            answers.push_back(errors.empty() ? std::string("(no error)")
                                             : errors.back().getReasonStr().utf8_string());
            // The slot is emptied before it is called. A retry that fails on the same thread
            // re-enters onEvent, finds nothing to run and stops there; a slot still in place would
            // log in again without end.
            if (std::function<void()> retry = std::exchange(onFirstFailure, nullptr)) {
                retry();
            }
        }
        return SlotResult::NEXT_SLOT;
    }
    int count(Q7XEvent event) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    Q7XClient& client;
    std::vector<Q7XEvent> events;
    std::vector<std::string> answers;
    std::vector<int> codeLengths;
    // Runs once, then is empty, so a test that wants it for another login has to set it again.
    std::function<void()> onFirstFailure;
};

// Each test gets a fresh service, provider and client, while the tuning is installed once for the
// whole suite.
class Q7XLoginTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Q7XTestTuning::install(); }
    static void TearDownTestSuite() { Q7XTestTuning::remove(); }

    // Capturing starts first so that output from building the client is caught too, and the events
    // are connected before any test can log in.
    void SetUp() override
    {
        testing::internal::CaptureStdout();
        provider.setClientCredentials(credentials());
        client = std::make_unique<Q7XClient>(&provider);
        client->addServer(service.baseUrl());
        events = std::make_unique<LoginEvents>(*client);
    }
    // The order matters: the slots are disconnected while the client still exists, and pending wx
    // events are processed after it is gone, so that nothing it queued runs during the next test.
    void TearDown() override
    {
        events.reset();
        client.reset();
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        StatusManager::getInstance()->reset();
        // The capture must be ended in every test, passed or failed, because GoogleTest allows one
        // stdout capture at a time. The text is printed only after a failure.
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) {
            std::fputs(output.c_str(), stdout);
        }
    }

    // An empty password selects the service's own, valid one; credentials("wrong") gives the same
    // user with a password that is refused.
    Credentials credentials(const std::string& password = {}) const
    {
        return Credentials(service.user(),
                           SecretValue::fromUtf8(password.empty() ? service.password() : password));
    }

    // The order of declaration counts: session is built from service, and the client, which is
    // given the provider's address, is destroyed before provider and service.
    TestService service;
    Q7XService session{service};
    TestCredentialsProvider provider;
    std::unique_ptr<Q7XClient> client;
    std::unique_ptr<LoginEvents> events;
};

// On the caller's thread the retry runs nested inside the first failure's delivery; on a worker it
// is started from there. Both must end with two answers.
TEST_F(Q7XLoginTest, ALoginRetriedInsideTheFailureSlotGetsItsOwnAnswer)
{
    struct Case {
        const char* name;
        bool async;
    };
    // Both rows share one client, so the answers are cleared and the slot, used up by the row
    // before, is set again.
    for (const Case& row : {Case{"on the caller's thread", false}, Case{"on a worker", true}}) {
        SCOPED_TRACE(row.name);
        events->answers.clear();
        // The user mistypes the password twice: the second refusal must be answered too.
        events->onFirstFailure = [&] {
            if (row.async) {
                client->loginAsync(credentials("wrong again"));
            } else {
                client->login(credentials("wrong again"));
            }
        };
        if (row.async) {
            client->loginAsync(credentials("wrong"));
        } else {
            client->login(credentials("wrong"));
        }
        ASSERT_TRUE(pumpUntil([&] { return events->answers.size() == 2; }));
        EXPECT_EQ(events->answers, (std::vector<std::string>{"Q7E05", "Q7E05"}));
        // An error can be read while its event is being delivered and is gone afterwards, so
        // anything left here would be an error that no slot was told about.
        EXPECT_TRUE(client->getErrors(Q7XEvent::LOGIN_FAILED).empty()) << "all delivered";
    }
}

TEST_F(Q7XLoginTest, OnlyCredentialsTheServiceAcceptedAreKept)
{
    struct Case {
        const char* name;
        // Runs after the server list is rebuilt and before the login, so a row can replace the
        // server or script a refusal.
        std::function<void()> arrange;
        std::string password;
        bool kept;
    };
    const Case cases[] = {
        {"wrong password", nullptr, "wrong", false},
        {"server unreachable",
         [&] {
             // The working server has to go first, or the login could still reach it. Port 1 of
             // the loopback address normally has no listener, so the connection fails without any
             // answer about the password.
             client->clearServers();
             client->addServer("https://127.0.0.1:1");
         },
         {},
         false},
        // The service accepted the password and asks for something else first.
        {"account not verified", [&] { session.refuseUser(403, "Q7E01"); }, {}, true},
        {"terms not accepted", [&] { session.refuseUser(403, "Q7E02"); }, {}, true},
        {"accepted", nullptr, {}, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // All rows use the same client and provider. The session is ended and the server list
        // rebuilt each time, since the unreachable row leaves only its dead address behind.
        client->logout();
        client->clearServers();
        client->addServer(service.baseUrl());
        if (row.arrange) {
            row.arrange();
        }
        client->login(credentials(row.password));
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        EXPECT_EQ(provider.getUserCredentials().has_value(), row.kept);
    }
}

TEST_F(Q7XLoginTest, AsyncLoginReturnsAtOnceAndCancellingItEndsItWithoutAWord)
{
    // The stalled answer holds the login open, which gives the test time to look at it while it
    // runs and to cancel it midway.
    service.addFault("GET", Q7XService::path("myuser"), ScriptedFault::stall());
    const auto started = Clock::now();
    client->loginAsync(credentials());
    EXPECT_LT(Clock::now() - started, 500ms) << "the caller does not wait for the service";
    EXPECT_TRUE(client->isLoginRunning());
    // Waits until the request has arrived, so that the cancellation meets a request under way and
    // not a worker that has yet to send one.
    ASSERT_TRUE(
        pumpUntil([&] { return !service.requestsFor(Q7XService::path("myuser")).empty(); }));

    client->cancelLogin();
    EXPECT_FALSE(client->isLoginRunning());
    const auto stopping = Clock::now();
    // Joining waits for the cancelled worker, so the time measured is how long it takes to give up
    // the stalled request. The threads are reopened because the test logs in again below.
    client->joinWorkerThreads();
    client->reopenWorkerThreads();
    EXPECT_LT(Clock::now() - stopping, 3s) << "the stalled request was cut";
    // Delivers whatever the worker may have queued. Without it a late LOGIN_FAILED could still be
    // waiting and the check of the events would pass too early.
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(events->events, std::vector<Q7XEvent>{Q7XEvent::BEFORE_LOGIN});
    EXPECT_FALSE(client->isLoggedIn());
    EXPECT_FALSE(provider.getUserCredentials());
    EXPECT_TRUE(client->getErrors(Q7XEvent::LOGIN_FAILED).empty());

    // The next login works as ever, and its verification reaches the main thread.
    service.clearFaults();
    // The refusal answers one login only: the first loginAsync below meets it, and the second
    // succeeds with nothing cleared in between.
    session.refuseUser(403, "Q7E01");
    client->loginAsync(credentials());
    ASSERT_TRUE(pumpUntil([&] { return events->count(Q7XEvent::VERIFICATION_PENDING) == 1; }));
    EXPECT_TRUE(client->isVerificationStartedByTheRefusal());
    EXPECT_EQ(events->codeLengths, std::vector<int>{6});
    client->loginAsync(credentials());
    ASSERT_TRUE(pumpUntil([&] { return events->count(Q7XEvent::LOGGED_IN) == 1; }));
    EXPECT_TRUE(client->isLoggedIn());
}

TEST_F(Q7XLoginTest, AnUnverifiedAccountWhoseRefusalOffersNoVerificationEndsWithTheRefusal)
{
    // The last argument makes the refusal come without the offer of a verification, unlike the
    // shorter calls in the other tests.
    session.refuseUser(403, "Q7E01", 1, false);
    client->loginAsync(credentials());
    ASSERT_TRUE(pumpUntil([&] { return events->count(Q7XEvent::LOGIN_FAILED) == 1; }));
    // A verification would be queued behind the refusal, from the login's worker.
    ASSERT_TRUE(pumpUntil([&] { return !client->isLoginRunning(); }));
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(events->count(Q7XEvent::VERIFICATION_PENDING), 0);
    EXPECT_FALSE(client->isVerificationStartedByTheRefusal()) << "the refusal is to be told";
}

TEST_F(Q7XLoginTest, CancellingALoginInsideAHangingNameLookupEndsItAtOnce)
{
    // The system's resolver can wait far longer than any deadline and cannot be interrupted;
    // this one waits until the test ends. What the lookup thread holds is its own.
    auto gate = std::make_shared<std::promise<void>>();
    // A shared future lets every copy of the lookup wait on the same gate, however often the
    // client asks for the name.
    std::shared_future<void> opened = gate->get_future().share();
    auto entered = std::make_shared<std::atomic<int>>(0);
    HostResolver::setLookup([opened, entered](const std::string& host) -> std::string {
        ++*entered;
        opened.wait();
        throw Poco::Net::HostNotFoundException(host);
    });
    client->clearServers();
    // A host name makes the login go through the lookup. The port is the real service's, so an
    // empty request list later shows that the login never got past the name.
    client->addServer("https://localhost:" + std::to_string(service.port()));
    client->loginAsync(credentials());
    ASSERT_TRUE(pumpUntil([&] { return entered->load() > 0; }));

    const auto stopping = Clock::now();
    client->cancelLogin();
    client->joinWorkerThreads();
    client->reopenWorkerThreads();
    EXPECT_LT(Clock::now() - stopping, 2s) << "the worker did not wait for the resolver";
    // The lookup is still blocked on the gate although its worker has been joined, which shows
    // that the worker left it behind.
    EXPECT_GT(HostResolver::getRunningLookupCount(), 0);
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_FALSE(client->isLoggedIn());
    EXPECT_TRUE(service.requests().empty());

    // Opening the gate lets the blocked lookup throw and end. The test waits for the count to
    // reach 0 so that no lookup thread runs on into the next test.
    gate->set_value();
    HostResolver::setLookup({});
    ASSERT_TRUE(pumpUntil([] { return HostResolver::getRunningLookupCount() == 0; }));
}

TEST_F(Q7XLoginTest, LoginAgainstAStalledServerEndsWithTheConnectionMessageByTheProbesDeadline)
{
    TestService stalled(TestService::connecting(TestService::Connections::STALL));
    client->clearServers();
    client->addServer(stalled.baseUrl());
    const auto started = Clock::now();
    client->loginAsync(credentials());
    // The tuning's probe deadline is 2 s; a freeze would be many times that.
    ASSERT_TRUE(pumpUntil([&] { return events->count(Q7XEvent::LOGIN_FAILED) == 1; }));
    // The bound leaves room above the 2 s deadline for a slow machine, yet still fails a login
    // that hangs.
    EXPECT_LT(Clock::now() - started, 8s);
    EXPECT_EQ(events->answers, std::vector<std::string>{"Q7CE01"});
}

TEST_F(Q7XLoginTest, ALoginToAServerWithARefusedCertificateSaysSo)
{
    TestService untrusted(TestService::Options{.untrustedCertificate = true});
    client->clearServers();
    client->addServer(untrusted.baseUrl());
    std::optional<Q7RestError> error;
    // The error is copied inside the slot because it can no longer be fetched once the delivery is
    // over.
    events->onFirstFailure = [&] { error = client->getErrors(Q7XEvent::LOGIN_FAILED).back(); };
    client->loginAsync(credentials());
    ASSERT_TRUE(pumpUntil([&] { return error.has_value(); }));
    EXPECT_TRUE(Q7ErrorUtil::isCertificateRefusal(*error)) << error->getResponseBody();
    // The certificate is refused during the TLS handshake, before any HTTP request, and so before
    // the credentials could be sent.
    EXPECT_TRUE(untrusted.requests().empty()) << "nothing was sent to it";
}

TEST_F(Q7XLoginTest, ALoginToAServerThatAnswersNoHttpSaysItAnsweredUnreadably)
{
    // As a portal in front of the network answers in place of the service.
    service.addFault("GET", TestService::ROOT,
                     ScriptedFault::garbage("Welcome to the portal\r\n\r\n"));
    client->loginAsync(credentials());
    ASSERT_TRUE(pumpUntil([&] { return events->count(Q7XEvent::LOGIN_FAILED) == 1; }));
    EXPECT_EQ(events->answers, std::vector<std::string>{"RESPONSE_MALFORMED"})
        << "not the connection message: the connection worked";
    EXPECT_FALSE(client->isLoggedIn());
}

TEST_F(Q7XLoginTest, TheUpdateTickGoesOnInASecondSession)
{
    // With no language models every tick asks for them, which counts the ticks.
    service.setResource(Q7XService::path("i18n/models"),
                        TestService::halBody({{"self", Q7XService::path("i18n/models")}},
                                             R"("_embedded": {"models": []})"));
    client->setUpdateInterval(100ms);
    // Counts from the service's log, which runs on across both sessions; the second session is
    // therefore measured against a starting value.
    const auto modelReads = [&] {
        return service.requestsFor(Q7XService::path("i18n/models")).size();
    };
    client->login(credentials());
    ASSERT_TRUE(client->isLoggedIn());
    ASSERT_TRUE(pumpUntil([&] { return modelReads() >= 3; })) << "login and two ticks";
    client->logout();
    client->login(credentials());
    ASSERT_TRUE(client->isLoggedIn());
    // Taken after the second login, whose own read may or may not be counted yet. With before at 4
    // the test waits for 7, and even if one of those three is the login's, two ticks remain.
    const std::size_t before = modelReads();
    EXPECT_TRUE(pumpUntil([&] { return modelReads() >= before + 3; }))
        << "the second session ticks every period, not once";
    client->logout();
}

}  // namespace q7xlogintest
