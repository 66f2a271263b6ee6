#pragma once

#include "data/StyleList.h"

#include <memory>
#include <string>
#include <vector>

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

    /// What `q7docToDoc` puts into a document: its content, the paragraph starts after the
    /// first and the stylings.
    struct Converted {
        std::wstring text;
        std::vector<int> starts;
        StyleList styles;
    };
    /// The first half of `q7docToDoc`: made from the imported document alone, on any thread
    /// (a long text is converted aside). Throws a `std::exception` for element text that is not
    /// valid UTF-8.
    static Converted convert(const Q7Document& q7doc);
    /// The second half: fills `document` (a new, empty one) with what `convert` made, taking
    /// its characters over; notifies as `q7docToDoc` does. A null document does nothing. Main
    /// thread.
    static void install(Converted converted, const std::shared_ptr<Document>& document);
};
