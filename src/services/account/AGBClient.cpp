/*
 * Fetches the terms as HTML and confirms them, by following links in the answer the REST client
 * currently holds. Because both calls start from that same answer, reading saves the client's
 * navigation point and restores it on its way out, so a confirmation can follow. A false return
 * from the client becomes NOT_FOUND, and an HTTP exception becomes FAILED with the error record.
 */
#include "services/account/AGBClient.h"

#include "services/transport/Q7RestClient.h"

#include <Poco/Net/NetException.h>

namespace {

Q7RestError missingClient(const char* message)
{
    return {-1, "Missing REST client", message, "Q7CE00"};
}

}  // namespace

Q7ClientResult<std::string, AGBGetValidOutcome>
AGBClient::getValidAGB(const std::shared_ptr<Q7RestClient>& client) const
{
    using Outcome = AGBGetValidOutcome;
    using Result = Q7ClientResult<std::string, Outcome>;
    if (!client) {
        return Result::err(Outcome::FAILED,
                           missingClient("Retrieving valid AGB requires a REST client."));
    }
    // Taken before the request, since the GET replaces the answer whose links `confirmAGB` needs.
    const Q7RestClient::HalNavigationPoint point = client->getHalNavigationPoint();
    try {
        if (!client->resourceGet(hal::rel::validAgb.name)) {
            client->restoreHalNavigationPoint(point);
            return Result::withoutValue(Outcome::NOT_FOUND);
        }
        // The text is copied out before the restore brings the earlier answer back.
        std::string html = client->getStringValue("html");
        client->restoreHalNavigationPoint(point);
        return Result::ok(Outcome::OK, std::move(html));
    } catch (const Poco::Net::HTTPException&) {
        // The error has to be read before the restore, for the same reason: afterwards the client
        // no longer stands at the failed request.
        Q7RestError error = account_client::lastErrorRecord(client);
        client->restoreHalNavigationPoint(point);
        return Result::err(Outcome::FAILED, std::move(error));
    }
}

Q7ClientResult<NoValue, AGBConfirmOutcome>
AGBClient::confirmAGB(const std::shared_ptr<Q7RestClient>& client) const
{
    using Outcome = AGBConfirmOutcome;
    using Result = Q7ClientResult<NoValue, Outcome>;
    if (!client) {
        return Result::err(Outcome::FAILED,
                           missingClient("AGB confirmation requires a REST client."));
    }
    try {
        // The link is looked up in the client's present answer, so another request made in between
        // without a restore would change what is found here.
        if (!client->resourcePut(hal::rel::agb.name)) {
            return Result::withoutValue(Outcome::NOT_FOUND);
        }
        return Result::withoutValue(Outcome::OK);
    } catch (const Poco::Net::HTTPException&) {
        return Result::err(Outcome::FAILED, account_client::lastErrorRecord(client));
    }
}
