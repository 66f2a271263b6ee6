#pragma once

#include "Q7XService.h"
#include "services/account/AccountService.h"

#include <mutex>
#include <string>
#include <vector>

/// The session and the account resources on one `TestService`, with account states that change
/// between calls: an address list that a POST fills, agreements that a POST concludes and a
/// cancel ends, a quota that a voucher raises, and a credential change and a cancellation that
/// wait for their security code ("123456" right, "000000" expired, any other wrong).
class Q7XAccountService {
public:
    static constexpr int VOUCHER_MINUTES = 60;

    explicit Q7XAccountService(TestService& service);
    Q7XAccountService(const Q7XAccountService&) = delete;
    Q7XAccountService& operator=(const Q7XAccountService&) = delete;
    ~Q7XAccountService();

    static std::string path(const std::string& below) { return AccountService::path(below); }

    /// The addresses the list holds (0: the user has none).
    void setAddressCount(int count);
    int balance() const;
    /// The bodies of the requests of `method` to `below`.
    std::vector<std::string> bodiesOf(const std::string& method, const std::string& below) const;

    AccountService& account() { return m_account; }
    Q7XService& session() { return m_session; }

private:
    std::string avvsBody() const;

    TestService& m_service;
    Q7XService m_session;
    AccountService m_account;
    mutable std::mutex m_mutex;
    int m_balance = 600;
    /// The agreements by technical id with their status.
    std::vector<std::pair<std::string, std::string>> m_avvs{{"A1", "valid"}};
    bool m_credentialsPending = false;
    bool m_cancellationPending = false;
};
