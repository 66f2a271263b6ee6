#pragma once

#include "data/Passage.h"

#include <memory>

class Document;

/// One selection of an editor as a passage over a range of a document (empty for a bare caret).
/// The speaker assignment works on shared selections and moves their ranges along with the
/// edits it makes, so that the editor sees where its selections ended up. Main thread.
class Selection : public Passage {
public:
    Selection(std::shared_ptr<Document> document, Range range);
    Selection(const Selection& other) = default;

    /// A copy, type tags included, owned by the caller.
    Selection* clone() const override;
};
