#pragma once

#include "services/ai/AIEventData.h"
#include "services/ai/AIStreamingSupport.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Q7WebSocketClient;

class AIDialog;
class AIDialogSequence;
class AIStreamingClient;
class Document;
class Person;
struct AIDialogActionData;
struct LLM;

/// The process-wide client that continues AI dialogs: one prompt goes to the dialog's models
/// one after another, each answer streams into the dialog document as the model's speaker turn
/// and is marked with its model, and every failure becomes a message in the dialog document.
/// A failure either aborts the sequence (REQUEST_ABORTED) or skips the model; the events are
/// always queued, so listeners never run inside `startSequence`.
///
/// Main thread only. The model list and a new connection are made on a worker first, and the
/// sequence goes on once they are there; the dialog counts as busy meanwhile.
class AIDialogClient : public RegistryActionObserveable<Q7AIDlgClientEvent, AIEventData>,
                       public AIStreamingSupport {
public:
    /// A prompt as it was handed over (what the callers' tests read).
    struct Sequence {
        std::weak_ptr<AIDialog> dialog;
        std::wstring prompt;
    };

    /// The single client, created on first use.
    static AIDialogClient* getInstance();
    /// The single client; null when it was never created.
    static AIDialogClient* getInstanceIfCreated();
    static void resetInstance();

    AIDialogClient();
    explicit AIDialogClient(AIStreamingClient* client);
    ~AIDialogClient() override;

    void connectComponents();
    void disconnectComponents();

    /// Sends `prompt` and the dialog so far to the dialog's models in turn. Call it only while
    /// the dialog is not busy.
    void startSequence(const std::shared_ptr<AIDialog>& dialog, const std::wstring& prompt);
    /// Cancels the running sequence of `dialog`; nothing when it has none.
    void cancelSequence(const std::shared_ptr<AIDialog>& dialog);
    /// `cancelSequence` for every running sequence (the program ends): no further request goes
    /// out, and each dialog ends with its last complete answer.
    void cancelAllSequences();
    /// Whether a sequence of `dialog` runs; false for null.
    bool isDialogBusy(const std::shared_ptr<AIDialog>& dialog) const;

    std::shared_ptr<AIDialogSequence> findSequence(const std::shared_ptr<AIDialog>& dialog) const;
    /// The first sequence whose dialog document has the id of `document`.
    std::shared_ptr<AIDialogSequence> findSequence(const std::shared_ptr<Document>& document) const;

    /// The models that answer in the dialog: the service's first three dialog models; when they
    /// differ from the dialog's stored ones the dialog takes them (saying so unless it had none).
    static std::list<std::shared_ptr<LLM>>
    determineRoundtripLLMs(const std::shared_ptr<AIDialog>& dialog);
    static std::shared_ptr<Person> findOrCreateUserPerson(const std::shared_ptr<AIDialog>& dialog,
                                                          const std::shared_ptr<Document>& text);
    /// The user's turn: the bold speaker mark, the prompt, a paragraph break; nothing for an
    /// empty prompt.
    static void appendUserPromptToDialog(const std::shared_ptr<Document>& text,
                                         const std::wstring& prompt,
                                         const std::shared_ptr<Person>& person);
    /// Deletes from `position` to the end; nothing for -1 or a position at or beyond the end.
    static void cleanupContent(const std::shared_ptr<Document>& text, int position);
    /// Undoes the view's clearing of the prompt when that is the prompt's next undo step.
    static void restoreUserPrompt(const std::shared_ptr<AIDialog>& dialog);
    /// Appends `message` at the end of the text.
    static void showErrorMessage(const std::shared_ptr<Document>& text,
                                 const std::wstring& message);

    /// Queues the event; delivered by the main thread's event loop.
    void notify(Q7AIDlgClientEvent event, const AIEventData& data);

    /// The prompts and cancels asked for since `recordRequests(true)` (the view's tests read
    /// them): nothing is kept otherwise, so that no prompt stays in memory for the run.
    void recordRequests(bool record);
    const std::vector<Sequence>& getStartedSequences() const { return m_started; }
    const std::vector<std::weak_ptr<AIDialog>>& getCancelledSequences() const
    {
        return m_cancelled;
    }
    /// Registers (or forgets) a sequence without models for `dialog`, so that it counts as busy
    /// (tests of the callers).
    void setBusy(const std::shared_ptr<AIDialog>& dialog, bool busy);
    /// Forgets the records and the running sequences (tests).
    void reset();

protected:
    void doRequestCancelled(const std::shared_ptr<Document>& document) override;
    void doOnBeginResponse(const AIEventData& data) override;
    void doOnEndResponse(const AIEventData& data) override;
    void onStreamingError(const AIEventData& data) override;

private:
    /// The sequence's start once the preparation, if any, is done.
    void beginSequence(const std::shared_ptr<AIDialogSequence>& sequence);
    /// Navigates a new connection to the dialog WebSocket, creating the dialog at the service
    /// when it has no id yet (the new id goes to `createdId`); any thread.
    static std::function<void(const std::shared_ptr<Q7WebSocketClient>&)>
    dialogConnection(const std::shared_ptr<AIDialog>& dialog,
                     const std::shared_ptr<std::string>& createdId);
    /// Gives the dialog the id the service created for it (main thread).
    static void adoptCreatedDialogId(const std::shared_ptr<AIDialog>& dialog,
                                     const std::string& createdId);
    void sendRequest(const std::shared_ptr<AIDialogSequence>& sequence, bool mayConfirmTerms);
    void continueOrFinishSequence(const std::shared_ptr<AIDialogSequence>& sequence);
    void prepareLLMResponse(const std::shared_ptr<AIDialogSequence>& sequence);
    void handleSuspendedLLM(const std::shared_ptr<AIDialogSequence>& sequence);
    void handleError(const AIEventData& data);
    void abortSequence(const std::shared_ptr<AIDialogSequence>& sequence,
                       const std::shared_ptr<Document>& text, const AIEventData& data,
                       const std::wstring& message);
    void skipLLM(const std::shared_ptr<AIDialogSequence>& sequence,
                 const std::shared_ptr<Document>& text, const std::wstring& message);
    void createMetaInfo(const std::shared_ptr<Document>& text);
    std::string requestMessage(const AIDialogSequence& sequence) const;
    void onEvent(wxThreadEvent& event);
    SlotResult onBeforeDialogDeleted(AIDialogActionData data);

    std::map<std::shared_ptr<AIDialog>, std::shared_ptr<AIDialogSequence>> m_sequences;
    std::vector<Sequence> m_started;
    std::vector<std::weak_ptr<AIDialog>> m_cancelled;
    bool m_recording = false;
    bool m_connected = false;
};
