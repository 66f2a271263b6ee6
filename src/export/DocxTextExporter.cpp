#include "export/DocxTextExporter.h"

#include "data/Document.h"
#include "data/Text.h"
#include "export/DocxBuilder.h"

#include <stdexcept>

void DocxTextExporter::doExport(const std::shared_ptr<Text>& text,
                                const boost::filesystem::path& path)
{
    doExport(std::static_pointer_cast<Document>(text), path);
}

void DocxTextExporter::doExport(const std::shared_ptr<Document>& document,
                                const boost::filesystem::path& path)
{
    if (!document) {
        throw std::invalid_argument("No document to export");
    }
    build(document).writeDocx(path);
}

DocxBuilder DocxTextExporter::build(const std::shared_ptr<Document>& document) const
{
    DocxBuilder builder;
    DocumentTokenizer tokenizer(document, m_options.timestampStyle, m_options.useTimeOffset);
    int paragraph = 0;
    for (const DocumentToken& token : tokenizer.getAllTokens()) {
        if (token.isParaStart()) {
            builder.newStandardParagraph();
            ++paragraph;
        }
        if (token.isNewline()) {
            builder.newLine();
        }
        if (m_options.withParaNumbers && token.isParaStart()) {
            builder.addText(std::to_string(paragraph) + ".\t");
        }
        // The document's own style bits: bold, italic, underline, strike-through and emphasis,
        // which the run writes as comment shading.
        builder.addText(DocxBuilder::utf8(token.getContent()),
                        static_cast<unsigned char>(token.getStylings() & 0x1F));
    }
    if (builder.isParaEmpty().value_or(false)) {
        builder.removeLastParagraph();
    }
    return builder;
}
