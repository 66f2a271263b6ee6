/*
 * Exercises reading, changing and creating a user and the guarded credential operations against a
 * scripted account service. Each test checks the outcome, the value or error, and often the
 * request lines, the last body and the position the client is left at. That position matters
 * between calls: a client that already stands at a resource does not fetch it again, so tests that
 * refuse a GET begin with a new client. Refusals and one-time faults are set up before the call
 * they are meant for.
 */
#include "services/account/UsersClient.h"
#include "AccountClientTestSupport.h"
#include "services/transport/Credentials.h"

namespace {

using Lines = std::vector<std::string>;

// Both clients under test work on the same connection and account of the base fixture. The
// operations of UsersClient take no guard; those of UsersCredentialClient do.
class UsersClientTest : public AccountClientTest {
protected:
    UsersClient users;
    UsersCredentialClient credentials;
};

TEST_F(UsersClientTest, GetMyUser)
{
    const auto result = users.getMyUser(client);
    ASSERT_EQ(result.outcome, UserGetOutcome::OK);
    EXPECT_EQ(result.value->firstName, "Ada");
    EXPECT_EQ(result.value->getSelf(), AccountService::path("myuser"));
    EXPECT_FALSE(result.error.has_value());

    // A client already standing at "myuser" would not fetch it again.
    client = makeClient();
    account.refuse("GET", "myuser", 404);
    expectRefusal(users.getMyUser(client),
                  RefusalCase<UserGetOutcome>{404, "Q7E99", UserGetOutcome::FAILED, true});
    // The row before has used its client, so this refusal too gets one that starts at the root.
    client = makeClient();
    account.refuse("GET", "myuser", 503, "Q7CE01");
    expectRefusal(users.getMyUser(client),
                  RefusalCase<UserGetOutcome>{503, "Q7CE01", UserGetOutcome::FAILED, true});
}

TEST_F(UsersClientTest, AnAnswerThatIsNotJsonGivesTheDefaultsAndTheAnswersLinks)
{
    // The fault answers one request with status 200 and a body that cannot be parsed. The call
    // still counts as OK and the value keeps its default fields.
    service.addFault("GET", AccountService::path("myuser"),
                     ScriptedFault::answer(200, "<html>maintenance</html>").once());
    const auto result = users.getMyUser(client);
    ASSERT_EQ(result.outcome, UserGetOutcome::OK);
    EXPECT_EQ(result.value->firstName, "");
    EXPECT_FALSE(result.value->verificationPending);
    // The links are taken from the response rather than from the parsed body, so they are present
    // although the body gave nothing.
    EXPECT_EQ(result.value->links, client->getLastResponse().getLinkMap());
    EXPECT_EQ(result.value->links.count("/"), 1U);
}

TEST_F(UsersClientTest, WritesGoToTheRootsLinksAndLeaveTheClientAtMyuser)
{
    UserDto user;
    user.firstName = "Grace";
    user.lastName = "Hopper";
    user.locale = "en";
    // Set on purpose: the body checked below holds only the names and the locale, so this flag
    // must not be sent.
    user.verificationPending = true;
    const auto updated = users.updateUser(client, user);
    ASSERT_EQ(updated.outcome, UserUpdateOutcome::OK);
    EXPECT_EQ(updated.value->firstName, "Grace");
    EXPECT_EQ(lastBody(), R"({"firstName": "Grace", "lastName": "Hopper", "locale": "en"})");
    EXPECT_EQ(position(), "myuser");

    service.clearLog();
    const auto patched = users.patchUserLocale(client, "de");
    ASSERT_EQ(patched.outcome, UserPatchOutcome::OK);
    EXPECT_EQ(patched.value->locale, "de");
    // Although the client stands at myuser after the update, a write reads the root first and uses
    // the link found there.
    EXPECT_EQ(sent(), (Lines{"GET /", "PATCH myuser"}));
    EXPECT_EQ(lastBody(), R"({"locale": "de"})");
    EXPECT_EQ(position(), "myuser");

    service.clearLog();
    // The POST goes to "users", yet afterwards the client stands at myuser just as after the other
    // two writes.
    const auto created =
        users.createUser(client, Credentials("new@example.org", SecretValue(wxString("pw 1"))));
    ASSERT_EQ(created.outcome, UserCreateOutcome::OK);
    EXPECT_TRUE(created.value->verificationPending);
    EXPECT_EQ(sent(), (Lines{"GET /", "POST users"}));
    EXPECT_EQ(lastBody(), R"({"email": "new@example.org", "password": "pw 1"})");
    EXPECT_EQ(position(), "myuser");
}

TEST_F(UsersClientTest, RefusedWritesFail)
{
    // Refusals are kept by method and path, so PUT and PATCH on the same path can be set up
    // together and each waits for its own call.
    for (const char* method : {"PUT", "PATCH"}) {
        account.refuse(method, "myuser", 400, "Q7E13");
    }
    account.refuse("POST", "users", 409, "Q7E30");
    const RefusalCase<UserUpdateOutcome> update{400, "Q7E13", UserUpdateOutcome::FAILED, true};
    expectRefusal(users.updateUser(client, UserDto()), update);
    const RefusalCase<UserPatchOutcome> patch{400, "Q7E13", UserPatchOutcome::FAILED, true};
    expectRefusal(users.patchUserLocale(client, "de"), patch);
    const RefusalCase<UserCreateOutcome> create{409, "Q7E30", UserCreateOutcome::FAILED, true};
    expectRefusal(users.createUser(client, Credentials("a@b", SecretValue(wxString("x")))), create);
}

TEST_F(UsersClientTest, AMissingLinkFailsInsteadOfReadingAStaleAnswer)
{
    // The root now links only to itself, so there is no link to "users". The root's own GET
    // succeeds, and taking that last answer for the result of the creation would report OK; FAILED
    // without a value is required, with no request after the root's.
    service.setResource(TestService::ROOT, TestService::halBody({{"self", TestService::ROOT}}));
    const auto result = users.createUser(client, Credentials("a@b", SecretValue(wxString("x"))));
    EXPECT_EQ(result.outcome, UserCreateOutcome::FAILED);
    EXPECT_FALSE(result.value.has_value());
    EXPECT_EQ(sent(), (Lines{"GET /"}));
}

TEST_F(UsersClientTest, CredentialStatus)
{
    const auto status = credentials.getStatus(client, passing());
    ASSERT_EQ(status.outcome, UserCredentialsGetStatusOutcome::OK);
    EXPECT_EQ(status.value->email, "ada@example.org");
    EXPECT_FALSE(status.value->hasSecurityCode);

    // The first call has already fetched the credentials with the old client; a new one has to
    // request them again and so meets the refusal.
    client = makeClient();
    account.refuse("GET", "myuser/credentials", 500);
    expectRefusal(credentials.getStatus(client, passing()),
                  RefusalCase<UserCredentialsGetStatusOutcome>{
                      500, "Q7E99", UserCredentialsGetStatusOutcome::FAILED, true});
}

TEST_F(UsersClientTest, StartUpdate)
{
    const Credentials change("ada@example.org", SecretValue(wxString("new secret 1")));
    // 201 and 202 both mean that the change waits for a security code, so both must give PENDING
    // with the same value.
    for (const int status : {201, 202}) {
        account.setCredentialsStartStatus(status);
        const auto pending = credentials.startUpdate(client, change, passing());
        ASSERT_EQ(pending.outcome, UserCredentialsStartUpdateOutcome::PENDING) << status;
        EXPECT_TRUE(pending.value->passwordUpdatePending);
        EXPECT_TRUE(pending.value->hasSecurityCode);
        EXPECT_EQ(pending.value->securityCode.length, 6);
        EXPECT_EQ(position(), "myuser credentials");
    }
    // The log was not cleared, so this is the body of the second round, the one answered with 202.
    EXPECT_EQ(lastBody(), R"({"email": "ada@example.org", "password": "new secret 1"})");
    // With 200 the change takes effect at once: the outcome is OK and there is no pending state to
    // return, so value and error are both empty.
    account.setCredentialsStartStatus(200);
    const auto done = credentials.startUpdate(client, change, passing());
    EXPECT_EQ(done.outcome, UserCredentialsStartUpdateOutcome::OK);
    EXPECT_FALSE(done.value.has_value());
    EXPECT_FALSE(done.error.has_value());

    using O = UserCredentialsStartUpdateOutcome;
    // Unlike the agreement operations, no status appears here with two reasons: 400, 409 and 429
    // have outcomes of their own, while 404 and 503 fall back to FAILED.
    const RefusalCase<O> cases[] = {{400, "Q7E13", O::BAD_REQUEST, true},
                                    {409, "Q7E30", O::CONFLICT, true},
                                    {429, "Q7E99", O::TOO_MANY_REQUESTS, true},
                                    {404, "Q7E99", O::FAILED, true},
                                    {503, "Q7CE01", O::FAILED, true}};
    for (const auto& row : cases) {
        account.refuse("POST", "myuser/credentials", row.status, row.reason);
        expectRefusal(credentials.startUpdate(client, change, passing()), row);
    }
}

TEST_F(UsersClientTest, ConfirmUpdate)
{
    SecurityCode code;
    code.securityCode = "123456";
    const auto confirmed = credentials.confirmUpdate(client, code, passing());
    EXPECT_EQ(confirmed.outcome, UserCredentialsConfirmUpdateOutcome::OK);
    // Only the last request is compared, since the walk to the credentials comes before it in the
    // log.
    EXPECT_EQ(sent().back(), "POST myuser/credentials/code");
    // The whole SecurityCode is written, including the fields that were left at their defaults,
    // not just the code that was set.
    EXPECT_EQ(lastBody(), R"({"securityCode": "123456", "expired": false, "length": 0})");
    EXPECT_EQ(position(), "myuser credentials");

    using O = UserCredentialsConfirmUpdateOutcome;
    // Every row has the same reason, so the status alone must select the outcome. Statuses without
    // a meaning of their own, such as 404 and 500, end as FAILED.
    const RefusalCase<O> cases[] = {{400, "Q7E99", O::BAD_REQUEST, true},
                                    {403, "Q7E99", O::CODE_WRONG, true},
                                    {408, "Q7E99", O::CODE_EXPIRED, true},
                                    {409, "Q7E99", O::PROCESS_NOT_STARTED, true},
                                    {429, "Q7E99", O::TOO_MANY_REQUESTS, true},
                                    {404, "Q7E99", O::FAILED, true},
                                    {500, "Q7E99", O::FAILED, true}};
    // Standing at "myuser credentials" with the confirmation's answer, a client would not
    // read the credentials again.
    client = makeClient();
    for (const auto& row : cases) {
        // The refusal set last for this method and path is the one that applies, so each row
        // replaces the one before.
        account.refuse("POST", "myuser/credentials/code", row.status, row.reason);
        expectRefusal(credentials.confirmUpdate(client, code, passing()), row);
    }
}

TEST_F(UsersClientTest, GuardedOperationsSendNothingWhenTheGuardStops)
{
    const Credentials change("a@b", SecretValue(wxString("x")));
    EXPECT_EQ(credentials.getStatus(client, stopping()).outcome,
              UserCredentialsGetStatusOutcome::ABORTED);
    // An aborted start must be told apart from the immediate success with 200, which has neither
    // value nor error as well; only the outcome differs.
    const auto started = credentials.startUpdate(client, change, stopping());
    EXPECT_EQ(started.outcome, UserCredentialsStartUpdateOutcome::ABORTED);
    EXPECT_FALSE(started.value.has_value());
    EXPECT_FALSE(started.error.has_value());
    EXPECT_EQ(credentials.confirmUpdate(client, SecurityCode(), stopping()).outcome,
              UserCredentialsConfirmUpdateOutcome::ABORTED);
    // Checked after all three operations, so not even the walk to the credentials may have begun.
    EXPECT_TRUE(service.requests().empty());
}

}  // namespace
