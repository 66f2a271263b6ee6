/*
 * Drives a real `Q7XClient` against the scripted account service and checks three things for each
 * account feature: what the call returns, which requests went out, and which events and errors the
 * client keeps. Most tests begin with `loginAndSettle()`, which lets the reloads of the login
 * finish and then empties the event list and the request log, so that later counts cover the
 * test's own steps. Results of a call can be checked at once, whereas events arrive through the
 * application's pending events and need `settle()` or `pumpUntil`. Refusals scripted with `refuse`
 * answer one request, after which the normal route is back.
 */
#include "Q7XAccountService.h"
#include "Q7XTestSupport.h"
#include "services/account/dto/BookingDto.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Q7RestClient.h"
#include "services/transport/StatusManager.h"

#include <gtest/gtest.h>

#include <Poco/Net/NetException.h>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// The length matches the six characters that the service announces in its `securityCode` answers.
SecurityCode typedCode(const std::string& text)
{
    SecurityCode security;
    security.securityCode = text;
    security.length = 6;
    return security;
}

// Each test gets a fresh service, account state, provider and client. What is static, such as the
// CA file, the client tuning and the localization switch, is set once for the whole suite.
class Q7XAccountTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
        // Applies to the clients the factory makes from here on. The pause of 1 ms keeps tests
        // with failing requests short, and the tuning is taken back after the suite because other
        // suites share the factory.
        ClientFactory::setClientTuning([](Q7RestClient& client) {
            client.setRetryPause(1ms);
            client.setProbeTimeout(2s);
        });
        // With localization off, the tests can compare titles literally, for example "Not logged
        // in".
        Q7XClient::errorLocalization = false;
    }
    static void TearDownTestSuite()
    {
        ClientFactory::setClientTuning(nullptr);
        Q7XClient::errorLocalization = true;
    }

    void SetUp() override
    {
        // Holds back the output so that it shows up only for a failed test. GoogleTest allows one
        // capture at a time, so `TearDown` must always fetch it, even when it is not printed.
        testing::internal::CaptureStdout();
        provider.setClientCredentials(credentials());
        client = std::make_unique<Q7XClient>(&provider);
        client->addServer(service.baseUrl());
        recorder = std::make_unique<q7x_test::EventRecorder>(*client);
    }
    void TearDown() override
    {
        // The recorder was built on the client and therefore goes first. Events that are still
        // queued are worked off afterwards, and the status is reset, so that neither reaches the
        // next test.
        recorder.reset();
        client.reset();
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        StatusManager::getInstance()->reset();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) {
            std::fputs(output.c_str(), stdout);
        }
    }

    Credentials credentials() const
    {
        return Credentials(service.user(), SecretValue::fromUtf8(service.password()));
    }
    /// Logs in, waits for the four reloads of the login and forgets their events.
    void loginAndSettle()
    {
        client->login(credentials());
        // An `ASSERT` leaves only the function it stands in, and it needs one that returns void,
        // which is why this helper has no result.
        ASSERT_TRUE(client->isLoggedIn());
        ASSERT_TRUE(q7x_test::pumpUntil([this] {
            return client->hasQuotaLoaded() && client->hasUserAddressLoaded() &&
                   client->hasAvvsLoaded() && !client->getLanguageModels().empty();
        }));
        // The data being loaded does not mean that the workers are done. Joining them first makes
        // sure that no late request lands in the log and no late event in the list after both are
        // cleared below.
        client->joinWorkerThreads();
        client->reopenWorkerThreads();
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        // The events of the login are kept apart, so a test can still check that each reload
        // announced itself once.
        settled = recorder->events;
        recorder->events.clear();
        service.clearLog();
    }
    // Counts by method and path since the last `clearLog()`; the path is relative to the account
    // root.
    std::size_t sent(const std::string& method, const std::string& below) const
    {
        return account.bodiesOf(method, below).size();
    }
    void settle() const { wxAppConsole::GetInstance()->ProcessPendingEvents(); }

public:
    // The order of these members matters: `account` keeps a reference to `service` and must be
    // built after it and destroyed before it. `client` holds a pointer to `provider` and therefore
    // comes after that one.
    TestService service;
    Q7XAccountService account{service};
    q7x_test::TestCredentialsProvider provider;
    std::unique_ptr<Q7XClient> client;
    std::unique_ptr<q7x_test::EventRecorder> recorder;
    std::vector<Q7XEvent> settled;
};

// An unchanged save asks the server for the user and finds nothing to send, hence a GET but
// neither a PUT nor an event. The second half changes one field and expects exactly one of each.
TEST_F(Q7XAccountTest, SavingUnchangedNamesSendsNoPutAndAChangeSendsOne)
{
    loginAndSettle();
    UserDto edited = client->getUser();
    EXPECT_EQ(edited.lastName, "Lovelace");
    client->updateUser(edited);
    settle();
    EXPECT_EQ(sent("PUT", "myuser"), 0U);
    EXPECT_GE(sent("GET", "myuser"), 1U);
    EXPECT_FALSE(recorder->has(Q7XEvent::USER_CHANGED));

    edited.lastName = "King";
    client->updateUser(edited);
    ASSERT_TRUE(q7x_test::pumpUntil([this] { return recorder->has(Q7XEvent::USER_CHANGED); }));
    const auto puts = account.bodiesOf("PUT", "myuser");
    ASSERT_EQ(puts.size(), 1U);
    // Only the last name was changed, yet the PUT has to carry all three fields.
    for (const char* field : {"\"firstName\"", "\"lastName\"", "\"locale\""}) {
        EXPECT_NE(puts[0].find(field), std::string::npos) << field;
    }
    EXPECT_EQ(recorder->count(Q7XEvent::USER_CHANGED), 1);
    EXPECT_EQ(client->getUser().lastName, "King");

    client->logout();
    // The name outlives the logout: the cached user is not emptied by it.
    EXPECT_EQ(client->getUser().lastName, "King");
}

TEST_F(Q7XAccountTest, ALoginSendsTheProgramLanguageOnceWhenTheLocaleDiffers)
{
    // Replaces the user resource by one whose locale is "de", which differs from the "en" that the
    // client is expected to send.
    account.account().service().setRoute(
        "GET", Q7XAccountService::path("myuser"), [](const LoggedRequest&) {
            return ScriptedFault::answer(
                200, TestService::halBody({{"self", Q7XAccountService::path("myuser")}},
                                          R"("firstName": "Ada", "locale": "de")"));
        });
    client->login(credentials());
    ASSERT_TRUE(client->isLoggedIn());
    // Checked right after `login()` without pumping events, so the PATCH has to be sent within the
    // login call itself.
    EXPECT_EQ(sent("PATCH", "myuser"), 1U);
    EXPECT_NE(account.bodiesOf("PATCH", "myuser")[0].find("\"en\""), std::string::npos);
}

TEST_F(Q7XAccountTest, AnAddressIsCreatedForAUserWithoutOneAndThenUpdated)
{
    loginAndSettle();
    // The reload of the login announces itself once even though it finds no address.
    EXPECT_EQ(std::count(settled.begin(), settled.end(), Q7XEvent::USER_ADDRESS_CHANGED), 1);
    EXPECT_FALSE(client->getUserAddress());
    // Neither call may raise an event: the address counts as loaded already, and the reread brings
    // back the same result.
    client->requestUserAddressAsync();
    client->refreshUserAddressAsync();
    client->joinWorkerThreads();
    client->reopenWorkerThreads();
    settle();
    EXPECT_FALSE(recorder->has(Q7XEvent::USER_ADDRESS_CHANGED));

    AddressDto address;
    address.street1 = "Main Street 1";
    address.city = "Berlin";
    // With no address present, saving means a POST. Its answer carries the self link
    // "myuser/addresses/1", which is where the next save sends its PUT.
    const std::optional<AddressDto> created = client->saveUserAddress(address);
    ASSERT_TRUE(created);
    EXPECT_EQ(sent("POST", "myuser/addresses"), 1U);
    EXPECT_EQ(client->getUserAddress()->city, "Berlin");

    address.city = "Hamburg";
    ASSERT_TRUE(client->saveUserAddress(address));
    EXPECT_EQ(sent("POST", "myuser/addresses"), 1U);
    EXPECT_EQ(sent("PUT", "myuser/addresses/1"), 1U);
    EXPECT_EQ(client->getUserAddress()->city, "Hamburg");
    // One event for the creation and one for the update. The list was emptied when the login
    // settled, so the event of the login does not count.
    ASSERT_TRUE(q7x_test::pumpUntil(
        [this] { return recorder->count(Q7XEvent::USER_ADDRESS_CHANGED) == 2; }));
}

TEST_F(Q7XAccountTest, RefusedAddressesAreStoredUnderTheirEvents)
{
    loginAndSettle();
    AddressDto address;
    address.street1 = "Nowhere";
    // Status and reason together pick the event: 400 with this reason is stored as a failed
    // validation, while the 409 further down is stored as an address that exists already.
    account.account().refuse("POST", "myuser/addresses", 400, "Q7E19");
    EXPECT_FALSE(client->saveUserAddress(address));
    EXPECT_EQ(client->getErrors(Q7XEvent::USER_ADDRESS_VALIDATION_FAILED).size(), 1U);
    EXPECT_FALSE(client->getUserAddress());
    // A refused save says nothing about the cached state, so the missing address still counts as
    // loaded.
    EXPECT_TRUE(client->hasUserAddressLoaded());

    account.account().refuse("POST", "myuser/addresses", 409);
    EXPECT_FALSE(client->createUserAddress(address));
    EXPECT_EQ(client->getErrors(Q7XEvent::USER_ADDRESS_ALREADY_EXISTS).size(), 1U);

    // A reread that fails empties the cache and marks it not loaded.
    account.setAddressCount(1);
    ASSERT_TRUE(client->saveUserAddress(address));
    // The save above filled the cache. That way the failing reread has something to empty, and the
    // checks below would not hold by themselves.
    account.account().refuse("GET", "myuser/addresses", 500);
    client->refreshUserAddressAsync();
    client->joinWorkerThreads();
    client->reopenWorkerThreads();
    EXPECT_FALSE(client->hasUserAddressLoaded());
    EXPECT_FALSE(client->getUserAddress());
    EXPECT_EQ(client->getErrors(Q7XEvent::USER_ADDRESS_FAILED).size(), 1U);
}

TEST_F(Q7XAccountTest, AgreementsReloadOnceAndAreRereadAfterEveryChange)
{
    loginAndSettle();
    EXPECT_EQ(std::count(settled.begin(), settled.end(), Q7XEvent::USER_AVVS_CHANGED), 1);
    EXPECT_EQ(client->getValidAvvHtml(), "<h1>Agreement</h1>");
    ASSERT_EQ(client->getAvvs().advs.size(), 1U);
    // A reread with an unchanged result stays silent, so the events counted at the end come from
    // the three changes alone.
    client->refreshAvvsAsync();
    client->joinWorkerThreads();
    client->reopenWorkerThreads();
    settle();
    EXPECT_FALSE(recorder->has(Q7XEvent::USER_AVVS_CHANGED));

    const std::optional<AvvDto> created = client->createAvv(IncomingAvvDto());
    ASSERT_TRUE(created);
    // The service appended "A2" to "A1". The client shows both without being told to refresh, so
    // `createAvv` rereads the list itself.
    EXPECT_EQ(client->getAvvs().advs.size(), 2U);

    // A copy from before the cancel. The list in the client is replaced by the reread, while
    // `first` keeps its old status and can still be used for the resend.
    const AvvDto first = client->getAvvs().advs.front();
    ASSERT_TRUE(client->cancelAvv(first));
    EXPECT_EQ(client->getAvvs().advs.front().status, AvvStatusCode::CANCELLED);

    EXPECT_TRUE(client->resendAvv(first));
    // Creating, cancelling and resending are three calls, and three events are expected for them.
    ASSERT_TRUE(
        q7x_test::pumpUntil([this] { return recorder->count(Q7XEvent::USER_AVVS_CHANGED) == 3; }));
    EXPECT_TRUE(client->getErrors(Q7XEvent::Q7REC_ERROR).empty());
}

TEST_F(Q7XAccountTest, AFailedListMarksTheAgreementsNotLoadedButTakesTheText)
{
    loginAndSettle();
    // Agreement list and agreement text are separate resources. Giving the text new content shows
    // that it is still taken when the list in the same refresh fails.
    account.account().service().setResource(
        Q7XAccountService::path("documents/advs/valid"),
        TestService::halBody({{"self", Q7XAccountService::path("documents/advs/valid")}},
                             R"("html": "<h1>New</h1>")"));
    account.account().refuse("GET", "myuser/advs", 500);
    client->refreshAvvsAsync();
    client->joinWorkerThreads();
    client->reopenWorkerThreads();
    EXPECT_FALSE(client->hasAvvsLoaded());
    EXPECT_EQ(client->getValidAvvHtml(), "<h1>New</h1>");
    // Unlike the address, the old list stays readable after a failed reread; only the loaded mark
    // is withdrawn.
    EXPECT_EQ(client->getAvvs().advs.size(), 1U);
    EXPECT_EQ(client->getErrors(Q7XEvent::Q7REC_ERROR).size(), 1U);
    ASSERT_TRUE(q7x_test::pumpUntil([this] { return recorder->has(Q7XEvent::USER_AVVS_CHANGED); }));
}

TEST_F(Q7XAccountTest, VoucherOutcomes)
{
    // Without a login the client answers from its own side: the error has a client reason, and the
    // request log stays empty.
    const auto loggedOut = client->tryRedeemVoucher("CODE");
    EXPECT_EQ(loggedOut.outcome, VoucherRedeemOutcome::FAILED);
    ASSERT_TRUE(loggedOut.error);
    EXPECT_EQ(loggedOut.error->getReasonStr(), "Q7CE00");
    EXPECT_EQ(loggedOut.error->getTitle(), "Not logged in");
    EXPECT_TRUE(service.requests().empty());

    loginAndSettle();
    account.account().refuse("POST", "myuser/quota/voucher", 400, "Q7E23");
    const auto unknown = client->tryRedeemVoucher("UNKNOWN");
    EXPECT_EQ(unknown.outcome, VoucherRedeemOutcome::ADD_QUOTA_FAILED);
    const auto stored = client->getErrors(Q7XEvent::ADD_QUOTA_FAILED);
    ASSERT_EQ(stored.size(), 1U);
    // The stored error must carry the context of its request, including the client it was made
    // with, so that whoever handles the event can tell where it came from.
    ASSERT_TRUE(stored.front().getRequestContext());
    EXPECT_EQ(stored.front().getRequestContext()->type, REQUEST_CONTEXT_LOGGED_IN);
    EXPECT_TRUE(stored.front().getRequestContext()->client);
    // Emptied so that the check after the next refusal speaks for that refusal alone.
    client->clearErrors(Q7XEvent::ADD_QUOTA_FAILED);

    // Terms that have to be confirmed again are reported through the outcome only. Nothing is
    // stored for them, neither as a voucher error nor as a general one.
    account.account().refuse("POST", "myuser/quota/voucher", 403, "Q7E15");
    const auto terms = client->tryRedeemVoucher("LATER");
    EXPECT_EQ(terms.outcome, VoucherRedeemOutcome::AGB_RECONFIRMATION_REQUIRED);
    EXPECT_TRUE(client->getErrors(Q7XEvent::ADD_QUOTA_FAILED).empty());
    EXPECT_TRUE(client->getErrors(Q7XEvent::Q7REC_ERROR).empty());

    recorder->events.clear();
    const auto redeemed = client->tryRedeemVoucher("GOOD");
    EXPECT_EQ(redeemed.outcome, VoucherRedeemOutcome::OK);
    // The service has raised its balance by 60 for this code, so a client that kept the 600 read
    // at login would fail here.
    EXPECT_EQ(client->getQuota().absoluteBalance, account.balance());
    ASSERT_TRUE(q7x_test::pumpUntil([this] { return recorder->has(Q7XEvent::QUOTA_ADDED); }));
    // The new quota has to be announced before the success, so that a slot for `QUOTA_ADDED`
    // already finds the changed balance.
    EXPECT_TRUE(recorder->before(Q7XEvent::QUOTA_CHANGED, Q7XEvent::QUOTA_ADDED));
}

TEST_F(Q7XAccountTest, BookingsAreReadWithTheQuerysParameters)
{
    BookingsQuery query;
    query.page = 2;
    query.sortField = "bookingDate";
    // Before the login the query yields no page.
    EXPECT_FALSE(client->getBookings(query));
    loginAndSettle();
    const std::optional<BookingsPageDto> page = client->getBookings(query);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->bookings.size(), 1U);
    // The service writes the query string it received into the booking's text, so the text shows
    // which parameters were sent.
    EXPECT_NE(page->bookings[0].text.find("page=2"), std::string::npos);
    EXPECT_NE(page->bookings[0].text.find("sortField=bookingDate"), std::string::npos);
}

TEST_F(Q7XAccountTest, CredentialChangesHandOverTheMergedCredentialsAfterTheRightCode)
{
    loginAndSettle();
    // Kept for the comparison after the confirmation: a change of the password alone must leave
    // the stored user name as it was.
    const std::string storedUser = provider.getUserCredentials()->getUser();

    ASSERT_TRUE(client->requestUserCredentialsUpdate(
        Credentials("", SecretValue::fromUtf8("new-Secret-9"))));
    EXPECT_TRUE(client->getUserCredentialsUpdatePending().passwordUpdatePending);
    // Neither a wrong nor an expired code ends the process. Each is stored under its own event and
    // the change stays pending, which is what lets the right code succeed after the loop.
    for (const auto& [typed, event] :
         {std::pair{"111111", Q7XEvent::USER_CREDENTIALS_UPDATE_CODE_WRONG},
          std::pair{Q7XService::EXPIRED_CODE, Q7XEvent::USER_CREDENTIALS_UPDATE_CODE_EXPIRED}}) {
        EXPECT_FALSE(client->confirmUserCredentialsUpdate(typedCode(typed)));
        EXPECT_EQ(client->getErrors(event).size(), 1U) << typed;
        EXPECT_TRUE(client->getUserCredentialsUpdatePending().passwordUpdatePending);
    }
    EXPECT_TRUE(client->confirmUserCredentialsUpdate(typedCode(Q7XService::RIGHT_CODE)));
    EXPECT_EQ(provider.getUserCredentials()->getUser(), storedUser);
    EXPECT_EQ(provider.getUserCredentials()->getPassword().GetAsUtf8(), "new-Secret-9");
    EXPECT_FALSE(client->getUserCredentialsUpdatePending().passwordUpdatePending);

    // Logins from here on use the new password, which the test service does not know; the
    // e-mail change is checked on the merge alone after its confirmation.
    provider.setUserCredentials(credentials());
    ASSERT_TRUE(client->requestUserCredentialsUpdate(
        Credentials("new@example.org", SecretValue::fromUtf8(""))));
    EXPECT_TRUE(client->confirmUserCredentialsUpdate(typedCode(Q7XService::RIGHT_CODE)));
    EXPECT_EQ(provider.getUserCredentials()->getUser(), "new@example.org");
    // The password comes from the credentials put back above and not from the first change, so the
    // merge reads what the provider holds at the time of the confirmation.
    EXPECT_EQ(provider.getUserCredentials()->getPassword().GetAsUtf8(), service.password());
    // Two confirmed changes, two events; the failed codes in between add none.
    ASSERT_TRUE(q7x_test::pumpUntil(
        [this] { return recorder->count(Q7XEvent::USER_CREDENTIALS_UPDATE_SUCCESSFUL) == 2; }));
}

TEST_F(Q7XAccountTest, APasswordThatBreaksThePolicyLeavesNothingPending)
{
    loginAndSettle();
    // The refusal answers in place of the normal handler, so the service does not start waiting
    // for a code either.
    account.account().refuse("POST", "myuser/credentials", 400, "Q7E13");
    EXPECT_FALSE(
        client->requestUserCredentialsUpdate(Credentials("", SecretValue::fromUtf8("short"))));
    EXPECT_EQ(client->getErrors(Q7XEvent::USER_CREDENTIALS_UPDATE_PASSWORD_POLICY_VIOLATED).size(),
              1U);
    EXPECT_FALSE(client->getUserCredentialsUpdatePending().passwordUpdatePending);
    // Even the right code is turned down now, and the error says that the process was not started,
    // not that the code is wrong.
    EXPECT_FALSE(client->confirmUserCredentialsUpdate(typedCode(Q7XService::RIGHT_CODE)));
    EXPECT_EQ(client->getErrors(Q7XEvent::USER_CREDENTIALS_UPDATE_PROCESS_NOT_STARTED).size(), 1U);
}

TEST_F(Q7XAccountTest, AConfirmedCancellationLogsOutAndReportsSuccess)
{
    // Without a login the right code does not help: the client refuses on its own and sends
    // nothing.
    EXPECT_FALSE(client->confirmCancellation(typedCode(Q7XService::RIGHT_CODE)));
    EXPECT_TRUE(service.requests().empty());

    loginAndSettle();
    ASSERT_TRUE(client->requestCancellation());
    EXPECT_FALSE(client->confirmCancellation(typedCode("111111")));
    EXPECT_EQ(client->getErrors(Q7XEvent::CANCELLATION_CODE_WRONG).size(), 1U);
    // A mistyped code must not cost the user the session: the client is still logged in, and no
    // logout is under way.
    EXPECT_TRUE(client->isLoggedIn());
    EXPECT_FALSE(client->isLogoutPending());

    EXPECT_TRUE(client->confirmCancellation(typedCode(Q7XService::RIGHT_CODE)));
    ASSERT_TRUE(q7x_test::pumpUntil([this] { return recorder->has(Q7XEvent::LOGGED_OUT); }));
    // Listeners see the cancellation pending, then successful, then the logout. Waiting for
    // `LOGGED_OUT`, the last of the three, makes sure that the others have arrived before their
    // order is compared.
    EXPECT_TRUE(
        recorder->before(Q7XEvent::CANCELLATION_PENDING, Q7XEvent::CANCELLATION_SUCCESSFUL));
    EXPECT_TRUE(recorder->before(Q7XEvent::CANCELLATION_SUCCESSFUL, Q7XEvent::LOGGED_OUT));
    EXPECT_FALSE(client->isLoggedIn());
    const Q7XClient::LogoutContext context = client->consumeLogoutContext();
    // A logout that follows from the cancellation is no failure, so the context names no reason
    // and holds no error.
    EXPECT_EQ(context.reason, Q7XClient::NONE);
    EXPECT_FALSE(context.error);
    EXPECT_FALSE(client->confirmCancellation(typedCode(Q7XService::RIGHT_CODE)));
}

TEST_F(Q7XAccountTest, TermsStateTakesOnlyTheKnownTexts)
{
    // "missing" gives 1, "valid" in both spellings gives 2, and every other row ends at 3. An
    // unknown text therefore never counts as valid.
    for (const auto& [text, expected] : {std::pair{"missing", 1},
                                         {"valid", 2},
                                         {"Valid", 2},
                                         {"outdated", 3},
                                         {"requirements_missing", 3},
                                         {"", 3}}) {
        client->setAGBState(text);
        EXPECT_EQ(client->getAgbStatus(), expected) << text;
    }
    loginAndSettle();
    client->logout();
    // The logout takes the state back to 0, a value that none of the texts above produces.
    EXPECT_EQ(client->getAgbStatus(), 0);
}

TEST_F(Q7XAccountTest, TermsAreReadAndConfirmedThroughTheRefusalsLinks)
{
    loginAndSettle();
    const std::shared_ptr<Q7RestClient> rest = client->createClient();
    ASSERT_TRUE(rest);
    // This answer offers no terms to confirm, so `confirmAGB` has no link to follow and reports
    // `NOT_FOUND` without changing the state.
    rest->resourceGet("/");
    EXPECT_EQ(client->confirmAGB(rest).outcome, AGBConfirmOutcome::NOT_FOUND);
    EXPECT_EQ(client->getAgbStatus(), 0);

    // The refused request has to go through the same `rest` object as the calls after it, because
    // the links for reading and confirming the terms come from the last answer it received.
    EXPECT_THROW(
        rest->resourceGetUrl(service.url(AccountService::path(AccountService::TERMS_REFUSING))),
        Poco::Net::HTTPException);
    const auto valid = client->getValidAGB(rest);
    ASSERT_EQ(valid.outcome, AGBGetValidOutcome::OK);
    EXPECT_EQ(*valid.value, "<p>Terms</p>");
    EXPECT_EQ(client->confirmAGB(rest).outcome, AGBConfirmOutcome::OK);
    // The confirmation brings the state to 2, the value that "valid" stands for.
    EXPECT_EQ(client->getAgbStatus(), 2);
    EXPECT_EQ(sent("PUT", "myuser/agb"), 1U);
    EXPECT_TRUE(client->getErrors(Q7XEvent::Q7REC_ERROR).empty());
}

TEST_F(Q7XAccountTest, ReadsThatFindNothingOrMayNotBeSentStoreNothing)
{
    loginAndSettle();
    const AvvDto first = client->getAvvs().advs.front();
    account.account().refuse("GET", "myuser/advs/A1", 404);
    // A 404 means here that the agreement is not there. That is a result and not an error, so the
    // store stays empty, and the same call succeeds once the refusal is used up.
    EXPECT_FALSE(client->fetchAvv(first));
    EXPECT_TRUE(client->getErrors(Q7XEvent::Q7REC_ERROR).empty());
    ASSERT_TRUE(client->fetchAvv(first));

    // The logout is requested but its events are not processed yet. In this state reads, saves and
    // the cancellation must all be turned down before a request is made.
    client->requestLogout(Q7XClient::UNAUTHORIZED);
    // Clears the earlier requests, so that the empty log below proves something about the three
    // calls.
    service.clearLog();
    EXPECT_FALSE(client->getBookings(BookingsQuery()));
    EXPECT_FALSE(client->saveUserAddress(AddressDto()));
    EXPECT_FALSE(client->requestCancellation());
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Q7XAccountTest, TheValidTermsOfAUserWhoNeverAcceptedThemComeFromTheRefusal)
{
    loginAndSettle();
    const std::string refusal = R"({"reason": "Q7E02", "title": "Terms", "detail": "Accept.",
        "_links": {"validAgb": {"href": ")" +
                                AccountService::path("documents/agb/valid") + R"("}}})";
    // Refuses the root itself, so the login that `getActualValidAGB` makes fails with 403, and the
    // link inside this refusal is the only way to the text.
    service.setRoute("GET", TestService::ROOT, [refusal](const LoggedRequest&) {
        return ScriptedFault::answer(403, refusal);
    });
    EXPECT_EQ(client->getActualValidAGB(), "<p>Terms</p>");
    // 1 is the state of "missing", as fits a user who has never accepted any terms.
    EXPECT_EQ(client->getAgbStatus(), 1);

    // A wrong password fails the login with 401: nothing to show, nothing stored of its own.
    service.setRoute("GET", TestService::ROOT, [](const LoggedRequest&) {
        return ScriptedFault::answer(401,
                                     TestService::errorBody("Q7E99", "Unauthorized", "Wrong."));
    });
    // Without this, errors left by the refused login above could be mistaken for ones of the 401.
    client->clearErrors(Q7XEvent::Q7REC_ERROR);
    EXPECT_EQ(client->getActualValidAGB(), "");
    EXPECT_TRUE(client->getErrors(Q7XEvent::Q7REC_ERROR).empty());
    service.removeRoute("GET", TestService::ROOT);
    EXPECT_TRUE(client->getErrors(Q7XEvent::Q7REC_ERROR).empty());
}

TEST_F(Q7XAccountTest, TermsConfirmedWithALoginOfTheirOwnAreAnnouncedOnlyWhenSent)
{
    loginAndSettle();
    client->updateAGB();
    settle();
    // The call returns nothing, so the missing event and the missing PUT are the only signs that
    // nothing was confirmed.
    EXPECT_FALSE(recorder->has(Q7XEvent::AGB_UPDATED));
    EXPECT_EQ(sent("PUT", "myuser/agb"), 0U);

    // This user resource has an `agb` link, and its target is where the PUT is expected. The
    // locale is "en", so the login has no language to correct.
    service.setRoute("GET", AccountService::path("myuser"), [](const LoggedRequest&) {
        return ScriptedFault::answer(
            200, TestService::halBody({{"self", AccountService::path("myuser")},
                                       {"agb", AccountService::path("myuser/agb")}},
                                      R"("firstName": "Ada", "locale": "en")"));
    });
    service.setRoute("PUT", AccountService::path("myuser/agb"), [](const LoggedRequest&) {
        return ScriptedFault::answer(200, R"({"agbStatus": "valid"})");
    });
    client->updateAGB();
    // The PUT and the new state can be checked as soon as the call returns; only the event has to
    // be pumped.
    EXPECT_EQ(sent("PUT", "myuser/agb"), 1U);
    EXPECT_EQ(client->getAgbStatus(), 2);
    ASSERT_TRUE(q7x_test::pumpUntil([this] { return recorder->has(Q7XEvent::AGB_UPDATED); }));
}

}  // namespace
