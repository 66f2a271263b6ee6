#pragma once

#include "rtf/Q7Document.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <list>
#include <memory>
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

/// Reads a .docx package into a `Q7Document`: the paragraphs, line breaks, tabs and run text of
/// "word/document.xml" with bold, italic, underline and strikethrough from direct formatting and
/// from the named styles of "word/styles.xml". Headers, footers, notes, comments, drawings and
/// field instructions are not read.
///
/// The package is read in memory: no file is unpacked to disk, so entry names cannot reach
/// outside any folder. Each part may hold at most `MAX_PART_SIZE` bytes unpacked (a guard against
/// zip bombs). The XML parser loads no external DTD and resolves no external entity, and entity
/// expansion is limited.
///
/// Every failure (unreadable file, damaged archive, missing "word/document.xml", a part that is
/// too large or not well-formed) throws `std::runtime_error`. Main thread; the reader keeps no
/// state between calls.
class DocxReader {
public:
    static constexpr std::size_t MAX_PART_SIZE = 64u * 1024u * 1024u;
    /// Packages larger than this are not read.
    static constexpr std::size_t MAX_PACKAGE_SIZE = 256u * 1024u * 1024u;

    /// The whole read of a .docx file.
    Q7Document parseDocx(const boost::filesystem::path& path);
    /// The whole read of the bytes of a .docx package.
    Q7Document parseDocxContent(const std::string& package);
    /// The bytes of the file; throws `std::runtime_error` ("Failed to open file <path>").
    std::string readFileContent(const std::string& path);
    /// The named styles of a "word/styles.xml" part, in document order.
    std::list<DocxStyle> parseStylesXml(const std::string& content);
    /// The document of a "word/document.xml" part with the given styles.
    Q7Document parseDocumentXml(const std::string& content, const std::list<DocxStyle>& styles);
};
