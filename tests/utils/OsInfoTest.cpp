/*
 * Checks how the system's name, version and architecture are worked out on Linux. The first tests
 * feed fixed input to the formatting and parsing functions, table by table. The last one compares
 * the shared OsInfo instance with what the running system reports, so it holds no expected name or
 * version of its own.
 */
#include "utils/OsInfo.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

TEST(OsInfoTest, VersionTextShowsMajorAndMinorOnly)
{
    struct Case {
        OsVersion version;
        const char* want;
    };
    // A negative part means not known, while 0 is a real number. {12, -1, -1} gives "12", and
    // without a major number the minor is not shown either, so {-1, 3, 0} gives an empty text.
    const Case cases[] = {
        {{14, 2, 1}, "14.2"},
        {{0, 0, 0}, "0.0"},
        {{12, -1, -1}, "12"},
        {{-1, 3, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(c.version.toString(), c.want);
    }
}

TEST(OsInfoTest, NamesOfFamiliesAndArchitectures)
{
    EXPECT_EQ(OsInfo::getOSName(OsInfo::LINUX_DEBIAN), "Linux Debian");
    EXPECT_EQ(OsInfo::getOSName(OsInfo::MACOS), "macOS");
    // Ids outside the known families, negative ones included, must give a text and not fail.
    EXPECT_EQ(OsInfo::getOSName(7), "Unknown");
    EXPECT_EQ(OsInfo::getOSName(-1), "Unknown");
    EXPECT_EQ(OsInfo::toString(CpuArch::Unknown), "Unknown");
    EXPECT_EQ(OsInfo::toString(CpuArch::X64), "x64");
    EXPECT_EQ(OsInfo::toString(CpuArch::Arm64), "ARM64");
    // An enum can hold a value that none of its names has, so the conversion needs an answer for
    // it too.
    EXPECT_EQ(OsInfo::toString(static_cast<CpuArch>(9)), "Unknown");
}

TEST(OsInfoTest, ParsesOsRelease)
{
    struct Case {
        const char* what;
        const char* content;
        int distribution;
        OsVersion version;
        const char* versionText;
    };
    // ID decides before ID_LIKE: Ubuntu names debian as its like and stays Ubuntu, while linuxmint
    // is not known itself and becomes Ubuntu through "ubuntu debian". Values may stand in double
    // quotes, single quotes or none, and lines may end in CRLF. A VERSION_ID that is no number
    // leaves both the version and its text empty, but the family is still found.
    const Case cases[] = {
        {"Debian",
         "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\nID=debian\n",
         OsInfo::LINUX_DEBIAN,
         {12, -1, -1},
         "12"},
        {"Ubuntu keeps the leading zero",
         "ID=ubuntu\nID_LIKE=debian\nVERSION_ID=\"22.04\"\n",
         OsInfo::LINUX_UBUNTU,
         {22, 4, -1},
         "22.04"},
        {"openSUSE, patch not shown",
         "ID=\"opensuse-leap\"\nVERSION_ID='15.5.1'\n",
         OsInfo::LINUX_SUSE,
         {15, 5, 1},
         "15.5"},
        {"Arch without version", "ID=arch\nBUILD_ID=rolling\n", OsInfo::LINUX_ARCH, {}, ""},
        {"derivative through ID_LIKE",
         "ID=linuxmint\nID_LIKE=\"ubuntu debian\"\nVERSION_ID=21.2\n",
         OsInfo::LINUX_UBUNTU,
         {21, 2, -1},
         "21.2"},
        {"unknown family, CRLF",
         "# comment\r\nID=fedora\r\nVERSION_ID=39\r\n",
         OsInfo::LINUX,
         {39, -1, -1},
         "39"},
        {"not a version", "ID=debian\nVERSION_ID=\"trixie/sid\"\n", OsInfo::LINUX_DEBIAN, {}, ""},
        {"empty file", "", OsInfo::LINUX, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OsInfoLinux::Release release = OsInfoLinux::parseOsRelease(c.content);
        EXPECT_EQ(release.distribution, c.distribution);
        EXPECT_EQ(release.version.major, c.version.major);
        EXPECT_EQ(release.version.minor, c.version.minor);
        EXPECT_EQ(release.version.patch, c.version.patch);
        // The text is kept apart from the numbers because they cannot restore it: 22 and 4 do not
        // tell "22.04" from "22.4".
        EXPECT_EQ(release.versionText, c.versionText);
    }
}

TEST(OsInfoTest, ArchitectureOfMachineNames)
{
    struct Case {
        const char* machine;
        CpuArch arch;
    };
    // Names outside the known ones, and an empty name, map to Unknown instead of a nearest guess.
    const Case cases[] = {
        {"x86_64", CpuArch::X64}, {"i686", CpuArch::X86},        {"aarch64", CpuArch::Arm64},
        {"armv7l", CpuArch::Arm}, {"riscv64", CpuArch::Unknown}, {"", CpuArch::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(OsInfoLinux::archFromMachine(c.machine), c.arch);
    }
}

TEST(OsInfoTest, InstanceDescribesThisSystem)
{
    const OsInfo* info = OsInfo::getInstance();
    // Both calls must give the same object.
    EXPECT_EQ(info, OsInfo::getInstance());
    const OsInfoLinux::Release release = OsInfoLinux::GetRelease();
    EXPECT_EQ(info->getDistribution(), release.distribution);
    std::string want = info->getOS();
    // A rolling distribution may have no version text; the name then stands alone, without a
    // trailing space.
    if (!release.versionText.empty()) {
        want += " " + release.versionText;
    }
    EXPECT_EQ(info->getFullVersion(), want);
    utsname name{};
    ASSERT_EQ(uname(&name), 0);
    // This is the kernel's raw machine name, such as "x86_64"; the enum derived from it is
    // compared separately below.
    EXPECT_EQ(info->getArchitecture(), name.machine);
    EXPECT_NE(info->getProcessArch(), CpuArch::Unknown);
    EXPECT_EQ(info->getNativeArch(), OsInfoLinux::archFromMachine(name.machine));
    EXPECT_FALSE(info->isEmulated());
}
