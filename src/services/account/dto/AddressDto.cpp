#include "services/account/dto/AddressDto.h"

#include "services/account/dto/RecordList.h"

void AddressDto::deserializeJson(json_t* json)
{
    street1 = readString(json, "street1", {});
    street2 = readString(json, "street2", {});
    zipCode = readString(json, "zipCode", {});
    state = readString(json, "state", {});
    country = readString(json, "country", {});
    city = readString(json, "city", {});
    organization = readString(json, "organization", {});
}

std::string AddressDto::serialize() const
{
    return record_json::ObjectWriter()
        .text("street1", street1)
        .text("street2", street2)
        .text("zipCode", zipCode)
        .text("state", state)
        .text("country", country)
        .text("city", city)
        .text("organization", organization)
        .str();
}

bool AddressDto::operator==(const AddressDto& other) const
{
    return street1 == other.street1 && street2 == other.street2 && zipCode == other.zipCode &&
           state == other.state && country == other.country && city == other.city &&
           organization == other.organization;
}

void AddressesDto::deserializeJson(json_t* json)
{
    addresses =
        record_json::readList<AddressDto>(record_json::embeddedOrTopLevelArray(json, "addresses"));
}

std::string AddressesDto::serialize() const
{
    return record_json::ObjectWriter()
        .value("_embedded",
               record_json::ObjectWriter::wrap("addresses", record_json::writeList(addresses)))
        .str();
}

std::optional<std::string> AddressesDto::firstAddressSelf() const
{
    if (addresses.empty()) {
        return std::nullopt;
    }
    return addresses.front().getSelf();
}
