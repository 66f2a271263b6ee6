#pragma once

#include "services/account/Q7ClientResult.h"
#include "services/account/dto/BookingDto.h"

#include <memory>

class Q7RestClient;

enum class BookingsGetOutcome { OK = 0, FAILED = 1 };

/// Reads one page of the bookings that changed the user's quota.
class BookingsClient {
public:
    Q7ClientResult<BookingsPageDto, BookingsGetOutcome>
    getBookings(const std::shared_ptr<Q7RestClient>& client, const BookingsQuery& query) const;
};
