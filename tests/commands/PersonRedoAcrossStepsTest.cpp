// A person operation that merges ranges, followed by a later undo step that holds the merged
// range: undoing both and redoing both must give the same ranges again, twice over.
#include "commands/AssignPersonCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/DocRange.h"
#include "data/PersonRegistry.h"
#include "commands/SpeakerTexts.h"

#include <gtest/gtest.h>

namespace {

class PersonRedoAcrossStepsTest : public SpeakerTexts {
protected:
    /// Runs `first`, then deletes the last speaker range as a second undo step, and checks that
    /// two rounds of undo-undo, redo-redo restore each state exactly.
    void checkRoundTrips(const std::shared_ptr<Text>& text, const std::function<void()>& first)
    {
        const Speakers before = speakers(text);
        first();
        const Speakers afterFirst = speakers(text);
        PersonRangeSteps::executeDeletePersonRange(PersonRegistry::getSpeakerRanges(text).back());
        const Speakers afterSecond = speakers(text);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            undo();
            undo();
            EXPECT_EQ(speakers(text), before);
            redo();
            EXPECT_EQ(speakers(text), afterFirst);
            redo();
            EXPECT_EQ(speakers(text), afterSecond);
        }
        undo();
        undo();
        EXPECT_EQ(speakers(text), before);
    }
};

}  // namespace

TEST_F(PersonRedoAcrossStepsTest, MergingPersonsThenDeletingTheMergedRange)
{
    const auto text = makeText(L"@aa|@bb|@cc");
    const auto a = addPerson(text, L"A");
    const auto b = addPerson(text, L"B");
    speak(b, text, 4);
    speak(a, text, 0);
    speak(a, text, 8);
    checkRoundTrips(text, [&] { PersonCommand::executeMergePersons(a, b); });
}

// B has no ranges yet, so the change also registers B's meta information, which undo takes out.
TEST_F(PersonRedoAcrossStepsTest, ChangingTheSpeakerThenDeletingTheLastRange)
{
    const auto text = makeText(L"@aa|@bb|@cc");
    addPerson(text, L"A");
    const auto b = addPerson(text, L"B");
    speak(PersonRegistry::getPersons(text).front(), text, 0);
    testing::internal::CaptureStderr();
    checkRoundTrips(text,
                    [&] { AssignPersonCommand::executePersonChange(text, DocPos(text, 4), b); });
    // Every command of the change joins the one undo group of the chain.
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("different groups"), std::string::npos);
}

// The second step hands the deleted range's text to A's part after the change, a range the
// change itself made.
TEST_F(PersonRedoAcrossStepsTest, ChangingToAKnownSpeakerThenDeletingTheLastRange)
{
    const auto text = makeText(L"@aa|@bb|@cc|@dd");
    const auto a = addPerson(text, L"A");
    const auto b = addPerson(text, L"B");
    speak(b, text, 12);
    speak(a, text, 0);
    checkRoundTrips(text,
                    [&] { AssignPersonCommand::executePersonChange(text, DocPos(text, 4), b); });
}
