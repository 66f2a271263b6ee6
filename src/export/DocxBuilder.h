#pragma once

#include "export/DocumentBuilder.h"
#include "export/DocxParagraph.h"

#include <boost/filesystem/path.hpp>

#include <array>
#include <list>
#include <optional>
#include <string>

class Code;

/// Writes Word documents (WordprocessingML packages) without a document library: exporters
/// fill it paragraph by paragraph, then `writeDocx` writes the package with the built-in
/// styles, numbering and settings and the embedded fonts. The last paragraph is the current
/// one that text operations extend; text and property operations do nothing while there is no
/// paragraph, and empty texts add no run. Copyable (exporters are copied onto their worker
/// thread); one thread at a time.
class DocxBuilder : public DocumentBuilder {
public:
    DocxBuilder() = default;

    DocxBuilder& addText(const std::string& text) override;
    DocxBuilder& addText(const std::string& text, unsigned char bits) override;
    DocxBuilder& addTextWithCharStyle(const std::string& text, const std::string& style);
    DocxBuilder& addCode(const Code* code);
    DocxBuilder& newStandardParagraph() override;
    DocxBuilder& newStyleParagraph(const std::string& style);
    /// A default paragraph whose first run is a page break.
    DocxBuilder& newPage() override;
    DocxBuilder& newMemoParagraph() override;
    DocxBuilder& newCommentParagraph() override;
    DocxBuilder& newAICommentMemoParagraph();
    DocxBuilder& newAIImpulseParagraph();
    /// A bulleted list item.
    DocxBuilder& newSelectionParagraph();
    DocxBuilder& removeLastParagraph();
    DocxBuilder& newLine() override;
    DocxBuilder& addTab();
    /// Appends raw paragraph-property XML to the last paragraph.
    DocxBuilder& addParagraphProperty(const std::string& xml);
    /// A new paragraph holding `text` (a run even when empty) in the heading style of `level`:
    /// 0 and 1 give the first level, 4 and above the fourth.
    DocxBuilder& insertHeading(const std::string& text, unsigned char level) override;
    /// Writes `text` into the current paragraph (made when there is none), gives it the style
    /// "Titel" and starts a new default paragraph.
    DocxBuilder& insertTitle(const std::string& text) override;
    DocxBuilder& insertSubtitle(const std::string& text) override;
    /// None without a paragraph, else whether the last paragraph has no run.
    std::optional<bool> isParaEmpty() const;

    const std::list<DocxParagraph>& getParagraphs() const { return m_paragraphs; }
    /// The body built by the last `buildDocumentXml`.
    const std::string& getBody() const { return m_body; }
    /// Sets the body to the XML of every paragraph, first to last.
    void buildDocumentXml();

    /// Writes the package to `target`, replacing an existing file with its permission bits
    /// kept. The package is built in memory and in a private temporary folder and only a
    /// complete one replaces the target; nothing is left behind. Throws a standard exception on
    /// every failure, with the target unchanged. Each call uses fresh font keys and the current
    /// date; the paragraphs stay.
    void writeDocx(const boost::filesystem::path& target);

    /// A fresh random font key: a version-4 UUID in upper case, in braces (38 characters).
    static std::string generateFontKey();

    /// The UTF-8 form of document text for a run: each code point that XML 1.0 cannot carry
    /// (lone surrogates among them) becomes one space.
    static std::string utf8(const std::wstring& text);

private:
    DocxBuilder& appendParagraph(DocxParagraph paragraph);
    DocxBuilder& insertStyled(const std::string& text, const std::string& style);

    std::string m_body;
    std::list<DocxParagraph> m_paragraphs;
};

/// The 16 obfuscation key bytes of a font key text: its 32 hexadecimal digits read as bytes and
/// reversed; 16 zero bytes unless exactly 32 digits are found.
std::array<unsigned char, 16> q7_docx_guid_string_to_bytes_test(const std::string& text);
