#pragma once

#include "rtf/Q7Document.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>

/// The formatting of one named style of a word-processing package: its id and the commands
/// (bold, italic, underline, strikethrough) of its run properties.
class DocxStyle {
public:
    explicit DocxStyle(std::string styleId = {}) : m_styleId(std::move(styleId)) {}

    /// Appends a new command with the value; the same value may stand more than once.
    void add(CommandEnum command);
    /// Removes every command with the value.
    void remove(CommandEnum command);
    const CommandList& getStyleCommands() const { return m_styleCommands; }
    const std::string& getStyleId() const { return m_styleId; }

private:
    std::string m_styleId;
    CommandList m_styleCommands;
};

/// Why a .docx package was not read; the message (`what`) says what was found, in English, for
/// the log.
class DocxReadError : public std::runtime_error {
public:
    enum class Reason {
        /// Not a readable zip package, no "word/document.xml", a part that unpacks to more than
        /// it declares, or a part that is not well-formed XML.
        DAMAGED,
        /// Over `DocxReader::MAX_PACKAGE_SIZE`, a part over `DocxReader::MAX_PART_SIZE`, or
        /// more than `DocxReader::MAX_ENTRIES` entries.
        TOO_LARGE,
        /// A part that holds content q7 refuses to read: a document type declaration (in any
        /// encoding the XML may have).
        NOT_ALLOWED,
        /// A part whose elements nest deeper than `XmlSecurity::MAX_ELEMENT_DEPTH`.
        TOO_DEEP,
        /// No zip package but a compound file holding an encrypted package: a document
        /// protected by a password.
        ENCRYPTED,
        /// No zip package but a compound file of another kind: a document of the older binary
        /// format (Word 97-2003) or another older Office file.
        OLD_FORMAT,
        /// The file cannot be opened.
        UNREADABLE,
    };
    DocxReadError(Reason reason, const std::string& message)
        : std::runtime_error(message), m_reason(reason)
    {
    }
    Reason getReason() const { return m_reason; }

private:
    Reason m_reason;
};

/// Reads a .docx package into a `Q7Document`: the paragraphs, line breaks, tabs and run text of
/// "word/document.xml" with bold, italic, underline and strikethrough from direct formatting and
/// from the named styles of "word/styles.xml". Headers, footers, notes, comments, drawings and
/// field instructions are not read.
///
/// The package is read in memory: no file is unpacked to disk, so entry names cannot reach
/// outside any folder. Each part may hold at most `MAX_PART_SIZE` bytes unpacked (a guard against
/// zip bombs), and no more than its header declares: unpacking stops there. The XML parser loads no
/// external DTD and resolves no external entity, and entity expansion is limited.
///
/// The package's zip records are checked against its size before the zip reader sees them
/// (`ZipArchiveCheck`), and a part with a document type declaration is refused: no entity of
/// any kind is expanded. A part whose elements nest deeper than
/// `XmlSecurity::MAX_ELEMENT_DEPTH` is refused at the element that passes the limit. A
/// compound file (what Word writes for a document with a password, and for its older binary
/// format) is recognised by its signature and refused as what it is.
///
/// Elements and attributes are known by their namespace and local name, whatever prefix a part
/// binds WordprocessingML to or whether it writes it as the default namespace; the namespace of
/// the Strict form of the standard ("Strict Open XML Document") names the same vocabulary.
/// Tracked changes read as accepted: deleted text, with its tabs and breaks, is left out, and
/// moved text is taken at its new place.
///
/// Style references are looked up by id in an index: the first style of an id counts.
///
/// Every failure throws `DocxReadError` (a `std::runtime_error`) naming its reason. Main
/// thread; the reader keeps no state between calls.
class DocxReader {
public:
    static constexpr std::size_t MAX_PART_SIZE = 64u * 1024u * 1024u;
    /// Packages larger than this are not read.
    static constexpr std::size_t MAX_PACKAGE_SIZE = 256u * 1024u * 1024u;
    /// Packages whose directory lists more entries are not read.
    static constexpr std::size_t MAX_ENTRIES = 20000;

    /// The whole read of a .docx file.
    Q7Document parseDocx(const boost::filesystem::path& path);
    /// The whole read of the bytes of a .docx package.
    Q7Document parseDocxContent(const std::string& package);
    /// The bytes of the file; throws `DocxReadError` (UNREADABLE, or TOO_LARGE over
    /// `MAX_PACKAGE_SIZE`).
    std::string readFileContent(const std::string& path);
    /// The named styles of a "word/styles.xml" part, in document order.
    std::list<DocxStyle> parseStylesXml(const std::string& content);
    /// The document of a "word/document.xml" part with the given styles.
    Q7Document parseDocumentXml(const std::string& content, const std::list<DocxStyle>& styles);
};
