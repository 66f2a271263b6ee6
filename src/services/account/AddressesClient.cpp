/*
 * Reads, creates and updates the user's postal address below the "myuser" resource, turning the
 * REST client's answers into outcomes. The operations ask the guard before sending and stop with
 * ABORTED when it returns true. A false return from the client gives FAILED with its last error,
 * while HTTP exceptions are sorted by status code. An update needs two requests, because the
 * address to write to comes from the list read first.
 */
#include "services/account/AddressesClient.h"

#include "services/transport/Q7RestClient.h"

#include <Poco/Net/NetException.h>

using account_client::lastError;
using account_client::refusal;

namespace {

HalPath addressesPath()
{
    return hal::path::myuser().append(hal::rel::addresses);
}

}  // namespace

bool AddressesClient::isAddressValidationError(const Q7RestError& error)
{
    // The reason code separates an invalid address from other bad requests, which share status
    // 400.
    return account_client::hasReasonCode(error, "Q7E19");
}

Q7ClientResult<AddressDto, AddressGetOutcome>
AddressesClient::getAddress(const std::shared_ptr<Q7RestClient>& client,
                            const RequestGuard& guard) const
{
    using Outcome = AddressGetOutcome;
    using Result = Q7ClientResult<AddressDto, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    try {
        if (!client->resourceGet(addressesPath())) {
            return Result::err(Outcome::FAILED, lastError(*client));
        }
        const AddressesDto list = AddressesDto::createFromDTO(client);
        // An answer with an empty list means the user has no address yet; that is NOT_FOUND
        // without an error, the same as a 404 below.
        if (list.addresses.empty()) {
            return Result::withoutValue(Outcome::NOT_FOUND);
        }
        return Result::ok(Outcome::OK, list.addresses.front());
    } catch (const Poco::Net::HTTPException&) {
        // Status 404 is an expected state here and carries no error record; other statuses are
        // failures the caller can show.
        if (client->getResponseStatusCode() == 404) {
            return Result::withoutValue(Outcome::NOT_FOUND);
        }
        return Result::err(Outcome::FAILED, lastError(*client));
    }
}

Q7ClientResult<AddressDto, AddressCreateOutcome>
AddressesClient::createAddress(const std::shared_ptr<Q7RestClient>& client,
                               const AddressDto& address, const RequestGuard& guard) const
{
    using Outcome = AddressCreateOutcome;
    using Result = Q7ClientResult<AddressDto, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    try {
        if (!client->resourcePost(hal::path::myuser(), hal::rel::addresses, address.serialize())) {
            return Result::err(Outcome::FAILED, lastError(*client));
        }
        return Result::ok(Outcome::OK, AddressDto::createFromDTO(client));
    } catch (const Poco::Net::HTTPException&) {
        Q7RestError error = lastError(*client);
        // Decided before the error is moved into the result. A 400 with reason "Q7E19" gives
        // VALIDATION_FAILED, a 400 with another reason BAD_REQUEST, a 409 ALREADY_EXISTS and, for
        // example, a 500 falls to FAILED.
        const Outcome badRequest =
            isAddressValidationError(error) ? Outcome::VALIDATION_FAILED : Outcome::BAD_REQUEST;
        return refusal<Result>(
            std::move(error), {{400, badRequest}, {409, Outcome::ALREADY_EXISTS}}, Outcome::FAILED);
    }
}

Q7ClientResult<AddressDto, AddressUpdateOutcome>
AddressesClient::updateAddress(const std::shared_ptr<Q7RestClient>& client,
                               const AddressDto& address, const RequestGuard& guard) const
{
    using Outcome = AddressUpdateOutcome;
    using Result = Q7ClientResult<AddressDto, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    try {
        if (!client->resourceGet(addressesPath())) {
            return Result::err(Outcome::FAILED, lastError(*client));
        }
        // The self link is copied into a string of its own, so it outlives the temporary list and
        // the client's next answer.
        const std::optional<std::string> self =
            AddressesDto::createFromDTO(client).firstAddressSelf();
        // Without a first address that has a self link there is nothing to write to, so no PUT is
        // sent.
        if (!self) {
            return Result::withoutValue(Outcome::NOT_FOUND);
        }
        // The caller may have given up while the list was loading; this is the last point at which
        // the address is still unchanged.
        if (guard()) {
            return Result::withoutValue(Outcome::ABORTED);
        }
        // The return value is not examined; a refusal that arrives as an HTTP exception is mapped
        // below.
        client->resourcePutUrl(*self, address.serialize());
        return Result::ok(Outcome::OK, AddressDto::createFromDTO(client));
    } catch (const Poco::Net::HTTPException&) {
        Q7RestError error = lastError(*client);
        // Covers both requests: the list may be absent, or the address may have been removed
        // between the GET and the PUT.
        if (error.getStatusCode() == 404) {
            return Result::withoutValue(Outcome::NOT_FOUND);
        }
        const Outcome badRequest =
            isAddressValidationError(error) ? Outcome::VALIDATION_FAILED : Outcome::BAD_REQUEST;
        return refusal<Result>(std::move(error), {{400, badRequest}}, Outcome::FAILED);
    }
}
