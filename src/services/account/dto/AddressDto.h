#pragma once

#include "services/transport/DTOMapper.h"

#include <optional>
#include <string>
#include <vector>

/// The user's postal address.
class AddressDto : public DTOMapper<AddressDto> {
public:
    void deserializeJson(json_t* json) override;
    /// All seven texts, empty ones included.
    std::string serialize() const override;

    /// The seven texts byte for byte; links take no part.
    bool operator==(const AddressDto& other) const;

    std::string street1;
    std::string street2;
    std::string zipCode;
    std::string state;
    std::string country;
    std::string city;
    std::string organization;
};

/// The user's addresses, a HAL collection whose members carry their own links.
class AddressesDto : public DTOMapper<AddressesDto> {
public:
    /// Replaces the list: "_embedded"."addresses", else a top-level "addresses" array.
    void deserializeJson(json_t* json) override;
    /// {"_embedded": {"addresses": [...]}}.
    std::string serialize() const override;

    /// The self link of the first address; none for an empty list or a first address
    /// without one.
    std::optional<std::string> firstAddressSelf() const;

    std::vector<AddressDto> addresses;
};
