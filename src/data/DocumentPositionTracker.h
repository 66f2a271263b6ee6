#pragma once

#include "data/DocumentRegistryObserver.h"

#include <cstddef>
#include <memory>
#include <vector>

class Document;

/// Keeps positions of one document valid while a sequence of edits runs over it: insertions
/// move the positions behind them, deletions pull positions back. Registered with the document
/// registry from construction to destruction; a stack object of the operation that uses it.
/// Main thread only.
class DocumentPositionTracker : public DocumentRegistryObserver {
public:
    DocumentPositionTracker(const std::shared_ptr<Document>& doc,
                            const std::vector<int>& positions);
    ~DocumentPositionTracker() override;
    DocumentPositionTracker(const DocumentPositionTracker&) = delete;
    DocumentPositionTracker& operator=(const DocumentPositionTracker&) = delete;

    std::size_t size() const { return m_positions.size(); }
    /// Throws std::out_of_range for an index not below `size()`.
    int get(std::size_t index) const { return m_positions.at(index); }

    void afterUpdateDocument(DocumentChangeEvent event) override;

private:
    std::shared_ptr<Document> m_document;
    std::vector<int> m_positions;
};
