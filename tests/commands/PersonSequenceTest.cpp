/*
 * Runs a pseudo-random sequence of up to 300 speaker assignments, renames, deletions, insertions
 * and range splits on one text and checks the history after each of them. Snapshots taken before
 * and after a step are compared by value with what undo and redo bring back. The done() count
 * tells whether a step left something to undo. The steps build on each other, and at the end they
 * are all undone to reach the text as it was first set up.
 */
#include "commands/AssignPersonCommand.h"

#include "commands/CommandStack.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/PersonCommand.h"
#include "data/DocRange.h"
#include "data/Selection.h"

#include "commands/SpeakerTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

/// Everything of a text that the person commands change.
struct Snapshot {
    std::wstring content;
    std::vector<int> paraStarts;
    SpeakerTexts::Speakers speakers;
    std::vector<std::wstring> names;
    std::size_t timestamps = 0;
    int personItems = 0;

    bool operator==(const Snapshot& other) const = default;
};

// Prints the text in the short notation the test text is written in, so that a failed comparison
// can be read. Paragraph starts, names and the timestamp count are compared but not printed, so
// two unequal snapshots can print alike.
std::ostream& operator<<(std::ostream& out, const Snapshot& snapshot)
{
    for (const wchar_t c : snapshot.content) {
        out << (c == 0x2029 ? '|' : c == 62582 ? '@' : c == 62581 ? '#' : static_cast<char>(c));
    }
    for (const auto& [name, range] : snapshot.speakers) {
        out << " " << std::string(name.begin(), name.end()) << "[" << range.getStart() << ","
            << range.getEnd() << ")";
    }
    return out << " person items " << snapshot.personItems;
}

class PersonSequenceTest : public SpeakerTexts {
protected:
    Snapshot snapshot(const std::shared_ptr<Text>& text)
    {
        return {text->getContent(), text->getParaStarts(),        speakers(text),
                names(text),        text->getTimestamps().size(), personMetaInfos()};
    }
    /// The number of top-level commands in the history that are not undone.
    std::size_t done() const
    {
        const auto stack = CommandRegistry::findCommandStack(m_project);
        // The redo list holds the whole history, undone commands included: five commands with two
        // undone give 5 - 2 = 3.
        return stack->getRedoCommands().size() - static_cast<std::size_t>(stack->getRedoCount());
    }
};

}  // namespace

// Person ranges never overlap, whatever runs, and every step undoes and redoes exactly.
TEST_F(PersonSequenceTest, RandomAssignmentsEditsAndRenamesKeepRangesApart)
{
    const auto text = makeText(L"@aaa bbb|ccc dd|@eee fff|ggg|@hhh ii #jj|@kkk");
    // The prefix stops just before the #, so its expanded size, 37, is the position of that
    // character.
    text->insertTimestamp(static_cast<int>(expand(L"@aaa bbb|ccc dd|@eee fff|ggg|@hhh ii ").size()),
                          4000);
    std::vector<std::shared_ptr<Person>> persons{addPerson(text, L"A"), addPerson(text, L"B"),
                                                 addPerson(text, L"C"), addPerson(text, L"D")};
    // Offsets of the four @ in the expanded text; they must be adapted whenever that text changes.
    const int marks[] = {0, 16, 29, 41};
    for (int k = 3; k >= 0; --k) {
        speak(persons[k], text, marks[k]);
    }
    const Snapshot initial = snapshot(text);
    const std::size_t initialDone = done();

    // Q7_SEED explores other sequences; the test itself always runs the fixed one.
    const char* seed = std::getenv("Q7_SEED");
    // A seed that is not a number becomes 0, as atoi finds nothing to convert.
    std::mt19937 random(seed ? std::atoi(seed) : 20261217);
    const auto pick = [&random](int n) {
        // Gives 0 to n - 1. An n of 0 or less gives 0 without a draw, since the distribution needs
        // an upper bound that is not below the lower one.
        return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    for (int step = 0; step < 300; ++step) {
        const int length = text->getContentLength();
        // Read anew in every step because the commands may change who is registered, and copied to
        // a vector to be picked by index.
        const auto live = PersonRegistry::getPersons(text);
        const std::vector<std::shared_ptr<Person>> people(live.begin(), live.end());
        if (people.empty()) {
            break;
        }
        const auto person = people[pick(static_cast<int>(people.size()))];
        const Snapshot before = snapshot(text);
        const std::size_t doneBefore = done();
        const int kind = pick(6);
        SCOPED_TRACE(testing::Message() << "step " << step << " kind " << kind << " on " << before);
        switch (kind) {
        case 0: {
            const int start = pick(length + 1);
            // The span stays inside the text and may be empty: with length 45 and start 40 it is 0
            // to 5.
            const int span = pick(std::min(12, length - start) + 1);
            AssignPersonCommand::executeAssignPerson(
                text, {std::make_shared<Selection>(text, Range(start, span))}, DocPos::NULL_POS,
                person);
            break;
        }
        case 1:
            AssignPersonCommand::executePersonChange(text, DocPos(text, pick(length + 1)), person);
            break;
        case 2: {
            const auto other = people[pick(static_cast<int>(people.size()))];
            // Half the time the name is one already in use, possibly the person's own; otherwise
            // the added x makes a longer name.
            PersonCommand::executeRenamePerson(person, pick(2) == 0 ? other->getName()
                                                                    : person->getName() + L"x");
            break;
        }
        case 3:
            if (length > 2) {
                const int start = pick(length - 1);
                // Deletes one to three characters without passing the end: with length 45 and
                // start 43 it is at most two.
                DocumentCommand::createDeleteContentCommand(
                    text, Range(start, 1 + pick(std::min(3, length - start))))
                    ->execute();
            }
            break;
        case 4:
            DocumentCommand::createInsertTextCommand(text, pick(length + 1), L"xy", {})->execute();
            break;
        case 5: {
            const auto head = std::make_shared<EmptyCommand>(m_project);
            head->execute();
            AssignPersonCommand::splitPersonRangeAt(head.get(), text, pick(length + 1));
            break;
        }
        }
        const Snapshot after = snapshot(text);  // also checks that no ranges overlap
        if (done() > doneBefore) {
            // A single undo has to take back the whole step, so changes spread over two top-level
            // commands would fail here.
            undo();
            EXPECT_EQ(snapshot(text), before);
            redo();
            EXPECT_EQ(snapshot(text), after);
            // The history after a redo takes back exactly the same again.
            undo();
            EXPECT_EQ(snapshot(text), before);
            redo();
            EXPECT_EQ(snapshot(text), after);
        } else {
            // A step that added nothing to the history cannot be undone, so it must not have
            // changed anything either.
            EXPECT_EQ(after, before);
        }
        // Later steps would start from a state already known to be wrong and bury the first
        // failure.
        if (testing::Test::HasFailure()) {
            break;
        }
    }
    // Stops at the count taken after the setup, so the initial speakers stay assigned.
    while (done() > initialDone) {
        undo();
    }
    EXPECT_EQ(snapshot(text), initial);
}
