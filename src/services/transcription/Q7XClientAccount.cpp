// The account state of Q7XClient that the account pages show and change: user and locale,
// address, data-processing agreements, quota with vouchers and bookings, terms, credential
// change and cancellation.
#include "services/transcription/Q7XClient.h"

#include "services/account/BookingsClient.h"
#include "services/transport/Q7RestClient.h"

#include <Poco/Net/NetException.h>

namespace {

const RestRequestContext SESSION_CALL{REQUEST_CONTEXT_LOGGED_IN, nullptr};

}  // namespace

std::shared_ptr<Q7RestClient> Q7XClient::loginForAccountCall()
{
    if (!m_loggedIn || m_unauthorized) {
        return nullptr;
    }
    return doLogin(true, REQUEST_CONTEXT_LOGGED_IN);
}

// --- User and locale ----------------------------------------------------------------------

void Q7XClient::updateUser(const UserDto& user)
{
    const std::shared_ptr<Q7RestClient> client = loginForAccountCall();
    if (!client) {
        return;
    }
    {
        const UserDto read = getUser();
        if (read.firstName == user.firstName && read.lastName == user.lastName &&
            read.locale == user.locale) {
            return;
        }
    }
    auto result = m_usersClient.updateUser(client, user);
    if (result.outcome == UserUpdateOutcome::OK && result.value) {
        {
            std::lock_guard lock(m_userMutex);
            m_user = *result.value;
        }
        notify(Q7XEvent::USER_CHANGED);
    } else if (result.error) {
        handleError(Q7XEvent::Q7REC_ERROR, *result.error, SESSION_CALL);
    }
}

void Q7XClient::extractAndSetUser(const std::shared_ptr<Q7RestClient>& client)
{
    UserDto user;
    user.fromDTO(client);
    std::lock_guard lock(m_userMutex);
    m_user = std::move(user);
}

// --- Address ------------------------------------------------------------------------------

void Q7XClient::requestUserAddressAsync()
{
    if (!hasUserAddressLoaded()) {
        refreshUserAddressAsync();
    }
}

bool Q7XClient::hasUserAddressLoaded() const
{
    std::lock_guard lock(m_userAddressMutex);
    return m_userAddressLoaded;
}

std::optional<AddressDto> Q7XClient::getUserAddress() const
{
    std::lock_guard lock(m_userAddressMutex);
    return m_userAddress;
}

void Q7XClient::doRefreshUserAddress()
{
    const std::shared_ptr<Q7RestClient> client = createClient();
    if (client && !m_stopping && m_loggedIn && refreshUserAddress(client)) {
        notify(Q7XEvent::USER_ADDRESS_CHANGED);
    }
}

bool Q7XClient::refreshUserAddress(const std::shared_ptr<Q7RestClient>& client)
{
    if (m_unauthorized) {
        return false;
    }
    auto result = m_addressesClient.getAddress(client, makeRequestGuard());
    switch (result.outcome) {
    case AddressGetOutcome::ABORTED:
        return false;
    case AddressGetOutcome::NOT_FOUND:
        return setUserAddress(std::nullopt, true);
    case AddressGetOutcome::OK:
        if (result.value) {
            return setUserAddress(std::move(result.value), true);
        }
        break;
    case AddressGetOutcome::FAILED:
        break;
    }
    if (result.error) {
        addError(Q7XEvent::USER_ADDRESS_FAILED, *result.error);
    }
    return setUserAddress(std::nullopt, false);
}

bool Q7XClient::setUserAddress(std::optional<AddressDto> address, bool loaded)
{
    std::lock_guard lock(m_userAddressMutex);
    bool changed =
        loaded != m_userAddressLoaded || address.has_value() != m_userAddress.has_value();
    if (!changed && address && !(*address == *m_userAddress)) {
        changed = true;
    }
    m_userAddress = std::move(address);
    m_userAddressLoaded = loaded;
    return changed;
}

void Q7XClient::clearUserAddress()
{
    {
        std::lock_guard lock(m_userAddressMutex);
        m_userAddress.reset();
        m_userAddressLoaded = false;
    }
    m_userAddressRefreshRunning = false;
}

std::optional<AddressDto> Q7XClient::createUserAddress(const AddressDto& address)
{
    const std::shared_ptr<Q7RestClient> client = loginForAccountCall();
    return client ? createUserAddress(client, address, makeRequestGuard()) : std::nullopt;
}

std::optional<AddressDto> Q7XClient::updateUserAddress(const AddressDto& address)
{
    const std::shared_ptr<Q7RestClient> client = loginForAccountCall();
    return client ? updateUserAddress(client, address, makeRequestGuard()) : std::nullopt;
}

std::optional<AddressDto> Q7XClient::createUserAddress(const std::shared_ptr<Q7RestClient>& client,
                                                       const AddressDto& address,
                                                       const RequestGuard& guard)
{
    auto result = m_addressesClient.createAddress(client, address, guard);
    switch (result.outcome) {
    case AddressCreateOutcome::OK:
        if (result.value) {
            setUserAddress(result.value, true);
            notify(Q7XEvent::USER_ADDRESS_CHANGED);
        }
        return result.value;
    case AddressCreateOutcome::ABORTED:
        return std::nullopt;
    case AddressCreateOutcome::VALIDATION_FAILED:
        if (result.error) {
            addError(Q7XEvent::USER_ADDRESS_VALIDATION_FAILED, *result.error);
        }
        return std::nullopt;
    case AddressCreateOutcome::ALREADY_EXISTS:
        if (result.error) {
            addError(Q7XEvent::USER_ADDRESS_ALREADY_EXISTS, *result.error);
        }
        return std::nullopt;
    case AddressCreateOutcome::BAD_REQUEST:
    case AddressCreateOutcome::FAILED:
        break;
    }
    if (result.error) {
        addError(Q7XEvent::USER_ADDRESS_FAILED, *result.error);
    }
    return std::nullopt;
}

std::optional<AddressDto> Q7XClient::updateUserAddress(const std::shared_ptr<Q7RestClient>& client,
                                                       const AddressDto& address,
                                                       const RequestGuard& guard)
{
    auto result = m_addressesClient.updateAddress(client, address, guard);
    switch (result.outcome) {
    case AddressUpdateOutcome::OK:
        if (result.value) {
            setUserAddress(result.value, true);
            notify(Q7XEvent::USER_ADDRESS_CHANGED);
        }
        return result.value;
    case AddressUpdateOutcome::NOT_FOUND:
    case AddressUpdateOutcome::ABORTED:
        return std::nullopt;
    case AddressUpdateOutcome::VALIDATION_FAILED:
        if (result.error) {
            addError(Q7XEvent::USER_ADDRESS_VALIDATION_FAILED, *result.error);
        }
        return std::nullopt;
    case AddressUpdateOutcome::BAD_REQUEST:
    case AddressUpdateOutcome::FAILED:
        break;
    }
    if (result.error) {
        addError(Q7XEvent::USER_ADDRESS_FAILED, *result.error);
    }
    return std::nullopt;
}

std::optional<AddressDto> Q7XClient::saveUserAddress(const AddressDto& address)
{
    const std::shared_ptr<Q7RestClient> client = loginForAccountCall();
    if (!client) {
        return std::nullopt;
    }
    const RequestGuard guard = makeRequestGuard();
    auto read = m_addressesClient.getAddress(client, guard);
    switch (read.outcome) {
    case AddressGetOutcome::NOT_FOUND:
        return createUserAddress(client, address, guard);
    case AddressGetOutcome::OK:
        return updateUserAddress(client, address, guard);
    case AddressGetOutcome::ABORTED:
        return std::nullopt;
    case AddressGetOutcome::FAILED:
        break;
    }
    if (read.error) {
        addError(Q7XEvent::USER_ADDRESS_FAILED, *read.error);
    }
    return std::nullopt;
}

// --- Data-processing agreements -----------------------------------------------------------

void Q7XClient::requestAvvsAsync()
{
    if (!hasAvvsLoaded()) {
        refreshAvvsAsync();
    }
}

bool Q7XClient::hasAvvsLoaded() const
{
    std::lock_guard lock(m_avvsMutex);
    return m_avvsLoaded;
}

AvvsDto Q7XClient::getAvvs() const
{
    std::lock_guard lock(m_avvsMutex);
    return m_avvs;
}

std::string Q7XClient::getValidAvvHtml() const
{
    std::lock_guard lock(m_avvsMutex);
    return m_validAvvHtml;
}

void Q7XClient::doRefreshAvvs()
{
    const std::shared_ptr<Q7RestClient> client = createClient();
    if (client && !m_stopping && m_loggedIn && refreshAvvs(client)) {
        notify(Q7XEvent::USER_AVVS_CHANGED);
    }
}

bool Q7XClient::refreshAvvs(const std::shared_ptr<Q7RestClient>& client)
{
    if (m_unauthorized) {
        return false;
    }
    const RequestGuard guard = makeRequestGuard();
    auto list = m_usersAvvClient.getAvvs(client, guard);
    if (list.outcome == UserAvvsGetOutcome::ABORTED) {
        return false;
    }
    bool changed = false;
    bool good = false;
    if (list.outcome == UserAvvsGetOutcome::OK && list.value) {
        changed = setAvvs(*list.value);
        good = true;
    } else if (list.error) {
        handleError(Q7XEvent::Q7REC_ERROR, *list.error, REQUEST_CONTEXT_POLLING);
    }
    // A failed list does not keep the valid text from being read.
    auto valid = m_usersAvvClient.getValidAvvHtml(client, guard);
    if (valid.outcome == UserAvvGetValidOutcome::ABORTED) {
        return false;
    }
    if (valid.outcome == UserAvvGetValidOutcome::NOT_FOUND) {
        changed = clearValidAvvHtml() || changed;
    } else if (valid.outcome == UserAvvGetValidOutcome::OK && valid.value) {
        changed = setValidAvvHtml(*valid.value) || changed;
    } else {
        if (valid.error) {
            handleError(Q7XEvent::Q7REC_ERROR, *valid.error, REQUEST_CONTEXT_POLLING);
        }
        good = false;
    }
    return setAvvsLoaded(good) || changed;
}

bool Q7XClient::setAvvs(const AvvsDto& avvs)
{
    std::lock_guard lock(m_avvsMutex);
    const bool changed = m_avvs.serialize() != avvs.serialize();
    m_avvs = avvs;
    return changed;
}

bool Q7XClient::setValidAvvHtml(const std::string& html)
{
    std::lock_guard lock(m_avvsMutex);
    const bool changed = m_validAvvHtml != html;
    m_validAvvHtml = html;
    return changed;
}

bool Q7XClient::clearValidAvvHtml()
{
    std::lock_guard lock(m_avvsMutex);
    const bool had = !m_validAvvHtml.empty();
    m_validAvvHtml.clear();
    return had;
}

bool Q7XClient::setAvvsLoaded(bool loaded)
{
    std::lock_guard lock(m_avvsMutex);
    const bool changed = m_avvsLoaded != loaded;
    m_avvsLoaded = loaded;
    return changed;
}

void Q7XClient::clearAvvs()
{
    {
        std::lock_guard lock(m_avvsMutex);
        m_avvs = AvvsDto();
        m_validAvvHtml.clear();
        m_avvsLoaded = false;
    }
    m_avvsRefreshRunning = false;
}

std::optional<AvvDto> Q7XClient::fetchAvv(const AvvDto& avv)
{
    const std::shared_ptr<Q7RestClient> client = loginForAccountCall();
    if (!client) {
        return std::nullopt;
    }
    auto result = m_usersAvvClient.getAvv(client, avv, makeRequestGuard());
    if (result.outcome == UserAvvGetOutcome::OK && result.value) {
        return result.value;
    }
    if (result.outcome != UserAvvGetOutcome::NOT_FOUND && result.error) {
        handleError(Q7XEvent::Q7REC_ERROR, *result.error, SESSION_CALL);
    }
    return std::nullopt;
}

std::optional<AvvDto> Q7XClient::createAvv(const IncomingAvvDto& incoming)
{
    const std::shared_ptr<Q7RestClient> client = loginForAccountCall();
    if (!client) {
        return std::nullopt;
    }
    auto result = m_usersAvvClient.createAvv(client, incoming, makeRequestGuard());
    if (result.outcome == UserAvvCreateOutcome::OK && result.value) {
        refreshAvvs(client);
        notify(Q7XEvent::USER_AVVS_CHANGED);
        return result.value;
    }
    if (result.outcome != UserAvvCreateOutcome::ABORTED && result.error) {
        handleError(Q7XEvent::Q7REC_ERROR, *result.error, SESSION_CALL);
    }
    return std::nullopt;
}

std::optional<AvvDto> Q7XClient::cancelAvv(const AvvDto& avv)
{
    const std::shared_ptr<Q7RestClient> client = loginForAccountCall();
    if (!client) {
        return std::nullopt;
    }
    auto result = m_usersAvvClient.cancelAvv(client, avv, makeRequestGuard());
    if (result.outcome == UserAvvCancelOutcome::OK && result.value) {
        refreshAvvs(client);
        notify(Q7XEvent::USER_AVVS_CHANGED);
        return result.value;
    }
    if (result.outcome != UserAvvCancelOutcome::ABORTED && result.error) {
        handleError(Q7XEvent::Q7REC_ERROR, *result.error, SESSION_CALL);
    }
    return std::nullopt;
}

bool Q7XClient::resendAvv(const AvvDto& avv)
{
    const std::shared_ptr<Q7RestClient> client = loginForAccountCall();
    if (!client) {
        return false;
    }
    auto result = m_usersAvvClient.resendAvv(client, avv, makeRequestGuard());
    if (result.outcome == UserAvvResendOutcome::OK) {
        refreshAvvs(client);
        notify(Q7XEvent::USER_AVVS_CHANGED);
        return true;
    }
    if (result.outcome != UserAvvResendOutcome::ABORTED && result.error) {
        handleError(Q7XEvent::Q7REC_ERROR, *result.error, SESSION_CALL);
    }
    return false;
}

// --- Quota, vouchers and bookings ---------------------------------------------------------

Q7ClientResult<NoValue, VoucherRedeemOutcome> Q7XClient::tryRedeemVoucher(const std::string& code)
{
    using Result = Q7ClientResult<NoValue, VoucherRedeemOutcome>;
    if (!m_loggedIn) {
        return Result::err(VoucherRedeemOutcome::FAILED,
                           Q7RestError(-1, "Not logged in",
                                       "Redeeming a voucher requires an active login.", "Q7CE00"));
    }
    const std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_LOGGED_IN);
    if (!client) {
        return Result::err(VoucherRedeemOutcome::FAILED,
                           Q7RestError(-1, "Login failed",
                                       "Redeeming a voucher failed because login was not possible.",
                                       "Q7CE00"));
    }
    Result result = m_quotasClient.tryRedeemVoucher(client, ChargeCodeDto(code));
    if (result.error) {
        const RestRequestContext context{REQUEST_CONTEXT_LOGGED_IN, client};
        Q7RestError error = result.error->withRequestContext(context);
        switch (result.outcome) {
        case VoucherRedeemOutcome::ADD_QUOTA_FAILED:
            addError(Q7XEvent::ADD_QUOTA_FAILED, error);
            break;
        case VoucherRedeemOutcome::AGB_RECONFIRMATION_REQUIRED:
            break;
        case VoucherRedeemOutcome::FAILED:
        case VoucherRedeemOutcome::OK:
            handleError(Q7XEvent::Q7REC_ERROR, error, context);
            break;
        }
        return Result::err(result.outcome, std::move(error));
    }
    refreshQuota(client);
    notify(Q7XEvent::QUOTA_ADDED);
    return result;
}

std::optional<BookingsPageDto> Q7XClient::getBookings(const BookingsQuery& query)
{
    const std::shared_ptr<Q7RestClient> client = loginForAccountCall();
    if (!client) {
        return std::nullopt;
    }
    auto result = BookingsClient().getBookings(client, query);
    if (result.outcome == BookingsGetOutcome::OK && result.value) {
        return result.value;
    }
    if (result.error) {
        handleError(Q7XEvent::Q7REC_ERROR, *result.error, SESSION_CALL);
    }
    return std::nullopt;
}

// --- Terms state --------------------------------------------------------------------------

Q7ClientResult<std::string, AGBGetValidOutcome>
Q7XClient::getValidAGB(const std::shared_ptr<Q7RestClient>& client)
{
    return m_agbClient.getValidAGB(client);
}

Q7ClientResult<NoValue, AGBConfirmOutcome>
Q7XClient::confirmAGB(const std::shared_ptr<Q7RestClient>& client)
{
    auto result = m_agbClient.confirmAGB(client);
    if (result.outcome == AGBConfirmOutcome::OK) {
        setAGBState("valid");
    }
    return result;
}

std::string Q7XClient::getActualValidAGB()
{
    const auto validText = [this](const std::shared_ptr<Q7RestClient>& client) {
        try {
            if (client->resourceGet("validAgb")) {
                return client->getStringValue("html");
            }
        } catch (const Poco::Net::HTTPException&) {
            handleError(Q7XEvent::Q7REC_ERROR, account_client::lastError(*client), SESSION_CALL);
        }
        return std::string();
    };
    if (const std::shared_ptr<Q7RestClient> client = doLogin(false, REQUEST_CONTEXT_LOGGED_IN)) {
        return validText(client);
    }
    if (m_agbStatus == 2) {
        return {};
    }
    const std::shared_ptr<Q7RestClient> client = createClient();
    if (!client) {
        return {};
    }
    try {
        client->resourceGet("/");
        return {};
    } catch (const Poco::Net::HTTPException&) {
        const std::string reason = client->getStringValue("reason");
        if (client->getResponseStatusCode() != 403 || (reason != "Q7E02" && reason != "Q7E15")) {
            return {};
        }
    }
    return validText(client);
}

void Q7XClient::updateAGB()
{
    const std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_LOGGED_IN);
    if (!client) {
        return;
    }
    try {
        // Without the link nothing was confirmed, so nothing is announced.
        if (client->resourcePut("agb")) {
            setAGBState(client->getStringValue("agbStatus"));
            notify(Q7XEvent::AGB_UPDATED);
        }
    } catch (const Poco::Net::HTTPException&) {
        handleError(Q7XEvent::Q7REC_ERROR, account_client::lastError(*client), SESSION_CALL);
    }
}

// --- Credential update and cancellation ---------------------------------------------------

Credentials Q7XClient::mergeUserCredentialsForUpdate(const Credentials& changed) const
{
    const std::optional<Credentials> stored = m_credentialsProvider->getUserCredentials();
    if (!stored) {
        return changed;
    }
    const bool newPassword = changed.getPassword().IsOk() && changed.getPassword().GetSize() > 0;
    return Credentials(changed.getUser().empty() ? stored->getUser() : changed.getUser(),
                       newPassword ? changed.getPassword() : stored->getPassword());
}

std::optional<UserCredentialsStatusDto>
Q7XClient::requestUserCredentialsUpdate(const Credentials& changed)
{
    const std::shared_ptr<Q7RestClient> client = loginForAccountCall();
    if (!client) {
        return std::nullopt;
    }
    auto result = m_usersCredentialClient.startUpdate(client, changed, makeRequestGuard());
    std::optional<Q7XEvent> failure;
    switch (result.outcome) {
    case UserCredentialsStartUpdateOutcome::OK:
        m_credentialsUpdatePending = UserCredentialsStatusDto();
        m_pendingCredentials.reset();
        return std::nullopt;
    case UserCredentialsStartUpdateOutcome::PENDING:
        m_credentialsUpdatePending = result.value.value_or(UserCredentialsStatusDto());
        m_pendingCredentials = mergeUserCredentialsForUpdate(changed);
        notify(Q7XEvent::USER_CREDENTIALS_UPDATE_PENDING);
        return result.value;
    case UserCredentialsStartUpdateOutcome::BAD_REQUEST:
        failure = result.error && account_client::hasReasonCode(*result.error, "Q7E13")
                      ? Q7XEvent::USER_CREDENTIALS_UPDATE_PASSWORD_POLICY_VIOLATED
                      : Q7XEvent::USER_CREDENTIALS_UPDATE_FAILED;
        break;
    case UserCredentialsStartUpdateOutcome::CONFLICT:
        failure = result.error && account_client::hasReasonCode(*result.error, "Q7E30")
                      ? Q7XEvent::USER_CREDENTIALS_UPDATE_EMAIL_NOT_POSSIBLE
                      : Q7XEvent::USER_CREDENTIALS_UPDATE_FAILED;
        break;
    case UserCredentialsStartUpdateOutcome::TOO_MANY_REQUESTS:
        failure = Q7XEvent::USER_CREDENTIALS_UPDATE_TOO_MANY_REQUESTS;
        break;
    case UserCredentialsStartUpdateOutcome::FAILED:
        failure = Q7XEvent::USER_CREDENTIALS_UPDATE_FAILED;
        break;
    case UserCredentialsStartUpdateOutcome::ABORTED:
        break;
    }
    if (failure && result.error) {
        addError(*failure, *result.error);
    }
    return std::nullopt;
}

bool Q7XClient::confirmUserCredentialsUpdate(const SecurityCode& code)
{
    const std::shared_ptr<Q7RestClient> client = loginForAccountCall();
    if (!client) {
        return false;
    }
    auto result = m_usersCredentialClient.confirmUpdate(client, code, makeRequestGuard());
    std::optional<Q7XEvent> failure;
    switch (result.outcome) {
    case UserCredentialsConfirmUpdateOutcome::OK:
        // A logout between the two steps dropped what was to be handed over.
        if (m_pendingCredentials) {
            m_credentialsProvider->setUserCredentials(*m_pendingCredentials);
        }
        m_credentialsUpdatePending = UserCredentialsStatusDto();
        m_pendingCredentials.reset();
        notify(Q7XEvent::USER_CREDENTIALS_UPDATE_SUCCESSFUL);
        return true;
    case UserCredentialsConfirmUpdateOutcome::CODE_WRONG:
        failure = Q7XEvent::USER_CREDENTIALS_UPDATE_CODE_WRONG;
        break;
    case UserCredentialsConfirmUpdateOutcome::CODE_EXPIRED:
        failure = Q7XEvent::USER_CREDENTIALS_UPDATE_CODE_EXPIRED;
        break;
    case UserCredentialsConfirmUpdateOutcome::PROCESS_NOT_STARTED:
        failure = Q7XEvent::USER_CREDENTIALS_UPDATE_PROCESS_NOT_STARTED;
        break;
    case UserCredentialsConfirmUpdateOutcome::TOO_MANY_REQUESTS:
        failure = Q7XEvent::USER_CREDENTIALS_UPDATE_TOO_MANY_REQUESTS;
        break;
    case UserCredentialsConfirmUpdateOutcome::BAD_REQUEST:
    case UserCredentialsConfirmUpdateOutcome::FAILED:
        failure = Q7XEvent::USER_CREDENTIALS_UPDATE_FAILED;
        break;
    case UserCredentialsConfirmUpdateOutcome::ABORTED:
        break;
    }
    if (failure && result.error) {
        addError(*failure, *result.error);
    }
    return false;
}

std::optional<UserCredentialsStatusDto> Q7XClient::getUserCredentialsStatus()
{
    const std::shared_ptr<Q7RestClient> client = loginForAccountCall();
    if (!client) {
        return std::nullopt;
    }
    auto result = m_usersCredentialClient.getStatus(client, makeRequestGuard());
    if (result.outcome == UserCredentialsGetStatusOutcome::OK && result.value) {
        return result.value;
    }
    if (result.outcome == UserCredentialsGetStatusOutcome::FAILED && result.error) {
        addError(Q7XEvent::USER_CREDENTIALS_UPDATE_FAILED, *result.error);
    }
    return std::nullopt;
}

std::optional<CancellationDto> Q7XClient::requestCancellation()
{
    const std::shared_ptr<Q7RestClient> client = loginForAccountCall();
    if (!client) {
        return std::nullopt;
    }
    auto result = m_cancellationsClient.startCancellation(client, makeRequestGuard());
    if (result.outcome == CancellationStartOutcome::OK) {
        notify(Q7XEvent::CANCELLATION_PENDING);
        return result.value;
    }
    if (result.outcome == CancellationStartOutcome::FAILED && result.error) {
        addError(Q7XEvent::CANCELLATION_FAILED, *result.error);
    }
    return std::nullopt;
}

bool Q7XClient::confirmCancellation(const SecurityCode& code)
{
    const std::shared_ptr<Q7RestClient> client = loginForAccountCall();
    if (!client) {
        return false;
    }
    auto result = m_cancellationsClient.confirmCancellation(client, code, makeRequestGuard());
    std::optional<Q7XEvent> failure;
    switch (result.outcome) {
    case CancellationConfirmOutcome::OK:
        notify(Q7XEvent::CANCELLATION_SUCCESSFUL);
        requestLogout(NONE);
        return true;
    case CancellationConfirmOutcome::CODE_WRONG:
        failure = Q7XEvent::CANCELLATION_CODE_WRONG;
        break;
    case CancellationConfirmOutcome::CODE_EXPIRED:
        failure = Q7XEvent::CANCELLATION_CODE_EXPIRED;
        break;
    case CancellationConfirmOutcome::PROCESS_NOT_STARTED:
        failure = Q7XEvent::CANCELLATION_PROCESS_NOT_STARTED;
        break;
    case CancellationConfirmOutcome::BAD_REQUEST:
    case CancellationConfirmOutcome::FAILED:
        failure = Q7XEvent::CANCELLATION_FAILED;
        break;
    case CancellationConfirmOutcome::ABORTED:
        break;
    }
    if (failure && result.error) {
        addError(*failure, *result.error);
    }
    return false;
}
