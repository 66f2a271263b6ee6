#pragma once

#include <memory>

class Document;
class Q7Document;

/// Turns an imported document into the content, paragraph starts and stylings of a project
/// document.
class Q7DocumentUtils {
public:
    Q7DocumentUtils() = delete;

    /// Fills `document` (callers hand in a new, empty one): line feeds and paragraph separators
    /// become one paragraph separator per run, one trailing separator is dropped, and bold,
    /// italic, underline and strikethrough commands become stylings (cut to the content). A null
    /// document does nothing. Element text that is not valid UTF-8 throws a `std::exception`
    /// before anything changes. Notifies as `Document::insertTextWithParStarts` does.
    static void q7docToDoc(const Q7Document& q7doc, const std::shared_ptr<Document>& document);
};
