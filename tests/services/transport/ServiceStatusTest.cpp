#include "services/transport/Q7RestClient.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/StatusManager.h"
#include "services/transport/TranscriptionSession.h"
#include "services/transport/TransportFaultInjector.h"

#include "support/service/TestService.h"

#include <gtest/gtest.h>

#include <boost/signals2/trackable.hpp>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// Records the events, from whichever thread sends them.
struct StatusRecorder : boost::signals2::trackable {
    SlotResult onStatus(ServiceStatusEventData data)
    {
        const std::lock_guard lock(mutex);
        events.push_back(data.status);
        return SlotResult::NEXT_SLOT;
    }
    std::vector<ServiceStatus> taken()
    {
        const std::lock_guard lock(mutex);
        return events;
    }
    std::size_t count()
    {
        const std::lock_guard lock(mutex);
        return events.size();
    }

    std::mutex mutex;
    std::vector<ServiceStatus> events;
};

/// A user session whose clients reach the test service (or none, without a service).
class TestSession : public TranscriptionSession {
public:
    explicit TestSession(TestService* service) : m_service(service) {}
    std::shared_ptr<Q7RestClient> createRawClient() override
    {
        if (m_service == nullptr) {
            return nullptr;
        }
        auto client =
            std::make_shared<Q7RestClient>(m_service->user(), m_service->password(), "2026.2.0");
        client->initSession(m_service->baseUrl());
        client->setMaxRetries(1);
        client->setRetryPause(1ms);
        return client;
    }

private:
    TestService* m_service;
};

bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class ServiceStatusTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Q7RestClient::setExtraCaFile(TestCertificates::get().caFile); }

    void SetUp() override
    {
        manager = StatusManager::getInstance();
        manager->reset();
        // One Retry-After second is 2 ms, the timer ticks every 5 ms.
        manager->setTimingForTests(5ms, 2ms);
        TranscriptionSession::install(std::make_shared<TestSession>(&service));
        manager->connect(Q7ServiceStatusEvent::STATUS_CHANGED, &StatusRecorder::onStatus,
                         &recorder);
    }
    void TearDown() override
    {
        manager->reset();
        manager->disconnect(Q7ServiceStatusEvent::STATUS_CHANGED, &StatusRecorder::onStatus,
                            &recorder);
        TranscriptionSession::install(nullptr);
        auto* injector = TransportFaultInjector::getInstance();
        if (injector->isGlobalMaintenance()) {
            injector->toggleGlobalMaintenance();
        }
    }

    static Q7RestError maintenance() { return Q7RestError(503, "M", "D", "Q7S01"); }

    TestService service;
    StatusRecorder recorder;
    StatusManager* manager = nullptr;
};

TEST_F(ServiceStatusTest, NothingIsKnownAtStart)
{
    for (ServiceId id : {ServiceId::GLOBAL, ServiceId::AI_QUERY, ServiceId::AI_DIALOG}) {
        EXPECT_FALSE(manager->isAvailable(id));
        EXPECT_TRUE(manager->getStatus(id).unknown);
        EXPECT_FALSE(manager->getStatus(id).available);
        EXPECT_FALSE(manager->getStatus(id).error.has_value());
    }
}

TEST_F(ServiceStatusTest, ReportOfTheWholeServiceAndItsComebackWithThreeEvents)
{
    manager->reportAIQueryAvailable();
    manager->reportGlobalUnavailable(maintenance(), std::nullopt);
    // The report, and the AI records made unknown without events of their own.
    ASSERT_EQ(recorder.count(), 2U);
    EXPECT_TRUE(manager->getAIQueryStatus().unknown);
    EXPECT_FALSE(manager->getGlobalStatus().unknown);
    EXPECT_TRUE(service.requests().empty());

    // About 60 Retry-After seconds later the check finds the service back. A record changes
    // before its event is sent, so the wait is for the events too.
    ASSERT_TRUE(waitFor([&] {
        return manager->isAIDialogAvailable() && manager->isAIQueryAvailable() &&
               recorder.count() >= 7U;
    }));
    const auto events = recorder.taken();
    EXPECT_EQ(events[2].service, ServiceId::GLOBAL);
    EXPECT_TRUE(events[2].available);
    for (std::size_t index : {3U, 4U}) {
        EXPECT_NE(events[index].service, ServiceId::GLOBAL);
        EXPECT_FALSE(events[index].available);
        EXPECT_TRUE(events[index].unknown);
    }
    EXPECT_EQ(events[3].service, ServiceId::AI_QUERY);
    EXPECT_EQ(events[4].service, ServiceId::AI_DIALOG);
    EXPECT_TRUE(manager->isGlobalAvailable());
    EXPECT_FALSE(service.requestsFor(std::string(TestService::ROOT) + "/status/aidialog").empty());
}

TEST_F(ServiceStatusTest, InjectedMaintenanceIsReportedWithRetryAfterTen)
{
    TransportFaultInjector::getInstance()->toggleGlobalMaintenance();
    manager->checkGlobalAsync();
    ASSERT_TRUE(waitFor([&] { return recorder.count() >= 1; }));
    const ServiceStatus global = manager->getGlobalStatus();
    EXPECT_FALSE(global.available);
    EXPECT_FALSE(global.unknown);
    EXPECT_EQ(global.retryAfterSeconds, 10);
    ASSERT_TRUE(global.error.has_value());
    EXPECT_TRUE(global.error->hasReason(Q7ErrorReason::Q7S01));
    EXPECT_TRUE(service.requests().empty());

    TransportFaultInjector::getInstance()->toggleGlobalMaintenance();
    ASSERT_TRUE(waitFor([&] { return manager->isGlobalAvailable(); }));
}

TEST_F(ServiceStatusTest, FailedRootOfAnAICheckReportsTheWholeService)
{
    manager->reportGlobalAvailable();
    service.addFault("GET", TestService::ROOT, ScriptedFault::maintenance(3600));
    manager->checkAIDialogAsync();
    ASSERT_TRUE(waitFor([&] { return recorder.count() >= 2; }));
    const ServiceStatus global = manager->getGlobalStatus();
    EXPECT_FALSE(global.available);
    EXPECT_FALSE(global.unknown);
    EXPECT_EQ(global.retryAfterSeconds, 3600);
    EXPECT_TRUE(manager->getAIDialogStatus().unknown);
    EXPECT_EQ(recorder.taken().back().service, ServiceId::GLOBAL);
}

TEST_F(ServiceStatusTest, OtherFailuresLeaveTheStateUnknown)
{
    const struct {
        const char* name;
        ScriptedFault fault;
        std::optional<int> retryAfter;
    } cases[] = {{"500", ScriptedFault::answer(500, "{}"), std::nullopt},
                 {"503 with another reason",
                  ScriptedFault::answer(503, TestService::errorBody("Q7CE01", "", ""),
                                        {{"Retry-After", "7"}}),
                  7}};
    for (const auto& row : cases) {
        service.clearFaults();
        service.addFault("GET", TestService::ROOT, row.fault);
        const std::size_t before = recorder.count();
        testing::internal::CaptureStdout();
        manager->checkGlobalAsync();
        const bool reported = waitFor([&] { return recorder.count() > before; });
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(reported) << row.name;
        const ServiceStatus global = manager->getGlobalStatus();
        EXPECT_FALSE(global.available) << row.name;
        EXPECT_TRUE(global.unknown) << row.name;
        EXPECT_EQ(global.retryAfterSeconds, row.retryAfter) << row.name;
        manager->shutdown();
        manager->reset();
        manager->setTimingForTests(5ms, 1000ms);
    }
}

TEST_F(ServiceStatusTest, WithoutUserCredentialsTheCheckCannotConnect)
{
    TranscriptionSession::install(std::make_shared<TestSession>(nullptr));
    manager->setTimingForTests(5ms, 1000ms);
    manager->checkGlobalAsync();
    ASSERT_TRUE(waitFor([&] { return recorder.count() >= 1; }));
    const ServiceStatus global = manager->getGlobalStatus();
    EXPECT_TRUE(global.unknown);
    ASSERT_TRUE(global.error.has_value());
    EXPECT_TRUE(global.error->hasReason(Q7ErrorReason::Q7CE01));
    EXPECT_EQ(global.retryAfterSeconds, 60);
}

TEST_F(ServiceStatusTest, RetryAfterZeroIsDueAtTheNextTick)
{
    // Real seconds: only the Retry-After of 0 can be due within the test.
    manager->setTimingForTests(5ms, 1000ms);
    manager->reportAIQueryUnavailable(maintenance(), 3600);
    manager->reportGlobalUnavailable(maintenance(), 0);
    ASSERT_TRUE(waitFor([&] { return manager->isGlobalAvailable(); }));
    EXPECT_GE(service.requestsFor(TestService::ROOT).size(), 1U);
}

TEST_F(ServiceStatusTest, AReportOfTheWholeServiceDoesNotCheckTheAIServices)
{
    manager->reportGlobalAvailable();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(recorder.count(), 1U);
    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(manager->getAIQueryStatus().unknown);
    EXPECT_FALSE(manager->isAIQueryAvailable());
}

TEST_F(ServiceStatusTest, AfterShutdownNothingChanges)
{
    manager->shutdown();
    manager->reportGlobalAvailable();
    manager->checkGlobalAsync();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(recorder.count(), 0U);
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(ServiceStatusTest, ListenerRecordsChangeOnlyWhenDifferent)
{
    manager->setAIDialogStatus(true, false);
    manager->setAIDialogStatus(true, false);
    manager->setAIQueryStatus(false, false);
    const auto events = recorder.taken();
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].service, ServiceId::AI_DIALOG);
    EXPECT_EQ(events[1].service, ServiceId::AI_QUERY);
    EXPECT_FALSE(manager->getAIQueryStatus().unknown);
}

TEST(JoinedWorkersTest, OneThreadPerSlot)
{
    JoinedWorkers<2> workers;
    std::mutex gate;
    std::unique_lock hold(gate);
    std::atomic<int> runs{0};
    const auto task = [&] {
        const std::lock_guard wait(gate);
        ++runs;
    };
    EXPECT_TRUE(workers.start(0, task));
    EXPECT_FALSE(workers.start(0, task));
    EXPECT_TRUE(workers.start(1, task));
    EXPECT_THROW(workers.start(2, task), std::out_of_range);
    hold.unlock();
    ASSERT_TRUE(waitFor([&] { return !workers.isBusy(0) && !workers.isBusy(1); }));
    EXPECT_TRUE(workers.start(0, task));
    workers.stopAndJoin();
    EXPECT_EQ(runs.load(), 3);
    EXPECT_FALSE(workers.start(1, task));
}

TEST(ServiceStatusConfigTest, ConfigurationKeepsDefaultsUntilTheServerSendsOthers)
{
    auto* manager = Q7ServerConfigurationManager::getInstance();
    manager->reset();
    EXPECT_EQ(manager->getValue(Q7ServerConfiguration::IMPULSE_MAX_SOURCE_WORDS), 600);
    EXPECT_EQ(manager->getValue(Q7ServerConfiguration::DIALOG_MAX_USER_PROMPT_WORDS), 600);
    EXPECT_EQ(manager->getValue(Q7ServerConfiguration::DIALOG_MAX_THREAD_WORDS), 50000);
    EXPECT_EQ(manager->getValue("unknown"), 0);
}

}  // namespace
