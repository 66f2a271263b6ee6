/*
 * Converts a document to Word paragraphs by walking its tokens once. `build` opens paragraphs as
 * the tokens' paragraph indexes demand and adds each token's text to the last one opened;
 * `doExport` then has the resulting builder write the file. The options and placeholder texts have
 * to be set before either is called.
 */
#include "export/DocxTextExporter.h"

#include "data/Document.h"
#include "data/Text.h"
#include "export/DocxBuilder.h"

#include <algorithm>
#include <stdexcept>

void DocxTextExporter::doExport(const std::shared_ptr<Text>& text,
                                const boost::filesystem::path& path)
{
    // The cast selects the overload for documents, which is virtual, so an override of it also
    // receives single texts.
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
    // The tokenizer marks the starts of non-empty paragraphs only; the document's paragraph
    // indexes give the empty ones their paragraph (and number) too.
    int opened = 0;
    const auto openUpTo = [&](int paragraphs) {
        while (opened < paragraphs) {
            builder.newStandardParagraph();
            ++opened;
            if (m_options.withParaNumbers) {
                builder.addText(std::to_string(opened) + ".\t");
            }
        }
    };
    for (const DocumentToken& token : tokenizer.getAllTokens()) {
        // Indexes count from 0, so a token in paragraph 2 needs three paragraphs; if one is open,
        // two more are added, the first staying empty. A negative index counts as paragraph 0.
        openUpTo(std::max(token.getParagraph(ANY_PARAGRAPH), 0) + 1);
        if (token.isNewline()) {
            builder.newLine();
        }
        // The document's own style bits: bold, italic, underline, strike-through and emphasis,
        // which the run writes as comment shading.
        std::wstring content = token.getContent();
        if (token.isTimestamp() || token.isPerson()) {
            // Matched by the token's start position in the document; a placeholder without an
            // entry keeps the tokenizer's text.
            const auto replaced = m_placeholderTexts.find(token.getStart());
            if (replaced != m_placeholderTexts.end()) {
                content = replaced->second;
            }
        }
        // The mask keeps the bits 0x01 to 0x10 and drops the two AI bits of `DocxParagraph`.
        builder.addText(DocxBuilder::utf8(content),
                        static_cast<unsigned char>(token.getStylings() & 0x1F));
    }
    // No token follows the empty paragraphs at the end, so they are opened here from the
    // document's paragraph count.
    openUpTo(static_cast<int>(document->getParaStartsRef().size()));
    if (!m_keepLastEmpty && builder.isParaEmpty().value_or(false)) {
        builder.removeLastParagraph();
    }
    return builder;
}
