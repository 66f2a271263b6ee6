#include "services/transport/Q7ServerConfigurationManager.h"

namespace {
constexpr long DEFAULT_PROMPT_AND_SOURCE_WORDS = 600;
constexpr long DEFAULT_DIALOG_THREAD_WORDS = 50000;
}  // namespace

Q7ServerConfiguration::Q7ServerConfiguration()
    : m_values{{IMPULSE_MAX_SOURCE_WORDS, DEFAULT_PROMPT_AND_SOURCE_WORDS},
               {DIALOG_MAX_SOURCE_WORDS, DEFAULT_PROMPT_AND_SOURCE_WORDS},
               {IMPULSE_MAX_USER_PROMPT_WORDS, DEFAULT_PROMPT_AND_SOURCE_WORDS},
               {DIALOG_MAX_USER_PROMPT_WORDS, DEFAULT_PROMPT_AND_SOURCE_WORDS},
               {DIALOG_MAX_THREAD_WORDS, DEFAULT_DIALOG_THREAD_WORDS}}
{
}

long Q7ServerConfiguration::getValue(const std::string& key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? 0 : found->second;
}

Q7ServerConfigurationManager* Q7ServerConfigurationManager::getInstance()
{
    static Q7ServerConfigurationManager* const instance = new Q7ServerConfigurationManager();
    return instance;
}

Q7ServerConfigurationManager::Q7ServerConfigurationManager()
    : RegistryActionObserveable<Q7ServerConfigEvent, Q7ServerConfigEventData>(2)
{
}

Q7ServerConfiguration Q7ServerConfigurationManager::getConfiguration() const
{
    const std::lock_guard lock(m_mutex);
    return m_configuration;
}

long Q7ServerConfigurationManager::getValue(const std::string& key) const
{
    const std::lock_guard lock(m_mutex);
    return m_configuration.getValue(key);
}

void Q7ServerConfigurationManager::setConfiguration(const Q7ServerConfiguration& configuration)
{
    bool changed = false;
    {
        const std::lock_guard lock(m_mutex);
        changed = !(m_configuration == configuration);
        m_configuration = configuration;
    }
    notify(Q7ServerConfigEvent::CONFIG_RECEIVED, Q7ServerConfigEventData{});
    if (changed) {
        notify(Q7ServerConfigEvent::CONFIG_CHANGED, Q7ServerConfigEventData{});
    }
}

void Q7ServerConfigurationManager::reset()
{
    const std::lock_guard lock(m_mutex);
    m_configuration = Q7ServerConfiguration();
}
