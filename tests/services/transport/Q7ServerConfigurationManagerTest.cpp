/*
 * Checks how the manager fetches the server settings, fills gaps with defaults and tells its
 * listeners. The manager, the server list, the credentials and the client tuning are shared by the
 * whole process, so the fixture sets them for each test or suite and undoes them afterwards. A
 * direct update fetches and applies in one call. A fetch started by a feature runs on a worker and
 * is applied by the main event loop, so those tests must run that loop before they look at the
 * result.
 */
#include "services/transport/Q7ServerConfigurationManager.h"

#include "features/FeatureController.h"
#include "services/transport/ClientFactory.h"

#include "services/transport/TransportTestSupport.h"
#include "support/service/TestService.h"

#include <Poco/Net/NetException.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/log.h>

#include <boost/signals2/trackable.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

using transporttest::LogCapture;

// Both events go into one list, so a test sees their order as well as their number. The data
// passed with them is ignored.
struct EventRecorder : boost::signals2::trackable {
    SlotResult onReceived(Q7ServerConfigEventData)
    {
        events.emplace_back("received");
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onChanged(Q7ServerConfigEventData)
    {
        events.emplace_back("changed");
        return SlotResult::NEXT_SLOT;
    }
    std::vector<std::string> events;
};

class Q7ServerConfigurationManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
        // The manager gets its clients from the factory, so a test cannot set them up itself. The
        // hook shortens the retries of each client made there, and is taken away again after the
        // suite so that other suites keep the normal values.
        ClientFactory::setClientTuning([](Q7RestClient& client) {
            client.setRetryPause(1ms);
            client.setMaxRetries(1);
        });
    }
    static void TearDownTestSuite() { ClientFactory::setClientTuning(nullptr); }

    void SetUp() override
    {
        // The manager may still hold the settings of an earlier test, and with them "first answer"
        // would mean something else. The server list is rebuilt because each test has its own
        // service, and the recorder is connected last so that it hears nothing of the setup.
        manager->reset();
        AI::getInstance()->getServerConfig().clearServers();
        AI::getInstance()->getServerConfig().addServer(service.baseUrl());
        AppCredentialsProvider::getInstance()->setClientCredentials(
            Credentials(service.user(), SecretValue(wxString::FromUTF8(service.password()))));
        manager->connect(Q7ServerConfigEvent::CONFIG_RECEIVED, &EventRecorder::onReceived,
                         &recorder);
        manager->connect(Q7ServerConfigEvent::CONFIG_CHANGED, &EventRecorder::onChanged, &recorder);
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture and is about to be destroyed, so it is taken off
        // the signals before the reset.
        manager->disconnect(Q7ServerConfigEvent::CONFIG_RECEIVED, &EventRecorder::onReceived,
                            &recorder);
        manager->disconnect(Q7ServerConfigEvent::CONFIG_CHANGED, &EventRecorder::onChanged,
                            &recorder);
        manager->reset();
        AI::getInstance()->getServerConfig().clearServers();
        AppCredentialsProvider::getInstance()->setClientCredentials(Credentials());
    }

    /// Until the fetch started by a timer or feature has been applied.
    bool settle()
    {
        // The result of a fetch is applied by the main loop, so merely sleeping here would wait in
        // vain.
        return transporttest::runEventLoopUntil([this] { return !manager->isUpdating(); });
    }

    // The values are put into the body as raw JSON, which lets a test send null, a list or a
    // number in their place. The self link is "/c" in each body made here.
    void serve(const std::string& values)
    {
        service.setResource(std::string(TestService::ROOT) + "/config",
                            R"({"values": )" + values + R"(, "_links": {"self": {"href": "/c"}}})");
    }

    /// Runs an update with the log captured; the messages it logged.
    std::vector<std::string> update()
    {
        LogCapture log;
        testing::internal::CaptureStdout();
        try {
            manager->updateConfiguration();
        } catch (...) {
            // The capture must end on this way out too. gtest allows one at a time, so the next
            // update of a test that expects an exception would otherwise abort the run.
            testing::internal::GetCapturedStdout();
            throw;
        }
        testing::internal::GetCapturedStdout();
        return log.messages;
    }

    TestService service;
    EventRecorder recorder;
    Q7ServerConfigurationManager* manager = Q7ServerConfigurationManager::getInstance();
};

// Fixes the wire form: numbers are written as strings, the keys keep a set order, and the links
// are left out when there are none. A name that is not known reads as 0.
TEST(Q7ServerConfigurationTest, DefaultsWireFormAndText)
{
    const Q7ServerConfiguration defaults;
    EXPECT_EQ(defaults.getInitResponseTimeout(), 20000);
    EXPECT_EQ(defaults.getStreamTimeout(), 5000);
    EXPECT_EQ(defaults.getThinkTimeout(), 60000);
    EXPECT_EQ(defaults.getWsIdleTimeout(), 300000);
    EXPECT_EQ(defaults.getValue(Q7ServerConfiguration::DIALOG_MAX_THREAD_WORDS), 50000);
    EXPECT_EQ(defaults.getValue("unknown"), 0);
    EXPECT_TRUE(defaults.links.empty());
    EXPECT_EQ(defaults.serialize(),
              R"({"values": {"aibClientInitResponseTimeout": "20000", "aibClientStreamTimeout": )"
              R"("5000", "aibClientThinkTimeout": "60000", "aibClientWsIdleTimeout": "300000", )"
              R"("aibDialogMaxSourceWords": "600", "aibDialogMaxThreadWords": "50000", )"
              R"("aibDialogMaxUserPromptWords": "600", "aibImpulseMaxInputWords": "600", )"
              R"("aibImpulseMaxUserPromptWords": "600", "aibImpulseMaxSourceWords": "600"}})");
    EXPECT_EQ(defaults.toString(),
              "Q7ServerConfiguration[initResponseTimeout=20000, streamTimeout=5000, "
              "thinkTimeout=60000, wsIdleTimeout=300000, dialogMaxSourceWords=600, "
              "dialogMaxThreadWords=50000, dialogMaxUserPromptWords=600, "
              "impulseMaxInputWords=600, impulseMaxUserPromptWords=600, "
              "impulseMaxSourceWords=600]");
}

// An empty object leaves every setting at its default, so there is a received event but no change.
// The first answer is logged all the same.
TEST_F(Q7ServerConfigurationManagerTest, FirstAnswerEqualToTheDefaultsChangesNothing)
{
    serve("{}");
    const auto log = update();
    EXPECT_EQ(recorder.events, std::vector<std::string>{"received"});
    ASSERT_EQ(log.size(), 1U);
    EXPECT_NE(log[0].find("Server configuration received: Q7ServerConfiguration["),
              std::string::npos);
}

TEST_F(Q7ServerConfigurationManagerTest, FirstThenLaterAnswers)
{
    // A value may come as a string or as a plain number. Both differ from their defaults of 60000
    // and 600, so the first answer already counts as a change, yet it is logged once, as received.
    serve(R"({"aibClientThinkTimeout": "90000", "aibDialogMaxSourceWords": 100})");
    auto log = update();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"received", "changed"}));
    ASSERT_EQ(log.size(), 1U);
    EXPECT_NE(log[0].find("Server configuration received:"), std::string::npos);
    EXPECT_EQ(manager->getConfiguration().getThinkTimeout(), 90000);
    EXPECT_EQ(manager->getValue(Q7ServerConfiguration::DIALOG_MAX_SOURCE_WORDS), 100);

    // Equal values with other links: only received, nothing logged.
    recorder.events.clear();
    service.setResource(std::string(TestService::ROOT) + "/config",
                        R"({"values": {"aibClientThinkTimeout": "90000", )"
                        R"("aibDialogMaxSourceWords": 100}, "_links": {"self": {"href": "/x"}}})");
    log = update();
    EXPECT_EQ(recorder.events, std::vector<std::string>{"received"});
    EXPECT_TRUE(log.empty());
    // The links are not part of the comparison. With equal values the manager keeps the
    // configuration it has, and so its old self link, not "/x".
    EXPECT_EQ(manager->getConfiguration().getSelf(), "/c");

    // A key left out goes back to its default: a change.
    recorder.events.clear();
    // An answer is read on top of the defaults and not on top of the previous answer, so the
    // missing key falls from 100 back to 600.
    serve(R"({"aibClientThinkTimeout": "90000"})");
    log = update();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"received", "changed"}));
    ASSERT_EQ(log.size(), 1U);
    EXPECT_NE(log[0].find("Server configuration changed:"), std::string::npos);
    EXPECT_EQ(manager->getValue(Q7ServerConfiguration::DIALOG_MAX_SOURCE_WORDS), 600);
}

TEST_F(Q7ServerConfigurationManagerTest, UnusableValuesTakeTheirDefaults)
{
    // Leading digits are enough, so "45000ms" gives 45000. A text without digits, a fraction, a
    // boolean, and 99999999999, which does not fit into 32 bits, take the default 60000.
    const struct {
        const char* value;
        int think;
    } cases[] = {{R"("90000")", 90000}, {R"("45000ms")", 45000}, {R"("many")", 60000},
                 {"2.5", 60000},        {"true", 60000},         {R"("99999999999")", 60000}};
    for (const auto& row : cases) {
        // Makes each row a first answer, so that 60000 cannot be mistaken for something left over
        // from the row before.
        manager->reset();
        serve(std::string(R"({"aibClientThinkTimeout": )") + row.value + "}");
        update();
        EXPECT_EQ(manager->getConfiguration().getThinkTimeout(), row.think) << row.value;
    }
}

// An answer whose "values" is no object, or that is no JSON at all, is refused as a whole. After
// four such answers no event has been sent and the configuration still equals the defaults.
TEST_F(Q7ServerConfigurationManagerTest, AnswersWithoutValuesAreRefused)
{
    for (const char* values : {"null", "[]", "5"}) {
        serve(values);
        EXPECT_THROW(update(), Poco::Net::MessageException) << values;
    }
    service.setResource(std::string(TestService::ROOT) + "/config", "<html></html>");
    EXPECT_THROW(update(), Poco::Net::MessageException);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(manager->getConfiguration(), Q7ServerConfiguration());
}

// Without a server no client can be made, which the direct update reports as 401 and the silent
// one as false. When the service itself refuses, its own status 503 comes through instead.
TEST_F(Q7ServerConfigurationManagerTest, NoClientOrNoServer)
{
    AI::getInstance()->getServerConfig().clearServers();
    try {
        update();
        FAIL() << "no exception";
    } catch (const Poco::Net::HTTPException& error) {
        EXPECT_EQ(error.code(), 401);
        EXPECT_EQ(error.message(), "Updating configuration failed, creating client failed");
    }
    EXPECT_FALSE(manager->updateConfigurationSilent());

    AI::getInstance()->getServerConfig().addServer(service.baseUrl());
    // The fault is on the root, so the update fails before the settings are asked for.
    service.addFault("GET", TestService::ROOT, ScriptedFault::answer(503, "{}"));
    try {
        update();
        FAIL() << "no exception";
    } catch (const Poco::Net::HTTPException& error) {
        EXPECT_EQ(error.code(), 503);
    }
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(Q7ServerConfigurationManagerTest, SetConfigurationNotifiesAChange)
{
    // The first call differs from the defaults and gives both events. The second passes equal
    // values and gives received alone, just as a fetched answer would.
    Q7ServerConfiguration narrow;
    narrow.setValue(Q7ServerConfiguration::DIALOG_MAX_SOURCE_WORDS, 2);
    LogCapture log;
    manager->setConfiguration(narrow);
    manager->setConfiguration(narrow);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"received", "changed", "received"}));
}

}  // namespace

namespace {

TEST_F(Q7ServerConfigurationManagerTest, AICreationFeaturesFetchTheSettings)
{
    serve(R"({"aibDialogMaxSourceWords": 123})");
    // The interval of an hour keeps the timer out of the test, so the fetches counted below come
    // from the features.
    manager->connectComponents(std::chrono::hours(1));
    FeatureController* features = FeatureController::getInstance();
    const std::string config = std::string(TestService::ROOT) + "/config";
    // Counts the requests for the settings alone, since a client asks for other resources, such as
    // the root, as well.
    const auto fetches = [&] { return service.requestsFor(config).size(); };
    // The last column is a running total. Turning on either AI feature fetches, 1 and then 2.
    // Turning one off while the other stays on fetches again, 3. Turning off the last one, or
    // switching a feature of another kind, leaves the total as it was.
    const struct {
        const char* name;
        FeatureId feature;
        bool enable;
        std::size_t fetches;
    } steps[] = {{"another feature", FeatureId::FOOT_SWITCH, true, 0},
                 {"AI dialogs on", FeatureId::AI_DIALOG_CREATE, true, 1},
                 {"AI impulses on", FeatureId::AI_SHORT_IMPULSE_CREATE, true, 2},
                 {"AI dialogs off, impulses still on", FeatureId::AI_DIALOG_CREATE, false, 3},
                 {"the last AI creation off", FeatureId::AI_SHORT_IMPULSE_CREATE, false, 3},
                 {"another feature off", FeatureId::FOOT_SWITCH, false, 3}};
    LogCapture log;
    testing::internal::CaptureStdout();
    for (const auto& step : steps) {
        if (step.enable) {
            features->enableFeature(step.feature);
        } else {
            features->disableFeature(step.feature);
        }
        // The fetch must be finished before the next step, because a switch made while one is
        // running starts none and the totals would fall behind.
        ASSERT_TRUE(settle());
        EXPECT_EQ(fetches(), step.fetches) << step.name;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(manager->getValue(Q7ServerConfiguration::DIALOG_MAX_SOURCE_WORDS), 123);
    manager->disconnectComponents();
}

TEST_F(Q7ServerConfigurationManagerTest, FetchesRunOnAWorkerAndApplyOnTheMainThread)
{
    serve(R"({"aibDialogMaxSourceWords": 321})");
    // A service that takes a second to answer: the switch returns long before.
    service.addFault("GET", std::string(TestService::ROOT) + "/config",
                     ScriptedFault::delayed(1s).once());
    manager->connectComponents(std::chrono::hours(1));
    LogCapture log;
    testing::internal::CaptureStdout();
    const auto started = std::chrono::steady_clock::now();
    FeatureController::getInstance()->enableFeature(FeatureId::AI_DIALOG_CREATE);
    // The bound is half of the service's delay of 1 s, so a switch that waited for the answer
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
    EXPECT_TRUE(manager->isUpdating());
    // A second switch while the first fetch runs starts none.
    FeatureController::getInstance()->enableFeature(FeatureId::AI_SHORT_IMPULSE_CREATE);
    EXPECT_TRUE(recorder.events.empty()) << "nothing is applied before the main loop runs";
    ASSERT_TRUE(settle());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"received", "changed"}));
    EXPECT_EQ(manager->getValue(Q7ServerConfiguration::DIALOG_MAX_SOURCE_WORDS), 321);
    // The second switch was dropped and not put off: after the loop has run there is still one
    // request.
    EXPECT_EQ(service.requestsFor(std::string(TestService::ROOT) + "/config").size(), 1U);

    // A quit cuts a fetch that waits for a silent service, and nothing starts afterwards.
    service.addFault("GET", std::string(TestService::ROOT) + "/config", ScriptedFault::stall());
    testing::internal::CaptureStdout();
    ASSERT_TRUE(manager->updateConfigurationAsync());
    // Waits for the second request in the log, the first being the one from above. The shutdown
    // then meets a fetch that is waiting for its answer and not one that has yet to start.
    ASSERT_TRUE(transporttest::runEventLoopUntil([&] {
        return service.requestsFor(std::string(TestService::ROOT) + "/config").size() == 2;
    }));
    const auto stopping = std::chrono::steady_clock::now();
    manager->shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 2s);
    EXPECT_FALSE(manager->updateConfigurationAsync());
    testing::internal::GetCapturedStdout();
    // The features belong to the whole process, so they are turned off for the tests that follow.
    // This comes after the shutdown, when switching them starts no fetch.
    FeatureController::getInstance()->disableFeature(FeatureId::AI_DIALOG_CREATE);
    FeatureController::getInstance()->disableFeature(FeatureId::AI_SHORT_IMPULSE_CREATE);
}

}  // namespace
