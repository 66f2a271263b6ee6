#pragma once

#include "export/views/DocxViewExporterBase.h"

#include <list>
#include <memory>

class Block;
class Text;

/// The text view as a Word document: the text's name, the text with the memo and AI impulse
/// areas the view shows between its paragraphs, in the view's order, and the text's own memos
/// and AI impulses at the end.
class DocxTextViewExporter : public DocxViewExporterBase {
public:
    DocxTextViewExporter(std::shared_ptr<Text> text, Block* startBlock);

    void doExport(const boost::filesystem::path& file) override;

    void exportTextArea(DocxBuilder& b);
    void exportCommentArea(DocxBuilder& b);
    /// The areas of the view: one token list per document range it shows, in view order.
    std::list<std::list<DocumentToken>> buildBlockTokenList();

private:
    std::shared_ptr<Text> m_text;
    Block* m_startBlock;
};
