#pragma once

#include "data/Passage.h"

#include <memory>

class Document;

/// One paragraph of a document as a passage: the document and the paragraph's range, separator
/// included. Tagged as a document range; equality, order, text and hash are those of `Passage`.
/// Handed out by `DocumentRegistry::buildParagraphList`.
class Paragraph : public Passage {
public:
    Paragraph(std::shared_ptr<Document> document, Range range);
    Paragraph(const Paragraph& other) = default;

    /// A copy, type tags included, owned by the caller.
    Paragraph* clone() const override;
};
