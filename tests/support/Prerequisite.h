#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace testsupport {

/// How a test ends that lacks something outside it (a display, the built program, a tool).
/// `./scripts/test` installs every tool and gives every window suite a display, and sets
/// Q7_REQUIRE_PREREQUISITES: there a missing prerequisite is a fault of the set-up, and a skip
/// would count as passed. Run by hand, the test is skipped.
inline ::testing::TestPartResult::Type missingPrerequisiteResult()
{
    const char* required = std::getenv("Q7_REQUIRE_PREREQUISITES");
    return required != nullptr && std::strcmp(required, "") != 0
               ? ::testing::TestPartResult::kFatalFailure
               : ::testing::TestPartResult::kSkip;
}

}  // namespace testsupport

/// Skips the test, or fails it where every prerequisite is required; a reason may be streamed
/// in, as with GTEST_SKIP().
#define Q7_SKIP_WITHOUT_PREREQUISITE()                                                             \
    return GTEST_MESSAGE_AT_(__FILE__, __LINE__, "A prerequisite of this test is missing",         \
                             ::testsupport::missingPrerequisiteResult())
