#pragma once

// Running a test program's window tests again on the screens of common laptops.
#include "support/OwnDisplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace testsupport {

/// The screens of common laptops, width and height.
inline constexpr std::pair<int, int> LAPTOP_SCREENS[] = {{1366, 768}, {1024, 700}};

/// Runs the tests of `filter` in this program again as a child on a virtual display of each
/// laptop screen, with `variable` set to "<width>x<height>"; each child must pass.
inline void runOnLaptopScreens(const std::string& filter, const std::string& variable)
{
    for (const auto& [width, height] : LAPTOP_SCREENS) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        const OwnDisplay screen(width, height);
        ASSERT_FALSE(screen.name().empty()) << "no virtual display of " << size;
        EXPECT_EQ(runThisProgramOn(screen.name(), filter, variable + "=" + size), 0);
    }
}

/// The screen size that `runOnLaptopScreens` gave this child in `variable`; false in a program
/// that is no such child.
inline bool laptopScreenOf(const char* variable, int& width, int& height)
{
    const char* value = std::getenv(variable);
    return value != nullptr && std::sscanf(value, "%dx%d", &width, &height) == 2;
}

}  // namespace testsupport
