/*
 * Deletes text from transcripts whose speakers were placed directly in the registries, and checks
 * that the speaker ranges are repaired although no person command has run before. Each case builds
 * its own three turns, runs one delete command and compares content and ranges, then does the same
 * after an undo.
 */
#include "commands/PersonRangeAdjustment.h"

#include "commands/SpeakerTexts.h"

#include <gtest/gtest.h>

namespace {

/// Speakers put straight into the registries, as the project readers do: no person command has
/// run in the process when the text is edited.
class PersonRangeAdjustmentTest : public SpeakerTexts {
protected:
    /// "@aaaa|@bbbb|@cccc" spoken by A, B and C.
    std::shared_ptr<Text> loadedThreeTurns()
    {
        const auto text = makeText(L"@aaaa|@bbbb|@cccc");
        const std::pair<const wchar_t*, Range> turns[] = {
            {L"A", Range(0, 6)}, {L"B", Range(6, 6)}, {L"C", Range(12, 5)}};
        // A range refers to its person through the meta information item, so person, item and
        // range are made in this order. The three ranges cover the 17 characters without a gap.
        for (const auto& [name, range] : turns) {
            const auto person = std::make_shared<Person>(name, text, m_project);
            PersonRegistry::insert(person, text, -1, false);
            const auto metaInfo =
                MetaInfoRegistry::createAndInsertPersonMetaInfo(person, m_project);
            PassageRegistry::insert(PassageRegistry::createMetaInfoRange(text, range, metaInfo),
                                    false);
        }
        return text;
    }
};

}  // namespace

TEST_F(PersonRangeAdjustmentTest, DeletingTextOfALoadedTranscriptRepairsItsSpeakerRanges)
{
    struct Case {
        const char* name;
        Range removed;
        std::wstring content;
        Speakers speakers;
    };
    // In the first case "|@" at 5 and 6 goes, so A gets the four letters and the sign that were
    // B's: 5 + 5 = 10. In the second the paragraph sign at 5 stays and A reaches 11. In the third
    // B just shrinks from 6 to 4.
    const Case cases[] = {
        {"a paragraph sign with the next mark: that turn joins the one before",
         Range(5, 2),
         L"@aaaabbbb|@cccc",
         {{L"A", Range(0, 10)}, {L"C", Range(10, 5)}}},
        {"only a mark: its turn goes to the speaker before",
         Range(6, 1),
         L"@aaaa|bbbb|@cccc",
         {{L"A", Range(0, 11)}, {L"C", Range(11, 5)}}},
        {"text inside a turn: the turns only move",
         Range(8, 2),
         L"@aaaa|@bb|@cccc",
         {{L"A", Range(0, 6)}, {L"B", Range(6, 4)}, {L"C", Range(10, 5)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = loadedThreeTurns();
        const Speakers before = speakers(text);
        DocumentCommand::createDeleteContentCommand(text, c.removed)->execute();
        EXPECT_EQ(notation(text->getContent()), c.content);
        EXPECT_EQ(speakers(text), c.speakers);
        // A single undo has to bring back text and ranges together, so the repair must belong to
        // the same step as the deletion.
        undo();
        EXPECT_EQ(notation(text->getContent()), L"@aaaa|@bbbb|@cccc");
        EXPECT_EQ(speakers(text), before);
    }
}
