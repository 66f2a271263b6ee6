#pragma once

#include <memory>
#include <string>
#include <vector>

class Document;

/// Removes listed texts from documents: every occurrence, found without regard to case, goes
/// through a delete command; with `withParagraphSeparator` the paragraph sign directly before it
/// (else directly after it) goes too, and with `withoutUndo` the commands take no undo steps.
/// Main thread only.
class ContentRemover {
public:
    ContentRemover(std::vector<std::wstring> contents, bool withParagraphSeparator,
                   bool withoutUndo);

    void addContents(const std::vector<std::wstring>& contents);
    /// Removes every occurrence of every listed text from `document`; nothing for null.
    void cleanup(const std::shared_ptr<Document>& document) const;

private:
    std::vector<std::wstring> m_contents;
    bool m_withParagraphSeparator;
    bool m_withoutUndo;
};
