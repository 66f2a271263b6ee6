/*
 * Parses, orders and prints version values. The text constructor cuts its input at successive
 * separators and fills the fields from left to right. Comparison looks at the three numbers first
 * and turns to the pre-release text only when they are equal, splitting it at the dots and ranking
 * the identifiers pair by pair. The helpers work on the identifier strings themselves, so a
 * numeric identifier may have any length.
 */
#include "utils/semver/Version.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <tuple>
#include <vector>

namespace semver::v2 {

namespace {

std::uint32_t parseNumber(const std::string& text)
{
    // On overflow strtoull returns its largest value, which the clamp below also brings down to
    // 4294967295.
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 0);
    return static_cast<std::uint32_t>(
        std::min<unsigned long long>(value, std::numeric_limits<std::uint32_t>::max()));
}

// An empty text gives an empty list, which is why isWellFormedText accepts a version without
// pre-release or build.
std::vector<std::string> splitIdentifiers(const std::string& text)
{
    std::vector<std::string> identifiers;
    std::istringstream in(text);
    std::string identifier;
    while (std::getline(in, identifier, '.')) {
        identifiers.push_back(identifier);
    }
    return identifiers;
}

// Also true for an empty string, so isValidIdentifier has to refuse that case before it asks.
bool isNumeric(const std::string& identifier)
{
    return std::all_of(identifier.begin(), identifier.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool isValidIdentifier(const std::string& identifier)
{
    if (identifier.empty()) {
        return false;
    }
    const bool allowedCharacters = std::all_of(identifier.begin(), identifier.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-';
    });
    if (!allowedCharacters) {
        return false;
    }
    // A lone "0" is valid and so is "0a"; "01" is not, being a number with a leading zero.
    return !(isNumeric(identifier) && identifier.size() > 1 && identifier[0] == '0');
}

bool isWellFormedText(const std::string& text)
{
    const std::vector<std::string> identifiers = splitIdentifiers(text);
    return std::all_of(identifiers.begin(), identifiers.end(), isValidIdentifier);
}

/// Compares two numeric identifiers of any length by value; an empty one counts as 0.
int compareNumeric(const std::string& a, const std::string& b)
{
    const auto significant = [](const std::string& s) {
        const size_t first = s.find_first_not_of('0');
        return first == std::string::npos ? std::string() : s.substr(first);
    };
    const std::string x = significant(a);
    const std::string y = significant(b);
    // Without leading zeros the longer number is the larger one, and equal lengths compare digit
    // by digit: "10" beats "9", and "007" equals "7". Nothing is converted, so nothing can
    // overflow.
    if (x.size() != y.size()) {
        return x.size() < y.size() ? -1 : 1;
    }
    return x.compare(y);
}

int compareIdentifiers(const std::string& a, const std::string& b)
{
    const bool aNumeric = isNumeric(a);
    const bool bNumeric = isNumeric(b);
    if (aNumeric && bNumeric) {
        return compareNumeric(a, b);
    }
    // A number ranks below an identifier with letters or hyphens: "1" comes before "alpha".
    if (aNumeric != bNumeric) {
        return aNumeric ? -1 : 1;
    }
    // Plain byte order, so upper case comes before lower case: "RC" is less than "alpha".
    return a.compare(b);
}

}  // namespace

Version::Version(std::uint32_t major, std::uint32_t minor, std::uint32_t patch,
                 std::string preRelease, std::string build)
    : m_major(major), m_minor(minor), m_patch(patch), m_preRelease(std::move(preRelease)),
      m_build(std::move(build))
{
}

Version::Version(const std::string& text)
{
    std::istringstream in(text);
    std::string part;
    if (!std::getline(in, part, '.')) {
        return;
    }
    m_major = parseNumber(part);
    if (!std::getline(in, part, '.')) {
        return;
    }
    m_minor = parseNumber(part);
    // The patch ends at the first "-", so later hyphens and dots stay in the pre-release:
    // "1.2.3-rc-1.4+b7" gives patch 3, pre-release "rc-1.4" and build "b7".
    if (!std::getline(in, part, '-')) {
        return;
    }
    m_patch = parseNumber(part);
    if (!std::getline(in, m_preRelease, '+')) {
        m_preRelease.clear();
        return;
    }
    if (!std::getline(in, m_build)) {
        m_build.clear();
    }
}

bool Version::IsWellFormed() const
{
    return isWellFormedText(m_preRelease) && isWellFormedText(m_build);
}

Version Version::NextMajorVersion() const
{
    // The lower numbers restart at 0, and pre-release and build are dropped: 1.2.3-rc gives 2.0.0.
    return Version(m_major + 1, 0, 0);
}

Version Version::NextMinorVersion() const
{
    return Version(m_major, m_minor + 1, 0);
}

Version Version::NextPatchVersion() const
{
    return Version(m_major, m_minor, m_patch + 1);
}

bool Version::Satisfies(const Version& required) const
{
    // The tuples compare from left to right, so 2.0.0 satisfies 1.9.9, and 1.2.3-rc satisfies
    // 1.2.3.
    return std::tie(m_major, m_minor, m_patch) >=
           std::tie(required.m_major, required.m_minor, required.m_patch);
}

bool Version::operator==(const Version& other) const
{
    return std::tie(m_major, m_minor, m_patch, m_preRelease) ==
           std::tie(other.m_major, other.m_minor, other.m_patch, other.m_preRelease);
}

bool Version::Equals(const Version& other) const
{
    return *this == other && m_build == other.m_build;
}

bool Version::operator<(const Version& other) const
{
    if (std::tie(m_major, m_minor, m_patch) !=
        std::tie(other.m_major, other.m_minor, other.m_patch)) {
        return std::tie(m_major, m_minor, m_patch) <
               std::tie(other.m_major, other.m_minor, other.m_patch);
    }
    // With equal numbers a pre-release comes before its release: 1.0.0-rc is less than 1.0.0. When
    // both texts are empty the result is false, as a strict ordering needs for equal values.
    if (m_preRelease.empty() || other.m_preRelease.empty()) {
        return !m_preRelease.empty() && other.m_preRelease.empty();
    }
    const std::vector<std::string> mine = splitIdentifiers(m_preRelease);
    const std::vector<std::string> theirs = splitIdentifiers(other.m_preRelease);
    const size_t common = std::min(mine.size(), theirs.size());
    for (size_t i = 0; i < common; ++i) {
        const int order = compareIdentifiers(mine[i], theirs[i]);
        if (order != 0) {
            return order < 0;
        }
    }
    // When all shared identifiers are equal the shorter list comes first: "alpha" is less than
    // "alpha.1".
    return mine.size() < theirs.size();
}

std::ostream& operator<<(std::ostream& out, const Version& version)
{
    out << version.m_major << '.' << version.m_minor << '.' << version.m_patch;
    if (!version.m_preRelease.empty()) {
        out << '-' << version.m_preRelease;
    }
    if (!version.m_build.empty()) {
        out << '+' << version.m_build;
    }
    return out;
}

}  // namespace semver::v2
