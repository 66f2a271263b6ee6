#pragma once

#include "utils/Range.h"

#include <memory>

class Document;

/// One paragraph of a document: the document and the paragraph's range, separator included.
/// A plain value handed out by `DocumentRegistry::buildParagraphList`.
class Paragraph {
public:
    Paragraph(std::shared_ptr<Document> document, Range range)
        : m_document(std::move(document)), m_range(range)
    {
    }
    virtual ~Paragraph() = default;

    const std::shared_ptr<Document>& getDocument() const { return m_document; }
    Range getRange() const { return m_range; }
    /// A copy, owned by the caller.
    Paragraph* clone() const { return new Paragraph(*this); }

private:
    std::shared_ptr<Document> m_document;
    Range m_range;
};
