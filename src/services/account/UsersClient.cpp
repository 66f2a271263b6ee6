#include "services/account/UsersClient.h"

#include "services/transport/Credentials.h"
#include "services/transport/Q7RestClient.h"
#include "utils/StringUtils.h"

#include <Poco/Net/NetException.h>

using account_client::lastError;
using account_client::refusal;

namespace {

HalPath rootPath()
{
    return HalPath().append(hal::rel::root);
}

HalPath credentialsPath()
{
    return hal::path::myuser().append(hal::rel::credentials);
}

/// Sends a body that holds a password and wipes it whatever the outcome.
template <class Send> bool sendSecret(std::string body, Send send)
{
    try {
        const bool sent = send(body);
        StringUtils::wipe(body);
        return sent;
    } catch (...) {
        StringUtils::wipe(body);
        throw;
    }
}

/// The user read from the answer of a request that `send` makes.
template <class Outcome, class Send>
Q7ClientResult<UserDto, Outcome> userRequest(const std::shared_ptr<Q7RestClient>& client, Send send)
{
    using Result = Q7ClientResult<UserDto, Outcome>;
    try {
        if (!send()) {
            return Result::err(Outcome::FAILED, lastError(*client));
        }
        return Result::ok(Outcome::OK, UserDto::createFromDTO(client));
    } catch (const Poco::Net::HTTPException&) {
        return Result::err(Outcome::FAILED, lastError(*client));
    }
}

}  // namespace

Q7ClientResult<UserDto, UserGetOutcome>
UsersClient::getMyUser(const std::shared_ptr<Q7RestClient>& client) const
{
    return userRequest<UserGetOutcome>(client,
                                       [&] { return client->resourceGet(hal::path::myuser()); });
}

Q7ClientResult<UserDto, UserUpdateOutcome>
UsersClient::updateUser(const std::shared_ptr<Q7RestClient>& client, const UserDto& user) const
{
    return userRequest<UserUpdateOutcome>(client, [&] {
        return client->resourcePut(rootPath(), hal::rel::myuser, user.serialize(),
                                   hal::path::myuser());
    });
}

Q7ClientResult<UserDto, UserPatchOutcome>
UsersClient::patchUserLocale(const std::shared_ptr<Q7RestClient>& client,
                             const std::string& locale) const
{
    return userRequest<UserPatchOutcome>(client, [&] {
        return client->resourcePatch(rootPath(), hal::rel::myuser, LocaleDto(locale).serialize(),
                                     hal::path::myuser());
    });
}

Q7ClientResult<UserDto, UserCreateOutcome>
UsersClient::createUser(const std::shared_ptr<Q7RestClient>& client,
                        const Credentials& credentials) const
{
    return userRequest<UserCreateOutcome>(client, [&] {
        return sendSecret(credentials.serialize(), [&](const std::string& body) {
            return client->resourcePost(rootPath(), hal::rel::users, body, hal::path::myuser());
        });
    });
}

Q7ClientResult<UserCredentialsStatusDto, UserCredentialsGetStatusOutcome>
UsersCredentialClient::getStatus(const std::shared_ptr<Q7RestClient>& client,
                                 const RequestGuard& guard) const
{
    using Outcome = UserCredentialsGetStatusOutcome;
    using Result = Q7ClientResult<UserCredentialsStatusDto, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    try {
        if (!client->resourceGet(credentialsPath())) {
            return Result::err(Outcome::FAILED, lastError(*client));
        }
        return Result::ok(Outcome::OK, UserCredentialsStatusDto::createFromDTO(client));
    } catch (const Poco::Net::HTTPException&) {
        return Result::err(Outcome::FAILED, lastError(*client));
    }
}

Q7ClientResult<UserCredentialsStatusDto, UserCredentialsStartUpdateOutcome>
UsersCredentialClient::startUpdate(const std::shared_ptr<Q7RestClient>& client,
                                   const Credentials& credentials, const RequestGuard& guard) const
{
    using Outcome = UserCredentialsStartUpdateOutcome;
    using Result = Q7ClientResult<UserCredentialsStatusDto, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    try {
        const bool sent = sendSecret(credentials.serialize(), [&](const std::string& body) {
            return client->resourcePost(hal::path::myuser(), hal::rel::credentials, body,
                                        credentialsPath());
        });
        if (!sent) {
            return Result::err(Outcome::FAILED, lastError(*client));
        }
        if (client->getResponseStatusCode() == 200) {
            return Result::withoutValue(Outcome::OK);
        }
        return Result::ok(Outcome::PENDING, UserCredentialsStatusDto::createFromDTO(client));
    } catch (const Poco::Net::HTTPException&) {
        return refusal<Result>(lastError(*client),
                               {{400, Outcome::BAD_REQUEST},
                                {409, Outcome::CONFLICT},
                                {429, Outcome::TOO_MANY_REQUESTS}},
                               Outcome::FAILED);
    }
}

Q7ClientResult<NoValue, UserCredentialsConfirmUpdateOutcome>
UsersCredentialClient::confirmUpdate(const std::shared_ptr<Q7RestClient>& client,
                                     const SecurityCode& code, const RequestGuard& guard) const
{
    using Outcome = UserCredentialsConfirmUpdateOutcome;
    using Result = Q7ClientResult<NoValue, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    try {
        if (!client->resourcePost(credentialsPath(), hal::rel::securityCode, code.serialize(),
                                  credentialsPath())) {
            return Result::err(Outcome::FAILED, lastError(*client));
        }
        return Result::withoutValue(Outcome::OK);
    } catch (const Poco::Net::HTTPException&) {
        return refusal<Result>(lastError(*client),
                               {{400, Outcome::BAD_REQUEST},
                                {403, Outcome::CODE_WRONG},
                                {408, Outcome::CODE_EXPIRED},
                                {409, Outcome::PROCESS_NOT_STARTED},
                                {429, Outcome::TOO_MANY_REQUESTS}},
                               Outcome::FAILED);
    }
}
