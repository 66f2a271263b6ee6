#include "services/ai/AIQueryClient.h"

#include "commands/DocumentCommand.h"
#include "data/Document.h"
#include "data/DocumentUtils.h"

AIQueryClient* AIQueryClient::getInstance()
{
    static AIQueryClient* const instance = new AIQueryClient();
    return instance;
}

void AIQueryClient::sendQuery(const std::shared_ptr<Document>& target, const std::wstring& query,
                              bool flag)
{
    m_sent.push_back(Query{target, query, flag});
}

void AIQueryClient::sendQuery(const std::shared_ptr<Document>& target,
                              const Conversation& conversation, LLMType type,
                              std::optional<LLMCategory> category)
{
    m_conversations.push_back(ConversationQuery{target, conversation, type, category});
    if (target && !m_cannedAnswer.empty()) {
        DocumentCommand::createInsertTextCommand(
            target, target->getContentLength(), m_cannedAnswer,
            DocumentUtils::getParagraphSeparators(m_cannedAnswer))
            ->fireAndForget();
    }
}
