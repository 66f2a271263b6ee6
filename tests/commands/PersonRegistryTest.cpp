/*
 * Exercises the registry that lists the persons of each document, the lookups from a text position
 * to its speaker, and the detection of speaker labels such as "Anna: " at paragraph starts. The
 * first cases insert, move and remove persons directly and check order, membership and the
 * matching person items. The middle ones lay speaker ranges over small texts and query them at
 * their borders and after edits. The last ones turn typed labels into persons, marks and ranges,
 * alone or as a group that one undo takes back.
 */
#include "data/PersonRegistry.h"
#include "utils/Definitions.h"

#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "commands/SpeakerDetection.h"
#include "data/DocumentRegistry.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Paragraphs joined by the paragraph sign, with their starts.
std::pair<std::wstring, std::vector<int>> paragraphs(const std::vector<std::wstring>& parts)
{
    std::wstring content;
    std::vector<int> starts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The start is noted before the part is added, and the sign goes only between parts: "ab"
        // and "cd" give "ab¶cd" with the starts 0 and 3. An empty part still gets its own start.
        starts.push_back(static_cast<int>(content.size()));
        content += parts[i];
        if (i + 1 < parts.size()) {
            content += PAR_CHAR;
        }
    }
    return {content, starts};
}

// Each case builds its own texts in one project. Persons and texts are made by commands and then
// fetched as the most recent entry, so the fetch has to follow directly.
class PersonRegistryTest : public ::testing::Test {
protected:
    PersonRegistryTest() { CommandRegistry::createCommandStack(m_project); }
    ~PersonRegistryTest() override
    {
        // The registries are static and outlive the fixture, so the project's passages and persons
        // are removed here.
        PassageRegistry::bulkClear(m_project);
        PersonRegistry::bulkClear(m_project);
    }

    std::shared_ptr<Document> makeText(const std::vector<std::wstring>& parts)
    {
        const auto [content, starts] = paragraphs(parts);
        DocumentCommand::createNewTextCommand(L"T", content, starts, nullptr, m_project)->execute();
        return DocumentRegistry::getRecent();
    }
    std::shared_ptr<Person> addPerson(const std::shared_ptr<Document>& doc,
                                      const std::wstring& name)
    {
        PersonCommand::createNewPersonCommand(name, doc)->execute();
        return PersonRegistry::getRecent(m_project);
    }
    /// The speaker ranges as (name, range), checking that none overlaps the next.
    std::vector<std::pair<std::wstring, Range>> speakers(const std::shared_ptr<Document>& doc)
    {
        std::vector<std::pair<std::wstring, Range>> out;
        // Works because the registry returns the ranges in text order; ranges that merely touch
        // are accepted. The cast to PersonMetaInfo is unchecked and relies on speaker ranges
        // carrying no other kind of item.
        int lastEnd = 0;
        for (const auto& range : PersonRegistry::getSpeakerRanges(doc)) {
            EXPECT_GE(range->getRange().getStart(), lastEnd) << "overlapping speaker ranges";
            lastEnd = range->getRange().getEnd();
            const auto person =
                std::static_pointer_cast<PersonMetaInfo>(range->getMetaInfo())->getPerson();
            out.emplace_back(person->getName(), range->getRange());
        }
        return out;
    }
    std::vector<std::wstring> names(const std::shared_ptr<Document>& doc)
    {
        std::vector<std::wstring> out;
        for (const auto& person : PersonRegistry::getPersons(doc)) {
            out.push_back(person->getName());
        }
        return out;
    }
    void undo() { CommandRegistry::undo(m_project); }
    void redo() { CommandRegistry::redo(m_project); }

    // As a member initialiser this runs before the constructor body, which needs the project for
    // its command stack.
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
};

}  // namespace

TEST_F(PersonRegistryTest, InsertKeepsOrderRefusesDuplicatesAndNotifies)
{
    const auto doc = makeText({L"text"});
    int created = 0;
    // The slot writes to a local counter through a reference while the signal belongs to a static
    // object, so the connection must be cut before the counter goes out of scope.
    auto connection =
        PersonRegistry::actions.signal(PersonAction::CREATED).connect([&created](PersonActionData) {
            ++created;
            return SlotResult::NEXT_SLOT;
        });
    auto a = std::make_shared<Person>(L"A", doc, m_project);
    auto b = std::make_shared<Person>(L"B", doc, m_project);
    auto c = std::make_shared<Person>(L"C", doc, m_project);
    // -1 appends, 0 puts B in front, and 7, beyond the end, appends as well. The second insertion
    // of A is refused: it neither moves A nor sends a signal, so three signals are counted and C
    // stays the most recent person.
    PersonRegistry::insert(a, doc, -1, true);
    PersonRegistry::insert(b, doc, 0, true);
    PersonRegistry::insert(c, doc, 7, true);
    PersonRegistry::insert(a, doc, 0, true);
    connection.disconnect();
    EXPECT_EQ(created, 3);
    EXPECT_EQ(names(doc), (std::vector<std::wstring>{L"B", L"A", L"C"}));
    EXPECT_EQ(PersonRegistry::getRecent(m_project), c);
    EXPECT_EQ(PersonRegistry::getAllItems(m_project).size(), 3U);
    // Numbers count from 1, so 0 finds nothing and 1 gives B, while positions count from 0 and C
    // is at 2.
    EXPECT_FALSE(PersonRegistry::getNthPerson(doc, 0));
    EXPECT_EQ(PersonRegistry::getNthPerson(doc, 1).value(), b);
    EXPECT_EQ(PersonRegistry::getPersonPosition(c), 2);

    // A move reports whether the order changed. B already stands directly before A, so the first
    // call returns false; putting it behind C works once and returns false when repeated.
    EXPECT_FALSE(PersonRegistry::movePerson(b, a, 1));
    EXPECT_TRUE(PersonRegistry::movePerson(b, c, 2));
    EXPECT_FALSE(PersonRegistry::movePerson(b, c, 2));
    EXPECT_EQ(names(doc), (std::vector<std::wstring>{L"A", L"C", L"B"}));

    for (const auto& person : {a, b, c}) {
        PersonRegistry::remove(person);
    }
    EXPECT_FALSE(PersonRegistry::hasPersons(doc));
    EXPECT_TRUE(PersonRegistry::getPersons(doc).empty());
    EXPECT_TRUE(PersonRegistry::getAllItems(m_project).empty());
}

TEST_F(PersonRegistryTest, ListedPersonsAreKnownAfterRemovalsReinsertionsAndMoves)
{
    const auto doc = makeText({L"text"});
    const auto other = makeText({L"more"});
    std::vector<std::shared_ptr<Person>> persons;
    // A long list makes sure that membership and positions stay right well beyond the handful of
    // persons the other cases use.
    for (int i = 0; i < 2000; ++i) {
        persons.push_back(std::make_shared<Person>(std::to_wstring(i), doc, m_project));
        PersonRegistry::insert(persons.back(), doc, -1, false);
    }
    // Listed ones are refused a second time, wherever they were asked to go.
    PersonRegistry::insert(persons[7], doc, 0, false);
    PersonRegistry::insert(persons[1999], doc, -1, false);
    ASSERT_EQ(PersonRegistry::getPersons(doc).size(), 2000u);
    EXPECT_EQ(PersonRegistry::getPersonPosition(persons[7]), 7);

    PersonRegistry::remove(persons[7]);
    EXPECT_FALSE(PersonRegistry::hasPerson(doc, persons[7]));
    // For a person that is not listed the position is -1 and the document is null.
    EXPECT_EQ(PersonRegistry::getPersonPosition(persons[7]), -1);
    EXPECT_EQ(PersonRegistry::getDocument(persons[7]), nullptr);
    EXPECT_EQ(PersonRegistry::getAllItems(m_project).size(), 1999u);
    // Two orders are kept apart: the person is first in its document, but last in the project's
    // list and the most recent, because it was inserted last.
    PersonRegistry::insert(persons[7], doc, 0, false);
    EXPECT_TRUE(PersonRegistry::hasPerson(doc, persons[7]));
    EXPECT_EQ(PersonRegistry::getPersonPosition(persons[7]), 0);
    EXPECT_EQ(PersonRegistry::getAllItems(m_project).back(), persons[7]);
    EXPECT_EQ(PersonRegistry::getRecent(m_project), persons[7]);

    // Another document lists a person of its own; the first document's persons are not its.
    const auto guest = std::make_shared<Person>(L"guest", other, m_project);
    PersonRegistry::insert(guest, other, -1, false);
    EXPECT_TRUE(PersonRegistry::hasPerson(other, guest));
    EXPECT_FALSE(PersonRegistry::hasPerson(doc, guest));
    EXPECT_FALSE(PersonRegistry::hasPerson(other, persons[0]));
    EXPECT_EQ(PersonRegistry::getDocument(guest), other);

    // The list now begins with persons 7 and 0. Person 1999 goes in front of person 0 and so takes
    // position 1, behind person 7.
    PersonRegistry::moveBefore(persons[1999], persons[0]);
    EXPECT_TRUE(PersonRegistry::hasPerson(doc, persons[1999]));
    EXPECT_EQ(PersonRegistry::getPersonPosition(persons[1999]), 1);

    PersonRegistry::clear(m_project);
    for (const auto& person : {persons[0], persons[7], persons[1999], guest}) {
        EXPECT_FALSE(PersonRegistry::hasPerson(doc, person));
        EXPECT_FALSE(PersonRegistry::hasPerson(other, person));
    }
    EXPECT_TRUE(PersonRegistry::getAllItems(m_project).empty());
    // Inserting after the clear shows that no earlier membership lingers: person 3 was listed
    // before, yet it is accepted and is alone in the list.
    PersonRegistry::insert(persons[3], doc, -1, false);
    EXPECT_EQ(PersonRegistry::getPersons(doc), PersonRegistry::PersonList{persons[3]});
}

TEST_F(PersonRegistryTest, EachPersonHasOneSpeakerItemHoweverTheItemsChange)
{
    const auto doc = makeText({L"text"});
    const auto a = std::make_shared<Person>(L"A", doc, m_project);
    const auto b = std::make_shared<Person>(L"B", doc, m_project);
    const auto itemOfA = MetaInfoRegistry::createAndInsertPersonMetaInfo(a, m_project);
    const auto itemOfB = MetaInfoRegistry::createAndInsertPersonMetaInfo(b, m_project);
    EXPECT_NE(itemOfA, itemOfB);
    // Asking again returns the existing item instead of adding a second one for the same person.
    EXPECT_EQ(MetaInfoRegistry::createAndInsertPersonMetaInfo(a, m_project), itemOfA);
    EXPECT_EQ(MetaInfoRegistry::createAndInsertPersonMetaInfo(b, m_project), itemOfB);

    // Taken out of the registry, the item is not found again; a new one takes its place.
    MetaInfoRegistry::remove(itemOfA);
    const auto newItemOfA = MetaInfoRegistry::createAndInsertPersonMetaInfo(a, m_project);
    // The old item is still held by this case, so the new one cannot happen to get the same
    // address and the comparison is reliable.
    EXPECT_NE(newItemOfA, itemOfA);
    EXPECT_TRUE(MetaInfoRegistry::contains(newItemOfA));

    // A merge hands an item to another person without a notification.
    MetaInfoRegistry::remove(newItemOfA);
    // The item changes its person behind the registry's back. A lookup that trusted a remembered
    // pairing would still give this item to B; it must find it for A and make a new one for B.
    itemOfB->setPerson(a);
    EXPECT_EQ(MetaInfoRegistry::createAndInsertPersonMetaInfo(a, m_project), itemOfB);
    const auto itemOfBAgain = MetaInfoRegistry::createAndInsertPersonMetaInfo(b, m_project);
    EXPECT_NE(itemOfBAgain, itemOfB);
    EXPECT_EQ(itemOfBAgain->getPerson(), b);

    // Items made elsewhere and inserted directly are found as well.
    const auto c = std::make_shared<Person>(L"C", doc, m_project);
    const auto itemOfC = std::make_shared<PersonMetaInfo>(c);
    // This item was not made by the registry, so the search must also cover items that were merely
    // inserted.
    MetaInfoRegistry::insert(itemOfC, 0, false);
    EXPECT_EQ(MetaInfoRegistry::createAndInsertPersonMetaInfo(c, m_project), itemOfC);
    MetaInfoRegistry::bulkClear(m_project);
    EXPECT_NE(MetaInfoRegistry::createAndInsertPersonMetaInfo(c, m_project), itemOfC)
        << "a cleared registry has no items, whatever was known of it";
    // The fixture's destructor does not clear this registry, so the case removes its last item
    // itself.
    MetaInfoRegistry::bulkClear(m_project);
}

TEST_F(PersonRegistryTest, NewPersonNameSkipsTakenNumbers)
{
    const auto doc = makeText({L"text"});
    EXPECT_EQ(PersonRegistry::getNewPersonName(doc, "Person %d"), L"Person 1");
    addPerson(doc, L"Person 1");
    addPerson(doc, L"Person 3");
    // With 1 and 3 taken the result is 4: the gap at 2 is not filled.
    EXPECT_EQ(PersonRegistry::getNewPersonName(doc, "Person %d"), L"Person 4");
}

TEST_F(PersonRegistryTest, RegistryDoesNotKeepARemovedDocumentAlive)
{
    std::weak_ptr<Document> watched;
    {
        // The text is built directly and not with makeText(), whose command and registry entry
        // could hold it as well. The inner block ends the local ownership, so the weak pointer
        // expires only if neither the person registry nor the person in it owns the document.
        auto doc = std::make_shared<Text>(L"gone", m_project);
        PersonRegistry::insert(std::make_shared<Person>(L"A", doc, m_project), doc, -1, false);
        watched = doc;
    }
    EXPECT_TRUE(watched.expired());
}

TEST_F(PersonRegistryTest, SpeakerQueriesAtRangeEndsAndMarks)
{
    // "¤ab¶¤cd": A speaks [0, 3), B speaks [3, 6).
    const auto doc =
        makeText({std::wstring(1, PERSON_CHAR) + L"ab", std::wstring(1, PERSON_CHAR) + L"cd"});
    const auto a = addPerson(doc, L"A");
    const auto b = addPerson(doc, L"B");
    // A is given [0, 3) but ends up with [0, 4): the paragraph sign at 3 belongs to the turn it
    // closes.
    PersonRangeSteps::executeInsertPersonRange(a, doc, Range(0, 3), MergeIntent{0, 0});
    PersonRangeSteps::executeInsertPersonRange(b, doc, Range(4, 3), MergeIntent{0, 0});
    ASSERT_EQ(speakers(doc).size(), 2U);
    EXPECT_EQ(speakers(doc)[0].second, Range(0, 4));
    EXPECT_EQ(speakers(doc)[1].second, Range(4, 3));

    EXPECT_EQ(PersonRegistry::getPerson(doc, 0).value(), a);
    EXPECT_EQ(PersonRegistry::getPerson(doc, 4).value(), b);
    // A character and a caret are judged differently at a border. The character at 4 is B's mark,
    // but a caret at 4 still belongs to A, whose text ends there. At 7, the end of the text, there
    // is no character and hence no person, while the caret belongs to B.
    EXPECT_EQ(PersonRegistry::getActivePersonAtCaret(doc, 4).value(), a);
    EXPECT_EQ(PersonRegistry::getActivePersonAtCaret(doc, 7).value(), b);
    EXPECT_FALSE(PersonRegistry::getPerson(doc, 7));
    // [2, 5) touches both turns; an empty range touches none, even at the start of B's.
    EXPECT_EQ(PersonRegistry::getPersonsInRange(doc, Range(2, 3)).size(), 2U);
    EXPECT_EQ(PersonRegistry::getPersonsInRange(doc, Range(4, 0)).size(), 0U);

    struct Case {
        Range in;
        Range out;
    };
    // An empty range before the mark at 0 grows over that mark. [1, 4) gives up the paragraph sign
    // at 3, which stands before B's mark, and becomes [1, 3). An empty range at 3 stays as it is.
    const Case cases[] = {
        {Range(0, 0), Range(0, 1)}, {Range(1, 3), Range(1, 2)}, {Range(3, 0), Range(3, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toString());
        Range range = c.in;
        PersonRegistry::adjustRangeToPersons(doc, range);
        EXPECT_EQ(range, c.out);
    }
    EXPECT_EQ(PersonRegistry::getPersonRange(doc, 3).value(), Range(3, 0));
    EXPECT_FALSE(PersonRegistry::getPersonRange(doc, 1));
    // The vector starts with an entry of its own to show that found marks are appended and nothing
    // is cleared. The searched range may reach beyond the seven characters of the text.
    std::vector<Range> marks{Range(99, 1)};
    PersonRegistry::findPersonsRanges(doc, Range(0, 100), marks);
    EXPECT_EQ(marks, (std::vector<Range>{Range(99, 1), Range(0, 1), Range(4, 1)}));
}

TEST_F(PersonRegistryTest, SpeakerAtEveryPositionFollowsEdits)
{
    // Thirty paragraphs "¤ wordsN" spoken in turn by three persons; the lookup must agree with
    // the position-ordered speaker ranges at every position, also after edits moved them.
    std::vector<std::wstring> parts;
    for (int i = 0; i < 30; ++i) {
        parts.push_back(std::wstring(1, PERSON_CHAR) + L" words" + std::to_wstring(i));
    }
    const auto doc = makeText(parts);
    const std::vector<std::shared_ptr<Person>> persons{addPerson(doc, L"A"), addPerson(doc, L"B"),
                                                       addPerson(doc, L"C")};
    const auto [content, starts] = paragraphs(parts);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // A turn runs to the start of the next paragraph and so includes its sign; the last one
        // ends with the content.
        const int end = i + 1 < starts.size() ? starts[i + 1] : static_cast<int>(content.size());
        PersonRangeSteps::executeInsertPersonRange(
            persons[i % 3], doc, Range(starts[i], end - starts[i]), MergeIntent{0, 0});
    }
    const auto expectAgreement = [&](const char* stage) {
        SCOPED_TRACE(stage);
        const auto ranges = PersonRegistry::getSpeakerRanges(doc);
        ASSERT_EQ(ranges.size(), 30U);
        // Compares the lookup with a plain search through the ranges, including one position
        // before the text and positions at and past its end, where both must find nobody. A failed
        // assertion leaves just this lambda, so the later stages still run.
        for (int p = -1; p <= doc->getContentLength() + 1; ++p) {
            std::shared_ptr<Person> expected;
            for (const auto& range : ranges) {
                if (range->getRange().inRange(p)) {
                    expected =
                        std::static_pointer_cast<PersonMetaInfo>(range->getMetaInfo())->getPerson();
                    break;
                }
            }
            const auto found = PersonRegistry::getPerson(doc, p);
            ASSERT_EQ(found.has_value(), expected != nullptr) << "position " << p;
            if (expected) {
                EXPECT_EQ(*found, expected) << "position " << p;
            }
        }
    };
    expectAgreement("as created");
    doc->insertText(starts[10] + 3, L"inserted text");
    expectAgreement("after typing");
    // `starts` still holds the positions from before the 13 typed characters. starts[20] + 2 is
    // 192, which was 179 before the insertion: the paragraph sign that ends paragraph 18. The four
    // removed characters therefore cross from one speaker's range into the next, and both ranges
    // must survive for the count of 30 to hold.
    doc->removeContent(Range(starts[20] + 2, 4));
    expectAgreement("after deleting");
}

TEST_F(PersonRegistryTest, DesignatorsWithinTheWordLimit)
{
    struct Case {
        std::wstring paragraph;
        unsigned int limit;
        bool found;
        std::wstring name;
        int length;
    };
    // The length covers the label with its colon and one following blank: "Dr. Anna Meier: " has
    // 14 + 2 = 16 characters. Blanks before the colon count for the length but not for the name,
    // so "Anna : " gives 7. The first colon decides, so "A: B: x" yields "A". A limit of 0 finds
    // nothing, and neither does a paragraph that already starts with a mark.
    const Case cases[] = {
        {L"Dr. Anna Meier: text", 3, true, L"Dr. Anna Meier", 16},
        {L"Interviewer 1: text", 3, true, L"Interviewer 1", 15},
        {L"Anna:Hello", 3, true, L"Anna", 5},
        {L"A: B: x", 3, true, L"A", 3},
        {L"Anna : x", 3, true, L"Anna", 7},
        {L"Anna  Maria Meier: x", 3, false, L"", 0},
        {L"Anna Maria Meier: x", 3, true, L"Anna Maria Meier", 18},
        {L"one two three four: x", 3, false, L"", 0},
        {L"Anna: x", 0, false, L"", 0},
        {L"Anna:", 3, true, L"Anna", 5},
        {std::wstring(1, PERSON_CHAR) + L"Anna: x", 3, false, L"", 0},
        // A colon that begins "://" starts a web address, not a label.
        {L"https://doi.org/10.1000/182 is cited", 3, false, L"", 0},
        {L"See https://example.org: x", 3, false, L"", 0},
        {L"Anna:https://example.org", 3, true, L"Anna", 5},
        {L"Anna: https://example.org", 3, true, L"Anna", 6},
        {L"ftp://host", 3, false, L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paragraph.begin(), c.paragraph.end()));
        const auto doc = makeText({c.paragraph});
        const auto found = PersonRegistry::detectPersonDesignators(doc, c.limit);
        ASSERT_EQ(found.size(), c.found ? 1U : 0U);
        if (c.found) {
            EXPECT_EQ(found[0].name, c.name);
            EXPECT_EQ(found[0].range, Range(0, c.length));
        }
    }
}

TEST_F(PersonRegistryTest, DetectionCreatesPersonsMarksAndRangesAndUndoesInOneStep)
{
    const auto doc = makeText({L"Intro", L"Anna: hi", L"Ben: yo", L"Anna: again", L"Anna: more",
                               L":nobody", L"anna: low"});
    const std::wstring before = doc->getContent();
    // Names are listed once, in the order of their first appearance, and "anna" counts as a
    // different person from "Anna".
    EXPECT_EQ(PersonRegistry::detectPersons(doc, 3),
              (std::vector<std::wstring>{L"Anna", L"Ben", L"anna"}));

    // The empty command is executed first to serve as the head of the group. The detection's
    // commands join it, so one undo covers persons, marks, ranges and removed labels.
    auto group = std::make_shared<EmptyCommand>(m_project);
    group->execute();
    SpeakerDetection::detectAndInsertPersons(doc, 3, group.get());

    const std::wstring m(1, PERSON_CHAR);
    const std::wstring p(1, PAR_CHAR);
    // Five labels are removed but only four marks appear: "more" follows a turn of the same
    // speaker and needs none. ":nobody" has no name before its colon and stays, as part of that
    // turn.
    EXPECT_EQ(doc->getContent(), L"Intro" + p + m + L"hi" + p + m + L"yo" + p + m + L"again" + p +
                                     L"more" + p + L":nobody" + p + m + L"low");
    EXPECT_EQ(names(doc), (std::vector<std::wstring>{L"Anna", L"Ben", L"anna"}));
    std::vector<int> marks;
    for (const int position : doc->getPersonCharPositions()) {
        marks.push_back(position);
    }
    ASSERT_EQ(marks.size(), 4U);
    const int end = doc->getContentLength();
    // Each turn runs from its mark to the next one, and the last to the end. "Intro" comes before
    // the first mark, at 6, and belongs to nobody.
    const std::vector<std::pair<std::wstring, Range>> expected{
        {L"Anna", Range(marks[0], marks[1] - marks[0])},
        {L"Ben", Range(marks[1], marks[2] - marks[1])},
        {L"Anna", Range(marks[2], marks[3] - marks[2])},
        {L"anna", Range(marks[3], end - marks[3])}};
    EXPECT_EQ(speakers(doc), expected);

    undo();
    EXPECT_EQ(doc->getContent(), before);
    EXPECT_FALSE(PersonRegistry::hasPersons(doc));
    EXPECT_TRUE(PersonRegistry::getSpeakerRanges(doc).empty());
    redo();
    EXPECT_EQ(speakers(doc), expected);
}

TEST_F(PersonRegistryTest, DetectionLeavesWebAddressesAndTheTextAroundLabelsUnchanged)
{
    const std::wstring m(1, PERSON_CHAR);
    struct Case {
        std::wstring paragraph;
        std::wstring after;
    };
    // Along with the label and its colon at most one blank is removed, so "Anna :  two blanks"
    // keeps its second one. Later colons, as in an address after the label, are left alone.
    const Case cases[] = {
        {L"https://doi.org/10.1000/182", L"https://doi.org/10.1000/182"},
        {L"http://example.org:8080/a b", L"http://example.org:8080/a b"},
        {L"Anna:Hello https://x.org", m + L"Hello https://x.org"},
        {L"Anna: https://doi.org/1", m + L"https://doi.org/1"},
        {L"Anna :  two blanks", m + L" two blanks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paragraph.begin(), c.paragraph.end()));
        const auto doc = makeText({L"Intro", c.paragraph});
        SpeakerDetection::detectAndInsertPersons(doc, 3, nullptr);
        EXPECT_EQ(doc->getContent(), L"Intro" + std::wstring(1, PAR_CHAR) + c.after);
        // The second run goes through the import variant. The label has already been replaced by a
        // mark, so there is nothing left to find.
        SpeakerDetection::detectAndInsertPersonsForImport(doc, 3, nullptr);
        EXPECT_EQ(doc->getContent(), L"Intro" + std::wstring(1, PAR_CHAR) + c.after)
            << "a second run changes nothing";
    }
}

TEST_F(PersonRegistryTest, ImportDetectionKeepsWebAddresses)
{
    // An address in the very first paragraph must not become a speaker named "https", while the
    // label in the next one is still replaced by a mark.
    const auto doc = makeText({L"https://doi.org/10.1000/182", L"Anna: see https://a.org"});
    SpeakerDetection::detectAndInsertPersonsForImport(doc, 3, nullptr);
    EXPECT_EQ(doc->getContent(), L"https://doi.org/10.1000/182" + std::wstring(1, PAR_CHAR) +
                                     std::wstring(1, PERSON_CHAR) + L"see https://a.org");
    EXPECT_EQ(names(doc), (std::vector<std::wstring>{L"Anna"}));
}

TEST_F(PersonRegistryTest, DetectionSplitsAnExistingRangeOfTheSameSpeaker)
{
    const auto doc = makeText({L"one", L"Ben: two", L"Anna: three"});
    const auto anna = addPerson(doc, L"Anna");
    PersonRangeSteps::executeInsertPersonRange(anna, doc, Range(0, 3), MergeIntent{0, 0});
    ASSERT_EQ(speakers(doc).size(), 1U);
    // Anna is already listed and is used again, so just Ben is added.
    SpeakerDetection::detectAndInsertPersons(doc, 3, nullptr);
    EXPECT_EQ(names(doc), (std::vector<std::wstring>{L"Anna", L"Ben"}));
    const std::list<int> marks = doc->getPersonCharPositions();
    ASSERT_EQ(marks.size(), 2U);
    const int ben = marks.front();
    const int second = marks.back();
    // "one" keeps its speaker without getting a mark, so there are two marks for three turns.
    // Anna's first range grows from the given [0, 3) to Ben's mark at 4 and takes in the paragraph
    // sign. Her second turn gets a range of its own, because Ben's lies between the two.
    EXPECT_EQ(speakers(doc), (std::vector<std::pair<std::wstring, Range>>{
                                 {L"Anna", Range(0, ben)},
                                 {L"Ben", Range(ben, second - ben)},
                                 {L"Anna", Range(second, doc->getContentLength() - second)}}));
}
