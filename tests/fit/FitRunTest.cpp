// The fit check runs on a screen of its own: 1600 × 1000 logical pixels at the content scale of
// the run, the screen on which the windows were seen cut. The checks themselves (the suite
// FitPass) run in a child of this program on that screen.
#include "FitCheck.h"

#include "support/OwnDisplay.h"

#include <gtest/gtest.h>

TEST(FitCheck, OnAScreenOfItsOwn)
{
    const int scale = fitcheck::FitRun::get().scale;
    const testsupport::OwnDisplay screen(1600 * scale, 1000 * scale);
    ASSERT_FALSE(screen.name().empty()) << "no virtual display for the fit check";
    EXPECT_EQ(testsupport::runThisProgramOn(screen.name(), "FitPass.*",
                                            std::string(fitcheck::CHILD_VARIABLE) + "=1"),
              0);
}
