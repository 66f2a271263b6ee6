/*
 * Builds one record of the running system from three sources: the os-release text, the machine
 * name given by uname, and the compiler's architecture macros. The constructor asks OsInfoLinux
 * for the first two and derives the display text and the native architecture from them. GetRelease
 * picks the file, and parseOsRelease turns ID or ID_LIKE into a family through distributionOfId
 * and VERSION_ID into numbers through readNumber. Whatever cannot be read keeps its default, so
 * callers meet LINUX, -1 or Unknown instead of an error.
 */
#include "OsInfo.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <sys/utsname.h>

namespace {

/// The value of an os-release line with its quotes and escapes removed.
std::string unquote(const std::string& value)
{
    // Only a matching pair at both ends counts as quotes. The size test keeps a lone quote
    // character, which is its own front and back, from being taken for a pair.
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') ||
        value.back() != value.front()) {
        return value;
    }
    std::string result;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // An escaped character is copied without its backslash, so "a\"b" gives a"b. The bound
        // keeps the skip from reaching the closing quote: a backslash right before it is copied as
        // it is.
        if (value[i] == '\\' && i + 2 < value.size()) {
            ++i;
        }
        result += value[i];
    }
    return result;
}

// The comparison is exact and case-sensitive. LINUX doubles as the answer for an id that is not
// recognised, which parseOsRelease relies on to decide whether to look at ID_LIKE.
int distributionOfId(const std::string& id)
{
    if (id == "debian") {
        return OsInfo::LINUX_DEBIAN;
    }
    if (id == "ubuntu") {
        return OsInfo::LINUX_UBUNTU;
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that also accepts ids such as "opensuse-leap".
    if (id == "suse" || id == "sles" || id.rfind("opensuse", 0) == 0) {
        return OsInfo::LINUX_SUSE;
    }
    if (id == "arch") {
        return OsInfo::LINUX_ARCH;
    }
    return OsInfo::LINUX;
}

/// Reads a leading decimal number of `text` from `pos` on; -1 when there is none.
int readNumber(const std::string& text, std::size_t& pos)
{
    const std::size_t start = pos;
    // The cast matters because isdigit is undefined for negative char values. Stopping after nine
    // digits keeps the number at 999999999 or less, which fits an int, so stoi cannot throw;
    // further digits stay unread at `pos`.
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) != 0 &&
           pos - start < 9) {
        ++pos;
    }
    return pos == start ? -1 : std::stoi(text.substr(start, pos - start));
}

}  // namespace

std::string OsVersion::toString() const
{
    if (major == -1) {
        return {};
    }
    if (minor == -1) {
        return std::to_string(major);
    }
    return std::to_string(major) + "." + std::to_string(minor);
}

OsInfo* OsInfo::getInstance()
{
    // The object is on the heap and only the pointer is static, so no destructor runs at exit and
    // code running during static destruction can still use it.
    static OsInfo* const instance = new OsInfo();
    return instance;
}

OsInfo::OsInfo()
{
    // The order of the steps below matters: the full version text starts from m_distribution, and
    // the native architecture is derived from m_architecture.
    const OsInfoLinux::Release release = OsInfoLinux::GetRelease();
    m_distribution = release.distribution;
    m_osVersion = release.version;
    m_architecture = OsInfoLinux::GetArchitecture();
    m_fullVersion = getOSName(m_distribution);
    if (!release.versionText.empty()) {
        m_fullVersion += " " + release.versionText;
    }
    // The native architecture comes from the running kernel, the process architecture from the
    // build. A 32-bit x86 build on a machine reporting "x86_64" therefore has X86 as process and
    // X64 as native architecture. A build for a target not listed below keeps Unknown.
    m_nativeArch = OsInfoLinux::archFromMachine(m_architecture);
#if defined(__x86_64__)
    m_processArch = CpuArch::X64;
#elif defined(__i386__)
    m_processArch = CpuArch::X86;
#elif defined(__aarch64__)
    m_processArch = CpuArch::Arm64;
#elif defined(__arm__)
    m_processArch = CpuArch::Arm;
#endif
}

std::string OsInfo::getOSName(int distribution)
{
    switch (distribution) {
    case LINUX_DEBIAN:
        return "Linux Debian";
    case LINUX_UBUNTU:
        return "Linux Ubuntu";
    case LINUX_SUSE:
        return "Linux Suse";
    case LINUX_ARCH:
        return "Linux Arch";
    case LINUX:
        return "Linux";
    case WINDOWS:
        return "Windows";
    case MACOS:
        return "macOS";
    default:
        return "Unknown";
    }
}

std::string OsInfo::toString(CpuArch arch)
{
    switch (arch) {
    case CpuArch::X86:
        return "x86";
    case CpuArch::X64:
        return "x64";
    case CpuArch::Arm:
        return "ARM";
    case CpuArch::Arm64:
        return "ARM64";
    default:
        return "Unknown";
    }
}

OsInfoLinux::Release OsInfoLinux::GetRelease()
{
    // The first file that opens decides, even when it holds no useful keys; the second is not
    // consulted to fill gaps.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path);
        if (in) {
            std::ostringstream content;
            content << in.rdbuf();
            return parseOsRelease(content.str());
        }
    }
    return {};
}

OsInfoLinux::Release OsInfoLinux::parseOsRelease(const std::string& content)
{
    std::string id;
    std::string idLike;
    std::string versionId;
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        // With a carriage return left on, the closing quote would not be the last character and
        // unquote would return the value unchanged.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string::npos) {
            continue;
        }
        // The split is at the first equals sign, so a value may contain more of them. When a key
        // occurs twice, the later line wins.
        const std::string key = line.substr(0, equals);
        const std::string value = unquote(line.substr(equals + 1));
        if (key == "ID") {
            id = value;
        } else if (key == "ID_LIKE") {
            idLike = value;
        } else if (key == "VERSION_ID") {
            versionId = value;
        }
    }

    Release release;
    release.distribution = distributionOfId(id);
    // ID_LIKE lists related ids separated by blanks. With an unknown ID and "ubuntu debian" here,
    // the first word gives LINUX_UBUNTU and ends the loop, so "debian" is not looked at.
    if (release.distribution == OsInfo::LINUX) {
        std::istringstream likes(idLike);
        std::string like;
        while (likes >> like && release.distribution == OsInfo::LINUX) {
            release.distribution = distributionOfId(like);
        }
    }

    // VERSION_ID is digits and dots ("12", "22.04", "15.5"); anything else is not a version.
    std::size_t pos = 0;
    // The loop fills these in order and stops at the first gap, so a known minor number implies a
    // known major one. "22.04.1" gives 22, 4 and 1.
    int* const parts[] = {&release.version.major, &release.version.minor, &release.version.patch};
    std::size_t shownEnd = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const int number = readNumber(versionId, pos);
        if (number < 0) {
            break;
        }
        *parts[i] = number;
        // `shownEnd` marks the end of the last number accepted among the first two. For "22.04.1"
        // it ends at 5, and for "12." it stays at 2, so the trailing dot is dropped.
        if (i < 2) {
            shownEnd = pos;
        }
        if (pos >= versionId.size() || versionId[pos] != '.') {
            break;
        }
        ++pos;
    }
    // The text is cut from the original rather than rebuilt from the numbers, which keeps the
    // leading zero: "22.04" here, where OsVersion::toString would give "22.4".
    release.versionText = versionId.substr(0, shownEnd);
    return release;
}

std::string OsInfoLinux::GetArchitecture()
{
    utsname name{};
    if (uname(&name) != 0 || name.machine[0] == '\0') {
        return "Unknown";
    }
    return name.machine;
}

CpuArch OsInfoLinux::archFromMachine(const std::string& machine)
{
    if (machine == "x86_64" || machine == "amd64") {
        return CpuArch::X64;
    }
    if (machine == "i386" || machine == "i486" || machine == "i586" || machine == "i686") {
        return CpuArch::X86;
    }
    if (machine == "aarch64" || machine == "arm64") {
        return CpuArch::Arm64;
    }
    // This prefix covers names such as "armv7l". It has to follow the test for "arm64", which
    // begins with the same letters.
    if (machine.rfind("arm", 0) == 0) {
        return CpuArch::Arm;
    }
    return CpuArch::Unknown;
}
