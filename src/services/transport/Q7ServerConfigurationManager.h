#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <map>
#include <mutex>
#include <string>

/// The AI client settings the server sends (its "values"), with the defaults that hold until it
/// sent others. A value the server never names keeps its default; an unknown key answers 0.
class Q7ServerConfiguration {
public:
    static constexpr const char* IMPULSE_MAX_SOURCE_WORDS = "aibImpulseMaxSourceWords";
    static constexpr const char* DIALOG_MAX_SOURCE_WORDS = "aibDialogMaxSourceWords";
    static constexpr const char* IMPULSE_MAX_USER_PROMPT_WORDS = "aibImpulseMaxUserPromptWords";
    static constexpr const char* DIALOG_MAX_USER_PROMPT_WORDS = "aibDialogMaxUserPromptWords";
    static constexpr const char* DIALOG_MAX_THREAD_WORDS = "aibDialogMaxThreadWords";

    Q7ServerConfiguration();

    long getValue(const std::string& key) const;
    void setValue(const std::string& key, long value) { m_values[key] = value; }

    bool operator==(const Q7ServerConfiguration&) const = default;

private:
    std::map<std::string, long> m_values;
};

/// The slot data of the configuration signal (nothing: slots read the configuration again).
struct Q7ServerConfigEventData {};

/// The process-wide holder of the server's configuration. Read and replaced under a lock from
/// any thread; CONFIG_CHANGED is notified on the replacing thread when the values changed.
class Q7ServerConfigurationManager
    : public RegistryActionObserveable<Q7ServerConfigEvent, Q7ServerConfigEventData> {
public:
    /// The single manager, created on first use with the defaults; never destroyed.
    static Q7ServerConfigurationManager* getInstance();

    /// A copy taken under the lock.
    Q7ServerConfiguration getConfiguration() const;
    /// Shorthand for `getConfiguration().getValue(key)`.
    long getValue(const std::string& key) const;

    /// Stores what the server sent (CONFIG_RECEIVED) and, when it differs, notifies
    /// CONFIG_CHANGED.
    void setConfiguration(const Q7ServerConfiguration& configuration);

    /// Back to the defaults without notifying (tests).
    void reset();

protected:
    Q7ServerConfigurationManager();

private:
    mutable std::mutex m_mutex;
    Q7ServerConfiguration m_configuration;
};
