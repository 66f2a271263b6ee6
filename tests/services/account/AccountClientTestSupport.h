#pragma once

#include "AccountService.h"
#include "services/account/Q7ClientResult.h"
#include "services/transport/Q7RestClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

/// A REST client on a test service that serves the account resources.
class AccountClientTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Q7RestClient::setExtraCaFile(TestCertificates::get().caFile); }

    void SetUp() override
    {
        client = makeClient();
        testing::internal::CaptureStdout();
    }
    std::shared_ptr<Q7RestClient> makeClient() const
    {
        using namespace std::chrono_literals;
        auto made = std::make_shared<Q7RestClient>(service.user(), service.password(), "2026.2.0");
        made->initSession(service.baseUrl());
        made->setRetryPause(1ms);
        return made;
    }
    /// The client's dumps of refused requests are noise unless the test failed.
    void TearDown() override
    {
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) {
            std::fputs(output.c_str(), stdout);
        }
    }

    /// "METHOD path-below-the-root" of every request sent since the log was cleared.
    std::vector<std::string> sent() const
    {
        std::vector<std::string> lines;
        const std::string root = std::string(TestService::ROOT) + "/";
        for (const LoggedRequest& request : service.requests()) {
            std::string path = request.path;
            path = path.rfind(root, 0) == 0    ? path.substr(root.size())
                   : path == TestService::ROOT ? "/"
                                               : path;
            lines.push_back(request.method + " " + path +
                            (request.query.empty() ? "" : "?" + request.query));
        }
        return lines;
    }
    /// The relation names of the client's current HAL path, joined by " ".
    std::string position() const
    {
        std::string text;
        for (const HalRel& relation : client->getCurrentHalPath().relations()) {
            text += (text.empty() ? "" : " ") + relation.name;
        }
        return text;
    }
    std::string lastBody() const { return service.requests().back().body; }

    TestService service;
    AccountService account{service};
    std::shared_ptr<Q7RestClient> client;
};

/// A guard that stops every request, and one that never does.
inline RequestGuard stopping()
{
    return RequestGuard([] { return true; });
}
inline RequestGuard passing()
{
    return RequestGuard([] { return false; });
}

/// One row of an outcome table: the refusal and the outcome with or without error.
template <class Outcome> struct RefusalCase {
    int status;
    const char* reason;
    Outcome outcome;
    bool carriesError;
};

/// Checks a result against a refusal row: outcome, no value, the error's status and reason.
template <class Result, class Outcome>
void expectRefusal(const Result& result, const RefusalCase<Outcome>& row)
{
    SCOPED_TRACE(testing::Message() << row.status << " " << row.reason);
    EXPECT_EQ(result.outcome, row.outcome);
    EXPECT_FALSE(result.value.has_value());
    ASSERT_EQ(result.error.has_value(), row.carriesError);
    if (row.carriesError) {
        EXPECT_EQ(result.error->getStatusCode(), row.status);
        EXPECT_EQ(result.error->getReasonStr(), row.reason);
    }
}
