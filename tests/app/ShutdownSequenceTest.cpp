#include "app/ShutdownSequence.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

class ErrorLines : public wxLog {
public:
    ErrorLines() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ErrorLines() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::string> errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Error) {
            errors.push_back(message.utf8_string());
        }
    }

private:
    wxLog* m_previous;
};

}  // namespace

TEST(ShutdownSequenceTest, FailingStepsAreIsolatedAndSkipTheCleanOnlyStep)
{
    ErrorLines log;
    std::vector<std::string> ran;
    ShutdownSequence steps;
    steps.add("first", [&] { ran.push_back("first"); });
    steps.add("preferences", [&] {
        ran.push_back("preferences");
        throw std::runtime_error("disk full");
    });
    steps.add("odd", [&] {
        ran.push_back("odd");
        throw 42;
    });
    steps.add(
        "skipped", [&] { ran.push_back("skipped"); }, [] { return false; });
    steps.add("last", [&] { ran.push_back("last"); });
    steps.addWhenClean("crash guard", [&] { ran.push_back("crash guard"); });

    EXPECT_FALSE(steps.run());
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "preferences", "odd", "last"}));
    EXPECT_EQ(log.errors, (std::vector<std::string>{"Cleanup preferences failed: disk full",
                                                    "Cleanup odd failed"}));
}

TEST(ShutdownSequenceTest, CleanRunReachesTheCleanOnlyStepAndReadsConditionsLate)
{
    bool flag = false;
    std::vector<std::string> ran;
    ShutdownSequence steps;
    steps.add("set", [&] { flag = true; });
    steps.add(
        "conditional", [&] { ran.push_back("conditional"); }, [&] { return flag; });
    steps.addWhenClean("crash guard", [&] { ran.push_back("crash guard"); });
    EXPECT_TRUE(steps.run());
    EXPECT_EQ(ran, (std::vector<std::string>{"conditional", "crash guard"}));
}
