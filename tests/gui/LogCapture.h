#pragma once

#include <wx/log.h>

#include <string>
#include <vector>

/// Collects the GUI library's log messages for as long as it lives, instead of showing them,
/// and restores the previous log target afterwards.
class LogCapture : public wxLog {
public:
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

    const std::vector<std::string>& errors() const { return m_errors; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Error) {
            m_errors.push_back(message.utf8_string());
        }
    }

private:
    wxLog* m_previous;
    std::vector<std::string> m_errors;
};
