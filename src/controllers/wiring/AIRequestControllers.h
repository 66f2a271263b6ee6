#pragma once

#include "data/AIDialog.h"
#include "data/DocumentRegistryObserver.h"
#include "services/ai/AIEventData.h"
#include "utils/EnumNames.h"

#include <mutex>
#include <string>
#include <unordered_set>

/// Tracks which documents have an AI query or an AI dialog sequence in progress, so that the
/// main window can warn before closing while answers still stream in. Ids, not counts: a second
/// request on a document adds nothing. The sets are guarded, so `hasActiveRequests` may be asked
/// from any thread; the slots run on the main thread.
class AIRequestController : public DocumentRegistryObserver {
public:
    static AIRequestController* getInstance();

    void markQueryActive(const AIEventData& data);
    void markQueryInactive(const AIEventData& data);
    void markDialogActive(const AIEventData& data);
    void markDialogInactive(const AIEventData& data);
    bool hasActiveRequests() const;
    /// Cancels every running AI query and dialog sequence as their Cancel buttons do; the
    /// program ends. None counts as active afterwards, also when the cancellations' queued
    /// notices are dropped.
    static void cancelActiveRequests();

    void beforeDeleteDocument(Document* document) override;

private:
    AIRequestController();
    ~AIRequestController() override;
    void connectComponents();

    SlotResult onQueryStarted(AIEventData data);
    SlotResult onQueryFinished(AIEventData data);
    SlotResult onQueryCancelled(AIEventData data);
    SlotResult onQueryError(AIEventData data);
    SlotResult onDialogSequenceStarted(AIEventData data);
    SlotResult onDialogSequenceFinished(AIEventData data);
    SlotResult onDialogSequenceCancelled(AIEventData data);
    SlotResult onDialogSequenceAborted(AIEventData data);
    SlotResult onBeforeAIDialogDeleted(AIDialogActionData data);

    mutable std::mutex m_requestMutex;
    std::unordered_set<int> m_activeQueries;
    std::unordered_set<int> m_activeDialogs;
};

/// Writes the error of an AI query as a readable message into the document being answered.
/// Main thread only.
class AIQueryClientGUIController {
public:
    static AIQueryClientGUIController* getInstance();
    virtual ~AIQueryClientGUIController();

    void connectComponents();
    void disconnectComponents();

    /// The text shown for the error of `data` (its model named where that helps).
    static std::wstring errorText(const AIEventData& data);

private:
    AIQueryClientGUIController();
    SlotResult onError(AIEventData data);
};
