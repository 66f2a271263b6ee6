#pragma once

#include "data/DocumentChangeEvent.h"

class Document;

/// Told by `DocumentRegistry` about documents being created, changed, deleted and moved,
/// filtered by the subscription it was entered with. Every hook does nothing by default; hooks
/// run synchronously on the thread that changed the document.
class DocumentRegistryObserver {
public:
    virtual ~DocumentRegistryObserver() = default;

    virtual void afterCreateDocument(Document*) {}
    virtual void afterUpdateDocument(DocumentChangeEvent) {}
    /// While the document is still listed.
    virtual void beforeDeleteDocument(Document*) {}
    virtual void afterDeleteDocument(Document*) {}
    virtual void afterMoveDocument(Document*) {}
};
