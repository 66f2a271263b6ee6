#pragma once

#include "services/account/Q7ClientResult.h"
#include "services/account/dto/AddressDto.h"

#include <memory>

class Q7RestClient;

enum class AddressGetOutcome { OK = 0, NOT_FOUND = 1, ABORTED = 2, FAILED = 3 };
enum class AddressCreateOutcome {
    OK = 0,
    VALIDATION_FAILED = 1,
    ALREADY_EXISTS = 2,
    BAD_REQUEST = 3,
    ABORTED = 4,
    FAILED = 5
};
enum class AddressUpdateOutcome {
    OK = 0,
    NOT_FOUND = 1,
    VALIDATION_FAILED = 2,
    BAD_REQUEST = 3,
    ABORTED = 4,
    FAILED = 5
};

/// Reads, creates and changes the user's postal address: the first of the service's list.
class AddressesClient {
public:
    /// Whether the service refused the address as invalid (reason "Q7E19").
    static bool isAddressValidationError(const Q7RestError& error);

    Q7ClientResult<AddressDto, AddressGetOutcome>
    getAddress(const std::shared_ptr<Q7RestClient>& client, const RequestGuard& guard) const;
    /// Leaves the REST client with an empty HAL path.
    Q7ClientResult<AddressDto, AddressCreateOutcome>
    createAddress(const std::shared_ptr<Q7RestClient>& client, const AddressDto& address,
                  const RequestGuard& guard) const;
    /// Reads the list, then puts the address to the first one's self link; the guard is asked
    /// again before the second request.
    Q7ClientResult<AddressDto, AddressUpdateOutcome>
    updateAddress(const std::shared_ptr<Q7RestClient>& client, const AddressDto& address,
                  const RequestGuard& guard) const;
};
