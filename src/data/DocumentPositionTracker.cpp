/*
 * Shifts a stored list of positions as content events for one document arrive, between
 * registration in the constructor and deregistration in the destructor.
 */
#include "data/DocumentPositionTracker.h"

#include "data/DocumentRegistry.h"
#include "data/Subscription.h"
#include "utils/TextReplacementMap.h"

DocumentPositionTracker::DocumentPositionTracker(const std::shared_ptr<Document>& doc,
                                                 const std::vector<int>& positions)
    : m_document(doc), m_positions(positions)
{
    DocumentRegistry::enregisterObserver(*this, Subscription{});
}

DocumentPositionTracker::~DocumentPositionTracker()
{
    DocumentRegistry::deregisterObserver(*this);
}

void DocumentPositionTracker::afterUpdateDocument(DocumentChangeEvent event)
{
    // The held shared pointer keeps the document alive, so its address cannot come to mean another
    // document.
    if (event.getProperty() != DocumentProperty::CONTENT ||
        event.getDocument() != m_document.get()) {
        return;
    }
    if (event.replacementMap) {
        for (int& position : m_positions) {
            position = event.replacementMap->mapPosition(position, false);
        }
        return;
    }
    const int start = event.getRange().getStart();
    const int length = event.getRange().getLength();
    if (length <= 0) {
        return;
    }
    switch (event.getMode()) {
    case EditMode::INSERT:
    case EditMode::APPEND:
        for (int& position : m_positions) {
            // A position exactly at the insertion point stays: inserting 3 characters at 10 leaves
            // 10 and moves 11 to 14.
            if (position > start) {
                position += length;
            }
        }
        break;
    case EditMode::DELETE:
        for (int& position : m_positions) {
            // Positions inside the removed stretch collapse to its start: deleting 5 characters at
            // 10 turns 12 and 15 into 10, and 16 into 11.
            if (position >= start + length) {
                position -= length;
            } else if (position > start) {
                position = start;
            }
        }
        break;
    default:
        break;
    }
}
