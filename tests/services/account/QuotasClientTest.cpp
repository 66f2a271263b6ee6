/*
 * Checks QuotasClient and BookingsClient against the scripted account service: values read,
 * requests sent and the outcome chosen for a refusal. Redeeming a voucher first reads the quota,
 * whose links lead to the voucher resource, and then posts the code. For vouchers the reason code
 * picks the outcome, while the quota and booking reads give FAILED for the refusals tried here.
 * Since a client remembers where it stands, some tests replace it to force a fresh walk from the
 * root.
 */
#include "services/account/QuotasClient.h"
#include "AccountClientTestSupport.h"
#include "services/account/BookingsClient.h"

namespace {

using Lines = std::vector<std::string>;

class QuotasClientTest : public AccountClientTest {
protected:
    QuotasClient quotas;
    BookingsClient bookings;
};

TEST_F(QuotasClientTest, GetQuota)
{
    const auto result = quotas.getQuota(client);
    ASSERT_EQ(result.outcome, QuotaGetOutcome::OK);
    EXPECT_EQ(result.value->balance, 540);
    EXPECT_EQ(result.value->absoluteBalance, 600);
    EXPECT_EQ(result.value->balanceTxt, "9 h");
    EXPECT_EQ(sent(), (Lines{"GET /", "GET myuser", "GET myuser/quota"}));

    using O = QuotaGetOutcome;
    // A missing quota is a failure like any other; there is no separate outcome for 404 as there
    // is for addresses.
    for (const RefusalCase<O>& row : {RefusalCase<O>{404, "Q7E99", O::FAILED, true},
                                      RefusalCase<O>{503, "Q7CE01", O::FAILED, true}}) {
        // A client already standing at the quota might not send the GET that is to be refused.
        client = makeClient();
        account.refuse("GET", "myuser/quota", row.status, row.reason);
        expectRefusal(quotas.getQuota(client), row);
    }
}

TEST_F(QuotasClientTest, RedeemVoucher)
{
    const auto redeemed = quotas.tryRedeemVoucher(client, ChargeCodeDto("Q7-VOUCHER"));
    EXPECT_EQ(redeemed.outcome, VoucherRedeemOutcome::OK);
    EXPECT_FALSE(redeemed.error.has_value());
    EXPECT_EQ(sent(),
              (Lines{"GET /", "GET myuser", "GET myuser/quota", "POST myuser/quota/voucher"}));
    EXPECT_EQ(lastBody(), R"({"chargeCode": "Q7-VOUCHER"})");
    // The client stays at the quota after the POST and does not move on to the voucher.
    EXPECT_EQ(position(), "myuser quota");

    // The reason alone decides, whatever the status.
    using O = VoucherRedeemOutcome;
    // "Q7E23" gives the same outcome with 400 and 409, as does "Q7E15" with 400 and 403. "Q7E27"
    // lies just outside the voucher reasons, and "Q7E150" only starts with a known code, so both
    // are plain failures.
    const RefusalCase<O> cases[] = {{400, "Q7E23", O::ADD_QUOTA_FAILED, true},
                                    {409, "Q7E23", O::ADD_QUOTA_FAILED, true},
                                    {400, "Q7E22", O::ADD_QUOTA_FAILED, true},
                                    {400, "Q7E26", O::ADD_QUOTA_FAILED, true},
                                    {400, "Q7E15", O::AGB_RECONFIRMATION_REQUIRED, true},
                                    {403, "Q7E15", O::AGB_RECONFIRMATION_REQUIRED, true},
                                    {400, "Q7E27", O::FAILED, true},
                                    {400, "Q7E150", O::FAILED, true},
                                    {503, "Q7CE01", O::FAILED, true}};
    // Standing at "myuser quota" with the voucher's answer, a client would not read the quota
    // again.
    client = makeClient();
    for (const auto& row : cases) {
        account.refuse("POST", "myuser/quota/voucher", row.status, row.reason);
        const auto result = quotas.tryRedeemVoucher(client, ChargeCodeDto("X"));
        expectRefusal(result, row);
        // Read through the error record: its links come along.
        EXPECT_EQ(result.error->links.count("self"), 1U);
    }
}

TEST_F(QuotasClientTest, AVoucherThatWasNotSentIsNotRedeemed)
{
    // This quota has a self link but none to the voucher resource.
    service.setResource(AccountService::path("myuser/quota"),
                        TestService::halBody({{"self", AccountService::path("myuser/quota")}}));
    const auto result = quotas.tryRedeemVoucher(client, ChargeCodeDto("X"));
    // No POST was sent and so no refusal came back; that must not be taken for success.
    EXPECT_EQ(result.outcome, VoucherRedeemOutcome::FAILED);
    EXPECT_EQ(sent().back(), "GET myuser/quota");
}

TEST_F(QuotasClientTest, GetBookingsSendsTheQuery)
{
    BookingsQuery query;
    query.page = 1;
    query.pageSize = 1;
    query.sortField = "bookingDate";
    query.sortOrder = "DESC";
    // The time of day is dropped: 17:30 on 5 March becomes the plain date in the query.
    query.bookingDateFrom = Poco::DateTime(2024, 3, 5, 17, 30);
    const auto result = bookings.getBookings(client, query);
    ASSERT_EQ(result.outcome, BookingsGetOutcome::OK);
    // Key "=" value, the key as it stands: the date bound's key ends in its operator.
    const std::string expectedQuery =
        "bookingDate>==2024-03-05&page=1&pageSize=1&sortField=bookingDate&sortOrder=DESC";
    // The parameters are sent in alphabetical order of their keys, not in the order they were set
    // above.
    EXPECT_EQ(sent(), (Lines{"GET /", "GET myuser", "GET myuser/bookings?" + expectedQuery}));
    ASSERT_EQ(result.value->bookings.size(), 1U);
    // The test service returns the query it received as the booking text, which shows that it
    // arrived unchanged.
    EXPECT_EQ(result.value->bookings[0].text, expectedQuery);
    EXPECT_EQ(result.value->bookings[0].amount, 60);
    // Three bookings at one per page make page 3 the last, so page 1 has a next one.
    EXPECT_EQ(result.value->pageInfo.maxPageNumber, 3);
    EXPECT_EQ(result.value->pageInfo.totalSize, 3);
    EXPECT_TRUE(result.value->pageInfo.hasNext);

    using O = BookingsGetOutcome;
    for (const RefusalCase<O>& row : {RefusalCase<O>{404, "Q7E99", O::FAILED, true},
                                      RefusalCase<O>{400, "Q7E99", O::FAILED, true}}) {
        // The same client is kept, as the bookings are requested anew by each call.
        account.refuse("GET", "myuser/bookings", row.status, row.reason);
        expectRefusal(bookings.getBookings(client, BookingsQuery()), row);
    }
}

TEST(QuotasClientReasonTest, ReasonsOfFiveCharactersOnly)
{
    const auto error = [](const char* reason) { return Q7RestError(400, "", "", reason); };
    // The accepted codes run from "Q7E22" to "Q7E26". The next loop tries the neighbour on either
    // side, a longer code, a shorter one and an empty reason.
    for (const char* code : {"Q7E22", "Q7E23", "Q7E24", "Q7E25", "Q7E26"}) {
        EXPECT_TRUE(QuotasClient::isAddQuotaFailedReason(error(code))) << code;
    }
    for (const char* code : {"Q7E21", "Q7E27", "Q7E230", "Q7E2", ""}) {
        EXPECT_FALSE(QuotasClient::isAddQuotaFailedReason(error(code))) << code;
    }
    EXPECT_TRUE(QuotasClient::isAgbReconfirmationRequiredReason(error("Q7E15")));
    // The reason is compared as it stands; a trailing space is not trimmed.
    EXPECT_FALSE(QuotasClient::isAgbReconfirmationRequiredReason(error("Q7E15 ")));
}

}  // namespace
