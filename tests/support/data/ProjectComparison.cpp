#include "support/data/ProjectComparison.h"

testing::AssertionResult projectsEqual(const std::shared_ptr<Project>& expected,
                                       const std::shared_ptr<Project>& actual)
{
    if (expected == actual) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the item-by-item comparison is not written yet";
}
