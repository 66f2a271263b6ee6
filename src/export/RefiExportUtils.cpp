/*
 * Supplies the project and code book writers with GUIDs, XML-safe text, UTC dates, and the plain
 * text of documents with matching positions. The list of expansions is the centre:
 * extractPlainText puts its strings into the content, and buildExportPositions turns the same list
 * into position edits. Text and positions agree only while both use that list and neither the
 * document nor the configured timestamp format changes between the calls.
 */
#include "export/RefiExportUtils.h"
#include "utils/Definitions.h"

#include "data/Document.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Text.h"
#include "utils/Converter.h"
#include "utils/TextReplacementMap.h"
#include "utils/timestamp/Timestamp.h"
#include "utils/xml/XmlUtils.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <tinyxml2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <list>
#include <stdexcept>

namespace {

// The paragraph separator of the stored content. It is swapped for a single line feed, so it does
// not shift positions.
constexpr wchar_t PAR_SIGN_CHAR = 0x2029;

// Accepts code points up to 0x10FFFF except the surrogates 0xD800 to 0xDFFF. The unsigned cast
// turns a negative wchar_t into a huge value, which is then rejected too.
bool isUtf8Encodable(wchar_t c)
{
    const auto value = static_cast<std::uint32_t>(c);
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

/// Written so, every time is read back to the millisecond by the import's timestamp detection.
constexpr const char* EXACT_TIMESTAMP_FORMAT = "#HH:MM:SS.mmm#";

/// The configured timestamp format when it writes each of the times exactly, else
/// `EXACT_TIMESTAMP_FORMAT`. One format for all times of a text: the import reads one format
/// per text.
wxString timestampFormat(const std::list<TimestampEntry>& timestamps)
{
    const wxString configured = Timestamp::getConfiguredFormat();
    for (const auto& [position, timestamp] : timestamps) {
        bool exact = false;
        try {
            // Formats the time and reads it back. With a format that shows whole seconds, 1500 ms
            // would come back as 1000 and count as inexact.
            exact =
                Timestamp::stringToMillis(timestamp.millisToString(configured).ToStdWstring()) ==
                timestamp.getMillis();
        } catch (const std::exception&) {
            // A format whose output cannot be parsed counts as inexact instead of ending the
            // export.
            exact = false;
        }
        if (!exact) {
            return EXACT_TIMESTAMP_FORMAT;
        }
    }
    return configured;
}

}  // namespace

RefiGuidGenerator::RefiGuidGenerator()
    : m_generator(std::make_unique<boost::uuids::random_generator_pure>())
{
}

RefiGuidGenerator::~RefiGuidGenerator() = default;

std::string RefiGuidGenerator::next()
{
    // The generator sets the version (4) and variant (10xx) bits itself; to_string prints
    // lower-case digits in the 8-4-4-4-12 groups.
    return boost::uuids::to_string((*m_generator)());
}

std::string RefiExportUtils::xmlText(const std::wstring& text)
{
    return Converter::wstr2str(XmlUtils::toXmlSafeText(text));
}

std::string RefiExportUtils::refiDateTime(LifeCycle::Time time)
{
    // Floor rather than truncation keeps the fraction non-negative before 1970: half a second
    // before the epoch becomes second -1 plus 500000 microseconds.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    // The count is printed as microseconds below, which relies on the time type having that
    // resolution.
    const auto micros = (time - seconds).count();
    const std::time_t t = std::chrono::system_clock::to_time_t(seconds);
    std::tm utc{};
    // Fills the caller's own structure instead of a shared static one, so an export on a worker
    // thread does not clash with other threads.
    gmtime_r(&t, &utc);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    std::string result(buffer);
    if (micros != 0) {
        char fraction[16];
        // The zero padding keeps the place value: 500 microseconds become ".000500", not ".500".
        std::snprintf(fraction, sizeof fraction, ".%06lld", static_cast<long long>(micros));
        result += fraction;
    }
    result += 'Z';
    return result;
}

void RefiExportUtils::addRefiDates(tinyxml2::XMLElement* element, const LifeCycle& lifeCycle,
                                   bool withModified)
{
    element->SetAttribute("creationDateTime", refiDateTime(lifeCycle.getCreated()).c_str());
    if (withModified) {
        element->SetAttribute("modifiedDateTime", refiDateTime(lifeCycle.getModified()).c_str());
    }
}

std::vector<RefiExportUtils::Expansion>
RefiExportUtils::getExpansions(const std::shared_ptr<Document>& document)
{
    std::vector<Expansion> expansions;
    if (!document) {
        return expansions;
    }
    const std::wstring& content = document->getContent();
    if (const auto text = std::dynamic_pointer_cast<Text>(document)) {
        const std::list<TimestampEntry> timestamps = text->getVisibleTimestamps();
        const wxString format = timestampFormat(timestamps);
        for (const TimestampEntry& entry : timestamps) {
            const int position = entry.first;
            // An entry counts only where the content really holds a timestamp character. The range
            // tests come first, so that the index is valid when the character is read.
            if (position < 0 || position >= static_cast<int>(content.size()) ||
                content[position] != TS_CHAR) {
                continue;
            }
            // Of several entries at one position the first wins. Only the last accepted entry is
            // compared, so duplicates have to be neighbours in the list.
            if (!expansions.empty() && expansions.back().first == position) {
                continue;
            }
            expansions.emplace_back(position, entry.second.millisToString(format).ToStdWstring());
        }
    }
    const std::size_t timestampCount = expansions.size();
    for (const int position : document->getPersonCharPositions()) {
        const auto person = PersonRegistry::getPerson(document, position);
        // A mark without a known person gets no expansion and stays in the text as an ordinary
        // character.
        if (person && *person) {
            expansions.emplace_back(position, (*person)->getName() + L": ");
        }
    }
    // Timestamps and speaker marks were appended one kind after the other, so a mix needs merging:
    // positions 0, 40, 15 become 0, 15, 40. A list of a single kind keeps the order in which it
    // was delivered.
    if (timestampCount != 0 && timestampCount != expansions.size()) {
        std::stable_sort(expansions.begin(), expansions.end(),
                         [](const Expansion& a, const Expansion& b) { return a.first < b.first; });
    }
    return expansions;
}

std::string RefiExportUtils::extractPlainText(const std::shared_ptr<Document>& document)
{
    if (!document) {
        return {};
    }
    const std::wstring& content = document->getContent();
    const std::vector<Expansion> expansions = getExpansions(document);
    std::wstring plain;
    plain.reserve(content.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        // One cursor walks the expansions alongside the content, which needs ascending, unique
        // positions: an entry lying behind i would never match and would block all later ones.
        if (next < expansions.size() && expansions[next].first == static_cast<int>(i)) {
            plain += expansions[next].second;
            ++next;
            continue;
        }
        const wchar_t c = content[i];
        if (c == PAR_SIGN_CHAR) {
            plain += L'\n';
        } else if (!isUtf8Encodable(c)) {
            plain += static_cast<wchar_t>(0xFFFD);
        } else {
            plain += c;
        }
    }
    // The loop above checked only the content's own characters; this pass also covers the inserted
    // strings, such as names. Each replacement is one for one, so lengths stay as
    // buildExportPositions counts them.
    for (wchar_t& c : plain) {
        if (!isUtf8Encodable(c)) {
            c = static_cast<wchar_t>(0xFFFD);
        }
    }
    return Converter::wstr2str(plain);
}

TextReplacementMap RefiExportUtils::buildExportPositions(const std::shared_ptr<Document>& document)
{
    std::vector<TextReplacementMap::Edit> edits;
    for (const auto& [position, expansion] : getExpansions(document)) {
        const int length = static_cast<int>(expansion.size());
        if (length == 0) {
            // An expansion without characters removes its character.
            edits.push_back({Range(position, 1), 0});
        } else {
            // The expanded character keeps its place and the surplus is inserted right after it. A
            // speaker mark at 5 that becomes "P1: " has 4 characters, so 3 are inserted at 6:
            // position 5 stays 5, and 6 maps to 9.
            edits.push_back({Range(position + 1, 0), length - 1});
        }
    }
    return TextReplacementMap(std::move(edits), true);
}
