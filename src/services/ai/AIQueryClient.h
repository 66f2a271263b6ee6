#pragma once

#include "services/ai/AIEventData.h"
#include "services/ai/AIStreamingSupport.h"
#include "services/ai/Conversation.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AIStreamingClient;
class Document;
struct LLM;

/// The process-wide client of AI impulses: one question about a document, answered by one
/// language model, streamed into the document after the model's name and marked at its end
/// with AI meta information naming the model. Its events (REQUEST_STARTED, BEGIN_RESPONSE,
/// REQUEST_FINISHED, REQUEST_CANCELLED, ERROR_RESPONSE) are always queued, so listeners never
/// run inside `sendQuery`.
///
/// Main thread only. Where the model list or a connection must be made first, `sendQuery`
/// returns at once (null for the two prompt forms): a worker makes them, and the request goes out
/// from the main thread once they are there, with the same events and errors.
class AIQueryClient : public RegistryActionObserveable<Q7AIQueryClientEvent, AIEventData>,
                      public AIStreamingSupport {
public:
    /// One prompt query as it was handed over (what the callers' tests read).
    struct Query {
        std::weak_ptr<Document> target;
        std::wstring text;
        bool flag = false;
    };
    /// One conversation query as it was handed over.
    struct ConversationQuery {
        std::weak_ptr<Document> target;
        Conversation conversation;
        LLMType type = LLMType::IMPULSE_SHORT;
        std::optional<LLMCategory> category;
    };
    struct QueryState {
        std::shared_ptr<LLM> llm;
        /// Where the answer's text begins (after the model's name); -1 when unknown.
        int responseContentStart = -1;
    };

    /// The single client, created on first use.
    static AIQueryClient* getInstance();
    /// The single client; null when it was never created.
    static AIQueryClient* getInstanceIfCreated();
    static void resetInstance();

    AIQueryClient();
    explicit AIQueryClient(AIStreamingClient* client);
    ~AIQueryClient() override;

    /// A prompt to the first model of type IMPULSE_SHORT (`shortImpulse`) or IMPULSE; the model
    /// the request went to, or null when none went out.
    std::shared_ptr<LLM> sendQuery(const std::shared_ptr<Document>& document,
                                   const std::wstring& prompt, bool shortImpulse,
                                   bool mayConfirmTerms = true);
    /// The conversation to the first model of the type (and category).
    std::shared_ptr<LLM> sendQuery(const std::shared_ptr<Document>& document,
                                   const Conversation& conversation, LLMType type,
                                   std::optional<LLMCategory> category);
    /// The conversation to `llm`.
    std::shared_ptr<LLM> sendQuery(const std::shared_ptr<Document>& document,
                                   const std::shared_ptr<LLM>& llm,
                                   const Conversation& conversation, bool mayConfirmTerms = true);
    /// Ends the document's running query; nothing when it has none.
    void cancelQuery(const std::shared_ptr<Document>& document);
    /// Ends every running query as the program closes: the text that came of each answer
    /// stays, ended by the interruption note (an answer that had come whole is completed), and
    /// is marked with its model; the queries are cancelled.
    void cancelAllQueries();

    /// The wire form of a request: {"llmId": id, "conversation": [...]}, one line.
    static std::string requestMessage(const LLM& llm, const Conversation& conversation);

    /// The prompts and conversations sent since `recordRequests(true)` (tests of the callers):
    /// nothing is kept otherwise, so that no transcript text stays in memory for the run.
    void recordRequests(bool record)
    {
        m_recording = record;
        clearSentQueries();
    }
    const std::vector<Query>& getSentQueries() const { return m_sent; }
    const std::vector<ConversationQuery>& getSentConversations() const { return m_conversations; }
    void clearSentQueries()
    {
        m_sent.clear();
        m_conversations.clear();
    }
    bool hasQuery(const std::shared_ptr<Document>& document) const
    {
        return m_queryStates.count(document) > 0;
    }

    void notify(Q7AIQueryClientEvent event, const AIEventData& data);

protected:
    void doRequestCancelled(const std::shared_ptr<Document>& document) override;
    void doOnBeginResponse(const AIEventData& data) override;
    void doOnEndResponse(const AIEventData& data) override;
    void onStreamingError(const AIEventData& data) override;

private:
    /// The two prompt forms once the preparation, if any, is done.
    std::shared_ptr<LLM> sendPreparedPrompt(const std::shared_ptr<Document>& document,
                                            const std::wstring& prompt, bool shortImpulse,
                                            bool mayConfirmTerms);
    std::shared_ptr<LLM> sendPreparedConversation(const std::shared_ptr<Document>& document,
                                                  const Conversation& conversation, LLMType type,
                                                  std::optional<LLMCategory> category);
    /// Loads the model list when it is empty; false (reported) when that failed.
    bool loadModels(const std::shared_ptr<Document>& document);
    void postError(const std::shared_ptr<Document>& document, std::shared_ptr<Q7Error> error,
                   std::shared_ptr<LLM> llm = nullptr);
    void onEvent(wxThreadEvent& event);
    /// The entry's model; the entry is erased.
    std::shared_ptr<LLM> takeQuery(const std::shared_ptr<Document>& document);
    /// Ends the query as the program closes (`cancelAllQueries`).
    void interruptQuery(const std::shared_ptr<Document>& document);
    /// Marks the answer of the query from its text's start to the end with its model.
    void markAnswer(const std::shared_ptr<Document>& document, const QueryState& state);

    std::map<std::shared_ptr<Document>, QueryState> m_queryStates;
    std::vector<Query> m_sent;
    std::vector<ConversationQuery> m_conversations;
    bool m_recording = false;
};
