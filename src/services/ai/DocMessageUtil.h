#pragma once

#include "utils/Range.h"

#include <memory>
#include <string>

class Document;
class MetaInfo;
enum class AIStatus;

/// Where a message goes, relative to the end of the document.
enum class DocMessagePlacement : int {
    /// In a paragraph of its own at the end.
    NEW_PARAGRAPH = 0,
    /// Appended to the last line, after a blank when needed.
    SAME_LINE = 1,
};

/// Places status and error messages at the end of the documents that AI answers go to. A
/// temporary message carries an AI-status meta-information range over exactly its characters,
/// by which it is found and removed again; a permanent one is plain text. Every change is a
/// command in fire mode: no message is ever an undo step. Main thread only.
class DocMessageUtil {
public:
    static DocMessageUtil* getInstance();

    /// The bracketed status text of the active language; "[Unknown Status]" for a status
    /// without one.
    std::wstring getLocalizedStatusMessage(AIStatus status) const;
    /// Writes `text` at the end and returns the range of the characters written (a separating
    /// blank belongs to it; the opening paragraph break of a new paragraph does not).
    Range placeMessage(const std::wstring& text, const std::shared_ptr<Document>& document,
                       DocMessagePlacement placement);
    /// Replaces the current temporary message by the status text.
    void placeTemporaryStatusMessage(AIStatus status, const std::shared_ptr<Document>& document,
                                     DocMessagePlacement placement);
    /// Replaces the current temporary message by `text` with the error status; nothing for null.
    void placeTemporaryErrorMessage(const std::wstring& text,
                                    const std::shared_ptr<Document>& document,
                                    DocMessagePlacement placement);
    /// Removes the temporary message and writes "[" text "]" that stays.
    void placePermanentInfoMessage(const std::wstring& text,
                                   const std::shared_ptr<Document>& document,
                                   DocMessagePlacement placement);
    /// Removes the temporary message and writes `text` that stays; nothing for null.
    void placePermanentErrorMessage(const std::wstring& text,
                                    const std::shared_ptr<Document>& document,
                                    DocMessagePlacement placement);
    /// Places the text with a meta-information range of `metaInfo` over it.
    void insertMessageWithMetaInfoRange(const std::shared_ptr<MetaInfo>& metaInfo,
                                        const std::wstring& text,
                                        const std::shared_ptr<Document>& document,
                                        DocMessagePlacement placement);
    /// Deletes every temporary message (every AI-status range's extent); whether any went.
    bool removeTemporaryMessage(const std::shared_ptr<Document>& document);

private:
    DocMessageUtil() = default;
};
