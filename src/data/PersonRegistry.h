#pragma once

#include "utils/EnumNames.h"
#include "utils/Range.h"
#include "utils/RegistryActionObserveable.h"

#include <wx/string.h>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Document;
class MetaInfoRange;
class Person;
class Project;

/// The record that the person registry's action signal carries.
struct PersonActionData {
    std::shared_ptr<Person> person;
    std::weak_ptr<Document> document;
};

/// Sends the person registry's actions with the person and its document.
class PersonNotifier {
public:
    PersonNotifier() = delete;

    static SlotResult doNotifyOnInsert(const std::shared_ptr<Person>& person,
                                       const std::shared_ptr<Document>& document);
    static SlotResult doNotifyOnModify(const std::shared_ptr<Person>& person,
                                       const std::shared_ptr<Document>& document);
    static SlotResult doNotifyBeforeRemove(const std::shared_ptr<Person>& person,
                                           const std::shared_ptr<Document>& document);
    static SlotResult doNotifyAfterRemove(const std::shared_ptr<Person>& person,
                                          const std::shared_ptr<Document>& document);
    static SlotResult doNotifyOnMove(const std::shared_ptr<Person>& person,
                                     const std::shared_ptr<Document>& document);
};

/// The persons (speakers) of every document in their user order, a per-project list of the
/// same persons in insertion order, the speaker queries over the speaker ranges of a document
/// and the search for speaker designators (`SpeakerDetection` turns them into speakers).
///
/// Ownership: the lists hold the persons; a document is referred to weakly, so a document that
/// nobody else keeps (removed and dropped from the undo history) is not kept alive here, and its
/// entry is forgotten. Notifications go out synchronously through `actions`.
///
/// Threads: the lists are kept per project behind a guarded map of the projects, so one thread
/// may read a project's persons (the save thread writing a snapshot) while another changes
/// another project. A project's persons are used by one thread at a time.
class PersonRegistry {
public:
    using PersonPtr = std::shared_ptr<Person>;
    using PersonList = std::list<PersonPtr>;

    /// A speaker designator found at a paragraph start: the name as written and the text it
    /// occupies (paragraph start through the colon, plus one following blank).
    struct PersonDesignator {
        std::wstring name;
        Range range;
    };

    PersonRegistry() = delete;

    /// One signal per `PersonAction`.
    static inline RegistryActionObserveable<PersonAction, PersonActionData> actions{5};

    // Storage and order.
    /// Nothing when the person is in the document's list already. Otherwise inserts it before
    /// the person at `index` (appends for any index outside 0..count-1), makes the document its
    /// parent, appends it to its project's list as the recent person (unless listed there) and,
    /// with `notify`, sends `CREATED`.
    static void insert(const PersonPtr& person, const std::shared_ptr<Document>& document,
                       int index, bool notify);
    /// Takes the person out of its document's list between `BEFORE_DELETE` and `DELETED`, and
    /// always out of its project's list.
    static void remove(const PersonPtr& person);
    /// Null when no document lists the person.
    static std::shared_ptr<Document> getDocument(const PersonPtr& person);
    /// Removes the persons of the project's documents with notifications, then forgets the
    /// project.
    static void clear(const std::shared_ptr<Project>& project);
    /// Forgets everything of the project without notifications.
    static void bulkClear(const std::shared_ptr<Project>& project);
    /// Puts the person before `before` (at the end for null or an unlisted person); `MOVED`.
    /// An unlisted person is logged as a warning.
    static void moveBefore(const PersonPtr& person, const PersonPtr& before);
    /// Moves the person before (`position` 1) or after (other values) the target; false, with
    /// nothing changed or sent, when either is missing, both are the same or the person already
    /// stands there.
    static bool movePerson(const PersonPtr& person, const PersonPtr& target, int position);
    /// The project's persons in insertion order.
    static std::vector<PersonPtr> getAllItems(const std::shared_ptr<Project>& project);
    /// The project's last inserted person while it lives.
    static PersonPtr getRecent(const std::shared_ptr<Project>& project);

    // Queries.
    static PersonList getPersons(const std::shared_ptr<Document>& document);
    static bool hasPersons(const std::shared_ptr<Document>& document);
    static bool hasPerson(const std::shared_ptr<Document>& document, const PersonPtr& person);
    /// -1 when no list holds the person.
    static int getPersonPosition(const PersonPtr& person);
    /// Counting from 1; nothing outside 1..count.
    static std::optional<PersonPtr> getNthPerson(const std::shared_ptr<Document>& document, int n);
    /// `format` with the first number above the person count that no person carries as name.
    static std::wstring getNewPersonName(const std::shared_ptr<Document>& document,
                                         const wxString& format);
    /// The person of the first speaker range with start <= position < end.
    static std::optional<PersonPtr> getPerson(const std::shared_ptr<Document>& document,
                                              int position);
    /// The speaker that text typed at the position would belong to (the range's own speaker at
    /// its end).
    static std::optional<PersonPtr>
    getActivePersonAtCaret(const std::shared_ptr<Document>& document, int position);
    /// The persons of the speaker ranges sharing at least one character with the range, each
    /// once, in position order.
    static PersonList getPersonsInRange(const std::shared_ptr<Document>& document,
                                        const Range& range);
    static std::multimap<PersonPtr, Range>
    getPersonTextRanges(const std::shared_ptr<Document>& document);
    /// A range starting on a mark includes it; a non-empty range ending right before a mark loses
    /// its last character.
    static void adjustRangeToPersons(const std::shared_ptr<Document>& document, Range& range);
    /// The empty range at the position when a mark follows it; else nothing.
    static std::optional<Range> getPersonRange(const std::shared_ptr<Document>& document,
                                               int position);
    /// Appends one-character ranges of the marks inside the range, ascending.
    static void findPersonsRanges(const std::shared_ptr<Document>& document, const Range& range,
                                  std::vector<Range>& out);
    /// The document's speaker ranges in position order.
    static std::list<std::shared_ptr<MetaInfoRange>>
    getSpeakerRanges(const std::shared_ptr<Document>& document);
    /// The positions, ascending, of the speaker marks at which no speaker range starts.
    static std::vector<int> getMarksWithoutSpeakerRange(const std::shared_ptr<Document>& document);
    /// The same for the marks from `within`'s start to its end (both included).
    static std::vector<int> getMarksWithoutSpeakerRange(const std::shared_ptr<Document>& document,
                                                        const Range& within);
    /// The first person of the document's list with exactly this name; null when none.
    static PersonPtr findPersonByName(const std::shared_ptr<Document>& document,
                                      const std::wstring& name);

    // Speaker detection.
    /// The designators within the first `limit` blank-separated tokens of each paragraph that
    /// does not start with a mark: the tokens up to the first colon ("Anna:Hello" names
    /// "Anna"). A colon that begins "://" starts a web address and ends no designator; the
    /// paragraph then has none. Changes nothing.
    static std::vector<PersonDesignator>
    detectPersonDesignators(const std::shared_ptr<Document>& document, unsigned int limit);
    /// The distinct designator names in order of first appearance.
    static std::vector<std::wstring> detectPersons(const std::shared_ptr<Document>& document,
                                                   unsigned int limit);
};
