#pragma once

#include "services/ai/AIEventData.h"
#include "services/ai/Conversation.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Document;

/// The process-wide client that sends AI impulse queries to the AI service; the answer is
/// written into the target document later. Until the client speaks to the service it records
/// each query it is given (what the callers' tests check); conversation queries get a canned
/// answer written at the end of their target at once, so that what shows the answer can be seen
/// working. Its events (REQUEST_STARTED, ..., ERROR_RESPONSE) are notified by whoever drives
/// it.
///
/// Main thread only.
class AIQueryClient : public RegistryActionObserveable<Q7AIQueryClientEvent, AIEventData> {
public:
    /// One query as it was handed over.
    struct Query {
        std::weak_ptr<Document> target;
        std::wstring text;
        bool flag = false;
    };

    /// The single client, created on first use; never destroyed.
    static AIQueryClient* getInstance();

    /// Starts an AI query for `target` with the prepared `query` text; `flag` is passed on
    /// unchanged to the full request.
    void sendQuery(const std::shared_ptr<Document>& target, const std::wstring& query, bool flag);

    /// One conversation query as it was handed over.
    struct ConversationQuery {
        std::weak_ptr<Document> target;
        Conversation conversation;
        LLMType type = LLMType::IMPULSE_SHORT;
        std::optional<LLMCategory> category;
    };

    /// Sends the conversation for an answer of `type`; the answer goes to the end of `target`
    /// (outside the undo history).
    void sendQuery(const std::shared_ptr<Document>& target, const Conversation& conversation,
                   LLMType type, std::optional<LLMCategory> category);

    const std::vector<Query>& getSentQueries() const { return m_sent; }
    const std::vector<ConversationQuery>& getSentConversations() const { return m_conversations; }
    void clearSentQueries()
    {
        m_sent.clear();
        m_conversations.clear();
    }
    /// The text written as the answer of every conversation query (empty: none is written).
    void setCannedAnswer(std::wstring answer) { m_cannedAnswer = std::move(answer); }
    const std::wstring& getCannedAnswer() const { return m_cannedAnswer; }

protected:
    AIQueryClient() : RegistryActionObserveable(5) {}

private:
    std::vector<Query> m_sent;
    std::vector<ConversationQuery> m_conversations;
    std::wstring m_cannedAnswer = L"An answer of the AI service.";
};
