#pragma once

#include <memory>
#include <string>
#include <vector>

class Document;

/// The process-wide client that sends AI impulse queries to the AI service; the answer is
/// written into the target document later. Until the client speaks to the service it records
/// each query it is given (what the callers' tests check) and answers nothing.
///
/// Main thread only.
class AIQueryClient {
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

    const std::vector<Query>& getSentQueries() const { return m_sent; }
    void clearSentQueries() { m_sent.clear(); }

protected:
    AIQueryClient() = default;

private:
    std::vector<Query> m_sent;
};
