#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace semver::v2 {

/// A version number in the style of Semantic Versioning 2.0.0: major.minor.patch, an optional
/// pre-release text and optional build metadata (both without their leading "-" or "+"). A plain
/// value.
class Version {
public:
    Version(std::uint32_t major, std::uint32_t minor, std::uint32_t patch,
            std::string preRelease = {}, std::string build = {});
    /// Parses "major.minor.patch-preRelease+build"; never fails. Parsing stops where the text
    /// ends, and the fields it does not reach keep the values of 0.0.1 ("1.2" gives 1.2.1).
    /// Numbers are read as the C library's unsigned conversion with automatic base does ("0x10"
    /// is 16, "010" is 8, no digits give 0); values above 32 bits are clamped to the largest.
    /// Build metadata is recognised only after a pre-release: "1.2.3+b" gives 1.2.3.
    explicit Version(const std::string& text);

    std::uint32_t GetMajor() const { return m_major; }
    std::uint32_t GetMinor() const { return m_minor; }
    std::uint32_t GetPatch() const { return m_patch; }
    const std::string& GetPreRelease() const { return m_preRelease; }
    const std::string& GetBuild() const { return m_build; }

    /// Whether the pre-release and build texts consist of valid dot-separated identifiers: not
    /// empty, only ASCII letters, digits and "-", and no leading zero in a number. An empty text
    /// is valid.
    bool IsWellFormed() const;

    Version NextMajorVersion() const;
    Version NextMinorVersion() const;
    Version NextPatchVersion() const;

    /// Whether major.minor.patch is at least that of `required`; pre-release and build are
    /// ignored.
    bool Satisfies(const Version& required) const;

    /// Equal numbers and pre-release; the build is ignored.
    bool operator==(const Version& other) const;
    /// As `operator==`, and also equal build text.
    bool Equals(const Version& other) const;
    /// Semantic-versioning precedence; the build is ignored.
    bool operator<(const Version& other) const;

    /// "major.minor.patch", then "-" and the pre-release and "+" and the build where not empty.
    friend std::ostream& operator<<(std::ostream& out, const Version& version);

private:
    std::uint32_t m_major = 0;
    std::uint32_t m_minor = 0;
    std::uint32_t m_patch = 1;
    std::string m_preRelease;
    std::string m_build;
};

}  // namespace semver::v2
