/*
 * Runs the agreement operations of UsersAvvClient against a scripted account service and checks
 * both the result and the requests that led to it. Operations that start from the client walk link
 * by link from the root, while those that take an agreement go straight to one of its links.
 * Refusals are scripted per method and path and compared row by row with the expected outcome. The
 * request log is shared by all calls of a test, so a check for exact or no requests needs a
 * cleared or still empty log.
 */
#include "services/account/UsersAvvClient.h"
#include "AccountClientTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

class UsersAvvClientTest : public AccountClientTest {
protected:
    /// An agreement with the given links (relation to the path below the root).
    static AvvDto agreement(const std::map<std::string, std::string>& links)
    {
        // Relations are kept as given and just the targets are expanded: {"self",
        // "myuser/advs/A1"} becomes links["self"] = AccountService::path("myuser/advs/A1"). An
        // empty map gives an agreement without links, which the missing link cases rely on.
        AvvDto avv;
        avv.technicalId = "A1";
        for (const auto& [relation, below] : links) {
            avv.links[relation] = AccountService::path(below);
        }
        return avv;
    }

    UsersAvvClient avvs;
};

TEST_F(UsersAvvClientTest, GetAvvs)
{
    const auto result = avvs.getAvvs(client, passing());
    ASSERT_EQ(result.outcome, UserAvvsGetOutcome::OK);
    EXPECT_EQ(result.value->advStatus, GlobalAvvStatusCode::VALID);
    ASSERT_EQ(result.value->advs.size(), 1U);
    EXPECT_EQ(result.value->advs[0].getSelf(), AccountService::path("myuser/advs/A1"));

    using O = UserAvvsGetOutcome;
    // No NOT_FOUND here: a 404 is a failure.
    for (const RefusalCase<O>& row : {RefusalCase<O>{404, "Q7E99", O::FAILED, true},
                                      RefusalCase<O>{503, "Q7CE01", O::FAILED, true}}) {
        // A new client has to walk from the root again, so the refused GET is really sent instead
        // of being answered from where the last client stood.
        client = makeClient();
        account.refuse("GET", "myuser/advs", row.status, row.reason);
        expectRefusal(avvs.getAvvs(client, passing()), row);
    }
}

TEST_F(UsersAvvClientTest, GetValidAvvHtml)
{
    const auto result = avvs.getValidAvvHtml(client, passing());
    ASSERT_EQ(result.outcome, UserAvvGetValidOutcome::OK);
    EXPECT_EQ(*result.value, "<h1>Agreement</h1>");
    // The walk reads each resource for the link to the next one, and only the fourth request
    // fetches the HTML itself.
    EXPECT_EQ(sent(),
              (Lines{"GET /", "GET documents", "GET documents/advs", "GET documents/advs/valid"}));

    using O = UserAvvGetValidOutcome;
    // Having no valid agreement is an expected answer here, so a 404 becomes NOT_FOUND and its
    // row's last flag is false; a 500 stays a failure.
    for (const RefusalCase<O>& row : {RefusalCase<O>{404, "Q7E99", O::NOT_FOUND, false},
                                      RefusalCase<O>{500, "Q7E99", O::FAILED, true}}) {
        client = makeClient();
        account.refuse("GET", "documents/advs/valid", row.status, row.reason);
        expectRefusal(avvs.getValidAvvHtml(client, passing()), row);
    }
    // Replaces the resource by one whose only link is self. The walk then finds no link to
    // "valid", which must give the same NOT_FOUND without an error as a 404 does.
    service.setResource(AccountService::path("documents/advs"),
                        TestService::halBody({{"self", AccountService::path("documents/advs")}}));
    // The client used before has already read the old resource, so the replaced one needs a new
    // client.
    client = makeClient();
    const auto unlinked = avvs.getValidAvvHtml(client, passing());
    EXPECT_EQ(unlinked.outcome, O::NOT_FOUND);
    EXPECT_FALSE(unlinked.error.has_value());
}

TEST_F(UsersAvvClientTest, GetAvvFollowsTheSelfLink)
{
    // The address comes from the agreement passed in, so one request is enough and the root is not
    // read.
    const auto result = avvs.getAvv(client, agreement({{"self", "myuser/advs/A1"}}), passing());
    ASSERT_EQ(result.outcome, UserAvvGetOutcome::OK);
    EXPECT_EQ(result.value->dateContract, "2025-05-01");
    EXPECT_EQ(sent(), (Lines{"GET myuser/advs/A1"}));

    using O = UserAvvGetOutcome;
    for (const RefusalCase<O>& row : {RefusalCase<O>{404, "Q7E99", O::NOT_FOUND, false},
                                      RefusalCase<O>{500, "Q7E99", O::FAILED, true}}) {
        // No new client is needed per row, because the request goes to the self link wherever the
        // client stands.
        account.refuse("GET", "myuser/advs/A1", row.status, row.reason);
        expectRefusal(avvs.getAvv(client, agreement({{"self", "myuser/advs/A1"}}), passing()), row);
    }
    // The refusals above are in the log, and the check for no requests at the end would count
    // them.
    service.clearLog();
    // Without a self link the client makes up a 400 itself: the reason is empty, the body names
    // the missing link and nothing is sent.
    const auto selfless = avvs.getAvv(client, agreement({}), passing());
    expectRefusal(selfless, RefusalCase<O>{400, "", O::FAILED, true});
    EXPECT_EQ(selfless.error->getResponseBody(), "Missing self link");
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(UsersAvvClientTest, CreateAvv)
{
    IncomingAvvDto incoming;
    incoming.dataNature = "Interviews";
    incoming.dataSubjects = "Participants";
    const auto created = avvs.createAvv(client, incoming, passing());
    ASSERT_EQ(created.outcome, UserAvvCreateOutcome::OK);
    EXPECT_EQ(created.value->technicalId, "A2");
    EXPECT_EQ(created.value->dataNature, "Interviews");
    EXPECT_EQ(sent(), (Lines{"GET /", "GET myuser", "POST myuser/advs"}));
    EXPECT_EQ(lastBody(), R"({"dataNature": "Interviews", "dataSubjects": "Participants"})");
    // The walk passed through myuser, but after the POST the client must not be left standing
    // there.
    EXPECT_EQ(position(), "");

    using O = UserAvvCreateOutcome;
    // Status and reason decide together. A 409 is REQUIREMENTS_MISSING with Q7E20 and CONFLICT
    // otherwise; a 503 is TEMPLATE_MISSING with Q7E04 and SERVICE_UNAVAILABLE otherwise. The 404
    // row shows that Q7E20 has no effect under another status.
    const RefusalCase<O> cases[] = {{400, "Q7E99", O::BAD_REQUEST, true},
                                    {409, "Q7E20", O::REQUIREMENTS_MISSING, true},
                                    {409, "Q7E99", O::CONFLICT, true},
                                    {503, "Q7E04", O::TEMPLATE_MISSING, true},
                                    {503, "Q7CE01", O::SERVICE_UNAVAILABLE, true},
                                    {404, "Q7E20", O::FAILED, true},
                                    {499, "Q7CE07", O::FAILED, true}};
    for (const auto& row : cases) {
        account.refuse("POST", "myuser/advs", row.status, row.reason);
        expectRefusal(avvs.createAvv(client, incoming, passing()), row);
    }
}

TEST_F(UsersAvvClientTest, CancelAndResendChooseTheirUrl)
{
    // Each row gives the links of an agreement and the request lines expected for cancelling and
    // resending. The first row's targets end in "revoke" and "again", so a client that built the
    // address from self would fail; the second has only self, to which "/cancel" and "/resend" are
    // appended.
    const struct {
        std::map<std::string, std::string> links;
        const char* cancelled;
        const char* resent;
    } cases[] = {
        {{{"self", "myuser/advs/A1"},
          {"cancel", "myuser/advs/A1/revoke"},
          {"resend", "myuser/advs/A1/again"}},
         "POST myuser/advs/A1/revoke",
         "POST myuser/advs/A1/again"},
        {{{"self", "myuser/advs/A1"}}, "POST myuser/advs/A1/cancel", "POST myuser/advs/A1/resend"},
    };
    for (const auto& row : cases) {
        // Keeps the log to the two requests of this row, so that index 0 below is the cancel
        // request.
        service.clearLog();
        const auto cancelled = avvs.cancelAvv(client, agreement(row.links), passing());
        ASSERT_EQ(cancelled.outcome, UserAvvCancelOutcome::OK);
        EXPECT_EQ(cancelled.value->status, AvvStatusCode::CANCELLED);
        const auto resent = avvs.resendAvv(client, agreement(row.links), passing());
        EXPECT_EQ(resent.outcome, UserAvvResendOutcome::OK);
        // Resending succeeds without a value, whereas cancelling returns the changed agreement.
        EXPECT_FALSE(resent.value.has_value());
        EXPECT_EQ(sent(), (Lines{row.cancelled, row.resent}));
        EXPECT_EQ(service.requests()[0].body, "");
    }

    service.clearLog();
    // With neither the own link nor self there is no address to build. The outcome is BAD_REQUEST
    // here, while getAvv reports its missing link as FAILED.
    const auto noCancel = avvs.cancelAvv(client, agreement({}), passing());
    expectRefusal(noCancel, RefusalCase<UserAvvCancelOutcome>{
                                400, "", UserAvvCancelOutcome::BAD_REQUEST, true});
    EXPECT_EQ(noCancel.error->getResponseBody(), "Missing cancel and self link");
    const auto noResend = avvs.resendAvv(client, agreement({}), passing());
    expectRefusal(noResend, RefusalCase<UserAvvResendOutcome>{
                                400, "", UserAvvResendOutcome::BAD_REQUEST, true});
    EXPECT_EQ(noResend.error->getResponseBody(), "Missing resend and self link");
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(UsersAvvClientTest, CancelAndResendRefusals)
{
    const AvvDto avv = agreement({{"self", "myuser/advs/A1"}});
    using C = UserAvvCancelOutcome;
    // Only the reason Q7E21 turns a 409 into ALREADY_CANCELLED; the same status with another
    // reason is a plain failure.
    const RefusalCase<C> cancelCases[] = {{400, "Q7E99", C::BAD_REQUEST, true},
                                          {409, "Q7E21", C::ALREADY_CANCELLED, true},
                                          {409, "Q7E99", C::FAILED, true},
                                          {503, "Q7CE01", C::FAILED, true}};
    for (const auto& row : cancelCases) {
        account.refuse("POST", "myuser/advs/A1/cancel", row.status, row.reason);
        expectRefusal(avvs.cancelAvv(client, avv, passing()), row);
    }
    using R = UserAvvResendOutcome;
    // Resending has no special case for Q7E21: the 409 that means ALREADY_CANCELLED when
    // cancelling is FAILED here.
    const RefusalCase<R> resendCases[] = {{400, "Q7E99", R::BAD_REQUEST, true},
                                          {409, "Q7E21", R::FAILED, true},
                                          {404, "Q7E99", R::FAILED, true}};
    for (const auto& row : resendCases) {
        account.refuse("POST", "myuser/advs/A1/resend", row.status, row.reason);
        expectRefusal(avvs.resendAvv(client, avv, passing()), row);
    }
}

TEST_F(UsersAvvClientTest, AStoppingGuardSendsNothing)
{
    const AvvDto avv = agreement({{"self", "myuser/advs/A1"}});
    EXPECT_EQ(avvs.getAvvs(client, stopping()).outcome, UserAvvsGetOutcome::ABORTED);
    EXPECT_EQ(avvs.getValidAvvHtml(client, stopping()).outcome, UserAvvGetValidOutcome::ABORTED);
    EXPECT_EQ(avvs.getAvv(client, avv, stopping()).outcome, UserAvvGetOutcome::ABORTED);
    EXPECT_EQ(avvs.createAvv(client, IncomingAvvDto(), stopping()).outcome,
              UserAvvCreateOutcome::ABORTED);
    // This agreement has no links, which would give BAD_REQUEST with an error. ABORTED without one
    // shows that the guard is asked before the links are checked.
    const auto cancelled = avvs.cancelAvv(client, AvvDto(), stopping());
    EXPECT_EQ(cancelled.outcome, UserAvvCancelOutcome::ABORTED);
    EXPECT_FALSE(cancelled.error.has_value());
    EXPECT_EQ(avvs.resendAvv(client, avv, stopping()).outcome, UserAvvResendOutcome::ABORTED);
    // Covers all six calls above, as the log is not cleared between them.
    EXPECT_TRUE(service.requests().empty());
}

TEST(UsersAvvClientReasonTest, ReasonsAreExactCodes)
{
    // Status and texts are the same for each error, so only the reason can make the predicates
    // differ.
    const auto error = [](const char* reason) { return Q7RestError(409, "", "", reason); };
    EXPECT_TRUE(UsersAvvClient::isRequirementsMissingAvvError(error("Q7E20")));
    // "Q7E201" begins with "Q7E20", so comparing prefixes would accept it; likewise "Q7E4" below
    // must not pass for "Q7E04".
    EXPECT_FALSE(UsersAvvClient::isRequirementsMissingAvvError(error("Q7E201")));
    EXPECT_TRUE(UsersAvvClient::isTemplateMissingAvvError(error("Q7E04")));
    EXPECT_FALSE(UsersAvvClient::isTemplateMissingAvvError(error("Q7E4")));
    EXPECT_TRUE(UsersAvvClient::isAlreadyCancelledAvvError(error("Q7E21")));
    EXPECT_FALSE(UsersAvvClient::isAlreadyCancelledAvvError(error("Q7E20")));
}

}  // namespace
