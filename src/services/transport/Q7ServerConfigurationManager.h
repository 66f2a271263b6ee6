#pragma once

#include "services/transport/BackgroundFetch.h"
#include "services/transport/DTOMapper.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class Q7RestClient;
class wxEvtHandler;
class wxTimer;
class wxTimerEvent;
struct FeatureActionSlotData;

/// The AI client settings the service publishes (its "values"): four time-outs in milliseconds
/// and six word limits, with the built-in defaults until the service sent others. A value the
/// service does not name, or names with an unusable type, takes its default.
class Q7ServerConfiguration : public DTOMapper<Q7ServerConfiguration> {
public:
    static constexpr const char* INIT_RESPONSE_TIMEOUT = "aibClientInitResponseTimeout";
    static constexpr const char* STREAM_TIMEOUT = "aibClientStreamTimeout";
    static constexpr const char* THINK_TIMEOUT = "aibClientThinkTimeout";
    static constexpr const char* WS_IDLE_TIMEOUT = "aibClientWsIdleTimeout";
    static constexpr const char* DIALOG_MAX_SOURCE_WORDS = "aibDialogMaxSourceWords";
    static constexpr const char* DIALOG_MAX_THREAD_WORDS = "aibDialogMaxThreadWords";
    static constexpr const char* DIALOG_MAX_USER_PROMPT_WORDS = "aibDialogMaxUserPromptWords";
    static constexpr const char* IMPULSE_MAX_INPUT_WORDS = "aibImpulseMaxInputWords";
    static constexpr const char* IMPULSE_MAX_USER_PROMPT_WORDS = "aibImpulseMaxUserPromptWords";
    static constexpr const char* IMPULSE_MAX_SOURCE_WORDS = "aibImpulseMaxSourceWords";

    Q7ServerConfiguration();

    /// The value of a key; 0 for a key that is not one of the ten.
    long getValue(const std::string& key) const;
    void setValue(const std::string& key, long value);

    int getInitResponseTimeout() const { return static_cast<int>(getValue(INIT_RESPONSE_TIMEOUT)); }
    int getStreamTimeout() const { return static_cast<int>(getValue(STREAM_TIMEOUT)); }
    int getThinkTimeout() const { return static_cast<int>(getValue(THINK_TIMEOUT)); }
    int getWsIdleTimeout() const { return static_cast<int>(getValue(WS_IDLE_TIMEOUT)); }

    /// Reads "values"; nothing changes when the document or its "values" is not an object.
    void deserializeJson(json_t* json) override;
    /// {"values": {...}} with each value as a JSON string of its number.
    std::string serialize() const override;
    std::string toString() const;

    /// The ten values; the links are not compared.
    bool operator==(const Q7ServerConfiguration& other) const { return m_values == other.m_values; }

private:
    std::map<std::string, long> m_values;
};

/// The slot data of the configuration signal (nothing: slots read the configuration again).
struct Q7ServerConfigEventData {};

/// The process-wide holder of the AI client settings in force. It fetches the service's "config"
/// resource with the application's client credentials every five minutes and whenever an AI
/// creation feature changes, and notifies CONFIG_RECEIVED for every valid answer and then
/// CONFIG_CHANGED when the values changed. Read and replaced under a lock from any thread. The
/// timer's and the features' fetches run on a worker ("Q7ServerConfigurationManager::update"),
/// one at a time, and hand the answer to the main thread, where it is applied and notified; the
/// main thread never waits for the service.
class Q7ServerConfigurationManager
    : public RegistryActionObserveable<Q7ServerConfigEvent, Q7ServerConfigEventData> {
public:
    static constexpr std::chrono::milliseconds REFRESH_PERIOD{300000};

    /// The single manager, created on first use with the defaults; never destroyed.
    static Q7ServerConfigurationManager* getInstance();

    /// A copy taken under the lock.
    Q7ServerConfiguration getConfiguration() const;
    /// Shorthand for `getConfiguration().getValue(key)`.
    long getValue(const std::string& key) const;

    /// Fetches, checks and applies the service's settings; throws `Poco::Net::HTTPException` (no
    /// client, service unavailable, failed request) or `Poco::Net::MessageException` (no
    /// "values" object).
    void updateConfiguration();
    /// `updateConfiguration`, false when it threw.
    bool updateConfigurationSilent(bool ignored = false);
    /// The fetch of `updateConfiguration` on the worker, applied later on the main thread; its
    /// failures are dropped as those of `updateConfigurationSilent`. Nothing starts while a fetch
    /// runs; false then and after `shutdown`.
    bool updateConfigurationAsync();
    /// Whether a fetch of `updateConfigurationAsync` runs or waits to be applied.
    bool isUpdating() const { return m_fetch.isBusy(); }
    /// Cuts a running fetch and joins its worker; nothing is fetched afterwards (shut-down).
    void shutdown();
    /// The service's settings (steps 1 to 5 of `updateConfiguration`); throws as it does. Any
    /// thread.
    Q7ServerConfiguration fetchConfiguration() const;
    /// `updateConfiguration` until a configuration was received.
    void updateConfigurationIfNecessary();
    /// A client of the AI service with the client credentials, or null.
    std::shared_ptr<Q7RestClient> createClient() const;
    /// The text parses as JSON and has an object "values".
    static bool hasValidConfigurationPayload(const std::string& text);

    /// Applies a record as a valid answer: CONFIG_RECEIVED, then, when it differs from the one
    /// in force (or is the first to differ from the defaults), stores it and notifies
    /// CONFIG_CHANGED.
    void setConfiguration(const Q7ServerConfiguration& configuration);

    /// Starts the refresh timer and follows the AI creation features (start-up; main thread,
    /// with the event loop running the timer).
    void connectComponents(std::chrono::milliseconds period = REFRESH_PERIOD);
    void disconnectComponents();
    SlotResult onFeature(FeatureActionSlotData data);

    /// Back to the defaults, nothing received, the timer stopped, without notifying (tests).
    void reset();

protected:
    Q7ServerConfigurationManager();
    ~Q7ServerConfigurationManager() override;

private:
    void onUpdateTimer(wxTimerEvent& event);

    mutable std::mutex m_mutex;
    Q7ServerConfiguration m_configuration;
    bool m_configurationReceived = false;
    std::unique_ptr<wxEvtHandler> m_timerHandler;
    std::unique_ptr<wxTimer> m_updateTimer;
    bool m_featuresConnected = false;
    BackgroundFetch m_fetch{"Q7ServerConfigurationManager::update"};
};
