/*
 * Runs AGBClient and CancellationsClient against a test account service and checks the outcome,
 * the error, the requests sent and where the REST client stands afterwards. Reading and confirming
 * the terms both work from the client's last answer, so the tests first provoke the refusal and
 * expect a read to leave it in place for the confirmation. A cancellation goes from start to
 * confirmation with a code, and its calls take a guard that can stop them before a request is
 * sent.
 */
#include "services/account/AGBClient.h"
#include "AccountClientTestSupport.h"
#include "services/account/CancellationsClient.h"

namespace {

using Lines = std::vector<std::string>;

class AGBClientTest : public AccountClientTest {
protected:
    /// Makes the client's last answer the service's refusal that asks for the terms.
    void refuseForTerms()
    {
        ASSERT_TRUE(client->resourceGet(hal::path::myuser()));
        // The refusal arrives as an exception, yet the client keeps the refused answer as its last
        // response, and that is the state the tests build on. Should the request succeed, FAIL
        // leaves only this helper and the calling test goes on.
        try {
            client->resourceGet("jobs");
            FAIL() << "not refused";
        } catch (const Poco::Net::HTTPException&) {
        }
        // Cleared so that sent() lists only the requests of the step under test.
        service.clearLog();
    }

    // Compares status, body and path with a snapshot taken earlier. A terms read that sends its
    // own request has to restore all three.
    void expectUnchanged(const Q7RestClient::HalNavigationPoint& before) const
    {
        EXPECT_EQ(client->getResponseStatusCode(), before.lastResponse.getStatusCode());
        EXPECT_EQ(client->getResponseString(), before.lastResponse.getBody());
        EXPECT_EQ(HalLinkCache::keyOf(client->getCurrentHalPath()),
                  HalLinkCache::keyOf(before.currentHalPath));
    }

    AGBClient agb;
    CancellationsClient cancellations;
};

TEST_F(AGBClientTest, ValidTermsThenConfirmationOnTheSameRefusal)
{
    refuseForTerms();
    const auto before = client->getHalNavigationPoint();
    EXPECT_EQ(client->getResponseStatusCode(), 403);
    const auto text = agb.getValidAGB(client);
    ASSERT_EQ(text.outcome, AGBGetValidOutcome::OK);
    EXPECT_EQ(*text.value, "<p>Terms</p>");
    expectUnchanged(before);

    const auto confirmed = agb.confirmAGB(client);
    EXPECT_EQ(confirmed.outcome, AGBConfirmOutcome::OK);
    // The confirmation follows the terms directly, with no new walk from the root, because the
    // refusal is still the last answer. Its PUT has an empty body.
    EXPECT_EQ(sent(), (Lines{"GET documents/agb/valid", "PUT myuser/agb"}));
    EXPECT_EQ(service.requests().back().body, "");
}

TEST_F(AGBClientTest, AFailedTermsReadLeavesTheRefusalForTheConfirmation)
{
    refuseForTerms();
    const auto before = client->getHalNavigationPoint();
    // Even when the service refuses the terms themselves, the client must return to the first
    // refusal; otherwise the confirmation below would have nothing to work from.
    account.refuse("GET", "documents/agb/valid", 500, "Q7E98");
    const auto text = agb.getValidAGB(client);
    expectRefusal(text,
                  RefusalCase<AGBGetValidOutcome>{500, "Q7E98", AGBGetValidOutcome::FAILED, true});
    EXPECT_EQ(text.error->links.count("self"), 1U);
    expectUnchanged(before);
    EXPECT_EQ(agb.confirmAGB(client).outcome, AGBConfirmOutcome::OK);
}

TEST_F(AGBClientTest, TermsWithoutTextOrLinks)
{
    // A terms document without text counts as success with an empty string, not as a failure.
    service.setResource(AccountService::path("documents/agb/valid"), "{}");
    refuseForTerms();
    const auto empty = agb.getValidAGB(client);
    ASSERT_EQ(empty.outcome, AGBGetValidOutcome::OK);
    EXPECT_EQ(*empty.value, "");

    // Now the last answer is an ordinary account without the links for the terms. Both calls then
    // report NOT_FOUND without an error, and the empty log proves that no address was guessed.
    ASSERT_TRUE(client->resourceGet(hal::path::myuser()));
    const auto before = client->getHalNavigationPoint();
    service.clearLog();
    const auto missing = agb.getValidAGB(client);
    EXPECT_EQ(missing.outcome, AGBGetValidOutcome::NOT_FOUND);
    EXPECT_FALSE(missing.error.has_value());
    expectUnchanged(before);
    const auto unconfirmed = agb.confirmAGB(client);
    EXPECT_EQ(unconfirmed.outcome, AGBConfirmOutcome::NOT_FOUND);
    EXPECT_FALSE(unconfirmed.error.has_value());
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(AGBClientTest, RefusedConfirmationAndNoClient)
{
    refuseForTerms();
    account.refuse("PUT", "myuser/agb", 503, "Q7CE01");
    expectRefusal(agb.confirmAGB(client),
                  RefusalCase<AGBConfirmOutcome>{503, "Q7CE01", AGBConfirmOutcome::FAILED, true});

    // A null client is reported as a result with status -1 and its own reason, not by an
    // exception. Only the message tells the two calls apart.
    const auto noClient = agb.getValidAGB(nullptr);
    expectRefusal(noClient,
                  RefusalCase<AGBGetValidOutcome>{-1, "Q7CE00", AGBGetValidOutcome::FAILED, true});
    EXPECT_EQ(noClient.error->getTitle(), "Missing REST client");
    EXPECT_EQ(noClient.error->getMessage(), "Retrieving valid AGB requires a REST client.");
    const auto noConfirm = agb.confirmAGB(nullptr);
    expectRefusal(noConfirm,
                  RefusalCase<AGBConfirmOutcome>{-1, "Q7CE00", AGBConfirmOutcome::FAILED, true});
    EXPECT_EQ(noConfirm.error->getMessage(), "AGB confirmation requires a REST client.");
}

TEST_F(AGBClientTest, CancellationInTwoSteps)
{
    // Without a started cancellation the 404 becomes NOT_FOUND, and here the error is filled in,
    // unlike the NOT_FOUND for absent terms links.
    const auto none = cancellations.getCancellation(client, passing());
    expectRefusal(none, RefusalCase<CancellationGetOutcome>{
                            404, "Q7E31", CancellationGetOutcome::NOT_FOUND, true});

    service.clearLog();
    const auto started = cancellations.startCancellation(client, passing());
    ASSERT_EQ(started.outcome, CancellationStartOutcome::OK);
    EXPECT_TRUE(started.value->hasSecurityCode);
    EXPECT_EQ(started.value->securityCode.length, 6);
    EXPECT_EQ(sent(), (Lines{"GET /", "GET myuser", "POST myuser/cancellation"}));
    EXPECT_EQ(lastBody(), "");
    EXPECT_EQ(position(), "myuser cancellation");

    // A new client knows no position, so the waiting cancellation it finds must come from the
    // service.
    client = makeClient();
    const auto waiting = cancellations.getCancellation(client, passing());
    ASSERT_EQ(waiting.outcome, CancellationGetOutcome::OK);
    EXPECT_EQ(waiting.value->securityCode.getSelf(), "/code");

    client = makeClient();
    service.clearLog();
    SecurityCode code;
    code.securityCode = "654321";
    const auto confirmed = cancellations.confirmCancellation(client, code, passing());
    EXPECT_EQ(confirmed.outcome, CancellationConfirmOutcome::OK);
    // The cancellation is read before the code is posted, and the client's position afterwards is
    // the cancellation, not the code below it.
    EXPECT_EQ(sent(), (Lines{"GET /", "GET myuser", "GET myuser/cancellation",
                             "POST myuser/cancellation/code"}));
    EXPECT_EQ(lastBody(), code.serialize());
    EXPECT_EQ(position(), "myuser cancellation");
}

TEST_F(AGBClientTest, CancellationRefusals)
{
    using G = CancellationGetOutcome;
    client = makeClient();
    account.refuse("GET", "myuser/cancellation", 500);
    expectRefusal(cancellations.getCancellation(client, passing()),
                  RefusalCase<G>{500, "Q7E99", G::FAILED, true});

    using S = CancellationStartOutcome;
    // A conflict, 409, is a plain failure when starting, whereas the confirmation cases below read
    // it as a process that was not started.
    for (const RefusalCase<S>& row : {RefusalCase<S>{409, "Q7E99", S::FAILED, true},
                                      RefusalCase<S>{503, "Q7CE01", S::FAILED, true}}) {
        account.refuse("POST", "myuser/cancellation", row.status, row.reason);
        expectRefusal(cancellations.startCancellation(client, passing()), row);
    }

    // A cancellation has to exist before its confirmation can be refused. That this start succeeds
    // also shows that each refusal set above was used up by one request.
    ASSERT_EQ(cancellations.startCancellation(client, passing()).outcome, S::OK);
    client = makeClient();
    using C = CancellationConfirmOutcome;
    // The status selects the outcome: 404 and 409 both mean that no process was started, and 403
    // and 408 separate a wrong code from an expired one. 429 and 503 fall under FAILED.
    const RefusalCase<C> cases[] = {{400, "Q7E99", C::BAD_REQUEST, true},
                                    {403, "Q7E99", C::CODE_WRONG, true},
                                    {408, "Q7E99", C::CODE_EXPIRED, true},
                                    {404, "Q7E99", C::PROCESS_NOT_STARTED, true},
                                    {409, "Q7E99", C::PROCESS_NOT_STARTED, true},
                                    {429, "Q7E99", C::FAILED, true},
                                    {503, "Q7CE01", C::FAILED, true}};
    for (const auto& row : cases) {
        account.refuse("POST", "myuser/cancellation/code", row.status, row.reason);
        expectRefusal(cancellations.confirmCancellation(client, SecurityCode(), passing()), row);
    }
}

TEST_F(AGBClientTest, AStoppingGuardSendsNothing)
{
    // Being stopped is no error: the outcome is ABORTED, the confirmation carries no error value,
    // and the log stays empty, without even the first GET of the root.
    EXPECT_EQ(cancellations.getCancellation(client, stopping()).outcome,
              CancellationGetOutcome::ABORTED);
    EXPECT_EQ(cancellations.startCancellation(client, stopping()).outcome,
              CancellationStartOutcome::ABORTED);
    const auto confirmed = cancellations.confirmCancellation(client, SecurityCode(), stopping());
    EXPECT_EQ(confirmed.outcome, CancellationConfirmOutcome::ABORTED);
    EXPECT_FALSE(confirmed.error.has_value());
    EXPECT_TRUE(service.requests().empty());
}

}  // namespace
