#include "services/ai/AIQueryClient.h"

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
