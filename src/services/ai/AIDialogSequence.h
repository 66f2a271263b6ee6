#pragma once

#include <list>
#include <memory>
#include <string>

class AIDialog;
struct LLM;

/// One prompt of an AI dialog on its way through the dialog's language models, one after
/// another: the models still to ask, the one answering now, where the user's turn and the
/// current model's turn begin in the dialog document, and whether any model has answered.
class AIDialogSequence {
public:
    using LLMList = std::list<std::shared_ptr<LLM>>;

    /// The user's turn will begin at the dialog document's current end.
    AIDialogSequence(std::shared_ptr<AIDialog> dialog, std::wstring userPrompt);

    /// Asks `llms` in order; the first of them (null for none).
    std::shared_ptr<LLM> start(const LLMList& llms);
    /// Moves to the next model and resets both start positions; null (nothing changes) when
    /// none is left. Only the first model's request carries the prompt.
    std::shared_ptr<LLM> nextLLM();
    bool hasNextLLM() const { return !m_remainingLLMs.empty(); }

    const std::shared_ptr<AIDialog>& getDialog() const { return m_dialog; }
    const std::shared_ptr<LLM>& getActualLLM() const { return m_actualLLM; }
    const std::wstring& getUserPrompt() const { return m_userPrompt; }
    const std::wstring& getRequestUserPrompt() const { return m_requestUserPrompt; }
    int getUserPromptOffset() const { return m_userPromptOffset; }
    int getActualContributionStart() const { return m_actualContributionStart; }
    int getActualResponseContentStart() const { return m_actualResponseContentStart; }
    bool isAnyLLMSucceeded() const { return m_anyLLMSucceeded; }
    void setActualContributionStart(int position) { m_actualContributionStart = position; }
    void setActualResponseContentStart(int position) { m_actualResponseContentStart = position; }
    void setAnyLLMSucceeded(bool succeeded) { m_anyLLMSucceeded = succeeded; }

private:
    std::shared_ptr<AIDialog> m_dialog;
    std::wstring m_userPrompt;
    std::wstring m_requestUserPrompt;
    LLMList m_remainingLLMs;
    std::shared_ptr<LLM> m_actualLLM;
    int m_actualContributionStart = -1;
    int m_actualResponseContentStart = -1;
    int m_userPromptOffset = 0;
    bool m_anyLLMSucceeded = false;
};
