#pragma once

#include "export/Exporters.h"

#include <map>
#include <string>

class Document;
class DocxBuilder;

/// Writes one text, or any document, as a Word document: one paragraph per paragraph of the
/// document in the default style, the document's bold, italic, underline and strike-through,
/// emphasis as comment shading, timestamps as the options say and, when asked, each paragraph
/// begun by its number, a full stop and a tab. A last empty paragraph is left out. Failures
/// are thrown (see `DocxBuilder::writeDocx`). Holds only its options; may run on a worker
/// thread while the main thread waits.
class DocxTextExporter : public TextExporter {
public:
    explicit DocxTextExporter(DocxTextOptions options = {}) : m_options(options) {}

    void setTimestampStyle(TimestampStyle style) { m_options.timestampStyle = style; }
    void setWithParaNumbers(bool on) { m_options.withParaNumbers = on; }
    void setUseTimeOffset(bool on) { m_options.useTimeOffset = on; }
    const DocxTextOptions& getOptions() const { return m_options; }
    /// For a copy that must read back as the document's plain text (the REFI-QDA archive): the
    /// texts that the timestamp and speaker placeholders at these positions are written as, in
    /// place of the tokenizer's, and whether a last empty paragraph is kept as well.
    void setPlainTextForm(std::map<int, std::wstring> placeholderTexts, bool keepLastEmpty)
    {
        m_placeholderTexts = std::move(placeholderTexts);
        m_keepLastEmpty = keepLastEmpty;
    }

    void doExport(const std::shared_ptr<Text>& text, const boost::filesystem::path& path) override;
    std::string getDefaultExtension() const override { return ".docx"; }
    /// Writes the document (a text or a memo) to `path`.
    virtual void doExport(const std::shared_ptr<Document>& document,
                          const boost::filesystem::path& path);

    /// The paragraphs the export writes for the document.
    DocxBuilder build(const std::shared_ptr<Document>& document) const;

private:
    DocxTextOptions m_options;
    std::map<int, std::wstring> m_placeholderTexts;
    bool m_keepLastEmpty = false;
};
