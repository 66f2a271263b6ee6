/*
 * Fetches the list of language models over REST, keeps the last list applied and answers queries
 * from it. A refresh takes one of two ways: `updateLLMs` fetches and applies on the calling
 * thread, while `startFetch` hands the fetch to `m_fetch` and gets back a closure that applies the
 * result and answers waiting lookups. Timer ticks, feature changes, queued requests and
 * `findLLMAsync` misses all go through `startFetch`. Both ways end in `updateLLMsFromList`, which
 * swaps the list and decides whether observers are told.
 */
#include "services/ai/LLMManager.h"

#include "features/FeatureController.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Credentials.h"
#include "services/transport/Hal.h"
#include "services/transport/Q7RestClient.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <Poco/Net/NetException.h>
#include <jansson.h>
#include <wx/event.h>
#include <wx/timer.h>

#include <algorithm>
#include <utility>

namespace {

/// Receives the refresh timer's ticks and the queued refreshes.
class TimerHandler : public wxEvtHandler {};

}  // namespace

LLMManager* LLMManager::getInstance()
{
    static LLMManager* const instance = new LLMManager(nullptr);
    return instance;
}

// The handler is created here and not first in `connectComponents`, because
// `updateLLMsSilentAsync` queues its call on it even when no timer was started.
LLMManager::LLMManager(CredentialsProvider* provider)
    : RegistryActionObserveable<LLMEvent, LLMEventData>(1),
      m_timerHandler(std::make_unique<TimerHandler>()),
      m_credentialsProvider(provider != nullptr ? provider : AppCredentialsProvider::getInstance())
{
    m_timerHandler->Bind(wxEVT_TIMER, &LLMManager::onUpdateTimer, this);
}

LLMManager::~LLMManager()
{
    // The timer holds a raw pointer to the handler, so it has to be gone before the handler is
    // destroyed.
    disconnectComponents();
    if (m_timerHandler) {
        m_timerHandler->Unbind(wxEVT_TIMER, &LLMManager::onUpdateTimer, this);
        m_timerHandler.reset();
    }
}

std::shared_ptr<Q7RestClient> LLMManager::createClient() const
{
    const std::optional<Credentials> credentials = m_credentialsProvider->getUserCredentials();
    if (!credentials) {
        return nullptr;
    }
    const std::string locale =
        mainPrefs != nullptr ? Converter::wxstr2str(mainPrefs->GetPref(PREFID_LANGUAGE)) : "";
    return ClientFactory::createRestClient(AI::getInstance()->getServerConfig(), *credentials,
                                           locale);
}

void LLMManager::updateLLMs()
{
    updateLLMsFromList(fetchLLMs());
}

// Leaves `m_llms` alone and only returns what it parsed, so the worker can run it while the list
// is in use; applying is a separate step.
LLMManager::LLMList LLMManager::fetchLLMs() const
{
    const std::shared_ptr<Q7RestClient> client = createClient();
    if (!client) {
        // Missing credentials are reported as a 401, so callers handle them like a refusal by the
        // server.
        throw Poco::Net::HTTPException(
            "Updating LLMs failed, creating client failed, credentials missing", 401);
    }
    if (!client->isServiceAvailable()) {
        throw Poco::Net::HTTPException(client->getResponseString(),
                                       client->getResponseStatusCode());
    }
    client->resourceGet(hal::rel::root);
    client->resourceGet(hal::rel::llms, {{"sortField", "slot"}, {"status", "ACTIVE"}});
    return parseJsonResponse(client->getResponseString());
}

// Has three outcomes. If the fetch starts, it takes all lookups waiting now. If another one is
// busy, they stay in `m_lookups` and `answerLookups` starts a further refresh for them. If nothing
// can be started, as after `shutdown`, they are answered from the present list.
void LLMManager::startFetch()
{
    // Shared between this call and the closure, because it is filled only once `start` has
    // accepted the job; the closure empties it when it is applied.
    auto answered = std::make_shared<std::vector<Lookup>>();
    const bool started = m_fetch.start([this, answered]() -> BackgroundFetch::Apply {
        const auto answer = [this, answered] { answerLookups(std::move(*answered)); };
        try {
            // `fetchLLMs` runs in the capture, so on the worker and inside the try; the body runs
            // later, when the result is applied.
            return [this, llms = fetchLLMs(), answer] {
                updateLLMsFromList(llms);
                answer();
            };
        } catch (const Poco::Net::HTTPException&) {
            // A failed refresh still answers its lookups, from the list as it was; otherwise their
            // callbacks would never run.
            return answer;
        } catch (const Poco::Net::MessageException&) {
            return answer;
        }
    });
    if (started) {
        *answered = std::exchange(m_lookups, {});
    } else if (!m_fetch.isBusy()) {
        answerLookups(std::exchange(m_lookups, {}));
    }
}

// Works on its own vector, since a callback may call `findLLMAsync` again and append to
// `m_lookups` during the loop.
void LLMManager::answerLookups(std::vector<Lookup> answered)
{
    for (const Lookup& lookup : answered) {
        lookup.found(doFindLLM(lookup.id).value_or(nullptr));
    }
    if (!m_lookups.empty()) {
        startFetch();
    }
}

void LLMManager::findLLMAsync(int id, Found found)
{
    if (const auto llm = doFindLLM(id)) {
        found(*llm);
        return;
    }
    // Queued before `startFetch`, which hands over only what is in `m_lookups` at that moment.
    m_lookups.push_back(Lookup{id, std::move(found)});
    startFetch();
}

void LLMManager::shutdown()
{
    // The timer and the feature slots go first, so they cannot ask for a new refresh once the
    // worker is stopped.
    disconnectComponents();
    m_fetch.stop();
}

bool LLMManager::updateLLMsSilent(bool /*ignored*/)
{
    try {
        updateLLMs();
        return true;
    } catch (const Poco::Net::HTTPException&) {
        return false;
    } catch (const Poco::Net::MessageException&) {
        return false;
    }
}

void LLMManager::updateLLMsSilentAsync()
{
    bool expected = false;
    // Only the caller that turns the flag from false to true queues a call; further requests until
    // it runs are covered by that one.
    if (!m_asyncUpdatePending.compare_exchange_strong(expected, true)) {
        return;
    }
    if (!m_timerHandler) {
        // With no handler there is no queued call to clear the flag, and every later request would
        // be turned away.
        m_asyncUpdatePending = false;
        return;
    }
    m_timerHandler->CallAfter([this] {
        // Cleared before the fetch starts, so a request arriving from now on is queued again.
        m_asyncUpdatePending = false;
        startFetch();
    });
}

void LLMManager::updateLLMsIfNecessary()
{
    if (m_llms.empty()) {
        updateLLMs();
    }
}

LLMManager::LLMList LLMManager::getLLMs(LLMType type,
                                        const std::optional<LLMCategory>& category) const
{
    LLMList result;
    if (type == LLMType::UNKNOWN) {
        return result;
    }
    for (const auto& llm : m_llms) {
        if (llm->getType() == type && (!category || llm->getCategory() == *category)) {
            result.push_back(llm);
        }
    }
    return result;
}

LLMManager::LLMList LLMManager::getLLMs(const std::string& type,
                                        const std::optional<std::string>& category) const
{
    // With neither filter the whole list is returned without a walk. A category that is given does
    // filter, unlike an empty type.
    if (type.empty() && !category) {
        return m_llms;
    }
    LLMList result;
    for (const auto& llm : m_llms) {
        if ((type.empty() || llm->type == type) && (!category || llm->category == category)) {
            result.push_back(llm);
        }
    }
    return result;
}

std::optional<std::shared_ptr<LLM>> LLMManager::doFindLLM(int id) const
{
    for (const auto& llm : m_llms) {
        if (llm->id == id) {
            return llm;
        }
    }
    return std::nullopt;
}

std::optional<std::shared_ptr<LLM>> LLMManager::findLLM(int id)
{
    if (auto found = doFindLLM(id)) {
        return found;
    }
    // The result is ignored on purpose: after a failure the second search simply runs on the old
    // list and misses again.
    updateLLMsSilent();
    return doFindLLM(id);
}

LLMManager::LLMList LLMManager::parseJsonResponse(const std::string& text)
{
    json_error_t error;
    // Takes pointer and size, so the text needs no terminating null.
    json_t* json = json_loadb(text.data(), text.size(), 0, &error);
    if (json == nullptr) {
        throw Poco::Net::MessageException(std::string("Invalid JSON response: ") + error.text, 0);
    }
    LLMList result;
    // `json_object_get` returns borrowed references: only the root is released, and `embedded`,
    // `llms` and `element` are valid no longer than it is.
    const json_t* embedded = json_object_get(json, "_embedded");
    const json_t* llms = json_is_object(embedded) ? json_object_get(embedded, "llms") : nullptr;
    if (json_is_array(llms)) {
        std::size_t index = 0;
        const json_t* element = nullptr;
        try {
            json_array_foreach(llms, index, element)
            {
                if (!json_is_object(element)) {
                    continue;
                }
                std::shared_ptr<LLM> llm(LLM::createFromJson(Converter::json2str(element)));
                if (llm) {
                    result.push_back(std::move(llm));
                }
            }
        } catch (...) {
            json_decref(json);
            throw;
        }
    }
    json_decref(json);
    return result;
}

// Models are compared by value, so freshly parsed objects with equal content are no change. From
// {A, B} to {B, A} nothing is notified, although the new order is kept; from {A, B} to {A, C} B
// has no match and observers are told.
void LLMManager::updateLLMsFromList(const LLMList& llms)
{
    const LLMList old = m_llms;
    // Replaced before the notification, because slots read the list again.
    m_llms = llms;
    bool changed = old.size() != m_llms.size();
    for (auto model = old.begin(); !changed && model != old.end(); ++model) {
        changed =
            std::none_of(m_llms.begin(), m_llms.end(),
                         [&model](const std::shared_ptr<LLM>& other) { return **model == *other; });
    }
    if (changed) {
        notify(LLMEvent::LLMS_CHANGED, LLMEventData{});
    }
}

// May be called repeatedly: the timer is restarted with the new period, while the flag keeps the
// feature slots from being connected twice.
void LLMManager::connectComponents(std::chrono::milliseconds period)
{
    if (!m_timerHandler) {
        m_timerHandler = std::make_unique<TimerHandler>();
        m_timerHandler->Bind(wxEVT_TIMER, &LLMManager::onUpdateTimer, this);
    }
    if (!m_updateTimer) {
        m_updateTimer = std::make_unique<wxTimer>(m_timerHandler.get());
    }
    m_updateTimer->Start(static_cast<int>(period.count()));
    if (!m_featuresConnected) {
        FeatureController* features = FeatureController::getInstance();
        features->connectFeatureAction(FeatureAction::FEATURE_ENABLED, &LLMManager::onFeature,
                                       this);
        features->connectFeatureAction(FeatureAction::FEATURE_DISABLED, &LLMManager::onFeature,
                                       this);
        m_featuresConnected = true;
    }
}

void LLMManager::disconnectComponents()
{
    if (m_updateTimer) {
        m_updateTimer->Stop();
        m_updateTimer.reset();
    }
    if (m_featuresConnected) {
        FeatureController* features = FeatureController::getInstance();
        features->disconnectFeatureAction(FeatureAction::FEATURE_ENABLED, &LLMManager::onFeature,
                                          this);
        features->disconnectFeatureAction(FeatureAction::FEATURE_DISABLED, &LLMManager::onFeature,
                                          this);
        m_featuresConnected = false;
    }
}

void LLMManager::onUpdateTimer(wxTimerEvent& event)
{
    startFetch();
    event.Skip();
}

// Serves both enabling and disabling. Other features are ignored, and so is a change that leaves
// no AI creation feature enabled.
SlotResult LLMManager::onFeature(FeatureActionSlotData /*data*/)
{
    FeatureController* features = FeatureController::getInstance();
    const FeatureId last = features->getLastUsedFeature();
    if ((last == FeatureId::AI_SHORT_IMPULSE_CREATE || last == FeatureId::AI_DIALOG_CREATE) &&
        features->isAnyAICreateFeatureEnabled()) {
        startFetch();
    }
    return SlotResult::NEXT_SLOT;
}

// Lookups still waiting in `m_lookups` are dropped without their callbacks being run. The timer
// and the feature slots stay off until `connectComponents` is called again.
void LLMManager::reset(CredentialsProvider* provider)
{
    disconnectComponents();
    m_fetch.restart();
    m_lookups.clear();
    m_llms.clear();
    m_credentialsProvider = provider != nullptr ? provider : AppCredentialsProvider::getInstance();
}
