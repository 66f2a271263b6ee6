/*
 * Creates, inserts, deletes, renames, merges and moves the speakers of a document as undoable
 * steps. A command carries a mode, and running it changes the person registry and returns a
 * command for the way back. Renaming and deleting reach further, into speaker ranges,
 * meta-information and the marks in the text, so they are built as chains of smaller steps. There
 * the order matters: ranges go before the marks, since a mark is dropped once no speaker range
 * starts at it. A separate helper fits codings to a text that replaces a range.
 */
#include "commands/PersonCommand.h"

#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/MetaInfoCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/Coding.h"
#include "data/Document.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "utils/Definitions.h"

#include <algorithm>

namespace {

/// Undo context of a rename and of a deletion.
constexpr int RENAME_CONTEXT = 22;
constexpr int DELETE_CONTEXT = 21;

// Null for a null person too, so callers that test the document have covered both cases.
std::shared_ptr<Document> documentOf(const std::shared_ptr<Person>& person)
{
    return person ? person->getLockedParent() : nullptr;
}

bool carries(const std::shared_ptr<MetaInfoRange>& range, const std::shared_ptr<Person>& person)
{
    // The kind is tested first because the static cast is valid just for the meta-information of a
    // person range.
    return PassageRegistry::isPersonRange(range) &&
           std::static_pointer_cast<PersonMetaInfo>(range->getMetaInfo())->getPerson() == person;
}

}  // namespace

PersonCommand::PersonCommand(std::wstring name, const std::shared_ptr<Document>& document)
    : m_mode(CREATE), m_name(std::move(name)), m_document(document)
{
    setProject(document ? document->getProject() : nullptr);
}

PersonCommand::PersonCommand(const std::shared_ptr<Person>& person,
                             const std::shared_ptr<Document>& document, int index)
    : m_index(index), m_mode(INSERT), m_person(person), m_document(document)
{
    setProject(document ? document->getProject() : nullptr);
}

PersonCommand::PersonCommand(const std::shared_ptr<Person>& person)
    : m_mode(DELETE), m_person(person), m_document(documentOf(person))
{
    setProject(person ? person->getProject() : nullptr);
}

PersonCommand::PersonCommand(const std::shared_ptr<Person>& person, std::wstring name)
    : m_mode(RENAME), m_name(std::move(name)), m_person(person), m_document(documentOf(person))
{
    setProject(person ? person->getProject() : nullptr);
}

PersonCommand::PersonCommand(const std::shared_ptr<Person>& person,
                             const std::shared_ptr<Person>& relativePerson, int position)
    : m_mode(MOVE), m_person(person), m_document(documentOf(person)),
      m_relativePerson(relativePerson), m_position(position)
{
    if (person) {
        setProject(person->getProject());
    }
}

std::shared_ptr<PersonCommand>
PersonCommand::createNewPersonCommand(const std::wstring& name,
                                      const std::shared_ptr<Document>& document)
{
    return std::make_shared<PersonCommand>(name, document);
}

std::shared_ptr<PersonCommand>
PersonCommand::createInsertPersonCommand(const std::shared_ptr<Person>& person,
                                         const std::shared_ptr<Document>& document, int index)
{
    return std::make_shared<PersonCommand>(person, document, index);
}

std::shared_ptr<PersonCommand>
PersonCommand::createDeletePersonCommand(const std::shared_ptr<Person>& person)
{
    return std::make_shared<PersonCommand>(person);
}

std::shared_ptr<PersonCommand>
PersonCommand::createChangePersonNameCommand(const std::shared_ptr<Person>& person,
                                             const std::wstring& name)
{
    auto command = std::make_shared<PersonCommand>(person, name);
    // This constructor sets the renaming mode, which merges with a namesake. Switching it leaves a
    // bare name change that touches neither ranges nor marks, as the inverse and the last step of
    // a rename need.
    command->m_mode = CHANGE_NAME;
    return command;
}

std::shared_ptr<PersonCommand>
PersonCommand::createRenamePersonCommand(const std::shared_ptr<Person>& person,
                                         const std::wstring& name)
{
    return std::make_shared<PersonCommand>(person, name);
}

std::shared_ptr<PersonCommand>
PersonCommand::createMoveCommand(const std::shared_ptr<Person>& person,
                                 const std::shared_ptr<Person>& relativePerson, int position)
{
    return std::make_shared<PersonCommand>(person, relativePerson, position);
}

std::shared_ptr<Command> PersonCommand::empty() const
{
    return std::make_shared<EmptyCommand>(getProject());
}

// Dispatches on the mode. Cases that lack a person or document they need change nothing and return
// an empty command, so the caller still gets an inverse.
std::shared_ptr<Command> PersonCommand::doStuff()
{
    switch (m_mode) {
    case CREATE: {
        if (!m_document) {
            return empty();
        }
        if (!m_person) {
            m_person = std::make_shared<Person>(m_name, m_document, getProject());
        }
        PersonRegistry::insert(m_person, m_document, -1, true);
        // Turning into an insertion makes a second run put the same object back rather than create
        // another person. Steps that hold a pointer to this person thus stay valid.
        m_mode = INSERT;
        m_index = -1;
        return createDeletePersonCommand(m_person);
    }
    case CHANGE_NAME: {
        if (!m_person) {
            return empty();
        }
        // Read before the change, as the inverse has to carry the old name.
        const std::wstring old = m_person->getName();
        m_person->setName(m_name);
        PersonNotifier::doNotifyOnModify(m_person, m_document);
        return createChangePersonNameCommand(m_person, old);
    }
    case DELETE: {
        if (!m_document || !m_person) {
            return empty();
        }
        // The position must be taken while the person is still in the registry; the inverse
        // inserts at this index.
        const int index = PersonRegistry::getPersonPosition(m_person);
        PersonRegistry::remove(m_person);
        return createInsertPersonCommand(m_person, m_document, index);
    }
    case RENAME:
        if (m_person) {
            // Made on the first run and kept by the command, so that later runs open their scope
            // over the same collection of passages.
            if (!m_madePassages) {
                m_madePassages = std::make_shared<PassageRegistry::ReuseScope::Passages>();
            }
            const PassageRegistry::ReuseScope sameObjects(m_madePassages);
            executeRenamePerson(m_person, m_name);
        }
        // The actual changes ran in a chain of their own, so the command returned here does
        // nothing.
        return empty();
    case MOVE: {
        if (!m_document || !m_person || !m_relativePerson || m_position == 0) {
            return empty();
        }
        // The inverse is worked out from the order before the move. With A, B, C, moving A or B
        // back is expressed by the next person and position 1, and moving C back by B and position
        // 2, as C has no next one.
        const auto list = PersonRegistry::getPersons(m_document);
        std::shared_ptr<PersonCommand> inverse;
        const auto self = std::find(list.begin(), list.end(), m_person);
        if (list.size() > 1 && self != list.end()) {
            if (self == list.begin()) {
                inverse = createMoveCommand(m_person, *std::next(self), 1);
            } else if (std::next(self) == list.end()) {
                inverse = createMoveCommand(m_person, *std::prev(self), 2);
            } else {
                inverse = createMoveCommand(m_person, *std::next(self), 1);
            }
        } else {
            // With no neighbour to refer to, the person stands in as its own reference.
            inverse = createMoveCommand(m_person, m_person, 2);
        }
        PersonRegistry::movePerson(m_person, m_relativePerson, m_position);
        return inverse;
    }
    case INSERT:
        if (!m_document || !m_person) {
            return empty();
        }
        PersonRegistry::insert(m_person, m_document, m_index, true);
        return createDeletePersonCommand(m_person);
    default:
        return empty();
    }
}

// Renames a person, or merges it into another person of the document who already bears the name.
// For a merge, the person's ranges are first given to the namesake, then the person is deleted
// with what is left of it. A null person or one without a document adds no steps.
void PersonCommand::chainRenamePerson(CommandChain& chain, const std::shared_ptr<Person>& person,
                                      const std::wstring& name)
{
    const auto document = documentOf(person);
    if (!document) {
        return;
    }
    std::shared_ptr<Person> namesake;
    for (const auto& other : PersonRegistry::getPersons(document)) {
        // The person itself is skipped, so renaming it to its present name does not count as a
        // merge and would not delete it.
        if (other != person && other->getName() == name) {
            namesake = other;
            break;
        }
    }
    if (namesake) {
        // Without meta-information for this person no range can carry it, and the search is
        // spared.
        if (PersonRangeSteps::findPersonMetaInfo(person)) {
            for (const auto& range : PersonRegistry::getSpeakerRanges(document)) {
                if (carries(range, person)) {
                    // The namesake's turns join; the marks left inside go below.
                    PersonRangeSteps::chainInsertPersonRange(chain, namesake, range->getDocument(),
                                                             range->getRange(),
                                                             MergeIntent{1, 1, true});
                }
            }
        }
        // Comes after the insertions, which hand the turns over. Deleting first would remove the
        // ranges' speaker before the namesake had them.
        chainDeletePerson(chain, person, document);
    }
    // Also added after a merge, so the deleted person takes the new name as well. The step
    // compares names itself and yields no command when they already match.
    chain.add([person, name]() -> std::shared_ptr<Command> {
        if (person->getName() == name) {
            return nullptr;
        }
        return createChangePersonNameCommand(person, name);
    });
}

void PersonCommand::executeRenamePerson(const std::shared_ptr<Person>& person,
                                        const std::wstring& name)
{
    const auto document = documentOf(person);
    if (!document) {
        return;
    }
    CommandChain chain(document->getProject(), RENAME_CONTEXT);
    chainRenamePerson(chain, person, name);
    chain.execute();
}

// Removes the person, then its ranges, then its meta-information, and last the marks this leaves
// without a range. The person's removal is the chain's own step; the rest is bundled with it.
void PersonCommand::chainDeletePerson(CommandChain& chain, const std::shared_ptr<Person>& person,
                                      const std::shared_ptr<Document>& document)
{
    if (!person || !document) {
        return;
    }
    chain.add([person] { return createDeletePersonCommand(person); });
    chain.addToBundle([person, document](Command* head) {
        const auto metaInfo = PersonRangeSteps::findPersonMetaInfo(person);
        for (const auto& range : PassageRegistry::getMetaInfoRanges(document)) {
            if (carries(range, person)) {
                PersonRangeSteps::bundleDeletePersonRange(head, range);
            }
        }
        // Deleted after the ranges, because they refer to it.
        if (metaInfo) {
            head->executeAndBundleWith(MetaInfoCommand::createDeleteMetaInfoCmd(metaInfo));
        }
    });
    // Has to follow the range deletions: until those have run, the marks at the person's turns
    // still have a range starting at them.
    chainDeleteUnnecessaryPersonMarkers(chain, document);
}

std::shared_ptr<Command>
PersonCommand::executeDeletePerson(const std::shared_ptr<Person>& person,
                                   const std::shared_ptr<Document>& document)
{
    // A null person gives a chain without a project, but it also gets no steps, as the builder
    // returns at once.
    CommandChain chain(person ? person->getProject() : nullptr, DELETE_CONTEXT);
    chainDeletePerson(chain, person, document);
    return chain.execute();
}

namespace {

/// Deletes the marks, last first, each as a step bundled with `head`.
void deleteMarks(Command* head, const std::shared_ptr<Document>& document,
                 const std::vector<int>& doomed)
{
    // Each deletion shortens the text by one character. With marks at 5 and 12, removing 5 first
    // would move the other to 11; going backwards keeps the remaining positions right. This relies
    // on ascending input.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        head->executeAndBundleWith(
            DocumentCommand::createDeleteContentCommand(document, Range(*it, 1)));
    }
}

}  // namespace

void PersonCommand::chainDeleteUnnecessaryPersonMarkers(CommandChain& chain,
                                                        const std::shared_ptr<Document>& document)
{
    if (!document) {
        return;
    }
    // The marks are looked up inside the step, so the result reflects the ranges deleted by
    // earlier steps.
    chain.addToBundle([document](Command* head) {
        // Every mark that no speaker range starts at goes.
        deleteMarks(head, document, PersonRegistry::getMarksWithoutSpeakerRange(document));
    });
}

// The local variant, which looks just around one position instead of through the whole document.
void PersonCommand::chainDeleteUnnecessaryPersonMarkers(CommandChain& chain,
                                                        const std::shared_ptr<Document>& document,
                                                        int position)
{
    if (!document) {
        return;
    }
    chain.addToBundle([document, position](Command* head) {
        // The paragraph where the deletion ended, and the one before and after it.
        const int length = document->getContentLength();
        // The position is clamped because a deletion may have left it beyond the end of the text.
        const int paragraph =
            document->getParagraphIndexByCharIndex(std::clamp(position, 0, length));
        const int from = document->getParaStartPosition(std::max(paragraph - 1, 0));
        // For a position in paragraph 3 the search runs from the start of paragraph 2 to one
        // character before the start of paragraph 5. A negative start is taken to mean there is no
        // such paragraph, and the search then extends to the end of the text.
        const int next = document->getParaStartPosition(paragraph + 2);
        const int to = next < 0 ? length : next - 1;
        deleteMarks(head, document,
                    PersonRegistry::getMarksWithoutSpeakerRange(
                        document, Range(std::max(from, 0), std::max(to - from, 0))));
    });
}

// Merges two persons of one document by giving both the same joint name: with first "A" and second
// "B" it is "B/A". Returns null, changing nothing, for missing or identical persons, different
// documents or equal names.
std::shared_ptr<Person> PersonCommand::executeMergePersons(const std::shared_ptr<Person>& first,
                                                           const std::shared_ptr<Person>& second)
{
    if (!first || !second || first == second) {
        return nullptr;
    }
    const auto document = documentOf(second);
    if (!document || documentOf(first) != document || first->getName() == second->getName()) {
        return nullptr;
    }
    const std::wstring merged = second->getName() + L"/" + first->getName();
    CommandChain chain(document->getProject(), -1);
    // The order decides who survives. The first person takes the joint name, then the second finds
    // it as a namesake, hands over its ranges and is deleted.
    chain.add([first, merged] { return createRenamePersonCommand(first, merged); });
    chain.add([second, merged] { return createRenamePersonCommand(second, merged); });
    chain.execute();
    // Looked up by name because the survivor need not be the first person: if someone was already
    // called "B/A", both have been merged into that one.
    return PersonRegistry::findPersonByName(document, merged);
}

// Computes how the codings that meet a range would lie on a text put in its place. The results are
// new codings that are not registered here, and the stored ones stay unchanged. The examples below
// replace 10 to 30 by a text of 12 characters, which then covers 10 to 22.
std::list<std::shared_ptr<Coding>>
PersonCommand::getAdjustedPassages(const std::shared_ptr<Document>& document,
                                   const std::wstring& text, const Range& range)
{
    std::list<std::shared_ptr<Coding>> out;
    const int length = static_cast<int>(text.size());
    for (const auto& coding : PassageRegistry::getCodings(document)) {
        if (!coding->getRange().intersects(range)) {
            continue;
        }
        const Range cut = coding->getRange().getIntersection(range);
        Range fitted;
        // Strictly inside, a coding keeps its start and is cut at the new end: 20 to 28 becomes 20
        // to 22. One at 25 to 28 has offset 15, beyond the 12 characters, and is left out.
        if (cut.getStart() > range.getStart() && cut.getEnd() < range.getEnd()) {
            const int offset = cut.getStart() - range.getStart();
            if (offset >= length) {
                continue;
            }
            fitted = Range(cut.getStart(), std::min(cut.getLength(), length - offset));
        } else if (cut.getLength() == range.getLength()) {
            // A coding over the whole range covers the whole new text, whether that is shorter or
            // longer.
            fitted = Range(range.getStart(), length);
        } else if (cut.getEnd() < range.getEnd()) {
            // Starts at or before the range but ends inside it, so it is held to the front: 5 to
            // 18 gives 10 to 18.
            fitted = Range(range.getStart(), std::min(length, cut.getEnd() - range.getStart()));
        } else {
            // Reaches the end of the range, so it is held to the back: 24 to 40 overlaps by 6
            // characters, which gives 16 to 22.
            const int l = std::min(length, range.getEnd() - cut.getStart());
            const int m = range.getStart() + length;
            fitted.setLimits(m - l, m);
        }
        out.push_back(std::make_shared<Coding>(document, fitted, coding->getCode()));
    }
    return out;
}
