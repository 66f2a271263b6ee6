#pragma once

#include "services/account/Q7ClientResult.h"
#include "services/account/dto/SecurityCode.h"
#include "services/account/dto/UserDto.h"

#include <memory>
#include <string>

class Credentials;
class Q7RestClient;

enum class UserGetOutcome { OK = 0, FAILED = 1 };
enum class UserUpdateOutcome { OK = 0, FAILED = 1 };
enum class UserPatchOutcome { OK = 0, FAILED = 1 };
enum class UserCreateOutcome { OK = 0, FAILED = 1 };

/// Reads, changes and creates the user of the online service. Each write leaves the REST
/// client at "/", "myuser". A relation the service does not offer on the way fails the
/// operation with the error of the answer held (nothing is read from a stale answer).
class UsersClient {
public:
    Q7ClientResult<UserDto, UserGetOutcome>
    getMyUser(const std::shared_ptr<Q7RestClient>& client) const;
    Q7ClientResult<UserDto, UserUpdateOutcome>
    updateUser(const std::shared_ptr<Q7RestClient>& client, const UserDto& user) const;
    Q7ClientResult<UserDto, UserPatchOutcome>
    patchUserLocale(const std::shared_ptr<Q7RestClient>& client, const std::string& locale) const;
    /// Registers a new account; the serialised password is wiped after sending.
    Q7ClientResult<UserDto, UserCreateOutcome>
    createUser(const std::shared_ptr<Q7RestClient>& client, const Credentials& credentials) const;
};

enum class UserCredentialsGetStatusOutcome { OK = 0, ABORTED = 1, FAILED = 2 };
enum class UserCredentialsStartUpdateOutcome {
    OK = 0,
    PENDING = 1,
    BAD_REQUEST = 2,
    CONFLICT = 3,
    TOO_MANY_REQUESTS = 4,
    ABORTED = 5,
    FAILED = 6
};
enum class UserCredentialsConfirmUpdateOutcome {
    OK = 0,
    BAD_REQUEST = 1,
    CODE_WRONG = 2,
    CODE_EXPIRED = 3,
    PROCESS_NOT_STARTED = 4,
    TOO_MANY_REQUESTS = 5,
    ABORTED = 6,
    FAILED = 7
};

/// Changes the user's e-mail address or password in two steps: `startUpdate` asks the service
/// to send a security code (PENDING), `confirmUpdate` sends it back.
class UsersCredentialClient {
public:
    Q7ClientResult<UserCredentialsStatusDto, UserCredentialsGetStatusOutcome>
    getStatus(const std::shared_ptr<Q7RestClient>& client, const RequestGuard& guard) const;
    /// OK without a record when the service answers 200 (nothing to confirm); PENDING with the
    /// state for any other success. The serialised password is wiped after sending.
    Q7ClientResult<UserCredentialsStatusDto, UserCredentialsStartUpdateOutcome>
    startUpdate(const std::shared_ptr<Q7RestClient>& client, const Credentials& credentials,
                const RequestGuard& guard) const;
    Q7ClientResult<NoValue, UserCredentialsConfirmUpdateOutcome>
    confirmUpdate(const std::shared_ptr<Q7RestClient>& client, const SecurityCode& code,
                  const RequestGuard& guard) const;
};
