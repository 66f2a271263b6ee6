/*
 * Checks on a three-value sample that Q7_ENUM keeps the declaration's spacing in the list string,
 * while the looked-up names come out without it and unknown numbers give an empty name.
 */
#include "utils/Enum.h"

#include <gtest/gtest.h>

namespace {
Q7_ENUM(Sample, FIRST, SECOND,THIRD)
}

TEST(EnumTest, NamesComeFromTheDeclarationWithItsSpacing)
{
    EXPECT_EQ(SampleString, "FIRST, SECOND,THIRD");
    EXPECT_EQ(toString(Sample::FIRST), "FIRST");
    EXPECT_EQ(toString(Sample::SECOND), "SECOND");
    EXPECT_EQ(toString(Sample::THIRD), "THIRD");
    EXPECT_EQ(static_cast<int>(Sample::THIRD), 2);
}

TEST(EnumTest, ValueOutsideTheListHasNoName)
{
    EXPECT_EQ(toString(static_cast<Sample>(3)), "");
    EXPECT_EQ(toString(static_cast<Sample>(-1)), "");
    // The empty piece between the commas takes no number, so B is 1 and not 2.
    EXPECT_EQ(enumValueName("A,,B", 1), "B");
    EXPECT_EQ(enumValueName("", 0), "");
}
