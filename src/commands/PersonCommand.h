#pragma once

#include "commands/Command.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class Passage;

class CommandChain;
class Coding;
class Document;
class Person;
class Range;

/// Every change to the persons of a document: create, insert, delete, change name, rename (which
/// merges into a namesake of the same document), move. `doStuff` performs the operation chosen
/// by the mode and returns its inverse; the static helpers compose renames, deletions, merges
/// and the clean-up of speaker marks into one chain, so each user action is one undo step.
/// Missing inputs change nothing and return an `EmptyCommand`. Main thread only.
class PersonCommand : public Command {
public:
    enum Mode : int {
        CREATE = 0,
        CHANGE_NAME = 1,
        DELETE = 5,
        RENAME = 10,
        MOVE = 11,
        INSERT = 14
    };

    PersonCommand(std::wstring name, const std::shared_ptr<Document>& document);
    PersonCommand(const std::shared_ptr<Person>& person, const std::shared_ptr<Document>& document,
                  int index);
    explicit PersonCommand(const std::shared_ptr<Person>& person);
    PersonCommand(const std::shared_ptr<Person>& person, std::wstring name);
    PersonCommand(const std::shared_ptr<Person>& person,
                  const std::shared_ptr<Person>& relativePerson, int position);

    static std::shared_ptr<PersonCommand>
    createNewPersonCommand(const std::wstring& name, const std::shared_ptr<Document>& document);
    static std::shared_ptr<PersonCommand>
    createInsertPersonCommand(const std::shared_ptr<Person>& person,
                              const std::shared_ptr<Document>& document, int index);
    static std::shared_ptr<PersonCommand>
    createDeletePersonCommand(const std::shared_ptr<Person>& person);
    /// A plain name change, no merge.
    static std::shared_ptr<PersonCommand>
    createChangePersonNameCommand(const std::shared_ptr<Person>& person, const std::wstring& name);
    static std::shared_ptr<PersonCommand>
    createRenamePersonCommand(const std::shared_ptr<Person>& person, const std::wstring& name);
    static std::shared_ptr<PersonCommand>
    createMoveCommand(const std::shared_ptr<Person>& person,
                      const std::shared_ptr<Person>& relativePerson, int position);

    /// Renames; a namesake in the same document takes over the person's ranges and the person
    /// is deleted.
    static void chainRenamePerson(CommandChain& chain, const std::shared_ptr<Person>& person,
                                  const std::wstring& name);
    static void executeRenamePerson(const std::shared_ptr<Person>& person,
                                    const std::wstring& name);
    /// Removes the person, its ranges (their text going to the speaker before) and its meta
    /// information, and the marks no range starts at.
    static void chainDeletePerson(CommandChain& chain, const std::shared_ptr<Person>& person,
                                  const std::shared_ptr<Document>& document);
    static std::shared_ptr<Command> executeDeletePerson(const std::shared_ptr<Person>& person,
                                                        const std::shared_ptr<Document>& document);
    /// Deletes every mark that does not stand exactly at the start of a person range.
    static void chainDeleteUnnecessaryPersonMarkers(CommandChain& chain,
                                                    const std::shared_ptr<Document>& document);
    /// The same after a deletion at `position` that ended in one paragraph: only that
    /// paragraph and its neighbours can hold a mark whose range the deletion took.
    static void chainDeleteUnnecessaryPersonMarkers(CommandChain& chain,
                                                    const std::shared_ptr<Document>& document,
                                                    int position);
    /// Merges the second person into the first under "second/first"; the survivor, or null when
    /// refused (same object, different documents, equal names, missing person or document).
    static std::shared_ptr<Person> executeMergePersons(const std::shared_ptr<Person>& first,
                                                       const std::shared_ptr<Person>& second);
    /// New codings (not registered) that fit the codings over `range` onto `text` replacing it.
    static std::list<std::shared_ptr<Coding>>
    getAdjustedPassages(const std::shared_ptr<Document>& document, const std::wstring& text,
                        const Range& range);

    int getMode() const { return m_mode; }
    const std::shared_ptr<Person>& getPerson() const { return m_person; }

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    std::shared_ptr<Command> empty() const;

    int m_index = -1;
    int m_mode = CREATE;
    std::wstring m_name;
    std::shared_ptr<Person> m_person;
    std::shared_ptr<Document> m_document;
    std::shared_ptr<Person> m_relativePerson;
    int m_position = 0;
    // The ranges a rename made by merging, made again as the same objects on redo, so that
    // later undo steps holding them still find them.
    std::shared_ptr<std::vector<std::shared_ptr<Passage>>> m_madePassages;
};
