#include "services/account/UsersAvvClient.h"

#include "services/transport/Q7RestClient.h"

#include <Poco/Net/NetException.h>

using account_client::lastError;
using account_client::refusal;

namespace {

/// The agreement's link `relation`, else its self link followed by "/" `relation`.
std::optional<std::string> actionUrl(const AvvDto& avv, const std::string& relation)
{
    const auto link = avv.links.find(relation);
    if (link != avv.links.end()) {
        return link->second;
    }
    if (const auto self = avv.getSelf()) {
        return *self + "/" + relation;
    }
    return std::nullopt;
}

}  // namespace

bool UsersAvvClient::isRequirementsMissingAvvError(const Q7RestError& error)
{
    return account_client::hasReasonCode(error, "Q7E20");
}

bool UsersAvvClient::isTemplateMissingAvvError(const Q7RestError& error)
{
    return account_client::hasReasonCode(error, "Q7E04");
}

bool UsersAvvClient::isAlreadyCancelledAvvError(const Q7RestError& error)
{
    return account_client::hasReasonCode(error, "Q7E21");
}

Q7ClientResult<AvvsDto, UserAvvsGetOutcome>
UsersAvvClient::getAvvs(const std::shared_ptr<Q7RestClient>& client,
                        const RequestGuard& guard) const
{
    using Outcome = UserAvvsGetOutcome;
    using Result = Q7ClientResult<AvvsDto, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    try {
        if (!client->resourceGet(hal::path::myuser().append(hal::rel::advs))) {
            return Result::err(Outcome::FAILED, lastError(*client));
        }
        return Result::ok(Outcome::OK, AvvsDto::createFromDTO(client));
    } catch (const Poco::Net::HTTPException&) {
        return Result::err(Outcome::FAILED, lastError(*client));
    }
}

Q7ClientResult<std::string, UserAvvGetValidOutcome>
UsersAvvClient::getValidAvvHtml(const std::shared_ptr<Q7RestClient>& client,
                                const RequestGuard& guard) const
{
    using Outcome = UserAvvGetValidOutcome;
    using Result = Q7ClientResult<std::string, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    try {
        if (!client->resourceGet(hal::path::documentsAdvsValid())) {
            return Result::withoutValue(Outcome::NOT_FOUND);
        }
        return Result::ok(Outcome::OK, client->getStringValue("html"));
    } catch (const Poco::Net::HTTPException&) {
        if (client->getResponseStatusCode() == 404) {
            return Result::withoutValue(Outcome::NOT_FOUND);
        }
        return Result::err(Outcome::FAILED, lastError(*client));
    }
}

Q7ClientResult<AvvDto, UserAvvGetOutcome>
UsersAvvClient::getAvv(const std::shared_ptr<Q7RestClient>& client, const AvvDto& avv,
                       const RequestGuard& guard) const
{
    using Outcome = UserAvvGetOutcome;
    using Result = Q7ClientResult<AvvDto, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    const auto self = avv.getSelf();
    if (!self) {
        return Result::err(Outcome::FAILED, Q7RestError(400, "Missing self link"));
    }
    try {
        client->resourceGetUrl(*self);
        return Result::ok(Outcome::OK, AvvDto::createFromDTO(client));
    } catch (const Poco::Net::HTTPException&) {
        if (client->getResponseStatusCode() == 404) {
            return Result::withoutValue(Outcome::NOT_FOUND);
        }
        return Result::err(Outcome::FAILED, lastError(*client));
    }
}

Q7ClientResult<AvvDto, UserAvvCreateOutcome>
UsersAvvClient::createAvv(const std::shared_ptr<Q7RestClient>& client,
                          const IncomingAvvDto& incoming, const RequestGuard& guard) const
{
    using Outcome = UserAvvCreateOutcome;
    using Result = Q7ClientResult<AvvDto, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    try {
        if (!client->resourcePost(hal::path::myuser(), hal::rel::advs, incoming.serialize())) {
            return Result::err(Outcome::FAILED, lastError(*client));
        }
        return Result::ok(Outcome::OK, AvvDto::createFromDTO(client));
    } catch (const Poco::Net::HTTPException&) {
        Q7RestError error = lastError(*client);
        const Outcome conflict = isRequirementsMissingAvvError(error)
                                     ? Outcome::REQUIREMENTS_MISSING
                                     : Outcome::CONFLICT;
        const Outcome unavailable = isTemplateMissingAvvError(error) ? Outcome::TEMPLATE_MISSING
                                                                     : Outcome::SERVICE_UNAVAILABLE;
        return refusal<Result>(std::move(error),
                               {{400, Outcome::BAD_REQUEST}, {409, conflict}, {503, unavailable}},
                               Outcome::FAILED);
    }
}

Q7ClientResult<AvvDto, UserAvvCancelOutcome>
UsersAvvClient::cancelAvv(const std::shared_ptr<Q7RestClient>& client, const AvvDto& avv,
                          const RequestGuard& guard) const
{
    using Outcome = UserAvvCancelOutcome;
    using Result = Q7ClientResult<AvvDto, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    const auto url = actionUrl(avv, "cancel");
    if (!url) {
        return Result::err(Outcome::BAD_REQUEST, Q7RestError(400, "Missing cancel and self link"));
    }
    try {
        client->resourcePostUrl(*url, {});
        return Result::ok(Outcome::OK, AvvDto::createFromDTO(client));
    } catch (const Poco::Net::HTTPException&) {
        Q7RestError error = lastError(*client);
        const Outcome conflict =
            isAlreadyCancelledAvvError(error) ? Outcome::ALREADY_CANCELLED : Outcome::FAILED;
        return refusal<Result>(std::move(error), {{400, Outcome::BAD_REQUEST}, {409, conflict}},
                               Outcome::FAILED);
    }
}

Q7ClientResult<NoValue, UserAvvResendOutcome>
UsersAvvClient::resendAvv(const std::shared_ptr<Q7RestClient>& client, const AvvDto& avv,
                          const RequestGuard& guard) const
{
    using Outcome = UserAvvResendOutcome;
    using Result = Q7ClientResult<NoValue, Outcome>;
    if (guard()) {
        return Result::withoutValue(Outcome::ABORTED);
    }
    const auto url = actionUrl(avv, "resend");
    if (!url) {
        return Result::err(Outcome::BAD_REQUEST, Q7RestError(400, "Missing resend and self link"));
    }
    try {
        client->resourcePostUrl(*url, {});
        return Result::withoutValue(Outcome::OK);
    } catch (const Poco::Net::HTTPException&) {
        return refusal<Result>(lastError(*client), {{400, Outcome::BAD_REQUEST}}, Outcome::FAILED);
    }
}
