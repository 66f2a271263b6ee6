#pragma once

#include <memory>

class Document;

/// What the user may do with a document at the moment, by the global mode and the document's
/// own permissions. Main thread only.
class UserDocumentActions {
public:
    UserDocumentActions() = delete;

    /// Whether speakers of the document can be assigned now: the document exists, the program
    /// is in transcription mode and the document allows user person and user text editing.
    static bool canAssignPerson(const std::shared_ptr<Document>& document);
};
