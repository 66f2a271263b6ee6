/*
 * Drives AddressesClient against the scripted account service and checks what a call returns as
 * well as which requests it sent. A call walks from the root over the user to the address list; an
 * update then writes to the first address of that list, while a create posts without reading it.
 * Refusals are queued with account.refuse before the call that meets them. Where the GET itself is
 * refused, the test takes a new client first, so that the walk starts again at the root.
 */
#include "services/account/AddressesClient.h"
#include "AccountClientTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

class AddressesClientTest : public AccountClientTest {
protected:
    // Sets only street and city, so building the same address twice gives the same serialized body
    // to compare with the one sent.
    AddressDto address(const std::string& city) const
    {
        AddressDto made;
        made.street1 = "Main Street 1";
        made.city = city;
        return made;
    }

    // Takes the REST client as an argument of each call, so one object serves the tests that
    // replace their client midway.
    AddressesClient addresses;
};

TEST_F(AddressesClientTest, GetAddressGivesTheFirst)
{
    const auto result = addresses.getAddress(client, passing());
    ASSERT_EQ(result.outcome, AddressGetOutcome::OK);
    EXPECT_EQ(result.value->city, "City 1");
    EXPECT_EQ(result.value->getSelf(), AccountService::path("myuser/addresses/1"));
    EXPECT_EQ(sent(), (Lines{"GET /", "GET myuser", "GET myuser/addresses"}));
}

TEST_F(AddressesClientTest, GetAddressOutcomes)
{
    // An empty list is a regular answer, not a refusal: the outcome is NOT_FOUND without an error.
    account.setAddressCount(0);
    const auto empty = addresses.getAddress(client, passing());
    EXPECT_EQ(empty.outcome, AddressGetOutcome::NOT_FOUND);
    EXPECT_FALSE(empty.error.has_value());

    using O = AddressGetOutcome;
    // A 404 on the list ends like an empty list; other failures give FAILED.
    const RefusalCase<O> cases[] = {{404, "Q7E99", O::NOT_FOUND, false},
                                    {500, "Q7E99", O::FAILED, true},
                                    {503, "Q7CE01", O::FAILED, true}};
    for (const auto& row : cases) {
        client = makeClient();
        account.refuse("GET", "myuser/addresses", row.status, row.reason);
        expectRefusal(addresses.getAddress(client, passing()), row);
    }
}

TEST_F(AddressesClientTest, CreateAddress)
{
    const auto created = addresses.createAddress(client, address("Bonn"), passing());
    ASSERT_EQ(created.outcome, AddressCreateOutcome::OK);
    EXPECT_EQ(created.value->city, "Bonn");
    // The result is the address as the service stored it, with the self link the service gave it.
    EXPECT_EQ(created.value->getSelf(), AccountService::path("myuser/addresses/9"));
    EXPECT_EQ(sent(), (Lines{"GET /", "GET myuser", "POST myuser/addresses"}));
    EXPECT_EQ(lastBody(), address("Bonn").serialize());
    // The client does not stay at the address list or at the new address after the POST.
    EXPECT_EQ(position(), "");

    using O = AddressCreateOutcome;
    // For a 400 the reason decides: "Q7E19" is a validation failure, but "Q7E191", which only
    // starts with it, is a bad request. A 404 is a plain failure here, unlike in getAddress.
    const RefusalCase<O> cases[] = {{400, "Q7E19", O::VALIDATION_FAILED, true},
                                    {400, "Q7E191", O::BAD_REQUEST, true},
                                    {400, "Q7E99", O::BAD_REQUEST, true},
                                    {409, "Q7E99", O::ALREADY_EXISTS, true},
                                    {404, "Q7E99", O::FAILED, true},
                                    {503, "Q7CE01", O::FAILED, true}};
    for (const auto& row : cases) {
        account.refuse("POST", "myuser/addresses", row.status, row.reason);
        expectRefusal(addresses.createAddress(client, address("Bonn"), passing()), row);
    }
}

TEST_F(AddressesClientTest, UpdateAddressOverwritesTheFirst)
{
    // The address passed in names no target; the PUT goes to the self link of the first address
    // read.
    const auto updated = addresses.updateAddress(client, address("Köln"), passing());
    ASSERT_EQ(updated.outcome, AddressUpdateOutcome::OK);
    EXPECT_EQ(updated.value->city, "Köln");
    EXPECT_EQ(sent(),
              (Lines{"GET /", "GET myuser", "GET myuser/addresses", "PUT myuser/addresses/1"}));
    // The body is the caller's address alone, with nothing merged in from the address read before.
    EXPECT_EQ(lastBody(), address("Köln").serialize());
}

TEST_F(AddressesClientTest, UpdateAddressOutcomes)
{
    account.setAddressCount(0);
    const auto none = addresses.updateAddress(client, address("X"), passing());
    EXPECT_EQ(none.outcome, AddressUpdateOutcome::NOT_FOUND);
    EXPECT_FALSE(none.error.has_value());
    // With no first address there is nothing to overwrite, so no PUT follows the GET.
    EXPECT_EQ(sent().back(), "GET myuser/addresses");
    account.setAddressCount(2);
    client = makeClient();

    using O = AddressUpdateOutcome;
    // A conflict is only FAILED for an update, while createAddress reports 409 as ALREADY_EXISTS.
    const RefusalCase<O> putCases[] = {{400, "Q7E19", O::VALIDATION_FAILED, true},
                                       {400, "Q7E18", O::BAD_REQUEST, true},
                                       {404, "Q7E99", O::NOT_FOUND, false},
                                       {409, "Q7E99", O::FAILED, true},
                                       {503, "Q7CE01", O::FAILED, true}};
    for (const auto& row : putCases) {
        account.refuse("PUT", "myuser/addresses/1", row.status, row.reason);
        expectRefusal(addresses.updateAddress(client, address("X"), passing()), row);
    }
    // The read before the PUT can fail too, and its refusal becomes the outcome of the update.
    const RefusalCase<O> getCases[] = {{404, "Q7E99", O::NOT_FOUND, false},
                                       {500, "Q7E99", O::FAILED, true}};
    for (const auto& row : getCases) {
        client = makeClient();
        account.refuse("GET", "myuser/addresses", row.status, row.reason);
        expectRefusal(addresses.updateAddress(client, address("X"), passing()), row);
    }
}

TEST_F(AddressesClientTest, GuardIsAskedBeforeEachRequest)
{
    EXPECT_EQ(addresses.getAddress(client, stopping()).outcome, AddressGetOutcome::ABORTED);
    EXPECT_EQ(addresses.createAddress(client, address("X"), stopping()).outcome,
              AddressCreateOutcome::ABORTED);
    EXPECT_EQ(addresses.updateAddress(client, address("X"), stopping()).outcome,
              AddressUpdateOutcome::ABORTED);
    // A guard that stops at once prevents even the root read.
    EXPECT_TRUE(service.requests().empty());

    int asked = 0;
    // True means stop. The first question, before the walk to the list, gets false; the second,
    // before the PUT, gets true. The root and user reads do not ask separately, or the update
    // would have ended before the list was read.
    const RequestGuard secondStops([&asked] { return ++asked == 2; });
    const auto result = addresses.updateAddress(client, address("X"), secondStops);
    EXPECT_EQ(result.outcome, AddressUpdateOutcome::ABORTED);
    EXPECT_FALSE(result.value.has_value());
    EXPECT_FALSE(result.error.has_value());
    EXPECT_EQ(sent().back(), "GET myuser/addresses");
}

TEST(AddressesClientReasonTest, OnlyTheExactCodeIsAValidationError)
{
    EXPECT_TRUE(AddressesClient::isAddressValidationError(Q7RestError(400, "", "", "Q7E19")));
    EXPECT_FALSE(AddressesClient::isAddressValidationError(Q7RestError(400, "", "", "Q7E190")));
    EXPECT_FALSE(AddressesClient::isAddressValidationError(Q7RestError(400, "", "", "")));
}

}  // namespace
