#pragma once

#include <list>
#include <memory>

class Document;
class Selection;

/// Prepares the editor's selections for a speaker assignment.
class PersonAssignmentPlanner {
public:
    PersonAssignmentPlanner() = delete;

    /// The selections of `document`, sorted by position (start, then length; equal ones keep
    /// their order). Null selections and those of other documents are left out.
    static std::list<std::shared_ptr<Selection>>
    filterSelectionsForText(const std::shared_ptr<Document>& document,
                            const std::list<std::shared_ptr<Selection>>& selections);
};
