/*
 * Runs the person commands against one text of three marked paragraphs and checks three views of
 * the result: the list of persons, the speaker ranges, and the number of person items in the meta
 * information registry. Changes go through the project's command stack, so each case can step back
 * and compare with the earlier state. A person is first created, then given text with speak(),
 * which reaches to the end of the text and takes that part from whoever had it. Later calls
 * therefore narrow earlier ones, and their order decides the layout.
 */
#include "commands/PersonCommand.h"
#include "commands/StoppableWork.h"
#include "utils/Definitions.h"

#include "commands/CommandChain.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/ProjectRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Speakers = std::vector<std::pair<std::wstring, Range>>;

/// Three marked paragraphs "¤aaaa¶¤bbbb¶¤cccc" at 0, 6 and 12, each with a speaker range.
class PersonCommandTest : public ::testing::Test {
protected:
    PersonCommandTest()
    {
        // The stack is created before the text, because the text is itself made by a command. The
        // content has 17 characters: two paragraphs of six including their sign, and a last one of
        // five.
        CommandRegistry::createCommandStack(m_project);
        const std::wstring m(1, PERSON_CHAR);
        const std::wstring content = m + L"aaaa" + PAR_CHAR + m + L"bbbb" + PAR_CHAR + m + L"cccc";
        DocumentCommand::createNewTextCommand(L"T", content, {0, 6, 12}, nullptr, m_project)
            ->execute();
        m_doc = DocumentRegistry::getRecent();
    }
    ~PersonCommandTest() override
    {
        // The registries are static and sorted by project, so what a case put into them is taken
        // out here instead of vanishing with the fixture.
        PassageRegistry::bulkClear(m_project);
        PersonRegistry::bulkClear(m_project);
    }

    std::shared_ptr<Person> addPerson(const std::wstring& name)
    {
        // getRecent() yields the new person because nothing else is inserted between the two
        // calls.
        PersonCommand::createNewPersonCommand(name, m_doc)->execute();
        return PersonRegistry::getRecent(m_project);
    }
    /// A, B and C, each speaking one of the three turns.
    std::vector<std::shared_ptr<Person>> oneTurnEach()
    {
        // A braced list is evaluated from left to right, so the persons are created, and listed,
        // in the order A, B, C.
        const std::vector<std::shared_ptr<Person>> persons{addPerson(L"A"), addPerson(L"B"),
                                                           addPerson(L"C")};
        for (std::size_t turn = 0; turn < persons.size(); ++turn) {
            // Each call takes the rest of the text from the speaker before: A first has [0, 17),
            // is cut to [0, 6) by B, and B is cut to [6, 12) by C, which keeps [12, 17).
            speak(persons[turn], 6 * static_cast<int>(turn));
        }
        return persons;
    }
    /// Gives the person the text from `start` to the end.
    void speak(const std::shared_ptr<Person>& person, int start)
    {
        PersonRangeSteps::executeInsertPersonRange(
            person, m_doc, Range(start, m_doc->getContentLength() - start), MergeIntent{0, 0});
    }
    /// The speaker ranges as (name, range); fails on overlapping ranges.
    Speakers speakers()
    {
        Speakers out;
        // Relies on the ranges arriving in text order. A range may start exactly where the last
        // one ended; starting earlier is reported without ending the case, so a call whose result
        // is ignored still works as a check.
        int lastEnd = 0;
        for (const auto& range : PersonRegistry::getSpeakerRanges(m_doc)) {
            EXPECT_GE(range->getRange().getStart(), lastEnd) << "overlapping speaker ranges";
            lastEnd = range->getRange().getEnd();
            const auto person =
                std::static_pointer_cast<PersonMetaInfo>(range->getMetaInfo())->getPerson();
            out.emplace_back(person->getName(), range->getRange());
        }
        return out;
    }
    std::vector<std::wstring> names()
    {
        std::vector<std::wstring> out;
        for (const auto& person : PersonRegistry::getPersons(m_doc)) {
            out.push_back(person->getName());
        }
        return out;
    }
    // Counts over the whole project, so an item left behind after its last range was undone shows
    // up here even though speakers() no longer sees it.
    int personMetaInfos()
    {
        int count = 0;
        for (const auto& item : MetaInfoRegistry::getAllItems(m_project)) {
            count += item->getTagValue() == MetaInfoType::PERSON_META_INFO ? 1 : 0;
        }
        return count;
    }
    void undo() { CommandRegistry::undo(m_project); }
    void redo() { CommandRegistry::redo(m_project); }

    // Initialised before the constructor body runs, which already needs the project for the stack
    // and the text.
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Document> m_doc;
};

}  // namespace

TEST_F(PersonCommandTest, CreateUndoRedoGivesTheSameObjectAndDeleteRestoresItsPlace)
{
    const auto a = addPerson(L"A");
    undo();
    EXPECT_TRUE(names().empty());
    redo();
    EXPECT_EQ(PersonRegistry::getPersons(m_doc).back(), a);

    for (const wchar_t* name : {L"B", L"C", L"D", L"E"}) {
        addPerson(name);
    }
    // getNthPerson() counts from 1 while getPersonPosition() counts from 0: the third person, C,
    // is back at position 2 after the undo. The copied pointer keeps the object at hand while it
    // is out of the list.
    const auto third = *PersonRegistry::getNthPerson(m_doc, 3);
    PersonCommand::createDeletePersonCommand(third)->execute();
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"A", L"B", L"D", L"E"}));
    undo();
    EXPECT_EQ(PersonRegistry::getPersonPosition(third), 2);
}

TEST_F(PersonCommandTest, MovesAreUndoneToTheOldPlace)
{
    const auto a = addPerson(L"A");
    const auto b = addPerson(L"B");
    const auto c = addPerson(L"C");
    struct Case {
        std::shared_ptr<Person> person;
        std::shared_ptr<Person> target;
        int position;
        std::vector<std::wstring> moved;
    };
    // With position 1 the person lands before the target, with 2 behind it. Each case starts from
    // A, B, C again because the loop undoes its move.
    const Case cases[] = {{a, c, 2, {L"B", L"C", L"A"}},
                          {c, a, 1, {L"C", L"A", L"B"}},
                          {b, a, 1, {L"B", L"A", L"C"}}};
    // Inside the loop `c` is the case and hides the person of the same name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.person->getName());
        PersonCommand::createMoveCommand(c.person, c.target, c.position)->execute();
        EXPECT_EQ(names(), c.moved);
        undo();
        EXPECT_EQ(names(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    }
}

TEST_F(PersonCommandTest, InsertingARangeNarrowsOtherSpeakersAndUndoLeavesNoMetaInfo)
{
    const auto a = addPerson(L"A");
    const auto b = addPerson(L"B");
    speak(a, 0);
    EXPECT_EQ(speakers(), (Speakers{{L"A", Range(0, 17)}}));
    EXPECT_EQ(personMetaInfos(), 1);
    // B takes [6, 17) from A, which keeps [0, 6). B's first range also brings a second person
    // item, and the undo has to remove both.
    speak(b, 6);
    EXPECT_EQ(speakers(), (Speakers{{L"A", Range(0, 6)}, {L"B", Range(6, 11)}}));
    EXPECT_EQ(personMetaInfos(), 2);
    undo();
    EXPECT_EQ(speakers(), (Speakers{{L"A", Range(0, 17)}}));
    EXPECT_EQ(personMetaInfos(), 1);

    // Strictly inside another speaker's range: it keeps both outer parts.
    PersonRangeSteps::executeInsertPersonRange(b, m_doc, Range(6, 6), MergeIntent{0, 0});
    EXPECT_EQ(speakers(),
              (Speakers{{L"A", Range(0, 6)}, {L"B", Range(6, 6)}, {L"A", Range(12, 5)}}));
    // Two steps remain to be undone here, B's inner range and A's first one. The persons
    // themselves stay listed, yet no person item may be left.
    undo();
    undo();
    EXPECT_TRUE(speakers().empty());
    EXPECT_EQ(personMetaInfos(), 0);
}

TEST_F(PersonCommandTest, RenamingToANamesakeMergesAndOneUndoRestores)
{
    const auto a = addPerson(L"A");
    const auto b = addPerson(L"B");
    speak(a, 0);
    speak(b, 6);
    speak(a, 12);
    const Speakers before = speakers();
    const std::wstring content = m_doc->getContent();
    ASSERT_EQ(before, (Speakers{{L"A", Range(0, 6)}, {L"B", Range(6, 6)}, {L"A", Range(12, 5)}}));

    // The renamed object survives and the namesake leaves the list. As the three turns now belong
    // to one person, they become one range, and the marks that separated them go, leaving one. The
    // text gets shorter by this, so the expected range uses the length read afterwards.
    PersonCommand::executeRenamePerson(a, L"B");
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"B"}));
    EXPECT_EQ(a->getName(), L"B");
    EXPECT_EQ(speakers().size(), 1U);
    EXPECT_EQ(speakers()[0].second, Range(0, m_doc->getContentLength()));
    EXPECT_EQ(m_doc->getPersonCharPositions().size(), 1U);
    EXPECT_EQ(personMetaInfos(), 1);

    undo();
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(a->getName(), L"A");
    EXPECT_EQ(m_doc->getContent(), content);
    EXPECT_EQ(speakers(), before);
    EXPECT_EQ(personMetaInfos(), 2);

    // Names are compared with case: "b" is no namesake of "B", so both persons and the three
    // ranges remain.
    PersonCommand::executeRenamePerson(a, L"b");
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"b", L"B"}));
    EXPECT_EQ(speakers().size(), 3U);
}

TEST_F(PersonCommandTest, MergingAnnaIntoBenKeepsTheAnnaObject)
{
    const auto anna = addPerson(L"Anna");
    const auto ben = addPerson(L"Ben");
    speak(anna, 0);
    speak(ben, 6);
    // Merging a person with itself is refused with an empty result and must leave the two turns as
    // they are for the real merge below.
    EXPECT_FALSE(PersonCommand::executeMergePersons(anna, anna));
    const auto survivor = PersonCommand::executeMergePersons(anna, ben);
    ASSERT_EQ(survivor, anna);
    // The joined name puts the target's name first although the surviving object is the one that
    // was merged into it.
    EXPECT_EQ(anna->getName(), L"Ben/Anna");
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Ben/Anna"}));
    EXPECT_EQ(speakers(), (Speakers{{L"Ben/Anna", Range(0, m_doc->getContentLength())}}));
}

// The speaker list shows a text's persons in their registry's order: the undo of a merge, as the
// window runs it, puts each back in its place, whichever two of three were merged and in which
// direction, and so does the undo after a redo.
TEST_F(PersonCommandTest, UndoingAMergeRestoresThePersonsOrder)
{
    const std::vector<std::shared_ptr<Person>> before = oneTurnEach();
    const Speakers turns = speakers();
    // Compares the objects and not just their names, so an undo that brought back an equally named
    // copy would fail.
    const auto order = [this] {
        const auto persons = PersonRegistry::getPersons(m_doc);
        return std::vector<std::shared_ptr<Person>>(persons.begin(), persons.end());
    };
    // Runs the six ordered pairs on the same text. Each pair starts from what the last undo of the
    // pair before left, so an inexact undo would also disturb the pairs that follow.
    for (std::size_t first = 0; first < before.size(); ++first) {
        for (std::size_t second = 0; second < before.size(); ++second) {
            if (first == second) {
                continue;
            }
            SCOPED_TRACE(
                wxString(before[first]->getName() + L" into " + before[second]->getName()));
            // As the speaker list's drop runs it, and Ctrl+Z takes it back.
            Project::setActiveProject(m_project);
            // The result must be true, meaning that the work ran through and was not stopped.
            EXPECT_TRUE(runStoppableWork(m_project, "Merging", [&](LongWork&) {
                PersonCommand::executeMergePersons(before[first], before[second]);
            }));
            EXPECT_EQ(names().size(), 2U);
            runUserUndo();
            EXPECT_EQ(order(), before);
            EXPECT_EQ(names(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
            EXPECT_EQ(speakers(), turns);
            // Redo followed by a second undo shows that the first undo did not use up what is
            // needed to restore the order.
            runUserRedo();
            EXPECT_EQ(names().size(), 2U);
            runUserUndo();
            EXPECT_EQ(order(), before);
        }
    }
}

// B's mark goes with its turn, since a mark left at 6 would open no range. A then reaches to the
// end of the shortened text, and B's item leaves the registry. One undo brings back the mark, the
// range and the item.
TEST_F(PersonCommandTest, DeletingAPersonGivesItsTextToTheSpeakerBefore)
{
    const auto a = addPerson(L"A");
    const auto b = addPerson(L"B");
    speak(a, 0);
    speak(b, 6);
    const std::wstring content = m_doc->getContent();
    PersonCommand::executeDeletePerson(b, m_doc);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"A"}));
    EXPECT_EQ(speakers(), (Speakers{{L"A", Range(0, m_doc->getContentLength())}}));
    EXPECT_EQ(m_doc->getPersonCharPositions(), (std::list<int>{0}));
    EXPECT_EQ(personMetaInfos(), 1);
    undo();
    EXPECT_EQ(m_doc->getContent(), content);
    EXPECT_EQ(speakers(), (Speakers{{L"A", Range(0, 6)}, {L"B", Range(6, 11)}}));
    EXPECT_EQ(personMetaInfos(), 2);
}

TEST_F(PersonCommandTest, RangesNeverOverlapAfterASequenceOfCommands)
{
    const auto persons = oneTurnEach();
    const auto& a = persons[0];
    const auto& b = persons[1];
    const auto& c = persons[2];
    speak(a, 6);
    PersonCommand::executeRenamePerson(c, L"A");
    speak(b, 12);
    DocumentCommand::createDeleteContentCommand(m_doc, Range(4, 4))->execute();
    // The result is dropped on purpose; the call is made for the overlap check inside speakers().
    speakers();
    // Ten steps have run: three persons created, three turns, then speak, rename, speak and
    // delete. Seven undos leave just the three creations, so no speaker range may remain.
    for (int i = 0; i < 7; ++i) {
        undo();
        speakers();
    }
    EXPECT_TRUE(speakers().empty());
}

TEST_F(PersonCommandTest, OnlyTheMarksThatOpenNoSpeakerRangeAreDeleted)
{
    speak(addPerson(L"A"), 0);
    speak(addPerson(L"B"), 12);
    // The chain only collects the deletions; the text changes when it is executed.
    CommandChain chain(m_project, -1);
    PersonCommand::chainDeleteUnnecessaryPersonMarkers(chain, m_doc);
    chain.execute();
    // The mark at 6 lies inside A's range and is removed. The text shrinks from 17 to 16
    // characters, and B's mark and range move from 12 to 11.
    EXPECT_EQ(m_doc->getPersonCharPositions(), (std::list<int>{0, 11}));
    EXPECT_EQ(speakers(), (Speakers{{L"A", Range(0, 11)}, {L"B", Range(11, 5)}}));
}
