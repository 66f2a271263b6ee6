#include "services/transport/Q7Error.h"

#include "data/LLM.h"
#include "utils/LogManager.h"

Q7Error::~Q7Error() = default;

std::wstring Q7Error::toString() const
{
    std::wstring out = L"[" + wxString(getTypeName()).ToStdWstring() + L"]";
    for (const wxString& part : {m_title, m_message}) {
        if (!part.empty()) {
            out += L" " + part.ToStdWstring();
        }
    }
    return out;
}

std::wstring Q7Error::getFormattedMessage() const
{
    return L"[" + m_message.ToStdWstring() + L"]";
}

void Q7ErrorUtil::logError(const std::wstring& source, const std::shared_ptr<Q7Error>& error,
                           const std::shared_ptr<LLM>& llm)
{
    std::wstring line = source + L": " + (error ? error->toString() : std::wstring(L"no error"));
    if (llm) {
        line += L" (model " + wxString::FromUTF8(llm->name).ToStdWstring() + L")";
    }
    LogManager::getInstance()->log(wxString(line).ToStdString(wxConvUTF8));
}
