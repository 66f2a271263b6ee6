#pragma once

#include <memory>

class Document;
class Q7Error;
struct LLM;

/// The data of every AI client event: the document answered into (for a query the queried
/// document, for a dialog sequence the dialog's conversation text), and for errors the error
/// and, when known, the model. Any of them may be null.
struct AIEventData {
    std::shared_ptr<Document> document;
    std::shared_ptr<Q7Error> error;
    std::shared_ptr<LLM> llm;
};
