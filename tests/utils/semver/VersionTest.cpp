/*
 * Checks how Version reads, prints, orders and compares version numbers. Reading is lenient and
 * gives a value for any of the texts tried, while IsWellFormed judges the identifiers separately.
 * Ordering and == leave the build out, Equals includes it, and Satisfies looks at the three
 * numbers only.
 */
#include "utils/semver/Version.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

using semver::v2::Version;

namespace {

// Goes through the stream operator, so the Formats test covers that operator.
std::string text(const Version& version)
{
    std::ostringstream out;
    out << version;
    return out.str();
}

}  // namespace

TEST(VersionTest, ParsesTheFieldsTheTextReaches)
{
    struct Case {
        const char* text;
        std::uint32_t major, minor, patch;
        const char* preRelease;
        const char* build;
    };
    // Fields the text does not reach keep the default 0.0.1, so "1.2" becomes 1.2.1. A field
    // without leading digits counts as 0, as in "v1" and "x". The usual C prefixes apply: 0x10 is
    // 16 and 010 is 8. A number that is too large stops at 4294967295 and does not wrap around.
    // The first hyphen and the first plus split the text; later ones belong to the identifiers.
    const Case cases[] = {
        {"1.2.3", 1, 2, 3, "", ""},
        {"1.2.3-rc.1+exp.7", 1, 2, 3, "rc.1", "exp.7"},
        {"1.2", 1, 2, 1, "", ""},
        {"", 0, 0, 1, "", ""},
        {"7", 7, 0, 1, "", ""},
        {"v1.2.3", 0, 2, 3, "", ""},
        {"0x10.010.3", 16, 8, 3, "", ""},
        {"1.2.3+build.5", 1, 2, 3, "", ""},  // build only after a pre-release
        {"1.2.3-", 1, 2, 3, "", ""},
        {"1.0.0-alpha-2.x+a+b", 1, 0, 0, "alpha-2.x", "a+b"},
        {" 4.x.9z", 4, 0, 9, "", ""},
        {"99999999999.1.1", 4294967295u, 1, 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Version version(c.text);
        EXPECT_EQ(version.GetMajor(), c.major);
        EXPECT_EQ(version.GetMinor(), c.minor);
        EXPECT_EQ(version.GetPatch(), c.patch);
        EXPECT_EQ(version.GetPreRelease(), c.preRelease);
        EXPECT_EQ(version.GetBuild(), c.build);
    }
}

TEST(VersionTest, Formats)
{
    EXPECT_EQ(text(Version(1, 2, 3, "rc.1", "")), "1.2.3-rc.1");
    EXPECT_EQ(text(Version(1, 2, 3)), "1.2.3");
    // The constructor takes a build without a pre-release, which the parser does not read, so this
    // text does not give the same version back.
    EXPECT_EQ(text(Version(1, 2, 3, "", "b.7")), "1.2.3+b.7");
    EXPECT_EQ(text(Version("10.20.30-x.1+y")), "10.20.30-x.1+y");
}

TEST(VersionTest, PrecedenceChainIsStrictlyIncreasing)
{
    // Must stay in ascending order, as the loops below take the index for the rank. 1.0.1-0 stands
    // above 1.0.0 but below 1.0.1.
    const char* chain[] = {"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta",
                           "1.0.0-beta",  "1.0.0-beta.2",  "1.0.0-beta.11",
                           "1.0.0-rc.1",  "1.0.0",         "1.0.1-0",
                           "1.0.1",       "1.1.0",         "2.0.0"};
    const size_t count = std::size(chain);
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = 0; j < count; ++j) {
            SCOPED_TRACE(std::string(chain[i]) + " vs " + chain[j]);
            // Tries all pairs in both directions, and each version with itself, where < has to be
            // false.
            EXPECT_EQ(Version(chain[i]) < Version(chain[j]), i < j);
        }
    }
}

TEST(VersionTest, PrecedenceOfIdentifiers)
{
    struct Case {
        const char* lower;
        const char* higher;
    };
    const Case cases[] = {
        {"1.0.0-9", "1.0.0-10"},                                        // numeric, not textual
        {"1.0.0-99999999999999999999", "1.0.0-100000000000000000000"},  // beyond 64 bits
        {"1.0.0-1", "1.0.0-a"},                                         // numbers before words
        {"1.0.0-Z", "1.0.0-a"},                                         // ASCII order
        {"1.0.0-a.b", "1.0.0-a.b.c"},   // more identifiers are higher
        {"1.0.0-a..b", "1.0.0-a.1.b"},  // an empty identifier counts as 0
        {"1.0.0-rc.1", "1.0.0-rc.1a"},
        {"1.10.0", "10.1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lower) + " < " + c.higher);
        EXPECT_TRUE(Version(c.lower) < Version(c.higher));
        EXPECT_FALSE(Version(c.higher) < Version(c.lower));
    }
    // Numeric identifiers are compared by value, so leading zeros make no difference and neither
    // side is lower. The same holds for versions that differ only in the build.
    EXPECT_FALSE(Version("1.0.0-a.01") < Version("1.0.0-a.1"));
    EXPECT_FALSE(Version("1.0.0-a.1") < Version("1.0.0-a.01"));
    EXPECT_FALSE(Version("1.0.0+x") < Version("1.0.0+y"));
}

TEST(VersionTest, EqualityIgnoresTheBuildUnlessAskedFor)
{
    EXPECT_TRUE(Version("1.0.0-p+a") == Version("1.0.0-p+b"));
    // Built from parts, because a build without a pre-release would be lost in parsing and the two
    // would be equal for the wrong reason.
    EXPECT_TRUE(Version(1, 0, 0, "", "a") == Version(1, 0, 0, "", "b"));
    EXPECT_FALSE(Version(1, 0, 0, "", "a").Equals(Version(1, 0, 0, "", "b")));
    EXPECT_TRUE(Version(1, 0, 0, "rc", "a").Equals(Version("1.0.0-rc+a")));
    EXPECT_FALSE(Version("1.0.0-rc") == Version("1.0.0"));
}

TEST(VersionTest, WellFormedIdentifiers)
{
    struct Case {
        const char* preRelease;
        bool wellFormed;
    };
    // "01" is refused for its leading zero, but "0a" is allowed because it is not a number.
    const Case cases[] = {
        {"", true},    {"0.3.7", true}, {"x-y.1", true}, {"0", true},   {"0a", true},
        {"01", false}, {"a..b", false}, {"a_b", false},  {".a", false}, {"r\xC3\xA4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preRelease);
        EXPECT_EQ(Version(1, 0, 0, c.preRelease, "").IsWellFormed(), c.wellFormed);
        // The build is held to the same rule as the pre-release, leading zeros included.
        EXPECT_EQ(Version(1, 0, 0, "", c.preRelease).IsWellFormed(), c.wellFormed);
    }
}

TEST(VersionTest, NextVersionsAndSatisfies)
{
    const Version version("1.2.3-beta+b");
    EXPECT_TRUE(version.NextMajorVersion().Equals(Version(2, 0, 0)));
    EXPECT_TRUE(version.NextMinorVersion().Equals(Version(1, 3, 0)));
    // Raises the patch even from a pre-release: 1.2.3-beta goes to 1.2.4, not to 1.2.3. All three
    // drop pre-release and build.
    EXPECT_TRUE(version.NextPatchVersion().Equals(Version(1, 2, 4)));

    EXPECT_TRUE(Version("2.0.0").Satisfies(Version("1.9.9")));
    // The pre-release does not count here, although < places 1.2.3-beta below 1.2.3. A higher
    // major number also satisfies, as 2.0.0 does for 1.9.9.
    EXPECT_TRUE(version.Satisfies(Version("1.2.3")));
    EXPECT_TRUE(Version("1.2.3").Satisfies(Version("1.2.3-rc")));
    EXPECT_FALSE(Version("1.2.2").Satisfies(Version("1.2.3")));
    EXPECT_FALSE(Version("1.9.9").Satisfies(Version("2.0.0")));
}
