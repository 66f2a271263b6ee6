#pragma once

#include "services/ai/AIEventData.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class AIDialog;

/// The process-wide client that continues AI dialogs with the AI service. Until it speaks to the
/// service it records the sequences it is asked to start and cancel; the service's events
/// (SEQUENCE_STARTED, REQUEST_FINISHED, ...) are notified by whoever drives it, and `setBusy`
/// says which dialogs have a sequence running. Main thread only.
class AIDialogClient : public RegistryActionObserveable<Q7AIDlgClientEvent, AIEventData> {
public:
    struct Sequence {
        std::weak_ptr<AIDialog> dialog;
        std::wstring prompt;
    };

    /// The single client, created on first use; never destroyed.
    static AIDialogClient* getInstance();

    /// Asks the service to answer `prompt` in `dialog`; recorded.
    void startSequence(const std::shared_ptr<AIDialog>& dialog, const std::wstring& prompt);
    /// Cancels the running sequence of `dialog` (null: none); recorded.
    void cancelSequence(const std::shared_ptr<AIDialog>& dialog);
    /// Whether a sequence of `dialog` runs; false for null.
    bool isDialogBusy(const std::shared_ptr<AIDialog>& dialog) const;
    void setBusy(const std::shared_ptr<AIDialog>& dialog, bool busy);

    const std::vector<Sequence>& getStartedSequences() const { return m_started; }
    const std::vector<std::weak_ptr<AIDialog>>& getCancelledSequences() const
    {
        return m_cancelled;
    }
    /// Forgets the records and the busy dialogs (tests).
    void reset();

protected:
    AIDialogClient();

private:
    std::vector<Sequence> m_started;
    std::vector<std::weak_ptr<AIDialog>> m_cancelled;
    std::set<const AIDialog*> m_busy;
};
