#pragma once

#include "services/transport/DTOMapper.h"

#include <Poco/DateTime.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// One booking that changed the quota. Only read from the service.
class BookingDto : public DTOMapper<BookingDto> {
public:
    void deserializeJson(json_t* json) override;
    /// Throws `std::logic_error`.
    std::string serialize() const override;

    bool operator==(const BookingDto& other) const;
    bool operator!=(const BookingDto& other) const { return !(*this == other); }

    std::string type;
    std::string bookingDate;
    std::string text;
    std::string createdBy;
    int amount = 0;
};

/// The paging data of one page of a collection. Only read from the service.
class PageInfoDto : public DTOMapper<PageInfoDto> {
public:
    /// `totalSize` is taken only from a JSON integer and else kept.
    void deserializeJson(json_t* json) override;
    /// Throws `std::logic_error`.
    std::string serialize() const override;

    bool operator==(const PageInfoDto& other) const;
    bool operator!=(const PageInfoDto& other) const { return !(*this == other); }

    int pageStart = 0;
    int pageEnd = 0;
    std::int64_t totalSize = 0;
    int pageNumber = 0;
    int pageSize = 0;
    int configuredPageSize = 0;
    int maxPageNumber = 0;
    bool hasNext = false;
};

/// One page of bookings: "_embedded"."bookings" with "_pageInfo"."bookings". Only read.
class BookingsPageDto : public DTOMapper<BookingsPageDto> {
public:
    void deserializeJson(json_t* json) override;
    /// Throws `std::logic_error`.
    std::string serialize() const override;

    std::vector<BookingDto> bookings;
    PageInfoDto pageInfo;
};

/// The parameters of a bookings request.
struct BookingsQuery {
    std::optional<int> page;
    std::optional<int> pageSize;
    std::string sortField;
    std::string sortOrder;
    std::optional<Poco::DateTime> bookingDateFrom;
    std::optional<Poco::DateTime> bookingDateTo;

    /// The set fields by query key ("page", "pageSize", "sortField", "sortOrder",
    /// "bookingDate>=", "bookingDate<="); dates as "%Y-%m-%d".
    std::map<std::string, std::string> toQueryParams() const;
};
