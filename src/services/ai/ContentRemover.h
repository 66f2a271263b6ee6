#pragma once

#include <memory>
#include <string>
#include <vector>

class Document;

/// Deletes listed texts (searched as the document search finds them literally) and the hits of
/// regular expressions from a document, optionally with one paragraph sign next to each hit.
/// Main thread only.
class ContentRemover {
public:
    /// With `removeAdjacentLineBreaks` the paragraph sign before a hit (else the one after it)
    /// goes too; with `fireWithoutUndo` the deletions take no undo steps, else each is one.
    ContentRemover(std::vector<std::wstring> contents, bool removeAdjacentLineBreaks,
                   bool fireWithoutUndo);

    void addContent(const std::wstring& content) { m_contents.push_back(content); }
    void addContents(const std::vector<std::wstring>& contents);
    /// Drops every equal entry.
    void removeContent(const std::wstring& content);
    void clearContents() { m_contents.clear(); }
    const std::vector<std::wstring>& getContents() const { return m_contents; }

    void addPattern(const std::wstring& pattern) { m_patterns.push_back(pattern); }
    void addPatterns(const std::vector<std::wstring>& patterns);
    void removePattern(const std::wstring& pattern);
    void clearPatterns() { m_patterns.clear(); }
    const std::vector<std::wstring>& getPatterns() const { return m_patterns; }

    void setRemoveAdjacentLineBreaks(bool remove) { m_removeAdjacentLineBreaks = remove; }

    /// Deletes the hits of every text, then of every pattern, from the last hit to the first;
    /// each search sees the content the previous deletions left. Nothing for null.
    void cleanup(const std::shared_ptr<Document>& document) const;

private:
    void removeHits(const std::shared_ptr<Document>& document, const std::wstring& needle,
                    int mode) const;

    std::vector<std::wstring> m_contents;
    std::vector<std::wstring> m_patterns;
    bool m_removeAdjacentLineBreaks;
    bool m_fireWithoutUndo;
};
