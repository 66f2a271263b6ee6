#pragma once

#include "services/ai/DefaultStreamMessageHandler.h"

#include <map>
#include <memory>
#include <string>

class AIDialogSequence;

/// Writes each answer into an AI dialog document as a speaker turn of the model: a person named
/// after the model, introduced by its speaker mark (emphasised and bold), the answer after it
/// and a paragraph break at its end. It reports the turn's positions to the dialog's current
/// sequence.
class AIDialogStreamMessageHandler : public DefaultStreamMessageHandler {
public:
    /// Records the sequence whose answer streams into the document (replacing an earlier one).
    void addDialogSequence(const std::shared_ptr<Document>& document,
                           std::shared_ptr<AIDialogSequence> sequence);
    void removeDialogSequence(const std::shared_ptr<Document>& document);

    /// The model's name; "Unknown" for none.
    static std::wstring resolveLLMName(const std::shared_ptr<LLM>& llm);
    /// The name of the model the message names; "Unknown" (logged when the id is not in the
    /// model list) otherwise.
    static std::wstring resolveLLMName(const AIMessageParser::StreamControlMessage& message);
    /// Appends a paragraph break unless the content is empty or ends with one.
    static void ensureContributionStartsOnNewParagraph(const std::shared_ptr<Document>& document);
    /// Writes the speaker mark of the model's person (made when the text has none of that name)
    /// at the end of a text; nothing for another document.
    static void ensureLLMPersonAndPrefix(const std::shared_ptr<Document>& document,
                                         const std::wstring& name);

    void prepareResponse(const std::shared_ptr<Document>& document,
                         const std::shared_ptr<LLM>& llm) override;
    void handleBeginOfStream(const std::shared_ptr<Document>& document,
                             const AIMessageParser::StreamControlMessage& message) override;

protected:
    /// The turn's paragraph break after the answer, and the sequence forgotten.
    void completeAnswer(const std::shared_ptr<Document>& document) override;

private:
    AIDialogSequence* findSequence(const std::shared_ptr<Document>& document) const;

    std::map<std::shared_ptr<Document>, std::shared_ptr<AIDialogSequence>> m_dialogSequences;
};

/// Writes each answer into an AI impulse after the model's name and ": ", emphasised and bold.
class AIImpulsStreamMessageHandler : public DefaultStreamMessageHandler {
public:
    static std::wstring resolveLLMName(const std::shared_ptr<LLM>& llm)
    {
        return AIDialogStreamMessageHandler::resolveLLMName(llm);
    }

    void prepareResponse(const std::shared_ptr<Document>& document,
                         const std::shared_ptr<LLM>& llm) override;
};
