#include "services/account/dto/BookingDto.h"

#include "services/account/dto/RecordList.h"

#include <Poco/DateTimeFormatter.h>

#include <stdexcept>

void BookingDto::deserializeJson(json_t* json)
{
    type = readString(json, "type", {});
    bookingDate = readString(json, "bookingDate", {});
    text = readString(json, "text", {});
    createdBy = readString(json, "createdBy", {});
    amount = readInt(json, "amount", 0);
}

std::string BookingDto::serialize() const
{
    throw std::logic_error("BookingDto::serialize() is not supported (response-only DTO)");
}

bool BookingDto::operator==(const BookingDto& other) const
{
    return type == other.type && bookingDate == other.bookingDate && text == other.text &&
           createdBy == other.createdBy && amount == other.amount;
}

void PageInfoDto::deserializeJson(json_t* json)
{
    pageStart = readInt(json, "pageStart", 0);
    pageEnd = readInt(json, "pageEnd", 0);
    const json_t* total = json_is_object(json) ? json_object_get(json, "totalSize") : nullptr;
    if (json_is_integer(total)) {
        totalSize = json_integer_value(total);
    }
    pageNumber = readInt(json, "pageNumber", 0);
    pageSize = readInt(json, "pageSize", 0);
    configuredPageSize = readInt(json, "configuredPageSize", 0);
    maxPageNumber = readInt(json, "maxPageNumber", 0);
    hasNext = record_json::readFlag(json, "hasNext");
}

std::string PageInfoDto::serialize() const
{
    throw std::logic_error("PageInfoDto::serialize() is not supported (response-only DTO)");
}

bool PageInfoDto::operator==(const PageInfoDto& other) const
{
    return pageStart == other.pageStart && pageEnd == other.pageEnd &&
           totalSize == other.totalSize && pageNumber == other.pageNumber &&
           pageSize == other.pageSize && configuredPageSize == other.configuredPageSize &&
           maxPageNumber == other.maxPageNumber && hasNext == other.hasNext;
}

void BookingsPageDto::deserializeJson(json_t* json)
{
    bookings = record_json::readList<BookingDto>(
        record_json::arrayMember(record_json::objectMember(json, "_embedded"), "bookings"));
    pageInfo = PageInfoDto();
    if (json_t* info =
            record_json::objectMember(record_json::objectMember(json, "_pageInfo"), "bookings")) {
        pageInfo.links = PageInfoDto::readLinks(info);
        pageInfo.deserializeJson(info);
    }
}

std::string BookingsPageDto::serialize() const
{
    throw std::logic_error("BookingsPageDto::serialize() is not supported (response-only DTO)");
}

std::map<std::string, std::string> BookingsQuery::toQueryParams() const
{
    std::map<std::string, std::string> parameters;
    if (page) {
        parameters["page"] = std::to_string(*page);
    }
    if (pageSize) {
        parameters["pageSize"] = std::to_string(*pageSize);
    }
    if (!sortField.empty()) {
        parameters["sortField"] = sortField;
    }
    if (!sortOrder.empty()) {
        parameters["sortOrder"] = sortOrder;
    }
    if (bookingDateFrom) {
        parameters["bookingDate>="] = Poco::DateTimeFormatter::format(*bookingDateFrom, "%Y-%m-%d");
    }
    if (bookingDateTo) {
        parameters["bookingDate<="] = Poco::DateTimeFormatter::format(*bookingDateTo, "%Y-%m-%d");
    }
    return parameters;
}
