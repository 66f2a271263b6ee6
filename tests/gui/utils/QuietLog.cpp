// The suite's log goes to standard error: the GUI library's default log target would show
// message boxes, which wait for a click under the virtual display.
#include <gtest/gtest.h>
#include <wx/log.h>

namespace {

class QuietLog : public ::testing::Environment {
public:
    void SetUp() override { delete wxLog::SetActiveTarget(new wxLogStderr()); }
};

[[maybe_unused]] ::testing::Environment* const quietLog =
    ::testing::AddGlobalTestEnvironment(new QuietLog());

}  // namespace
