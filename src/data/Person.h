#pragma once

#include "data/LifeCycle.h"
#include "data/Memoable.h"
#include "utils/Definitions.h"

#include <memory>
#include <string>

class Document;
class Project;

// The speaker mark `PERSON_STRING` (the first character of the paragraph where a speaker's turn
// begins) comes with utils/Definitions.h.

/// A speaker of one document, with a name and memos. The person refers to its document weakly,
/// so it never keeps the document alive. Nothing here notifies: the person commands announce.
class Person : public Memoable, public LifeCycle {
public:
    Person(std::wstring name, const std::shared_ptr<Document>& parent,
           const std::shared_ptr<Project>& project);

    const std::weak_ptr<Document>& getParent() const { return m_parent; }
    /// Null when the document no longer exists.
    std::shared_ptr<Document> getLockedParent() const { return m_parent.lock(); }
    /// Does not refresh the modification time.
    void setParent(const std::shared_ptr<Document>& parent) { m_parent = parent; }
    /// Refreshes the modification time, also for the current name.
    void setName(const std::wstring& name);

    /// `"name": ` (a debugging text).
    std::wstring toString() const override;
    /// From the name alone.
    int hashCode() const override;

private:
    std::weak_ptr<Document> m_parent;
};
