#pragma once

#include <string>

/// An operating-system version; -1 marks an unknown number.
struct OsVersion {
    int major = -1;
    int minor = -1;
    int patch = -1;

    /// "" when the major number is unknown, "<major>" when the minor one is, else
    /// "<major>.<minor>"; the patch number is never shown.
    std::string toString() const;
};

/// Processor architectures; any other value is unknown.
enum class CpuArch : int { Unknown = 0, X86 = 1, X64 = 2, Arm = 3, Arm64 = 4 };

/// The operating system the program runs on: family, version and processor architecture,
/// determined once. Immutable after its construction, so any thread may read it.
class OsInfo {
public:
    /// Operating-system families, the values of `getDistribution`.
    enum Distribution {
        LINUX_DEBIAN = 0,
        LINUX_UBUNTU = 1,
        LINUX_SUSE = 2,
        LINUX_ARCH = 3,
        LINUX = 4,
        WINDOWS = 5,
        MACOS = 6,
    };

    /// The process-wide record, built on first use (thread-safe) and never destroyed.
    /// Never fails: what cannot be determined stays unknown.
    static OsInfo* getInstance();

    /// The family name: "Linux Debian", "Linux Ubuntu", "Linux Suse", "Linux Arch", "Linux",
    /// "Windows", "macOS", or "Unknown" for any other value.
    static std::string getOSName(int distribution);
    /// "x86", "x64", "ARM", "ARM64", or "Unknown".
    static std::string toString(CpuArch arch);

    std::string getOS() const { return getOSName(m_distribution); }
    int getDistribution() const { return m_distribution; }
    const OsVersion& getOsVersion() const { return m_osVersion; }
    /// The family name and, when known, a blank and the version ("Linux Debian 12").
    const std::string& getFullVersion() const { return m_fullVersion; }
    /// The machine's architecture as the system names it ("x86_64", "aarch64"), or "Unknown".
    const std::string& getArchitecture() const { return m_architecture; }
    /// The architecture this program was built for.
    CpuArch getProcessArch() const { return m_processArch; }
    /// The architecture of the machine.
    CpuArch getNativeArch() const { return m_nativeArch; }
    /// Whether the program runs under an emulation of another architecture; not detected here,
    /// so always false.
    bool isEmulated() const { return m_emulated; }

private:
    OsInfo();

    int m_distribution = LINUX;
    OsVersion m_osVersion;
    std::string m_fullVersion;
    std::string m_architecture;
    CpuArch m_processArch = CpuArch::Unknown;
    CpuArch m_nativeArch = CpuArch::Unknown;
    bool m_emulated = false;
};

/// The Linux queries behind `OsInfo`.
class OsInfoLinux {
public:
    /// What an os-release file says of the system.
    struct Release {
        int distribution = OsInfo::LINUX;
        OsVersion version;
        /// The version as the system writes it, cut after major and minor ("22.04", "12");
        /// empty when there is none (rolling releases, testing).
        std::string versionText;
    };

    /// Reads /etc/os-release, or /usr/lib/os-release when that is missing; a plain "Linux"
    /// without version when neither can be read.
    static Release GetRelease();
    /// The release described by the text of an os-release file (KEY=value lines, values
    /// optionally quoted). The family comes from ID, else from the first known family of
    /// ID_LIKE; the version from VERSION_ID.
    static Release parseOsRelease(const std::string& content);
    /// The machine field of uname, "Unknown" when uname fails.
    static std::string GetArchitecture();
    /// The architecture of a uname machine name ("x86_64" gives X64, "aarch64" Arm64).
    static CpuArch archFromMachine(const std::string& machine);
};
