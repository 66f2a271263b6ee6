#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/StatusManager.h"

#include <gtest/gtest.h>

#include <boost/signals2/trackable.hpp>

#include <string>
#include <vector>

namespace {

struct StatusRecorder : boost::signals2::trackable {
    std::vector<std::string> changed;
    int configChanges = 0;
    SlotResult onStatus(ServiceStatusEventData data)
    {
        changed.push_back(data.serviceId);
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onConfig(Q7ServerConfigEventData)
    {
        ++configChanges;
        return SlotResult::NEXT_SLOT;
    }
};

class ServiceStatusTest : public testing::Test {
protected:
    void SetUp() override
    {
        StatusManager::getInstance()->reset();
        Q7ServerConfigurationManager::getInstance()->reset();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(ServiceStatusTest, AIServicesStartUnavailableAndUndetermined)
{
    const ServiceStatus dialog = StatusManager::getInstance()->getAIDialogStatus();
    EXPECT_FALSE(dialog.available);
    EXPECT_TRUE(dialog.undetermined);
    EXPECT_FALSE(StatusManager::getInstance()->getAIQueryStatus().available);
}

TEST_F(ServiceStatusTest, StatusChangedIsNotifiedOnlyForRealChanges)
{
    StatusRecorder recorder;
    auto* manager = StatusManager::getInstance();
    manager->connect(Q7ServiceStatusEvent::STATUS_CHANGED, &StatusRecorder::onStatus, &recorder);

    manager->setAIDialogStatus(true, false);
    manager->setAIDialogStatus(true, false);
    manager->setAIQueryStatus(false, false);  // maintenance: determined, unavailable

    EXPECT_EQ(recorder.changed, (std::vector<std::string>{StatusManager::AI_DIALOG_SERVICE,
                                                          StatusManager::AI_QUERY_SERVICE}));
    EXPECT_TRUE(manager->getAIDialogStatus().available);
    EXPECT_FALSE(manager->getAIQueryStatus().undetermined);
    manager->disconnect(Q7ServiceStatusEvent::STATUS_CHANGED, &StatusRecorder::onStatus, &recorder);
}

TEST_F(ServiceStatusTest, ConfigurationKeepsDefaultsUntilTheServerSendsOthers)
{
    auto* manager = Q7ServerConfigurationManager::getInstance();
    EXPECT_EQ(manager->getValue(Q7ServerConfiguration::IMPULSE_MAX_SOURCE_WORDS), 600);
    EXPECT_EQ(manager->getValue(Q7ServerConfiguration::DIALOG_MAX_USER_PROMPT_WORDS), 600);
    EXPECT_EQ(manager->getValue(Q7ServerConfiguration::DIALOG_MAX_THREAD_WORDS), 50000);
    EXPECT_EQ(manager->getValue("unknown"), 0);

    StatusRecorder recorder;
    manager->connect(Q7ServerConfigEvent::CONFIG_CHANGED, &StatusRecorder::onConfig, &recorder);
    Q7ServerConfiguration sent;
    manager->setConfiguration(sent);  // same values: received, not changed
    sent.setValue(Q7ServerConfiguration::IMPULSE_MAX_SOURCE_WORDS, 0);
    manager->setConfiguration(sent);
    EXPECT_EQ(recorder.configChanges, 1);
    EXPECT_EQ(manager->getValue(Q7ServerConfiguration::IMPULSE_MAX_SOURCE_WORDS), 0);
    manager->disconnect(Q7ServerConfigEvent::CONFIG_CHANGED, &StatusRecorder::onConfig, &recorder);
}

}  // namespace
