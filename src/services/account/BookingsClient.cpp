/*
 * Requests one page of the user's bookings, with the query passed as URL parameters, and reads the
 * page from the client's answer.
 */
#include "services/account/BookingsClient.h"

#include "services/transport/Q7RestClient.h"

#include <Poco/Net/NetException.h>

using account_client::lastError;

Q7ClientResult<BookingsPageDto, BookingsGetOutcome>
BookingsClient::getBookings(const std::shared_ptr<Q7RestClient>& client,
                            const BookingsQuery& query) const
{
    using Result = Q7ClientResult<BookingsPageDto, BookingsGetOutcome>;
    try {
        // A false return and an HTTP exception both end as FAILED with the client's last error, so
        // callers handle a single failure outcome. There is no NOT_FOUND: a 404 is a failure here
        // too.
        if (!client->resourceGet(hal::path::myuser().append(hal::rel::bookings),
                                 query.toQueryParams())) {
            return Result::err(BookingsGetOutcome::FAILED, lastError(*client));
        }
        return Result::ok(BookingsGetOutcome::OK, BookingsPageDto::createFromDTO(client));
    } catch (const Poco::Net::HTTPException&) {
        return Result::err(BookingsGetOutcome::FAILED, lastError(*client));
    }
}
