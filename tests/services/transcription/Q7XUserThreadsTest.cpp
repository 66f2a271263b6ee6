/*
 * Races reads of the logged-in user against logins on one Q7XClient. A worker thread logs in ten
 * times while the main thread keeps calling getUser, and each first name read must be either empty
 * or the complete "Ada". The client lives in an inner block, so it is destroyed before the pending
 * events are processed and the StatusManager is reset.
 */
#include "Q7XService.h"
#include "Q7XTestSupport.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Q7RestClient.h"
#include "services/transport/StatusManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The account pages read the user on the main thread while logins on worker threads (reloads,
// uploads, polls) replace it.
TEST(Q7XUserThreadsTest, TheMainThreadReadsTheUserWhileAWorkerLogsIn)
{
    Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
    TestService service;
    Q7XService session(service);
    q7x_test::TestCredentialsProvider provider;
    const Credentials credentials(service.user(), SecretValue::fromUtf8(service.password()));
    provider.setClientCredentials(credentials);
    provider.setUserCredentials(credentials);
    {
        Q7XClient client(&provider);
        client.addServer(service.baseUrl());
        std::atomic<bool> done{false};
        std::atomic<int> logins{0};
        std::thread worker([&] {
            for (int i = 0; i < 10; ++i) {
                if (client.doLogin(true, REQUEST_CONTEXT_POLLING)) {
                    ++logins;
                }
            }
            done = true;
        });
        int reads = 0;
        // The second condition forces at least one read even when the worker finishes before this
        // loop starts.
        while (!done || reads == 0) {
            const UserDto user = client.getUser();
            EXPECT_TRUE(user.firstName.empty() || user.firstName == "Ada");
            ++reads;
        }
        // The worker captures locals by reference, and destroying a thread that is still joinable
        // would terminate the process.
        worker.join();
        EXPECT_EQ(logins, 10);
        EXPECT_EQ(client.getUser().lastName, "Byron");
    }
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    StatusManager::getInstance()->reset();
}

}  // namespace
