/*
 * Keeps the limits and time-outs that the server sets for the AI features, starting from built-in
 * defaults. A refresh asks the service over REST, checks that the answer has a "values" object,
 * parses it into a fresh configuration and hands that to `setConfiguration`, which stores it and
 * notifies observers. Refreshes run either in the calling thread or through `m_fetch`, started by
 * a repeating timer or by a feature event. One mutex guards the stored configuration and the flag
 * that tells whether the server has answered yet; it is not held during network calls or
 * notifications.
 */
#include "services/transport/Q7ServerConfigurationManager.h"

#include "features/FeatureController.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7RestClient.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <Poco/Net/NetException.h>
#include <jansson.h>
#include <wx/event.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <array>
#include <utility>

namespace {

// One setting: its key in the JSON, its readable name for `toString`, and the value used until the
// server sends another. Defaults, parsing and both text forms loop over the table of these, so a
// new row reaches them all, but the array's size must grow with it.
struct Field {
    const char* key;
    const char* name;
    long fallback;
};

// In the order of the wire form and of `toString`.
constexpr std::array<Field, 10> FIELDS = {{
    {Q7ServerConfiguration::INIT_RESPONSE_TIMEOUT, "initResponseTimeout", 20000},
    {Q7ServerConfiguration::STREAM_TIMEOUT, "streamTimeout", 5000},
    {Q7ServerConfiguration::THINK_TIMEOUT, "thinkTimeout", 60000},
    {Q7ServerConfiguration::WS_IDLE_TIMEOUT, "wsIdleTimeout", 300000},
    {Q7ServerConfiguration::DIALOG_MAX_SOURCE_WORDS, "dialogMaxSourceWords", 600},
    {Q7ServerConfiguration::DIALOG_MAX_THREAD_WORDS, "dialogMaxThreadWords", 50000},
    {Q7ServerConfiguration::DIALOG_MAX_USER_PROMPT_WORDS, "dialogMaxUserPromptWords", 600},
    {Q7ServerConfiguration::IMPULSE_MAX_INPUT_WORDS, "impulseMaxInputWords", 600},
    {Q7ServerConfiguration::IMPULSE_MAX_USER_PROMPT_WORDS, "impulseMaxUserPromptWords", 600},
    {Q7ServerConfiguration::IMPULSE_MAX_SOURCE_WORDS, "impulseMaxSourceWords", 600},
}};

/// Sends the refresh timer's ticks to the manager.
class TimerHandler : public wxEvtHandler {};

}  // namespace

Q7ServerConfiguration::Q7ServerConfiguration()
{
    for (const Field& field : FIELDS) {
        m_values[field.key] = field.fallback;
    }
}

// An unknown key gives 0 instead of an error, so a caller cannot tell it from a stored 0.
long Q7ServerConfiguration::getValue(const std::string& key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? 0 : found->second;
}

void Q7ServerConfiguration::setValue(const std::string& key, long value)
{
    m_values[key] = value;
}

// Without a "values" object nothing changes. Otherwise each known key is read with the current
// value as its fallback, so a partial answer keeps the other settings; keys outside the table are
// ignored.
void Q7ServerConfiguration::deserializeJson(json_t* json)
{
    const json_t* values = json_is_object(json) ? json_object_get(json, "values") : nullptr;
    if (!json_is_object(values)) {
        return;
    }
    for (const Field& field : FIELDS) {
        m_values[field.key] = readInt(values, field.key, static_cast<int>(m_values[field.key]));
    }
}

std::string Q7ServerConfiguration::serialize() const
{
    json_t* values = json_object();
    for (const Field& field : FIELDS) {
        // Numbers are written as JSON strings, so 20000 becomes "20000".
        json_object_set_new(values, field.key,
                            json_string(std::to_string(getValue(field.key)).c_str()));
    }
    json_t* json = json_object();
    // The root takes over the reference to `values`, so the single `json_decref` below frees both.
    json_object_set_new(json, "values", values);
    std::string text = Converter::json2str(json);
    json_decref(json);
    return text;
}

std::string Q7ServerConfiguration::toString() const
{
    std::string text = "Q7ServerConfiguration[";
    for (std::size_t index = 0; index < FIELDS.size(); ++index) {
        text += (index > 0 ? ", " : "") + std::string(FIELDS[index].name) + "=" +
                std::to_string(getValue(FIELDS[index].key));
    }
    return text + "]";
}

Q7ServerConfigurationManager* Q7ServerConfigurationManager::getInstance()
{
    // Allocated once and not deleted here, so the destructor does not run at program exit;
    // `shutdown` does the disconnecting instead.
    static Q7ServerConfigurationManager* const instance = new Q7ServerConfigurationManager();
    return instance;
}

Q7ServerConfigurationManager::Q7ServerConfigurationManager()
    : RegistryActionObserveable<Q7ServerConfigEvent, Q7ServerConfigEventData>(2)
{
}

Q7ServerConfigurationManager::~Q7ServerConfigurationManager()
{
    disconnectComponents();
}

Q7ServerConfiguration Q7ServerConfigurationManager::getConfiguration() const
{
    // The copy is made under the lock, so the caller gets one consistent set of values even if a
    // refresh stores new ones meanwhile.
    const std::lock_guard lock(m_mutex);
    return m_configuration;
}

long Q7ServerConfigurationManager::getValue(const std::string& key) const
{
    const std::lock_guard lock(m_mutex);
    return m_configuration.getValue(key);
}

std::shared_ptr<Q7RestClient> Q7ServerConfigurationManager::createClient() const
{
    const Credentials credentials = AppCredentialsProvider::getInstance()->getClientCredentials();
    const std::string locale =
        mainPrefs != nullptr ? Converter::wxstr2str(mainPrefs->GetPref(PREFID_LANGUAGE)) : "";
    return ClientFactory::createRestClient(AI::getInstance()->getServerConfig(), credentials,
                                           locale);
}

bool Q7ServerConfigurationManager::hasValidConfigurationPayload(const std::string& text)
{
    json_error_t error;
    // Takes the length, so the text needs no terminator. Unparsable text gives null, which both
    // `json_is_object` and `json_decref` accept.
    json_t* json = json_loadb(text.data(), text.size(), 0, &error);
    const bool valid = json_is_object(json) && json_is_object(json_object_get(json, "values"));
    json_decref(json);
    return valid;
}

// Blocks for the whole request. If the fetch throws, `setConfiguration` is not reached and the
// stored values stay.
void Q7ServerConfigurationManager::updateConfiguration()
{
    setConfiguration(fetchConfiguration());
}

Q7ServerConfiguration Q7ServerConfigurationManager::fetchConfiguration() const
{
    const std::shared_ptr<Q7RestClient> client = createClient();
    if (!client) {
        throw Poco::Net::HTTPException("Updating configuration failed, creating client failed",
                                       401);
    }
    if (!client->isServiceAvailable()) {
        throw Poco::Net::HTTPException(client->getResponseString(),
                                       client->getResponseStatusCode());
    }
    client->resourceGet(hal::path::config());
    // This check is needed because `deserializeJson` silently keeps its values when "values" is
    // absent; defaults would then pass for a server answer.
    if (!hasValidConfigurationPayload(client->getResponseString())) {
        throw Poco::Net::MessageException("Updating configuration failed, missing values payload",
                                          0);
    }
    return Q7ServerConfiguration::createFromDTO(client);
}

bool Q7ServerConfigurationManager::updateConfigurationAsync()
{
    return m_fetch.start([this]() -> BackgroundFetch::Apply {
        try {
            // The capture is evaluated here, so the request happens before the closure is
            // returned; running the closure only stores the result and notifies. A failed fetch
            // returns an empty `Apply` instead.
            return
                [this, configuration = fetchConfiguration()] { setConfiguration(configuration); };
        } catch (const Poco::Exception&) {
            return {};
        } catch (const std::exception&) {
            return {};
        }
    });
}

void Q7ServerConfigurationManager::shutdown()
{
    // Timer and feature slots go first, so that neither can start another fetch once `m_fetch` is
    // stopped.
    disconnectComponents();
    m_fetch.stop();
}

void Q7ServerConfigurationManager::setConfiguration(const Q7ServerConfiguration& configuration)
{
    // Sent for every configuration handed in, changed or not, and before it is stored: observers
    // reading the manager now still see the old values.
    notify(Q7ServerConfigEvent::CONFIG_RECEIVED, Q7ServerConfigEventData{});
    {
        const std::lock_guard lock(m_mutex);
        const bool equal = configuration == m_configuration;
        if (m_configurationReceived) {
            if (equal) {
                return;
            }
            wxLogMessage("Server configuration changed: %s", configuration.toString());
        } else {
            wxLogMessage("Server configuration received: %s", configuration.toString());
            // A first answer equal to the defaults only sets the flag. If a later one brings
            // thinkTimeout 30000 instead of 60000, it is stored and CONFIG_CHANGED follows.
            if (equal) {
                m_configurationReceived = true;
                return;
            }
        }
        m_configuration = configuration;
        m_configurationReceived = true;
    }
    // Sent after the lock is released, so an observer can call `getValue`, which takes the same
    // mutex.
    notify(Q7ServerConfigEvent::CONFIG_CHANGED, Q7ServerConfigEventData{});
}

// True means that the fetch succeeded, not that a value changed.
bool Q7ServerConfigurationManager::updateConfigurationSilent(bool /*ignored*/)
{
    try {
        updateConfiguration();
        return true;
    } catch (const Poco::Exception&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

void Q7ServerConfigurationManager::updateConfigurationIfNecessary()
{
    bool received = false;
    {
        const std::lock_guard lock(m_mutex);
        received = m_configurationReceived;
    }
    // The lock is already released here, because `setConfiguration` takes it again. Exceptions of
    // the fetch reach the caller.
    if (!received) {
        updateConfiguration();
    }
}

void Q7ServerConfigurationManager::connectComponents(std::chrono::milliseconds period)
{
    if (!m_timerHandler) {
        m_timerHandler = std::make_unique<TimerHandler>();
        m_timerHandler->Bind(wxEVT_TIMER, &Q7ServerConfigurationManager::onUpdateTimer, this);
        m_updateTimer = std::make_unique<wxTimer>(m_timerHandler.get());
    }
    // Calling again restarts the timer with the new period, while the handler and the feature
    // slots are connected only once.
    m_updateTimer->Start(static_cast<int>(period.count()));
    if (!m_featuresConnected) {
        FeatureController* features = FeatureController::getInstance();
        features->connectFeatureAction(FeatureAction::FEATURE_ENABLED,
                                       &Q7ServerConfigurationManager::onFeature, this);
        features->connectFeatureAction(FeatureAction::FEATURE_DISABLED,
                                       &Q7ServerConfigurationManager::onFeature, this);
        m_featuresConnected = true;
    }
}

void Q7ServerConfigurationManager::disconnectComponents()
{
    // The timer goes before its handler, since it holds a plain pointer to it. Each part is
    // checked first, so repeated calls do no harm.
    if (m_updateTimer) {
        m_updateTimer->Stop();
        m_updateTimer.reset();
    }
    if (m_timerHandler) {
        m_timerHandler->Unbind(wxEVT_TIMER, &Q7ServerConfigurationManager::onUpdateTimer, this);
        m_timerHandler.reset();
    }
    if (m_featuresConnected) {
        FeatureController* features = FeatureController::getInstance();
        features->disconnectFeatureAction(FeatureAction::FEATURE_ENABLED,
                                          &Q7ServerConfigurationManager::onFeature, this);
        features->disconnectFeatureAction(FeatureAction::FEATURE_DISABLED,
                                          &Q7ServerConfigurationManager::onFeature, this);
        m_featuresConnected = false;
    }
}

void Q7ServerConfigurationManager::onUpdateTimer(wxTimerEvent& event)
{
    updateConfigurationAsync();
    event.Skip();
}

SlotResult Q7ServerConfigurationManager::onFeature(FeatureActionSlotData /*data*/)
{
    FeatureController* features = FeatureController::getInstance();
    const FeatureId last = features->getLastUsedFeature();
    // The slot serves both enabling and disabling, so it refreshes only if the last used feature
    // is one of these two and some AI create feature is still enabled.
    if ((last == FeatureId::AI_SHORT_IMPULSE_CREATE || last == FeatureId::AI_DIALOG_CREATE) &&
        features->isAnyAICreateFeatureEnabled()) {
        updateConfigurationAsync();
    }
    return SlotResult::NEXT_SLOT;
}

// Returns to the defaults without notifying observers. With the flag cleared,
// `updateConfigurationIfNecessary` fetches again; periodic refreshes need a new
// `connectComponents`.
void Q7ServerConfigurationManager::reset()
{
    disconnectComponents();
    m_fetch.restart();
    const std::lock_guard lock(m_mutex);
    m_configuration = Q7ServerConfiguration();
    m_configurationReceived = false;
}
