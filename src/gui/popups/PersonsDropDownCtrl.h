#pragma once

#include "gui/popups/DropDownCtrl.h"

#include <boost/signals2/connection.hpp>

#include <memory>
#include <vector>

class Document;
struct PersonActionData;

/// A drop-down for choosing the person (speaker) of a passage: the persons of one document in
/// the document's order, then an entry that creates a new person. It rebuilds itself on every
/// person action of its own document and finds the previous selection again by title. Without
/// a document, or with one that allows no person editing, the list is empty. Nothing is
/// committed while persons may not be assigned. Owns its options. Main thread only.
class PersonsDropDownCtrl : public DropDownCtrl {
public:
    PersonsDropDownCtrl(wxWindow* parent, int id, const BaseSize<int>& height);
    ~PersonsDropDownCtrl() override;

    /// A control with its components built, its rows as high as `height`, and connected to the
    /// person registry.
    static PersonsDropDownCtrl* create(wxWindow* parent, int id, const BaseSize<int>& height);

    /// Nothing for the same document; otherwise rebuilds for it.
    void setDocument(const std::shared_ptr<Document>& document);
    const std::shared_ptr<Document>& getDocument() const { return m_document; }
    /// The persons again, then the previous selection by exact title (no notification).
    void rebuildOptions();
    /// Creates the next "Person %d" of the document in one undo step, then selects and commits
    /// it (one `wxEVT_TEXT`). Nothing while persons may not be assigned.
    void createNewPerson();
    void clearPersonOptions();
    int getWidthToFitNewPersonOptionLabel() const;
    DropDownOption* getNewPersonOption() const { return m_newPersonOption.get(); }
    const std::vector<std::unique_ptr<DropDownOption>>& getPersonOptions() const
    {
        return m_personOptions;
    }

    /// The new-person entry creates a person; any other entry commits as usual. Nothing while
    /// persons may not be assigned.
    void commitSelection(DropDownOption* option) override;
    void setSelection(DropDownOption* option, bool notify) override;

private:
    SlotResult onPersonChanged(PersonActionData data);
    void connectPersonActions();

    std::shared_ptr<Document> m_document;
    std::unique_ptr<DropDownOption> m_newPersonOption;
    std::vector<std::unique_ptr<DropDownOption>> m_personOptions;
    std::vector<boost::signals2::scoped_connection> m_personConnections;
};
