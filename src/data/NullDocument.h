#pragma once

#include "data/Document.h"

/// Stands for the absence of a document; compared by identity. One process-wide instance with
/// the content "NullDocument", in the null project.
class NullDocument : public Document {
public:
    static NullDocument& getInstance();
    /// A shared pointer to the instance that never deletes it, wired to the instance's
    /// `shared_from_this`.
    static const std::shared_ptr<Document>& getShPtr();

    int hashCode() const override;

private:
    NullDocument();
};
