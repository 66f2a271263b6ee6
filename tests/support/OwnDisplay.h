#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

/// A virtual display of a given size for as long as the object lives, for tests that need a
/// screen of that size whatever display the test run hands out. Xvfb picks a free display
/// number itself and reports it once it accepts clients, so displays started side by side
/// never collide.
class OwnDisplay {
public:
    OwnDisplay(int width, int height);
    ~OwnDisplay();
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    /// ":<number>", empty when the display did not start.
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

/// Starts this test program again as a child that runs only the tests of `filter`, with
/// `environment` ("NAME=value" each) as its whole environment; -1 when it could not be started.
pid_t startThisProgram(const std::string& filter, std::vector<std::string> environment);

/// Runs the tests of `filter` in this test program again, as a child on `display` with
/// `variable` ("NAME=value") added to its environment (the display that CTest handed to this
/// program is not passed on); the child's exit status, -1 when it could not run or did not exit.
int runThisProgramOn(const std::string& display, const std::string& filter,
                     const std::string& variable);

}  // namespace testsupport
