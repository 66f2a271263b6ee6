/*
 * Runs the account's cancellation against the "cancellation" resource below "myuser": query it,
 * start it, then confirm it with a security code. A confirmation depends on a started process, and
 * the service's 404 or 409 is reported as such. The guard is asked once per operation, before the
 * request; after that the operation runs to its end. Failures carry the client's last error, with
 * the outcome chosen from the HTTP status where callers need to tell cases apart.
 */
#include "services/account/CancellationsClient.h"

#include "services/transport/Q7RestClient.h"

#include <Poco/Net/NetException.h>

using account_client::lastError;

namespace {

HalPath cancellationPath()
{
    return hal::path::myuser().append(hal::rel::cancellation);
}

}  // namespace

Q7ClientResult<CancellationDto, CancellationGetOutcome>
CancellationsClient::getCancellation(const std::shared_ptr<Q7RestClient>& client,
                                     const RequestGuard& guard) const
{
    using Outcome = CancellationGetOutcome;
    using Result = Q7ClientResult<CancellationDto, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    try {
        // Success returns from inside the block; a false return and an exception both fall through
        // to the shared mapping, so a 404 is recognised whichever way the client reports it.
        if (client->resourceGet(cancellationPath())) {
            return Result::ok(Outcome::OK, CancellationDto::createFromDTO(client));
        }
    } catch (const Poco::Net::HTTPException&) {
        // mapped below, as a refusal by the service
    }
    Q7RestError error = lastError(*client);
    // Unlike an aborted call, NOT_FOUND keeps the error record, so the caller can still look at
    // the service's answer.
    return Result::err(error.getStatusCode() == 404 ? Outcome::NOT_FOUND : Outcome::FAILED,
                       std::move(error));
}

Q7ClientResult<CancellationDto, CancellationStartOutcome>
CancellationsClient::startCancellation(const std::shared_ptr<Q7RestClient>& client,
                                       const RequestGuard& guard) const
{
    using Outcome = CancellationStartOutcome;
    using Result = Q7ClientResult<CancellationDto, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    try {
        // The POST has no content; `{}` stands for the empty body. The last argument names the
        // path at which the client is left, and the new cancellation is then read from the answer.
        if (!client->resourcePost(hal::path::myuser(), hal::rel::cancellation, {},
                                  cancellationPath())) {
            return Result::err(Outcome::FAILED, lastError(*client));
        }
        return Result::ok(Outcome::OK, CancellationDto::createFromDTO(client));
    } catch (const Poco::Net::HTTPException&) {
        // Statuses are not told apart when starting: a 409, for instance, is FAILED, and the
        // details are in the error.
        return Result::err(Outcome::FAILED, lastError(*client));
    }
}

Q7ClientResult<NoValue, CancellationConfirmOutcome>
CancellationsClient::confirmCancellation(const std::shared_ptr<Q7RestClient>& client,
                                         const SecurityCode& code, const RequestGuard& guard) const
{
    using Outcome = CancellationConfirmOutcome;
    using Result = Q7ClientResult<NoValue, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    try {
        // The code is posted to the "securityCode" link of the cancellation, so that resource is
        // the starting point rather than "myuser". Success carries no value.
        if (client->resourcePost(cancellationPath(), hal::rel::securityCode, code.serialize(),
                                 cancellationPath())) {
            return Result::withoutValue(Outcome::OK);
        }
    } catch (const Poco::Net::HTTPException&) {
        // mapped below
    }
    // Reached after a false return or an exception. A 403 means the code was wrong and a 408 that
    // it came too late; 404 and 409 share one outcome because in both cases no process is waiting
    // for a code. A status outside the table, such as 500, gives FAILED.
    return account_client::refusal<Result>(lastError(*client),
                                           {{400, Outcome::BAD_REQUEST},
                                            {403, Outcome::CODE_WRONG},
                                            {408, Outcome::CODE_EXPIRED},
                                            {404, Outcome::PROCESS_NOT_STARTED},
                                            {409, Outcome::PROCESS_NOT_STARTED}},
                                           Outcome::FAILED);
}
