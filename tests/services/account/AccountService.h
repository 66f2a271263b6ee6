#pragma once

#include "support/service/TestService.h"

#include <mutex>
#include <optional>
#include <string>

/// The account resources of the online service on a `TestService`: the user, credentials with
/// their security code, addresses, agreements and their documents, quota with vouchers, paged
/// bookings, the cancellation with its security code, the terms reached from a 403 refusal and
/// the password-policy check. Refusals are scripted per method and path with `refuse`.
class AccountService {
public:
    explicit AccountService(TestService& service);
    AccountService(const AccountService&) = delete;
    AccountService& operator=(const AccountService&) = delete;
    ~AccountService();

    /// The service path of a resource below the root ("myuser/quota").
    static std::string path(const std::string& below);

    /// The next request of `method` to `below` is answered with the service error body.
    void refuse(const std::string& method, const std::string& below, int status,
                const std::string& reason = "Q7E99");

    /// The status with which a credential change is accepted (202: it waits for a code).
    void setCredentialsStartStatus(int status);
    /// Replaces the address list by `count` addresses, each with its self link.
    void setAddressCount(int count);
    /// A resource that refuses every GET with 403 "Q7E15" and offers the terms' links.
    static constexpr const char* TERMS_REFUSING = "myuser/jobs";
    static std::string termsRefusalBody();
    /// The answer of the next password checks (none: the service's own rules).
    void setValidateAnswer(std::optional<std::string> answer);

    TestService& service() { return m_service; }

private:
    TestService& m_service;
    std::mutex m_mutex;
    int m_credentialsStartStatus = 202;
    bool m_cancellationStarted = false;
    std::string m_user;
    std::optional<std::string> m_validateAnswer;
};
