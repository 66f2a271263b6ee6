#include "app/AssertionLog.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <string>
#include <vector>

namespace {

/// Collects the log lines while it exists, with their levels.
class LogLines : public wxLog {
public:
    LogLines() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogLines() override { wxLog::SetActiveTarget(m_previous); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::pair<wxLogLevel, std::string>> lines;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        lines.emplace_back(level, message.utf8_string());
    }

private:
    wxLog* m_previous;
};

}  // namespace

// The program's handler answers a failed assertion with a log line and returns at once: no
// dialog waits for the user.
TEST(AssertionLogTest, AFailedAssertionBecomesOneErrorLineAndReturns)
{
    LogLines log;
    const wxAssertHandler_t previous = logAssertionsInsteadOfAsking();
    wxFAIL_MSG("a code point beyond Unicode");
    const int value = -1;
    wxASSERT(value >= 0);
    wxSetAssertHandler(previous);

    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].first, wxLOG_Error);
    EXPECT_NE(log.lines[0].second.find("a code point beyond Unicode"), std::string::npos)
        << log.lines[0].second;
    EXPECT_NE(log.lines[0].second.find("AssertionLogTest.cpp"), std::string::npos);
    EXPECT_NE(log.lines[1].second.find("\"value >= 0\""), std::string::npos) << log.lines[1].second;
}
