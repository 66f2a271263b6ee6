/*
 * Walks one prompt through a queue of language models: `start` fills the queue, and each step pops
 * its front into the current model.
 */
#include "services/ai/AIDialogSequence.h"

#include "data/AIDialog.h"

AIDialogSequence::AIDialogSequence(std::shared_ptr<AIDialog> dialog, std::wstring userPrompt)
    : m_dialog(std::move(dialog)), m_userPrompt(std::move(userPrompt))
{
    if (m_dialog && m_dialog->getDialogText()) {
        m_userPromptOffset = m_dialog->getDialogText()->getContentLength();
    }
}

std::shared_ptr<LLM> AIDialogSequence::start(const LLMList& llms)
{
    m_remainingLLMs = llms;
    return nextLLM();
}

std::shared_ptr<LLM> AIDialogSequence::nextLLM()
{
    if (m_remainingLLMs.empty()) {
        return nullptr;
    }
    m_actualContributionStart = -1;
    m_actualResponseContentStart = -1;
    // No current model yet means the first request; a later `start` on the same object therefore
    // sends no prompt either.
    if (!m_actualLLM) {
        m_requestUserPrompt = m_userPrompt;
    } else {
        m_requestUserPrompt.clear();
    }
    m_actualLLM = m_remainingLLMs.front();
    m_remainingLLMs.pop_front();
    return m_actualLLM;
}
