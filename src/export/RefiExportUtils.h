#pragma once

#include "data/LifeCycle.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class Document;
class TextReplacementMap;

namespace boost::uuids {
class random_generator_pure;
}

namespace tinyxml2 {
class XMLElement;
}

/// Draws the GUIDs of the REFI-QDA writers: random UUIDs of version 4 from the operating
/// system's random device, printed as 36 lower-case characters ("xxxxxxxx-xxxx-4xxx-...").
/// Not shared between threads; each writer owns one.
class RefiGuidGenerator {
public:
    RefiGuidGenerator();
    ~RefiGuidGenerator();
    RefiGuidGenerator(const RefiGuidGenerator&) = delete;
    RefiGuidGenerator& operator=(const RefiGuidGenerator&) = delete;

    /// A fresh GUID. Throws the UUID library's entropy error when the random device cannot be
    /// read.
    std::string next();

private:
    std::unique_ptr<boost::uuids::random_generator_pure> m_generator;
};

/// The shared pieces of the REFI-QDA writers: time stamps, the plain text of a document as the
/// sources carry it, and the position map from document positions to positions in that text.
class RefiExportUtils {
public:
    RefiExportUtils() = delete;

    static constexpr const char* PROJECT_NAMESPACE = "urn:QDA-XML:project:1.0";
    static constexpr const char* CODEBOOK_NAMESPACE = "urn:QDA-XML:codebook:1.0";
    /// The published locations of the two grammars, written into the schema location hints.
    static constexpr const char* PROJECT_SCHEMA_URL =
        "https://www.qdasoftware.org/versions/Project/v1.0/Project.xsd";
    static constexpr const char* CODEBOOK_SCHEMA_URL =
        "https://www.qdasoftware.org/versions/Codebook/v1.0/Codebook.xsd";
    static constexpr const char* XSI_NAMESPACE = "http://www.w3.org/2001/XMLSchema-instance";

    /// The text made safe for XML 1.0 (one space per character it cannot carry), as UTF-8.
    static std::string xmlText(const std::wstring& text);

    /// The instant in UTC as an XML Schema dateTime: "2024-05-01T10:30:00Z", or with six
    /// fraction digits ("2024-05-01T10:30:00.500000Z") when it does not fall on a whole second.
    static std::string refiDateTime(LifeCycle::Time time);
    /// Sets "creationDateTime" and, with `withModified`, "modifiedDateTime".
    static void addRefiDates(tinyxml2::XMLElement* element, const LifeCycle& lifeCycle,
                             bool withModified);

    /// The characters that a document position stands for in the plain text, where this is
    /// not the character itself: each visible timestamp of a text (its time in the configured
    /// timestamp format; in "#HH:MM:SS.mmm#" for all timestamps of a text when the configured
    /// format would drop or round a fraction of one of them) and each speaker mark whose person
    /// is known ("name: "). Ascending by position, one entry per position.
    using Expansion = std::pair<int, std::wstring>;
    static std::vector<Expansion> getExpansions(const std::shared_ptr<Document>& document);

    /// The plain text of the document as UTF-8: the content with paragraph separators as line
    /// feeds and the expansions put in; every other code point stays one code point (one that
    /// UTF-8 cannot carry becomes U+FFFD).
    static std::string extractPlainText(const std::shared_ptr<Document>& document);

    /// The map from document positions to code-point positions of `extractPlainText`: a
    /// position at an expanded character maps to the first character of its expansion, the
    /// position after it to the end of the expansion (`TextReplacementMap::mapPosition` with
    /// the end flag).
    static TextReplacementMap buildExportPositions(const std::shared_ptr<Document>& document);
};
