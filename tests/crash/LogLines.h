/*
 * Makes itself the active wxWidgets log target on construction and reinstates the earlier target
 * on destruction, so overlapping instances must end in reverse order of creation.
 */
#pragma once

#include <wx/log.h>

#include <string>
#include <vector>

/// Collects the GUI library's log messages (every level) while it lives.
class LogLines : public wxLog {
public:
    LogLines() : m_previous(wxLog::SetActiveTarget(this)) {}
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    ~LogLines() override { wxLog::SetActiveTarget(m_previous); }

    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(const std::string& part) const
    {
        for (const std::string& line : m_lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

protected:
    // Taking the record before wxLog formats it keeps timestamps and level prefixes out of the
    // stored UTF-8 text.
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        m_lines.push_back(message.utf8_string());
    }

private:
    wxLog* m_previous;
    std::vector<std::string> m_lines;
};
