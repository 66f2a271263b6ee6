#pragma once

#include "data/LLM.h"
#include "services/transport/BackgroundFetch.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CredentialsProvider;
class Q7RestClient;
class wxEvtHandler;
class wxTimer;
class wxTimerEvent;
struct FeatureActionSlotData;

/// The slot data of LLMS_CHANGED (nothing: slots read the list again).
struct LLMEventData {};

/// The process-wide list of the language models the AI service offers now, in the service's
/// order (by slot, active models only), fetched with the signed-in user's credentials. It is
/// refreshed every five minutes, when an AI creation feature changes, on demand, and when a
/// model id that is not in the list turns up; LLMS_CHANGED is notified when a fetch changed any
/// model (a mere reordering is no change). Main thread, except `updateLLMsSilentAsync`. The
/// timer's, the features' and the asynchronous refreshes fetch on a worker
/// ("LLMManager::update"), one at a time, and apply the list on the main thread, which never waits
/// for the service then; so does `findLLMAsync` for a model id not in the list. `updateLLMs` and
/// `findLLM` fetch on their caller's thread (never the main thread's).
class LLMManager : public RegistryActionObserveable<LLMEvent, LLMEventData> {
public:
    using LLMList = std::list<std::shared_ptr<LLM>>;
    static constexpr std::chrono::milliseconds REFRESH_PERIOD{300000};

    /// The single manager, created on first use with the application's credentials.
    static LLMManager* getInstance();

    /// Null: the application's credentials provider.
    explicit LLMManager(CredentialsProvider* provider);
    ~LLMManager() override;

    /// Fetches and applies the list; throws `Poco::Net::HTTPException` (no user signed in: code
    /// 401; service unavailable; failed request) or `Poco::Net::MessageException` (no JSON).
    void updateLLMs();
    /// `updateLLMs`; false when it threw one of the two network exceptions.
    bool updateLLMsSilent(bool ignored = false);
    /// Starts one refresh on the worker unless one is running or waits to be applied; any
    /// thread (from a worker it is handed to the main thread first).
    void updateLLMsSilentAsync();
    /// Cuts a running refresh and joins its worker; nothing is fetched afterwards (shut-down).
    void shutdown();
    /// The models the service offers now (steps 1 to 4 of `updateLLMs`); throws as it does. Any
    /// thread.
    LLMList fetchLLMs() const;
    /// `updateLLMs` while the list is empty.
    void updateLLMsIfNecessary();

    const LLMList& getLLMs() const { return m_llms; }
    void setLLMs(const LLMList& llms) { m_llms = llms; }
    /// The models of the type (and category); none for UNKNOWN.
    LLMList getLLMs(LLMType type, const std::optional<LLMCategory>& category) const;
    /// The same on the raw texts; an empty type matches every model.
    LLMList getLLMs(const std::string& type, const std::optional<std::string>& category) const;
    std::optional<std::shared_ptr<LLM>> doFindLLM(int id) const;
    /// `doFindLLM`, refreshing the list once on a miss.
    std::optional<std::shared_ptr<LLM>> findLLM(int id);
    /// Receives the model of an id, or null: the model of the list (or null without one).
    using Found = std::function<void(const std::shared_ptr<LLM>&)>;
    /// `findLLM` for the main thread: `found` runs at once when the list has the model, and
    /// otherwise on the main thread once a refresh on the worker that started after this call
    /// has been applied or has failed. Lookups waiting at the same time share one refresh; after
    /// `shutdown` a miss is answered at once from the list.
    void findLLMAsync(int id, Found found);

    /// The models of an answer's "_embedded"."llms" array (empty without one); throws
    /// `Poco::Net::MessageException` for a text that is not JSON.
    static LLMList parseJsonResponse(const std::string& text);
    /// Replaces the list; LLMS_CHANGED unless every old model has an equal one in the new list
    /// of the same length.
    void updateLLMsFromList(const LLMList& llms);
    /// A client of the AI service with the user's credentials; null without them.
    std::shared_ptr<Q7RestClient> createClient() const;

    /// Starts the refresh timer and follows the AI creation features (start-up; the period is
    /// injectable for tests).
    void connectComponents(std::chrono::milliseconds period = REFRESH_PERIOD);
    void disconnectComponents();
    SlotResult onFeature(FeatureActionSlotData data);
    /// Whether an asynchronous refresh is queued, running or waits to be applied.
    bool isAsyncUpdatePending() const { return m_asyncUpdatePending.load() || m_fetch.isBusy(); }

    /// An empty list, the timer stopped, the given provider (null: the application's), without
    /// notifying (tests).
    void reset(CredentialsProvider* provider = nullptr);

private:
    void onUpdateTimer(wxTimerEvent& event);
    struct Lookup {
        int id;
        Found found;
    };

    /// The worker's refresh (main thread); it answers the lookups waiting when it starts.
    void startFetch();
    /// Answers the lookups from the list, then has a refresh started for those that came while
    /// it ran.
    void answerLookups(std::vector<Lookup> answered);

    LLMList m_llms;
    std::unique_ptr<wxEvtHandler> m_timerHandler;
    std::unique_ptr<wxTimer> m_updateTimer;
    CredentialsProvider* m_credentialsProvider;
    std::atomic<bool> m_asyncUpdatePending{false};
    bool m_featuresConnected = false;
    BackgroundFetch m_fetch{"LLMManager::update"};
    /// Lookups of unknown ids that wait for a refresh to start.
    std::vector<Lookup> m_lookups;
};
