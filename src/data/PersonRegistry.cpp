/*
 * Stores the speakers per project and answers questions about them. A guarded table leads from a
 * project, or directly from a document, to a store; the store's own contents are read and changed
 * without the lock. Insertions and removals change a list and its membership set together and are
 * announced synchronously, so code that goes on after a notification has to look its list up
 * again. The position queries do not use these lists but read the speaker ranges kept with the
 * document's passages, and the detection reads only the text and its paragraph starts.
 */
#include "data/PersonRegistry.h"
#include "utils/Definitions.h"

#include "data/Document.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/PassageStore.h"
#include "data/Person.h"
#include "data/Project.h"
#include "data/Text.h"

#include <wx/log.h>

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <unordered_set>

namespace {

using DocKey = std::weak_ptr<Document>;

/// The persons of one document in user order, with the set of the same persons, so that asking
/// whether a person is listed does not walk the list (a job result brings thousands of them).
struct DocumentPersons {
    // `list` owns the persons and gives the order; `members` holds bare addresses, valid only
    // while `list` holds the same persons. Moves reorder `list` alone, since the membership stays
    // the same.
    PersonRegistry::PersonList list;
    std::unordered_set<const Person*> members;

    bool contains(const std::shared_ptr<Person>& person) const
    {
        return members.contains(person.get());
    }
    void insert(PersonRegistry::PersonList::iterator place, const std::shared_ptr<Person>& person)
    {
        list.insert(place, person);
        members.insert(person.get());
    }
    /// Takes the person out; the search starts at the front, where a clearing loop finds it.
    void erase(const std::shared_ptr<Person>& person)
    {
        // The set decides first: a person that is already out costs no walk, and the search below
        // is sure to find its element. Erasing `end()` would be undefined.
        if (members.erase(person.get()) == 0) {
            return;
        }
        list.erase(std::find(list.begin(), list.end(), person));
    }
};

/// The persons of one project: the lists of its documents and its persons in insertion order
/// (with their set, for the same reason). Used by one thread at a time, the one that works on
/// the project.
struct ProjectPersons {
    // Ordered by owner rather than by address, so a key can still be found and erased after its
    // document has gone.
    std::map<DocKey, DocumentPersons, std::owner_less<DocKey>> byDocument;
    // A second strong reference to the persons: emptying a document's list does not free a person
    // still listed here.
    std::vector<std::shared_ptr<Person>> items;
    std::unordered_set<const Person*> itemSet;
    // Weak, so it keeps no removed person alive.
    std::weak_ptr<Person> recent;
};

/// Every project's persons, and which project keeps the list of each document (the project the
/// document had when its first person came). Guarded, so threads may work on different
/// projects at once.
struct AllPersons {
    // Guards the two maps below, not the contents of the stores they lead to.
    std::shared_mutex mutex;
    // The key holds the project strongly until `bulkClear` erases the entry. The stores sit behind
    // `unique_ptr`, which keeps their addresses fixed while the map changes.
    std::map<std::shared_ptr<Project>, std::unique_ptr<ProjectPersons>,
             std::owner_less<std::shared_ptr<Project>>>
        byProject;
    // Bare pointers into `byProject`: an entry has to go together with its store, or it would
    // dangle.
    std::map<DocKey, ProjectPersons*, std::owner_less<DocKey>> byDocument;
};

AllPersons& all()
{
    // Created on first use and not deleted, so it stays usable while other static objects are
    // destroyed at program end.
    static AllPersons* instance = new AllPersons;
    return *instance;
}

// The pointer is used after the lock is released. It stays valid until `bulkClear` drops the
// project, so no other thread may clear the project meanwhile.
ProjectPersons* findStore(const std::shared_ptr<Project>& project)
{
    std::shared_lock lock(all().mutex);
    const auto found = all().byProject.find(project);
    return found == all().byProject.end() ? nullptr : found->second.get();
}

ProjectPersons& storeOf(const std::shared_ptr<Project>& project)
{
    // Exclusive even when the store exists, because `operator[]` may add an entry.
    std::unique_lock lock(all().mutex);
    auto& store = all().byProject[project];
    if (!store) {
        store = std::make_unique<ProjectPersons>();
    }
    return *store;
}

/// The store that keeps the document's list, or null.
ProjectPersons* storeOfDocument(const std::shared_ptr<Document>& document)
{
    if (!document) {
        return nullptr;
    }
    std::shared_lock lock(all().mutex);
    const auto found = all().byDocument.find(document);
    return found == all().byDocument.end() ? nullptr : found->second;
}

// Looks up the store under the lock, then the list without it. The result points into a map node,
// so it survives the arrival of other documents but not a `forget` of this one.
DocumentPersons* documentPersonsOf(const std::shared_ptr<Document>& document)
{
    ProjectPersons* store = storeOfDocument(document);
    if (store == nullptr) {
        return nullptr;
    }
    const auto found = store->byDocument.find(document);
    return found == store->byDocument.end() ? nullptr : &found->second;
}

PersonRegistry::PersonList* personListOf(const std::shared_ptr<Document>& document)
{
    DocumentPersons* persons = documentPersonsOf(document);
    return persons == nullptr ? nullptr : &persons->list;
}

/// The document's persons, created empty in the store of the document's project when missing.
DocumentPersons& createList(const std::shared_ptr<Document>& document)
{
    if (DocumentPersons* persons = documentPersonsOf(document)) {
        return *persons;
    }
    // `storeOf` locks by itself and the mutex is not recursive, so it has to finish before the
    // lock below is taken.
    ProjectPersons& store = storeOf(document->getProject());
    {
        std::unique_lock lock(all().mutex);
        all().byDocument[document] = &store;
    }
    return store.byDocument[document];
}

/// Forgets the lists of the store's documents.
void forget(ProjectPersons& store, const std::vector<DocKey>& documents)
{
    for (const auto& document : documents) {
        store.byDocument.erase(document);
    }
    std::unique_lock lock(all().mutex);
    for (const auto& document : documents) {
        all().byDocument.erase(document);
    }
}

/// Forgets the lists of the store's documents that no longer exist.
void pruneGoneDocuments(ProjectPersons* store)
{
    if (store == nullptr) {
        return;
    }
    std::vector<DocKey> gone;
    // Collects first, because `forget` erases from the very map that this loop walks.
    for (const auto& [document, list] : store->byDocument) {
        if (document.expired()) {
            gone.push_back(document);
        }
    }
    if (!gone.empty()) {
        forget(*store, gone);
    }
}

/// The live document whose list holds the person, with that list: the first such document of
/// the person's project, else the person's own document.
std::pair<std::shared_ptr<Document>, PersonRegistry::PersonList*>
findHolder(const std::shared_ptr<Person>& person)
{
    if (!person) {
        return {nullptr, nullptr};
    }
    if (ProjectPersons* store = findStore(person->getProject())) {
        for (auto& [document, persons] : store->byDocument) {
            if (persons.contains(person)) {
                // The returned document is held by the caller, while the list pointer lasts only
                // until that list is forgotten.
                if (auto locked = document.lock()) {
                    return {locked, &persons.list};
                }
            }
        }
    }
    // Needed when the document's list is kept in the store of another project than the person's,
    // since the search above covers one store only.
    const auto parent = person->getLockedParent();
    DocumentPersons* persons = documentPersonsOf(parent);
    if (persons != nullptr && persons->contains(person)) {
        return {parent, &persons->list};
    }
    return {nullptr, nullptr};
}

// The record refers to the document weakly. The registry's own methods ignore the returned result,
// so an observer's answer does not stop an insertion, removal or move.
SlotResult send(PersonAction action, const std::shared_ptr<Person>& person,
                const std::shared_ptr<Document>& document)
{
    PersonActionData data{person, document};
    return PersonRegistry::actions.notify(action, data);
}

std::shared_ptr<Person> rangePersonOf(const std::shared_ptr<MetaInfoRange>& range)
{
    // The cast is unchecked, so callers must pass only ranges that
    // `PassageRegistry::isPersonRange` has accepted.
    return std::static_pointer_cast<PersonMetaInfo>(range->getMetaInfo())->getPerson();
}

}  // namespace

SlotResult PersonNotifier::doNotifyOnInsert(const std::shared_ptr<Person>& person,
                                            const std::shared_ptr<Document>& document)
{
    return send(PersonAction::CREATED, person, document);
}

// The registry's own methods do not send this one; whoever changes the person has to call it.
SlotResult PersonNotifier::doNotifyOnModify(const std::shared_ptr<Person>& person,
                                            const std::shared_ptr<Document>& document)
{
    return send(PersonAction::MODIFIED, person, document);
}

// `remove` and `clear` send it before they touch the list, so observers can still ask for the
// person's place.
SlotResult PersonNotifier::doNotifyBeforeRemove(const std::shared_ptr<Person>& person,
                                                const std::shared_ptr<Document>& document)
{
    return send(PersonAction::BEFORE_DELETE, person, document);
}

// The person is off the document's list by now, so the document has to be passed along.
SlotResult PersonNotifier::doNotifyAfterRemove(const std::shared_ptr<Person>& person,
                                               const std::shared_ptr<Document>& document)
{
    return send(PersonAction::DELETED, person, document);
}

SlotResult PersonNotifier::doNotifyOnMove(const std::shared_ptr<Person>& person,
                                          const std::shared_ptr<Document>& document)
{
    return send(PersonAction::MOVED, person, document);
}

// ---------------------------------------------------------------------------------------------
// Storage and order

void PersonRegistry::insert(const PersonPtr& person, const std::shared_ptr<Document>& document,
                            int index, bool notify)
{
    if (!person || !document) {
        return;
    }
    pruneGoneDocuments(storeOfDocument(document));
    DocumentPersons& persons = createList(document);
    if (persons.contains(person)) {
        return;
    }
    PersonList& list = persons.list;
    // With three persons, index 1 puts the new one second, while 3 or -1 puts it last.
    persons.insert(index >= 0 && index < static_cast<int>(list.size())
                       ? std::next(list.begin(), index)
                       : list.end(),
                   person);
    person->setParent(document);
    // Here the person's project decides, whereas the list above sits in the store chosen through
    // the document. A person that is already in `itemSet` is neither added again nor made the
    // recent one.
    ProjectPersons& entry = storeOf(person->getProject());
    if (entry.itemSet.insert(person.get()).second) {
        entry.items.push_back(person);
        entry.recent = person;
    }
    // Comes last, so that observers find the person listed and its parent set.
    if (notify) {
        PersonNotifier::doNotifyOnInsert(person, document);
    }
}

void PersonRegistry::remove(const PersonPtr& person)
{
    if (!person) {
        return;
    }
    const auto [document, list] = findHolder(person);
    if (document) {
        PersonNotifier::doNotifyBeforeRemove(person, document);
        // An observer may have changed the lists: look again.
        if (DocumentPersons* current = documentPersonsOf(document)) {
            current->erase(person);
            // An emptied list is forgotten as a whole, so the next insertion creates a new one in
            // the store of the project the document has then.
            if (current->list.empty()) {
                forget(*storeOfDocument(document), {document});
            }
        }
    }
    // Looked up only now, since an observer of `BEFORE_DELETE` may have cleared the project.
    if (ProjectPersons* entry = findStore(person->getProject())) {
        if (entry->itemSet.erase(person.get()) != 0) {
            std::erase(entry->items, person);
        }
    }
    if (document) {
        // `findHolder` locked the document, so it still exists here even if the observers let go
        // of it.
        PersonNotifier::doNotifyAfterRemove(person, document);
    }
}

std::shared_ptr<Document> PersonRegistry::getDocument(const PersonPtr& person)
{
    return findHolder(person).first;
}

void PersonRegistry::clear(const std::shared_ptr<Project>& project)
{
    ProjectPersons* store = findStore(project);
    if (store == nullptr) {
        return;
    }
    pruneGoneDocuments(store);
    // Strong copies, because observers may change the map during the loop below and a document
    // must not vanish between two notifications.
    std::vector<std::shared_ptr<Document>> documents;
    for (const auto& [document, list] : store->byDocument) {
        if (auto locked = document.lock()) {
            documents.push_back(std::move(locked));
        }
    }
    for (const auto& document : documents) {
        // A copy, so that erasing does not disturb the loop and each person outlives its `DELETED`
        // message.
        const PersonList persons = getPersons(document);
        for (const auto& person : persons) {
            PersonNotifier::doNotifyBeforeRemove(person, document);
            // Looked up anew for each person, since the observers just called may have caused the
            // list to be forgotten.
            if (DocumentPersons* current = documentPersonsOf(document)) {
                current->erase(person);
            }
            PersonNotifier::doNotifyAfterRemove(person, document);
        }
    }
    // The loop leaves the project-wide list untouched; this call drops it together with the store.
    bulkClear(project);
}

void PersonRegistry::bulkClear(const std::shared_ptr<Project>& project)
{
    // The persons are let go after the lock is released.
    std::unique_ptr<ProjectPersons> forgotten;
    std::unique_lock lock(all().mutex);
    const auto found = all().byProject.find(project);
    if (found == all().byProject.end()) {
        return;
    }
    // Both maps change under one lock, so no other thread can reach the store through a document
    // once its project entry is gone.
    forgotten = std::move(found->second);
    all().byProject.erase(found);
    for (const auto& [document, list] : forgotten->byDocument) {
        all().byDocument.erase(document);
    }
    lock.unlock();
}

void PersonRegistry::moveBefore(const PersonPtr& person, const PersonPtr& before)
{
    const auto [document, list] = findHolder(person);
    if (!document) {
        wxLogWarning("PersonRegistry::moveBefore: Person not in registry");
        return;
    }
    // Changes the list without the set, which is fine because the person is back in the list
    // before anyone is told.
    list->remove(person);
    auto place = before ? std::find(list->begin(), list->end(), before) : list->end();
    list->insert(place, person);
    PersonNotifier::doNotifyOnMove(person, document);
}

bool PersonRegistry::movePerson(const PersonPtr& person, const PersonPtr& target, int position)
{
    const auto [document, list] = findHolder(person);
    if (!document) {
        wxLogWarning("PersonRegistry::moveBefore: Person not in registry");
        return false;
    }
    if (person == target) {
        return false;
    }
    const auto self = std::find(list->begin(), list->end(), person);
    const auto other = std::find(list->begin(), list->end(), target);
    // `findHolder` vouches only for the person. The target has to stand in the same list, so a
    // null target or one from another document ends here.
    if (self == list->end() || other == list->end()) {
        return false;
    }
    if (position == 1) {
        // Already directly in front. In A, B, C, moving A before B changes nothing, while moving A
        // before C gives B, A, C.
        if (std::next(self) == other) {
            return false;
        }
        list->erase(self);
        list->insert(std::find(list->begin(), list->end(), target), person);
    } else {
        // The mirrored case: in A, B, C, moving B after A changes nothing, while moving A after C
        // takes A out and inserts it behind C, giving B, C, A.
        if (std::next(other) == self) {
            return false;
        }
        list->erase(self);
        list->insert(std::next(std::find(list->begin(), list->end(), target)), person);
    }
    PersonNotifier::doNotifyOnMove(person, document);
    return true;
}

std::vector<PersonRegistry::PersonPtr>
PersonRegistry::getAllItems(const std::shared_ptr<Project>& project)
{
    const ProjectPersons* store = findStore(project);
    // A copy, so the caller may remove persons while walking it.
    return store == nullptr ? std::vector<PersonPtr>() : store->items;
}

PersonRegistry::PersonPtr PersonRegistry::getRecent(const std::shared_ptr<Project>& project)
{
    const ProjectPersons* store = findStore(project);
    // A removed person is still returned as long as something else holds it, since `remove` does
    // not reset this field.
    return store == nullptr ? nullptr : store->recent.lock();
}

// ---------------------------------------------------------------------------------------------
// Queries

PersonRegistry::PersonList PersonRegistry::getPersons(const std::shared_ptr<Document>& document)
{
    // A null document and one without a list both give the empty result.
    const PersonList* list = personListOf(document);
    return list ? *list : PersonList();
}

bool PersonRegistry::hasPersons(const std::shared_ptr<Document>& document)
{
    const PersonList* list = personListOf(document);
    return list && !list->empty();
}

bool PersonRegistry::hasPerson(const std::shared_ptr<Document>& document, const PersonPtr& person)
{
    // Asks the set, so the cost does not grow with the length of the list.
    const DocumentPersons* persons = documentPersonsOf(document);
    return persons != nullptr && persons->contains(person);
}

int PersonRegistry::getPersonPosition(const PersonPtr& person)
{
    const auto [document, list] = findHolder(person);
    if (!document) {
        return -1;
    }
    // Counts from 0, unlike `getNthPerson`.
    return static_cast<int>(
        std::distance(list->begin(), std::find(list->begin(), list->end(), person)));
}

std::optional<PersonRegistry::PersonPtr>
PersonRegistry::getNthPerson(const std::shared_ptr<Document>& document, int n)
{
    const PersonList* list = personListOf(document);
    if (!list || n < 1 || n > static_cast<int>(list->size())) {
        return std::nullopt;
    }
    return *std::next(list->begin(), n - 1);
}

std::wstring PersonRegistry::getNewPersonName(const std::shared_ptr<Document>& document,
                                              const wxString& format)
{
    const PersonList persons = getPersons(document);
    // With two persons the first number tried is 3, and if that name is taken, 4 follows; lower
    // numbers are not tried even when free. The format has to show the number, since the loop ends
    // only when a candidate differs from the existing names.
    int n = static_cast<int>(persons.size());
    while (true) {
        ++n;
        const std::wstring candidate = wxString::Format(format, n).ToStdWstring();
        const bool taken = std::any_of(persons.begin(), persons.end(), [&](const auto& person) {
            return person->getName() == candidate;
        });
        if (!taken) {
            return candidate;
        }
    }
}

std::list<std::shared_ptr<MetaInfoRange>>
PersonRegistry::getSpeakerRanges(const std::shared_ptr<Document>& document)
{
    if (!document) {
        return {};
    }
    return PassageRegistry::getMetaInfoRanges(document, &PassageRegistry::isPersonRange);
}

std::vector<int>
PersonRegistry::getMarksWithoutSpeakerRange(const std::shared_ptr<Document>& document)
{
    // A range is built from start and length, so this one ends at `INT_MAX` and covers all mark
    // positions.
    return getMarksWithoutSpeakerRange(document, Range(0, INT_MAX));
}

std::vector<int>
PersonRegistry::getMarksWithoutSpeakerRange(const std::shared_ptr<Document>& document,
                                            const Range& within)
{
    std::vector<int> out;
    if (!document) {
        return out;
    }
    const DocumentPassages* entry = PassageStore::find(document.get());
    // Asked after every deletion in a transcript: one walk over the marks and the position
    // index together, looking only at the ranges that start on a mark.
    const std::vector<PassageIndex::Entry> none;
    // `none` has to live as long as this reference. For a document without passages it makes the
    // walk report all marks in the span.
    const auto& indexed = entry != nullptr ? entry->metaInfoRanges.index().entries() : none;
    const std::vector<int>& marks = document->getPersonMarkPositions();
    const int from = within.getStart();
    // The marks and the index entries must both be ascending by position; the binary searches and
    // the joint walk rely on it.
    auto next = std::lower_bound(
        indexed.begin(), indexed.end(), from,
        [](const PassageIndex::Entry& e, int position) { return e.start < position; });
    for (auto mark = std::lower_bound(marks.begin(), marks.end(), from);
         mark != marks.end() && *mark <= within.getEnd(); ++mark) {
        // `next` only moves forward. With marks at 0, 8 and 20 and speaker ranges starting at 0, 3
        // and 20, mark 0 matches; for 8 the entries at 0 and 3 are passed and the next one starts
        // at 20, so 8 is reported; 20 matches again.
        while (next != indexed.end() && next->start < *mark) {
            ++next;
        }
        bool started = false;
        // Several ranges can start on the same mark and not all need be speaker ranges, so the
        // entries at this position are tried until one fits.
        for (auto it = next; it != indexed.end() && it->start == *mark && !started; ++it) {
            started = PassageRegistry::isPersonRange(KindList<MetaInfoRange>::handleOf(*it));
        }
        if (!started) {
            out.push_back(*mark);
        }
    }
    return out;
}

PersonRegistry::PersonPtr
PersonRegistry::findPersonByName(const std::shared_ptr<Document>& document,
                                 const std::wstring& name)
{
    for (const auto& person : getPersons(document)) {
        // The comparison is exact, case included: "anna" does not find "Anna".
        if (person->getName() == name) {
            return person;
        }
    }
    return nullptr;
}

std::optional<PersonRegistry::PersonPtr>
PersonRegistry::getPerson(const std::shared_ptr<Document>& document, int position)
{
    // Asked for every speaker mark a layout meets: the position index visits only the ranges
    // around the position instead of copying the document's whole list.
    const DocumentPassages* entry = document ? PassageStore::find(document.get()) : nullptr;
    if (entry == nullptr) {
        return std::nullopt;
    }
    std::shared_ptr<MetaInfoRange> found;
    entry->metaInfoRanges.index().forEachNear(
        position, position, [&](const PassageIndex::Entry& indexed) {
            const auto& range = KindList<MetaInfoRange>::handleOf(indexed);
            // The index only narrows the candidates; `inRange` decides. Once `found` is set, later
            // candidates are ignored, as the visit itself is not broken off.
            if (!found && PassageRegistry::isPersonRange(range) &&
                range->getRange().inRange(position)) {
                found = range;
            }
        });
    if (!found) {
        return std::nullopt;
    }
    return rangePersonOf(found);
}

std::optional<PersonRegistry::PersonPtr>
PersonRegistry::getActivePersonAtCaret(const std::shared_ptr<Document>& document, int position)
{
    // An append policy takes only text inserted inside or at the end of its range, so the
    // ranges touching the position are all there is to ask.
    const auto near = document ? PassageRegistry::getMetaInfoRanges(document, Range(position, 0),
                                                                    &PassageRegistry::isPersonRange)
                               : std::list<std::shared_ptr<MetaInfoRange>>();
    for (const auto& range : near) {
        // A caret right behind a speaker's last character is outside that range for `getPerson`,
        // yet text typed there may extend it. So the append policies are asked first, with one
        // character standing for the typed text.
        if (range->appendPolicyMet(Range(position, 1))) {
            return rangePersonOf(range);
        }
    }
    // No range would take the text as an addition, so the range that covers the position decides.
    return getPerson(document, position);
}

PersonRegistry::PersonList
PersonRegistry::getPersonsInRange(const std::shared_ptr<Document>& document, const Range& range)
{
    PersonList out;
    for (const auto& speakerRange : getSpeakerRanges(document)) {
        if (!speakerRange->getRange().intersects(range)) {
            continue;
        }
        const auto person = rangePersonOf(speakerRange);
        // A speaker with several turns in the range keeps the place of the first one.
        if (std::find(out.begin(), out.end(), person) == out.end()) {
            out.push_back(person);
        }
    }
    return out;
}

std::multimap<PersonRegistry::PersonPtr, Range>
PersonRegistry::getPersonTextRanges(const std::shared_ptr<Document>& document)
{
    std::multimap<PersonPtr, Range> out;
    for (const auto& range : getSpeakerRanges(document)) {
        // The keys are ordered by pointer, so the order of the persons carries no meaning; the
        // ranges of one person keep the order in which they were added.
        out.emplace(rangePersonOf(range), range->getRange());
    }
    return out;
}

void PersonRegistry::adjustRangeToPersons(const std::shared_ptr<Document>& document, Range& range)
{
    if (!document) {
        return;
    }
    const std::wstring& content = document->getContent();
    const int length = static_cast<int>(content.size());
    const int start = range.getStart();
    // With a mark at 5, the empty range [5, 5) grows to [5, 6) and so covers the mark, while [5,
    // 9) stays as it is.
    if (start >= 0 && start < length && content[start] == PERSON_CHAR) {
        range.setLimits(start, std::max(start + 1, range.getEnd()));
    }
    // Read again, since the step above may have moved the end. With a mark at 12, [4, 12) becomes
    // [4, 11).
    const int end = range.getEnd();
    if (end >= 0 && end < length && content[end] == PERSON_CHAR && end > range.getStart()) {
        range.setLimits(range.getStart(), end - 1);
    }
}

std::optional<Range> PersonRegistry::getPersonRange(const std::shared_ptr<Document>& document,
                                                    int position)
{
    // Probes with one character. For position 4 and a mark at 5, [4, 5) shrinks to [4, 4), which
    // differs from the probe and is returned; without that mark the probe comes back unchanged.
    const Range original(position, 1);
    Range adjusted = original;
    adjustRangeToPersons(document, adjusted);
    if (adjusted == original) {
        return std::nullopt;
    }
    return adjusted;
}

void PersonRegistry::findPersonsRanges(const std::shared_ptr<Document>& document,
                                       const Range& range, std::vector<Range>& out)
{
    if (!document) {
        return;
    }
    const std::wstring& content = document->getContent();
    // The end is exclusive and both ends are cut to the text, so a range reaching past the content
    // reads nothing outside it.
    const int stop = std::min(range.getEnd(), static_cast<int>(content.size()));
    for (int p = std::max(0, range.getStart()); p < stop; ++p) {
        if (content[p] == PERSON_CHAR) {
            out.emplace_back(p, 1);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Speaker detection

std::vector<PersonRegistry::PersonDesignator>
PersonRegistry::detectPersonDesignators(const std::shared_ptr<Document>& document,
                                        unsigned int limit)
{
    std::vector<PersonDesignator> out;
    if (!document || limit == 0) {
        return out;
    }
    const std::wstring& content = document->getContent();
    const int length = static_cast<int>(content.size());
    const std::vector<int>& starts = document->getParaStartsRef();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int start = starts[i];
        const int stop = std::min(length, i + 1 < starts.size() ? starts[i + 1] : length);
        // Passes over empty paragraphs and those where a speaker's turn is already marked.
        if (start < 0 || start >= stop || content[start] == PERSON_CHAR) {
            continue;
        }
        std::wstring name;
        int colon = -1;
        int pos = start;
        // Traced for "Anna Maria: Hello" at position 0 with limit 3: "Anna" becomes the name and
        // `pos` moves to 5; "Maria:" has its colon at offset 5, so `colon` is 10 and the name
        // "Anna Maria". The blank at 11 is included, which gives the range [0, 12).
        for (unsigned int taken = 0; taken < limit && pos < stop && colon < 0; ++taken) {
            int tokenEnd = pos;
            while (tokenEnd < stop && content[tokenEnd] != L' ') {
                ++tokenEnd;
            }
            // Two blanks in a row yield an empty token, which adds nothing to the name but still
            // uses up one of the `limit` tokens.
            if (tokenEnd > pos) {
                std::wstring token = content.substr(pos, tokenEnd - pos);
                const auto colonAt = token.find(L':');
                // A colon that begins "://" starts a web address, which names no speaker.
                if (colonAt != std::wstring::npos && token.compare(colonAt, 3, L"://") == 0) {
                    // Leaves `colon` at -1, so the paragraph is dropped below even if a later
                    // token has a colon.
                    break;
                }
                if (colonAt != std::wstring::npos) {
                    token.resize(colonAt);
                    colon = pos + static_cast<int>(colonAt);
                }
                if (!name.empty()) {
                    name += L' ';
                }
                name += token;
            }
            pos = tokenEnd + 1;
        }
        if (colon < 0) {
            continue;
        }
        // At most one blank is taken in. For "Anna : text" the colon is at 5 and the blank at 6,
        // so the end is 7.
        const int end = (colon + 1 < stop && content[colon + 1] == L' ') ? colon + 2 : colon + 1;
        // Written as "Anna : text", the blank belongs to the layout, not to the name.
        while (!name.empty() && name.back() == L' ') {
            name.pop_back();
        }
        // The range begins at the paragraph start, so leading blanks lie inside it although they
        // are not part of the name.
        out.push_back({std::move(name), Range(start, end - start)});
    }
    return out;
}

std::vector<std::wstring> PersonRegistry::detectPersons(const std::shared_ptr<Document>& document,
                                                        unsigned int limit)
{
    std::vector<std::wstring> names;
    for (const auto& designator : detectPersonDesignators(document, limit)) {
        // A paragraph that starts with a colon gives a designator without a name, which counts as
        // no speaker here.
        if (designator.name.empty()) {
            continue;
        }
        if (std::find(names.begin(), names.end(), designator.name) == names.end()) {
            names.push_back(designator.name);
        }
    }
    return names;
}
