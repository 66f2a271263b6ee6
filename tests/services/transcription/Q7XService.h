#pragma once

#include "support/service/TestService.h"

#include <mutex>
#include <string>
#include <vector>

/// The session resources of the transcription service on a `TestService`: the root with the
/// account-flow links, "myuser" with its terms state, the quota, the language models, the
/// messages with their mark-as-read PUTs, an empty address list, the agreements and their valid
/// text, "users", "userVerification" with its code link and "passwordLoss" with its security-code
/// link. Codes are "123456" (right), "000000" (expired); any other code is wrong.
class Q7XService {
public:
    static constexpr const char* RIGHT_CODE = "123456";
    static constexpr const char* EXPIRED_CODE = "000000";

    explicit Q7XService(TestService& service);
    /// Stops the service: its routes read this object, which goes before the service does.
    ~Q7XService();
    Q7XService(const Q7XService&) = delete;
    Q7XService& operator=(const Q7XService&) = delete;

    /// The service path of a resource below the root ("myuser/quota").
    static std::string path(const std::string& below);

    /// The "messages" list: one element per title, each with its own self link.
    void setMessages(const std::vector<std::string>& titles);
    /// The user's stored locale and terms state as "myuser" answers them.
    void setUser(const std::string& locale, const std::string& agbStatus);
    /// The quota's balance.
    void setBalance(int balance);
    /// "myuser" answers the next GETs with this refusal; the body offers "userVerification".
    /// `offersVerification`: the refusal links the account's verification resource.
    void refuseUser(int status, const std::string& reason, int times = 1,
                    bool offersVerification = true);

    /// The bodies of the mark-as-read PUTs, by path.
    std::vector<std::string> readMarks() const;

    TestService& service() { return m_service; }

private:
    /// The answer of "myuser"; the caller holds the mutex.
    std::string userBody() const;
    void installUser();

    TestService& m_service;
    mutable std::mutex m_mutex;
    std::string m_locale = "en";
    std::string m_agbStatus = "valid";
    int m_balance = 0;
    std::vector<std::string> m_readMarks;
};
