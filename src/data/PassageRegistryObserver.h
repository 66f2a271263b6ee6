#pragma once

#include "data/PassageEvent.h"

#include <list>
#include <memory>

class Passage;

/// Told by `PassageRegistry` before and after passages are stored, changed and removed. Every
/// hook does nothing by default; hooks run synchronously on the main thread inside the change.
class PassageRegistryObserver {
public:
    virtual ~PassageRegistryObserver() = default;

    /// Before an inserting command stores `passage`; `mergeList` holds the passages it absorbs.
    virtual void beforeInsertPassage(std::shared_ptr<Passage> /*passage*/,
                                     const std::list<std::shared_ptr<Passage>>& /*mergeList*/)
    {
    }
    virtual void afterInsertPassage(Passage*) {}
    virtual void beforeUpdatePassage(PassageEvent) {}
    virtual void afterUpdatePassage(PassageEvent) {}
    /// After the passages behind an edit of a document's text moved together.
    virtual void afterShiftPassages(const PassageShift&) {}
    /// While the passage is still listed.
    virtual void beforeDeletePassage(Passage*) {}
    /// The pointer identifies the gone passage; it stays valid during the call.
    virtual void afterDeletePassage(void*) {}
};
