#include "services/ai/AIDialogClient.h"

AIDialogClient* AIDialogClient::getInstance()
{
    static AIDialogClient* const instance = new AIDialogClient();
    return instance;
}

AIDialogClient::AIDialogClient() : RegistryActionObserveable(6)
{
}

void AIDialogClient::startSequence(const std::shared_ptr<AIDialog>& dialog,
                                   const std::wstring& prompt)
{
    m_started.push_back(Sequence{dialog, prompt});
}

void AIDialogClient::cancelSequence(const std::shared_ptr<AIDialog>& dialog)
{
    m_cancelled.push_back(dialog);
}

bool AIDialogClient::isDialogBusy(const std::shared_ptr<AIDialog>& dialog) const
{
    return dialog && m_busy.count(dialog.get()) != 0;
}

void AIDialogClient::setBusy(const std::shared_ptr<AIDialog>& dialog, bool busy)
{
    if (!dialog) {
        return;
    }
    if (busy) {
        m_busy.insert(dialog.get());
    } else {
        m_busy.erase(dialog.get());
    }
}

void AIDialogClient::reset()
{
    m_started.clear();
    m_cancelled.clear();
    m_busy.clear();
}
