#pragma once

#include "lang/TextTables.h"
#include "settings/PreferenceManager.h"

#include <Poco/Net/NetException.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/log.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace transporttest {

/// The status of the HTTP exception that `request` throws (0 when it throws none).
template <class Request> int thrownStatus(Request request)
{
    try {
        request();
    } catch (const Poco::Net::HTTPException& exception) {
        return exception.code();
    }
    return 0;
}

/// The English texts for the time it lives.
class EnglishTexts {
public:
    EnglishTexts() : m_previous(std::exchange(languagePrefs, &m_texts))
    {
        m_texts.SetPreferences(buildTextTable("en"));
    }
    ~EnglishTexts() { languagePrefs = m_previous; }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;
    wxString text(const char* key) const { return m_texts.GetPref(key); }

private:
    PreferenceManager m_texts{"lang"};
    PreferenceManager* m_previous;
};

/// The messages logged while it lives.
class LogCapture : public wxLog {
public:
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> messages;

    /// All messages, one a line.
    std::string text() const
    {
        std::string all;
        for (const std::string& message : messages) {
            all += message + "\n";
        }
        return all;
    }

protected:
    void DoLogTextAtLevel(wxLogLevel /*level*/, const wxString& text) override
    {
        messages.push_back(text.utf8_string());
    }

private:
    wxLog* m_previous;
};

/// Runs an event loop until `done` or `limit` passed, so that what workers hand to the main
/// thread arrives; whether `done` came.
template <typename Done>
bool runEventLoopUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    // One loop for the program: a worker that queues an event wakes the active loop and must
    // never meet one deleted meanwhile.
    static wxEventLoopBase* const loop =
        wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop();
    wxEventLoopActivator activate(loop);
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < until) {
        loop->DispatchTimeout(20);
        wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    return done();
}

}  // namespace transporttest
