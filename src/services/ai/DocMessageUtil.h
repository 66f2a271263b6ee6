#pragma once

#include <memory>
#include <string>
#include <vector>

class Document;

/// Where a message goes in an AI document.
enum class DocMessagePlacement : int {
    AT_START = 0,
    AT_END = 1,
};

/// Places status and error messages into the documents the AI clients answer into. So far it
/// writes the permanent error messages only: a paragraph of its own at the end of the document,
/// outside the undo history. Main thread only.
class DocMessageUtil {
public:
    static DocMessageUtil* getInstance();

    /// Writes `text` as a permanent error message into `document` (nothing for null).
    void placePermanentErrorMessage(const std::wstring& text,
                                    const std::shared_ptr<Document>& document,
                                    DocMessagePlacement placement);

private:
    DocMessageUtil() = default;
};
